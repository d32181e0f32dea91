#pragma once
// Taking each picked project's result tables and print settings out of its
// folder into a private folder of the run, and the checks of the first
// pass. Nothing is written into or deleted from a project folder.
#include <array>
#include <cstdint>
#include <string>

namespace mirn {

inline constexpr const char* kPrintIniFile = "Print.ini";
inline constexpr int kPrintIniLines = 9;
inline constexpr int kRebarUnitLine = 6;

struct TPrintIniRec {
  std::string ProjectLabel;
  std::array<std::int32_t, kPrintIniLines + 1> Values{};  // lines 1..9
};

// "物件 No.003 ［name］".
std::string ProjectLabel(int row, const std::string& name);

// A fresh private folder (mode 0700) under the system's temporary folder,
// removed with everything in it when the object goes.
class ExtractionArea {
 public:
  ExtractionArea();
  ~ExtractionArea();
  ExtractionArea(const ExtractionArea&) = delete;
  ExtractionArea& operator=(const ExtractionArea&) = delete;
  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  // The folder of grid row `row` ("<area>/003/"), created on first use.
  std::string RowFolder(int row, bool create);
  // Removes the folder now; true when nothing is left.
  bool Remove();

 private:
  std::string path_;
};

// The text naming a "MirnData.Lzh" of the project folder that is no plain
// file (a folder, a link, a special file), which the main window's open
// refuses too; empty when it is a plain file or missing.
std::string UnusableArchiveText(const std::string& projectFolder);

// Takes "Name*.*", "ﾚﾍﾞﾙ*.*" and "Print.ini" of the project folder into dest:
// from "MirnData.Lzh" when the folder holds one, else the loose files. True
// when dest holds "Name.DB" afterwards; false, taking nothing, when the
// archive's entry is unusable (UnusableArchiveText).
bool PrtData_TmpCopy(const std::string& projectFolder, const std::string& dest);

enum class PrintIniStatus { Read, Missing, Invalid };
// Zero-fills rec, then reads folder's "Print.ini" when there is one: nine
// lines of decimal integers. Invalid when a line is no integer or lines are
// missing.
PrintIniStatus Read_Data(const std::string& folder, TPrintIniRec& rec);

// The unit message of two projects whose rebar output units differ.
std::string UnitMismatchText(const std::string& previousLabel, const std::string& currentLabel);
// True when line 6 agrees; else shows the unit message.
bool Data_Check(const TPrintIniRec& previous, const TPrintIniRec& current);

}  // namespace mirn
