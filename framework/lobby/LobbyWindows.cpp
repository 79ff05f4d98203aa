/*
 * Builds the lobby's small windows and lays out their parts by hand in SetSize. The one with logic
 * is the login search: typing sends a question to the services, the answer comes back through
 * FillSuggestions now or later, and a picked or exactly typed login becomes the selected match.
 * The reservation dialog listens to that search box and lets its submit button follow it, disabled
 * by typing and enabled by a match. The search box keeps a plain pointer to the services, so these
 * must outlive it or be replaced through SetServices.
 */
#include "framework/lobby/LobbyWindows.h"

#include "framework/app/game/Game.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "framework/services/social/UserRelations.h"

namespace Duv {

void StyleLobbyButton(UITextButton& button, const Color4& color, float padding)
{
    button.SetNormalColor(color);
    button.SetPadding(padding, padding, padding, padding);
    button.SetFitMode(UITextArea::kFitShrinkText);
    button.SetTextColorRGBA(0, 0, 0, 255);
}

// --- confirm dialog ---------------------------------------------------------------------------------

ConfirmDialog::ConfirmDialog(const char* text) : UIConfirmDialog(41, 80, 109, 255)
{
    m_text = new UITextArea(text, UITextArea::kFitNone, nullptr);
    m_text->SetRawText(false);
    // Set once more after raw mode is switched off, so that the text is taken as mark-up.
    m_text->SetText(text);
    AddChild(m_text);
    GetSubmitButton()->Enable();
    GetCancelButton()->Enable();
}

ConfirmDialog::~ConfirmDialog() = default;

void ConfirmDialog::ApplyStyle()
{
    GetContentArea()->SetKind(kBackgroundColor);
    GetContentArea()->SetAreaColor({41, 80, 109, 255});
    StyleLobbyButton(*GetSubmitButton(), {18, 54, 82, 255}, 15);
    StyleLobbyButton(*GetCancelButton(), {18, 54, 82, 255}, 15);
}

// The text fills the space above the button row. At 800 x 600 it is 760 x 460 from y 20 and ends
// at 480, where the buttons begin; cancel covers x 20 to 220 and submit 580 to 780. Below a width
// of 440 the two buttons would overlap.
void ConfirmDialog::SetSize(float width, float height)
{
    UIConfirmDialog::SetSize(width, height);
    m_text->SetPosition(20, 20);
    m_text->SetSize(width - 40, height - 140);
    if (BMLabel* label = m_text->GetLabel()) label->SetLineMode(2);
    GetSubmitButton()->SetPosition(width - 220, height - 120);
    GetSubmitButton()->SetSize(200, 100);
    GetCancelButton()->SetPosition(20, height - 120);
    GetCancelButton()->SetSize(200, 100);
}

// --- user search ------------------------------------------------------------------------------------

UserFindAutocomplete::UserFindAutocomplete(LobbyScreenServices* services, uint8_t r, uint8_t g, uint8_t b,
                                           int32_t mode)
    : UIComboBox("", r, g, b, 255, UITextArea::kFitShrinkText, nullptr), m_services(services), m_mode(mode)
{
    SetAdapter(Vesk::RefPtr<UIStringAdapter>(new UIStringAdapter(nullptr)));
}

UserFindAutocomplete::~UserFindAutocomplete()
{
    // The services may still hold this box as the asker of an open question, so it must sign off
    // before its memory goes.
    if (m_services) m_services->ForgetAsker(this);
}

bool UserFindAutocomplete::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == this && type == kUIInputChangeEvent) {
        // Typing makes the earlier pick void. It is cleared before the question goes out because
        // the services may answer at once, and FillSuggestions may then set a new pick that must
        // not be overwritten.
        m_selected = -1;
        // An empty box offers nobody: nothing to ask.
        if (GetText().IsEmpty()) FillSuggestions(GetText(), {});
        else if (m_services) m_services->AskLoginMatches(GetText(), this);
        return UIComboBox::OnUIEvent(sender, event);
    }
    // Stored before the base class handles the event, so that code called from there already reads
    // the new index.
    if (sender == GetList() && type == kUIOnSelectEvent) m_selected = GetList()->GetSelectedIndex();
    return UIComboBox::OnUIEvent(sender, event);
}

void UserFindAutocomplete::FillSuggestions(const Vesk::String& forText,
                                          const std::vector<std::pair<Vesk::String, int32_t>>& matches)
{
    // Answers can arrive late or out of order. If the box asked for "an" and now holds "ann", the
    // reply for "an" is dropped and the list waits for the other one.
    if (!(forText == GetText())) return;
    m_matches.clear();
    for (const auto& match : matches)
        if (IsCandidate(match.second)) m_matches.push_back(match);
    // The index refers to m_matches, which was just refilled, so an old value could point at a
    // different user.
    m_selected = -1;
    UIStringAdapter* adapter = GetAdapter();
    adapter->RemoveAll();
    std::vector<Vesk::String> logins;
    // The adapter gets its rows from the filtered matches in the same order, so a row index in the
    // list is also an index into m_matches.
    for (const auto& m : m_matches) logins.push_back(m.first);
    adapter->AddStrings(logins, false);
    if (logins.empty()) adapter->NotifyDataSetChanged();
    // The whole login typed picks its user by itself.
    for (size_t i = 0; i < m_matches.size(); ++i)
        if (m_matches[i].first == forText) {
            // The pick is recorded before the event is sent, because ReservationDialog reads
            // GetSelectedMatch when the event reaches it and enables its submit button only for an
            // index of 0 or more.
            m_selected = int32_t(i);
            GetList()->SetSelectedIndex(m_selected, false);
            SendEvent(kUIOnSelectEvent, m_exactEvent.Get());
            break;
        }
}

void UserFindAutocomplete::SetPlaceholder(const char* text)
{
    SetHint(text);
    UpdateTextLayout();
}

// Without a game, its relations provider or a relation to this user, nothing speaks against the
// user and the answer is yes. Ignored users are refused in both modes; friends and users with a
// pending request to the player are refused in kNewFriend mode alone.
bool UserFindAutocomplete::IsCandidate(int32_t userId) const
{
    if (userId == m_searchingUser) return false;
    Game* game = Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> found = game ? game->FindDataProvider(kUserRelationsTypeName) : nullptr;
    auto* relations = static_cast<UserRelations*>(found.Get());
    if (!relations || !relations->FindRelation(userId)) return true;
    if (relations->IsIgnored(userId)) return false;
    return m_mode != kNewFriend || !(relations->IsFriend(userId) || relations->HasRequestToMe(userId));
}

int32_t UserFindAutocomplete::GetMatchUserId(int32_t index) const
{
    // Also covers the "nothing picked" index: GetMatchUserId(-1) gives -1, so callers can pass
    // GetSelectedMatch straight in.
    return index >= 0 && index < int32_t(m_matches.size()) ? m_matches[size_t(index)].second : -1;
}

// --- reservation dialog -----------------------------------------------------------------------------

ReservationDialog::ReservationDialog(LobbyScreenServices* services, int32_t ownUserId) : UIDialog(41, 80, 109, 255)
{
    m_search = new UserFindAutocomplete(services, 73, 109, 137);
    m_search->SetSearchingUser(ownUserId);
    m_search->AddListener(kUIInputChangeEvent, this);
    m_search->AddListener(kUIOnSelectEvent, this);
    m_search->Enable();
    AddChild(m_search);
    GetCloseButton()->Enable();
    // Nothing is picked yet, so there is nobody to reserve for. OnUIEvent enables the button
    // later.
    GetSubmitButton()->Disable();
}

ReservationDialog::~ReservationDialog()
{
    // The search box is reference counted and may outlive the dialog; its listener entries must
    // not keep pointing here.
    m_search->RemoveListener(kUIInputChangeEvent, this);
    m_search->RemoveListener(kUIOnSelectEvent, this);
}

void ReservationDialog::ApplyStyle()
{
    GetContentArea()->SetKind(kBackgroundColor);
    GetContentArea()->SetAreaColor({41, 80, 109, 255});
    UITextButton* close = GetCloseButton();
    close->SetText("X");
    close->SetNormalColor({18, 54, 82, 255});
    close->SetTextColorRGBA(0, 0, 0, 255);
    m_search->SetColor(73, 109, 137, 255);
    m_search->SetPadding(15, 15, 15, 15);
    m_search->SetFitMode(UITextArea::kFitShrinkText);
    m_search->SetTextColorRGBA(0, 0, 0, 255);
    if (BMLabel* label = m_search->GetLabel()) label->SetHAlign(BMLabel::kAlignCentre);
    UITextButton* submit = GetSubmitButton();
    submit->SetText("Confirm");
    StyleLobbyButton(*submit, {18, 54, 82, 255}, 15);
    // Styling re-enables nothing: the submit waits for a picked match.
    if (m_search->GetSelectedMatch() < 0) submit->Disable();
}

void ReservationDialog::SetSize(float width, float height)
{
    UIDialog::SetSize(width, height);
    GetCloseButton()->SetPosition(width - 120, 20);
    GetCloseButton()->SetSize(100, 100);
    m_search->SetSize(width - 40, 100);
    // The box is centred: the x term comes to 20 at any width, and the box is 100 high, so half of
    // that is taken from the middle.
    m_search->SetPosition(width / 2 - (width - 40) / 2, height / 2 - 50);
    GetSubmitButton()->SetPosition(width - 420, height - 120);
    GetSubmitButton()->SetSize(400, 100);
}

bool ReservationDialog::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    // The two events of the search box end here. Everything else, including the clicks on the
    // dialog's own buttons, goes on to UIDialog.
    if (sender == m_search.Get()) {
        const char* type = event->GetTypeName();
        if (type == kUIInputChangeEvent) {
            GetSubmitButton()->Disable();
            return true;
        }
        if (type == kUIOnSelectEvent) {
            if (m_search->GetSelectedMatch() >= 0) GetSubmitButton()->Enable();
            return true;
        }
    }
    return UIDialog::OnUIEvent(sender, event);
}

Vesk::String ReservationDialog::GetText() const { return m_search->GetText(); }

// --- notice -----------------------------------------------------------------------------------------

TextNotif::TextNotif(const char* text) : UIWindow(0, 0, 200, 255)
{
    // The base window's close button is hidden, so the notice shows its text alone.
    GetCloseButton()->SetVisible(false);
    m_text = new UITextArea(text, UITextArea::kFitNone, nullptr);
    m_text->SetRawText(false);
    m_text->SetText(text);
    AddChild(m_text);
}

TextNotif::~TextNotif() = default;

// Leaves a margin of 100 on all sides: a notice of 1000 x 600 gets a text of 800 x 400. A side
// under 200 would make the text size negative.
void TextNotif::SetSize(float width, float height)
{
    UIWindow::SetSize(width, height);
    m_text->SetPosition(100, 100);
    m_text->SetSize(width - 200, height - 200);
    if (BMLabel* label = m_text->GetLabel()) label->SetLineMode(2);
}

// --- connection overlay -----------------------------------------------------------------------------

LobbyConnectionOverlay::LobbyConnectionOverlay(const char* text) : Area(0, 0, 0, 150)
{
    m_text = new UITextArea(text, UITextArea::kFitShrinkText, nullptr);
    m_text->SetTextColorRGBA(255, 255, 255, 255);
    AddChild(m_text);
}

LobbyConnectionOverlay::~LobbyConnectionOverlay() = default;

void LobbyConnectionOverlay::SetSize(float width, float height)
{
    Area::SetSize(width, height);
    m_text->SetSize(width, 80);
    // Centres the 80 high text line: at a height of 1080 it starts at y 500.
    m_text->SetPosition(0, (height - 80) / 2);
}

}  // namespace Duv
