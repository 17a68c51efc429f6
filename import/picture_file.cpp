#include "import/picture_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

#include "gif/gif_types.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "imaging/messages.h"
#include "imaging/stream.h"
#include "import/phone_reader.h"

namespace vestrin {

namespace {

constexpr std::string_view kGifSignature = "GIF";
constexpr std::string_view kEmsSeSignature = "EMSR";

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

// Whether the bytes begin as a GIF does, by the GIF reader's rule: the
// signature in any case of its letters ("gif89a" as well). So do all bytes
// shorter than the signature that agree with its start (an empty file among
// them), which the GIF reader then refuses or finds empty as it always did.
bool LooksLikeGif(std::span<const std::uint8_t> bytes) {
  const std::size_t n = std::min(bytes.size(), kGifSignature.size());
  return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), kGifSignature.begin(),
                    [](std::uint8_t byte, char letter) {
                      return (byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte) == letter;
                    });
}

// The phone format that the file's first bytes name: the "EMS (SE)"
// signature, or the type byte of the other formats (0 WBMP, 2..4 "EMS (M)",
// 6..8 "EMA (M)"); none for any other start.
std::optional<PhoneFormat> PhoneFormatOfStart(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, kEmsSeSignature)) return PhoneFormat::kEmsSe;
  if (bytes.empty()) return std::nullopt;
  switch (bytes[0]) {
    case 0:
      return PhoneFormat::kWbmp;
    case 2:
    case 3:
    case 4:
      return PhoneFormat::kEmsM;
    case 6:
    case 7:
    case 8:
      return PhoneFormat::kEmaM;
    default:
      return std::nullopt;
  }
}

// The file name's extension in lower case (".ems"), or nothing when its last
// part has none.
std::string ExtensionOf(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of("./");
  if (dot == std::string::npos || fileName[dot] != '.') return {};
  std::string extension = fileName.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool HasPhoneExtension(const std::string& fileName) {
  const std::string extension = ExtensionOf(fileName);
  return extension == ".ems" || extension == ".ema" || extension == ".wbmp";
}

// A GIF from memory, remembering the file also when the read fails, as
// LoadFromOpenFile does.
void LoadGif(TGIFImage& image, TMemoryStream& stream, const std::optional<FileIdentity>& identity) {
  try {
    image.LoadFromStream(stream);
  } catch (...) {
    image.SetSourceFile(identity);
    throw;
  }
  image.SetSourceFile(identity);
}

}  // namespace

std::string ReadPictureBytes(TGIFImage& image, std::span<const std::uint8_t> bytes, const std::string& fileName,
                             const std::vector<PictureReader*>& readers) {
  if (LooksLikeGif(bytes)) {
    TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    image.LoadFromStream(stream);
    return kGifFormatKey;
  }
  const std::optional<PhoneFormat> phone = PhoneFormatOfStart(bytes);
  if (phone) {
    // A phone file is taken when its header and length agree; "EMSR" is a
    // signature of its own, and such a file is read (or refused) as
    // "EMS (SE)" whatever follows.
    PhoneFault fault;
    ReadPhoneHeader(*phone, bytes, &fault);
    if (fault.kind == PhoneFault::Kind::kNone || *phone == PhoneFormat::kEmsSe) {
      ReadPhoneFile(*phone, bytes, fileName, image);
      return PhoneFormatKey(*phone);
    }
  }
  for (PictureReader* reader : readers) {
    if (std::optional<std::string> format = reader->Read(bytes, fileName, image)) return *format;
  }
  if (ExtensionOf(fileName) == ".gif") {
    // Named as a GIF and taken by nobody: the GIF reader says what is wrong.
    TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    image.LoadFromStream(stream);
    return kGifFormatKey;
  }
  if (HasPhoneExtension(fileName)) {
    // Named as a phone file and taken by nobody: its fault.
    if (phone) ReadPhoneFile(*phone, bytes, fileName, image);
    throw Error(kPhoneUnknownType, fileName.c_str(), static_cast<long long>(bytes[0]));
  }
  throw Error(kUnrecognizedFile, fileName.c_str());
}

std::string OpenPictureFile(TGIFImage& image, const std::string& fileName,
                            const std::vector<PictureReader*>& readers) {
  const bool standardInput = fileName == "-";
  TFileStream file(fileName, standardInput ? TFileStream::fmStandardInput : TFileStream::fmOpenRead);
  const std::optional<FileIdentity> identity = file.Identity();
  const std::int64_t limit = image.ReadOptions().limits.maxGifStreamBytes;
  std::string format;
  if (file.IsRegularFile()) {
    std::array<std::uint8_t, kGifSignature.size()> start{};
    const std::size_t got = file.Read(start.data(), start.size());
    if (file.ReadFailed()) throw Error(kStreamReadError);
    file.SetPosition(0);
    if (LooksLikeGif(std::span(start.data(), got))) {
      // The way a GIF was always read: from the file as it stands.
      image.LoadFromOpenFile(file);
      format = kGifFormatKey;
    } else {
      if (file.Size() > limit) throw Error(kPictureFileTooLarge, fileName.c_str(), static_cast<long long>(limit));
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
      file.ReadBuffer(bytes.data(), bytes.size());
      format = ReadPictureBytes(image, bytes, fileName, readers);
      image.SetSourceFile(identity);
    }
  } else {
    // A pipe has no size: read to its end, one byte past the limit, so that
    // a GIF beyond it meets the GIF reader's own refusal.
    TMemoryStream whole;
    whole.AppendUntilEnd(file, limit + 1);
    return OpenReadPictureBytes(image, whole, fileName, identity, readers);
  }
  if (image.Count() == 0) throw Error(kNoFramesInFile, fileName.c_str());
  return format;
}

std::string OpenReadPictureBytes(TGIFImage& image, TMemoryStream& whole, const std::string& fileName,
                                 const std::optional<FileIdentity>& identity,
                                 const std::vector<PictureReader*>& readers) {
  const std::int64_t limit = image.ReadOptions().limits.maxGifStreamBytes;
  const std::span<const std::uint8_t> bytes(whole.Memory(), static_cast<std::size_t>(whole.Size()));
  std::string format;
  if (LooksLikeGif(bytes)) {
    whole.SetPosition(0);
    LoadGif(image, whole, identity);
    format = kGifFormatKey;
  } else {
    if (whole.Size() > limit) throw Error(kPictureFileTooLarge, fileName.c_str(), static_cast<long long>(limit));
    format = ReadPictureBytes(image, bytes, fileName, readers);
    image.SetSourceFile(identity);
  }
  if (image.Count() == 0) throw Error(kNoFramesInFile, fileName.c_str());
  return format;
}

}  // namespace vestrin
