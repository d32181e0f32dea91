/*
 * Reads, writes and completes the item list of the totals window. DecodeAddItems reads the binary
 * layout that EncodeAddItems writes, in two modes: without `issues` damage ends in an exception,
 * with `issues` it is repaired and reported. LoadPlanAddItems uses the strict mode and turns to
 * DefaultAddItems when neither folder yields a readable file. FixedItemNames gives the order on
 * which the defaults and RestoreFixedItems rest.
 */
#include "totals/add_items.h"

#include <tuple>
#include <utility>

#include "grid/lenient_reader.h"
#include "platform/files.h"

namespace mirn::totals {

const std::vector<std::string>& FixedItemNames() {
  static const std::vector<std::string> names{"根切", "地業", "均しコンクリート", "残土",
                                              "埋戻", "盛土", "すき取"};
  return names;
}

std::vector<TAddItemRec> DefaultAddItems() {
  std::vector<TAddItemRec> items;
  for (const auto& name : FixedItemNames()) {
    TAddItemRec r;
    r.SetName(name);
    // Two 32-bit zeros fill bytes 24 to 31, which together are the double Total, so it reads as
    // 0.0.
    r.Set<std::int32_t, 24>(0);
    r.Set<std::int32_t, 28>(0);
    r.SetUnit("m3");
    items.push_back(r);
  }
  return items;
}

std::vector<TAddItemRec> DecodeAddItems(std::span<const std::uint8_t> data, const std::string& fileName,
                                        std::vector<std::string>* issues) {
  LenientReader r(data, fileName);
  std::vector<TAddItemRec> items;
  auto report = [&](const std::string& detail) { issues->push_back("「" + fileName + "」" + detail); };
  std::int32_t n = 0;
  if (!r.Value(n)) return items;
  if (!issues) {
    r.CheckCount(n, kAddItemCapacity, "集計項目の数");
  } else if (n < 0) {
    report("の項目数が負です（" + std::to_string(n) + "）。");
    return items;
  } else if (n > kAddItemCapacity) {
    report("の項目数 " + std::to_string(n) + " が上限 " + std::to_string(kAddItemCapacity) + " を超えています（先頭の " +
           std::to_string(kAddItemCapacity) + " 項目を読み込みました）。");
    n = kAddItemCapacity;
  }
  bool clamped = false;
  // A record is read only while its full 48 bytes are left, so a cut-off tail does not become a
  // half-filled item; the size tests after the loop then find fewer items than n.
  for (int i = 0; i < n && r.Remaining() >= TAddItemRec::kSize; ++i) {
    TAddItemRec rec;
    r.Into(rec);
    for (auto [off, cap] : {std::pair<std::size_t, std::uint8_t>{TAddItemRec::kName, 20}, {TAddItemRec::kUnit, 10}}) {
      // The first byte of a string field is its length. With `issues` a name length of 25 becomes
      // 20 here, before the name check below looks at the field.
      if (rec.Raw()[off] <= cap) continue;
      if (!issues) r.Damaged("集計項目 " + std::to_string(i + 1) + " の文字列の長さが壊れています。");
      rec.Raw()[off] = cap;
      clamped = true;
    }
    for (auto [off, cap, what] : {std::tuple<std::size_t, std::size_t, const char*>{TAddItemRec::kName, 20, "名称"},
                                  {TAddItemRec::kUnit, 10, "単位"}}) {
      const std::string which = "集計項目 " + std::to_string(i + 1) + " の" + what;
      if (!issues) r.CheckName(rec.data() + off, cap, [&] { return which; });
      if (EmptyDamagedName(rec.Raw().data() + off, cap)) report("の" + which + "が壊れているため、空にしました。");
    }
    items.push_back(rec);
  }
  if (!issues && static_cast<int>(items.size()) < n) r.Damaged("ファイルが途中で終わっています。");
  if (issues && static_cast<int>(items.size()) < n) {
    report("が途中で終わっています（" + std::to_string(n) + " 項目のうち " + std::to_string(items.size()) +
           " 項目を読み込みました）。");
  }
  if (clamped) report("に長さの壊れた文字列があり、その上限で切りました。");
  return items;
}

bool RestoreFixedItems(std::vector<TAddItemRec>& items) {
  const auto defaults = DefaultAddItems();
  bool added = false;
  while (items.size() < defaults.size()) {
    // Only the length of the list counts: a list of five gets entries 5 and 6 of the defaults, 盛土
    // and すき取, whatever names it already holds.
    items.push_back(defaults[items.size()]);
    added = true;
  }
  return added;
}

Bytes EncodeAddItems(const std::vector<TAddItemRec>& items) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(items.size()));
  for (const auto& it : items) w.WriteRecord(it);
  return w.Take();
}

std::vector<TAddItemRec> LoadPlanAddItems(const std::string& workPath, const std::string& sharedPath) {
  for (const auto& folder : {workPath, sharedPath}) {
    if (folder.empty()) continue;
    std::string path = files::Join(folder, kAddItemsFileName);
    if (!files::FileExists(path)) continue;
    auto data = files::ReadFile(path);
    if (!data) continue;
    // The first file that can be read decides. If it is damaged the exception leaves from here and
    // the second folder is not tried.
    return DecodeAddItems(*data, kAddItemsFileName);
  }
  return DefaultAddItems();
}

}  // namespace mirn::totals
