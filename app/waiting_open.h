#pragma once
// Opening a file in the window without blocking its event loop. A FIFO, a
// socket or a character device (a terminal, say) gives its bytes only when
// another program writes them, and may keep the reader waiting for ever: such
// a file is opened without waiting for a writer and read as its data comes,
// while the event loop runs and the open's progress dialog, with its Cancel
// button, shows. So is standard input ("-") when it is one of them. Any
// other file goes to the core's open as always.

#include <string>
#include <vector>

namespace vestrin {
class PictureReader;
class TGIFImage;
}  // namespace vestrin

namespace vestrin::app {

class WorkProgress;

// Loads the file (its name as the system's bytes) into `image` as
// OpenPictureFile does, and returns its format's name. A Cancel of the wait
// (or a signal that asks the program to end) fails with GifReadStopped,
// the document left as it was.
std::string OpenPictureWithoutBlocking(TGIFImage& image, const std::string& fileName,
                                       const std::vector<PictureReader*>& readers, WorkProgress& work);

}  // namespace vestrin::app
