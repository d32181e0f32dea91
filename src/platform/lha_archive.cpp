/*
 * Walks an LHA archive held in memory from header to header, and builds single level-2 members for
 * writing. ReadListing hands each offset to HeaderParser, which checks the header, refuses
 * unwanted paths and returns a Member whose endOffset is where the next header starts. One bad
 * header empties the whole listing. ExtractData later takes such a Member together with the same
 * archive bytes, since the Member holds offsets and no data. Member paths stay CP932 until they
 * are shown.
 */
#include "platform/lha_archive.h"

#include <ctime>
#include <optional>

#include "platform/lha_codec.h"
#include "platform/record.h"

namespace mirn::lha {
namespace {

// Neither loader checks bounds: the caller must already know that the bytes at off lie inside a.
std::uint16_t U16(std::span<const std::uint8_t> a, std::size_t off) {
  return bytes::Load<std::uint16_t>(a.data() + off);
}
std::uint32_t U32(std::span<const std::uint8_t> a, std::size_t off) {
  return bytes::Load<std::uint32_t>(a.data() + off);
}

// DOS time counts years from 1980 and seconds in twos, and has no time zone, so mktime reads it as
// local time. 0x5A216000 has year 45, month 1, day 1, hour 12: tm_year 125, tm_mon 0, noon on 1
// January 2025.
std::int64_t DosTimeToUnix(std::uint32_t dos) {
  std::tm tm{};
  tm.tm_year = static_cast<int>((dos >> 25) & 0x7F) + 80;
  tm.tm_mon = static_cast<int>((dos >> 21) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>((dos >> 16) & 0x1F);
  tm.tm_hour = static_cast<int>((dos >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((dos >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>(dos & 0x1F) * 2;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// Splits a stored path at "\", "/" and 0xFF, leaving the second byte of a
// double-byte character alone.
void SplitPath(std::string_view raw, std::vector<std::string>& out, bool& absolute) {
  std::string cur;
  bool first = true;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    auto b = static_cast<std::uint8_t>(raw[i]);
    // A second byte may equal a separator: 0x95 0x5C is one character whose second byte is "\".
    // Copying both bytes together keeps such a name whole.
    if (IsCp932LeadByte(b) && i + 1 < raw.size()) {
      cur.push_back(raw[i]);
      cur.push_back(raw[++i]);
      continue;
    }
    if (b == '\\' || b == '/' || b == 0xFF) {
      // Set only by a separator at the very start and never cleared here, so the caller resets it
      // between calls. Empty components are dropped: "a//b" gives "a" and "b".
      if (first && cur.empty()) absolute = true;
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(raw[i]);
    }
    first = false;
  }
  if (!cur.empty()) out.push_back(cur);
}

bool HasSingleByte(std::string_view s, char c) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The second byte of a double-byte character can be 0x7C, the code of "|", and must not count
    // as a match.
    if (IsCp932LeadByte(static_cast<std::uint8_t>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] == c) return true;
  }
  return false;
}

struct ParseError {
  Result code;
  std::string detail;
};

// Keeps a view of the archive, not a copy, so the bytes must outlive the parser.
class HeaderParser {
 public:
  explicit HeaderParser(std::span<const std::uint8_t> a) : a_(a) {}

  // Parses the member at pos; nullopt with *error set on failure.
  std::optional<Member> Parse(std::size_t pos, bool firstMember, ParseError& error) {
    // Records the error and yields nullopt, so a check can end Parse with one return. Inside
    // readExtensions the comma operator turns that into false.
    auto fail = [&](Result code, std::string detail) {
      error = {code, "header at byte " + std::to_string(pos) + ": " + std::move(detail)};
      return std::nullopt;
    };
    // pos must not lie beyond the archive, or this unsigned difference wraps to a huge value.
    std::size_t left = a_.size() - pos;
    if (left < kLevel + 1) {
      return firstMember && pos == 0 ? fail(kErrorFileStyle, "file too short for an archive")
                                     : fail(kErrorEof, "archive ends inside a header");
    }
    const std::uint8_t* h = a_.data() + pos;
    // Level 3 passes here and is refused further down as unsupported, which gives a clearer
    // message than "no LHA header".
    if (h[kMethod] != '-' || h[kMethod + 4] != '-' || h[kMethod + 1] != 'l' || h[kLevel] > 3) {
      return firstMember ? fail(kErrorFileStyle, "no LHA header")
                         : fail(kErrorHeaderBroken, "no LHA header");
    }
    Member m;
    m.headerOffset = pos;
    m.methodId.assign(reinterpret_cast<const char*>(h + kMethod), kMethodLength);
    m.method = MethodFromId(m.methodId);
    m.level = h[kLevel];
    m.originalSize = U32(a_, pos + kOriginalSize);
    std::string rawName;
    std::string rawDir;
    bool haveUnixTime = false;
    std::uint16_t unixMode = 0;
    bool haveUnixMode = false;
    std::size_t dataStart = 0;
    std::uint64_t packed = U32(a_, pos + kPackedSize);

    // Walks a chain of extended headers: a type byte, data, then two bytes with the size of the
    // next one. A size counts all three parts, so 5 means two data bytes and less than 3 is
    // impossible; 0 ends the chain. total returns the bytes walked.
    auto readExtensions = [&](std::size_t at, std::size_t firstSize, std::size_t limit,
                              std::size_t& total, std::optional<std::size_t>& crcAt) -> bool {
      std::size_t size = firstSize;
      total = 0;
      while (size != 0) {
        if (size < 3) return fail(kErrorHeaderBroken, "extended header too small"), false;
        // Level 1 passes the archive's end as limit, level 2 the end of its own header; this
        // decides between a cut archive and a broken header.
        if (at + size > limit) {
          return fail(limit == a_.size() ? kErrorEof : kErrorHeaderBroken,
                      "extended header beyond its header"), false;
        }
        const std::uint8_t* e = a_.data() + at;
        std::size_t dataLen = size - 3;
        std::string_view data(reinterpret_cast<const char*>(e + 1), dataLen);
        switch (e[0]) {
          case kExtCommon:
            if (dataLen >= 2) crcAt = at + 1;
            break;
          case kExtFileName: rawName.assign(data); break;
          case kExtDirectory: rawDir.assign(data); break;
          case kExtUnixTime:
            if (dataLen >= 4) {
              m.mtime = static_cast<std::int32_t>(bytes::Load<std::uint32_t>(e + 1));
              haveUnixTime = true;
            }
            break;
          case kExtWindowsTime:
            // Level 2 already has a Unix time in its base header, and a Unix time extension wins
            // in either order. The second of three file times is the modification time, in 100 ns
            // steps since 1601: 116444736000000000 gives 0, the start of 1970.
            if (dataLen >= 16 && !haveUnixTime && m.level != 2) {
              auto ft = bytes::Load<std::uint64_t>(e + 1 + 8);
              m.mtime = static_cast<std::int64_t>(ft / 10000000ULL) - 11644473600LL;
              haveUnixTime = true;
            }
            break;
          case kExtLargeSize:
            if (dataLen >= 16) {
              packed = bytes::Load<std::uint64_t>(e + 1);
              m.originalSize = bytes::Load<std::uint64_t>(e + 9);
            }
            break;
          case kExtUnixMode:
            if (dataLen >= 2) {
              unixMode = bytes::Load<std::uint16_t>(e + 1);
              haveUnixMode = true;
            }
            break;
          default: break;
        }
        total += size;
        at += size;
        // e still points at the extension just handled, although at has moved on.
        size = bytes::Load<std::uint16_t>(e + size - 2);
      }
      return true;
    };

    if (m.level == 0 || m.level == 1) {
      std::size_t hsize = h[kL0HeaderSize];
      // The size byte leaves out itself and the checksum byte, so a value of 25 means a base
      // header of 27 bytes. The sum below skips the same two.
      std::size_t base = hsize + 2;
      if (hsize == 0) return fail(kErrorHeaderBroken, "empty header");
      if (base > left) return fail(kErrorEof, "archive ends inside a header");
      std::uint8_t sum = 0;
      for (std::size_t i = 2; i < base; ++i) sum = static_cast<std::uint8_t>(sum + h[i]);
      if (sum != h[kL0Checksum]) return fail(kErrorHeaderCrc, "header checksum mismatch");
      std::size_t nameLen = h[kL0NameLength];
      // The name length comes from the file; this check keeps the reads of the name, the CRC and
      // the level-1 tail inside the base header.
      std::size_t minBase = kL0FixedSize + nameLen + (m.level == 1 ? kL1TailSize : 0);
      if (base < minBase) return fail(kErrorHeaderBroken, "header shorter than its name");
      rawName.assign(reinterpret_cast<const char*>(h + kL0Name), nameLen);
      m.crc = U16(a_, pos + kL0Name + nameLen);
      m.mtime = DosTimeToUnix(U32(a_, pos + kTime));
      if (m.level == 0) {
        std::size_t ext = kL0Name + nameLen + 2;
        if (base >= ext + 5 && h[ext] == 'U') {
          m.mtime = static_cast<std::int32_t>(U32(a_, pos + ext + 1));
          if (base >= ext + 7) {
            unixMode = U16(a_, pos + ext + 5);
            haveUnixMode = true;
          }
        }
        m.packedSize = packed;
        dataStart = pos + base;
      } else {
        m.os = h[kL0Name + nameLen + 2];
        std::size_t firstExt = U16(a_, pos + base - 2);
        std::size_t total = 0;
        std::optional<std::size_t> crcAt;
        std::string nameBefore = rawName;
        if (!readExtensions(pos + base, firstExt, a_.size(), total, crcAt)) return std::nullopt;
        // An empty file name extension must not wipe out the name from the base header.
        if (rawName.empty()) rawName = nameBefore;
        // At level 1 the packed size includes the extended headers. With 1000 packed and 40 of
        // extensions, 960 bytes of data remain; without the check the subtraction could wrap.
        if (packed < total) return fail(kErrorHeaderBroken, "extended headers larger than the member");
        m.packedSize = packed - total;
        dataStart = pos + base + total;
      }
    } else if (m.level == 2) {
      std::size_t total = U16(a_, pos + kL2HeaderSize);
      if (total < kL2BaseSize) return fail(kErrorHeaderBroken, "header too small");
      if (total > left) return fail(kErrorEof, "archive ends inside a header");
      m.crc = U16(a_, pos + kL2Crc);
      m.os = h[kL2OsId];
      m.mtime = static_cast<std::int32_t>(U32(a_, pos + kTime));
      std::size_t extTotal = 0;
      std::optional<std::size_t> crcAt;
      if (!readExtensions(pos + kL2BaseSize, U16(a_, pos + kL2FirstExtSize), pos + total, extTotal,
                          crcAt))
        return std::nullopt;
      // The header CRC was taken with its own field zeroed, so it is recomputed on a copy with
      // those two bytes cleared. A level-2 header without this extension is accepted unchecked.
      if (crcAt) {
        Bytes copy(h, h + total);
        std::size_t at = *crcAt - pos;
        std::uint16_t stored = U16(a_, *crcAt);
        copy[at] = copy[at + 1] = 0;
        if (Crc16(copy) != stored) return fail(kErrorHeaderCrc, "header CRC mismatch");
      }
      m.packedSize = packed;
      // Counted from the header's stated size, not from the extension chain, so padding after the
      // chain is skipped too.
      dataStart = pos + total;
    } else {
      return fail(kErrorHeaderBroken, "header level " + std::to_string(m.level) + " not supported");
    }

    bool absolute = false;
    SplitPath(rawDir, m.path, absolute);
    bool dirAbsolute = absolute;
    absolute = false;
    std::vector<std::string> nameParts;
    SplitPath(rawName, nameParts, absolute);
    // The name is appended to the directory, so the directory's start alone decides when there is
    // one.
    if (!rawDir.empty()) absolute = dirAbsolute;
    m.path.insert(m.path.end(), nameParts.begin(), nameParts.end());
    // Unix archivers store a symbolic link as a directory member named "link|target", hence the
    // search for "|".
    m.isDirectory = m.method == Method::Directory;
    m.isLink = (haveUnixMode && (unixMode & kUnixTypeMask) == kUnixSymlink) ||
               (m.method == Method::Directory && HasSingleByte(rawName, '|'));

    std::string shown = FromCp932(m.JoinedPath());
    if (absolute) return fail(kErrorHeaderBroken, "absolute path refused: " + shown);
    if (m.isLink) return fail(kErrorHeaderBroken, "link refused: " + shown);
    for (const auto& c : m.path) {
      if (c == "..") return fail(kErrorHeaderBroken, "path climbing out refused: " + shown);
      if (HasSingleByte(c, ':')) return fail(kErrorHeaderBroken, "drive or stream name refused: " + shown);
      // The cast matters where char is signed: CP932 bytes from 0x80 up would be negative and
      // count as control characters.
      for (char ch : c)
        if (static_cast<std::uint8_t>(ch) < 0x20)
          return fail(kErrorHeaderBroken, "control character in a name refused");
    }
    if (!m.isDirectory && (m.path.empty() || m.path.back() == "."))
      return fail(kErrorHeaderBroken, "member without a file name");

    // A directory has no data to skip; the next header follows its own at once.
    if (m.isDirectory) m.packedSize = 0;
    m.dataOffset = dataStart;
    // Compares by subtraction because a 64-bit packed size added to dataStart could overflow.
    // Passing it guarantees that endOffset stays within the archive.
    if (dataStart > a_.size() || m.packedSize > a_.size() - dataStart)
      return fail(kErrorEof, "archive ends inside the data of " + shown);
    m.endOffset = dataStart + static_cast<std::size_t>(m.packedSize);
    return m;
  }

 private:
  std::span<const std::uint8_t> a_;
};

}  // namespace

std::string Member::JoinedPath() const {
  std::string out;
  for (const auto& c : path) {
    if (!out.empty()) out += '/';
    out += c;
  }
  return out;
}

std::string Member::FileName() const { return path.empty() ? std::string() : FromCp932(path.back()); }

namespace {

// The offset of the first whole member header at or after `from`, if any.
std::optional<std::size_t> MemberHeaderAfter(std::span<const std::uint8_t> archive, std::size_t from) {
  HeaderParser parser(archive);
  for (std::size_t q = from; q + kMethod + kMethodLength <= archive.size(); ++q) {
    const std::uint8_t* id = archive.data() + q + kMethod;
    if (id[0] != '-' || id[1] != 'l' || id[4] != '-') continue;
    ParseError err{kOk, {}};
    if (parser.Parse(q, false, err)) return q;
  }
  return std::nullopt;
}

}  // namespace

Listing ReadListing(std::span<const std::uint8_t> archive) {
  Listing out;
  if (archive.empty()) {
    out.result = kErrorFileStyle;
    out.detail = "empty file";
    return out;
  }
  HeaderParser parser(archive);
  std::size_t pos = 0;
  bool first = true;
  if (archive[0] == kEndOfArchive && archive.size() > 1) {
    // Only the lone end mark is an empty archive; zeros and the like are not.
    out.result = kErrorFileStyle;
    out.detail = "no LHA header";
    return out;
  }
  // endOffset lies past the member's header, so pos grows each round. Reaching the end of the
  // bytes without an end mark also counts as success.
  while (pos < archive.size()) {
    if (archive[pos] == kEndOfArchive) {
      // A member header zeroed into an end mark hides the members behind it.
      if (auto hidden = MemberHeaderAfter(archive, pos + 1)) {
        out.result = kErrorHeaderBroken;
        out.detail = "end mark at byte " + std::to_string(pos) + " before the member header at byte " +
                     std::to_string(*hidden);
        out.members.clear();
      }
      break;
    }
    ParseError err{kOk, {}};
    auto m = parser.Parse(pos, first, err);
    if (!m) {
      out.result = err.code;
      out.detail = err.detail;
      out.members.clear();
      return out;
    }
    pos = m->endOffset;
    out.members.push_back(std::move(*m));
    first = false;
  }
  return out;
}

// The member must come from ReadListing on these same bytes, as its offsets are not checked again.
// An unknown method fails here, not while listing. After a CRC mismatch out still holds the
// decoded bytes, so check the result before using them.
Result ExtractData(std::span<const std::uint8_t> archive, const Member& member, Bytes& out) {
  if (member.isDirectory) {
    out.clear();
    return kOk;
  }
  if (member.method == Method::Unknown) return kErrorMethod;
  auto packed = archive.subspan(member.dataOffset, static_cast<std::size_t>(member.packedSize));
  Result r = Decode(member.method, packed, member.originalSize, out);
  if (r != kOk) return r;
  if (Crc16(out) != member.crc) return kErrorFileCrc;
  return kOk;
}

Bytes EncodeMember(const SourceFile& file) {
  Bytes packed = file.data.empty() ? Bytes{} : EncodeLh5(file.data);
  // Equal sizes count as no gain and are stored; an empty file is stored without calling the
  // encoder.
  bool stored = file.data.empty() || packed.size() >= file.data.size();
  const Bytes& body = stored ? file.data : packed;

  // Both sizes include the type byte and the two-byte size of the next extension, as
  // readExtensions expects.
  const std::size_t nameExt = 3 + file.nameCp932.size();
  const std::size_t commonExt = 5;
  std::size_t total = kL2BaseSize + commonExt + nameExt;
  // The header size is written low byte first, and a member starting with 0 would read as the end
  // mark. A 222-byte name gives 26 + 5 + 225 = 256, so one padding byte makes it 257.
  bool pad = (total & 0xFF) == 0;
  if (pad) ++total;

  ByteWriter w;
  w.Write<std::uint16_t>(static_cast<std::uint16_t>(total));
  const char* id = stored ? "-lh0-" : "-lh5-";
  w.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(id), kMethodLength));
  w.Write<std::uint32_t>(static_cast<std::uint32_t>(body.size()));
  w.Write<std::uint32_t>(static_cast<std::uint32_t>(file.data.size()));
  w.Write<std::uint32_t>(static_cast<std::uint32_t>(file.mtime));
  w.Write<std::uint8_t>(0x20);
  w.Write<std::uint8_t>(2);
  // Taken over the unpacked contents, which is what ExtractData compares after decoding.
  w.Write<std::uint16_t>(Crc16(file.data));
  w.Write<std::uint8_t>(kOsMsDos);
  w.Write<std::uint16_t>(static_cast<std::uint16_t>(commonExt));
  // The CRC field follows the type byte written next; its place is kept to fill it in later.
  const std::size_t crcAt = w.Data().size() + 1;
  w.Write<std::uint8_t>(kExtCommon);
  w.Write<std::uint16_t>(0);
  w.Write<std::uint16_t>(static_cast<std::uint16_t>(nameExt));
  w.Write<std::uint8_t>(kExtFileName);
  w.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(file.nameCp932.data()), file.nameCp932.size()));
  w.Write<std::uint16_t>(0);
  if (pad) w.Write<std::uint8_t>(0);
  Bytes out = w.Take();
  // Must run while the field is still zero and before the body is appended, since the CRC covers
  // the header alone, padding included.
  std::uint16_t hcrc = Crc16(out);
  bytes::Store<std::uint16_t>(out.data() + crcAt, hcrc);
  // No end mark is added, so members can be joined one after another.
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace mirn::lha
