#pragma once
// The window in which a signed-in user sets up a new online game: its name,
// card set, rules, speed, start mode, the range of ranks that may join, and
// the kind of each of the four seats. On submit the choices become the
// settings record of a new session (what the lobby server receives and the
// game reads back when the online game is built), and they are remembered
// in the profile's folder, so the next game starts from them.
#include "framework/lobby/CreateSessionDialog.h"
#include "game/screens/lobby/RangeSelectionDialog.h"
#include "game/screens/lobby/SettingsDropdowns.h"

namespace Duv {
class MultiplayerLobbyV2;
}

namespace Zov {

// The framework's reservation dialog in the game's frames.
class ZovReservationDialog : public Duv::ReservationDialog {
public:
    ZovReservationDialog(Duv::LobbyScreenServices* services, int32_t ownUserId);
    void ApplyStyle() override;
    void SetSize(float width, float height) override;
    void OnParentChanged() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
};

class CreateZovSessionDialog : public Duv::CreateSessionDialog {
public:
    CreateZovSessionDialog(Duv::LobbyData* lobby, Duv::MultiplayerLobbyV2* scene,
                           Duv::LobbyScreenServices* services = nullptr);
    ~CreateZovSessionDialog() override;

    bool CloseOpenPopup() override;
    void Build() override;
    void CreateSpeedDropdown() override;
    void CreateOwnerSlotDropdown() override;
    void CreateSecondSlotDropdown() override;
    void CreateThirdSlotDropdown() override;
    void CreateFourthSlotDropdown() override;
    void WriteSessionSettings() override;
    Vesk::RefPtr<Duv::ReservationDialog> CreateReservationDialog() override;
    // The height is the dialog's own: the width lays it out.
    void SetSize(float width, float height) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void CreateRulesDropdown();
    void CreateStartDropdown();
    void CreateCardSetDropdown();
    // Selects the remembered choices (nothing without the file).
    void RestoreSettings();
    // The session's settings record into the remembered file.
    void SaveSettings();
    // The current profile's remembered file; empty without a profile.
    static Vesk::String GetSettingsFilePath();
    static void AddSlotTypeItem(std::vector<Duv::PreviewItem>& entries, const char* typeName);
    // Opens the range of ranks that may join.
    void OpenRankRange();

    Duv::UIDropdown* GetRulesDropdown() const { return m_rules; }
    Duv::UIDropdown* GetStartDropdown() const { return m_start; }
    Duv::UIDropdown* GetCardSetDropdown() const { return m_cardSet; }
    Duv::Area* GetSeatBackground() const { return m_seatBackground; }
    SettingsButton* GetRankButton() const { return m_rankButton; }
    RangeSelectionDialog* GetRankRangeDialog() const { return m_rankRange; }
    int32_t GetOwnRank() const;

private:
    void InstallSlotAdapter(int32_t slot, const std::vector<Duv::PreviewItem>& entries, int32_t select);
    void RefreshRankButton();
    Vesk::RefPtr<Duv::UIDropdown> MakeOptionDropdown();

    Vesk::RefPtr<Duv::UIDropdown> m_rules;
    Vesk::RefPtr<Duv::Area> m_seatBackground;
    Vesk::RefPtr<Duv::UIDropdown> m_start;
    Vesk::RefPtr<Duv::UIDropdown> m_cardSet;
    Vesk::RefPtr<SettingsButton> m_rankButton;
    Vesk::RefPtr<RangeSelectionDialog> m_rankRange;
    int32_t m_rangeLow = 0, m_rangeHigh = 50;
    Duv::LobbyData* m_lobby;
};

}  // namespace Zov
