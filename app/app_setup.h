#pragma once
// What the program and its window tests set up on the application object
// before the first window: names, style and the window font.

class QApplication;

namespace vestrin::app {

// The font family and pixel size that every window of the program uses.
inline constexpr const char* kWindowFontFamily = "DejaVu Sans Condensed";
inline constexpr int kWindowFontPixels = 11;

// The program's name and version, as the command line and the window show
// them; needs no application object.
void SetProgramNames();

void ConfigureApplication(QApplication& application);

}  // namespace vestrin::app
