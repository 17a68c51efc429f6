// The main of a fuzz target built without libFuzzer: replays the files
// named on the command line (a folder stands for every file under it), each
// once, and prints the time each one took. Arguments that begin with '-'
// (libFuzzer options) are ignored.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> inputs;
  if (std::filesystem::is_directory(path)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else {
    inputs.push_back(path);
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  std::size_t replayed = 0;
  double slowestPerMegabyte = 0;
  std::string slowest;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    for (const std::filesystem::path& input : InputsOf(argv[i])) {
      std::ifstream file(input, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return 1;
      }
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      const auto start = std::chrono::steady_clock::now();
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("%10.3f ms %10zu bytes  %s\n", seconds * 1e3, bytes.size(), input.c_str());
      const double perMegabyte = seconds / (static_cast<double>(std::max<std::size_t>(bytes.size(), 1)) / 1e6);
      if (perMegabyte > slowestPerMegabyte) {
        slowestPerMegabyte = perMegabyte;
        slowest = input.string();
      }
      ++replayed;
    }
  }
  std::printf("replayed %zu inputs; slowest per megabyte: %.3f s/MB (%s)\n", replayed, slowestPerMegabyte,
              slowest.c_str());
  return 0;
}
