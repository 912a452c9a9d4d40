// kuvicon OUTDIR: writes the program's icon as kuvmanager.svg and as 48, 128 and 256
// pixel PNGs (kuvmanager-48.png, ...), which the install puts into the icon theme.
#include <cairo-svg.h>
#include <cairo.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "render/AppIcon.h"

namespace {

struct TSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using TSurface = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;

// Draws the icon onto the surface; for an image surface also writes the PNG.
bool WriteIcon(cairo_surface_t* surface, double size, const std::string& fileName, bool png) {
  cairo_t* cr = cairo_create(surface);
  DrawAppIcon(cr, size);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && png) status = cairo_surface_write_to_png(surface, fileName.c_str());
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  std::cerr << "kuvicon: " << fileName << ": " << cairo_status_to_string(status) << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kuvicon OUTDIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);

  bool ok = true;
  {
    constexpr double Size = 256;
    const std::string fileName = (dir / "kuvmanager.svg").string();
    const TSurface svg(cairo_svg_surface_create(fileName.c_str(), Size, Size));
    cairo_svg_surface_set_document_unit(svg.get(), CAIRO_SVG_UNIT_PX);
    ok = WriteIcon(svg.get(), Size, fileName, false) && ok;
  }
  for (const int size : {48, 128, 256}) {
    const TSurface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    ok = WriteIcon(image.get(), size, (dir / ("kuvmanager-" + std::to_string(size) + ".png")).string(), true) && ok;
  }
  cairo_debug_reset_static_data();
  return ok ? 0 : 1;
}
