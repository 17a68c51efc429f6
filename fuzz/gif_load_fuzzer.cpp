// Fuzz target "gif_load": a GIF loaded from the input's bytes, then every
// frame asked for its bitmap.

#include <cstddef>
#include <cstdint>

#include "fuzz/hostile_input.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  vestrin::fuzz::LowerLimitsForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vestrin::fuzz::LoadAndDecode(data, size);
  return 0;
}
