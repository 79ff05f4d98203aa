/*
 * Lets the player fill the four seats of a local game and turns them into the record the game
 * starts from. Build lays the controls out in a fixed 1400 by 1000 window, which Rescale shrinks
 * and centres. A tap on a seat's button goes through OnUIEvent to NextKind and SetSeat, which
 * writes m_seats and renews the caption. StartGame has MakeConfig read m_seats and leaves the
 * screen open when that gives null. The back button and the back key remove the scene without
 * making a record.
 */
#include "game/screens/setup/SetupScene.h"

#include "engine/app/app/BaseGame.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/session/session/GameSession.h"
#include "game/table/app/Game.h"
#include "platform/s3eTimer.h"

namespace Zov {

namespace {

constexpr float kWindowWidth = 1400;
constexpr float kWindowHeight = 1000;

// Without a running Game the key itself serves as the text, so captions can still be made.
Vesk::String Text(const char* key)
{
    Game* game = Game::Get();
    return game ? game->LocalizeKey(key) : Vesk::String(key);
}

// Indexed by SeatKind, so the order must follow the enum: kSeatEasy is 2 and reads "seat_ai_easy".
// A new kind needs its key here, because RefreshSeat and MakeConfig index without a check.
const char* const kSeatKeys[] = {"seat_closed", "seat_person", "seat_ai_easy", "seat_ai_medium", "seat_ai_hard"};

Vesk::RefPtr<Duv::UITextButton> MakeButton(const Vesk::String& caption, float x, float y, float w, float h)
{
    Vesk::RefPtr<Duv::UITextButton> button(
        new Duv::UITextButton(caption.CStr(), "common/ButtonAction1.png", Duv::UITextArea::kFitNone, nullptr));
    button->SetPosition(x, y);
    button->SetSize(w, h);
    return button;
}

}  // namespace

SetupScene::SetupScene(int kind) : m_kind(kind)
{
    // A custom game: this machine's person against three computer players;
    // a hot-seat game: two people.
    m_seats = kind == GameSession::kHotSeat
                  ? std::array<SeatKind, kSeats>{kSeatPerson, kSeatPerson, kSeatClosed, kSeatClosed}
                  : std::array<SeatKind, kSeats>{kSeatPerson, kSeatMedium, kSeatMedium, kSeatMedium};
}

SetupScene::~SetupScene() = default;

void SetupScene::Build()
{
    Duv::Scene::Build();
    m_window = new Duv::Area(40, 50, 70, 255);
    m_window->SetSize(kWindowWidth, kWindowHeight);
    m_root->AddChild(m_window);
    auto* title = new Duv::UITextArea(Text(m_kind == GameSession::kHotSeat ? "hotseat" : "custom_game").CStr(),
                                      Duv::UITextArea::kFitNone, nullptr);
    title->SetPosition(50, 30);
    title->SetSize(kWindowWidth - 100, 100);
    m_window->AddChild(title);
    for (int seat = 0; seat < kSeats; ++seat) {
        m_seatButtons[size_t(seat)] = MakeButton("", 200, 170 + 150 * float(seat), 1000, 120);
        m_seatButtons[size_t(seat)]->AddListener(Duv::kUIButtonEvent, this);
        m_seatButtons[size_t(seat)]->SetRawText(true);
        m_window->AddChild(m_seatButtons[size_t(seat)]);
        RefreshSeat(seat);
    }
    m_back = MakeButton(Text("back"), 100, 820, 400, 120);
    m_back->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_back);
    m_start = MakeButton(Text("setup_start"), 900, 820, 400, 120);
    m_start->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_start);
    Game* game = Game::Get();
    Rescale(game ? game->GetUIScale() : 1.0f);
}

void SetupScene::Rescale(float uiScale)
{
    // There is no window until Build has made it, so a rescale that comes earlier does nothing;
    // Build calls Rescale itself at its end.
    if (!m_window) return;
    // Twice the UI scale, capped at 1: 0.4 gives 0.8, while 0.5 and above give 1.
    const float scale = uiScale * 2.0f > 1.0f ? 1.0f : uiScale * 2.0f;
    m_window->SetScale(scale, scale);
    // Centring needs the scaled size: at 0.8 the window is 1120 wide, so in a root 1920 wide it
    // lies at x 400.
    m_window->SetPosition((m_root->GetWidth() - kWindowWidth * scale) * 0.5f,
                          (m_root->GetHeight() - kWindowHeight * scale) * 0.5f);
}

SetupScene::SeatKind SetupScene::NextKind(int seat) const
{
    if (seat == 0) return kSeatPerson;
    // The remainder wraps the last kind to the first: kSeatHard is 4, and (4 + 1) % 5 is 0,
    // kSeatClosed.
    return SeatKind((int(m_seats[size_t(seat)]) + 1) % kSeatKinds);
}

void SetupScene::SetSeat(int seat, SeatKind kind)
{
    if (seat < 0 || seat >= kSeats) return;
    m_seats[size_t(seat)] = seat == 0 ? kSeatPerson : kind;
    RefreshSeat(seat);
}

void SetupScene::RefreshSeat(int seat)
{
    // The button is null until Build; SetSeat may still be called then, and Build shows the stored
    // kind when it refreshes the new button.
    Duv::UITextButton* button = m_seatButtons[size_t(seat)].Get();
    if (!button) return;
    Vesk::String caption = Text(kSeatKeys[m_seats[size_t(seat)]]);
    Game* game = Game::Get();
    // The first seat is this machine's profile: its name as typed.
    if (seat == 0 && game && !game->GetCurrentProfileName().IsEmpty()) caption = game->GetCurrentProfileName();
    button->SetText(caption.CStr());
}

SessionConfigRef SetupScene::MakeConfig() const
{
    int taken = 0;
    int people = 0;
    for (SeatKind kind : m_seats) {
        taken += kind != kSeatClosed ? 1 : 0;
        people += kind == kSeatPerson ? 1 : 0;
    }
    if (taken < 2) return nullptr;
    SessionConfigRef config(new SessionConfig());
    // The people counted decide the game type, not m_kind: a custom game with a second seat set to
    // a person becomes a hot-seat game.
    config->gameType = people > 1 ? kGameTypeHotSeat : kGameTypeSinglePlayer;
    config->version = kNewestRulesVersion;
    // The mask clears the top bit, so the seed fits an int32_t and is not negative.
    config->seed = int32_t(s3eTimerGetUTC() & 0x7fffffff);
    config->agesToPlay = 3;
    Game* game = Game::Get();
    Duv::Profile* profile = game ? game->GetCurrentProfile() : nullptr;
    int order = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        const SeatKind kind = m_seats[size_t(seat)];
        if (kind == kSeatClosed) continue;
        const bool own = seat == 0;
        // The number in a made-up name is the seat's, while order counts taken seats: with seat
        // index 1 closed, the player at index 2 is named with "3" but has order 1.
        const Vesk::String name = own && profile ? profile->GetName()
                                                 : Text(kSeatKeys[kind]) + Vesk::String::Format(" %d", seat + 1);
        config->AddPlayer(name, !own || !profile, own && profile ? profile->GetGender() : 0,
                          own && profile ? profile->GetAvatar() : Vesk::String(""), 0, own, false,
                          kind == kSeatEasy, kind == kSeatMedium, kind == kSeatHard, order++, nullptr);
    }
    config->AssignDefaultColours(0);
    return config;
}

void SetupScene::StartGame()
{
    Game* game = Game::Get();
    SessionConfigRef config = MakeConfig();
    if (!game || !config) return;
    // The record is made before the scene goes, and after the removal only the locals are used.
    game->RemoveScene(this);
    game->StartGame(config.Get());
}

bool SetupScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (event->GetTypeName() != Duv::kUIButtonEvent) return Duv::Scene::OnUIEvent(sender, event);
    for (int seat = 0; seat < kSeats; ++seat)
        if (sender == m_seatButtons[size_t(seat)].Get()) {
            SetSeat(seat, NextKind(seat));
            return true;
        }
    if (sender == m_start.Get()) {
        StartGame();
        return true;
    }
    if (sender == m_back.Get()) {
        if (Game* game = Game::Get()) game->RemoveScene(this);
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

bool SetupScene::OnBackPressed()
{
    if (Game* game = Game::Get()) game->RemoveScene(this);
    return true;
}

}  // namespace Zov
