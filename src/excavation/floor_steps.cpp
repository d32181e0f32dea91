/*
 * Keeps the steps drawn on a floor, together with the floor they start from, in a checked file and
 * in memory. FloorState::Of packs the element lists of a group and Into puts them back;
 * EncodeStepsFile writes such a state as the base, then the steps, and seals the file with half a
 * floor fingerprint and half a digest. DecodeStepsFile reads in the same order, refuses values out
 * of range, and hands the steps over if they end in the floor it is given. A serial in the name
 * filler of an element ties it to the step that made it.
 */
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

// Reads a count and holds it both to a fixed capacity and to what the remaining bytes can hold, so
// that damage cannot lead to a huge allocation. The size is the least number of bytes one entry
// takes; a lower figure than the real one still bounds the count.
std::int32_t Count(ByteReader& r, std::int32_t capacity, std::size_t size, const char* what) {
  const std::int32_t n = r.Read<std::int32_t>();
  if (n < 0 || n > capacity || static_cast<std::size_t>(n) > r.Remaining() / std::max<std::size_t>(size, 1)) {
    throw DamagedData(std::string(what) + "が " + std::to_string(n) + " で、扱える範囲を超えています。");
  }
  return n;
}

// The check after the next serial: the first half of the fingerprint of the
// floor after the last step, then the first half of a digest of every other
// byte of the file. A file written before the digest was kept holds the
// whole fingerprint there.
constexpr std::size_t kCheckAt = 16;
// Magic, version, active flag and next serial take four bytes each, which puts the check at 16:
// the fingerprint half lies at 16 to 31, the digest half at 32 to 47.
constexpr std::size_t kHalf = 16;

// The records of a kept floor's element list: where the file holds them
// and their packed form, which the digest takes in their place (the same
// records, without most of their zeros).
struct ListBytes {
  // Offsets in the file of the first record and of the byte after the last one; the count before
  // the records lies outside and is hashed as it stands.
  std::size_t from = 0, to = 0;
  // Not owned: the list must stay where it is until the digest is taken.
  const PackedElements* packed = nullptr;
};

// The lists must come in file order, because one position moves forward through the file and jumps
// over each list after its packed form is added.
Fingerprint FileDigest(std::span<const std::uint8_t> file, const std::array<ListBytes, 3>& lists) {
  Sha256 hash;
  std::size_t at = 0;
  const auto upTo = [&](std::size_t end) {
    hash.Add(file.data() + at, end - at);
    at = end;
  };
  upTo(kCheckAt + kHalf);
  // The digest cannot cover its own place, which is still zero when the writer computes it and
  // filled when the reader does.
  at += kHalf;
  for (const ListBytes& l : lists) {
    upTo(l.from);
    hash.Add(l.packed->Packed().data(), l.packed->Packed().size());
    at = l.to;
  }
  upTo(file.size());
  Fingerprint out{};
  hash.Finish(out);
  return out;
}

ListBytes WriteElements(ByteWriter& w, const PackedElements& list) {
  w.Write<std::int32_t>(static_cast<std::int32_t>(list.size()));
  // Taken after the count is written, and counted from the start of the writer, so it is a file
  // offset as long as the writer holds the file from its first byte.
  ListBytes at{w.Data().size(), 0, &list};
  list.WriteTo(w);
  at.to = w.Data().size();
  return at;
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

// A name as the element files hold their names, refused as they refuse one.
std::string ReadName(ByteReader& r, const char* what) {
  // The field has a fixed size whatever the length of the name; the raw bytes are checked before
  // they are converted from CP932.
  const auto raw = r.ReadBytes(kKeyNameCap + 1);
  CheckSectionName(raw.data(), kKeyNameCap, what);
  return FromCp932(bytes::LoadShortRaw(raw.data(), kKeyNameCap));
}

ElementKey ReadKey(ByteReader& r) {
  ElementKey k;
  k.part = r.Read<std::int32_t>();
  k.ci = r.Read<std::int32_t>();
  k.cj = r.Read<std::int32_t>();
  k.ck = r.Read<std::int32_t>();
  k.name = ReadName(r, "要素の名称");
  return k;
}

// A depth or plan coordinate of a step, as the element files hold them.
float Derived(float v, const char* what) { return CheckedValue(v, kMaxDerivedMetres, what); }

[[noreturn]] void Refuse(const std::string& what) { throw DamagedData(what + "が不正です。"); }

// A step holding only what the calculation command keeps of one: a 追加 or
// すき取 (part 0 or 6, its item's name) and a 総掘 tagged by ascending
// serials, picked on at least one side, listing nothing; a D調整 or 削除
// untagged, unnamed, picking nothing and listing members, a 削除 with no
// depth.
void CheckStep(const FloorStep& st, std::int32_t& lastSerial) {
  // Frame and mass steps make elements and so carry serials, which must rise strictly over the
  // whole file: 1, 3, 7 passes, 3, 3 does not. The caller hands the same lastSerial to each step
  // in turn.
  const bool drawn = st.kind == StepKind::kFrame || st.kind == StepKind::kMass;
  if (drawn ? st.serial <= lastSerial : st.serial != 0) Refuse("工程の番号");
  if (drawn) lastSerial = st.serial;
  if (st.kind == StepKind::kFrame ? st.part != 0 && st.part != 6 : st.part != 0) Refuse("工程の部位");
  if (st.kind == StepKind::kFrame ? Cp932Length(st.name) > 6 : !st.name.empty()) Refuse("工程の名称");
  if ((st.kind == StepKind::kFrame || st.kind == StepKind::kDelete) && st.choice != 0) Refuse("工程の選択");
  if (st.kind == StepKind::kDelete && st.depth != 0) Refuse("工程の深さ");
  if (drawn ? st.picks.empty() : !st.picks.empty()) Refuse("指定辺の数");
  if (drawn ? !st.listed.empty() : st.listed.empty()) Refuse("指定要素の数");
  // A side picked on no element: part -1 and nothing else.
  const ElementKey none{-1, 0, 0, 0, {}};
  for (std::size_t i = 0; i < st.picks.size(); ++i)
    if (st.pickedOn[i].part == -1 && (st.pickedOn[i] != none || st.pickedEdges[i] != std::array<float, 4>{}))
      Refuse("指定辺の要素");
  for (std::size_t i = 0; i < st.listed.size(); ++i) {
    const std::int32_t part = st.listed[i].part;
    // Elements of these parts are changed by editing the step that made them, so a listed step may
    // not name them.
    if (part == kPartMass || part == kPartExtraFrame || part == kPartStripping || st.ordinals[i] < 0)
      Refuse("指定要素");
  }
}

}  // namespace

ElementKey ElementKey::Of(const TExcaElementRec& e) { return {e.CPart(), e.ci(), e.cj(), e.ck(), e.name()}; }

bool ElementKey::Same(const TExcaElementRec& e) const {
  return e.CPart() == part && e.ci() == ci && e.cj() == cj && e.ck() == ck && e.name() == name;
}

// Compares as Same does but cuts both names first, so the further piece "A*" and the plain "A"
// count as one owner.
bool ElementKey::SameOwner(const TExcaElementRec& e) const {
  return e.CPart() == part && e.ci() == ci && e.cj() == cj && e.ck() == ck && OwnerName(e.name()) == OwnerName(name);
}

namespace {

namespace el = exca_layout;
constexpr std::size_t kCoordBytes = 4 * static_cast<std::size_t>(el::kMaxPoints);

// The words of a coordinate array up to its last one not zero; most end
// with the vertex count, which is tried first.
std::uint16_t WordsUsed(const std::uint8_t* p, std::int32_t points) {
  // Looks first at what lies past the vertex count: if all of it is zero, the count itself is the
  // answer, even when the last vertex has a zero coordinate. With 5 vertices and a leftover value
  // in the tenth word, the result is 10, so leftovers survive packing.
  std::size_t n = 4 * static_cast<std::size_t>(std::clamp(points, 0, el::kMaxPoints));
  std::uint64_t past = 0;
  std::size_t i = n;
  for (; i + 8 <= kCoordBytes; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    past |= w;
  }
  for (; i < kCoordBytes; ++i) past |= p[i];
  if (past == 0) return static_cast<std::uint16_t>(n / 4);
  // Something past the count is not zero, so the search runs back from the end, first in blocks of
  // 32 bytes, then word by word inside the block that stopped it.
  for (n = kCoordBytes; n >= 32; n -= 32) {
    std::uint64_t w[4];
    std::memcpy(w, p + n - 32, 32);
    if ((w[0] | w[1] | w[2] | w[3]) != 0) break;
  }
  for (; n >= 4; n -= 4) {
    std::uint32_t w;
    std::memcpy(&w, p + n - 4, 4);
    if (w != 0) break;
  }
  return static_cast<std::uint16_t>(n / 4);
}

void Put(std::vector<std::uint8_t>& out, const std::uint8_t* p, std::size_t n) { out.insert(out.end(), p, p + n); }

// The record packed at p into d; p then follows it.
void UnpackOne(const std::uint8_t*& p, std::uint8_t* d) {
  // The packed form is the bytes before the x array, two 16-bit word counts, the used x and y
  // words, and the bytes from kAreattl on. The unused ends of the arrays are not written here, so
  // the destination must be zero beforehand.
  std::memcpy(d, p, el::kCxp);
  p += el::kCxp;
  std::uint16_t n[2];
  std::memcpy(n, p, 4);
  p += 4;
  std::memcpy(d + el::kCxp, p, 4 * std::size_t{n[0]});
  p += 4 * std::size_t{n[0]};
  std::memcpy(d + el::kCyp, p, 4 * std::size_t{n[1]});
  p += 4 * std::size_t{n[1]};
  std::memcpy(d + el::kAreattl, p, el::kSize - el::kAreattl);
  p += el::kSize - el::kAreattl;
}

}  // namespace

// Two passes: the first measures the arrays and adds up the size, the second copies into storage
// reserved once. A record with 4 vertices and nothing after them keeps 32 bytes of coordinates and
// 4 of counts.
PackedElements::PackedElements(const std::vector<TExcaElementRec>& list) : count_(list.size()) {
  std::size_t size = 0;
  std::vector<std::array<std::uint16_t, 2>> words(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::uint8_t* d = list[i].data();
    words[i] = {WordsUsed(d + el::kCxp, list[i].ptnum()), WordsUsed(d + el::kCyp, list[i].ptnum())};
    size += el::kCxp + el::kSize - el::kAreattl + 4 + 4 * (words[i][0] + words[i][1]);
  }
  bytes_.reserve(size);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::uint8_t* d = list[i].data();
    const auto [nx, ny] = words[i];
    Put(bytes_, d, el::kCxp);
    Put(bytes_, reinterpret_cast<const std::uint8_t*>(&words[i]), 4);
    Put(bytes_, d + el::kCxp, 4 * std::size_t{nx});
    Put(bytes_, d + el::kCyp, 4 * std::size_t{ny});
    Put(bytes_, d + el::kAreattl, el::kSize - el::kAreattl);
  }
}

void PackedElements::UnpackInto(std::vector<TExcaElementRec>& out) const {
  // Fresh records replace whatever the list held, since old coordinates would otherwise show
  // through where UnpackOne skips the zeros.
  out.assign(count_, TExcaElementRec{});
  const std::uint8_t* p = bytes_.data();
  for (auto& e : out) UnpackOne(p, e.Raw().data());
}

void PackedElements::WriteTo(ByteWriter& w) const {
  const std::uint8_t* p = bytes_.data();
  // Unpacks straight into the writer's own space, so no full-size list is built on the way.
  for (std::size_t i = 0; i < count_; ++i) UnpackOne(p, w.WriteSpace(el::kSize).data());
}

std::vector<TExcaElementRec> PackedElements::Unpack() const {
  std::vector<TExcaElementRec> out;
  UnpackInto(out);
  return out;
}

FloorState FloorState::Of(const ExcavationGroup& g) {
  FloorState s;
  s.excavation = PackedElements(g.excavation);
  s.KutaiList = PackedElements(g.KutaiList);
  s.ExtraOutlines = PackedElements(g.ExtraOutlines);
  s.MassEdgeLists = g.MassEdgeLists;
  s.MassExcaCount = g.MassExcaCount;
  return s;
}

void FloorState::Into(ExcavationGroup& g) const {
  excavation.UnpackInto(g.excavation);
  KutaiList.UnpackInto(g.KutaiList);
  ExtraOutlines.UnpackInto(g.ExtraOutlines);
  g.MassEdgeLists = MassEdgeLists;
  g.MassExcaCount = MassExcaCount;
  // The pickups are no part of the state, so they are emptied rather than carried over to the
  // replaced list. ListResized comes last, once the lists have their new lengths.
  g.excaallpickup.clear();
  g.ListResized();
}

Fingerprint FloorFingerprint(const ExcavationGroup& g) {
  Sha256 hash;
  // The count goes in first, then whole records in list order, so the step tags count and a
  // reordered list gives another fingerprint. The body and outline lists are left out.
  const std::int32_t n = static_cast<std::int32_t>(g.excavation.size());
  hash.Add(&n, sizeof n);
  for (const auto& e : g.excavation) {
    TExcaElementRec r = e;
    // Cleared on a copy; the marks and colours of the floor itself stay.
    r.set_con(0);
    r.set_ccolor(0);
    hash.Add(r.data(), exca_layout::kSize);
  }
  Fingerprint out{};
  hash.Finish(out);
  return out;
}

int FloorSteps::StepOf(std::int32_t serial) const {
  // 0 is the value of an untagged element and of the depth and delete steps, so it must not match
  // a step.
  if (serial <= 0) return -1;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].serial == serial && (steps[i].kind == StepKind::kFrame || steps[i].kind == StepKind::kMass))
      return static_cast<int>(i);
  return -1;
}

std::int32_t StepTag(const TExcaElementRec& e) {
  const std::uint8_t* f = e.data() + exca_layout::kNameFiller;
  // Lowest byte first: 2C 01 00 in hex reads as 300.
  return f[0] | (f[1] << 8) | (f[2] << 16);
}

void SetStepTag(TExcaElementRec& e, std::int32_t serial) {
  // A serial outside three bytes is held to the nearest end of the range instead of losing its
  // high bits.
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
  // A floor without steps gives a file of 12 bytes, which the decoder accepts only if nothing
  // follows the flag.
  if (!s.Active()) return w.Take();
  w.Write<std::int32_t>(s.nextSerial);
  // The reader compares this half with the floor it has loaded, so `last` must already be the
  // fingerprint of the floor as saved; otherwise the steps are dropped on the next reading.
  w.WriteBytes(std::span(s.last).first(kHalf));
  w.WriteZeros(kHalf);  // the digest, below
  const FloorState& b = *s.base;
  w.Write<std::int32_t>(b.MassExcaCount);
  // The braces make the three calls run from left to right, which fixes the order of the lists in
  // the file; the decoder and the digest both count on it.
  const std::array<ListBytes, 3> records = {WriteElements(w, b.excavation), WriteElements(w, b.KutaiList),
                                             WriteElements(w, b.ExtraOutlines)};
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
    // The picks, their keys and their edges run in parallel and must have the same length.
    for (std::size_t i = 0; i < st.picks.size(); ++i) {
      w.WriteRecord(st.picks[i]);
      WriteKey(w, st.pickedOn[i]);
      for (float v : st.pickedEdges[i]) w.Write<float>(v);
    }
    w.Write<std::int32_t>(static_cast<std::int32_t>(st.listed.size()));
    // The ordinals and click points are indexed alongside the keys, one of each for every listed
    // element.
    for (std::size_t i = 0; i < st.listed.size(); ++i) {
      WriteKey(w, st.listed[i]);
      w.Write<std::int32_t>(st.ordinals[i]);
      w.Write<float>(st.listedAt[i][0]);
      w.Write<float>(st.listedAt[i][1]);
    }
  }
  Bytes out = w.Take();
  // Taken after the last byte is written, since it covers the whole file; only its own 16 bytes
  // are filled in afterwards.
  const Fingerprint digest = FileDigest(out, records);
  std::copy_n(digest.begin(), kHalf, out.begin() + kCheckAt + kHalf);
  return out;
}

FloorSteps DecodeStepsFile(std::span<const std::uint8_t> data, const Fingerprint& floor) {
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
  // One past the largest tag is allowed: it is what remains as the next serial after 0xFFFFFF has
  // been given out.
  if (s.nextSerial < 1 || s.nextSerial > kMaxStepSerial + 1) throw DamagedData("工程の番号が不正です。");
  // All 32 bytes are kept for the end, because whether they are two halves or one whole
  // fingerprint shows only once the digest is known.
  const auto check = r.ReadBytes(s.last.size());
  auto base = std::make_shared<FloorState>();
  base->MassExcaCount = r.Read<std::int32_t>();
  if (base->MassExcaCount < 0 || base->MassExcaCount > kMaxMassExcavations)
    throw DamagedData("総掘の数が " + std::to_string(base->MassExcaCount) + " で、扱える範囲を超えています。");
  std::array<ListBytes, 3> records;
  for (std::size_t k = 0; k < records.size(); ++k) {
    PackedElements& list = k == 0 ? base->excavation : k == 1 ? base->KutaiList : base->ExtraOutlines;
    // Matches the offset noted by WriteElements, which also starts behind the four bytes of the
    // count.
    const std::size_t from = r.Position() + 4;  // after its count
    // Packing depends on nothing but the record bytes, so the lists read here give the same packed
    // form, and the same digest, as those written.
    list = PackedElements(ReadElementList(r));
    records[k] = {from, r.Position(), &list};
  }
  const std::int32_t lists = Count(r, kMaxStepElements, kMassEdgeListCap + 1, "辺の一覧の数");
  for (std::int32_t i = 0; i < lists; ++i) base->MassEdgeLists.push_back(r.ReadShortString(kMassEdgeListCap));
  // 24 is a lower bound for one step: its five numbers and two counts alone take 28 bytes, before
  // the name.
  const std::int32_t n = Count(r, kMaxSteps, 24, "工程の数");
  std::int32_t lastSerial = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    FloorStep st;
    const std::int32_t kind = r.Read<std::int32_t>();
    // Checked before the cast, so the later comparisons meet no kind outside the four.
    if (kind < 1 || kind > 4) throw DamagedData("工程の種類 " + std::to_string(kind) + " は扱えません。");
    st.kind = static_cast<StepKind>(kind);
    st.serial = r.Read<std::int32_t>();
    // Serials stay below the next one to be given, so a new step cannot share its tag with a kept
    // one.
    if (st.serial < 0 || st.serial >= s.nextSerial) throw DamagedData("工程の番号が不正です。");
    st.depth = Derived(r.Read<float>(), "工程の深さ");
    st.choice = r.Read<std::int32_t>();
    if (st.choice < 0 || st.choice > 1) throw DamagedData("工程の選択が不正です。");
    st.part = r.Read<std::int32_t>();
    st.name = ReadName(r, "工程の名称");
    // One entry is a 32-byte pick, a 29-byte key and four floats of 4 bytes, 77 bytes in all.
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
    // One entry is a 29-byte key, a 4-byte ordinal and two floats, 41 bytes in all.
    const std::int32_t listed = Count(r, kMaxListed, 41, "指定要素の数");
    for (std::int32_t l = 0; l < listed; ++l) {
      st.listed.push_back(ReadKey(r));
      st.ordinals.push_back(r.Read<std::int32_t>());
      const float x = Derived(r.Read<float>(), "指定要素の位置");
      st.listedAt.push_back({x, Derived(r.Read<float>(), "指定要素の位置")});
    }
    // Run after all fields are in, because the rules tie them to each other and to the serial of
    // the step before.
    CheckStep(st, lastSerial);
    s.steps.push_back(std::move(st));
  }
  if (!r.AtEnd()) throw DamagedData("工程の記録の後に余分なデータがあります。");
  // Sound, the steps end in the floor or in another (written since by a
  // program that keeps none): these are not taken. Without the digest, only
  // the floor's whole fingerprint is taken.
  const Fingerprint digest = FileDigest(data, records);
  // A matching digest shows the file is intact, and then a different floor is no damage: the steps
  // come back inactive without an error. If it does not match, the 32 bytes must equal the whole
  // fingerprint of the floor, or the file is refused.
  if (std::equal(digest.begin(), digest.begin() + kHalf, check.begin() + kHalf)) {
    if (!std::equal(floor.begin(), floor.begin() + kHalf, check.begin())) return FloorSteps{};
  } else if (!std::equal(floor.begin(), floor.end(), check.begin())) {
    throw DamagedData("工程の記録の検査値が、記録の内容ともこの階の根切要素とも合いません。");
  }
  // The file may hold only half of the fingerprint, so the full one comes from the caller.
  s.last = floor;
  s.base = std::move(base);
  // The floors between steps are not in the file. The list gets one place for each step, empty
  // except the first, which shares the base.
  s.before.assign(s.steps.size(), nullptr);
  if (!s.before.empty()) s.before[0] = s.base;
  return s;
}

}  // namespace mirn::excavation
