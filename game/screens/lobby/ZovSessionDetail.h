#pragma once
// The game's panel of one online session, over the lobby's lists (and in
// the pause scene's list of running games): the framework's seats and
// actions in the game's frames, the session's settings as a column of
// buttons that explain the chosen option, the seat kinds explained the same
// way, and, for a running or finished game, each seat's leader, colour and
// whether the player resigned.
#include "framework/lobby/SessionDetail.h"
#include "framework/ui/layout/LayoutBox.h"
#include "game/screens/lobby/SettingsDropdowns.h"

namespace Zov {

class ZovConfirmDialog : public Duv::ConfirmDialog {
public:
    explicit ZovConfirmDialog(const char* text);
    void ApplyStyle() override;
    void SetSize(float width, float height) override;
};

class ZovSessionDetail : public Duv::SessionDetail {
public:
    ZovSessionDetail(Duv::Scene* scene, Duv::LobbyData* lobby, Duv::MultiplayerSession* session);
    ~ZovSessionDetail() override;

    void Build() override;
    // The framework's refresh, then leaders, resigned players and colours.
    void UpdateEnabledState() override;
    Vesk::RefPtr<Duv::Avatar> CreateAvatar() override;
    void StyleSlot(int32_t row, int32_t slotType) override;
    Vesk::RefPtr<Duv::ConfirmDialog> CreateKickConfirmDialog() override;
    Vesk::RefPtr<Duv::ConfirmDialog> CreateDropConfirmDialog() override;
    void CreateOwnerSlotDropdown() override;
    void CreateRequiredSlotDropdown() override;
    void CreateOptionalSlotDropdown() override;
    void CreateReservedSlotDropdown() override;
    void CreateClosedSlotDropdown() override;
    void ShowUserProfile(int32_t userId) override;
    void SetSize(float width, float height) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // A refused load: the pause scene's notice when a pause scene owns the
    // panel, else the lobby's.
    void OnSessionLocked() override;

    Duv::LayoutVBox* GetSettingsColumn() const { return m_settingsColumn; }
    SettingsButton* GetRulesButton() const { return m_rulesButton; }
    SettingsButton* GetSpeedButton() const { return m_speedButton; }
    SettingsButton* GetStartButtonOfSettings() const { return m_startButton; }
    SettingsButton* GetCardSetButton() const { return m_cardSetButton; }
    Duv::Area* GetSeatBackground() const { return m_seatBackground; }
    // The colour each seated user is shown in (running and finished games).
    int32_t GetSeatColour(int32_t userId) const;

private:
    const Vesk::Config* Settings() const;
    void ShowSeatKind(const char* kind);
    void ShowSettingExplanation(Duv::Component* button);
    void ShowPlayers();
    // Free seats of an open game show their kind and a button to take them.
    void ShowFreeSeats();
    void StyleAction(Duv::UITextButton& button);
    // The framework's refresh names some actions its own way: the game's names again.
    void CaptionActions();
    // The game's places, after each of the framework's layouts.
    void LayOut(float width, float height);
    bool IsInLobby() const;
    std::vector<Duv::LobbySlot*> RowSlots() const;

    Vesk::RefPtr<Duv::LayoutVBox> m_settingsColumn;
    Vesk::RefPtr<SettingsButton> m_rulesButton, m_speedButton, m_startButton, m_cardSetButton;
    Vesk::RefPtr<Duv::Area> m_seatBackground;
    std::map<int32_t, int32_t> m_colours;
    Duv::Scene* m_owner;
    float m_outerWidth = 0, m_outerHeight = 0;
};

}  // namespace Zov
