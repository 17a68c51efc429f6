#include "export/output_check.h"

#include <algorithm>

#include "export/export_command.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin {

namespace {

// What one file system is asked to hold during the run.
struct Room {
  std::string folder;  // where the first file on it goes, for the message
  FolderSpace space;
  std::int64_t held = 0;  // new files written minus old ones they replaced
  std::int64_t need = 0;  // the most held at any one time
};

std::int64_t WholeBlocks(std::int64_t bytes, std::int64_t blockBytes) {
  return (bytes + blockBytes - 1) / blockBytes * blockBytes;
}

}  // namespace

void CheckOutputFiles(const std::vector<PlannedFile>& files, const std::optional<FileIdentity>& input) {
  if (input) {
    for (const PlannedFile& file : files) {
      if (IdentityOfFile(file.name) == input) throw Error(kOutputIsInput, file.name);
    }
  }

  std::vector<Room> rooms;
  for (const PlannedFile& file : files) {
    const std::string target = FinalFileName(file.name);
    if (IsSpecialFile(target)) continue;
    const std::string folder = FolderOf(target);
    const std::optional<FolderSpace> space = SpaceOfFolder(folder);
    if (!space) continue;
    auto room = std::find_if(rooms.begin(), rooms.end(),
                             [&](const Room& r) { return r.space.device == space->device; });
    if (room == rooms.end()) room = rooms.insert(rooms.end(), Room{folder, *space});
    // The new file is whole before the old one of its name goes.
    room->held += WholeBlocks(file.bytes, room->space.blockBytes);
    room->need = std::max(room->need, room->held);
    room->held -= AllocatedBytes(target);
  }
  for (const Room& room : rooms) {
    if (room.need > room.space.freeBytes) {
      throw Error(kNotEnoughSpace, room.folder, static_cast<long long>(room.need),
                  static_cast<long long>(room.space.freeBytes));
    }
  }
}

}  // namespace vestrin
