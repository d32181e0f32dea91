#pragma once
// The options of the excavation drawing print: the calibration of the
// printer scale, the label switches and letter sizes kept in
// "FszMesuring.mrn" in the program folder, and what the options window's
// handlers do with them, apart from the window's controls.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/record.h"

namespace mirn::plan {

inline constexpr const char* kMesuringFileName = "FszMesuring.mrn";
inline constexpr const char* kDefaultMeasuredText = "14.310";
inline constexpr const char* kSlabNameAndNumberMessage = "スラブ名称とスラブ番号は同時に印刷できません。";
inline constexpr const char* kBadMeasuredMessage = "計測数値（ｍ）には正の数値を入力してください。";

// "FszMesuring.mrn", 57 bytes, no header.
namespace mesuring_layout {
constexpr std::size_t kSize = 57;
constexpr std::size_t kCalibLength = 0;
constexpr std::size_t kMeasuredText = 4;  // string[10]
constexpr std::size_t kMeasuredCap = 10;
constexpr std::size_t kShowColumnNames = 15;
constexpr std::size_t kShowBeamNames = 16;
constexpr std::size_t kShowWallNames = 17;
constexpr std::size_t kShowMassNames = 18;
constexpr std::size_t kShowRPlateNames = 19;
constexpr std::size_t kShowSlabNames = 20;
constexpr std::size_t kColumnLineWidth = 21;
constexpr std::size_t kBeamLineWidth = 25;
constexpr std::size_t kWallLineWidth = 29;
constexpr std::size_t kColumnLetterSize = 33;
constexpr std::size_t kBeamLetterSize = 37;
constexpr std::size_t kWallLetterSize = 41;
constexpr std::size_t kFixLetterSize = 45;
constexpr std::size_t kRPlateLetterSize = 49;
constexpr std::size_t kSlabLetterSize = 53;
}  // namespace mesuring_layout

using TFszMesuringRec = Record<mesuring_layout::kSize>;

// The options window's fields.
struct PrintOptions {
  std::int32_t CalibLength = 0;
  std::string MeasuredText = kDefaultMeasuredText;
  std::uint8_t ShowColumnNames = 0, ShowBeamNames = 0, ShowWallNames = 0, ShowRPlateNames = 0,
               ShowSlabNames = 0, ShowSlabNumbers = 0, ShowMassNames = 0;
  std::int32_t ColumnLineWidth = 3, BeamLineWidth = 3, WallLineWidth = 2;
  std::int32_t ColumnLetterSize = 60, BeamLetterSize = 60, WallLetterSize = 60;
  std::int32_t FixLetterSize = 60, RPlateLetterSize = 60, SlabLetterSize = 60;
  std::int32_t ScaleDenominator = 0;
  float CheckScale = 0;
  // The bytes read last, kept so that what is not interpreted survives.
  TFszMesuringRec file;
};

// Codec. A file shorter than 57 bytes sets the fields it holds whole.
void DecodeMesuring(std::span<const std::uint8_t> data, PrintOptions& o);
Bytes EncodeMesuring(const PrintOptions& o);
// False when the file does not exist (the options are untouched).
bool ReadMesuringFile(const std::string& path, PrintOptions& o);
bool WriteMesuringFile(const std::string& path, const PrintOptions& o);

// The controls of the options window that the handlers and the print read.
struct PrintControls {
  std::string edScale = kDefaultMeasuredText;
  // CheckBox0 ☆根切図印刷 .. CheckBox8 ☆境界線の表示.
  bool CheckBox[9] = {};
  bool cbFszPrtCol = false, cbFszPrtBeam = false, cbFszPrtWall = false, cbFszPrtFs = false,
       cbFszPrtSlab = false, cbFszPrtSNum = false, cbFszPrtExcaAll = false;
  int seColLine = 3, seBeamLine = 3, seWallLIne = 2;
  int seColLetter = 60, seBeamLetter = 60, seWallLetter = 60, seFixLetter = 60, seRSlabLetter = 60,
      seSlabletter = 60;
};

// The measured length typed in: a finite number above 0, else nothing.
std::optional<double> MeasuredValue(const std::string& text);

// Cut to 10 CP932 bytes at a character boundary.
std::string CutMeasuredText(const std::string& text);

// Showing: defaults, then the file when it exists; the name boxes unchecked.
void ShowPrintOptions(PrintOptions& o, PrintControls& c, const std::string& sharedPath);
// Closing: the checked name boxes, the sizes and the measured text into the
// fields, and the file written whole.
bool ClosePrintOptions(PrintOptions& o, const PrintControls& c, const std::string& sharedPath);

}  // namespace mirn::plan
