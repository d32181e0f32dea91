/*
 * Reads and writes the register of extra-digging conditions, and turns a condition and an
 * excavation depth into a width. LoadRegister takes the records from one of two folders through
 * DecodeRegisterFile, or makes and saves the default one. YoboriWidthForLevel then picks a row of
 * a record by depth with SelectYoboriRow and evaluates that row's formula with d set.
 * CheckConditionFormula tries a typed formula at sample depths on an evaluator of its own.
 */
#include "excavation/extra_digging_register.h"

#include <algorithm>
#include <cmath>

#include "formula/formula.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace mirn::excavation {

const char* const kRegisterIndexMessage = "余掘計算条件の見直しを行ってください。";
const char* const kBadFormulaMessage = "計算式が正しくありません。";

// The row count comes out of the file unchecked, so it is held to the rows a record has: 0 gives
// 1, 9 gives 5.
int TYoboriRec::UsedRows() const { return std::clamp<int>(rows(), 1, yobori_layout::kMaxRows); }

TYoboriRec DefaultYoboriRec() {
  TYoboriRec r;
  r.set_name(kDefaultConditionName);
  r.set_mode(0);
  r.set_rows(3);
  r.set_limit(0, 1.5f);
  r.set_limit(1, 5.0f);
  r.set_formula(0, "0.5");
  r.set_formula(1, "d*0.3/2+0.5");
  r.set_formula(2, "d*0.6/2+0.5");
  r.set_caption(1, "３分勾配");
  r.set_caption(2, "６分勾配");
  return r;
}

std::vector<TYoboriRec> DecodeRegisterFile(std::span<const std::uint8_t> data) {
  return ReadingFile(kRegisterFile, [&] {
    ByteReader r(data);
    std::int32_t n = r.Read<std::int32_t>();
    // Dividing what is left by the record size bounds the count before a record is read: 430 bytes
    // hold two, so a count of 3 is refused. A count of 0 passes and gives an empty list.
    if (n < 0 || static_cast<std::size_t>(n) > r.Remaining() / yobori_layout::kSize) {
      throw DamagedData("条件の数が " + std::to_string(n) + " ですが、ファイルは " +
                        std::to_string(r.Remaining() / yobori_layout::kSize) + " 件分しかありません。");
    }
    std::vector<TYoboriRec> out;
    for (std::int32_t i = 0; i < n; ++i) {
      const TYoboriRec& rec = out.emplace_back(r.ReadRecord<TYoboriRec>());
      // Every text within its field, every depth limit a depth.
      rec.name();
      for (int k = 0; k < yobori_layout::kMaxRows; ++k) {
        rec.formula(k);
        rec.caption(k);
        CheckedValue(rec.limit(k), kMaxMetres, "深さの区切り");
      }
    }
    return out;
  });
}

Bytes EncodeRegisterFile(std::span<const TYoboriRec> records) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(records.size()));
  for (const auto& rec : records) w.WriteRecord(rec);
  return w.Take();
}

namespace {
std::vector<TYoboriRec> ReadCopy(const std::string& folder) {
  std::string path = files::Join(folder, kRegisterFile);
  // A missing file counts as an empty register and lets the next folder be tried; one that exists
  // but cannot be read or decoded throws instead.
  if (!files::FileExists(path)) return {};
  auto data = files::ReadFile(path);
  if (!data) throw DamagedData("ファイルを読み込めません。", kRegisterFile);
  return DecodeRegisterFile(*data);
}
}  // namespace

std::vector<TYoboriRec> LoadRegister(const std::string& workPath, const std::string& sharedPath,
                                     std::vector<std::string>* unwritten) {
  std::vector<TYoboriRec> list = ReadCopy(workPath);
  if (list.empty()) list = ReadCopy(sharedPath);
  if (list.empty()) {
    list.push_back(DefaultYoboriRec());
    for (const std::string& folder : {workPath, sharedPath}) {
      if (!SaveRegister(folder, list) && unwritten) unwritten->push_back(files::Join(folder, kRegisterFile));
    }
  }
  return list;
}

bool SaveRegister(const std::string& folder, std::span<const TYoboriRec> records) {
  return files::WriteFileAtomic(files::Join(folder, kRegisterFile), EncodeRegisterFile(records));
}

std::string RegisterUnwrittenMessage(bool shared) {
  return (shared ? "共有データ「" : "「") + std::string(kRegisterFile) + "」を書き込めません。";
}

int SelectYoboriRow(const TYoboriRec& rec, double d) {
  const int rows = rec.UsedRows();
  // A single row applies whatever the mode holds, so -1 needs at least two rows.
  if (rows == 1) return 0;
  double L[4];
  for (int i = 0; i < 4; ++i) L[i] = i < rows - 1 ? static_cast<double>(rec.limit(i)) : 9999.0;
  // Beyond every limit the fifth row stands, and the min below brings it back to the last row in
  // use. With the default limits 1.5 and 5.0, a depth of 1.5 fails d < 1.4999 in mode 0 and takes
  // row 1; in mode 1 it would take row 0.
  int row = 4;
  if (rec.mode() == 0) {
    for (int i = 0; i < 4; ++i) {
      if (d < L[i] - 0.0001) {
        row = i;
        break;
      }
    }
  } else if (rec.mode() == 1) {
    for (int i = 0; i < 4; ++i) {
      if (d <= L[i]) {
        row = i;
        break;
      }
    }
  } else {
    return -1;
  }
  // Rows not present repeat the last formula.
  return std::min(row, rows - 1);
}

std::string YoboriFormulaFor(const TYoboriRec& rec, double d) {
  int row = SelectYoboriRow(rec, d);
  return row < 0 ? std::string() : rec.formula(row);
}

float YoboriWidthForLevel(std::span<const TYoboriRec> list, int index, float level, TFormula& formula) {
  const double d = -static_cast<double>(level);
  // Tested before the index, so a level at or above SL gives 0 without the message even under a
  // bad index. With the default record, level -2.0 gives d = 2 and 2*0.3/2+0.5 = 0.8.
  if (d <= 0) return 0;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    Dialogs().Message(kRegisterIndexMessage);
    return 0;
  }
  const TYoboriRec& rec = list[static_cast<std::size_t>(index)];
  int row = SelectYoboriRow(rec, d);
  if (row < 0) return 0;
  formula.SetVariable("d", d);
  formula.SetText(rec.formula(row));
  return static_cast<float>(formula.Value());
}

std::string CheckConditionFormula(std::string_view formulaText) {
  static constexpr double kTestDepths[] = {0.5, 1.0, 1.5, 2.0, 3.0, 5.0, 10.0, 20.0};
  TFormula f;
  for (double d : kTestDepths) {
    f.SetVariable("d", d);
    f.SetText(formulaText);
    if (f.HasError() || f.EvaluationFailed() || !std::isfinite(f.Value())) {
      return std::string(kBadFormulaMessage) + "\r\n" + std::string(formulaText);
    }
  }
  return {};
}

}  // namespace mirn::excavation
