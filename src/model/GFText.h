// A GF described in text: the statistics as the GF editor shows them, and the whole
// GF line by line (kuvtool show).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/GF.h"

// "12 (25,00%)": the count, then the ratio in percent with two decimals.
std::string KFCountText(int32_t count, double ratio, std::string_view decimalSeparator);

// "NE E SW": the sides set in bits; Road's further flags as Nor .. Ydd.
std::string SidesText(uint16_t bits);

// One line per KF (terrain, trade center, buildings, edge features by side), then
// owners, trade-center entries, notes and the statistics of the GF editor.
std::vector<std::string> DescribeGF(const TGF& gf, std::string_view decimalSeparator = ",");
