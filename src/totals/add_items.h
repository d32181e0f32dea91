#pragma once
// Total items of the totals window, file "AddKT1.mrn": int32 count, then
// that many 48-byte TAddItemRec. The earthwork plan window reads the item
// names (working folder, else program folder, else the seven fixed items).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "grid/record_fields.h"
#include "platform/text.h"

namespace mirn::totals {

struct TAddItemRec : Record<48> {
  using Record::Record;
  TAddItemRec() = default;
  MIRN_STRING_FIELD(Name, 0, 20)
  MIRN_FIELD(double, Total, 24)
  MIRN_STRING_FIELD(Unit, 32, 10)
};

inline constexpr char kAddItemsFileName[] = "AddKT1.mrn";
// The totals window holds at most this many items.
inline constexpr int kAddItemCapacity = 100;

// The seven fixed items in their order, 根切 first.
const std::vector<std::string>& FixedItemNames();

// The fixed items as the plan window builds them when no file exists:
// zero total, unit "m3".
std::vector<TAddItemRec> DefaultAddItems();

// Decodes "AddKT1.mrn". A count outside 0..100, a file that ends before its
// count, a string longer than its field and a damaged name or unit throw
// DamagedData. With `issues` nothing throws: a count beyond 100 takes the
// first 100 items, a negative count none, a file that ends early the records
// it holds in full, and each finding (also a string longer than its field,
// which is cut, and a damaged name or unit, emptied) is reported there.
std::vector<TAddItemRec> DecodeAddItems(std::span<const std::uint8_t> data,
                                        const std::string& fileName = kAddItemsFileName,
                                        std::vector<std::string>* issues = nullptr);
// Appends the fixed items missing from a list shorter than seven; true when any was.
bool RestoreFixedItems(std::vector<TAddItemRec>& items);
Bytes EncodeAddItems(const std::vector<TAddItemRec>& items);

// The plan window's item list: the working folder's file, else the program
// folder's, else DefaultAddItems(). Throws DamagedData for a damaged file.
std::vector<TAddItemRec> LoadPlanAddItems(const std::string& workPath, const std::string& sharedPath);

}  // namespace mirn::totals
