#pragma once
// `vestrin-cli info FILE`: the document and its frames as one JSON object.

#include "cli/cli_support.h"

namespace vestrin::cli {

Command InfoCommand();

}  // namespace vestrin::cli
