// The 16 by 16 icons of combos and menus, drawn with the program's own KF and symbol
// renderers: one function per icon list, each giving its icons in combo-item order.
#pragma once

#include <QIcon>
#include <QImage>
#include <cairo.h>
#include <functional>
#include <vector>

inline constexpr int MiniIconSize = 16;

// Draws one picture around the icon's centre (x, y), in logical pixels.
using TMiniIconDraw = std::function<void(cairo_t* cr, double x, double y)>;

// One icon per draw, each with its picture at one and at two device pixels per
// logical pixel, so it stays sharp on HiDPI screens.
std::vector<QIcon> MiniIcons(const std::vector<TMiniIconDraw>& draws);

// "kein HZ" (empty), "Festung", "Markt", "Stadt", "Provinzhauptstadt", "Hauptstadt",
// "Ruinenstadt".
std::vector<QIcon> TradeCenterIcons();
// The same pictures at one device pixel per logical pixel.
const std::vector<QImage>& TradeCenterImages();

// The 42 terrains as classic KF hexagons, in the order of the terrain combo.
std::vector<QIcon> TerrainIcons();
// "kein Gebäude" (empty), "Fundament", "Turm", "Bergfried", "Dreistöckiger Bergfried",
// "Pyramidenturm", "Pyramidenbergfried", "Tempelturm", "Strombrücke".
std::vector<QIcon> BuildingIcons();
// "kein Gebäude" (empty), "Gnippahellir", "Unterwelteingang", "Ruine", "Spiegelfestung",
// "Portal", "Obelisk", "Grabmal", "GHZ" (empty: the map draws no symbol for it).
std::vector<QIcon> SpecialBuildingIcons();
