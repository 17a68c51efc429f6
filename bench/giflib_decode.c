/*
 * Whole-process GIF decoding with giflib, the second peer that
 * `vestrin-cli info` is timed against (bench/decode_peers.sh):
 *
 *   giflib_decode FILE.gif
 *
 * DGifSlurp reads the file and decodes every frame to colour indices (all
 * frames held at once, interlaced rows put in picture order by giflib); then
 * every frame's indices are expanded through its colour table (the local one,
 * else the global one) to 4-byte RGBA pixels of the frame's own size, in one
 * buffer reused from frame to frame. Disposal and transparency are not
 * applied. Prints the frame count and a small checksum, so the work cannot be
 * optimized away. Exit status 1 when the file cannot be read or decoded.
 */

#include <gif_lib.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static int Fail(const char* path, int error) {
  fprintf(stderr, "giflib_decode: %s: %s\n", path, GifErrorString(error));
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: giflib_decode FILE.gif\n");
    return 2;
  }
  const char* path = argv[1];
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path, &error);
  if (gif == NULL) return Fail(path, error);
  if (DGifSlurp(gif) != GIF_OK) return Fail(path, gif->Error);

  uint32_t* pixels = NULL;
  size_t capacity = 0;
  uint32_t checksum = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage* image = &gif->SavedImages[i];
    const ColorMapObject* map = image->ImageDesc.ColorMap != NULL ? image->ImageDesc.ColorMap : gif->SColorMap;
    uint32_t palette[256] = {0};
    for (int c = 0; map != NULL && c < map->ColorCount && c < 256; ++c) {
      const GifColorType entry = map->Colors[c];
      palette[c] = (uint32_t)entry.Red | (uint32_t)entry.Green << 8 | (uint32_t)entry.Blue << 16 | 0xFF000000u;
    }
    const size_t count = (size_t)image->ImageDesc.Width * (size_t)image->ImageDesc.Height;
    if (count > capacity) {
      free(pixels);
      pixels = malloc(count * sizeof *pixels);
      if (pixels == NULL) return Fail(path, D_GIF_ERR_NOT_ENOUGH_MEM);
      capacity = count;
    }
    const GifByteType* indices = image->RasterBits;
    for (size_t p = 0; p < count; ++p) pixels[p] = palette[indices[p]];
    if (count > 0) checksum = checksum * 31u + pixels[((size_t)i * 4099u) % count];
  }
  printf("frames %d checksum %08x\n", gif->ImageCount, checksum);

  free(pixels);
  DGifCloseFile(gif, &error);
  return 0;
}
