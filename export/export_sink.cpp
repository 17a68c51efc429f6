/*
 * Puts two stores behind one File interface: DiskFile passes the stream and Commit() on to a
 * FileCommit, while MemoryFile collects bytes and hands them to its sink. Callers write to
 * Stream() first and commit last; uncommitted bytes in memory go away with their object.
 */
#include "export/export_sink.h"

#include <algorithm>
#include <utility>

#include "imaging/file_commit.h"

namespace vestrin {

namespace {

class DiskFile final : public ExportSink::File {
 public:
  explicit DiskFile(const std::string& name) : file_(name) {}
  TStream& Stream() override { return file_; }
  void Commit() override { file_.Commit(); }

 private:
  FileCommit file_;
};

}  // namespace

std::unique_ptr<ExportSink::File> FileExportSink::Create(const std::string& name) {
  return std::make_unique<DiskFile>(name);
}

class MemoryExportSink::MemoryFile final : public ExportSink::File {
 public:
  MemoryFile(MemoryExportSink& sink, std::string name) : sink_(sink), name_(std::move(name)) {}
  TStream& Stream() override { return stream_; }
  void Commit() override {
    // A second Commit() does nothing, so it cannot put these bytes over a later file of the same
    // name.
    if (committed_) return;
    committed_ = true;
    sink_.Keep({name_, stream_.Bytes()});
  }

 private:
  // A reference, so the sink must outlive the files it creates.
  MemoryExportSink& sink_;
  std::string name_;
  TMemoryStream stream_;
  bool committed_ = false;
};

std::unique_ptr<ExportSink::File> MemoryExportSink::Create(const std::string& name) {
  return std::make_unique<MemoryFile>(*this, name);
}

void MemoryExportSink::Keep(ExportedFile file) {
  const auto same = std::find_if(files_.begin(), files_.end(),
                                 [&](const ExportedFile& kept) { return kept.name == file.name; });
  if (same != files_.end()) {
    *same = std::move(file);
  } else {
    files_.push_back(std::move(file));
  }
}

}  // namespace vestrin
