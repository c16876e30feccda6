#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rsc::util {

// SHA-1 as published in FIPS 180-4.
std::array<uint8_t, 20> sha1(std::string_view data);

// The digest as 40 lower-case hexadecimal digits.
std::string sha1_hex(std::string_view data);

}  // namespace rsc::util
