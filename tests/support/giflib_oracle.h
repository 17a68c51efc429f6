#pragma once
// giflib as an independent oracle: the raw frame indices and frame fields
// that DGifSlurp reads from the same bytes.

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/gif_builder.h"

namespace vestrin::test {

struct GiflibFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  bool localColors = false;
  std::vector<Rgb> colors;             // the table that applies to the frame
  std::vector<std::uint8_t> indices;   // picture order, row-major
  bool hasControl = false;
  int disposal = 0;
  int delay = 0;                       // hundredths of a second
  int transparentIndex = -1;
};

struct GiflibResult {
  bool complete = false;  // DGifSlurp read the whole file without an error
  int error = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<GiflibFrame> frames;
  int loopCount = -1;  // the repetitions of the last NETSCAPE2.0 loop block; -1: none
};

namespace detail {
// The loop count of a NETSCAPE2.0 block among `blocks` (giflib keeps an
// application block, then its sub-blocks as continuation blocks), or `count`.
inline int LoopCountIn(const ExtensionBlock* blocks, int blockCount, int count) {
  for (int e = 0; e + 1 < blockCount; ++e) {
    const ExtensionBlock& block = blocks[e];
    const ExtensionBlock& next = blocks[e + 1];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.Function == CONTINUE_EXT_FUNC_CODE &&
        next.ByteCount >= 3 && next.Bytes[0] == 1) {
      count = next.Bytes[1] | (next.Bytes[2] << 8);
    }
  }
  return count;
}

struct MemorySource {
  const Bytes* bytes;
  std::size_t pos;
};
inline int ReadMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(count), source->bytes->size() - source->pos);
  std::memcpy(buffer, source->bytes->data() + source->pos, n);
  source->pos += n;
  return static_cast<int>(n);
}
}  // namespace detail

inline GiflibResult GiflibDecode(const Bytes& bytes) {
  GiflibResult result;
  detail::MemorySource source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, detail::ReadMemory, &error);
  if (gif == nullptr) {
    result.error = error;
    return result;
  }
  result.complete = DGifSlurp(gif) == GIF_OK;
  result.error = gif->Error;
  result.screenWidth = gif->SWidth;
  result.screenHeight = gif->SHeight;
  if (result.complete) {
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& saved = gif->SavedImages[i];
      GiflibFrame frame;
      frame.left = saved.ImageDesc.Left;
      frame.top = saved.ImageDesc.Top;
      frame.width = saved.ImageDesc.Width;
      frame.height = saved.ImageDesc.Height;
      frame.interlaced = saved.ImageDesc.Interlace;
      frame.localColors = saved.ImageDesc.ColorMap != nullptr;
      const ColorMapObject* map = saved.ImageDesc.ColorMap != nullptr ? saved.ImageDesc.ColorMap : gif->SColorMap;
      if (map != nullptr) {
        for (int c = 0; c < map->ColorCount; ++c) {
          frame.colors.push_back(Rgb{map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue});
        }
      }
      const std::size_t pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
      if (saved.RasterBits != nullptr) frame.indices.assign(saved.RasterBits, saved.RasterBits + pixels);
      GraphicsControlBlock gcb;
      if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
        for (int e = 0; e < saved.ExtensionBlockCount; ++e) {
          if (saved.ExtensionBlocks[e].Function == GRAPHICS_EXT_FUNC_CODE) frame.hasControl = true;
        }
        frame.disposal = gcb.DisposalMode;
        frame.delay = gcb.DelayTime;
        frame.transparentIndex = gcb.TransparentColor;
      }
      result.frames.push_back(std::move(frame));
      result.loopCount = detail::LoopCountIn(saved.ExtensionBlocks, saved.ExtensionBlockCount, result.loopCount);
    }
    result.loopCount = detail::LoopCountIn(gif->ExtensionBlocks, gif->ExtensionBlockCount, result.loopCount);
  }
  DGifCloseFile(gif, &error);
  return result;
}

}  // namespace vestrin::test
