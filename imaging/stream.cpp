#include "imaging/stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include "imaging/error.h"

namespace vestrin {

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  if (count != 0 && Read(buffer, count) != count) throw Error(kStreamReadError);
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw Error(WriteErrorMessage());
}

std::string TStream::WriteErrorMessage() const { return kStreamWriteError; }

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  if (count < 0) throw Error(kStreamReadError);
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
  if (position_ >= Size() || count == 0) return 0;
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), Size() - position_));
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  const auto end = static_cast<std::size_t>(position_) + count;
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
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, TFileStream::fmOpenRead);
  const std::int64_t size = file.Size();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.ReadBuffer(bytes.data(), bytes.size());
  data_ = std::move(bytes);
  position_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  TFileStream file(fileName, TFileStream::fmCreate);
  file.WriteBuffer(data_.data(), data_.size());
  file.Close();
}

// --- TFileStream ---------------------------------------------------------

TFileStream::TFileStream(const std::string& fileName, Mode mode) : fileName_(fileName) {
  switch (mode) {
    case fmCreate:
      file_ = std::fopen(fileName.c_str(), "wb");
      if (file_ == nullptr) throw Error(Format(kCannotCreateFile, fileName.c_str()));
      break;
    case fmOpenRead:
      file_ = std::fopen(fileName.c_str(), "rb");
      if (file_ == nullptr) throw Error(Format(kCannotOpenFile, fileName.c_str()));
      break;
    case fmOpenWrite:
      // "r+b" opens an existing file without truncating it and fails when the
      // file does not exist.
      file_ = std::fopen(fileName.c_str(), "r+b");
      if (file_ == nullptr) throw Error(Format(kCannotOpenFile, fileName.c_str()));
      break;
  }
  // A folder opens like a file on POSIX systems but holds no bytes to read or
  // write: refuse it as a file that cannot be opened or created.
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file_);
    file_ = nullptr;
    throw Error(Format(mode == fmCreate ? kCannotCreateFile : kCannotOpenFile, fileName.c_str()));
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

TFileStream::~TFileStream() {
  if (file_ != nullptr) std::fclose(file_);
}

std::int64_t TFileStream::Size() const {
  if (file_ == nullptr) return 0;
  const long here = std::ftell(file_);
  std::fseek(file_, 0, SEEK_END);
  const long size = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return size < 0 ? 0 : size;
}

std::int64_t TFileStream::Position() const {
  if (file_ == nullptr) return 0;
  const long here = std::ftell(file_);
  return here < 0 ? 0 : here;
}

void TFileStream::SetPosition(std::int64_t position) {
  if (file_ == nullptr) return;
  if (position < 0) position = 0;
  if (position > std::numeric_limits<long>::max()) position = std::numeric_limits<long>::max();
  std::fseek(file_, static_cast<long>(position), SEEK_SET);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  return std::fread(buffer, 1, count, file_);
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  const std::size_t written = std::fwrite(buffer, 1, count, file_);
  if (written != count) writeFailed_ = true;
  return written;
}

std::string TFileStream::WriteErrorMessage() const { return Format(kCannotWriteFile, fileName_.c_str()); }

void TFileStream::Close() {
  if (file_ == nullptr) return;
  const bool flushFailed = std::fflush(file_) != 0 || std::ferror(file_) != 0;
  const bool closeFailed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (writeFailed_ || flushFailed || closeFailed) throw Error(WriteErrorMessage());
}

}  // namespace vestrin
