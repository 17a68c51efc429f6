#pragma once
// The LZW code streams of GIF pictures, apart from the GIF container: the
// caller hands in the bare code bytes (sub-block framing already removed),
// all at once or piece by piece through a CodeSource, and gets one value per
// pixel.
//
// Codes are read least significant bit first. With literal width m (the
// minimum code size), codes below 2^m are literals, 2^m is the clear code,
// 2^m + 1 the end code, and table entries start at 2^m + 2. Codes start
// m + 1 bits wide and widen by one bit each time the next free table slot
// reaches 2^width, up to 12 bits.
//
// Every deviation from a strict decoder is a named tolerance, and each one
// applies always:
//
// - kLeadingCodeWithoutClear: a stream that does not begin with a clear code
//   decodes as if it did: its first code is written as one value and adds no
//   table entry.
// - kRepeatedClear: a clear code right after a clear code is another clear
//   code, and an end code right after a clear code ends the stream.
// - kAnyCodeAfterClear: the code after a clear code is written as one value
//   (the code AND the value mask) whatever it is, and adds no entry.
// - kCodeBeyondNextFree: an ordinary code at or beyond the next free slot
//   decodes as the previous string followed by that string's first value,
//   without an error; the code itself, however large, then counts as the
//   previous code. Clear codes do not wipe the table, so such a code can
//   reach entries left from before a clear code.
// - kFullTableKeepsDecoding: once the table holds 4096 entries, codes stay 12
//   bits wide and keep being decoded against the frozen table until a clear
//   code.
// - kValueMask: every value written is ANDed with the value mask, so values
//   never exceed the colour table (literal 5 with mask 3 is written as 1).
// - kSurplusCodesIgnored: once the output is full, the rest of the stream is
//   ignored, a missing end code included.
//
// Damage that stops the decoding, reported in Result::stop:
// - kExpansionTooLong: expanding one code would take more than 4098 values
//   (only entries that point at each other in a loop, reached through
//   kCodeBeyondNextFree, can do that); nothing is written for that code.
// - kDataExhausted: the code bytes ran out before the end code while the
//   output still had room.
// - kOrdinaryCodeRefused: with Options::refuseOrdinaryCodes, the first code
//   that is neither clear, end, nor a code right after a clear code stops
//   the decoding unwritten (for streams whose literal width was damaged).
//
// Speed: each table entry keeps its string length and the last up to 8
// values of its string, and points at the entry whose string precedes those
// values; every earlier piece is then exactly 8 values long. A code's string
// is written backwards, 8 values per step, instead of one value per step
// through a stack. Once a stream does something a well-formed stream never
// does (a code beyond the next free slot, a code above the literals right
// after a clear code), the rest of that stream is decoded by the plain
// one-value-a-step algorithm over the same table, which gives the same values
// by definition.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vestrin {

// A range of minimum code sizes (literal widths), both ends included.
struct CodeSizeRange {
  int low;
  int high;
  constexpr bool Contains(int size) const { return size >= low && size <= high; }
  constexpr int Clamp(int size) const { return size < low ? low : (size > high ? high : size); }
};

// The minimum code sizes a GIF frame's data may give (kBadCodeSize names
// them). The decoder itself takes any width whose first codes fit in 12 bits.
inline constexpr CodeSizeRange kGifCodeSizes{2, 9};
inline constexpr CodeSizeRange kLzwCodeSizes{2, 11};
static_assert(kGifCodeSizes.low >= kLzwCodeSizes.low && kGifCodeSizes.high <= kLzwCodeSizes.high);

class LzwDecoder {
 public:
  // Readable bytes the caller must provide after the last code byte (any
  // value): codes are fetched 4 bytes at a time.
  static constexpr std::size_t kInputPadding = 8;
  // Writable bytes the caller must provide after the last output value:
  // whole strings and 8-value pieces are written past the end and dropped.
  static constexpr std::size_t kOutputSlack = 4096 + 16;
  // Output values between two progress calls.
  static constexpr std::size_t kProgressStep = 1 << 16;

  enum class Stop {
    kEndCode,              // the end code was reached
    kOutputFull,           // every output value was written
    kDataExhausted,        // damage: no code left, output not full
    kExpansionTooLong,     // damage: a code's string loops
    kOrdinaryCodeRefused,  // Options::refuseOrdinaryCodes stopped it
  };

  struct Options {
    int minCodeSize = 8;              // literal width, brought into kLzwCodeSizes
    std::uint8_t valueMask = 0xFF;    // ANDed into every value written
    bool refuseOrdinaryCodes = false; // only values right after clear codes
    bool stepByStep = false;          // one value a step from the start (for tests)
  };

  struct Result {
    std::size_t written = 0;  // values written, at most the output count
    Stop stop = Stop::kEndCode;
    std::size_t bytesRead = 0;  // code bytes used, rounded up
  };

  // Called every kProgressStep output values with the code bytes used.
  using Progress = std::function<void(std::size_t bytesRead)>;

  // Gives the code bytes piece by piece: copies up to `room` of the next
  // bytes into `buffer` and returns how many; 0 once the codes have ended.
  using CodeSource = std::function<std::size_t(std::uint8_t* buffer, std::size_t room)>;

  // Takes decoded values as they come: gets the next `count` values of the
  // output, in order, and returns how many of them it used; the others come
  // again, first, in the next call. Given a whole window of values or more,
  // it must use at least one.
  using Drain = std::function<std::size_t(const std::uint8_t* values, std::size_t count)>;

  LzwDecoder();

  // Decodes `codeBytes` bytes of codes into `out`, at most `outCount` values.
  // `codes` must be followed by kInputPadding readable bytes and `out` must
  // have room for outCount + kOutputSlack bytes. The bytes after the values
  // written may be overwritten up to that room.
  Result Decode(const Options& options, const std::uint8_t* codes, std::size_t codeBytes, std::uint8_t* out,
                std::size_t outCount, const Progress& progress = {});

  // Decodes as Decode() does, at most `outCount` values in all, through a
  // window that holds `windowValues` of them (at least 1): `window` must have
  // room for windowValues + kOutputSlack bytes. Whenever the window is full,
  // and once at the end, `drain` is offered the values it holds. Values left
  // unused at the end stay at the front of the window.
  Result DecodeThroughWindow(const Options& options, const std::uint8_t* codes, std::size_t codeBytes,
                             std::uint8_t* window, std::size_t windowValues, std::size_t outCount,
                             const Drain& drain, const Progress& progress = {});

  // Decodes as DecodeThroughWindow() does the codes that `source` gives, in
  // the order it gives them, as if they were one run of bytes: they are
  // taken in pieces of up to kInputChunk bytes into a buffer of the
  // decoder's own, so the whole run is never held at once.
  Result DecodeThroughWindow(const Options& options, const CodeSource& source, std::uint8_t* window,
                             std::size_t windowValues, std::size_t outCount, const Drain& drain,
                             const Progress& progress = {});

  // Code bytes taken from a CodeSource at a time, about.
  static constexpr std::size_t kInputChunk = 4096;

 private:
  struct State;
  Result Run(State& s, const Options& options, const Progress& progress);
  Result DecodeFast(State& s, const Progress& progress);
  Result DecodeStepByStep(State& s, const Progress& progress);
  // Writes the string of a code of the current table, `length` values.
  void WriteString(std::uint8_t* dst, std::uint32_t code, std::size_t length) const;
  // Decodes ordinary codes while they are ones a well-formed stream has and
  // the output has room before `limit`; leaves the first other code in s.code.
  void DecodeOrdinaryCodes(State& s, std::size_t limit);

  static constexpr int kMaxCodes = 4096;

  // The table as the plain algorithm sees it: entry k is the string of entry
  // prefix[k] followed by value suffix[k]. Cleared at the start of every
  // decoding, kept across clear codes.
  std::uint16_t prefix_[kMaxCodes];
  std::uint8_t suffix_[kMaxCodes];
  // The same table for the fast path (valid for literals and entries made
  // since the last clear code): string length, last piece of up to 8 values,
  // and the entry whose string precedes that piece.
  std::uint16_t length_[kMaxCodes];
  std::uint16_t piecePrefix_[kMaxCodes];
  std::uint64_t piece_[kMaxCodes];
  // Highest slot the previous decoding may have written (for the clearing).
  int dirtySlots_ = kMaxCodes;
  // Code bytes taken from a CodeSource and not yet decoded, then the padding.
  std::uint8_t input_[kInputChunk + kInputPadding];
};

}  // namespace vestrin
