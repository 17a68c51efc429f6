/*
 * Copies a document's state into plain values that outlive later changes to it, then compares two
 * such copies. SnapshotOf walks the frames in order and fills one FrameSnapshot each; the
 * defaulted equality operators compare the results member by member. FirstDifference takes two
 * finished snapshots and needs no document, so a test can take one before a command and one after
 * it.
 */
#pragma once
// Everything a document shows, read out to compare two documents: the
// document's own values and every frame's attributes and pixels. Reading a
// frame's pixels decodes it.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "gif/gif_image.h"

namespace vestrin::test {

struct FrameSnapshot {
  TPoint topLeft;
  int width = 0;
  int height = 0;
  int delay = 0;
  TDisposalMethod disposal = dmUndefined;
  TColor transparent = clNone;
  bool interlaced = false;
  bool localColors = false;
  bool corrupted = false;
  bool encoded = false;
  std::vector<std::string> comment;
  std::vector<TColor> pixels;
  // Equality covers new fields by itself, but SnapshotOf must fill them: left at their defaults,
  // they compare equal on both sides.
  friend bool operator==(const FrameSnapshot&, const FrameSnapshot&) = default;
};

struct DocumentSnapshot {
  int count = 0;
  int frameIndex = -1;
  int screenWidth = 0;
  int screenHeight = 0;
  TGIFVersion version = gvUnknown;
  std::vector<FrameSnapshot> frames;
  friend bool operator==(const DocumentSnapshot&, const DocumentSnapshot&) = default;
};

inline DocumentSnapshot SnapshotOf(TGIFImage& image) {
  // Filled by position, and the first four are all int, so a swapped pair would still compile.
  DocumentSnapshot snapshot{image.Count(), image.FrameIndex(), image.ScreenWidth(), image.ScreenHeight(),
                            image.Version(), {}};
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    FrameSnapshot f;
    f.topLeft = frame.TopLeft();
    f.width = frame.Width();
    f.height = frame.Height();
    f.delay = frame.AnimateInterval();
    f.disposal = frame.DisposalMethod();
    f.transparent = frame.TransparentColor();
    f.interlaced = frame.Interlaced();
    f.localColors = frame.LocalColors();
    f.corrupted = frame.Corrupted();
    // Read before Bitmap() below, so the flags describe the frame as it stood before this decode.
    f.encoded = frame.HasEncodedData();
    // A null pointer leaves the list empty, so a missing comment equals one without lines.
    if (const std::vector<std::string>* lines = frame.FindComment()) f.comment = *lines;
    const TBitmap& bitmap = frame.Bitmap();
    for (int y = 0; y < bitmap.Height(); ++y) {
      const TColor* row = bitmap.Row(y);
      f.pixels.insert(f.pixels.end(), row, row + bitmap.Width());
    }
    snapshot.frames.push_back(std::move(f));
  }
  return snapshot;
}

// The first difference between two snapshots, in words; empty when they
// are equal.
inline std::string FirstDifference(const DocumentSnapshot& a, const DocumentSnapshot& b) {
  std::ostringstream out;
  // Writes only on a mismatch, so the || chains stop with exactly one difference in the text.
  const auto differ = [&out](const char* what, long long x, long long y) {
    if (x == y) return false;
    out << what << ": " << x << " against " << y;
    return true;
  };
  if (differ("frames", a.count, b.count) || differ("current frame", a.frameIndex, b.frameIndex) ||
      differ("screen width", a.screenWidth, b.screenWidth) ||
      differ("screen height", a.screenHeight, b.screenHeight) || differ("version", a.version, b.version)) {
    return out.str();
  }
  for (std::size_t i = 0; i < a.frames.size() && i < b.frames.size(); ++i) {
    const FrameSnapshot& x = a.frames[i];
    const FrameSnapshot& y = b.frames[i];
    // The prefix goes in first: delays 10 and 20 in frame 1 give "frame 1 delay: 10 against 20".
    out << "frame " << i << ' ';
    if (differ("left", x.topLeft.X, y.topLeft.X) || differ("top", x.topLeft.Y, y.topLeft.Y) ||
        differ("width", x.width, y.width) || differ("height", x.height, y.height) ||
        differ("delay", x.delay, y.delay) || differ("disposal", x.disposal, y.disposal) ||
        differ("transparent colour", x.transparent, y.transparent) ||
        differ("interlaced", x.interlaced, y.interlaced) || differ("local colours", x.localColors, y.localColors) ||
        differ("corrupted", x.corrupted, y.corrupted) || differ("encoded", x.encoded, y.encoded)) {
      return out.str();
    }
    if (x.comment != y.comment) return out.str() + "comment";
    if (x.pixels != y.pixels) return out.str() + "pixels";
    // Drops the prefix of a frame that matched, or it would pile up before the next one.
    out.str(std::string());
  }
  // Catches a field that equality compares but no check above names.
  return a == b ? std::string() : std::string("(unnamed difference)");
}

}  // namespace vestrin::test
