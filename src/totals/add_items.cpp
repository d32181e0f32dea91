#include "totals/add_items.h"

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
    r.Set<std::int32_t, 24>(0);
    r.Set<std::int32_t, 28>(0);
    r.SetUnit("m3");
    items.push_back(r);
  }
  return items;
}

std::vector<TAddItemRec> DecodeAddItems(std::span<const std::uint8_t> data,
                                        const std::string& fileName) {
  LenientReader r(data, fileName);
  std::vector<TAddItemRec> items;
  std::int32_t n = 0;
  if (!r.Value(n)) return items;
  r.CheckCount(n, kAddItemCapacity, "集計項目の数");
  for (int i = 0; i < n && r.Remaining() >= TAddItemRec::kSize; ++i) {
    TAddItemRec rec;
    r.Into(rec);
    items.push_back(rec);
  }
  return items;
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
    return DecodeAddItems(*data, kAddItemsFileName);
  }
  return DefaultAddItems();
}

}  // namespace mirn::totals
