// The events tab of the card list: the future events, the current events
// and the past events in rows with arrows between them, the older past
// events below. A card the local player cannot know lies face down with a
// pie of how many of that age's events each other player knows; the card
// he knows shows its face. With IRMESTA_OF_TULM's ability the next event
// is shown large.
#include <algorithm>

#include "engine/core/MissingNames.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/session/SessionPlayers.h"
#include "framework/ui/core/Area.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/session/session/GameSession.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr float kPieSize = 140;

Duv::Area* PieImage(const Vesk::String& name)
{
    auto* area = new Duv::Area(name.CStr(), Duv::kBackgroundImage);
    // Named after its picture: the layers say whose share they show.
    area->SetName(name.CStr());
    area->SetSize(kPieSize, kPieSize);
    SetLayers(area, 7);
    return area;
}

// The first player event mark (9 - 12) of the face, or -1.
int FirstEventMark(const MilitaryCard& face)
{
    // When a face carries several of these marks, the first in note order decides.
    for (int code : face.GetNotes())
        if (code >= 9 && code <= 12) return code;
    return -1;
}

// The file of the slice a later player's layer leaves visible: d of k.
Vesk::String SliceFile(int k, int d)
{
    auto plain = [&] { return Vesk::String::Format("%d-%d.png", d, k); };
    switch (k) {
        case 2: case 3: case 5: return plain();
        case 4: return d == 2 ? Vesk::String("1-2.png") : (d == 1 || d == 3) ? plain() : Vesk::String("");
        case 6:
            switch (d) {
                case 1: case 5: return plain();
                case 2: return Vesk::String("1-3.png");
                case 3: return Vesk::String("1-2.png");
                case 4: return Vesk::String("2-3.png");
                default: return Vesk::String("");
            }
        default: return Vesk::String("");
    }
}

}  // namespace

Vesk::String CardListScene::TextWith(const char* table, const char* key, const Vesk::TextArgs& args) const
{
    Duv::Game* game = Duv::Game::Get();
    return Vesk::TextOrKey(game ? game->GetStringTable(table).Get() : nullptr, key, args);
}

Vesk::String CardListScene::GetPieImagePrefix(int mark)
{
    static const char* const kPrefixes[] = {"r_", "b_", "g_", "y_"};
    // Mark 10, for example, takes index 1 and gives GameScene/pie/b_; a mark outside 9 to 12 gives
    // the folder without a colour prefix.
    if (mark >= 9 && mark <= 12) return Vesk::String("GameScene/pie/") + kPrefixes[mark - 9];
    return Vesk::String("GameScene/pie/");
}

// Makes a small face one fifteenth of the content's width: at a width of 1500 a face is 100 wide,
// whatever kFaceWidth is.
float CardListScene::EventScale() const { return GetOverlayContent()->GetWidth() / 15 / kFaceWidth; }

// Stacks one layer per knowing player: the first gets the full disc, and a later one the part that
// the players before him have not used, k - w of k. With k = 6 and shares of 2, 1 and 3 the layers
// are 1-1.png, 2-3.png and 1-2.png, which leaves 2/6, 1/6 and 3/6 visible. An age of 0 or less has
// no pie.
Vesk::RefPtr<Duv::Area> CardListScene::BuildKnowledgePie(int age)
{
    if (age <= 0) return nullptr;
    Vesk::RefPtr<Duv::Area> disc(PieImage("GameScene/pie/bg.png"));
    // Replaces the picture name that PieImage gave, so that this disc has the same name as the
    // one-colour disc made in LayoutEventRow.
    disc->SetName("knowledgePie");
    Player* local = m_session->GetLocalGamePlayer();
    const int own = GetPlayerMark(local, 2);
    auto countOf = [&](auto&& carries) {
        int n = 0;
        // Future events are left out: the shares cover the current and past events of this age.
        for (const MilitaryFaces* list : {&m_currentEvents, &m_pastEvents})
            for (const auto& face : *list)
                if (face->GetAge() == age && carries(*face)) ++n;
        return n;
    };
    // The whole is the number of player events that the local player did not place himself;
    // without a mark of his own (negative) every face with an event note counts.
    const int k = countOf([&](const MilitaryCard& f) { return f.HasEventNote() && !(own >= 0 && f.HasNote(own)); });
    int w = 0;
    bool first = true;
    for (Player* q : m_session->GetSeatedPlayers()) {
        if (q == local) continue;
        const int mark = GetPlayerMark(q, 2);
        const int m = mark < 0 ? 0 : countOf([&](const MilitaryCard& f) { return f.HasNote(mark); });
        // A player without events of this age adds no layer and does not use up the full disc of
        // the first one.
        if (m <= 0) continue;
        Vesk::String file = first ? Vesk::String("1-1.png") : SliceFile(k, k - w);
        // A share the pictures do not cover leaves its layer empty.
        Duv::Area* layer = file.IsEmpty() ? new Duv::Area(Duv::kBackgroundNone) : PieImage(GetPieImagePrefix(mark) + file);
        if (file.IsEmpty()) layer->SetName("emptyShare");
        layer->SetSize(kPieSize, kPieSize);
        disc->AddChildAt(layer, 0, 0);
        first = false;
        // Added even when the layer was left empty, so that the shares after it keep their size.
        w += m;
    }
    return disc;
}

// Applies the same test to the same lists as BuildKnowledgePie, so the text names the players who
// have a share in the pie.
Vesk::String CardListScene::GetKnownByNote(int age)
{
    if (age <= 0) return Vesk::String("");
    Player* local = m_session->GetLocalGamePlayer();
    std::vector<Player*> knowing;
    for (Player* q : m_session->GetSeatedPlayers()) {
        if (q == local) continue;
        const int mark = GetPlayerMark(q, 2);
        bool knows = false;
        // A negative mark means the player has none, and is tested before it is looked up on the
        // face.
        for (const MilitaryFaces* list : {&m_currentEvents, &m_pastEvents})
            for (const auto& face : *list) knows = knows || (face->GetAge() == age && mark >= 0 && face->HasNote(mark));
        if (knows) knowing.push_back(q);
    }
    if (knowing.empty()) return Vesk::String("");
    Vesk::TextArgs args;
    // One player and several players use different texts: the first takes the player as p[0], the
    // second the whole list in vecP.
    if (knowing.size() == 1) {
        args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(knowing.front()));
        return DarkenPlayerColors(TextWith("gameStrings", "note-by-player", args));
    }
    for (Player* q : knowing) args.vecP.items.push_back(Vesk::TextPlayer(static_cast<Vesk::Player*>(q)));
    return DarkenPlayerColors(TextWith("gameStrings", "note-by-players", args));
}

// Rebuilds the tab from scratch: the old faces, pies and arrows are taken out, the cards are
// loaded and marked, then the rows are laid out from the marked lists and the large event comes
// last.
void CardListScene::ShowEventsView()
{
    TakeAllFacesOut();
    DropCivilFacesExcept(-1);
    if (m_tutorialHint) m_tutorialHint->SetVisible(false);
    // Military cards exist here for ages 0 to 3, so a session age of 4 still loads just those
    // four.
    const int age = std::clamp(m_session->GetAge(), 0, 3);
    for (int a = 0; a <= age; ++a) LoadMilitaryCards(a);
    m_shownCivil.clear();
    m_shownMilitary.clear();
    // Follows the loading, so that the faces just loaded are marked as well.
    MarkMilitaryCards();
    if (m_eyeButton) m_eyeButton->SetVisible(false);
    // Entries can be null, because a card without a pie still gets its place in the list.
    for (const auto& pie : m_pies)
        if (pie) pie->RemoveFromParent();
    m_pies.clear();
    m_notes.clear();
    m_planningShown.clear();

    const float s = EventScale(), cell = kFaceWidth * s, top = StripBottom() + 100;
    float rowFactor = 1;
    Duv::Area* window = GetOverlayContent();
    for (auto& arrow : m_arrows)
        if (arrow) arrow->RemoveFromParent();
    if (m_sessionPastEvents.empty()) {
        // Columns are counted in cells, with one left free for each arrow. With 3 future and 2
        // current events and cells of 100, the future cards are centred at 110 to 310, the first
        // arrow is at 410, the current cards at 510 and 610, the second arrow at 710 and the past
        // cards start at 810.
        const float future = float(m_futureEvents.size()), current = float(m_currentEvents.size());
        LayoutEventRow(m_futureEvents, 0, 0, true, true);
        // Makes an arrow one cell wide; the second arrow uses the same scale.
        const float arrowScale = cell / m_arrows[0]->GetWidth();
        m_arrows[0]->SetScale(arrowScale, arrowScale);
        window->AddChildAt(m_arrows[0], (future + 1) * cell + 10, top + cell / 2);
        m_arrows[0]->SetVisible(true);
        LayoutEventRow(m_currentEvents, (future + 1) * cell, 0, true, true);
        m_arrows[1]->SetScale(arrowScale, arrowScale);
        window->AddChildAt(m_arrows[1], (future + current + 2) * cell + 10, top + cell / 2);
        m_arrows[1]->SetVisible(true);
        LayoutEventRow(m_pastEvents, (future + current + 2) * cell, 0, true, false);
    } else {
        // The game has ended: its final events stand in place of the rows.
        for (auto& arrow : m_arrows) arrow->SetVisible(false);
        LayoutEventRow(m_sessionPastEvents, 0, 2 * kFaceHeight * s, false, false);
        // Moves the older events from 2 to 3.2 face heights down, clear of the final events, which
        // are placed at 2.
        rowFactor = 1.6f;
    }
    LayoutEventRow(m_olderPastEvents, 0, 2 * kFaceHeight * s * rowFactor, false, true);
    ShowTopEvent();
}

// Places the faces from left to right, starting with the last of the list. x0 and y0 shift the
// whole row; wrapping allows further rows, and withNotes adds a pie and a note text for each face.
// Faces are reused between views, so position, scale and visibility are set anew here.
void CardListScene::LayoutEventRow(const MilitaryFaces& faces, float x0, float y0, bool withNotes, bool wrapping)
{
    Duv::Area* window = GetOverlayContent();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    const float s = EventScale(), top = StripBottom() + 100;
    // Four players give rows of six cards.
    const int n = int(m_session->GetPlayers().size()) + 2;
    Player* local = m_session->GetLocalGamePlayer();
    const int own = GetPlayerMark(local, 2);
    int c = 1, r = 1;
    float xb = 0;
    const float pixelsPerUnit = s * GetFaceEnvironment().GetPixelsPerUnitY();
    for (auto it = faces.rbegin(); it != faces.rend(); ++it) {
        MilitaryCard* face = it->Get();
        face->SetPictureShownAt(pixelsPerUnit);
        face->ShowSmall();
        face->HideNoteAndPie();
        if (face->HasNote(kMarkPlayedAsEvent)) face->SetPortraitFlag(true);
        const float x = float(c) * kFaceWidth * s + 10 + xb + x0;
        const float y = top - kFaceHeight * s / 2 + y0 + float(r) * kFaceHeight * s;
        // The three cards a past DEVELOPMENT_OF_PLANNING showed lie over it.
        if (face->HasNote(kMarkPastEvent) && face->GetIdentifier() == "DEVELOPMENT_OF_PLANNING") {
            // The planning cards are placed at falling distances from the event: 0.3, 0.2 and 0.1
            // of a face height where rows wrap, and 1.5, 1.0 and 0.5 where they do not.
            float d = wrapping ? 0.3f * kFaceHeight * s : 1.5f * kFaceHeight * s;
            const float step = wrapping ? 0.1f * kFaceHeight * s : 0.5f * kFaceHeight * s;
            for (const auto& shown : m_militaryPool) {
                if (!shown->HasNote(kMarkPlanning)) continue;
                shown->SetPictureShownAt(pixelsPerUnit);
                shown->ShowSmall();
                shown->SetVisible(true);
                shown->SetByCenter(true);
                shown->SetScale(s, s);
                shown->SetPosition(x, y + d);
                shown->AcceptGesture(Vesk::kTapGestureEvent);
                SetLayers(shown, 7);
                shown->RemoveFromParent();
                window->AddChild(shown);
                m_planningShown.push_back(shown.Get());
                d -= step;
            }
        }
        face->SetVisible(true);
        face->SetByCenter(true);
        face->SetPosition(x, y);
        face->SetScale(s, s);
        face->AcceptGesture(Vesk::kTapGestureEvent);
        ++c;
        // With n = 6 the seventh card starts the second row.
        if (wrapping && c > n) {
            c = 1;
            ++r;
            const float next = top - kFaceHeight * s / 2 + y0 + kFaceHeight * float(r) * s;
            // next is the centre of the coming row. If it lies within 100 of the window's bottom
            // edge, the layout goes back to the first row and continues in a block to the right, n
            // cells and 50 further on.
            if (next > window->GetHeight() - 100) {
                r = 1;
                xb = float(n) * kFaceWidth * s + 50;
            }
        }

        // What the local player may know: his own events and the past ones; a card shown to him.
        Vesk::String focus;
        // A local player without a mark, -1, sees the cards of this row face down, even past ones,
        // unless they are marked as known. A face not turned down here keeps the facing it came
        // with.
        if (own != -1 && (face->HasNote(own) || face->HasNote(kMarkPastEvent))) {
            focus = face->GetTooltip();
        } else {
            face->SetFacing(Duv::kFacingDown);
            focus = Text("tooltips", "tooltip_unknown_event");
        }
        // Has to follow the test above, which may just have turned the same card face down.
        if (face->HasNote(kMarkKnown)) face->SetFacing(Duv::kFacingUp);
        SetLayers(face, 7);
        // Taking the face out and adding it again makes it the window's last child, in the order
        // of this layout.
        face->RemoveFromParent();
        window->AddChild(face);
        if (hotkeys) {
            hotkeys->AddHotkeyComponent(face, this);
            hotkeys->AddFocusTarget(focus, face, this, kFocusDelayMs);
        }

        if (withNotes) {
            // The note remains a full stop when neither branch below finds a text for the card.
            Vesk::String note(".");
            Vesk::RefPtr<Duv::Area> pie;
            // An event that is neither the local player's own, nor a future one, nor shown to him
            // gets the shared pie, which tells how many events of its age others know but not who
            // placed this one.
            if (!(own >= 0 && face->HasNote(own)) && !face->HasNote(kMarkFutureEvent) && !face->HasNote(kMarkKnown)) {
                pie = BuildKnowledgePie(face->GetAge());
                // For the remaining cards the player's mark may be shown, so the disc is filled
                // with that single colour. A card without such a mark gets no pie.
                note = GetKnownByNote(face->GetAge());
            } else if (const int first = FirstEventMark(*face); first >= 0) {
                pie = PieImage("GameScene/pie/bg.png");
                pie->SetName("knowledgePie");
                pie->AddChildAt(PieImage(GetPieImagePrefix(first) + "1-1.png"), 0, 0);
                Vesk::TextArgs args;
                if (face->HasNote(kMarkKnown)) {
                    if (Player* p = FindPlayerForMark(first)) {
                        args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(p));
                        note = TextWith("gameStrings", "note-by-player-known-belvamor", args);
                    }
                } else {
                    for (Player* q : m_session->GetSeatedPlayers()) {
                        const int mark = GetPlayerMark(q, 2);
                        if (mark < 0 || !face->HasNote(mark)) continue;
                        args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(q));
                        note = TextWith("gameStrings", "note-by-player", args);
                    }
                }
            }
            if (pie) {
                const float shownWidth = face->GetWidth() * s;
                // The pie becomes half as wide as the shown face: for a face 100 wide the scale is
                // 50 / 140, about 0.36.
                const float ps = shownWidth / 2 / kPieSize;
                pie->SetByCenter(true);
                pie->SetScale(ps, ps);
                // y is the face's centre, so this puts the pie's upper edge level with the face's
                // upper edge.
                pie->SetPosition(x, y - face->GetHeight() * s / 2 + kPieSize * ps / 2);
                SetLayers(pie, 7);
                window->AddChild(pie);
            }
            // Added even when the pie is null, so that entry i of the pies and of the notes
            // belongs to face i of m_shownMilitary. ShowEventsView keeps this true by laying out
            // the rows with notes before the older events.
            m_pies.push_back(pie);
            m_notes.push_back(DarkenPlayerColors(note));
        }
        m_shownMilitary.push_back(face);
    }
}

void CardListScene::ShowTopEvent()
{
    Player* local = m_session->GetLocalGamePlayer();
    PlayerImage* image = local ? local->GetImage() : nullptr;
    TableModel* table = m_session->GetTable();
    CardInstance* top = table ? table->GetEventBoard().GetTopEvent() : nullptr;
    // Needs the leader in the local player's image and a top event with a military definition.
    // Otherwise the face and label are hidden but kept, ready for the next call.
    if (!image || !image->HasLeader(CardKey::IRMESTA_OF_TULM) || !top || !top->GetMilitary()) {
        if (m_topEventFace) m_topEventFace->SetVisible(false);
        if (m_topEventLabel) m_topEventLabel->SetVisible(false);
        return;
    }
    Duv::Area* window = GetOverlayContent();
    // The large face is kept while the top event has the same definition, and is built anew once
    // that changes.
    if (!m_topEventFace || m_topEventFace->GetDefinition() != top->GetMilitary()) {
        if (m_topEventFace) m_topEventFace->RemoveFromParent();
        m_topEventFace = new MilitaryCard(top->GetMilitary());
        m_topEventFace->SetName("topEvent");
        m_topEventFace->ShowLarge();
        const float ratio = window->GetHeight() / 1536.0f;
        // The smaller scale applies below a window height of about 1367, which is 0.89 * 1536.
        const float scale = ratio < 0.89f ? 1.07f : 1.3f;
        m_topEventFace->SetScale(scale, scale);
        m_topEventFace->SetFacing(Duv::kFacingUp);
        m_topEventFace->SetByCenter(false);
        SetLayers(m_topEventFace, 7);
    }
    // Position and label need the size as shown, so the face's own size is multiplied by its
    // scale.
    const float w = m_topEventFace->GetWidth() * m_topEventFace->GetScaleX();
    const float h = m_topEventFace->GetHeight() * m_topEventFace->GetScaleY();
    // Leaves 50 free at the right and at the bottom; this relies on the face being placed by its
    // corner, not its centre.
    const float x = window->GetWidth() - w - 50, y = window->GetHeight() - h - 50;
    m_topEventFace->SetPosition(x, y);
    // Added again after the rows, so that the large event comes behind them in the window's list
    // of children.
    m_topEventFace->RemoveFromParent();
    window->AddChild(m_topEventFace);
    if (!m_topEventLabel) {
        m_topEventLabel = new Label(Text("gameStrings", "ab-leader-irmesta").CStr(), x, y - 150, kStyleBasic, w, 150);
        m_topEventLabel->SetName("topEventLabel");
        m_topEventLabel->SetHAlign(Duv::BMLabel::kAlignCentre);
        m_topEventLabel->SetShrinkToFit(true);
        SetLayers(m_topEventLabel, 7);
    }
    // The label is 150 high, so its lower edge meets the top of the face. It is built once and
    // moved here on later calls, since a new face or window size changes x and y.
    m_topEventLabel->SetPosition(x, y - 150);
    m_topEventLabel->RemoveFromParent();
    window->AddChild(m_topEventLabel);
    // An earlier call may have hidden both, so they are shown again even when nothing was rebuilt.
    m_topEventFace->SetVisible(true);
    m_topEventLabel->SetVisible(true);
}

}  // namespace Zov
