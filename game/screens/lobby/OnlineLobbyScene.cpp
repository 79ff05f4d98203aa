/*
 * Restyles the framework's online lobby and supplies the game's own widgets for it. Build lets the
 * base class set up the lists, buttons and areas, then moves and restyles them. BuildCorner comes
 * before BuildCounters, which reads the close button's new place, and Layout comes last because it
 * needs the corner and the final widths. After that the overridden handlers react to events: new
 * lists lead to Layout, new numbers to the counter texts. The Create methods return the game's
 * variants of the rows, chat, dialog, detail panel and notices. ScreenHost supplies shared strings
 * and the friends button, and may be null.
 */
#include "game/screens/lobby/OnlineLobbyScene.h"

#include <algorithm>

#include "engine/core/NameTables.h"
#include "framework/lobby/LobbyData.h"
#include "framework/ui/core/UIEvent.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/lobby/CreateZovSessionDialog.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/screens/lobby/LobbyRows.h"
#include "game/screens/lobby/ZovLobbyChat.h"
#include "game/screens/lobby/ZovSessionDetail.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LinkScreenServices.h"
#include "game/screens/ScreenHost.h"

namespace Zov {

namespace {

constexpr Duv::Color4 kCounterColour{197, 165, 137, 255};

// The two variants of the top-right corner.
struct CornerLook {
    const char* picture;
    float x, width, height;  // x from the lobby's right edge
    const char* plate;
    float plateWidth, plateHeight;
    // Both button places are in the corner's own coordinates, because BuildCorner reparents the
    // buttons to it.
    float closeX, closeY, closeSide;
    float newGameX, newGameY, newGameWidth, newGameHeight;
};
// Here x equals the width, so the picture ends flush with the lobby's right edge.
constexpr CornerLook kCorner{"lobby/lobby_top_right_corner.png",
                             430, 430, 155,
                             "lobby/lobby_top_right_corner_btn.png", 385.32f, 161.88f,
                             360, 10.5f, 67.9f,
                             35, 115, 341, 119};
// Starts 373 from the right edge but is 473 wide, so the picture runs 100 past that edge.
constexpr CornerLook kNotchCorner{"lobby/lobby_top_right_corner_iphonex.png",
                                  373, 473, 170.5f,
                                  "lobby/lobby_top_right_corner_btn_iphonex.png", 463.1f, 129.8f,
                                  330, 10.5f, 67.9f,
                                  4, 120, 334.4f, 117};

// Formats a shared counter text with its number. Without a host or its common strings the bare key
// comes back and the number is dropped, so the labels still get some text.
Vesk::String Counter(const char* key, int value)
{
    ScreenHost* host = ScreenHost::Get();
    Vesk::RefPtr<Duv::StringManager> common = host ? host->GetCommonStrings() : nullptr;
    return common ? common->GetString(key, value) : Vesk::String(key);
}

}  // namespace

// --- notice ------------------------------------------------------------------------------------------

ZovTextNotif::ZovTextNotif(const char* text) : Duv::TextNotif(text)
{
    Duv::Area* frame = GetContentArea();
    frame->SetAreaColor({255, 255, 255, 255});
    SetPicture(*frame, "common/frames/fancy_window.png", Duv::kBackgroundNinePatch);
    GetTextArea()->SetTextColorRGBA(48, 31, 23, 255);
}

// Sets the label's font and alignment on each resize, after the base has taken the new size, and
// lays the text out last so that the layout uses these settings. A notice that nobody sizes never
// gets them.
void ZovTextNotif::SetSize(float w, float h)
{
    Duv::TextNotif::SetSize(w, h);
    if (Duv::BMLabel* label = GetTextArea()->GetLabel()) {
        label->SetFontSize(50);
        label->SetHAlign(Duv::BMLabel::kAlignCentre);
        label->SetVAlign(Duv::BMLabel::kAlignMiddle);
    }
    GetTextArea()->UpdateTextLayout();
}

// --- scene -------------------------------------------------------------------------------------------

MultiplayerLobbyV2::MultiplayerLobbyV2()
    : Duv::MultiplayerLobbyV2(nullptr, ScreenHost::Get() ? ScreenHost::Get()->GetLobbyScreenServices() : nullptr)
{
}

// Takes the model and services from the caller instead of from ScreenHost. The counter texts and
// the friends button still go through ScreenHost.
MultiplayerLobbyV2::MultiplayerLobbyV2(Duv::LobbyData* lobby, Duv::LobbyScreenServices* services)
    : Duv::MultiplayerLobbyV2(lobby, services)
{
}

MultiplayerLobbyV2::~MultiplayerLobbyV2() = default;

void MultiplayerLobbyV2::Build()
{
    // Has to run first: the root, lists, buttons, chat and detail area are used below without a
    // null check.
    Duv::MultiplayerLobbyV2::Build();
    // Layout reads this flag for its height limits: 237.5 to 475 when wide, 437.5 to 875
    // otherwise.
    SetWide(true);
    Duv::Area* root = GetRoot();
    m_background = new Duv::Area(Duv::kBackgroundImage);
    SetPicture(*m_background, "Backgrounds/landscape.jpg");
    m_background->SetPosition(root->GetX(), root->GetY());
    m_background->SetSize(root->GetWidth(), root->GetHeight());
    // Added at the back so that what the base has already put into the root stays in front of the
    // landscape.
    root->AddChildAtBack(m_background);

    Duv::LobbyList* open = GetOpenList();
    // Zero alpha and no background kind let the landscape show through the list.
    open->SetAreaColor({255, 255, 255, 0});
    open->SetKind(Duv::kBackgroundNone);
    open->SetPosition(open->GetX() + 5, open->GetY());
    open->SetSize(open->GetWidth() - 10, open->GetHeight());
    Duv::LobbyList* running = GetRunningList();
    running->SetAreaColor({255, 255, 255, 0});
    running->SetKind(Duv::kBackgroundNone);

    // Must precede the sizing of the running list, which subtracts the corner's width.
    BuildCorner();
    const bool notch = Vesk::HasScreenNotch();
    // With the plain corner the list is W - 430 - 140 = W - 570 wide and starts at 70, so it ends
    // at W - 500, 70 short of the corner. With a notch it starts at 150 and is W - 663 wide,
    // ending at W - 513, 140 short of the corner.
    running->SetSize(GetLobbyWidth() - m_corner->GetWidth() - 140 - (notch ? 50 : 0), running->GetHeight());
    running->SetPosition(70 + (notch ? 80 : 0), running->GetY());

    // The chat on the left, the detail beside it.
    Duv::ChatHolder* chat = GetChatHolder();
    Duv::Area* detail = GetDetailArea();
    // Kept before the chat moves, since the two areas swap their x positions and the detail area
    // needs the chat's old one.
    const float chatX = chat->GetX();
    chat->SetPosition(detail->GetX(), chat->GetY());
    detail->SetPosition(chatX, detail->GetY());
    if (Duv::Area* header = GetHeaderPanel()) header->SetVisible(false);

    BuildCounters();
    if (ScreenHost* host = ScreenHost::Get()) host->ShowFriendsButton();
    Layout();
    ReportUsage("LO");
}

void MultiplayerLobbyV2::BuildCorner()
{
    const CornerLook& look = Vesk::HasScreenNotch() ? kNotchCorner : kCorner;
    const float W = GetLobbyWidth();
    m_corner = new Duv::Area(Duv::kBackgroundImage);
    SetPicture(*m_corner, look.picture);
    m_corner->SetPosition(W - look.x, 0);
    m_corner->SetSize(look.width, look.height);
    m_corner->SetDrawLayer(7);
    m_corner->SetAnimLayer(7);
    m_corner->SetExtensionMargins(0, 0, 0, 100);
    GetMainArea()->AddChild(m_corner);
    Vesk::RefPtr<Duv::Area> plate(new Duv::Area(Duv::kBackgroundImage));
    SetPicture(*plate, look.plate);
    plate->SetSize(look.plateWidth, look.plateHeight);
    // Right-aligned in the corner and hanging out below it: the plain plate starts at y 155 - 55 =
    // 100 and, being 161.88 high, reaches 261.88.
    plate->SetPosition(m_corner->GetWidth() - look.plateWidth, m_corner->GetHeight() - 55);
    m_corner->AddChild(plate);

    Duv::UITextButton* close = GetBackButton();
    // The button already exists, so it is moved rather than made anew. Its position is set after
    // the reparenting because it is meant relative to the corner.
    close->Reparent(m_corner, false);
    close->SetPosition(look.closeX, look.closeY);
    close->SetSize(look.closeSide, look.closeSide);
    close->SetAreaColor({255, 255, 255, 255});
    close->SetText("");
    close->SetKind(Duv::kBackgroundImage);
    close->SetNormalImage("common/close_frame.png");
    close->SetPadding(0, 0, 0, 0);

    Duv::UITextButton* newGame = GetNewGameButton();
    newGame->Reparent(m_corner, false);
    // Lies over the plate and likewise passes the corner's bottom edge: 115 + 119 = 234 in a
    // corner 155 high. Layout leaves room for this when it places the open list.
    newGame->SetPosition(look.newGameX, look.newGameY);
    newGame->SetSize(look.newGameWidth, look.newGameHeight);
    newGame->SetText(LobbyText("new_game").CStr());
    newGame->SetAreaColor({255, 255, 255, 255});
    StyleFrameButton(*newGame, {232, 220, 192, 255});
    newGame->SetPadding(20, 40, 30, 40);
    if (Duv::BMLabel* label = newGame->GetLabel()) {
        label->SetHAlign(Duv::BMLabel::kAlignCentre);
        label->SetVAlign(Duv::BMLabel::kAlignMiddle);
        label->SetFontSize(40);
    }
    newGame->BindHotkey("newgame");
}

void MultiplayerLobbyV2::BuildCounters()
{
    Duv::UITextButton* close = GetBackButton();
    // Both counters start at 0 and keep that text until OnLobbyNumbersChanged brings real values.
    m_onlineUsers = new Duv::UITextArea(Counter("online_users_num", 0).CStr(), Duv::UITextArea::kFitShrinkIfOverflow, "#merri");
    m_runningSessions =
        new Duv::UITextArea(Counter("running_sessions_num", 0).CStr(), Duv::UITextArea::kFitShrinkIfOverflow, "#merri");
    // From the plate's rounded left end to the close button, which they keep clear of.
    const float left = 40;
    // With the close button at 360 this gives 360 - 12 - 40 = 308; in the notch variant it is 330
    // - 52 = 278.
    const float width = LeftEdge(*close) - 12 - left;
    for (Duv::UITextArea* counter : {m_onlineUsers.Get(), m_runningSessions.Get()}) {
        counter->SetRawText(false);
        counter->SetTextColorRGBA(kCounterColour.r, kCounterColour.g, kCounterColour.b, kCounterColour.a);
        counter->SetSize(width, 32);
        if (Duv::BMLabel* label = counter->GetLabel()) {
            // Larger than the corner's own 18: at the window sizes the program runs in, 18 is unreadable;
            // 25 reads at 12 px on a 1024 x 768 window.
            label->SetFontSize(25);
            label->SetHAlign(Duv::BMLabel::kAlignRight);
            label->SetVAlign(Duv::BMLabel::kAlignMiddle);
        }
        m_corner->AddChild(counter);
    }
    m_onlineUsers->SetPosition(left, 24);
    m_runningSessions->SetPosition(left, 54);
}

// Can run again whenever the rows change, as each area is adjusted from its current place. The
// detail and chat positions take the list's height as its bottom edge, which presumes that the
// list's top is at 0.
void MultiplayerLobbyV2::Layout()
{
    Duv::LobbyList* running = GetRunningList();
    if (!running) return;
    const float most = (IsWide() ? 250.0f : 450.0f) * 2 - 25, least = most / 2;
    // Must be read before the list is resized, because the detail area moves by the difference
    // between the old and new bottom.
    const float oldBottom = BottomEdge(*running);
    float content = 0;
    if (Duv::RunningSessionAdapter* adapter = GetRunningAdapter())
        for (int32_t i = 0; i < adapter->GetCount(); ++i) {
            float w = 0, h = 0;
            // Rows are measured as unselected, so a selection doesn't change the list's height.
            adapter->GetItemSize(i, w, h, running, false);
            content += h;
        }
    // In the wide layout 300 of rows give 320, an empty list or a missing adapter gives 237.5, and
    // 600 of rows are held at 475.
    const float height = std::clamp(content + 20, least, most);
    running->SetSize(running->GetWidth(), height);
    Duv::Area* detail = GetDetailArea();
    // When the list shrinks from 475 to 320, the detail area moves up by 155.
    const float detailY = detail->GetY() - oldBottom + height;
    // Grows by what the area moves up, so its bottom edge stays put. This must come before
    // SetPosition, since it still needs the old y.
    detail->SetSize(detail->GetWidth(), detail->GetHeight() - (detailY - detail->GetY()));
    detail->SetPosition(detail->GetX(), detailY);
    if (Duv::SessionDetail* panel = GetSessionDetail()) panel->SetSize(detail->GetWidth(), detail->GetHeight());
    if (m_corner) {
        Duv::LobbyList* open = GetOpenList();
        // The corner's height plus 100 puts the list at 255, or 270.5 with a notch, clear of the
        // New Game button that hangs out of the corner and ends at 234 or 237.
        const float top = BottomEdge(*m_corner) + 100;
        open->SetPosition(open->GetX(), top);
        open->SetSize(open->GetWidth(), GetMainArea()->GetHeight() - top);
    }
    Duv::ChatHolder* chat = GetChatHolder();
    chat->SetPosition(chat->GetX(), height);
    // The chat takes all the height left under the list, down to the lobby's bottom.
    chat->SetSize(chat->GetWidth(), GetLobbyHeight() - height);
}

bool MultiplayerLobbyV2::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    // Only adds the click sound; the event still goes to the base class, whose answer is returned.
    if (type == Duv::kUIButtonEvent || type == Duv::kUIOnSelectEvent) PlayButtonSound();
    return Duv::MultiplayerLobbyV2::OnUIEvent(sender, event);
}

// The friends button is hidden for as long as the chat is shown; OnChatHidden brings it back.
void MultiplayerLobbyV2::OnChatShown()
{
    if (ScreenHost* host = ScreenHost::Get()) host->SetFriendsButtonShown(false);
}

void MultiplayerLobbyV2::OnChatHidden()
{
    if (ScreenHost* host = ScreenHost::Get()) host->SetFriendsButtonShown(true);
}

void MultiplayerLobbyV2::OnLobbyListsReceived()
{
    Duv::MultiplayerLobbyV2::OnLobbyListsReceived();
    // Runs after the base has handled the new lists, because the height is summed from the
    // adapter's rows.
    Layout();
}

void MultiplayerLobbyV2::OnLobbyNumbersChanged()
{
    Duv::LobbyData* lobby = GetLobby();
    // Numbers may arrive before Build has made the labels. Testing one is enough, as BuildCounters
    // makes both together.
    if (!lobby || !m_onlineUsers) return;
    m_onlineUsers->SetText(Counter("online_users_num", lobby->GetUsersOnline()).CStr());
    m_runningSessions->SetText(Counter("running_sessions_num", lobby->GetRunningSessionCount()).CStr());
}

// Only asks the host for the main menu; without a host nothing happens beyond the usage report.
void MultiplayerLobbyV2::GoBack()
{
    ReportUsage("LOXC");
    if (ScreenHost* host = ScreenHost::Get()) host->RequestMainMenu();
}

Vesk::RefPtr<Duv::ChatHolder> MultiplayerLobbyV2::CreateChatHolder()
{
    return Vesk::RefPtr<Duv::ChatHolder>(new ZovChatHolder(this, GetLobby(), GetServices()));
}

Vesk::RefPtr<Duv::OpenSessionAdapter> MultiplayerLobbyV2::CreateOpenSessionAdapter()
{
    return Vesk::RefPtr<Duv::OpenSessionAdapter>(new OpenZovSessionAdapter(this));
}

Vesk::RefPtr<Duv::RunningSessionAdapter> MultiplayerLobbyV2::CreateRunningSessionAdapter()
{
    return Vesk::RefPtr<Duv::RunningSessionAdapter>(new RunningZovSessionAdapter(this));
}

Vesk::RefPtr<Duv::CreateSessionDialog> MultiplayerLobbyV2::CreateCreateSessionDialog()
{
    ReportUsage("LON");
    Vesk::RefPtr<CreateZovSessionDialog> dialog(new CreateZovSessionDialog(GetLobby(), this, GetServices()));
    // The dialog is in the root only while it is dimmed and sized, then it is taken out again, so
    // the caller receives it without a parent. The local reference keeps it alive once the root
    // lets go.
    GetRoot()->AddChild(dialog);
    dialog->SetDimBackground(0, 0, 0, 120, true);
    dialog->SetSize(1100, 500);
    dialog->RemoveFromParent();
    // Building a second RefPtr from the raw pointer relies on the reference count being kept in
    // the object itself.
    return Vesk::RefPtr<Duv::CreateSessionDialog>(dialog.Get());
}

Vesk::RefPtr<Duv::SessionDetail> MultiplayerLobbyV2::CreateSessionDetail(Duv::MultiplayerSession* session)
{
    // A null session skips the usage report, but a panel is still made for it.
    if (session) {
        const char* code = session->listKind == Duv::kListOpen      ? "LOO"
                           : session->listKind == Duv::kListRunning ? "LOR"
                                                                    : "LOF";
        ReportUsage(code, {{"ID", Vesk::String::Format("%d", int(session->sessionId))}});
    }
    return Vesk::RefPtr<Duv::SessionDetail>(new ZovSessionDetail(this, GetLobby(), session));
}

Vesk::RefPtr<Duv::LobbyConnectionOverlay> MultiplayerLobbyV2::CreateConnectionOverlay()
{
    return Vesk::RefPtr<Duv::LobbyConnectionOverlay>(
        new Duv::LobbyConnectionOverlay(LobbyText("lobby_connecting").CStr()));
}

Vesk::RefPtr<Duv::TextNotif> MultiplayerLobbyV2::CreateLockedSessionNotice()
{
    // Left unsized here, unlike the out-of-time notice, so the label's font and alignment come
    // only with the first SetSize.
    return Vesk::RefPtr<Duv::TextNotif>(new ZovTextNotif(CommonText("lobby_locked_session_info").CStr()));
}

Vesk::RefPtr<Duv::TextNotif> MultiplayerLobbyV2::CreateOutOfTimeNotice()
{
    Vesk::RefPtr<ZovTextNotif> notice(new ZovTextNotif(CommonText("lobby_timeout_session_info").CStr()));
    // Goes through ZovTextNotif::SetSize, which also sets the label's font and alignment.
    notice->SetSize(GetLobbyWidth() / 2, GetLobbyHeight() / 2);
    notice->SetDrawLayer(6);
    notice->SetAnimLayer(6);
    return Vesk::RefPtr<Duv::TextNotif>(notice.Get());
}

}  // namespace Zov
