// What keeps a run's edits beyond "Beenden": SIGTERM, SIGHUP and SIGINT (taken in
// through a self-pipe), the desktop session asking for the data, and the player's
// input and pauses that time the recovery file. The decisions are the main window's.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;
class TMainForm;

class QtSessionGuard : public QObject {
  Q_OBJECT

 public:
  // How often the recovery file is asked whether it is due, in milliseconds.
  static constexpr int TickInterval = 500;

  // Takes over the three signals (one that was ignored at start, as under nohup,
  // stays ignored) until destroyed. `ended` runs after a signal ended the run; the
  // program quits there.
  QtSessionGuard(TMainForm& main, std::function<void()> ended, QObject* parent = nullptr);
  ~QtSessionGuard() override;
  QtSessionGuard(const QtSessionGuard&) = delete;
  QtSessionGuard& operator=(const QtSessionGuard&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SignalArrived();

  TMainForm& Main;
  std::function<void()> Ended;
  QSocketNotifier* Notifier = nullptr;
  QTimer* Ticker = nullptr;
};
