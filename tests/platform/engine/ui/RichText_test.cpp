// Rich-text markup: kept in the text, read into styled runs.
#include <gtest/gtest.h>

#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using engine::ui::FontStyle;
using engine::ui::RichText;
using engine::ui::TextRun;

namespace {

// Markup is parsed into a list of runs, each holding its text, size, bold and italic flags and
// colour, starting from the base style passed in. Tags that are understood disappear from the
// runs, and the rest stays as literal text. The last test checks that a text component keeps its
// raw string and strips tags only when read through plainText().
const Color kWhite = Color::white();

TEST(RichText, SizeTagsStyleTheirTextAndVanishFromWhatIsShown) {
    auto runs = RichText::parse("<size=35>50%</size>", 14, kWhite, FontStyle::Normal);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (TextRun{"50%", 35, false, false, kWhite}));

    runs = RichText::parse("Level <b>3</b> <size=20>of <i>20</i></size>", 14, kWhite, FontStyle::Normal);
    // Text is split wherever the style changes, so the single space between the bold and the sized
    // part is a run of its own. The italic run keeps size 20 from the tag around it.
    std::vector<TextRun> want = {
        {"Level ", 14, false, false, kWhite}, {"3", 14, true, false, kWhite}, {" ", 14, false, false, kWhite},
        {"of ", 20, false, false, kWhite},    {"20", 20, false, true, kWhite},
    };
    EXPECT_EQ(runs, want);
}

TEST(RichText, WhatIsNotMarkupStaysText) {
    struct Case {
        const char* in;
        const char* shown;
    };
    const Case cases[] = {
        {"a < b", "a < b"},
        {"<u>x</u>", "<u>x</u>"},
        {"<size=big>x</size>", "<size=big>x</size>"},
        {"<b>x</i></b>", "x</i>"},
        {"<color=#ff0000>red</color>", "red"},
        {"<color=#zz0000>x</color>", "<color=#zz0000>x</color>"},
        {"</b>", "</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string shown;
        // Joining the runs gives the visible text, however many pieces the parser made.
        for (auto& r : RichText::parse(c.in, 14, kWhite, FontStyle::Normal)) shown += r.text;
        EXPECT_EQ(shown, c.shown);
    }
    auto red = RichText::parse("<color=#FF000080>r</color>", 14, kWhite, FontStyle::Normal);
    ASSERT_EQ(red.size(), 1u);
    // Eight hex digits carry alpha in the last pair: 80 is 128, so alpha is 128/255.
    EXPECT_EQ(red[0].color, (Color{1, 0, 0, 128.0f / 255.0f}));
}

class TextTest : public uitest::UiWorld {};

TEST_F(TextTest, TheTextKeepsItsTagsAndABoldStyleCarriesIntoRuns) {
    auto* t = world.createObject("Label")->addComponent<ui::Text>();
    t->text = "<size=35>100%</size>";
    EXPECT_EQ(t->text, "<size=35>100%</size>");
    EXPECT_EQ(t->plainText(), "100%");
    t->supportRichText = false;
    EXPECT_EQ(t->plainText(), "<size=35>100%</size>");
    t->setFontStyle(FontStyle::Bold);
    auto runs = RichText::parse("x", t->fontSize, t->color, t->fontStyle);
    EXPECT_TRUE(runs.at(0).bold);
}

}  // namespace
