/*
 * Carries out archive commands given as a line of text and tells the user about failures. RunUnlha
 * hands the line to the current Archiver; the built-in one passes it to ExecuteCommand, which
 * splits it into words and calls ExtractArchive or AddToArchive. Those hold whole archives in
 * memory and return a result code with a line of detail. For a nonzero code RunUnlha shows a
 * dialog whose text ArchiveErrorMessage builds from the table in UnlhaErrorText. The archiver set
 * through SetArchiver stays in force for later calls.
 */
#include "platform/lha_command.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/lha_archive.h"

namespace mirn::lha {
namespace {

class BuiltinArchiver : public Archiver {
 public:
  void SetBackgroundMode(int) override {}
  int Run(const std::string& cmdLine, std::string& output, std::size_t outputSize) override {
    std::string log;
    int r = ExecuteCommand(cmdLine, &log);
    // A log longer than outputSize is cut; the result code tells success or failure either way.
    output = log.substr(0, outputSize);
    return r;
  }
};

BuiltinArchiver g_builtin;
// Null selects the built-in archiver. The pointer is not owned: whoever sets it must keep the
// object alive until it is replaced.
Archiver* g_archiver = nullptr;

bool EndsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

void SetDetail(std::string* detail, const std::string& text) {
  if (detail) *detail = text;
}

// Reads an archive file: kErrorArcFileOpen when it cannot be read.
Result LoadArchive(const std::string& path, Bytes& data, std::string* detail) {
  if (!files::FileExists(path)) {
    SetDetail(detail, "archive not found: " + path);
    return kErrorArcFileOpen;
  }
  auto d = files::ReadFile(path);
  if (!d) {
    SetDetail(detail, "archive cannot be read: " + path);
    return kErrorArcFileOpen;
  }
  data = std::move(*d);
  return kOk;
}

// Tells a full disk from other write failures.
Result WriteFailure(const std::string& folder, std::uint64_t needed) {
  std::int64_t free = files::FreeDiskSpace(folder);
  if (free >= 0 && static_cast<std::uint64_t>(free) < needed) return kErrorDiskSpace;
  return kErrorCannotWrite;
}

// Moves i past one UTF-8 character, judged by its first byte: 0xE6 begins with 1110 and takes
// three. A byte that cannot lead counts as one, and a cut-off character ends at the end of s, so i
// moves on whenever the result is true.
bool Utf8Next(const std::string& s, std::size_t& i) {
  if (i >= s.size()) return false;
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  i = std::min(s.size(), i + n);
  return true;
}

// Matches name from ni against mask from mi. A star tries each possible end, from an empty stretch
// to the rest of the name, and calls itself for what follows, so several stars multiply the work.
// *.txt on a.txt fails at k = 0, where a meets the dot, and succeeds at k = 1.
bool Glob(const std::string& name, std::size_t ni, const std::string& mask, std::size_t mi) {
  while (mi < mask.size()) {
    char m = mask[mi];
    if (m == '*') {
      while (mi < mask.size() && mask[mi] == '*') ++mi;
      if (mi == mask.size()) return true;
      for (std::size_t k = ni;; ) {
        if (Glob(name, k, mask, mi)) return true;
        if (!Utf8Next(name, k)) return false;
      }
    }
    if (ni >= name.size()) return false;
    // A question mark stands for a whole character, so one of them covers a kanji of three bytes.
    if (m == '?') {
      Utf8Next(name, ni);
      std::size_t mj = mi;
      Utf8Next(mask, mj);
      mi = mj;
      continue;
    }
    char a = name[ni];
    if (AsciiLower(std::string(1, a)) != AsciiLower(std::string(1, m))) return false;
    ++ni;
    ++mi;
  }
  // With the mask used up, it is a match only if the name is used up too.
  return ni == name.size();
}

}  // namespace

Archiver& CurrentArchiver() { return g_archiver ? *g_archiver : g_builtin; }
void SetArchiver(Archiver* archiver) { g_archiver = archiver; }

// Blanks and tabs part words except inside quotes. Quotes are dropped and may open in mid-word: a
// "b c"d gives a and b cd. Without a closing quote the word runs to the end of the line, and a
// quote itself cannot be escaped.
std::vector<std::string> SplitCommandLine(const std::string& cmdLine) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuotes = false;
  // Set by a quote as well, so "" yields an empty word while repeated blanks yield none.
  bool have = false;
  for (char c : cmdLine) {
    if (c == '"') {
      inQuotes = !inQuotes;
      have = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur.push_back(c);
      have = true;
    }
  }
  if (have) out.push_back(cur);
  return out;
}

// *.* accepts names without a dot too, the DOS way. By the same rule a trailing .* may stand for
// nothing: README.* accepts README, which is tried again with the mask README.
bool MatchesMask(const std::string& name, const std::string& mask) {
  if (mask == "*" || mask == "*.*") return true;
  if (Glob(name, 0, mask, 0)) return true;
  if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
    return Glob(name, 0, mask.substr(0, mask.size() - 2), 0);
  return false;
}

// Decodes every member, directories and hidden ones included, and stops at the first that fails.
// Nothing is written to disk, and detail is left alone on success.
Result TestArchive(const std::string& archivePath, std::string* detail) {
  Bytes data;
  if (Result r = LoadArchive(archivePath, data, detail); r != kOk) return r;
  Listing l = ReadListing(data);
  if (l.result != kOk) {
    SetDetail(detail, l.detail);
    return l.result;
  }
  Bytes out;
  for (const auto& m : l.members) {
    if (Result r = ExtractData(data, m, out); r != kOk) {
      SetDetail(detail, "member " + FromCp932(m.JoinedPath()) + " is damaged");
      return r;
    }
  }
  return kOk;
}

// All selected members are decoded into memory before the first file is written, so a damaged one
// leaves the disk untouched. A write that fails midway leaves the earlier files in place. Empty
// masks select all visible files; if nothing is selected, the folder is still created and the
// result is kOk.
Result ExtractArchive(const std::string& archivePath, const std::string& destFolder,
                      const std::vector<std::string>& masks, std::string* detail) {
  Bytes data;
  if (Result r = LoadArchive(archivePath, data, detail); r != kOk) return r;
  Listing l = ReadListing(data);
  if (l.result != kOk) {
    SetDetail(detail, l.detail);
    return l.result;
  }
  struct Unpacked {
    std::string name;
    Bytes data;
    std::int64_t mtime;
  };
  // Hidden members are never unpacked: no project file has such a name, and
  // the program keeps its own bookkeeping under such names.
  auto selected = [&](const Member& m) {
    // Masks and target paths go by FileName(); the joined path is used for messages alone.
    std::string name = m.FileName();
    return !m.isDirectory && !name.empty() && name[0] != '.' &&
           (masks.empty() ||
            std::any_of(masks.begin(), masks.end(), [&](const std::string& k) { return MatchesMask(name, k); }));
  };
  // The sizes the headers claim must fit on the disk before anything is decoded.
  std::uint64_t claimed = 0;
  for (const auto& m : l.members)
    if (selected(m)) claimed += m.originalSize;
  // The destination may not exist yet, so the free space is asked of its nearest existing parent,
  // or of the current folder when none is left.
  std::string existing = files::NormalizePath(destFolder);
  while (!existing.empty() && !files::FolderExists(existing)) existing = files::ParentFolder(existing);
  std::int64_t free = files::FreeDiskSpace(existing.empty() ? "." : existing);
  // A negative answer skips this check, and a full disk then shows up only when writing.
  if (free >= 0 && claimed > static_cast<std::uint64_t>(free)) {
    SetDetail(detail, "not enough free space for " + std::to_string(claimed) + " bytes");
    return kErrorDiskSpace;
  }
  std::vector<Unpacked> files;
  std::uint64_t total = 0;
  for (const auto& m : l.members) {
    if (!selected(m)) continue;
    Unpacked u{m.FileName(), {}, m.mtime};
    if (Result r = ExtractData(data, m, u.data); r != kOk) {
      SetDetail(detail, "member " + FromCp932(m.JoinedPath()) + " is damaged");
      return r;
    }
    total += u.data.size();
    files.push_back(std::move(u));
  }
  if (!files::FolderExists(destFolder) && !files::CreateFolder(destFolder)) {
    SetDetail(detail, "cannot create " + destFolder);
    return kErrorMakeDirectory;
  }
  // Files are written in archive order, so of two members with the same name the later one is
  // written last.
  for (const auto& f : files) {
    std::string target = files::Join(destFolder, f.name);
    if (files::FolderExists(target)) {
      SetDetail(detail, "a folder stands where " + f.name + " goes");
      return kErrorCannotWrite;
    }
    if (!files::WriteFileAtomic(target, f.data)) {
      SetDetail(detail, "cannot write " + target);
      return WriteFailure(destFolder, total);
    }
    // The time is set after the content, since writing the content would change it again.
    files::SetModificationTime(target, f.mtime);
  }
  SetDetail(detail, std::to_string(files.size()) + " files unpacked");
  return kOk;
}

// Builds the new archive in memory, kept members first, then the new ones, and stores it in one
// final write, so every earlier error return leaves the old archive as it was. Kept members are
// copied as raw bytes with their headers, neither decoded nor packed again. A missing archive is
// created; one that cannot be read stops the command.
Result AddToArchive(const std::string& archivePath, const std::string& folder, const std::string& mask,
                    std::string* detail) {
  const std::string archive = files::Resolve(archivePath);
  std::vector<Bytes> kept;
  std::vector<std::string> keptNames;
  if (files::FileExists(archive)) {
    Bytes old;
    if (Result r = LoadArchive(archive, old, detail); r != kOk) return r;
    Listing l = ReadListing(old);
    if (l.result != kOk) {
      SetDetail(detail, l.detail);
      return l.result;
    }
    for (const auto& m : l.members) {
      kept.emplace_back(old.begin() + static_cast<std::ptrdiff_t>(m.headerOffset),
                        old.begin() + static_cast<std::ptrdiff_t>(m.endOffset));
      // Upper case on both sides of the later comparison lets readme.txt replace README.TXT. The
      // whole joined path has to agree with the new file's name.
      keptNames.push_back(AsciiUpper(m.JoinedPath()));
    }
  }
  std::vector<SourceFile> sources;
  for (const auto& e : files::ListFiles(folder)) {
    if (e.hidden || !MatchesMask(e.name, mask)) continue;
    std::string path = files::Join(files::Resolve(folder), e.name);
    // The archive may lie in the folder being packed and must not pack itself. Both paths are
    // built on Resolve so that they can be compared.
    if (path == archive) continue;
    SourceFile s;
    s.nameCp932 = ToCp932(e.name);
    // A character that CP932 lacks does not survive the way there and back, which shows here. One
    // such name fails the whole command instead of being skipped.
    if (FromCp932(s.nameCp932) != e.name || s.nameCp932.size() > 240) {
      SetDetail(detail, "file name cannot be stored: " + e.name);
      return kErrorFileOpen;
    }
    auto d = files::ReadFile(path);
    if (!d) {
      SetDetail(detail, "cannot read " + path);
      return kErrorCannotRead;
    }
    // Sizes must fit in 32 bits; exactly 0xFFFFFFFF still passes.
    if (d->size() > 0xFFFFFFFFull) {
      SetDetail(detail, "file too large: " + e.name);
      return kErrorNotSupport;
    }
    s.data = std::move(*d);
    s.mtime = e.mtime;
    sources.push_back(std::move(s));
  }
  // Reported before any output is built, so a mask that matches nothing does not rewrite the
  // archive.
  if (sources.empty()) {
    SetDetail(detail, "no files match " + mask);
    return kErrorNotFindFile;
  }
  Bytes out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    bool replaced = std::any_of(sources.begin(), sources.end(), [&](const SourceFile& s) {
      return AsciiUpper(s.nameCp932) == keptNames[i];
    });
    if (!replaced) out.insert(out.end(), kept[i].begin(), kept[i].end());
  }
  for (const auto& s : sources) {
    Bytes m = EncodeMember(s);
    out.insert(out.end(), m.begin(), m.end());
  }
  // One end mark closes the archive, behind the new members.
  out.push_back(kEndOfArchive);
  std::string dir = files::ParentFolder(archive);
  if (!files::WriteFileAtomic(archive, out)) {
    SetDetail(detail, "cannot write " + archive);
    return WriteFailure(dir.empty() ? "." : dir, out.size());
  }
  SetDetail(detail, std::to_string(sources.size()) + " files packed");
  return kOk;
}

// The first word is the command, in either case. Later words that begin with a minus are dropped
// without effect, so a file name of that kind cannot be given. E takes the archive, an optional
// destination and masks; A takes the archive, an optional base folder and at least one file or
// mask.
int ExecuteCommand(const std::string& cmdLine, std::string* log) {
  std::vector<std::string> words = SplitCommandLine(cmdLine);
  std::vector<std::string> args;
  for (std::size_t i = 1; i < words.size(); ++i)
    if (words[i].empty() || words[i][0] != '-') args.push_back(words[i]);
  if (words.empty()) {
    SetDetail(log, "no command");
    return kErrorCommandName;
  }
  std::string cmd = AsciiUpper(words[0]);
  // Tested before the command name, so an unknown command without further words reports the
  // missing archive.
  if (args.empty()) {
    SetDetail(log, "no archive named");
    return kErrorNotArcFile;
  }
  const std::string archive = args[0];
  if (cmd == "E") {
    std::string dest = ".";
    std::vector<std::string> masks;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (i == 1 && EndsWithSeparator(args[i])) dest = args[i];
      else masks.push_back(args[i]);
    }
    return ExtractArchive(archive, dest, masks, log);
  }
  if (cmd == "A") {
    if (args.size() < 2) {
      SetDetail(log, "no files named");
      return kErrorNotFilename;
    }
    std::size_t first = 1;
    std::string base;
    // Without a further word the argument is not a base, as nothing would be left to pack; it is
    // then used as the file spec itself.
    if (EndsWithSeparator(args[1]) && args.size() > 2) {
      base = args[1];
      first = 2;
    }
    std::string combined;
    for (std::size_t i = first; i < args.size(); ++i) {
      std::string spec = files::NormalizePath(base.empty() ? args[i] : files::Join(base, args[i]));
      std::string folder = files::ParentFolder(spec);
      std::string mask = files::FileName(spec);
      // Each spec reads and rewrites the archive on its own. If the second fails, what the first
      // added stays, and log holds the text of the last run.
      Result r = AddToArchive(archive, folder.empty() ? "." : folder, mask, log);
      if (r != kOk) return r;
    }
    return kOk;
  }
  SetDetail(log, "unknown command " + words[0]);
  return kErrorCommandName;
}

}  // namespace mirn::lha

namespace mirn {

// Returns 0 on success, otherwise the archiver's code, or -1 when something throws, the dialog
// included. No exception leaves this function.
int RunUnlha(const std::string& cmdLine) {
  try {
    lha::Archiver& archiver = lha::CurrentArchiver();
    archiver.SetBackgroundMode(0);
    // The archiver's text lands here and is not shown; the dialog is built from the command line
    // and the code.
    std::string buffer = "     ";
    int result = archiver.Run(cmdLine, buffer, 999);
    if (result != 0) {
      Dialogs().Show({DialogKind::Error, ArchiveErrorMessage(cmdLine, result), "", DialogButtons::Ok, false});
    }
    // Lets Qt handle waiting events after the blocking work; without an application object this
    // step is left out.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    return result;
  } catch (...) {
    return -1;
  }
}

// The first non-empty word is the command, and the next one without a leading minus is the
// archive, shown by its file name. Any command but A, even a missing one, is worded as unpacking.
std::string ArchiveErrorMessage(const std::string& cmdLine, int code) {
  const std::vector<std::string> words = lha::SplitCommandLine(cmdLine);
  std::string command, archive;
  for (const auto& w : words) {
    if (command.empty()) {
      command = AsciiUpper(w);
    } else if (w.empty() || w[0] != '-') {
      archive = files::FileName(files::NormalizePath(w));
      break;
    }
  }
  std::string text = "書庫「" + archive + "」を" + (command == "A" ? "作成" : "展開") + "できませんでした。";
  // The library's explanation without its error name, in one line.
  std::string why = UnlhaErrorText(code);
  // A text is a name, a \r and the explanation. Cutting behind the first \r drops the name, and
  // erasing the others joins the lines. ERROR_METHOD has only another \r there, so why ends up
  // empty and the number of the code is shown.
  const auto first = why.find('\r');
  why = first == std::string::npos ? std::string() : why.substr(first + 1);
  std::erase(why, '\r');
  text += "\r\n" + (why.empty() ? "（誤りの番号 " + std::to_string(code) + "）" : why);
  return text;
}

std::string UnlhaErrorText(int code) {
  // Indexed by code - kFirstErrorCode, so the order must follow the codes, and the empty string
  // holds the place of a code without text. The size comes from the same constants: too many
  // entries do not compile, while too few would leave null pointers, from which no std::string may
  // be made.
  static const std::array<const char*, lha::kLastErrorCode - lha::kFirstErrorCode + 1> kTexts = {
      "ERROR_DISK_SPACE\rディスクの空きが足りません。\r",
      "ERROR_READ_ONLY\r展開先のファイルは\rリードオンリーです。\r",
      "ERROR_USER_SKIP\rユーザーによって処理が\rスキップされました。\r",
      "ERROR_UNKNOWN_TYPE\r\r",
      "ERROR_METHOD\r\r",
      "PASSWORD_FILE\r\r",
      "ERROR_VERSION\r\r",
      "ERROR_FILE_CRC\r格納ファイルのチェックサムが\r合っていません。\r",
      "ERROR_FILE_OPEN\rファイルを開けませんでした。\r",
      "ERROR_MORE_FRESH\rより新しいファイルが\r展開先に存在しています。\r",
      "ERROR_NOT_EXIST\rファイルは展開先に\r存在していません。\r",
      "ERROR_ALREADY_EXIST\rファイルは既に存在しています。\r",
      "",
      "ERROR_MAKEDIRECTORY\rディレクトリが作成できません。\r",
      "ERROR_CANNOT_WRITE\r書き込みエラーが生じました。\r",
      "ERROR_HUFFMAN_CODE\r格納ファイルのハフマンコードが\r壊れています。\r",
      "ERROR_COMMENT_HEADER\r",
      "ERROR_HEADER_CRC\r書庫のヘッダのチェックサムが\r合っていません。\r",
      "ERROR_HEADER_BROKEN\r書庫のヘッダが壊れています。\r",
      "ERROR_ARC_FILE_OPEN\r書庫を開く事が出来ません。\r",
      "ERROR_NOT_ARC_FILE\r書庫のファイル名が\r指定がされていません。\r",
      "ERROR_CANNOT_READ\rファイルの読み込み時に\rエラーが生じました。\r",
      "ERROR_FILE_STYLE\r指定されたファイルは\r有効なLZH書庫ではありません。\r",
      "ERROR_COMMAND_NAME\rコマンド指定が間違っています。\r",
      "ERROR_MORE_HEAP_MEMORY\r作業用のためのヒープメモリが\r不足しています。\r",
      "ERROR_ENOUGH_MEMORY\rグローバルメモリが不足しています。\r",
      "ERROR_ALREADY_RUNNING\r既にUNLHA32.DLLが動作中です。\r",
      "ERROR_USER_CANCEL\rユーザーによって展開を中断されました。\r",
      "ERROR_HARC_ISNOT_OPENED\rUnlhaOpenArchive() で書庫ファイルとハンドルを関連付ける前に "
      "\rUnlhaFindFirst() 等のAPIを使用されました。\r",
      "ERROR_NOT_SEARCH_MODE\rUnlhaFindFirst() を使用する前に UnlhaFindNext() が呼ばれた。"
      "\rまたは，これらを呼び出す前に UnlhaGetFileName() 等のAPIが呼ばれました。\r",
      "ERROR_NOT_SUPPORT\rUNLHA32.DLLでサポートされていない\rAPIが使用されました。\r",
      "ERROR_TIME_STAMP\r日付及び時間の指定形式が間違っています。\r",
      "ERROR_TMP_OPEN\r作業ファイルが作成できません。\r",
      "ERROR_LONG_FILE_NAME\rディレクトリのパスが長すぎます。\r",
      "ERROR_ARC_READ_ONLY\r書き込み専用属性の書庫に対する\r操作はできません。\r",
      "ERROR_SAME_NAME_FILE\rすでに同じ名前のファイルが書庫に\r格納されています。\r",
      "ERROR_NOT_FIND_ARC_FILE\r指定されたディレクトリには\r書庫がありませんでした。\r",
      "ERROR_RESPONSE_READ\rレスポンスファイルの読み込み時に\rエラーが生じました。\r",
      "ERROR_NOT_FILENAME\rファイル名の指定が必要です。\r",
      "ERROR_TMP_COPY\r作業ファイルの書庫への書き戻しが\rできませんでした。\r",
      "ERROR_EOF\r書庫のデータが欠落しています。\r",
      "ERROR_ADD_TO_LARC\rこのSFXへの書庫操作は行えません。\r",
      "ERROR_TMP_BACK_SPACE\r作業ファイルの書き戻しに必要な\rディスクの空きがありません。\r",
      "ERROR_SHARING\rファイルへのアクセスが\r許可されていません。\r",
      "ERROR_NOT_FIND_FILE\rファイルが見つかりません。\r",
      "ERROR_LOG_FILE\rログファイルのエラーです。\r",
      "ERROR_NO_DEVICE\rデバイスが見つかりません。\r",
  };
  // For a code outside the table the empty text makes ArchiveErrorMessage fall back to the number.
  if (code < lha::kFirstErrorCode || code > lha::kLastErrorCode) return "";
  return kTexts[static_cast<std::size_t>(code - lha::kFirstErrorCode)];
}

}  // namespace mirn
