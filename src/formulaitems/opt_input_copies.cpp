#include "formulaitems/opt_input_copies.h"

#include "platform/files.h"
#include "specs/record_files.h"

namespace mirn {

std::optional<std::array<std::int32_t, kOptKindCount + 1>> ReadOptCounts2(const std::string& workPath) {
  std::array<std::uint8_t, kOptCountsSize> raw{};
  if (!ReadFixedFile(files::Join(workPath, kOptCounts2File), raw.data(), raw.size())) return std::nullopt;
  std::array<std::int32_t, kOptKindCount + 1> counts{};
  for (int k = 1; k <= kOptKindCount; ++k) counts[static_cast<std::size_t>(k)] = bytes::Load<std::int32_t>(raw.data() + 4 * (k - 1));
  return counts;
}

std::vector<TOptEntry2> ReadOptEntries2(const std::string& workPath, int kind, std::int32_t count,
                                        std::vector<std::string>* issues) {
  std::vector<TOptEntry2> out;
  const std::string name = OptEntry2FileName(kind);
  ListFileReader reader(workPath);
  auto stream = reader.Stream(name);
  if (!stream) {
    if (count > 0 && issues) issues->push_back("「" + name + "」がありません。");
    return out;
  }
  stream->Read(count, out);
  if (issues) issues->insert(issues->end(), reader.Issues().begin(), reader.Issues().end());
  return out;
}

}  // namespace mirn
