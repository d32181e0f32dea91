/*
 * Converts the print options between their fixed 57-byte record, the PrintOptions fields and the
 * window's controls. Showing sets defaults, lets the file overwrite what it holds and copies the
 * result to the controls; closing takes the controls back and writes the file. Decoding keeps the
 * raw record in the options, and encoding starts from that record.
 */
#include "plan/print_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/files.h"
#include "platform/text.h"

namespace mirn::plan {

namespace L = mesuring_layout;

namespace {

// The nine sizes in the file's order.
std::int32_t* Sizes(PrintOptions& o, int k) {
  // The order must follow the record, because entry k is stored at kColumnLineWidth + 4 * k. Entry
  // 3, for example, lies at 21 + 12 = 33, which is kColumnLetterSize.
  std::int32_t* all[] = {&o.ColumnLineWidth,  &o.BeamLineWidth,  &o.WallLineWidth,
                         &o.ColumnLetterSize, &o.BeamLetterSize, &o.WallLetterSize,
                         &o.FixLetterSize,    &o.RPlateLetterSize, &o.SlabLetterSize};
  return all[k];
}

std::uint8_t* Switches(PrintOptions& o, int k) {
  // Entry k is the byte at kShowColumnNames + k, so the mass names come fourth (15 + 3 = 18),
  // unlike in the struct. ShowSlabNumbers has no byte in the record and is not stored.
  std::uint8_t* all[] = {&o.ShowColumnNames, &o.ShowBeamNames,   &o.ShowWallNames,
                         &o.ShowMassNames,   &o.ShowRPlateNames, &o.ShowSlabNames};
  return all[k];
}

}  // namespace

void DecodeMesuring(std::span<const std::uint8_t> data, PrintOptions& o) {
  // Short data is padded with zeros and longer data is cut. The tests on n below keep the padding
  // out of the fields.
  std::array<std::uint8_t, L::kSize> raw{};
  const std::size_t n = std::min(data.size(), L::kSize);
  std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n), raw.begin());
  o.file = TFszMesuringRec(raw);
  const auto& r = o.file;
  if (n >= L::kCalibLength + 4) o.CalibLength = r.Get<std::int32_t, L::kCalibLength>();
  if (n >= L::kMeasuredText + 1 + L::kMeasuredCap) o.MeasuredText = r.Str<L::kMeasuredText, L::kMeasuredCap>();
  for (int k = 0; k < 6; ++k) {
    const std::size_t off = L::kShowColumnNames + static_cast<std::size_t>(k);
    if (n > off) *Switches(o, k) = r.GetAt<std::uint8_t>(off);
  }
  for (int k = 0; k < 9; ++k) {
    const std::size_t off = L::kColumnLineWidth + 4 * static_cast<std::size_t>(k);
    // A size is taken only when all four of its bytes are there. With 40 bytes, entry 3 (bytes 33
    // to 36) is read, while entry 4 would need 41 bytes and keeps its value.
    if (n >= off + 4) *Sizes(o, k) = r.GetAt<std::int32_t>(off);
  }
}

Bytes EncodeMesuring(const PrintOptions& o) {
  // Works on a copy because the field tables need a mutable object; the caller's options and their
  // raw record stay as they were.
  PrintOptions c = o;
  auto& r = c.file;
  r.Set<std::int32_t, L::kCalibLength>(c.CalibLength);
  // An unchanged text is not written again, so the bytes of its field stay exactly as they were
  // read.
  if (r.Str<L::kMeasuredText, L::kMeasuredCap>() != c.MeasuredText) r.SetStr<L::kMeasuredText, L::kMeasuredCap>(c.MeasuredText);
  for (int k = 0; k < 6; ++k) r.SetAt<std::uint8_t>(L::kShowColumnNames + static_cast<std::size_t>(k), *Switches(c, k));
  for (int k = 0; k < 9; ++k) r.SetAt<std::int32_t>(L::kColumnLineWidth + 4 * static_cast<std::size_t>(k), *Sizes(c, k));
  return Bytes(r.Raw().begin(), r.Raw().end());
}

bool ReadMesuringFile(const std::string& path, PrintOptions& o) {
  const auto data = files::ReadFile(path);
  if (!data) return false;
  DecodeMesuring(*data, o);
  return true;
}

bool WriteMesuringFile(const std::string& path, const PrintOptions& o) {
  return files::WriteFileAtomic(path, EncodeMesuring(o));
}

std::optional<double> MeasuredValue(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole trimmed text must be a number: "14.310" passes, "14.3m" stops before its end, and
  // "1e999" overflows to infinity and is refused.
  if (end != t.c_str() + t.size() || !std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

std::string CutMeasuredText(const std::string& text) { return CutToCp932Length(text, L::kMeasuredCap); }

void ShowPrintOptions(PrintOptions& o, PrintControls& c, const std::string& sharedPath) {
  o.ShowColumnNames = o.ShowBeamNames = o.ShowWallNames = o.ShowRPlateNames = o.ShowSlabNames =
      o.ShowSlabNumbers = o.ShowMassNames = 0;
  c.cbFszPrtCol = c.cbFszPrtBeam = c.cbFszPrtWall = c.cbFszPrtFs = c.cbFszPrtSlab = c.cbFszPrtSNum =
      c.cbFszPrtExcaAll = false;
  // The defaults must be set before the file is read, since a missing or short file leaves the
  // fields it does not hold untouched.
  o.ColumnLineWidth = o.BeamLineWidth = 3;
  o.WallLineWidth = 2;
  o.ColumnLetterSize = o.BeamLetterSize = o.WallLetterSize = o.FixLetterSize = o.RPlateLetterSize =
      o.SlabLetterSize = 60;
  c.edScale = kDefaultMeasuredText;
  if (ReadMesuringFile(sharedPath + kMesuringFileName, o)) {
    // A file may hold an empty text; the default then replaces it in both the field and the edit.
    if (o.MeasuredText.empty()) o.MeasuredText = kDefaultMeasuredText;
    c.edScale = o.MeasuredText;
  }
  c.seColLine = o.ColumnLineWidth;
  c.seBeamLine = o.BeamLineWidth;
  c.seWallLIne = o.WallLineWidth;
  c.seColLetter = o.ColumnLetterSize;
  c.seBeamLetter = o.BeamLetterSize;
  c.seWallLetter = o.WallLetterSize;
  c.seFixLetter = o.FixLetterSize;
  c.seRSlabLetter = o.RPlateLetterSize;
  c.seSlabletter = o.SlabLetterSize;
}

bool ClosePrintOptions(PrintOptions& o, const PrintControls& c, const std::string& sharedPath) {
  if (c.cbFszPrtCol) o.ShowColumnNames = 1;
  if (c.cbFszPrtBeam) o.ShowBeamNames = 1;
  if (c.cbFszPrtWall) o.ShowWallNames = 1;
  if (c.cbFszPrtFs) o.ShowRPlateNames = 1;
  if (c.cbFszPrtSlab) o.ShowSlabNames = 1;
  if (c.cbFszPrtSNum) o.ShowSlabNumbers = 1;
  o.ColumnLineWidth = c.seColLine;
  o.BeamLineWidth = c.seBeamLine;
  o.WallLineWidth = c.seWallLIne;
  o.ColumnLetterSize = c.seColLetter;
  o.BeamLetterSize = c.seBeamLetter;
  o.WallLetterSize = c.seWallLetter;
  o.FixLetterSize = c.seFixLetter;
  o.RPlateLetterSize = c.seRSlabLetter;
  o.SlabLetterSize = c.seSlabletter;
  // The cut matches the ten bytes the record has for the text. The field gets the cut text too, so
  // it agrees with the file.
  o.MeasuredText = CutMeasuredText(c.edScale);
  return WriteMesuringFile(sharedPath + kMesuringFileName, o);
}

}  // namespace mirn::plan
