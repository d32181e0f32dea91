#include "excavation/floor_steps.h"

#include <algorithm>
#include <cstring>

#include "core/short_text.h"
#include "excavation/excavation_files.h"
#include "excavation/excavation_store.h"
#include "excavation/extra_digging_pass.h"
#include "platform/sha256.h"

namespace mirn::excavation {

namespace {

constexpr char kMagic[4] = {'M', 'S', 'T', 'P'};
constexpr std::int32_t kVersion = 1;
// Beyond what any floor holds; a larger count is damage.
constexpr std::int32_t kMaxStepElements = 1'000'000;
constexpr std::int32_t kMaxSteps = 100'000;
constexpr std::int32_t kMaxListed = 10'000;
constexpr std::size_t kKeyNameCap = exca_layout::kNameCap;

std::int32_t Count(ByteReader& r, std::int32_t capacity, std::size_t size, const char* what) {
  const std::int32_t n = r.Read<std::int32_t>();
  if (n < 0 || n > capacity || static_cast<std::size_t>(n) > r.Remaining() / std::max<std::size_t>(size, 1)) {
    throw DamagedData(std::string(what) + "が " + std::to_string(n) + " で、扱える範囲を超えています。");
  }
  return n;
}

void WriteElements(ByteWriter& w, const std::vector<TExcaElementRec>& list) {
  w.Write<std::int32_t>(static_cast<std::int32_t>(list.size()));
  for (const auto& e : list) w.WriteRecord(e);
}

std::vector<TExcaElementRec> ReadElementList(ByteReader& r) {
  const std::int32_t n = Count(r, kMaxStepElements, exca_layout::kSize, "根切要素の数");
  std::vector<TExcaElementRec> out;
  out.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    out.push_back(r.ReadRecord<TExcaElementRec>());
    CheckElement(out.back());
  }
  return out;
}

void WriteKey(ByteWriter& w, const ElementKey& k) {
  w.Write<std::int32_t>(k.part);
  w.Write<std::int32_t>(k.ci);
  w.Write<std::int32_t>(k.cj);
  w.Write<std::int32_t>(k.ck);
  w.WriteShortString(kKeyNameCap, k.name);
}

ElementKey ReadKey(ByteReader& r) {
  ElementKey k;
  k.part = r.Read<std::int32_t>();
  k.ci = r.Read<std::int32_t>();
  k.cj = r.Read<std::int32_t>();
  k.ck = r.Read<std::int32_t>();
  k.name = r.ReadShortString(kKeyNameCap);
  return k;
}

// A depth or plan coordinate of a step, as the element files hold them.
float Derived(float v, const char* what) { return CheckedValue(v, kMaxDerivedMetres, what); }

}  // namespace

ElementKey ElementKey::Of(const TExcaElementRec& e) { return {e.CPart(), e.ci(), e.cj(), e.ck(), e.name()}; }

bool ElementKey::Same(const TExcaElementRec& e) const {
  return e.CPart() == part && e.ci() == ci && e.cj() == cj && e.ck() == ck && e.name() == name;
}

bool ElementKey::SameOwner(const TExcaElementRec& e) const {
  return e.CPart() == part && e.ci() == ci && e.cj() == cj && e.ck() == ck && OwnerName(e.name()) == OwnerName(name);
}

FloorState FloorState::Of(const ExcavationGroup& g) {
  FloorState s;
  s.excavation = g.excavation;
  s.KutaiList = g.KutaiList;
  s.ExtraOutlines = g.ExtraOutlines;
  s.MassEdgeLists = g.MassEdgeLists;
  s.MassExcaCount = g.MassExcaCount;
  return s;
}

void FloorState::Into(ExcavationGroup& g) const {
  g.excavation = excavation;
  g.KutaiList = KutaiList;
  g.ExtraOutlines = ExtraOutlines;
  g.MassEdgeLists = MassEdgeLists;
  g.MassExcaCount = MassExcaCount;
  g.excaallpickup.clear();
  g.ListResized();
}

Fingerprint FloorFingerprint(const ExcavationGroup& g) {
  Sha256 hash;
  const std::int32_t n = static_cast<std::int32_t>(g.excavation.size());
  hash.Add(&n, sizeof n);
  for (const auto& e : g.excavation) {
    TExcaElementRec r = e;
    r.set_con(0);
    r.set_ccolor(0);
    hash.Add(r.data(), exca_layout::kSize);
  }
  Fingerprint out{};
  hash.Finish(out);
  return out;
}

int FloorSteps::StepOf(std::int32_t serial) const {
  if (serial <= 0) return -1;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].serial == serial && (steps[i].kind == StepKind::kFrame || steps[i].kind == StepKind::kMass))
      return static_cast<int>(i);
  return -1;
}

std::int32_t StepTag(const TExcaElementRec& e) {
  const std::uint8_t* f = e.data() + exca_layout::kNameFiller;
  return f[0] | (f[1] << 8) | (f[2] << 16);
}

void SetStepTag(TExcaElementRec& e, std::int32_t serial) {
  const auto v = static_cast<std::uint32_t>(std::clamp(serial, 0, kMaxStepSerial));
  e.SetAt<std::uint8_t>(exca_layout::kNameFiller, static_cast<std::uint8_t>(v));
  e.SetAt<std::uint8_t>(exca_layout::kNameFiller + 1, static_cast<std::uint8_t>(v >> 8));
  e.SetAt<std::uint8_t>(exca_layout::kNameFiller + 2, static_cast<std::uint8_t>(v >> 16));
}

Bytes EncodeStepsFile(const FloorSteps& s) {
  ByteWriter w;
  w.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(kMagic), 4));
  w.Write<std::int32_t>(kVersion);
  w.Write<std::int32_t>(s.Active() ? 1 : 0);
  if (!s.Active()) return w.Take();
  w.Write<std::int32_t>(s.nextSerial);
  w.WriteBytes(s.last);
  const FloorState& b = *s.base;
  w.Write<std::int32_t>(b.MassExcaCount);
  WriteElements(w, b.excavation);
  WriteElements(w, b.KutaiList);
  WriteElements(w, b.ExtraOutlines);
  w.Write<std::int32_t>(static_cast<std::int32_t>(b.MassEdgeLists.size()));
  for (const auto& l : b.MassEdgeLists) w.WriteShortString(kMassEdgeListCap, l);
  w.Write<std::int32_t>(static_cast<std::int32_t>(s.steps.size()));
  for (const FloorStep& st : s.steps) {
    w.Write<std::int32_t>(static_cast<std::int32_t>(st.kind));
    w.Write<std::int32_t>(st.serial);
    w.Write<float>(st.depth);
    w.Write<std::int32_t>(st.choice);
    w.Write<std::int32_t>(st.part);
    w.WriteShortString(kKeyNameCap, st.name);
    w.Write<std::int32_t>(static_cast<std::int32_t>(st.picks.size()));
    for (std::size_t i = 0; i < st.picks.size(); ++i) {
      w.WriteRecord(st.picks[i]);
      WriteKey(w, st.pickedOn[i]);
      for (float v : st.pickedEdges[i]) w.Write<float>(v);
    }
    w.Write<std::int32_t>(static_cast<std::int32_t>(st.listed.size()));
    for (std::size_t i = 0; i < st.listed.size(); ++i) {
      WriteKey(w, st.listed[i]);
      w.Write<std::int32_t>(st.ordinals[i]);
      w.Write<float>(st.listedAt[i][0]);
      w.Write<float>(st.listedAt[i][1]);
    }
  }
  return w.Take();
}

FloorSteps DecodeStepsFile(std::span<const std::uint8_t> data) {
  ByteReader r(data);
  const auto magic = r.ReadBytes(4);
  if (std::memcmp(magic.data(), kMagic, 4) != 0) throw DamagedData("工程の記録ではありません。");
  if (r.Read<std::int32_t>() != kVersion) throw DamagedData("工程の記録の版が違います。");
  FloorSteps s;
  const std::int32_t active = r.Read<std::int32_t>();
  if (active != 0 && active != 1) throw DamagedData("工程の記録の状態が不正です。");
  if (active == 0) {
    if (!r.AtEnd()) throw DamagedData("工程の記録の後に余分なデータがあります。");
    return s;
  }
  s.nextSerial = r.Read<std::int32_t>();
  if (s.nextSerial < 1 || s.nextSerial > kMaxStepSerial + 1) throw DamagedData("工程の番号が不正です。");
  const auto last = r.ReadBytes(s.last.size());
  std::copy(last.begin(), last.end(), s.last.begin());
  auto base = std::make_shared<FloorState>();
  base->MassExcaCount = r.Read<std::int32_t>();
  if (base->MassExcaCount < 0 || base->MassExcaCount > kMaxMassExcavations)
    throw DamagedData("総掘の数が " + std::to_string(base->MassExcaCount) + " で、扱える範囲を超えています。");
  base->excavation = ReadElementList(r);
  base->KutaiList = ReadElementList(r);
  base->ExtraOutlines = ReadElementList(r);
  const std::int32_t lists = Count(r, kMaxStepElements, kMassEdgeListCap + 1, "辺の一覧の数");
  for (std::int32_t i = 0; i < lists; ++i) base->MassEdgeLists.push_back(r.ReadShortString(kMassEdgeListCap));
  const std::int32_t n = Count(r, kMaxSteps, 24, "工程の数");
  for (std::int32_t i = 0; i < n; ++i) {
    FloorStep st;
    const std::int32_t kind = r.Read<std::int32_t>();
    if (kind < 1 || kind > 4) throw DamagedData("工程の種類 " + std::to_string(kind) + " は扱えません。");
    st.kind = static_cast<StepKind>(kind);
    st.serial = r.Read<std::int32_t>();
    if (st.serial < 0 || st.serial >= s.nextSerial) throw DamagedData("工程の番号が不正です。");
    st.depth = Derived(r.Read<float>(), "工程の深さ");
    st.choice = r.Read<std::int32_t>();
    if (st.choice < 0 || st.choice > 1) throw DamagedData("工程の選択が不正です。");
    st.part = r.Read<std::int32_t>();
    st.name = r.ReadShortString(kKeyNameCap);
    const std::int32_t picks = Count(r, kMaxPickPoints, 32 + 29 + 16, "指定辺の数");
    for (std::int32_t p = 0; p < picks; ++p) {
      st.picks.push_back(r.ReadRecord<Record<32>>());
      namespace pl = pick_layout;
      for (const std::size_t off : {pl::kClickX, pl::kClickY, pl::kX1, pl::kY1, pl::kX2, pl::kY2})
        Derived(st.picks.back().GetAt<float>(off), "指定辺の座標");
      st.pickedOn.push_back(ReadKey(r));
      std::array<float, 4> edge{};
      for (float& v : edge) v = Derived(r.Read<float>(), "指定辺の座標");
      st.pickedEdges.push_back(edge);
    }
    const std::int32_t listed = Count(r, kMaxListed, 41, "指定要素の数");
    for (std::int32_t l = 0; l < listed; ++l) {
      st.listed.push_back(ReadKey(r));
      st.ordinals.push_back(r.Read<std::int32_t>());
      const float x = Derived(r.Read<float>(), "指定要素の位置");
      st.listedAt.push_back({x, Derived(r.Read<float>(), "指定要素の位置")});
    }
    s.steps.push_back(std::move(st));
  }
  if (!r.AtEnd()) throw DamagedData("工程の記録の後に余分なデータがあります。");
  s.base = std::move(base);
  s.before.assign(s.steps.size(), nullptr);
  if (!s.before.empty()) s.before[0] = s.base;
  return s;
}

}  // namespace mirn::excavation
