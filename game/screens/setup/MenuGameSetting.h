#pragma once
// The local game setup: a hot-seat game (people share the machine) or a
// custom game against computer players. Four seats stand on a table; a tap
// on one opens the seat editor. The last setup of each mode is kept in the
// profile's folder; Start turns the seats into the set-up record and starts
// the game.
#include <array>
#include <vector>

#include "framework/app/scenes/Scene.h"
#include "framework/ui/lists/DropdownAdapters.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/widgets/UIWindow.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/lobby/SettingsDropdowns.h"
#include "game/session/config/SessionConfig.h"
#include "game/screens/RescalableScene.h"
#include "game/table/scene/ConfirmDialog.h"

namespace Zov {

class MenuPlayerSlot;
class MenuPlayerSettingView;

inline constexpr char kMenuGameSettingTypeName[] = "MenuGameSetting";

class MenuGameSetting : public Duv::Scene, public RescalableScene {
public:
    static constexpr int kSeats = 4;
    enum Mode { kModeClosed = 0, kModePassAndPlay = 1, kModeCustom = 2 };

    MenuGameSetting();
    ~MenuGameSetting() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMenuGameSettingTypeName; }
    void Build() override;
    bool Update(float dtMs) override;
    // Dimmed and inactive while the seat editor is over it.
    void Activate() override;
    void Deactivate() override;
    // "confirm" starts the game (again once the seat editor let go of it).
    void BindStartHotkey();
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // Modal while open: a gesture none of its controls takes (the disabled
    // start button, say) stops at its window and never reaches the menu.
    Vesk::GestureAccepter* FindComponentAt(float x, float y, const char* typeName) override;
    bool OnBackPressed() override;
    void Rescale(float uiScale) override;

    // Opens the screen for a mode, or closes it with kModeClosed.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // Seats 1, 3 and 4 by number; any other number gives seat 2.
    MenuPlayerSlot* GetSeat(int seatNumber) const;
    int GetSeatNumber(const Duv::Component* seat) const;
    // The colours of the filled seats other than that one, in seat order.
    std::vector<int32_t> CollectSeatColours(int leaveOut) const;
    void SetSeat(int seatNumber, const Vesk::String& picture, int32_t colour, const Vesk::String& name,
                 bool defaultName, int level, bool empty, int32_t gender);
    void SetSeatsTappable(bool tappable);
    SessionConfigRef BuildSessionConfig() const;
    SessionConfigRef SaveSetup() const;
    void LoadSetup(const Vesk::String& path);
    void ApplySessionConfig(const SessionConfig& config);
    void AssignFreeColours();
    // Opens the seat editor on a seat.
    void EditSeat(int seatNumber);
    void StartGame();
    // Where a started game's seed comes from: the platform timer, unless a
    // test puts its own source in.
    using SeedSource = uint32_t (*)();
    static void SetSeedSource(SeedSource source) { s_seedSource = source; }
    // The mode's setup file in the current profile's folder (no extension).
    Vesk::String GetSetupPath(int mode) const;

    Duv::UITextButton* GetStartButton() const { return m_start.Get(); }
    Duv::UITextButton* GetCloseButton() const { return m_close.Get(); }
    Duv::UIDropdown* GetRulesDropdown() const { return m_rulesList.Get(); }
    Duv::UIDropdown* GetHotSeatDropdown() const { return m_hotSeatList.Get(); }
    Duv::UIDropdown* GetCardSetDropdown() const { return m_cardSetList.Get(); }
    ConfirmDialog* GetTrainingNotice() const { return m_trainingNotice.Get(); }
    Duv::Area* GetPlayersArea() const { return m_playersArea.Get(); }
    Duv::Area* GetWindow() const { return m_window.Get(); }
    MenuPlayerSettingView* GetEditor() const { return m_editor.Get(); }
    int GetFilledSeats() const;

    // The settings the record takes: rules 0 digital, 1 tabletop; the
    // hot-seat type; the card set.
    int GetRulesIndex() const { return m_rules; }
    int GetHotSeatType() const { return m_hotSeatType; }
    int GetCardSet() const { return m_cardSet; }

private:
    void ShowPlayerOfProfile(MenuPlayerSlot* seat) const;
    Vesk::RefPtr<Duv::UIDropdown> MakeDropdown(Duv::UIDropdownAdapter* adapter, float x, float y);
    static void Select(Duv::UIDropdown* dropdown, int index);
    void ShowTrainingNotice();

    int m_mode = kModeClosed;
    // A game is starting from this setup: the table is about to replace the
    // menu, and the setup takes no more input.
    bool m_starting = false;
    // Time until the game starts: the pressed start button is seen first.
    static constexpr float kStartPressedMs = 120.0f;
    float m_startInMs = 0;
    bool m_startCounting = false;
    Vesk::RefPtr<Duv::Area> m_window;
    Vesk::RefPtr<Duv::UITextArea> m_title;
    Vesk::RefPtr<Duv::UITextButton> m_start;
    Vesk::RefPtr<Duv::Area> m_playersArea;
    std::array<Vesk::RefPtr<MenuPlayerSlot>, kSeats> m_seats;
    Vesk::RefPtr<MenuPlayerSettingView> m_editor;
    Vesk::RefPtr<Duv::UITextButton> m_close;
    Vesk::RefPtr<Duv::UIDropdown> m_rulesList;
    Vesk::RefPtr<Duv::UIDropdown> m_hotSeatList;
    Vesk::RefPtr<Duv::UIDropdown> m_cardSetList;
    Vesk::RefPtr<Duv::Area> m_listContainer;
    Vesk::RefPtr<ConfirmDialog> m_trainingNotice;
    int m_rules = 0;
    int m_hotSeatType = 0;
    int m_cardSet = 1;
    float m_k = 1;
    static inline SeedSource s_seedSource = nullptr;
};

}  // namespace Zov
