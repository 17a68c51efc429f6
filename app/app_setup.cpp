#include "app/app_setup.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyleFactory>

#include "app/app_icon.h"
#include "vestrin_version.h"

namespace vestrin::app {

namespace {

// Fusion with the small gaps of the window's layout: the check boxes and
// radio items are laid out for a narrow gap between the mark and the text.
class WindowStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
        return 3;
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return 11;  // four items share the 73 pixels of "Цветность"
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

}  // namespace

void SetProgramNames() {
  QCoreApplication::setApplicationName(QStringLiteral("vestrin"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
}

void ConfigureApplication(QApplication& application) {
  SetProgramNames();
  QApplication::setApplicationDisplayName(QStringLiteral("Vestrin"));
  QApplication::setDesktopFileName(QStringLiteral("vestrin"));
  // One look on every desktop: the positions of the window are laid out for it.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(new WindowStyle(fusion));
  }
  QFont font(QString::fromLatin1(kWindowFontFamily));
  font.setPixelSize(kWindowFontPixels);
  QApplication::setFont(font);
  application.setWindowIcon(AppIcon());
}

}  // namespace vestrin::app
