#pragma once
// The names of a list's records, in order.
#include <string>
#include <vector>

namespace mirn::test {

template <typename List>
std::vector<std::string> Names(const List& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r.Name());
  return out;
}

}  // namespace mirn::test
