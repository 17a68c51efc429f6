#pragma once
// Base classes of everything that can be assigned and drawn: the bitmap and the
// GIF document share the change and progress events and the marks.

#include <functional>
#include <string>

namespace vestrin {

class TStream;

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

  // Opens the file for reading and hands the stream to LoadFromStream.
  // A file that cannot be opened fails with "Cannot open file %s".
  void LoadFromFile(const std::string& fileName);
  virtual void LoadFromStream(TStream& stream) = 0;

 protected:
  // Marks the graphic modified and calls OnChange.
  void Changed();
  void Progress(TProgressStage stage, int percent, const std::string& message);

 private:
  bool transparent_ = false;
};

}  // namespace vestrin
