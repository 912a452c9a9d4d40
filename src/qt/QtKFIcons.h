// The 16 by 16 icons of the GF editor's terrain, building and special-building combos
// and menus, drawn with the program's own KF and symbol renderers in combo-item order.
#pragma once

#include <QIcon>
#include <QImage>
#include <cairo.h>
#include <functional>
#include <vector>

#include "qt/QtIcons.h"

// Draws one picture around the icon's centre (x, y), in logical pixels.
using TMiniIconDraw = std::function<void(cairo_t* cr, double x, double y)>;

// One icon per draw, each with its picture at one and at two device pixels per
// logical pixel, so it stays sharp on HiDPI screens.
std::vector<QIcon> MiniIcons(const std::vector<TMiniIconDraw>& draws);

// The 42 terrains as classic KF hexagons, in the order of the terrain combo.
std::vector<QIcon> TerrainIcons();
// "kein Gebäude" (empty), "Fundament", "Turm", "Bergfried", "Dreistöckiger Bergfried",
// "Pyramidenturm", "Pyramidenbergfried", "Tempelturm", "Strombrücke".
std::vector<QIcon> BuildingIcons();
// "kein Gebäude" (empty), "Gnippahellir", "Unterwelteingang", "Ruine", "Spiegelfestung",
// "Portal", "Obelisk", "Grabmal", "GHZ" (empty: the map draws no symbol for it).
std::vector<QIcon> SpecialBuildingIcons();
