#pragma once
// Phone previews made on a thread of their own, so that a long animation
// does not hold up the caller: one request at a time, and a newer request
// stops the one under way, whose result is then never delivered.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "export/export_settings.h"
#include "gif/gif_image.h"
#include "phonepreview/phone_preview.h"

namespace vestrin {

class PhonePreviewWorker {
 public:
  // What a request came to: the preview, or the failure that MakePhonePreview
  // left with (a vestrin::Error or another exception).
  struct Result {
    std::uint64_t request = 0;
    PhonePreview preview;
    std::exception_ptr failure;
  };
  // Called in the worker's thread with the result of a request that no
  // later request or Cancel() had replaced when it was made. It may still be
  // outdated by the time it is looked at: the receiver compares
  // `result.request` with the last request it made.
  using Delivery = std::function<void(Result result)>;

  explicit PhonePreviewWorker(Delivery deliver);
  // Stops the request under way and waits for the thread.
  ~PhonePreviewWorker();
  PhonePreviewWorker(const PhonePreviewWorker&) = delete;
  PhonePreviewWorker& operator=(const PhonePreviewWorker&) = delete;

  // Makes the preview of `image` (which the worker owns from now on: give it
  // a copy that nothing else changes, such as TGIFImage::SharedCopy) with
  // `settings`. Stops the earlier request, and its result is not delivered.
  // Returns the number of this request, larger than every earlier one.
  std::uint64_t Request(std::unique_ptr<TGIFImage> image, const ExportSettings& settings);
  // Stops the request under way or waiting; nothing is delivered for it.
  void Cancel();
  // Whether a request is waiting or being made (its delivery may follow).
  bool Busy() const;

 private:
  void Run();

  Delivery deliver_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // The number of the latest request or Cancel(): a request whose number
  // is no longer this one stops. Read without the lock between frames.
  std::atomic<std::uint64_t> latest_{0};
  std::uint64_t issued_ = 0;
  std::unique_ptr<TGIFImage> image_;
  ExportSettings settings_;
  std::optional<std::uint64_t> waiting_;
  bool running_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace vestrin
