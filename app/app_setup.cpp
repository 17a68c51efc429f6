#include "app/app_setup.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include "app/app_icon.h"

namespace vestrin::app {

void ConfigureApplication(QApplication& application) {
  QApplication::setApplicationName(QStringLiteral("vestrin"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vestrin"));
  QApplication::setDesktopFileName(QStringLiteral("vestrin"));
  // One look on every desktop: the positions of the window are laid out for it.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
  QFont font(QString::fromLatin1(kWindowFontFamily));
  font.setPixelSize(kWindowFontPixels);
  QApplication::setFont(font);
  application.setWindowIcon(AppIcon());
}

}  // namespace vestrin::app
