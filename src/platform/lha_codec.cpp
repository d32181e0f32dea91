/*
 * Unpacks and packs LZSS data with per-block Huffman codes, and computes a CRC-16. Decode runs a
 * Decoder, which takes bits from a BitReader, rebuilds its two DecodeTables at the start of each
 * block and writes into the output buffer, which doubles as the dictionary. EncodeLh5 goes the
 * other way: MatchFinder proposes matches, Encoder gathers them as symbols and, when a block is
 * full or the data ends, derives code lengths from their counts and sends tables and codes through
 * BitWriter. Both sides must number codes alike from the same lengths, so a change to one needs
 * its mirror in the other.
 */
#include "platform/lha_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <queue>
#include <vector>

namespace mirn::lha {
namespace {

constexpr int kNC = 256 + 256 - 3 + 2;  // literals and match lengths 3..256
constexpr int kCBit = 9;
// Symbols 0 to 2 stand for one or more zero lengths, symbols 3 to 18 for the lengths 1 to 16.
constexpr int kNT = 19;                   // code-length alphabet
constexpr int kTBit = 5;
constexpr int kMaxNP = 17;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kMaxCodeLength = 16;

struct MethodParams {
  int dictBits;
  int np;
  int pbit;
};

// Position symbol j reaches distances up to 2^j, so np = 14 covers 8192 and np = 17 covers 65536.
// pbit is the width of the count in front of the position lengths and must hold np itself, which
// is why 16 and 17 need five bits. Other methods, Stored included, return false and leave p
// untouched.
bool ParamsOf(Method m, MethodParams& p) {
  switch (m) {
    case Method::Lh4: p = {12, 14, 4}; return true;
    case Method::Lh5: p = {13, 14, 4}; return true;
    case Method::Lh6: p = {15, 16, 5}; return true;
    case Method::Lh7: p = {16, 17, 5}; return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- reading

// Bits most significant first. Past the end of the data it reads zeros;
// Overrun() tells whether any of those were taken.
class BitReader {
 public:
  // The reader keeps pointers into in, so the packed bytes must outlive it. Empty input is
  // allowed: the first refill supplies 64 zero bits, and Overrun() turns true once one is taken.
  explicit BitReader(std::span<const std::uint8_t> in) : p_(in.data()), end_(in.data() + in.size()) { Refill(); }

  // At least 56 bits in hand afterwards: enough for a whole match (code,
  // position code and position bits take at most 16 + 16 + 15).
  void Refill() {
    // The shift below needs bits_ under 64. Only the byte loop can fill the buffer to 64, and from
    // then on fewer than eight bytes are left, so this branch is not entered again.
    if (end_ - p_ >= 8) {
      std::uint64_t v;
      std::memcpy(&v, p_, 8);
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      // Bits below the count repeat the stream's next bits, so OR-ing them again is harmless.
      buf_ |= v >> bits_;
      // Only whole bytes are counted: with 20 bits in hand p_ moves (63 - 20) >> 3 = 5 bytes, and
      // 20 | 56 gives 60 = 20 + 40.
      p_ += (63 - bits_) >> 3;
      bits_ |= 56;
      return;
    }
    // Near the end, bytes go in one at a time just below the bits held. A missing byte is fed as
    // zero and counted, which lets the decoding loop run without an end check per symbol.
    while (bits_ <= 56) {
      std::uint64_t b = 0;
      if (p_ < end_) b = *p_++;
      else ++beyond_;
      buf_ |= b << (56 - bits_);
      bits_ += 8;
    }
  }

  // Without a refill: the caller made sure of the bits.
  std::uint32_t Peek16Unchecked() const { return static_cast<std::uint32_t>(buf_ >> 48); }
  void SkipUnchecked(int n) {
    buf_ <<= n;
    bits_ -= n;
  }
  std::uint32_t GetUnchecked(int n) {
    // A shift by 64 would be undefined. Run depends on this exit for position symbol 1, which has
    // no extra bits.
    if (n == 0) return 0;
    auto v = static_cast<std::uint32_t>(buf_ >> (64 - n));
    SkipUnchecked(n);
    return v;
  }

  std::uint32_t Peek16() {
    if (bits_ < 16) Refill();
    return Peek16Unchecked();
  }
  void Skip(int n) {
    if (bits_ < n) Refill();
    SkipUnchecked(n);
  }
  std::uint32_t Get(int n) {
    if (bits_ < n) Refill();
    return GetUnchecked(n);
  }
  // True once more bits were taken than the data holds.
  bool Overrun() const { return beyond_ * 8 > static_cast<std::uint64_t>(bits_); }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::uint64_t buf_ = 0;
  int bits_ = 0;
  std::uint64_t beyond_ = 0;  // zero bytes fed after the end
};

// A canonical Huffman code read through the next 16 bits. Codes up to
// rootBits long resolve in one lookup; longer ones go through a second table
// under their first rootBits. Entry: symbol << 16 | length, or for a link
// to a second table: offset << 16 | kLink | its index bits << 8.
class DecodeTable {
 public:
  // rootBits may not exceed kMaxRootBits, for which Build sizes its prefix array. The table holds
  // nothing until Build or SetSingle has run.
  explicit DecodeTable(int rootBits) : root_(rootBits) {}

  // The length part of these entries is 0, so decoding returns the symbol and takes no bits.
  void SetSingle(int symbol) { lut_.assign(std::size_t{1} << root_, static_cast<std::uint32_t>(symbol) << 16); }

  // False when the lengths do not make a complete code.
  bool Build(const std::uint8_t* lens, int n) {
    std::array<std::uint32_t, kMaxCodeLength + 1> count{};
    for (int i = 0; i < n; ++i) {
      if (lens[i] > kMaxCodeLength) return false;
      count[lens[i]]++;
    }
    // Codes as 16-bit left-aligned values, shorter ones first, then by symbol.
    std::array<std::uint32_t, kMaxCodeLength + 1> next{};
    std::uint32_t total = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      next[static_cast<std::size_t>(len)] = total;
      total += count[static_cast<std::size_t>(len)] << (16 - len);
    }
    // Lengths 1, 2, 2 add up to 32768 + 16384 + 16384 = 65536. A smaller sum leaves bit patterns
    // without a symbol, a larger one makes codes collide; a table of zeros alone fails too.
    if (total != (1u << 16)) return false;

    const std::uint32_t rootSize = 1u << root_;
    lut_.resize(rootSize);
    // Index bits of each second table: the longest code under its prefix.
    std::array<std::uint8_t, 1u << kMaxRootBits> subBits{};
    std::array<std::uint32_t, kMaxCodeLength + 1> at = next;
    for (int i = 0; i < n; ++i) {
      int len = lens[i];
      if (len <= root_) continue;
      std::uint32_t code = at[static_cast<std::size_t>(len)];
      at[static_cast<std::size_t>(len)] += 1u << (16 - len);
      auto& sb = subBits[code >> (16 - root_)];
      sb = std::max<std::uint8_t>(sb, static_cast<std::uint8_t>(len - root_));
    }
    std::uint32_t size = rootSize;
    // Second tables lie end to end behind the root. The links must be in place before the fill,
    // which reads them back to find its target.
    for (std::uint32_t prefix = 0; prefix < rootSize; ++prefix) {
      if (subBits[prefix] == 0) continue;
      lut_[prefix] = (size << 16) | kLink | (static_cast<std::uint32_t>(subBits[prefix]) << 8);
      size += 1u << subBits[prefix];
    }
    lut_.resize(size);

    at = next;
    for (int i = 0; i < n; ++i) {
      int len = lens[i];
      if (len == 0) continue;
      std::uint32_t code = at[static_cast<std::size_t>(len)];
      at[static_cast<std::size_t>(len)] += 1u << (16 - len);
      const std::uint32_t entry = (static_cast<std::uint32_t>(i) << 16) | static_cast<std::uint32_t>(len);
      std::uint32_t from = 0;
      std::uint32_t width = 0;
      // A short code owns every slot that begins with it: with root_ = 8, a 3-bit code fills 1 <<
      // 5 = 32 slots.
      if (len <= root_) {
        from = code >> (16 - root_);
        width = 1u << (root_ - len);
      } else {
        std::uint32_t link = lut_[code >> (16 - root_)];
        int sb = static_cast<int>((link >> 8) & 0x1F);
        // Drops the root bits and indexes with the next sb bits. With root_ = 8, a 10-bit code in
        // a 3-bit second table fills 1 << (3 - 2) = 2 slots.
        from = (link >> 16) + (((code << root_) & 0xFFFFu) >> (16 - sb));
        width = 1u << (sb - (len - root_));
      }
      std::fill_n(lut_.begin() + from, width, entry);
    }
    return true;
  }

  // Needs 16 bits in hand.
  int DecodeUnchecked(BitReader& br) const {
    std::uint32_t bits = br.Peek16Unchecked();
    std::uint32_t e = lut_[bits >> (16 - root_)];
    // A length is at most 16 and never reaches bit 7, so this bit tells a link from a symbol.
    if (e & kLink) {
      int sb = static_cast<int>((e >> 8) & 0x1F);
      e = lut_[(e >> 16) + (((bits << root_) & 0xFFFFu) >> (16 - sb))];
    }
    // The stored length is that of the whole code, root bits included, so one skip serves both
    // kinds of entry.
    br.SkipUnchecked(static_cast<int>(e & 0x1F));
    return static_cast<int>(e >> 16);
  }
  int Decode(BitReader& br) const {
    br.Peek16();
    return DecodeUnchecked(br);
  }

  static constexpr int kMaxRootBits = 12;

 private:
  static constexpr std::uint32_t kLink = 0x80;
  int root_;
  std::vector<std::uint32_t> lut_;
};

class Decoder {
 public:
  Decoder(const MethodParams& p, std::span<const std::uint8_t> in) : p_(p), br_(in) {}

  // Produces size bytes or an error. A block opens with its symbol count and three tables; after
  // them each symbol is a literal, or a match length followed by its position code. On an error
  // out keeps its full size with whatever was decoded so far.
  Result Run(std::uint64_t size, Bytes& out) {
    out.resize(static_cast<std::size_t>(size));
    std::uint8_t* const o = out.data();
    const std::size_t n = out.size();
    std::size_t pos = 0;
    std::uint32_t blockLeft = 0;
    while (pos < n) {
      if (blockLeft == 0) {
        // Checked per block, not per symbol: a stream that runs dry inside a block decodes at most
        // 65535 symbols before this stops it.
        if (br_.Overrun()) return kErrorHuffmanCode;
        blockLeft = br_.Get(16);
        if (blockLeft == 0) return kErrorHuffmanCode;
        // The order counts: ReadCLen decodes with the code-length code in pt_, which the last call
        // replaces with the position code.
        if (!ReadPtLen(kNT, kTBit, 3) || !ReadCLen() || !ReadPtLen(p_.np, p_.pbit, -1))
          return kErrorHuffmanCode;
      }
      --blockLeft;
      // One refill covers a whole match, so the reads below go unchecked.
      br_.Refill();
      int c = c_.DecodeUnchecked(br_);
      if (c < 256) {
        o[pos++] = static_cast<std::uint8_t>(c);
        continue;
      }
      std::size_t len = static_cast<std::size_t>(c - 256 + kMinMatch);
      int j = pt_.DecodeUnchecked(br_);
      std::size_t dist = 1;
      // j is the bit length of the distance less one, whose top bit is implied. j = 4 with extra
      // bits 011 gives 1 + 8 + 3 = 12.
      if (j != 0) dist += (std::size_t{1} << (j - 1)) + br_.GetUnchecked(j - 1);
      // The last match may reach past the wanted size; cutting it keeps the copies inside out.
      len = std::min(len, n - pos);
      std::uint8_t* d = o + pos;
      if (dist <= pos) {
        const std::uint8_t* s = d - dist;
        // The word copy can write up to seven bytes beyond the match, hence the spare room; later
        // symbols overwrite them.
        if (dist >= 8 && pos + len + 8 <= n) {
          // Eight at a time: each word's source was written before it is read.
          for (std::size_t k = 0; k < len; k += 8) std::memcpy(d + k, s + k, 8);
        } else if (dist == 1) {
          std::memset(d, *s, len);
        } else {
          // Going byte by byte lets a match read what it has just written: dist 3 after abc with
          // len 7 gives abcabca.
          for (std::size_t k = 0; k < len; ++k) d[k] = s[k];
        }
      } else {
        // Before the first byte the dictionary holds blanks.
        for (std::size_t k = 0; k < len; ++k) {
          // With pos 2, dist 5 and len 4 this writes three blanks and then o[0].
          std::size_t at = pos + k;
          d[k] = at >= dist ? o[at - dist] : 0x20;
        }
      }
      pos += len;
    }
    // No further block start checks the last block, so a stream that ran dry there is caught here.
    return br_.Overrun() ? kErrorHuffmanCode : kOk;
  }

 private:
  // Code lengths of the code-length alphabet (nn = kNT) or of the positions
  // (nn = np); special = 3 reads a 2-bit run of zeros after the third length.
  bool ReadPtLen(int nn, int nbit, int special) {
    std::array<std::uint8_t, 32> lens{};
    int n = static_cast<int>(br_.Get(nbit));
    // A count of zero announces a single symbol with a zero-bit code; its number follows.
    if (n == 0) {
      int c = static_cast<int>(br_.Get(nbit));
      if (c >= nn) return false;
      pt_.SetSingle(c);
      return true;
    }
    if (n > nn) return false;
    int i = 0;
    while (i < n) {
      std::uint32_t bits = br_.Peek16();
      // Lengths up to 6 take three bits. From 7 on, 111 is followed by a 1 for each further step
      // and a closing 0: 11110 is 8 and takes 8 - 3 = 5 bits. Length 16 takes 13, so one peek is
      // enough.
      int c = static_cast<int>(bits >> 13);
      if (c == 7) {
        std::uint32_t mask = 1u << 12;
        while (bits & mask) {
          mask >>= 1;
          if (++c > kMaxCodeLength) return false;
        }
        br_.Skip(c - 3);
      } else {
        br_.Skip(3);
      }
      lens[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(c);
      if (i == special) {
        // The run may pass n but not nn. Build gets all nn lengths, so entries skipped or never
        // read count as unused.
        int k = static_cast<int>(br_.Get(2));
        while (k-- > 0 && i < nn) lens[static_cast<std::size_t>(i++)] = 0;
      }
    }
    return pt_.Build(lens.data(), nn);
  }

  // Reads the literal and match-length code, itself coded with pt_. Symbol 0 is one zero, 1 a run
  // of 3 to 18, 2 a run of 20 or more, and a symbol c from 3 up is the length c - 2.
  bool ReadCLen() {
    std::array<std::uint8_t, kNC> lens{};
    int n = static_cast<int>(br_.Get(kCBit));
    if (n == 0) {
      int c = static_cast<int>(br_.Get(kCBit));
      if (c >= kNC) return false;
      c_.SetSingle(c);
      return true;
    }
    if (n > kNC) return false;
    int i = 0;
    while (i < n) {
      int c = pt_.Decode(br_);
      if (c <= 2) {
        int count = c == 0 ? 1 : c == 1 ? static_cast<int>(br_.Get(4)) + 3
                                        : static_cast<int>(br_.Get(kCBit)) + 20;
        // Checked for the run as a whole before writing, since a 9-bit count can reach far past
        // lens.
        if (i + count > kNC) return false;
        for (int k = 0; k < count; ++k) lens[static_cast<std::size_t>(i++)] = 0;
      } else {
        lens[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(c - 2);
      }
    }
    return c_.Build(lens.data(), kNC);
  }

  MethodParams p_;
  BitReader br_;
  DecodeTable c_{12};
  DecodeTable pt_{8};  // the code-length code, then the position code of the block
};

// ---------------------------------------------------------------- writing

class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  // Appends the low n bits of v, highest first; n must stay below 32 for the mask. Fewer than
  // eight bits wait between calls. Older bits above them may stay in buf_, as the cast to a byte
  // drops them.
  void Put(int n, std::uint32_t v) {
    if (n == 0) return;
    buf_ = (buf_ << n) | (v & ((1u << n) - 1));
    bits_ += n;
    while (bits_ >= 8) {
      bits_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(buf_ >> bits_));
    }
  }
  // Fills the last byte with zeros on the right: a leftover 101 becomes 10100000. Bits put after
  // this start a new byte, so it belongs at the very end.
  void Flush() {
    if (bits_ > 0) out_.push_back(static_cast<std::uint8_t>(buf_ << (8 - bits_)));
    bits_ = 0;
  }

 private:
  Bytes& out_;
  std::uint64_t buf_ = 0;
  int bits_ = 0;
};

// Huffman code lengths of at most kMaxCodeLength bits; returns the number of
// used symbols (0 or 1: no lengths are set).
int MakeLengths(const std::uint32_t* freqIn, int n, std::uint8_t* lens) {
  std::fill(lens, lens + n, 0);
  std::vector<std::uint32_t> freq(freqIn, freqIn + n);
  int used = 0;
  for (int i = 0; i < n; ++i)
    if (freq[static_cast<std::size_t>(i)]) ++used;
  if (used < 2) return used;
  for (;;) {
    // Nodes 0..n-1 are leaves; parents follow.
    std::vector<std::uint64_t> weight(freq.begin(), freq.end());
    std::vector<int> parent(static_cast<std::size_t>(n), -1);
    using Item = std::pair<std::uint64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (int i = 0; i < n; ++i)
      if (freq[static_cast<std::size_t>(i)]) heap.push({freq[static_cast<std::size_t>(i)], i});
    while (heap.size() > 1) {
      Item a = heap.top();
      heap.pop();
      Item b = heap.top();
      heap.pop();
      int node = static_cast<int>(weight.size());
      weight.push_back(a.first + b.first);
      parent.push_back(-1);
      parent[static_cast<std::size_t>(a.second)] = node;
      parent[static_cast<std::size_t>(b.second)] = node;
      heap.push({a.first + b.first, node});
    }
    // Depths: parents are numbered after their children.
    std::vector<int> depth(parent.size(), 0);
    // Starting just below the root, each parent already has its depth. Unused leaves have no
    // parent and stay at 0.
    for (int i = static_cast<int>(parent.size()) - 2; i >= 0; --i) {
      int p = parent[static_cast<std::size_t>(i)];
      if (p >= 0) depth[static_cast<std::size_t>(i)] = depth[static_cast<std::size_t>(p)] + 1;
    }
    int maxDepth = 0;
    for (int i = 0; i < n; ++i)
      if (freq[static_cast<std::size_t>(i)]) maxDepth = std::max(maxDepth, depth[static_cast<std::size_t>(i)]);
    if (maxDepth <= kMaxCodeLength) {
      for (int i = 0; i < n; ++i)
        if (freq[static_cast<std::size_t>(i)])
          lens[i] = static_cast<std::uint8_t>(depth[static_cast<std::size_t>(i)]);
      return used;
    }
    // Rounding up keeps used symbols in use: 1 stays 1, 5 becomes 3.
    for (auto& f : freq)
      if (f) f = (f + 1) / 2;
  }
}

// Numbers codes in the order DecodeTable::Build does, but right-aligned for Put: lengths 1, 2, 2
// give 0, 10 and 11. Entries of unused symbols are not written.
void MakeCodes(const std::uint8_t* lens, int n, std::uint16_t* codes) {
  std::array<std::uint32_t, kMaxCodeLength + 2> count{};
  for (int i = 0; i < n; ++i) count[lens[i]]++;
  // Counting unused symbols would push up the first code of each length.
  count[0] = 0;
  std::array<std::uint32_t, kMaxCodeLength + 2> next{};
  std::uint32_t code = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    code = (code + count[len - 1]) << 1;
    next[len] = code;
  }
  for (int i = 0; i < n; ++i)
    if (lens[i]) codes[i] = static_cast<std::uint16_t>(next[lens[i]]++);
}

// The bit length of p: 0 gives 0, 1 gives 1, 2 and 3 give 2, 8191 gives 13.
int PositionSymbol(std::uint32_t p) {
  int j = 0;
  while (p) {
    ++j;
    p >>= 1;
  }
  return j;
}

// c_ and p_ run in parallel; a literal puts a 0 in p_ that is never read. Finish must come last,
// or the open block and the final bits are lost.
class Encoder {
 public:
  explicit Encoder(Bytes& out) : bw_(out) {}

  void Literal(std::uint8_t b) { Push(b, 0); }
  // Expects len in 3..256 and dist in 1..8192. Length 3 becomes symbol 256, and 8192 less one
  // still fits in 13 bits, the highest position symbol there is.
  void Match(int len, std::uint32_t dist) {
    Push(static_cast<std::uint16_t>(256 + len - kMinMatch), static_cast<std::uint16_t>(dist - 1));
  }
  void Finish() {
    FlushBlock();
    bw_.Flush();
  }

 private:
  // Must stay below 65536, as the block's count is written in 16 bits.
  static constexpr std::size_t kBlockSymbols = 32768;
  static constexpr int kNP = 14;
  static constexpr int kPBit = 4;

  void Push(std::uint16_t c, std::uint16_t p) {
    c_.push_back(c);
    p_.push_back(p);
    if (c_.size() >= kBlockSymbols) FlushBlock();
  }

  // Mirror of ReadPtLen. Trailing zero lengths are left out. From 7 on a length is written as ones
  // closed by a zero: 8 gives (1 << 5) - 2 = 11110.
  void WritePtLen(const std::uint8_t* lens, int n, int nbit, int special) {
    while (n > 0 && lens[n - 1] == 0) --n;
    bw_.Put(nbit, static_cast<std::uint32_t>(n));
    int i = 0;
    while (i < n) {
      int k = lens[i++];
      if (k <= 6) bw_.Put(3, static_cast<std::uint32_t>(k));
      else bw_.Put(k - 3, (1u << (k - 3)) - 2);
      // The decoder expects this 2-bit field whenever it reaches the third length, so it is
      // written even when no zeros follow.
      if (i == special) {
        while (i < 6 && lens[i] == 0) ++i;
        bw_.Put(2, static_cast<std::uint32_t>((i - 3) & 3));
      }
    }
  }

  // Runs of zero lengths in the C table, as the code-length alphabet codes them.
  template <typename Emit>
  static void ScanCLen(const std::uint8_t* lens, int n, Emit emit) {
    int i = 0;
    while (i < n) {
      int k = lens[i++];
      if (k == 0) {
        int count = 1;
        while (i < n && lens[i] == 0) {
          ++i;
          ++count;
        }
        if (count <= 2) {
          for (int q = 0; q < count; ++q) emit(0, 0, 0);
        } else if (count <= 18) {
          emit(1, 4, count - 3);
        } else if (count == 19) {
          // Nineteen falls between the two run codes, so it goes out as one zero and a run of 3 +
          // 15 = 18.
          emit(0, 0, 0);
          emit(1, 4, 15);
        } else {
          emit(2, kCBit, count - 20);
        }
      } else {
        emit(k + 2, 0, 0);
      }
    }
  }

  // Writes one block in the order Run reads it. A table with one used symbol takes the short form
  // and keeps length 0, so Put writes nothing for that symbol later. With nothing gathered no
  // block is written, as the decoder refuses a count of 0.
  void FlushBlock() {
    if (c_.empty()) return;
    std::array<std::uint32_t, kNC> cFreq{};
    std::array<std::uint32_t, kNP> pFreq{};
    for (std::size_t i = 0; i < c_.size(); ++i) {
      cFreq[c_[i]]++;
      if (c_[i] >= 256) pFreq[static_cast<std::size_t>(PositionSymbol(p_[i]))]++;
    }
    std::array<std::uint8_t, kNC> cLen{};
    std::array<std::uint16_t, kNC> cCode{};
    std::array<std::uint8_t, kNP> pLen{};
    std::array<std::uint16_t, kNP> pCode{};
    int cUsed = MakeLengths(cFreq.data(), kNC, cLen.data());
    int pUsed = MakeLengths(pFreq.data(), kNP, pLen.data());

    bw_.Put(16, static_cast<std::uint32_t>(c_.size()));
    // The decoder reads a code-length table here but does not use it, so it gets the shortest
    // form, naming symbol 0.
    if (cUsed == 1) {
      int sym = static_cast<int>(std::find_if(cFreq.begin(), cFreq.end(), [](auto f) { return f != 0; }) -
                                 cFreq.begin());
      bw_.Put(kTBit, 0);
      bw_.Put(kTBit, 0);
      bw_.Put(kCBit, 0);
      bw_.Put(kCBit, static_cast<std::uint32_t>(sym));
    } else {
      MakeCodes(cLen.data(), kNC, cCode.data());
      int n = kNC;
      while (n > 0 && cLen[static_cast<std::size_t>(n - 1)] == 0) --n;
      std::array<std::uint32_t, kNT> tFreq{};
      ScanCLen(cLen.data(), n, [&](int sym, int, int) { tFreq[static_cast<std::size_t>(sym)]++; });
      std::array<std::uint8_t, kNT> tLen{};
      std::array<std::uint16_t, kNT> tCode{};
      int tUsed = MakeLengths(tFreq.data(), kNT, tLen.data());
      if (tUsed == 1) {
        int sym = static_cast<int>(std::find_if(tFreq.begin(), tFreq.end(), [](auto f) { return f != 0; }) -
                                   tFreq.begin());
        bw_.Put(kTBit, 0);
        bw_.Put(kTBit, static_cast<std::uint32_t>(sym));
      } else {
        MakeCodes(tLen.data(), kNT, tCode.data());
        WritePtLen(tLen.data(), kNT, kTBit, 3);
      }
      bw_.Put(kCBit, static_cast<std::uint32_t>(n));
      ScanCLen(cLen.data(), n, [&](int sym, int extraBits, int extra) {
        auto s = static_cast<std::size_t>(sym);
        bw_.Put(tLen[s], tCode[s]);
        bw_.Put(extraBits, static_cast<std::uint32_t>(extra));
      });
    }
    // A block without matches still needs a position table, since the decoder reads one per block;
    // symbol 0 fills the place.
    if (pUsed <= 1) {
      int sym = 0;
      if (pUsed == 1)
        sym = static_cast<int>(std::find_if(pFreq.begin(), pFreq.end(), [](auto f) { return f != 0; }) -
                               pFreq.begin());
      bw_.Put(kPBit, 0);
      bw_.Put(kPBit, static_cast<std::uint32_t>(sym));
    } else {
      MakeCodes(pLen.data(), kNP, pCode.data());
      WritePtLen(pLen.data(), kNP, kPBit, -1);
    }
    for (std::size_t i = 0; i < c_.size(); ++i) {
      std::uint16_t c = c_[i];
      bw_.Put(cLen[c], cCode[c]);
      if (c >= 256) {
        int j = PositionSymbol(p_[i]);
        auto sj = static_cast<std::size_t>(j);
        bw_.Put(pLen[sj], pCode[sj]);
        // The top bit follows from j and is not sent: 11 is 1011, so j = 4 and 011 goes out.
        if (j > 1) bw_.Put(j - 1, p_[i] & ((1u << (j - 1)) - 1));
      }
    }
    c_.clear();
    p_.clear();
  }

  BitWriter bw_;
  std::vector<std::uint16_t> c_;
  std::vector<std::uint16_t> p_;
};

// Hash chains over recent positions: head_ holds the newest position of a hash and prev_, a ring
// indexed by position, the one before it; -1 ends a chain. Positions must be inserted in rising
// order, and Find must run before Insert at the same position, or it would match itself at
// distance 0.
class MatchFinder {
 public:
  static constexpr std::uint32_t kWindow = 8192;
  static constexpr int kHashBits = 15;
  static constexpr int kChainLimit = 96;

  explicit MatchFinder(std::span<const std::uint8_t> in)
      : in_(in), head_(1u << kHashBits, -1), prev_(kWindow, -1) {}

  void Insert(std::size_t pos) {
    if (pos + kMinMatch > in_.size()) return;
    std::uint32_t h = Hash(pos);
    prev_[pos & (kWindow - 1)] = head_[h];
    head_[h] = static_cast<std::int64_t>(pos);
  }

  // Longest earlier match at pos (length 0 when below kMinMatch).
  int Find(std::size_t pos, std::uint32_t& dist) const {
    std::size_t avail = in_.size() - pos;
    if (avail < static_cast<std::size_t>(kMinMatch)) return 0;
    int maxLen = static_cast<int>(std::min<std::size_t>(avail, kMaxMatch));
    const std::uint8_t* cur = in_.data() + pos;
    int best = kMinMatch - 1;
    std::int64_t cand = head_[Hash(pos)];
    int chain = kChainLimit;
    while (cand >= 0 && chain-- > 0) {
      std::size_t c = static_cast<std::size_t>(cand);
      // A distance of exactly 8192 can still be coded, so only larger ones end the search.
      if (pos - c > kWindow) break;
      const std::uint8_t* m = in_.data() + c;
      // A candidate that beats best must agree at offset best, so this drops losers before the
      // full comparison. best stays below maxLen here, which keeps the read in bounds.
      if (m[best] == cur[best] && m[0] == cur[0]) {
        int len = 0;
        while (len < maxLen && m[len] == cur[len]) ++len;
        // Candidates come nearest first, so of equal lengths the shortest distance stays.
        if (len > best) {
          best = len;
          dist = static_cast<std::uint32_t>(pos - c);
          if (len == maxLen) break;
        }
      }
      std::int64_t next = prev_[c & (kWindow - 1)];
      // Links must lead backwards; stopping at any other rules out an endless walk through a
      // reused slot.
      if (next >= cand) break;
      cand = next;
    }
    return best >= kMinMatch ? best : 0;
  }

 private:
  // Needs three bytes at pos. Different triples can share a value, so Find compares the bytes
  // themselves.
  std::uint32_t Hash(std::size_t pos) const {
    const std::uint8_t* p = in_.data() + pos;
    return ((static_cast<std::uint32_t>(p[0]) << 10) ^ (static_cast<std::uint32_t>(p[1]) << 5) ^ p[2]) &
           ((1u << kHashBits) - 1);
  }
  std::span<const std::uint8_t> in_;
  std::vector<std::int64_t> head_;
  std::vector<std::int64_t> prev_;
};

}  // namespace

// For stored data surplus packed bytes are ignored. The method is checked before the size, so an
// unknown one fails even with size 0, while a known one then succeeds without reading packed.
Result Decode(Method method, std::span<const std::uint8_t> packed, std::uint64_t originalSize,
              Bytes& out) {
  if (method == Method::Stored) {
    if (packed.size() < originalSize) return kErrorEof;
    out.assign(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(originalSize));
    return kOk;
  }
  MethodParams p{};
  if (!ParamsOf(method, p)) return kErrorMethod;
  if (originalSize == 0) {
    out.clear();
    return kOk;
  }
  Decoder d(p, packed);
  return d.Run(originalSize, out);
}

// A match of 3 to 31 bytes is held back while the next position is searched. If that gives a
// longer one, the held start becomes a literal and the new match is held instead. Length 4 at 10
// and 6 at 11 give a literal for 10 and, unless 12 does better, a match covering 11 to 16.
Bytes EncodeLh5(std::span<const std::uint8_t> data) {
  Bytes out;
  out.reserve(data.size() / 4 + 64);
  Encoder enc(out);
  MatchFinder mf(data);
  constexpr int kLazyLimit = 32;
  const std::size_t n = data.size();
  std::size_t pos = 0;
  bool pending = false;
  int pendLen = 0;
  std::uint32_t pendDist = 0;
  auto emitPending = [&](std::size_t start) {
    enc.Match(pendLen, pendDist);
    // The main loop has already inserted start and start + 1.
    for (std::size_t k = start + 2; k < start + static_cast<std::size_t>(pendLen); ++k) mf.Insert(k);
    pending = false;
    return start + static_cast<std::size_t>(pendLen);
  };
  while (pos < n) {
    std::uint32_t dist = 0;
    int len = mf.Find(pos, dist);
    mf.Insert(pos);
    if (pending) {
      if (len > pendLen) {
        enc.Literal(data[pos - 1]);
        pendLen = len;
        pendDist = dist;
        ++pos;
      } else {
        // The held match covers pos, so the one just found there is dropped and the search resumes
        // behind the held one.
        pos = emitPending(pos - 1);
      }
      continue;
    }
    if (len >= kLazyLimit) {
      enc.Match(len, dist);
      for (std::size_t k = pos + 1; k < pos + static_cast<std::size_t>(len); ++k) mf.Insert(k);
      pos += static_cast<std::size_t>(len);
    } else if (len >= kMinMatch) {
      pending = true;
      pendLen = len;
      pendDist = dist;
      ++pos;
    } else {
      enc.Literal(data[pos]);
      ++pos;
    }
  }
  if (pending) emitPending(pos - 1);
  enc.Finish();
  return out;
}

namespace {

// Row k gives the CRC change of a byte followed by k zero bytes, so eight
// bytes are folded in with eight independent lookups.
using CrcTables = std::array<std::array<std::uint16_t, 256>, 8>;

// Row 0 is the byte table of the reflected polynomial 0xA001, with 0xC0C1 at index 1. Each further
// row passes the one before it through one more zero byte.
constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i;
    for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
    t[0][i] = static_cast<std::uint16_t>(r);
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t i = 0; i < 256; ++i)
      t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

}  // namespace

// crc is the value so far, so data can come in pieces, each call taking the result of the one
// before.
std::uint16_t Crc16(std::span<const std::uint8_t> data, std::uint16_t crc) {
  const auto& t = kCrcTables;
  const std::uint8_t* p = data.data();
  std::size_t n = data.size();
  for (; n >= 8; n -= 8, p += 8) {
    // The running value mixes with the first two bytes only. The first has seven bytes behind it
    // and uses row 7, the last uses row 0.
    const unsigned lo = (p[0] ^ crc) & 0xFFu;
    const unsigned hi = (p[1] ^ (crc >> 8)) & 0xFFu;
    crc = static_cast<std::uint16_t>(t[7][lo] ^ t[6][hi] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
                                     t[1][p[6]] ^ t[0][p[7]]);
  }
  for (; n > 0; --n, ++p) crc = static_cast<std::uint16_t>((crc >> 8) ^ t[0][(crc ^ *p) & 0xFF]);
  return crc;
}

}  // namespace mirn::lha
