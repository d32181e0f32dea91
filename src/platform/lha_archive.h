#pragma once
// Reading and writing LHA archives in memory: the member headers of levels
// 0, 1 and 2 (lha_format.h), the packed data (lha_codec.h) and the checks
// that keep an unpack inside its destination folder.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/lha_format.h"
#include "platform/text.h"

namespace mirn::lha {

struct Member {
  std::vector<std::string> path;  // CP932 components; the last is the file name
  std::string methodId;           // "-lh5-"
  Method method = Method::Unknown;
  int level = 0;
  std::uint8_t os = 0;
  std::uint64_t packedSize = 0;
  std::uint64_t originalSize = 0;
  std::int64_t mtime = 0;  // seconds since the epoch
  std::uint16_t crc = 0;
  bool isDirectory = false;
  bool isLink = false;
  std::size_t headerOffset = 0;
  std::size_t dataOffset = 0;
  std::size_t endOffset = 0;  // first byte after the member

  // The file name as UTF-8 ("" for a member without one).
  std::string FileName() const;
  // Components joined by "/", CP932.
  std::string JoinedPath() const;
};

struct Listing {
  Result result = kOk;
  std::string detail;  // what went wrong, for logs and tests
  std::vector<Member> members;
};

// Reads every member header. Fails on anything that is not an archive, a
// damaged or cut header, and on members whose path would leave the folder
// they are unpacked into (absolute, "..", a drive, a link).
Listing ReadListing(std::span<const std::uint8_t> archive);

// Unpacks one member's data and checks its CRC-16.
Result ExtractData(std::span<const std::uint8_t> archive, const Member& member, Bytes& out);

// One file to store: its name as CP932, its contents and modification time.
struct SourceFile {
  std::string nameCp932;
  Bytes data;
  std::int64_t mtime = 0;
};

// A level-2 member: -lh5- when that is smaller, else -lh0-.
Bytes EncodeMember(const SourceFile& file);

// The byte that ends an archive.
inline constexpr std::uint8_t kEndOfArchive = 0;

}  // namespace mirn::lha
