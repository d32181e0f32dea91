/*
 * Moves the openings table between grid rows, an import CSV and two record files, and turns stored
 * records into numbers for the calculation. Tategu_Write stores a count and the records in both
 * files; Tategu_Read fills the rows from the CSV or the stored types and then adds the wall
 * girders. ReadOpeningFiles is the common loader for the table and for ReadOpeningTypes. A type
 * and its wall girder are linked by position alone, so both files must be written with the same
 * rows in the same order.
 */
#include "specs/openings.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/number_format.h"
#include "core/short_text.h"
#include "core/text_helpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "specs/record_files.h"

namespace mirn {

namespace {

// Conversions as the class library makes them (leading blanks skipped).
std::optional<long> ParseWhole(const std::string& s) {
  int v = 0;
  if (!ParseIntText(s, v)) return std::nullopt;
  return v;
}

std::optional<double> ParseDecimal(const std::string& s) {
  long double v = 0;
  // The test is made after narrowing to double, so a number too large for double is refused too.
  if (!ParseFloatText(s, v) || !std::isfinite(static_cast<double>(v))) return std::nullopt;
  return static_cast<double>(v);
}

// The calculation's reading of a shape text: empty is 1.
std::optional<int> CalcShape(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return 1;
  auto v = ParseWhole(t);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// The calculation's reading of a length text: empty is 0.
std::optional<double> CalcLength(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return 0.0;
  return ParseDecimal(t);
}

// A text as the file field holds it: cut to its width.
std::string FieldText(const std::string& utf8, std::size_t cap) { return CutToCp932Length(utf8, cap); }

}  // namespace

namespace {
std::string ClampedText(const std::uint8_t* p, std::size_t cap) {
  // The first byte is the length. It is limited to the field, so a stored 9 in a six-character
  // field reads six characters and does not run into the next field.
  std::size_t len = std::min<std::size_t>(p[0], cap);
  return FromCp932(std::string(reinterpret_cast<const char*>(p + 1), len));
}
}  // namespace

std::string TTateguRec::Text(std::size_t off, std::size_t cap) const { return ClampedText(data() + off, cap); }

bool TTateguRec::Damaged() const {
  // The raw length bytes are tested here, because Text() limits them and would hide the damage.
  if (SectionNameDamaged(data() + kName, kNameCap) || data()[kShapeNo] > kShapeCap) return true;
  for (std::size_t d : kDim) {
    if (data()[d] > kDimCap) return true;
  }
  return false;
}

std::string TTateguWallGirderRec::Name() const { return ClampedText(data(), 6); }
bool TTateguWallGirderRec::Damaged() const { return SectionNameDamaged(data(), 6); }

std::string& OpeningRow::Cell(int col) {
  switch (col) {
    case 1: return shape;
    case 2: return name;
    case 3: return wallGirder;
    default: break;
  }
  // Grid columns 4 to 8 are lengths a to e, indices 0 to 4; other columns outside 1..3 throw.
  if (col >= 4 && col <= 8) return dims[static_cast<std::size_t>(col - 4)];
  throw std::out_of_range("opening table column");
}

std::string Ank_Cut(const std::string& s) {
  std::string t = Trim(s);
  std::string out;
  // Stops at the first character that is no letter: "AW12" gives "AW", "12A" gives an empty text.
  for (char c : t) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += c;
    } else {
      break;
    }
  }
  return out;
}

int Cell_XMax(int shape) {
  // Lengths start at column 4, so 5 means that a and b are used. Shapes 6 to 13 take all five, and
  // so does a number outside the list, such as the -1 the grid passes for an unreadable shape.
  if (shape == 0) return 3;
  if (shape == 1 || shape == 16) return 5;
  if (shape >= 2 && shape <= 5) return 7;
  if (shape == 14) return 6;
  if (shape == 15) return 4;
  return 8;
}

std::optional<int> ShapeNumberOf(const std::string& text) {
  auto v = ParseWhole(NumericChars(text));
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

std::string FormatOpeningLength(double v) {
  char buf[32];
  // 1.5 becomes " 1.500". The six-character field holds values up to 99.999; 100 would already
  // take seven.
  std::snprintf(buf, sizeof buf, "%6.3f", v);
  return buf;
}

bool IsCompleteOpeningRow(const OpeningRow& row) {
  if (Trim(row.name).empty()) return false;
  for (const auto& d : row.dims) {
    if (!Trim(d).empty()) return true;
  }
  return false;
}

bool Tategu_Write(OpeningTable& table, const std::string& workPath, int wallMode) {
  ByteWriter types, girders;
  std::int32_t n = 0;
  // The count stands before the records, so the rows are counted first. Both loops test for a
  // non-empty shape, which keeps the count equal to the records written.
  for (int r = 1; r <= kOpeningRows; ++r) {
    OpeningRow& row = table.rows[r];
    if (!IsCompleteOpeningRow(row)) row.Clear();
    if (!row.shape.empty()) ++n;
  }
  types.Write<std::int32_t>(n);
  girders.Write<std::int32_t>(n);
  for (int r = 1; r <= kOpeningRows; ++r) {
    const OpeningRow& row = table.rows[r];
    // Skipped rows leave no gap in the files: rows 1 and 3 become the first two records and come
    // back as rows 1 and 2.
    if (row.shape.empty()) continue;
    TTateguRec rec;
    rec.SetStr<TTateguRec::kName, TTateguRec::kNameCap>(FieldText(row.name, TTateguRec::kNameCap));
    rec.SetStr<TTateguRec::kShapeNo, TTateguRec::kShapeCap>(FieldText(row.shape, TTateguRec::kShapeCap));
    for (int i = 0; i < 5; ++i) rec.SetStrAt(TTateguRec::kDim[i], TTateguRec::kDimCap, row.dims[i]);
    types.WriteRecord(rec);
    TTateguWallGirderRec g;
    // In other wall modes a record without a name is still written, so that both files keep the
    // same count and order.
    if (wallMode == kWallModeGirders) g.SetName(row.wallGirder);
    girders.WriteRecord(g);
  }
  // Both files go into one set with one Commit, since a new file beside an old partner would pair
  // types with the wrong girders.
  FileSet set(workPath);
  set.Add(kTateguFile, types.Take());
  set.Add(kTateguWallFile, girders.Take());
  set.Commit();
  return n > 0;
}

std::vector<std::string> ImportOpeningCsv(const std::vector<std::string>& lines, OpeningTable& table) {
  std::vector<std::string> issues;
  const std::string file = kTateguCsvFile;
  for (std::size_t li = 1; li < lines.size(); ++li) {
    const int row = static_cast<int>(li);
    if (row > kOpeningRows) {
      issues.push_back(file + " の " + std::to_string(li + 1) + " 行目から後は表の " +
                       std::to_string(kOpeningRows) + " 行を超えるため取り込めません。");
      break;
    }
    // Up to seven fields split from the left; text after a seventh comma is dropped.
    std::array<std::string, 7> fields;
    const std::string& line = lines[li];
    std::size_t start = 0;
    for (int f = 0; f < 7; ++f) {
      std::size_t comma = line.find(',', start);
      // The last field takes the rest of the line and later fields stay empty: "1,AW1,1.5" fills
      // shape, name and length a. Quotation marks have no special meaning.
      if (comma == std::string::npos) {
        fields[f] = line.substr(start);
        break;
      }
      fields[f] = line.substr(start, comma - start);
      start = comma + 1;
    }
    // Shape, name and lengths are overwritten, also with empty fields; the wall girder has no CSV
    // column and keeps its value.
    OpeningRow& r = table.rows[row];
    r.shape = fields[0];
    r.name = fields[1];
    for (int i = 0; i < 5; ++i) r.dims[i] = fields[2 + i];

    // Rows that will be saved must read back as numbers in the calculation.
    if (!IsCompleteOpeningRow(r) || r.shape.empty()) continue;
    std::string bad;
    // The check uses the text cut to its file width, because that is what the calculation will
    // read: "1.23456789" is tested as "1.2345". The row keeps the full text, and a bad row is
    // reported but not removed.
    std::string shapeField = FieldText(r.shape, TTateguRec::kShapeCap);
    if (!CalcShape(shapeField)) bad += " 形「" + r.shape + "」";
    static const char* kLetters[5] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
    for (int i = 0; i < 5; ++i) {
      std::string stored = FieldText(r.dims[i], TTateguRec::kDimCap);
      if (!CalcLength(stored)) bad += std::string(" ") + kLetters[i] + "「" + r.dims[i] + "」";
    }
    if (!bad.empty()) {
      issues.push_back(file + " の " + std::to_string(li + 1) + " 行目（" + r.name + "）:" + bad +
                       " は数値として読めません。");
    }
  }
  return issues;
}

OpeningReadResult Tategu_Read(OpeningTable& table, const std::string& workPath) {
  OpeningReadResult result;
  const std::string csv = files::Join(workPath, kTateguCsvFile);
  if (files::FileExists(csv)) {
    DialogResult answer = Dialogs().Ask(DialogKind::Warning, "建具形状.csvからデータを取り込みますか？",
                                        DialogButtons::YesNo, false);
    if (answer == DialogResult::Yes) {
      auto lines = files::ReadTextLines(csv);
      // Thrown before the renaming below, so a CSV that could not be read keeps its name.
      if (!lines) throw std::runtime_error("「" + std::string(kTateguCsvFile) + "」を読み込めません。");
      result.issues = ImportOpeningCsv(*lines, table);
      result.imported = true;
      result.filled = true;
    }
    // A name already taken is not overwritten; then the file stays and is
    // offered again next time.
    const std::string first = files::Join(workPath, "形状.csv");
    const std::string second = files::Join(workPath, "形状9999.csv");
    // The second name is used when the first is taken or when renaming to it fails.
    if (files::FileExists(first) || !files::RenameFile(csv, first)) {
      if (!files::FileExists(second)) files::RenameFile(csv, second);
    }
  }
  // Read even after an import, because the wall girders come from these files in both cases.
  OpeningFiles stored = ReadOpeningFiles(workPath);
  for (auto& m : stored.issues) result.issues.push_back(m);
  // Imported rows take the place of the stored types. Otherwise records fill the table from row 1,
  // and rows after the last record keep what they held.
  if (!result.imported) {
    int r = 1;
    for (const TTateguRec& rec : stored.types) {
      if (r > kOpeningRows) {
        result.issues.push_back(std::string("「") + kTateguFile + "」の " + std::to_string(kOpeningRows + 1) +
                                " 件目から後は表に入りません。");
        break;
      }
      OpeningRow& row = table.rows[r++];
      row.shape = rec.ShapeNo();
      row.name = rec.Name();
      for (int i = 0; i < 5; ++i) row.dims[i] = rec.Dim(i);
      result.filled = true;
    }
  }
  for (std::size_t i = 0; i < stored.wallGirders.size() && i < static_cast<std::size_t>(kOpeningRows); ++i) {
    table.rows[i + 1].wallGirder = stored.wallGirders[i].Name();
  }
  if (!result.issues.empty()) {
    std::string text;
    for (auto& m : result.issues) text += m + "\r\n";
    Dialogs().Ask(DialogKind::Warning, text, DialogButtons::Ok, false);
  }
  return result;
}

OpeningFiles ReadOpeningFiles(const std::string& workPath) {
  OpeningFiles out;
  ListFileReader in(workPath);
  auto readCounted = [&](const char* name, auto& list) {
    auto s = in.Stream(name);
    if (!s) return;
    // The file begins with a four-byte count; anything shorter has no count to read.
    if (s->Data().size() < 4) {
      in.ReportShort(name, 4, s->Data().size());
      return;
    }
    std::int32_t n = bytes::Load<std::int32_t>(s->Data().data());
    // Records follow the count.
    RecordStream body(name, Bytes(s->Data().begin() + 4, s->Data().end()), nullptr);
    std::size_t before = list.size();
    body.Read(n, list);
    // The expected size includes the count: three types of 45 bytes need 4 + 135 = 139 bytes. The
    // test n > 0 comes first because a negative count would turn into a huge unsigned number.
    if (n > 0 && list.size() - before < static_cast<std::size_t>(n)) {
      in.ReportShort(name, 4 + static_cast<std::size_t>(n) * std::remove_reference_t<decltype(list)>::value_type::kSize,
                     s->Data().size());
    }
  };
  readCounted(kTateguFile, out.types);
  readCounted(kTateguWallFile, out.wallGirders);
  // Taken after both files are read, and before the damage messages, since the assignment replaces
  // the list.
  out.issues = in.Issues();
  auto checkTexts = [&](const char* name, const auto& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // A damaged record is reported but stays in the list; removing it would shift the pairing
      // with the other file.
      if (list[i].Damaged()) {
        out.issues.push_back(std::string("「") + name + "」の " + std::to_string(i + 1) + " 件目の文字列が壊れています。");
      }
    }
  };
  checkTexts(kTateguFile, out.types);
  checkTexts(kTateguWallFile, out.wallGirders);
  return out;
}

std::vector<OpeningType> ReadOpeningTypes(const std::string& workPath, std::vector<std::string>* issues) {
  OpeningFiles files = ReadOpeningFiles(workPath);
  // Replaces the caller's list and does not add to it.
  if (issues) *issues = files.issues;
  std::vector<OpeningType> out;
  for (std::size_t i = 0; i < files.types.size(); ++i) {
    OpeningType t;
    t.raw = files.types[i];
    t.name = t.raw.Name();
    if (i < files.wallGirders.size()) t.wallGirder = files.wallGirders[i].Name();
    auto shape = CalcShape(t.raw.ShapeNo());
    // An unreadable shape counts as 1 and an unreadable length as 0, but either one turns readable
    // off, so callers should test that flag before using the numbers.
    t.shapeNo = shape.value_or(1);
    t.readable = shape.has_value();
    for (int d = 0; d < 5; ++d) {
      auto v = CalcLength(t.raw.Dim(d));
      t.dims[d] = v.value_or(0.0);
      t.readable = t.readable && v.has_value();
    }
    out.push_back(t);
  }
  return out;
}

}  // namespace mirn
