#pragma once
// The export's dialogs as the export benchmarks answer them: a fixed file
// name, and Yes to the width question.

#include <optional>
#include <string>

#include "export/export_settings.h"

namespace vestrin::bench {

class FixedName final : public ExportDialogs {
 public:
  explicit FixedName(std::string name) : name_(std::move(name)) {}
  std::optional<std::string> ChooseFileName(const std::string&, const std::string&) override { return name_; }
  bool AskQuestion(const std::string&, const std::string&) override { return true; }

 private:
  std::string name_;
};

}  // namespace vestrin::bench
