// Paints of the result preview for the last frame of a long optimized
// animation, through the real window (offscreen; each paint an exposure of
// the box, which composes the result anew), with and without margins
// of 30000 pixels on every side. The preview composes only what the box
// shows, so both should cost about the same; a full composition of the same
// result without margins is measured beside them for scale.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "app/app_setup.h"
#include "app/controls/scroll_bar.h"
#include "app/controls/spin_edit.h"
#include "app/main_window.h"
#include "app/preview_box.h"
#include "compose/result_compositor.h"
#include "gif/gif_image.h"
#include "tests/support/gif_builder.h"

namespace {

using vestrin::test::GifBuilder;
using vestrin::test::ImageOptions;
using vestrin::test::Rgb;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 400;
constexpr int kPatch = 24;

// A full first frame, then small moving patches with transparent corners
// (dmLeave), as optimizing encoders write them.
vestrin::test::Bytes LongOptimizedAnimation() {
  const std::vector<Rgb> palette = {{0, 0, 0}, {255, 255, 255}, {200, 30, 30}, {30, 200, 30},
                                    {30, 30, 200}, {250, 250, 0}, {0, 250, 250}, {128, 128, 128}};
  GifBuilder gif;
  gif.Screen(kWidth, kHeight, palette).Loop(0);
  std::vector<std::uint8_t> first(static_cast<std::size_t>(kWidth * kHeight));
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>((i / 7 + i / kWidth) % 8);
  gif.GraphicControl(vestrin::dmLeave, 4).Image(kWidth, kHeight, first);
  for (int f = 1; f < kFrames; ++f) {
    std::vector<std::uint8_t> patch(kPatch * kPatch);
    for (std::size_t i = 0; i < patch.size(); ++i) patch[i] = static_cast<std::uint8_t>((i + static_cast<std::size_t>(f)) % 7);
    patch[0] = 7;  // transparent
    const int x = (f * 37) % (kWidth - kPatch);
    const int y = (f * 23) % (kHeight - kPatch);
    gif.GraphicControl(vestrin::dmLeave, 4, 7).Image(kPatch, kPatch, patch, ImageOptions().At(x, y));
  }
  return gif.Trailer().Result();
}

template <typename Control>
Control* Find(const vestrin::app::TFormM7Main& window, const char* name) {
  return window.findChild<Control*>(QString::fromLatin1(name));
}

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<vestrin::app::TFormM7Main> window;

  Fixture() {
    const QString path = dir.filePath(QStringLiteral("long.gif"));
    const auto bytes = LongOptimizedAnimation();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    file.close();
    window = std::make_unique<vestrin::app::TFormM7Main>();
    window->show();
    window->LoadGifFile(path);
    Find<vestrin::app::TCSpinEdit>(*window, "SpinEit")->SetValue(kFrames - 1);
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void SetMargins(int margin) {
  const auto& w = *TheFixture().window;
  for (const char* name : {"CSELeft", "CSEUp", "CSERight", "CSEDown"}) {
    Find<vestrin::app::TCSpinEdit>(w, name)->SetValue(margin);
  }
}

// Argument 0: the margin on every side; argument 1: 1 to scroll the logical
// screen's top-left corner to the box's top-left (the animation in view),
// 0 to leave the bars at 0 (with margins only background is in view).
void BM_PreviewPaint(benchmark::State& state) {
  const int margin = static_cast<int>(state.range(0));
  SetMargins(margin);
  auto& window = *TheFixture().window;
  if (state.range(1) == 1) {
    // The box's first column shows result column `margin`: origin -margin.
    for (const char* name : {"SBW", "SBH"}) {
      auto* bar = Find<vestrin::app::TScrollBar>(window, name);
      bar->SetPosition(bar->Max() - margin - 1);
    }
  }
  auto* box = Find<vestrin::app::TPaintBox>(window, "PBGif");
  QCoreApplication::processEvents();  // the paint the settings asked for is shown
  for (auto _ : state) box->repaint();
  state.SetLabel(window.Document().Image().Count() == kFrames ? "last frame of 400" : "load failed");
}
BENCHMARK(BM_PreviewPaint)
    ->ArgNames({"margin", "screenInView"})
    ->Args({0, 0})
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_FullResultWithoutMargins(benchmark::State& state) {
  SetMargins(0);
  auto& window = *TheFixture().window;
  const vestrin::ComposeSettings settings = window.CurrentComposeSettings();
  for (auto _ : state) {
    auto bitmap = vestrin::ComposeResultFrame(window.Document().Image(), kFrames - 1, nullptr, settings, nullptr);
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_FullResultWithoutMargins)->Unit(benchmark::kMillisecond);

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
