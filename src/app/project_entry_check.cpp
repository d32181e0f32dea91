/*
 * Looks through one level of a folder for entries whose kind does not suit their name, and builds
 * the text that reports them. UnusableEntryLines gathers the lines; the two message functions call
 * it with reading turned on and add the closing sentence through WithTail. An empty string means
 * that nothing was found, so WithTail passes it on without adding the sentence.
 */
#include "app/project_entry_check.h"

#include "app/project_names.h"
#include "core/folder_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace mirn {

namespace {

constexpr const char* kNotOpened = "この物件は開けません。";

bool NamedLikeDataFile(const std::string& name) {
  const std::string lower = AsciiLower(name);
  return AsciiLower(files::Extension(name)) == ".mrn" || lower == AsciiLower(kArchiveName) ||
         lower == AsciiLower(kProjectNameFile);
}

std::string WithTail(const std::string& lines) { return lines.empty() ? lines : lines + "\r\n" + kNotOpened; }

}  // namespace

std::string UnusableEntryLines(const std::string& folder, const std::string& shownPrefix, bool readEach) {
  std::string text;
  auto add = [&](const std::string& line) { text += (text.empty() ? "" : "\r\n") + line; };
  using files::EntryKind;
  // A missing folder is not reported here. Only something else standing in its place ends the
  // check, with that single line as the result.
  if (const EntryKind kind = files::KindOf(folder); kind != EntryKind::Folder && kind != EntryKind::Missing) {
    add(WrongKindText(shownPrefix + files::NameAsText(LastComponent(folder)), EntryKind::Folder, kind));
    return text;
  }
  for (const auto& e : files::ListEntries(folder)) {
    const std::string shown = shownPrefix + files::NameAsText(e.name);
    if (AsciiUpper(e.name) == "TMP") {
      if (e.kind != EntryKind::Folder) add(WrongKindText(shown, EntryKind::Folder, e.kind));
    } else if (NamedLikeDataFile(e.name)) {
      // The kind is tested before the read, so a FIFO or device is reported without being opened.
      if (e.kind != EntryKind::PlainFile)
        add(WrongKindText(shown, EntryKind::PlainFile, e.kind));
      else if (readEach && !files::ReadFile(files::Join(folder, e.name)))
        add("「" + shown + "」を読み込めません。");
    }
  }
  return text;
}

std::string UnreadableEntriesMessage(const std::string& projectDir) {
  return WithTail(UnusableEntryLines(projectDir, "", true));
}

std::string UnreadableLeftEntriesMessage(const std::string& projectDir) {
  return WithTail(UnusableEntryLines(files::Join(projectDir, "Tmp"), "Tmp/", true));
}

}  // namespace mirn
