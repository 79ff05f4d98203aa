// Starting a game from its set-up record: the settings, the seeded
// generator, the save name, the seats (from the record, from the lobby's
// users of an online game, or fixed test seats), the colours of an online
// game, the hand-over state of a reloaded hot-seat game and the table.
#include <algorithm>

#include "engine/core/Config.h"
#include "engine/core/File.h"
#include "engine/core/NameTables.h"
#include "engine/session/EventManager.h"
#include "game/rules/player/Player.h"
#include "game/context/GameContext.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/RandomShuffle.h"
#include "game/session/session/SessionEnums.h"
#include "game/session/session/SessionEnvironment.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/InitGameState.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// Colour indices: 1 red, 2 blue, 3 green, 4 yellow; 7 marks none given yet.
constexpr int32_t kNoColour = 7;
constexpr int32_t kColourOrder[] = {3, 4, 1, 2};

// The hot-seat game reloaded at every hand-over keeps its state in this file
// of the saved-games folder.
constexpr const char* kHotSeatReloadFile = "pap_reload.config";

struct TestSeat {
    const char* name;
    const char* avatar;
};
constexpr TestSeat kTestSeats[] = {
    {"Test One", "avatars/common/01.png"},   {"Test Two", "avatars/common/08.png"},
    {"Test Three", "avatars/common/10.png"}, {"Test Four", "avatars/common/09.png"},
    {"Test Five", "avatars/common/13.png"},
};

// A scenario seat named "?" and a digit takes its name from the scenario's texts.
bool IsScenarioSeatName(const Vesk::String& name)
{
    return name.Length() == 2 && name.CStr()[0] == '?';
}

int SlotId(const Vesk::NetPlayerInfo& user) { return user.slot ? user.slot->GetInt("id", 0) : 0; }

}  // namespace

Vesk::String GameSession::GetAutosaveName(int gameKind, const Vesk::String& scenario)
{
    // The scenario's name becomes a file name: only a plain one is taken.
    if (gameKind == kCampaign && !scenario.IsEmpty() && IsSafeFileName(scenario)) return scenario;
    return Vesk::String("autosave") + GetGameKindName(gameKind);
}

void GameSession::StartFromConfig(SessionConfig* config)
{
    ClearPlayers();
    SetLocalPlayer(nullptr);
    SessionConfigRef record(config);
    if (!record) record = new SessionConfig();
    SetConfig(record.Get());
    m_context->SetSeed(static_cast<uint32_t>(record->seed));
    SetSessionId(record->sessionId);

    const Vesk::String saveName = GetAutosaveName(m_gameKind, record->scenario);
    GetSaver().SetName(saveName);
    GetSaver().SetSeparateFlagged(true);

    if (IsOnline() && m_gameKind == kMultiplayer) {
        // The event manager comes with the server's session description.
        Vesk::RefPtr<Vesk::NetPlayerList> users = record->GetNetPlayers();
        CreateOnlinePlayers(*users);
        CreateScene();
        return;
    }

    SetEventManager(new Vesk::SinglePlayerEventManager());
    if (record->players.empty()) {
        CreateTestPlayers(int(record->netPlayers.current.size()));
    } else {
        for (size_t i = 0; i < record->players.size(); ++i) {
            const ConfigPlayerRef& seat = record->players[i];
            if (!seat) continue;
            Vesk::RefPtr<Player> player(new Player(int(i), seat.Get(), this));
            player->m_localControl = 1;
            player->SetId(int32_t(i));
            Vesk::String name = seat->GetDisplayName();
            if (IsScenarioSeatName(name) && !record->scenario.IsEmpty() && !seat->isDefaultName) {
                const int number = name.CStr()[1] - '0';
                const Vesk::String key = Vesk::String::Format("sc-%s-player%d", record->scenario.CStr(), number);
                name = m_environment->GetText(key.CStr());
            }
            player->SetName(name);
            player->SetGender(seat->gender);
            player->avatar = seat->GetAvatarPath();
            player->SetColorIndex(seat->colour);
            if (seat->IsComputer()) player->SetAI(seat->GetAILevel(), *m_environment);
            AddPlayer(player);
            if (seat->isThisPlayer) SetLocalPlayer(player);
        }
    }

    if (m_gameKind == kHotSeat && m_hotSeatType == 1) {
        const Vesk::String path = GetSaver().PathFor(Vesk::String(kHotSeatReloadFile));
        Vesk::RefPtr<Vesk::Config> stored = Vesk::File::Exists(path.CStr()) ? Vesk::Config::Load(path.CStr(), 1)
                                                                              : Vesk::RefPtr<Vesk::Config>();
        if (stored && stored->IsMapping()) {
            m_hotSeatState = stored;
            const int turn = stored->GetInt("turn_pl", 0);
            // Display numbers count the seats from 1.
            if (Player* player = GetPlayerAt(turn - 1)) SetLocalPlayer(player);
            Player* local = GetLocalGamePlayer();
            const Vesk::String seenKey =
                Vesk::String("ev_seen_") + (local ? Vesk::GetColorName(local->GetColorIndex()) : Vesk::String(""));
            m_userEventsSeen = stored->GetInt(seenKey.CStr(), 0);
            m_presenter->ShowHandOver(local, true, stored->GetString("leader", ""));
        } else {
            m_hotSeatState = new Vesk::ConfigMapping();
        }
    }
    CreateScene();
}

void GameSession::CreateOnlinePlayers(const Vesk::NetPlayerList& users)
{
    // The list is kept ordered by user (a replacement after the seat it
    // took over), so the order never depends on where records lie in memory.
    std::vector<Vesk::NetPlayerInfo> seats(users.current.begin(), users.current.end());
    if (!seats.empty() && seats.front().slot) {
        std::stable_sort(seats.begin(), seats.end(),
                         [](const Vesk::NetPlayerInfo& a, const Vesk::NetPlayerInfo& b) { return SlotId(a) < SlotId(b); });
    } else {
        Vesk::Random random(m_context->GetRandom().GetSeed());
        RandomShuffle(seats, random);
    }

    const int32_t signedIn = m_presenter->GetSignedInUserId();
    std::vector<int32_t> requests;
    Player* local = nullptr;
    for (size_t i = 0; i < seats.size(); ++i) {
        const Vesk::NetPlayerInfo& user = seats[i];
        Vesk::RefPtr<Player> player(new Player(this));
        player->SetId(int32_t(i));
        if (signedIn != 0 && user.userId == signedIn) {
            local = player.Get();
            player->m_localControl = 1;
            requests.insert(requests.begin(), user.colour);
        } else {
            player->m_localControl = 0;
            requests.push_back(user.colour);
        }
        player->m_userId = user.userId;
        player->SetUserId(user.userId);
        player->SetGender(user.isMale ? 0 : 1);
        player->SetName(user.login);
        AddPlayer(player);
    }
    if (local) SetLocalPlayer(local);

    const std::vector<int32_t> colours = AssignColours(requests);
    size_t next = local ? 1 : 0;
    for (Player* player : GetSeatedPlayers()) {
        if (player == local) {
            player->SetColorIndex(colours.front());
        } else if (next < colours.size()) {
            player->SetColorIndex(colours[next++]);
        }
    }
}

Player* GameSession::AddJoiningPlayer(const Vesk::String& name, int gender, int colour, int aiLevel)
{
    if (!m_table) return nullptr;
    const int seat = GetPlayerCount();
    Vesk::RefPtr<Player> player(new Player(seat, nullptr, this));
    player->m_localControl = 1;
    player->SetId(int32_t(seat));
    player->SetName(name);
    player->SetGender(gender);
    player->SetColorIndex(colour);
    player->SetAI(aiLevel, *m_environment);
    AddPlayer(player);
    m_table->AddSeat();
    // The table makes his parts first, so they follow his cards as they come.
    m_presenter->AddSeat(*player);
    InitGameState::SetUpPlayerTable(*this, *player, seat);
    for (int age = 0; age < TableModel::kAges; ++age)
        player->AddUnseenMilitaryCards(age, m_table->GetMilitaryDeckOfAge(age).GetCards());
    return player.Get();
}

void GameSession::CreateTestPlayers(int count)
{
    for (int i = 0; i < count; ++i) {
        Vesk::RefPtr<Player> player(new Player(i, nullptr, this));
        player->m_localControl = 1;
        player->SetId(i);
        if (i < int(std::size(kTestSeats))) {
            player->SetName(Vesk::String(kTestSeats[i].name));
            player->avatar = Vesk::String(kTestSeats[i].avatar);
        }
        player->SetGender(i == 1 ? 1 : 0);
        if (i < 2) player->SetAI(0, *m_environment);
        AddPlayer(player);
    }
}

std::vector<int32_t> GameSession::AssignColours(const std::vector<int32_t>& requests)
{
    std::vector<int32_t> available(std::begin(kColourOrder), std::end(kColourOrder));
    std::vector<int32_t> colours(requests.size(), kNoColour);
    bool failed = false;
    for (size_t i = 0; i < requests.size(); ++i) {
        auto it = std::find(available.begin(), available.end(), requests[i]);
        if (it == available.end()) {
            failed = true;
            continue;
        }
        colours[i] = *it;
        available.erase(it);
    }
    if (!failed) return colours;
    size_t next = 0;
    for (int32_t& colour : colours)
        if (colour == kNoColour && next < available.size()) colour = available[next++];
    return colours;
}

void GameSession::CreateScene()
{
    const bool tutorialMode = m_tutorial || (m_config && m_config->isTutorial) || m_gameKind == kTutorial;
    if (!m_table) CreateTable(GetPlayerCount());
    // A started game is the running one: its rules windows answer from now on.
    Activate();
    m_presenter->CreateGameTable(*this, tutorialMode);
    StartTrace();
    // What the table's first build does: the set-up state, and the first
    // seated player opens the rounds.
    Flow::StartGame(*this);
    SetStartPlayer(GetPlayerAt(0));
}

bool GameSession::SkipsDelays() const { return m_presenter == &GetNullPresenter() && AllPlayersHaveAI(); }

}  // namespace Zov
