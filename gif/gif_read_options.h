#pragma once
// How a GIF is read: the faults the reader lives with and the limits it
// keeps, as a value handed to the document (TGIFImage::SetReadOptions) or to
// the file openers, instead of process-wide switches.
//
// Each tolerance is named for the one fault it lets through and is on by
// default; a reader that must be strict turns one off. A new tolerance is a
// new field here, on by default only when the reader always did so.

#include "imaging/limits.h"

namespace vestrin {

struct GifReadOptions {
  // An image whose data ends before its end-of-data block, or whose codes go
  // wrong while decoding, is kept and marked corrupted (the pixels it does
  // not reach stay at index 0) instead of failing with "Ошибка чтения
  // потока" or the decoder's error.
  bool keepDamagedImages = true;

  // The sizes a read and the decoding of its frames may take.
  CoreLimits limits;
};

// The options a read takes when it is handed none: the process-wide
// tolerance switch (GIFLoadCorrupted) and Limits() as they stand now. The
// window and vestrin-cli read with these.
GifReadOptions DefaultGifReadOptions();

}  // namespace vestrin
