#pragma once
// A blue-noise threshold mask: every rank 0..n²-1 once, spread so that the
// pixels of any rank range lie as evenly apart as they can, without the
// cross-hatch of a Bayer matrix.

#include <cstdint>
#include <vector>

namespace vestrin {

inline constexpr int kBlueNoiseSide = 64;

// The mask of kBlueNoiseSide × kBlueNoiseSide ranks, row by row, made by the
// void-and-cluster method on first use (the same every time).
[[nodiscard]] const std::vector<std::uint16_t>& BlueNoiseMask();

// The void-and-cluster ranks of a side × side torus (side a power of two,
// 8..256): a seeded sparse pattern relaxed until its tightest cluster is
// its largest void, then ranked by taking the tightest clusters away and
// filling the largest voids, energies under a Gaussian of sigma 1.5.
[[nodiscard]] std::vector<std::uint16_t> VoidAndClusterMask(int side);

}  // namespace vestrin
