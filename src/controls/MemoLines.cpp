// Shown lines of a memo and the way back.
#include "controls/MemoLines.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view MarkStart = "\u2026[+";
constexpr std::string_view MarkMiddle = " Bytes #";
constexpr std::string_view MarkEnd = "]";

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The widget would begin a new line at CR, LF, U+2028, U+2029 and its frame marks
// U+FDD0 and U+FDD1; each is shown as a symbol instead, so one line stays one line.
std::string Shown(std::string_view line) {
  std::string result;
  result.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '\r') {
      result += "\u240D";
    } else if (c == '\n') {
      result += "\u240A";
    } else if (c == 0xE2 && line.substr(i, 3) == "\u2028") {
      result += "\u2424";
      i += 2;
    } else if (c == 0xE2 && line.substr(i, 3) == "\u2029") {
      result += "\u00B6";
      i += 2;
    } else if (c == 0xEF && (line.substr(i, 3) == "\uFDD0" || line.substr(i, 3) == "\uFDD1")) {
      result += "\uFFFD";
      i += 2;
    } else {
      result += line[i];
    }
  }
  return result;
}

bool NeedsSymbols(std::string_view line) {
  for (const char c : line)
    if (c == '\r' || c == '\n' || c == '\xE2' || c == '\xEF') return true;
  return false;
}

// The decimal number at the start of `text`, and its length; 0 digits for none.
std::pair<size_t, size_t> Number(std::string_view text) {
  size_t value = 0;
  size_t digits = 0;
  while (digits < text.size() && digits < 18 && text[digits] >= '0' && text[digits] <= '9')
    value = value * 10 + static_cast<size_t>(text[digits++] - '0');
  return {value, digits};
}

// The line with every whole mark replaced by the rest it stands for.
std::string Restored(const std::string& line, const std::vector<std::string>& hidden) {
  if (hidden.empty() || line.find(MarkStart) == std::string::npos) return line;
  std::string result;
  std::string_view rest(line);
  for (size_t at; (at = rest.find(MarkStart)) != std::string_view::npos;) {
    result += rest.substr(0, at);
    std::string_view mark = rest.substr(at + MarkStart.size());
    const auto [bytes, bytesDigits] = Number(mark);
    mark.remove_prefix(bytesDigits);
    size_t number = 0;
    bool whole = bytesDigits > 0 && mark.starts_with(MarkMiddle);
    if (whole) {
      mark.remove_prefix(MarkMiddle.size());
      const auto [n, numberDigits] = Number(mark);
      number = n;
      mark.remove_prefix(numberDigits);
      whole = numberDigits > 0 && mark.starts_with(MarkEnd) && number >= 1 && number <= hidden.size() &&
              hidden[number - 1].size() == bytes;
    }
    if (whole) {
      result += hidden[number - 1];
      mark.remove_prefix(MarkEnd.size());
      rest = mark;
    } else {
      // Not a mark of ours: the text stays as it is.
      result += MarkStart;
      rest = rest.substr(at + MarkStart.size());
    }
  }
  result += rest;
  return result;
}

}  // namespace

std::string HiddenRestMark(size_t hiddenBytes, size_t number) {
  return std::string(MarkStart) + std::to_string(hiddenBytes) + std::string(MarkMiddle) + std::to_string(number) +
         std::string(MarkEnd);
}

TShownLines ShowLines(const std::vector<std::string>& lines, size_t limit) {
  TShownLines result;
  result.Shown.reserve(lines.size());
  for (const std::string& line : lines) {
    if (line.size() <= limit) {
      result.Shown.push_back(NeedsSymbols(line) ? Shown(line) : line);
      continue;
    }
    // Cut before a character, not inside one.
    size_t cut = limit;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(line[cut]))) --cut;
    result.Hidden.push_back(line.substr(cut));
    result.Shown.push_back(Shown(std::string_view(line).substr(0, cut)) +
                           HiddenRestMark(line.size() - cut, result.Hidden.size()));
  }
  return result;
}

std::vector<std::string> LinesAfterEdit(const std::vector<std::string>& shown, const std::vector<std::string>& before,
                                        std::vector<std::string> lines, const std::vector<std::string>& hidden) {
  // Without a line of `lines` behind every line of `before`, nothing can be kept.
  if (before.size() != lines.size()) {
    std::vector<std::string> result;
    result.reserve(shown.size());
    for (const std::string& line : shown) result.push_back(Restored(line, hidden));
    return result;
  }
  const size_t n = shown.size();
  const size_t m = before.size();
  size_t head = 0;
  while (head < n && head < m && shown[head] == before[head]) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && shown[n - 1 - tail] == before[m - 1 - tail]) ++tail;

  std::vector<std::string> result;
  result.reserve(n);
  for (size_t i = 0; i < head; ++i) result.push_back(std::move(lines[i]));
  for (size_t i = head; i < n - tail; ++i) result.push_back(Restored(shown[i], hidden));
  for (size_t i = m - tail; i < m; ++i) result.push_back(std::move(lines[i]));
  return result;
}
