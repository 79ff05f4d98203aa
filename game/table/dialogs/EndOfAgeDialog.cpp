/*
 * Announces an age with a banner of pictures and an optional summary, and runs its own entrance
 * and exit animations. The constructor settles how it ends: without a text the countdown in
 * m_autoClose is left running, with one it is switched off and the OK button is moved to the
 * summary. Show enters the dialog in the host's queue, Update counts the time down, and both the
 * countdown and a tap end in Close, which closes the waiting model and then calls Hide. m_shown
 * links these steps, so that the queue is entered and left once and a repeated Close stops early.
 */
#include "game/table/dialogs/EndOfAgeDialog.h"

#include <algorithm>
#include <string>

#include "engine/app/input/GestureRouter.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kFolder[] = "GameScene/dialogs/end_of_age/";
// Parts inside the header are laid out unscaled, so the dialog multiplies by this wherever it
// needs the header's size in its own units.
constexpr float kHeaderScale = 1.4f;

}  // namespace

EndOfAgeDialog::EndOfAgeDialog(int age, const char* text, const char* language)
    : BasicInfoDialog("", 1400, 880), m_age(age), m_autoClose(kAutoCloseMs)
{
    // The parts made by the base class are hidden, not removed: the OK button is still used and
    // Show brings it back for a summary.
    for (const auto& child : GetChildren()) child->SetVisible(false);
    SetKind(Duv::kBackgroundNone);
    // One above the layer 5 that Show gives the dimmer.
    SetDrawLayer(6);
    SetAnimLayer(6);
    // Picks the word's picture and the order of the two pictures; null counts as English.
    const std::string lang = language ? language : "EN";
    m_numeral = new Duv::Area((std::string(kFolder) + "EoA-age-" + std::to_string(age) + ".png").c_str(),
                              Duv::kBackgroundImage);
    m_word = new Duv::Area((std::string(kFolder) + "EoA-age_" + lang + ".png").c_str(), Duv::kBackgroundImage);
    const float w = m_word->GetWidth() + 20 + m_numeral->GetWidth();

    m_header = Duv::Area::CreateThreePatch((std::string(kFolder) + "EoA-header.png").c_str(), 0.45f, 0.55f);
    // Leaves 400 on either side of the pair: pictures 300 and 100 wide make w 420 and the header
    // 1220. Below a w of 224 the minimum of 1024 applies.
    m_header->SetSize(std::max(1024.0f, w + 800), 361);
    m_header->SetByCenter(true);
    m_header->SetScale(kHeaderScale, kHeaderScale);
    // The header is placed by its middle, so half its scaled size brings its corner to the
    // dialog's origin: a width of 1220 gives x 854.
    m_header->SetPosition(m_header->GetWidth() * kHeaderScale / 2, m_header->GetHeight() * kHeaderScale / 2);
    SetSize(m_header->GetWidth() * kHeaderScale, m_header->GetHeight() * kHeaderScale);
    AddChild(m_header);
    // The numeral comes first in Korean.
    Duv::Area* first = lang == "KO" ? m_numeral.Get() : m_word.Get();
    Duv::Area* second = first == m_word.Get() ? m_numeral.Get() : m_word.Get();
    const float x0 = (m_header->GetWidth() - w) / 2;
    m_header->AddChildAt(first, x0, 106);
    m_header->AddChildAt(second, x0 + first->GetWidth() + 20, 106);

    // A child of the header in its unscaled units, so it opens and settles along with it.
    Vesk::RefPtr<Label> title(new Label(GameStringsText(("label-age-" + std::to_string(age)).c_str()).CStr(),
                                        (m_header->GetWidth() - 320) / 2, 260, kStyleBasic, 320, 50));
    title->SetFont(TitleFont());
    title->SetFontSize(35);
    title->SetLineMode(0);
    title->SetTextColor({201, 178, 136, 255});
    // The title stands below the banner of our art, over the table: a dark
    // plate keeps it readable there.
    Duv::BackgroundDesc plate;
    plate.kind = Duv::kBackgroundColor;
    plate.color = {42, 25, 13, 230};
    title->SetBackground(plate);
    title->SetName("ageTitle");
    title->SetShrinkToFit(true);
    m_header->AddChild(title);

    // Null and empty both mean that there is no summary.
    if (text && *text) {
        m_summary = AddTextFrame(Vesk::String(text), 1536);
        m_summary->SetName("summary");
        m_summary->SetPosition((GetWidth() - m_summary->GetWidth()) / 2, m_header->GetHeight() * kHeaderScale);
        m_summary->SetVisible(false);
        // Update counts only while the time is above 0, so -1 leaves the closing to the player.
        m_autoClose = -1;
        // The OK sits on the frame's lower edge, drawn over it.
        Duv::Area* ok = GetOkButton();
        const int32_t above = m_summary->GetCurrentLayer(Duv::kLayerInherit) + 1;
        ok->SetDrawLayer(above);
        ok->SetAnimLayer(above);
        ok->SetPosition(GetWidth() / 2, m_summary->GetY() + m_summary->GetHeight() + 10);
    }
}

EndOfAgeDialog::~EndOfAgeDialog() = default;

void EndOfAgeDialog::Show()
{
    // Remembered before the flag is set, so showing the dialog again doesn't queue it a second
    // time.
    const bool first = !m_shown;
    m_shown = true;
    RefreshControls();
    SetVisible(true);
    Duv::Area* ok = GetOkButton();
    // Fits the height down to the OK button, which lies below the header when there is a summary.
    const float s = GetScaleForHeight(ok->GetY() + ok->GetHeight() / 2);
    SetScale(s, s);
    // A third of the way down the table.
    if (Duv::Component* parent = GetParent()) SetPosition(parent->GetWidth() / 2, parent->GetHeight() / 3);
    ApplyChanges();

    // The header opens from a line, overshoots and settles.
    m_header->SetScale(0.5f, 0);
    m_header->SetVisible(true);
    m_header->SetAlpha(0);
    // Fixes the flat, transparent start without animation. After it each SetScale names the next
    // goal and the AnimateProperty calls queue the way there, so the order of the lines is the
    // order of the movement: the height goes from 0 to 1.8 to 1.4, each step in 0.4 s.
    m_header->ApplyChanges();
    m_header->SetScale(1.6f, 1.8f);
    m_header->SetAlpha(255);
    m_header->AnimateProperty("scaley", 0.4f, 0, 2, false);
    m_header->AnimateProperty("scalex", 0.4f, 0, 2, false);
    m_header->AnimateProperty("color", 0.2f, 0, 0, false);
    m_header->SetScale(kHeaderScale, kHeaderScale);
    m_header->AnimateProperty("scaley", 0.4f, 2, 2, false);
    m_header->AnimateProperty("scalex", 0.4f, 2, 2, false);

    if (m_summary) {
        ShowDimmer(5, 0.4f, 0.6f);
        // The summary unrolls after a moment, the OK pops in after it.
        m_summary->SetVisible(true);
        m_summary->SetScale(1, 0);
        m_summary->SetAlpha(0);
        m_summary->ApplyChanges();
        // The goal equals the present value here, so these 0.8 s show no change and serve as the
        // wait before the unrolling.
        m_summary->AnimateProperty("scaley", 0.8f, 0, 0, false);
        m_summary->AnimateProperty("color", 0.8f, 0, 0, false);
        m_summary->SetScale(1, 1);
        m_summary->SetAlpha(255);
        m_summary->AnimateProperty("scaley", 0.4f, 0, 2, false);
        m_summary->AnimateProperty("color", 0.2f, 0, 0, false);
        ok->SetVisible(true);
        ok->SetScale(0, 0);
        ok->SetAlpha(0);
        ok->ApplyChanges();
        // A wait again: 1.2 s is the summary's 0.8 s of waiting plus its 0.4 s of unrolling. The
        // button then grows past its size in 0.3 s and settles in 0.15 s, 1.65 s after the start.
        for (const char* property : {"scaley", "scalex", "color"}) ok->AnimateProperty(property, 1.2f, 0, 0, false);
        ok->SetAlpha(255);
        ok->AnimateProperty("color", 0.15f, 0, 0, false);
        ok->SetScale(1.1f, 1.1f);
        ok->AnimateProperty("scaley", 0.3f, 0, 2, false);
        ok->AnimateProperty("scalex", 0.3f, 0, 2, false);
        ok->SetScale(1, 1);
        ok->AnimateProperty("scaley", 0.15f, 2, 2, false);
        ok->AnimateProperty("scalex", 0.15f, 2, 2, false);
    } else {
        ShowDimmer(5, 0.3f, 0.6f);
    }
    DialogHost& host = GetDialogHost();
    if (first) host.AddQueuedDialog(this);
    RefreshControls();
    host.CloseOtherPanels(false, this);
}

void EndOfAgeDialog::Hide(bool remove)
{
    // Taken before the flag is cleared, so a second Hide doesn't touch the queue again.
    const bool wasShown = m_shown;
    m_shown = false;
    ApplyChanges();
    SetScale(0.5f, 0);
    SetVisible(false);
    AnimateAllProperties(0.4f, 0, 2);
    // Removal waits for the shrinking, which would not be seen otherwise.
    if (remove) RemoveWhenAnimationsEnd();
    HideDimmer(0.4f);
    if (wasShown) GetDialogHost().RemoveQueuedDialog(this);
}

bool EndOfAgeDialog::Update(float elapsedMs)
{
    // Time runs only while the dialog is shown, so waiting before Show doesn't use up the 3 s. At
    // 16 ms a call, call 188 closes it.
    if (m_shown && m_autoClose > 0) {
        m_autoClose -= elapsedMs;
        if (m_autoClose <= 0) Close();
    }
    return true;
}

void EndOfAgeDialog::Close()
{
    // The countdown stops first, so Update can't close the dialog a second time.
    m_autoClose = -1;
    if (!m_shown) return;
    if (InfoDialog* model = GetWaitingModel()) model->Close();
    Hide(true);
    // The closing tap goes no further than the dialog.
    if (Vesk::GestureRouter* router = Vesk::GetGestureRouter()) router->ClearAllTargets();
}

bool EndOfAgeDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    DialogHost& host = GetDialogHost();
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    // A tutorial waiting for a tap comes before the dialog: the tap moves the tutorial on and the
    // dialog stays.
    if (host.IsTutorialWaitingForTap()) {
        if (tap) host.ContinueTutorialAfterTap();
        return true;
    }
    // Other gestures are swallowed, so they don't reach what lies beneath.
    if (!tap) return true;
    if (sender == GetOkButton()) {
        // If the tutorial takes the trigger, the dialog stays open.
        if (host.SendTutorialTrigger(TutorialAction::CloseDialog)) return true;
        PlayButtonSound();
        FlashPressed(sender);
        Close();
        return true;
    }
    // A tap beside the OK closes too, except during a tutorial, which has to see the OK pressed.
    if (!host.IsTutorialRunning()) Close();
    return true;
}

}  // namespace Zov
