// The result preview: the scroll ranges and the size text of the result,
// and each paint of the result of the current frame into the paint box.

#include <QCheckBox>
#include <QLineEdit>

#include "app/bitmap_image.h"
#include "app/controls/radio_group.h"
#include "app/controls/scroll_bar.h"
#include "app/controls/spin_edit.h"
#include "app/event_guard.h"
#include "app/main_window.h"
#include "app/preview_box.h"
#include "app/preview_geometry.h"
#include "compose/result_pipeline.h"
#include "gif/gif_image.h"

namespace vestrin::app {

namespace {

void ApplyScrollRange(TScrollBar& bar, ScrollRange range) {
  // Each write runs the bar's change handler when it moves Position.
  bar.SetMin(0);
  bar.SetMax(range.max);
  bar.SetPosition(0);
  bar.setEnabled(range.enabled);
}

}  // namespace

void TFormM7Main::PBGifPaint(QObject* /*sender*/) { UpdatePreviewGeometry(0); }

void TFormM7Main::SBXChange(QObject* /*sender*/) { UpdatePreviewGeometry(0); }

// With "fit" the colour mode decides the pixel groups that the size keeps
// to: the size and its ranges follow; otherwise only the picture changes.
void TFormM7Main::RGColorClick(QObject* /*sender*/) {
  UpdatePreviewGeometry(resultScale_.mode == ScaleMode::kFit ? 1 : 0);
}

void TFormM7Main::CSESomeChange(QObject* /*sender*/) { UpdatePreviewGeometry(1); }

void TFormM7Main::ClearPreviewIfResized() {
  const ResultSize size =
      FinalResultSize(Image().ScreenWidth(), Image().ScreenHeight(), CurrentComposeSettings());
  if (size != paintedResultSize_) PBGif->Clear();
}

void TFormM7Main::UpdatePreviewGeometry(std::uint8_t flag) {
  if (flag == 1) {
    int height = Image().ScreenHeight() + CSEUp->Value() + CSEDown->Value();
    int width = Image().ScreenWidth() + CSELeft->Value() + CSERight->Value();
    // The final size as the export writes it: scaled when "Размер…" says
    // so, a fitted width kept to whole pixel groups of the colour mode.
    if (width > 0 && height > 0) {
      const ResultSize scaled = ScaledSize({width, height}, resultScale_, PixelGroupOf(CurrentComposeSettings().colorMode));
      width = static_cast<int>(scaled.width);
      height = static_cast<int>(scaled.height);
    }
    ApplyScrollRange(*SBH, PreviewScrollRange(height, PBGif->height()));
    ApplyScrollRange(*SBW, PreviewScrollRange(width, PBGif->width()));
    EPropsR->setText(QString::fromStdString(PreviewSizeText(width, height)));
    EPropsR->setCursorPosition(0);
  }
  PaintPreview();
}

void TFormM7Main::PaintPreview() {
  if (CBClear->isChecked()) PBGif->Clear();
  TGIFImage& image = Image();
  const int index = SpinEit->Value();
  const ComposeSettings settings = CurrentComposeSettings();
  const ResultSize size = FinalResultSize(image.ScreenWidth(), image.ScreenHeight(), settings);
  paintedResultSize_ = size;
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);

  // A negative frame (typed, not yet confirmed) has no result: the box is
  // cleared instead of reporting the index error at every paint.
  if (image.Count() >= 1 && index >= 0 && width > 0 && height > 0) {
    const PreviewPlacement place = PlacePreview(PBGif->width(), PBGif->height(), width, height,
                                                {SBW->Max(), SBW->Position()}, {SBH->Max(), SBH->Position()});
    std::unique_ptr<TBitmap> visible;
    std::string debugLine;
    const std::string failure = RunCatching([&] {
      // Only the part inside the box is composed, whatever the margins;
      // a scaled or dithered result is made whole and cut.
      ResultPipeline pipeline(image);
      visible = pipeline.ComposeResultRegion(index, settings, place.visible, &debugLine);
    });
    if (!debugLine.empty()) {
      EDInfo->setText(QString::fromStdString(debugLine));
      EDInfo->setCursorPosition(0);
    }
    if (failure.empty()) {
      lastPaintFailure_.clear();
      for (const TRect& line : OutlineLines(place.outline, PBGif->width(), PBGif->height())) {
        PBGif->FillRect(line, Qt::black);
      }
      if (visible) {
        DrawBitmap(PBGif->Picture(), QPoint(place.origin.X + place.visible.Left, place.origin.Y + place.visible.Top),
                   *visible);
      }
      PBGif->Painted();
      return;
    }
    ReportPaintFailure(failure);
  }
  PBGif->Clear();
  PBGif->Painted();
}

}  // namespace vestrin::app
