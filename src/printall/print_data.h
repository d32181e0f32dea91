#pragma once
// The print data every print-all sheet reads: the list of picked projects
// and the grand totals of the merged tables, amounts as Currency.
#include <array>
#include <string>
#include <vector>

#include "printall/currency.h"
#include "printall/work_tables.h"

namespace mirn {

inline constexpr int kMemberSlots = 15;
inline constexpr int kProjectRows = 20;

struct TProjectListEntry {
  std::string ProjectNo;      // "01".."20"
  std::string ProjectName;    // at most 80 bytes
  std::string ProjectFolder;  // at most 80 bytes
};

struct TProjectListRec {
  std::string Title;
  std::array<TProjectListEntry, kProjectRows> Entries;
};

// One row of the project grid.
struct ProjectRow {
  std::string name;
  std::string folder;
};

// Amounts per kind and member-class slot; index [kind][slot], both from 1.
template <int Kinds>
using SlotAmounts = std::array<std::array<Currency, kMemberSlots + 1>, Kinds + 1>;

struct TPrintDataRec {
  int Empty = 1;
  std::string UnitKind;
  std::string Title;
  Currency BuildingArea, TotalFloorArea, ConstructionArea;
  std::array<std::string, kConcreteSlots + 1> ConcreteNames;
  SlotAmounts<kConcreteSlots> Concrete{};
  std::array<std::string, kFormworkSlots + 1> FormworkNames;
  SlotAmounts<kFormworkSlots> Formwork{};
  SlotAmounts<kEarthworkItems> Earthwork{};
  std::array<std::string, kRebarSlots + 1> RebarNames;
  SlotAmounts<kRebarSlots> Rebar{};
  std::array<int, kRebarSlots + 1> RebarFlags{};
  std::array<Currency, kMemberSlots + 1> RebarKgTotal{};
  std::array<Currency, kRebarSlots + 1> UnitWeights{};
  std::array<Currency, kRebarSlots + 1> LossRates{};
  std::array<std::string, kWeldSlots + 1> WeldNames;
  SlotAmounts<kWeldSlots> Weld{};
  std::array<int, kWeldSlots + 1> WeldFlags{};
};

// Grid rows 1..20 (index 0 unused) into the list: every row with a name
// gives the next entry, numbered from "01".
void Print_NameMove(const std::vector<ProjectRow>& rows, TProjectListRec& list);

// The merged tables into the print data.
void Print_DataMove(const MergedTables& merged, TPrintDataRec& data);

}  // namespace mirn
