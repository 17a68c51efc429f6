#pragma once
// Writing a file so that nothing already there is lost: the bytes go to a
// temporary file in the target's folder, and only a write that was finished,
// flushed to the disk and closed without error replaces the target, in one
// rename. A failure, or an object destroyed without Commit(), removes the
// temporary file and leaves the target as it was.
//
// The target is the file the name finally leads to: when the name is a
// symbolic link (or a chain of them), the temporary file is made beside the
// file the link points at and replaces that file, so the link stays a link to
// the new content. A name that leads to something other than a regular file
// or nothing (a device such as /dev/full, a FIFO) is written directly, as
// there is nothing to rename over. A replaced file keeps its permission bits,
// and its owner and group where the process may set them; a new file gets
// 0666 less the umask, as any file the process creates. A hard link to a
// replaced file keeps the old content (the name gets a new file).
//
// A target that exists and that the process may not write (as access(W_OK)
// says: a mode of 0444, a read-only file system) or a name the system cannot
// follow (a loop of symbolic links) is refused with "Cannot create file %s"
// and the system's reason, nothing touched.
//
// Messages name the target as given: "Cannot create file %s" when the
// temporary file cannot be made, "Cannot write file %s" when a write, the
// flush or the rename fails, each followed by the system's reason.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "imaging/stream.h"

namespace vestrin {

class FileCommit final : public TStream {
 public:
  explicit FileCommit(const std::string& fileName);
  ~FileCommit() override;
  FileCommit(const FileCommit&) = delete;
  FileCommit& operator=(const FileCommit&) = delete;

  std::int64_t Size() const override { return size_; }
  std::int64_t Position() const override { return position_; }
  // Moves within what was written (a header filled in last, say).
  void SetPosition(std::int64_t position) override;
  // Nothing can be read back.
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;

  // Flushes, syncs and closes the temporary file, then renames it over the
  // target. Fails with "Cannot write file %s" and the reason; the target is
  // then unchanged and the temporary file gone, and a later Commit() fails
  // the same way. Committing again after a success does nothing.
  void Commit();

  const std::string& FileName() const { return fileName_; }
  // The temporary file while it exists (for tests and diagnostics).
  const std::string& TemporaryName() const { return temporaryName_; }

 protected:
  Error WriteError() const override;

 private:
  void Discard();

  std::string fileName_;       // as given, for messages
  std::string targetName_;     // the file that is replaced
  std::string temporaryName_;  // empty when writing the target directly
  std::FILE* file_ = nullptr;
  // The stream's buffer: larger than the C library's own choice, so that a
  // picture goes to the file in few writes. Outlives file_.
  std::unique_ptr<char[]> buffer_;
  bool replacing_ = false;  // an existing regular file is replaced
  bool committed_ = false;
  int slot_ = -1;           // the entry of the temporary file in the cleanup table
  int errorNumber_ = 0;     // the first failure's errno
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
};

// For the signal handlers of a program: removes every temporary file of the
// live FileCommit objects. Async-signal-safe.
void RemoveTemporaryFiles() noexcept;

// Installs handlers of every signal whose default action ends the process
// (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGPIPE, SIGALRM, the
// real-time signals, ...; those ignored or already handled are left alone)
// that end the child process set below, remove the temporary files and then
// end the process by the same signal, as its default action would. SIGXFSZ
// is ignored: a file past the size limit (ulimit -f) is a write that fails
// with "File too large".
void InstallTemporaryFileCleanup();

// The child process that the handlers above end (SIGKILL), with the
// process group it leads, before the program ends; 0 for none. A program
// that keeps its descendants (process_tree.h) has the handlers end them
// all as well.
void SetChildToEndWithProgram(int pid) noexcept;

}  // namespace vestrin
