#include "cli/import_program_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/translation.h"
#include "imaging/error.h"
#include "imaging/file_commit.h"
#include "imaging/process_tree.h"
#include "import/import_reply.h"

namespace vestrin::cli {

namespace {

constexpr const char* kProgramName = "vestrin-qtimport";

// A file descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The processor time a process has used so far, in clock ticks; -1 when it
// cannot be told.
long long ProcessorTicks(pid_t pid) {
  const std::string name = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[1024];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
  // The name in parentheses may hold anything: the fields follow its last ")".
  const char* rest = std::strrchr(text, ')');
  if (rest == nullptr) return -1;
  unsigned long long user = 0;
  unsigned long long system = 0;
  // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
  if (std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) {
    return -1;
  }
  return static_cast<long long>(user + system);
}

class ImportRun final : public ReplySource {
 public:
  ImportRun(std::string program, const std::string& fileName)
      : program_(std::move(program)), fileName_(fileName), idle_(ImportProgramIdleTime()),
        watch_(idle_, Clock::now(), -1) {}
  ~ImportRun() override { End(); }
  ImportRun(const ImportRun&) = delete;
  ImportRun& operator=(const ImportRun&) = delete;

  [[noreturn]] void Failed() const { throw Error(kImportProgramFailed, program_, fileName_); }

  // The bytes in an unnamed file in memory, positioned at its start: the
  // program's standard input. (Through a pipe, both sides would have to be
  // read and written at once.)
  void WriteInput(std::span<const std::uint8_t> bytes) {
    input_ = std::make_unique<Descriptor>(::memfd_create("vestrin-import", MFD_CLOEXEC));
    if (input_->get() < 0) Failed();
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = ::write(input_->get(), bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Failed();
      written += static_cast<std::size_t>(n);
    }
    if (::lseek(input_->get(), 0, SEEK_SET) != 0) Failed();
  }

  // Starts the program in a process group of its own. It ends with
  // vestrin-cli: on Linux by a parent-death signal set in the child before
  // the program runs, and by the handlers of the signals that end
  // vestrin-cli, which end its group and every other process it started
  // too (vestrin-cli keeps its descendants).
  void Start() {
    KeepDescendants();
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) Failed();
    readEnd_ = std::make_unique<Descriptor>(pipeEnds[0]);
    Descriptor writeEnd(pipeEnds[1]);
    // Only this end: the program's standard output blocks as usual.
    if (::fcntl(readEnd_->get(), F_SETFL, ::fcntl(readEnd_->get(), F_GETFL) | O_NONBLOCK) != 0) Failed();
    Descriptor null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (null.get() < 0) Failed();
    // The program's messages in the language of ours.
    std::string langOption = "--lang";
    std::string language = CurrentLanguage() == Language::kRussian ? "ru" : "en";
    std::vector<char*> argv = {program_.data(), langOption.data(), language.data(), fileName_.data(), nullptr};
    const pid_t parent = ::getpid();

    // No handler of ours may run in the child before the program does: every
    // signal is held across the fork, and the child puts the defaults back.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &saved);
    const pid_t child = ::fork();
    if (child == 0) {
      for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        // SIGXFSZ is ignored by vestrin-cli alone; others ignored from outside stay so.
        if (current.sa_handler != SIG_IGN || signalNumber == SIGXFSZ) ::signal(signalNumber, SIG_DFL);
      }
      ::setpgid(0, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      // vestrin-cli ended before the parent-death signal was set.
      if (::getppid() != parent) ::_exit(127);
      ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
      // A descriptor already in its place keeps its close-on-exec flag
      // through dup2: it is cleared by hand.
      const auto place = [](int fd, int target) {
        return fd == target ? ::fcntl(fd, F_SETFD, 0) : ::dup2(fd, target);
      };
      if (place(input_->get(), STDIN_FILENO) < 0 || place(writeEnd.get(), STDOUT_FILENO) < 0 ||
          place(null.get(), STDERR_FILENO) < 0) {
        ::_exit(127);
      }
      ::execv(program_.c_str(), argv.data());
      ::_exit(127);
    }
    if (child > 0) {
      // Here too: the group is the child's before either side goes on.
      ::setpgid(child, child);
      child_ = child;
      SetChildToEndWithProgram(child);
    }
    ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (child < 0) Failed();
    writeEnd.Close();
    input_->Close();
    watch_ = SilenceWatch(idle_, Clock::now(), ProcessorTicks(child_));
  }

  // The reply as it comes: waits for the program's output as long as it
  // sends something now and then or keeps working; 0 once the pipe is at its
  // end or, after the program exited, holds nothing more (a process it left
  // behind may keep the pipe open).
  std::size_t Read(std::uint8_t* buffer, std::size_t count) override {
    while (true) {
      if (exited_) return ReadNow(buffer, count);
      pollfd ready{readEnd_->get(), POLLIN, 0};
      const int n = ::poll(&ready, 1, kCheckMilliseconds);
      if (n < 0 && errno != EINTR) Failed();
      if (n > 0) {
        const std::size_t got = ReadNow(buffer, count);
        if (got > 0 || pipeEnded_) return got;
      }
      Check();
    }
  }

  // Whether the reply ends here: the program exits without sending more, or
  // sends nothing more within Linger() and is ended.
  bool AtEnd() override {
    const Clock::time_point deadline = Clock::now() + Linger();
    std::uint8_t byte = 0;
    while (!exited_) {
      pollfd ready{readEnd_->get(), POLLIN, 0};
      const int n = ::poll(&ready, 1, kCheckMilliseconds);
      if (n < 0 && errno != EINTR) Failed();
      if (n > 0 && ReadNow(&byte, 1) > 0) return false;
      if (pipeEnded_ || Clock::now() >= deadline) break;
      Reap(false);
    }
    if (exited_ && ReadNow(&byte, 1) > 0) return false;
    return true;
  }

  // After a reply that broke off or broke its layout: the program's own
  // failure, if it failed, is the reason.
  void FailIfProgramFailed() {
    const Clock::time_point deadline = Clock::now() + Linger();
    while (!exited_ && Clock::now() < deadline) {
      Reap(false);
      if (!exited_) ::poll(nullptr, 0, 10);
    }
    if (!exited_) {
      End();
      return;
    }
    if (!WIFEXITED(status_) || WEXITSTATUS(status_) != 0) Failed();
  }

  // After the whole reply: the program's end. A program that does not exit
  // once its reply is whole is ended; one that exits of itself must exit
  // with status 0.
  void Finish() {
    if (!exited_) {
      Reap(false);
      if (!exited_) {
        End();
        return;
      }
    }
    if (!WIFEXITED(status_) || WEXITSTATUS(status_) != 0) Failed();
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kCheckMilliseconds = 100;
  // How long a program that has sent its whole reply may take to exit: two
  // seconds, or the idle time when that is shorter.
  std::chrono::milliseconds Linger() const { return std::min(idle_, std::chrono::milliseconds(2000)); }

  // What the pipe holds now, without waiting (its read end does not block).
  std::size_t ReadNow(std::uint8_t* buffer, std::size_t count) {
    if (pipeEnded_) return 0;
    ssize_t n = 0;
    do {
      n = ::read(readEnd_->get(), buffer, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
      Failed();
    }
    if (n == 0) pipeEnded_ = true;
    if (n > 0) watch_.Sent(Clock::now());
    return static_cast<std::size_t>(n);
  }

  // Whether the program has exited, waiting for it when `wait`.
  void Reap(bool wait) {
    if (exited_ || child_ <= 0) return;
    int status = 0;
    pid_t n = 0;
    do {
      n = ::waitpid(child_, &status, wait ? 0 : WNOHANG);
    } while (n < 0 && errno == EINTR);
    if (n == child_) {
      exited_ = true;
      status_ = status;
      SetChildToEndWithProgram(0);
    } else if (n < 0) {
      Failed();
    }
  }

  // Between reads: the program's exit, and whether it has gone silent.
  void Check() {
    Reap(false);
    if (exited_) return;
    // Silent, but still working: its processor time tells.
    if (!watch_.Silent(Clock::now(), ProcessorTicks(child_))) return;
    End();
    throw Error(kImportProgramSilent, program_, std::chrono::duration<double>(idle_).count(), fileName_);
  }

  // Ends the program if it still runs, with its process group, and waits
  // for it; then whatever it started and left running.
  void End() noexcept {
    if (child_ > 0 && !exited_) {
      ::kill(-child_, SIGKILL);
      ::kill(child_, SIGKILL);
      int status = 0;
      while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
      exited_ = true;
      status_ = status;
    }
    SetChildToEndWithProgram(0);
    if (child_ > 0) EndDescendants();
  }

  std::string program_;
  std::string fileName_;
  std::chrono::milliseconds idle_;
  std::unique_ptr<Descriptor> input_;
  std::unique_ptr<Descriptor> readEnd_;
  pid_t child_ = -1;
  bool exited_ = false;
  bool pipeEnded_ = false;
  int status_ = 0;
  SilenceWatch watch_;
};

}  // namespace

std::chrono::milliseconds ImportProgramIdleTime() {
  const char* value = std::getenv("VESTRIN_IMPORT_IDLE_MS");
  if (value != nullptr) {
    char* end = nullptr;
    const long long ms = std::strtoll(value, &end, 10);
    if (end != value && *end == '\0' && ms > 0 && ms < kImportProgramIdleSeconds * 1000) {
      return std::chrono::milliseconds(ms);
    }
  }
  return std::chrono::seconds(kImportProgramIdleSeconds);
}

std::optional<std::string> ImportProgramPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  for (const std::filesystem::path& candidate :
       {self.parent_path() / kProgramName, self.parent_path() / VESTRIN_IMPORT_PROGRAM_DIR / kProgramName}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal().string();
  }
  return std::nullopt;
}

std::optional<std::string> ImportProgramReader::Read(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                                     TGIFImage& image) {
  const std::optional<std::string> program = ImportProgramPath();
  if (!program) throw Error(kNoImportProgram, fileName, kProgramName);
  ImportRun run(*program, fileName);
  run.WriteInput(bytes);
  run.Start();
  std::optional<std::string> format;
  try {
    format = ReadImportReply(run, fileName, image);
  } catch (const Error& error) {
    // A reply cut short by a program that failed is the program's failure.
    if (std::string(error.what()) == Format(kBadImportReply, fileName.c_str())) run.FailIfProgramFailed();
    throw;
  }
  run.Finish();
  return format;
}

}  // namespace vestrin::cli
