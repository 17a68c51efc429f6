#include "app/gif_document.h"

#include "gif/gif_image.h"

namespace vestrin::app {

GifDocument::GifDocument(QObject* parent) : QObject(parent), image_(std::make_unique<TGIFImage>()) { Follow(); }

GifDocument::~GifDocument() { image_->OnChange = nullptr; }

void GifDocument::Replace(std::unique_ptr<TGIFImage> image) {
  if (!image) return;
  image_->OnChange = nullptr;
  image_ = std::move(image);
  Follow();
  emit Changed();
}

void GifDocument::Follow() {
  image_->OnChange = [this](TGraphic&) { emit Changed(); };
}

}  // namespace vestrin::app
