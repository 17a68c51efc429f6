#pragma once
// The window's end on SIGTERM, SIGHUP and SIGINT (a logout or a shutdown, a
// closed terminal, Ctrl+C). A signal handler may do next to nothing safely:
// it notes the signal and writes a byte into a pipe, and the event loop,
// woken by the pipe, quits. Long work asks QuitSignalReceived() between its
// steps and stops as if the user had cancelled it: an export stops at the
// next frame boundary and its temporary files go with it, an unpack or a
// read stops, a wait for a FIFO ends. Once the windows are gone, the program
// ends by the same signal (EndBySignal), so that whoever started it sees how
// it ended.
//
// A second such signal before the end ends the program at once, as its
// default action would, the temporary files of the files being written
// removed first. A signal that is ignored when the handlers are installed
// (a program started with nohup) stays ignored.

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace vestrin::app {

class QuitSignals final : public QObject {
 public:
  // Installs the handlers; the application object must exist. One object
  // at a time; a signal received before goes unnoticed.
  explicit QuitSignals(QObject* parent = nullptr);
  // Puts back the handlers found; QuitSignalReceived() is 0 again.
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  void Quit();

  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// The signal that has asked the program to end while a QuitSignals object
// lives, 0 when none has. Async-signal-safe.
int QuitSignalReceived() noexcept;

// Ends the program by `signalNumber` with that signal's default action; for
// the end of main(), after the windows and the application object are gone.
// Returns for 0.
void EndBySignal(int signalNumber);

}  // namespace vestrin::app
