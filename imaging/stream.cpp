/*
 * Moves bytes between memory, files and other streams. The exact moves (ReadBuffer, WriteBuffer,
 * CopyFrom) are built on the virtual Read and Write, which may fall short, so the rule "all bytes
 * or an exception" sits in one place. The memory stream grows one vector and keeps a position that
 * may lie past its end. The file stream wraps a C FILE and remembers its first write failure;
 * since written bytes may wait in the buffer, a writer has to call Close to learn of a failure
 * that comes late.
 */
#include "imaging/stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

#include "imaging/error.h"
#include "imaging/file_commit.h"
#include "imaging/messages.h"

namespace vestrin {

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  // A zero count never reaches Read, so the null pointer that an empty vector may give is harmless
  // here.
  if (count != 0 && Read(buffer, count) != count) throw Error(kStreamReadError);
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
  // WriteError is virtual: a file stream names its file and the system's reason, a memory stream
  // gives the general message.
  if (count != 0 && Write(buffer, count) != count) throw WriteError();
}

Error TStream::WriteError() const { return Error(kStreamWriteError); }

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  if (count < 0) throw Error(kStreamReadError);
  // The chunk is no larger than the copy itself and at most 64 KiB: 150000 bytes go as 65536,
  // 65536 and 18928.
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 16)));
  std::int64_t left = count;
  while (left > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= static_cast<std::int64_t>(n);
  }
  return count;
}

// --- TMemoryStream -------------------------------------------------------

void TMemoryStream::SetPosition(std::int64_t position) { position_ = std::max<std::int64_t>(position, 0); }

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  // The position may be past the end; returning here keeps the difference below positive before it
  // is cast to an unsigned type.
  if (position_ >= Size() || count == 0) return 0;
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), Size() - position_));
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  const auto end = static_cast<std::size_t>(position_) + count;
  // Writing past the end fills the gap with zeros: with 10 bytes held and the position at 14,
  // writing 4 bytes makes the size 18 and bytes 10 to 13 zero.
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, buffer, count);
  position_ = static_cast<std::int64_t>(end);
  return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  position_ = std::min(position_, Size());
}

void TMemoryStream::Clear() {
  data_.clear();
  // clear() alone keeps the capacity; this asks for the memory to be given back.
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, TFileStream::fmOpenRead);
  if (file.IsRegularFile()) {
    const std::int64_t size = file.Size();
    // Read into a vector of its own, so a failed read leaves the bytes held before as they were.
    // The branch for pipes drops them first.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.ReadBuffer(bytes.data(), bytes.size());
    data_ = std::move(bytes);
  } else {
    Clear();
    AppendUntilEnd(file, std::numeric_limits<std::int64_t>::max());
  }
  position_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  FileCommit file(fileName);
  file.WriteBuffer(data_.data(), data_.size());
  file.Commit();
}

void TMemoryStream::AppendUntilEnd(TStream& source, std::int64_t maxBytes) {
  constexpr std::size_t kChunk = 1 << 16;
  std::int64_t taken = 0;
  while (taken < maxBytes) {
    const std::size_t start = data_.size();
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(maxBytes - taken, kChunk));
    data_.resize(start + want);
    const std::size_t got = source.Read(data_.data() + start, want);
    // Cut back to what really came. A short read does not end the loop, as a pipe may give less
    // than asked; only a read of 0 bytes does.
    data_.resize(start + got);
    taken += static_cast<std::int64_t>(got);
    if (got == 0) break;
  }
  // Read gives 0 both at the end and on an error, and TStream has no way to ask which it was; a
  // file stream can tell.
  const auto* file = dynamic_cast<const TFileStream*>(&source);
  if (file != nullptr && file->ReadFailed()) throw Error(kStreamReadError);
}

// --- TFileStream ---------------------------------------------------------

TFileStream::TFileStream(const std::string& fileName, Mode mode) : fileName_(fileName) {
  const char* failure = mode == fmCreate ? kCannotCreateFile : kCannotOpenFile;
  switch (mode) {
    case fmCreate:
      file_ = std::fopen(fileName.c_str(), "wb");
      break;
    case fmOpenRead:
      file_ = std::fopen(fileName.c_str(), "rb");
      break;
    case fmOpenWrite:
      // "r+b" opens an existing file without truncating it and fails when the
      // file does not exist.
      file_ = std::fopen(fileName.c_str(), "r+b");
      break;
    case fmStandardInput: {
      // A copy of the descriptor, so that closing the stream leaves the
      // process's standard input open.
      const int fd = dup(STDIN_FILENO);
      file_ = fd < 0 ? nullptr : fdopen(fd, "rb");
      if (file_ == nullptr && fd >= 0) {
        // close may change errno, and the reason reported below is that of fdopen.
        const int error = errno;
        close(fd);
        errno = error;
      }
      break;
    }
  }
  if (file_ == nullptr) throw FileError(failure, fileName, errno);
  // A folder opens like a file on POSIX systems but holds no bytes to read or
  // write: refuse it as a file that cannot be opened or created.
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
    // The destructor does not run when a constructor throws, so the file is closed here.
    std::fclose(file_);
    file_ = nullptr;
    throw FileError(failure, fileName, EISDIR);
  }
  // setvbuf must come before the first read or write on the stream; fstat above works on the
  // descriptor and does not count as one.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

TFileStream::~TFileStream() {
  if (file_ != nullptr) std::fclose(file_);
}

std::int64_t TFileStream::Size() const {
  if (file_ == nullptr) return 0;
  const off_t here = ftello(file_);
  if (here < 0) return 0;  // a pipe or a terminal: no size to tell
  // Seeking writes out buffered bytes first, so the size counts them too. The position is put back
  // afterwards.
  fseeko(file_, 0, SEEK_END);
  const off_t size = ftello(file_);
  fseeko(file_, here, SEEK_SET);
  return size < 0 ? 0 : size;
}

std::int64_t TFileStream::Position() const {
  if (file_ == nullptr) return 0;
  const off_t here = ftello(file_);
  return here < 0 ? 0 : here;
}

void TFileStream::SetPosition(std::int64_t position) {
  if (file_ == nullptr) return;
  if (position < 0) position = 0;
  fseeko(file_, static_cast<off_t>(position), SEEK_SET);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  return std::fread(buffer, 1, count, file_);
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
  errno = 0;
  const std::size_t written = std::fwrite(buffer, 1, count, file_);
  if (written != count) NoteWriteFailure();
  return written;
}

void TFileStream::NoteWriteFailure() {
  // The first failure is kept, as later ones often only follow from it; EIO stands in when the
  // system gave no reason.
  if (!writeFailed_) errorNumber_ = errno != 0 ? errno : EIO;
  writeFailed_ = true;
}

Error TFileStream::WriteError() const {
  return FileError(kCannotWriteFile, fileName_, errorNumber_);
}

void TFileStream::Close() {
  if (file_ == nullptr) return;
  errno = 0;
  // ferror also catches an error of an earlier call that this flush does not repeat.
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) NoteWriteFailure();
  errno = 0;
  if (std::fclose(file_) != 0) NoteWriteFailure();
  // Cleared before the throw, as the FILE is gone even when fclose fails; the destructor must not
  // close it again.
  file_ = nullptr;
  if (writeFailed_) throw WriteError();
}

bool TFileStream::IsRegularFile() const {
  struct stat info {};
  return file_ != nullptr && fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<FileIdentity> TFileStream::Identity() const {
  struct stat info {};
  // Asked of the open descriptor, not the name, so the answer holds for this file even if it is
  // renamed meanwhile.
  if (file_ == nullptr || fstat(fileno(file_), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool TFileStream::ReadFailed() const { return file_ != nullptr && std::ferror(file_) != 0; }

}  // namespace vestrin
