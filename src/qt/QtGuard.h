// The one guard every slot and forwarded event runs through: an exception that
// leaves a handler is shown in an error box, and the program goes on.
#pragma once

#include <exception>
#include <string>
#include <utility>

class TDialogs;

// Where guarded errors are shown; the program's own Qt dialogs unless a test set others.
TDialogs& GuardDialogs();
void SetGuardDialogs(TDialogs* dialogs);

// Shows the message of an exception that ended a handler.
void ReportUnhandled(const std::string& message);

template <class F>
void Guarded(F&& action) {
  try {
    std::forward<F>(action)();
  } catch (const std::exception& e) {
    ReportUnhandled(e.what());
  } catch (...) {
    ReportUnhandled("Unbekannter Fehler");
  }
}
