#include "gif/screen_span.h"

#include <algorithm>

namespace vestrin {

ScreenSpan::Fold ScreenSpan::OfEdge(std::int64_t edge) {
  if (edge > 0xFFFF) return {true, static_cast<std::uint16_t>(edge & 0xFFFF)};
  return {false, static_cast<std::uint16_t>(std::max<std::int64_t>(edge, 0))};
}

ScreenSpan::Fold ScreenSpan::Then(Fold first, Fold second) {
  if (second.fixed) return second;
  // Both values are 0..65535, so their maximum needs no cutting.
  return {first.fixed, std::max(first.value, second.value)};
}

void ScreenSpan::Join(std::size_t node) {
  const Node& left = nodes_[2 * node];
  const Node& right = nodes_[2 * node + 1];
  nodes_[node] = {Then(left.width, right.width), Then(left.height, right.height)};
}

void ScreenSpan::Build(const std::vector<Edges>& frames) {
  count_ = frames.size();
  leaves_ = 1;
  while (leaves_ < count_) leaves_ *= 2;
  // Leaves past the last frame do nothing: "becomes max(s, 0)".
  nodes_.assign(2 * leaves_, Node{});
  for (std::size_t i = 0; i < count_; ++i) nodes_[leaves_ + i] = {OfEdge(frames[i].right), OfEdge(frames[i].bottom)};
  for (std::size_t node = leaves_ - 1; node >= 1; --node) Join(node);
}

void ScreenSpan::Change(std::size_t index, Edges edges) {
  std::size_t node = leaves_ + index;
  nodes_[node] = {OfEdge(edges.right), OfEdge(edges.bottom)};
  for (node /= 2; node >= 1; node /= 2) Join(node);
}

void ScreenSpan::Append(Edges edges) {
  if (count_ == leaves_) {
    // Full (or empty): twice the leaves, the frames so far in the left half.
    const std::size_t leaves = std::max<std::size_t>(1, 2 * leaves_);
    std::vector<Node> nodes(2 * leaves, Node{});
    for (std::size_t i = 0; i < count_; ++i) nodes[leaves + i] = nodes_[leaves_ + i];
    leaves_ = leaves;
    nodes_ = std::move(nodes);
    for (std::size_t node = leaves_ - 1; node >= 1; --node) Join(node);
  }
  ++count_;
  Change(count_ - 1, edges);
}

}  // namespace vestrin
