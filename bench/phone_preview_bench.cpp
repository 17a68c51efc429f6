// The phone preview window open on a 1000-frame 320 × 240 animation in
// "WBMP" or "BMP" (a file per frame; the other phone formats refuse a width
// above 255): how long a change of a setting takes until the
// window shows the new first frame, and until the frames, files and sizes
// made in the background are shown. For comparison, the work the window did
// before it showed anything when it made the whole preview at once: the
// export of every frame in memory, read back, and every frame turned into a
// picture.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "app/bitmap_image.h"
#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"
#include "app/gif_document.h"
#include "app/main_window.h"
#include "app/phone_preview_window.h"
#include "gif/gif_image.h"
#include "phonepreview/phone_preview.h"
#include "tests/support/gif_builder.h"

namespace {

using vestrin::test::GifBuilder;
using vestrin::test::ImageOptions;
using vestrin::test::Rgb;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 1000;
constexpr int kPatch = 32;

// A full first frame, then moving patches (dmLeave), as optimizing encoders
// write them.
vestrin::test::Bytes LongAnimation() {
  const std::vector<Rgb> palette = {{0, 0, 0},     {255, 255, 255}, {200, 30, 30},  {30, 200, 30},
                                    {30, 30, 200}, {250, 250, 0},   {0, 250, 250}, {128, 128, 128}};
  GifBuilder gif;
  gif.Screen(kWidth, kHeight, palette).Loop(0);
  std::vector<std::uint8_t> first(static_cast<std::size_t>(kWidth * kHeight));
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>((i / 7 + i / kWidth) % 8);
  gif.GraphicControl(vestrin::dmLeave, 4).Image(kWidth, kHeight, first);
  for (int f = 1; f < kFrames; ++f) {
    std::vector<std::uint8_t> patch(kPatch * kPatch);
    for (std::size_t i = 0; i < patch.size(); ++i) patch[i] = static_cast<std::uint8_t>((i / 3 + static_cast<std::size_t>(f)) % 8);
    const int x = (f * 37) % (kWidth - kPatch);
    const int y = (f * 23) % (kHeight - kPatch);
    gif.GraphicControl(vestrin::dmLeave, 4).Image(kPatch, kPatch, patch, ImageOptions().At(x, y));
  }
  return gif.Trailer().Result();
}

template <typename Control>
Control* Find(const QObject& parent, const char* name) {
  return parent.findChild<Control*>(QString::fromLatin1(name));
}

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<vestrin::app::TFormM7Main> window;
  vestrin::app::TFormPhonePreview* preview = nullptr;

  Fixture() {
    const QString path = dir.filePath(QStringLiteral("long.gif"));
    const auto bytes = LongAnimation();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    file.close();
    window = std::make_unique<vestrin::app::TFormM7Main>();
    window->show();
    window->LoadGifFile(path);
    Find<QAction>(*window, "MMRPreview")->trigger();
    preview = Find<vestrin::app::TFormPhonePreview>(*window, "FormPhonePreview");
    WaitUntilCounted();
  }

  void WaitUntilCounted() const {
    while (preview != nullptr && !preview->UpToDate()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// The format of argument 0: 3 "WBMP", 2 "BMP".
void UseFormat(const benchmark::State& state) {
  Find<vestrin::app::TRadioGroup>(*TheFixture().window, "RGFmt")->SetItemIndex(static_cast<int>(state.range(0)));
  QCoreApplication::processEvents();
  TheFixture().WaitUntilCounted();
}

// A setting that changes every result: the left margin, 0 and 1 in turn.
void ChangeSetting() {
  auto* spin = Find<vestrin::app::TCSpinEdit>(*TheFixture().window, "CSELeft");
  spin->SetValue(spin->Value() == 0 ? 1 : 0);
}

std::string Label() {
  const Fixture& fixture = TheFixture();
  if (fixture.preview == nullptr || fixture.window->Document().Image().Count() != kFrames) return "set-up failed";
  if (fixture.preview->Preview().refusal) return fixture.preview->Preview().refusal->what();
  return "frames " + std::to_string(fixture.preview->FrameCount()) + ", files " +
         std::to_string(fixture.preview->Preview().files.size());
}

// A change until the new first frame is shown (the background still
// counting), from an idle window.
void BM_ChangeToFirstFrameShown(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  UseFormat(state);
  for (auto _ : state) {
    state.PauseTiming();
    fixture.WaitUntilCounted();
    bool shown = false;
    const QMetaObject::Connection connection =
        QObject::connect(fixture.preview, &vestrin::app::TFormPhonePreview::Rebuilt, [&shown] { shown = true; });
    state.ResumeTiming();
    ChangeSetting();
    while (!shown) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    state.PauseTiming();
    QObject::disconnect(connection);
    state.ResumeTiming();
  }
  fixture.WaitUntilCounted();
  state.SetLabel(Label());
}
BENCHMARK(BM_ChangeToFirstFrameShown)->ArgName("format")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A change while the previous one is still being counted: the window stops
// that work and shows the new first frame.
void BM_ChangeWhileCounting(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  UseFormat(state);
  for (auto _ : state) {
    bool shown = false;
    const QMetaObject::Connection connection =
        QObject::connect(fixture.preview, &vestrin::app::TFormPhonePreview::Rebuilt, [&shown] { shown = true; });
    ChangeSetting();
    while (!shown) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    QObject::disconnect(connection);
  }
  fixture.WaitUntilCounted();
  state.SetLabel(Label());
}
BENCHMARK(BM_ChangeWhileCounting)->ArgName("format")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A change until the sizes and the total are shown and the animation plays.
void BM_ChangeToSizesShown(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  UseFormat(state);
  for (auto _ : state) {
    ChangeSetting();
    QCoreApplication::processEvents();
    fixture.WaitUntilCounted();
  }
  state.SetLabel(Label());
}
BENCHMARK(BM_ChangeToSizesShown)->ArgName("format")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What the window did before it showed anything when it made the whole
// preview at once, in the window's thread: the export in memory of every
// frame, read back, and every frame made a picture.
void BM_WholePreviewAtOnce(benchmark::State& state) {
  Fixture& fixture = TheFixture();
  UseFormat(state);
  fixture.WaitUntilCounted();
  vestrin::TGIFImage& image = fixture.window->Document().Image();
  for (auto _ : state) {
    ChangeSetting();
    fixture.WaitUntilCounted();
    const vestrin::ExportSettings settings = fixture.window->CurrentExportSettings();
    const auto start = std::chrono::steady_clock::now();
    const vestrin::PhonePreview made = vestrin::MakePhonePreview(image, settings);
    std::vector<QImage> pictures;
    for (const vestrin::PreviewFrame& frame : made.frames) {
      QImage picture(frame.picture.Width(), frame.picture.Height(), QImage::Format_RGB32);
      vestrin::app::DrawBitmap(picture, QPoint(0, 0), frame.picture);
      pictures.push_back(std::move(picture));
    }
    benchmark::DoNotOptimize(pictures.data());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel(Label());
}
BENCHMARK(BM_WholePreviewAtOnce)->ArgName("format")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
