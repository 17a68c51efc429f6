#pragma once
// `vestrin-cli export FILE.gif -o BASE [options]`: the export of the window's
// "Сохранить" with its settings given as options, the window's start values
// as defaults, and -o BASE as the name chosen in the save dialog.

#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "export/export_settings.h"

namespace vestrin::cli {

struct ExportOptions {
  std::string input;            // the file to read
  std::string outputBase;       // the name the save dialog would return
  ExportSettings settings;      // format, colour mode, range, margins, ...
  bool unpack = false;          // --unpack: the unpack command first, optimization support off
  bool widthCorrection = true;  // the answer to the width question
};

// Reads the options; a value outside its range, or a format that does not
// fit the colour mode, is a UsageError.
ExportOptions ParseExportOptions(const std::vector<std::string>& args);

// Loads the file and exports; returns the exit status. A frame number
// outside the document, margins that leave no picture and a width that is
// not to be corrected are UsageErrors, raised before any file is written.
int RunExport(const ExportOptions& options);

Command ExportCommand();

}  // namespace vestrin::cli
