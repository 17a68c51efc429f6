/*
 * Runs previews one at a time on a single thread, with one waiting slot that a newer request
 * overwrites. Request() fills the slot under the mutex and wakes Run(), which takes the document
 * out and makes the preview unlocked. Numbers from one counter decide what is current: request 1
 * under way stops once Request() or Cancel() moves latest_ to 2.
 */
#include "phonepreview/phone_preview_worker.h"

#include <utility>

namespace vestrin {

PhonePreviewWorker::PhonePreviewWorker(Delivery deliver) : deliver_(std::move(deliver)) {}

PhonePreviewWorker::~PhonePreviewWorker() {
  std::unique_ptr<TGIFImage> waiting;
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    latest_ = ++issued_;
    waiting_.reset();
    waiting = std::move(image_);
  }
  wake_.notify_all();
  // Joined without the lock, since Run() needs the mutex to see quit_ and return.
  if (thread_.joinable()) thread_.join();
}

std::uint64_t PhonePreviewWorker::Request(std::unique_ptr<TGIFImage> image, const ExportSettings& settings) {
  std::unique_ptr<TGIFImage> replaced;
  std::uint64_t request = 0;
  {
    const std::lock_guard lock(mutex_);
    request = ++issued_;
    latest_ = request;
    replaced = std::exchange(image_, std::move(image));
    settings_ = settings;
    waiting_ = request;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_all();
  // A replaced document that was never taken goes here, outside the lock.
  return request;
}

void PhonePreviewWorker::Cancel() {
  // Declared before the lock, so the document is destroyed after the mutex is released.
  std::unique_ptr<TGIFImage> dropped;
  const std::lock_guard lock(mutex_);
  latest_ = ++issued_;
  waiting_.reset();
  dropped = std::move(image_);
}

bool PhonePreviewWorker::Busy() const {
  const std::lock_guard lock(mutex_);
  return waiting_.has_value() || running_;
}

void PhonePreviewWorker::Run() {
  for (;;) {
    std::unique_ptr<TGIFImage> image;
    ExportSettings settings;
    Result result;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || waiting_.has_value(); });
      if (quit_) return;
      result.request = *waiting_;
      waiting_.reset();
      image = std::move(image_);
      settings = settings_;
      // Set in the same locked section that empties waiting_, so Busy() sees no gap between the
      // two.
      running_ = true;
    }
    const std::uint64_t request = result.request;
    bool stopped = false;
    try {
      result.preview = MakePhonePreview(*image, settings, [this, request] { return latest_.load() != request; });
    } catch (const PhonePreviewStopped&) {
      stopped = true;
    } catch (...) {
      result.failure = std::current_exception();
    }
    // The document goes in this thread: its last pictures may be large.
    image.reset();
    bool current = false;
    {
      const std::lock_guard lock(mutex_);
      // Checked again because a request may be replaced after the last stop check.
      current = !stopped && !quit_ && latest_.load() == request;
      running_ = false;
    }
    if (!current) continue;
    try {
      // Called without the mutex, so the receiver can call Request() or Cancel() from here.
      deliver_(std::move(result));
    } catch (...) {
      // What the receiver failed on reaches it as the failure of the request.
      Result failed;
      failed.request = request;
      failed.failure = std::current_exception();
      try {
        deliver_(std::move(failed));
      } catch (...) {
        // Nothing more can be told.
      }
    }
  }
}

}  // namespace vestrin
