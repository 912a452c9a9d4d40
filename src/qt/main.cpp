// KUV Manager: the windows' logic is created in order, then the main window opens
// and the event loop runs until it is closed.
#include <cstdlib>

#include "app/Application.h"
#include "qt/QtApplication.h"
#include "qt/QtDialogs.h"
#include "qt/QtMainForm.h"
#include "qt/QtSessionGuard.h"

namespace {

// The main window while the event loop runs.
TMainForm* Running = nullptr;

// The toolkit ends the process itself when the connection to the display breaks:
// the map is written then, too.
void EndAtExit() {
  if (Running) Running->EndSession();
}

}  // namespace

int main(int, char** argv) {
  // The program reads no command line, and neither does the toolkit.
  int argc = 1;
  char* args[] = {argv[0], nullptr};
  QtApplication qtApp(argc, args);

  QtDialogs dialogs;
  TApplication app(dialogs);
  // Another KUV Manager has this folder's map: it said so and touched nothing.
  if (app.MainForm->LockedOut()) return 1;

  QtMainForm window(app);
  dialogs.SetParent(&window);
  // From here on a signal or the session's end saves like "Beenden", without questions.
  const QtSessionGuard guard(*app.MainForm, [] { QCoreApplication::exit(0); });
  Running = app.MainForm.get();
  std::atexit(EndAtExit);
  window.show();
  // Also after an error box at start: the keys typed next belong to the GF editor.
  window.activateWindow();
  const int status = QtApplication::exec();
  // The loop may end without the window's close (the session ends): the map is still written.
  app.MainForm->EndSession();
  Running = nullptr;
  return status;
}
