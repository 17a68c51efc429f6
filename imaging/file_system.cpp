#include "imaging/file_system.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <vector>

namespace vestrin {

namespace {

// Steps of a chain of links followed before giving up, as the system does.
constexpr int kMaxLinkSteps = 40;

}  // namespace

std::optional<FileIdentity> IdentityOfFile(const std::string& fileName) {
  struct stat info {};
  if (stat(fileName.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::string FolderOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return fileName.substr(0, slash);
}

std::string FinalFileName(const std::string& fileName) {
  std::string name = fileName;
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = readlink(name.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return name;
    const std::string pointsAt(target.data(), static_cast<std::size_t>(length));
    if (!pointsAt.empty() && pointsAt[0] == '/') {
      name = pointsAt;
    } else if (name.find('/') == std::string::npos) {
      name = pointsAt;
    } else {
      name = FolderOf(name) + "/" + pointsAt;
    }
  }
  return name;
}

std::optional<FolderSpace> SpaceOfFolder(const std::string& folder) {
  struct statvfs room {};
  struct stat info {};
  if (statvfs(folder.c_str(), &room) != 0 || stat(folder.c_str(), &info) != 0) return std::nullopt;
  const auto blocks = geteuid() == 0 ? room.f_bfree : room.f_bavail;
  const auto blockBytes = static_cast<std::int64_t>(room.f_frsize != 0 ? room.f_frsize : room.f_bsize);
  return FolderSpace{static_cast<std::uint64_t>(info.st_dev), static_cast<std::int64_t>(blocks) * blockBytes,
                     blockBytes > 0 ? blockBytes : 1};
}

bool IsSpecialFile(const std::string& fileName) {
  struct stat info {};
  return stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::int64_t AllocatedBytes(const std::string& fileName) {
  struct stat info {};
  if (stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<std::int64_t>(info.st_blocks) * 512;
}

}  // namespace vestrin
