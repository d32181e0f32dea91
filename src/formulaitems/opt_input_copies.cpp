/*
 * Reads the totals' copies of the formula entries: a table of counts by kind, and the entries of
 * one kind up to a count the caller passes. A counts file of the wrong size gives no counts at
 * all, while an unsound entry is dropped alone and the rest of its file is kept.
 */
#include "formulaitems/opt_input_copies.h"

#include "platform/files.h"
#include "specs/record_files.h"

namespace mirn {

std::optional<std::array<std::int32_t, kOptKindCount + 1>> ReadOptCounts2(const std::string& workPath,
                                                                          std::vector<std::string>* issues) {
  ListFileReader reader(workPath);
  auto data = reader.Open(kOptCounts2File);
  if (!data) return std::nullopt;
  if (data->size() != kOptCountsSize) {
    if (issues) {
      issues->push_back(std::string("「") + kOptCounts2File + "」は " + std::to_string(kOptCountsSize) +
                        " バイトのはずが " + std::to_string(data->size()) +
                        " バイトのため、計算式を集計していません。");
    }
    return std::nullopt;
  }
  const std::uint8_t* raw = data->data();
  std::array<std::int32_t, kOptKindCount + 1> counts{};
  // The file has no slot for kind 0, so kind k lies at byte 4 * (k - 1): kind 1 at 0, kind 11 at
  // 40.
  for (int k = 1; k <= kOptKindCount; ++k) counts[static_cast<std::size_t>(k)] = bytes::Load<std::int32_t>(raw + 4 * (k - 1));
  return counts;
}

std::vector<TOptEntry2> ReadOptEntries2(const std::string& workPath, int kind, std::int32_t count,
                                        std::vector<std::string>* issues) {
  std::vector<TOptEntry2> out;
  const std::string name = OptEntry2FileName(kind);
  ListFileReader reader(workPath);
  auto stream = reader.Stream(name);
  if (!stream) {
    // A missing file is reported only when entries were expected; with a count of 0 it passes
    // silently.
    if (count > 0 && issues) issues->push_back("「" + name + "」がありません。");
    return out;
  }
  stream->Read(count, out);
  if (issues) issues->insert(issues->end(), reader.Issues().begin(), reader.Issues().end());
  std::vector<TOptEntry2> sound;
  // The messages number entries by their place among those read, not among those kept.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::int32_t places = out[i].MemberCount();
    if (SectionNameDamaged(out[i].data() + OptHeaderLayout::kName, OptHeaderLayout::kNameCap)) {
      if (issues)
        issues->push_back("「" + name + "」の " + std::to_string(i + 1) + " 件目の名称が壊れているため、集計していません。");
    } else if (places >= -kMaxOptMemberCount && places <= kMaxOptMemberCount) {
      sound.push_back(out[i]);
    } else if (issues) {
      issues->push_back("「" + name + "」の " + std::to_string(i + 1) + " 件目「" + out[i].Name() + "」の箇所数 " +
                        std::to_string(places) + " が範囲外のため、集計していません。");
    }
  }
  return sound;
}

}  // namespace mirn
