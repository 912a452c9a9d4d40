// Signals through a self-pipe, the session's request, input and the recovery's ticks.
#include "qt/QtSessionGuard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <cerrno>

#include "app/KUVManagerMainWindow.h"
#include "qt/QtGuard.h"

namespace {

// Before is indexed in this same order, so Before[i] always holds the action that Signals[i] had
// before the constructor changed it.
constexpr std::array<int, 3> Signals{SIGTERM, SIGHUP, SIGINT};

// This is at file scope because OnSignal, a plain function, has to reach the write end; the value
// -1 is what the destructor reads as the pipe never having been opened.
int SignalPipe[2] = {-1, -1};
std::array<struct sigaction, Signals.size()> Before{};

// All a handler may do safely: one write.
void OnSignal(int) {
  // The write can change errno, so restoring it leaves the code the signal interrupted with the
  // errno it had.
  const int saved = errno;
  const char byte = 1;
  (void)!::write(SignalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

QtSessionGuard::QtSessionGuard(TMainForm& main, std::function<void()> ended, QObject* parent)
    : QObject(parent), Main(main), Ended(std::move(ended)) {
  // Non-blocking means the handler's write never blocks on a full pipe and the drain loop in
  // SignalArrived stops once the pipe is empty; close-on-exec keeps both ends out of child
  // processes. If pipe2 fails, no signal is taken over and the destructor restores nothing.
  if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] { SignalArrived(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupted, instead of letting them fail
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Signals.size(); ++i) {
      ::sigaction(Signals[i], nullptr, &Before[i]);
      // SIGHUP and SIGINT stay ignored if they were ignored when the program started, but SIGTERM
      // is taken over even then.
      if (Signals[i] != SIGTERM && Before[i].sa_handler == SIG_IGN) continue;
      ::sigaction(Signals[i], &action, nullptr);
    }
  }

#ifndef QT_NO_SESSIONMANAGER
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
    Guarded([this] { Main.SaveSession(); });
  });
#endif

  // Every event of the application passes through eventFilter first, which is how input in any
  // window reaches the main form.
  qApp->installEventFilter(this);
  Ticker = new QTimer(this);
  Ticker->setInterval(TickInterval);
  // The tick goes through Guarded, as the session's request does, and it repeats every
  // TickInterval milliseconds until the guard is destroyed.
  connect(Ticker, &QTimer::timeout, this, [this] { Guarded([this] { Main.RecoveryTick(); }); });
  Ticker->start();
}

QtSessionGuard::~QtSessionGuard() {
  qApp->removeEventFilter(this);
  // Without a pipe no handler was installed, so there is nothing to restore and nothing to close.
  if (SignalPipe[0] < 0) return;
  // The old handlers go back first, so no signal can write to the pipe after it is closed.
  for (size_t i = 0; i < Signals.size(); ++i) ::sigaction(Signals[i], &Before[i], nullptr);
  // The notifier is disabled before its descriptor is closed, so it never watches a closed
  // descriptor.
  Notifier->setEnabled(false);
  ::close(SignalPipe[0]);
  ::close(SignalPipe[1]);
  SignalPipe[0] = SignalPipe[1] = -1;
}

bool QtSessionGuard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      Main.UserInput();
      break;
    default:
      break;
  }
  // The base filter returns false, so every event still goes on to its target; this filter only
  // watches.
  return QObject::eventFilter(watched, event);
}

void QtSessionGuard::SignalArrived() {
  char bytes[16];
  // The loop reads until the non-blocking read end is empty, so several signals that arrive
  // together end the session only once.
  while (::read(SignalPipe[0], bytes, sizeof bytes) > 0) {
  }
  Guarded([this] { Main.EndSession(); });
  // Ended may be empty; in that case the guard only ends the session and leaves the event loop
  // running.
  if (Ended) Ended();
}
