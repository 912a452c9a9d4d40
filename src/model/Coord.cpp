// GF coordinates, the two coordinate systems and the coordinate parser.
#include "Coord.h"

#include <cstdlib>
#include <vector>

#include "Exception.h"

namespace {

// Mark 1 gives one apostrophe. Mark 2 gives a double quote, or two apostrophes when the text is
// part of a file name. Any other mark, 0 included, adds nothing.
std::string MarkText(uint8_t mark, bool fileName) {
  if (mark == 1) return "'";
  if (mark == 2) return fileName ? "''" : "\"";
  return "";
}

// The cast to int before std::abs keeps the negation out of int8_t. For example, -7 gives "7", so
// each caller writes a sign of its own where it needs one.
std::string Magnitude(int8_t number) { return std::to_string(std::abs(static_cast<int>(number))); }

// The 25 row letters of Eldrien: A to Z without J.
constexpr char EldrienLetter(int position) { return static_cast<char>('A' + position + (position >= 9 ? 1 : 0)); }
// Inverse of EldrienLetter for the letters it produces: 'I' gives 8 and 'K' gives 9, closing the
// gap left by J.
constexpr int EldrienPosition(char letter) { return letter <= 'I' ? letter - 'A' : letter - 'A' - 1; }

// Remainder in 0..m-1 also for negative v. For example, FloorMod(-1, 25) gives 24, where -1 % 25
// gives -1 in C++.
int FloorMod(int v, int m) { return ((v % m) + m) % m; }

std::string Label(char letter, uint8_t mark) { return std::string(1, letter) + MarkText(mark, false); }

}  // namespace

std::string TKUVCoord::EditorText() const {
  return std::to_string(Plane) + Letter + MarkText(Mark, false) + Magnitude(Number);
}

std::string TKUVCoord::FileNameText() const {
  return std::to_string(Plane) + Letter + MarkText(Mark, true) + Magnitude(Number);
}

std::string TKUVCoord::RowText() const { return Letter + MarkText(Mark, false); }

std::string TKUVCoord::NumberText() const {
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on "literal" + temporary at -O2.
  std::string text(1, Number >= 0 ? '+' : '-');
  text += Magnitude(Number);
  return text;
}

std::string TKUVCoord::ShortText() const { return RowText() + std::to_string(static_cast<int>(Number)); }

std::string TKUVCoord::ParserText() const { return std::to_string(Plane) + RowText() + NumberText(); }

TIntegerPoint TStygienCoordinateSystem::CoordToIndex(const TKUVCoord& coord) const {
  // Stygien rows run in three blocks of 26: single-marked letters at 0..25, unmarked at 26..51,
  // double-marked at 52..77. Columns fall from 0 at +50 to 100 at -50. For example, 1B'-7 gives
  // {57, 1}.
  const int block = coord.Mark == 1 ? 0 : coord.Mark == 0 ? 26 : 52;
  return {50 - coord.Number, (coord.Letter - 'A') + block};
}

void TStygienCoordinateSystem::IndexToCoord(int32_t x, int32_t y, TKUVCoord& coord) const {
  coord.Plane = PlaneNumber();
  coord.Number = static_cast<int8_t>(50 - x);
  // y / 26 truncates toward zero, so a negative y still gets block 0 and mark 1, while FloorMod
  // wraps its letter. For example, y 53 gives 'B' with mark 2.
  coord.Letter = static_cast<char>('A' + FloorMod(y, 26));
  const int block = y / 26;
  coord.Mark = block == 0 ? 1 : block == 1 ? 0 : 2;
}

std::string TStygienCoordinateSystem::RowLabel(int32_t y) const {
  // Only rows 0..77 have a label; any other row gives empty text.
  if (y < 0 || y > 77) return "";
  return Label(static_cast<char>('A' + y % 26), y < 26 ? 1 : y < 52 ? 0 : 2);
}

TIntegerPoint TEldrienPostCollapseCoordinateSystem::CoordToIndex(const TKUVCoord& coord) const {
  // Eldrien blocks are 25 rows wide because J is skipped. Columns rise with the number here: -50
  // is column 0. For example, 2K"+3 gives {53, 59}.
  const int block = coord.Mark == 1 ? 0 : coord.Mark == 0 ? 25 : 50;
  return {coord.Number + 50, EldrienPosition(coord.Letter) + block};
}

void TEldrienPostCollapseCoordinateSystem::IndexToCoord(int32_t x, int32_t y, TKUVCoord& coord) const {
  coord.Plane = PlaneNumber();
  coord.Number = static_cast<int8_t>(x - 50);
  if (y >= 0 && y < 75) {
    coord.Letter = EldrienLetter(y % 25);
    const int block = y / 25;
    coord.Mark = block == 0 ? 1 : block == 1 ? 0 : 2;
  } else {
    // Rows 75..77 exist in the grid only: they repeat the first double-marked rows.
    coord.Letter = EldrienLetter(FloorMod(y - 75, 25));
    coord.Mark = 2;
  }
}

std::string TEldrienPostCollapseCoordinateSystem::RowLabel(int32_t y) const {
  // Rows 75..77 get no label, although IndexToCoord names them.
  if (y < 0 || y > 74) return "";
  return Label(EldrienLetter(y % 25), y < 25 ? 1 : y < 50 ? 0 : 2);
}

TKUVCoord TKUVCoordinateFactory::CreateCoordFromIndex(int32_t x, int32_t y) const {
  TKUVCoord coord;
  // The factory only points at the system given to its constructor, so that system must outlive
  // the factory.
  System->IndexToCoord(x, y, coord);
  return coord;
}

bool TryStrToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  // The sign comes before any base prefix. For example, "-$1F" gives -31.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  const std::string_view rest = text.substr(i);
  // The two-character prefix is tried first. Otherwise "0x1F" would read the digit 0 and then fail
  // at 'x'.
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    i += 2;
  } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    base = 16;
    ++i;
  } else if (!rest.empty() && rest[0] == '%') {
    base = 2;
    ++i;
  } else if (!rest.empty() && rest[0] == '&') {
    base = 8;
    ++i;
  }
  // A sign or prefix with no digit after it ("+", "$") fails, and so does empty text.
  if (i >= text.size()) return false;
  // The negative limit is one larger, so "-2147483648" is accepted but "2147483648" is not.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    // A digit must lie below the base. For example, "%12" fails at the 2, and "&8" fails outright.
    if (digit >= base) return false;
    magnitude = magnitude * base + digit;
    // Checking after each digit keeps magnitude far inside int64_t: it is at most limit * 16 + 15
    // before the check.
    if (magnitude > limit) return false;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

namespace {

// Splits UTF-8 text into characters (a stray byte counts as one character), so that
// messages quote whole characters.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> chars;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Standard UTF-8 lead bytes: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx four.
    // A continuation or invalid lead byte stands alone.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + length > text.size()) length = 1;
    for (size_t k = 1; k < length; ++k) {
      // A truncated sequence, or a following byte that is no continuation byte, reduces the
      // character to its lead byte. The rest is split again from the next byte.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    }
    chars.push_back(text.substr(i, length));
    i += length;
  }
  return chars;
}

[[noreturn]] void Fail(const std::string& message) { throw EIllegalCoordException(message); }

// The text from character `index` (0-based) to the end.
std::string_view From(std::string_view text, const std::vector<std::string_view>& chars, size_t index) {
  if (index >= chars.size()) return {};
  // The views point into text, so the pointer difference gives the byte offset of character index.
  return text.substr(static_cast<size_t>(chars[index].data() - text.data()));
}

int8_t ReadNumber(std::string_view text, const std::vector<std::string_view>& chars, size_t signIndex) {
  int32_t value = 0;
  // The whole rest from the sign on must be one number, with TryStrToInt's prefixes allowed
  // ("1A+$1F" gives 31). The message quotes the rest without the sign: "1A+5x" gives "5x ist keine
  // Zahl".
  if (!TryStrToInt(From(text, chars, signIndex), value))
    Fail(std::string(From(text, chars, signIndex + 1)) + " ist keine Zahl");
  if (value < -50 || value > 50) Fail("Die Zahl muss zwischen -50 und +50 liegen");
  return static_cast<int8_t>(value);
}

}  // namespace

TKUVCoord TKUVCoordinateParser::Parse(std::string_view text) const {
  const std::vector<std::string_view> chars = Characters(text);
  // Four characters is the shortest form: plane, letter, sign and digit. Characters are counted,
  // not bytes.
  if (chars.size() < 4) Fail("Die Koordinate ist zu kurz");

  TKUVCoord coord;
  const std::string first(chars[0]);
  // A non-digit, or a character of several bytes, gets the first message. A digit other than 1 or
  // 2 gets the second.
  if (first.size() != 1 || first[0] < '0' || first[0] > '9')
    Fail(first + " ist keine Zahl\rDas erste Zeichen muss '1' oder '2' sein");
  if (first[0] != '1' && first[0] != '2')
    Fail(first + " ist keine korrekte Ebenenbezeichnung\rDas erste Zeichen muss entweder '1' oder '2' sein.");
  coord.Plane = static_cast<uint8_t>(first[0] - '0');

  const std::string letter(chars[1]);
  // 'J' is a capital letter, so without this line it would pass the next check on Eldrien.
  if (coord.Plane == 2 && letter == "J") Fail("Auf Eldrien gibt es keine J-Koordinatenreihe");
  if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') Fail(letter + " ist kein Großbuchstabe");
  coord.Letter = letter[0];

  const std::string third(chars[2]);
  if (third != "'" && third != "\"" && third != "+" && third != "-")
    Fail(third + " ist kein ', \", + oder -");

  if (third == "'" || third == "\"") {
    coord.Mark = third == "'" ? 1 : 2;
    const std::string fourth(chars[3]);
    // The length check guarantees chars[3] but no digit after it. For example, "1A'+" reaches
    // ReadNumber with "+" alone and fails there.
    if (fourth != "+" && fourth != "-") Fail(fourth + " ist kein + oder -");
    coord.Number = ReadNumber(text, chars, 3);
  } else {
    coord.Mark = 0;
    // Without a mark, the sign is the third character.
    coord.Number = ReadNumber(text, chars, 2);
  }
  return coord;
}
