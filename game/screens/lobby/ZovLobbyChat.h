#pragma once
// The game's look of the lobby's chat panel: framed tabs (the lobby's and
// the selected session's), a framed input line and "Send", and chat lines
// whose sender stands in the game's brown. Every name and text from a
// player is escaped before it becomes mark-up.
#include "framework/lobby/LobbyChat.h"

namespace Zov {

class ZovChatAdapter : public Duv::ChatAdapter {
public:
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                             bool selected) override;
};

class ZovChatWidget : public Duv::ChatWidget {
public:
    ZovChatWidget(Duv::ChatAdapter* adapter, Duv::LobbyScreenServices* services, int32_t index, const char* title);
    ~ZovChatWidget() override;

    void SetSize(float width, float height) override;
    void PlaceTab(int32_t tabCount, int32_t tabIndex) override;
    void SetSession(Duv::MultiplayerSession* session) override;
    void HideInput() override;
    void ShowInput() override;
    Vesk::String FormatChatLine(const Duv::LobbyChatLine& line) override;

    Duv::Area* GetLeftOverlay() const { return m_left; }
    Duv::Area* GetRightOverlay() const { return m_right; }
    Duv::Area* GetTabFrame() const { return m_tabFrame; }

private:
    void FitSessionName();

    int32_t m_index;
    Vesk::RefPtr<Duv::Area> m_left, m_right, m_tabFrame;
    Vesk::String m_sessionName;
};

class ZovChatHolder : public Duv::ChatHolder {
public:
    ZovChatHolder(Duv::MultiplayerLobbyV2* scene, Duv::LobbyData* lobby, Duv::LobbyScreenServices* services);
    ~ZovChatHolder() override;

    Vesk::RefPtr<Duv::ChatWidget> CreateChatWidget(int32_t kind) override;
    Vesk::RefPtr<Duv::ChatAdapter> CreateChatAdapter() override;
    void BuildControls() override;
    void SetSize(float width, float height) override;
    void UpdateEnabledState() override;
    void ShowCurrentTab() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;

    Duv::Area* GetPanelFrame() const { return m_frame; }

private:
    // One tab framed on its own, two with the left tab's edge open.
    void RefreshFrame();

    Vesk::RefPtr<Duv::Area> m_frame;
    Duv::MultiplayerLobbyV2* m_scene;
};

}  // namespace Zov
