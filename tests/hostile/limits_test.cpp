// The limits of imaging/limits.h seen from outside: a load that hits one
// fails with a clear message and leaves the document as any failed load
// leaves it, ready for the next commands; a result that would pass the pixel
// limit is refused before anything is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "compose/result_compositor.h"
#include "export/export_command.h"
#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "tests/support/gif_builder.h"
#include "tests/support/limits_guard.h"

namespace vestrin::test {
namespace {

namespace fs = std::filesystem;

const std::vector<Rgb> kTable = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};
const std::vector<std::uint8_t> kPixels(16, 2);

// Four 4 × 4 frames with a comment before the second.
Bytes FourFrames() {
  GifBuilder gif;
  gif.Screen(4, 4, kTable).Image(4, 4, kPixels).Comment({"one", "two"});
  for (int i = 0; i < 3; ++i) gif.Image(4, 4, kPixels);
  return gif.Trailer().Result();
}

class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("vestrin-limits-" + std::to_string(counter_++))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }
  std::size_t Files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

class FolderDialogs final : public ExportDialogs {
 public:
  explicit FolderDialogs(const fs::path& folder) : name_((folder / "out").string()) {}
  std::optional<std::string> ChooseFileName(const std::string&, const std::string&) override { return name_; }
  bool AskQuestion(const std::string&, const std::string&) override { return true; }

 private:
  std::string name_;
};

struct LoadLimitCase {
  const char* name;
  std::function<void(CoreLimits&)> lower;
  std::string messageStart;
  int framesLeft;
  int frameIndex;
};

TEST(Limits, ALoadThatHitsOneFailsAsAnyFailedLoad) {
  const LoadLimitCase cases[] = {
      {"stream", [](CoreLimits& l) { l.maxGifStreamBytes = 40; }, "Файл GIF слишком велик", 0, -1},
      {"frames", [](CoreLimits& l) { l.maxGifFrames = 3; }, "Слишком много кадров в изображении GIF", 3, -1},
      // 16 pixels a frame: the third frame passes 40.
      {"frame pixels together", [](CoreLimits& l) { l.maxGifTotalPixels = 40; },
       "Слишком много точек в кадрах изображения GIF (допустимо не более 40 точек)", 2, -1},
      // The comment lines and their bookkeeping, before the second frame.
      {"comments", [](CoreLimits& l) { l.maxGifMetadataBytes = 40; }, "Слишком много комментариев", 1, -1},
      // Frame 0 cannot be decoded: it goes, the others stay.
      {"frame pixels", [](CoreLimits& l) { l.maxBitmapPixels = 15; }, "Слишком большое изображение: 4 x 4 точек", 3,
       0},
  };
  for (const LoadLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    LimitsGuard guard;
    c.lower(Limits());
    TGIFImage image;
    try {
      LoadGif(image, FourFrames());
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.messageStart, 0), 0u) << e.what();
    }
    EXPECT_EQ(image.Count(), c.framesLeft);
    EXPECT_EQ(image.FrameIndex(), c.frameIndex);

    // The commands go on with what is there: results come, or fail clearly.
    TempFolder folder;
    FolderDialogs dialogs(folder.Path());
    ExportSettings settings;
    settings.format = ExportFormat::kBmp;
    settings.compose.colorMode = ColorMode::kAsIs;
    try {
      EXPECT_NE(ExportFrames(image, settings, dialogs, nullptr), ExportOutcome::kDeclined);
      EXPECT_EQ(folder.Files(), static_cast<std::size_t>(c.framesLeft));
    } catch (const Error& e) {
      // A document left without frames has nothing to export, and says so.
      const char* reason = c.framesLeft == 0 ? "Нет кадров для экспорта" : "Слишком большое изображение";
      EXPECT_EQ(std::string(e.what()).rfind(reason, 0), 0u) << e.what();
    }
  }
}

TEST(Limits, AWidthCorrectionPastThePixelLimitWritesNothing) {
  LimitsGuard guard;
  // A 13 × 10 result fits 130 pixels; widened to 16 for colour mode "2" it
  // would not.
  TGIFImage image;
  LoadGif(image, GifBuilder().Screen(13, 10, kTable).Image(13, 10, std::vector<std::uint8_t>(130, 1)).Trailer().Result());
  Limits().maxBitmapPixels = 130;
  for (const ExportFormat format :
       {ExportFormat::kEmsM, ExportFormat::kEmaM, ExportFormat::kBmp, ExportFormat::kWbmp, ExportFormat::kEmsSe}) {
    SCOPED_TRACE(static_cast<int>(format));
    TempFolder folder;
    FolderDialogs dialogs(folder.Path());
    ExportSettings settings;
    settings.format = format;
    settings.compose.colorMode = ColorMode::k2;
    try {
      ExportFrames(image, settings, dialogs, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Слишком большое изображение: 16 x 10 точек", 0), 0u) << e.what();
    }
    EXPECT_EQ(folder.Files(), 0u);
  }
}

}  // namespace
}  // namespace vestrin::test
