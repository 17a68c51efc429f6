/*
 * Turns the bytes of a phone picture file back into bitmaps, throwing std::runtime_error on a
 * mismatch. Each public decoder checks the file's length before it indexes the header, fills the
 * PhonePicture fields, and then hands over to DecodeFrames with the header's size as offset.
 * DecodeFrames relies on packingMode, headerWidth, height and frameCount being set by then; it
 * derives rowWidth and adds the frames.
 */
#include "phone_picture_decoder.h"

#include <stdexcept>

namespace vestrin::testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixels a group and bits a pixel of a packing mode.
int GroupPixels(int mode) { return mode == 3 ? 8 : 4; }
// A group always fills whole bytes: 4 pixels of 6 bits make 3 bytes, 4 of 2 bits make 1, and 8 of
// 1 bit make 1.
int BitsPerPixel(int mode) { return mode == 1 ? 6 : mode == 2 ? 2 : 1; }

// The colour that a code stands for.
TColor ColorOfCode(unsigned code, int mode) {
  switch (mode) {
    case 1: {  // red in bits 5-4, green 3-2, blue 1-0; levels 0, 0x55, 0xAA, 0xFF
      // Spreads 0 to 3 over the full range, as 3 * 85 = 255; code 48 (110000) is pure red.
      const auto level = [](unsigned v) { return static_cast<std::uint8_t>(v * 85); };
      return RGB(level((code >> 4) & 3), level((code >> 2) & 3), level(code & 3));
    }
    case 2: {
      constexpr TColor kGreys[4] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF};
      return kGreys[code & 3];
    }
    default:  // 0 white, 1 black
      return code == 0 ? clWhite : clBlack;
  }
}

// Reads the frames after `offset`: frameCount frames of rowWidth × height
// codes, most significant bits first, with nothing between them and nothing
// after the last.
void DecodeFrames(const Bytes& file, std::size_t offset, PhonePicture& p) {
  const int group = GroupPixels(p.packingMode);
  // Rounds up to a whole group: width 13 in mode 3 gives (13 + 7) / 8 * 8 = 16.
  p.rowWidth = (p.headerWidth + group - 1) / group * group;
  const int bits = BitsPerPixel(p.packingMode);
  const std::size_t frameBits =
      static_cast<std::size_t>(p.rowWidth) * static_cast<std::size_t>(p.height) * static_cast<std::size_t>(bits);
  // Divides without remainder, because rowWidth is a multiple of the group.
  const std::size_t frameBytes = frameBits / 8;
  const std::size_t expected = offset + frameBytes * static_cast<std::size_t>(p.frameCount);
  // Checked before any pixel is read, so readBits stays inside the file; surplus bytes fail as
  // well.
  if (file.size() != expected) {
    throw std::runtime_error("file has " + std::to_string(file.size()) + " bytes, header announces " +
                             std::to_string(expected));
  }
  // Runs on through rows and frames without a reset, since neither starts with padding.
  std::size_t bitPos = offset * 8;
  const auto readBits = [&](int n) {
    unsigned v = 0;
    for (int i = 0; i < n; ++i, ++bitPos) {
      const unsigned byte = file[bitPos / 8];
      v = (v << 1) | ((byte >> (7 - bitPos % 8)) & 1u);
    }
    return v;
  };
  for (int f = 0; f < p.frameCount; ++f) {
    TBitmap frame(p.rowWidth, p.height);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.rowWidth; ++x) frame.Canvas().SetPixel(x, y, ColorOfCode(readBits(bits), p.packingMode));
    }
    p.frames.push_back(std::move(frame));
  }
}

void Require(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error(what);
}

}  // namespace

PhonePicture DecodeEmsM(const Bytes& file) {
  Require(file.size() >= 3, "shorter than the 3-byte header");
  PhonePicture p;
  Require(file[0] >= 2 && file[0] <= 4, "unknown picture type " + std::to_string(file[0]));
  // Type 4 is mode 1, 3 is mode 2 and 2 is mode 3.
  p.packingMode = 5 - file[0];
  p.headerWidth = file[1];
  p.height = file[2];
  p.frameCount = 1;
  DecodeFrames(file, 3, p);
  return p;
}

PhonePicture DecodeEmaM(const Bytes& file) {
  Require(file.size() >= 5, "shorter than the 5-byte header");
  PhonePicture p;
  Require(file[0] >= 6 && file[0] <= 8, "unknown animation type " + std::to_string(file[0]));
  p.packingMode = 9 - file[0];
  p.headerWidth = file[1];
  p.height = file[2];
  p.frameCount = file[3];
  // One byte holds both values: 0xA3 gives 3 cycles and a pause of 10.
  p.cycles = file[4] & 0x0F;
  p.pause = file[4] >> 4;
  DecodeFrames(file, 5, p);
  return p;
}

PhonePicture DecodeEmsSe(const Bytes& file) {
  Require(file.size() >= 16, "shorter than the 16-byte header");
  const Bytes fixed = {'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00};
  Require(Bytes(file.begin(), file.begin() + 9) == fixed, "no \"EMSR 1\" signature");
  Require(file[14] == 0x80 && file[15] == 0x00, "bytes 14-15 are not 0x80 0x00");
  PhonePicture p;
  // This header has no type byte to derive the mode from, so it is fixed at 2 colours.
  p.packingMode = 3;
  p.headerWidth = file[9];
  p.height = file[10];
  p.frameCount = file[11];
  // Pause comes before cycles here, each with a whole byte, so a pause of 25 fits.
  p.pause = file[12];
  p.cycles = file[13];
  DecodeFrames(file, 16, p);
  return p;
}

}  // namespace vestrin::testing
