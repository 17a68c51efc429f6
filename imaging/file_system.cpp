/*
 * Answers what a name leads to, whether it may be written and how much room a folder has, asking
 * the system anew on each call. FindFinalFile follows links one at a time with lstat and readlink,
 * because it must return the final name; IdentityOfFile and WriteRefusal let stat follow them.
 * Each answer holds for one moment only, so a caller must still handle a failing open or write.
 */
#include "imaging/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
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

namespace {

FileStatus StatusOf(const struct stat& info) {
  FileStatus status;
  status.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  status.regular = S_ISREG(info.st_mode);
  status.directory = S_ISDIR(info.st_mode);
  status.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
  status.owner = static_cast<std::uint32_t>(info.st_uid);
  status.group = static_cast<std::uint32_t>(info.st_gid);
  // st_blocks counts units of 512 bytes whatever the file system's own block size: 8 of them are
  // 4096 bytes.
  status.allocatedBytes = status.regular ? static_cast<std::int64_t>(info.st_blocks) * 512 : 0;
  return status;
}

}  // namespace

FinalFile FindFinalFile(const std::string& fileName) {
  FinalFile found{fileName, std::nullopt};
  std::string& name = found.name;
  struct stat info {};
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    // What lstat says of a name that is no link is what stat would say.
    if (lstat(name.c_str(), &info) != 0) return found;
    if (!S_ISLNK(info.st_mode)) {
      found.status = StatusOf(info);
      return found;
    }
    // The byte beyond the reported length makes a cut-off answer show: a 9-byte link gets 10
    // bytes, and an answer that fills all 10 may be incomplete. A link that reports size 0 gets
    // 256.
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = readlink(name.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) break;
    const std::string pointsAt(target.data(), static_cast<std::size_t>(length));
    if (!pointsAt.empty() && pointsAt[0] == '/') {
      name = pointsAt;
    } else if (name.find('/') == std::string::npos) {
      name = pointsAt;
    } else {
      // A relative link counts from the link's folder, not the current one: a/b pointing at ../c
      // becomes a/../c.
      name = FolderOf(name) + "/" + pointsAt;
    }
  }
  // A link still: whatever the system finds through it.
  if (stat(name.c_str(), &info) == 0) found.status = StatusOf(info);
  return found;
}

int WriteRefusal(const std::string& fileName) {
  struct stat info {};
  // ENOENT also covers a dangling link and a missing folder; the latter is left for the creating
  // open to report.
  if (stat(fileName.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  // A folder is refused by the writer with its own words.
  if (S_ISDIR(info.st_mode)) return 0;
  if (faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

std::string FinalFileName(const std::string& fileName) { return FindFinalFile(fileName).name; }

std::optional<FolderSpace> SpaceOfFolder(const std::string& folder) {
  struct statvfs room {};
  struct stat info {};
  if (statvfs(folder.c_str(), &room) != 0 || stat(folder.c_str(), &info) != 0) return std::nullopt;
  const auto blocks = geteuid() == 0 ? room.f_bfree : room.f_bavail;
  // statvfs counts its blocks in units of f_frsize; f_bsize stands in when that is 0.
  const auto blockBytes = static_cast<std::int64_t>(room.f_frsize != 0 ? room.f_frsize : room.f_bsize);
  return FolderSpace{static_cast<std::uint64_t>(info.st_dev), static_cast<std::int64_t>(blocks) * blockBytes,
                     blockBytes > 0 ? blockBytes : 1};
}

}  // namespace vestrin
