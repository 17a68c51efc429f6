#pragma once
// A small map of colours to colour table indices, for building and using
// the tables of the frames being written.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vestrin {

class ColorIndex {
 public:
  ColorIndex() : keys_(kSlots), values_(kSlots), stamps_(kSlots, 0) {}

  // Forgets every colour (without touching the slots).
  void Clear() {
    colors_.clear();
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      stamp_ = 1;
    }
  }

  // The index of the colour, -1 when it is not in the map.
  int Find(std::uint32_t color) const {
    for (std::uint32_t slot = Hash(color);; slot = (slot + 1) & (kSlots - 1)) {
      if (stamps_[slot] != stamp_) return -1;
      if (keys_[slot] == color) return values_[slot];
    }
  }

  // The colour's index, a new one (the next) when it was not there. Once the
  // map holds kLimit colours, a new colour gets -1 and is not kept.
  int Add(std::uint32_t color) {
    std::uint32_t slot = Hash(color);
    for (; stamps_[slot] == stamp_; slot = (slot + 1) & (kSlots - 1)) {
      if (keys_[slot] == color) return values_[slot];
    }
    if (colors_.size() >= kLimit) return -1;
    stamps_[slot] = stamp_;
    keys_[slot] = color;
    values_[slot] = static_cast<std::int16_t>(colors_.size());
    colors_.push_back(color);
    return values_[slot];
  }

  const std::vector<std::uint32_t>& Colors() const { return colors_; }
  std::size_t Size() const { return colors_.size(); }

  static constexpr std::size_t kLimit = 257;

 private:
  static constexpr std::uint32_t kSlots = 1024;
  static std::uint32_t Hash(std::uint32_t color) { return (color * 0x9E3779B1u) >> 22; }

  std::vector<std::uint32_t> keys_;
  std::vector<std::int16_t> values_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 1;
  std::vector<std::uint32_t> colors_;
};

}  // namespace vestrin
