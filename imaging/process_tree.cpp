#include "imaging/process_tree.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vestrin {

namespace {

std::atomic<bool> kept{false};

// One process of /proc: its id, its parent's and whether it still runs.
struct ProcessEntry {
  pid_t pid;
  pid_t parent;
  bool running;
};

// At most this many processes are looked at in one round.
constexpr int kMostProcesses = 4096;

// A decimal number at text[*at] (digits only); -1 for none.
long long NumberAt(const char* text, int size, int* at) {
  long long value = -1;
  while (*at < size && text[*at] >= '0' && text[*at] <= '9') {
    value = (value < 0 ? 0 : value * 10) + (text[*at] - '0');
    if (value > INT32_MAX) return -1;
    ++*at;
  }
  return value;
}

// The parent and state of process `pid` from /proc/PID/stat; false when it
// is gone.
bool ReadProcess(pid_t pid, ProcessEntry* entry) {
  char path[32] = "/proc/";
  char digits[16];
  int count = 0;
  for (long long rest = pid; rest > 0 && count < 15; rest /= 10) digits[count++] = static_cast<char>('0' + rest % 10);
  int length = 6;
  while (count > 0) path[length++] = digits[--count];
  const char tail[] = "/stat";
  for (const char c : tail) path[length++] = c;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  const ssize_t n = read(fd, text, sizeof text);
  close(fd);
  if (n <= 0) return false;
  const int size = static_cast<int>(n);
  // The name in parentheses may hold anything: the fields follow its last
  // ")": " STATE PPID ...".
  int nameEnd = -1;
  for (int i = 0; i < size; ++i) {
    if (text[i] == ')') nameEnd = i;
  }
  if (nameEnd < 0 || nameEnd + 4 >= size) return false;
  const char state = text[nameEnd + 2];
  int at = nameEnd + 4;
  const long long parent = NumberAt(text, size, &at);
  if (parent < 0) return false;
  entry->pid = pid;
  entry->parent = static_cast<pid_t>(parent);
  entry->running = state != 'Z' && state != 'X' && state != 'x';
  return true;
}

// Every process of /proc, as many as `entries` holds; their number.
int ReadProcesses(ProcessEntry* entries, int capacity) {
  const int fd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int count = 0;
  alignas(8) char buffer[4096];
  while (count < capacity) {
    const long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (long offset = 0; offset < n && count < capacity;) {
      // struct linux_dirent64: inode (8), offset (8), record length (2),
      // type (1), then the name.
      unsigned short recordLength = 0;
      __builtin_memcpy(&recordLength, buffer + offset + 16, sizeof recordLength);
      const char* name = buffer + offset + 19;
      offset += recordLength;
      int at = 0;
      const long long pid = NumberAt(name, 16, &at);
      if (pid <= 0 || name[at] != '\0') continue;
      if (ReadProcess(static_cast<pid_t>(pid), &entries[count])) ++count;
    }
  }
  close(fd);
  return count;
}

}  // namespace

void KeepDescendants() noexcept {
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) kept.store(true);
}

bool DescendantsKept() noexcept { return kept.load(); }

void EndDescendants() noexcept {
  const pid_t self = getpid();
  ProcessEntry entries[kMostProcesses];
  bool descended[kMostProcesses];
  // A round ends what it finds; what those started meanwhile is found in
  // the next, now a child of this process. 200 rounds of 1 ms at most.
  for (int round = 0; round < 200; ++round) {
    const int count = ReadProcesses(entries, kMostProcesses);
    for (int i = 0; i < count; ++i) descended[i] = entries[i].parent == self;
    for (bool grew = true; grew;) {
      grew = false;
      for (int i = 0; i < count; ++i) {
        if (descended[i]) continue;
        for (int j = 0; j < count; ++j) {
          if (descended[j] && entries[j].pid == entries[i].parent) {
            descended[i] = grew = true;
            break;
          }
        }
      }
    }
    bool running = false;
    for (int i = 0; i < count; ++i) {
      if (!descended[i] || !entries[i].running) continue;
      kill(entries[i].pid, SIGKILL);
      running = true;
    }
    // The ones that were children of this process, and the orphans it has
    // taken in, are waited for.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (!running) return;
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace vestrin
