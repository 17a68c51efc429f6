// The background maker of phone previews: the result of the last request
// reaches the receiver with the sizes of the files a real export writes,
// earlier requests and cancelled ones are stopped and never delivered, and
// the worker can go at any moment.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

#include "export/export_command.h"
#include "phonepreview/phone_preview_worker.h"
#include "tests/export/export_test_support.h"

namespace vestrin {
namespace {

using testing::DocumentOf;
using testing::FakeExportDialogs;
using testing::FramePicture;
using testing::ScratchDir;

// `frames` frames of width × height, each with a stripe of its own.
std::unique_ptr<TGIFImage> Frames(int frames, int width, int height) {
  std::vector<FramePicture> pictures;
  for (int f = 0; f < frames; ++f) {
    TBitmap picture(width, height, RGB(20, 20, 20));
    for (int y = 0; y < height; ++y) picture.Canvas().SetPixel(f % width, y, RGB(250, 250, 250));
    pictures.push_back({picture});
  }
  return DocumentOf(pictures);
}

ExportSettings SettingsFor(ExportFormat format) {
  ExportSettings settings;
  settings.format = format;
  settings.compose.colorMode = ColorMode::k2;
  return settings;
}

// What the worker delivered, in order, with a wait for the next one.
class Receiver {
 public:
  PhonePreviewWorker::Delivery Delivery() {
    return [this](PhonePreviewWorker::Result result) {
      const std::lock_guard lock(mutex_);
      results_.push_back(std::move(result));
      arrived_.notify_all();
    };
  }
  // Waits (at most long enough that only a hang runs out) until a result of
  // `request` is in.
  bool WaitFor(std::uint64_t request) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(60), [&] {
      for (const auto& result : results_) {
        if (result.request == request) return true;
      }
      return false;
    });
  }
  std::vector<PhonePreviewWorker::Result> Results() {
    const std::lock_guard lock(mutex_);
    return results_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<PhonePreviewWorker::Result> results_;
};

TEST(PhonePreviewWorker, TheLastRequestArrivesWithTheSizesOfTheExportedFiles) {
  auto image = Frames(12, 24, 8);
  Receiver receiver;
  PhonePreviewWorker worker(receiver.Delivery());
  const std::uint64_t first = worker.Request(image->SharedCopy(), SettingsFor(ExportFormat::kEmsM));
  const std::uint64_t second = worker.Request(image->SharedCopy(), SettingsFor(ExportFormat::kWbmp));
  EXPECT_GT(second, first);
  // The document changes meanwhile; the request has its own copy.
  image->DeleteFrame(0);
  ASSERT_TRUE(receiver.WaitFor(second));
  const std::vector<PhonePreviewWorker::Result> results = receiver.Results();
  const PhonePreviewWorker::Result& last = results.back();
  EXPECT_EQ(last.request, second);
  ASSERT_FALSE(last.failure);
  for (const auto& result : results) {
    EXPECT_TRUE(result.request == first || result.request == second);
  }

  auto original = Frames(12, 24, 8);
  ScratchDir dir;
  FakeExportDialogs dialogs(dir.File(kPreviewBaseName), true);
  ASSERT_EQ(ExportFrames(*original, SettingsFor(ExportFormat::kWbmp), dialogs, nullptr), ExportOutcome::kWritten);
  const std::vector<std::string> written = dir.FileNames();
  ASSERT_EQ(written.size(), 12u);
  ASSERT_EQ(last.preview.files.size(), written.size());
  std::int64_t total = 0;
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(last.preview.files[i].name, written[i]);
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(dir.File(written[i])));
    EXPECT_EQ(last.preview.files[i].bytes, bytes);
    total += bytes;
  }
  EXPECT_EQ(last.preview.totalBytes, total);
  EXPECT_EQ(last.preview.frames.size(), 12u);
  EXPECT_FALSE(worker.Busy());
}

TEST(PhonePreviewWorker, ACancelledRequestIsNeverDelivered) {
  auto image = Frames(400, 96, 64);
  Receiver receiver;
  {
    PhonePreviewWorker worker(receiver.Delivery());
    worker.Request(image->SharedCopy(), SettingsFor(ExportFormat::kBmp));
    worker.Cancel();
    // A later request still works.
    const std::uint64_t small = worker.Request(Frames(2, 8, 8), SettingsFor(ExportFormat::kEmsM));
    ASSERT_TRUE(receiver.WaitFor(small));
    const auto results = receiver.Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].preview.files.size(), 2u);

    // Going while a request is under way stops it and waits for the thread.
    worker.Request(image->SharedCopy(), SettingsFor(ExportFormat::kBmp));
  }
  EXPECT_EQ(receiver.Results().size(), 1u);
}

}  // namespace
}  // namespace vestrin
