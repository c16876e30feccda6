#pragma once
// The scope tree and symbol table of one module, as the scope analysis
// builds them (see binder.cpp for the order in which they are created).
//
// Scope and symbol ids count from 0 in creation order; the module scope is
// scope 0. Each scope lists its bindings in insertion order; a binding is a
// symbol, and a symbol belongs to exactly one scope. Names are views into
// the source text or the tree's arena, so the model lives no longer than the
// tree it describes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "js/ast/ast.h"

namespace rsc::js {

enum class ScopeKind : uint8_t {
  Module,
  Function,  // function declarations and expressions, methods, accessors
  ArrowFunction,
  Block,
  For,     // the head of `for`, `for-in` and `for-of`
  Switch,  // the case block
  Catch,   // the catch parameter; the body is a Block inside it
  Class,   // the class name, type parameters and body
  StaticBlock,
  TSModule,  // a namespace or `declare module` body
  TSEnum,
  TSInterface,
  TSTypeAlias,
  TSSignature,  // function and constructor types, method, call and
                // construct signatures
  TSMappedType,
  TSConditionalType,
};

// What a symbol was declared as; a merged symbol (`var a; var a;`, an
// interface declared twice, an overloaded function) has several bits.
inline constexpr uint32_t kSymbolVar = 1u << 0;
inline constexpr uint32_t kSymbolLet = 1u << 1;
inline constexpr uint32_t kSymbolConst = 1u << 2;
inline constexpr uint32_t kSymbolUsing = 1u << 3;
inline constexpr uint32_t kSymbolFunction = 1u << 4;
inline constexpr uint32_t kSymbolClass = 1u << 5;
inline constexpr uint32_t kSymbolImport = 1u << 6;      // including `import x = ...`
inline constexpr uint32_t kSymbolTypeImport = 1u << 7;  // `import type`
inline constexpr uint32_t kSymbolParameter = 1u << 8;
inline constexpr uint32_t kSymbolCatchParameter = 1u << 9;
inline constexpr uint32_t kSymbolFunctionExpressionName = 1u << 10;
inline constexpr uint32_t kSymbolClassExpressionName = 1u << 11;
inline constexpr uint32_t kSymbolTypeParameter = 1u << 12;
inline constexpr uint32_t kSymbolInterface = 1u << 13;
inline constexpr uint32_t kSymbolTypeAlias = 1u << 14;
inline constexpr uint32_t kSymbolEnum = 1u << 15;
inline constexpr uint32_t kSymbolEnumMember = 1u << 16;
inline constexpr uint32_t kSymbolNamespace = 1u << 17;
inline constexpr uint32_t kSymbolFunctionOverload = 1u << 18;  // a TypeScript function without body
inline constexpr uint32_t kSymbolAmbient = 1u << 19;           // TypeScript `declare`, or inside `declare namespace`

inline constexpr uint32_t kNoSymbol = UINT32_MAX;

struct Symbol {
  std::string_view name;
  uint32_t scope_id;
  uint32_t flags;          // kSymbol... bits
  Span span;               // the name of its first declaration
  uint32_t next_in_scope;  // the next binding of the same scope, or kNoSymbol
};

struct Scope {
  uint32_t parent_or_none;  // kNoScope for the module scope
  ScopeKind kind;
  uint32_t first_binding = kNoSymbol;
  uint32_t last_binding = kNoSymbol;
};

struct Binding {
  std::string_view name;
  uint32_t symbol_id;
};

class SemanticModel {
 public:
  static constexpr uint32_t kModuleScope = 0;

  std::vector<Scope> scopes;
  std::vector<Symbol> symbols;

  // The bindings of one scope in insertion order:
  //   for (Binding binding : model.bindings(scope_id)) ...
  class BindingRange {
   public:
    class Iterator {
     public:
      Iterator(const SemanticModel* model, uint32_t symbol) : model_(model), symbol_(symbol) {}
      Binding operator*() const { return {model_->symbols[symbol_].name, symbol_}; }
      Iterator& operator++() {
        symbol_ = model_->symbols[symbol_].next_in_scope;
        return *this;
      }
      bool operator==(const Iterator& other) const { return symbol_ == other.symbol_; }

     private:
      const SemanticModel* model_;
      uint32_t symbol_;
    };

    BindingRange(const SemanticModel* model, uint32_t first) : model_(model), first_(first) {}
    Iterator begin() const { return {model_, first_}; }
    Iterator end() const { return {model_, kNoSymbol}; }

   private:
    const SemanticModel* model_;
    uint32_t first_;
  };

  BindingRange bindings(uint32_t scope_id) const { return {this, scopes[scope_id].first_binding}; }

  // kNoScope for the module scope.
  uint32_t parent_of(uint32_t scope_id) const { return scopes[scope_id].parent_or_none; }
};

}  // namespace rsc::js
