#pragma once
// The files one run of vestrin-cli may write. Every input of the run is
// known before its first job begins; each job claims the files it is about
// to write before its first byte, and a file that would replace an input of
// the run, a file an earlier job claimed or another file of the same job is
// refused with both names. Files are told apart by what they are on the file
// system: an existing file by its device and inode (through symbolic and
// hard links), a new one by its folder's device and inode and its name.

#include <optional>
#include <string>
#include <vector>

#include "export/output_check.h"
#include "imaging/file_system.h"

namespace vestrin::cli {

class OutputPlan {
 public:
  // The inputs of the run as given; "-" (standard input) and names with
  // nothing under them are no file to protect.
  explicit OutputPlan(const std::vector<std::string>& inputs);

  // Checks the files the job of `input` is about to write and claims them.
  // A vestrin::Error, nothing claimed, for a file that is an input of the
  // run, that an earlier job claimed, or that another of `files` reaches.
  void Claim(const std::vector<PlannedFile>& files, const std::string& input);

 private:
  // Where a name leads.
  struct Place {
    std::string name;  // as given, for messages
    std::string owner;  // the input of the job that claimed it
    std::optional<FileIdentity> file;
    std::optional<FileIdentity> folder;
    std::string leaf;     // the final name's last part
    std::string path;     // the final name, when its folder cannot be asked
    bool special = false;  // a device or FIFO, written in place
    bool SameAs(const Place& other) const;
  };
  static Place PlaceOf(const std::string& name, const std::string& owner);

  std::vector<std::pair<std::string, FileIdentity>> inputs_;
  std::vector<Place> claimed_;
};

}  // namespace vestrin::cli
