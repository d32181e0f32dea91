#pragma once
// The site's request protocol: request texts as CP932 bytes, the
// character-aligned search of the replies, the reply reader, the list
// replies and the code tables carried in the fields.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirn::site {

// The two characters that end every field on the wire.
inline constexpr std::string_view kSeparator = "\\;";

// 1-based position of the first occurrence of sub in s (both CP932 bytes)
// that lies on character boundaries; 0 when none or either is empty.
std::size_t PosSearch(std::string_view sub, std::string_view s);

// Value of key (UTF-8) in a reply of CP932 bytes: the text after the key's
// first aligned occurrence, taken up to 999 bytes and cut before the first
// "\;" there; empty when the key is absent or no "\;" ends the value.
std::string ReadRecvText(std::string_view replyCp932, std::string_view key);

// One request: "iwanna:" + command + "\;", then key + value + "\;" per
// field. Keys include their colon; values are UTF-8 until Body().
class SiteRequest {
 public:
  explicit SiteRequest(std::string command) : command_(std::move(command)) {}

  SiteRequest& Field(std::string key, std::string value);
  SiteRequest& Field(std::string key, long long value) { return Field(std::move(key), std::to_string(value)); }
  // Text sent as it stands after the fields (lines of joinyourpj and assign).
  SiteRequest& Raw(std::string text);

  const std::string& Command() const { return command_; }
  // The first field whose value cannot travel: it holds "\;" or a character
  // CP932 cannot hold. Its key without the colon; nullopt when all can.
  std::optional<std::string> RefusedField() const;
  // The body as CP932 bytes, "RegStr:" + block + "\;" appended.
  std::string Body(std::string_view blockCode) const;

 private:
  struct Part {
    std::string key;  // empty for raw text
    std::string value;
  };
  std::string command_;
  std::vector<Part> parts_;
};

// True when every character of the UTF-8 text survives the trip to CP932.
bool FitsCp932(std::string_view utf8);

// ---------------------------------------------------------------- code tables

struct RegionBlock {
  const char* code;                 // "B00"
  const char* item;                 // the region combo's item
  std::vector<const char*> areas;   // first: the block's own name
};
const std::vector<RegionBlock>& RegionBlocks();

inline constexpr int kGenreCount = 29;
// Name of trade genre 0..28 ("" outside).
std::string GenreName(int genre);
// Genre item of the combo boxes: "07: 積算".
std::string GenreItem(int genre);
// The genre's name padded with blanks to 14 CP932 bytes ("" outside 0..28).
std::string ProTech(int genre);

struct Prefecture {
  const char* code;  // "HK"
  const char* name;  // "北海道"
};
// In the order the member list tests them (HK first, ON last).
const std::vector<Prefecture>& Prefectures();
// The 47 prefectures of the application form, 北海道 .. 沖縄県.
const std::vector<std::string>& PrefectureNames();

// ---------------------------------------------------------------- list replies

// A project as the site lists it.
struct ProjectEntry {
  std::string name;
  std::string genre;  // decimal text as sent
  std::string owner;
  std::string tail;
  // The record text kept per project: name + "?" + genre + "_" + owner + "[" + tail + "]".
  std::string Record() const;
};

struct ProjectList {
  bool ok = false;  // the count was a number
  int count = 0;
  std::vector<ProjectEntry> entries;
};
// count + "?" then entries name + "-" + genre + "]" + owner + "_" + tail, each ended by "?".
ProjectList ParseProjectList(std::string_view replyCp932);

struct MemberEntry {
  std::string number;
  std::string genre;  // two digits
  char status = 0;
  char disclosure = 0;
};
struct MemberList {
  bool ok = false;
  int count = 0;
  std::vector<MemberEntry> entries;
};
// count + "\" then number + "=" + genre(2) + status + disclosure + one more character per member.
MemberList ParseMemberList(std::string_view replyCp932);

// Name of the last prefecture code (in table order) found in a member number; "" when none.
std::string PrefectureOfMember(std::string_view number);

// Parses a decimal integer; nullopt for anything else.
std::optional<long long> ParseInt(std::string_view text);

// Text of s (UTF-8) between the first `from` and the first `to` after it,
// searched character-aligned; "" when either is missing.
std::string Between(std::string_view s, std::string_view from, std::string_view to);
// Text before the first aligned `sep` (all of s when none).
std::string Before(std::string_view s, std::string_view sep);
// Text after the first aligned `sep` ("" when none).
std::string After(std::string_view s, std::string_view sep);
// Aligned search on UTF-8 texts (compared as CP932): true when sub occurs.
bool Contains(std::string_view s, std::string_view sub);

}  // namespace mirn::site
