/*
 * Loads a graphic from a file through the subclass's LoadFromStream, either straight from the file
 * or from a copy in memory, and passes changes and progress to the callbacks that are set.
 */
#include "imaging/graphic.h"

#include "imaging/limits.h"
#include "imaging/stream.h"

namespace vestrin {

void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, TFileStream::fmOpenRead);
  LoadFromOpenFile(stream);
}

std::int64_t TGraphic::LargestStream() const { return Limits().maxGifStreamBytes; }

void TGraphic::LoadFromOpenFile(TFileStream& file) {
  const std::optional<FileIdentity> identity = file.Identity();
  try {
    if (file.IsRegularFile()) {
      LoadFromStream(file);
    } else {
      TMemoryStream whole;
      whole.AppendUntilEnd(file, LargestStream() + 1);
      LoadFromStream(whole);
    }
  } catch (...) {
    sourceFile_ = identity;
    throw;
  }
  // Set only after the load, so that it replaces whatever LoadFromStream may have left in
  // sourceFile_.
  sourceFile_ = identity;
}

void TGraphic::Changed() {
  Modified = true;
  if (OnChange) OnChange(*this);
}

void TGraphic::Progress(TProgressStage stage, int percent, const std::string& message) {
  if (OnProgress) OnProgress(*this, stage, percent, message);
}

}  // namespace vestrin
