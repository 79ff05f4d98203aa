/*
 * Fits the framework's friends and chat panel with the game's pictures, colours, sounds and
 * avatars. The constructor hands a filled style record to the base panel, and the overrides supply
 * the widgets and colours it asks for. Events arrive in OnUIEvent, which keeps the search field's
 * focus for itself and passes the others on after a click sound. Colours for a game's chat are
 * found through the sender's seat in the current session, while the methods ending in "For" take
 * no notice of seats. The screen host and the framework's game are fetched when needed and may be
 * null.
 */
#include "game/screens/friends/GameFriendList.h"

#include "engine/app/text/TextMarkup.h"
#include "framework/app/game/Game.h"
#include "framework/app/scenes/Scene.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/lobby/LinkScreenServices.h"
#include "framework/lobby/LobbyWindows.h"
#include "framework/session/SessionPlayers.h"
#include "game/screens/ScreenHost.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

Duv::Game* Framework() { return Duv::Game::Get(); }

}  // namespace

// Indices count from 1, so 0, negative values and 5 or more take the default pair. That white
// belongs to a seat with another colour index; a sender without a seat never gets here, because
// the callers give him kOtherSenderColour instead.
SeatChatColours GetSeatChatColours(int32_t colourIndex)
{
    switch (colourIndex) {
    case 1: return {0xff5468cb, 0xff2235eb};
    case 2: return {0xffc6a573, 0xffdc9746};
    case 3: return {0xff6fa28e, 0xff3aad74};
    case 4: return {0xff5baed3, 0xff3bcdf1};
    default: return {0xffffffff, 0xffffffff};
    }
}

// Static, so the constructor can call it in its initializer list, before the base panel exists.
// Fields not set here keep the values from CreateDefault.
Vesk::RefPtr<Duv::FriendListStyle> FriendList::MakeStyle()
{
    Vesk::RefPtr<Duv::FriendListStyle> style = Duv::FriendListStyle::CreateDefault();
    // Without a host the default string table stays for now; UpdateFindFriendHint sets the table
    // again later.
    if (ScreenHost* host = ScreenHost::Get()) style->stringTable = host->GetCommonStrings().Get();
    style->badgePicture = "Friendlist/redcircle.png";
    style->shadowPicture = "Friendlist/shadow.png";
    style->nameFont = style->statusFont = style->answerButtonFont = style->chatLineFont = kLabelFontName;
    style->panelPicture = "common/frames/fancy_window_right.png";
    style->chatWindowPicture = "common/frames/fancy_window_right.png";
    style->listPicture = "Friendlist/friends_list_bg.png";
    style->chatListPicture = "Friendlist/friends_list_bg.png";
    style->offlineRowPicture = "Friendlist/friend_off.png";
    style->onlineRowPicture = "Friendlist/friend_on.png";
    style->highlightPicture = "Friendlist/friend_selected.png";
    style->findBoxPicture = "common/frames/input_3patch.png";
    style->findBoxDrawMode = Duv::kBackgroundThreePatch;
    style->buttonPicture = "common/frames/normal_but.png";
    style->closeButtonPicture = "common/close_frame.png";
    style->nameColour = 0xff000000;
    style->textColour = 0xff5a4f45;
    style->onlineStatusColour = 0xff000000;
    style->offlineStatusColour = 0xff5a4f45;
    style->onlineColour = 0xff000000;
    style->onlineTextColour = 0xff1e7a1e;
    style->offlineColour = 0xff3232ff;
    style->offlineTextColour = 0xff3232ff;
    // GetChatNameColourFor returns the same two constants, so the style and that method stay in
    // step.
    style->ownMessageColour = kOwnSenderColour;
    style->otherMessageColour = kOtherSenderColour;
    style->buttonTextColour = 0xffffffff;
    style->findTextColour = 0xff000000;
    style->placeholderColour = 0xff5a5a5a;
    style->listColour = 0x00000000;
    style->inactiveTabColour = 0xff3b5a7a;
    style->rowColour = 0xffddecf9;
    style->chatPanelColour = 0xff2a3a4a;
    style->showStatusText = true;
    style->panelWidth = 700;
    style->margin = 40;
    style->avatarX = 40;
    style->avatarSize = 120;
    style->ownAvatarSize = 120;
    style->ownNameFontSize = 44;
    style->statusFontSize = 24;
    style->rowHeightExtra = 20;
    style->bottomButtonHeight = 110;
    style->chatLineTextHeight = 26;
    style->chatNameLength = 12;
    // Replaces one element of the layout array; its other elements keep their defaults.
    style->chatLayout[3] = 0.30f;
    style->dialogFrame.font = kLabelFontName;
    style->dialogFrame.buttonPicture = "common/frames/normal_but.png";
    style->dialogFrame.buttonDrawMode = Duv::kBackgroundThreePatch;
    // Its answers' captions kept clear of their frames' rims, as the other framed buttons'; "I have one"
    // touched them. Three of these stand side by side in the dialog's 800.
    style->dialogFrame.buttonFontSize = 30;
    // Three buttons take 660 of the 800, leaving 140 for gaps. The side paddings of 24 leave 172
    // of each button's 220 for its caption.
    style->dialogFrame.buttonWidth = 220;
    style->dialogFrame.buttonPaddingTop = 8;
    style->dialogFrame.buttonPaddingBottom = 12;
    style->dialogFrame.buttonPaddingLeft = style->dialogFrame.buttonPaddingRight = 24;
    style->dialogFrame.buttonTextColour = 0xffffffff;
    return style;
}

FriendList::FriendList() : Duv::FriendList(MakeStyle().Get(), false)
{
    GetFindBox()->AddListener(Duv::kUIOnFocusEvent, this);
}

// The listener is a plain pointer to this object, so it has to go before the object does. The base
// part is destroyed after this body, so the find box can still be reached here.
FriendList::~FriendList() { GetFindBox()->RemoveListener(Duv::kUIOnFocusEvent, this); }

bool FriendList::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    // Must come before the sound check and the base call. Nothing here remembers an earlier focus:
    // the host is asked on each one, and showing the notice only once is left to it.
    if (type == Duv::kUIOnFocusEvent && sender == GetFindBox()) {
        // The chat notice once, for the players who need it.
        if (ScreenHost* host = ScreenHost::Get())
            if (Duv::Game* game = Framework())
                host->ShowChatNotice(dynamic_cast<Duv::Scene*>(game->FindScene(Duv::kFriendSceneTypeName)));
        // The focus event ends here, even when there was no host or game to show the notice.
        return true;
    }
    // Every button and every chosen row clicks before the panel answers.
    if (type == Duv::kUIButtonEvent || type == Duv::kUIOnSelectEvent)
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
    return Duv::FriendList::OnUIEvent(sender, event);
}

Vesk::RefPtr<Vesk::Player> FriendList::SeatOf(int32_t userId) const
{
    Vesk::RefPtr<Duv::EventSession> session = Duv::EventSession::GetCurrent();
    return session ? session->FindPlayerByUserId(userId) : nullptr;
}

Vesk::RefPtr<Duv::Component> FriendList::CreateFriendAvatar(Vesk::Player* player, Duv::Component* existing)
{
    // An avatar passed in is used again if it is of the game's class; otherwise a new one is made
    // and given the small layout once. The settings below run in both cases, since a reused avatar
    // may still show another player's state.
    Vesk::RefPtr<Avatar> avatar(dynamic_cast<Avatar*>(existing));
    if (!avatar) {
        avatar = new Avatar;
        avatar->LayoutSmall();
    }
    if (auto* seat = dynamic_cast<Duv::Player*>(player)) avatar->SetUserData(seat->GetColorIndex());
    // The player chooses his name, so it is escaped to keep its characters from being read as
    // mark-up.
    if (player) avatar->SetNameText(Vesk::text::EscapeMarkup(player->GetName().CStr()).CStr());
    avatar->SetNameVisible(false);
    avatar->SetColonisationBonusVisible(false);
    avatar->SetStrengthVisible(false);
    return Vesk::RefPtr<Duv::Component>(avatar.Get());
}

Vesk::RefPtr<Duv::Component> FriendList::CreateUserAvatar(Vesk::OnlineAccount* account, Duv::Component* existing, bool)
{
    Vesk::RefPtr<Avatar> avatar(dynamic_cast<Avatar*>(existing));
    if (!avatar) {
        avatar = new Avatar;
        avatar->LayoutSmall();
    }
    avatar->SetStrengthVisible(false);
    avatar->SetColonisationBonusVisible(false);
    if (account) {
        avatar->SetUserData(account->color);
        avatar->SetRank(account->rank);
        avatar->SetRankVisible(true);
        avatar->SetGenderPicture(account->gender);
        avatar->SetStatus(account->onlineStatus);
        avatar->SetStatusVisible(true);
    } else {
        // An empty place. The picture, rank and status are set explicitly because a reused avatar
        // may still carry those of an earlier account.
        avatar->SetPictureName("Friendlist/void_avatar.png");
        avatar->SetStatusVisible(false);
        avatar->SetRankVisible(false);
        avatar->SetStatus(Vesk::kOnlineOffline);
    }
    avatar->SetNameVisible(false);
    return Vesk::RefPtr<Duv::Component>(avatar.Get());
}

// Picture and background are set only on creation, while the size is set on each call so that it
// follows the UI scale. A reused button keeps its first picture, so an accept button must not be
// passed in for a decline button.
Vesk::RefPtr<Duv::UITextButton> FriendList::MakeAnswerButton(Duv::UITextButton* existing, const char* picture)
{
    Vesk::RefPtr<Duv::UITextButton> button(existing);
    if (!button) {
        button = new Duv::UITextButton("", picture, Duv::UITextArea::kFitNone, nullptr);
        Duv::BackgroundDesc desc;
        desc.kind = Duv::kBackgroundThreePatch;
        desc.image = picture;
        // The ends of the picture keep their shape and only the part between these two fractions
        // of its width is stretched.
        desc.u0 = 0.33f;
        desc.u1 = 0.66f;
        button->SetBackground(desc);
    }
    // Takes over half of the UI scale's distance from 1, so small scales still leave a button that
    // can be hit. A scale of 0.5 gives 0.75 and a button of 72 by 48; a scale of 1 gives the full
    // 96 by 64.
    const float s = 1 - (1 - GetUIScale()) * 0.5f;
    button->SetSize(96 * s, 64 * s);
    return button;
}

Vesk::RefPtr<Duv::UITextButton> FriendList::CreateAcceptButton(Duv::UITextButton* existing)
{
    return MakeAnswerButton(existing, "Friendlist/button_friend_request_yes.png");
}

Vesk::RefPtr<Duv::UITextButton> FriendList::CreateDeclineButton(Duv::UITextButton* existing)
{
    return MakeAnswerButton(existing, "Friendlist/button_friend_request_no.png");
}

Vesk::RefPtr<Duv::UITextButton> FriendList::MakeTab(const char* key, const char* normal, const char* selected)
{
    const Duv::FriendListStyle* style = GetStyle();
    // Without a string table the key itself becomes the caption, as in "- game_chat_in_friendlist
    // -".
    const Vesk::String caption = style->stringTable ? style->stringTable->Lookup(key) : Vesk::String(key);
    Vesk::RefPtr<Duv::UITextButton> tab(new Duv::UITextButton(("- " + caption + " -").CStr(), normal,
                                                              Duv::UITextArea::kFitShrinkIfOverflow, kLabelFontName));
    tab->SetRawText(true);
    if (Duv::BMLabel* label = tab->GetLabel()) {
        label->SetFontSize(30);
        label->SetHAlign(Duv::BMLabel::kAlignCentre);
        label->SetVAlign(Duv::BMLabel::kAlignMiddle);
    }
    tab->SetNormalImage(normal, 255, 255, 255, 255);
    tab->SetTextColorRGBA(255, 255, 255, 255);
    // The current tab is the disabled one: the selected picture in gold.
    tab->SetDisabledImage(selected, 255, 255, 255, 255);
    tab->SetPressedTextColor(0xff74e9fd);
    return tab;
}

Vesk::RefPtr<Duv::UITextButton> FriendList::CreateFriendsTab()
{
    Vesk::RefPtr<Duv::UITextButton> tab =
        MakeTab("friends_in_friendlist", "Friendlist/left_tab_deselected.png", "Friendlist/left_tab_selected.png");
    tab->SetPadding(10, 5, 10, 5);
    return tab;
}

Vesk::RefPtr<Duv::UITextButton> FriendList::CreateGameChatTab()
{
    return MakeTab("game_chat_in_friendlist", "Friendlist/right_tab_deselected.png", "Friendlist/right_tab_selected.png");
}

// Three outcomes: white without a running session, kOtherSenderColour when the sender has no seat
// in it, and otherwise the name colour of his seat. GetChatTextColour decides in the same way, so
// a change to one belongs in both.
uint32_t FriendList::GetChatNameColour(int32_t userId)
{
    if (!Duv::EventSession::GetCurrent()) return 0xffffffff;
    Vesk::RefPtr<Vesk::Player> seat = SeatOf(userId);
    auto* framed = dynamic_cast<Duv::Player*>(seat.Get());
    return framed ? GetSeatChatColours(framed->GetColorIndex()).name : kOtherSenderColour;
}

uint32_t FriendList::GetChatTextColour(int32_t userId)
{
    if (!Duv::EventSession::GetCurrent()) return 0xffffffff;
    Vesk::RefPtr<Vesk::Player> seat = SeatOf(userId);
    auto* framed = dynamic_cast<Duv::Player*>(seat.Get());
    return framed ? GetSeatChatColours(framed->GetColorIndex()).text : kOtherSenderColour;
}

uint32_t FriendList::GetChatNameColourFor(int32_t userId)
{
    const Vesk::OnlineAccount* own = GetOwnAccount();
    return own && own->userId == userId ? kOwnSenderColour : kOtherSenderColour;
}

uint32_t FriendList::GetChatTextColourFor(int32_t userId) { return OwnOrOthersTextColour(userId); }

float FriendList::GetUIScale()
{
    Duv::Game* game = Framework();
    return game ? game->GetUIScale() : 1.0f;
}

// The host may have been missing when the constructor built the style, so the table is set again
// before the base method runs. The style object is shared, so later lookups such as MakeTab's see
// the new table too.
void FriendList::UpdateFindFriendHint()
{
    if (ScreenHost* host = ScreenHost::Get()) GetStyle()->stringTable = host->GetCommonStrings().Get();
    Duv::FriendList::UpdateFindFriendHint();
}

Duv::LobbyScreenServices* FriendList::GetSearchServices()
{
    ScreenHost* host = ScreenHost::Get();
    return host ? host->GetLobbyScreenServices() : nullptr;
}

}  // namespace Zov
