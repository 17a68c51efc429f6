#pragma once
// Light in linear units: what a screen adds up when it shows neighbouring
// pixels. The sRGB channel codes decoded once into a table, and back.

#include <array>

namespace vestrin {

// Full light in the table's units (1/65535).
inline constexpr int kFullLight = 65535;

// The linear light of each sRGB channel code, in 1/65535, made once.
const std::array<int, 256>& LinearLight();

// The channel code whose light is nearest to `light` (0 below, 255 above
// the table).
int CodeOfLight(int light);

}  // namespace vestrin
