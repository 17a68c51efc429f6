// Writes the sample animation: make_demo_gif samples/vestrin-demo.gif

#include <cstdio>
#include <fstream>

#include "tests/support/demo_gif.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_gif FILE.gif\n");
    return 2;
  }
  const vestrin::test::Bytes bytes = vestrin::test::DemoGif();
  // Binary mode keeps 0x0A bytes from becoming CR LF on Windows. If opening fails, the write does
  // nothing and the exit status is 1.
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
