/*
 * Checks the memory and file streams through reads, writes, positions and error messages. Bytes go
 * in by a vector, a write or a copy and are compared after they come out; failures are turned into
 * text by ErrorMessageOf and compared whole, with the system's reason where a file is involved.
 * Tests that need files work in a folder under the temporary directory and remove it at the end,
 * so a run starts from known content.
 */
#include "imaging/stream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "imaging/error.h"
#include "tests/support/error_message.h"

namespace vestrin {
namespace {

using test::ErrorMessageOf;

TEST(MemoryStream, ReadReturnsWhatIsAvailableAndReadBufferFails) {
  TMemoryStream s(std::vector<std::uint8_t>{1, 2, 3});
  std::uint8_t buf[4] = {};
  // Read may give fewer bytes than asked, here 3 of 4. ReadBuffer must fill the whole count or
  // throw: from position 1 only 2 bytes are left for the 3 asked.
  EXPECT_EQ(s.Read(buf, 4), 3u);
  EXPECT_TRUE(s.AtEnd());
  s.SetPosition(1);
  EXPECT_EQ(ErrorMessageOf([&] { s.ReadBuffer(buf, 3); }), "Ошибка чтения потока");
}

TEST(MemoryStream, WriteGrowsAndCopyFromCopiesWholeSourceForZero) {
  TMemoryStream src(std::vector<std::uint8_t>{9, 8, 7});
  src.SetPosition(2);
  TMemoryStream dst;
  // A count of 0 takes the source from its start, whatever its position: src stands at 2, yet 3
  // bytes are copied.
  EXPECT_EQ(dst.CopyFrom(src, 0), 3);
  EXPECT_EQ(dst.Bytes(), (std::vector<std::uint8_t>{9, 8, 7}));
  src.SetPosition(1);
  EXPECT_EQ(ErrorMessageOf([&] { dst.CopyFrom(src, 5); }), "Ошибка чтения потока");
}

TEST(FileStream, ModesAndTheirMessages) {
  const auto dir = std::filesystem::temp_directory_path() / "vestrin_stream_test";
  std::filesystem::create_directories(dir);
  const std::string missing = (dir / "missing.bin").string();
  // A run that stopped halfway may have left this file, and then the opens below would succeed.
  std::filesystem::remove(missing);
  // The message keeps its text and adds the system's reason.
  const std::string noFile = ": No such file or directory";
  EXPECT_EQ(ErrorMessageOf([&] { TFileStream f(missing, TFileStream::fmOpenRead); }),
            "Невозможно открыть файл " + missing + noFile);
  EXPECT_EQ(ErrorMessageOf([&] { TFileStream f(missing, TFileStream::fmOpenWrite); }),
            "Невозможно открыть файл " + missing + noFile);
  const std::string bad = (dir / "no-such-dir" / "x.bin").string();
  EXPECT_EQ(ErrorMessageOf([&] { TFileStream f(bad, TFileStream::fmCreate); }), "Невозможно создать файл " + bad + noFile);

  const std::string folder = dir.string();
  EXPECT_EQ(ErrorMessageOf([&] { TFileStream f(folder, TFileStream::fmOpenRead); }),
            "Невозможно открыть файл " + folder + ": Is a directory");

  const std::string path = (dir / "file.bin").string();
  {
    TFileStream f(path, TFileStream::fmCreate);
    f.WriteBuffer("abcdef", 6);
    f.Close();
  }
  {
    TFileStream f(path, TFileStream::fmOpenWrite);  // keeps the content
    // Moves to the end so that the write appends: 6 kept bytes and 1 new one give the size 7
    // checked below.
    f.SetPosition(f.Size());
    f.WriteBuffer("g", 1);
    f.Close();
  }
  EXPECT_EQ(std::filesystem::file_size(path), 7u);
  {
    TFileStream f(path, TFileStream::fmCreate);  // empties the file
    f.Close();
  }
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  std::filesystem::remove_all(dir);
}

TEST(FileStream, AFullDiskIsReportedOnClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
  TFileStream f("/dev/full", TFileStream::fmOpenWrite);
  std::vector<std::uint8_t> data(1 << 20, 0xAB);
  // Both calls are inside the checked function, because buffered data may meet the full device
  // only when Close flushes them.
  EXPECT_EQ(ErrorMessageOf([&] {
              f.WriteBuffer(data.data(), data.size());
              f.Close();
            }),
            "Невозможно записать файл /dev/full: No space left on device");
}

// A FIFO has no size to go by: it is read to its end, in pieces as they come.
TEST(FileStream, AFifoIsReadToItsEnd) {
  // mkfifo fails on a path that exists, so the process id keeps runs side by side apart.
  const auto dir = std::filesystem::temp_directory_path() / ("vestrin_fifo_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::uint8_t> sent(300000);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i * 7);
  // Opening a FIFO blocks until its other end is opened too, so writer and reader need separate
  // threads.
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    // Sends 300 pieces of 1000 bytes. The size of sent must stay a multiple of 1000, or the last
    // piece would read past its end.
    for (std::size_t at = 0; at < sent.size(); at += 1000) out.write(reinterpret_cast<const char*>(&sent[at]), 1000);
  });
  TMemoryStream received;
  received.LoadFromFile(fifo);
  writer.join();
  EXPECT_EQ(received.Bytes(), sent);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vestrin
