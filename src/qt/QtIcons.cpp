// Icons drawn by the classic KF and symbol renderers into small cairo images.
#include "qt/QtIcons.h"

#include <QPixmap>
#include <array>

#include "controls/CairoPtr.h"
#include "model/GF.h"
#include "pages/KFEditPage.h"
#include "render/KFRenderer.h"
#include "render/SymbolRenderer.h"

namespace {

// The KF radius the trade-center symbols are drawn with, so that the largest fills the icon.
constexpr double TradeCenterSymbolRadius = 13;
// The KF radius the building symbols are drawn with: the tallest towers just fit.
constexpr double BuildingSymbolRadius = 10;
// A KF hexagon as tall as the icon, with room for its outline.
constexpr double HexRadius = MiniIconSize / 2.0 - 0.5;

// The image has 16 × scale device pixels per side. Cairo draws straight into its bits with the
// same stride, and cairo's ARGB32 is premultiplied like the QImage format. The device scale lets
// `draw` work in logical 16x16 coordinates around (8, 8). The inner scope destroys the context and
// surface before the image is returned.
QImage DrawMiniIcon(const TMiniIconDraw& draw, int scale) {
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

template <class TCodeOfItem>
std::vector<int> CodesOfItems(TCodeOfItem codeOfItem) {
  std::vector<int> codes;
  for (int item = 0; const auto code = codeOfItem(item); ++item) codes.push_back(*code);
  return codes;
}

const std::vector<TMiniIconDraw>& TradeCenterDraws() {
  // Built once, in the order of `types`, which is the combo order.
  static const std::vector<TMiniIconDraw> draws = [] {
    constexpr std::array<int, 7> types{TradeCenterNone,   TradeCenterFortress,          TradeCenterMarket,
                                       TradeCenterCity,   TradeCenterProvincialCapital, TradeCenterCapital,
                                       TradeCenterRuinedCity};
    std::vector<TMiniIconDraw> list;
    for (const int type : types)
      list.push_back([type](cairo_t* cr, double x, double y) {
        TClassicSymbolRenderer symbols;
        DrawTradeCenterSymbol(symbols, cr, type, x, y, TradeCenterSymbolRadius);
      });
    return list;
  }();
  return draws;
}

}  // namespace

std::vector<QIcon> MiniIcons(const std::vector<TMiniIconDraw>& draws) {
  std::vector<QIcon> icons;
  icons.reserve(draws.size());
  for (const TMiniIconDraw& draw : draws) {
    QIcon icon;
    // Two pixmaps per icon, at ratios 1 and 2; QIcon picks the one that fits the screen.
    icon.addPixmap(QPixmap::fromImage(DrawMiniIcon(draw, 1)));
    icon.addPixmap(QPixmap::fromImage(DrawMiniIcon(draw, 2)));
    icons.push_back(icon);
  }
  return icons;
}

std::vector<QIcon> TradeCenterIcons() { return MiniIcons(TradeCenterDraws()); }

const std::vector<QImage>& TradeCenterImages() {
  // Built on first call and kept; these draws are cached too.
  static const std::vector<QImage> images = [] {
    std::vector<QImage> list;
    for (const TMiniIconDraw& draw : TradeCenterDraws()) list.push_back(DrawMiniIcon(draw, 1));
    return list;
  }();
  return images;
}

std::vector<QIcon> TerrainIcons() {
  std::vector<TMiniIconDraw> draws;
  for (const int code : CodesOfItems(&TKFEditForm::TerrainCodeOfItem))
    draws.push_back([code](cairo_t* cr, double x, double y) {
      TKf kf;
      kf.SetTerrain(TTerrain(static_cast<uint16_t>(code)));
      TClassicKFRenderer renderer;
      renderer.Draw(cr, kf, x, y, HexRadius);
      // The map's hairline outline is too faint at this size.
      cairo_new_path(cr);
      for (const TDoublePoint& corner : TKFRenderer::HexagonPoints(x, y, HexRadius))
        cairo_line_to(cr, corner.X, corner.Y);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 1);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    });
  return MiniIcons(draws);
}

std::vector<QIcon> BuildingIcons() {
  std::vector<TMiniIconDraw> draws;
  for (const int code : CodesOfItems(&TKFEditForm::BuildingCodeOfItem))
    draws.push_back([code](cairo_t* cr, double x, double y) {
      TClassicSymbolRenderer symbols;
      // The direction comes from a TBuilding made from the same code.
      DrawBuildingSymbol(symbols, cr, code, TBuilding(static_cast<uint8_t>(code)).Direction(), x, y, BuildingSymbolRadius);
    });
  return MiniIcons(draws);
}

std::vector<QIcon> SpecialBuildingIcons() {
  std::vector<TMiniIconDraw> draws;
  for (const int code : CodesOfItems(&TKFEditForm::SpecialBuildingCodeOfItem))
    draws.push_back([code](cairo_t* cr, double x, double y) {
      TClassicSymbolRenderer symbols;
      DrawSpecialBuildingSymbol(symbols, cr, code, x, y, BuildingSymbolRadius);
    });
  return MiniIcons(draws);
}
