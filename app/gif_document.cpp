/*
 * Owns the current image and its undo history, and passes changes of the image on as Changed.
 */
#include "app/gif_document.h"

#include "app/document_commands.h"
#include "gif/gif_image.h"

namespace vestrin::app {

GifDocument::GifDocument(QObject* parent) : QObject(parent), image_(std::make_unique<TGIFImage>()) {
  Follow();
}

GifDocument::~GifDocument() { image_->OnChange = nullptr; }

void GifDocument::Replace(std::unique_ptr<TGIFImage> image) {
  if (!image) return;
  // The recorded edits belong to the outgoing image, so they go before it does.
  history_.clear();
  image_->OnChange = nullptr;
  image_ = std::move(image);
  ++replacements_;
  Follow();
  emit Changed();
}

std::int64_t GifDocument::HistoryBytes() const {
  std::int64_t bytes = 0;
  for (int i = 0; i < history_.count(); ++i) {
    // Only a DocumentCommand can tell its size; other commands add nothing.
    if (const auto* command = dynamic_cast<const DocumentCommand*>(history_.command(i))) bytes += command->KeptBytes();
  }
  return bytes;
}

void GifDocument::Follow() {
  image_->OnChange = [this](TGraphic&) { emit Changed(); };
}

}  // namespace vestrin::app
