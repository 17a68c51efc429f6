#include "gif/lzw_decoder.h"

#include <algorithm>
#include <cstring>

#include "imaging/byte_order.h"

namespace vestrin {

namespace {

constexpr std::uint32_t kNoCode = 0xFFFF;
constexpr std::uint32_t kMaxWidth = 12;
// Values one code may expand to before the decoding gives up: the longest
// string of a well-formed table is shorter, only a loop gets there.
constexpr std::size_t kMaxExpansion = 4096;

}  // namespace

struct LzwDecoder::State {
  // Code reader: `codes` holds totalBits / 8 bytes, followed by
  // kInputPadding readable ones. With a source, `codes` is the decoder's
  // input buffer, and `consumed` counts the bytes dropped from its front.
  const std::uint8_t* codes = nullptr;
  std::size_t totalBits = 0;
  std::size_t bitPos = 0;
  std::uint32_t width = 0;
  const CodeSource* source = nullptr;
  std::uint8_t* input = nullptr;
  std::size_t consumed = 0;
  // Table.
  std::uint32_t minWidth = 0;
  std::uint32_t clear = 0;
  std::uint32_t end = 0;
  std::uint32_t firstSlot = 0;
  std::uint32_t nextFree = 0;
  std::uint32_t capacity = 0;
  std::uint32_t highestSlot = 0;
  bool full = false;
  // Decoding.
  std::uint32_t code = kNoCode;  // read, not yet handled
  std::uint32_t previous = 0;
  std::uint8_t first = 0;
  bool afterClear = true;
  std::uint8_t mask = 0xFF;
  bool refuseOrdinary = false;
  // Output: `pos` counts the values of the whole output; the window holds
  // values windowStart.. at window[0]..
  std::size_t outCount = 0;
  std::size_t pos = 0;
  std::size_t nextReport = 0;
  std::uint8_t* window = nullptr;
  std::size_t windowStart = 0;
  std::size_t windowValues = 0;
  const Drain* drain = nullptr;

  // Moves the bytes not yet read to the front of the input buffer and fills
  // the rest from the source; false when the source gave nothing more.
  bool Refill() {
    if (source == nullptr) return false;
    const std::size_t held = totalBits / 8;
    const std::size_t from = bitPos >> 3;
    const std::size_t kept = held - from;
    std::memmove(input, input + from, kept);
    consumed += from;
    bitPos &= 7;
    std::size_t filled = kept;
    while (filled < kInputChunk) {
      const std::size_t got = (*source)(input + filled, kInputChunk - filled);
      if (got == 0) {
        source = nullptr;  // ended: not asked again
        break;
      }
      filled += got;
    }
    std::memset(input + filled, 0, kInputPadding);
    totalBits = filled * 8;
    return filled > kept;
  }

  // Whether `width` more bits can be read, refilling when needed.
  bool HasCode() { return bitPos + width <= totalBits || (Refill() && bitPos + width <= totalBits); }

  std::size_t BytesRead() const { return consumed + (bitPos + 7) / 8; }

  std::uint32_t NextCode() {
    if (!HasCode()) return kNoCode;
    const std::uint32_t raw = GetLE32(codes + (bitPos >> 3));
    const std::uint32_t result = (raw >> (bitPos & 7)) & ((1u << width) - 1);
    bitPos += width;
    return result;
  }

  void Reset() {
    highestSlot = std::max(highestSlot, nextFree);
    width = minWidth + 1;
    capacity = 1u << width;
    nextFree = firstSlot;
    full = false;
  }

  // Counts one more entry and widens the codes when the table reaches the
  // current capacity.
  void Grow() {
    ++nextFree;
    if (nextFree == capacity) {
      if (width < kMaxWidth) {
        ++width;
        capacity <<= 1;
      } else {
        full = true;
      }
    }
  }

  // Where the value at output position `at` goes.
  std::uint8_t* Out(std::size_t at) const { return window + (at - windowStart); }

  // The next position at which a step must stop: the end of the output, a
  // progress report or a full window.
  std::size_t Limit() const { return std::min({outCount, nextReport, windowStart + windowValues}); }

  // Offers the window's values to the drain and moves what it leaves to the
  // front. Strings are written whole, so every value before `pos` is final.
  void DrainWindow() {
    const std::size_t held = std::min(pos, outCount) - windowStart;
    if (drain == nullptr || held == 0) return;
    const std::size_t used = (*drain)(window, held);
    std::memmove(window, window + used, held - used);
    windowStart += used;
  }

  Result Finish(Stop stop) {
    DrainWindow();
    Result result;
    result.written = std::min(pos, outCount);
    result.stop = stop;
    result.bytesRead = BytesRead();
    return result;
  }

  // At the top of each step: true when the output is full; reports progress
  // when a step boundary was passed.
  bool OutputFull(std::size_t& limit, const Progress& progress) {
    if (pos < limit) return false;
    if (pos >= outCount) return true;
    if (pos - windowStart >= windowValues) DrainWindow();
    if (pos >= nextReport) {
      while (nextReport <= pos) nextReport += kProgressStep;
      if (progress) progress(BytesRead());
    }
    limit = Limit();
    return false;
  }
};

LzwDecoder::LzwDecoder() = default;

LzwDecoder::Result LzwDecoder::Decode(const Options& options, const std::uint8_t* codes, std::size_t codeBytes,
                                      std::uint8_t* out, std::size_t outCount, const Progress& progress) {
  // One window for the whole output, never drained.
  return DecodeThroughWindow(options, codes, codeBytes, out, std::max<std::size_t>(outCount, 1), outCount, {},
                             progress);
}

LzwDecoder::Result LzwDecoder::DecodeThroughWindow(const Options& options, const std::uint8_t* codes,
                                                   std::size_t codeBytes, std::uint8_t* window,
                                                   std::size_t windowValues, std::size_t outCount,
                                                   const Drain& drain, const Progress& progress) {
  State s;
  s.codes = codes;
  s.totalBits = codeBytes * 8;
  s.window = window;
  s.windowValues = std::max<std::size_t>(windowValues, 1);
  s.outCount = outCount;
  s.drain = drain ? &drain : nullptr;
  return Run(s, options, progress);
}

LzwDecoder::Result LzwDecoder::DecodeThroughWindow(const Options& options, const CodeSource& source,
                                                   std::uint8_t* window, std::size_t windowValues,
                                                   std::size_t outCount, const Drain& drain,
                                                   const Progress& progress) {
  State s;
  s.codes = input_;
  s.input = input_;
  s.source = &source;
  s.window = window;
  s.windowValues = std::max<std::size_t>(windowValues, 1);
  s.outCount = outCount;
  s.drain = drain ? &drain : nullptr;
  return Run(s, options, progress);
}

LzwDecoder::Result LzwDecoder::Run(State& s, const Options& options, const Progress& progress) {
  s.minWidth = static_cast<std::uint32_t>(kLzwCodeSizes.Clamp(options.minCodeSize));
  s.clear = 1u << s.minWidth;
  s.end = s.clear + 1;
  s.firstSlot = s.clear + 2;
  s.mask = options.valueMask;
  s.refuseOrdinary = options.refuseOrdinaryCodes;
  s.nextReport = kProgressStep;
  s.nextFree = s.firstSlot;
  s.Reset();

  // Entries left by the previous decoding must read as zero, as in a fresh
  // table.
  const auto dirty = static_cast<std::size_t>(dirtySlots_);
  std::memset(prefix_, 0, dirty * sizeof prefix_[0]);
  std::memset(suffix_, 0, dirty * sizeof suffix_[0]);
  for (std::uint32_t literal = 0; literal < s.clear; ++literal) {
    length_[literal] = 1;
    piece_[literal] = literal & s.mask;
    piecePrefix_[literal] = 0;
  }

  s.code = s.NextCode();
  // kLeadingCodeWithoutClear: the stream starts as if after a clear code.
  s.afterClear = true;
  const Result result = options.stepByStep ? DecodeStepByStep(s, progress) : DecodeFast(s, progress);
  dirtySlots_ = static_cast<int>(std::max(s.highestSlot, s.nextFree));
  return result;
}

LzwDecoder::Result LzwDecoder::DecodeFast(State& s, const Progress& progress) {
  std::size_t limit = s.Limit();
  for (;;) {
    if (!s.afterClear && !s.refuseOrdinary) DecodeOrdinaryCodes(s, limit);
    const std::uint32_t code = s.code;
    if (code == s.end) return s.Finish(Stop::kEndCode);
    if (s.OutputFull(limit, progress)) return s.Finish(Stop::kOutputFull);
    if (code == kNoCode) return s.Finish(Stop::kDataExhausted);
    if (code == s.clear) {
      // kRepeatedClear: the loop takes a following clear or end code as such.
      s.Reset();
      s.afterClear = true;
      s.code = s.NextCode();
      continue;
    }
    if (s.afterClear) {
      if (code >= s.clear) break;  // kAnyCodeAfterClear beyond the literals
      const auto value = static_cast<std::uint8_t>(code & s.mask);
      *s.Out(s.pos++) = value;
      s.previous = code;
      s.first = value;
      s.afterClear = false;
      s.code = s.NextCode();
      continue;
    }
    if (s.refuseOrdinary) return s.Finish(Stop::kOrdinaryCodeRefused);
    if (code > s.nextFree) break;  // kCodeBeyondNextFree
    // Otherwise a progress step or a full window was due; the ordinary codes
    // go on.
  }
  // The stream did something a well-formed one never does: the rest goes
  // value by value.
  return DecodeStepByStep(s, progress);
}

void LzwDecoder::DecodeOrdinaryCodes(State& s, std::size_t limit) {
  // The state lives in locals here: the output is written through a byte
  // pointer, which could alias the state's fields and would make the
  // compiler reload them after every store.
  const std::uint8_t* const codes = s.codes;
  std::size_t totalBits = s.totalBits;
  const std::uint32_t clear = s.clear;
  const std::uint32_t firstSlot = s.firstSlot;
  const std::uint8_t valueMask = s.mask;
  std::size_t bitPos = s.bitPos;
  std::uint32_t width = s.width;
  std::uint32_t codeMask = (1u << width) - 1;
  std::uint32_t nextFree = s.nextFree;
  std::uint32_t capacity = s.capacity;
  bool full = s.full;
  std::uint32_t previous = s.previous;
  std::uint8_t first = s.first;
  std::size_t pos = s.pos;
  std::uint32_t code = s.code;
  std::uint8_t* const window = s.window;
  const std::size_t windowStart = s.windowStart;

  while (pos < limit) {
    std::uint8_t* const dst = window + (pos - windowStart);
    std::size_t length;
    if (code < clear) {
      *dst = static_cast<std::uint8_t>(code & valueMask);
      length = 1;
    } else if (code >= firstSlot && code < nextFree) {
      length = length_[code];
      WriteString(dst, code, length);
    } else if (code == nextFree) {
      // The previous string followed by its own first value.
      const std::size_t previousLength = length_[previous];
      WriteString(dst, previous, previousLength);
      dst[previousLength] = first;
      length = previousLength + 1;
    } else {
      break;  // clear, end, no code left, or beyond the next free slot
    }
    const std::uint8_t value = *dst;
    if (!full) {
      const std::uint32_t slot = nextFree;
      prefix_[slot] = static_cast<std::uint16_t>(previous);
      suffix_[slot] = value;
      const std::uint32_t previousLength = length_[previous];
      length_[slot] = static_cast<std::uint16_t>(previousLength + 1);
      const std::uint32_t used = previousLength & 7;
      if (used != 0) {
        piece_[slot] = piece_[previous] | (std::uint64_t{value} << (8 * used));
        piecePrefix_[slot] = piecePrefix_[previous];
      } else {
        piece_[slot] = value;
        piecePrefix_[slot] = static_cast<std::uint16_t>(previous);
      }
      if (++nextFree == capacity) {
        if (width < kMaxWidth) {
          ++width;
          capacity <<= 1;
          codeMask = capacity - 1;
        } else {
          full = true;
        }
      }
    }
    pos += length;
    previous = code;
    first = value;
    if (bitPos + width > totalBits) [[unlikely]] {
      // The input buffer ran out: the source gives the next piece.
      s.bitPos = bitPos;
      s.width = width;
      if (!s.HasCode()) {
        code = kNoCode;
        break;
      }
      bitPos = s.bitPos;
      totalBits = s.totalBits;
    }
    code = (GetLE32(codes + (bitPos >> 3)) >> (bitPos & 7)) & codeMask;
    bitPos += width;
  }

  s.bitPos = bitPos;
  s.width = width;
  s.nextFree = nextFree;
  s.capacity = capacity;
  s.full = full;
  s.previous = previous;
  s.first = first;
  s.pos = pos;
  s.code = code;
}

void LzwDecoder::WriteString(std::uint8_t* dst, std::uint32_t code, std::size_t length) const {
  // The last piece holds 1..8 values; every piece before it exactly 8. The
  // 8-byte stores of a short last piece spill into bytes that later codes
  // (or the slack) overwrite.
  std::uint8_t* piece = dst + length - (((length - 1) & 7) + 1);
  PutLE64(piece, piece_[code]);
  code = piecePrefix_[code];
  while (piece > dst) {
    piece -= 8;
    PutLE64(piece, piece_[code]);
    code = piecePrefix_[code];
  }
}

LzwDecoder::Result LzwDecoder::DecodeStepByStep(State& s, const Progress& progress) {
  std::uint8_t stack[kMaxExpansion + 4];
  std::size_t limit = s.Limit();
  std::uint32_t code = s.code;
  const auto put = [&](std::uint8_t value) {
    if (s.pos < s.outCount) *s.Out(s.pos) = value;
    ++s.pos;
  };
  for (;;) {
    if (code == s.end) return s.Finish(Stop::kEndCode);
    if (s.OutputFull(limit, progress)) return s.Finish(Stop::kOutputFull);
    if (code == kNoCode) return s.Finish(Stop::kDataExhausted);
    if (code == s.clear) {
      s.Reset();
      s.afterClear = true;
      code = s.NextCode();
      continue;
    }
    if (s.afterClear) {
      const auto value = static_cast<std::uint8_t>(code & s.mask);
      put(value);
      s.previous = code;
      s.first = value;
      s.afterClear = false;
      code = s.NextCode();
      continue;
    }
    if (s.refuseOrdinary) return s.Finish(Stop::kOrdinaryCodeRefused);

    std::size_t depth = 0;
    std::uint32_t x = code;
    if (code >= s.nextFree) {
      stack[depth++] = s.first;
      x = s.previous;
    }
    while (x >= s.clear) {
      if (depth > kMaxExpansion) return s.Finish(Stop::kExpansionTooLong);
      stack[depth++] = suffix_[x];
      x = prefix_[x];
    }
    s.first = static_cast<std::uint8_t>(x & s.mask);
    stack[depth++] = s.first;
    while (depth > 0) put(stack[--depth]);
    if (!s.full) {
      prefix_[s.nextFree] = static_cast<std::uint16_t>(s.previous);
      suffix_[s.nextFree] = s.first;
      s.Grow();
    }
    s.previous = code;
    code = s.NextCode();
  }
}

}  // namespace vestrin
