#pragma once
// What the colour dialog and the about box compute, apart from their widgets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirn {

// The standard colours the colour dialog's "標準に戻す" puts in its cells.
inline constexpr const char* kStandardPlanColorText = "$00E9DBB8";
inline constexpr const char* kStandardMsgBoxColorText = "$00E2FBFE";

// A colour cell's value: 0 for an empty text, "$" + hexadecimal digits, or
// a decimal integer (with a sign); a text that is neither gives nullopt.
std::optional<std::int32_t> ColorCellValue(const std::string& text);

// The lines of the about box: the program file's date and time of last
// change (empty lines when the file is missing) and the free space of the
// program's and of the data's file system, as full-width texts.
std::vector<std::string> VersionInfoLines(const std::string& programFile, const std::string& workPath);

}  // namespace mirn
