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
  // What is under each name, asked once: one question for a name that is
  // no link, however many the checks read of it.
  std::vector<FinalFile> targets;
  targets.reserve(files.size());
  for (const PlannedFile& file : files) {
    // What the writer would refuse, refused before the first file.
    if (const int refusal = WriteRefusal(file.name)) throw FileError(kCannotCreateFile, file.name, refusal);
    targets.push_back(FindFinalFile(file.name));
  }
  if (input) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::optional<FileStatus>& status = targets[i].status;
      if (status && status->identity == *input) throw Error(kOutputIsInput, files[i].name);
    }
  }

  std::vector<Room> rooms;
  // The files of a run mostly share one folder: its room is asked once.
  std::optional<std::string> spaceFolder;
  std::optional<FolderSpace> space;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FinalFile& target = targets[i];
    if (target.IsSpecial()) continue;
    const std::string folder = FolderOf(target.name);
    if (folder != spaceFolder) {
      spaceFolder = folder;
      space = SpaceOfFolder(folder);
    }
    if (!space) continue;
    auto room = std::find_if(rooms.begin(), rooms.end(),
                             [&](const Room& r) { return r.space.device == space->device; });
    if (room == rooms.end()) room = rooms.insert(rooms.end(), Room{folder, *space});
    // The new file is whole before the old one of its name goes.
    room->held += WholeBlocks(files[i].bytes, room->space.blockBytes);
    room->need = std::max(room->need, room->held);
    if (target.status) room->held -= target.status->allocatedBytes;
  }
  for (const Room& room : rooms) {
    if (room.need > room.space.freeBytes) {
      throw Error(kNotEnoughSpace, room.folder, static_cast<long long>(room.need),
                  static_cast<long long>(room.space.freeBytes));
    }
  }
}

}  // namespace vestrin
