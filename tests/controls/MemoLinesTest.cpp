// A memo shows a line too long to lay out cut, with a mark for its rest, and gives the
// lines back as they were wherever the user did not edit: byte for byte, whatever the
// widget made of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ControlStates.h"
#include "controls/MemoLines.h"

namespace {

using TLines = std::vector<std::string>;

TEST(MemoLines, ALongLineIsShownCutWithAMarkForItsRest) {
  const std::string longLine = std::string(12, 'x') + "\xC3\xA4" + std::string(20, 'y');  // "ä" across the cut
  const TShownLines shown = ShowLines({"kurz", longLine, std::string(13, 'z')}, 13);
  EXPECT_EQ(shown.Shown, (TLines{"kurz", std::string(12, 'x') + HiddenRestMark(22, 1), std::string(13, 'z')}));
  EXPECT_EQ(shown.Hidden, TLines{"\xC3\xA4" + std::string(20, 'y')});
  EXPECT_EQ(HiddenRestMark(22, 1), "\u2026[+22 Bytes #1]");
}

TEST(MemoLines, CharactersThatWouldBreakALineAreShownAsSymbols) {
  const TShownLines shown = ShowLines({"a\rb", "c\nd", "e\u2028f\u2029g", "h\uFDD0i", "\u2013 normal \u20AC"});
  EXPECT_EQ(shown.Shown,
            (TLines{"a\u240Db", "c\u240Ad", "e\u2424f\u00B6g", "h\uFFFDi", "\u2013 normal \u20AC"}));
  EXPECT_TRUE(shown.Hidden.empty());
}

struct TEditCase {
  const char* Name;
  // The widget's lines after the user's edit, from its lines before.
  std::function<TLines(TLines)> Edit;
  // The lines held afterwards, from the lines held before.
  std::function<TLines(TLines)> Expected;
};

class MemoEditTest : public testing::TestWithParam<TEditCase> {};

// The lines held: a cut line, bytes a widget cannot show as they are (invalid UTF-8,
// a CR, a no-break space it gives back as a space), plain lines. The widget's reading
// of the shown lines changes those bytes, as a real one does.
TEST_P(MemoEditTest, LinesTheUserLeftAloneKeepTheirBytes) {
  const std::string longLine = "Anfang" + std::string(3 << 20, 'x') + "Ende";
  const TLines lines = {"eins", longLine, "kaputt \xFF\xFE", "mit\rCR", "mit\u00A0NBSP", "letzte"};
  TMemoState memo("GFNotesMemo");
  memo.SetLines(lines);
  TLines widget = memo.ShownLines();
  ASSERT_EQ(widget.size(), lines.size());
  ASSERT_LT(widget[1].size(), ShownLineLimit + 40);
  widget[2] = "kaputt \uFFFD\uFFFD";
  widget[4] = "mit NBSP";
  memo.WidgetShows(widget);

  memo.UserSetLines(GetParam().Edit(widget));
  EXPECT_EQ(memo.Lines(), GetParam().Expected(lines));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, MemoEditTest,
    testing::Values(
        TEditCase{"TypingInTheFirstLine",
                  [](TLines w) {
                    w[0] += "!";
                    return w;
                  },
                  [](TLines l) {
                    l[0] += "!";
                    return l;
                  }},
        TEditCase{"TypingInTheLastLine",
                  [](TLines w) {
                    w[5] = "Letzte";
                    return w;
                  },
                  [](TLines l) {
                    l[5] = "Letzte";
                    return l;
                  }},
        TEditCase{"ANewLineInTheMiddle",
                  [](TLines w) {
                    w.insert(w.begin() + 3, "neu");
                    return w;
                  },
                  [](TLines l) {
                    l.insert(l.begin() + 3, "neu");
                    return l;
                  }},
        TEditCase{"TheFirstLineDeleted",
                  [](TLines w) {
                    w.erase(w.begin());
                    return w;
                  },
                  [](TLines l) {
                    l.erase(l.begin());
                    return l;
                  }},
        // Typed before the mark, in the shown part: the rest comes back after it.
        TEditCase{"TypingInTheShownPartOfTheCutLine",
                  [](TLines w) {
                    w[1].insert(0, ">");
                    return w;
                  },
                  [](TLines l) {
                    l[1].insert(0, ">");
                    return l;
                  }},
        // The mark is the rest: a mark taken apart takes the rest with it.
        TEditCase{"TheMarkCutShort",
                  [](TLines w) {
                    w[1].pop_back();
                    return w;
                  },
                  [](TLines l) {
                    l[1] = l[1].substr(0, ShownLineLimit) + "\u2026[+" + std::to_string(l[1].size() - ShownLineLimit) +
                           " Bytes #1";
                    return l;
                  }},
        // A mark copied elsewhere brings a copy of the rest.
        TEditCase{"TheCutLinePastedTwice",
                  [](TLines w) {
                    w.push_back(w[1]);
                    return w;
                  },
                  [](TLines l) {
                    l.push_back(l[1]);
                    return l;
                  }},
        // Text that only looks like a mark stays text.
        TEditCase{"AMarkOfNoRest",
                  [](TLines w) {
                    w[0] = "\u2026[+5 Bytes #1] \u2026[+7 Bytes #2]";
                    return w;
                  },
                  [](TLines l) {
                    l[0] = "\u2026[+5 Bytes #1] \u2026[+7 Bytes #2]";
                    return l;
                  }},
        TEditCase{"EverythingDeleted", [](TLines) { return TLines{}; }, [](TLines) { return TLines{}; }}),
    [](const testing::TestParamInfo<TEditCase>& info) { return std::string(info.param.Name); });

TEST(MemoLines, WithoutAWidgetsReadingTheShownLinesAreCompared) {
  TMemoState memo;
  int changes = 0;
  memo.OnChange = [&](TControlState&) { ++changes; };
  const std::string longLine(ShownLineLimit + 1, 'q');
  memo.SetLines({longLine, "b"});
  TLines shown = memo.ShownLines();
  shown[1] = "B";
  memo.UserSetLines(shown);
  EXPECT_EQ(memo.Lines(), (TLines{longLine, "B"}));
  EXPECT_EQ(changes, 1);
  // A widget reading of another length is no reading of these lines; it is ignored.
  memo.WidgetShows({"x"});
  shown[1] = "C";
  memo.UserSetLines(shown);
  EXPECT_EQ(memo.Lines(), (TLines{longLine, "C"}));
}

}  // namespace
