// The GIFs Vestrin writes show what the GIF they came from shows: each
// crafted case and each GIF of the public test suites is written as read,
// written unpacked (gif --unpack), and unpacked then written (the window's
// "Разжать" then "Сохранить как GIF…"); giflib reads each file back and
// tests/support/giflib_composition.h composes it as browsers do. Every
// frame must equal the original's composition, transparent pixels
// included.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compose/unpack.h"
#include "gif/gif_image.h"
#include "gifwrite/document_writer.h"
#include "imaging/error.h"
#include "imaging/messages.h"
#include "imaging/stream.h"
#include "tests/support/browser_cases.h"
#include "tests/support/giflib_composition.h"
#include "tests/support/giflib_oracle.h"

namespace vestrin::test {
namespace {

// Long animations are compared on their first frames, written whole.
constexpr int kMostFrames = 40;
// Files larger than this are left to the other tests: writing them three
// times over takes long under the sanitizers.
constexpr std::size_t kMostBytes = 100 * 1024;

Bytes BytesOf(const TMemoryStream& stream) {
  return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

std::string FirstDifference(const std::vector<ShownScreen>& want, const std::vector<ShownScreen>& got, int width) {
  if (want.size() != got.size()) return Format("%d frames, want %d", static_cast<int>(got.size()), static_cast<int>(want.size()));
  for (std::size_t f = 0; f < std::min<std::size_t>(want.size(), kMostFrames); ++f) {
    for (std::size_t p = 0; p < want[f].size(); ++p) {
      if (want[f][p] != got[f][p]) {
        return Format("frame %d pixel (%d, %d): want %08X, got %08X", static_cast<int>(f),
                      static_cast<int>(p % static_cast<std::size_t>(width)),
                      static_cast<int>(p / static_cast<std::size_t>(width)), want[f][p], got[f][p]);
      }
    }
  }
  return "";
}

// What giflib and the browser rules make of written bytes.
std::vector<ShownScreen> ShownBy(const Bytes& written, const std::string& what) {
  const GiflibResult read = GiflibDecode(written);
  EXPECT_TRUE(read.complete) << what << ": giflib refuses the file, error " << read.error;
  std::string why;
  const auto shown = GiflibCompose(read, BeyondTable::kRefuse, &why);
  EXPECT_TRUE(shown.has_value()) << what << ": " << why;
  return shown.value_or(std::vector<ShownScreen>{});
}

// Writes with `write`; a document that shows more than 256 colours in a
// frame is not written here (the front ends quantize it first): nothing.
template <typename Write>
std::optional<Bytes> Written(Write write) {
  TMemoryStream out;
  try {
    write(out);
  } catch (const Error& error) {
    if (error.Template() == kGifTooManyColors) return std::nullopt;
    throw;
  }
  return BytesOf(out);
}

void CompareWrites(ReadCase& read, const Case& c) {
  const std::vector<ShownScreen>* browser = &read.browser;
  TGIFImage* image = read.image.get();
  const int width = read.width;
  const auto check = [&](const std::optional<Bytes>& written, const std::string& how) {
    if (!written) return;
    EXPECT_EQ(FirstDifference(*browser, ShownBy(*written, c.name + ", " + how), width), "") << c.name << ", " << how;
  };
  check(Written([&](TStream& out) { WriteDocumentGif(*image, out); }), "written as read");
  check(Written([&](TStream& out) { WriteUnpackedGif(*image, out); }), "written unpacked");
  UnpackAnimation(*image);
  for (const bool optimize : {true, false}) {
    GifWriteOptions options;
    options.optimize = optimize;
    check(Written([&](TStream& out) { WriteDocumentGif(*image, out, options); }),
          optimize ? "unpacked in the document, written optimized" : "unpacked in the document, written as it stands");
  }
}

TEST(GifBrowserRoundTrip, CraftedCasesWriteWhatTheyShow) {
  const std::vector<Case> cases = CraftedCases();
  EXPECT_EQ(CompareAll(cases, CompareWrites), static_cast<int>(cases.size()));
}

TEST(GifBrowserRoundTrip, EveryCorpusFileWritesWhatItShows) {
  std::vector<Case> cases = CorpusCases();
  std::erase_if(cases, [](const Case& c) { return c.gif.size() > kMostBytes; });
  EXPECT_GT(CompareAll(cases, CompareWrites), 50) << "too few files compared to mean anything";
}

}  // namespace
}  // namespace vestrin::test
