#pragma once
// Named field accessors for layout records derived from mirn::Record<N>:
//   struct TFooRec : Record<16> { MIRN_FIELD(float, X, 0) ... };
// gives X(), SetX(v) and the offset constant kX.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/record.h"

#define MIRN_FIELD(T, Name, Off)                                   \
  static constexpr std::size_t k##Name = (Off);                    \
  T Name() const { return this->template Get<T, (Off)>(); }        \
  void Set##Name(T v) { this->template Set<T, (Off)>(v); }

// A short string field string[Cap] at Off, read and written as UTF-8.
#define MIRN_STRING_FIELD(Name, Off, Capacity)                                   \
  static constexpr std::size_t k##Name = (Off);                                  \
  static constexpr std::size_t k##Name##Cap = (Capacity);                        \
  std::string Name() const { return this->template Str<(Off), (Capacity)>(); }  \
  void Set##Name(std::string_view v) { this->template SetStr<(Off), (Capacity)>(v); }

namespace mirn {

// A stand-alone short string string[Cap] (a length byte and Cap bytes), kept
// as its raw bytes so that an unchanged entry is written back as read.
template <std::size_t Cap>
struct ShortStr : Record<Cap + 1> {
  using Record<Cap + 1>::Record;
  ShortStr() = default;
  static ShortStr Of(std::string_view utf8) {
    ShortStr s;
    s.SetText(utf8);
    return s;
  }
  std::string Text() const { return this->template Str<0, Cap>(); }
  void SetText(std::string_view utf8) { this->template SetStr<0, Cap>(utf8); }
};

}  // namespace mirn
