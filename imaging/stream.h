#pragma once
// Byte streams: a growable memory buffer and a file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "imaging/error.h"
#include "imaging/file_system.h"

namespace vestrin {

class TStream {
 public:
  virtual ~TStream() = default;

  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;
  virtual void SetPosition(std::int64_t position) = 0;

  // Move up to count bytes; return how many were moved.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;

  // Move exactly count bytes, or fail with "Stream read error" /
  // "Stream write error".
  void ReadBuffer(void* buffer, std::size_t count);
  void WriteBuffer(const void* buffer, std::size_t count);

  // Copies count bytes from the source's position; count 0 copies the whole
  // source from its start. Fails as ReadBuffer and WriteBuffer do.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);

  bool AtEnd() const { return Position() >= Size(); }

 protected:
  // The error of a failed WriteBuffer.
  virtual Error WriteError() const;
};

class TMemoryStream final : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}

  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
  std::int64_t Position() const override { return position_; }
  void SetPosition(std::int64_t position) override;
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;

  // Sets the size; the position moves back to the new end if it was beyond.
  void SetSize(std::int64_t size);
  void Clear();

  const std::uint8_t* Memory() const { return data_.data(); }
  std::uint8_t* Memory() { return data_.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return data_; }

  // Reads the whole file: a regular file by its size, anything else (a pipe,
  // a FIFO, a terminal) until its end.
  void LoadFromFile(const std::string& fileName);
  // Writes the bytes through a FileCommit: the file is replaced only once
  // all of them are written.
  void SaveToFile(const std::string& fileName) const;
  // Appends what the source gives until its end, or until `maxBytes` were
  // taken; a stream that cannot be read on fails with "Stream read error".
  void AppendUntilEnd(TStream& source, std::int64_t maxBytes);

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t position_ = 0;
};

class TFileStream final : public TStream {
 public:
  enum Mode {
    fmCreate,     // a new empty file, replacing any existing one
    fmOpenRead,   // an existing file, for reading (others may read it too)
    fmOpenWrite,  // an existing file, for writing
    fmStandardInput,  // the process's standard input, for reading; the name is only shown in messages
  };

  // Fails with "Cannot create file %s" (fmCreate) or "Cannot open file %s",
  // followed by the system's reason.
  TFileStream(const std::string& fileName, Mode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Size() const override;
  std::int64_t Position() const override;
  void SetPosition(std::int64_t position) override;
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;

  // Flushes and closes the file; a failure (a full disk, say) is reported as
  // "Cannot write file %s" with the reason. The destructor closes too, but
  // cannot report.
  void Close();

  const std::string& FileName() const { return fileName_; }
  // Whether the file is a regular file, whose Size() is what a read to its
  // end gives; a pipe, a FIFO or a terminal has no size to go by.
  [[nodiscard]] bool IsRegularFile() const;
  // The file as the file system knows it; none when it cannot be asked.
  [[nodiscard]] std::optional<FileIdentity> Identity() const;
  // Whether a read has failed (not merely reached the end).
  [[nodiscard]] bool ReadFailed() const;

 protected:
  Error WriteError() const override;

 private:
  void NoteWriteFailure();

  std::string fileName_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  int errorNumber_ = 0;  // errno of the first failed write, flush or close
};

}  // namespace vestrin
