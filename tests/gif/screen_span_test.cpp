// The screen span against the fold it stands for: each frame's edge in list
// order, the larger of it and the size so far kept as its low 16 bits.

#include "gif/screen_span.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vestrin {
namespace {

std::uint16_t Fold(const std::vector<std::int64_t>& edges) {
  std::uint16_t size = 0;
  for (const std::int64_t edge : edges) size = static_cast<std::uint16_t>(std::max<std::int64_t>(size, edge) & 0xFFFF);
  return size;
}

// Edges around the places where the fold turns: below 0, up to 65535,
// just above it (the size wraps to the low bits) and far above.
std::int64_t AnyEdge(std::mt19937& random) {
  switch (random() % 5) {
    case 0:
      return static_cast<std::int64_t>(random() % 200) - 100;
    case 1:
      return static_cast<std::int64_t>(random() % 65536);
    case 2:
      return 65530 + static_cast<std::int64_t>(random() % 12);
    case 3:
      return 65536 + static_cast<std::int64_t>(random() % 70000);
    default:
      return static_cast<std::int64_t>(random() % 300000000);
  }
}

TEST(ScreenSpan, EveryChangeGivesTheSizeOfTheWholeFold) {
  std::mt19937 random(9);
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64},
                                  std::size_t{1000}}) {
    SCOPED_TRACE(count);
    std::vector<std::int64_t> rights(count);
    std::vector<std::int64_t> bottoms(count);
    std::vector<ScreenSpan::Edges> edges(count);
    for (std::size_t i = 0; i < count; ++i) {
      rights[i] = AnyEdge(random);
      bottoms[i] = AnyEdge(random);
      edges[i] = {rights[i], bottoms[i]};
    }
    ScreenSpan span;
    span.Build(edges);
    EXPECT_EQ(span.Count(), count);
    EXPECT_EQ(span.Width(), Fold(rights));
    EXPECT_EQ(span.Height(), Fold(bottoms));
    for (int change = 0; change < 500 && count > 0; ++change) {
      const std::size_t i = random() % count;
      rights[i] = AnyEdge(random);
      bottoms[i] = AnyEdge(random);
      span.Change(i, {rights[i], bottoms[i]});
      ASSERT_EQ(span.Width(), Fold(rights)) << "change " << change;
      ASSERT_EQ(span.Height(), Fold(bottoms)) << "change " << change;
    }
  }
}

// Frames added one by one (through every doubling of the tree, and after a
// Build of any size), with changes in between: the size is the fold of the
// list so far.
TEST(ScreenSpan, AppendingGivesTheFoldOfTheListSoFar) {
  std::mt19937 random(21);
  for (const std::size_t built : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{9}}) {
    SCOPED_TRACE(built);
    std::vector<std::int64_t> rights;
    std::vector<std::int64_t> bottoms;
    std::vector<ScreenSpan::Edges> edges;
    for (std::size_t i = 0; i < built; ++i) {
      rights.push_back(AnyEdge(random));
      bottoms.push_back(AnyEdge(random));
      edges.push_back({rights.back(), bottoms.back()});
    }
    ScreenSpan span;
    if (built > 0) span.Build(edges);
    for (int added = 0; added < 300; ++added) {
      rights.push_back(AnyEdge(random));
      bottoms.push_back(AnyEdge(random));
      span.Append({rights.back(), bottoms.back()});
      ASSERT_EQ(span.Count(), rights.size());
      ASSERT_EQ(span.Width(), Fold(rights)) << "frame " << added;
      ASSERT_EQ(span.Height(), Fold(bottoms)) << "frame " << added;
      if (random() % 3 == 0) {
        const std::size_t i = random() % rights.size();
        rights[i] = AnyEdge(random);
        bottoms[i] = AnyEdge(random);
        span.Change(i, {rights[i], bottoms[i]});
        ASSERT_EQ(span.Width(), Fold(rights)) << "change after frame " << added;
      }
    }
  }
}

TEST(ScreenSpan, AWrappingEdgeSetsTheSizeWhateverCameBefore) {
  ScreenSpan span;
  span.Build({{100, 5}, {65540, 5}, {3, 5}});
  EXPECT_EQ(span.Width(), 4);
  span.Change(2, {10, 5});
  EXPECT_EQ(span.Width(), 10);
  span.Change(1, {20, 5});
  EXPECT_EQ(span.Width(), 100);
  span.Change(0, {131072 + 7, 5});
  EXPECT_EQ(span.Width(), 20);
}

}  // namespace
}  // namespace vestrin
