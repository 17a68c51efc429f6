#pragma once
// The main window's controls, menus, menu items, dialogs and About window,
// found by their object names, as tests and tools reach them.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtGlobal>

#include "app/about_form.h"
#include "app/animation_view.h"
#include "app/controls/group_box.h"
#include "app/controls/radio_group.h"
#include "app/controls/scroll_bar.h"
#include "app/controls/spin_edit.h"
#include "app/dialog_components.h"
#include "app/preview_box.h"

namespace vestrin::app {

// The object of `window` named `name`; a test that asks for one the window
// lacks stops at once, with its name.
template <typename Object>
Object* FindNamed(const QObject& window, const char* name) {
  auto* found = window.findChild<Object*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("The window has no %s named %s", Object::staticMetaObject.className(), name);
  return found;
}

// The window's objects of each kind by name.
class WindowControls {
 public:
  explicit WindowControls(const QObject& window) : window_(window) {}

  TGroupBox* Group(const char* name) const { return FindNamed<TGroupBox>(window_, name); }
  TRxGIFAnimator* View(const char* name) const { return FindNamed<TRxGIFAnimator>(window_, name); }
  TPaintBox* Box(const char* name) const { return FindNamed<TPaintBox>(window_, name); }
  TRadioGroup* Radio(const char* name) const { return FindNamed<TRadioGroup>(window_, name); }
  QPushButton* Button(const char* name) const { return FindNamed<QPushButton>(window_, name); }
  QCheckBox* Check(const char* name) const { return FindNamed<QCheckBox>(window_, name); }
  QLineEdit* Edit(const char* name) const { return FindNamed<QLineEdit>(window_, name); }
  QLabel* Label(const char* name) const { return FindNamed<QLabel>(window_, name); }
  TScrollBar* Bar(const char* name) const { return FindNamed<TScrollBar>(window_, name); }
  TCSpinEdit* Spin(const char* name) const { return FindNamed<TCSpinEdit>(window_, name); }
  QMenuBar* MenuBar(const char* name) const { return FindNamed<QMenuBar>(window_, name); }
  QMenu* Menu(const char* name) const { return FindNamed<QMenu>(window_, name); }
  QAction* Item(const char* name) const { return FindNamed<QAction>(window_, name); }
  TOpenDialog* OpenDialog(const char* name) const { return FindNamed<TOpenDialog>(window_, name); }
  TColorDialog* ColorDialog(const char* name) const { return FindNamed<TColorDialog>(window_, name); }
  TSaveDialog* SaveDialog(const char* name) const { return FindNamed<TSaveDialog>(window_, name); }
  TFormAbout* About(const char* name) const { return FindNamed<TFormAbout>(window_, name); }

 private:
  const QObject& window_;
};

}  // namespace vestrin::app
