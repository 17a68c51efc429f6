// Times whole processes side by side, for bench/decode_peers.sh:
//
//   process_race [--fresh DIR] RUNS WARMUP -- COMMAND ARGS... [-- COMMAND ARGS...]...
//
// With --fresh DIR, the folder DIR is emptied before every run (not timed),
// so that commands that write files into it always find it empty.
//
// Runs the commands in rounds, one after another in the order given
// (A B C A B C ...), so that a slower or busier moment of the machine falls on
// all of them alike. The first WARMUP rounds are not counted. Each command
// starts with standard input and output on /dev/null (standard error stays,
// so failures show). The wall time of a run spans from just before the spawn
// to the end of the wait; the CPU time is the child's user + system time.
//
// Prints one line per command, in the order given, tab-separated:
//   median wall ms, fastest wall ms, median CPU ms, median peak RSS KiB
// Exit status 1 when a command fails or cannot start.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
  double wallMs = 0;
  double cpuMs = 0;
  double peakKiB = 0;
};

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Milliseconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool RunOnce(std::vector<char*>& argv, Sample& sample) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const double start = Now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "process_race: cannot start %s: %s\n", argv[0], std::strerror(spawned));
    return false;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  sample.wallMs = Now() - start;
  sample.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  sample.peakKiB = static_cast<double>(usage.ru_maxrss);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "process_race: %s failed (status %d)\n", argv[0], status);
    return false;
  }
  return true;
}

int ParseCount(const char* text) {
  int value = -1;
  const char* end = text + std::strlen(text);
  if (std::from_chars(text, end, value).ptr != end) return -1;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const char* fresh = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--fresh") == 0) {
    fresh = argv[2];
    first = 3;
  }
  const int runs = argc > first + 1 ? ParseCount(argv[first]) : -1;
  const int warmup = argc > first + 1 ? ParseCount(argv[first + 1]) : -1;
  std::vector<std::vector<char*>> commands;
  for (int i = first + 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      commands.emplace_back();
    } else if (!commands.empty()) {
      commands.back().push_back(argv[i]);
    }
  }
  const bool complete = std::all_of(commands.begin(), commands.end(), [](const auto& c) { return !c.empty(); });
  if (runs < 1 || warmup < 0 || commands.empty() || !complete) {
    std::fprintf(stderr, "usage: process_race [--fresh DIR] RUNS WARMUP -- COMMAND ARGS... [-- COMMAND ARGS...]...\n");
    return 2;
  }
  for (auto& command : commands) command.push_back(nullptr);

  std::vector<std::vector<Sample>> samples(commands.size());
  for (int round = 0; round < warmup + runs; ++round) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      if (fresh != nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(fresh, ignored);
        std::filesystem::create_directories(fresh, ignored);
      }
      Sample sample;
      if (!RunOnce(commands[c], sample)) return 1;
      if (round >= warmup) samples[c].push_back(sample);
    }
  }

  for (const auto& list : samples) {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> peak;
    for (const Sample& s : list) {
      wall.push_back(s.wallMs);
      cpu.push_back(s.cpuMs);
      peak.push_back(s.peakKiB);
    }
    std::printf("%.3f\t%.3f\t%.3f\t%.0f\n", Median(wall), *std::min_element(wall.begin(), wall.end()), Median(cpu),
                Median(peak));
  }
  return 0;
}
