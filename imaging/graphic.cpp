#include "imaging/graphic.h"

#include "imaging/stream.h"

namespace vestrin {

void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, TFileStream::fmOpenRead);
  LoadFromStream(stream);
}

void TGraphic::Changed() {
  Modified = true;
  if (OnChange) OnChange(*this);
}

void TGraphic::Progress(TProgressStage stage, int percent, const std::string& message) {
  if (OnProgress) OnProgress(*this, stage, percent, message);
}

}  // namespace vestrin
