/*
 * Brings a project's tables and print settings into a temporary folder and checks them there. An
 * ExtractionArea owns that folder and hands out one subfolder per grid row; PrtData_TmpCopy fills
 * such a folder, Read_Data parses its settings, and Data_Check compares the settings of two
 * projects.
 */
#include "printall/extraction.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/folder_helpers.h"
#include "core/text_helpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/lha_command.h"
#include "platform/text.h"

namespace mirn {

std::string ProjectLabel(int row, const std::string& name) {
  return "物件 No." + ZeroPad(3, row) + " ［" + name + "］";
}

ExtractionArea::ExtractionArea() {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec || base.empty()) base = "/tmp";
  std::string templ = files::Join(base, "mirn-printall-XXXXXX");
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated buffer.
  // If it fails, path_ stays empty and Ok() is false.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data())) {
    path_ = buf.data();
    ::chmod(path_.c_str(), 0700);
  }
}

ExtractionArea::~ExtractionArea() { Remove(); }

std::string ExtractionArea::RowFolder(int row, bool create) {
  if (path_.empty()) return "";
  std::string folder = files::Join(path_, ZeroPad(3, row));
  if (create && !files::FolderExists(folder)) files::CreateFolder(folder);
  return files::WithSlash(folder);
}

bool ExtractionArea::Remove() {
  if (path_.empty()) return true;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  // A failed removal keeps path_, so a later call or the destructor can try again.
  if (ec) return false;
  path_.clear();
  return true;
}

std::string UnusableArchiveText(const std::string& projectFolder) {
  const files::EntryKind kind = files::KindOf(files::Join(projectFolder, kArchiveFileName));
  if (kind == files::EntryKind::Missing || kind == files::EntryKind::PlainFile) return {};
  return WrongKindText(kArchiveFileName, files::EntryKind::PlainFile, kind);
}

bool PrtData_TmpCopy(const std::string& projectFolder, const std::string& dest) {
  if (!UnusableArchiveText(projectFolder).empty()) return false;
  if (!files::FolderExists(dest)) files::CreateFolder(dest);
  const std::string archive = files::Join(projectFolder, kArchiveFileName);
  if (files::FileExists(archive)) {
    RunUnlha("E -msn \"" + files::Resolve(archive) + "\" \"" + files::WithSlash(dest) +
             "\" Name*.* ﾚﾍﾞﾙ*.* Print.ini");
  } else {
    CopyNewerFiles(files::Join(projectFolder, "Name*.*"), dest, 0);
    CopyNewerFiles(files::Join(projectFolder, "ﾚﾍﾞﾙ*.*"), dest, 0);
    CopyNewerFiles(files::Join(projectFolder, kPrintIniFile), dest, 0);
  }
  // The presence of Name.DB decides the result for both ways of copying; what the archive command
  // reports isn't used.
  return files::FileExists(files::Join(dest, "Name.DB"));
}

PrintIniStatus Read_Data(const std::string& folder, TPrintIniRec& rec) {
  // This clears ProjectLabel too, so a caller has to set the label after reading, not before.
  rec = TPrintIniRec{};
  const std::string path = files::Join(folder, kPrintIniFile);
  if (!files::FileExists(path)) return PrintIniStatus::Missing;
  auto lines = files::ReadTextLines(path);
  if (!lines || static_cast<int>(lines->size()) < kPrintIniLines) return PrintIniStatus::Invalid;
  for (int i = 1; i <= kPrintIniLines; ++i) {
    const std::string text = Trim((*lines)[static_cast<std::size_t>(i - 1)]);
    // strtoll would take an empty text as a valid 0, so it is turned away first.
    if (text.empty()) return PrintIniStatus::Invalid;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // A leftover character catches texts like "12a". ERANGE catches numbers too long for long
    // long, which is why errno is cleared before the call, and the last two tests hold the value
    // to 32 bits. Values of earlier lines stay in rec when a later one is invalid.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return PrintIniStatus::Invalid;
    rec.Values[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(v);
  }
  return PrintIniStatus::Read;
}

std::string UnitMismatchText(const std::string& previousLabel, const std::string& currentLabel) {
  return previousLabel + "と、\r\r" + currentLabel + "は、\r\r" +
         "鉄筋出力単位（Ｋｇ / ｍ）の設定が同一ではありません。\r\r" +
         "鉄筋出力単位（Ｋｇ / ｍ）の設定を同一にして、\r\r" + "積算基準処理を実行後、再度出力して下さい。\r\r";
}

bool Data_Check(const TPrintIniRec& previous, const TPrintIniRec& current) {
  if (previous.Values[kRebarUnitLine] == current.Values[kRebarUnitLine]) return true;
  Dialogs().Show({DialogKind::Error, UnitMismatchText(previous.ProjectLabel, current.ProjectLabel), "",
                  DialogButtons::Ok, false});
  return false;
}

}  // namespace mirn
