// The window and the system around it: the signals that end it (SIGTERM,
// SIGHUP, SIGINT) during an export and in the real program, file names whose
// bytes are no UTF-8 (from the command line, a drop and the recent files),
// and a FIFO that keeps its reader waiting.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app_setup.h"
#include "app/command_line.h"
#include "app/controls/radio_group.h"
#include "app/event_guard.h"
#include "app/file_names.h"
#include "app/main_window.h"
#include "app/quit_signals.h"
#include "gif/gif_image.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/gif_builder.h"

extern char** environ;

namespace vestrin::app {

namespace {

using test::GifBuilder;

// `count` frames on a 9 x 4 screen, each a one-pixel patch of its own.
test::Bytes Frames(int count) {
  const std::vector<test::Rgb> palette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
  GifBuilder gif;
  gif.Screen(9, 4, palette);
  gif.GraphicControl(dmLeave, 5).Image(9, 4, std::vector<std::uint8_t>(36, 1));
  for (int i = 1; i < count; ++i) {
    test::ImageOptions at;
    at.left = i % 9;
    gif.GraphicControl(dmLeave, 5).Image(1, 1, {static_cast<std::uint8_t>(2 + i % 2)}, at);
  }
  return gif.Trailer().Result();
}

// Writes a file under a name given as bytes; false when it cannot.
bool WriteBytesFile(const std::string& name, const test::Bytes& bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool whole = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && whole;
}

std::string NameBytes(const QString& text) { return text.toStdString(); }

// A file named by bytes, removed at the end (QTemporaryDir cannot: Qt
// lists the folder by names turned into text).
class RemovedAtEnd {
 public:
  explicit RemovedAtEnd(std::string name) : name_(std::move(name)) {}
  ~RemovedAtEnd() { ::unlink(name_.c_str()); }
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

 private:
  std::string name_;
};

// The names in a folder, hidden ones included.
QStringList NamesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool HasTemporaryFile(const QString& folder) {
  for (const QString& name : NamesIn(folder)) {
    if (name.contains(QStringLiteral(".vestrin-")) && name.endsWith(QStringLiteral(".tmp"))) return true;
  }
  return false;
}

// A watchdog for a FIFO: should the window block in its open or read, the
// test's writers are told to let go (`letGo`), and the FIFO is opened for
// writing and closed after a while, which ends the block (the test then
// fails on what it saw, instead of hanging).
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string fifo, std::function<void()> letGo = {})
      : fifo_(std::move(fifo)), letGo_(std::move(letGo)) {
    thread_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (done_.wait_for(lock, std::chrono::seconds(30), [this] { return stop_; })) return;
      fired_ = true;
      if (letGo_) letGo_();
      const int fd = ::open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    });
  }
  ~FifoWatchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;
  bool Fired() const { return fired_; }

 private:
  std::string fifo_;
  std::function<void()> letGo_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool stop_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

// How a spawned program ended.
struct Ending {
  bool ended = false;
  int signal = 0;  // the signal that ended it, 0 for an exit
  int status = -1;
};

// Waits for the child at most `seconds`; kills it when it is still there.
Ending WaitForEnd(pid_t pid, int seconds) {
  Ending ending;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (true) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 || std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return ending;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ending.ended = true;
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  if (WIFEXITED(status)) ending.status = WEXITSTATUS(status);
  return ending;
}

// Starts the real program with `argument` (bytes) on the offscreen platform,
// its settings in `configHome`, the quit signals at their default action
// (as a program started from a terminal has them). 0 when it cannot start.
pid_t SpawnProgram(const std::string& argument, const QString& configHome) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LANGUAGE", "LANG", "LC_MESSAGES", "LC_ALL"}) environment.remove(QString::fromLatin1(name));
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
  std::vector<std::string> variables;
  for (const QString& variable : environment.toStringList()) variables.push_back(variable.toStdString());
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program = VESTRIN_TEST_PROGRAM;
  std::string given = argument;
  std::array<char*, 3> argv = {program.data(), given.data(), nullptr};

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&defaults, signalNumber);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int failure = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  return failure == 0 ? pid : 0;
}

// Runs `step` every few milliseconds until it says true, at most `seconds`.
bool WaitUntil(const std::function<bool()>& step, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!step()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

const char* SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "?";
  }
}

// The quit signals at their default action while it lives (a test run in
// the background of a shell finds SIGINT ignored), as they were after.
class DefaultQuitSignals {
 public:
  DefaultQuitSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      struct sigaction action {};
      action.sa_handler = SIG_DFL;
      sigemptyset(&action.sa_mask);
      sigaction(kSignals[i], &action, &saved_[i]);
    }
  }
  ~DefaultQuitSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  }
  DefaultQuitSignals(const DefaultQuitSignals&) = delete;
  DefaultQuitSignals& operator=(const DefaultQuitSignals&) = delete;

 private:
  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
  std::array<struct sigaction, 3> saved_{};
};

constexpr ProgressTiming kShowAtOnce{0, 0};

}  // namespace

class WindowSystemTest : public QObject, private WindowTestBench {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void namesKeepTheirBytes();
  void namesFromQtDialogsGetTheirBytesBack();
  void namesWithBytesOpenFromTheCommandLineAndTheRecentFiles();
  void droppedNameWithBytesOpens();
  void fifoIsReadWhileTheEventLoopRuns_data();
  void fifoIsReadWhileTheEventLoopRuns();
  void cancelledFifoWaitLeavesNoDocument_data();
  void cancelledFifoWaitLeavesNoDocument();
  void signalDuringExportRemovesTemporaryFilesAndQuits_data();
  void signalDuringExportRemovesTemporaryFilesAndQuits();
  void realProgramEndsBySignalWhileWaitingForAFifo_data();
  void realProgramEndsBySignalWhileWaitingForAFifo();
  void realProgramOpensANameWithBytes();

 private:
  // The files "Недавние файлы" lists, in order.
  QStringList RecentItems() {
    emit ui_->Menu("MMMRecent")->aboutToShow();
    QStringList files;
    for (const QAction* item : ui_->Menu("MMMRecent")->actions()) files << item->data().toString();
    return files;
  }
  QProgressDialog* ShownProgress() const {
    auto* dialog = window_->findChild<QProgressDialog*>(QStringLiteral("WorkProgress"));
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
  }
  // A FIFO in the test's folder; its name as bytes.
  std::string MakeFifo(const char* name) {
    const std::string path = NameBytes(dir_->filePath(QString::fromLatin1(name)));
    return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
  }
};

void WindowSystemTest::init() { StartBench(); }

void WindowSystemTest::cleanup() { StopBench(); }

// A name keeps its bytes through the window's text and back; Qt's own
// decoding does not. Shown, it is escaped as vestrin-cli prints it.
void WindowSystemTest::namesKeepTheirBytes() {
  const struct {
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"plain.gif", "plain.gif"},
      {"Привет ✓.gif", "Привет ✓.gif"},
      {"x\xFF.gif", "x\\377.gif"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2.gif", "\\317\\360\\350\\342\\345\\362.gif"},  // "Привет" in cp1251
      {"\xF0\xF3\xF3.gif", "\\360\\363\\363.gif"},                            // cut 4-byte sequences
      {"\xED\xB2\x80.gif", "\\355\\262\\200.gif"},                            // an encoded surrogate
      {"line\nbreak\x1B[31m.gif", "line\\nbreak\\033[31m.gif"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const auto& c : cases) {
    const QString name = FileNameFromBytes(c.bytes);
    QCOMPARE(FileNameBytes(name), c.bytes);
    QCOMPARE(ShownFileName(name), QString::fromUtf8(c.shown));
    const bool text = QString::fromUtf8(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())).toStdString() == c.bytes;
    // Text stays the text Qt makes of it; other bytes are what Qt loses.
    if (text) QCOMPARE(name, QString::fromStdString(c.bytes));
    if (!text) QVERIFY(QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(c.bytes))).toStdString() != c.bytes);

    // The settings file keeps the name's bytes.
    const QString file = dir_->filePath(QStringLiteral("stored.conf"));
    {
      QSettings store(file, QSettings::IniFormat);
      store.setValue(QStringLiteral("name"), StoredFileName(name));
      store.setValue(QStringLiteral("names"), QVariantList{StoredFileName(name), StoredFileName(QStringLiteral("a"))});
    }
    QSettings store(file, QSettings::IniFormat);
    QCOMPARE(FileNameBytes(FileNameFromStored(store.value(QStringLiteral("name")))), c.bytes);
    const QVariantList names = store.value(QStringLiteral("names")).toList();
    QCOMPARE(names.size(), 2);
    QCOMPARE(FileNameBytes(FileNameFromStored(names[0])), c.bytes);
  }

  // The arguments of the program, as its main() gets them.
  std::array<const char*, 3> argv = {"vestrin", "--lang", "x\xFF\xFE.gif"};
  const QStringList arguments = ArgumentsFromBytes(static_cast<int>(argv.size()), argv.data());
  QCOMPARE(arguments.size(), 3);
  QCOMPARE(FileNameBytes(arguments[2]), std::string("x\xFF\xFE.gif"));

  // A dropped file's URL, its bytes percent-encoded.
  const QUrl url = QUrl::fromEncoded("file:///tmp/d%C3%A9j%E0%20vu.gif");
  QCOMPARE(FileNameBytes(FileNameOfUrl(url)), std::string("/tmp/d\xC3\xA9j\xE0 vu.gif"));
  QCOMPARE(FileNameOfUrl(QUrl(QStringLiteral("https://example.org/a.gif"))), QString());
}

// A file whose name holds bytes that are no UTF-8, named on the command
// line, opens; the title and the recent files show it escaped, and the
// recent files open it again by its bytes, in a later window too.
// Qt's file dialogs list names as Qt decodes them (U+FFFD for each byte
// that is no UTF-8): a name is handed to them in that form, and the name a
// dialog gives back has the bytes put back from the folder's entries, or
// from the proposed name for a new file.
void WindowSystemTest::namesFromQtDialogsGetTheirBytesBack() {
  const std::string folder = NameBytes(dir_->path());
  for (const char* name : {"bad\xFFname.gif", "two\xFE.gif", "two\xFD.gif", "sub\xFB"}) {
    const std::string path = folder + "/" + name;
    if (std::string(name).starts_with("sub")) {
      QVERIFY(::mkdir(path.c_str(), 0700) == 0);
    } else {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      QVERIFY(file != nullptr);
      std::fclose(file);
    }
  }
  const QString replaced(QChar(0xFFFD));
  const QString shownFolder = dir_->path();
  const struct {
    const char* what;
    QString chosen;
    std::string proposed;
    std::string kept;
  } cases[] = {
      {"an entry of the folder", shownFolder + "/bad" + replaced + "name.gif", "", folder + "/bad\xFFname.gif"},
      {"the proposed new file", shownFolder + "/new" + replaced + ".gif", "new\xFC.gif", folder + "/new\xFC.gif"},
      {"a new file in a folder of bytes", shownFolder + "/sub" + replaced + "/new" + replaced + ".gif",
       folder + "/sub\xFB/new\xFC.gif", folder + "/sub\xFB/new\xFC.gif"},
      {"two entries shown alike", shownFolder + "/two" + replaced + ".gif", "", ""},
      {"text", shownFolder + "/plain.gif", "", folder + "/plain.gif"},
  };
  for (const auto& c : cases) {
    const QString kept = FileNameFromDialog(c.chosen, FileNameFromBytes(c.proposed));
    QVERIFY2(FileNameBytes(kept) == (c.kept.empty() ? FileNameBytes(c.chosen) : c.kept), c.what);
  }
  const QString opened = FileNameFromBytes(folder + "/bad\xFFname.gif");
  QCOMPARE(DialogFileName(opened), shownFolder + "/bad" + replaced + "name.gif");
  QCOMPARE(FileNameBytes(LeafOfFileName(opened)), std::string("bad\xFFname.gif"));
  QCOMPARE(FileNameBytes(BaseOfFileName(opened)), std::string("bad\xFFname"));
  QCOMPARE(FileNameBytes(FolderOfFileName(opened)), folder);
}

void WindowSystemTest::namesWithBytesOpenFromTheCommandLineAndTheRecentFiles() {
  const std::string path = NameBytes(dir_->path()) + "/x\xFF\xE9.gif";
  QVERIFY(WriteBytesFile(path, Frames(3)));
  const RemovedAtEnd removed(path);
  std::array<const char*, 2> argv = {"vestrin", path.c_str()};
  const CommandLine commandLine = ParseCommandLine(ArgumentsFromBytes(2, argv.data()));
  QVERIFY(!commandLine.exitCode);
  RunHandler([&] { window_->LoadGifFile(commandLine.fileName); });
  QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join(QLatin1Char('\n'))));
  QCOMPARE(window_->Document().Image().Count(), 3);
  QCOMPARE(window_->windowTitle(), QStringLiteral("x\\377\\351.gif \u2014 Vestrin"));

  QStringList recent = RecentItems();
  QCOMPARE(recent.size(), 1);
  QCOMPARE(FileNameBytes(recent[0]), path);
  QVERIFY(ui_->Menu("MMMRecent")->actions().at(0)->text().endsWith(QStringLiteral("/x\\377\\351.gif")));

  // A later window: the name comes from the settings file.
  ui_.reset();
  window_.reset();
  window_ = std::make_unique<TFormM7Main>(dialogs_.get());
  ui_ = std::make_unique<WindowControls>(*window_);
  recent = RecentItems();
  QCOMPARE(recent.size(), 1);
  QCOMPARE(FileNameBytes(recent[0]), path);
  ui_->Menu("MMMRecent")->actions().at(0)->trigger();
  QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join(QLatin1Char('\n'))));
  QCOMPARE(window_->Document().Image().Count(), 3);
  QCOMPARE(window_->windowTitle(), QStringLiteral("x\\377\\351.gif \u2014 Vestrin"));

  // Gone: the message names it escaped.
  QVERIFY(::unlink(path.c_str()) == 0);
  ui_->Menu("MMMRecent")->actions().at(0)->trigger();
  QCOMPARE(dialogs_->errors.size(), 1);
  QVERIFY2(dialogs_->errors[0].contains(QStringLiteral("/x\\377\\351.gif ")), qPrintable(dialogs_->errors[0]));
  QCOMPARE(RecentItems(), QStringList{});

  // An error of the core names it escaped too.
  const QString missing = FileNameFromBytes(NameBytes(dir_->path()) + "/y\xFE\n.gif");
  RunHandler([&] { window_->LoadGifFile(missing); });
  QCOMPARE(dialogs_->errors.size(), 2);
  QVERIFY2(dialogs_->errors[1].contains(QStringLiteral("/y\\376\\n.gif")), qPrintable(dialogs_->errors[1]));
  QVERIFY(!dialogs_->errors[1].contains(QLatin1Char('\n')));
}

void WindowSystemTest::droppedNameWithBytesOpens() {
  const std::string path = NameBytes(dir_->path()) + "/\xE4\xF0\xEE\xEF.gif";
  QVERIFY(WriteBytesFile(path, Frames(2)));
  const RemovedAtEnd removed(path);
  QMimeData mime;
  mime.setUrls({QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(path).toPercentEncoding("/"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &drop);
  QTRY_COMPARE(window_->Document().Image().Count(), 2);
  QVERIFY(dialogs_->errors.isEmpty());
  QCOMPARE(window_->windowTitle(), QStringLiteral("\\344\\360\\356\\357.gif \u2014 Vestrin"));
}

void WindowSystemTest::fifoIsReadWhileTheEventLoopRuns_data() {
  QTest::addColumn<bool>("standardInput");
  QTest::newRow("a FIFO by its name") << false;
  QTest::newRow("a pipe as standard input, \"-\"") << true;
}

// The window waits for a FIFO's data with its event loop running and its
// progress dialog shown; the data, coming in two parts, makes the document.
void WindowSystemTest::fifoIsReadWhileTheEventLoopRuns() {
  QFETCH(bool, standardInput);
  const std::string fifo = MakeFifo("f.gif");
  QVERIFY(!fifo.empty());
  // Standard input made the FIFO for the test, the test's own put back after.
  const int savedInput = standardInput ? ::dup(STDIN_FILENO) : -1;
  if (standardInput) {
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    QVERIFY(::dup2(reader, STDIN_FILENO) == STDIN_FILENO);
    ::close(reader);
  }
  const auto restoreInput = qScopeGuard([savedInput] {
    if (savedInput < 0) return;
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
  });
  const test::Bytes gif = Frames(4);
  window_->SetProgressTiming(kShowAtOnce);
  FifoWatchdog watchdog(fifo);

  int ticks = 0;
  bool dialogShown = false;
  std::thread writer;
  QTimer timer;
  timer.setInterval(10);
  connect(&timer, &QTimer::timeout, this, [&] {
    ++ticks;
    if (ShownProgress() != nullptr) dialogShown = true;
    if (!dialogShown || ticks < 3 || writer.joinable()) return;
    writer = std::thread([&fifo, &gif] {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      const std::size_t half = gif.size() / 2;
      [[maybe_unused]] ssize_t written = ::write(fd, gif.data(), half);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      written = ::write(fd, gif.data() + half, gif.size() - half);
      ::close(fd);
    });
  });
  timer.start();
  RunHandler([&] { window_->LoadGifFile(standardInput ? QStringLiteral("-") : FileNameFromBytes(fifo)); });
  timer.stop();
  if (writer.joinable()) writer.join();

  QVERIFY(!watchdog.Fired());
  QVERIFY(ticks >= 3);
  QVERIFY(dialogShown);
  QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join(QLatin1Char('\n'))));
  QCOMPARE(window_->Document().Image().Count(), 4);
  if (!standardInput) QCOMPARE(window_->windowTitle(), QStringLiteral("f.gif \u2014 Vestrin"));
  QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);
}

void WindowSystemTest::cancelledFifoWaitLeavesNoDocument_data() {
  QTest::addColumn<bool>("writerWaits");
  QTest::newRow("no writer") << false;
  QTest::newRow("a writer that sends nothing") << true;
}

// Cancel while the window waits: no document, no message, no hang.
void WindowSystemTest::cancelledFifoWaitLeavesNoDocument() {
  QFETCH(bool, writerWaits);
  const std::string fifo = MakeFifo("g.gif");
  QVERIFY(!fifo.empty());
  window_->SetProgressTiming(kShowAtOnce);
  std::atomic<bool> release{false};
  FifoWatchdog watchdog(fifo, [&release] { release = true; });
  std::thread writer;
  if (writerWaits) {
    writer = std::thread([&fifo, &release] {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (fd >= 0) ::close(fd);
    });
  }
  int ticks = 0;
  QString label;
  QTimer timer;
  timer.setInterval(10);
  connect(&timer, &QTimer::timeout, this, [&] {
    ++ticks;
    QProgressDialog* dialog = ShownProgress();
    if (dialog == nullptr || ticks < 3) return;
    label = dialog->labelText();
    if (auto* cancel = dialog->findChild<QPushButton*>()) QTest::mouseClick(cancel, Qt::LeftButton);
  });
  timer.start();
  RunHandler([&] { window_->LoadGifFile(FileNameFromBytes(fifo)); });
  timer.stop();
  release = true;
  if (writer.joinable()) writer.join();

  QVERIFY(!watchdog.Fired());
  QCOMPARE(label, QStringLiteral("Открытие файла…"));
  QCOMPARE(window_->Document().Image().Count(), 0);
  QVERIFY(dialogs_->errors.isEmpty());
  QCOMPARE(window_->windowTitle(), QStringLiteral("Vestrin"));
  QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);
  QCOMPARE(RecentItems(), QStringList{});
}

void WindowSystemTest::signalDuringExportRemovesTemporaryFilesAndQuits_data() {
  QTest::addColumn<int>("signalNumber");
  QTest::addColumn<int>("formatItem");
  QTest::addColumn<QStringList>("files");
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    // "EMA (M)": one file, whose temporary file is there at every frame.
    QTest::addRow("%s, EMA (M)", SignalName(signalNumber)) << signalNumber << 1 << QStringList{};
    // "BMP": the files of the frames before the signal, whole.
    QTest::addRow("%s, BMP", SignalName(signalNumber))
        << signalNumber << 2 << QStringList{QStringLiteral("pic0000.bmp"), QStringLiteral("pic0001.bmp")};
  }
}

// The signal comes after frame 2 of 6 while the event loop runs: the export
// stops at that frame, no temporary file stays, nothing is said, and the
// event loop ends.
void WindowSystemTest::signalDuringExportRemovesTemporaryFilesAndQuits() {
  QFETCH(int, signalNumber);
  QFETCH(int, formatItem);
  QFETCH(QStringList, files);
  const QString path = WriteTestFile(*dir_, QStringLiteral("six.gif"), Frames(6));
  RunHandler([&] { window_->LoadGifFile(path); });
  QCOMPARE(window_->Document().Image().Count(), 6);
  ui_->Radio("RGFmt")->Button(formatItem)->click();
  const QString out = dir_->filePath(QStringLiteral("out"));
  QVERIFY(QDir().mkpath(out));
  dialogs_->saveAnswer = QDir(out).filePath(QStringLiteral("pic"));
  window_->SetProgressTiming(kShowAtOnce);

  const DefaultQuitSignals defaults;
  const QuitSignals quitSignals;
  std::vector<int> steps;
  bool temporaryAtSignal = false;
  connect(window_.get(), &TFormM7Main::WorkStepped, this, [&](int done, int) {
    steps.push_back(done);
    if (done != 2) return;
    temporaryAtSignal = HasTemporaryFile(out);
    ::raise(signalNumber);
  });
  QTimer::singleShot(0, window_.get(), [this] { ui_->Button("BSavFrame")->click(); });
  // Should the signal not end the loop, this does, with another code.
  QTimer guard;
  guard.setSingleShot(true);
  connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
  guard.start(30000);
  const int code = QApplication::exec();
  guard.stop();

  QCOMPARE(code, 0);
  QCOMPARE(QuitSignalReceived(), signalNumber);
  QCOMPARE(steps, (std::vector<int>{1, 2}));
  QCOMPARE(temporaryAtSignal, formatItem == 1);
  QCOMPARE(NamesIn(out), files);
  QVERIFY(dialogs_->information.isEmpty());
  QVERIFY(dialogs_->errors.isEmpty());
}

void WindowSystemTest::realProgramEndsBySignalWhileWaitingForAFifo_data() {
  QTest::addColumn<int>("signalNumber");
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) QTest::newRow(SignalName(signalNumber)) << signalNumber;
}

// `vestrin FIFO` with a writer that sends nothing: the window waits, and
// each of the signals ends it cleanly, by that signal.
void WindowSystemTest::realProgramEndsBySignalWhileWaitingForAFifo() {
  QFETCH(int, signalNumber);
  const std::string fifo = MakeFifo("wait.gif");
  QVERIFY(!fifo.empty());
  const pid_t pid = SpawnProgram(fifo, dir_->filePath(QStringLiteral("config")));
  QVERIFY(pid > 0);
  // A writer's open that does not wait succeeds once the program has the
  // FIFO open for reading.
  int writeEnd = -1;
  const bool reading = WaitUntil(
      [&] {
        writeEnd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writeEnd >= 0;
      },
      60);
  // A pipe closed under it does not end it: SIGPIPE is ignored.
  bool ignoresPipe = false;
  if (reading) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:")) ignoresPipe = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGPIPE - 1)) & 1U;
      }
    }
  }
  if (reading) ::kill(pid, signalNumber);
  const Ending ending = WaitForEnd(pid, reading ? 30 : 0);
  QVERIFY(ignoresPipe);
  if (writeEnd >= 0) ::close(writeEnd);
  QVERIFY(reading);
  QVERIFY(ending.ended);
  QCOMPARE(ending.signal, signalNumber);
}

// `vestrin NAME` with a name that is no UTF-8 opens the file (the program
// remembers it among the recent files, by its bytes), and SIGTERM then ends
// the program by that signal.
void WindowSystemTest::realProgramOpensANameWithBytes() {
  const std::string path = NameBytes(dir_->path()) + "/\xE0\xE1\xE2.gif";
  QVERIFY(WriteBytesFile(path, Frames(2)));
  const RemovedAtEnd removed(path);
  const QString config = dir_->filePath(QStringLiteral("config"));
  const pid_t pid = SpawnProgram(path, config);
  QVERIFY(pid > 0);
  const QString settingsFile = config + QStringLiteral("/vestrin/vestrin.conf");
  QVariant remembered;
  const bool opened = WaitUntil(
      [&] {
        remembered = QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("recentFiles"));
        return remembered.isValid();
      },
      60);
  ::kill(pid, SIGTERM);
  const Ending ending = WaitForEnd(pid, 30);
  QVERIFY(opened);
  QCOMPARE(remembered.toByteArray(), QByteArray::fromStdString(path));
  QVERIFY(ending.ended);
  QCOMPARE(ending.signal, SIGTERM);
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::WindowSystemTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_system_test.moc"
