#include "app/waiting_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/work_progress.h"
#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/file_system.h"
#include "imaging/messages.h"
#include "imaging/stream.h"
#include "import/picture_file.h"

namespace vestrin::app {

namespace {

// The file a name stands for, as the system names it: "-", as the core
// reads it, is standard input, opened again through /proc so that its own
// open file (the shell's, say) keeps its flags.
std::string SystemPath(const std::string& fileName) { return fileName == "-" ? "/proc/self/fd/0" : fileName; }

// Files whose reads wait for another program.
bool WaitsForWriter(const std::string& fileName) {
  struct stat status {};
  if (::stat(SystemPath(fileName).c_str(), &status) != 0) return false;
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The bytes of a file read as they come, up to one past the limit.
class ArrivingBytes {
 public:
  ArrivingBytes(int fd, std::int64_t maxBytes) : fd_(fd), maxBytes_(maxBytes) {}

  // Takes what the file holds now; at most a few chunks at a time, so that
  // a file that never ends (a device) leaves the event loop its turn.
  void TakeAvailable() {
    constexpr int kChunksAtATime = 16;
    for (int chunk = 0; chunk < kChunksAtATime && !ended_; ++chunk) {
      const std::int64_t room = maxBytes_ - whole_.Size();
      if (room <= 0) {
        ended_ = true;
        break;
      }
      const auto want = static_cast<std::size_t>(std::min<std::int64_t>(room, static_cast<std::int64_t>(buffer_.size())));
      const ssize_t got = ::read(fd_, buffer_.data(), want);
      if (got > 0) {
        whole_.WriteBuffer(buffer_.data(), static_cast<std::size_t>(got));
      } else if (got == 0) {
        ended_ = true;  // every writer has closed its end
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        break;  // nothing more for now
      } else if (errno != EINTR) {
        failed_ = true;
        ended_ = true;
      }
    }
  }

  bool Ended() const { return ended_; }
  bool Failed() const { return failed_; }
  TMemoryStream& Whole() { return whole_; }

 private:
  int fd_;
  std::int64_t maxBytes_;
  TMemoryStream whole_;
  std::array<std::uint8_t, std::size_t{1} << 16> buffer_{};
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace

std::string OpenPictureWithoutBlocking(TGIFImage& image, const std::string& fileName,
                                       const std::vector<PictureReader*>& readers, WorkProgress& work) {
  if (!WaitsForWriter(fileName)) return OpenPictureFile(image, fileName, readers);

  // Opened without waiting for a writer. The system then tells the file
  // readable once data has come, or once the writers that came have all
  // closed their ends (before any writer comes, nothing is told).
  const Descriptor file(::open(SystemPath(fileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  // Standard input that cannot be opened again (a socket) is read as it is.
  if (file.Get() < 0 && fileName == "-") return OpenPictureFile(image, fileName, readers);
  if (file.Get() < 0) throw FileError(kCannotOpenFile, fileName, errno);
  std::optional<FileIdentity> identity;
  if (struct stat status {}; ::fstat(file.Get(), &status) == 0) {
    identity = FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  }

  const auto bytes = std::make_unique<ArrivingBytes>(file.Get(), image.ReadOptions().limits.maxGifStreamBytes + 1);
  {
    QSocketNotifier readable(file.Get(), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, [&bytes] { bytes->TakeAvailable(); });
    if (!work.Wait([&bytes] { return bytes->Ended(); })) throw GifReadStopped();
  }
  if (bytes->Failed()) throw Error(kStreamReadError);
  return OpenReadPictureBytes(image, bytes->Whole(), fileName, identity, readers);
}

}  // namespace vestrin::app
