#pragma once
// The LZW encoding of a GIF picture: colour indices in, the image data of a
// GIF file out (the minimum code size byte, the codes in data sub-blocks of
// up to 255 bytes, the empty block that ends them).
//
// Codes are written least significant bit first, starting m + 1 bits wide
// for the literal width m and widening by one bit when the next free table
// slot reaches 2^width, up to 12 bits. Once the table holds 4096 entries the
// encoder goes on with the frozen table and watches what the codes cost: a
// clear code is sent when the recent codes cost clearly more bits a pixel
// than the frozen table gave when it was filled (the picture has changed
// character and a fresh table pays), so a picture whose early strings stay
// useful is not made to learn them again.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vestrin {

class LzwEncoder {
 public:
  LzwEncoder();

  // Appends the image data of `count` indices, each below 2^minCodeSize, to
  // `out`. minCodeSize is 2..8 (a smaller width is raised to 2).
  void Encode(const std::uint8_t* indices, std::size_t count, int minCodeSize, std::vector<std::uint8_t>& out);

  // The most bytes Encode appends for `count` indices, whatever they are.
  static std::int64_t SizeBound(std::int64_t count);

 private:
  static constexpr int kHashBits = 13;
  static constexpr std::size_t kHashSize = std::size_t{1} << kHashBits;

  // The dictionary: a string is its prefix code and the value that follows
  // it. A slot belongs to the current table when its stamp is the
  // current one, so a clear code costs no wiping of the table.
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint16_t> codes_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 0;
};

}  // namespace vestrin
