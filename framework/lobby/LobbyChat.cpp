/*
 * Builds the lobby's chat panel and moves text between its input box, its tabs and the game. Typed
 * text goes to the game according to the current tab, while session lines come back through the
 * chat service, are formatted as mark-up and land in the tab's adapter, from which the list makes
 * its row views. The panel's constructor makes no controls: BuildControls has to run before tabs
 * and input exist, and the layout methods tolerate their absence. The current tab index and the
 * count of visible tabs drive the layout, so code that changes either has to call ShowCurrentTab
 * afterwards.
 */
#include "framework/lobby/LobbyChat.h"

#include "engine/net/ChatMessages.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/MultiplayerLobby.h"

namespace Duv {

namespace {

constexpr Color4 kLobbyTabColor{212, 167, 106, 255};
constexpr Color4 kSessionTabColor{212, 106, 106, 255};
// These are the keys of m_tabs as well as the left-to-right order of the tabs, since the map is
// walked in key order.
constexpr int32_t kLobbyTab = 0, kSessionTab = 1;

}  // namespace

// --- adapter -----------------------------------------------------------------------------------------

ChatAdapter::ChatAdapter() : UIStringAdapter(nullptr) {}
ChatAdapter::~ChatAdapter() = default;

// A row may come back from another index, so colour, size and text are set again on each call.
// Otherwise a short line could keep the height or the stripe of the line shown before it.
Vesk::RefPtr<Component> ChatAdapter::GetItemView(int32_t index, Component* reuse, Component* parent, bool)
{
    Vesk::RefPtr<UITextArea> view;
    if (reuse && reuse->IsKindOf(kUITextAreaTypeName)) view = static_cast<UITextArea*>(reuse);
    else view = new UITextArea("", 0, 0, 0, 40, UITextArea::kFitNone, nullptr);
    // The lines are mark-up the widget built, with every outside text escaped.
    view->SetRawText(false);
    view->SetKind(kBackgroundColor);
    view->SetAreaColor(index % 2 == 0 ? Color4{0, 0, 0, 40} : Color4{0, 0, 0, 0});
    view->SetTextColorRGBA(0, 0, 0, 255);
    view->SetPadding(10, 10, 10, 10);
    // The width has to be set before the label is laid out below, as the wrapped text height
    // depends on it.
    view->SetSize(parent ? parent->GetWidth() : 0, 60);
    view->SetText(GetText(index).CStr());
    if (BMLabel* label = view->GetLabel()) {
        label->SetLineMode(1);
        label->SetHAlign(BMLabel::kAlignLeft);
        label->SetVAlign(BMLabel::kAlignMiddle);
        label->SetFontSize(40);
        label->UpdateTextLayout();
        const float textHeight = label->GetTextSize().y;
        // Rows are 60 high up to a text height of 40. Taller text gets 20 more than its own
        // height, so two lines measuring 80 give a row of 100.
        if (textHeight > 40) view->SetSize(view->GetWidth(), textHeight + 20);
    }
    return Vesk::RefPtr<Component>(view.Get());
}

// --- one tab -----------------------------------------------------------------------------------------

ChatWidget::ChatWidget(ChatAdapter* adapter, LobbyScreenServices* services) : m_adapter(adapter), m_services(services)
{
    if (m_services) m_services->AddChatListener(this);
    m_tab = new UITextArea("Lobby", kLobbyTabColor.r, kLobbyTabColor.g, kLobbyTabColor.b, kLobbyTabColor.a,
                           UITextArea::kFitShrinkText, nullptr);
    m_tab->SetRawText(false);
    AddChild(m_tab);
    m_list = new UIScrollList(UIScrollList::kEdgeNone, true, false);
    m_list->SetKind(kBackgroundColor);
    m_list->SetAreaColor(kLobbyTabColor);
    m_list->AddListener(kUIOnSelectEvent, this);
    m_list->SetAdapter(m_adapter);
    m_list->Enable();
    AddChild(m_list);
    Enable();
}

ChatWidget::~ChatWidget()
{
    // The service holds a plain pointer to this widget, so it has to be told before the widget is
    // gone.
    if (m_services) m_services->RemoveChatListener(this);
    m_list->RemoveListener(kUIOnSelectEvent, this);
}

// The label takes the top 100 units over the full width and the list gets the rest. This undoes an
// earlier PlaceTab, so the holder lays the tabs out again after resizing.
void ChatWidget::SetSize(float width, float height)
{
    UIComponent::SetSize(width, height);
    m_tab->SetPosition(0, 0);
    m_tab->SetSize(width, 100);
    m_tab->SetPadding(10, 10, 10, 10);
    m_list->SetPosition(0, 100);
    m_list->SetSize(width, height - 100);
}

// Gives the label an equal share of the width: at width 1000 with two tabs, index 1 is 500 wide
// and starts at 500. A count of zero or less is taken as 1 to avoid dividing by zero.
void ChatWidget::PlaceTab(int32_t tabCount, int32_t tabIndex)
{
    const float w = GetWidth() / float(tabCount > 0 ? tabCount : 1);
    m_tab->SetSize(w, m_tab->GetHeight());
    m_tab->UpdateTextLayout();
    m_tab->SetPosition(float(tabIndex) * w, m_tab->GetY());
}

void ChatWidget::SetSession(MultiplayerSession* session)
{
    // The old lines must go and m_groupId must be set before the request below. Lines already
    // known are delivered during that call, so clearing afterwards would erase them, and an old id
    // would reject them.
    m_adapter->RemoveAll();
    m_adapter->NotifyDataSetChanged();
    // The group id used here is the session id, which is what the service passes to its listeners.
    // A null session gives 0, which turns the service callbacks off.
    m_groupId = session ? session->sessionId : 0;
    m_tab->SetText(session ? EscapedText(session->GetName()).CStr() : "");
    m_tab->SetAreaColor(kSessionTabColor);
    m_list->SetAreaColor(kSessionTabColor);
    if (m_services && m_groupId > 0) {
        m_services->RequestChatMessages(m_groupId, 100);
        m_services->MarkChatGroupSeen(m_groupId);
    }
}

// Hides the message list and leaves the tab label in sight, so the other tab can still be tapped.
// The shared input box belongs to the holder and is not touched.
void ChatWidget::HideInput() { m_list->SetVisible(false); }
void ChatWidget::ShowInput() { m_list->SetVisible(true); }

Vesk::String ChatWidget::FormatChatLine(const LobbyChatLine& line)
{
    Vesk::String sender = line.senderName;
    if (m_services) {
        // A login known to the lobby model wins over the one stored with the line, so older lines
        // show a player's present name.
        const Vesk::String known = m_services->FindUserLogin(line.senderId);
        if (!known.IsEmpty()) sender = known;
    }
    Vesk::String text = line.text;
    // The text is looked up as a key first and escaped after that, so the lookup sees the text as
    // it was sent.
    if (Game* game = Game::Get()) text = game->LocalizeKey(text);
    // A login is a player's text as well: it is escaped like the message.
    return "<div color='00ccff'>" + EscapedText(sender) + "</div>: " + (line.markup ? text : EscapedText(text));
}

void ChatWidget::AddLine(const Vesk::String& text)
{
    m_adapter->AddString(text, false);
    // Scrolls only when the content is taller than the list; a few lines that fit stay where they
    // are.
    if (m_list->GetCanvas()->GetHeight() > m_list->GetHeight()) m_list->ScrollToLastItem();
}

bool ChatWidget::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    if (sender == m_list.Get() && event->GetTypeName() == kUIOnSelectEvent)
        return SendEvent(kUIOnSelectEvent, static_cast<UIEvent*>(event));
    return UIComponent::OnUIEvent(sender, event);
}

void ChatWidget::OnChatMessagesDownloaded(int32_t groupId, const std::vector<LobbyChatLine>& lines)
{
    // Every widget hears the service's lines for all groups and keeps only its own. The lobby tab,
    // with id 0, takes none.
    if (m_groupId <= 0 || groupId != m_groupId) return;
    std::vector<Vesk::String> formatted;
    for (const LobbyChatLine& line : lines) formatted.push_back(FormatChatLine(line));
    m_adapter->AddStrings(formatted, false);
    m_list->ScrollToLastItem();
    // Only a visible tab marks its lines as seen; a hidden one leaves them unread.
    if (IsVisible() && m_services) m_services->MarkChatGroupSeen(m_groupId);
}

void ChatWidget::OnChatMessageReceived(int32_t groupId, const LobbyChatLine& line)
{
    if (m_groupId <= 0 || groupId != m_groupId) return;
    AddLine(FormatChatLine(line));
    if (IsVisible() && m_services) m_services->MarkChatGroupSeen(m_groupId);
}

// --- the panel ---------------------------------------------------------------------------------------

ChatHolder::ChatHolder(MultiplayerLobbyV2* scene, LobbyData* lobby, LobbyScreenServices* services)
    : m_scene(scene), m_lobby(lobby), m_services(services)
{
}

ChatHolder::~ChatHolder()
{
    for (auto& [index, tab] : m_tabs) tab->RemoveListener(kUIOnSelectEvent, this);
    // BuildControls makes the button together with the input box, so one test covers both.
    if (m_input) {
        m_input->RemoveListener(kUIInputSubmitEvent, this);
        m_send->RemoveListener(kUIButtonEvent, this);
    }
}

Vesk::RefPtr<ChatAdapter> ChatHolder::CreateChatAdapter() { return Vesk::RefPtr<ChatAdapter>(new ChatAdapter); }

Vesk::RefPtr<ChatWidget> ChatHolder::CreateChatWidget(int32_t kind)
{
    if (kind != kLobbyTab && kind != kSessionTab) return nullptr;
    // The adapter's temporary reference lasts until the whole expression ends, and by then the
    // widget holds its own.
    return Vesk::RefPtr<ChatWidget>(new ChatWidget(CreateChatAdapter(), m_services));
}

// Call once after construction: it is virtual, and so are the factories it uses, so a derived
// panel can supply its own widgets. The factory may return null, and the tab is then left out.
void ChatHolder::BuildControls()
{
    SetKind(kBackgroundColor);
    SetAreaColor({170, 121, 57, 255});
    m_current = m_previous = kLobbyTab;
    for (int32_t kind : {kLobbyTab, kSessionTab}) {
        Vesk::RefPtr<ChatWidget> widget = CreateChatWidget(kind);
        if (!widget) continue;
        m_tabs[kind] = widget;
        if (kind == kSessionTab) widget->SetVisible(false);
        AddChild(widget);
        widget->AddListener(kUIOnSelectEvent, this);
    }
    // Matches the state made above, with the session tab hidden. ShowSessionTab and HideSessionTab
    // keep the count in step from here on.
    m_visibleTabs = 1;
    m_input = new UIInputBox("", kLobbyTabColor.r, kLobbyTabColor.g, kLobbyTabColor.b, kLobbyTabColor.a,
                             UITextArea::kFitScrollingText, nullptr);
    m_input->SetPadding(10, 10, 10, 10);
    m_input->SetTextColorRGBA(0, 0, 0, 255);
    m_input->SetMaxLength(200);
    m_input->AddListener(kUIInputSubmitEvent, this);
    m_input->Enable();
    AddChild(m_input);
    m_send = new UITextButton("Send", 128, 82, 21, 255, UITextArea::kFitNone, nullptr);
    m_send->SetTextColorRGBA(0, 0, 0, 255);
    m_send->SetSplits(1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    m_send->SetPadding(30, 30, 30, 30);
    m_send->AddListener(kUIButtonEvent, this);
    m_send->Enable();
    AddChild(m_send);
    Enable();
}

// Leaves a margin of 20 around the controls. At width 1000 the input box runs from 20 to 780 and
// the button from 780 to 980; the tabs end 20 above them.
void ChatHolder::SetSize(float width, float height)
{
    UIComponent::SetSize(width, height);
    for (auto& [index, tab] : m_tabs) {
        tab->SetPosition(20, 20);
        tab->SetSize(width - 40, height - 160);
    }
    if (m_input) {
        m_input->SetPosition(20, height - 120);
        m_input->SetSize(width - 240, 100);
        m_send->SetPosition(20 + width - 240, height - 120);
        m_send->SetSize(200, 100);
    }
    // Needed after the resize, because each widget has just stretched its label over the full
    // width.
    ShowCurrentTab();
}

void ChatHolder::UpdateEnabledState()
{
    // The accepted gestures are cleared first, so a disabled panel keeps none from its enabled
    // time.
    ClearAcceptedGestures();
    if (IsEnabled()) {
        AcceptGesture(Vesk::kTapGestureEvent);
        AcceptGesture(Vesk::kDragGestureEvent);
    }
    ShowCurrentTab();
}

ChatWidget* ChatHolder::GetTab(int32_t index) const
{
    auto it = m_tabs.find(index);
    return it == m_tabs.end() ? nullptr : it->second.Get();
}

// Shows the list of the current tab only, shares the width among the labels and moves the current
// widget above the other one. It is inserted before the input box, so the input box and the button
// stay later in the child order.
void ChatHolder::ShowCurrentTab()
{
    int32_t position = 0;
    for (auto& [index, tab] : m_tabs) {
        if (index == m_current) tab->ShowInput();
        else tab->HideInput();
        tab->PlaceTab(m_visibleTabs, position++);
    }
    if (ChatWidget* current = GetTab(m_current)) {
        // On top of the other tab's widget.
        Vesk::RefPtr<ChatWidget> keep(current);
        RemoveChild(current);
        if (m_input) InsertChildBefore(current, m_input);
        else AddChild(current);
    }
    m_previous = m_current;
}

// Goes to the next visible tab and wraps to the first. From tab 0 the search starts at 1; from 1
// it runs off the end and returns to 0. With one visible tab nothing changes.
void ChatHolder::NextTab()
{
    if (m_visibleTabs <= 1) return;
    auto it = m_tabs.upper_bound(m_current);
    for (; it != m_tabs.end() && it->first <= 2; ++it)
        if (it->second->IsVisible()) break;
    if (it == m_tabs.end() || it->first > 2) {
        for (it = m_tabs.begin(); it != m_tabs.end(); ++it)
            if (it->second->IsVisible()) break;
    }
    if (it != m_tabs.end()) m_current = it->first;
    ShowCurrentTab();
}

void ChatHolder::ShowSessionTab(MultiplayerSession* session)
{
    ChatWidget* tab = GetTab(kSessionTab);
    if (!tab) return;
    // The count rises only when the tab was hidden, so opening one session after another does not
    // count the tab twice.
    if (!tab->IsVisible()) {
        tab->SetVisible(true);
        ++m_visibleTabs;
    }
    m_current = kSessionTab;
    tab->SetSession(session);
    ShowCurrentTab();
}

void ChatHolder::HideSessionTab()
{
    ChatWidget* tab = GetTab(kSessionTab);
    if (tab && tab->IsVisible()) {
        tab->SetVisible(false);
        --m_visibleTabs;
        // A hidden tab must not stay current, or typed text would still go to the session.
        m_current = kLobbyTab;
    }
    ShowCurrentTab();
}

void ChatHolder::AddLine(int32_t index, const Vesk::String& text)
{
    if (ChatWidget* tab = GetTab(index)) tab->AddLine(text);
}

void ChatHolder::AddLobbyChatText(const Vesk::String& text) { AddLine(kLobbyTab, text); }
void ChatHolder::AddSessionChatText(const Vesk::String& text) { AddLine(kSessionTab, text); }

// The current tab picks the receiver. Lobby text carries the user id, or -1 without an account;
// session text goes to the session the scene has open. The line is not added to the list here.
void ChatHolder::SendLine(const Vesk::String& text)
{
    Game* game = Game::Get();
    if (!game) return;
    if (m_current == kLobbyTab) {
        const Vesk::OnlineAccount* account = m_lobby ? m_lobby->GetAccount() : nullptr;
        game->SendLobbyChatMessage(game->GetGameId(), account ? account->userId : -1, text);
    } else if (m_current == kSessionTab && m_scene) {
        game->SendChatMessage(m_scene->GetOpenSessionID(), text, nullptr);
    }
}

bool ChatHolder::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == this) {
        if (type == Vesk::kTapGestureEvent) {
            NextTab();
            return true;
        }
        // Drags on the panel itself are consumed here without any action.
        return event->GetFamily() == Vesk::kDragGestureEvent;
    }
    if (type == kUIOnSelectEvent) {
        // A select event from either tab's list moves on to the next tab, whichever of them sent
        // it.
        for (auto& [index, tab] : m_tabs)
            if (sender == tab.Get()) {
                NextTab();
                return true;
            }
    }
    // Submitting keeps the focus in the input box so the player can type on, while the button
    // below leaves the focus alone. Empty text is consumed without being sent. The text is read
    // before Clear empties the box.
    if (sender == m_input.Get() && type == kUIInputSubmitEvent) {
        if (m_input->GetText().IsEmpty()) return true;
        SendLine(m_input->GetText());
        m_input->Clear();
        m_input->SetFocused(true);
        return true;
    }
    if (sender == m_send.Get() && type == kUIButtonEvent) {
        if (m_input->GetText().IsEmpty()) return true;
        SendLine(m_input->GetText());
        m_input->Clear();
        return true;
    }
    return UIComponent::OnUIEvent(sender, event);
}

}  // namespace Duv
