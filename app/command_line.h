#pragma once
// The command line of `vestrin`: `vestrin [--lang en|ru] [FILE.gif]`, with
// --help, --version and --reset-settings. Read with Qt's parser before any window exists, so
// that help, version and mistakes are answered on the terminal and the
// program ends without opening a window (or needing a display).

#include <QString>
#include <QStringList>
#include <optional>

#include "app/language.h"

namespace vestrin::app {

// Exit status of a command line that cannot be followed.
inline constexpr int kExitUsage = 2;

struct CommandLine {
  // Set when the program ends at once: help, version or the settings
  // forgotten (0, text on standard output) or a mistake (kExitUsage, text on
  // standard error).
  std::optional<int> exitCode;
  QString output;  // what to print, ending in a line feed
  // Otherwise: the window's language as asked for, and the file to open at
  // start (empty for none).
  std::optional<Language> language;
  QString fileName;
  // --reset-settings: the remembered folders and recent files are to be
  // forgotten (the program then ends, exitCode 0).
  bool resetSettings = false;
};

// The language that --lang asks for, read before the parser is built so
// that the help can be given in that language. None when --lang is missing
// or names no language (the parser then reports it).
std::optional<Language> AskedLanguage(const QStringList& arguments);

// Parses the arguments (the program's name first). Needs the application
// object (any kind) and the translations of the chosen language installed.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace vestrin::app
