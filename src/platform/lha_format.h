#pragma once
// The LHA archive layout: member headers of levels 0, 1 and 2, extended
// headers, method ids and the library's result codes. Every reader and
// writer of "MirnData.Lzh" goes through lha_archive.h, which uses these.
//
// An archive is a sequence of members, each a header followed by its packed
// data, ended by a zero byte (or the end of the file). Integers are
// little-endian.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace mirn::lha {

// Result codes of the archiver (0 = success).
enum Result : int {
  kOk = 0,
  kErrorDiskSpace = 32773,
  kErrorReadOnly = 32774,
  kErrorUserSkip = 32775,
  kErrorUnknownType = 32776,
  kErrorMethod = 32777,
  kErrorPasswordFile = 32778,
  kErrorVersion = 32779,
  kErrorFileCrc = 32780,
  kErrorFileOpen = 32781,
  kErrorMoreFresh = 32782,
  kErrorNotExist = 32783,
  kErrorAlreadyExist = 32784,
  kErrorMakeDirectory = 32786,
  kErrorCannotWrite = 32787,
  kErrorHuffmanCode = 32788,
  kErrorCommentHeader = 32789,
  kErrorHeaderCrc = 32790,
  kErrorHeaderBroken = 32791,
  kErrorArcFileOpen = 32792,
  kErrorNotArcFile = 32793,
  kErrorCannotRead = 32794,
  kErrorFileStyle = 32795,
  kErrorCommandName = 32796,
  kErrorMoreHeapMemory = 32797,
  kErrorEnoughMemory = 32798,
  kErrorAlreadyRunning = 32799,
  kErrorUserCancel = 32800,
  kErrorNotSupport = 32803,
  kErrorTimeStamp = 32804,
  kErrorTmpOpen = 32805,
  kErrorLongFileName = 32806,
  kErrorSameNameFile = 32808,
  kErrorNotFindArcFile = 32809,
  kErrorNotFilename = 32811,
  kErrorTmpCopy = 32812,
  kErrorEof = 32813,
  kErrorNotFindFile = 32817,
};
inline constexpr int kFirstErrorCode = 32773;
inline constexpr int kLastErrorCode = 32819;

// Offsets common to every level.
inline constexpr std::size_t kMethod = 2;        // 5 bytes "-lh5-"
inline constexpr std::size_t kMethodLength = 5;
inline constexpr std::size_t kPackedSize = 7;    // uint32 (level 1: with the extended headers)
inline constexpr std::size_t kOriginalSize = 11; // uint32
inline constexpr std::size_t kTime = 15;         // uint32: DOS time (levels 0, 1), Unix time (level 2)
inline constexpr std::size_t kAttribute = 19;    // byte: MS-DOS attribute (level 2: 0x20)
inline constexpr std::size_t kLevel = 20;        // byte

// Levels 0 and 1: byte 0 header size (from byte 2 on), byte 1 checksum (sum
// of those bytes), name length and name, CRC-16 of the data.
inline constexpr std::size_t kL0HeaderSize = 0;
inline constexpr std::size_t kL0Checksum = 1;
inline constexpr std::size_t kL0NameLength = 21;
inline constexpr std::size_t kL0Name = 22;
inline constexpr std::size_t kL0FixedSize = 24;  // bytes without the name (CRC included)
// After the name: CRC (2). Level 1 goes on with the OS id (1) and the size of
// the first extended header (2); level 0 may hold a Unix extension: 'U', time (4), mode (2), uid, gid.
inline constexpr std::size_t kL1TailSize = 3;

// Level 2: uint16 size of the whole header at byte 0.
inline constexpr std::size_t kL2HeaderSize = 0;
inline constexpr std::size_t kL2Crc = 21;          // uint16 CRC-16 of the data
inline constexpr std::size_t kL2OsId = 23;
inline constexpr std::size_t kL2FirstExtSize = 24; // uint16
inline constexpr std::size_t kL2BaseSize = 26;

// Extended headers (levels 1 and 2): type (1), data, size of the next (2);
// the size counts all three parts.
inline constexpr std::uint8_t kExtCommon = 0x00;     // header CRC-16 (level 2)
inline constexpr std::uint8_t kExtFileName = 0x01;
inline constexpr std::uint8_t kExtDirectory = 0x02;  // 0xFF separates components
inline constexpr std::uint8_t kExtComment = 0x3F;
inline constexpr std::uint8_t kExtDosAttribute = 0x40;
inline constexpr std::uint8_t kExtWindowsTime = 0x41;  // three FILETIMEs: create, write, access
inline constexpr std::uint8_t kExtLargeSize = 0x42;    // uint64 packed, uint64 original
inline constexpr std::uint8_t kExtUnixMode = 0x50;
inline constexpr std::uint8_t kExtUnixTime = 0x54;

inline constexpr std::uint8_t kOsMsDos = 'M';
inline constexpr std::uint16_t kUnixTypeMask = 0xF000;
inline constexpr std::uint16_t kUnixSymlink = 0xA000;
inline constexpr std::uint8_t kDosAttributeDirectory = 0x10;

enum class Method { Stored, Lh4, Lh5, Lh6, Lh7, Directory, Unknown };

inline Method MethodFromId(std::string_view id) {
  if (id == "-lh0-") return Method::Stored;
  if (id == "-lh4-") return Method::Lh4;
  if (id == "-lh5-") return Method::Lh5;
  if (id == "-lh6-") return Method::Lh6;
  if (id == "-lh7-") return Method::Lh7;
  if (id == "-lhd-") return Method::Directory;
  return Method::Unknown;
}

// CRC-16 (polynomial 0x8005 reflected, initial 0) as LHA computes it.
std::uint16_t Crc16(std::span<const std::uint8_t> data, std::uint16_t crc = 0);

}  // namespace mirn::lha
