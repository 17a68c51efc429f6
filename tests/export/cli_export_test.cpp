// `vestrin-cli export` end to end: GIF files in, the window's file names and
// bytes out, exit statuses and messages for everything else.

#include <gtest/gtest.h>

#include <filesystem>

#include "export_test_support.h"
#include "phone_picture_decoder.h"
#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

using test::GifBuilder;
using test::ImageOptions;
using test::Rgb;
using testing::Bytes;
using testing::HexOf;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

struct CliResult {
  int status = -1;
  std::string err;
};

// Runs vestrin-cli with the arguments (already quoted where needed).
CliResult RunCli(const ScratchDir& dir, const std::string& args) {
  const std::string errFile = (dir.Path().parent_path() / (dir.Path().filename().string() + ".err")).string();
  const testing::ShellResult shell = testing::RunShell("LC_ALL=C LANGUAGE= '" VESTRIN_CLI "' " + args + " 2>'" + errFile + "'");
  CliResult result{shell.exitCode, {}};
  const Bytes err = ReadBytes(errFile);
  result.err.assign(err.begin(), err.end());
  std::filesystem::remove(errFile);
  return result;
}

const std::vector<Rgb> kBlackWhite = {{0, 0, 0}, {255, 255, 255}};

// A 13 × 2 screen: frame 0 black all over; frame 1 a white 2 × 1 patch at
// (0, 0), left in place; frame 2 white all over with a black pixel at (12, 1).
Bytes ThreeFrames() {
  std::vector<std::uint8_t> last(26, 1);
  last[25] = 0;
  return GifBuilder()
      .Screen(13, 2, kBlackWhite)
      .GraphicControl(dmLeave, 10)
      .Image(13, 2, std::vector<std::uint8_t>(26, 0))
      .GraphicControl(dmLeave, 10)
      .Image(2, 1, {1, 1})
      .GraphicControl(dmLeave, 10)
      .Image(13, 2, last)
      .Trailer()
      .Result();
}

class CliExport : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(gif_, ThreeFrames()); }

  // `vestrin-cli export in.gif -o BASE ARGS`.
  CliResult Export(const std::string& args, const std::string& base = "out") {
    return RunCli(dir_, "export '" + gif_ + "' -o '" + dir_.File(base) + "' " + args);
  }
  // The files written, without the input.
  std::vector<std::string> Written() const {
    std::vector<std::string> names = dir_.FileNames();
    std::erase(names, "in.gif");
    return names;
  }

  ScratchDir dir_;
  std::string gif_ = dir_.File("in.gif");
};

// Defaults are the window's start values: "EMA (M)", colours "2", all
// frames, width corrected (13 -> 16) after a Yes, cycles 0, pause 10.
TEST_F(CliExport, DefaultsAreTheWindowsStartValues) {
  const CliResult result = Export("");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Written(), std::vector<std::string>{"out.ema"});
  // Rows of 16 pixels, black 1, white 0; columns 13-15 white background.
  EXPECT_EQ(HexOf(ReadBytes(dir_.File("out.ema"))),
            HexOf({0x06, 0x10, 0x02, 0x03, 0xA0,                 // type, 16, 2, 3 frames, pause 10
                   0xFF, 0b1111'1000, 0xFF, 0b1111'1000,         // frame 0: black
                   0b0011'1111, 0b1111'1000, 0xFF, 0b1111'1000,  // frame 1: patch over frame 0
                   0x00, 0x00, 0x00, 0b0000'1000}));             // frame 2: one black pixel
}

struct OptionCase {
  const char* what;
  std::string args;
  std::string base;
  std::vector<std::string> files;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.what; }

class CliExportNaming : public CliExport, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(CliExportNaming, WritesTheWindowsFileNames) {
  const OptionCase& c = GetParam();
  const CliResult result = Export(c.args, c.base);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Written(), c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CliExportNaming,
    ::testing::Values(
        OptionCase{"EmsM", "--format ems-m --colors 4", "out", {"out0000.ems", "out0001.ems", "out0002.ems"}},
        OptionCase{"EmaM64", "--format ema-m --colors 64", "out", {"out.ema"}},
        OptionCase{"BmpAsIs", "--format bmp --colors asis", "out", {"out0000.bmp", "out0001.bmp", "out0002.bmp"}},
        OptionCase{"WbmpOne", "--format wbmp --frames 2", "out", {"out0002.wbmp"}},
        OptionCase{"EmsSe", "--format ems-se", "out", {"out.ems"}},
        OptionCase{
            "FramesAllSpelledOut", "--format ems-m --frames all", "pic", {"pic0000.ems", "pic0001.ems", "pic0002.ems"}},
        // A BASE that ends with the extension does not get it twice (it did
        // until the command line stopped writing out.ema.ema).
        OptionCase{"ExtensionNotDoubled", "", "out.ema", {"out.ema"}},
        OptionCase{"OtherExtensionKept", "--format ems-se", "out.ema", {"out.ema.ems"}}),
    testing::CaseName());

// Each option reaches the header or the pixels.
TEST_F(CliExport, OptionsReachTheFile) {
  struct Case {
    const char* args;
    Bytes expected;
  };
  const Case cases[] = {
      // cycles 5, pause 15: the largest pause the "EMA (M)" byte holds.
      {"--frames 0 --cycles 5 --pause 15", {0x06, 0x10, 0x02, 0x01, 0xF5, 0xFF, 0b1111'1000, 0xFF, 0b1111'1000}},
      // "EMS (SE)": pause and cycles whole, pause first.
      {"--format ems-se --frames 0 --cycles 15 --pause 255",
       {'E',  'M',         'S',  'R',        ' ', '1', 1, 1, 0, 0x10, 0x02, 0x01, 0xFF, 0x0F, 0x80, 0x00,  //
        0xFF, 0b1111'1000, 0xFF, 0b1111'1000}},
      // Smooth width: header 13, rows of 16.
      {"--frames 0 --smooth-width", {0x06, 0x0D, 0x02, 0x01, 0xA0, 0xFF, 0b1111'1000, 0xFF, 0b1111'1000}},
      // Smooth width and no to the question: nothing is asked, all written.
      {"--frames 0 --smooth-width --width-correction no",
       {0x06, 0x0D, 0x02, 0x01, 0xA0, 0xFF, 0b1111'1000, 0xFF, 0b1111'1000}},
      // Margins 1,0,2,1: 16 x 3; black background all round frame 0.
      {"--frames 0 --margins 1,0,2,1 --background 000000",
       {0x06, 0x10, 0x03, 0x01, 0xA0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      // Margins cutting: -5,0,-3,-1 leave 5 x 1 of frame 2, widened to 8.
      {"--frames 2 --margins -5,0,-3,-1", {0x06, 0x08, 0x01, 0x01, 0xA0, 0x00}},
      // Without optimization support frame 1 alone is the patch on the
      // background; with it, the patch over frame 0.
      {"--frames 1 --no-optimization", {0x06, 0x10, 0x02, 0x01, 0xA0, 0x00, 0x00, 0x00, 0x00}},
      {"--frames 1", {0x06, 0x10, 0x02, 0x01, 0xA0, 0b0011'1111, 0b1111'1000, 0xFF, 0b1111'1000}},
      // --unpack rebuilds frame 1 as the whole picture at that frame, and
      // turns optimization support off.
      {"--frames 1 --unpack", {0x06, 0x10, 0x02, 0x01, 0xA0, 0b0011'1111, 0b1111'1000, 0xFF, 0b1111'1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult result = Export(c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string file = std::string(c.args).find("ems-se") != std::string::npos ? "out.ems" : "out.ema";
    EXPECT_EQ(HexOf(ReadBytes(dir_.File(file))), HexOf(c.expected));
  }
}

// Background and colour mode reach the pixels of a 64-colour export.
TEST_F(CliExport, BackgroundAndColoursReachThePixels) {
  const CliResult result = Export("--format ems-m --colors 64 --frames 0 --margins 0,0,2,0 --background 55AAFF");
  ASSERT_EQ(result.status, 0) << result.err;
  const testing::PhonePicture p = testing::DecodeEmsM(ReadBytes(dir_.File("out0000.ems")));
  EXPECT_EQ(p.headerWidth, 16);
  ASSERT_EQ(p.frames.size(), 1u);
  EXPECT_EQ(p.frames[0].Canvas().Pixel(0, 0), clBlack);
  EXPECT_EQ(p.frames[0].Canvas().Pixel(13, 1), RGB(0x55, 0xAA, 0xFF));  // the right margin
  EXPECT_EQ(p.frames[0].Canvas().Pixel(15, 1), RGB(0x55, 0xAA, 0xFF));  // added by the correction
}

// The tone controls act on the frame's pixels before the reduction, never
// on the background colour of the margins and of the columns the width
// correction adds; out of range they are refused.
TEST_F(CliExport, ToneOptionsReachThePixels) {
  CliResult result = Export("--format ems-m --colors 64 --frames 0 --margins 0,0,2,0 --background 55AAFF --invert");
  ASSERT_EQ(result.status, 0) << result.err;
  testing::PhonePicture p = testing::DecodeEmsM(ReadBytes(dir_.File("out0000.ems")));
  ASSERT_EQ(p.frames.size(), 1u);
  EXPECT_EQ(p.frames[0].Canvas().Pixel(0, 0), clWhite);
  EXPECT_EQ(p.frames[0].Canvas().Pixel(13, 1), RGB(0x55, 0xAA, 0xFF));  // the right margin
  EXPECT_EQ(p.frames[0].Canvas().Pixel(15, 1), RGB(0x55, 0xAA, 0xFF));  // added by the correction
  result = Export("--format ems-m --colors 64 --frames 0 --brightness -100");
  ASSERT_EQ(result.status, 0) << result.err;
  p = testing::DecodeEmsM(ReadBytes(dir_.File("out0000.ems")));
  // The picture all black; the columns the width correction adds keep the
  // background, white.
  ASSERT_EQ(p.frames[0].Width(), 16);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(p.frames[0].Canvas().Pixel(x, y), x < 13 ? clBlack : clWhite) << x << "," << y;
    }
  }
  for (const char* args : {"--brightness 101", "--contrast -101", "--contrast x"}) {
    result = Export(args);
    EXPECT_NE(result.status, 0) << args;
    EXPECT_NE(result.err.find("must be a whole number from -100 to 100"), std::string::npos) << result.err;
  }
}

// Bad values and exports that would write nothing: a message, status 2, no
// file.
TEST_F(CliExport, RefusedCommandLinesWriteNothing) {
  struct Case {
    const char* args;
    const char* says;  // a part of the message
  };
  const Case cases[] = {
      {"--format png", "--format must be one of ems-m|ema-m|bmp|wbmp|ems-se|gif, not \"png\""},
      {"--colors 3", "--colors must be one of asis|64|4|2"},
      {"--format wbmp --colors 4", "--format wbmp does not take --colors 4 (it takes 2)"},
      {"--format ems-se --colors 64", "--format ems-se does not take --colors 64 (it takes 2)"},
      {"--format ems-m --colors asis", "--format ems-m does not take --colors asis (it takes 64, 4, 2)"},
      {"--frames 3", "--frames 3 is not a frame of"},
      {"--frames -1", "--frames (all or a frame number) must be a whole number"},
      {"--frames one", "must be a whole number"},
      {"--margins 1,2,3", "--margins must be four numbers L,T,R,B"},
      {"--margins 1,2,3,4,5", "--margins must be four numbers L,T,R,B"},
      {"--margins 30001,0,0,0", "each margin of --margins must be a whole number from -30000 to 30000"},
      {"--margins 0,0,0,-30001", "from -30000 to 30000, not \"-30001\""},
      {"--margins -13,0,0,0", "--margins leave no picture: the result would be 0x2"},
      {"--background 12345", "--background must be six hexadecimal digits RRGGBB"},
      {"--background GG0000", "--background must be six hexadecimal digits RRGGBB"},
      {"--cycles 16", "--cycles must be a whole number from 0 to 15, not \"16\""},
      {"--cycles -1", "--cycles must be a whole number from 0 to 15"},
      {"--pause 256", "--pause must be a whole number from 0 to 255, not \"256\""},
      {"--width-correction maybe", "--width-correction must be yes or no"},
      {"--width-correction no", "the result is 13 pixels wide, not a multiple of 8, and --width-correction is no"},
      {"--format bmp --colors 4 --width-correction no", "not a multiple of 4"},
      {"--quality 9", "unknown option --quality"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult result = Export(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_TRUE(Written().empty());
  }
  const CliResult noOutput = RunCli(dir_, "export '" + gif_ + "'");
  EXPECT_EQ(noOutput.status, 2);
  EXPECT_NE(noOutput.err.find("expected -o BASE"), std::string::npos);
}

TEST_F(CliExport, NoFramesWritesNothing) {
  WriteBytes(gif_, GifBuilder().Screen(4, 4, kBlackWhite).Trailer().Result());
  const CliResult result = Export("");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "vestrin-cli: File " + gif_ + " holds no frame\n");
  EXPECT_TRUE(Written().empty());
}

// A pause the four bits of "EMA (M)" cannot hold is refused, with the
// format's range, before anything is written; "EMS (SE)" keeps a whole byte.
// The status is 3, the result does not fit the format (not 1, which is for
// files that cannot be read or written).
TEST_F(CliExport, EmaPauseBeyondItsRangeIsRefused) {
  WriteBytes(dir_.File("out.ema"), Bytes{1, 2, 3});
  for (const int pause : {16, 20, 255}) {
    SCOPED_TRACE(pause);
    const CliResult result = Export("--pause " + std::to_string(pause));
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "vestrin-cli: " + gif_ + ": Pause " + std::to_string(pause) +
                              " does not fit the EMA (M) format: 0 to 15 allowed!\n");
    EXPECT_EQ(ReadBytes(dir_.File("out.ema")), (Bytes{1, 2, 3}));
  }
  EXPECT_EQ(Export("--format ems-se --pause 255").status, 0);
}

// Errors: the message on standard error, status 1; files written before stay.
TEST_F(CliExport, FileErrorsAreReported) {
  const CliResult missing = RunCli(dir_, "export '" + dir_.File("none.gif") + "' -o '" + dir_.File("out") + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vestrin-cli: Cannot open file " + dir_.File("none.gif") + ": No such file or directory\n");

  const CliResult noFolder = Export("", "no-such-folder/out");
  EXPECT_EQ(noFolder.status, 1);
  // A line of a job names its input, here in front of the output's name.
  EXPECT_EQ(noFolder.err, "vestrin-cli: " + gif_ + ": Cannot create file " + dir_.File("no-such-folder/out.ema") +
                              ": No such file or directory\n");

  std::filesystem::create_directory(dir_.File("out0001.wbmp"));
  const CliResult blocked = Export("--format wbmp");
  EXPECT_EQ(blocked.status, 1);
  EXPECT_EQ(blocked.err,
            "vestrin-cli: " + gif_ + ": Cannot create file " + dir_.File("out0001.wbmp") + ": Is a directory\n");
  EXPECT_EQ(ReadBytes(dir_.File("out0000.wbmp")).size(), 4u + 2u * 2u) << "the first frame's file stays whole";

  if (std::filesystem::exists("/dev/full")) {
    std::filesystem::create_symlink("/dev/full", dir_.File("full.ema"));
    const CliResult full = Export("", "full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err,
              "vestrin-cli: " + gif_ + ": Cannot write file " + dir_.File("full.ema") + ": No space left on device\n");
  }
}

// Results the phone formats cannot describe are refused, with the message
// and status 3, before any file is written; "WBMP" and "BMP" have no such
// limit (theirs is a document's side: PictureFilesOpenAgain).
TEST_F(CliExport, PhoneFormatLimits) {
  const CliResult wide = Export("--margins 0,0,250,0");
  EXPECT_EQ(wide.status, 3);
  // The line names the input whose result it refuses.
  EXPECT_EQ(wide.err, "vestrin-cli: " + gif_ +
                          ": Picture 264x2 too large for the EMA (M) format: width and height must be at most 255!\n");
  EXPECT_TRUE(Written().empty());

  const CliResult wbmp = Export("--format wbmp --frames 0 --margins 0,0,250,300");
  EXPECT_EQ(wbmp.status, 0) << wbmp.err;
  EXPECT_EQ(Written(), std::vector<std::string>{"out0000.wbmp"});

  // 256 frames into one animation file.
  GifBuilder many;
  many.Screen(8, 1, kBlackWhite);
  for (int i = 0; i < 256; ++i) many.Image(8, 1, std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(i % 2)));
  WriteBytes(gif_, many.Trailer().Result());
  const CliResult frames = Export("--format ems-se", "anim");
  EXPECT_EQ(frames.status, 3);
  EXPECT_EQ(frames.err, "vestrin-cli: " + gif_ + ": Too many frames for one EMS (SE) file: 256, at most 255 allowed!\n");
  EXPECT_EQ(Written(), std::vector<std::string>{"out0000.wbmp"});
  EXPECT_EQ(Export("--format ems-se --frames 255", "anim").status, 0);
}

// A "WBMP" or "BMP" file the export writes opens again: a result whose
// width, corrected to whole pixel groups or not, or whose height passes
// the longest side a document may have (65535) is refused with status 3
// and nothing written; what is written is read back at the width its
// header gives.
TEST_F(CliExport, PictureFilesOpenAgain) {
  struct Case {
    const char* what;
    int width;
    int height;
    std::string args;
    std::string refusal;  // empty: written, and opens at `opened` × height
    int opened = 0;
  };
  const std::string widened = ": Picture width 65530 widened to a multiple of 8 would be 65536 pixels: more than "
                              "65535, the largest width of the ";
  const Case cases[] = {
      {"wbmp widened past the side", 65530, 1, "--format wbmp", widened + "WBMP format!"},
      {"bmp widened past the side", 65530, 1, "--format bmp --colors 2", widened + "BMP format!"},
      {"bmp widened in fours past the side", 65534, 1, "--format bmp --colors 4",
       ": Picture width 65534 widened to a multiple of 4 would be 65536 pixels: more than 65535, the largest width "
       "of the BMP format!"},
      {"wbmp wider by its margins", 65530, 1, "--format wbmp --margins 0,0,10,0",
       ": Picture 65540x1 too large for the WBMP format: width and height must be at most 65535!"},
      {"bmp higher by its margins", 8, 65535, "--format bmp --colors asis --margins 0,1,0,0",
       ": Picture 8x65536 too large for the BMP format: width and height must be at most 65535!"},
      {"wbmp at a whole width", 65528, 1, "--format wbmp", "", 65528},
      {"wbmp with smooth width", 65530, 1, "--format wbmp --smooth-width", "", 65530},
      {"bmp as is at the side", 65535, 1, "--format bmp --colors asis", "", 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Written()) std::filesystem::remove(dir_.File(name));
    WriteBytes(gif_, GifBuilder()
                         .Screen(c.width, c.height, kBlackWhite)
                         .Image(c.width, c.height, std::vector<std::uint8_t>(std::size_t(c.width) * std::size_t(c.height), 1))
                         .Trailer()
                         .Result());
    const CliResult result = Export(c.args);
    if (!c.refusal.empty()) {
      EXPECT_EQ(result.status, 3);
      EXPECT_EQ(result.err, "vestrin-cli: " + gif_ + c.refusal + "\n");
      EXPECT_TRUE(Written().empty());
      continue;
    }
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(Written().size(), 1u);
    const testing::ShellResult info =
        testing::RunShell("LC_ALL=C '" VESTRIN_CLI "' info '" + dir_.File(Written().front()) + "' 2>&1");
    EXPECT_EQ(info.exitCode, 0) << info.out;
    EXPECT_NE(info.out.find("\"screen\": [\n    " + std::to_string(c.opened) + ",\n    " + std::to_string(c.height) +
                            "\n  ]"),
              std::string::npos)
        << info.out;
  }
}

}  // namespace
}  // namespace vestrin

namespace vestrin {
namespace {

// --fit and --size bring each frame to its final size before the colours
// are reduced; the width correction judges that size.
TEST_F(CliExport, FitSizeAndDitherReachTheFiles) {
  // 13 × 2 fitted into 26 × 26: 26 × 4, every pixel repeated 2 × 2.
  CliResult result = Export("--format bmp --colors asis --frames 2 --fit 26x26");
  ASSERT_EQ(result.status, 0) << result.err;
  TBitmap bmp;
  {
    TFileStream file(dir_.File("out0002.bmp"), TFileStream::fmOpenRead);
    bmp.LoadFromStream(file);
  }
  ASSERT_EQ(bmp.Width(), 26);
  ASSERT_EQ(bmp.Height(), 4);
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0) & 0xFFFFFF, clWhite);
  EXPECT_EQ(bmp.Canvas().Pixel(23, 3) & 0xFFFFFF, clWhite);
  EXPECT_EQ(bmp.Canvas().Pixel(24, 2) & 0xFFFFFF, clBlack);  // the black pixel (12, 1), twice as large
  EXPECT_EQ(bmp.Canvas().Pixel(25, 3) & 0xFFFFFF, clBlack);

  // Exactly 8 × 1 in two colours: no width question, 8 columns averaged from
  // 13, dithered with the error passed on.
  result = Export("--format ems-m --colors 2 --frames 2 --size 8x1 --dither floyd-steinberg --width-correction no");
  ASSERT_EQ(result.status, 0) << result.err;
  const testing::PhonePicture p = testing::DecodeEmsM(ReadBytes(dir_.File("out0002.ems")));
  EXPECT_EQ(p.headerWidth, 8);
  EXPECT_EQ(p.height, 1);
}

TEST_F(CliExport, BadScaleAndDitherOptionsAreRefused) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--fit 128", "--fit must be WxH, not \"128\""},
      {"--fit 0x10", "each side of --fit must be a whole number from 1 to 4096, not \"0\""},
      {"--size 10x4097", "each side of --size must be a whole number from 1 to 4096"},
      {"--fit 10x10 --size 10x10", "--fit and --size exclude each other"},
      {"--dither bayer", "--dither must be one of none|ordered|floyd-steinberg|atkinson"},
      // The width question judges the scaled width; a fit keeps to whole
      // groups and asks nothing.
      {"--size 20x20 --width-correction no", "the result is 20 pixels wide, not a multiple of 8"},
      {"--format ems-m --size 300x10", "Picture 304x10 too large for the EMS (M) format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult result = Export(c.args);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_TRUE(Written().empty());
  }
}

}  // namespace
}  // namespace vestrin
