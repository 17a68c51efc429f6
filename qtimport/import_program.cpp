// vestrin-qtimport: reads one picture from standard input with Qt's image
// plugins and writes the document it holds to standard output, as
// import/import_reply.h lays it out. vestrin-cli runs it for the files that
// the core does not read itself (the command line keeps Qt's libraries out
// of its own start). The arguments are the language of the messages
// (`--lang en|ru`, vestrin-cli's own; English without it) and the file's
// name, named in messages. Exit status 0 when the whole reply was written, 1
// when it could not be, 2 for a wrong command line.

#include <QCoreApplication>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "cli/translation.h"

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "imaging/stream.h"
#include "import/import_reply.h"
#include "qtimport/qt_picture_reader.h"

namespace {

// What the plugins report on the way (libpng's warnings and the like) is
// not the command line's to show.
void DropMessage(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& /*message*/) {}

void WriteOut(std::span<const std::uint8_t> piece) {
  if (!piece.empty()) std::fwrite(piece.data(), 1, piece.size(), stdout);
}

void Reply(const std::string& fileName) {
  using namespace vestrin;
  try {
    TFileStream input("-", TFileStream::fmStandardInput);
    TMemoryStream bytes;
    // The command line hands in at most this much.
    bytes.AppendUntilEnd(input, Limits().maxGifStreamBytes);
    QtPictureReader reader;
    const std::optional<std::string> format =
        reader.WriteReply(std::span(bytes.Memory(), static_cast<std::size_t>(bytes.Size())), fileName, WriteOut);
    if (!format) WriteNotTakenReply(WriteOut);
  } catch (const Error& error) {
    WriteErrorReply(cli::CoreMessage(error), WriteOut);
  } catch (const std::bad_alloc&) {
    WriteErrorReply(cli::CliText("Недостаточно памяти"), WriteOut);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<vestrin::cli::Language> language = vestrin::cli::Language::kEnglish;
  if (argc == 4 && std::string_view(argv[1]) == "--lang") language = vestrin::cli::LanguageNamed(argv[2]);
  if ((argc != 2 && argc != 4) || !language) {
    std::fprintf(stderr, "usage: vestrin-qtimport [--lang en|ru] FILE-NAME < FILE\n");
    return 2;
  }
  vestrin::cli::SetLanguage(*language);
  qInstallMessageHandler(DropMessage);
  QCoreApplication application(argc, argv);
  Reply(argv[argc - 1]);
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
