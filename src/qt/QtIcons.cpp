// Icons drawn by the classic symbol renderer into small cairo images.
#include "qt/QtIcons.h"

#include <QPixmap>
#include <array>
#include <functional>

#include "controls/CairoPtr.h"
#include "model/Terrain.h"
#include "render/SymbolRenderer.h"

namespace {

// Draws one picture around the icon's centre (x, y).
using TIconDraw = std::function<void(cairo_t* cr, double x, double y)>;

// The KF radius the symbols are drawn with, so that the largest fills the icon.
constexpr double SymbolRadius = 13;

QImage DrawIcon(const TIconDraw& draw, int scale) {
  const int side = MiniIconSize * scale;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    TCairoSurfacePtr surface(
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, side, side, int(image.bytesPerLine())));
    cairo_surface_set_device_scale(surface.get(), scale, scale);
    TCairoContextPtr cr(cairo_create(surface.get()));
    draw(cr.get(), MiniIconSize / 2.0, MiniIconSize / 2.0);
    cairo_surface_flush(surface.get());
  }
  image.setDevicePixelRatio(scale);
  return image;
}

std::vector<QImage> DrawIcons(const std::vector<TIconDraw>& draws, int scale) {
  std::vector<QImage> images;
  images.reserve(draws.size());
  for (const TIconDraw& draw : draws) images.push_back(DrawIcon(draw, scale));
  return images;
}

// Sharp on HiDPI screens too: each icon holds its picture at two scales.
std::vector<QIcon> IconsOf(const std::vector<TIconDraw>& draws) {
  const std::vector<QImage> normal = DrawIcons(draws, 1);
  const std::vector<QImage> doubled = DrawIcons(draws, 2);
  std::vector<QIcon> icons;
  for (size_t i = 0; i < draws.size(); ++i) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal[i]));
    icon.addPixmap(QPixmap::fromImage(doubled[i]));
    icons.push_back(icon);
  }
  return icons;
}

const std::vector<TIconDraw>& TradeCenterDraws() {
  static const std::vector<TIconDraw> draws = [] {
    constexpr std::array<int, 7> types{TradeCenterNone,   TradeCenterFortress,          TradeCenterMarket,
                                       TradeCenterCity,   TradeCenterProvincialCapital, TradeCenterCapital,
                                       TradeCenterRuinedCity};
    std::vector<TIconDraw> list;
    for (const int type : types)
      list.push_back([type](cairo_t* cr, double x, double y) {
        TClassicSymbolRenderer symbols;
        DrawTradeCenterSymbol(symbols, cr, type, x, y, SymbolRadius);
      });
    return list;
  }();
  return draws;
}

}  // namespace

std::vector<QIcon> TradeCenterIcons() { return IconsOf(TradeCenterDraws()); }

const std::vector<QImage>& TradeCenterImages() {
  static const std::vector<QImage> images = DrawIcons(TradeCenterDraws(), 1);
  return images;
}
