/*
 * Gives typed access to a fixed 1,900-byte record. The offsets in exca_layout are the storage
 * format, and each accessor reads or writes the bytes at its offset, so moving a constant changes
 * how stored files are read. Vertices sit in two parallel arrays, all x values and then all y
 * values, with ptnum telling how many are in use. Scalar setters take values as given; only vertex
 * and share indexes are checked.
 */
#pragma once
// TExcaElementRec: one excavation element, traced contour, body outline or
// embankment frame, 1,900 bytes as every excavation file stores it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/record.h"

namespace mirn::excavation {

namespace exca_layout {
constexpr std::size_t kSize = 1900;
constexpr std::size_t kCon = 0;
constexpr std::size_t kAtri = 4;
constexpr std::size_t kCPart = 8;
// The field takes 13 bytes, one more than its capacity, so it ends at 24; the three filler bytes
// then bring kCi to 28, a multiple of four.
constexpr std::size_t kName = 12;  // string[12]
constexpr std::size_t kNameCap = 12;
constexpr std::size_t kNameFiller = 25;  // 3 bytes, not interpreted
constexpr std::size_t kCi = 28;
constexpr std::size_t kCj = 32;
constexpr std::size_t kCk = 36;
constexpr std::size_t kCdepth = 40;
constexpr std::size_t kCcolor = 44;
constexpr std::size_t kPtnum = 48;
constexpr std::size_t kCxp = 52;   // 223 x float32
// 52 + 4 * 223 = 944, directly after the last x; in the same way the y values end at 1836, where
// kAreattl begins.
constexpr std::size_t kCyp = 944;  // 223 x float32
constexpr std::size_t kAreattl = 1836;
constexpr std::size_t kFillX = 1840;
constexpr std::size_t kFillY = 1844;
constexpr std::size_t kBelowexca = 1848;
// Ten floats end at 1852 + 40 = 1892, where kDeprivedv starts.
constexpr std::size_t kBelowexcaall = 1852;  // 10 x float32
constexpr std::size_t kDeprivedv = 1892;
constexpr std::size_t kYoboriWidth = 1896;
constexpr int kMaxPoints = 223;
constexpr int kMassShares = 10;
// These checks stop the build when the point capacity or an offset changes without its neighbours,
// which would make fields overlap or shift the stored format.
static_assert(kCyp == kCxp + 4 * kMaxPoints);
static_assert(kAreattl == kCyp + 4 * kMaxPoints);
static_assert(kYoboriWidth + 4 == kSize);
}  // namespace exca_layout

// Part codes of excavation elements.
enum PartCode : std::int32_t {
  // The values are stored in the record's CPart field, so renumbering one would change the meaning
  // of records already written.
  kPartFooting = 1,      // 基礎
  kPartGirder = 2,       // 梁
  kPartMatSlab = 3,      // 耐圧
  kPartSlab = 4,         // 土間
  kPartWall = 5,         // 壁
  kPartMass = 11,        // 総掘
  kPartBelow = 77,       // 下階
  kPartBody = 88,        // 躯体
  kPartExtraFrame = 90,  // frame of the total item 根切
  kPartAdditional = 95,  // 追堀
  kPartStripping = 96,   // スキ取
};

class TExcaElementRec : public Record<exca_layout::kSize> {
 public:
  using Record::Record;

  // Doubles as a working mark while the list texts are built: FillExcaList sets 8888 or 9999 here
  // and puts every element back to 0 at the end.
  std::int32_t con() const { return Get<std::int32_t, exca_layout::kCon>(); }
  void set_con(std::int32_t v) { Set<std::int32_t, exca_layout::kCon>(v); }
  // -1 takes an element out of account without removing it from its list, so the indexes of the
  // others stay valid. SplitExcaByFrame does this to slivers.
  std::int32_t atri() const { return Get<std::int32_t, exca_layout::kAtri>(); }
  void set_atri(std::int32_t v) { Set<std::int32_t, exca_layout::kAtri>(v); }
  std::int32_t CPart() const { return Get<std::int32_t, exca_layout::kCPart>(); }
  void set_CPart(std::int32_t v) { Set<std::int32_t, exca_layout::kCPart>(v); }
  std::string name() const { return Str<exca_layout::kName, exca_layout::kNameCap>(); }
  // The capacity counts CP932 bytes, not characters, so a kanji uses two of the twelve. The frame
  // and cutting code shortens names with CutToCp932Length before calling this.
  void set_name(std::string_view utf8) { SetStr<exca_layout::kName, exca_layout::kNameCap>(utf8); }
  std::int32_t ci() const { return Get<std::int32_t, exca_layout::kCi>(); }
  void set_ci(std::int32_t v) { Set<std::int32_t, exca_layout::kCi>(v); }
  // For mat slabs and slabs AddExcaFrame first receives the vertex count through cj, then stores
  // -1 here.
  std::int32_t cj() const { return Get<std::int32_t, exca_layout::kCj>(); }
  void set_cj(std::int32_t v) { Set<std::int32_t, exca_layout::kCj>(v); }
  std::int32_t ck() const { return Get<std::int32_t, exca_layout::kCk>(); }
  void set_ck(std::int32_t v) { Set<std::int32_t, exca_layout::kCk>(v); }
  float Cdepth() const { return Get<float, exca_layout::kCdepth>(); }
  void set_Cdepth(float v) { Set<float, exca_layout::kCdepth>(v); }
  std::int32_t ccolor() const { return Get<std::int32_t, exca_layout::kCcolor>(); }
  void set_ccolor(std::int32_t v) { Set<std::int32_t, exca_layout::kCcolor>(v); }
  std::int32_t ptnum() const { return Get<std::int32_t, exca_layout::kPtnum>(); }
  // Accepts any number and leaves the vertices alone; a reader of records from outside should ask
  // PointCountValid before looping up to ptnum.
  void set_ptnum(std::int32_t v) { Set<std::int32_t, exca_layout::kPtnum>(v); }
  // Vertex i, 0..222.
  float x(int i) const { return GetAt<float>(exca_layout::kCxp + 4 * CheckedPoint(i)); }
  float y(int i) const { return GetAt<float>(exca_layout::kCyp + 4 * CheckedPoint(i)); }
  void set_x(int i, float v) { SetAt<float>(exca_layout::kCxp + 4 * CheckedPoint(i), v); }
  void set_y(int i, float v) { SetAt<float>(exca_layout::kCyp + 4 * CheckedPoint(i), v); }
  // Does not raise ptnum: whoever fills an outline has to set the count as well.
  void set_point(int i, float px, float py) { set_x(i, px); set_y(i, py); }
  float areattl() const { return Get<float, exca_layout::kAreattl>(); }
  void set_areattl(float v) { Set<float, exca_layout::kAreattl>(v); }
  float FillX() const { return Get<float, exca_layout::kFillX>(); }
  void set_FillX(float v) { Set<float, exca_layout::kFillX>(v); }
  float FillY() const { return Get<float, exca_layout::kFillY>(); }
  void set_FillY(float v) { Set<float, exca_layout::kFillY>(v); }
  float belowexca() const { return Get<float, exca_layout::kBelowexca>(); }
  void set_belowexca(float v) { Set<float, exca_layout::kBelowexca>(v); }
  // Share of belowexca per mass excavation 0..9.
  float belowexcaall(int k) const { return GetAt<float>(exca_layout::kBelowexcaall + 4 * CheckedShare(k)); }
  void set_belowexcaall(int k, float v) { SetAt<float>(exca_layout::kBelowexcaall + 4 * CheckedShare(k), v); }
  float deprivedv() const { return Get<float, exca_layout::kDeprivedv>(); }
  void set_deprivedv(float v) { Set<float, exca_layout::kDeprivedv>(v); }
  float YoboriWidth() const { return Get<float, exca_layout::kYoboriWidth>(); }
  void set_YoboriWidth(float v) { Set<float, exca_layout::kYoboriWidth>(v); }

  // ptnum within 0..223; a record read from a file that breaks this is damaged.
  bool PointCountValid() const { return ptnum() >= 0 && ptnum() <= exca_layout::kMaxPoints; }

 private:
  // The check matters because the arrays touch: x(223) would read offset 944, which is y(0), and
  // y(223) would read areattl. Testing before the cast also catches negative indexes, which would
  // turn into huge offsets.
  static std::size_t CheckedPoint(int i) {
    if (i < 0 || i >= exca_layout::kMaxPoints) throw std::out_of_range("vertex index beyond 223");
    return static_cast<std::size_t>(i);
  }
  // Index 10 would land on deprivedv, at 1852 + 40.
  static std::size_t CheckedShare(int k) {
    if (k < 0 || k >= exca_layout::kMassShares) throw std::out_of_range("mass share index beyond 10");
    return static_cast<std::size_t>(k);
  }
};

// A mass excavation itself; its further parts ("総掘#1*") do not count as
// mass excavations of their own.
inline bool IsMassExcavation(const TExcaElementRec& e) {
  // SplitExcaByFrame adds the "*" to the second and later pieces of a cut element, so one
  // excavation cut into several pieces still counts once. The part test is needed too, as pieces
  // of other parts get the same mark.
  return e.CPart() == kPartMass && e.name().find('*') == std::string::npos;
}

}  // namespace mirn::excavation
