/*
 * Gives the input-default record its bounds-checked rebar and formwork tables, its built-in
 * values, its file form and the text of a bar designation. Names are CP932 texts behind a length
 * byte in fixed slots, and a table index is tested before an offset is formed from it. Calling
 * SetBuiltInInputDefaults before ReadInputDefaultsFile lets a short file keep the defaults in the
 * bytes it does not reach. InputDefaults holds the one shared instance, which the two-argument
 * RebarText reads.
 */
#include "specs/input_defaults.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace mirn {

namespace {
bool InTable(int i) { return i >= 0 && i < TInputDefaultsRec::kEntries; }

// A short string whose length byte exceeds its capacity (a damaged file) is
// read up to its capacity.
std::string ShortText(const TInputDefaultsRec& rec, std::size_t off, std::size_t cap) {
  // The cap keeps the read inside its entry: a length byte of 200 in a rebar name still yields 4
  // bytes, and the next entry starts 5 bytes after this one.
  std::size_t len = std::min<std::size_t>(rec.Raw()[off], cap);
  return FromCp932(std::string(reinterpret_cast<const char*>(rec.data() + off + 1), len));
}
}  // namespace

std::string TInputDefaultsRec::RebarName(int i) const {
  if (!InTable(i)) return {};
  return ShortText(*this, kRebarNames + kRebarNameStride * i, kRebarNameCap);
}
void TInputDefaultsRec::SetRebarName(int i, const std::string& utf8) {
  if (InTable(i)) SetStrAt(kRebarNames + kRebarNameStride * i, kRebarNameCap, utf8);
}
float TInputDefaultsRec::RebarMass(int i) const {
  if (!InTable(i)) return 0.0f;
  return GetAt<float>(kRebarMass + 4 * i);
}
void TInputDefaultsRec::SetRebarMass(int i, float kgPerM) {
  if (InTable(i)) SetAt<float>(kRebarMass + 4 * i, kgPerM);
}
std::string TInputDefaultsRec::FormworkName(int k) const {
  if (!InTable(k)) return {};
  return ShortText(*this, kFormworkNames + kFormworkNameStride * k, kFormworkNameCap);
}
void TInputDefaultsRec::SetFormworkName(int k, const std::string& utf8) {
  if (InTable(k)) SetStrAt(kFormworkNames + kFormworkNameStride * k, kFormworkNameCap, utf8);
}

void SetBuiltInInputDefaults(TInputDefaultsRec& rec) {
  static const char* const kNames[10] = {"   ", "D10", "D13", "D16", "D19",
                                         "D22", "D25", "D29", "D32", "D35"};
  static const float kMass[10] = {0.0f, 0.56f, 0.995f, 1.56f, 2.25f,
                                  3.04f, 3.98f, 5.04f, 6.23f, 7.51f};
  // Each name is four double-byte characters, 8 bytes in CP932, so it just fills kFormworkNameCap.
  static const char* const kFormwork[5] = {"普通型枠", "曲面型枠", "打放型枠", "型枠Ａ＊",
                                           "型枠Ｂ＊"};
  for (int i = 0; i < 10; ++i) {
    rec.SetRebarName(i, kNames[i]);
    rec.SetRebarMass(i, kMass[i]);
  }
  for (int k = 0; k < 5; ++k) rec.SetFormworkName(k, kFormwork[k]);
  for (int k = 0; k < TInputDefaultsRec::kThicknessKinds; ++k) {
    rec.SetBlindingThick(k, 0.05f);
    rec.SetGravelThick(k, 0.05f);
  }
  rec.SetRubbleThick(0.0f);
  for (int n = 1; n <= TInputDefaultsRec::kJointFlagCount; ++n) rec.SetJointFlag(n, 0);
}

bool ReadInputDefaultsFile(const std::string& path, TInputDefaultsRec& rec) {
  auto data = files::ReadFile(path);
  if (!data) return false;
  std::size_t n = std::min(data->size(), TInputDefaultsRec::kFileSize);
  std::copy_n(data->begin(), n, rec.Raw().begin());
  return true;
}

bool WriteInputDefaultsFile(const std::string& path, const TInputDefaultsRec& rec) {
  return files::WriteFileAtomic(path, Bytes(rec.Raw().begin(), rec.Raw().end()));
}

TInputDefaultsRec& InputDefaults() {
  // Built on the first call and handed out by reference, so a change made by one caller is seen by
  // the others.
  static TInputDefaultsRec rec;
  return rec;
}

std::string RebarText(const TInputDefaultsRec& rec, int kind1, int kind2) {
  if (kind1 == 0 && kind2 == 0) return "D";
  // Both kinds 0 must be answered before this point, or the blank name of entry 0 would be
  // returned. With the built-in names, kinds 3 and 0 give "D16", and 3 and 4 give "D16.D19".
  if (kind2 < 0 || !InTable(kind1) || !InTable(kind2)) return {};
  if (kind2 == 0) return rec.RebarName(kind1);
  return rec.RebarName(kind1) + "." + rec.RebarName(kind2);
}

std::string RebarText(int kind1, int kind2) { return RebarText(InputDefaults(), kind1, kind2); }

}  // namespace mirn
