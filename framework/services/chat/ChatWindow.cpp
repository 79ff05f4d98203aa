/*
 * Shows one conversation, with a friend, a group or a game, as a window with a header, scrolling
 * lines, an input box and a send button. FriendChatAdapter keeps the lines in an ordered
 * container, refuses message ids it already has and supplies an IngameChatLine per row.
 * SetSession() and SetGroup() decide where typed text goes, and SetUser() fills the header.
 * ApplyStyle() refreshes pictures, texts and colours and then has SetSize() place the parts, so
 * whatever the header shows must be set before it runs. Sending adds no line here; lines appear
 * when they are added to the adapter.
 */
#include "framework/services/chat/ChatWindow.h"

#include <algorithm>

#include "platform/s3eTimer.h"
#include "framework/app/game/Game.h"
#include "framework/services/chat/ChatData.h"
#include "framework/services/friends/FriendList.h"
#include "framework/services/friends/FriendListStyle.h"
#include "framework/services/friends/FriendRows.h"

namespace Duv {

namespace {

void SetHeights(UITextArea& area, int32_t digitHeight, int32_t hAlign, int32_t vAlign)
{
    if (BMLabel* label = area.GetLabel()) {
        label->SetFontSizeByDigitHeight(digitHeight);
        label->SetHAlign(hAlign);
        label->SetVAlign(vAlign);
    }
}

// The button look of the panel: three patches of the style's picture.
void StyleButton(UITextButton& button, const FriendListStyle& style)
{
    // Without a picture the button keeps the background and text colour it already has.
    if (style.buttonPicture.IsEmpty()) return;
    BackgroundDesc desc;
    desc.kind = kBackgroundThreePatch;
    desc.image = style.buttonPicture;
    desc.u0 = 0.33f;
    desc.u1 = 0.66f;
    button.SetBackground(desc);
    button.SetTextColor(style.buttonTextColour);
}

}  // namespace

// --- adapter ------------------------------------------------------------------------------------

FriendChatAdapter::FriendChatAdapter(FriendList* owner) : m_owner(owner) { SetValid(true); }
FriendChatAdapter::~FriendChatAdapter() = default;

void FriendChatAdapter::Insert(ChatLineEntry* entry)
{
    // The number is set before the insert, because a key must not change once its element sits in
    // an ordered container. Clear() does not reset the counter, so lines added later still get
    // higher numbers.
    entry->order = m_nextOrder++;
    m_entries.insert(Vesk::RefPtr<ChatLineEntry>(entry));
}

// Sets no message id, so the duplicate check of AddMessage() does not cover these lines. It does
// not call NotifyDataSetChanged() either; that is left to the caller.
void FriendChatAdapter::AddSessionChatEvent(const Vesk::EventChatMessage& chatEvent)
{
    Vesk::RefPtr<ChatLineEntry> entry(new ChatLineEntry);
    entry->kind = kChatLineGame;
    entry->senderId = chatEvent.chatSenderUserId;
    entry->text = !chatEvent.text.IsEmpty() ? chatEvent.text
                                             : (m_owner ? m_owner->GetUserDisplayName(chatEvent) : Vesk::String());
    entry->time = chatEvent.timestamp > 0 ? chatEvent.timestamp / 1000 : int64_t(s3eTimerGetUTC());
    Insert(entry.Get());
}

bool FriendChatAdapter::AddMessage(const Vesk::ChatMessageEntry& message, int32_t kind)
{
    // insert() reports false in second when the id is already present, so a message that arrives
    // both in a downloaded page and as a push makes one line. Negative ids skip the check and are
    // added each time.
    if (message.messageId >= 0 && !m_messageIds.insert(message.messageId).second) return false;
    Vesk::RefPtr<ChatLineEntry> entry(new ChatLineEntry);
    entry->kind = kind;
    entry->senderId = message.writerId;
    entry->text = message.text;
    entry->time = message.timestamp;
    entry->messageId = message.messageId;
    entry->customData = message.customData;
    Insert(entry.Get());
    return true;
}

void FriendChatAdapter::AddGroupMessages(const std::map<int32_t, Vesk::ChatMessageEntry>& messages, int32_t kind)
{
    bool added = false;
    // AddMessage() stands on the left of || so that it runs for each message; the other way round,
    // the first success would stop the rest from being added.
    for (const auto& [id, message] : messages) added = AddMessage(message, kind) || added;
    if (added) NotifyDataSetChanged();
}

void FriendChatAdapter::AddNotice(const Vesk::String& text, int64_t time)
{
    Vesk::RefPtr<ChatLineEntry> entry(new ChatLineEntry);
    entry->kind = kChatLineNotice;
    entry->text = text;
    // A notice without a time is dated one past the last entry: after a line at 500 it gets 501,
    // and in an empty list it gets 0.
    entry->time = time != 0 ? time : m_entries.empty() ? 0 : (*m_entries.rbegin())->time + 1;
    Insert(entry.Get());
    NotifyDataSetChanged();
}

void FriendChatAdapter::Clear()
{
    m_entries.clear();
    // The ids must go together with the lines, or AddMessage() would refuse the same messages when
    // the conversation is filled again.
    m_messageIds.clear();
}

void FriendChatAdapter::SetItemSize(float width, float height)
{
    m_itemWidth = width;
    m_itemHeight = height;
}

ChatLineEntry* FriendChatAdapter::GetEntry(int32_t index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    auto it = m_entries.begin();
    // The container has no random access, so this walks from the start and costs more the further
    // down the index lies.
    std::advance(it, index);
    return it->Get();
}

void FriendChatAdapter::GetItemSize(int32_t index, float& width, float& height, Component* parent, bool)
{
    // A line is as tall as its wrapped text needs.
    width = parent ? parent->GetWidth() : m_itemWidth;
    // The height comes from a temporary line that gets the same SetEntry() and SetSize() calls as
    // the one GetItemView() returns, so the measured and the shown heights agree. A change to the
    // layout steps of one has to be made in the other.
    Vesk::RefPtr<Component> probe = CreateLineView();
    auto* line = dynamic_cast<IngameChatLine*>(probe.Get());
    ChatLineEntry* entry = GetEntry(index);
    if (!line || !entry) {
        height = m_itemHeight;
        return;
    }
    line->SetEntry(entry, m_owner);
    line->SetSize(width, m_itemHeight);
    height = line->GetHeight();
}

Vesk::RefPtr<Component> FriendChatAdapter::CreateLineView() { return Vesk::RefPtr<Component>(new IngameChatLine); }

Vesk::RefPtr<Component> FriendChatAdapter::GetItemView(int32_t index, Component* reuse, Component* parent, bool)
{
    Vesk::RefPtr<IngameChatLine> line(dynamic_cast<IngameChatLine*>(reuse));
    // A null or foreign reuse component fails the cast and a new line is made. The temporary from
    // CreateLineView() keeps it alive until line has taken its own reference.
    if (!line) line = dynamic_cast<IngameChatLine*>(CreateLineView().Get());
    ChatLineEntry* entry = GetEntry(index);
    // SetEntry() throws away and rebuilds the parts of a line, so it is skipped when the recycled
    // line already shows this entry. The size is set regardless, since the parent's width may have
    // changed.
    if (line && entry && line->GetEntry() != entry) line->SetEntry(entry, m_owner);
    if (line) line->SetSize(parent ? parent->GetWidth() : m_itemWidth, m_itemHeight);
    return Vesk::RefPtr<Component>(line.Get());
}

// --- line ---------------------------------------------------------------------------------------

IngameChatLine::IngameChatLine() { SetName("chatLine"); }
IngameChatLine::~IngameChatLine() = default;

void IngameChatLine::SetEntry(ChatLineEntry* entry, FriendList* owner)
{
    m_entry = entry;
    if (!entry || !owner) return;
    // A line shrinks half as much as the rest of the interface, which keeps the text larger: a UI
    // scale of 0.6 gives 1 - 0.4 * 0.5 = 0.8 here.
    m_scale = 1 - (1 - owner->GetUIScale()) * 0.5f;
    m_style = owner->GetStyle();
    // A recycled line still has the parts of its former entry as children. They must leave the
    // parent before the members are reset, or the old texts would stay beneath the new ones.
    for (Vesk::RefPtr<Component> part : {m_avatar, Vesk::RefPtr<Component>(m_name.Get()), Vesk::RefPtr<Component>(m_text.Get())})
        if (part) part->RemoveFromParent();
    m_avatar.Reset();
    m_name.Reset();
    m_text.Reset();
    const FriendListStyle& style = *m_style;
    const int32_t sender = entry->senderId;
    if (entry->kind == kChatLineGame) {
        m_avatar = owner->CreateSenderAvatar(sender, nullptr);
    } else if (sender > 0) {
        Vesk::OnlineAccount* account = owner->GetSenderAccount(sender);
        // The account is used only if its id is really the sender's; otherwise the line goes
        // without a picture instead of showing someone else's.
        if (account && account->userId == sender) {
            if (account->gameId == owner->GetGameId()) m_avatar = owner->CreateUserAvatar(account, nullptr, false);
            else m_avatar = Vesk::RefPtr<Component>(MakeGameIcon(account->gameId).Get());
        }
    }
    if (m_avatar) {
        m_avatar->SetTapIgnored(true);
        AddChild(m_avatar.Get());
    }
    const int32_t height = int32_t(float(style.chatLineTextHeight) * m_scale);
    // A notice nobody sent has no name label: it would read as a lone ":".
    if (entry->kind != kChatLineNotice || sender > 0) {
        const Vesk::String name = owner->GetSenderName(sender);
        m_name = new UITextArea("", UITextArea::kFitNone, style.nameFont.IsEmpty() ? nullptr : style.nameFont.CStr());
        m_name->SetName("sender");
        m_name->SetRawText(true);
        // The colon is added after the shortening, so a long name cannot push it out.
        m_name->SetText((EllipsizeText(name, style.chatNameLength, ".") + ":").CStr());
        SetHeights(*m_name, height, BMLabel::kAlignLeft, BMLabel::kAlignTop);
        m_name->SetTapIgnored(true);
        AddChild(m_name.Get());
    }
    m_text = new UITextArea("", UITextArea::kFitNone, style.chatLineFont.IsEmpty() ? nullptr : style.chatLineFont.CStr());
    m_text->SetName("text");
    // Other people's words are shown literally; the game's own notices may carry mark-up.
    m_text->SetRawText(entry->kind != kChatLineNotice);
    // A game's own lines may be keys of its tables.
    Vesk::String text = entry->text;
    if (entry->kind == kChatLineGame)
        if (Game* game = Game::Get()) text = game->LocalizeKey(text);
    m_text->SetText(text.CStr());
    SetHeights(*m_text, height, BMLabel::kAlignLeft, BMLabel::kAlignTop);
    if (BMLabel* label = m_text->GetLabel()) {
        label->SetLineMode(1);
        label->SetLinesOffset(int32_t(23 * m_scale));
    }
    m_text->SetTapIgnored(true);
    AddChild(m_text.Get());
    if (entry->kind == kChatLineGame) {
        if (m_name) m_name->SetTextColor(owner->GetChatTextColour(sender));
        m_text->SetTextColor(owner->GetChatNameColour(sender));
    } else if (sender > 0) {
        if (m_name) m_name->SetTextColor(owner->GetChatTextColourFor(sender));
        m_text->SetTextColor(owner->GetChatNameColourFor(sender));
    } else {
        m_text->SetTextColorRGBA(232, 220, 192, 255);
    }
}

float IngameChatLine::GetTextHeight() const
{
    BMLabel* label = m_text ? m_text->GetLabel() : nullptr;
    return label ? label->GetTextSize().y : 0;
}

void IngameChatLine::SetSize(float width, float height)
{
    Component::SetSize(width, height);
    // Before SetEntry() has run with an owner there is no style and no text, so the line takes the
    // plain size it was given.
    if (!m_style || !m_text) return;
    const float k = m_scale;
    float nameY = 2;
    float avatarHeight = 0;
    if (m_avatar && m_avatar->GetHeight() > 0) {
        // Fits the avatar into the row less a margin; the height test above prevents a division by
        // zero. With k = 1, a row of 70 and a picture 100 tall, the scale is 50 / 100 = 0.5.
        const float scale = (height - 20 * k) / m_avatar->GetHeight();
        m_avatar->SetScale(scale, scale);
        m_avatar->SetPosition(12, 2 + m_style->chatLineAvatarY);
        avatarHeight = m_avatar->GetHeight() * scale;
    }
    const float avatarWidth = m_avatar ? m_avatar->GetWidth() * m_avatar->GetScaleX() : 0;
    if (m_name) {
        m_name->SetSize(200, float(m_style->chatLineTextHeight) * k * 1.6f);
        const float nameHeight = m_name->GetLabel() ? m_name->GetLabel()->GetTextSize().y : 0;
        // Sets the name's lower edge near the avatar's middle, but never higher than 2. An avatar
        // 50 tall and a name 20 tall give 25 + 2 - 20 = 7. The text below starts at the same
        // height.
        nameY = std::max(2.0f, avatarHeight * 0.5f + 2 - nameHeight);
        m_name->SetPosition(avatarWidth + 32, nameY);
    }
    const float left = m_style->chatLayout[3] * width - 400 + 400 * k;
    // Never over the name's 200 units: at small scales the layout's start ran into it.
    const float textLeft = std::max(left, m_name ? m_name->GetX() + 200 : avatarWidth + 32);
    m_text->SetPosition(textLeft, nameY);
    m_text->SetSize(std::max(50.0f, width - 40 * k - textLeft), height);
    // Measured after the width is set, because the wrapping and with it the height depend on that
    // width.
    const float textHeight = GetTextHeight();
    if (textHeight > height) m_text->SetSize(m_text->GetWidth(), textHeight + 20);
    // The line grows beyond the height it was given when its text needs it, and GetItemSize()
    // reads this result back. For a row of 70, text starting at 7 and 90 tall gives 7 + 90 + 30 =
    // 127.
    Component::SetSize(width, std::max(height, m_text->GetY() + textHeight + 30));
}

// --- window -------------------------------------------------------------------------------------

ChatWindow::ChatWindow(FriendList* owner, FriendListStyle* style, bool dockedLeft)
    : m_owner(owner), m_style(style), m_dockedLeft(dockedLeft)
{
    SetName("chatWindow");
    SetKind(kBackgroundColor);
    m_header = new Area(kBackgroundColor);
    m_header->SetName("chatHeader");
    m_header->SetVisible(false);
    m_title = new UITextArea("", UITextArea::kFitShrinkIfOverflow, nullptr);
    m_title->SetName("chatTitle");
    m_title->SetRawText(true);
    m_title->SetTapIgnored(true);
    m_statusText = new UITextArea("ONLINE", UITextArea::kFitShrinkIfOverflow, nullptr);
    m_statusText->SetName("chatStatus");
    m_statusText->SetTapIgnored(true);
    m_header->AddChild(m_title.Get());
    m_header->AddChild(m_statusText.Get());
    AddChild(m_header.Get());

    m_list = new UIScrollList(UIScrollList::kEdgeNone, true, false);
    m_list->SetName("chatLines");
    m_list->SetAnchorToEnd(true);
    AddChild(m_list.Get());

    m_input = new UIInputBox("", UITextArea::kFitNone, nullptr);
    m_input->SetName("chatInput");
    m_input->SetMaxLength(200);
    m_input->AddListener(kUIInputSubmitEvent, this);
    m_input->Enable();
    AddChild(m_input.Get());

    m_send = new UITextButton(style->Text("send_in_friendlist", "Send").CStr(), UITextArea::kFitShrinkIfOverflow, nullptr);
    m_send->SetName("chatSend");
    m_send->SetPadding(3, 10, 3, 10);
    m_send->AddListener(kUIButtonEvent, this);
    m_send->Enable();
    AddChild(m_send.Get());

    // This button exists only when the style has a picture for it, so m_predefined may be null and
    // is tested wherever it is used. As a child of the input box it is placed relative to that
    // box.
    if (!style->predefinedMessagesPicture.IsEmpty()) {
        m_predefined = new UITextButton("", style->predefinedMessagesPicture.CStr(), UITextArea::kFitNone, nullptr);
        m_predefined->SetName("chatPredefined");
        m_predefined->AddListener(kUIButtonEvent, this);
        m_predefined->Enable();
        m_input->AddChild(m_predefined.Get());
    }

    m_close = style->closeButtonPicture.IsEmpty()
                  ? new UITextButton("X", 200, 60, 60, 255, UITextArea::kFitShrinkText, nullptr)
                  : new UITextButton("", style->closeButtonPicture.CStr(), UITextArea::kFitNone, nullptr);
    m_close->SetName("chatClose");
    m_close->AddListener(kUIButtonEvent, this);
    m_close->Enable();
    AddChild(m_close.Get());

    m_profile = new UITextButton(style->Text("profile_in_friendlist", "Profile").CStr(),
                                 UITextArea::kFitShrinkIfOverflow, nullptr);
    m_profile->SetName("chatProfile");
    m_profile->SetPadding(5, 20, 10, 20);
    m_profile->AddListener(kUIButtonEvent, this);
    m_profile->Enable();
    m_header->AddChild(m_profile.Get());
    // Drags on the window stop here.
    AcceptGesture(Vesk::kDragGestureEvent);
    // Comes after all parts are made, because ApplyStyle() uses the header, list, input and
    // buttons without null tests. The style must not be null either.
    ApplyStyle();
    Enable();
}

ChatWindow::~ChatWindow()
{
    // The parts are reference-counted and may outlive the window if something else holds them, so
    // they must not keep it as a listener.
    m_input->RemoveListener(kUIInputSubmitEvent, this);
    for (UITextButton* button : {m_send.Get(), m_close.Get(), m_profile.Get(), m_predefined.Get()})
        if (button) button->RemoveListener(kUIButtonEvent, this);
}

void ChatWindow::SetSession(EventSession* session)
{
    // The mode follows from the pointer, so a null session switches sending to the group route.
    // The title is not refreshed here; it follows with the next ApplyStyle(), for instance through
    // SetUser().
    m_sessionMode = session != nullptr;
    m_session = session;
    m_groupId = -1;
}

void ChatWindow::SetGroup(int32_t groupId)
{
    m_sessionMode = false;
    m_session = nullptr;
    m_groupId = groupId;
}

void ChatWindow::SetUser(Vesk::OnlineAccount* user)
{
    ClosePredefinedMessages();
    // Ready-made messages are offered only while no user is set. The visibility has to change
    // before ApplyStyle(), because SetSize() reserves room in the input box for a visible button.
    if (m_predefined) m_predefined->SetVisible(user == nullptr);
    m_user = user;
    ApplyStyle();
}

void ChatWindow::SetDocking(bool dockedLeft, float margin)
{
    m_dockedLeft = dockedLeft;
    m_margin = margin;
    ApplyStyle();
}

void ChatWindow::SetAdapter(FriendChatAdapter* adapter)
{
    m_adapter = adapter;
    // The adapter learns its row size in SetSize(), not here, so a new adapter needs a layout pass
    // after this call.
    m_list->SetAdapter(adapter);
}

void ChatWindow::ScrollToLast() { m_list->ScrollToLastItem(); }

void ChatWindow::ShowWaiting()
{
    if (m_waiting) m_waiting->RemoveFromParent();
    // The wording depends on whether the input is enabled at this moment, so callers must switch
    // the input before they call this. A new label is made each time and replaces the former one.
    m_waiting = new UITextArea(m_input->IsEnabled() ? "Downloading..." : "Offline...", UITextArea::kFitShrinkIfOverflow,
                               m_style->nameFont.IsEmpty() ? nullptr : m_style->nameFont.CStr());
    m_waiting->SetName("chatWaiting");
    m_waiting->SetTextColor(m_style->ownMessageColour);
    m_waiting->SetTapIgnored(true);
    m_waiting->SetSize(std::max(10.0f, GetWidth() - 200), std::max(10.0f, GetHeight() - 200));
    m_waiting->SetPosition(100, 100);
    AddChild(m_waiting.Get());
}

void ChatWindow::HideWaiting()
{
    // The label is only hidden and stays a child; the next ShowWaiting() removes it.
    if (m_waiting) m_waiting->SetVisible(false);
    ScrollToLast();
}

void ChatWindow::DisableInput()
{
    // Disabled before ShowWaiting(), which reads this state to choose "Offline..." over
    // "Downloading...".
    m_input->Disable();
    m_send->Disable();
    ShowWaiting();
}

void ChatWindow::EnableInput()
{
    m_input->Enable();
    m_send->Enable();
    HideWaiting();
}

void ChatWindow::UpdateEnabledState() { m_send->Enable(); }

void ChatWindow::RefreshCaptions()
{
    m_profile->SetText(m_style->Text("profile_in_friendlist", "Profile").CStr());
    m_send->SetText(m_style->Text("send_in_friendlist", "Send").CStr());
}

void ChatWindow::ApplyStyle()
{
    const FriendListStyle& style = *m_style;
    ShowStyledBackground(*this, style.chatWindowPicture, &style.chatWindowSlice, style.inactiveTabColour);
    ShowStyledBackground(*m_list, style.chatListPicture, nullptr, style.chatPanelColour);
    ShowStyledBackground(*m_header, "", nullptr, style.listColour);
    m_header->SetVisible(true);

    // The header's picture: the user's avatar in this game, the icon of his game otherwise.
    if (m_icon) m_icon->RemoveFromParent();
    // The icon is made anew on each call, since the user, and with him the kind of picture, may
    // have changed. It has no scale or position until SetSize() runs at the end.
    m_icon.Reset();
    const int32_t gameId = m_owner ? m_owner->GetGameId() : 0;
    if (m_user && m_owner) {
        if (m_user->gameId == gameId) m_icon = m_owner->CreateUserAvatar(m_user.Get(), nullptr, false);
        else m_icon = Vesk::RefPtr<Component>(MakeGameIcon(m_user->gameId).Get());
    }
    if (m_icon) {
        m_icon->SetTapIgnored(true);
        m_header->AddChild(m_icon.Get());
    }
    EventSession* session = m_session.Get();
    // The user's login wins over the session's name; with neither the title is empty.
    const Vesk::String title = m_user ? m_user->login : session ? session->GetSessionName() : Vesk::String();
    m_title->SetText(EllipsizeText(title, 25, "...").CStr());
    m_profile->SetVisible(m_user != nullptr);
    m_title->SetFont(style.nameFont.IsEmpty() ? nullptr : style.nameFont.CStr());
    SetHeights(*m_title, style.ownNameFontSize, BMLabel::kAlignLeft, BMLabel::kAlignTop);
    const bool online = m_user && m_user->onlineStatus != Vesk::kOnlineOffline;
    m_title->SetTextColor(m_user && m_owner ? m_owner->GetStatusColour(m_user->userId, online) : style.onlineColour);
    m_statusText->SetFont(style.nameFont.IsEmpty() ? nullptr : style.nameFont.CStr());
    SetHeights(*m_statusText, style.statusFontSize, BMLabel::kAlignLeft, BMLabel::kAlignTop);
    m_statusText->SetVisible(m_user && style.showStatusText);
    m_statusText->SetText(online ? "ONLINE" : "OFFLINE");
    m_statusText->SetTextColor(online ? style.onlineTextColour : style.offlineTextColour);

    m_input->SetTextColor(style.findTextColour);
    m_input->SetPadding(10, 10, 5, 10);
    if (!style.findBoxPicture.IsEmpty()) {
        BackgroundDesc desc;
        desc.kind = style.findBoxDrawMode;
        desc.image = style.findBoxPicture;
        m_input->SetBackground(desc);
        m_input->SetAreaColor({255, 255, 255, 255});
    } else {
        m_input->SetColor(Color4::Unpack(style.chatPanelColour).r, Color4::Unpack(style.chatPanelColour).g,
                          Color4::Unpack(style.chatPanelColour).b, 255);
    }
    StyleButton(*m_send, style);
    StyleButton(*m_profile, style);
    m_send->SetPadding(3, 10, 3, 10);
    // Places the new icon and changed parts by repeating the current size. In the constructor the
    // window may have no width yet, and the layout then waits for the first SetSize(). SetSize()
    // does not call back here, so there is no loop.
    if (GetWidth() > 0) SetSize(GetWidth(), GetHeight());
}

void ChatWindow::SetSize(float width, float height)
{
    UIComponent::SetSize(width, height);
    const FriendListStyle& style = *m_style;
    const float m = m_margin;
    const float s = m_owner ? m_owner->GetUIScale() : 1.0f;
    const auto& c = style.chatLayout;
    m_header->SetPosition(m + 25, 20);
    m_header->SetSize(width - 2 * m - 25, 135 + style.statusStripHeightExtra);
    const float headerHeight = m_header->GetHeight();
    float iconRight = 50 + style.ownNameX;
    if (m_icon && m_icon->GetHeight() > 0) {
        // Scales to the style's avatar size, or to the header's height less 10 if that is smaller.
        // For a size of 160, a header of 135 and a picture 200 tall, this is 0.8 * 125 / 160 =
        // 0.625, so the icon ends up 125 tall.
        const float scale = style.ownAvatarSize / m_icon->GetHeight() * std::min(1.0f, (headerHeight - 10) / style.ownAvatarSize);
        m_icon->SetScale(scale, scale);
        m_icon->SetPosition(10, (headerHeight - m_icon->GetHeight() * scale) * 0.5f + style.avatarY);
        iconRight = m_icon->GetX() + m_icon->GetWidth() * scale + 30 + style.ownNameX;
    }
    // The profile button keeps the right part of the header.
    const float profileWidth = c[1] * s, profileHeight = 0.45f * c[1] * s;
    m_profile->SetSize(profileWidth, profileHeight);
    m_profile->SetPadding(s * 20, s * 10, s * 20, s * 5);
    m_profile->SetPosition(m_header->GetWidth() - profileWidth - 150 * s, (headerHeight - profileHeight) * 0.5f);
    // The title stops 20 before the profile button, or takes over its room when it is hidden. With
    // s = 1, a header 800 wide and a button 200 wide, the button starts at 450 and the title ends
    // at 430, or at 650 without the button.
    const float titleRight = m_profile->IsVisible() ? m_profile->GetX() - 20 : m_header->GetWidth() - 150 * s;
    m_title->SetPosition(iconRight, 33 + style.ownNameY);
    m_title->SetSize(std::max(50.0f, titleRight - iconRight), std::min(80 + style.ownNameHeightExtra, headerHeight - 40));
    m_statusText->SetPosition(iconRight, m_title->GetY() + m_title->GetHeight() + 9);
    m_statusText->SetSize(m_title->GetWidth(), 40);

    const float closeSide = style.chatCloseSize * s;
    m_close->SetSize(closeSide, closeSide);
    // The close button is a child of the window, not of the header, so its position counts from
    // the window's corner.
    m_close->SetPosition(width - 2 * m - closeSide + 5 - s * style.chatCloseX, s * (style.chatCloseY + 40) + 10);

    const float inputHeight = s * style.bottomButtonHeight;
    const float sendWidth = 250 * s;
    // Leaves room for the send button and the gaps. Width 1000, margin 20 and s = 1 give 1000 - 40
    // - 250 - 40 = 670 before the style's correction c[6], and never less than 100.
    m_input->SetSize(std::max(100.0f, width - 2 * m - sendWidth - 40 + c[6]), inputHeight);
    m_input->SetPosition(m + c[12], height - 50 - 60 * s - inputHeight * 0.5f + c[13]);
    if (BMLabel* label = m_input->GetLabel()) label->SetFontSizeByDigitHeight(int32_t(c[2]));
    m_input->SetPadding(s * std::max(10.0f, c[8]), s * std::max(10.0f, c[9]), s * std::max(5.0f, c[10]),
                        s * std::max(10.0f, c[11]));
    if (m_predefined && m_predefined->IsVisible() && m_predefined->GetHeight() > 0) {
        const float scale = (inputHeight - 10) / m_predefined->GetHeight();
        m_predefined->SetScale(scale, scale);
        m_predefined->SetPosition(5, 5);
        // Has to follow the SetPadding() above, which would overwrite it. The text then starts to
        // the right of the picture: 70 wide after scaling, it gives a left padding of 80.
        m_input->SetPaddingLeft(m_predefined->GetWidth() * scale + 10);
    }
    m_send->SetSize(sendWidth, inputHeight);
    m_send->SetPosition(m_input->GetX() + m_input->GetWidth() + 20 + c[14], m_input->GetY() + c[15]);

    const float listTop = m_header->GetY() + headerHeight + c[0];
    m_list->SetPosition(m + 10, listTop);
    // The list fills the space between header and input box, so both must be placed first. A top
    // of 155 and an input box at 450 give a height of 295 before the correction c[5].
    m_list->SetSize(std::max(50.0f, width - 2 * m + c[4]), std::max(50.0f, m_input->GetY() - listTop + c[5]));
    // The 70 * s is the least height of a row; longer texts make their line taller in
    // IngameChatLine::SetSize().
    if (m_adapter) m_adapter->SetItemSize(m_list->GetWidth(), 70 * s);
    if (m_waiting) {
        m_waiting->SetSize(std::max(10.0f, width - 200), std::max(10.0f, height - 200));
        m_waiting->SetPosition(100, 100);
    }
}

bool ChatWindow::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == this && event->GetFamily() == Vesk::kDragGestureEvent) return true;
    if ((sender == m_send.Get() && type == kUIButtonEvent) || (sender == m_input.Get() && type == kUIInputSubmitEvent)) {
        if (m_sessionMode) SendToSession();
        else SendToGroup();
        // Pressing the send button takes the focus from the box; giving it back lets the player go
        // on typing.
        m_input->SetFocused(true);
        return true;
    }
    if (sender == m_profile.Get() && type == kUIButtonEvent) {
        OpenProfile();
        return true;
    }
    if (sender == m_close.Get() && type == kUIButtonEvent) {
        // The window does not close itself: it tells its listeners, and one of them has to act on
        // it.
        SendEvent(kUIWindowCloseEvent, m_closeEvent.Get());
        return true;
    }
    if (m_predefined && sender == m_predefined.Get() && type == kUIButtonEvent) {
        OpenPredefinedMessages();
        // OpenPredefinedMessages() returns early when the panel already exists, so a panel that
        // was hidden in the meantime is shown again here.
        if (m_predefinedPanel) m_predefinedPanel->SetVisible(true);
        return true;
    }
    if (type == kUIPredefinedMsgEvent) {
        SendEvent(kUIWindowCloseEvent, m_closeEvent.Get());
        return true;
    }
    return false;
}

void ChatWindow::SendToGroup()
{
    const Vesk::String text = m_input->GetText();
    if (text.IsEmpty()) return;
    if (ChatCommunicationData* chat = m_owner ? m_owner->GetChatData() : nullptr)
        chat->SendChatMessage(text, m_groupId, nullptr);
    m_input->Clear();
}

// Game chat goes through Game with the session's id, while SendToGroup() hands the text to the
// chat data with a group id. Empty text is not sent.
void ChatWindow::SendToSession()
{
    const Vesk::String text = m_input->GetText();
    EventSession* session = m_session.Get();
    if (session && !text.IsEmpty())
        if (Game* game = Game::Get()) game->SendChatMessage(session->GetSessionId(), text, nullptr);
    m_input->Clear();
}

void ChatWindow::OpenProfile()
{
    if (!m_user) return;
    if (Game* game = Game::Get()) game->ShowUserProfile(m_user->userId);
}

void ChatWindow::OpenPredefinedMessages()
{
    // The panel is made on the first press and kept until ClosePredefinedMessages() drops it, so
    // its listener is added once per panel.
    if (m_predefinedPanel || !m_owner) return;
    m_predefinedPanel = m_owner->CreateChatHeader();
    if (!m_predefinedPanel) return;
    AddChild(m_predefinedPanel.Get());
    m_predefinedPanel->SetVisible(true);
    if (auto* widget = dynamic_cast<UIComponent*>(m_predefinedPanel.Get()))
        widget->AddListener(kUIPredefinedMsgEvent, this);
}

void ChatWindow::ClosePredefinedMessages()
{
    if (!m_predefinedPanel) return;
    m_predefinedPanel->RemoveFromParent();
    // Clearing the member makes the next OpenPredefinedMessages() create a fresh panel; left set,
    // it would return early with a panel that has no parent.
    m_predefinedPanel.Reset();
}

}  // namespace Duv
