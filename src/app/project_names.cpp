/*
 * Accepts or refuses a typed folder name through a chain of tests on its UTF-8 bytes, the first
 * match returning false.
 */
#include "app/project_names.h"

#include "platform/files.h"
#include "platform/text.h"

namespace mirn {

bool IsUsableFolderName(const std::string& name) {
  static const std::string kBlank = " ";
  static const std::string kWideBlank = "\xE3\x80\x80";  // U+3000
  // Only blanks.
  std::size_t i = 0;
  bool onlyBlanks = true;
  while (i < name.size()) {
    if (name.compare(i, 1, kBlank) == 0) {
      ++i;
    } else if (name.compare(i, 3, kWideBlank) == 0) {
      i += 3;
    } else {
      onlyBlanks = false;
      break;
    }
  }
  // An empty name is refused here too, as the loop never clears the flag, so name.back() below has
  // a character to read.
  if (onlyBlanks) return false;
  if (name.find("..") != std::string::npos) return false;
  // Unsigned bytes let multibyte characters pass: theirs are 0x80 or higher.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  const char last = name.back();
  if (last == '.' || last == ' ') return false;
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, kWideBlank) == 0) return false;
  return true;
}

}  // namespace mirn
