#pragma once
// TFormula: the component through which every formula text is evaluated.
// Callers set the variables a formula may name, assign the text, then read
// HasError and Value:
//   f.SetVariable("d", 1.2);  f.SetText("d*0.3/2+0.500");  f.Value();
#include <cstdint>
#include <string>
#include <string_view>

#include "formula/expression.h"

namespace mirn {

class TFormula {
 public:
  // A text holds at most this many CP932 bytes.
  static constexpr std::size_t kTextBytes = 255;
  // GetError of a text longer than kTextBytes.
  static constexpr std::uint8_t kErrorTooLong = 5;

  TFormula();

  // Stores the text, parses it and evaluates it with the variables set so
  // far. A text that does not parse (or is too long) sets HasError and gives
  // Value 0. An evaluation that fails (division by zero) raises nothing: it
  // sets EvaluationFailed, keeps the previous Value and leaves HasError as
  // the parse left it.
  void SetText(std::string_view text);
  const std::string& Text() const { return FText; }

  // Defines or updates a variable (case-sensitive, cut to 32 bytes). Takes
  // effect on the next SetText.
  void SetVariable(std::string_view name, double value) { Symbols.SetSymbol(name, value); }

  // True when the last text did not parse.
  bool HasError() const { return GetError() != kParseOk; }
  // The parse error code (expression codes 1-4, or kErrorTooLong).
  std::uint8_t GetError() const { return tooLong_ ? kErrorTooLong : Expression.GetError(); }

  // The result of the last SetText.
  double Value() const { return FValue; }

  // True when the last text parsed but could not be evaluated.
  bool EvaluationFailed() const { return !evalMessage_.empty(); }
  // The evaluator's message for that failure ("エラー！ ０で除算しました").
  const std::string& EvaluationMessage() const { return evalMessage_; }

  TSymbolTable& Variables() { return Symbols; }

 private:
  std::string FText;
  TCLikeExpression Expression;
  TSymbolTable Symbols;
  double FValue = 0;
  bool tooLong_ = false;
  std::string evalMessage_;
};

}  // namespace mirn
