#include "compose/blue_noise.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace vestrin {

namespace {

// The pattern and the energy each place gets from the set places: the sum
// of a Gaussian of the torus distance to each of them.
class Field {
 public:
  explicit Field(int side)
      : side_(side),
        set_(static_cast<std::size_t>(side * side), false),
        energy_(static_cast<std::size_t>(side * side), 0.0),
        kernel_(static_cast<std::size_t>(side * side)) {
    constexpr double kSigma = 1.5;
    for (int dy = 0; dy < side; ++dy) {
      for (int dx = 0; dx < side; ++dx) {
        const int ty = std::min(dy, side - dy);
        const int tx = std::min(dx, side - dx);
        kernel_[static_cast<std::size_t>(dy * side + dx)] = std::exp(-(tx * tx + ty * ty) / (2 * kSigma * kSigma));
      }
    }
  }

  std::size_t Size() const { return set_.size(); }
  bool IsSet(std::size_t p) const { return set_[p]; }

  void Flip(std::size_t p) {
    set_[p] = !set_[p];
    const double sign = set_[p] ? 1.0 : -1.0;
    const int px = static_cast<int>(p) % side_;
    const int py = static_cast<int>(p) / side_;
    const int mask = side_ - 1;
    for (int y = 0; y < side_; ++y) {
      const double* row = &kernel_[static_cast<std::size_t>(((y - py) & mask) * side_)];
      double* out = &energy_[static_cast<std::size_t>(y * side_)];
      for (int x = 0; x < side_; ++x) out[x] += sign * row[(x - px) & mask];
    }
  }

  // The set place of the highest energy, or the unset one of the lowest;
  // the first of equals.
  std::size_t TightestCluster() const { return Extreme(true); }
  std::size_t LargestVoid() const { return Extreme(false); }

 private:
  std::size_t Extreme(bool ofSet) const {
    std::size_t best = set_.size();
    for (std::size_t p = 0; p < set_.size(); ++p) {
      if (set_[p] != ofSet) continue;
      if (best == set_.size() || (ofSet ? energy_[p] > energy_[best] : energy_[p] < energy_[best])) best = p;
    }
    return best;
  }

  int side_;
  std::vector<bool> set_;
  std::vector<double> energy_;
  std::vector<double> kernel_;
};

}  // namespace

std::vector<std::uint16_t> VoidAndClusterMask(int side) {
  if (side < 8 || side > 256 || (side & (side - 1)) != 0) throw std::invalid_argument("mask side");
  Field initial(side);
  const std::size_t n = initial.Size();
  // A tenth of the places, chosen by a fixed xorshift sequence.
  std::uint32_t state = 0x9E3779B9U;
  std::size_t ones = 0;
  while (ones < n / 10) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::size_t p = state % n;
    if (initial.IsSet(p)) continue;
    initial.Flip(p);
    ++ones;
  }
  // Relax: move the tightest cluster into the largest void until it would
  // come straight back.
  for (std::size_t step = 0; step < 4 * n; ++step) {
    const std::size_t cluster = initial.TightestCluster();
    initial.Flip(cluster);
    const std::size_t gap = initial.LargestVoid();
    initial.Flip(gap);
    if (gap == cluster) break;
  }

  std::vector<std::uint16_t> rank(n, 0);
  // Ranks below the initial count: the tightest clusters taken away.
  Field field = initial;
  for (std::size_t r = ones; r-- > 0;) {
    const std::size_t p = field.TightestCluster();
    field.Flip(p);
    rank[p] = static_cast<std::uint16_t>(r);
  }
  // The rest: the largest voids filled.
  field = initial;
  for (std::size_t r = ones; r < n; ++r) {
    const std::size_t p = field.LargestVoid();
    field.Flip(p);
    rank[p] = static_cast<std::uint16_t>(r);
  }
  return rank;
}

const std::vector<std::uint16_t>& BlueNoiseMask() {
  static const std::vector<std::uint16_t> mask = VoidAndClusterMask(kBlueNoiseSide);
  return mask;
}

}  // namespace vestrin
