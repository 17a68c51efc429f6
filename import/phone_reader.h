#pragma once
// Reading the phone picture files that the export writes back into a
// document of bitmap frames, which the window and the command line then show,
// play and export like a loaded GIF.

#include <cstdint>
#include <span>
#include <string>

#include "gif/gif_image.h"
#include "import/phone_header.h"

namespace vestrin {

// The formats give no unit for the pause of "EMA (M)" (4 bits) and
// "EMS (SE)" (a byte); the phone decides. A step of a tenth of a second is
// taken here: the window's start value 10 plays a frame a second, and the
// 4 bits of "EMA (M)" reach 1.5 seconds. Each frame gets the pause times this
// as its delay.
inline constexpr int kPhonePauseMilliseconds = 100;

// Reads the file's bytes as the format into `image`: one frame per picture
// of the file, each as wide as the header says, in the colours of the packing
// mode's palette. The animation formats give every frame the pause as its
// delay and the document the cycles as its loop count (Looping set,
// RepeatCount = cycles: 0 plays on endlessly, as a GIF's loop block of 0
// does); the picture formats give delay 0 and no loop. A file whose header
// or length is wrong fails with a message naming the file and the fault, and
// leaves the document empty.
void ReadPhoneFile(PhoneFormat format, std::span<const std::uint8_t> bytes, const std::string& fileName,
                   TGIFImage& image);

}  // namespace vestrin
