// The lines a memo shows for the lines it holds, and the way back: a line too long to
// lay out is shown cut, with a mark that stands for its hidden rest, and characters
// that would break a line in the widget are shown as symbols. Lines the user leaves
// alone keep their bytes, whatever the widget made of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lines longer than this many bytes are shown cut. A widget lays out a line whole, and
// a line of megabytes without a space takes it minutes and gigabytes.
inline constexpr size_t ShownLineLimit = 10000;

struct TShownLines {
  // One shown line per line, in order.
  std::vector<std::string> Shown;
  // The hidden rest of each cut line; the mark of rest k (from 1) carries k.
  std::vector<std::string> Hidden;
};

// "…[+12345 Bytes #3]": the mark that ends the shown part of a cut line.
std::string HiddenRestMark(size_t hiddenBytes, size_t number);

TShownLines ShowLines(const std::vector<std::string>& lines, size_t limit = ShownLineLimit);

// The lines after the user's edit. `shown` is the widget's text now, `before` its text
// before the edit, line i of it standing for `lines[i]`. The lines at the start and the
// end that the edit left as they were are taken from `lines` unchanged; in the lines
// between, every whole mark gives back its hidden rest.
std::vector<std::string> LinesAfterEdit(const std::vector<std::string>& shown, const std::vector<std::string>& before,
                                        std::vector<std::string> lines, const std::vector<std::string>& hidden);
