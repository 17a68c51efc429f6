/*
 * Whole-process GIF decoding with wuffs, the peer that `vestrin-cli info` is
 * timed against (bench/decode_peers.sh):
 *
 *   wuffs_decode FILE.gif
 *
 * Reads the file into memory, then decodes every frame with wuffs's GIF
 * decoder into one screen-sized 4-byte BGRA canvas (allocated once), each
 * frame overwriting its rectangle (blend "source": every pixel of the frame
 * written, transparent ones included). Disposal is not applied; the frames are
 * not kept. Prints the frame count and a small checksum of the canvas, so the
 * work cannot be optimized away. Exit status 1 when the file cannot be read or
 * decoded.
 *
 * wuffs itself is compiled from the shared benchmark peers in
 * wuffs_gif_impl.c; this file only sees its declarations.
 */

#define WUFFS_CONFIG__MODULES
#define WUFFS_CONFIG__MODULE__BASE
#define WUFFS_CONFIG__MODULE__GIF
#define WUFFS_CONFIG__MODULE__LZW
#include "wuffs-v0.3.c"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static uint8_t* ReadWholeFile(const char* path, size_t* size) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) return NULL;
  uint8_t* bytes = NULL;
  if (fseek(file, 0, SEEK_END) == 0) {
    const long end = ftell(file);
    if (end >= 0 && fseek(file, 0, SEEK_SET) == 0) {
      *size = (size_t)end;
      bytes = malloc(*size + 1);
      if (bytes != NULL && fread(bytes, 1, *size, file) != *size) {
        free(bytes);
        bytes = NULL;
      }
    }
  }
  fclose(file);
  return bytes;
}

static int Fail(const char* path, const char* what) {
  fprintf(stderr, "wuffs_decode: %s: %s\n", path, what);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: wuffs_decode FILE.gif\n");
    return 2;
  }
  const char* path = argv[1];
  size_t size = 0;
  uint8_t* bytes = ReadWholeFile(path, &size);
  if (bytes == NULL) return Fail(path, "cannot read the file");

  wuffs_gif__decoder* decoder = wuffs_gif__decoder__alloc();
  if (decoder == NULL) return Fail(path, "out of memory");
  wuffs_base__io_buffer source = wuffs_base__ptr_u8__reader(bytes, size, true);

  wuffs_base__image_config config;
  wuffs_base__status status = wuffs_gif__decoder__decode_image_config(decoder, &config, &source);
  if (status.repr != NULL) return Fail(path, status.repr);
  const uint32_t width = wuffs_base__pixel_config__width(&config.pixcfg);
  const uint32_t height = wuffs_base__pixel_config__height(&config.pixcfg);
  wuffs_base__pixel_config__set(&config.pixcfg, WUFFS_BASE__PIXEL_FORMAT__BGRA_NONPREMUL,
                                WUFFS_BASE__PIXEL_SUBSAMPLING__NONE, width, height);

  const size_t canvasBytes = (size_t)width * height * 4;
  uint8_t* canvas = malloc(canvasBytes > 0 ? canvasBytes : 1);
  wuffs_base__pixel_buffer pixels;
  status = wuffs_base__pixel_buffer__set_from_slice(&pixels, &config.pixcfg,
                                                    wuffs_base__make_slice_u8(canvas, canvasBytes));
  if (canvas == NULL || status.repr != NULL) return Fail(path, "cannot set up the canvas");

  const uint64_t workLength = wuffs_gif__decoder__workbuf_len(decoder).max_incl;
  uint8_t* work = malloc(workLength > 0 ? (size_t)workLength : 1);
  if (work == NULL) return Fail(path, "out of memory");

  uint64_t frames = 0;
  uint32_t checksum = 0;
  for (;;) {
    wuffs_base__frame_config frame;
    status = wuffs_gif__decoder__decode_frame_config(decoder, &frame, &source);
    if (status.repr == wuffs_base__note__end_of_data) break;
    if (status.repr != NULL) return Fail(path, status.repr);
    status = wuffs_gif__decoder__decode_frame(decoder, &pixels, &source, WUFFS_BASE__PIXEL_BLEND__SRC,
                                              wuffs_base__make_slice_u8(work, (size_t)workLength), NULL);
    if (status.repr != NULL) return Fail(path, status.repr);
    ++frames;
    if (canvasBytes > 0) {
      const size_t pixel = (size_t)((frames * 4099u) % (canvasBytes / 4)) * 4;
      checksum = checksum * 31u + ((uint32_t)canvas[pixel] | (uint32_t)canvas[pixel + 1] << 8 |
                                   (uint32_t)canvas[pixel + 2] << 16);
    }
  }
  printf("frames %llu checksum %08x\n", (unsigned long long)frames, checksum);

  free(work);
  free(canvas);
  free(decoder);
  free(bytes);
  return 0;
}
