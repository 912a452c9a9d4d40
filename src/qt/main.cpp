// KUV Manager: the windows' logic is created in order, then the main window opens
// and the event loop runs until it is closed.
#include "app/Application.h"
#include "qt/QtApplication.h"
#include "qt/QtDialogs.h"
#include "qt/QtMainForm.h"

int main(int, char** argv) {
  // The program reads no command line, and neither does the toolkit.
  int argc = 1;
  char* args[] = {argv[0], nullptr};
  QtApplication qtApp(argc, args);

  QtDialogs dialogs;
  TApplication app(dialogs);
  QtMainForm window(app);
  dialogs.SetParent(&window);
  window.show();
  // Also after an error box at start: the keys typed next belong to the GF editor.
  window.activateWindow();
  const int status = QtApplication::exec();
  // The loop may end without the window's close (the session ends): the map is still written.
  if (!app.MainForm->Ended()) app.MainForm->FormCloseQuery();
  return status;
}
