/*
 * Builds the About dialog in full in its constructor: window, text box, colours, font, and then
 * the text from AboutLines(). ShowModal() runs it and returns when the user closes it.
 * FirstPosition() is used for the first showing only, so a place the user has moved the window to
 * is kept.
 */
#include "app/about_form.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "app/about_text.h"
#include "app/app_icon.h"

namespace vestrin::app {

TFormAbout::TFormAbout(QWidget* mainWindow) : QDialog(mainWindow) {
  setObjectName(QStringLiteral("FormAbout"));
  setWindowTitle(QStringLiteral("Vestrin"));
  setWindowIcon(AppIcon());
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  MAbout = new QTextEdit(this);
  MAbout->setObjectName(QStringLiteral("MAbout"));
  MAbout->setGeometry(0, 0, 289, 169);
  MAbout->setReadOnly(true);
  MAbout->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  MAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MAbout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MAbout->setLineWrapMode(QTextEdit::WidgetWidth);
  MAbout->setAcceptRichText(false);
  QPalette palette = MAbout->palette();
  // The text box takes the window's own background colour, so it doesn't stand out as an input
  // field.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  MAbout->setPalette(palette);
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(13);
  font.setBold(true);
  font.setItalic(true);
  MAbout->setFont(font);

  MAbout->setPlainText(AboutLines().join(QLatin1Char('\n')));
  QTextCursor cursor(MAbout->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  // Merging changes the alignment alone and keeps the other block settings. It has to follow
  // setPlainText, because the alignment belongs to the blocks which that call creates.
  cursor.mergeBlockFormat(centred);
  MAbout->moveCursor(QTextCursor::Start);
  MAbout->setFocus();
}

QPoint TFormAbout::FirstPosition() const {
  const QWidget* main = parentWidget();
  if (main == nullptr) return {0, 0};
  const QRect outer = main->frameGeometry();
  const QPoint centre = outer.center();
  // With the main window's centre at x = 100 and a frame 300 wide, 100 - 150 gives -50, which
  // becomes 0.
  return {std::max(0, centre.x() - frameGeometry().width() / 2),
          std::max(0, centre.y() - frameGeometry().height() / 2)};
}

void TFormAbout::ShowModal() {
  if (!shown_) {
    move(FirstPosition());
    shown_ = true;
  }
  exec();
}

}  // namespace vestrin::app
