// The output names of -o BASE and -o DIR/ for one or several inputs.

#include <gtest/gtest.h>

#include "cli/cli_support.h"

namespace vestrin::cli {
namespace {

struct Case {
  std::vector<std::string> inputs;
  std::string output;
  std::string extension;
  std::vector<std::string> bases;  // one per input
};

TEST(OutputJobs, NamesForBaseAndFolder) {
  const Case cases[] = {
      {{"a.gif"}, "out", ".ema", {"out"}},
      {{"a.gif"}, "out.ema", ".ema", {"out"}},
      {{"a.gif"}, "out.EMA", ".ema", {"out"}},
      {{"a.gif"}, "out.bmp", ".ema", {"out.bmp"}},  // another format's extension stays
      {{"a.gif"}, "out.bmp", ".bmp", {"out"}},
      {{"a.gif"}, "x.bmp.bmp", ".bmp", {"x.bmp"}},
      {{"a.gif"}, ".ema", ".ema", {".ema"}},          // nothing but the extension: kept
      {{"a.gif"}, "dir/.ema", ".ema", {"dir/.ema"}},  // a folder and the extension: kept
      {{"-"}, "out.ems", ".ems", {"out"}},
      {{"x/a.gif"}, "d/", ".ema", {"d/a"}},
      {{"x/a.gif", "y/b.GIF", "c"}, "d/", ".ema", {"d/a", "d/b", "d/c"}},
      {{"anim.tar.gif"}, "/tmp/", ".bmp", {"/tmp/anim.tar"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::vector<OutputJob> jobs = OutputJobs(c.inputs, c.output, c.extension);
    ASSERT_EQ(jobs.size(), c.inputs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      EXPECT_EQ(jobs[i].input, c.inputs[i]);
      EXPECT_EQ(jobs[i].base, c.bases[i]);
    }
  }
}

TEST(OutputJobs, RefusedCombinations) {
  const std::pair<Case, const char*> cases[] = {
      {{{}, "out", ".ema", {}}, "expected an input file"},
      {{{"a.gif"}, "", ".ema", {}}, "expected -o BASE"},
      {{{"a.gif", "b.gif"}, "out", ".ema", {}}, "several input files need -o DIR/"},
      {{{"-"}, "d/", ".ema", {}}, "standard input has no name for -o DIR/"},
      {{{"a.gif", "-"}, "d/", ".ema", {}}, "standard input has no name for -o DIR/"},
      {{{"x/a.gif", "y/a.gif"}, "d/", ".ema", {}}, "two input files named \"a\" would write the same files in d/"},
      {{{"a.gif", "a.png"}, "d/", ".ema", {}}, "two input files named \"a\""},
  };
  for (const auto& [c, message] : cases) {
    SCOPED_TRACE(c.output);
    try {
      (void)OutputJobs(c.inputs, c.output, c.extension);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace vestrin::cli
