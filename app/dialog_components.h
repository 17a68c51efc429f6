#pragma once
// The window's three dialogs as components that keep their settings between
// runs (filter, folder, chosen name, colour) and run through WindowDialogs.

#include <QObject>
#include <QString>

#include "app/window_dialogs.h"
#include "imaging/color.h"

namespace vestrin::app {

class TOpenDialog : public QObject {
  Q_OBJECT

 public:
  TOpenDialog(WindowDialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}
  QString Filter;
  QString InitialDir;
  QString FileName;
  // True when the user confirms a file, which FileName then holds.
  bool Execute();

 private:
  WindowDialogs& dialogs_;
};

class TSaveDialog : public QObject {
  Q_OBJECT

 public:
  TSaveDialog(WindowDialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}
  QString Filter;
  QString InitialDir;
  // The name proposed when the dialog opens; then the file chosen.
  QString FileName;
  bool Execute();

 private:
  WindowDialogs& dialogs_;
};

class TColorDialog : public QObject {
  Q_OBJECT

 public:
  TColorDialog(WindowDialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}
  // The dialog opens with it and keeps the confirmed colour; cancelling
  // leaves it unchanged.
  TColor Color = clWhite;
  bool Execute();

 private:
  WindowDialogs& dialogs_;
};

}  // namespace vestrin::app
