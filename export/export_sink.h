#pragma once
// Where the export command puts the files it makes: on the disk, each file
// through a FileCommit (the old file is replaced only by a whole new one), or
// in memory, for the phone preview, which reads them back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/stream.h"

namespace vestrin {

class ExportSink {
 public:
  // One file being made. Destroyed without Commit(), it leaves nothing.
  class File {
   public:
    virtual ~File() = default;
    virtual TStream& Stream() = 0;
    // The file is whole: it takes the place of any file of its name.
    virtual void Commit() = 0;
  };

  virtual ~ExportSink() = default;
  virtual std::unique_ptr<File> Create(const std::string& name) = 0;
};

// Files on the disk, written through FileCommit; its messages ("Cannot
// create file %s", "Cannot write file %s") leave as vestrin::Error.
class FileExportSink final : public ExportSink {
 public:
  std::unique_ptr<File> Create(const std::string& name) override;
};

// A file made in memory: its name as the export would write it, its bytes.
struct ExportedFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Files kept in memory, in the order they were committed; a file created
// again under the same name replaces the earlier one in its place.
class MemoryExportSink final : public ExportSink {
 public:
  std::unique_ptr<File> Create(const std::string& name) override;
  const std::vector<ExportedFile>& Files() const { return files_; }

 private:
  class MemoryFile;
  void Keep(ExportedFile file);

  std::vector<ExportedFile> files_;
};

}  // namespace vestrin
