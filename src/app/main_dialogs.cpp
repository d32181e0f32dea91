/*
 * Turns colour cell text into a number and gathers the text lines of the about box, with no widget
 * involved. The two functions are independent and keep no state; bad colour text comes back as
 * nullopt, never as an exception.
 */
#include "app/main_dialogs.h"

#include <ctime>

#include "core/folder_helpers.h"
#include "core/text_helpers.h"
#include "platform/files.h"

namespace mirn {

std::optional<std::int32_t> ColorCellValue(const std::string& text) {
  if (text.empty()) return 0;
  try {
    std::size_t used = 0;
    long long v = 0;
    if (text[0] == '$') {
      const std::string digits = text.substr(1);
      // stoll would accept a sign itself, so "$-1" has to be turned away here.
      if (digits.empty() || digits[0] == '-' || digits[0] == '+') return std::nullopt;
      v = std::stoll(digits, &used, 16);
      if (used != digits.size() || v > 0xFFFFFFFFLL) return std::nullopt;
      // Going through the unsigned type keeps all 32 bits: "$FFFFFFFF" gives -1, "$00E9DBB8" gives
      // 15326136.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    v = std::stoll(text, &used, 10);
    if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(v);
  } catch (...) {
    // stoll throws when it finds no digits or the number does not fit a long long.
    return std::nullopt;
  }
}

std::vector<std::string> VersionInfoLines(const std::string& programFile, const std::string& workPath) {
  std::string date, time;
  if (auto modified = files::FileExists(programFile) ? files::ModificationTime(programFile) : std::nullopt) {
    std::time_t t = static_cast<std::time_t>(*modified);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y/%m/%d", &tm);
    date = HanToZen(buf);
    std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
    time = HanToZen(buf);
  }
  // Nine lines in every case: a missing program file leaves the date and time lines empty but in
  // place.
  return {"コンパイル日付", date, time, "", "ｲﾝｽﾄｰﾙ･ﾄﾞﾗｲﾌﾞ･空き領域", HanToZen(SizeText(programFile)), "",
          "ﾃﾞｰﾀ･ﾄﾞﾗｲﾌﾞ･空き領域", HanToZen(SizeText(workPath))};
}

}  // namespace mirn
