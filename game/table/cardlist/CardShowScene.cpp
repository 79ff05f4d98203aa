/*
 * Shows a row of large card faces on a horizontally scrolling strip, opened at a selected face.
 * SetCivilCards or SetMilitaryCards stores the faces, SetEventNotes adds the events' extras, and
 * ShowCivilCards or ShowMilitaryCards then lays the row out from left to right. The layout records
 * the selected face's x and the row's end, from which ScrollToSelected sizes and moves the canvas.
 * The faces are shared by reference rather than copied, so size, flags and notes set here stay on
 * them: closing turns them small again, and ReleaseFaces drops the references.
 */
#include "game/table/cardlist/CardShowScene.h"

#include <algorithm>

#include "engine/core/MissingNames.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/widgets/Label.h"

namespace Zov {

const char kCardShowSceneTypeName[] = "CardShowScene";

namespace {

constexpr float kTitleHeight = 50;

}  // namespace

CardShowScene::CardShowScene(CardListScene& owner) : BaseScene(&owner), m_owner(&owner) {}

CardShowScene::~CardShowScene()
{
    // ShowOverlayWindow registers the close button under this scene, so the entry has to go before
    // the scene does.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) hotkeys->RemoveScene(this);
}

// An age outside 0 to 3 falls back to "A"; age 2 gives "II".
Vesk::String CardShowScene::AgeNumeral(int age)
{
    static const char* const kNumerals[] = {"A", "I", "II", "III"};
    return Vesk::String(age >= 0 && age <= 3 ? kNumerals[age] : "A");
}

Vesk::String CardShowScene::Text(const char* key) const
{
    Duv::Game* game = Duv::Game::Get();
    return Vesk::TextOrKey(game ? game->GetStringTable("gameStrings").Get() : nullptr, key);
}

Vesk::String CardShowScene::TextWithNumeral(const char* key) const
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    // Without the table, or without the key in it, Text() supplies the fallback and no numeral is
    // inserted.
    if (!strings || strings->texts.count(Vesk::String(key)) == 0) return Text(key);
    return strings->GetString(Vesk::String(key), AgeNumeral(m_age));
}

// Chosen so that kLargeHeight scaled is three tenths of the window's height: in a window 1000 high
// it comes to 300. Without a window the scale is 1.
float CardShowScene::GetStripScale() const
{
    const Duv::Area* window = GetOverlayContent();
    return window ? window->GetHeight() * 3 / 5 / kLargeHeight / 2 : 1.0f;
}

void CardShowScene::Build()
{
    BaseScene::Build();
    FitOverlayWindowToScreen();
    Duv::Area* window = GetOverlayContent();
    if (!window) return;
    const float W = window->GetWidth(), H = window->GetHeight();
    PlaceCloseButtonTopRight();
    m_title = new Label(TextWithNumeral("list_of_civil").CStr(), W / 2, 10, kStyleBasic, W * 3 / 4, kTitleHeight);
    m_title->SetName("cardShowTitle");
    m_title->SetHAlign(Duv::BMLabel::kAlignCentre);
    m_title->SetByCenter(true);
    m_title->SetPosition(W / 2, kTitleHeight / 2 + 10);
    SetLayers(m_title, 7);
    window->AddChild(m_title);

    // The title takes y 10 to 60 and the strip the rest, with 5 units free above and below: for H
    // = 768 it is 698 high, centred at 414, and so runs from 65 to 763.
    const float stripHeight = H - kTitleHeight - 20;
    m_strip = new Duv::UIScrollArea(0, 0, W - 50, stripHeight);
    m_strip->SetName("cardShowStrip");
    m_strip->EnableHorizontalScroll(true);
    m_strip->EnableVerticalScroll(false);
    m_strip->SetByCenter(true);
    m_strip->SetPosition(W / 2, (kTitleHeight + 10 + H) / 2);
    m_strip->SetCanvasSize(W - 50, stripHeight);
    SetLayers(m_strip, 7);
    window->AddChild(m_strip);
}

void CardShowScene::SetCivilCards(CivilCard* selected, const CivilFaces& faces)
{
    m_selectedCivil = selected;
    m_civil = faces;
    m_selectedMilitary.Reset();
    m_military.clear();
}

// Only one kind of card is held at a time. The event extras are reset here too, so SetEventNotes
// must come after this call, not before it.
void CardShowScene::SetMilitaryCards(MilitaryCard* selected, const MilitaryFaces& faces)
{
    m_selectedMilitary = selected;
    m_military = faces;
    m_selectedCivil.Reset();
    m_civil.clear();
    m_pies.clear();
    m_notes.clear();
    m_pastCount = 0;
}

// Both lists run parallel to the military faces by index, and pies must reach at least as far as
// notes. Only the first pastCount past events outside age 0 get a note.
void CardShowScene::SetEventNotes(const std::vector<Vesk::RefPtr<Duv::Area>>& pies, int pastCount,
                                  const std::vector<Vesk::String>& notes)
{
    m_pies = pies;
    m_pastCount = pastCount;
    m_notes = notes;
}

void CardShowScene::ClearStrip()
{
    if (!m_strip) return;
    m_strip->ClearCanvas();
    m_strip->SetCanvasPosition(0, 0);
}

// A component has one parent, so the face leaves its present one first. Callers must have checked
// m_strip. The top at e / 2 centres a height of e on a canvas 2e high.
void CardShowScene::PlaceOnStrip(Duv::Component* face, float x)
{
    const float d = GetStripScale(), e = kLargeHeight * d;
    face->RemoveFromParent();
    face->SetByCenter(false);
    face->SetScale(d, d);
    face->SetPosition(x, e / 2);
    face->SetVisible(true);
    face->AcceptGesture(Vesk::kTapGestureEvent);
    SetLayers(face, 7);
    m_strip->AddChild(face);
}

void CardShowScene::ScrollToSelected()
{
    const float e = kLargeHeight * GetStripScale();
    // m_canvasHeight holds the row's end in x and serves here as the canvas width. The canvas is
    // never smaller than the strip itself.
    m_strip->SetCanvasSize(std::max(m_canvasHeight, m_strip->GetWidth()), std::max(e * 2, m_strip->GetHeight()));
    // The offset brings m_selectedX to the middle of the strip: at a width of 1000 and an x of 700
    // it is -200.
    m_strip->ScrollTo(m_strip->GetWidth() / 2 - m_selectedX, 0, 0.01f, 0);
}

void CardShowScene::BuildIcons(MilitaryCard& face)
{
    // Building the icons turns a face up: a hidden event keeps its back and shows none.
    const int32_t facing = face.GetFacing();
    if (!m_owner->IsHiddenFromLocal(face)) face.BuildPie(true);
    face.SetFacing(facing);
    if (facing == Duv::kFacingDown) face.HideNoteAndPie();
}

void CardShowScene::ShowCivilCards()
{
    // Build makes the title before the strip, so a strip implies a title.
    if (!m_strip) return;
    m_title->SetText(TextWithNumeral("list_of_civil").CStr());
    ClearStrip();
    const float d = GetStripScale(), g = CardListScene::kFaceWidth * d;
    // The row starts one face width in, and this x stands if the selected face is not met. With g
    // = 200, three faces lie at 200, 402 and 604, and the row ends at 806.
    float x = g;
    m_selectedX = x;
    for (const Vesk::RefPtr<CivilCard>& face : m_civil) {
        // Faces of other ages take up no slot. The military row has no such filter and shows all
        // it was given.
        if (face->GetDefinition()->GetAge() != m_age) continue;
        face->SetShowNoteWhenSmall(true);
        face->ShowLarge();
        PlaceOnStrip(face, x);
        if (face == m_selectedCivil) m_selectedX = x;
        x += g + 2;
    }
    m_canvasHeight = x;
    ScrollToSelected();
}

void CardShowScene::ShowMilitaryCards(bool eventsMode)
{
    if (!m_strip) return;
    m_title->SetText(eventsMode ? Text("event_decks").CStr() : TextWithNumeral("list_of_military").CStr());
    ClearStrip();
    const float d = GetStripScale(), g = CardListScene::kFaceWidth * d, e = kLargeHeight * d;
    float x = g;
    m_selectedX = x;
    // Both count along the row, so the order of the faces matters. For two future, two current and
    // two past events, arrows go before the third and the fifth face.
    int arrows = 0, past = 0;
    const float pixelsPerUnit = d * GetFaceEnvironment().GetPixelsPerUnitY();
    for (size_t i = 0; i < m_military.size(); ++i) {
        MilitaryCard* face = m_military[i].Get();
        const bool current = face->HasNote(CardListScene::kMarkCurrentEvent);
        const bool future = face->HasNote(CardListScene::kMarkFutureEvent);
        const bool pastEvent = face->HasNote(CardListScene::kMarkPastEvent);
        // Set on every pass, also to false, because a face keeps the flag from an earlier showing
        // in the other mode.
        face->SetPortraitFlag(eventsMode && face->HasNote(CardListScene::kMarkPlayedAsEvent) && !pastEvent);
        // Larger here than in the list: its picture is decoded at this size.
        face->SetPictureShownAt(pixelsPerUnit);
        face->ShowLarge();
        if (eventsMode) {
            // Past events beyond m_pastCount get icons instead of a note: with a count of 2, the
            // third one outside age 0 does. Current, future and counted past events of age 0 get
            // neither.
            if (!current && !future && (!pastEvent || past >= m_pastCount)) {
                BuildIcons(*face);
            } else if (face->GetAge() != 0) {
                Vesk::String note(" ");
                note += Text(current ? "note-current-event-played" : future ? "note-future-event-played"
                                                                            : "note-past-event-played");
                if (pastEvent) ++past;
                if (i < m_notes.size()) {
                    note += m_notes[i];
                    face->SetPieAndNote(m_pies[i].Get(), note);
                    face->RefreshNotes(true);
                } else {
                    face->SetPieAndNote(nullptr, note);
                }
            }
            // Arrows before the first current event and before the first two past events.
            if ((arrows == 0 && current) || (pastEvent && arrows < 2)) {
                auto* arrow = new Duv::Area("GameScene/arrow_events.png", Duv::kBackgroundImage);
                arrow->SetName("eventsArrow");
                arrow->SetSize(120, 69);
                // Scaled to the width of one face, the arrow fills a slot of its own, and x moves
                // on before the face is placed. Its centre at e is the faces' middle line.
                const float scale = g / 120;
                arrow->SetScale(scale, scale);
                arrow->SetByCenter(true);
                arrow->SetPosition(x + g / 2, e);
                SetLayers(arrow, 7);
                m_strip->AddChild(arrow);
                ++arrows;
                x += g + 2;
            }
        } else {
            BuildIcons(*face);
        }
        PlaceOnStrip(face, x);
        x += g + 2;
        if (face == m_selectedMilitary.Get()) m_selectedX = x;
    }
    m_canvasHeight = x;
    ScrollToSelected();
}

void CardShowScene::ReleaseFaces()
{
    // The strip holds the faces as children, so emptying the lists alone would not let them go.
    ClearStrip();
    m_selectedCivil.Reset();
    m_selectedMilitary.Reset();
    m_civil.clear();
    m_military.clear();
    m_pies.clear();
    m_notes.clear();
}

void CardShowScene::ShowOverlayWindow(bool show)
{
    // The faces leave the strip before they shrink. The lists are kept, so the same cards can be
    // laid out again without being set anew.
    if (!show) {
        ClearStrip();
        for (const auto& face : m_civil) face->ShowSmall();
        for (const auto& face : m_military) face->ShowSmall();
    } else if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        if (GetCloseButton()) hotkeys->AddHotkeyComponent(GetCloseButton(), this);
    }
    BaseScene::ShowOverlayWindow(show);
}

bool CardShowScene::Update(float dtMs)
{
    // The list beneath is suspended while this shows: it is asked from here.
    if (IsOverlayShown() && m_owner->CloseIfHandedOver()) return true;
    return BaseScene::Update(dtMs);
}

bool CardShowScene::OnBackPressed()
{
    // Returns false while closed, leaving the press unhandled here.
    if (!IsOverlayShown()) return false;
    ShowOverlayWindow(false);
    return true;
}

}  // namespace Zov
