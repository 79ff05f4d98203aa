/*
 * Lets six board values be changed by hand and turns the pending changes into game events. A tap
 * comes in at OnEvent and goes through AdjustRow to Adjust, which tests the new change with Allows
 * before it is stored in m_deltas and the row's label is rewritten. The board itself is read here
 * and not written: Confirm posts one event for each change other than 0 and then clears it.
 * SetPlayer may come before or after Build, since Adjust skips a label that does not exist yet and
 * Build writes the rows again at its end.
 */
#include "game/table/dialogs/EditValues.h"

#include "engine/app/input/Gesture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/session/EventSession.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/TableEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

// The look of one row together with the letter its event carries.
struct RowLook {
    float y;
    // Goes into EventEditValues with the change, so it tells the receiver which value is meant.
    char kind;
    const char* icon;
    bool yellow;  // the yellow buttons, else the blue ones
};

// Indexed by the Row enum, so the entries have to keep its order: entry 3 is BlueTokens. The rows
// stand 150 apart, the height given to the labels and the buttons.
constexpr RowLook kRowLooks[EditValues::kRows] = {
    {50, 'c', "Cards/img/culture.png", true},
    {200, 's', "Cards/img/science.png", false},
    {350, 'y', "GameScene/TokenYellow.png", true},
    {500, 'b', "GameScene/TokenBlue.png", false},
    {650, 'w', "Cards/img/raise_population.png", true},
    {800, 'a', "GameScene/action_ball_civil.png", false},
};

// The events go out in this order.
constexpr EditValues::Row kSendOrder[] = {EditValues::Science,    EditValues::Culture,    EditValues::BlueTokens,
                                          EditValues::YellowTokens, EditValues::Population, EditValues::CivilActions};

// Takes the anchor into account: a label 300 wide at x 50 and scale 1 ends at 350 when placed by
// its corner, at 200 when 50 is its middle.
float RightEdge(const Duv::Component& c)
{
    const float w = c.GetWidth() * c.GetScaleX();
    return c.IsByCenter() ? c.GetX() + w / 2 : c.GetX() + w;
}

// The same for the upper side: y 50 and height 150 give 50 by the corner and -25 by the middle.
float TopEdge(const Duv::Component& c)
{
    return c.IsByCenter() ? c.GetY() - c.GetHeight() * c.GetScaleY() / 2 : c.GetY();
}

}  // namespace

EditValues::EditValues(Vesk::BaseScene* gameScene) : BaseScene(gameScene) {}

EditValues::~EditValues() = default;

void EditValues::Build()
{
    BaseScene::Build();
    SetOverlayWindowSize(1000, 1150);
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    // Without a game or a screen a design of 2048 x 1536 is assumed, which puts the window at
    // 1124, 868.
    const int W = screen ? int(screen->GetDesignWidth()) : 2048, H = screen ? int(screen->GetDesignHeight()) : 1536;
    SetOverlayWindowPosition(float(W / 2 + 100), float(H / 2 + 100));
    SetOverlayWindowCentered(true);
    Duv::Area* content = GetOverlayContent();
    if (!content) return;
    for (int r = 0; r < kRows; ++r) {
        const RowLook& look = kRowLooks[r];
        m_labels[r] = new Label("", 50, look.y, kStyleBasic, 300, 150);
        m_labels[r]->SetName(Vesk::String::Format("editValue%d", r).CStr());
        m_labels[r]->SetTapIgnored(true);
        content->AddChild(m_labels[r].Get());
        // The buttons are placed from the label's edges, so they line up whichever anchor its
        // style uses. A right edge at 350 puts minus at 500 and plus at 650.
        const float right = RightEdge(*m_labels[r]), top = TopEdge(*m_labels[r]);
        const char* colour = look.yellow ? "yellow" : "blue";
        m_minus[r] = new Button(Vesk::String::Format("common/%s_minus.png", colour).CStr(), "common/minus.png");
        m_plus[r] = new Button(Vesk::String::Format("common/%s_plus.png", colour).CStr(), "common/plus.png");
        for (auto* button : {m_minus[r].Get(), m_plus[r].Get()}) {
            button->SetSize(150, 150);
            button->AcceptGesture(Vesk::kTapGestureEvent);
            content->AddChild(button);
        }
        m_minus[r]->SetPosition(right + 150, top);
        m_plus[r]->SetPosition(right + 300, top);
    }
    m_ok = new ButtonRound("OK", 0);
    m_ok->SetName("editValuesOk");
    m_ok->SetByCenter(true);
    // Placed by its middle one button height above the lower edge, which leaves half a height free
    // beneath it.
    m_ok->SetPosition(content->GetWidth() / 2, content->GetHeight() - m_ok->GetHeight());
    m_ok->AcceptGesture(Vesk::kTapGestureEvent);
    content->AddChild(m_ok.Get());
    // A step of 0 changes nothing but writes each row's text for the first time.
    for (int r = 0; r < kRows; ++r) Adjust(Row(r), 0);
}

// The changes are cleared before the rows are written, so what was pending for one player can't be
// sent for the next.
void EditValues::SetPlayer(Player* player)
{
    m_player = player;
    m_deltas.fill(0);
    for (int r = 0; r < kRows; ++r) Adjust(Row(r), 0);
}

// Read from the board at each call and without the pending change; 0 when there is no player or
// board.
int32_t EditValues::CurrentValue(Row row) const
{
    const PlayerImage* board = m_player ? m_player->GetImage() : nullptr;
    if (!board) return 0;
    switch (row) {
        case Culture: return board->culture;
        case Science: return board->science;
        case YellowTokens: return board->yellowBank;
        case BlueTokens: return board->blueBank;
        case Population: return board->freeWorkers;
        case CivilActions: return board->GetCivilActions();
        default: return 0;
    }
}

// Judges the row's whole pending change, not the single step. Culture and science have no bound.
bool EditValues::Allows(Row row, int32_t d) const
{
    const PlayerImage* board = m_player ? m_player->GetImage() : nullptr;
    if (!board) return true;
    const int32_t v = CurrentValue(row);
    switch (row) {
        case YellowTokens:
        case BlueTokens: return v + d >= 0;
        // The yellow bank limits the increase and the free workers the decrease: with 10 in the
        // bank and 3 free workers the change may run from -3 to 10.
        case Population: return d <= board->yellowBank && (d >= 0 || -d <= v);
        // With 2 actions left of a total of 4 the change may run from -2 to 2.
        case CivilActions: return v + d >= 0 && v + d <= board->GetCivilActionsTotal();
        default: return true;
    }
}

void EditValues::Adjust(Row row, int32_t step)
{
    const int32_t d = m_deltas[row] + step;
    // A refused step leaves the earlier change and its text as they were. Without a player nothing
    // is tested.
    if (m_player && !Allows(row, d)) return;
    m_deltas[row] = d;
    if (!m_labels[row]) return;
    Vesk::String text;
    if (m_player) text = Vesk::String::Format("%d", CurrentValue(row));
    // A negative number brings its own sign, so it gets just the spaces: a value of 12 reads "12
    // +3" or "12  -2", and an untouched row ends in +0.
    text += Vesk::String::Format(d >= 0 ? " +%d" : "  %d", d);
    text += Vesk::String(" <img s='") + kRowLooks[row].icon + "' valign='middle' height='fit'/>";
    m_labels[row]->SetText(text.CStr());
}

void EditValues::Confirm()
{
    Vesk::RefPtr<Duv::EventSession> events = Duv::EventSession::GetCurrent();
    // The reference in events keeps the session alive while the raw pointers are used. If the
    // current session is not a game session the cast gives null, and the changes are then cleared
    // without being sent.
    auto* session = dynamic_cast<GameSession*>(events.Get());
    // The values shown are the edited player's; the seat this client plays
    // sends them (and may edit only its own: the editor opens on it).
    Player* sender = session ? session->GetLocalGamePlayer() : nullptr;
    Player* target = m_player;
    for (Row row : kSendOrder) {
        const int32_t d = m_deltas[row];
        if (d == 0) continue;
        if (target && sender)
            events->PostEvent(Vesk::RefPtr<Vesk::BaseEvent>(new EventEditValues(target->GetId(), d, kRowLooks[row].kind)),
                              sender->GetId());
        // Taking the change away brings it to 0, so a second OK doesn't send it again.
        Adjust(row, -d);
    }
    ShowOverlayWindow(false);
}

void EditValues::AdjustRow(Row row, int32_t step)
{
    switch (row) {
    case Culture: AdjustCulture(step); break;
    case Science: AdjustScience(step); break;
    case YellowTokens: AdjustYellowTokens(step); break;
    case BlueTokens: AdjustBlueTokens(step); break;
    case Population: AdjustPopulation(step); break;
    case CivilActions: AdjustCivilActions(step); break;
    default: break;
    }
}

bool EditValues::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Duv::Component*>(sender);
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (tap && component) {
        for (int r = 0; r < kRows; ++r) {
            // Finds the row and the direction in one test; 0 means the sender is neither button of
            // this row.
            const int sign = component == m_minus[r].Get() ? -1 : component == m_plus[r].Get() ? 1 : 0;
            if (sign == 0) continue;
            (sign < 0 ? m_minus : m_plus)[r]->FlashPressed(Button::Normal, 400);
            // The tap counts as handled even when the row's bound refuses the step.
            AdjustRow(Row(r), sign);
            return true;
        }
        if (component == m_ok.Get()) {
            Confirm();
            return true;
        }
    }
    return BaseScene::OnEvent(sender, event);
}

}  // namespace Zov
