#pragma once
// Little-endian integers in byte buffers: BMP headers, and the code bits the
// LZW decoder reads several bytes at a time.

#include <bit>
#include <cstdint>
#include <cstring>

namespace vestrin {

namespace byte_order_detail {

template <typename UInt>
constexpr UInt SwapBytes(UInt v) {
  if constexpr (sizeof(UInt) == 2) return static_cast<UInt>(__builtin_bswap16(v));
  if constexpr (sizeof(UInt) == 4) return static_cast<UInt>(__builtin_bswap32(v));
  if constexpr (sizeof(UInt) == 8) return static_cast<UInt>(__builtin_bswap64(v));
}

template <typename UInt>
inline UInt LoadLE(const std::uint8_t* p) {
  UInt v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = SwapBytes(v);
  return v;
}

template <typename UInt>
inline void StoreLE(std::uint8_t* p, UInt v) {
  if constexpr (std::endian::native == std::endian::big) v = SwapBytes(v);
  std::memcpy(p, &v, sizeof v);
}

}  // namespace byte_order_detail

// The low 16 or 32 bits of `v`, least significant byte first.
inline void PutLE16(std::uint8_t* p, std::uint32_t v) {
  byte_order_detail::StoreLE(p, static_cast<std::uint16_t>(v));
}
inline void PutLE32(std::uint8_t* p, std::uint32_t v) { byte_order_detail::StoreLE(p, v); }
inline void PutLE64(std::uint8_t* p, std::uint64_t v) { byte_order_detail::StoreLE(p, v); }

inline std::uint32_t GetLE16(const std::uint8_t* p) { return byte_order_detail::LoadLE<std::uint16_t>(p); }
inline std::uint32_t GetLE32(const std::uint8_t* p) { return byte_order_detail::LoadLE<std::uint32_t>(p); }

}  // namespace vestrin
