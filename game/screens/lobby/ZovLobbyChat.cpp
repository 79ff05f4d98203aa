/*
 * Puts the game's frames, fonts and colours on the framework's lobby chat. The holder creates one
 * widget per tab, the input line and the send button; a widget places its overlays and fits its
 * caption, and the adapter restyles the line views the framework returns. The overrides that
 * resize, switch or refresh call the framework first and then correct what it has laid out, so
 * that order has to stay. A message becomes mark-up in FormatChatLine, and that is where names and
 * texts are escaped.
 */
#include "game/screens/lobby/ZovLobbyChat.h"

#include "framework/lobby/LobbyScreenServices.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/lobby/MultiplayerSession.h"
#include "framework/ui/core/UIEvent.h"
#include "game/screens/lobby/LobbyLook.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LinkScreenServices.h"
#include "game/screens/ScreenHost.h"
#include "game/table/widgets/ReadableColours.h"

namespace Zov {

namespace {

constexpr Duv::Color4 kWhite{255, 255, 255, 255};
// The smallest a tab's title is shrunk to: 12 px on a 1024 x 768 window.
constexpr int32_t kTabMinFontSize = 30;

// Returns a bare new area, so the caller has to put it in a RefPtr at once.
Duv::Area* Overlay(const char* image, int32_t kind)
{
    auto* area = new Duv::Area(kind);
    SetPicture(*area, image, kind);
    return area;
}

}  // namespace

// --- lines -------------------------------------------------------------------------------------------

Vesk::RefPtr<Duv::Component> ZovChatAdapter::GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                                         bool selected)
{
    // The framework picks or reuses the view and fills in the text. A view that is not a text area
    // goes back unstyled.
    Vesk::RefPtr<Duv::Component> view = Duv::ChatAdapter::GetItemView(index, reuse, list, selected);
    auto* line = dynamic_cast<Duv::UITextArea*>(view.Get());
    if (!line) return view;
    const float scale = UIScale();
    line->SetAreaColor(kWhite);
    line->SetKind(Duv::kBackgroundNone);
    // The lines stand on the chat's paper: names and texts in colours are
    // darkened until they read on it.
    line->SetText(ReadableColourSpans(line->GetText(), false).CStr());
    if (Duv::BMLabel* label = line->GetLabel()) {
        // 48: at the scale a 1024 x 768 window gets, 12 px.
        label->SetFontSize(int32_t(48 * scale));
        // The text must be laid out at the new font size before its height is read, or the row
        // would keep the height of the old size. At a scale of 0.5 the font is 24 and the row is
        // the text's height plus 12.5.
        label->UpdateTextLayout();
        line->SetSize(line->GetWidth(), label->GetTextSize().y + 25 * scale);
    }
    return view;
}

// --- a tab -------------------------------------------------------------------------------------------

ZovChatWidget::ZovChatWidget(Duv::ChatAdapter* adapter, Duv::LobbyScreenServices* services, int32_t index,
                             const char* title)
    : Duv::ChatWidget(adapter, services), m_index(index)
{
    m_left = Overlay("lobby/chat_overlay_left_right.png", Duv::kBackgroundThreePatch);
    m_right = Overlay("lobby/chat_overlay_right_left.png", Duv::kBackgroundThreePatch);
    m_tabFrame = Overlay("lobby/basic_frame_bottomless.png", Duv::kBackgroundNinePatch);
    // Behind the tab's caption and the lines.
    for (Duv::Area* a : {m_tabFrame.Get(), m_right.Get(), m_left.Get()}) AddChildAtBack(a);
    Duv::UITextArea* tab = GetTabLabel();
    // The caption and the list lose their own backgrounds, so the overlays and the frame behind
    // them show through.
    tab->SetKind(Duv::kBackgroundNone);
    tab->SetText(title);
    tab->SetTextColorRGBA(232, 220, 192, 255);
    GetMessageList()->SetKind(Duv::kBackgroundNone);
}

ZovChatWidget::~ZovChatWidget() = default;

// The list starts at 96.2 and is h - 96.2 high, so it ends exactly at the widget's lower edge: for
// 800 x 600 it is 740 x 503.8. The tab and its frame get the full width here; PlaceTab narrows
// them to their share and has to run after a resize.
void ZovChatWidget::SetSize(float w, float h)
{
    Duv::ChatWidget::SetSize(w, h);
    Duv::UIScrollList* list = GetMessageList();
    list->SetPosition(30, 96.2f);
    list->SetSize(w - 60, h - 76.2f - 20);
    for (Duv::Area* overlay : {m_left.Get(), m_right.Get()}) {
        overlay->SetPosition(0, 50.2f);
        overlay->SetSize(w, 60);
    }
    m_tabFrame->SetPosition(0, 0);
    m_tabFrame->SetSize(w, 75.2f);
    Duv::UITextArea* tab = GetTabLabel();
    tab->SetPosition(tab->GetX(), 0);
    tab->SetSize(w, 75.2f);
    tab->SetFitMode(Duv::UITextArea::kFitShrinkText);
    // Inside the frame's gold rim and above the paper's edge, which covers the lower third of a tab
    // that is not in front: a caption as tall as the tab stood on the rim and lost its bottom
    // under the paper.
    tab->SetPadding(4, 30, 28, 30);
    if (Duv::BMLabel* label = tab->GetLabel()) {
        label->SetFontSize(21);
        label->SetVAlign(Duv::BMLabel::kAlignMiddle);
        label->SetHAlign(Duv::BMLabel::kAlignCentre);
    }
}

// A lone tab takes half the width, several share it equally. The overlays reach 13 units under the
// tab's edges so that no gap shows. With a width of 800 and two tabs, tab 0 spans 0 to 400, its
// left overlay is 13 wide and its right one runs from 387 to 800.
void ZovChatWidget::PlaceTab(int32_t tabCount, int32_t tabIndex)
{
    const float W = GetWidth();
    const float tw = tabCount <= 1 ? W / 2 : W / float(tabCount);
    Duv::UITextArea* tab = GetTabLabel();
    tab->SetSize(tw, tab->GetHeight());
    // The name is fitted after the tab has its new width, because the fit depends on it.
    FitSessionName();
    tab->UpdateTextLayout();
    tab->SetPosition(float(tabIndex) * tw, tab->GetY());
    const float L = LeftEdge(*tab), R = RightEdge(*tab);
    if (m_index == 0) {
        SetPicture(*m_left, "lobby/frame_of_basic_frame.png", Duv::kBackgroundThreePatch);
        m_left->SetPosition(0, m_left->GetY());
        m_left->SetSize(L + 13, m_left->GetHeight());
        m_right->SetPosition(R - 13, m_right->GetY());
        m_right->SetSize(W - R + 13, m_right->GetHeight());
    } else {
        SetPicture(*m_left, "lobby/chat_overlay_left_right.png", Duv::kBackgroundThreePatch);
        m_left->SetPosition(0, m_left->GetY());
        m_left->SetSize(L + 13, m_left->GetHeight());
        m_right->SetVisible(false);
    }
    m_tabFrame->SetPosition(tab->GetX(), m_tabFrame->GetY());
    m_tabFrame->SetSize(tab->GetWidth(), m_tabFrame->GetHeight());
}

void ZovChatWidget::SetSession(Duv::MultiplayerSession* session)
{
    Duv::ChatWidget::SetSession(session);
    // Without a session the name is empty, and FitSessionName then leaves the caption alone.
    m_sessionName = session ? session->GetName() : Vesk::String();
    FitSessionName();
}

// A game's name on its tab is cut with an ellipsis rather than shrunk below the size that reads at
// 12 px on a 1024 x 768 window (a long one was set at 7 px); the detail panel beside it shows it whole.
void ZovChatWidget::FitSessionName()
{
    Duv::UITextArea* tab = GetTabLabel();
    if (m_sessionName.IsEmpty() || !tab->GetLabel()) return;
    // Each candidate is tried on the real label, whose font size after shrinking tells whether it
    // fits. The label may therefore end up holding a rejected candidate, so the chosen text is set
    // once more afterwards.
    const ShownName shown = CutToFit(m_sessionName, [&](const Vesk::String& part, bool) {
        tab->SetText(Duv::EscapedText(part).CStr());
        return tab->GetLabel()->GetFontSize() >= kTabMinFontSize;
    });
    tab->SetText(Duv::EscapedText(shown.text).CStr());
}

// Leaves the tab with a dark frame and no right overlay; the left overlay stays on tab 0 alone.
// ShowInput brings both overlays and the bright frame back.
void ZovChatWidget::HideInput()
{
    Duv::ChatWidget::HideInput();
    m_left->SetVisible(m_index == 0);
    m_right->SetVisible(false);
    SetPicture(*m_tabFrame, "lobby/basic_frame_dark_bottomless.png", Duv::kBackgroundNinePatch);
}

void ZovChatWidget::ShowInput()
{
    Duv::ChatWidget::ShowInput();
    m_left->SetVisible(true);
    m_right->SetVisible(true);
    SetPicture(*m_tabFrame, "lobby/basic_frame_bottomless.png", Duv::kBackgroundNinePatch);
}

Vesk::String ZovChatWidget::FormatChatLine(const Duv::LobbyChatLine& line)
{
    // The name sent with the line is the fallback for a sender whose login the services do not
    // know.
    Vesk::String sender = line.senderName;
    if (ScreenHost* host = ScreenHost::Get())
        if (Duv::LobbyScreenServices* services = host->GetLobbyScreenServices()) {
            const Vesk::String known = services->FindUserLogin(line.senderId);
            if (!known.IsEmpty()) sender = known;
        }
    // A text that is a key of the "common" table is the program's own message.
    Vesk::String text = line.text;
    ScreenHost* host = ScreenHost::Get();
    Vesk::RefPtr<Duv::StringManager> common = host ? host->GetCommonStrings() : nullptr;
    // The whole text has to match a key, and the lookup comes before the escaping, since an
    // escaped text might no longer match. Without a host or a table the text stays as it came.
    if (common && common->texts.count(text) != 0) text = common->GetString(text);
    // A line flagged as mark-up goes in unescaped, so the flag belongs only on text that is
    // already mark-up. The sender is escaped in either case.
    return "<div color='8d4330'>" + Duv::EscapedText(sender) + "</div>: " + (line.markup ? text : Duv::EscapedText(text));
}

// --- the panel ---------------------------------------------------------------------------------------

ZovChatHolder::ZovChatHolder(Duv::MultiplayerLobbyV2* scene, Duv::LobbyData* lobby, Duv::LobbyScreenServices* services)
    : Duv::ChatHolder(scene, lobby, services), m_scene(scene)
{
}

// BuildControls registered this holder with the input box, which must not keep a pointer to it
// afterwards.
ZovChatHolder::~ZovChatHolder()
{
    if (Duv::UIInputBox* input = GetInputBox()) input->RemoveListener(Duv::kUIOnFocusEvent, this);
}

Vesk::RefPtr<Duv::ChatAdapter> ZovChatHolder::CreateChatAdapter()
{
    return Vesk::RefPtr<Duv::ChatAdapter>(new ZovChatAdapter);
}

// The kind, 0 for the lobby and 1 for the session, also becomes the widget's index, which chooses
// its overlays. Other kinds get no widget.
Vesk::RefPtr<Duv::ChatWidget> ZovChatHolder::CreateChatWidget(int32_t kind)
{
    if (kind != 0 && kind != 1) return nullptr;
    const Vesk::String title = kind == 0 ? LobbyText("lobby_bookmark") : LobbyText("chat_session_tab");
    return Vesk::RefPtr<Duv::ChatWidget>(new ZovChatWidget(CreateChatAdapter(), GetServices(), kind, title.CStr()));
}

void ZovChatHolder::BuildControls()
{
    Duv::ChatHolder::BuildControls();
    SetKind(Duv::kBackgroundNone);
    Duv::UIInputBox* input = GetInputBox();
    input->SetColor(255, 255, 255, 255);
    SetPicture(*input, "common/frames/input_3patch.png", Duv::kBackgroundThreePatch);
    if (Duv::BMLabel* label = input->GetLabel()) {
        label->SetVAlign(Duv::BMLabel::kAlignMiddle);
        label->SetFontSize(25);
    }
    input->AddListener(Duv::kUIOnFocusEvent, this);
    Duv::UITextButton* send = GetSendButton();
    send->SetText(LobbyText("chat_send").CStr());
    StyleFrameButton(*send, {236, 221, 192, 255});
    // The caption stays between the button's rounded ends.
    if (Duv::BMLabel* label = send->GetLabel()) {
        label->SetHAlign(Duv::BMLabel::kAlignCentre);
        label->SetVAlign(Duv::BMLabel::kAlignMiddle);
    }
    send->SetFitMode(Duv::UITextArea::kFitShrinkText);
    input->SetPadding(20, 270, 30, 30);
    send->SetPadding(6, 45, 8, 45);
    m_frame = new Duv::Area(Duv::kBackgroundNinePatch);
    SetPicture(*m_frame, "lobby/basic_frame_topless_without.png", Duv::kBackgroundNinePatch);
    AddChildAtBack(m_frame);
    for (int32_t tab : {0, 1})
        if (Duv::ChatWidget* widget = GetTab(tab)) widget->SetScale(1, 1);
    // Comes last because it picks the frame's picture, which needs m_frame to exist.
    UpdateEnabledState();
}

void ZovChatHolder::SetSize(float w, float h)
{
    Duv::ChatHolder::SetSize(w, h);
    // A resize can come before BuildControls has made the frame, hence the checks here and below.
    if (m_frame) {
        m_frame->SetPosition(20, 95.2f);
        m_frame->SetSize(w - 40, h - 165.2f);
    }
    Duv::UIInputBox* input = GetInputBox();
    Duv::UITextButton* send = GetSendButton();
    if (!input || !send) return;
    // The input line straddles the frame's lower edge: at a height of 800 the frame ends at 730
    // and the input runs from 696 to 756.
    input->SetPosition(50, h - 104);
    input->SetSize(w - 100, 60);
    // The 200 on the right is the width of the send button lying over that end, so typed text
    // stops before it.
    input->SetPadding(9, 200, 9, 30);
    send->SetPosition(RightEdge(*input) - 200, h - 104);
    send->SetSize(200, 60);
    send->SetPadding(12, 18, 18, 18);
}

void ZovChatHolder::UpdateEnabledState()
{
    Duv::ChatHolder::UpdateEnabledState();
    RefreshFrame();
}

void ZovChatHolder::ShowCurrentTab()
{
    Duv::ChatHolder::ShowCurrentTab();
    RefreshFrame();
}

void ZovChatHolder::RefreshFrame()
{
    if (m_frame)
        SetPicture(*m_frame,
                   GetVisibleTabCount() < 2 ? "lobby/basic_frame_topless_without.png"
                                            : "lobby/basic_frame_topless_without_left.png",
                   Duv::kBackgroundNinePatch);
}

bool ZovChatHolder::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (type == Duv::kUIButtonEvent) PlayButtonSound();
    // Focus events of the input end here, gained or lost, but the notice is shown only when focus
    // is gained.
    if (type == Duv::kUIOnFocusEvent && sender == GetInputBox()) {
        if (GetInputBox()->IsInFocus())
            if (ScreenHost* host = ScreenHost::Get()) host->ShowChatNotice(m_scene);
        return true;
    }
    return Duv::ChatHolder::OnUIEvent(sender, event);
}

}  // namespace Zov
