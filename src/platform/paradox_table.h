#pragma once
// Paradox tables written by the other edition of the program, read whole
// into memory. Field names are compared as CP932 bytes; Alpha values come
// back as UTF-8; Long, Short, AutoInc, Number, Money and BCD read as
// numbers. Nothing is printed: the library's messages are kept as the
// table's error text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirn {

enum class ParadoxFieldKind { Text, Number, Other };

struct ParadoxField {
  std::string name;     // UTF-8
  std::string rawName;  // CP932 bytes as stored
  int type = 0;         // the file's type code
  int length = 0;
  ParadoxFieldKind kind = ParadoxFieldKind::Other;
};

// The name of a Paradox type code ("Alpha", "Date", "Long", ...).
std::string ParadoxTypeName(int type);

class ParadoxTable {
 public:
  // Reads the table at path; nullopt with *error set when it cannot be read,
  // also when the file is shorter than its header says or its record count
  // does not fit its blocks.
  static std::optional<ParadoxTable> Open(const std::string& path, std::string* error = nullptr);

  const std::vector<ParadoxField>& Fields() const { return fields_; }
  int RecordCount() const { return static_cast<int>(rows_.size()); }
  // Index of the field whose name equals name (UTF-8, compared as CP932
  // bytes); -1 when none.
  int FieldIndex(std::string_view name) const;

  // A number field's value (0 when empty); 0 for other kinds.
  double Number(int record, int field) const;
  // An Alpha field's text without trailing NULs; "" for other kinds.
  std::string Text(int record, int field) const;
  bool IsNull(int record, int field) const;

 private:
  struct Cell {
    bool null = true;
    double number = 0;
    std::string text;
  };
  std::vector<ParadoxField> fields_;
  std::vector<std::vector<Cell>> rows_;
};

}  // namespace mirn
