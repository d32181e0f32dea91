#pragma once
// Numberings of the members that the subsystems share.
#include <cstdint>

namespace mirn {

// Member kinds of the calculation (CurrentKind outside the section lists).
enum class MemberKind : std::int32_t {
  Footing = 1,        // 基礎
  FootingColumn = 2,  // 基礎柱
  Column = 3,         // 柱
  Girder = 4,         // 梁
  MatSlab = 5,        // 耐圧版
  Slab = 6,           // スラブ
  Wall = 7,           // 壁
  Stair = 8,          // 階段
  Misc1 = 9,          // ZatsuName1
  Misc2 = 10,         // ZatsuName2
  Misc3 = 11,         // ZatsuName3
};

// Tabs of the section-list window (CurrentKind while it is open).
enum class SectionListTab : std::int32_t {
  Footing = 1,
  Column = 2,
  Girder = 3,
  MatSlab = 4,
  Slab = 5,
  Wall = 6,
  FootingColumn = 7,
};

// Part codes of excavation elements.
enum class ExcavationPart : std::int32_t {
  Footing = 1,      // 基礎
  Girder = 2,       // 梁
  MatSlab = 3,      // 耐圧
  SlabOnGrade = 4,  // 土間
  Wall = 5,         // 壁
  Mass = 11,        // 総掘
  FloorBelow = 77,  // 下階
  Frame = 88,       // 躯体
  ExtraFrame = 90,  // extra excavation frame of the total item 根切
  Additional = 95,  // 追堀
  Stripping = 96,   // スキ取 (not in the excavation total)
};

}  // namespace mirn
