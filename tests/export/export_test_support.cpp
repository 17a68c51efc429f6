/*
 * Gives the export tests their scratch files, small bitmaps, GIF documents and shell runs. A
 * ScratchDir owns its folder for one scope, so files made through it have to be read before it
 * goes out of scope. Setup failures throw std::runtime_error, while RunShell reports a command
 * that cannot start through its result. Both DocumentOf overloads end in the FramePicture one, and
 * HasProgram is a RunShell call judged by its exit code.
 */
#include "export_test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "imaging/error.h"

namespace vestrin::testing {

ScratchDir::ScratchDir() {
  // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
  // afterwards it holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "vestrin_export_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // The error_code overload reports failure without throwing a filesystem error, which must not
  // leave a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::FileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

Bytes ReadBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + fileName);
  // istreambuf_iterator takes raw characters; istream_iterator would skip whitespace bytes such as
  // 0x20 and 0x0A.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& fileName, const Bytes& bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + fileName);
}

TBitmap BitmapOfRows(std::initializer_list<std::initializer_list<TColor>> rows) {
  const int height = static_cast<int>(rows.size());
  const int width = height == 0 ? 0 : static_cast<int>(rows.begin()->size());
  TBitmap bitmap(width, height);
  int y = 0;
  for (const auto& row : rows) {
    int x = 0;
    for (TColor c : row) bitmap.Canvas().SetPixel(x++, y, c);
    ++y;
  }
  return bitmap;
}

ShellResult RunShell(const std::string& command) {
  ShellResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  // A command ended by a signal has no exit status and gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool HasProgram(const std::string& name) { return RunShell("command -v '" + name + "' >/dev/null 2>&1").exitCode == 0; }

std::unique_ptr<TGIFImage> DocumentOf(const std::vector<FramePicture>& frames) {
  auto image = std::make_unique<TGIFImage>();
  for (const FramePicture& picture : frames) {
    TGIFFrame& frame = image->AddFrame(&picture.bitmap);
    frame.SetTopLeft(picture.topLeft);
    frame.SetTransparentColor(picture.transparent);
    frame.SetDisposalMethod(picture.disposal);
  }
  image->UpdateScreenSize();
  return image;
}

std::unique_ptr<TGIFImage> DocumentOf(const std::vector<TBitmap>& frames) {
  std::vector<FramePicture> pictures;
  for (const TBitmap& bitmap : frames) pictures.push_back({bitmap});
  return DocumentOf(pictures);
}

// Exceptions of other types pass through to the caller.
std::string ErrorMessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

std::string HexOf(const Bytes& bytes) {
  std::string text;
  char buf[8];
  for (std::uint8_t b : bytes) {
    // The longest piece, " 0x5A", takes 5 characters and the terminator, within the 8 of buf.
    std::snprintf(buf, sizeof buf, "%s0x%02X", text.empty() ? "" : " ", b);
    text += buf;
  }
  return text;
}

}  // namespace vestrin::testing
