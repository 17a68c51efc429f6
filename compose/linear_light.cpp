/*
 * Decodes sRGB channel codes to linear light through a table built on first use, and turns light
 * back into a code by binary search over that rising table.
 */
#include "compose/linear_light.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vestrin {

const std::array<int, 256>& LinearLight() {
  static const std::array<int, 256> table = [] {
    std::array<int, 256> t{};
    for (std::size_t code = 0; code < t.size(); ++code) {
      const double v = static_cast<double>(code) / 255.0;
      const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      t[code] = static_cast<int>(std::lround(linear * kFullLight));
    }
    return t;
  }();
  return table;
}

int CodeOfLight(int light) {
  const std::array<int, 256>& table = LinearLight();
  if (light <= 0) return 0;
  if (light >= kFullLight) return 255;
  const auto above = std::lower_bound(table.begin(), table.end(), light);
  const int code = static_cast<int>(above - table.begin());
  // On a tie the higher code wins: entries 1 and 2 hold 20 and 40, so light 29 gives 1 but 30
  // gives 2.
  return code > 0 && light - table[static_cast<std::size_t>(code - 1)] < *above - light ? code - 1 : code;
}

}  // namespace vestrin
