#pragma once
// Straightforward versions of the result composition and the unpack rebuild,
// pixel by pixel through the canvas and from the key frame on at every call,
// exactly as the rules are worded. The library's versions keep their replay
// from call to call and work whole rows; tests compare the two. A pixel is
// transparent when it carries the transparency mark (read from the row: the
// canvas gives colours alone).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "compose/color_reduction.h"
#include "compose/compose_settings.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"
#include "imaging/error.h"

namespace vestrin::test {

inline bool LiteralIsKeyFrame(TGIFFrame& frame, int width, int height) {
  return frame.Width() == width && frame.Height() == height && frame.TopLeft().X == 0 && frame.TopLeft().Y == 0 &&
         (frame.TransparentColor() == clNone || frame.DisposalMethod() == dmRestoreBackground);
}

inline std::unique_ptr<TBitmap> LiteralComposeResultFrame(TGIFImage& image, int index, std::unique_ptr<TBitmap> bitmap,
                                                          const ComposeSettings& s, std::string* debugLine) {
  // Settings and screen.
  const bool optimization = s.optimization;
  const int sw = image.ScreenWidth();
  const int sh = image.ScreenHeight();
  const int l = s.left;
  const int r = s.right;
  const int u = s.top;
  const int d = s.bottom;
  // The frame, or none past the last one.
  TGIFFrame* frame = nullptr;
  int x0 = 0;
  int y0 = 0;
  int w = sw;
  int h = sh;
  if (index < image.Count()) {
    frame = &image.Frames(index);
    x0 = frame->TopLeft().X;
    y0 = frame->TopLeft().Y;
    frame->Bitmap();  // S, taken again at the final draw
    w = frame->Width();
    h = frame->Height();
  }
  // Result size.
  const int width = l + sw + r;
  if (width <= 0) return bitmap;
  const int height = u + sh + d;
  if (height <= 0) return bitmap;
  // A new bitmap unless one was handed in.
  const bool created = bitmap == nullptr;
  if (created) bitmap = std::make_unique<TBitmap>();
  // Reference colour.
  const TColor t = frame != nullptr ? frame->TransparentColor() : s.background;
  // Height, then width.
  bitmap->SetHeight(height);
  bitmap->SetWidth(width);
  TCanvas& canvas = bitmap->Canvas();
  // Background fill.
  if (created || optimization) {
    canvas.Brush.Color = ReduceColor(s.background, s.colorMode, s.background);
    canvas.FillRect({0, 0, width, height});
  }
  // Debug line (past the last frame: disposal and delay 0).
  if (debugLine != nullptr) {
    *debugLine = Format("%d:%d:%08X (%d, %d, %d, %d)", frame != nullptr ? int{frame->DisposalMethod()} : 0,
                        frame != nullptr ? frame->AnimateInterval() & 0xFFFF : 0, t, x0, y0, w, h);
  }
  if (frame == nullptr) return bitmap;
  // Replay from the key frame.
  if (optimization) {
    int k = index;
    while (k > 0) {
      if (k != index && LiteralIsKeyFrame(image.Frames(k), sw, sh)) break;
      k = k - 1;
    }
    for (int j = k; j <= index - 1; ++j) {
      TGIFFrame& fj = image.Frames(j);
      switch (fj.DisposalMethod()) {
        case dmRestoreBackground:
          if (j != k) {
            canvas.Brush.Color = ReduceColor(s.background, s.colorMode, s.background);
            canvas.FillRect({l + fj.TopLeft().X, u + fj.TopLeft().Y, l + fj.TopLeft().X + fj.Width(),
                             u + fj.TopLeft().Y + fj.Height()});
          }
          break;
        case dmRestorePrevious:
          break;
        default: {
          // dmUndefined, dmLeave and the reserved values 4-7 stay drawn.
          const int hj = fj.Height();
          const int wj = fj.Width();
          for (int y = 0; y < hj; ++y) {
            for (int x = 0; x < wj; ++x) {
              bool transparent = false;
              const TColor c = ReduceColor(fj.Bitmap().Row(y)[x], s.colorMode, s.background, &transparent);
              if (!transparent) canvas.SetPixel(l + fj.TopLeft().X + x, u + fj.TopLeft().Y + y, c);
            }
          }
          break;
        }
      }
    }
  }
  // The wanted frame.
  const TBitmap& raster = frame->Bitmap();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool transparent = false;
      const TColor c = ReduceColor(raster.Row(y)[x], s.colorMode, s.background, &transparent);
      if (!transparent || !optimization) canvas.SetPixel(l + x0 + x, u + y0 + y, c);
    }
  }
  return bitmap;
}

inline void LiteralUnpack(TGIFImage& image) {
  const int n = image.Count();
  auto work = std::make_unique<TBitmap>();
  work->SetWidth(image.ScreenWidth());
  work->SetHeight(image.ScreenHeight());
  for (int i = n - 1; i >= 0; --i) {
    TGIFFrame& fi = image.Frames(i);
    // The screen transparent, in the frame's transparent colour as the
    // bitmap reports it.
    work->SetTransparentMode(TTransparentMode::tmFixed);
    work->SetTransparentColor(fi.TransparentColor());
    const TColor reported = work->TransparentColor();
    const auto clear = [&](int left, int top, int right, int bottom) {
      for (int y = std::max(top, 0); y < std::min(bottom, work->Height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, work->Width()); ++x) {
          work->Row(y)[x] = TransparentPixelOf(reported);
        }
      }
    };
    clear(0, 0, work->Width(), work->Height());
    // Key frame search.
    int k = i;
    while (k > 0) {
      if (k != i && LiteralIsKeyFrame(image.Frames(k), work->Width(), work->Height())) break;
      k = k - 1;
    }
    // Replay up to the frame itself.
    for (int j = k; j <= i; ++j) {
      TGIFFrame& fj = image.Frames(j);
      const TDisposalMethod dj = fj.DisposalMethod();
      if (j == i || (dj != dmRestoreBackground && dj != dmRestorePrevious)) {
        for (int y = 0; y < fj.Height(); ++y) {
          for (int x = 0; x < fj.Width(); ++x) {
            const TColor p = fj.Bitmap().Row(y)[x];
            if (!IsTransparentPixel(p)) work->Canvas().SetPixel(fj.TopLeft().X + x, fj.TopLeft().Y + y, p);
          }
        }
      } else if (dj == dmRestoreBackground) {
        clear(fj.TopLeft().X, fj.TopLeft().Y, fj.TopLeft().X + fj.Width(), fj.TopLeft().Y + fj.Height());
      }
    }
    // The frame takes the picture, then its disposal method and transparent
    // colour; its delay stays.
    const int delay = fi.AnimateInterval();
    fi.Assign(work.get());
    fi.SetDisposalMethod(dmRestoreBackground);
    fi.SetTransparentColor(reported);
    fi.SetAnimateInterval(delay);
  }
}

}  // namespace vestrin::test
