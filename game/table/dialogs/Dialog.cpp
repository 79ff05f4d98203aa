/*
 * Gives the table's dialogs their common life cycle and the pieces they are built from. Show
 * places a dialog at its starting point, grows it to the middle of the screen and registers it
 * with the host; Hide reverses this, and m_shown keeps the two balanced. Dialogs reach the table
 * through one global host, replaced by a do-nothing one while none is set. The remaining helpers
 * make avatars, captioned buttons, token rows, titles, texts and card faces, and they size these
 * from the dialog's dimensions at the time of the call.
 */
#include "game/table/dialogs/Dialog.h"

#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/Scene.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/ui/effects/Particle.h"
#include "framework/ui/tokens/Token.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/PlayerColors.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/session/RankUpdate.h"
#include "game/session/session/InfoDialog.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

// Borrowed, not owned: a host has to be replaced or cleared through SetDialogHost before it is
// destroyed.
DialogHost* g_host = nullptr;

// Falls back to 1536 when there is no game or virtual screen, so layout sums still get a usable
// height.
float DesignHeight()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen ? float(screen->GetDesignHeight()) : 1536.0f;
}

// Null when no scene is current or it is not a Duv::Scene; the type check guards the cast.
Duv::Area* SceneRoot()
{
    Vesk::BaseScene* shown = Duv::GetCurrentScene();
    return shown && shown->IsKindOf(Duv::kSceneTypeName) ? static_cast<Duv::Scene*>(shown)->GetRoot() : nullptr;
}

}  // namespace

// For example, a design height of 1152 gives 0.75.
float DesignHeightRatio() { return DesignHeight() / 1536.0f; }

const char* TitleFontOf(const Vesk::String& language)
{
    return language == Vesk::String("EN") ? "#benguiat" : "#merri";
}

const char* TitleFont()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    // With no string table the English font is used.
    return TitleFontOf(strings ? strings->GetLanguage() : Vesk::String("EN"));
}

DialogHost::~DialogHost() = default;

void SetDialogHost(DialogHost* host) { g_host = host; }

// Returns a usable host in either case, so callers need no null check. Fetch it anew instead of
// keeping the reference, since SetDialogHost may change it.
DialogHost& GetDialogHost()
{
    static NullDialogHost none;
    return g_host ? *g_host : none;
}

Vesk::RefPtr<Avatar> MakeDialogAvatar(Player* player, float size)
{
    Vesk::RefPtr<Avatar> avatar(new Avatar());
    avatar->SetSize(size, size);
    avatar->SetByCenter(true);
    // Without a player the avatar has its size but gets no picture or name.
    if (player) {
        // His own picture, else his leader's portrait as the table shows it.
        const PlayerImage* image = player->GetImage();
        const Vesk::String leader = image && image->leader ? image->leader->GetBaseId() : Vesk::String("NONE");
        avatar->SetPictureName(
            (player->avatar.IsEmpty() ? Avatar::GetPicturePath(leader) : player->avatar).CStr());
        // The name plate in the player's colour carries his name.
        avatar->SetUserData(player->GetColorIndex());
        avatar->SetNameText(Avatar::DisplayName(player).CStr());
    }
    avatar->SetColonisationBonusVisible(false);
    return avatar;
}

namespace {

// A stretched picture button whose caption is a label of the game's style
// (the button's own caption gives way to it). The round button has a pressed
// picture; the state it shows after a flash is its normal one.
class CaptionButton : public Button {
public:
    // A button asked for with the disabled picture still has the round one as its normal look:
    // NormalOf maps both to kRoundButton, and ShowImage then puts the disabled picture on top.
    explicit CaptionButton(const char* image)
        : Button(NormalOf(image).CStr(), PressedOf(image).CStr(), kDisabledButton)
    {
        SetKind(Duv::kBackgroundThreePatch);
        // The vertical splits are passed back unchanged; just the horizontal ones move, to a third
        // and two thirds, so the middle third stretches.
        SetSplits(0.333333f, 0.666666f, GetSplitV0(), GetSplitV1());
        // Its first picture is the one asked for (a button may start disabled).
        ShowImage(Vesk::String(image));
        if (m_caption) {
            m_caption->RemoveFromParent();
            m_caption.Reset();
        }
    }

    // A flash ends on the look the button had before it (it may have been
    // disabled meanwhile by its dialog).
    void ShowPressed() override
    {
        // A second press during a flash must not record the pressed picture as the look to return
        // to.
        if (m_state != Pressed) m_before = GetTexture();
        Button::ShowPressed();
    }
    void ShowNormal() override
    {
        // The remembered picture is taken and cleared first, so a ShowNormal with no press before
        // it finds null and leaves the normal picture.
        Vesk::Texture* before = m_before;
        m_before = nullptr;
        Button::ShowNormal();
        if (before) SetTexture(before);
    }

private:
    Vesk::Texture* m_before = nullptr;

    static bool IsRound(const char* image)
    {
        const Vesk::String path(image ? image : "");
        return path == kRoundButton || path == kDisabledButton;
    }
    static Vesk::String NormalOf(const char* image) { return IsRound(image) ? kRoundButton : Vesk::String(image); }
    // A picture outside the round pair serves as both normal and pressed, so such a button does
    // not change its look when flashed.
    static Vesk::String PressedOf(const char* image) { return IsRound(image) ? kPressedButton : Vesk::String(image); }
};

}  // namespace

// The target must already have a parent, as the flare becomes its sibling; without one nothing
// happens. Being a sibling, the flare does not follow the target if that is moved or resized
// later.
void AddFlareBehind(Duv::Component& target)
{
    Duv::Component* parent = target.GetParent();
    if (!parent) return;
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    Vesk::ResParticleLib* library = resources ? resources->GetParticleLib("GameScene/particles/flare.xml") : nullptr;
    Vesk::RefPtr<Duv::Particle> flare(new Duv::Particle);
    flare->SetName("flare");
    // A sibling does not inherit the target's scale, so it is worked into the size here.
    const float w = target.GetWidth() * target.GetScaleX(), h = target.GetHeight() * target.GetScaleY();
    flare->SetSize(w, h);
    flare->SetByCenter(true);
    parent->InsertChildBefore(flare, &target);
    // The flare is placed by its centre. A target placed by its corner needs half its scaled size
    // added to reach the same point.
    if (target.IsByCenter())
        flare->SetPosition(target.GetX(), target.GetY());
    else
        flare->SetPosition(target.GetX() + w / 2, target.GetY() + h / 2);
    flare->ApplyChanges();
    if (library) flare->AddEffect(library, "flare", 0, 0, -1, -1);
}

// Lays tokens side by side at step times their width, so a step under 1 makes them overlap. For
// count 3, size 1 and step 0.5, tokens 105 wide stand at 0, 52.5 and 105, and the row is 210 wide.
Vesk::RefPtr<Duv::Area> MakeTokenCounter(int count, int kind, bool actionBall, bool number, float size, float step)
{
    const float side = 105 * size;
    const char* picture = kind == 0 && actionBall ? "GameScene/action_ball_military.png" : "Cards/img/token_red.png";
    Vesk::RefPtr<Duv::Area> row(new Duv::Area(Duv::kBackgroundNone));
    row->SetName("token_counter");
    float x = 0;
    for (int i = 0; i < count; ++i) {
        Vesk::RefPtr<Duv::Area> token(new Duv::Area(picture, Duv::kBackgroundImage));
        token->SetName("token");
        token->SetSize(side, side);
        row->AddChildAt(token, x, 0);
        x += side * step;
    }
    // After the loop x is one step past the last token; that step is swapped for the token's full
    // width. An empty row gets width 0 instead of a leftover.
    float width = count > 0 ? x - side * step + side : 0;
    if (number) {
        // The extra 1.4 sides added to the width below are the 0.2 gap plus the label's 1.2. In
        // the example above the label starts at 231 and ends at 357, the row's new width.
        Vesk::RefPtr<Label> label(new Label(std::to_string(count).c_str(), width + side * 0.2f, 0, kStyleBasic, side * 1.2f, side));
        label->SetName("count");
        label->SetFontSize(side * 0.8f);
        row->AddChild(label);
        width += side * 1.4f;
    }
    row->SetSize(width, side);
    return row;
}

// The button is placed by its centre, so callers give positions for its middle. At 400 by 123 the
// caption's box is 344 by 92.25.
Vesk::RefPtr<Duv::Area> MakeCaptionButton(const char* image, const char* caption, float width, float height)
{
    Vesk::RefPtr<Duv::Area> button(new CaptionButton(image));
    button->SetSize(width, height);
    button->SetByCenter(true);
    // The caption keeps inside the picture's wooden face, clear of its rim.
    Vesk::RefPtr<Label> label(new Label(caption, 0.07f * width, 0.065f * height, kStyleBasic, 0.86f * width, 0.75f * height));
    label->SetSize(0.86f * width, 0.75f * height);
    // The caption of the round buttons everywhere: light, on their dark picture.
    label->SetTextColor({236, 221, 192, 255});
    // Names in the cards' and players' colours lightened for the dark picture.
    label->SetTextOnGround(caption, {0x70, 0x50, 0x36, 255});
    // A long caption shrinks rather than running out onto the light panel.
    label->SetShrinkToFit(true);
    label->SetName("caption");
    button->AddChild(label);
    button->AcceptGesture(Vesk::kTapGestureEvent);
    return button;
}

// A new dialog is invisible at scale 0, so that the first Show grows it from nothing.
Dialog::Dialog() : Window(false)
{
    m_minimise = new Button("GameScene/minimize.png", "GameScene/minimize_pushed.png");
    m_minimise->SetName("minimise");
    m_minimise->SetSize(100, 100);
    AddChild(m_minimise);
    SetScale(0, 0);
    SetDrawLayer(6);
    SetAnimLayer(6);
    SetByCenter(true);
    SetVisible(false);
    SetExtensionMargins(kMargin, kMargin, kMargin, kMargin);
}

Dialog::~Dialog()
{
    m_text.Reset();
    m_shownCard.Reset();
    m_minimise.Reset();
    m_titleFrame.Reset();
}

bool Dialog::IsKindOf(const char* typeName) const { return typeName == kDialogTypeName || Window::IsKindOf(typeName); }

void Dialog::PlayButtonSound()
{
    if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
}

void Dialog::FlashPressed(Duv::Component* button)
{
    constexpr float kFlashMs = 400;
    // Null and components that are not a Button are ignored, so callers may pass whatever they
    // have.
    if (button && button->IsKindOf(kButtonTypeName)) static_cast<Button*>(button)->FlashPressed(Button::Normal, kFlashMs);
}

// The new button takes over m_minimise, so Show, RefreshControls and OnGesture treat it as the
// minimise button with no further changes.
void Dialog::UseCloseButton()
{
    Vesk::RefPtr<Button> close(new Button("common/close_frame.png", "common/close_frame_pushed.png"));
    close->SetName("close");
    close->SetSize(m_minimise->GetWidth(), m_minimise->GetHeight());
    close->SetVisible(m_minimise->IsVisible());
    // Inserted while the old button is still a child, because that one marks the place. Removing
    // it first would lose the position.
    InsertChildBefore(close, m_minimise);
    RemoveChild(m_minimise);
    m_minimise = close;
    SetNoHideHint(true);
}

void Dialog::SetClosableByBack(bool closable)
{
    // Hide takes a dialog off the open list only while the flag is still set, so clearing the flag
    // on a shown dialog has to do it here. Turning it on belongs before Show, which does the
    // adding.
    if (!closable && m_closableByBack && m_shown) GetDialogHost().RemoveOpenDialog(this);
    m_closableByBack = closable;
}

void Dialog::Show()
{
    // Set on each showing, because a dialog may have changed its width since the last one.
    m_minimise->SetPosition(GetWidth() - 130, 30);
    // A dialog already on screen keeps its place, so calling Show again adjusts it from there
    // instead of making it jump back to the start.
    if (!m_shown) {
        const Duv::Vec2f from = GetShownPosition();
        SetPosition(from.x, from.y);
    }
    RefreshControls();
    // Makes the start position and scale current, so that the changes that follow become the
    // target of the animation.
    ApplyChanges();
    const float s = GetScaleForHeight(GetHeight());
    SetScale(s, s);
    SetVisible(true);
    CenterHorizontally();
    CenterVertically();
    // Added after centring, which would otherwise overwrite the offset.
    SetPosition(GetX(), GetY() + m_verticalOffset);
    AnimateAllProperties(kShowSeconds, 1, 1);
    DialogHost& host = GetDialogHost();
    // Registered once per showing, however often Show is called; Hide removes the entries under
    // the same condition.
    if (!m_shown) {
        host.AddQueuedDialog(this);
        if (m_closableByBack) host.AddOpenDialog(this);
    }
    RefreshControls();
    m_shown = true;
    host.CloseOtherPanels(!m_closesZoom, this);
}

// Used both as the start of Show and the end of Hide, so a dialog shrinks back to where it came
// from. The host's reminder point is preferred, then the middle of the scene; with neither, a
// design height of 1536 gives 1024, 768.
Duv::Vec2f Dialog::GetShownPosition() const
{
    Duv::Vec2f centre;
    if (GetDialogHost().GetReminderCentre(this, centre)) return centre;
    if (Duv::Area* root = SceneRoot()) return {root->GetX() + 0.5f * root->GetWidth(), root->GetY() + 0.5f * root->GetHeight()};
    return {1024, 0.5f * DesignHeight()};
}

void Dialog::Hide(bool remove)
{
    // Settles the present state first, so the shrinking starts from what is on screen.
    ApplyChanges();
    const Duv::Vec2f to = GetShownPosition();
    SetPosition(to.x, to.y);
    SetScale(0, 0);
    SetVisible(false);
    AnimateAllProperties(kShowSeconds, 1, 1);
    // Removal waits for the shrinking to end. With remove false the dialog stays in its parent and
    // can be shown again.
    if (remove) RemoveWhenAnimationsEnd();
    DialogHost& host = GetDialogHost();
    if (m_shown) {
        host.RemoveQueuedDialog(this);
        if (m_closableByBack) host.RemoveOpenDialog(this);
    }
    m_shown = false;
    // Comes after m_shown is cleared, so the table is refreshed with this dialog already counted
    // as closed.
    host.RefreshTable();
}

void Dialog::CloseAtOnce()
{
    // Goes through Hide for the host's lists and m_shown, and then stops the shrinking it began.
    Hide(false);
    StopAnimations();
    ApplyChanges();
    SetAlpha(0);
    SetScale(0, 0);
    SetVisible(false);
    AnimateAllProperties(0.4f, 0, 0);
}

void Dialog::RefreshControls()
{
    for (const char* gesture :
         {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent, Vesk::kSwipeGestureEvent, Vesk::kTouchGestureEvent})
        AcceptGesture(gesture);
    SetDoubleTapIgnored(false);
    SetMouseoverIgnored(false);
    m_minimise->SetTapIgnored(false);
    // A hidden minimise button gets no hotkey and no hint, so the focus cannot land on something
    // unseen.
    if (!m_minimise->IsVisible()) return;
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->AddHotkeyComponent(m_minimise, Duv::GetCurrentScene());
        if (!m_noHideHint)
            hotkeys->AddFocusTarget(GetDialogHost().GetTooltip("tooltip_hide_dialog"), m_minimise,
                                    Duv::GetCurrentScene(), 1000);
    }
}

float Dialog::GetScaleForHeight(float height) const
{
    if (m_fixedScale) return 1;
    // Leaves 80 units above and below a centred dialog. With a design height of 1536, 1376 is
    // available: at a UI scale of 1 a dialog 800 high keeps scale 1, and one 2000 high gets 0.688.
    const float available = DesignHeight() - 160;
    const float ui = UIScale();
    // The test for a positive height keeps an unsized dialog from dividing by zero.
    return ui * height > available && height > 0 ? available / height : ui;
}

bool Dialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    DialogHost& host = GetDialogHost();
    // While the tutorial waits, gestures of any kind are swallowed here and a tap moves the
    // tutorial on. Subclasses that handle their own buttons first do not pass through this check
    // for them.
    if (host.IsTutorialWaitingForTap()) {
        if (tap) host.ContinueTutorialAfterTap();
        return true;
    }
    if (sender == m_minimise.Get() && tap) {
        // When the tutorial takes the trigger, the gesture counts as handled and the dialog stays
        // open.
        if (host.SendTutorialTrigger(TutorialAction::CloseDialog)) return true;
        PlayButtonSound();
        FlashPressed(m_minimise);
        // Shrinks back into where it came from and stays, to be shown again.
        Hide(false);
        return true;
    }
    // Gestures on the dialog's own surface are consumed; those from other components are reported
    // as unhandled.
    return sender == this;
}

// The tutorial may take the closing over, in which case neither the model nor the dialog is
// closed. Otherwise the waiting model is closed first, and the dialog is then removed for good
// once it has shrunk.
void Dialog::CloseWithOk()
{
    if (GetDialogHost().SendTutorialTrigger(TutorialAction::CloseDialog)) return;
    if (m_waitingModel) m_waitingModel->Close();
    FlashPressed(GetOkButton());
    PlayButtonSound();
    Hide(true);
}

void Dialog::SetTitle(const char* text, bool fitToText)
{
    // Made before the frame because its text width may decide the frame's: with fitToText a text
    // 500 wide gives a frame of 1100. Without it the frame is 400 wider than the dialog.
    Vesk::RefPtr<Label> label(new Label(text, 80, 80, kStyleDialogTitle, GetWidth() - 160, 100));
    if (m_titleFrame) m_titleFrame->RemoveFromParent();
    m_titleFrame = new Duv::Area("GameScene/dialogs/title.png", Duv::kBackgroundThreePatch);
    m_titleFrame->SetName("title");
    m_titleFrame->SetSize(fitToText ? label->GetTextSize().x + 600 : GetWidth() + 400, 212);
    AddChild(m_titleFrame);
    m_titleFrame->CenterHorizontally();
    // At 212 high and 152 above the top edge, the frame reaches 60 units into the dialog.
    m_titleFrame->SetPosition(m_titleFrame->GetX(), -152);
    m_titleFrame->SetDrawLayer(7);
    m_titleFrame->SetAnimLayer(7);
    m_titleFrame->AddChild(label);
    label->CenterHorizontally();
    label->CenterVertically();
}

// Replaces an earlier text, and treats null as empty. The box is taken from the dialog's present
// size, so set that first: 1400 by 600 gives a box of 1220 by 440.
void Dialog::SetText(const char* text)
{
    if (m_text) m_text->RemoveFromParent();
    m_text = new Label(DarkenPlayerColors(Vesk::String(text ? text : "")).CStr(), 80, 80, kStyleBasic, GetWidth() - 180, 50);
    m_text->SetSize(m_text->GetWidth(), GetHeight() - 160);
    m_text->SetShrinkToFit(true);
    m_text->SetLinesOffset(17);
    m_text->SetName("text");
    AddChild(m_text);
}

void Dialog::PlaceCard(float x, float y, float height)
{
    if (!m_shownCard) return;
    // Comes before the height is read, as the scale has to be worked out for the large face. One
    // 700 high asked for at 350 gets scale 0.5.
    m_shownCard->ShowLarge();
    const float own = m_shownCard->GetHeight();
    const float scale = own > 0 ? height / own : 1;
    m_shownCard->SetScale(scale, scale);
    m_shownCard->SetFacing(Duv::kFacingUp);
    m_shownCard->SetName("card");
    AddChildAt(m_shownCard, x, y);
}

void Dialog::SetShownCivilCard(const CardDefinition* card, float x, float y, float height)
{
    if (m_shownCard) m_shownCard->RemoveFromParent();
    m_shownCard.Reset();
    // A null card clears the old face and leaves none, so GetShownCard() may return null
    // afterwards.
    if (!card) return;
    m_shownCard = new CivilCard(card);
    PlaceCard(x, y, height);
}

void Dialog::SetShownMilitaryCard(const MilitaryCardDefinition* card, float x, float y, float height)
{
    if (m_shownCard) m_shownCard->RemoveFromParent();
    m_shownCard.Reset();
    if (!card) return;
    m_shownCard = new MilitaryCard(card);
    PlaceCard(x, y, height);
}

void Dialog::SetShownMilitaryCardCopy(const MilitaryCard* card, float x, float y, float height)
{
    SetShownMilitaryCard(card ? card->GetDefinition() : nullptr, x, y, height);
    // The cast holds because the call above either made a MilitaryCard or left the pointer null.
    auto* copy = static_cast<MilitaryCard*>(m_shownCard.Get());
    if (!copy) return;
    // The note and the pact colours belong to the card at hand, not to its definition, so a face
    // built from the definition lacks them until they are copied.
    copy->TakeNoteOf(*card);
    copy->SetPactColours(card->GetPactOfferedByColour(), card->GetPactSideAColour(), card->GetPactSideBColour());
}

Duv::Area* Dialog::AddCardsSummary(const std::vector<Vesk::String>& civil, const std::vector<Vesk::String>& military,
                                   float x, float y, float maxWidth, float height)
{
    std::vector<const CardDefinition*> civilCards;
    for (const Vesk::String& id : civil) civilCards.push_back(FindCivilCardById(id));
    std::vector<const MilitaryCardDefinition*> militaryCards;
    for (const Vesk::String& id : military) militaryCards.push_back(FindMilitaryCardById(id));
    return AddCardsSummary(civilCards, militaryCards, x, y, maxWidth, height);
}

// Null entries are skipped in both lists. The row is never null, even with nothing to show, and it
// belongs to the dialog as a child, so callers get a borrowed pointer.
Duv::Area* Dialog::AddCardsSummary(const std::vector<const CardDefinition*>& civil,
                                   const std::vector<const MilitaryCardDefinition*>& military, float x, float y,
                                   float maxWidth, float height)
{
    // A civil face's and a small military face's sizes in the row's own units.
    constexpr float kRowHeight = 135 * 2 * 1.15f, kCivilStep = 270, kMilitaryStep = 135, kMilitaryWidth = 108;
    Vesk::RefPtr<Duv::Area> row(new Duv::Area());
    row->SetName("summary");
    row->SetSize(0, kRowHeight);
    // Repeats of one card are one face with a token per repeat, in a stable order.
    std::vector<std::pair<const CardDefinition*, int>> counted;
    // Repeats are found by pointer and kept in order of first appearance: A, B, A becomes A with 2
    // and B with 1.
    for (const CardDefinition* card : civil) {
        if (!card) continue;
        auto it = std::find_if(counted.begin(), counted.end(), [&](const auto& entry) { return entry.first == card; });
        if (it == counted.end())
            counted.emplace_back(card, 1);
        else
            ++it->second;
    }
    for (const auto& [card, count] : counted) {
        // The card as it stands on a board, a copy built per repeat.
        Vesk::RefPtr<CardInstance> instance(new CardInstance(card));
        instance->AddYellowTokens(count);
        // The plate is given a plain pointer, so the dialog holds the instance to keep it alive
        // alongside the plate.
        m_summaryCards.push_back(instance);
        Vesk::RefPtr<BuildingImageArea> plate(new BuildingImageArea());
        plate->SetCard(instance.Get());
        // The row's width doubles as the cursor: each plate goes at the present right end, and the
        // row then grows by one step.
        row->AddChildAt(plate, row->GetWidth(), 0);
        row->SetSize(row->GetWidth() + kCivilStep, kRowHeight);
    }
    for (const MilitaryCardDefinition* card : military) {
        if (!card) continue;
        Vesk::RefPtr<MilitaryCard> face(new MilitaryCard(card));
        // Military cards are not merged; each entry gets its own face, and one that is not a bonus
        // card is shown face down.
        face->SetFacing(card->IsBonus() ? Duv::kFacingUp : Duv::kFacingDown);
        face->ShowSmall();
        // A face 108 wide in a step of 135 leaves a gap of 27 between neighbours.
        const float scale = face->GetWidth() > 0 ? kMilitaryWidth / face->GetWidth() : 1;
        face->SetScale(scale, scale);
        face->SetByCenter(true);
        row->SetSize(row->GetWidth() + kMilitaryStep, kRowHeight);
        // The row has already grown, so the centre lies half a step back from the new end: after
        // one plate the width goes from 270 to 405 and the face stands at 337.5.
        row->AddChildAt(face, row->GetWidth() - kMilitaryStep / 2, kRowHeight * 0.75f);
    }
    float scale = height / kRowHeight;
    // The height sets the scale unless the row would then be too wide. Two plates and one bonus
    // card are 675 wide; at scale 2 that is 1350, so a limit of 1000 lowers the scale to about
    // 1.48 and fills the width, while a limit of 1500 keeps 2 and centres the row 75 units in.
    if (row->GetWidth() * scale > maxWidth && row->GetWidth() > 0) {
        scale = maxWidth / row->GetWidth();
        row->SetScale(scale, scale);
        AddChildAt(row, x, y);
    } else {
        row->SetScale(scale, scale);
        AddChildAt(row, x + (maxWidth - row->GetWidth() * scale) / 2, y);
    }
    return row;
}

}  // namespace Zov
