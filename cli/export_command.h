#pragma once
// `vestrin-cli export FILE... -o BASE|DIR/ [options]`: the export of the
// window's "Сохранить" with its settings given as options, the window's
// start values as defaults, and BASE as the name chosen in the save dialog.

#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/output_report.h"
#include "export/export_settings.h"

namespace vestrin::cli {

// Everything the export command is asked to do; a new option is a member
// here and one declaration in DeclareExportOptions.
struct ExportOptions {
  std::vector<std::string> inputs;  // the files to read
  std::string output;               // -o BASE or DIR/
  ExportSettings settings;          // format, colour mode, range, margins, ...
  bool unpack = false;              // --unpack: the unpack command first, optimization support off
  bool widthCorrection = true;      // the answer to the width question
  Verbosity verbosity = Verbosity::kNormal;
};

// Declares the options of the command; each fills `options` as it is read,
// a value outside its range is a UsageError.
void DeclareExportOptions(CLI::App& app, ExportOptions& options);

// Loads one input and exports it to the job's BASE. A frame number outside
// the document, margins that leave no picture and a width that is not to be
// corrected are UsageErrors, a result the format cannot hold a
// FormatLimitError, all raised before any file is written.
void ExportOne(const ExportOptions& options, const OutputJob& job, OutputReport& report);

Command ExportCommand();

}  // namespace vestrin::cli
