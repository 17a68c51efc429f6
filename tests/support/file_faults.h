#pragma once
// Faults of the file system made on purpose, for the tests of what a failed
// write leaves behind: a write that fails at a chosen byte, and a process
// without the superuser's right to write anywhere.

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vestrin::test {

// While it lives, every write of this process that would make a file longer
// than `bytes` fails with EFBIG ("File too large"), as a full disk fails at
// that byte: the first bytes go to the disk, the rest does not.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The signal of a write past the limit would end the process; ignored,
    // the write fails instead.
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
};

// Runs the action in a child process with an ordinary user's rights on
// files: when the tests run as the superuser, who may write into any folder,
// the child first becomes user and group 65534 ("nobody"). Returns the
// action's text, or why the child could not run it. The files the action
// touches must be reachable by that user.
inline std::string RunUnprivileged(const std::function<std::string()>& action) {
  int fds[2];
  if (pipe(fds) != 0) return "(no pipe)";
  const pid_t pid = fork();
  if (pid < 0) return "(no child process)";
  if (pid == 0) {
    close(fds[0]);
    std::string result;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      result = "(cannot give up the superuser's rights)";
    } else {
      result = action();
    }
    const char* data = result.data();
    std::size_t left = result.size();
    while (left > 0) {
      const ssize_t n = write(fds[1], data, left);
      if (n <= 0) break;
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the child process failed)";
  return result;
}

}  // namespace vestrin::test
