// The UI input box: the platform's text buffer mirrored and written back,
// UTF-8 editing and cursor moves, undoing a key that overflows the box,
// focus, Enter, Escape and Tab, the cursor's place and blink, the hint, the
// password form, the side button, typed text shown literally, and its keys.
#include <string>

#include "engine/app/text/Text.h"
#include "engine/core/Config.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "platform/s3eKeyboard.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::UIInputBox;
using Vesk::RefPtr;

// The record writes an event as the sender's name and the event's name; "box" is the name that
// Make gives.
const char* const kChange = "box: UIInputChangeEvent";

// Reads the text that the platform holds, to compare it with the box's own. The two must agree
// after an edit, since the box takes its text from the platform at the next change.
std::string PlatformText()
{
    char buffer[1024] = {0};
    s3eIMEGetText(buffer, sizeof buffer);
    return buffer;
}

// The platform's text buffer and cursor are shared by every box of a test, and the helpers play
// the platform's part. Type fills the buffer first and then reports a change, Key places both
// cursors and sends one key, and Hotkey runs a bound editing key by its name. The tests then
// compare the box's text and cursor with the platform's, and the events recorded on the way.
class InputBoxTest : public uitest::WidgetTest {
protected:
    // A focused box "box" at (100, 100), 600 x 80, showing the text.
    UIInputBox* Make(const char* text = "", int32_t fit = UIInputBox::kFitNone, float width = 600)
    {
        auto* box = Add(new UIInputBox("Type here", 255, 255, 255, 255, fit, nullptr));
        box->SetName("box");
        box->SetPosition(100, 100);
        box->SetSize(width, 80);
        Frame();
        events.Listen(*box, {Duv::kUIInputChangeEvent, Duv::kUIInputCursorEvent, Duv::kUIInputSubmitEvent,
                             Duv::kUIOnFocusEvent});
        // The focus has to come before the typing, because a box out of focus ignores key input.
        // The events of both are dropped below, so a test starts with an empty record.
        box->SetFocused(true);
        if (*text) Type(*box, text, -1);
        events.Take();
        return box;
    }
    // What the platform reports after typing: its whole text and the cursor
    // (at the end when -1).
    void Type(UIInputBox& box, const std::string& text, int32_t cursor)
    {
        // The text and the cursor must be in place before the key is sent: the key itself carries
        // no text, and the box reads both from the platform.
        s3eIMESetText(text.c_str());
        int32_t chars = 0;
        // Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx.
        // "h\xC3\xA9llo" has six bytes but five characters.
        for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
        s3eIMESetInt(S3E_IME_CURSOR, cursor < 0 ? chars : cursor);
        box.OnKeyInput(UIInputBox::kKeyTextChanged, "", 0);
    }
    // An editing key with the platform's cursor at the index.
    void Key(UIInputBox& box, int32_t code, int32_t cursor, const char* text = "")
    {
        // Both cursors are set, so that the platform and the box agree on the place before the key
        // acts.
        s3eIMESetInt(S3E_IME_CURSOR, cursor);
        box.SetCursor(cursor);
        box.OnKeyInput(code, text, int32_t(std::strlen(text)));
    }
    void Hotkey(UIInputBox& box, const char* name)
    {
        // Runs the first binding with that name and returns at once; a name without a binding
        // fails the test instead of passing silently.
        for (const Duv::HotkeyBinding& b : box.GetFocusHotkeys())
            if (b.name == name) return box.OnHotkey(b);
        ADD_FAILURE() << "no binding " << name;
    }
    std::string Text(UIInputBox& box) { return box.GetText().CStr(); }
};

TEST_F(InputBoxTest, ThePlatformsBufferIsMirroredAndCutToTheMaximumLength)
{
    UIInputBox* box = Make();
    // The cursor 2 stands behind the two-byte character, which is byte 3 of the text.
    Type(*box, "h\xC3\xA9llo", 2);
    EXPECT_EQ("h\xC3\xA9llo", Text(*box));
    EXPECT_EQ(2, box->GetCursor()) << "characters, not bytes";
    EXPECT_EQ((std::vector<std::string>{kChange}), events.Take());
    Type(*box, "h\xC3\xA9llo", 3);
    EXPECT_TRUE(events.Take().empty()) << "a cursor move alone changes no text";

    box->SetMaxLength(5);
    // The platform reports eight characters and a cursor at 8; the box keeps five, and its cursor
    // is pulled back to the new end.
    Type(*box, "abcdefgh", -1);
    EXPECT_EQ("abcde", Text(*box));
    EXPECT_EQ(5, box->GetCursor());
}

TEST_F(InputBoxTest, BackspaceAndDeleteEditUtf8Characters)
{
    // The cursors are counted in characters, so one key may remove several bytes: backspace at 2
    // in "a\xC3\xA9" "b" takes both bytes of the middle character and leaves "ab" with the cursor
    // at 1. The literals are split because a hex escape would otherwise swallow a following "b" or
    // "1".
    struct Case {
        const char* what;
        const char* text;
        int32_t code, cursor;
        const char* after;
        int32_t cursorAfter;
        bool changed;
    } const cases[] = {
        {"backspace in the middle", "abcd", UIInputBox::kKeyBackspace, 2, "acd", 1, true},
        {"backspace at the start", "abcd", UIInputBox::kKeyBackspace, 0, "abcd", 0, false},
        {"backspace after a two-byte character", "a\xC3\xA9" "b", UIInputBox::kKeyBackspace, 2, "ab", 1, true},
        {"backspace after a three-byte character", "\xE2\x82\xAC" "1", UIInputBox::kKeyBackspace, 1, "1", 0, true},
        {"delete at a two-byte character", "a\xC3\xA9" "b", UIInputBox::kKeyDeleteCode, 1, "ab", 1, true},
        {"delete at the end", "ab", UIInputBox::kKeyDeleteCode, 2, "ab", 2, false},
    };
    for (const Case& c : cases) {
        UIInputBox* box = Make(c.text);
        Key(*box, c.code, c.cursor);
        EXPECT_EQ(c.after, Text(*box)) << c.what;
        EXPECT_EQ(c.cursorAfter, box->GetCursor()) << c.what;
        // If the edit were not written back, the next change reported by the platform would bring
        // the removed character back.
        EXPECT_EQ(c.after, PlatformText()) << c.what << ": written back";
        // A key with nothing to remove, at the start or the end, must send no change event.
        EXPECT_EQ(c.changed, !events.Take().empty()) << c.what;
        // Takes the box out of the tree before the next case adds its own at the same place.
        box->RemoveFromParent();
    }
}

TEST_F(InputBoxTest, AKeyThatWouldOverflowTheBoxIsUndone)
{
    UIInputBox* box = Make("abc", UIInputBox::kFitNone, 120);
    Type(*box, "abc", 3);
    events.Take();
    // Twenty-six letters do not fit into a box 120 wide, so the whole change is refused: text,
    // cursor and platform go back to "abc", not to as many letters as would fit.
    Type(*box, "abcdefghijklmnopqrstuvwxyz", -1);
    EXPECT_EQ("abc", Text(*box));
    EXPECT_EQ(3, box->GetCursor());
    EXPECT_EQ("abc", PlatformText()) << "the platform gets the old text back";
    EXPECT_TRUE(events.Take().empty()) << "no change event";

    UIInputBox* scrolling = Make("abc", UIInputBox::kFitScrollingText, 120);
    Type(*scrolling, "abcdefghijklmnopqrstuvwxyz", -1);
    EXPECT_EQ("abcdefghijklmnopqrstuvwxyz", Text(*scrolling)) << "a scrolling box grows";
    EXPECT_FALSE(scrolling->IsNoOverflow());
    Duv::UIScrollArea* scroll = scrolling->GetScrollArea();
    ASSERT_NE(nullptr, scroll);
    // A negative x means that the canvas has moved left inside the scroll area.
    EXPECT_LT(scroll->GetCanvas()->GetX(), 0) << "the cursor at the end is scrolled into view";
}

TEST_F(InputBoxTest, EnterEscapeAndTab)
{
    UIInputBox* box = Make("abc");
    Key(*box, UIInputBox::kKeyTab, 1);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_TRUE(box->IsInFocus());

    // Starts as true, so that the expected false can only come from the listener having run.
    bool focusedAtSubmit = true;
    // Reads the focus at the moment of the event; checking it after the key would not tell which
    // of the two came first.
    struct Submit : Duv::UIListener {
        bool* out;
        bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent*) override
        {
            *out = static_cast<UIInputBox*>(sender)->IsInFocus();
            return true;
        }
    } submit;
    submit.out = &focusedAtSubmit;
    box->AddListener(Duv::kUIInputSubmitEvent, &submit);
    Key(*box, UIInputBox::kKeyEnterCode, 3);
    EXPECT_FALSE(focusedAtSubmit) << "the focus goes before the submit event";
    EXPECT_EQ((std::vector<std::string>{"box: UIOnFocusEvent", "box: UIInputSubmitEvent"}), events.Take());

    box->SetFocused(true);
    events.Take();
    // Escape arrives as the character 0x1b in the text, with the key code 0.
    Key(*box, 0, 3, "\x1b");
    EXPECT_FALSE(box->IsInFocus()) << "Escape gives the focus up";
    box->OnKeyInput(UIInputBox::kKeyTextChanged, "", 0);
    EXPECT_EQ("abc", Text(*box)) << "typed input reaches only a box in focus";
}

TEST_F(InputBoxTest, CursorMovesCountLaidOutGlyphs)
{
    // Three characters in four bytes: a cursor that counted bytes would take four steps to the
    // end. The steps below also press left at 0 and right at 3, where it must stay.
    UIInputBox* box = Make("a\xC3\xA9" "b");
    struct Step {
        const char* key;
        int32_t cursor;
    } const steps[] = {{"home", 0}, {"left", 0}, {"right", 1}, {"right", 2}, {"right", 3},
                       {"right", 3}, {"left", 2}, {"end", 3},  {"home", 0}};
    for (const Step& s : steps) {
        Hotkey(*box, s.key);
        EXPECT_EQ(s.cursor, box->GetCursor()) << s.key;
        EXPECT_EQ(s.cursor, s3eIMEGetInt(S3E_IME_CURSOR)) << s.key << ": the platform's cursor follows";
    }
    // From the start, one step right puts the cursor at 1, and delete removes the two-byte
    // character behind it.
    Hotkey(*box, "right");
    Hotkey(*box, "delete");
    EXPECT_EQ("ab", Text(*box));
    EXPECT_EQ("ab", PlatformText());

    std::vector<Vesk::text::PlacedGlyph*> glyphs = box->GetLabel()->GetTextObject().GetGlyphs();
    ASSERT_EQ(2u, glyphs.size());
    // The delete leaves the cursor at 1, so it is drawn where the first glyph's advance ends. At 0
    // there is no glyph before it, and the first glyph's own left edge is used.
    EXPECT_FLOAT_EQ(glyphs[0]->quadX + glyphs[0]->advanceX, box->GetCursorArea()->GetX())
        << "the cursor stands after the glyph before it";
    Hotkey(*box, "home");
    // The text is laid out anew: the glyphs read before are gone.
    glyphs = box->GetLabel()->GetTextObject().GetGlyphs();
    ASSERT_EQ(2u, glyphs.size());
    EXPECT_FLOAT_EQ(glyphs[0]->quadX, box->GetCursorArea()->GetX());

    const struct {
        const char* name;
        int32_t key;
    } keys[] = {{"right", s3eKeyRight}, {"left", s3eKeyLeft}, {"up", s3eKeyUp}, {"down", s3eKeyDown},
                {"home", s3eKeyHome}, {"end", s3eKeyEnd}, {"delete", s3eKeyDelete}};
    // Checked with an assertion, since the loop below indexes the bindings. They are compared by
    // position, so their order counts too.
    ASSERT_EQ(7u, box->GetFocusHotkeys().size());
    for (size_t i = 0; i < 7; ++i) {
        const Duv::HotkeyBinding& b = box->GetFocusHotkeys()[i];
        EXPECT_EQ(Vesk::String(keys[i].name), b.name);
        EXPECT_EQ(keys[i].key, b.key) << keys[i].name;
        EXPECT_TRUE(b.repeat) << keys[i].name;
        EXPECT_EQ(Vesk::String("focus"), b.category);
    }
    EXPECT_FALSE(box->KeepsKey(s3eKeyLeft)) << "the bound editing keys reach their hotkeys";
    EXPECT_TRUE(box->KeepsKey(s3eKeyA)) << "typing fires no global hotkey";
}

TEST_F(InputBoxTest, ATapFocusesAndPlacesTheCursor)
{
    UIInputBox* box = Make("abcdef");
    // Takes away the focus that Make gave, so that the tap has to bring it back.
    box->SetFocused(false);
    events.Take();
    const std::vector<Vesk::text::PlacedGlyph*> glyphs = box->GetLabel()->GetTextObject().GetGlyphs();
    ASSERT_EQ(6u, glyphs.size());
    // Just right of the middle of the third glyph, in screen units.
    const float lineY = glyphs[2]->quadY + 2;  // the glyphs go with the next layout
    // Three quarters across the third glyph is past its middle, so the cursor goes behind it, to
    // 3; the nearer edge decides.
    const Duv::Vec2f at = box->GetLabel()->LocalToWorld(glyphs[2]->quadX + glyphs[2]->quadWidth * 0.75f, lineY);
    EXPECT_TRUE(box->HandleGesture(uitest::TapAt(at.x, at.y)));
    EXPECT_TRUE(box->IsInFocus());
    EXPECT_EQ(3, box->GetCursor());
    EXPECT_EQ(3, s3eIMEGetInt(S3E_IME_CURSOR));
    EXPECT_EQ("abcdef", PlatformText()) << "the platform edits the box's text";
    EXPECT_EQ((std::vector<std::string>{"box: UIOnFocusEvent", "box: UIInputCursorEvent"}), events.Take());
    const Duv::Vec2f beyond = box->GetLabel()->LocalToWorld(500, lineY);
    box->HandleGesture(uitest::TapAt(beyond.x, beyond.y));
    EXPECT_EQ(6, box->GetCursor()) << "right of every glyph: after the last";
    EXPECT_TRUE(box->HandleGesture(uitest::DragAt(Vesk::kDragStartGestureEvent, 10, 10)))
        << "drags stop at the box";
}

TEST_F(InputBoxTest, TheCursorBlinksOnlyInFocus)
{
    UIInputBox* box = Make("abc");
    Duv::Area* cursor = box->GetCursorArea();
    std::string seen;
    for (int i = 0; i < 14; ++i) {
        Frame(100);
        seen += cursor->IsVisible() ? 'x' : '.';
    }
    // Fourteen frames of 100 ms cover two periods of 0.7 s. The cursor is shown up to 0.35 s, thus
    // at 0.1 to 0.3, hidden at 0.4 to 0.6, and shown again from 0.7 to 1.0, which makes four
    // frames in the second run.
    EXPECT_EQ("xxx...xxxx...x", seen) << "shown for half of 0.7 s, hidden for the other half";
    box->SetFocused(false);
    // Seven more frames end at 2.1 s, a whole number of periods, where a cursor that still blinked
    // would be shown.
    Frames(7, 100);
    EXPECT_FALSE(cursor->IsVisible());
}

TEST_F(InputBoxTest, HintPasswordAndTypedMarkup)
{
    UIInputBox* box = Make();
    EXPECT_FALSE(box->GetHintLabel()->IsVisible()) << "no hint in focus";
    box->SetFocused(false);
    EXPECT_TRUE(box->GetHintLabel()->IsVisible());
    EXPECT_EQ(Vesk::String("Type here"), box->GetHintLabel()->GetTextObject().GetString());

    box->SetFocused(true);
    Type(*box, "<div c='ff0000'>x</div>", -1);
    EXPECT_EQ("<div c='ff0000'>x</div>", Text(*box));
    const Vesk::Text& shown = box->GetLabel()->GetTextObject();
    EXPECT_FALSE(shown.IsMarkup()) << "typed text is never read as mark-up";
    // One glyph for each of the 23 characters, tags included: 16 for the opening tag, one for the
    // x and six for the closing tag.
    EXPECT_EQ(23u, box->GetLabel()->GetTextObject().GetGlyphs().size());

    box->SetInputType(UIInputBox::kInputPassword);
    Type(*box, "p\xC3\xA9t", -1);
    // One star for each character, not for each byte: three stars for four bytes.
    EXPECT_EQ(Vesk::String("***"), box->GetLabel()->GetTextObject().GetString());
    EXPECT_EQ("p\xC3\xA9t", Text(*box)) << "the box keeps its own text";
}

TEST_F(InputBoxTest, TheSideButtonClearsAndFocuses)
{
    UIInputBox* box = Make("abc");
    box->SetFocused(false);
    box->SetPadding(0, 10, 0, 0);
    box->AddSideButton("x", 200, 200, 200, 255, 5);
    Duv::UITextButton* side = box->GetSideButton();
    ASSERT_NE(nullptr, side);
    // The button is a square inside the box's height: 80 less a margin of 5 on either side gives
    // 70, and its left edge stands 80 - 5 = 75 from the box's right edge.
    EXPECT_EQ(600 - 80 + 5, side->GetX());
    EXPECT_EQ(5, side->GetY());
    EXPECT_EQ(70, side->GetWidth());
    EXPECT_EQ(10, side->GetPaddingRight()) << "the button keeps the box's right padding";
    EXPECT_EQ(10 + 2 * 5 + 70, box->GetPaddingRight()) << "the box makes room for the button and its margins";
    events.Take();
    side->Push();
    EXPECT_EQ("", Text(*box));
    EXPECT_TRUE(box->IsInFocus());
    // The text is cleared before the focus is taken, and each step sends its own event.
    EXPECT_EQ((std::vector<std::string>{kChange, "box: UIOnFocusEvent"}), events.Take());
    EXPECT_EQ(10 + 70, box->GetPaddingRight()) << "shown: the stored padding and the button's width";

    box->sideButtonOnlyInFocus = true;
    box->SetFocused(false);
    EXPECT_FALSE(side->IsVisible());
    // With the button hidden the box falls back to the right padding of 10 it had before the
    // button was added, so the text gets the room back.
    EXPECT_EQ(10, box->GetPaddingRight());
    box->SetFocused(true);
    EXPECT_TRUE(side->IsVisible());
}

TEST_F(InputBoxTest, ADisabledBoxLosesTheFocusAndGreysItsColour)
{
    UIInputBox* box = Make("abc");
    box->SetColor(100, 40, 20, 255);
    // In focus the colour is doubled: 100, 40, 20 becomes 200, 80, 40, with the alpha kept.
    EXPECT_EQ((Duv::Color4{200, 80, 40, 255}), box->GetAreaColor()) << "brighter in focus";
    box->Disable();
    EXPECT_FALSE(box->IsInFocus());
    EXPECT_EQ((Duv::Color4{100, 100, 100, 255}), box->GetAreaColor());
    EXPECT_FALSE(box->SetFocused(true));
    EXPECT_FALSE(box->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
    box->Enable();
    // The plain colour and not the doubled one: enabling does not give back the focus lost on
    // disabling.
    EXPECT_EQ((Duv::Color4{100, 40, 20, 255}), box->GetAreaColor());
}

TEST_F(InputBoxTest, KeysOfTheDescription)
{
    Duv::ComponentsLoader loader;
    loader.SetRoot(root);
    loader.LoadFromConfig(Vesk::ParseYaml(Vesk::String(
        "{class_name: DUVUIInputBox, name: i, size: [300, 60], hint: Name, input_type: password, "
        "hint_color: [1, 2, 3], cursor_color: [4, 5, 6, 7], max_length: 12}")));
    loader.ApplyGeometry(false);
    auto* box = static_cast<UIInputBox*>(loader.GetComponent("i"));
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(UIInputBox::kInputPassword, box->GetInputType());
    EXPECT_EQ(12, box->GetMaxLength());
    EXPECT_EQ(Vesk::String("Name"), box->GetHintLabel()->GetTextObject().GetString());
    // The description gives three numbers for the hint's colour, and the alpha is filled in as
    // 255; the cursor's colour gives all four.
    EXPECT_EQ((Duv::Color4{1, 2, 3, 255}), Duv::Color4::Unpack(box->GetHintLabel()->GetTextObject().GetColour()));
    EXPECT_EQ((Duv::Color4{4, 5, 6, 7}), box->GetCursorArea()->GetAreaColor());
    // Every round loads another box named "j", and the lookup has to return the newest. A word
    // that is not known counts as plain text, 0.
    for (const char* word : {"text", "number", "word", "other"}) {
        loader.LoadFromConfig(Vesk::ParseYaml(Vesk::String(
            (std::string("{class_name: DUVUIInputBox, name: j, input_type: ") + word + "}").c_str())));
        const int32_t expected = std::string(word) == "number" ? 1 : std::string(word) == "word" ? 3 : 0;
        EXPECT_EQ(expected, static_cast<UIInputBox*>(loader.GetComponent("j"))->GetInputType()) << word;
    }
}

}  // namespace
