#pragma once
// Base classes of everything that can be assigned and drawn: the bitmap and the
// GIF document share the change and progress events and the marks.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "imaging/file_system.h"

namespace vestrin {

class TStream;
class TFileStream;

class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // The class name used in "Cannot assign a %s to a %s".
  virtual const char* ClassName() const = 0;
};

enum class TProgressStage { psStarting, psRunning, psEnding };

class TGraphic : public TPersistent {
 public:
  using ChangeEvent = std::function<void(TGraphic& sender)>;
  using ProgressEvent = std::function<void(TGraphic& sender, TProgressStage stage,
                                           int percent, const std::string& message)>;

  ChangeEvent OnChange;
  ProgressEvent OnProgress;

  bool Modified = false;
  bool PaletteModified = false;

  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool value) { transparent_ = value; }

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;

  // Opens the file for reading and loads it as LoadFromOpenFile does. A file
  // that cannot be opened fails with "Cannot open file %s" and the reason.
  void LoadFromFile(const std::string& fileName);
  // Hands a regular file to LoadFromStream as it is; anything else (a pipe,
  // a FIFO, standard input) is first read to its end into memory, at most
  // LargestStream() bytes and one byte more, so that a stream without a
  // size is read whole and one beyond the limit meets the loader's own
  // refusal. Remembers the file as SourceFile(), also when the load fails
  // (what the graphic then holds came from it).
  void LoadFromOpenFile(TFileStream& file);
  virtual void LoadFromStream(TStream& stream) = 0;
  // The most bytes LoadFromStream takes: Limits().maxGifStreamBytes unless
  // the graphic keeps limits of its own.
  virtual std::int64_t LargestStream() const;

  // The file the content was last loaded from by LoadFromFile or
  // LoadFromOpenFile; none once it came from anywhere else.
  const std::optional<FileIdentity>& SourceFile() const { return sourceFile_; }
  // Remembers the file the content came from, for a loader that reads files
  // its own way.
  void SetSourceFile(const std::optional<FileIdentity>& identity) { sourceFile_ = identity; }

 protected:
  // Marks the graphic modified and calls OnChange.
  void Changed();
  void Progress(TProgressStage stage, int percent, const std::string& message);

  std::optional<FileIdentity> sourceFile_;

 private:
  bool transparent_ = false;
};

}  // namespace vestrin
