// The program's QApplication, whose event delivery runs inside the guard, and its icon.
#pragma once

#include <QApplication>
#include <QIcon>

class QtApplication : public QApplication {
 public:
  QtApplication(int& argc, char** argv);

  // Every event goes through the guard: a last net below the guarded slots and handlers.
  bool notify(QObject* receiver, QEvent* event) override;
};

// The program's icon, drawn at the sizes desktops ask for (16, 32, 48 and 256 pixels).
QIcon KuvManagerIcon();
