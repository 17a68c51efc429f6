// A real `vestrin-cli export` interrupted by SIGINT, SIGTERM or SIGHUP while
// it writes: the process ends by that signal, no temporary file stays, and
// every file under an output name is either its old content, byte for byte,
// or a whole new file.
//
// The test waits until a temporary file is there, stops the process, makes
// sure the file is still there (or lets it go on and waits again), and only
// then sends the signal: the signal always arrives in the middle of a write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "export_test_support.h"
#include "imaging/error.h"
#include "tests/support/gif_builder.h"

extern char** environ;

namespace vestrin {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The other signals whose default action ends a process, sent from outside.
// (SIGSEGV, SIGBUS and SIGFPE are left out: a sanitizer build keeps its own
// handlers of them.)
constexpr int kOtherSignals[] = {SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                                 SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// `count` frames of width × height whose data is a clear code and the end
// code: large pictures of index 0 (black) from a few bytes each.
Bytes BlackFrames(int count, int width, int height) {
  test::CodeWriter codes;
  codes.Put(4, 3).Put(5, 3);
  test::GifBuilder gif;
  gif.Header().Screen(width, height, {{0, 0, 0}, {255, 255, 255}});
  for (int i = 0; i < count; ++i) gif.ImageData(width, height, test::SubBlocks(codes.Result()), 2);
  return gif.Trailer().Result();
}

// Starts vestrin-cli with the arguments, its output thrown away and the
// signals at their default actions whatever the test runner set.
pid_t StartCli(const std::vector<std::string>& args) {
  std::vector<std::string> all = {VESTRIN_CLI};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signalNumber : kSignals) sigaddset(&defaults, signalNumber);
  for (const int signalNumber : kOtherSignals) sigaddset(&defaults, signalNumber);
  sigaddset(&defaults, SIGRTMIN);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, VESTRIN_CLI, &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

bool HasTemporaryFile(const ScratchDir& dir) {
  for (const std::string& name : dir.FileNames()) {
    if (name.find(".vestrin-") != std::string::npos) return true;
  }
  return false;
}

// Stops the process while a temporary file of it is there. False when the
// process ended first (it has then been waited for).
bool StopWhileWriting(pid_t pid, const ScratchDir& dir) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    if (HasTemporaryFile(dir)) {
      kill(pid, SIGSTOP);
      int status = 0;
      if (waitpid(pid, &status, WUNTRACED) == pid && !WIFSTOPPED(status)) return false;
      if (HasTemporaryFile(dir)) return true;
      kill(pid, SIGCONT);
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

struct Interrupted {
  bool caught = false;  // the signal came while a temporary file was there
  int endedBy = 0;      // the signal that ended the process, 0 otherwise
};

// Runs the export and interrupts it in the middle of a write; a few tries,
// in case a run ends before the test sees its temporary file.
Interrupted ExportAndInterrupt(const std::vector<std::string>& args, const ScratchDir& dir, int signalNumber,
                               const std::function<void()>& restoreOldFiles) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    restoreOldFiles();
    const pid_t pid = StartCli(args);
    if (pid < 0) break;
    if (!StopWhileWriting(pid, dir)) continue;
    kill(pid, signalNumber);
    kill(pid, SIGCONT);
    int status = 0;
    waitpid(pid, &status, 0);
    return {true, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
  }
  return {};
}

// One animation file for all frames: the old file stays whole.
TEST(CliSignals, AnInterruptedAnimationLeavesTheOldFile) {
  ScratchDir dir;
  WriteBytes(dir.File("in.gif"), BlackFrames(255, 248, 255));
  const Bytes old = {0x06, 0x08, 0x01, 0x01, 0xA0, 0x55};
  for (const int signalNumber : kSignals) {
    SCOPED_TRACE(strsignal(signalNumber));
    const Interrupted run =
        ExportAndInterrupt({"export", dir.File("in.gif"), "-o", dir.File("anim"), "--format", "ema-m"}, dir,
                           signalNumber, [&] { WriteBytes(dir.File("anim.ema"), old); });
    ASSERT_TRUE(run.caught) << "no run was seen writing";
    EXPECT_EQ(run.endedBy, signalNumber);
    EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"anim.ema", "in.gif"}));
    EXPECT_EQ(ReadBytes(dir.File("anim.ema")), old);
  }
}

// Every other signal whose default action ends the process: it still does,
// by that signal, and no temporary file stays.
TEST(CliSignals, EverySignalThatEndsTheProgramLeavesNoTemporaryFile) {
  // The signals that dump core would leave core files of the program.
  struct rlimit noCore {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  ScratchDir dir;
  WriteBytes(dir.File("in.gif"), BlackFrames(255, 248, 255));
  const Bytes old = {0x06, 0x08, 0x01, 0x01, 0xA0, 0x55};
  std::vector<int> signals(std::begin(kOtherSignals), std::end(kOtherSignals));
  signals.push_back(SIGRTMIN);
  for (const int signalNumber : signals) {
    SCOPED_TRACE(strsignal(signalNumber));
    const Interrupted run =
        ExportAndInterrupt({"export", dir.File("in.gif"), "-o", dir.File("anim"), "--format", "ema-m"}, dir,
                           signalNumber, [&] { WriteBytes(dir.File("anim.ema"), old); });
    ASSERT_TRUE(run.caught) << "no run was seen writing";
    EXPECT_EQ(run.endedBy, signalNumber);
    EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"anim.ema", "in.gif"}));
    EXPECT_EQ(ReadBytes(dir.File("anim.ema")), old);
  }
}

// Under a file size limit (ulimit -f) the write fails as any other: a
// message with the system's reason, status 1, the old file and no temporary
// file; the program is not ended by SIGXFSZ.
TEST(CliSignals, AFileSizeLimitIsAnOrdinaryWriteError) {
  ScratchDir dir;
  WriteBytes(dir.File("in.gif"), BlackFrames(2, 100, 100));
  WriteBytes(dir.File("fs0000.bmp"), {1, 2, 3});
  const std::string err = dir.File("err.txt");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit limit {5000, 5000};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_DFL);
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    const std::string out = dir.File("fs");
    execl(VESTRIN_CLI, VESTRIN_CLI, "frames", dir.File("in.gif").c_str(), "-o", out.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const Bytes message = ReadBytes(err);
  EXPECT_EQ(std::string(message.begin(), message.end()),
            "vestrin-cli: " + dir.File("in.gif") + ": Cannot write file " + dir.File("fs0000.bmp") +
                ": File too large\n");
  EXPECT_EQ(ReadBytes(dir.File("fs0000.bmp")), (Bytes{1, 2, 3}));
  EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"err.txt", "fs0000.bmp", "in.gif"}));
}

// A file per frame: each name holds its old bytes or a whole new file.
TEST(CliSignals, InterruptedFrameFilesAreOldOrWhole) {
  constexpr int kFrames = 12;
  constexpr int kSide = 1024;
  ScratchDir dir;
  WriteBytes(dir.File("in.gif"), BlackFrames(kFrames, kSide, kSide));
  std::vector<std::string> names;
  for (int i = 0; i < kFrames; ++i) names.push_back(Format("pic%04d.bmp", i));
  const auto restore = [&] {
    for (const std::string& name : names) WriteBytes(dir.File(name), Bytes(name.begin(), name.end()));
  };
  const std::size_t wholeSize = static_cast<std::size_t>(TBitmap::BmpFileSize(kSide, kSide));
  for (const int signalNumber : kSignals) {
    SCOPED_TRACE(strsignal(signalNumber));
    const Interrupted run =
        ExportAndInterrupt({"export", dir.File("in.gif"), "-o", dir.File("pic"), "--format", "bmp", "--colors", "asis"},
                           dir, signalNumber, restore);
    ASSERT_TRUE(run.caught) << "no run was seen writing";
    EXPECT_EQ(run.endedBy, signalNumber);
    std::vector<std::string> expected = names;
    expected.push_back("in.gif");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.FileNames(), expected) << "no temporary file";
    int written = 0;
    for (const std::string& name : names) {
      const Bytes bytes = ReadBytes(dir.File(name));
      if (bytes == Bytes(name.begin(), name.end())) continue;
      ++written;
      ASSERT_EQ(bytes.size(), wholeSize) << name;
      EXPECT_EQ(bytes[0], 'B') << name;
      EXPECT_EQ(bytes.back(), 0) << name << " ends in a black pixel";
    }
    EXPECT_LT(written, kFrames) << "interrupted before the last frame";
  }
}

}  // namespace
}  // namespace vestrin
