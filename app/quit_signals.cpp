#include "app/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>

#include "imaging/file_commit.h"

namespace vestrin::app {

namespace {

constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGHUP, SIGINT};

std::atomic<int> received{0};
std::atomic<int> wakeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler uses them");

// The handlers found when QuitSignals was made, by signal.
std::array<struct sigaction, kQuitSignals.size()> savedActions{};
std::array<bool, kQuitSignals.size()> installed{};

void SetDefaultAction(int signalNumber) noexcept {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

extern "C" void NoteQuitSignal(int signalNumber) {
  const int savedErrno = errno;
  int none = 0;
  if (received.compare_exchange_strong(none, signalNumber)) {
    const int fd = wakeEnd.load();
    const char byte = 1;
    // The pipe does not block: a byte that does not fit is not needed, one
    // is there already.
    if (fd >= 0) {
      [[maybe_unused]] const ssize_t ignored = write(fd, &byte, 1);
    }
  } else {
    // The clean end was asked for already and has not come: end now. The
    // signal is held while this handler runs and takes its default action
    // as soon as it returns.
    RemoveTemporaryFiles();
    SetDefaultAction(signalNumber);
    raise(signalNumber);
  }
  errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  received.store(0);
  wakeEnd.store(writeEnd_);
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Quit(); });

  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a second signal comes after the first's byte.
  for (const int signalNumber : kQuitSignals) sigaddset(&action.sa_mask, signalNumber);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    installed[i] = false;
    if (sigaction(kQuitSignals[i], nullptr, &savedActions[i]) != 0) continue;
    if ((savedActions[i].sa_flags & SA_SIGINFO) == 0 && savedActions[i].sa_handler == SIG_IGN) continue;
    installed[i] = sigaction(kQuitSignals[i], &action, nullptr) == 0;
  }
}

QuitSignals::~QuitSignals() {
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    if (installed[i]) sigaction(kQuitSignals[i], &savedActions[i], nullptr);
    installed[i] = false;
  }
  wakeEnd.store(-1);
  received.store(0);
  notifier_.reset();
  if (readEnd_ >= 0) close(readEnd_);
  if (writeEnd_ >= 0) close(writeEnd_);
}

void QuitSignals::Quit() {
  char bytes[16];
  while (read(readEnd_, bytes, sizeof bytes) > 0) {
  }
  // Every event loop ends, dialogs included, and none starts any more: the
  // work in progress, which has seen the signal, winds up without a word.
  QCoreApplication::exit(0);
}

int QuitSignalReceived() noexcept { return received.load(); }

void EndBySignal(int signalNumber) {
  if (signalNumber == 0) return;
  SetDefaultAction(signalNumber);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
}

}  // namespace vestrin::app
