#pragma once
// Which namespaces hold a value, as TypeScript decides it when it binds one
// (its instantiated modules). Such a namespace is a value itself: a let,
// const or using of its name declared before it clashes with it.
//
// A namespace holds a value when its body has a statement other than an
// interface, a type alias, an import, a non-exported `import x =` or an
// empty export list; or an inner namespace that holds one; or an export list
// `export { a }` one of whose names holds one. Such a name is looked up in
// the statements of the namespace's body, then in the bodies around it out
// to the module's, each list of statements taken whole (a statement after
// the export counts): the first list whose statements declare the name
// decides. A variable (a plain name, not a pattern), function, class, enum
// or `import x =` of the name holds a value, an interface or type alias
// does not, a namespace as decided here. A name no statement declares (an
// import, a global) is taken to hold a value.
//
// Decided for a whole module at once, when the scope analysis meets its
// first namespace, in time linear in the statements of the module's top
// level and namespace bodies.

#include <cstdint>
#include <vector>

#include "js/ast/ast.h"

namespace rsc::js {

class NamespaceValues {
 public:
  NamespaceValues() = default;  // for no module: no namespace holds a value
  // Decides when first asked, so that a module without namespaces costs
  // nothing.
  explicit NamespaceValues(const Program& program) : program_(&program) {}

  // Whether `declaration` holds a value. Asked in the order the declarations
  // start in the source (the walk's order, outer before inner); one this
  // decision never met (one nested too deep to decide) holds none.
  bool holds_value(const TSModuleDeclaration& declaration) {
    if (program_) decide();
    while (next_ < decided_.size() && decided_[next_].declaration->span.start < declaration.span.start) ++next_;
    return next_ < decided_.size() && decided_[next_].declaration == &declaration && decided_[next_].holds_value;
  }

 private:
  friend class NamespaceValueGraph;

  struct Decided {
    const TSModuleDeclaration* declaration;
    bool holds_value;
  };

  void decide();

  const Program* program_ = nullptr;  // until decided
  std::vector<Decided> decided_;      // in the order the declarations start
  size_t next_ = 0;
};

}  // namespace rsc::js
