#pragma once
// The LZSS + static Huffman coding of LHA members (-lh4- to -lh7-).
#include <cstdint>
#include <span>

#include "platform/lha_format.h"
#include "platform/text.h"

namespace mirn::lha {

// Unpacks one member's data into out (originalSize bytes). kOk, or
// kErrorHuffmanCode for a broken code table or a stream that runs past its
// data, kErrorMethod for a method this reader does not know.
Result Decode(Method method, std::span<const std::uint8_t> packed, std::uint64_t originalSize,
              Bytes& out);

// Packs data with -lh5-: 8 KiB sliding dictionary, matches of 3 to 256
// bytes, a static Huffman code per block.
Bytes EncodeLh5(std::span<const std::uint8_t> data);

}  // namespace mirn::lha
