// Fuzz target "picture_load": a file that is not known to be a GIF, opened
// by its content as the front ends open it (the phone readers), and the same
// bytes as a reply of the picture import program.

#include <cstddef>
#include <cstdint>

#include "fuzz/hostile_input.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  vestrin::fuzz::LowerLimitsForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vestrin::fuzz::ReadPictureInput(data, size);
  return 0;
}
