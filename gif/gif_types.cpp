/*
 * Supplies default read options, version names and colour-table bit widths for the GIF types.
 */
#include "gif/gif_types.h"

#include "gif/gif_read_options.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin {

bool GIFLoadCorrupted = true;

GifReadOptions DefaultGifReadOptions() {
  GifReadOptions options;
  // Read on each call, so options already built keep their value.
  options.keepDamagedImages = GIFLoadCorrupted;
  options.limits = Limits();
  return options;
}

const char* GIFVersionName(TGIFVersion version) {
  switch (version) {
    case gv87a: return "87a";
    case gv89a: return "89a";
    case gvUnknown: break;
  }
  return "";
}

int BitsForColorCount(int count) {
  for (int bits = 1; bits <= 8; ++bits) {
    // 256 gives 8, while 0, 1 and 3 never match and reach the throw.
    if (count == 1 << bits) return bits;
  }
  throw Error(kBadColorCount);
}

}  // namespace vestrin
