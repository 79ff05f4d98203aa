// Text scroll areas, log buffers and log areas: lines in one style, the
// collected mark-up with its spacers, removing lines from the buffer and
// the bound view alike, rebuilding, indents, and areas that go before
// their buffer.
#include <malloc.h>

#include "engine/app/text/Text.h"
#include "framework/ui/scroll/LogArea.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::LogArea;
using Duv::LogBuffer;
using Vesk::RefPtr;

// Put before a collected line once for each level it lies above the first collected line. The
// tests compare whole strings, so this has to match the buffer's output to the byte.
const std::string kSpacer = "<div color='00000000'>.   </div>";

class LogAreaTest : public uitest::WidgetTest {
protected:
    // A log area "log" of 600 x 300 over the buffer, lines 50 high.
    LogArea* Make(LogBuffer* buffer)
    {
        auto* area = Add(new LogArea(buffer));
        area->SetName("log");
        area->SetSize(600, 300);
        // Set before any line is added, since a line takes its style when it is made; later
        // changes need UpdateLineStyles. At 50 a line, six lines fill the height of 300.
        area->lineHeight = 50;
        area->fontSize = 30;
        return area;
    }
    // Reads the texts from the labels and not from the buffer, so a test can compare what is shown
    // with what is stored. Every item's content has to be a BMLabel for the cast to hold.
    std::vector<std::string> Shown(LogArea& area)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < area.GetItemCount(); ++i) {
            auto* label = static_cast<Duv::BMLabel*>(area.GetItem(i)->GetContent());
            out.push_back(label->GetTextObject().GetString().CStr());
        }
        return out;
    }
};

TEST_F(LogAreaTest, CollectedLinesBecomeMarkupWithSpacersAboveTheFirstLevel)
{
    RefPtr<LogBuffer> buffer(new LogBuffer);
    // Added while collecting is off: it counts as a line of the buffer but does not appear in the
    // collected text.
    buffer->AddLine("before");
    buffer->collect = true;
    const struct {
        const char* text;
        int32_t level;
    } lines[] = {{"a", 2}, {"b", 2}, {"c", 3}, {"d", 1}, {"e", 4}};
    for (const auto& l : lines) buffer->AddLineAtLevel(l.text, l.level);
    // The first collected line sets the base at level 2. "c" at 3 gets one spacer and "e" at 4
    // gets two, while "d" at 1 lies below the base and gets none.
    EXPECT_EQ("a<br />b<br />" + kSpacer + "c<br />d<br />" + kSpacer + kSpacer + "e",
              std::string(buffer->GetText().CStr()));
    buffer->AddLine("<img src='x.png'/>");
    EXPECT_NE(std::string::npos, std::string(buffer->GetText().CStr()).find("&lt;img"))
        << "a plain line stays text when collected, as the log area shows it";
    // The flag is read as a line is added, so the lines collected before keep their escaped form.
    buffer->markup = true;
    buffer->AddLine("<div c='ff0000'>y</div>");
    EXPECT_NE(std::string::npos, std::string(buffer->GetText().CStr()).find("<br /><div c='ff0000'>y</div>"))
        << "a mark-up line is collected as it stands";
    buffer->markup = false;
    // Drops the collected text and the base level but not the lines. The next line sets a new
    // base, so "f" at level 5 has no spacer before it.
    buffer->StartCollecting();
    buffer->AddLineAtLevel("f", 5);
    EXPECT_EQ("f", std::string(buffer->GetText().CStr())) << "a new collection starts empty at its first line's level";
    buffer->collect = false;
    // "before", the five levelled lines, the two tagged ones and "f" make nine, so 8 is the last
    // index; one past it and -1 both give null.
    EXPECT_EQ(9, buffer->GetLineCount());
    EXPECT_EQ(nullptr, buffer->GetLine(9));
    EXPECT_EQ(nullptr, buffer->GetLine(-1));
    // Index 3 is "c", because "before" takes index 0.
    EXPECT_EQ(3, buffer->GetLine(3)->level);
}

TEST_F(LogAreaTest, ALineTakenFromTheBufferTakesItsLineAndEveryLaterOneFromTheBoundArea)
{
    RefPtr<LogBuffer> buffer(new LogBuffer);
    LogArea* area = Make(buffer);
    // Lines added through the area go into the buffer too, and the buffer's notice brings them to
    // the view.
    for (const char* text : {"one", "two", "three", "four"}) area->AddLine(text);
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three", "four"}), Shown(*area));
    EXPECT_EQ(4, area->GetLineCount());

    // Four lines have the indices 0 to 3, so 4 is the first one out of range.
    buffer->RemoveLine(4);
    EXPECT_EQ(4, buffer->GetLineCount()) << "an index past the end removes nothing";
    EXPECT_EQ(4, area->GetItemCount());
    buffer->RemoveLine(3);
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), Shown(*area)) << "the last line alone";
    // Three lines of 50 end at 150: as long as the lines do not fill the area, they run down from
    // its top.
    EXPECT_EQ(area->GetItem(2)->GetY() + area->GetItem(2)->GetHeight(), 150) << "laid out again";
    // Taking out a line in the middle makes the two sides differ: the buffer closes the gap and
    // keeps "one" and "three", while the area drops everything from index 1 on. From here an index
    // past that point no longer means the same line in both.
    buffer->RemoveLine(1);
    EXPECT_EQ(2, buffer->GetLineCount());
    EXPECT_EQ(std::string("three"), buffer->GetLine(1)->text.CStr()) << "the buffer loses the one line";
    EXPECT_EQ((std::vector<std::string>{"one"}), Shown(*area)) << "the view that line and the ones after it";
}

TEST_F(LogAreaTest, LinesAreShownLiterallyInOneStyleWithTheNewestAtTheEnd)
{
    RefPtr<LogBuffer> buffer(new LogBuffer);
    LogArea* area = Make(buffer);
    // The alpha of 40 is passed on purpose to differ from the 255 that the label ends up with.
    area->SetTextColor(10, 20, 30, 40);
    // Nine lines here and one below make ten, 500 units in an area of 300, so the first ones have
    // to leave the view.
    for (int i = 0; i < 9; ++i) area->AddLine(Vesk::String::Format("line %d", i).CStr());
    area->AddLine("<div c='ff0000'>x</div>");
    Duv::ScrollItem* last = area->GetItem(9);
    auto* label = static_cast<Duv::BMLabel*>(last->GetContent());
    EXPECT_FALSE(label->GetTextObject().IsMarkup());
    EXPECT_EQ((Duv::Color4{10, 20, 30, 255}), Duv::Color4::Unpack(label->GetTextObject().GetColour()))
        << "the alpha is not used";
    EXPECT_EQ(600, label->GetWidth());
    EXPECT_EQ(50, label->GetHeight());
    EXPECT_FLOAT_EQ(300, last->GetY() + last->GetHeight()) << "the newest line ends at the bottom";
    EXPECT_FALSE(area->GetItem(0)->IsVisible());

    area->fontSize = 20;
    area->lineHeight = 60;
    // Setting the two fields does not touch the lines already there; this call brings them up to
    // date in place, so the label pointer taken above can still be read.
    area->UpdateLineStyles();
    EXPECT_EQ(20, label->GetRequestedFontSize());
    EXPECT_EQ(60, label->GetHeight());

    // A buffer whose lines are mark-up has them read as such.
    buffer->markup = true;
    // The eleventh line, at index 10; the mark-up flag belongs to the buffer, though the line is
    // added through the area.
    area->AddLine("<div c='ff0000'>y</div>");
    EXPECT_TRUE(static_cast<Duv::BMLabel*>(area->GetItem(10)->GetContent())->GetTextObject().IsMarkup());
    buffer->markup = false;
}

// The spacing between lines makes each line of a label taller by the same
// room: a line that wraps to three grows three times as much as a short one.
TEST_F(LogAreaTest, TheLineSpacingAddsItsRoomToEveryLineOfALabel)
{
    RefPtr<LogBuffer> buffer(new LogBuffer);
    LogArea* area = Make(buffer);
    area->lineHeight = 1;  // each label as tall as its text
    area->AddLine("short");
    std::string wrapped;
    // Each round adds a new line that is one word longer, until one wraps to three rows. The limit
    // of 2000 characters ends the loop after 401 rounds at the latest, should nothing wrap.
    while (true) {
        wrapped += "word ";
        area->AddLine(wrapped.c_str());
        auto* label = static_cast<Duv::BMLabel*>(area->GetItem(area->GetItemCount() - 1)->GetContent());
        if (label->GetTextObject().GetLineCount() >= 3 || wrapped.size() > 2000) break;
    }
    // Measures the label inside the item, looked up afresh at each call, so the same call serves
    // before and after the restyling.
    auto height = [&](int32_t i) { return area->GetItem(i)->GetContent()->GetHeight(); };
    const int32_t last = area->GetItemCount() - 1;
    const float shortBefore = height(0), wrappedBefore = height(last);
    // Exactly three rows are needed, because the factor of 3 below rests on it; a loop that ended
    // at its limit stops the test here.
    ASSERT_EQ(3, static_cast<Duv::BMLabel*>(area->GetItem(last)->GetContent())->GetTextObject().GetLineCount());

    area->lineSpacing = 30;
    area->UpdateLineStyles();
    const float shortGrowth = height(0) - shortBefore, wrappedGrowth = height(last) - wrappedBefore;
    EXPECT_GT(shortGrowth, 0);
    // If the short line grows by 10, the wrapped one has to grow by 27 to 33. Room added once per
    // label would make both grow alike.
    EXPECT_NEAR(3 * shortGrowth, wrappedGrowth, 3);
    // Same text as item 0, so equal heights show that a new line and a restyled one get the same
    // spacing.
    area->AddLine("short");
    EXPECT_FLOAT_EQ(height(0), height(area->GetItemCount() - 1)) << "a line added later takes the spacing too";
}

TEST_F(LogAreaTest, IndentsScaleLinesDownAndFollowTheBuffer)
{
    RefPtr<LogBuffer> buffer(new LogBuffer);
    LogArea* area = Make(buffer);
    // The width of one indent step, in the area's units; it sets both the shift and the scale
    // checked below.
    area->SetIndentWidth(40);
    area->AddLine("top");
    // The area hands its indent on to the buffer, which stamps it as the level on lines added
    // after that.
    area->IncreaseIndent();
    EXPECT_EQ(1, buffer->GetIndentLevel());
    area->AddLine("inner");
    EXPECT_EQ(1, buffer->GetLine(1)->level);
    Duv::Component* inner = area->GetItem(1)->GetContent();
    // The line keeps its width of 600 and is scaled by 600 / (600 + 40), which is 0.9375, so a
    // deeper line is drawn smaller instead of wrapping earlier.
    EXPECT_FLOAT_EQ(600.0f / 640.0f, inner->GetScaleX());
    EXPECT_EQ(40, inner->GetX());
    area->DecreaseIndent();
    // One step more than was taken: the indent stops at 0 in the area and the buffer instead of
    // going negative.
    area->DecreaseIndent();
    EXPECT_EQ(0, area->GetIndent());
    EXPECT_EQ(0, buffer->GetIndentLevel());
    // The level is given for this one line only: the area's indent follows it to 3, but the
    // buffer's own level stays at 0, so the two may differ afterwards.
    buffer->AddLineAtLevel("deep", 3);
    EXPECT_EQ(3, area->GetIndent()) << "the area takes the line's level";
    EXPECT_EQ(0, buffer->GetIndentLevel());
}

TEST_F(LogAreaTest, AnAreaOverAFilledBufferShowsItOnlyAfterARebuild)
{
    RefPtr<LogBuffer> buffer(new LogBuffer);
    buffer->AddLineAtLevel("a", 0);
    buffer->AddLineAtLevel("b", 2);
    LogArea* area = Make(buffer);
    // Binding alone listens for later lines; those already in the buffer need RebuildFromBuffer.
    EXPECT_EQ(0, area->GetItemCount());
    // One step of the default indent width puts the labels at x 20. The stored levels of 0 and 2
    // play no part in a rebuild.
    area->SetIndent(1);
    area->RebuildFromBuffer();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Shown(*area));
    EXPECT_EQ(20, area->GetItem(0)->GetContent()->GetX()) << "every line at the area's own indent";
    EXPECT_EQ(20, area->GetItem(1)->GetContent()->GetX());
}

// A whole game's log runs to a thousand lines and more: a line out of sight
// gives back its laid-out text and lays it out again, the same, once shown.
TEST_F(LogAreaTest, OnlyTheLinesInSightKeepTheirLaidOutText)
{
    RefPtr<LogBuffer> buffer(new LogBuffer);
    LogArea* area = Make(buffer);
    auto label = [&](int32_t i) { return static_cast<Duv::BMLabel*>(area->GetItem(i)->GetContent()); };
    const char* kLine = "Red builds a Philosophy lab for 3 stone and takes 2 science points.";
    area->AddLine(kLine);
    // Kept by value while the line is in sight, since its layout is given back later and has to
    // come out the same.
    const Duv::Vec2f firstSize = label(0)->GetTextSize();
    // Rules out an empty layout, with which the later comparisons would hold without saying
    // anything.
    ASSERT_GT(firstSize.x, 100);
    const size_t glyphs = label(0)->GetTextObject().GetPlacedGlyphs().size();

    malloc_trim(0);
    // The bytes in allocated blocks of the process, as glibc counts them. The first line already
    // exists, so what it sets up once is not counted against the others.
    const size_t before = mallinfo2().uordblks;
    constexpr int kLines = 400;
    for (int i = 1; i < kLines; ++i) area->AddLine(kLine);
    // The growth is shared among the 399 lines added in between, hence kLines - 1.
    const double perLine = double(mallinfo2().uordblks - before) / (kLines - 1);
    // Laid out, a line of this length holds some 10.7 KB; without, some 4.4.
    EXPECT_LT(perLine, 6500) << "the lines out of sight keep their layouts";

    int32_t hidden = 0;
    for (int32_t i = 0; i < area->GetItemCount(); ++i) {
        if (area->GetItem(i)->IsVisible()) continue;
        ++hidden;
        // A dirty text object is one without a current layout, which is how a line shows that it
        // gave its own back.
        EXPECT_TRUE(label(i)->GetTextObject().IsDirty()) << "line " << i;
    }
    // At least 393 of the 400 lines have to be hidden. That leaves room for seven in sight: six of
    // 50 fill the height of 300, and one more may be cut by an edge.
    EXPECT_GT(hidden, kLines - 8);

    // Scrolled back to the first line: it is laid out again as it was, and
    // the newest lines, out of sight now, give theirs back.
    area->PlaceItems(area->GetItem(0), 0, 0);
    // Asserted first, as the size and glyph checks only mean something for a line that is in sight
    // again.
    ASSERT_TRUE(area->GetItem(0)->IsVisible());
    EXPECT_EQ(firstSize.x, label(0)->GetTextSize().x);
    EXPECT_EQ(firstSize.y, label(0)->GetTextSize().y);
    EXPECT_EQ(glyphs, label(0)->GetTextObject().GetPlacedGlyphs().size());
    EXPECT_TRUE(label(kLines - 1)->GetTextObject().IsDirty());
    // Only the layout is given up; the string stays, and the line can be laid out from it again.
    EXPECT_EQ(std::string(kLine), label(kLines - 1)->GetTextObject().GetString().CStr());
}

TEST_F(LogAreaTest, ABufferOutlivesItsAreas)
{
    RefPtr<LogBuffer> buffer(new LogBuffer);
    // The buffer has a single slot for each callback, so the area made second takes over the slots
    // from the first.
    RefPtr<LogArea> first(new LogArea(buffer));
    RefPtr<LogArea> second(new LogArea(buffer));
    // The first area goes while the slots belong to the second, so its destructor must clear them
    // only if they are still its own.
    first.Reset();
    buffer->AddLine("still shown");
    EXPECT_EQ(1, second->GetItemCount()) << "the area that went leaves the later one bound";
    second.Reset();
    // With both areas gone, adding and removing lines has to work with empty callback slots.
    buffer->AddLine("nobody listens");
    buffer->RemoveLine(0);
    EXPECT_EQ(nullptr, buffer->lineAdded.function);
    EXPECT_EQ(nullptr, buffer->lineRemoved.function);
    EXPECT_EQ(nullptr, buffer->lastLineRemoved.function);
}

}  // namespace
