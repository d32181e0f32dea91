/*
 * Turns formula text into a tree of nodes and computes its value. SetExpressionText checks the
 * bracket balance and calls ParseTokens, which pulls tokens from NextToken and passes their nodes
 * to ShiftNode. Operands wait on one stack and operators on another, and ReduceStep joins them by
 * priority until the root is left on Operands. Parse failures are kept in Error, while failures
 * during evaluation are thrown as TEEvaluateError. Evaluate walks the tree recursively and reads
 * variables from the table passed in, so one parsed tree can be evaluated again with other values.
 */
#include "formula/expression.h"

#include <cmath>
#include <cstring>

#include "core/number_format.h"
#include "platform/text.h"

namespace mirn {

// ---- symbol table ----

TSymbolTable::Entry* TSymbolTable::FindSymbol(std::string_view name) {
  for (Entry& e : entries_) {
    if (e.Name == name) return &e;
  }
  return nullptr;
}

void TSymbolTable::SetSymbol(std::string_view name, double value) {
  if (Entry* e = FindSymbol(name)) {
    e->Value = value;
    return;
  }
  // std::list does not move its elements, so pointers handed out by FindSymbol stay valid after
  // this insertion.
  entries_.push_front(Entry{CutToCp932Length(name, kNameBytes), value});
}

// A variable that was never set does not fail the formula: it reads as 0, and raises an error only
// where it ends up as a divisor.
double TSymbolTable::GetSymbol(std::string_view name) {
  const Entry* e = FindSymbol(name);
  return e ? e->Value : 0.0;
}

// ---- nodes ----

namespace {

// -1 has every bit set, so the bitwise operators act as logic on truth values: ~(-1) is 0, ~0 is
// -1, and -1 & -1 is -1.
constexpr double kTrue = -1.0;
constexpr double kFalse = 0.0;

double Truth(bool b) { return b ? kTrue : kFalse; }

// Truncation toward zero to a 64-bit integer; a value outside that range has
// no integer form and fails the evaluation.
std::int64_t TruncateToInt64(double v) {
  // 2^63 is exactly representable; every double below it in magnitude fits.
  constexpr double kLimit = 9223372036854775808.0;
  // The negated test also refuses NaN, for which both comparisons are false. The cast below is
  // undefined for such values, so the check must come first.
  if (!(v >= -kLimit && v < kLimit)) throw TEEvaluateError(kInvalidOperationMessage);
  return static_cast<std::int64_t>(v);
}

// Keeps the value modulo 2^32: 4294967297 becomes 1, and -1 stays -1.
std::int32_t Low32(double v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(TruncateToInt64(v)));
}

}  // namespace

// Serves the nodes that only steer the parser, such as the brackets and the start and stop
// markers, which do not override it.
double TExpObj::Evaluate(TSymbolTable&) { return 0; }

// Works on all 64 bits, unlike AND and OR. 0.5 truncates to 0 and gives -1 (true), while 5 gives
// -6, which is not 0.
double TNotObj::Evaluate(TSymbolTable& s) {
  return static_cast<double>(~TruncateToInt64(EvalOperand(s)));
}

double TBinaryAddObj::Evaluate(TSymbolTable& s) {
  // C++ does not fix the order in which the operands of + are evaluated. Storing the left side
  // first means that its error is the one raised when both sides fail.
  double l = EvalLeft(s);
  return l + EvalRight(s);
}

double TBinarySubObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  return l - EvalRight(s);
}

double TMulObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  return l * EvalRight(s);
}

double TDivObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  double r = EvalRight(s);
  // Tested after both sides are evaluated, so an error inside either operand comes before this
  // one. A comparison that is false counts as a zero divisor too.
  if (r == 0.0) throw TEEvaluateError(kDivisionByZeroMessage);
  return l / r;
}

double TAndObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  // There is no short circuit: the right side is evaluated even when the left is 0, so 0 && 1/0
  // still raises the division error.
  double r = EvalRight(s);
  return static_cast<double>(Low32(l) & Low32(r));
}

double TOrObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  double r = EvalRight(s);
  return static_cast<double>(Low32(l) | Low32(r));
}

double TEqualObj::Evaluate(TSymbolTable& s) {
  // Compares the doubles exactly, with no tolerance: 0.1+0.2 == 0.3 gives 0.
  double l = EvalLeft(s);
  return Truth(l == EvalRight(s));
}

double TNotEqualObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  return Truth(l != EvalRight(s));
}

double TGreaterObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  return Truth(l > EvalRight(s));
}

double TGreaterEqualObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  return Truth(l >= EvalRight(s));
}

double TLessObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  return Truth(l < EvalRight(s));
}

double TLessEqualObj::Evaluate(TSymbolTable& s) {
  double l = EvalLeft(s);
  return Truth(l <= EvalRight(s));
}

// ---- stack ----

NodePtr TExpStack::Pop() {
  // The parser tests IsEmpty before its pops, so a malformed formula ends in an Error code and not
  // in this exception.
  if (items_.empty()) throw TEEvaluateError(kStackUnderflowMessage);
  NodePtr n = std::move(items_.back());
  items_.pop_back();
  return n;
}

// ---- base expression ----

double TBaseExpression::Evaluate(TSymbolTable& symbols) {
  // Error must be tested as well as Root: after unbalanced text the previous tree is still there,
  // and its value must not pass for that of the new text.
  if (Error != kParseOk || !Root) return 0;
  return Root->Evaluate(symbols);
}

double TBaseExpression::Evaluate(TSymbolTable* symbols) {
  if (symbols) return Evaluate(*symbols);
  TSymbolTable empty;
  return Evaluate(empty);
}

void TBaseExpression::SetExpressionText(const char* text) {
  // A string_view must not be built from a null pointer, so this test comes first.
  if (!text) return;
  SetExpressionText(std::string_view(text));
}

void TBaseExpression::SetExpressionText(std::string_view text) {
  // The text ends at its first zero byte, as a zero-terminated buffer would.
  if (std::size_t z = text.find('\0'); z != std::string_view::npos) text = text.substr(0, z);
  // Only the final balance is checked. "1)+(2" passes with depth 0 and is refused later by
  // ShiftNode as kParseMissingOperand.
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
  }
  if (depth != 0) {
    Error = kParseUnbalanced;
    return;
  }
  Root = ParseTokens(text);
  Text = std::string(text);
}

namespace {

// The node of a token; nullptr for a unary plus (ignored) and for tokens
// that make no node. Sets *bad when a number does not convert.
NodePtr MakeNode(int token, const std::string& buffer, bool* bad) {
  switch (token) {
    case kTokEnd: return std::make_unique<TStopObj>();
    case kTokNumber: {
      // Converted as typed numbers are (to the nearest extended value),
      // then held as a Double.
      long double v = 0;
      if (!ParseFloatText(buffer, v)) {
        *bad = true;
        return nullptr;
      }
      return std::make_unique<TLiteralObj>(static_cast<double>(v));
    }
    case kTokAdd: return std::make_unique<TBinaryAddObj>();
    case kTokSub: return std::make_unique<TBinarySubObj>();
    case kTokUnaryMinus: return std::make_unique<TUnaryMinusObj>();
    case kTokMul: return std::make_unique<TMulObj>();
    case kTokDiv: return std::make_unique<TDivObj>();
    case kTokOpenParen: return std::make_unique<TOpenParenObj>();
    case kTokCloseParen: return std::make_unique<TCloseParenObj>();
    case kTokAnd: return std::make_unique<TAndObj>();
    case kTokOr: return std::make_unique<TOrObj>();
    case kTokEqual: return std::make_unique<TEqualObj>();
    case kTokNotEqual: return std::make_unique<TNotEqualObj>();
    case kTokGreater: return std::make_unique<TGreaterObj>();
    case kTokLess: return std::make_unique<TLessObj>();
    case kTokGreaterEqual: return std::make_unique<TGreaterEqualObj>();
    case kTokLessEqual: return std::make_unique<TLessEqualObj>();
    case kTokNot: return std::make_unique<TNotObj>();
    case kTokName: return std::make_unique<TVariableObj>(buffer);
    default: return nullptr;
  }
}

}  // namespace

NodePtr TBaseExpression::ParseTokens(std::string_view text) {
  Error = kParseOk;
  Operands.Clear();
  Operators.Clear();
  std::string buffer;
  std::size_t pos = 0;
  // NextToken sees the previous token here. Starting at kTokNone makes a leading minus unary.
  int token = kTokNone;
  // The start node has priority 1, below every operator, so it stops the reducing loops at the
  // bottom of the stack.
  Operators.Push(std::make_unique<TStartObj>());
  do {
    std::uint8_t err = 0;
    NextToken(text, pos, err, token, buffer);
    if (err != 0) {
      Error = err;
      break;
    }
    bool bad = false;
    NodePtr node = MakeNode(token, buffer, &bad);
    if (bad) {
      // A number of points only (".") has no value.
      Error = kParseBadNumber;
      break;
    }
    if (node) ShiftNode(std::move(node));
  } while (token != kTokEnd && Error == kParseOk);
  // Blank text and "()" end here, since they leave no operand.
  if (Error == kParseOk && Operands.IsEmpty()) Error = kParseMissingOperand;
  NodePtr result;
  if (Error == kParseOk) result = Operands.Pop();
  Operands.Clear();
  Operators.Clear();
  return result;
}

void TBaseExpression::ShiftNode(NodePtr node) {
  switch (node->ObjKind()) {
    case kKindOperand:
    case kKindSubExpression:
      ReduceStep(std::move(node));
      return;
    case kKindBinary:
    case kKindUnary:
    case kKindOpenParen: {
      if (Operators.IsEmpty()) {
        Error = kParseMissingOperand;
        return;
      }
      NodePtr t = Operators.Pop();
      // An open bracket has priority 10 when it arrives, so it reduces nothing before it. Once on
      // the stack it counts as 1, so operators inside the bracket cannot reduce past it.
      auto priority = [](const TExpObj& n) -> int {
        return n.ObjKind() == kKindOpenParen ? 1 : n.Priority();
      };
      // Equal priority reduces too, which makes operators group from the left: 8-3-2 is (8-3)-2 =
      // 3. In 2+3*4 the waiting + (6) is below * (7), so it stays and the product is built first,
      // giving 14.
      while (priority(*t) >= node->Priority()) {
        ReduceStep(std::move(t));
        if (Operators.IsEmpty()) {
          Error = kParseMissingOperand;
          break;
        }
        t = Operators.Pop();
      }
      // t is null if the loop broke after handing it to ReduceStep. Otherwise it has the lower
      // priority and goes back beneath the new node.
      if (t) Operators.Push(std::move(t));
      Operators.Push(std::move(node));
      return;
    }
    case kKindCloseParen:
    case kKindStop: {
      const std::uint8_t until = node->ObjKind() == kKindStop ? kKindStart : kKindOpenParen;
      if (Operators.IsEmpty()) {
        Error = kParseMissingOperand;
        return;
      }
      NodePtr t = Operators.Pop();
      while (t->ObjKind() != until) {
        ReduceStep(std::move(t));
        // With "1)+(2" the first ")" uses up the start node and finds no open bracket, so the
        // stack runs empty here.
        if (Operators.IsEmpty()) {
          Error = kParseMissingOperand;
          return;
        }
        t = Operators.Pop();
      }
      return;  // the opening node and the closing one are dropped
    }
    default:
      return;
  }
}

void TBaseExpression::ReduceStep(NodePtr node) {
  if (node->ObjKind() == kKindBinary) {
    auto* b = static_cast<TBinaryObj*>(node.get());
    // The right operand was pushed last and so comes off first; in the other order 8-3 would give
    // -5. For "2+" the 2 is taken as the right side and the missing left one sets the error.
    if (Operands.IsEmpty()) Error = kParseMissingOperand;
    else b->SetRight(Operands.Pop());
    if (Operands.IsEmpty()) Error = kParseMissingOperand;
    else b->SetLeft(Operands.Pop());
  } else if (node->ObjKind() == kKindUnary) {
    auto* u = static_cast<TUnaryObj*>(node.get());
    if (Operands.IsEmpty()) Error = kParseMissingOperand;
    else u->SetOperand(Operands.Pop());
  }
  // The joined node becomes an operand for the operators still waiting. Literals and variables
  // come straight here.
  Operands.Push(std::move(node));
}

// ---- C-like tokenizer ----

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Plain ASCII ranges, independent of the locale; bytes of multibyte characters are not letters and
// end up as kParseBadCharacter.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

}  // namespace

void TCLikeExpression::NextToken(std::string_view text, std::size_t& pos, std::uint8_t& err,
                                 int& token, std::string& buffer) {
  err = kParseOk;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // The zero test must precede strchr below, which would match a zero character against the
  // terminator of its list.
  if (pos >= text.size() || text[pos] == '\0') {
    token = kTokEnd;
    return;
  }
  const char c = text[pos];
  const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
  if (std::strchr("+-*/&|><=!", c)) {
    int code = 0;
    bool pair = false;
    switch (c) {
      case '/': code = kTokDiv; break;
      case '*': code = kTokMul; break;
      case '<':
        pair = next == '=';
        code = pair ? kTokLessEqual : kTokLess;
        break;
      case '>':
        pair = next == '=';
        code = pair ? kTokGreaterEqual : kTokGreater;
        break;
      case '!':
        pair = next == '=';
        code = pair ? kTokNotEqual : kTokNot;
        break;
      case '=':
      case '&':
      case '|':
        // Only the doubled forms are tokens; a lone one is refused.
        if (next != c) {
          err = kParseBadCharacter;
          return;
        }
        pair = true;
        code = c == '=' ? kTokEqual : c == '&' ? kTokAnd : kTokOr;
        break;
      case '+':
      case '-': {
        // The range kTokAdd to kTokDiv covers + - * / and both unary signs, so the minus in 2*-3
        // and in +-3 is unary, while in a-3 it subtracts.
        const bool unary = token == kTokNone || (token >= kTokAdd && token <= kTokDiv);
        if (c == '+') code = unary ? kTokUnaryPlus : kTokAdd;
        else code = unary ? kTokUnaryMinus : kTokSub;
        break;
      }
    }
    pos += pair ? 2 : 1;
    token = code;
    return;
  }
  if (IsDigit(c) || c == '.') {
    std::size_t end = pos;
    int points = 0;
    while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) {
      if (text[end] == '.') ++points;
      ++end;
    }
    if (end - pos > kTokenChars) {
      err = kParseBadCharacter;
      return;
    }
    buffer.assign(text.substr(pos, end - pos));
    pos = end;
    // The scan takes "1.2.3" as one piece and refuses it here for its two points.
    if (points > 1) err = kParseBadNumber;
    else token = kTokNumber;
    return;
  }
  if (IsLetter(c)) {
    std::size_t end = pos;
    while (end < text.size() && (IsLetter(text[end]) || IsDigit(text[end]))) ++end;
    if (end - pos > kTokenChars) {
      err = kParseBadCharacter;
      return;
    }
    buffer.assign(text.substr(pos, end - pos));
    pos = end;
    token = kTokName;
    return;
  }
  if (c == '(' || c == ')') {
    token = c == '(' ? kTokOpenParen : kTokCloseParen;
    ++pos;
    return;
  }
  // Only spaces are skipped, so a tab or a comma also lands here.
  err = kParseBadCharacter;
}

}  // namespace mirn
