/*
 * Unwraps parentheses from the outside in, through the shared visitor, by overwriting the slot
 * that points at them.
 */
#include "js/compare/strip_parentheses.h"

#include "js/walk/visitor.h"

namespace rsc::js {

namespace {

class ParenthesesStripper : public Visitor<ParenthesesStripper> {
 public:
  // Loops so that ((a)) becomes a before its children are visited.
  void visit_expression(Expression*& slot) {
    while (slot->kind == Kind::ParenthesizedExpression) slot = slot->as<ParenthesizedExpression>()->expression;
    Visitor::visit_expression(slot);
  }
};

}  // namespace

bool strip_parentheses(Program& program) {
  ParenthesesStripper stripper;
  stripper.visit_Program(program);
  return !stripper.stack_exhausted();
}

}  // namespace rsc::js
