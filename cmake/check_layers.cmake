# Fails when a file of one layer under src/ includes a header of a layer it
# may not depend on. Run by the build (the layer_check target) before any
# library compiles:  cmake -DSOURCE_DIR=<repository root> -P cmake/check_layers.cmake
#
# The arrows point one way: util <- js <- transform <- compiler, util <- addon.
# The entry points (src/*.cpp) may use every layer.
cmake_minimum_required(VERSION 3.20)

set(allowed_util util)
set(allowed_js js)
set(allowed_transform transform js util)
set(allowed_addon addon util)
set(allowed_compiler compiler transform js util)

set(back_edges "")
foreach(layer util js transform addon compiler)
  file(GLOB_RECURSE files "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp"
       "${SOURCE_DIR}/src/${layer}/*.def")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([a-z_]+)/.*$" "\\1" target "${line}")
      if(NOT target IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(APPEND back_edges "  ${shown}: ${layer} may not include ${target}/ (${line})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(back_edges)
  message(FATAL_ERROR "Includes against the layers:\n${back_edges}")
endif()
