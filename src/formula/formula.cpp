/*
 * Measures a formula text in CP932 bytes first, so an overlong one never reaches the parser, then
 * parses it and evaluates it against the symbol table.
 */
#include "formula/formula.h"

#include "platform/text.h"

namespace mirn {

TFormula::TFormula() : Expression("") {}

void TFormula::SetText(std::string_view text) {
  FText = std::string(text);
  evalMessage_.clear();
  tooLong_ = Cp932Length(text) > kTextBytes;
  if (tooLong_) {
    FValue = 0;
    return;
  }
  Expression.SetExpressionText(text);
  try {
    FValue = Expression.Evaluate(&Symbols);
  } catch (const TEEvaluateError& e) {
    evalMessage_ = e.what();
  }
}

}  // namespace mirn
