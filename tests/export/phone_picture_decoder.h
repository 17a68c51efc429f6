#pragma once
// A reader of the phone formats for the tests, written from the file layouts
// alone: header fields, then frames of packed pixel codes turned back into
// the colours they stand for.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

namespace vestrin::testing {

struct PhonePicture {
  int packingMode = 0;  // 1 (64 colours), 2 (4 greys), 3 (2 colours)
  int headerWidth = 0;  // as the header gives it
  int height = 0;
  int frameCount = 0;  // 1 for "EMS (M)"
  int cycles = 0;
  int pause = 0;
  int rowWidth = 0;             // header width rounded up to whole pixel groups
  std::vector<TBitmap> frames;  // rowWidth × height each
};

// Each fails with std::runtime_error naming what does not match: an unknown
// type byte or signature, or data that is not exactly the frames the header
// announces.
PhonePicture DecodeEmsM(const std::vector<std::uint8_t>& file);
PhonePicture DecodeEmaM(const std::vector<std::uint8_t>& file);
PhonePicture DecodeEmsSe(const std::vector<std::uint8_t>& file);

}  // namespace vestrin::testing
