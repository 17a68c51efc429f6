#pragma once
// What the fuzz targets do with one input, shared with the regression tests
// that replay the inputs the fuzzers found. Each routine runs the core on
// bytes from anywhere; bad input may only end in a vestrin::Error. Anything
// else (a crash, a sanitizer report, another exception, a broken invariant)
// is a fault: invariants that fail throw HarnessFailure, which no caller
// catches, so the fuzzer reports the input.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vestrin::fuzz {

// A broken invariant of the core (never a reaction to bad input).
class HarnessFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Lowers the core limits (imaging/limits.h) so that no input of a few
// megabytes can make one run take gigabytes or minutes. The product keeps
// the defaults; see fuzz/README.md for the values and why. With the
// environment variable VESTRIN_FUZZ_PROGRAM_LIMITS set it changes nothing,
// for measuring what inputs cost the program itself.
void LowerLimitsForFuzzing();

// Target "gif_load": loads a GIF from the bytes (tolerant, as the program
// does, then strict) and asks every frame for its bitmap.
void LoadAndDecode(const std::uint8_t* data, std::size_t size);

// Target "gif_export": loads the GIF, takes the settings from the last bytes
// of the input (ExportInputSettings), composes every frame with a kept replay
// and as regions, unpacks, and runs the export in every format into
// `folder`, an existing empty folder that is emptied again at the end.
void ComposeAndExport(const std::uint8_t* data, std::size_t size, const std::string& folder);

// Target "picture_load": the bytes as a file that is not known to be a GIF,
// read as the front ends open it (the format told by content, the phone
// readers), and as a reply of the picture import program. A read that fails
// leaves the document empty; a phone file that is read has the frames, size,
// timing and palette colours its header says.
void ReadPictureInput(const std::uint8_t* data, std::size_t size);

// Target "lzw": a bare LZW code stream (byte 0: bits 0-3 the literal width,
// bits 4-7 options; then the codes), decoded by the fast path and by the
// plain algorithm, which must agree, and into a short output, which must be
// a prefix of the full one.
void DecodeLzwStream(const std::uint8_t* data, std::size_t size);

}  // namespace vestrin::fuzz
