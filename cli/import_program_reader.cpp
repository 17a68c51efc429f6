#include "cli/import_program_reader.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <vector>

#include "imaging/error.h"
#include "import/import_reply.h"

extern char** environ;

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

// The spawn's file actions, destroyed when they go.
class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class ImportRun {
 public:
  ImportRun(std::string program, const std::string& fileName) : program_(std::move(program)), fileName_(fileName) {}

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

  // Runs the program and gathers all it writes, at most `most` bytes; more
  // ends it. Fails unless it exits with status 0.
  std::vector<std::uint8_t> Run(std::int64_t most) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) Failed();
    Descriptor readEnd(pipeEnds[0]);
    Descriptor writeEnd(pipeEnds[1]);
    FileActions actions;
    ::posix_spawn_file_actions_adddup2(actions.get(), input_->get(), STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = {program_.data(), fileName_.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, program_.c_str(), actions.get(), nullptr, argv.data(), environ) != 0) Failed();
    writeEnd.Close();
    input_->Close();

    std::vector<std::uint8_t> reply;
    bool tooLong = false;
    std::uint8_t buffer[1 << 16];
    while (true) {
      const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (static_cast<std::int64_t>(reply.size()) + n > most) {
        tooLong = true;
        ::kill(child, SIGKILL);
        break;
      }
      reply.insert(reply.end(), buffer, buffer + n);
    }
    readEnd.Close();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) Failed();
    }
    if (tooLong || !WIFEXITED(status) || WEXITSTATUS(status) != 0) Failed();
    return reply;
  }

 private:
  std::string program_;
  std::string fileName_;
  std::unique_ptr<Descriptor> input_;
};

}  // namespace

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
  const std::vector<std::uint8_t> reply = run.Run(LongestImportReply());
  return ReadImportReply(reply, fileName, image);
}

}  // namespace vestrin::cli
