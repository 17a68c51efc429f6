#include "imaging/file_commit.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>

#include "imaging/error.h"
#include "imaging/file_system.h"
#include "imaging/messages.h"
#include "imaging/process_tree.h"

namespace vestrin {

namespace {

// The signals whose default action ends the process and that a handler can
// catch, besides the real-time ones (SIGRTMIN..SIGRTMAX, known only at run
// time). SIGXFSZ is not among them: it is ignored, so that a file past the
// size limit is a failed write.
constexpr int kTerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                       SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                       SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
// Those of them that only come from outside (kill, a terminal, a timer):
// the faults of the process itself (SIGSEGV, ...) cannot be held back.
constexpr int kFaultSignals[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

bool IsFault(int signalNumber) {
  for (const int fault : kFaultSignals) {
    if (fault == signalNumber) return true;
  }
  return false;
}

template <typename Each>
void ForEachTerminatingSignal(Each each) {
  for (const int signalNumber : kTerminatingSignals) each(signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) each(signalNumber);
}

// The child process to end with the program (the picture import program),
// 0 when none.
std::atomic<pid_t> childToEnd{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler reads it");

// The temporary files of the live FileCommit objects, in a fixed table that
// a signal handler can walk without taking memory or locks. A program writes
// one file at a time, so a few entries are plenty; a temporary file that
// finds no free entry (or has too long a name) is still removed by its
// object, only not by a signal handler.
struct TemporarySlot {
  std::atomic<int> used{0};
  std::array<char, PATH_MAX> path{};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the table");

std::array<TemporarySlot, 16> temporarySlots;

// Holds back the terminating signals that come from outside while a
// temporary file and its entry in the table come or go together, so that a
// handler never misses a file nor removes a name that is not (or no longer)
// ours.
class TerminatingSignalsHeld {
 public:
  TerminatingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    ForEachTerminatingSignal([&held](int signalNumber) {
      if (!IsFault(signalNumber)) sigaddset(&held, signalNumber);
    });
    pthread_sigmask(SIG_BLOCK, &held, &saved_);
  }
  ~TerminatingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  TerminatingSignalsHeld(const TerminatingSignalsHeld&) = delete;
  TerminatingSignalsHeld& operator=(const TerminatingSignalsHeld&) = delete;

 private:
  sigset_t saved_{};
};

int RegisterTemporary(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < temporarySlots.size(); ++i) {
    TemporarySlot& slot = temporarySlots[i];
    if (slot.used.load() != 0) continue;
    std::memcpy(slot.path.data(), name.c_str(), name.size() + 1);
    slot.used.store(1);
    return static_cast<int>(i);
  }
  return -1;
}

void ReleaseTemporary(int slot) {
  if (slot >= 0) temporarySlots[static_cast<std::size_t>(slot)].used.store(0);
}

// Twelve hex digits that make a temporary name unlikely to be taken.
std::string RandomTag() {
  static std::mt19937_64 generator(static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<std::int64_t>(getpid()) << 40)));
  char tag[16];
  std::snprintf(tag, sizeof tag, "%012llx", static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
  return tag;
}

// ".NAME.vestrin-TAG.tmp" in the target's folder: hidden, and naming the
// file it stands for (the name cut short so that it stays a valid name).
std::string TemporaryNameFor(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return folder + "." + base.substr(0, 100) + ".vestrin-" + RandomTag() + ".tmp";
}

constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

extern "C" void RemoveTemporaryFilesAndEnd(int signalNumber) {
  const int savedErrno = errno;
  // The child, the process group it leads and whatever it started.
  if (const pid_t child = childToEnd.load(); child > 0) {
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
  }
  if (DescendantsKept()) EndDescendants();
  RemoveTemporaryFiles();
  errno = savedErrno;
  // SA_RESETHAND has put the default action back; the signal, held while
  // this handler runs, takes it as soon as the handler returns.
  raise(signalNumber);
}

}  // namespace

void RemoveTemporaryFiles() noexcept {
  for (TemporarySlot& slot : temporarySlots) {
    if (slot.used.load() != 0) unlink(slot.path.data());
  }
}

void InstallTemporaryFileCleanup() {
  // A signal that is ignored stays ignored, and one that has a handler
  // already (a sanitizer's, say) keeps it.
  ForEachTerminatingSignal([](int signalNumber) {
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL) {
      return;
    }
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryFilesAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(signalNumber, &action, nullptr);
  });
  signal(SIGXFSZ, SIG_IGN);
}

void SetChildToEndWithProgram(int pid) noexcept { childToEnd.store(pid > 0 ? pid : 0); }

FileCommit::FileCommit(const std::string& fileName) : fileName_(fileName) {
  // A file the user may not write is not replaced behind their back, nor is
  // a name the system cannot follow replaced by a new file.
  if (const int refusal = WriteRefusal(fileName)) throw FileError(kCannotCreateFile, fileName_, refusal);
  FinalFile target = FindFinalFile(fileName);
  targetName_ = std::move(target.name);
  const std::optional<FileStatus>& existing = target.status;
  if (existing && existing->directory) throw FileError(kCannotCreateFile, fileName_, EISDIR);

  if (target.IsSpecial()) {
    // A device or a FIFO: written as it is.
    file_ = std::fopen(targetName_.c_str(), "wb");
    if (file_ == nullptr) throw FileError(kCannotCreateFile, fileName_, errno);
  } else {
    replacing_ = existing.has_value();
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
      const std::string name = TemporaryNameFor(targetName_);
      int openError = 0;
      {
        const TerminatingSignalsHeld held;
        slot_ = RegisterTemporary(name);
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
          openError = errno;
          ReleaseTemporary(slot_);
          slot_ = -1;
        }
      }
      if (fd >= 0) {
        temporaryName_ = name;
      } else if (openError != EEXIST || attempt >= 100) {
        throw FileError(kCannotCreateFile, fileName_, openError);
      }
    }
    if (replacing_) {
      // The new file takes the place of the old one with its owner and
      // permissions, as far as the process may give them (an owner change
      // first: it may clear set-id bits that the mode then restores).
      if (existing->owner != geteuid() || existing->group != getegid()) {
        [[maybe_unused]] const int ignored = fchown(fd, existing->owner, existing->group);
      }
      fchmod(fd, static_cast<mode_t>(existing->mode));
    }
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
      const int error = errno;
      close(fd);
      Discard();
      throw FileError(kCannotCreateFile, fileName_, error);
    }
  }
  // Given no buffer, the C library would keep its own smaller one. The
  // buffer is not cleared: the stream fills what it writes out.
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferBytes);
}

FileCommit::~FileCommit() { Discard(); }

void FileCommit::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporaryName_.empty()) {
    const TerminatingSignalsHeld held;
    unlink(temporaryName_.c_str());
    ReleaseTemporary(slot_);
    slot_ = -1;
    temporaryName_.clear();
  }
}

void FileCommit::SetPosition(std::int64_t position) {
  if (file_ == nullptr) return;
  position = std::max<std::int64_t>(position, 0);
  if (fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
    if (errorNumber_ == 0) errorNumber_ = errno != 0 ? errno : EIO;
    return;
  }
  position_ = position;
}

std::size_t FileCommit::Read(void* /*buffer*/, std::size_t /*count*/) { return 0; }

std::size_t FileCommit::Write(const void* buffer, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  errno = 0;
  const std::size_t written = std::fwrite(buffer, 1, count, file_);
  if (written != count && errorNumber_ == 0) errorNumber_ = errno != 0 ? errno : EIO;
  position_ += static_cast<std::int64_t>(written);
  size_ = std::max(size_, position_);
  return written;
}

Error FileCommit::WriteError() const {
  return FileError(kCannotWriteFile, fileName_, errorNumber_);
}

void FileCommit::Commit() {
  if (committed_) return;
  // Given up after a failure: nothing is left to commit.
  if (file_ == nullptr) throw WriteError();
  const auto note = [this](bool failed) {
    if (failed && errorNumber_ == 0) errorNumber_ = errno != 0 ? errno : EIO;
  };
  errno = 0;
  note(std::fflush(file_) != 0 || std::ferror(file_) != 0);
  // Only a file that replaces another is synced before the rename: a crash
  // must not leave an empty file where the old one was. A new name has
  // nothing to lose.
  if (errorNumber_ == 0 && replacing_) note(fsync(fileno(file_)) != 0);
  note(std::fclose(file_) != 0);
  file_ = nullptr;
  if (errorNumber_ == 0 && !temporaryName_.empty()) {
    const TerminatingSignalsHeld held;
    if (std::rename(temporaryName_.c_str(), targetName_.c_str()) == 0) {
      ReleaseTemporary(slot_);
      slot_ = -1;
      temporaryName_.clear();
    } else {
      note(true);
    }
  }
  if (errorNumber_ != 0) {
    Discard();
    throw WriteError();
  }
  committed_ = true;
}

}  // namespace vestrin
