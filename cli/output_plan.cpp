/*
 * Refuses output names that would overwrite an input or one another, before a job writes anything.
 * The constructor records the identity of each input that has one; Claim resolves every planned
 * name to a Place and compares it with those inputs, with the claims of earlier jobs and with the
 * rest of its own job. Jobs must claim on one shared plan, because claimed_ is what carries their
 * files forward to later jobs.
 */
#include "cli/output_plan.h"

#include <filesystem>

#include "cli/translation.h"
#include "imaging/error.h"

namespace vestrin::cli {

OutputPlan::OutputPlan(const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (input == "-") continue;
    if (const std::optional<FileIdentity> identity = IdentityOfFile(input)) inputs_.emplace_back(input, *identity);
  }
}

OutputPlan::Place OutputPlan::PlaceOf(const std::string& name, const std::string& owner) {
  const FinalFile final = FindFinalFile(name);
  Place place;
  place.name = name;
  place.owner = owner;
  place.special = final.IsSpecial();
  if (final.status) place.file = final.status->identity;
  const std::size_t slash = final.name.find_last_of('/');
  place.leaf = slash == std::string::npos ? final.name : final.name.substr(slash + 1);
  place.folder = IdentityOfFile(FolderOf(final.name));
  // Without a folder identity the normalized absolute path stands in: from /w, out/./a.gif becomes
  // /w/out/a.gif. The error code keeps a failed lookup from throwing.
  if (!place.folder) {
    std::error_code error;
    place.path = std::filesystem::absolute(final.name, error).lexically_normal().string();
  }
  return place;
}

bool OutputPlan::Place::SameAs(const Place& other) const {
  // A name written once leads to a new file: the earlier identity is gone,
  // the folder and name stay.
  if (file && other.file && *file == *other.file) return true;
  // If just one side has a folder identity, both tests fail and the places count as different.
  if (folder && other.folder) return *folder == *other.folder && leaf == other.leaf;
  return !folder && !other.folder && path == other.path;
}

void OutputPlan::Claim(const std::vector<PlannedFile>& files, const std::string& input) {
  // Collected apart from claimed_, so a throw halfway leaves the plan as it was.
  std::vector<Place> places;
  places.reserve(files.size());
  for (const PlannedFile& file : files) {
    Place place = PlaceOf(file.name, input);
    if (place.file) {
      for (const auto& [name, identity] : inputs_) {
        if (*place.file == identity) throw Error(Format(CliText("%s заменил бы входной файл %s; из %s ничего не записано"),
                                                        file.name.c_str(), name.c_str(), input.c_str()));
      }
    }
    // A device or FIFO takes what is written in turn: nothing is replaced.
    if (!place.special) {
      for (const Place& earlier : claimed_) {
        if (!earlier.SameAs(place)) continue;
        throw Error(Format(CliText("%s заменил бы %s, записанный из %s; из %s ничего не записано"), file.name.c_str(),
                           earlier.name.c_str(), earlier.owner.c_str(), input.c_str()));
      }
      // Only files already checked are in places, so each pair is compared once, when its later
      // file comes up.
      for (const Place& other : places) {
        if (!other.SameAs(place)) continue;
        throw Error(Format(CliText("%s и %s — один файл; из %s ничего не записано"), file.name.c_str(),
                           other.name.c_str(), input.c_str()));
      }
    }
    places.push_back(std::move(place));
  }
  claimed_.insert(claimed_.end(), std::make_move_iterator(places.begin()), std::make_move_iterator(places.end()));
}

}  // namespace vestrin::cli
