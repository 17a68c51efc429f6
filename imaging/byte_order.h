#pragma once
// Little-endian integers in byte buffers (BMP headers and the like).

#include <cstdint>

namespace vestrin {

inline void PutLE16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLE32(std::uint8_t* p, std::uint32_t v) {
  PutLE16(p, v);
  PutLE16(p + 2, v >> 16);
}
inline std::uint32_t GetLE16(const std::uint8_t* p) { return p[0] | (std::uint32_t{p[1]} << 8); }
inline std::uint32_t GetLE32(const std::uint8_t* p) { return GetLE16(p) | (GetLE16(p + 2) << 16); }

}  // namespace vestrin
