// The program's icon: one GF of the game in the classic style, drawn by the renderers.
#pragma once

#include <cairo.h>

#include <memory>

#include "model/GF.h"

// The GF the icon shows: mountains and highland, a river down to a lake, woods and a
// tower on the plain.
std::unique_ptr<TGF> AppIconGF();

// Draws the icon into the square (0, 0)..(size, size) of the user space; what lies
// outside the hexagon stays untouched, so a cleared surface keeps a transparent background.
void DrawAppIcon(cairo_t* cr, double size);
