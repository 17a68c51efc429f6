#pragma once
// Questions to the file system before files are written: which file a name
// leads to, whether two names are one file, and how much room a folder has.

#include <cstdint>
#include <optional>
#include <string>

namespace vestrin {

// A file as the file system knows it: the device it lives on and its inode.
// Two names with the same identity are one file (hard links, symbolic links
// and different spellings of a path alike).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file that a name leads to, symbolic links followed;
// none when there is nothing under the name (or it cannot be asked for).
[[nodiscard]] std::optional<FileIdentity> IdentityOfFile(const std::string& fileName);

// The name that writing to `fileName` reaches: while the name is a symbolic
// link, the name the link points at (taken relative to the link's folder when
// it is relative). A dangling link leads to the name it points at, where the
// file would be created; a loop of links (more than 40 steps) stops where it
// is, and writing there fails as the system says.
std::string FinalFileName(const std::string& fileName);

// What the file system tells of a file, symbolic links followed.
struct FileStatus {
  FileIdentity identity;
  bool regular = false;
  bool directory = false;
  std::uint32_t mode = 0;  // permission bits and set-id bits
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::int64_t allocatedBytes = 0;  // the blocks a regular file takes now
};

// The name that writing to a name reaches (as FinalFileName) and the file
// now under it, if any, found with one question to the file system for a
// name that is no link.
struct FinalFile {
  std::string name;
  std::optional<FileStatus> status;  // none when nothing is there (or it cannot be asked)

  // A device, a FIFO or a socket: written as it is, taking no room.
  [[nodiscard]] bool IsSpecial() const { return status && !status->regular && !status->directory; }
};
[[nodiscard]] FinalFile FindFinalFile(const std::string& fileName);

// Why writing to the file a name leads to would fail before anything is
// written, as the system says it (an errno), or 0: a name the system cannot
// follow (a loop of symbolic links, ELOOP; a name too long), or a file that
// exists and that this process may not write (EACCES, EROFS: as
// access(W_OK) says, with the effective user). Nothing there is no reason.
[[nodiscard]] int WriteRefusal(const std::string& fileName);

// The folder part of a file name, "." when it has none.
std::string FolderOf(const std::string& fileName);

// The room a file system gives this process: the device, the bytes it may
// still fill (blocks reserved for the superuser count only for the
// superuser), and the size of its blocks.
struct FolderSpace {
  std::uint64_t device = 0;
  std::int64_t freeBytes = 0;
  std::int64_t blockBytes = 1;
};

// The room of the file system that holds the folder; none when it cannot be
// asked for (the folder does not exist, say).
[[nodiscard]] std::optional<FolderSpace> SpaceOfFolder(const std::string& folder);

}  // namespace vestrin
