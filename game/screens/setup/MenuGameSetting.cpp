/*
 * Runs the setup screen of a local game, in pass and play or custom mode. Build makes the widgets
 * once and ends in SetMode, which empties the seats and fills them from the saved setup or from
 * defaults. The list choices are mirrored in plain fields, and BuildSessionConfig turns these and
 * the seats into a SessionConfig, while ApplySessionConfig goes the other way. Starting takes two
 * steps: the button press only arms a countdown, and Update runs it down and calls StartGame.
 * Between the two m_starting holds off gestures, button events and the back key.
 */
#include "game/screens/setup/MenuGameSetting.h"

#include <algorithm>
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "engine/app/render/Texture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/Random.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/core/UIEvent.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/session/session/GameSession.h"
#include "game/screens/setup/MenuPlayerSettingView.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/statistics/StatisticsStore.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/UINames.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/table/widgets/Window.h"
#include "platform/s3eTimer.h"

namespace Zov {


namespace {

constexpr int32_t kColourOrder[] = {kSeatGreen, kSeatYellow, kSeatRed, kSeatBlue};

// The design height as a share of 1536, so 1152 gives 0.75; without a game or a screen it is 1.
float SettingHeightScale()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen ? float(screen->GetDesignHeight()) / 1536.0f : 1.0f;
}

}  // namespace

MenuGameSetting::MenuGameSetting() = default;
MenuGameSetting::~MenuGameSetting() = default;

bool MenuGameSetting::IsKindOf(const char* typeName) const
{
    // The address is compared first as the quick case; the text comparison then accepts the same
    // name held in another array. The name must not be null.
    return typeName == kMenuGameSettingTypeName || std::strcmp(typeName, kMenuGameSettingTypeName) == 0 ||
           Duv::Scene::IsKindOf(typeName);
}

void MenuGameSetting::Build()
{
    Duv::Scene::Build();
    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    // The game's framed window: its texts are dark, for its light paper.
    m_window = Duv::Area::CreateNinePatch(kWindowFrameImage, 1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    m_window->SetMaxBorderSize(kWindowBorderLimit);
    m_window->SetSize(W, H);
    m_window->SetByCenter(true);
    m_window->SetPosition(W / 2, H / 2);
    m_root->AddChild(m_window);

    m_title = new Duv::UITextArea("", Duv::UITextArea::kFitNone, kLabelFontName);
    m_title->SetByCenter(true);
    m_title->SetSize(W, 50);
    // The title moves up on screens with a design height below about 1367, which is 0.89 x 1536.
    m_title->SetPosition(W / 2, SettingHeightScale() < 0.89f ? 120 : 150);
    m_window->AddChild(m_title);

    m_rulesList = MakeDropdown(new RulesSettingsAdapter(RulesEntries()), W / 2, H / 4);
    m_hotSeatList = MakeDropdown(new PapTypeSettingsAdapter(PapTypeEntries()), 0.7f * W, H / 4);
    m_hotSeatList->SetVisible(false);
    m_cardSetList = MakeDropdown(new CardSetAdapter(CardSetEntries()), W / 2, H / 4 + 196);
    // Row 1 is also what ApplySessionConfig falls back to for a card set it doesn't know.
    Select(m_cardSetList.Get(), 1);

    // One factor sizes the table, the seats on it and the start button, so they keep their
    // proportions: at a design height of 1536 it is 1.8 and the table is 1843.2 x 729.
    m_k = SettingHeightScale() * 1.8f;
    m_playersArea = new Duv::Area("common/playersAreaSetting.png", Duv::kBackgroundImage);
    m_playersArea->SetSize(1024 * m_k, 405 * m_k);
    m_window->AddChild(m_playersArea);
    // Seats are numbered from 1, the array from 0.
    for (int n = 1; n <= kSeats; ++n) m_seats[size_t(n - 1)] = new MenuPlayerSlot(m_playersArea.Get(), n, m_k);

    m_start = new Duv::UITextButton(LocalizedText("start_game").CStr(), "common/playBut_basic.png", Duv::UITextArea::kFitNone,
                                    nullptr);
    m_start->SetPressedImage("common/playBut_pressed.png");
    m_start->SetDisabledImage("common/playBut_disabled.png");
    m_start->SetSize(400 * m_k, 122 * m_k);
    // A large dark caption a little below the middle, on the button's face.
    m_start->GetLabel()->SetFontSize(80);
    m_start->SetTextColorRGBA(65, 44, 33, 255);
    m_start->SetPadding(40, 0, 0, 0);
    m_start->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_start);
    BindStartHotkey();
    m_close = new Duv::UITextButton("X", "common/ButtonAction1.png", Duv::UITextArea::kFitNone, nullptr);
    m_close->SetSize(90, 90);
    // A light caption on the dark action button.
    m_close->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    m_close->SetPosition(W - 120, 30);
    m_close->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_close);

    // The table and the start button stand centred, their lower edges 30
    // above the window's: the button on the table's front edge, the table
    // clear of the card-set list above it.
    m_playersArea->SetPosition((W - m_playersArea->GetWidth()) / 2, H - 30 - m_playersArea->GetHeight());
    m_start->SetPosition((W - m_start->GetWidth()) / 2, H - 30 - m_start->GetHeight());

    // One dark layer under every open list.
    m_listContainer = new Duv::Area(0, 0, 0, 180);
    m_listContainer->SetSize(W, H);
    m_listContainer->SetVisible(false);
    m_listContainer->SetDrawLayer(5);
    m_root->AddChild(m_listContainer);
    for (Duv::UIDropdown* list : {m_rulesList.Get(), m_hotSeatList.Get(), m_cardSetList.Get()})
        list->SetListContainer(m_listContainer.Get());

    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    Rescale(game ? game->GetUIScale() : 1.0f);
    // Stays last, because SetMode uses the window, title, lists and seats without testing them.
    // Without a host the screen opens as a custom game.
    SetMode(host && host->GetSetupKind() == 0 ? kModePassAndPlay : kModeCustom);
}

// Makes a closed list of 700 x 140 whose centre is at x, y, hence the 350 and 70 taken off below.
// This scene listens for both its opening and its selections.
Vesk::RefPtr<Duv::UIDropdown> MenuGameSetting::MakeDropdown(Duv::UIDropdownAdapter* adapter, float x, float y)
{
    // Gives an adapter fresh from new an owner before the list is handed it.
    Vesk::RefPtr<Duv::UIDropdownAdapter> hold(adapter);
    Vesk::RefPtr<Duv::UIDropdown> list(new Duv::UIDropdown(1));
    m_window->AddChild(list);
    list->SetSize(700, 140);
    // White captions: the closed list sits on the dark field its open rows use.
    list->SetBackground({Duv::kBackgroundNinePatch, {}, "settings/dropdown_bg.png"});
    list->SetPosition(x - 350, y - 70);
    list->SetAdapter(adapter);
    list->AddListener(Duv::kUIOnSelectEvent, this);
    list->AddListener(Duv::kUIOpenEvent, this);
    return list;
}

void MenuGameSetting::Select(Duv::UIDropdown* dropdown, int index)
{
    if (!dropdown || !dropdown->GetList()) return;
    dropdown->GetList()->SetSelectedIndex(index, true);
    dropdown->UpdateEnabledState();
}

// The dialog is built on first use and then kept; its scale, place and hotkey are set again at
// each showing, as the UI scale may have changed since.
void MenuGameSetting::ShowTrainingNotice()
{
    if (!m_trainingNotice) {
        m_trainingNotice = new ConfirmDialog("confirm", 1800, 1000, "", false, [](const char* key) { return LocalizedText(key); },
                                             m_root->GetWidth());
        m_trainingNotice->SetName("trainingNotice");
        m_trainingNotice->SetSingleButton(true);
        m_trainingNotice->SetTextKey("training_ai_info");
        // A higher draw layer than the 5 of the dark layer under the lists.
        m_trainingNotice->SetLayersRecursive(7);
        m_root->AddChild(m_trainingNotice);
        m_trainingNotice->RegisterHotkeys(this);
    }
    Duv::Game* game = Duv::Game::Get();
    const float scale = game ? game->GetUIScale() : 1.0f;
    m_trainingNotice->SetScale(scale, scale);
    m_trainingNotice->SetPosition(m_root->GetWidth() * 0.5f, m_root->GetHeight() * 0.5f);
    m_trainingNotice->Show();
    // Enter answers the notice first, then starts the game again.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager())
        hotkeys->BindHotkeyTap("confirm", m_trainingNotice->GetYesButton(), this);
}

void MenuGameSetting::Rescale(float uiScale)
{
    if (!m_window) return;
    // The window shrinks with the UI scale but doesn't grow: 0.8 stays 0.8, while 1.25 becomes 1,
    // which keeps it within the root it was sized to.
    const float scale = std::min(uiScale, 1.0f);
    m_window->SetScale(scale, scale);
}

// Called by Build, and again by OnEvent when the notice has closed, because ShowTrainingNotice
// binds the same "confirm" tap to its own button. In Build it comes before SetMode, so a notice
// shown there keeps the key.
void MenuGameSetting::BindStartHotkey()
{
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager(); hotkeys && m_start) {
        hotkeys->AddHotkeyComponent(m_start.Get(), this);
        hotkeys->BindHotkeyTap("confirm", m_start.Get(), this);
    }
}

void MenuGameSetting::Activate()
{
    Duv::Scene::Activate();
    // True takes the fade away; Deactivate passes false to put it on.
    if (m_root) m_root->SetEffect(Duv::kEffectFade, true);
}

void MenuGameSetting::Deactivate()
{
    // Dimmed while the seat editor stands over it.
    Duv::Scene::Deactivate();
    if (m_root) m_root->SetEffect(Duv::kEffectFade, false);
}

bool MenuGameSetting::Update(float dtMs)
{
    const bool bigEnough = GetFilledSeats() > 1;
    if (m_startInMs > 0) {
        // The update of the press's own frame only starts the count, so the
        // pressed button is drawn before the game takes the window.
        if (m_startCounting) m_startInMs -= dtMs;
        m_startCounting = true;
        if (m_startInMs <= 0) {
            // This scene leaves the stack with the menu.
            Vesk::RefPtr<MenuGameSetting> hold(this);
            StartGame();
            return true;
        }
    }
    // Acts only when the state differs, not on each update, and leaves the button alone during the
    // countdown so that its pressed look stays.
    if (m_start && !m_starting && bigEnough != m_start->IsEnabled()) bigEnough ? m_start->Enable() : m_start->Disable();
    return Duv::Scene::Update(dtMs);
}

int MenuGameSetting::GetFilledSeats() const
{
    int filled = 0;
    for (const auto& seat : m_seats) filled += seat && !seat->IsEmpty() ? 1 : 0;
    return filled;
}

// A number other than 1, 3 or 4 gives seat 2, so the index stays within the array for numbers such
// as 0 or 7 from a saved file.
MenuPlayerSlot* MenuGameSetting::GetSeat(int seatNumber) const
{
    const int index = seatNumber == 1 || seatNumber == 3 || seatNumber == 4 ? seatNumber - 1 : 1;
    return m_seats[size_t(index)].Get();
}

// The reverse of GetSeat, with the same fallback: a component that is no seat counts as seat 2.
int MenuGameSetting::GetSeatNumber(const Duv::Component* seat) const
{
    for (int n = 1; n <= kSeats; ++n)
        if (seat == m_seats[size_t(n - 1)].Get()) return n;
    return 2;
}

// The colours taken by filled seats other than leaveOut, which is left out so that a seat doesn't
// clash with itself. Colour 0 stands for none yet and is not collected.
std::vector<int32_t> MenuGameSetting::CollectSeatColours(int leaveOut) const
{
    std::vector<int32_t> colours;
    for (int n = 1; n <= kSeats; ++n) {
        const MenuPlayerSlot* seat = m_seats[size_t(n - 1)].Get();
        if (n == leaveOut || !seat || seat->IsEmpty() || seat->GetColour() == 0) continue;
        colours.push_back(seat->GetColour());
    }
    return colours;
}

// The path has no extension; SetMode asks for "yaml" when it looks for the file. It is empty
// without a current profile or in the closed mode, and callers test for that before they touch a
// file.
Vesk::String MenuGameSetting::GetSetupPath(int mode) const
{
    ScreenHost* host = ScreenHost::Get();
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    if (!profile || (mode != kModePassAndPlay && mode != kModeCustom)) return Vesk::String();
    return profile->GetDirectory() + (mode == kModePassAndPlay ? "settings/config_PaP" : "settings/config_custom");
}

void MenuGameSetting::ShowPlayerOfProfile(MenuPlayerSlot* seat) const
{
    ScreenHost* host = ScreenHost::Get();
    seat->SetFromProfile(host ? host->GetCurrentProfile() : nullptr);
}

void MenuGameSetting::SetMode(int mode)
{
    ScreenHost* host = ScreenHost::Get();
    if (mode == kModeClosed && host) {
        // Reads the mode being left, so this must come before m_mode is overwritten.
        if (m_mode == kModePassAndPlay) host->ReportUsage("PPXC");
        else if (m_mode == kModeCustom) host->ReportUsage("CGXC");
    }
    m_mode = mode;
    m_starting = false;
    m_startInMs = 0;
    m_startCounting = false;
    // Saved setups hold filled seats only, so a seat missing from the file has to be emptied here
    // or it would keep its former player.
    for (auto& seat : m_seats) seat->SetEmpty(true);
    if (mode == kModeClosed) {
        m_window->SetVisible(false);
        if (Duv::Game* game = Duv::Game::Get()) game->RemoveScene(this);
        return;
    }
    Duv::Game* game = Duv::Game::Get();
    if (host) host->ReportUsage(mode == kModePassAndPlay ? "PP" : "CG");
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    const int32_t gender = profile ? profile->GetGender() : 0;
    const Vesk::String path = GetSetupPath(mode);
    const bool saved = !path.IsEmpty() && Vesk::Config::FileExists(path.CStr(), "yaml");
    if (saved) LoadSetup(path);
    if (mode == kModePassAndPlay) {
        if (!saved) {
            ShowPlayerOfProfile(GetSeat(1));
            const int32_t other = 1 - gender;
            // The second player gets the other gender and colour 0, which AssignFreeColours
            // replaces at the end.
            GetSeat(2)->SetPlayer(MenuPlayerSlot::PersonPicture(other), 0, "", true, kLevelHuman, false, other);
        }
        // Pass and play always reloads the table at every hand-over; only a
        // debugging run may choose another way.
        const bool debug = game && game->IsDebug();
        // Comes after LoadSetup on purpose, to override the type the file may have set.
        m_hotSeatType = 1;
        Select(m_hotSeatList.Get(), 1);
        m_hotSeatList->SetVisible(debug);
        // In a debugging run the rules list moves left to share its row with the hot-seat list
        // centred at 0.7; otherwise it is centred. The 350 is half its width.
        m_rulesList->SetPosition((debug ? 0.3f : 0.5f) * m_root->GetWidth() - 350, m_rulesList->GetY());
        m_title->SetText(LocalizedText("pass_and_play").CStr());
    } else {
        // Seat 1 shows the current profile even after a setup was loaded.
        ShowPlayerOfProfile(GetSeat(1));
        if (saved) {
            // Saved colours are dropped, and AssignFreeColours then deals new ones around the
            // colour the profile has now.
            for (int n = 2; n <= kSeats; ++n) GetSeat(n)->SetColour(0);
        } else {
            const int32_t other = 1 - gender;
            GetSeat(2)->SetPlayer(MenuPlayerSlot::ComputerPicture(kLevelA, other), 0, "", true, kLevelA, false, other);
            ShowTrainingNotice();
        }
        m_hotSeatList->SetVisible(false);
        m_rulesList->SetPosition(0.5f * m_root->GetWidth() - 350, m_rulesList->GetY());
        m_title->SetText(LocalizedText("custom_game").CStr());
    }
    SetSeatsTappable(true);
    m_window->SetVisible(true);
    // Needs all seats filled, since it compares each with the others.
    AssignFreeColours();
}

void MenuGameSetting::SetSeatsTappable(bool tappable)
{
    Duv::Game* game = Duv::Game::Get();
    const bool debug = game && game->IsDebug();
    for (int n = 1; n <= kSeats; ++n) {
        // In a custom game seat 1 is the profile's player and takes no taps, except in a debugging
        // run. AcceptGesture gets the negation: false for a seat that shall be tapped.
        const bool on = tappable && !(n == 1 && m_mode == kModeCustom && !debug);
        MenuPlayerSlot* seat = GetSeat(n);
        seat->AcceptGesture(Vesk::kTapGestureEvent, !on);
    }
}

// Gives seats from 2 up a free colour where theirs is missing or taken; seat 1 is not altered. The
// used colours are collected anew for each seat, so a colour dealt earlier in the loop counts as
// taken. With seat 1 red and seats 2 and 3 at 0, seat 2 becomes green and seat 3 yellow.
void MenuGameSetting::AssignFreeColours()
{
    for (int n = 2; n <= kSeats; ++n) {
        MenuPlayerSlot* seat = GetSeat(n);
        if (seat->IsEmpty()) continue;
        const std::vector<int32_t> used = CollectSeatColours(n);
        int32_t free = 0;
        for (int32_t c : kColourOrder)
            if (std::find(used.begin(), used.end(), c) == used.end()) {
                free = c;
                break;
            }
        const bool clash = std::find(used.begin(), used.end(), seat->GetColour()) != used.end();
        // A seat keeps a colour of its own that nobody else has. When no other seat has a colour,
        // nothing is changed.
        if (used.empty() || !(seat->GetColour() == 0 || clash)) continue;
        bool defaultName = seat->GetPlayerName().IsEmpty();
        // Default names go by colour and gender, and the seat may still carry the one of another
        // colour, so all four are compared. A typed name equal to one of them counts as a default
        // too.
        for (int32_t c = 1; c <= 4 && !defaultName; ++c)
            defaultName = seat->GetPlayerName() == MenuPlayerSlot::DefaultName(c, seat->GetGender());
        seat->SetPlayer(seat->GetPicture(), free, seat->GetPlayerName(), defaultName || seat->HasDefaultName(),
                        seat->GetLevel(), false, seat->GetGender());
    }
}

void MenuGameSetting::SetSeat(int seatNumber, const Vesk::String& picture, int32_t colour, const Vesk::String& name,
                              bool defaultName, int level, bool empty, int32_t gender)
{
    MenuPlayerSlot* seat = GetSeat(seatNumber);
    seat->SetPlayer(picture, colour, name, defaultName, level, empty, gender);
    seat->SetVisible(true);
}

// Empty seats are left out, but the others keep their number: with seats 1 and 3 filled the config
// has two players of order 1 and 3, and ApplySessionConfig puts them back by that order.
SessionConfigRef MenuGameSetting::BuildSessionConfig() const
{
    SessionConfigRef config(new SessionConfig());
    for (int n = 1; n <= kSeats; ++n) {
        const MenuPlayerSlot* seat = GetSeat(n);
        if (seat->IsEmpty()) continue;
        // The flag after the colour is true for seat 1 of a custom game only; in pass and play no
        // player has it.
        config->AddPlayer(seat->GetPlayerName(), seat->HasDefaultName(), seat->GetGender(), seat->GetPicture(),
                          seat->GetColour(), n == 1 && m_mode == kModeCustom, seat->IsLevelA(), seat->IsLevelI(),
                          seat->IsLevelII(), seat->IsLevelIII(), n, nullptr);
    }
    config->gameType = m_mode == kModePassAndPlay ? kGameTypeHotSeat : kGameTypeSinglePlayer;
    Duv::Game* game = Duv::Game::Get();
    config->seed = game ? int32_t(game->GetRandom(0).GetSeed()) : 0;
    config->agesToPlay = 3;
    // Row 0 of the rules list switches both options on, any other row both off. Reading back needs
    // only the first of them.
    config->eventsResolvedBeforePlayerTurn = config->colonisationSingleRounded = m_rules == 0;
    config->cardSet = uint8_t(m_cardSet);
    config->hotSeatType = uint8_t(m_hotSeatType);
    return config;
}

// Hands back the config it wrote, so StartGame can go on with the same one. Without a path nothing
// is written, yet the config is still returned.
SessionConfigRef MenuGameSetting::SaveSetup() const
{
    SessionConfigRef config = BuildSessionConfig();
    const Vesk::String path = GetSetupPath(m_mode);
    if (!path.IsEmpty()) config->SaveToFile(path);
    return config;
}

void MenuGameSetting::LoadSetup(const Vesk::String& path)
{
    SessionConfigRef config(new SessionConfig());
    config->LoadFromFile(path, false);
    ApplySessionConfig(*config);
}

void MenuGameSetting::ApplySessionConfig(const SessionConfig& config)
{
    for (const ConfigPlayerRef& entry : config.players) {
        if (!entry) continue;
        MenuPlayerSlot* seat = GetSeat(entry->order);
        // The first flag that is set decides, and an entry with none becomes a level A computer.
        // In a hot-seat game the flags don't matter, as everyone is a person.
        int level = kLevelA;
        if (entry->isAIA) level = kLevelA;
        else if (entry->isAI0) level = kLevelI;
        else if (entry->isAI1) level = kLevelII;
        else if (entry->isAI2) level = kLevelIII;
        else if (entry->isThisPlayer) level = kLevelHuman;
        if (config.gameType == kGameTypeHotSeat) level = kLevelHuman;
        // This player is shown from the current profile instead of the saved entry, so changes to
        // the profile since then appear.
        if (entry->isThisPlayer) {
            ShowPlayerOfProfile(seat);
            continue;
        }
        const bool defaultName = entry->IsDefaultName(entry->name);
        seat->SetPlayer(entry->avatarPath, entry->colour, defaultName ? entry->GetDisplayName() : entry->name,
                        defaultName, level, false, entry->gender);
    }
    m_rules = config.eventsResolvedBeforePlayerTurn ? 0 : 1;
    // Values outside the known ones fall back before they are used as list rows: a card set of 9
    // becomes 1, a hot-seat type of 5 becomes 0.
    m_cardSet = config.cardSet == 0 || config.cardSet == 2 || config.cardSet == 3 ? config.cardSet : 1;
    m_hotSeatType = config.hotSeatType <= 2 ? config.hotSeatType : 0;
    Select(m_rulesList.Get(), m_rules);
    Select(m_cardSetList.Get(), m_cardSet);
    Select(m_hotSeatList.Get(), m_hotSeatType);
}

void MenuGameSetting::EditSeat(int seatNumber)
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    MenuPlayerSlot* seat = GetSeat(seatNumber);
    if (!m_editor) m_editor = new MenuPlayerSettingView();
    // The editor is kept between uses and pushed only if it isn't on the scene stack already.
    if (game->GetSceneIndex(m_editor.Get()) == Vesk::kNoSceneIndex) game->PushScene(m_editor);
    m_editor->SetMode(m_mode);
    // The seat's own colour isn't among the used ones, so the editor still offers it.
    m_editor->SetUsedColours(CollectSeatColours(seatNumber));
    m_editor->OpenForSeat(seat, seatNumber);
    m_editor->SelectChoiceByFlags(seat->IsLevelA(), seat->IsLevelI(), seat->IsLevelII(), seat->IsLevelIII(),
                                  seat->IsEmpty());
    // The same exception as in SetSeatsTappable: seat 1 of a custom game can be changed only in a
    // debugging run.
    m_editor->SetControlsEnabled(!(seatNumber == 1 && m_mode == kModeCustom && !game->IsDebug()));
    m_editor->ShowOverlayWindow(true);
}

void MenuGameSetting::StartGame()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!host || GetFilledSeats() < 2) return;
    Vesk::Random& random = game->GetRandom(0);
    // A seed source, if set, replaces the clock. The mask keeps the low 31 bits of the time, so
    // the seed stays positive or zero when stored as int32_t.
    random.SetSeed(s_seedSource ? s_seedSource() : uint32_t(s3eTimerGetUTC() & 0x7fffffff));
    // Saved before the shuffle, so the file holds the seats as they stand on the screen. It comes
    // after SetSeed because the config takes its seed from this random.
    SessionConfigRef config = SaveSetup();
    config->seed = int32_t(random.GetSeed());
    // Draws from the random just seeded, so the order of the seats follows from the seed; other
    // draws put in between would change it.
    config->ShuffleSeats(random);
    config->version = kNewestRulesVersion;
    config->rulesRevision = kNewestRulesRevision;
    Vesk::RefPtr<GameSession> session = host->StartGame(config.Get());
    if (StatisticsStore* statistics = host->GetStatisticsStore(); statistics && session)
        statistics->BeginGameRecord(*session);
}

bool MenuGameSetting::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (m_starting) return true;
    // While the notice is open it alone answers.
    if (m_trainingNotice && m_trainingNotice->IsShown()) {
        auto* component = dynamic_cast<Duv::Component*>(sender);
        if (event) m_trainingNotice->OnButtonTap(component, *event);
        // The tap may have closed the notice, and then Enter has to go back to the start button.
        if (!m_trainingNotice->IsShown()) BindStartHotkey();
        return true;
    }
    // Null for any other sender, which then goes to the base class.
    auto* seat = dynamic_cast<MenuPlayerSlot*>(sender);
    if (seat && event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        PlayButtonSound();
        EditSeat(GetSeatNumber(seat));
        return true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

bool MenuGameSetting::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (m_starting) return true;
    const char* type = event->GetTypeName();
    // Only plays the sound: a selection goes on to the next branch, an opening to the base class.
    if ((type == Duv::kUIOpenEvent || type == Duv::kUIOnSelectEvent) && sender == m_rulesList.Get()) PlayButtonSound();
    if (type == Duv::kUIOnSelectEvent) {
        auto selected = [](Duv::UIDropdown* list) { return list->GetList()->GetSelectedIndex(); };
        if (sender == m_rulesList.Get()) m_rules = selected(m_rulesList.Get());
        else if (sender == m_cardSetList.Get()) m_cardSet = selected(m_cardSetList.Get());
        else if (sender == m_hotSeatList.Get()) m_hotSeatType = selected(m_hotSeatList.Get());
        return true;
    }
    if (type != Duv::kUIButtonEvent) return Duv::Scene::OnUIEvent(sender, event);
    if (sender == m_start.Get()) {
        PlayButtonSound();
        // The button is enabled and disabled in Update only, so the seats are counted again at the
        // press itself.
        if (GetFilledSeats() < 2) return true;
        m_start->FlashPressed(1000);
        // The button is seen pressed before the game takes the window: its
        // picture is decoded now, and the game starts a moment later.
        if (Vesk::Texture* pressed = m_start->GetPressedImage()) pressed->EnsureLoaded(true, pressed->GetPremultiply());
        // Set together with the countdown; from here input is swallowed until Update starts the
        // game or SetMode clears it.
        m_starting = true;
        m_startInMs = kStartPressedMs;
        m_startCounting = false;
        return true;
    }
    if (sender == m_close.Get()) {
        PlayButtonSound();
        // Must come before SetMode, which empties the seats and changes the mode that the path is
        // made from.
        SaveSetup();
        SetMode(kModeClosed);
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

bool MenuGameSetting::OnBackPressed()
{
    if (m_mode == kModeClosed) return false;
    if (m_starting) return true;
    // An open list takes the key first, so leaving the screen then needs a second press. The
    // screen closes without writing the setup file.
    for (Duv::UIDropdown* list : {m_rulesList.Get(), m_hotSeatList.Get(), m_cardSetList.Get()})
        if (list && list->IsOpen()) {
            list->CloseList();
            return true;
        }
    SetMode(kModeClosed);
    return true;
}

Vesk::GestureAccepter* MenuGameSetting::FindComponentAt(float x, float y, const char* typeName)
{
    // Widgets come first. A point that hits none gives the window itself with its taps blocked, so
    // while the screen is open the answer isn't null once the window is built.
    if (Vesk::GestureAccepter* hit = Duv::Scene::FindComponentAt(x, y, typeName)) return hit;
    if (m_mode == kModeClosed || !m_window) return nullptr;
    m_window->BlockGesture(Vesk::kTapGestureEvent);
    return m_window.Get();
}

}  // namespace Zov
