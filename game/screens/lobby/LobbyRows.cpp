#include "game/screens/lobby/LobbyRows.h"

#include <algorithm>
#include <string>

#include "engine/core/NameTables.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/screens/lobby/OnlineSessionSettings.h"
#include "game/session/session/SessionEnums.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/table/views/panels/Avatar.h"

namespace Zov {

namespace {

constexpr char kStatusFont[] = "#merri";
constexpr char kTimerFont[] = "#roboto";
constexpr float kRunningFrameHeight = 100;
constexpr float kOpenRowHeight = 190;
constexpr int32_t kOpenTitleLines = 3;
// A running row's frame is drawn smaller than the list (GetItemSize): at 34
// its texts still read at 12 px on a 1024 x 768 window.
constexpr int32_t kRunningFontSize = 34;
// Two lines a little closer than the font's own: clear of the frame's edges.
constexpr int32_t kRunningLineSpacing = -4;
constexpr float kSeatsWidth = 279.6f;
// Room for "119m 59s" at that size.
constexpr float kTimerWidth = 190;
// The status and timer colours, dark enough to read on the rows' paper: the
// own turn's blue, the final results' green and a late turn's red.
constexpr Duv::Color4 kOwnTurnBlue{38, 92, 140, 255};
constexpr Duv::Color4 kResultsGreen{0, 100, 0, 255};
constexpr Duv::Color4 kLateRed{170, 0, 0, 255};

// The words of the situations the game waits for, by their numbers.
const char* const kSituationWords[] = {"politics-actions", "actions", "bid",  "colonizing", "pact",
                                       "defense",          "event",   "war"};
constexpr int32_t kFinalResults = 8;

Duv::Area* Picture(const char* image, bool byCentre)
{
    auto* area = new Duv::Area(Duv::kBackgroundImage);
    SetPicture(*area, image);
    area->SetByCenter(byCentre);
    return area;
}

// The text laid out within the label's box at the label's size.
bool FitsItsBox(Duv::BMLabel& label)
{
    const Duv::Vec2f size = label.GetTextSize();
    return size.x <= label.GetWidth() && size.y <= label.GetHeight();
}

// A running row's title on up to two lines at its size: "name, age" on one, else the name over the
// age, else (a name longer than a line, or than two without an age) the name cut with an ellipsis;
// the detail panel shows it whole. Shrunk to fit instead, a name of more than a line was set below
// 12 px on a 1024 x 768 window.
void SetRunningTitle(Duv::BMLabel& title, const Vesk::String& name, const Vesk::String& age)
{
    // A cut name ends in its ellipsis, without the comma before the age.
    auto text = [&](const Vesk::String& shownName, bool twoLines, bool cut) {
        const Vesk::String escaped = Duv::EscapedText(shownName);
        if (age.IsEmpty()) return escaped;
        return escaped + (cut ? "" : ",") + (twoLines ? "<br/>" : " ") + age;
    };
    title.SetLineMode(0);
    title.SetText(text(name, false, false).CStr());
    if (FitsItsBox(title)) return;
    title.SetLineMode(2);
    const ShownName shown = CutToFit(name, [&](const Vesk::String& part, bool cut) {
        title.SetText(text(part, true, cut).CStr());
        return FitsItsBox(title);
    });
    title.SetText(text(shown.text, true, shown.cut).CStr());
}

void FocusRow(Duv::Component* row, Duv::MultiplayerLobbyV2* lobby, bool selected)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys) return;
    if (selected) hotkeys->RemoveHotkeyComponent(row, lobby);
    else hotkeys->AddHotkeyComponent(row, lobby);
}

const Vesk::Config* Settings(const Duv::MultiplayerSession& session)
{
    const Vesk::Config* data = session.GetData();
    const Vesk::Config* settings = data ? data->Get("settings") : nullptr;
    return settings && settings != data && settings->IsMapping() ? settings : nullptr;
}

Vesk::String Setting(const Vesk::Config* settings, const char* key, const char* fallback)
{
    return settings ? settings->GetString(key, fallback) : Vesk::String(fallback);
}

// The status picture of another user in an open row: waiting in the lobby
// is green, in a game or the menus orange, offline red.
const char* OpenStatusPicture(int32_t status)
{
    if (status == Vesk::kOnlineInLobby) return "avatars/status_green.png";
    if (status >= Vesk::kOnlineOffline) return "avatars/status_red.png";
    return "avatars/status_orange.png";
}

// In a running row green means playing this very game now.
// In this very session counts as the local user's own presence.
Vesk::String RunningStatusPicture(int32_t status, bool inThisSession)
{
    return Avatar::GetOnlineStateIconPath(int8_t(std::clamp(status, -1, 3)), inThisSession);
}

bool IsComputer(const Duv::MultiplayerSession& session, const Duv::LobbyOnlineAccount& user)
{
    return user.computerPlayer || session.IsAI(user.GetUserId());
}

}  // namespace

// --- open rows ---------------------------------------------------------------------------------------

OpenZovSessionArea::OpenZovSessionArea()
{
    Duv::Area* frame = GetBackground();
    m_seats = new Duv::Area(Duv::kBackgroundNinePatch);
    SetPicture(*m_seats, "lobby/player_slots_bg.png", Duv::kBackgroundNinePatch);
    frame->AddChild(m_seats);
    m_icons = new Duv::Area(Duv::kBackgroundNone);
    frame->AddChild(m_icons);
    m_rules = Picture("settings/rules_boardgame.png", false);
    m_speed = Picture("settings/speed_endless.png", false);
    m_start = Picture("settings/start_manual.png", false);
    m_cardSet = Picture("settings/card_set_original.png", false);
    for (Duv::Area* icon : {m_rules.Get(), m_speed.Get(), m_start.Get(), m_cardSet.Get()}) m_icons->AddChild(icon);
    for (int32_t i = 0; i < 4; ++i) {
        for (Duv::Area* seat : {GetSlotBox(i), GetStatusMark(i)}) {
            seat->Reparent(m_seats, false);
            seat->SetByCenter(true);
        }
    }
}

OpenZovSessionArea::~OpenZovSessionArea() = default;

OpenZovSessionAdapter::OpenZovSessionAdapter(Duv::MultiplayerLobbyV2* lobby) : m_lobby(lobby) {}

Vesk::RefPtr<Duv::Component> OpenZovSessionAdapter::CreateSessionArea(Duv::Component* reuse)
{
    if (reuse && dynamic_cast<OpenZovSessionArea*>(reuse)) return reuse;
    return Vesk::RefPtr<Duv::Component>(new OpenZovSessionArea);
}

void OpenZovSessionAdapter::FillRow(Duv::Component* view, Duv::MultiplayerSession* session, Duv::Component* list,
                                    bool highlighted)
{
    auto* row = dynamic_cast<OpenZovSessionArea*>(view);
    if (!row || !session) return;
    row->SetSession(session);
    row->SetReservedForUser(false);
    const float s = Vesk::IsWideScreen() ? 1.0f : kCompactLobbyScale;
    row->SetScale(1, 1);
    row->SetSize(list ? list->GetWidth() : 0, kOpenRowHeight);
    const int32_t layer = list ? Duv::EffectiveDrawLayer(*list) + 1 : 1;
    row->SetDrawLayer(layer);
    row->SetAnimLayer(layer);
    Duv::Area* frame = row->GetBackground();
    frame->SetAreaColor({255, 255, 255, 255});
    SetPicture(*frame, highlighted ? "lobby/basic_frame_selected.png" : "lobby/basic_frame.png",
               Duv::kBackgroundNinePatch);
    FocusRow(row, m_lobby, highlighted);

    const Vesk::Config* settings = Settings(*session);
    const Vesk::OnlineAccount* account = m_lobby && m_lobby->GetLobby() ? m_lobby->GetLobby()->GetAccount() : nullptr;
    const Vesk::String ownLogin = account ? account->login : Vesk::String();
    // The fastest games are for experienced players, and those who sit in them already.
    if (Setting(settings, "speed", "unlimited") == Vesk::String("superBlitz") && account &&
        account->rank < kSuperBlitzRank && !session->HasUser(GetOwnUserId())) {
        row->SetScale(1, 0);
        row->SetSize(row->GetWidth(), 0);
        return;
    }

    frame->SetPosition(13, 13);
    Duv::BMLabel* title = row->GetNameLabel();
    title->SetPosition(20, 11.2f);
    title->SetSize(row->GetWidth() - 26 - 40, 55 * s);
    title->SetTextColor({0, 0, 0, 255});
    title->SetDrawLayer(layer + 1);
    title->SetHAlign(Duv::BMLabel::kAlignCentre);
    title->SetVAlign(Duv::BMLabel::kAlignBottom);
    title->SetShrinkToFit(false);
    title->SetLineMode(2);
    title->SetFontSize(int32_t(40 * s));
    // A session's name is a player's text: escaped before it is mark-up.
    title->SetText(Duv::EscapedText(session->GetName()).CStr());
    // A long name takes more lines (up to kOpenTitleLines) and the row grows by them.
    const float lines = std::min(float(kOpenTitleLines), std::max(1.0f, float(title->GetLineCount())));
    const float lineHeight = title->GetLineCount() > 0 ? title->GetTextSize().y / float(title->GetLineCount()) : 0;
    const float extra = std::max(0.0f, (lines - 1) * lineHeight);
    title->SetSize(title->GetWidth(), 55 * s + extra);
    title->SetShrinkToFit(true);
    row->SetSize(row->GetWidth(), kOpenRowHeight + extra);
    frame->SetSize(row->GetWidth() - 26, row->GetHeight() - 26);
    const float fw = frame->GetWidth(), fh = frame->GetHeight();

    const float c = 50 * s;
    Duv::Area* strip = row->GetIconStrip();
    strip->SetSize(4 * c, c);
    strip->SetPosition((fw - 4 * c) / 2, BottomEdge(*title) + 10);
    Duv::Area* rules = row->GetRulesIcon();
    const bool digital = Setting(settings, "rules_events", "digital") == Vesk::String("digital");
    SetPicture(*rules, digital ? "settings/rules_digital.png" : "settings/rules_boardgame.png");
    rules->SetVisible(!digital);
    Duv::Area* speed = row->GetSpeedIcon();
    const Vesk::String speedKey = GetSpeedNameKey(ParseSpeed(Setting(settings, "speed", "unlimited")));
    SetPicture(*speed, ("settings/" + speedKey + ".png").CStr());
    speed->SetVisible(true);
    row->GetStartIcon()->SetVisible(!session->autoStart);
    Duv::Area* cardSet = row->GetCardSetIcon();
    const uint8_t set = ParseCardSet(Setting(settings, "card_set", "original"));
    static const char* const kCardSetPictures[] = {"", "settings/card_set_rebalanced.png",
                                                   "settings/card_set_expansion.png", "settings/card_set_mix.png"};
    cardSet->SetVisible(set != 0);
    if (set != 0) SetPicture(*cardSet, kCardSetPictures[set]);
    Duv::Area* icons[] = {rules, speed, row->GetStartIcon(), cardSet};
    for (int i = 0; i < 4; ++i) {
        icons[i]->SetPosition(float(i) * c, 0);
        icons[i]->SetSize(c, c);
    }

    Duv::Area* seats = row->GetSeatsBackground();
    seats->SetSize(270, 90);
    seats->SetScale(s, s);
    seats->SetPosition((fw - 270 * s) / 2, fh - 81 * s);
    const int32_t own = GetOwnUserId();
    const int32_t count = std::min<int32_t>(4, int32_t(session->slots.size()));
    for (int32_t k = 0; k < count; ++k) {
        const Duv::LobbySlot& slot = session->slots[size_t(k)];
        Duv::Area* box = row->GetSlotBox(k);
        Duv::Area* mark = row->GetStatusMark(k);
        box->SetPosition(60.0f * float(k) + 40, 45);
        box->SetSize(50, 50);
        mark->SetPosition(60.0f * float(k) + 40, 45);
        mark->SetSize(46, 46);
        for (Duv::Area* a : {box, mark}) {
            a->SetVisible(true);
            a->SetKind(Duv::kBackgroundImage);
            a->SetAreaColor({255, 255, 255, 255});
            a->SetAlpha(255);
        }
        if (!slot.IsFree()) {
            mark->SetVisible(true);
            if (slot.user->GetUserId() == own) {
                box->SetPosition(box->GetX() + 2, box->GetY());
                box->SetSize(56.5f, 56.5f);
                SetPicture(*box, "lobby/player_slot_this.png");
                SetPicture(*mark, "avatars/status_me.png");
            } else {
                const int32_t status = slot.user->account ? slot.user->account->onlineStatus : Vesk::kOnlineOffline;
                SetPicture(*mark, OpenStatusPicture(status));
                SetPicture(*box, slot.type == Duv::kSlotReserved ? "lobby/player_slot_res.png" : "lobby/player_slot_opt.png");
            }
            continue;
        }
        mark->SetVisible(false);
        switch (slot.type) {
        case Duv::kSlotRequired: SetPicture(*box, "lobby/player_slot_opt.png"); break;
        case Duv::kSlotOptional:
            SetPicture(*box, "lobby/player_slot_opt.png");
            box->SetAlpha(80);
            break;
        case Duv::kSlotReserved:
            SetPicture(*box, "lobby/player_slot_res.png");
            if (!ownLogin.IsEmpty() && slot.reservedLogin == ownLogin) {
                SetPicture(*mark, "avatars/status_reserved.png");
                mark->SetVisible(true);
                row->SetReservedForUser(true);
            }
            break;
        default: break;
        }
    }
    if (row->IsReservedForUser()) SetPicture(*frame, "lobby/basic_frame_res.png", Duv::kBackgroundNinePatch);
    for (int32_t k = count; k < 4; ++k) {
        row->GetSlotBox(k)->SetVisible(false);
        row->GetStatusMark(k)->SetVisible(false);
    }
}

// --- player icons ------------------------------------------------------------------------------------

PlayerIcon::PlayerIcon()
{
    m_status = Picture("avatars/status_red.png", true);
    m_frame = Picture("lobby/player_slot.png", true);
    m_waiting = Picture("lobby/player_slot_wait.png", true);
    m_leader = Picture("avatars/void_avatar.png", true);
    m_band = Picture("lobby/player_slot_this_bottom.png", true);
    m_waiting->SetVisible(false);
    m_leader->SetVisible(false);
    m_band->SetVisible(false);
    for (Duv::Area* a : {m_status.Get(), m_frame.Get(), m_waiting.Get(), m_leader.Get(), m_band.Get()}) AddChild(a);
}

PlayerIcon::~PlayerIcon() = default;

void PlayerIcon::SetSize(float w, float h)
{
    Duv::Area::SetSize(w, h);
    const struct {
        Duv::Area* area;
        float scale;
    } parts[] = {{m_status, 0.92f}, {m_frame, 1.0f}, {m_waiting, 1.0f}, {m_leader, 1.2f}, {m_band, 1.13f}};
    for (const auto& part : parts) {
        part.area->SetPosition(w / 2, h / 2);
        part.area->SetSize(part.scale * w, part.scale * h);
    }
    m_band->SetPosition(w / 2 + 2, h / 2);
}

void PlayerIcon::SetOwnSeat(bool own)
{
    const float w = GetWidth(), h = GetHeight();
    SetPicture(*m_frame, own ? "lobby/player_slot_this.png" : "lobby/player_slot.png");
    m_frame->SetSize(own ? 1.13f * w : w, own ? 1.13f * h : h);
    m_frame->SetPosition(own ? w / 2 + 2 : w / 2, h / 2);
}

// --- running rows ------------------------------------------------------------------------------------

RunningZovSessionArea::RunningZovSessionArea()
{
    Duv::Area* frame = GetBackground();
    m_status = new Duv::BMLabel(kStatusFont, "", false);
    frame->AddChild(m_status);
    m_seats = new Duv::Area(Duv::kBackgroundNinePatch);
    SetPicture(*m_seats, "lobby/player_slots_bg.png", Duv::kBackgroundNinePatch);
    frame->AddChild(m_seats);
    m_highlight = Picture("lobby/player_slot_onturn.png", true);
    m_highlight->SetVisible(false);
    m_seats->AddChild(m_highlight);
    m_timer = new Duv::CountDownTimer;
    m_timerLabel = new Duv::CountDownTimerLabel(false);
    m_timerLabel->SetFont(kTimerFont);
    m_timerLabel->SetNormalColor(kOwnTurnBlue.r, kOwnTurnBlue.g, kOwnTurnBlue.b, 255);
    m_timerLabel->SetWarningColor(kLateRed.r, kLateRed.g, kLateRed.b, 255);
    frame->AddChild(m_timerLabel);
    m_timer->AddLabel(m_timerLabel);
}

RunningZovSessionArea::~RunningZovSessionArea()
{
    if (m_timer && m_timerLabel) m_timer->RemoveLabel(m_timerLabel);
}

PlayerIcon* RunningZovSessionArea::UseIcon(size_t n)
{
    while (m_icons.size() <= n) {
        Vesk::RefPtr<PlayerIcon> icon(new PlayerIcon);
        icon->SetByCenter(true);
        m_seats->AddChild(icon);
        m_icons.push_back(icon);
    }
    m_icons[n]->SetVisible(true);
    return m_icons[n];
}

RunningRowStatus DescribeRunningSession(const Duv::MultiplayerSession& session, int32_t own, const Vesk::String& ownName)
{
    RunningRowStatus status;
    bool several = false;
    for (int32_t id : session.onTurn) {
        if (id == own) {
            status.onTurnName = ownName;
            status.ownTurn = true;
            break;
        }
        Vesk::RefPtr<Duv::LobbyOnlineAccount> user = session.FindUser(id);
        if (status.onTurnName.IsEmpty()) status.onTurnName = user ? user->GetLogin() : Vesk::String();
        else several = true;
    }
    int32_t n = 0, ownIndex = -1, aiIndex = -1;
    bool aiOnTurn = false, onlineHere = false;
    for (const Duv::LobbySlot& slot : session.slots) {
        if (slot.IsFree()) continue;
        const int32_t id = slot.user->GetUserId();
        const Vesk::OnlineAccount* account = slot.user->account.Get();
        onlineHere = account && account->onlineStatus == 1 && account->onlineSessionId == session.sessionId;
        if (session.IsOnTurn(id) && IsComputer(session, *slot.user)) {
            aiOnTurn = true;
            aiIndex = n;
        }
        if (id == own) ownIndex = n;
        ++n;
    }
    const bool almost = ownIndex >= 0 && aiIndex >= 0 && (ownIndex == aiIndex + 1 || (aiIndex == n - 1 && ownIndex == 0));
    const Vesk::Config* settings = Settings(session);
    const int32_t situation = settings ? settings->GetInt("situation", 0) : 0;
    const bool finished = session.listKind == Duv::kListFinished;
    std::string key = "gs-";
    if (finished) {
        key += "game-over";
    } else if (situation == kFinalResults) {
        key += "final-results";
    } else if (!aiOnTurn || onlineHere) {
        if (status.onTurnName.IsEmpty()) {
            key += "check-the-game";
        } else {
            if (status.ownTurn) key += "you-";
            if (situation == 2 && !status.ownTurn && several) key += "bid-multiple";
            else if (situation >= 0 && situation < 8) key += kSituationWords[situation];
        }
    } else {
        key += almost ? "almost-your-turn" : "check-the-game";
    }
    status.key = key.c_str();
    const bool timedSpeed = ParseSpeed(Setting(settings, "speed", "unlimited")) != kSpeedUnlimited;
    status.timed = status.ownTurn && timedSpeed && !session.IsLocked();
    if (finished) {
        status.colour = {50, 50, 50, 255};
    } else if (situation == kFinalResults) {
        status.colour = kResultsGreen;
    } else if (!status.ownTurn && !status.onTurnName.IsEmpty() && (!aiOnTurn || onlineHere)) {
        status.colour = {0, 0, 0, 255};
    } else {
        status.colour = kOwnTurnBlue;
        Vesk::RefPtr<Duv::LobbyOnlineAccount> me = session.FindUser(own);
        if (status.ownTurn && timedSpeed && me && me->GetRemainingDecisionTime() <= 0) status.colour = kLateRed;
    }
    return status;
}

RunningZovSessionAdapter::RunningZovSessionAdapter(Duv::MultiplayerLobbyV2* lobby) : m_lobby(lobby) {}

Vesk::RefPtr<Duv::Component> RunningZovSessionAdapter::CreateSessionArea(Duv::Component* reuse)
{
    if (reuse && dynamic_cast<RunningZovSessionArea*>(reuse)) return reuse;
    return Vesk::RefPtr<Duv::Component>(new RunningZovSessionArea);
}

void RunningZovSessionAdapter::GetItemSize(int32_t, float& width, float& height, Duv::Component* list, bool)
{
    const float k = 1 - (1 - UIScale()) * 0.5f;
    width = (list ? list->GetWidth() : 0) * k;
    height = kRunningFrameHeight * k;
}

void RunningZovSessionAdapter::FillRow(Duv::Component* view, Duv::MultiplayerSession* session, Duv::Component* list,
                                       bool highlighted)
{
    auto* row = dynamic_cast<RunningZovSessionArea*>(view);
    if (!row || !session) return;
    const float W = list ? list->GetWidth() : 0;
    const float h = kRunningFrameHeight;
    row->SetSize(W, 110);
    row->SetSession(session);
    Duv::Area* frame = row->GetBackground();
    frame->SetAreaColor({255, 255, 255, 255});
    frame->SetScale(1, 1);
    frame->SetByCenter(false);
    frame->SetPosition(5, 0);
    frame->SetSize(W, h);
    const char* picture = highlighted                                  ? "lobby/running_session_selected.png"
                          : session->listKind == Duv::kListFinished ? "lobby/running_session_finished.png"
                          : session->IsLocked()                     ? "lobby/running_session_locked.png"
                                                                    : "lobby/running_session.png";
    Duv::BackgroundDesc look;
    look.kind = Duv::kBackgroundThreePatch;
    look.color = {255, 255, 255, 255};
    look.image = picture;
    look.u0 = look.v0 = 0.4f;
    look.u1 = look.v1 = 0.6f;
    frame->SetBackground(look);
    FocusRow(row, m_lobby, highlighted);

    const Vesk::Config* settings = Settings(*session);
    // Left of the middle: the status and the turn timer on the right need more room than the
    // name and age, which take two lines, on the left. The unread badge stands just left of the seats.
    const float seatsX = 0.36f * W;
    const float badgeX = seatsX - (h - 26) - 10;
    const float afterSeats = seatsX + kSeatsWidth + 10;
    Duv::BMLabel* title = row->GetNameLabel();
    title->SetPosition(70, 6);
    title->SetSize(badgeX - 10 - 70, h - 12);
    title->SetTextColor({0, 0, 0, 255});
    title->SetHAlign(Duv::BMLabel::kAlignLeft);
    title->SetVAlign(Duv::BMLabel::kAlignMiddle);
    title->SetShrinkToFit(false);
    title->SetLineMode(0);
    title->SetLinesOffset(kRunningLineSpacing);
    title->SetFontSize(kRunningFontSize);
    Vesk::String age;
    if (settings && settings->Has("age")) {
        const Vesk::String key = Vesk::String("age") + settings->GetString("age", "0");
        age = CommonText("age") + " " + GameText(key.CStr());
    }
    SetRunningTitle(*title, session->GetName(), age);
    title->SetShrinkToFit(true);

    const int32_t own = GetOwnUserId();
    ScreenHost* host = ScreenHost::Get();
    Duv::Game* game = Duv::Game::Get();
    const RunningRowStatus status =
        DescribeRunningSession(*session, own, host ? host->GetCurrentProfileName() : Vesk::String());
    row->SetStatusKey(status.key);

    Duv::Area* seats = row->GetSeatsBackground();
    seats->SetPosition(seatsX, 0);
    seats->SetSize(kSeatsWidth, 93.6f);
    const std::map<int32_t, Vesk::String> leaders = ReadSessionLeaders(settings);
    const std::optional<std::set<int32_t>> resigned = ReadResignedUsers(settings);
    const int32_t turnPlayer = settings ? settings->GetInt("turn_player", -1) : -1;
    const bool running = session->listKind == Duv::kListRunning;
    size_t n = 0;
    for (const Duv::LobbySlot& slot : session->slots) {
        if (slot.IsFree()) {
            if (n < row->GetPlayerIcons().size()) row->GetPlayerIcons()[n]->SetVisible(false);
            continue;
        }
        const int32_t id = slot.user->GetUserId();
        const Vesk::OnlineAccount* account = slot.user->account.Get();
        Vesk::String statusPicture("avatars/status_me.png");
        if (id != own) {
            const int32_t v = account ? account->onlineStatus : Vesk::kOnlineOffline;
            statusPicture = RunningStatusPicture(v, account && account->onlineSessionId == session->sessionId);
        }
        if (resigned && resigned->count(id)) statusPicture = "avatars/status_resigned.png";
        PlayerIcon* icon = row->UseIcon(n);
        SetPicture(*icon->GetStatus(), statusPicture.CStr());
        icon->SetPosition(41.6f + 62.0f * float(n), 46.8f);
        icon->SetSize(52, 52);
        icon->SetOwnSeat(id == own);
        icon->GetWaitingMarker()->SetVisible(false);
        if (id == turnPlayer) {
            Duv::Area* highlight = row->GetTurnHighlight();
            highlight->SetVisible(running && session->GetState() != Duv::kSessionWaiting);
            highlight->SetPosition(icon->GetX(), icon->GetY());
            highlight->SetSize(52, h);
            icon->GetWaitingMarker()->SetVisible(session->onTurn.size() >= 2 && session->IsOnTurn(id));
        } else {
            icon->GetWaitingMarker()->SetVisible(session->IsOnTurn(id));
        }
        if (id == own) {
            auto leader = leaders.find(id);
            const bool shown = leader != leaders.end() && !leader->second.IsEmpty();
            if (shown) SetPicture(*icon->GetLeader(), Avatar::GetPicturePath(leader->second).CStr());
            icon->GetLeader()->SetVisible(shown);
            icon->GetOwnSeatBand()->SetVisible(shown);
        } else {
            icon->GetLeader()->SetVisible(false);
            icon->GetOwnSeatBand()->SetVisible(false);
        }
        if (turnPlayer == -1) row->GetTurnHighlight()->SetVisible(false);
        ++n;
    }
    for (size_t k = n; k < row->GetPlayerIcons().size(); ++k) row->GetPlayerIcons()[k]->SetVisible(false);

    Duv::BMLabel* badge = row->GetUnreadLabel();
    const int32_t unread = session->GetUnreadChatCount();
    badge->SetKind(Duv::kBackgroundImage);
    SetPicture(*badge, "common/lobby_chat_notif.png");
    badge->SetSize(h - 26, h - 26);
    badge->SetPosition(badgeX, 13);
    badge->SetFontSize(int32_t(h / 2 - 5));
    badge->SetShrinkToFit(false);
    badge->SetTextColor({0, 0, 0, 255});
    badge->SetHAlign(Duv::BMLabel::kAlignCentre);
    badge->SetVAlign(Duv::BMLabel::kAlignTop);
    badge->SetRawText(std::to_string(unread).c_str());
    badge->SetVisible(unread != 0);

    Duv::BMLabel* label = row->GetStatusLabel();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    // The name on turn is a login from the server or the profile's name.
    const Vesk::String escapedName = Duv::EscapedText(status.onTurnName);
    label->SetShrinkToFit(false);
    label->SetText((strings ? strings->GetString(status.key, escapedName) : status.key).CStr());
    // The timer, when shown, before the status.
    const float statusX = status.timed ? afterSeats + kTimerWidth + 5 : afterSeats;
    label->SetPosition(statusX, 6);
    label->SetSize(W - 60 - statusX, h - 12);
    label->SetTextColor(status.colour);
    label->SetFontSize(kRunningFontSize);
    // A long status takes two lines rather than a smaller size.
    label->SetLineMode(2);
    label->SetLinesOffset(kRunningLineSpacing);
    label->SetHAlign(Duv::BMLabel::kAlignRight);
    label->SetVAlign(Duv::BMLabel::kAlignMiddle);
    label->SetShrinkToFit(true);

    Duv::CountDownTimer* timer = row->GetTimer();
    Duv::CountDownTimerLabel* timerLabel = row->GetTimerLabel();
    if (status.timed) {
        Vesk::RefPtr<Duv::LobbyOnlineAccount> me = session->FindUser(own);
        const int64_t t = me ? me->GetRemainingDecisionTime() : 0;
        const int64_t r = me ? me->GetRemainingTimeReserve() : 0;
        timer->unset = false;
        if (t > 0) {
            timer->SetReserve(r);
            timer->SetRemaining(t);
        } else {
            timer->SetReserve(r);
            timer->SetRemainingWarning(r);
        }
        timer->running = true;
        timer->SetVisible(true);
        // Its box before its size: shrunk to fit the label's first, smaller box, it would stay small.
        timerLabel->SetPosition(afterSeats, label->GetY() + 4);
        timerLabel->SetSize(kTimerWidth, label->GetHeight());
        timerLabel->SetFontSize(kRunningFontSize);
        timerLabel->SetShrinkToFit(true);
        timerLabel->SetHAlign(Duv::BMLabel::kAlignLeft);
        timerLabel->SetVAlign(Duv::BMLabel::kAlignMiddle);
    } else {
        timer->SetVisible(false);
        timer->running = false;
    }

    const float k = 1 - (1 - UIScale()) * 0.5f;
    frame->SetScale(k, k);
    frame->SetPosition((W - W * k) / 2 + 5 * k, (110 - h * k) / 2);
}

}  // namespace Zov
