/*
 * Each Execute hands its stored settings to WindowDialogs and overwrites the name or colour only
 * when a choice comes back, so a cancelled run keeps the previous one.
 */
#include "app/dialog_components.h"

namespace vestrin::app {

bool TOpenDialog::Execute() {
  const auto name = dialogs_.OpenFileName(Filter, InitialDir);
  if (!name) return false;
  FileName = *name;
  return true;
}

bool TSaveDialog::Execute() {
  const auto name = dialogs_.SaveFileName(Filter, InitialDir, FileName);
  if (!name) return false;
  FileName = *name;
  return true;
}

bool TColorDialog::Execute() {
  const auto color = dialogs_.ChooseColor(Color);
  if (!color) return false;
  Color = *color;
  return true;
}

}  // namespace vestrin::app
