#include "framework/services/friends/FriendList.h"

#include <algorithm>

#include "engine/net/NetClient.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyWindows.h"
#include "framework/services/chat/ChatData.h"
#include "framework/services/chat/ChatWindow.h"
#include "framework/services/social/TournamentsLink.h"
#include "framework/services/social/UserRelations.h"
#include "framework/services/social/UsersData.h"
#include "framework/session/SessionPlayers.h"
#include "framework/ui/display/Avatar.h"

namespace Duv {

namespace {

template <class T>
Vesk::RefPtr<T> FindProvider(const char* typeName)
{
    Game* game = Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> found = game ? game->FindDataProvider(typeName) : nullptr;
    return Vesk::RefPtr<T>(static_cast<T*>(found.Get()));
}

// The panel's wide buttons: three patches of the style's button picture.
void StyleWideButton(UITextButton& button, const FriendListStyle& style, float rightPadding)
{
    if (!style.buttonPicture.IsEmpty()) {
        BackgroundDesc desc;
        desc.kind = kBackgroundThreePatch;
        desc.image = style.buttonPicture;
        desc.u0 = 0.3f;
        desc.u1 = 0.7f;
        button.SetBackground(desc);
    }
    button.SetPadding(0, rightPadding, 10, 15);
    button.SetTextColor(style.buttonTextColour);
    if (BMLabel* label = button.GetLabel()) label->SetFontSizeByDigitHeight(30);
}

}  // namespace

// --- construction -------------------------------------------------------------------------------

FriendList::FriendList(FriendListStyle* style, bool dragRows)
    : m_style(style ? style : FriendListStyle::CreateDefault().Get()), m_dragRows(dragRows)
{
    SetName("friendList");
    m_panelWidth = m_style->panelWidth;
    m_margin = m_style->margin;
    m_dockedLeft = m_style->dockedLeft;
    m_chatAllowed = m_style->chatAllowed;
    if (Game* game = Game::Get()) m_gameId = game->GetGameId();
    m_relations = FindProvider<UserRelations>(kUserRelationsTypeName);
    m_chatData = FindProvider<ChatCommunicationData>(kChatCommunicationDataTypeName);
    m_users = FindProvider<UsersData>(kUsersDataTypeName);
    BuildParts();
    Enable();
}

FriendList::~FriendList()
{
    m_list->RemoveListener(kUIOnSelectEvent, this);
    m_findBox->RemoveListener(kUIInputChangeEvent, this);
    m_findBox->RemoveListener(kUIOnSelectEvent, this);
    for (UITextButton* button : {m_addButton.Get(), m_ownNameButton.Get(), m_friendsTab.Get(), m_gameChatTab.Get(),
                                 m_tournaments ? m_tournaments->GetButton() : nullptr})
        if (button) button->RemoveListener(kUIButtonEvent, this);
}

bool FriendList::IsKindOf(const char* typeName) const
{
    return typeName == kFriendListTypeName || UIComponent::IsKindOf(typeName);
}

void FriendList::BuildParts()
{
    const FriendListStyle& style = *m_style;
    m_chatWindow = CreateChatWindow();
    m_gameChat = new FriendChatAdapter(this);
    m_chatWindow->SetAdapter(m_gameChat.Get());
    m_chatWindow->DisableInput();
    m_chatWindow->SetVisible(false);
    AddChild(m_chatWindow.Get());

    m_panelArea = new Area(kBackgroundColor);
    m_panelArea->SetName("panel");
    ShowStyledBackground(*m_panelArea, style.panelPicture, &style.panelSlice, style.inactiveTabColour);
    if (!style.shadowPicture.IsEmpty()) {
        m_shadow = new Area(style.shadowPicture.CStr(), kBackgroundImage);
        m_shadow->SetName("shadow");
        AddChild(m_shadow.Get());
    }
    AddChild(m_panelArea.Get());
    // Taps on the panel's own ground stop at it.
    m_panelArea->SetTapIgnored(false);

    m_statusArea = new Area(kBackgroundNone);
    m_statusArea->SetName("status");
    m_panelArea->AddChild(m_statusArea.Get());

    m_friendsAdapter = new FriendAdapter(this);
    m_gameChatAdapter = new FriendAdapter(this);
    m_list = new FriendScrollList(m_friendsAdapter.Get());
    m_list->AddListener(kUIOnSelectEvent, this);
    m_list->Enable();
    m_panelArea->AddChild(m_list.Get());

    m_findBox = new UserFindAutocomplete(nullptr, 255, 255, 255, UserFindAutocomplete::kNewFriend);
    m_findBox->SetName("findFriend");
    m_findBox->SetListSide(UIComboBox::kListAbove);
    m_findBox->SetFitMode(UITextArea::kFitShrinkIfOverflow);
    m_findBox->AddListener(kUIInputChangeEvent, this);
    m_findBox->AddListener(kUIOnSelectEvent, this);
    m_findBox->Enable();
    m_findBox->SetPlaceholder(style.Text("fr_find_friend", "Find a friend").CStr());
    if (UIStringAdapter* adapter = m_findBox->GetAdapter()) adapter->SetItemHeight(50);
    m_panelArea->AddChild(m_findBox.Get());

    m_addButton = new UITextButton(style.Text("fr_add_btn", "Add").CStr(), UITextArea::kFitShrinkIfOverflow,
                                   style.nameFont.IsEmpty() ? nullptr : style.nameFont.CStr());
    m_addButton->SetName("addFriend");
    StyleWideButton(*m_addButton, style, 15);
    m_addButton->AddListener(kUIButtonEvent, this);
    m_addButton->Disable();
    m_panelArea->AddChild(m_addButton.Get());

    m_tournaments = new TournamentsLink([this]() { return m_ownAccount.Get(); }, []() {
        Game* game = Game::Get();
        Vesk::ServerLink* link = game ? game->GetLink() : nullptr;
        return link ? link->GetServerName() : Vesk::String("production");
    });
    UITextButton* tournaments = m_tournaments->GetButton();
    tournaments->SetText(style.Text("fr_tournaments", "Tournaments").CStr());
    tournaments->SetFitMode(UITextArea::kFitShrinkIfOverflow);
    StyleWideButton(*tournaments, style, 40);
    tournaments->AddListener(kUIButtonEvent, this);
    tournaments->Enable();
    m_tournaments->SetCountListener([this](int32_t count) {
        m_tournamentsCount = count;
        UpdateBadges();
    });
    m_panelArea->AddChild(m_tournaments.Get());

    m_ownNameButton = new UITextButton("", UITextArea::kFitShrinkIfOverflow, nullptr);
    m_ownNameButton->SetName("ownName");
    m_ownNameButton->SetRawText(true);
    m_ownNameButton->AddListener(kUIButtonEvent, this);
    m_ownNameButton->Enable();
    m_statusArea->AddChild(m_ownNameButton.Get());
    m_statusText = new UITextArea(style.Text("fr_status_online", "ONLINE").CStr(), UITextArea::kFitShrinkIfOverflow, nullptr);
    m_statusText->SetName("connection");
    m_statusText->SetTapIgnored(true);
    m_statusArea->AddChild(m_statusText.Get());

    if (Game* game = Game::Get()) {
        m_ownAccount = game->GetActiveOnlineAccount();
        if (m_ownAccount) m_findBox->SetSearchingUser(m_ownAccount->userId);
        for (const char* provider : {kLobbyDataTypeName, kUserRelationsTypeName, kChatCommunicationDataTypeName,
                                     Vesk::kDataProviderTypeName})
            game->AddDataListener(this, provider);
        Vesk::RefPtr<Vesk::DataProvider> client = game->FindDataProvider(Vesk::kDataProviderTypeName);
        m_linkProvider = client.Get();
    }
    FollowLink();
}

void FriendList::FollowLink()
{
    Game* game = Game::Get();
    Vesk::ServerLink* link = game ? game->GetLink() : nullptr;
    Vesk::DataProvider* client = link ? link->GetDataProvider() : nullptr;
    if (!client || client == m_linkProvider) return;
    client->AddListener(this);
    m_linkProvider = client;
}

// --- factories and colours of the framework ------------------------------------------------------

Vesk::RefPtr<Component> FriendList::CreateFriendAvatar(Vesk::Player* player, Component* existing)
{
    Vesk::RefPtr<Avatar> avatar(dynamic_cast<Avatar*>(existing));
    if (!avatar) avatar = new Avatar;
    avatar->SetKind(kBackgroundColor);
    auto* seat = dynamic_cast<Player*>(player);
    avatar->SetAreaColor(Color4::Unpack(seat ? seat->GetColor() : 0xFFFFFFFF));
    avatar->SetSize(200, 200);
    return Vesk::RefPtr<Component>(avatar.Get());
}

Vesk::RefPtr<Component> FriendList::CreateUserAvatar(Vesk::OnlineAccount*, Component* existing, bool)
{
    Vesk::RefPtr<Avatar> avatar(dynamic_cast<Avatar*>(existing));
    if (!avatar) avatar = new Avatar;
    avatar->SetKind(kBackgroundColor);
    avatar->SetAreaColor({255, 255, 255, 255});
    avatar->SetSize(200, 200);
    return Vesk::RefPtr<Component>(avatar.Get());
}

namespace {

// An answer to a request: a square of colour with its word in black.
Vesk::RefPtr<UITextButton> MakeAnswerButton(const char* word, uint8_t r, uint8_t g, const FriendListStyle& style)
{
    Vesk::RefPtr<UITextButton> button(new UITextButton(word, r, g, 20, 255, UITextArea::kFitNone,
                                                       style.answerButtonFont.IsEmpty() ? nullptr
                                                                                        : style.answerButtonFont.CStr()));
    button->SetSize(70, 70);
    button->SetTextColorRGBA(0, 0, 0, 255);
    if (BMLabel* label = button->GetLabel()) label->SetFontSizeByDigitHeight(32);
    return button;
}

}  // namespace

Vesk::RefPtr<UITextButton> FriendList::CreateAcceptButton(UITextButton* existing)
{
    if (existing) return Vesk::RefPtr<UITextButton>(existing);
    return MakeAnswerButton("YES", 20, 255, *m_style);
}

Vesk::RefPtr<UITextButton> FriendList::CreateDeclineButton(UITextButton* existing)
{
    if (existing) return Vesk::RefPtr<UITextButton>(existing);
    return MakeAnswerButton("NO", 255, 20, *m_style);
}

Vesk::RefPtr<UITextButton> FriendList::CreateFriendsTab()
{
    Vesk::RefPtr<UITextButton> tab(new UITextButton("FRIENDS", 255, 255, 255, 255, UITextArea::kFitShrinkIfOverflow,
                                                    m_style->answerButtonFont.IsEmpty() ? nullptr
                                                                                       : m_style->answerButtonFont.CStr()));
    tab->SetTextColor(m_style->tabTextColour);
    if (BMLabel* label = tab->GetLabel()) label->SetFontSizeByDigitHeight(18);
    return tab;
}

Vesk::RefPtr<UITextButton> FriendList::CreateGameChatTab()
{
    Vesk::RefPtr<UITextButton> tab = CreateFriendsTab();
    tab->SetText("GAME-CHAT");
    return tab;
}

Vesk::RefPtr<ChatWindow> FriendList::CreateChatWindow()
{
    return Vesk::RefPtr<ChatWindow>(new ChatWindow(this, m_style.Get(), m_dockedLeft));
}

Vesk::String FriendList::DescribeUserStatus(const FriendEntry& entry)
{
    if (m_users) return m_users->GetStatusText(entry.GetUserId(), m_style->stringTable.Get());
    const Vesk::OnlineAccount* account = entry.GetAccount();
    return account ? Duv::DescribeUserStatus(*account, m_gameId, m_style->stringTable.Get()) : Vesk::String();
}

uint32_t FriendList::GetConnectionColour()
{
    const bool online = m_ownAccount && m_ownAccount->onlineStatus != Vesk::kOnlineOffline;
    return online ? m_style->onlineColour : m_style->offlineColour;
}

uint32_t FriendList::GetNameColour(int32_t) { return m_style->nameColour; }
uint32_t FriendList::GetTextColour(int32_t) { return m_style->textColour; }
uint32_t FriendList::GetStatusColour(int32_t, bool) { return m_style->onlineColour; }
uint32_t FriendList::GetChatNameColour(int32_t) { return m_style->onlineColour; }
uint32_t FriendList::GetChatTextColour(int32_t userId) { return OwnOrOthersTextColour(userId); }

uint32_t FriendList::OwnOrOthersTextColour(int32_t userId) const
{
    const bool own = m_ownAccount && userId == m_ownAccount->userId;
    return own ? m_style->ownMessageColour : m_style->otherMessageColour;
}

void FriendList::UpdateFindFriendHint()
{
    if (m_style->stringTable) m_findBox->SetPlaceholder(m_style->Text("fr_find_friend", "Find a friend").CStr());
    m_chatWindow->RefreshCaptions();
}

// --- the chat lines' senders --------------------------------------------------------------------

Vesk::String FriendList::GetSenderName(int32_t userId)
{
    if (m_ownAccount && userId == m_ownAccount->userId) return m_ownAccount->login;
    if (Vesk::RefPtr<EventSession> session = EventSession::GetCurrent())
        if (Vesk::RefPtr<Vesk::Player> player = session->FindPlayerByUserId(userId)) return player->GetName();
    UserRelation* relation = m_relations ? m_relations->FindRelation(userId) : nullptr;
    return relation && relation->account ? relation->account->login : Vesk::String();
}

Vesk::OnlineAccount* FriendList::GetSenderAccount(int32_t userId)
{
    if (m_ownAccount && userId == m_ownAccount->userId) return m_ownAccount.Get();
    UserRelation* relation = m_relations ? m_relations->FindRelation(userId) : nullptr;
    return relation ? relation->account.Get() : nullptr;
}

Vesk::RefPtr<Component> FriendList::CreateSenderAvatar(int32_t userId, Component* existing)
{
    if (Vesk::RefPtr<EventSession> session = EventSession::GetCurrent())
        if (Vesk::RefPtr<Vesk::Player> player = session->FindPlayerByUserId(userId))
            return CreateFriendAvatar(player.Get(), existing);
    return nullptr;
}

// --- per frame ----------------------------------------------------------------------------------

bool FriendList::Update(float elapsedMs)
{
    if (LobbyScreenServices* services = GetSearchServices()) m_findBox->SetServices(services);
    m_tournaments->UpdateTimer(elapsedMs);
    FollowLink();
    PageBackAtTheTop();
    return UIComponent::Update(elapsedMs);
}

void FriendList::PageBackAtTheTop()
{
    if (!m_chatOpen || m_gameChatTabSelected || !m_chatData || !m_ownAccount || m_pagingGroup >= 0) return;
    FriendChatAdapter* lines = m_chatWindow->GetAdapter();
    UIScrollList* list = m_chatWindow->GetMessageList();
    const int32_t groupId = m_chatWindow->GetGroupId();
    if (!lines || !list || groupId < 0 || lines->GetCount() == 0) return;
    // At the top of lines longer than the window (a short conversation is always at its top).
    if (list->GetCanvasPosition().y < 0 || list->GetItemEnd(lines->GetCount() - 1) <= list->GetHeight()) return;
    const ChatGroup* group = m_chatData->GetGroup(groupId);
    if (!group->downloaded || group->totalCount <= int32_t(group->messages.size()) || group->privateUsers.size() != 2)
        return;
    const int32_t own = m_ownAccount->userId;
    const int32_t other = group->privateUsers[0] == own ? group->privateUsers[1] : group->privateUsers[0];
    m_pagingGroup = groupId;
    m_linesBeforePage = lines->GetCount();
    // A downloaded group is asked for the lines before its oldest.
    m_chatData->RequestPrivateMessages(other, 100, group->GetOldestMessageId());
}

// --- badges and own status ----------------------------------------------------------------------

void FriendList::UpdateBadges()
{
    const int32_t friendsCount = m_friendsAdapter->SumFriendsUnread() + m_friendsAdapter->CountUnseenRequests();
    if (!m_friendsTabBadge) return;
    m_friendsTabBadge->SetNumber(friendsCount, true);
    int32_t total = friendsCount;
    if (m_gameChatMode && m_gameChatTabBadge) {
        m_gameChatTabBadge->SetNumber(m_gameChatUnread, true);
        if (m_gameChatTabSelected) m_gameChatTabBadge->SetVisible(false);
        total += std::max(0, m_gameChatUnread);
    }
    total += std::max(0, m_tournamentsCount);
    m_numberEvent->kind = 1;
    m_numberEvent->total = total;
    m_numberEvent->grew = m_lastBadgeTotal != -1 && m_lastBadgeTotal < total;
    m_lastBadgeTotal = total;
    SendEvent(kUINotifNumberEvent, m_numberEvent.Get());
}

void FriendList::RefreshOwnStatus(bool markSeen)
{
    const FriendListStyle& style = *m_style;
    if (!style.statusStripPicture.IsEmpty()) ShowStyledBackground(*m_statusArea, style.statusStripPicture, nullptr, 0);
    else if (Color4::Unpack(style.listColour).a != 0) ShowStyledBackground(*m_statusArea, "", nullptr, style.listColour);
    else m_statusArea->SetKind(kBackgroundNone);
    ShowStyledBackground(*m_list, style.listPicture, nullptr, style.listColour);

    if (m_ownAccount) {
        Vesk::RefPtr<Component> old = m_ownAvatar;
        if (old) old->RemoveFromParent();
        m_ownAvatar = CreateUserAvatar(m_ownAccount.Get(), old.Get(), true);
        if (m_ownAvatar) {
            m_ownAvatar->SetName("ownAvatar");
            m_ownAvatar->SetVisible(true);
            if (m_ownAvatar->GetHeight() > 0) {
                const float scale = style.ownAvatarSize / m_ownAvatar->GetHeight();
                m_ownAvatar->SetScale(scale, scale);
            }
            m_statusArea->AddChild(m_ownAvatar.Get());
            if (auto* widget = dynamic_cast<UIComponent*>(m_ownAvatar.Get())) {
                widget->AddListener(kUIButtonEvent, this);
                widget->Enable();
            }
        }
        m_ownNameButton->SetFont(style.nameFont.IsEmpty() ? nullptr : style.nameFont.CStr());
        m_ownNameButton->SetText(EllipsizeText(m_ownAccount->login, 14, "...").CStr());
        m_ownNameButton->SetTextColor(GetConnectionColour());
        if (BMLabel* label = m_ownNameButton->GetLabel()) {
            label->SetVAlign(BMLabel::kAlignTop);
            label->SetHAlign(BMLabel::kAlignLeft);
        }
        m_statusText->SetFont(style.nameFont.IsEmpty() ? nullptr : style.nameFont.CStr());
        m_statusText->SetTextColor(style.onlineTextColour);
        if (BMLabel* label = m_statusText->GetLabel()) {
            label->SetVAlign(BMLabel::kAlignTop);
            label->SetHAlign(BMLabel::kAlignLeft);
            label->SetFontSizeByDigitHeight(style.statusFontSize);
        }
        m_chatWindow->ApplyStyle();
        if (!style.findBoxPicture.IsEmpty()) {
            BackgroundDesc desc;
            desc.kind = style.findBoxDrawMode;
            desc.image = style.findBoxPicture;
            m_findBox->SetBackground(desc);
            m_findBox->SetAreaColor({255, 255, 255, 255});
        }
        m_findBox->SetTextColor(style.findTextColour);
        if (BMLabel* hint = m_findBox->GetHintLabel()) {
            Color4 colour = Color4::Unpack(style.placeholderColour);
            colour.a = 255;
            hint->SetTextColor(colour);
        }
        LayOutAgain();
    }
    if (markSeen) {
        if (m_relations) m_relations->SetRelationsSeen();
        if (!m_gameChatTabSelected) {
            m_friendsAdapter->NotifyDataSetChanged();
            m_friendsAdapter->MarkRequestsSeen();
        }
    }
    if (m_gameChatMode) CreateTabs();
    for (UITextButton* tab : {m_friendsTab.Get(), m_gameChatTab.Get()})
        if (tab) tab->SetVisible(m_gameChatMode);
}

void FriendList::ShowOnline()
{
    m_statusText->SetTextColor(m_style->onlineTextColour);
    m_ownNameButton->SetTextColor(GetConnectionColour());
    m_statusText->SetVisible(m_style->showStatusText);
    m_statusText->SetText("ONLINE");
    m_chatWindow->EnableInput();
}

void FriendList::ShowOffline()
{
    m_statusText->SetText("OFFLINE");
    m_statusText->SetTextColor(m_style->offlineTextColour);
    m_ownNameButton->SetTextColor(GetConnectionColour());
    m_statusText->SetVisible(true);
    m_chatWindow->DisableInput();
}

bool FriendList::IsGameChatSession(int32_t sessionId) const
{
    EventSession* session = m_session.Get();
    return session && session->GetSessionId() == sessionId;
}

bool FriendList::IsChatOn(const FriendChatAdapter* adapter) const
{
    return m_chatOpen && adapter && m_chatWindow->GetAdapter() == adapter;
}

bool FriendList::SendFriendRequest(int32_t userId, const Vesk::String& login)
{
    // The player is told only of a request that went.
    const bool sent = m_relations && m_relations->SendFriendRequest(userId);
    if (Game* game = Game::Get()) {
        if (sent) game->ShowFriendRequestSent(login);
        else game->ShowFriendRequestFailed(login);
    }
    return sent;
}

// --- layout -------------------------------------------------------------------------------------

void FriendList::SetGeometry(float width, float margin, bool dockedLeft)
{
    const float s = GetUIScale();
    m_panelWidth = (1 - (1 - s) / 2.5f) * width;
    m_margin = margin;
    m_dockedLeft = dockedLeft;
    m_chatWindow->SetDocking(dockedLeft, margin);
    m_friendsAdapter->Resort(true);
    LayOutAgain();
}

void FriendList::CreateTabs()
{
    if (m_friendsTab) return;
    m_friendsTab = CreateFriendsTab();
    m_gameChatTab = CreateGameChatTab();
    m_friendsTab->SetName("friendsTab");
    m_gameChatTab->SetName("gameChatTab");
    for (UITextButton* tab : {m_friendsTab.Get(), m_gameChatTab.Get()}) {
        tab->SetVisible(false);
        tab->AddListener(kUIButtonEvent, this);
        tab->Enable();
        m_panelArea->AddChild(tab);
    }
    m_friendsTabBadge = new NotifCircle(m_style->badgePicture.CStr());
    m_gameChatTabBadge = new NotifCircle(m_style->badgePicture.CStr());
    m_friendsTab->AddChild(m_friendsTabBadge.Get());
    m_gameChatTab->AddChild(m_gameChatTabBadge.Get());
}

void FriendList::UpdateTabLook()
{
    if (!m_friendsTab) return;
    for (UITextButton* tab : {m_friendsTab.Get(), m_gameChatTab.Get()}) {
        const bool current = (tab == m_gameChatTab.Get()) == m_gameChatTabSelected;
        if (tab->GetKind() == kBackgroundColor) {
            tab->SetNormalColor(Color4::Unpack(current ? m_style->rowColour : m_style->inactiveTabColour));
        } else if (current) {
            tab->Disable();
        } else {
            tab->Enable();
        }
    }
}

void FriendList::SetSize(float w, float h)
{
    UIComponent::SetSize(w, h);
    CreateTabs();
    const FriendListStyle& style = *m_style;
    const float s = GetUIScale();
    const float pw = m_panelWidth, m = m_margin;
    float tabBand = 0;
    if (m_gameChatMode) {
        m_friendsTab->SetPosition(m + style.friendsTabX, style.friendsTabY + 170);
        m_friendsTab->SetSize((pw - 2 * m) * 0.5f + style.friendsTabW, style.friendsTabH + 80);
        m_gameChatTab->SetPosition(pw * 0.5f + style.gameChatTabX, style.gameChatTabY + 170);
        m_gameChatTab->SetSize((pw - 2 * m) * 0.5f + style.gameChatTabW, style.gameChatTabH + 80);
        for (UITextButton* tab : {m_friendsTab.Get(), m_gameChatTab.Get()}) {
            NotifCircle* badge = tab == m_friendsTab.Get() ? m_friendsTabBadge.Get() : m_gameChatTabBadge.Get();
            badge->SetSize(50, 50);
            badge->SetPosition(tab->GetWidth() - 45, 25 - 25);
        }
        UpdateTabLook();
        tabBand = 80;
    }
    // The bottom: the find box with its add button, the tournaments button under them.
    const float buttonHeight = s * style.bottomButtonHeight;
    const float bottomWidth = pw - 265 + style.bottomWidthExtra;
    m_tournaments->SetPosition(60, h - 50 - 60 * s - buttonHeight * 0.5f + style.tournamentsY * s);
    m_findBox->SetPosition(60, m_tournaments->GetY() - buttonHeight - 20);
    m_findBox->SetSize(bottomWidth, buttonHeight);
    m_findBox->SetPadding(s * std::max(style.findPaddingTop, 5.0f), std::max(style.findPaddingRight, 15.0f),
                          s * std::max(style.findPaddingBottom, 5.0f), std::max(style.findPaddingLeft, 15.0f));
    m_addButton->SetPosition(m_findBox->GetX() + bottomWidth + 20 + style.addButtonX, m_findBox->GetY());
    m_addButton->SetSize(style.addButtonWidthExtra + 160, buttonHeight);
    const float tournamentsWidth = m_addButton->GetX() + m_addButton->GetWidth() - 60;
    m_tournaments->SetSize(tournamentsWidth, buttonHeight);
    UITextButton* tournaments = m_tournaments->GetButton();
    tournaments->SetSize(tournamentsWidth, buttonHeight);
    if (!tournaments->GetChildren().empty()) {
        // The link icon: a square of half the button's height at its right.
        for (const auto& child : tournaments->GetChildren())
            if (child->GetName() == Vesk::String("linkIcon")) {
                child->SetSize(buttonHeight * 0.5f, buttonHeight * 0.5f);
                child->SetPosition(tournamentsWidth - 40 - buttonHeight * 0.25f, buttonHeight * 0.25f);
            }
    }
    if (NotifCircle* badge = m_tournaments->GetBadge()) {
        badge->SetSize(40, 40);
        badge->SetPosition(tournamentsWidth - 25, -10);
    }

    m_list->SetPosition(m, style.listY + 170 + tabBand);
    const float listHeight = m_findBox->GetY() - m_list->GetY() + style.listHeightExtra - 20 / s;
    m_list->SetSize(std::max(10.0f, pw - m - style.listRightInset - m_list->GetX()), std::max(10.0f, listHeight));
    m_list->SetScissorPadding(style.listInsets[0], style.listInsets[1], style.listInsets[2], style.listInsets[3]);

    m_panelArea->SetPosition(m_dockedLeft ? -50 : w - pw + 40, -1);
    m_panelArea->SetSize(pw, h + 2);
    if (m_shadow) {
        m_shadow->SetPosition(m_panelArea->GetX() + pw - 10, 0);
        m_shadow->SetSize(30, m_panelArea->GetHeight());
    }
    // Children of the panel are placed in its own space, which starts 50 left of the screen's edge.
    const float inset = m_dockedLeft ? 50 : 0;
    for (Component* part : {static_cast<Component*>(m_list.Get()), static_cast<Component*>(m_findBox.Get()),
                            static_cast<Component*>(m_addButton.Get()), static_cast<Component*>(m_tournaments.Get())})
        part->SetPosition(part->GetX() + inset, part->GetY());
    for (UITextButton* tab : {m_friendsTab.Get(), m_gameChatTab.Get()})
        if (tab) tab->SetPosition(tab->GetX() + inset, tab->GetY());

    m_statusArea->SetPosition(m + 40 + inset - 40, 20);
    m_statusArea->SetSize(pw - 2 * m - 40, style.statusStripHeightExtra + 135);
    float nameX = 50 + style.ownNameX;
    if (m_ownAvatar) {
        const float scaled = m_ownAvatar->GetHeight() * m_ownAvatar->GetScaleY();
        m_ownAvatar->SetPosition(10, (m_statusArea->GetHeight() - scaled) * 0.5f + style.avatarY);
        nameX = m_ownAvatar->GetX() + m_ownAvatar->GetWidth() * m_ownAvatar->GetScaleX() + 30 + style.ownNameX;
    }
    m_ownNameButton->SetPosition(nameX, style.ownNameY + 15);
    m_ownNameButton->SetSize(std::max(10.0f, m_statusArea->GetWidth() - nameX - m), style.ownNameHeightExtra + 60);
    if (BMLabel* label = m_ownNameButton->GetLabel()) label->SetFontSize(style.ownNameFontSize);
    m_statusText->SetPosition(nameX, m_ownNameButton->GetY() + m_ownNameButton->GetHeight() + 5);
    m_statusText->SetSize(m_ownNameButton->GetWidth(), 40);

    const float chatWidth = w - pw - m;
    m_gameChat->SetItemSize(chatWidth, style.chatLineWidth);
    if (m_dockedLeft) {
        m_chatWindow->SetPosition(m_chatOpen ? pw - 40 : w, 0);
        m_chatWindow->SetSize(w - pw - style.chatWindowOffset - style.chatWindowExtraOffset, h);
    } else {
        m_chatWindow->SetPosition(m_chatOpen ? 0 : w - pw + 41, 0);
        m_chatWindow->SetSize(w - pw - style.chatWindowOffset, h);
    }
}

// --- events from the widgets --------------------------------------------------------------------

bool FriendList::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == m_findBox.Get()) {
        if (type == kUIInputChangeEvent) {
            m_addButton->Disable();
            return true;
        }
        if (type == kUIOnSelectEvent) {
            if (m_findBox->GetSelectedMatch() >= 0) m_addButton->Enable();
            return true;
        }
        return false;
    }
    if (sender == m_list.Get() && type == kUIOnSelectEvent) {
        OnListSelect();
        return true;
    }
    if (type == kUIButtonEvent) {
        if (sender == m_addButton.Get()) {
            const int32_t user = m_findBox->GetMatchUserId(m_findBox->GetSelectedMatch());
            const Vesk::String login = m_findBox->GetText();
            if (user > 0) SendFriendRequest(user, login);
            m_findBox->Clear();
            m_addButton->Disable();
            return true;
        }
        if (m_friendsTab && sender == m_friendsTab.Get()) {
            ShowFriendsTab();
            return true;
        }
        if (m_gameChatTab && sender == m_gameChatTab.Get()) {
            ShowGameChatTab();
            return true;
        }
        if (sender == m_tournaments->GetButton()) {
            m_tournaments->OpenTournamentsPage();
            return true;
        }
        if (sender == m_ownNameButton.Get() || (m_ownAvatar && sender == m_ownAvatar.Get())) {
            if (m_ownAccount)
                if (Game* game = Game::Get()) game->ShowUserProfile(m_ownAccount->userId);
            return true;
        }
        return false;
    }
    if (type == kUIFriendDragEvent) {
        SendEvent(kUIFriendDragEvent, static_cast<UIEvent*>(event));
        return true;
    }
    return false;
}

void FriendList::OnListSelect()
{
    const int32_t index = m_list->GetSelectedIndex();
    Game* game = Game::Get();
    if (m_gameChatTabSelected) {
        FriendEntry* entry = m_gameChatAdapter->GetEntryAt(index);
        if (!entry || !entry->relation) return;
        const int32_t user = entry->GetUserId();
        if (entry->relation->type == RelationFriend) {
            m_gameChatTabSelected = false;
            ShowAdapter(m_friendsAdapter.Get());
            const int32_t row = m_friendsAdapter->GetIndexOfUser(user);
            m_friendsAdapter->MarkRequestsSeen();
            m_friendsAdapter->SetSelection(row);
            m_list->SetSelectedIndex(row, true);
            UpdateTabLook();
            OpenChatWithFriend(user);
        } else if (game) {
            game->ShowUserProfile(user);
        }
        return;
    }
    FriendEntry* entry = m_friendsAdapter->GetEntryAt(index);
    if (entry && entry->relation && entry->relation->type == RelationFriend) {
        OpenChatWithFriend(entry->GetUserId());
        return;
    }
    CloseChatWindow(true);
    if (entry && game) game->ShowUserProfile(entry->GetUserId());
}

void FriendList::ShowAdapter(FriendAdapter* adapter)
{
    if (m_list->GetAdapter() != adapter) m_list->SetAdapter(adapter);
}

// --- data events --------------------------------------------------------------------------------

void FriendList::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider)
{
    if (!event) return;
    if (event->IsKindOf(kRelationsMapDETypeName)) {
        m_friendsAdapter->Rebuild(static_cast<RelationsMapDE*>(event.Get())->map);
        if (m_chatData) m_chatData->RequestGroupsInfo();
    } else if (event->IsKindOf(kNewRequestForMeDETypeName)) {
        m_friendsAdapter->AddRequest(static_cast<NewRequestForMeDE*>(event.Get())->relation.Get());
    } else if (event->IsKindOf(kMyRequestAcceptedDETypeName)) {
        m_friendsAdapter->AddFriend(static_cast<MyRequestAcceptedDE*>(event.Get())->relation.Get());
        if (m_chatData) m_chatData->RequestGroupsInfo();
    } else if (event->IsKindOf(kRequestAnswerACKDETypeName)) {
        auto* answer = static_cast<RequestAnswerACKDE*>(event.Get());
        m_friendsAdapter->OnRequestAnswered(answer->relation.Get(), answer->accepted);
    } else if (event->IsKindOf(kFriendshipRemovedDETypeName)) {
        m_friendsAdapter->RemoveFriend(static_cast<FriendshipRemovedDE*>(event.Get())->relation.Get());
    } else if (event->IsKindOf(kRelationStatusChangeDETypeName)) {
        UserRelation* relation = static_cast<RelationStatusChangeDE*>(event.Get())->relation.Get();
        if (relation && relation->type == RelationFriend) m_friendsAdapter->UpdateFriend(relation);
    } else if (event->IsKindOf(kChatGroupsInfoAvailableTypeName)) {
        OnChatGroupsInfo();
    } else if (event->IsKindOf(kChatMessagesDownloadFailTypeName)) {
        m_pagingGroup = -1;
    } else if (event->IsKindOf(kChatMessagesDownloadedTypeName)) {
        OnChatMessagesDownloaded(static_cast<ChatMessagesDownloaded*>(event.Get())->group.Get());
    } else if (event->IsKindOf(kChatMessageReceivedTypeName)) {
        auto* received = static_cast<ChatMessageReceived*>(event.Get());
        if (received->message) OnChatMessageReceived(received->group.Get(), *received->message);
    } else if (event->IsKindOf(Vesk::kLoginEventTypeName)) {
        auto* client = dynamic_cast<Vesk::NetClient*>(provider);
        const int32_t result = client ? client->GetResult() : 0;
        if (result == Vesk::kResultSuccess || result == Vesk::kResultAccountOnly) OnLogin();
    } else if (event->IsKindOf(Vesk::kLogoutEventTypeName)) {
        OnLogout();
    } else if (event->IsKindOf(kLobbyUserEventTypeName)) {
        auto* user = static_cast<LobbyUserEvent*>(event.Get());
        if (user->type == kLobbyUserStatus)
            m_friendsAdapter->UpdateFriendStatus(user->userId, user->onlineState, user->gameId, user->onlineSessionId);
    }
}

void FriendList::OnLogin()
{
    Game* game = Game::Get();
    Vesk::RefPtr<Vesk::OnlineAccount> account = game ? game->GetActiveOnlineAccount() : nullptr;
    if (!account && game && game->GetLink()) account = game->GetLink()->GetCurrentAccount();
    if (!account) return;
    if (!m_ownAccount || m_ownAccount->userId != account->userId) m_friendsAdapter->Clear();
    m_ownAccount = account;
    m_findBox->SetSearchingUser(account->userId);
    ShowOnline();
    RefreshOwnStatus(false);
    LayOutAgain();
}

void FriendList::OnLogout()
{
    Game* game = Game::Get();
    if (game && game->GetActiveOnlineAccount()) return;
    m_ownAccount.Reset();
    m_findBox->SetSearchingUser(-1);
    m_friendsAdapter->Clear();
    RefreshOwnStatus(false);
}

// --- conversations ------------------------------------------------------------------------------

void FriendList::OnChatGroupsInfo()
{
    if (!m_chatData || !m_relations) return;
    bool linked = false;
    for (const auto& [id, relation] : m_relations->GetRelationsOfType(RelationFriend)) {
        if (!m_chatData->HasPrivateGroupWithUser(id)) continue;
        const ChatGroup* group = m_chatData->FindPrivateGroupWithUser(id);
        FriendEntry* entry = m_friendsAdapter->AttachChatGroup(relation.Get(), *group);
        if (!entry) continue;
        linked = true;
        if (entry->chatAdapter && !group->downloaded)
            m_chatData->RequestPrivateMessages(id, 100, group->GetOldestMessageId());
    }
    if (linked) {
        UpdateBadges();
        m_friendsAdapter->AssignRowIds();
        m_friendsAdapter->Resort(false);
    }
}

void FriendList::ClearUnread(FriendEntry& entry)
{
    if (entry.unread == 0) return;
    entry.unread = 0;
    entry.dirty = true;
    m_friendsAdapter->AssignRowIds();
    m_friendsAdapter->Resort(false);
    UpdateBadges();
}

void FriendList::OnChatMessageReceived(ChatGroup* group, const Vesk::ChatMessageEntry& message)
{
    if (!group) return;
    EventSession* session = m_session.Get();
    if (m_gameChatMode && session && group->groupName == Vesk::MakeChatGroupName(session->GetSessionId())) {
        m_gameChat->AddMessage(message, kChatLineGame);
        if (IsChatOn(m_gameChat.Get())) {
            m_gameChat->NotifyDataSetChanged();
            m_chatWindow->ScrollToLast();
        } else {
            m_gameChatUnread = group->GetUnreadCount();
            UpdateBadges();
        }
        return;
    }
    FriendEntry* entry = nullptr;
    for (const FriendEntry& e : m_friendsAdapter->GetFriends())
        if (e.chatGroupId == group->groupId) entry = m_friendsAdapter->FindFriend(e.GetUserId());
    if (!entry) {
        // A conversation the overview did not name yet: its friend by its members.
        for (int32_t member : group->privateUsers)
            if (group->IsPrivate() && group->privateUsers.size() == 2 && member != (m_ownAccount ? m_ownAccount->userId : -1))
                if ((entry = m_friendsAdapter->FindFriend(member))) entry->chatGroupId = group->groupId;
    }
    if (!entry) return;
    const int32_t user = entry->GetUserId();
    if (entry->chatAdapter) {
        entry->chatAdapter->AddMessage(message, kChatLinePrivate);
        entry->chatAdapter->NotifyDataSetChanged();
    }
    if (!IsChatOn(entry->chatAdapter.Get())) {
        // Lines the player wrote himself (from another client) are seen already.
        if (!(m_ownAccount && message.writerId == m_ownAccount->userId)) ++entry->unread;
        entry->dirty = true;
        m_friendsAdapter->AssignRowIds();
        m_friendsAdapter->Resort(false);
        UpdateBadges();
        return;
    }
    entry->unread = 0;
    entry->dirty = true;
    UpdateBadges();
    m_friendsAdapter->AssignRowIds();
    m_friendsAdapter->Resort(false);
    if (m_chatData) m_chatData->MarkGroupSeen(group->groupId);
    m_chatWindow->ScrollToLast();
    (void)user;
}

void FriendList::OnChatMessagesDownloaded(ChatGroup* group)
{
    if (!m_ownAccount || !group) return;
    EventSession* session = m_session.Get();
    if (session && ChatCommunicationData::IsSessionGroup(session->GetSessionId(), *group)) {
        m_gameChatDownloaded = true;
        m_gameChat->Clear();
        m_gameChat->AddGroupMessages(group->messages, kChatLineGame);
        if (IsChatOn(m_gameChat.Get())) {
            m_gameChat->NotifyDataSetChanged();
            m_chatWindow->ScrollToLast();
        } else {
            m_gameChatUnread = group->GetUnreadCount();
            UpdateBadges();
        }
        return;
    }
    if (!(group->privateUsers.size() == 2 && group->sessionId <= 0)) return;
    const bool paged = group->groupId == m_pagingGroup;
    if (paged) m_pagingGroup = -1;
    const int32_t own = m_ownAccount->userId;
    if (std::find(group->privateUsers.begin(), group->privateUsers.end(), own) == group->privateUsers.end()) return;
    const int32_t other = group->privateUsers[0] == own ? group->privateUsers[1] : group->privateUsers[0];
    FriendEntry* entry = other > 0 ? m_friendsAdapter->FindFriend(other) : nullptr;
    if (!entry) return;
    if (entry->chatGroupId < 0) {
        entry->chatGroupId = group->groupId;
        entry->dirty = true;
    }
    if (!entry->chatAdapter) {
        entry->chatAdapter = new FriendChatAdapter(this);
        entry->dirty = true;
    }
    entry->chatAdapter->Clear();
    entry->chatAdapter->AddGroupMessages(group->messages, kChatLinePrivate);
    entry->chatAdapter->NotifyDataSetChanged();
    if (m_friendsAdapter->GetIndexOfUser(other) != m_friendsAdapter->GetSelection() || !m_chatOpen) {
        entry->unread = group->GetUnreadCount();
        UpdateBadges();
        return;
    }
    ClearUnread(*entry);
    ShowFriendConversation(m_friendsAdapter->FindFriend(other), group);
    if (paged) {
        // An older page keeps the line that was at the top in its place.
        m_chatWindow->GetMessageList()->ScrollToItem(std::max(0, entry->chatAdapter->GetCount() - m_linesBeforePage));
    }
}

void FriendList::ShowFriendConversation(FriendEntry* entry, ChatGroup* group)
{
    if (!entry || !entry->chatAdapter) return;
    if (m_chatWindow->GetAdapter() != entry->chatAdapter.Get()) {
        entry->chatAdapter->SetItemSize(GetWidth() - m_panelWidth - m_margin, m_style->chatLineWidth);
        m_chatWindow->SetAdapter(entry->chatAdapter.Get());
    }
    m_chatWindow->SetGroup(group->groupId);
    if (m_chatData) m_chatData->MarkGroupSeen(group->groupId);
    m_chatWindow->HideWaiting();
    m_chatWindow->ScrollToLast();
}

void FriendList::OnChatMessage(Vesk::EventChatMessage* chatEvent)
{
    if (!chatEvent) return;
    m_gameChat->AddSessionChatEvent(*chatEvent);
    if (IsChatOn(m_gameChat.Get()) && m_gameChatTabSelected) {
        m_gameChat->NotifyDataSetChanged();
        m_chatWindow->ScrollToLast();
        if (EventSession* session = m_session.Get(); session && m_chatData)
            m_chatData->MarkSessionGroupSeen(session->GetSessionId());
        m_gameChatUnread = 0;
    }
    UpdateBadges();
}

void FriendList::AddGameChatNotice(const Vesk::String& text, int64_t time)
{
    if (m_session.Get()) m_gameChat->AddNotice(text, time);
}

void FriendList::ShowGameChatTab()
{
    EventSession* session = m_session.Get();
    if (!m_chatAllowed || !m_gameChatMode || !session) return;
    m_gameChatTabSelected = true;
    m_gameChatAdapter->SetSelection(-1);
    ShowAdapter(m_gameChatAdapter.Get());
    m_list->SetSelectedIndex(-1, false);
    UpdateTabLook();
    m_chatWindow->SetAdapter(m_gameChat.Get());
    m_chatWindow->SetSession(session);
    OpenChatWindow(nullptr, false);
    if (m_gameChatDownloaded) {
        if (m_chatData) m_chatData->MarkSessionGroupSeen(session->GetSessionId());
        m_gameChatUnread = 0;
        UpdateBadges();
    } else if (m_chatData) {
        m_chatData->RequestMessages(session->GetSessionId(), 100, -1);
    }
}

void FriendList::ShowFriendsTab()
{
    m_gameChatTabSelected = false;
    ShowAdapter(m_friendsAdapter.Get());
    FriendEntry* selected = m_friendsAdapter->GetFriendEntryAt(m_friendsAdapter->GetSelection());
    if (!selected) {
        m_list->SetSelectedIndex(-1, false);
        CloseChatWindow(true);
    } else {
        m_list->SetSelectedIndex(m_friendsAdapter->GetSelection(), true);
        OpenChatWithFriend(selected->GetUserId());
    }
    UpdateTabLook();
    m_friendsAdapter->MarkRequestsSeen();
    m_friendsAdapter->Resort(true);
}

bool FriendList::EnterGameChat(EventSession* session)
{
    if (m_gameChatMode) LeaveGameChat();
    m_session = session;
    m_gameChatDownloaded = false;
    if (m_gameChatAdapter->FillFromSession(session) == 0) {
        m_session = nullptr;
        return false;
    }
    m_gameChatMode = true;
    m_chatWindow->SetSession(session);
    LayOutAgain();
    if (m_chatData) m_chatData->RequestMessages(session->GetSessionId(), 100, -1);
    return true;
}

void FriendList::LeaveGameChat()
{
    if (!m_gameChatMode) return;
    if (m_gameChatTabSelected) ShowFriendsTab();
    m_gameChatMode = false;
    m_gameChatUnread = 0;
    m_gameChatTabSelected = false;
    m_session = nullptr;
    // The window lets the game go only when it still shows the game's chat:
    // back on the friends tab it shows the selected friend's conversation.
    if (m_chatWindow->GetAdapter() == m_gameChat.Get() || !m_chatWindow->GetAdapter()) {
        m_chatWindow->SetSession(nullptr);
        m_chatWindow->SetAdapter(nullptr);
    }
    m_gameChat->Clear();
    ShowAdapter(m_friendsAdapter.Get());
    m_friendsAdapter->Resort(true);
    for (UITextButton* tab : {m_friendsTab.Get(), m_gameChatTab.Get()})
        if (tab) tab->SetVisible(false);
    LayOutAgain();
}

void FriendList::OpenChatWithFriend(int32_t userId)
{
    FriendEntry* entry = m_friendsAdapter->FindRequest(userId);
    if (!entry) entry = m_friendsAdapter->FindFriend(userId);
    if (!entry) return;
    Vesk::RefPtr<UserRelation> relation = entry->relation;
    bool loading = true;
    if (entry->chatAdapter && entry->chatGroupId >= 0) {
        entry->chatAdapter->SetItemSize(GetWidth() - m_panelWidth - m_margin, m_style->chatLineWidth);
        m_chatWindow->SetAdapter(entry->chatAdapter.Get());
        m_chatWindow->SetGroup(entry->chatGroupId);
        const int32_t groupId = entry->chatGroupId;
        if (m_chatData) m_chatData->MarkGroupSeen(groupId);
        ClearUnread(*entry);
        loading = m_chatData && !m_chatData->GetGroup(groupId)->downloaded;
    } else {
        if (m_chatData) m_chatData->RequestPrivateMessages(userId, 100, -1);
        m_chatWindow->SetAdapter(nullptr);
    }
    OpenChatWindow(relation.Get(), loading);
}

void FriendList::OpenChatWindow(UserRelation* relation, bool loading)
{
    m_chatWindow->SetUser(relation ? relation->account.Get() : nullptr);
    if (loading) m_chatWindow->ShowWaiting();
    else m_chatWindow->HideWaiting();
    if (m_chatOpen || !m_chatAllowed) return;
    m_chatOpen = true;
    m_chatWindow->SetVisible(true);
    m_chatWindow->StopAnimations();
    m_chatWindow->ApplyChanges();
    m_chatWindow->SetPosition(m_dockedLeft ? m_style->chatWindowOffset + m_panelWidth : 0, m_chatWindow->GetY());
    m_chatWindow->ScrollToLast();
    m_chatWindow->AnimateChanges(1.0f, 20, false);
}

void FriendList::CloseChatWindow(bool animated)
{
    if (!m_chatOpen) return;
    m_chatOpen = false;
    if (animated) {
        m_chatWindow->StopAnimations();
        m_chatWindow->ApplyChanges();
    }
    m_chatWindow->SetPosition(m_style->panelWidth + GetWidth() + 10, m_chatWindow->GetY());
    m_chatWindow->AnimateChanges(0.4f, 0, !animated);
    m_chatWindow->SetVisible(false);
    // Animated, the hiding is an animation of its own: the window stays drawn while it slides out.
    if (animated) m_chatWindow->AnimateChanges(0.4f, 0, false);
    else m_chatWindow->ApplyChanges();
}

}  // namespace Duv
