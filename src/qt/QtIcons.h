// The 16 by 16 icons of combos and menus, drawn with the program's own symbol
// renderers: one function per icon list, each giving its icons in combo-item order.
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

inline constexpr int MiniIconSize = 16;

// "kein HZ" (empty), "Festung", "Markt", "Stadt", "Provinzhauptstadt", "Hauptstadt",
// "Ruinenstadt".
std::vector<QIcon> TradeCenterIcons();
// The same pictures at one device pixel per logical pixel.
const std::vector<QImage>& TradeCenterImages();

// The GF editor's other lists (TerrainIcons(), BuildingIcons(),
// SpecialBuildingIcons()) are drawn the same way, each from a table of draw calls.
