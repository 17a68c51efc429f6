// Fuzz target "lzw": the LZW decoder alone on a bare code stream. Byte 0 of
// the input is the literal width in its low four bits (as in the .giflzw
// files of the test corpus, which are seeds as they are) and options in its
// high four; the rest are the codes.

#include <cstddef>
#include <cstdint>

#include "fuzz/hostile_input.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  vestrin::fuzz::LowerLimitsForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vestrin::fuzz::DecodeLzwStream(data, size);
  return 0;
}
