// `vestrin-cli gif` end to end: the file written as it stands or unpacked,
// into a name or a folder, and the refusals with their exit statuses.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "compose/unpack.h"
#include "tests/gifwrite/gif_readback.h"
#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Runs the command-line program through the shell in a scratch folder and judges it by its exit
// status, its captured output and the files it leaves. A test writes its inputs, runs a command,
// then reads the results; each run overwrites out.txt and err.txt, so they tell of the last run
// alone. Written GIFs are compared with the input bytes where nothing may change, and otherwise
// decoded with giflib and held against what the library shows for the same input.
class CliGif : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process share the name, so TearDown must empty it between them.
    dir_ = fs::temp_directory_path() / ("vestrin_cli_gif_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The arguments reach the shell unquoted, so it splits them at spaces, and relative names
  // resolve inside the scratch folder. The result is the exit status, or -1 if the shell did not
  // end normally.
  int Run(const std::string& args) {
    const std::string line = "cd '" + dir_.string() + "' && '" VESTRIN_CLI "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Write(const std::string& name, const Bytes& bytes) {
    // The stream closes when the function returns, so the whole file is on disk before a later Run
    // starts.
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened reads as empty, so a missing output fails the comparison that
  // follows instead of throwing.
  Bytes Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string Err() {
    const Bytes bytes = Read("err.txt");
    return std::string(bytes.begin(), bytes.end());
  }

  fs::path dir_;
};

// An optimized animation: a 4 × 3 screen, a 2 × 1 patch moving on it.
Bytes Animation() {
  // Frame 1 has index 0 transparent: its patch turns (1, 1) red and leaves (2, 1) white. Frame 2
  // puts a blue 2 × 2 block at (2, 1) beside that red pixel, so its picture depends on the frames
  // before it.
  const std::vector<test::Rgb> colors = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 255}};
  return test::GifBuilder()
      .Screen(4, 3, colors)
      .Loop(3)
      .GraphicControl(1, 20)
      .Image(4, 3, std::vector<std::uint8_t>(12, 3))
      .GraphicControl(1, 30, 0)
      .Image(2, 1, {1, 0}, test::ImageOptions{}.At(1, 1))
      .GraphicControl(2, 40)
      .Image(2, 2, {2, 2, 2, 2}, test::ImageOptions{}.At(2, 1))
      .Trailer()
      .Result();
}

TEST_F(CliGif, WritesTheDocumentAsItStandsAndUnpacked) {
  const Bytes input = Animation();
  Write("anim.gif", input);
  ASSERT_EQ(Run("gif anim.gif -o copy.gif"), 0) << Err();
  // Nothing changed: the very bytes read (the trailer after the frames).
  EXPECT_EQ(Read("copy.gif"), input);

  ASSERT_EQ(Run("gif --unpack anim.gif -o full"), 0) << Err();
  // The output was named without an extension; the program adds .gif.
  const Bytes unpacked = Read("full.gif");
  TGIFImage source;
  test::LoadGif(source, input);
  // Taken before UnpackAnimation changes the source, so the frames are held against the original
  // animation, while the delays are compared after the unpack.
  const test::Shown expected = test::ShownByVestrin(source);
  const test::Shown giflib = test::ShownByGiflib(unpacked);
  ASSERT_EQ(giflib.frames.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(giflib.frames[i] == expected.frames[i]) << "frame " << i;
  // The delays the unpack leaves.
  UnpackAnimation(source);
  EXPECT_EQ(giflib.delays, test::ShownByVestrin(source).delays);
  TGIFImage back;
  test::LoadGif(back, unpacked);
  EXPECT_EQ(back.RepeatCount(), 3);

  // Several inputs into a folder, named after each.
  Write("second.gif", input);
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Run("gif anim.gif second.gif -o out/"), 0) << Err();
  EXPECT_EQ(Read("out/anim.gif"), input);
  EXPECT_EQ(Read("out/second.gif"), input);
}

TEST_F(CliGif, APictureOfThousandsOfColoursIsWrittenWithAPalette) {
  // 4096 colours: red across, green down.
  TBitmap picture(64, 64);
  // Red and green each step by 4 from 0 to 252 and blue stays at 90, so no two pixels share a
  // colour.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) picture.Row(y)[x] = RGB(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90);
  }
  TMemoryStream bmp;
  picture.SaveToStream(bmp);
  Write("picture.bmp", bmp.Bytes());
  ASSERT_EQ(Run("gif picture.bmp -o picture.gif"), 0) << Err();
  const test::Shown shown = test::ShownByGiflib(Read("picture.gif"));
  ASSERT_EQ(shown.frames.size(), 1u);
  ASSERT_EQ(shown.frames[0].size(), 64u * 64u);
  // Sums the absolute differences of all three channels. With an even palette each colour serves a
  // 4 × 4 block: red and green are off by 6, 2, 2 and 6, on average 4, and blue by 0, a mean of
  // about 2.7 against the limit of 5.
  double error = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::uint32_t got = shown.frames[0][static_cast<std::size_t>(y * 64 + x)];
      error += std::abs(static_cast<int>((got >> 16) & 0xFF) - x * 4) + std::abs(static_cast<int>((got >> 8) & 0xFF) - y * 4) +
               std::abs(static_cast<int>(got & 0xFF) - 90);
    }
  }
  // 256 colours for a plane of 64 × 64: steps of about 16 codes.
  EXPECT_LE(error / (64 * 64 * 3), 5.0);
}

TEST_F(CliGif, UnpackedFramesOfMoreThan256ColoursAreWrittenWithAPalette) {
  // Two 16 × 16 halves of a 32 × 16 screen, each with a table of its own of
  // 256 colours: the second frame, rebuilt over the first, shows 512.
  const auto half = [](std::uint8_t blue) {
    std::vector<test::Rgb> colours;
    // The high four bits of i give red and the low four give green: 0x3A becomes red 0x30, green
    // 0xA0. All 256 entries differ, and the blue value keeps the two tables apart.
    for (int i = 0; i < 256; ++i) colours.push_back({static_cast<std::uint8_t>(i & 0xF0), static_cast<std::uint8_t>((i & 0x0F) << 4), blue});
    return colours;
  };
  // Each of the 256 pixels uses a different table entry, so a half shows its whole table.
  std::vector<std::uint8_t> indices(256);
  for (int i = 0; i < 256; ++i) indices[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const Bytes input = test::GifBuilder()
                          .Screen(32, 16, {{0, 0, 0}, {255, 255, 255}})
                          .GraphicControl(1, 10)
                          .Image(16, 16, indices, test::ImageOptions{}.Local(half(0)))
                          .GraphicControl(1, 20)
                          .Image(16, 16, indices, test::ImageOptions{}.At(16, 0).Local(half(255)))
                          .Trailer()
                          .Result();
  Write("halves.gif", input);
  ASSERT_EQ(Run("gif --unpack halves.gif -o full.gif"), 0) << Err();
  EXPECT_EQ(Read("halves.gif"), input);

  // What the unpack makes of it, frame by frame, comes back near: equal
  // where nothing shows, and close in colour elsewhere.
  TGIFImage source;
  test::LoadGif(source, input);
  // Unpacked here without any reduction of colours, so the expected frames hold the exact colours
  // that the written palette can only approximate.
  UnpackAnimation(source);
  const test::Shown expected = test::ShownByVestrin(source);
  const test::Shown shown = test::ShownByGiflib(Read("full.gif"));
  ASSERT_EQ(shown.frames.size(), 2u);
  EXPECT_EQ(shown.delays, (std::vector<int>{10, 20}));
  std::set<std::uint32_t> colours;
  for (std::size_t f = 0; f < 2; ++f) {
    double error = 0;
    for (std::size_t p = 0; p < 32 * 16; ++p) {
      const std::uint32_t got = shown.frames[f][p];
      const std::uint32_t want = expected.frames[f][p];
      // Whether a pixel shows at all must match exactly; only its colour may be off.
      ASSERT_EQ(got == 0u, want == 0u) << "frame " << f << " pixel " << p;
      if (f == 1) colours.insert(want);
      for (const int shift : {0, 8, 16}) {
        error += std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF));
      }
    }
    EXPECT_LE(error / (32 * 16 * 3), 8.0) << "frame " << f;
  }
  // The case at hand: the rebuilt second frame shows all 512 colours.
  EXPECT_EQ(colours.size(), 512u);
}

TEST_F(CliGif, RefusesWithTheStatusOfEachFault) {
  Write("anim.gif", Animation());
  struct Case {
    std::string args;
    int status;
  };
  // Status 2 goes with command lines that cannot be carried out as given: no output, two inputs
  // for one file name, or this colour count. Status 1 goes with the files themselves: an output
  // that is the input, or an input that does not exist.
  for (const Case& c : {Case{"gif anim.gif", 2}, Case{"gif anim.gif -o anim.gif", 1}, Case{"gif missing.gif -o x.gif", 1},
                        Case{"gif anim.gif anim.gif -o x.gif", 2}, Case{"gif --colors 2 anim.gif -o x.gif", 2}}) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), c.status);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of the message.
    EXPECT_EQ(Err().rfind("vestrin-cli: ", 0), 0u) << Err();
  }
  EXPECT_EQ(Read("anim.gif"), Animation());
  EXPECT_FALSE(fs::exists(dir_ / "x.gif"));
}

TEST_F(CliGif, KeepsLongDelaysAndLargeLoopCountsAndTellsThem) {
  // In milliseconds the first delay is 65540, just past what 16 bits hold, and the last is the
  // largest a GIF delay field can store.
  const std::vector<int> hundredths = {6554, 10000, 65535};
  test::GifBuilder gif;
  gif.Screen(2, 2, {{0, 0, 0}, {255, 255, 255}}).Loop(65535);
  for (const int delay : hundredths) gif.GraphicControl(1, delay).Image(2, 2, {0, 1, 1, 0});
  const Bytes input = gif.Trailer().Result();
  Write("long.gif", input);
  ASSERT_EQ(Run("gif long.gif -o copy.gif"), 0) << Err();
  EXPECT_EQ(Read("copy.gif"), input) << "nothing changed: the very bytes read";
  const test::GiflibResult copy = test::GiflibDecode(Read("copy.gif"));
  ASSERT_TRUE(copy.complete);
  EXPECT_EQ(copy.loopCount, 65535);
  ASSERT_EQ(copy.frames.size(), hundredths.size());
  for (std::size_t i = 0; i < hundredths.size(); ++i) EXPECT_EQ(copy.frames[i].delay, hundredths[i]) << i;

  ASSERT_EQ(Run("info long.gif"), 0) << Err();
  const Bytes out = Read("out.txt");
  const std::string json(out.begin(), out.end());
  std::vector<int> delays;
  // The searched key is 12 characters long, so at + 12 is the first digit of the value, and atoi
  // stops at the first character that is not a digit.
  for (std::size_t at = json.find("\"delay_ms\": "); at != std::string::npos; at = json.find("\"delay_ms\": ", at + 1)) {
    delays.push_back(std::atoi(json.c_str() + at + 12));
  }
  EXPECT_EQ(delays, (std::vector<int>{65540, 100000, 655350}));
  // The comma in the pattern ends the number, so a longer value that merely begins with 65535 does
  // not match.
  EXPECT_NE(json.find("\"repeat_count\": 65535,"), std::string::npos) << json;
}

}  // namespace
}  // namespace vestrin
