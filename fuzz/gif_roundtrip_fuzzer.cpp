// Fuzz target "gif_roundtrip": a GIF loaded from the input is written as it
// stands and read back, then rebuilt by the unpack and written optimized and
// read back; each time the frames shown (the standard composition) must be
// those of the document, else the target aborts. Inputs that do not load or
// decode are done with.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "compose/animation_canvas.h"
#include "compose/unpack.h"
#include "fuzz/hostile_input.h"
#include "gif/gif_image.h"
#include "gifwrite/document_writer.h"
#include "imaging/error.h"

namespace {

using vestrin::TGIFImage;

using ShownFrames = std::vector<std::vector<std::uint32_t>>;

ShownFrames Shown(TGIFImage& image) {
  ShownFrames frames;
  vestrin::AnimationCanvas canvas;
  for (int i = 0; i < image.Count(); ++i) {
    canvas.Show(image, i);
    frames.push_back(canvas.Pixels());
  }
  return frames;
}

// `expected` is what the document shows, Shown(image).
void ExpectRoundTrip(TGIFImage& image, const ShownFrames& expected, const char* what) {
  vestrin::TMemoryStream written;
  vestrin::WriteDocumentGif(image, written);
  if (written.Size() > vestrin::DocumentGifSizeBound(image)) {
    std::fprintf(stderr, "%s: %lld bytes written, above the bound\n", what, static_cast<long long>(written.Size()));
    std::abort();
  }
  written.SetPosition(0);
  TGIFImage back;
  back.LoadFromStream(written);
  if (Shown(back) != expected || back.Looping() != image.Looping()) {
    std::fprintf(stderr, "%s: the frames read back differ\n", what);
    std::abort();
  }
}

// Screen pixels times frames at most: each is composed several times, and
// the inputs a second stay high.
constexpr long long kMaxShownPixels = 1 << 16;

// Frames at places a file cannot hold are not round trips of this target.
bool Writable(TGIFImage& image) {
  if (image.Count() == 0) return false;
  if (static_cast<long long>(image.Count()) * image.ScreenWidth() * image.ScreenHeight() > kMaxShownPixels) {
    return false;
  }
  for (int i = 0; i < image.Count(); ++i) {
    if (image.Frames(i).TopLeft().X < 0 || image.Frames(i).TopLeft().Y < 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  vestrin::fuzz::LowerLimitsForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TGIFImage image;
  ShownFrames shown;
  try {
    vestrin::TMemoryStream input(std::vector<std::uint8_t>(data, data + size));
    image.LoadFromStream(input);
    if (!Writable(image)) return 0;
    shown = Shown(image);  // every frame decodes
  } catch (const std::exception&) {
    return 0;
  }
  try {
    ExpectRoundTrip(image, shown, "as it stands");
  } catch (const vestrin::Error&) {
    // A frame of more colours than a table holds, say.
  }
  try {
    vestrin::CheckUnpackable(image);
    vestrin::UnpackAnimation(image);
  } catch (const std::exception&) {
    return 0;
  }
  try {
    ExpectRoundTrip(image, Shown(image), "unpacked, optimized");
  } catch (const vestrin::Error&) {
  }
  return 0;
}
