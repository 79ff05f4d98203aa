#pragma once
// The dialog in which the local user sets up a new online session: its
// name, live or asynchronous play, the speed and each player slot's type,
// with a slot reserved for a named user. "Create Game" makes a new session
// record with the settings written in and closes with the dialog's submit
// event; the lobby scene then sends it.
#include <map>
#include <vector>

#include "framework/lobby/LobbyWindows.h"
#include "framework/lobby/MultiplayerSession.h"
#include "framework/ui/lists/UIDropdown.h"

namespace Duv {

class LobbyData;
class LobbyScreenServices;
class MultiplayerLobbyV2;

// An item of the dialog's dropdowns.
struct LobbyChoice {
    Vesk::String key;
    Vesk::String title;
    Vesk::String help;
};

// The preview of a slot dropdown: the item's title on the slot type's colour.
class SlotTypeAdapter : public UIBigPreviewDropdown {
public:
    // A null font name: the default font.
    SlotTypeAdapter(const std::vector<DropdownItem>& items, int32_t slot, const char* fontName = nullptr);
    Vesk::RefPtr<Component> GetPreviewView(int32_t index, Component* reuse, UIDropdown* dropdown,
                                           bool pressed) override;
    int32_t GetSlot() const { return m_slot; }

private:
    int32_t m_slot;
};

class CreateSessionDialog : public UIDialog {
public:
    CreateSessionDialog(LobbyData* lobby, MultiplayerLobbyV2* scene, int32_t slotCount,
                        LobbyScreenServices* services = nullptr);
    ~CreateSessionDialog() override;

    void SetSize(float width, float height) override;
    void OnParentChanged() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    virtual bool CloseOpenPopup();
    virtual void Build();
    virtual void CreateGameTypeDropdown();
    virtual void CreateSpeedDropdown();
    virtual void CreateOwnerSlotDropdown();
    virtual void CreateSecondSlotDropdown();
    virtual void CreateThirdSlotDropdown();
    virtual void CreateFourthSlotDropdown();
    virtual void WriteSessionSettings();
    virtual Vesk::RefPtr<ReservationDialog> CreateReservationDialog();

    // The slot type the slot's dropdown now shows.
    int32_t GetSlotType(int32_t slot) const;

    MultiplayerSession* GetSession() const { return m_session; }
    UIInputBox* GetNameBox() const { return m_nameBox; }
    UIDropdown* GetGameTypeDropdown() const { return m_gameType; }
    UIDropdown* GetSpeedDropdown() const { return m_speed; }
    UIDropdown* GetSlotDropdown(int32_t slot) const { return m_slotDropdowns[size_t(slot)]; }
    UITextArea* GetSlotLabel(int32_t slot) const { return m_slotLabels[size_t(slot)]; }
    ReservationDialog* GetReservationDialog() const { return m_reservation; }
    const std::map<Vesk::String, int32_t>& GetReservations() const { return m_reservations; }
    const std::vector<LobbyChoice>& GetChoices(UIDropdown* dropdown) const;
    int32_t GetSlotCount() const { return m_slotCount; }
    Area* GetPopupOverlay() const { return m_overlay; }

protected:
    // The dropdown gets a new list of choices; select: the item selected
    // (-1 for none).
    void FillDropdown(UIDropdown* dropdown, const std::vector<LobbyChoice>& choices, int32_t select);
    void FillSlotDropdown(int32_t slot, const std::vector<LobbyChoice>& choices, int32_t select);
    LobbyScreenServices* GetServices() const { return m_services; }

private:
    void OnReservationDone(bool confirmed);
    void RemoveReservationOf(int32_t slot);
    void SelectSlotItem(int32_t slot, int32_t index);
    int32_t SlotOf(Component* sender) const;
    Vesk::String OwnLogin() const;

    int32_t m_slotCount;
    Vesk::RefPtr<UIInputBox> m_nameBox;
    Vesk::RefPtr<UIDropdown> m_speed;
    Vesk::RefPtr<UIDropdown> m_gameType;
    std::vector<Vesk::RefPtr<UIDropdown>> m_slotDropdowns;
    std::vector<Vesk::RefPtr<UITextArea>> m_slotLabels;
    Vesk::RefPtr<Vesk::OnlineAccount> m_account;
    Vesk::RefPtr<MultiplayerSession> m_session;
    Vesk::RefPtr<Area> m_overlay;
    std::map<Vesk::String, int32_t> m_reservations;
    std::vector<Vesk::String> m_slotTypeKeys;
    int32_t m_openSlot = -1;
    int32_t m_openPrevious = 0;
    Vesk::RefPtr<ReservationDialog> m_reservation;
    std::map<const UIDropdown*, std::vector<LobbyChoice>> m_choices;
    LobbyData* m_lobby;
    MultiplayerLobbyV2* m_scene;
    LobbyScreenServices* m_services;
};

}  // namespace Duv
