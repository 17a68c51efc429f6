// Loading a document from a file: a FIFO is read to its end, never by its
// size; the stream limit holds for it too; the document remembers which file
// it came from, for the export's check that it does not write over it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

namespace fs = std::filesystem;

const std::vector<Rgb> kColours = {{0, 0, 0}, {255, 255, 255}};

Bytes ThreeFrames() {
  const std::vector<std::uint8_t> black(1200, 0);
  const std::vector<std::uint8_t> white(1200, 1);
  return GifBuilder()
      .Screen(40, 30, kColours)
      .Image(40, 30, black)
      .Image(40, 30, white)
      .Image(40, 30, black)
      .Trailer()
      .Result();
}

class GifFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vestrin_gif_file_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Loads the FIFO while another thread writes the bytes into it in small
  // pieces; the message of a failed load, or "".
  std::string LoadThroughFifo(TGIFImage& image, const Bytes& bytes) const {
    const std::string fifo = (dir_ / "pipe.gif").string();
    fs::remove(fifo);
    if (mkfifo(fifo.c_str(), 0600) != 0) return "(no FIFO)";
    std::thread writer([&] {
      std::ofstream out(fifo, std::ios::binary);
      for (std::size_t at = 0; at < bytes.size(); at += 100) {
        out.write(reinterpret_cast<const char*>(bytes.data() + at),
                  static_cast<std::streamsize>(std::min<std::size_t>(100, bytes.size() - at)));
        out.flush();
      }
    });
    std::string message;
    try {
      image.LoadFromFile(fifo);
    } catch (const Error& e) {
      message = e.what();
    }
    writer.join();
    return message;
  }

  fs::path dir_;
};

TEST_F(GifFile, AFifoIsReadToItsEnd) {
  TGIFImage fromFifo;
  EXPECT_EQ(LoadThroughFifo(fromFifo, ThreeFrames()), "");
  TGIFImage fromMemory;
  LoadGif(fromMemory, ThreeFrames());
  ASSERT_EQ(fromFifo.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fromFifo.Frames(i).Bitmap().Pixels(), fromMemory.Frames(i).Bitmap().Pixels());
}

// The stream limit counts what the FIFO gives: one byte beyond it meets the
// reader's own refusal, after no more than the limit and a byte were read.
TEST_F(GifFile, AFifoBeyondTheStreamLimitIsRefused) {
  const Bytes bytes = ThreeFrames();
  CoreLimits limits;
  limits.maxGifStreamBytes = static_cast<std::int64_t>(bytes.size()) - 1;
  TGIFImage image;
  image.SetReadOptions(ReadingWithin(limits));
  EXPECT_EQ(LoadThroughFifo(image, bytes), Format("Файл GIF слишком велик: %zu байт (допустимо не более %zu байт)",
                                                  bytes.size(), bytes.size() - 1));
  limits.maxGifStreamBytes = static_cast<std::int64_t>(bytes.size());
  image.SetReadOptions(ReadingWithin(limits));
  EXPECT_EQ(LoadThroughFifo(image, bytes), "");
  EXPECT_EQ(image.Count(), 3);
}

TEST_F(GifFile, TheDocumentRemembersItsSourceFile) {
  const std::string name = Write("a.gif", ThreeFrames());
  TGIFImage image;
  EXPECT_FALSE(image.SourceFile().has_value());
  image.LoadFromFile(name);
  EXPECT_EQ(image.SourceFile(), IdentityOfFile(name));
  ASSERT_TRUE(image.SourceFile().has_value());

  // Another document taking this one's content takes its source too.
  TGIFImage copy;
  copy.Assign(&image);
  EXPECT_EQ(copy.SourceFile(), image.SourceFile());

  // A failed load leaves content of that file, so it is remembered too.
  const std::string broken = Write("bad.gif", Bytes{'G', 'I', 'F', '9', '9', 'a'});
  EXPECT_THROW(image.LoadFromFile(broken), Error);
  EXPECT_EQ(image.SourceFile(), IdentityOfFile(broken));

  // Content from anywhere else has no source file.
  LoadGif(image, ThreeFrames());
  EXPECT_FALSE(image.SourceFile().has_value());
  copy.Assign(&image.Frames(0));
  EXPECT_FALSE(copy.SourceFile().has_value());
}

}  // namespace
}  // namespace vestrin::test
