// Location notes of a military face: codes the card lists put on a card to
// say where it is or was, their text, and the pie of location icons beside
// the card. The codes live on the face only.
#include <algorithm>
#include <initializer_list>

#include "engine/core/NameTables.h"
#include "framework/session/SessionPlayers.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardTexts.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

using namespace faceart;

namespace {

// The order follows the codes: AddPieIcon subtracts 1 from hand codes 1 to 4 and 5 from table
// codes 5 to 8, so 3 and 7 both give green.
const char* const kColours[] = {"red", "blue", "green", "yellow"};

bool AnyOf(const std::vector<int>& notes, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (std::find(notes.begin(), notes.end(), c) != notes.end()) return true;
    return false;
}

// The array index is the code itself, so entries must keep their places. Codes 14, 15, 21, 22 and
// 23 have a null key and add no text; the range check covers codes past the end, which CanAddNote
// accepts.
const char* NoteKey(int code)
{
    static const char* const kKeys[] = {
        "note-discard",      "note-red-hand",     "note-blue-hand",      "note-green-hand",  "note-yellow-hand",
        "note-red-table",    "note-blue-table",   "note-green-table",    "note-yellow-table", "note-red-event",
        "note-blue-event",   "note-green-event",  "note-yellow-event",   "note-tactics-common", nullptr,
        nullptr,             "note-past-event",   "note-deck",           "note-tactics-exclusive", "note-pact",
        "note-removed-card", nullptr,             nullptr,               nullptr,
        "note-event-revealed-dev-of-planning"};
    return code >= 0 && code <= 24 ? kKeys[code] : nullptr;
}

}  // namespace

bool MilitaryCard::HasNote(int code) const { return std::find(m_notes.begin(), m_notes.end(), code) != m_notes.end(); }

bool MilitaryCard::HasEventNote() const { return AnyOf(m_notes, {9, 10, 11, 12}); }

std::vector<int> MilitaryCard::GetEventNotes() const
{
    std::vector<int> out;
    for (int c : m_notes)
        if (c >= 9 && c <= 12) out.push_back(c);
    return out;
}

// Decides by the notes already held, so the order of adding counts: 5 after 14 is accepted, 14
// after 5 is refused. Once 20 is held, of the codes from 0 up only 19, 21, 22 and those above 23
// still get in.
bool MilitaryCard::CanAddNote(int code) const
{
    if (HasNote(code)) return false;
    if (code > 23) return true;
    const std::vector<int>& n = m_notes;
    const bool tactic = m_definition && m_definition->IsTactic();
    const bool table = AnyOf(n, {5, 6, 7, 8});
    switch (code) {
    case 0: return n.empty() || HasNote(16);
    case 1: case 2: case 3: case 4: case 18:
        return !AnyOf(n, {20, 0, 1, 2, 3, 4, 6, 7, 8, 5, 13, 18, 12, 10, 9, 11, 23});
    // A second table code is accepted on a tactic only: with 5 held, 6 is refused on other cards.
    case 5: case 6: case 7: case 8: return !AnyOf(n, {20, 0, 1, 2, 3, 4}) && (!table || tactic);
    case 9: case 10: case 11: case 12: return !AnyOf(n, {0, 20, 12, 10, 9, 11, 1, 2, 3, 4, 13, 18});
    case 13: return !AnyOf(n, {20, 0, 1, 2, 3, 4}) && (!table || tactic) && !AnyOf(n, {18, 23});
    case 14: case 15: return !AnyOf(n, {20, 0, 1, 2, 3, 4, 6, 7, 8, 5, 13, 18});
    case 16: return !AnyOf(n, {20, 1, 2, 3, 4});
    case 17: case 20: return n.empty();
    case 19: case 21: case 22: return true;
    case 23: return !AnyOf(n, {1, 2, 3, 4, 6, 7, 8, 5, 20, 0, 19, 13, 18});
    default: return true;
    }
}

// A refused code is dropped silently. An accepted one also clears the text given to SetPieAndNote,
// so GetNoteText builds from the codes again.
void MilitaryCard::AddNote(int code)
{
    if (!CanAddNote(code)) return;
    m_notes.push_back(code);
    m_noteOverride = "";
}

// Pie and label are taken off their parents before the references go, as resetting those alone
// would leave both attached to the face.
void MilitaryCard::ClearNotes()
{
    m_notes.clear();
    if (m_pie) {
        m_pie->RemoveAllChildren();
        m_pie->RemoveFromParent();
    }
    m_pie.Reset();
    if (m_noteLabel) m_noteLabel->RemoveFromParent();
    m_noteLabel.Reset();
}

// 0 stands for no current player. It matches no event note, as those compare it with code - 8,
// which runs from 1 to 4.
int MilitaryCard::CurrentPlayerColour() const
{
    Player* current = GetFaceEnvironment().GetCurrentPlayer();
    return current ? static_cast<Duv::Player*>(current)->GetColorIndex() : 0;
}

// Joins the lines of the held codes in the order they were added, each followed by a space. A text
// from SetPieAndNote replaces all of it.
Vesk::String MilitaryCard::GetNoteText() const
{
    if (!m_noteOverride.IsEmpty()) return m_noteOverride;
    Vesk::String text;
    const bool current = HasNote(14) || HasNote(15);
    for (int code : m_notes) {
        const char* key = NoteKey(code);
        if (!key) continue;
        if (code == 0 && HasNote(16)) continue;
        // An event code gives a line only while 14 or 15 is held and the current player has its
        // colour: code 10 needs colour index 2.
        if (code >= 9 && code <= 12 && !(current && CurrentPlayerColour() == code - 8)) continue;
        Vesk::String line;
        if (code == 19) {
            CardTextSource* source = GetCardTextSource();
            // The two sides' colours as the text arguments.
            line = source ? source->GetString(kGameStrings, Vesk::String(key), CardTextSource::kNoNumber,
                                              Vesk::GetColorName(m_pactA) + " / " + Vesk::GetColorName(m_pactB))
                          : Vesk::String("");
        } else if (code == 24) {
            const MilitaryCardDefinition* card =
                GetCardDatabase() ? GetCardDatabase()->FindMilitaryCard("DEVELOPMENT_OF_PLANNING") : nullptr;
            line = TextWithText(kGameStrings, Vesk::String(key), card ? card->GetColoredName() : Vesk::String(""));
        } else {
            line = Text(kGameStrings, Vesk::String(key));
        }
        text += line;
        text += " ";
    }
    return text;
}

// The overlay is kept in m_parts under its name, so a repeated call with true finds it and fits it
// to the current face size instead of making another.
void MilitaryCard::ShowFrame(bool shown)
{
    PrepareFront();
    if (!shown) {
        if (Duv::Component* frame = FindLayer("overlay")) frame->RemoveFromParent();
        m_parts.erase("overlay");
        return;
    }
    Duv::Component* frame = FindLayer("overlay");
    if (frame) {
        frame->SetPosition(0, 0);
        frame->SetSize(GetWidth(), GetHeight());
    } else {
        Duv::Area* made = MakeImage("overlay", "common/frames/beige_middle.png", GetWidth(), GetHeight());
        made->SetAlpha(153);
        Put("overlay", made);
        frame = made;
    }
    frame->RemoveFromParent();
    AddToFrontAt(frame, 0, 0);
}

int MilitaryCard::TablePrefixColourCode(int code) const { return code - 4; }

// Returns true when the card holds the code, even if no icon was drawn, so BuildPie counts the
// children instead. Each held code sets the overlay afresh, and the last one handled decides
// whether it stays.
bool MilitaryCard::AddPieIcon(int code, int row)
{
    if (!HasNote(code)) return false;
    Vesk::String folder("Cards/icons/"), name;
    bool frame = true, icon = true;
    if (code == 0 || code == 20) name = "discard";
    else if (code >= 1 && code <= 4) name = Vesk::String("hand_") + kColours[code - 1];
    else if (code >= 5 && code <= 8) {
        // The other notes choose the table icon, 13 before 18 before 21: with 18 and 6 held the
        // file is Cards/icons/tactics_blue.png.
        const char* prefix = HasNote(13) ? "tactics_common_" : HasNote(18) ? "tactics_" : HasNote(21) ? "aggression_bg_"
                                                                                                      : "board_";
        name = Vesk::String(prefix) + kColours[code - 5];
    } else if (code >= 9 && code <= 12) {
        frame = false;
        if (CurrentPlayerColour() == code - 8 && (HasNote(14) || HasNote(15))) {
            static const char* const kEvent[] = {"r_1-1", "b_1-1", "g_1-1", "y_1-1"};
            folder = "GameScene/pie/";
            name = kEvent[code - 9];
        } else {
            icon = false;
        }
    } else if (code == 13) name = "tactics_common", frame = false;
    else if (code == 16) name = "event_past";
    else if (code == 19) name = "pact";
    else if (code == 21) icon = false;
    else if (code == 24) name = "dev_of_planning";
    else if (code == 14) name = "event_current", frame = false;
    else if (code == 15) name = "event_future", frame = false;
    else if (code == 17) icon = false, frame = false;
    else icon = false, frame = false;
    ShowFrame(frame);
    if (!icon) return true;
    Vesk::RefPtr<Duv::Area> image;
    if (code >= 9 && code <= 12) {
        image = MakeImage("pie_icon", "GameScene/pie/bg.png", 140, 140);
        image->AddChildAt(MakeImage("colour", (folder + name + ".png").CStr(), 140, 140), 0, 0);
    } else if (code == 19) {
        image = MakePactIcon();
        if (!image) return true;
    } else {
        image = MakeImage("pie_icon", (folder + name + ".png").CStr(), 140, 140);
    }
    image->SetSize(140, 140);
    // Rows are 140 high and the pie grows with them: row 2 sits at 280 and makes the pie 420 high.
    // PlaceNoteAndPie relies on this size.
    m_pie->AddChildAt(image, 0, float(row) * 140);
    m_pie->SetSize(140, float(row + 1) * 140);
    return true;
}

// Rebuilds the pie in up to three steps. Without a table note, 16 is tried alone; then, unless 16
// is held, 0, 20, 21 and 24. Only if no icon came of these do hands, pact, events and tables
// follow.
void MilitaryCard::BuildPie(bool showNote)
{
    PrepareFront();
    if (m_pie) {
        m_pie->RemoveAllChildren();
        m_pie->RemoveFromParent();
    }
    m_pie = MakePanel("pie", 0, 0);
    int row = 0;
    // Moves on a row only when an icon was really added, so codes without one leave no gap.
    auto drawn = [&](int code) {
        const size_t before = m_pie->GetChildCount();
        AddPieIcon(code, row);
        if (m_pie->GetChildCount() > before) {
            ++row;
            return true;
        }
        return false;
    };
    bool done = false;
    if (!AnyOf(m_notes, {5, 6, 7, 8})) done = drawn(16);
    if (!done && !HasNote(16)) {
        bool any = false;
        // The call stands first in the expression, so each code is tried even after one has drawn.
        for (int code : {0, 20, 21, 24}) any = drawn(code) || any;
        done = any;
    }
    if (!done) {
        for (int code : {3, 4, 1, 2, 19, 11, 12, 9, 10}) drawn(code);
        const size_t before = m_pie->GetChildCount();
        // The table icons share the cell of 13, so the row stays put until they are drawn: 13, 5
        // and 7 fill one cell, while 5 and 7 without 13 take two.
        AddPieIcon(13, row);
        if (m_pie->GetChildCount() > before) {
            // The tables draw over the common-tactics cell.
            for (int code : {7, 8, 5, 6}) AddPieIcon(code, row);
            ++row;
        } else {
            for (int code : {7, 8, 5}) drawn(code);
            drawn(6);
        }
    }
    SetFacing(Duv::kFacingUp);
    HideNoteAndPie();
    PlaceNoteAndPie(true, showNote);
}

// In the small form the pie lies on the card and no label is created, though an existing one is
// still refreshed. In the large form both go below the lower edge. A tactic without a pie lays out
// its tokens instead.
void MilitaryCard::PlaceNoteAndPie(bool onFront, bool showNote)
{
    Duv::Component* target = onFront ? static_cast<Duv::Component*>(GetFrontPart())
                                     : static_cast<Duv::Component*>(GetBackPart());
    if (m_noteLabel) {
        m_noteLabel->RemoveFromParent();
        m_noteLabel->SetText(GetNoteText().CStr());
        m_noteLabel->SetFontSize(18);
        if (showNote) target->AddChild(m_noteLabel);
    }
    if (m_pie) {
        m_pie->RemoveFromParent();
        const float w = GetWidth(), h = GetHeight();
        m_pie->SetByCenter(true);
        if (m_small) {
            m_pie->SetScale(1, 1);
            target->AddChildAt(m_pie, 0.75f * w, h / 3);
            return;
        }
        m_pie->SetScale(0.7f, 0.7f);
        const float pw = m_pie->GetWidth(), ph = m_pie->GetHeight();
        // The offset is half the scaled size, so the pie's left edge meets the card's and its top
        // the card's bottom. One icon of 140 is drawn 98 wide around (49, h + 49), and the note
        // starts at x 98.
        target->AddChildAt(m_pie, 0.35f * pw, h + 0.35f * ph);
        if (showNote) {
            if (!m_noteLabel) {
                m_noteLabel = MakeLabel("note", kFaceSmallNote);
                m_noteLabel->SetFontSize(15);
            }
            m_noteLabel->RemoveFromParent();
            m_noteLabel->SetText(GetNoteText().CStr());
            m_noteLabel->SetFontSize(18);
            m_noteLabel->SetByCenter(false);
            m_noteLabel->SetSize(w - 0.7f * pw - 60 * m_faceScale, 0.7f * ph);
            m_noteLabel->SetHAlign(1);
            target->AddChildAt(m_noteLabel, 0.7f * pw, h);
        }
    } else if (m_definition && m_definition->IsTactic()) {
        LayoutTokens();
    }
}

// Moves the existing pie to the side now showing and renews the note text. New icons after a
// change of notes need BuildPie.
void MilitaryCard::RefreshNotes(bool showNote)
{
    HideNoteAndPie();
    PlaceNoteAndPie(GetFacing() == Duv::kFacingUp, showNote);
}

void MilitaryCard::HideNoteAndPie()
{
    if (m_pie) m_pie->RemoveFromParent();
    if (m_noteLabel) m_noteLabel->RemoveFromParent();
}

// Takes a ready pie and text in place of those built from the codes; PlaceNoteAndPie or
// RefreshNotes must then attach them. The pie must not be the one already held, which is emptied
// first. An empty note lets GetNoteText use the codes.
void MilitaryCard::SetPieAndNote(Duv::Area* pie, const Vesk::String& note)
{
    if (m_noteLabel) m_noteLabel->RemoveFromParent();
    if (m_pie) {
        m_pie->RemoveAllChildren();
        m_pie->RemoveFromParent();
    }
    m_noteLabel.Reset();
    m_pie = pie;
    m_noteOverride = note;
}

}  // namespace Zov
