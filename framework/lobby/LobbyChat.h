/*
 * Splits the chat panel into three layers: an adapter that turns lines into row views, a widget
 * for one tab with its label and list, and a holder that owns both tabs and the shared input. The
 * holder decides which tab is current and where typed text goes, while each widget listens to the
 * chat service by itself and filters by its own group id. Scene, model and services are plain
 * pointers that the classes do not own.
 */
#pragma once
// The lobby's chat panel: a tab for the lobby chat and a tab for the chat of
// the session whose detail is open, one input box and a "Send" button. The
// lobby's lines come from the lobby scene; a session's from the chat
// service. Names and texts from players are escaped before they reach the
// lines' mark-up.
#include <map>

#include "framework/lobby/LobbyScreenServices.h"
#include "framework/lobby/MultiplayerSession.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UIInputBox.h"

namespace Duv {

class LobbyData;
class MultiplayerLobbyV2;

class ChatAdapter : public UIStringAdapter {
public:
    ChatAdapter();
    ~ChatAdapter() override;
    // Returns either the reused view or a new one, with every visible property set for the given
    // index.
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool selected) override;
};

class ChatWidget : public UIComponent, public LobbyChatListener {
public:
    ChatWidget(ChatAdapter* adapter, LobbyScreenServices* services);
    ~ChatWidget() override;

    void SetSize(float width, float height) override;
    // Empty on purpose of behaviour: enabling or disabling a tab widget changes nothing here, and
    // the holder's own override handles the panel's gestures.
    void UpdateEnabledState() override {}
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void OnChatMessagesDownloaded(int32_t groupId, const std::vector<LobbyChatLine>& lines) override;
    void OnChatMessageReceived(int32_t groupId, const LobbyChatLine& line) override;

    // Call after SetSize, which stretches the label over the full width again.
    virtual void PlaceTab(int32_t tabCount, int32_t tabIndex);
    virtual void SetSession(MultiplayerSession* session);
    virtual void HideInput();
    virtual void ShowInput();
    virtual Vesk::String FormatChatLine(const LobbyChatLine& line);

    // Expects finished mark-up, as FormatChatLine returns it. Text from a player must be escaped
    // before it gets here.
    void AddLine(const Vesk::String& text);
    ChatAdapter* GetAdapter() const { return m_adapter; }
    UIScrollList* GetMessageList() const { return m_list; }
    UITextArea* GetTabLabel() const { return m_tab; }
    int32_t GetChatGroupId() const { return m_groupId; }

private:
    Vesk::RefPtr<UIScrollList> m_list;
    Vesk::RefPtr<ChatAdapter> m_adapter;
    Vesk::RefPtr<UITextArea> m_tab;
    // The id of the shown session, or 0 for none; at 0 or below the service's lines are ignored.
    int32_t m_groupId = 0;
    // May be null. When set, it has to outlive the widget, whose destructor still calls it.
    LobbyScreenServices* m_services;
};

class ChatHolder : public UIComponent {
public:
    ChatHolder(MultiplayerLobbyV2* scene, LobbyData* lobby, LobbyScreenServices* services);
    ~ChatHolder() override;

    void SetSize(float width, float height) override;
    void UpdateEnabledState() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    virtual void AddLobbyChatText(const Vesk::String& text);
    virtual void AddSessionChatText(const Vesk::String& text);
    // Makes the tabs, the input box and the button. Until it has run, GetTab returns null and the
    // getters for the input controls hold nothing.
    virtual void BuildControls();
    virtual void ShowCurrentTab();
    virtual Vesk::RefPtr<ChatWidget> CreateChatWidget(int32_t kind);
    virtual Vesk::RefPtr<ChatAdapter> CreateChatAdapter();

    void ShowSessionTab(MultiplayerSession* session);
    void HideSessionTab();
    void NextTab();

    ChatWidget* GetTab(int32_t index) const;
    int32_t GetCurrentTab() const { return m_current; }
    int32_t GetVisibleTabCount() const { return m_visibleTabs; }
    UIInputBox* GetInputBox() const { return m_input; }
    UITextButton* GetSendButton() const { return m_send; }

protected:
    LobbyScreenServices* GetServices() const { return m_services; }

private:
    void AddLine(int32_t tab, const Vesk::String& text);
    void SendLine(const Vesk::String& text);

    std::map<int32_t, Vesk::RefPtr<ChatWidget>> m_tabs;
    int32_t m_current = 0;
    int32_t m_previous = 0;
    // Has to equal the number of visible widgets in m_tabs, since it sets the label widths and
    // lets NextTab stop early when there is no other tab.
    int32_t m_visibleTabs = 1;
    Vesk::RefPtr<UIInputBox> m_input;
    Vesk::RefPtr<UITextButton> m_send;
    MultiplayerLobbyV2* m_scene;
    LobbyData* m_lobby;
    LobbyScreenServices* m_services;
};

}  // namespace Duv
