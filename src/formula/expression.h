#pragma once
// The formula evaluator: a C-like expression syntax (numbers, variable names,
// parentheses, + - * /, comparisons, && || !) parsed by operator precedence
// with two stacks into a tree of nodes, evaluated in double precision against
// a table of named variables. True is -1 and false is 0 throughout.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mirn {

// Raised by evaluation (division by zero, a value out of integer range for
// the logical operators) and by a pop from an empty stack.
class TEEvaluateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDivisionByZeroMessage = "エラー！ ０で除算しました";
inline constexpr const char* kStackUnderflowMessage = "Stack Underflow...";
inline constexpr const char* kInvalidOperationMessage = "Invalid floating point operation";

// Variables by name, newest first. Names are stored cut to 32 bytes and
// compared case-sensitively.
class TSymbolTable {
 public:
  static constexpr std::size_t kNameBytes = 32;
  struct Entry {
    std::string Name;
    double Value = 0;
  };

  // The entry whose stored name equals name exactly, or nullptr.
  Entry* FindSymbol(std::string_view name);
  // Updates the entry found, else adds a new one (name cut to 32 bytes) in front.
  void SetSymbol(std::string_view name, double value);
  // The value, 0 when absent.
  double GetSymbol(std::string_view name);
  const std::list<Entry>& Entries() const { return entries_; }

 private:
  std::list<Entry> entries_;
};

// Node kinds.
enum : std::uint8_t {
  kKindPlain = 0,
  kKindOperand = 1,
  kKindSubExpression = 2,
  kKindBinary = 3,
  kKindUnary = 4,
  kKindOpenParen = 5,
  kKindCloseParen = 6,
  kKindStart = 7,
  kKindStop = 8,
};

class TExpObj {
 public:
  virtual ~TExpObj() = default;
  virtual double Evaluate(TSymbolTable& symbols);
  virtual std::uint8_t ObjKind() const { return kKindPlain; }
  virtual std::uint8_t Priority() const { return 1; }
};

using NodePtr = std::unique_ptr<TExpObj>;

// A missing child evaluates as 0.
class TBinaryObj : public TExpObj {
 public:
  TBinaryObj() = default;
  TBinaryObj(NodePtr left, NodePtr right) : Left(std::move(left)), Right(std::move(right)) {}
  std::uint8_t ObjKind() const override { return kKindBinary; }
  double Evaluate(TSymbolTable&) override { return 0; }
  void SetLeft(NodePtr node) { Left = std::move(node); }
  void SetRight(NodePtr node) { Right = std::move(node); }

 protected:
  double EvalLeft(TSymbolTable& s) { return Left ? Left->Evaluate(s) : 0.0; }
  double EvalRight(TSymbolTable& s) { return Right ? Right->Evaluate(s) : 0.0; }
  NodePtr Left, Right;
};

class TUnaryObj : public TExpObj {
 public:
  TUnaryObj() = default;
  explicit TUnaryObj(NodePtr operand) : Operand(std::move(operand)) {}
  std::uint8_t ObjKind() const override { return kKindUnary; }
  double Evaluate(TSymbolTable&) override { return 0; }
  void SetOperand(NodePtr node) { Operand = std::move(node); }

 protected:
  double EvalOperand(TSymbolTable& s) { return Operand ? Operand->Evaluate(s) : 0.0; }
  NodePtr Operand;
};

class TStartObj : public TExpObj {
 public:
  std::uint8_t ObjKind() const override { return kKindStart; }
};

class TStopObj : public TExpObj {
 public:
  std::uint8_t ObjKind() const override { return kKindStop; }
};

class TOpenParenObj : public TExpObj {
 public:
  std::uint8_t ObjKind() const override { return kKindOpenParen; }
  std::uint8_t Priority() const override { return 10; }
};

class TCloseParenObj : public TExpObj {
 public:
  std::uint8_t ObjKind() const override { return kKindCloseParen; }
};

class TLiteralObj : public TExpObj {
 public:
  explicit TLiteralObj(double value) : Value(value) {}
  std::uint8_t ObjKind() const override { return kKindOperand; }
  double Evaluate(TSymbolTable&) override { return Value; }
  double Value;
};

class TVariableObj : public TExpObj {
 public:
  explicit TVariableObj(std::string name) : Name(std::move(name)) {}
  std::uint8_t ObjKind() const override { return kKindOperand; }
  double Evaluate(TSymbolTable& symbols) override { return symbols.GetSymbol(Name); }
  std::string Name;
};

class TUnaryMinusObj : public TUnaryObj {
 public:
  std::uint8_t Priority() const override { return 8; }
  double Evaluate(TSymbolTable& s) override { return -EvalOperand(s); }
};

// Bitwise complement of the operand truncated toward zero to 64 bits.
class TNotObj : public TUnaryObj {
 public:
  std::uint8_t Priority() const override { return 9; }
  double Evaluate(TSymbolTable& s) override;
};

class TBinaryAddObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 6; }
  double Evaluate(TSymbolTable& s) override;
};

class TBinarySubObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 6; }
  double Evaluate(TSymbolTable& s) override;
};

class TMulObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 7; }
  double Evaluate(TSymbolTable& s) override;
};

// Raises TEEvaluateError on a zero divisor.
class TDivObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 7; }
  double Evaluate(TSymbolTable& s) override;
};

// Bitwise AND / OR of the operands truncated toward zero, on their low 32 bits.
class TAndObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 3; }
  double Evaluate(TSymbolTable& s) override;
};

class TOrObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 2; }
  double Evaluate(TSymbolTable& s) override;
};

class TEqualObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 4; }
  double Evaluate(TSymbolTable& s) override;
};

class TNotEqualObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 4; }
  double Evaluate(TSymbolTable& s) override;
};

class TGreaterObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 5; }
  double Evaluate(TSymbolTable& s) override;
};

class TGreaterEqualObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 5; }
  double Evaluate(TSymbolTable& s) override;
};

class TLessObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 5; }
  double Evaluate(TSymbolTable& s) override;
};

class TLessEqualObj : public TBinaryObj {
 public:
  std::uint8_t Priority() const override { return 5; }
  double Evaluate(TSymbolTable& s) override;
};

// A stack of nodes. Pop on an empty stack raises TEEvaluateError.
class TExpStack {
 public:
  void Push(NodePtr node) { items_.push_back(std::move(node)); }
  NodePtr Pop();
  bool IsEmpty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

 private:
  std::vector<NodePtr> items_;
};

// Token codes of NextToken.
enum : int {
  kTokNone = 0,
  kTokEnd = 1,
  kTokNumber = 2,
  kTokAdd = 3,
  kTokSub = 4,
  kTokUnaryPlus = 5,
  kTokUnaryMinus = 6,
  kTokMul = 7,
  kTokDiv = 8,
  kTokOpenParen = 9,
  kTokCloseParen = 10,
  kTokAnd = 11,
  kTokOr = 12,
  kTokEqual = 13,
  kTokNotEqual = 14,
  kTokGreater = 15,
  kTokLess = 16,
  kTokGreaterEqual = 17,
  kTokLessEqual = 18,
  kTokNot = 19,
  kTokName = 20,
};

// Parse error codes (GetError).
enum : std::uint8_t {
  kParseOk = 0,
  kParseBadCharacter = 1,      // a character that starts no token
  kParseMissingOperand = 2,    // a missing operand or operator
  kParseUnbalanced = 3,        // unbalanced parentheses
  kParseBadNumber = 4,         // a number with more than one point (or only points)
};

class TBaseExpression : public TExpObj {
 public:
  // Numbers and names hold at most this many characters.
  static constexpr std::size_t kTokenChars = 254;

  TBaseExpression() = default;
  std::uint8_t ObjKind() const override { return kKindSubExpression; }

  // 0 while a parse error is set or there is no tree. A null table evaluates
  // against an empty one (every variable reads 0). Raises TEEvaluateError.
  double Evaluate(TSymbolTable& symbols) override;
  double Evaluate(TSymbolTable* symbols);

  // Reads the next token from pos. token holds the previous token's code on
  // entry; err is set (and token left alone) on a bad token.
  virtual void NextToken(std::string_view text, std::size_t& pos, std::uint8_t& err, int& token,
                         std::string& buffer) = 0;
  virtual std::string GetText() const { return Text; }

  // Parses a new text (up to its first zero byte). Unbalanced parentheses set
  // error 3 and keep the previous tree and text. A null text does nothing.
  void SetExpressionText(const char* text);
  void SetExpressionText(std::string_view text);
  std::uint8_t GetError() const { return Error; }

 protected:
  virtual void ReduceStep(NodePtr node);
  virtual void ShiftNode(NodePtr node);
  virtual NodePtr ParseTokens(std::string_view text);

  NodePtr Root;
  TExpStack Operands;
  TExpStack Operators;
  std::string Text;
  std::uint8_t Error = kParseOk;
};

class TCLikeExpression : public TBaseExpression {
 public:
  explicit TCLikeExpression(const char* text = "") { SetExpressionText(text); }
  explicit TCLikeExpression(std::string_view text) { SetExpressionText(text); }
  void NextToken(std::string_view text, std::size_t& pos, std::uint8_t& err, int& token,
                 std::string& buffer) override;
};

}  // namespace mirn
