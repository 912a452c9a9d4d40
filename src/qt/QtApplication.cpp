// The program's QApplication and its icon.
#include "qt/QtApplication.h"

#include <QImage>
#include <QPixmap>

#include "app/Application.h"
#include "controls/CairoPtr.h"
#include "qt/QtGuard.h"
#include "qt/QtLanguage.h"
#include "render/AppIcon.h"

QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromUtf8(TApplication::Title));
  setDesktopFileName(QStringLiteral("kuvmanager"));
  setWindowIcon(KuvManagerIcon());
  UseGermanLanguage(*this);
}

bool QtApplication::notify(QObject* receiver, QEvent* event) {
  // handled starts false, so if the guarded delivery does not complete, the event counts as
  // unhandled.
  bool handled = false;
  Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

QIcon KuvManagerIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 256}) {
    // For each size, a premultiplied ARGB32 cairo surface is drawn and handed to Qt's matching
    // premultiplied format, one pixmap per size.
    const TCairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    {
      // The context sits in its own scope, so it is destroyed and the drawing finished before the
      // surface is flushed and read.
      const TCairoContextPtr cr(cairo_create(surface.get()));
      DrawAppIcon(cr.get(), size);
    }
    cairo_surface_flush(surface.get());
    // Copied: the surface goes when this step ends.
    const QImage image(cairo_image_surface_get_data(surface.get()), size, size,
                       cairo_image_surface_get_stride(surface.get()), QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image.copy()));
  }
  return icon;
}
