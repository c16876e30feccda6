#pragma once
// One walk over a module after the scope analysis. It finds every function
// with a "use server" directive of its own (an inline server function), and
// for each one the variables it captures from enclosing functions; it notes
// the free names the compiler cares about (`module`, `exports`, names with
// the generated prefix).
//
// Resolution follows the scopes the analysis wrote into the tree: a name is
// looked up in the scopes open at the reference, innermost first. A captured
// variable is one bound outside the server function but not at module level:
// module-level names stay reachable once the function moves to module level.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "js/semantic/semantic_model.h"
#include "js/walk/visitor.h"

namespace rsc::compiler {

inline constexpr uint32_t kNoInlineFunction = UINT32_MAX;
inline constexpr uint32_t kNoList = UINT32_MAX;

struct InlineServerFunction {
  js::Node* node;  // a Function or an ArrowFunctionExpression
  js::FunctionBody* body;
  js::Statement* top_statement;         // the module-level statement that holds it
  uint32_t parent = kNoInlineFunction;  // the inline server function around it
  bool module_level = false;            // no function or class encloses it
  bool async = false;
  bool method = false;  // an object or class method, getter or setter
  bool arrow = false;
  std::string_view own_name;      // a function's name, empty for an arrow or an anonymous function
  bool refers_to_itself = false;  // its body uses its own name
  bool own_name_hidden = false;   // a parameter or declaration inside it takes its own name
  // A declaration's statement list: where the list's own statements start
  // (kNoList when no statement can go there first, as in a switch), and
  // whether function declarations there are var-scoped (a function body, a
  // static block, a namespace) or lexical (a block, a switch).
  uint32_t list_start = kNoList;
  bool in_var_scoped_list = false;
  // A declaration's symbol in its list's scope: the declarations of one name
  // there share it (TypeScript lets a block or namespace declare a function
  // twice). kNoSymbol for other functions.
  uint32_t symbol = js::kNoSymbol;
  // A declaration that is the declaration of an export statement below the
  // module's top level (TypeScript reads one in a namespace, a block or a
  // function body): where that statement starts, and whether it is
  // `export default`. kNoList when it is none.
  uint32_t export_start = kNoList;
  bool default_export = false;
  // Whether it captures a variable declared in that same list (a parameter is
  // not), which may not be set yet at the list's start.
  bool captures_list_local = false;
  // An arrow's use of `this`, `super`, `arguments` or `new.target` of the function around
  // it, or a use of an enclosing class's private name: meaningless once it
  // moves to module level. {0, 0} when none.
  js::Span outer_this_use;
  // Its own `arguments`, which the sealed values would shift, and the first
  // captured name that a parameter's default value reads, before the body
  // has the values. {0, 0} when none.
  js::Span own_arguments_use;
  js::Span captured_in_parameters;
  std::vector<std::string_view> captured;  // in order of first use
};

class ModuleWalk : public js::Visitor<ModuleWalk> {
 public:
  ModuleWalk(const js::SemanticModel& model, std::string_view source) : model_(model), source_(source) {}

  void walk(js::Program& program);

  // In the walk's order: a function comes after the ones around it, but a
  // call's arguments come before its callee, so siblings may be out of
  // source order.
  std::vector<InlineServerFunction> functions;
  bool uses_free_module_or_exports = false;
  std::vector<std::string_view> prefixed_names;  // referenced names that start with the generated prefix
  // The symbols of function declarations in a block or switch that are no
  // inline server functions (in TypeScript they may share a name with one).
  std::unordered_set<uint32_t> plain_lexical_functions;

  // Overrides of the generic walk.
  void visit_expression(js::Expression*& slot);
  void visit_ts_type(js::TSType*&) {}  // types capture nothing at run time
  void visit_TSInterfaceDeclaration(js::TSInterfaceDeclaration&) {}
  void visit_TSTypeAliasDeclaration(js::TSTypeAliasDeclaration&) {}
  void visit_function(js::Function& function);
  void visit_ArrowFunctionExpression(js::ArrowFunctionExpression& arrow);
  void visit_MethodDefinition(js::MethodDefinition& method);
  void visit_ObjectProperty(js::ObjectProperty& property);
  void visit_BlockStatement(js::BlockStatement& node);
  void visit_FunctionBody(js::FunctionBody& body);
  void visit_ForStatement(js::ForStatement& node);
  void visit_ForInStatement(js::ForInStatement& node);
  void visit_ForOfStatement(js::ForOfStatement& node);
  void visit_SwitchStatement(js::SwitchStatement& node);
  void visit_CatchClause(js::CatchClause& node);
  void visit_StaticBlock(js::StaticBlock& node);
  void visit_ExportNamedDeclaration(js::ExportNamedDeclaration& node);
  void visit_ExportDefaultDeclaration(js::ExportDefaultDeclaration& node);
  void visit_ClassDeclaration(js::ClassDeclaration& node);
  void visit_ClassExpression(js::ClassExpression& node);
  void visit_TSModuleDeclaration(js::TSModuleDeclaration& node);
  void visit_TSModuleBlock(js::TSModuleBlock& node);
  void visit_TSEnumDeclaration(js::TSEnumDeclaration& node);
  void visit_PrivateFieldExpression(js::PrivateFieldExpression& node);
  void visit_PrivateInExpression(js::PrivateInExpression& node);

 private:
  struct OpenInline {
    uint32_t index;                                       // into `functions`
    uint32_t scope_depth;                                 // the index of its own scope in scopes_
    uint32_t non_arrow_depth;                             // non_arrow_depth_ inside it
    uint32_t class_depth;                                 // class_depth_ inside it
    bool in_parameters;                                   // its parameters are being walked, not yet its body
    std::unordered_set<std::string_view> captured_names;  // those in its `captured`
  };

  // Runs `walk` with `scope_id` open (kNoScope: nothing to open).
  template <class Walk>
  void in_scope(uint32_t scope_id, Walk walk) {
    bool opens = scope_id != js::kNoScope;
    if (opens) scopes_.push_back(scope_id);
    walk();
    if (opens) scopes_.pop_back();
  }

  // Walks a function or arrow with its scope open, as an inline server
  // function when its body says "use server".
  template <class Walk>
  void function_scope(js::Node& node, js::FunctionBody* body_or_null, uint32_t scope_id, bool async, bool method,
                      Walk walk);
  void reference(std::string_view name, js::Span span);
  // `this`, `super`, `arguments` or `new.target`, which belong to the nearest non-arrow function.
  void receiver_use(js::Span span);
  void arguments_use(js::Span span);
  // `#name` of the nearest class.
  void private_name_use(js::Span span);
  // The depth in scopes_ of the scope that binds `name`, or UINT32_MAX.
  struct Binding {
    uint32_t depth = UINT32_MAX;  // in scopes_, UINT32_MAX when unbound
    uint32_t symbol = js::kNoSymbol;
  };
  // The module scope is searched only when `module_scope_too`.
  Binding resolve(std::string_view name, bool module_scope_too);
  uint32_t binding_depth(std::string_view name, bool module_scope_too) { return resolve(name, module_scope_too).depth; }
  // The symbol `scope_id` binds under `name`, or kNoSymbol.
  uint32_t symbol_in(uint32_t scope_id, std::string_view name);
  bool hides_own_name(uint32_t scope_id, std::string_view name) const;

  // Runs `walk` inside a statement list that starts at `start` (kNoList: no list of interest).
  template <class Walk>
  void in_list(uint32_t start, bool var_scoped, Walk walk) {
    lists_.push_back({start, var_scoped});
    walk();
    lists_.pop_back();
  }
  // Notes a function declaration's list, symbol and export statement.
  void declaration(js::Function& function, InlineServerFunction* inline_or_null);
  // Runs `walk` on an export statement whose declaration is `declaration`.
  template <class Walk>
  void in_export(const js::Node* declaration, uint32_t start, bool default_export, Walk walk) {
    Export outer = export_;
    export_ = {declaration, start, default_export};
    walk();
    export_ = outer;
  }

  const js::SemanticModel& model_;
  // Per scope, on first lookup: an index into large_scopes_, or a mark for a
  // small scope (scanned) or one not looked at yet.
  std::vector<uint32_t> scope_tables_;
  std::vector<std::unordered_map<std::string_view, uint32_t>> large_scopes_;  // name -> symbol
  std::string_view source_;
  struct List {
    uint32_t start;
    bool var_scoped;
  };
  struct Export {
    const js::Node* declaration = nullptr;
    uint32_t start = kNoList;
    bool default_export = false;
  };
  Export export_;                        // the export statement being entered
  std::vector<List> lists_;              // the statement lists open at the current node
  std::vector<uint32_t> scopes_;         // the scopes open at the current node, module scope first
  std::vector<OpenInline> open_inline_;  // innermost last
  uint32_t function_depth_ = 0;
  uint32_t non_arrow_depth_ = 0;  // functions entered that are no arrows, and class bodies
  uint32_t class_depth_ = 0;
  js::Statement* top_statement_ = nullptr;
  const js::Node* method_function_ = nullptr;  // the function value of the method being entered
};

}  // namespace rsc::compiler
