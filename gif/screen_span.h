#pragma once
// The screen size that a list of frames spans, kept up to date as single
// frames change.
//
// The size is a fold over the frames in list order: starting from 0, each
// frame's right (or bottom) edge e turns the size s so far into the low 16
// bits of max(s, e). An edge above 65535 therefore sets the size to its low
// bits, whatever came before, and an edge up to 65535 can only raise it. So
// every run of frames acts on the size as one of two things: "becomes v" or
// "becomes max(s, v)", and two runs in a row again act as one of them. The
// span keeps these for the halves, quarters, ... of the list in a tree: a
// change of one frame's edges costs the height of the tree, and the size
// read from the root is exactly the one the whole fold gives.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vestrin {

class ScreenSpan {
 public:
  // A frame's right and bottom edge: its position plus its size.
  struct Edges {
    std::int64_t right = 0;
    std::int64_t bottom = 0;
  };

  // The span of these frames, in list order.
  void Build(const std::vector<Edges>& frames);
  // Frame `index` (0..Count-1) now has these edges.
  void Change(std::size_t index, Edges edges);
  // A frame with these edges added at the end of the list. The tree doubles
  // when it is full, so adding n frames one by one costs O(n log n) in all.
  void Append(Edges edges);

  std::size_t Count() const { return count_; }
  // The whole fold applied to the starting size 0: the value of the root.
  std::uint16_t Width() const { return nodes_.empty() ? 0 : nodes_[1].width.value; }
  std::uint16_t Height() const { return nodes_.empty() ? 0 : nodes_[1].height.value; }

 private:
  // What a run of frames does to a side: "becomes value" when fixed, else
  // "becomes max(s, value)". Values below 0 are kept as 0, which changes
  // neither, since the size is never negative.
  struct Fold {
    bool fixed = false;
    std::uint16_t value = 0;
  };
  struct Node {
    Fold width;
    Fold height;
  };

  static Fold OfEdge(std::int64_t edge);
  // `first`, then `second`.
  static Fold Then(Fold first, Fold second);
  void Join(std::size_t node);

  std::size_t count_ = 0;
  std::size_t leaves_ = 0;    // a power of two, at least count_
  std::vector<Node> nodes_;   // 1 is the root, leaves_ + i frame i
};

}  // namespace vestrin
