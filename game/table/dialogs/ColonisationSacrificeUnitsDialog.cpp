/*
 * Lets the auction's winner put together a sacrifice and hands it over for confirmation. The marks
 * live in the shared trial; UpdateTotals derives the force and strength from it, writes them into
 * the labels and the model, and sets the button's picture. A tap on the button gathers the marked
 * units and cards into identifier lists and passes them to the sink. When the sink accepts, m_sent
 * locks the button for the rest of the dialog's life.
 */
#include "game/table/dialogs/ColonisationSacrificeUnitsDialog.h"

#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/SacrificeTrial.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/faces/NumberImages.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kStrengthIcon[] = "Cards/img/strength.png";

// The default sink. It returns false when there is no session or the session has moved on to
// another state, so the dialog then stays open for use.
bool ConfirmWithState(const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& cards)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    GameSession::BaseState* state = session ? session->GetCurrentGameState() : nullptr;
    // This check guards the static_cast below, which does no checking of its own.
    if (!state || !state->IsKindOf(kColonisationUnitSacrificingStateTypeName)) return false;
    return static_cast<GameSession::ColonisationUnitSacrificingState*>(state)->ConfirmSacrifice(units, cards);
}

// The text starts empty and UpdateTotals fills it. Shrinking to fit keeps a longer text such as
// "12/15" inside the box.
Vesk::RefPtr<Label> MakeNumberLabel(float x, float y, float width, float height, float size)
{
    Vesk::RefPtr<Label> label(new Label("", x, y, kStyleBasic, width, height));
    // The style makes a label 150 high: the number is centred in its own box.
    label->SetSize(width, height);
    label->SetFontSize(size);
    label->SetTextColor({255, 255, 255, 255});
    label->SetShrinkToFit(true);
    return label;
}

}  // namespace

ColonisationSacrificeUnitsDialog::ColonisationSacrificeUnitsDialog(Duv::Scene* scene, Player* winner,
                                                                   int requiredStrength,
                                                                   const MilitaryCardDefinition* territory,
                                                                   ColonisationSacrificeDialog* model)
    : BaseUnitSacrificingDialog(scene, winner),
      m_required(requiredStrength),
      m_territory(territory),
      m_model(model),
      m_sink(&ConfirmWithState)
{
    // The size comes before everything that reads GetWidth() or GetHeight(): the units area, the
    // button and the icons are all placed from it.
    SetSize(Vesk::GetGameDesignSize().width - 220, 1376);
    SetVerticalOffset(Vesk::IsWideScreen() ? -10 : 20);
    SetShownMilitaryCard(territory, kInfoCardX, kInfoCardY, kInfoCardHeight);
    SetClosableByBack(true);
    // The territory card stands on the left; the choice takes the rest.
    const MyCard* face = GetShownCard();
    // The left edge of the choice: the scaled card's right edge plus 80, or just 80 when no card
    // is shown.
    const float d = (face ? kInfoCardX + face->GetWidth() * face->GetScaleX() : 0) + 80;
    // Keeps the area 50 units plus the minimise button's width away from the dialog's right side.
    const float areaWidth = GetWidth() - d - 50 - (m_minimise ? m_minimise->GetWidth() : 0);
    m_colonise = MakeCaptionButton(kRoundButton, GameStringsText("colonize").CStr(), 400, 123);
    m_colonise->SetName("colonize");
    Vesk::RefPtr<Duv::Area> forceIcon(new Duv::Area(kStrengthIcon, Duv::kBackgroundImage));
    forceIcon->SetName("force_icon");
    forceIcon->SetSize(137, 144);
    forceIcon->SetByCenter(true);
    m_forceLabel = MakeNumberLabel(12, 31, 102, 50, 50);
    forceIcon->AddChild(m_forceLabel);
    Vesk::RefPtr<Duv::Area> strengthIcon(new Duv::Area(kStrengthIcon, Duv::kBackgroundImage));
    strengthIcon->SetName("strength_icon");
    strengthIcon->SetSize(137, 144);
    strengthIcon->SetByCenter(true);
    m_strengthLabel = MakeNumberLabel(12, 8, 102, 90, 80);
    strengthIcon->AddChild(m_strengthLabel);

    const PlayerImage* image = winner ? winner->GetImage() : nullptr;
    const bool torbis = image && image->HasLeader(CardKey::TORBIS_FELNOR);
    const bool kostrela = image && image->HasLeader(CardKey::KOSTRELA);
    // Under the tabletop rules what the winner tried during the auction is his first choice.
    if (model) Trial().Apply(model->carried);
    // By now the carried choice is in the trial, so the totals computed at the end of the
    // constructor already include it.
    BuildUnitsArea(*this, d, 40, areaWidth, GetHeight() - 100, true, !torbis, kostrela);
    // The button is placed by its centre, so it straddles the bottom edge: at height 1376 a button
    // 123 high runs from 1314.5 to 1437.5.
    AddChildAt(m_colonise, GetWidth() * 0.5f, GetHeight());
    AddChildAt(forceIcon, d, 112);
    AddChildAt(strengthIcon, d, GetHeight() - 400);
    // What the winner's colonisation modifier adds, under the force.
    const int modifier = image ? image->colonizationBonus : 0;
    // A zero or negative modifier gets no picture, and GetModifierPicture() then returns null.
    if (modifier > 0) {
        m_modifier = new Duv::Area("avatars/colonization_bonus.png", Duv::kBackgroundImage);
        m_modifier->SetName("colonisation_modifier");
        m_modifier->SetSize(100, 100);
        m_modifier->SetByCenter(true);
        MakeNumberImage(modifier, m_modifier, 50, 50, "Cards/img/big_", 0.5f, false, false);
        // Reads the force icon's position, so the icon must have been added first. Its centre is
        // at 112 and it is 144 high, which puts the modifier's centre at 112 + 72 + 40 = 224.
        AddChildAt(m_modifier, d, forceIcon->GetY() + forceIcon->GetHeight() / 2 + 40);
    }
    UpdateTotals();
}

ColonisationSacrificeUnitsDialog::~ColonisationSacrificeUnitsDialog() = default;

bool ColonisationSacrificeUnitsDialog::CanSelectHandCard(const MilitaryCardDefinition* card)
{
    return CanSendToColony(card);
}

void ColonisationSacrificeUnitsDialog::UpdateTotals()
{
    // The force is worked out afresh from the trial on each call rather than adjusted by a
    // difference, so marks may change in any order.
    m_force = GetTrialColonisationForce();
    int strength = GetStrength();
    // The territory's strength counts once something is being sent. With a strength of 20 and a
    // territory worth 3, the label shows 20 at force 0 and 23 from force 1.
    if (m_force > 0 && m_territory) strength += m_territory->GetStrength();
    if (m_forceLabel) m_forceLabel->SetText(Vesk::String::Format("%d/%d", m_force, m_required).CStr());
    if (m_strengthLabel) m_strengthLabel->SetText(Vesk::String::Format("%d", strength).CStr());
    // Just the picture changes here: at 7/9 the button looks disabled but still takes taps, and
    // the sink decides. After sending, this is skipped so that the disabled picture set by
    // RefreshControls stays.
    if (m_colonise && !m_sent)
        m_colonise->SetTexture(Duv::LoadImage(m_force < m_required ? kDisabledButton : kRoundButton));
    if (m_model) {
        m_model->chosenForce = m_force;
        m_model->leaderPoints = GetKostrelaBonus();
    }
    GetDialogHost().RefreshTable();
}

void ColonisationSacrificeUnitsDialog::RefreshControls()
{
    if (m_colonise) {
        // Sent: the button waits for the session and takes no more taps.
        m_colonise->SetTapIgnored(m_sent);
        // UpdateTotals no longer touches the picture once m_sent is set, so the disabled look has
        // to be given here.
        if (m_sent) m_colonise->SetTexture(Duv::LoadImage(kDisabledButton));
        Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
        // While the choice can still be sent, the "ok" hotkey acts as a tap on the button; once
        // sent it is not bound again.
        if (hotkeys && !m_sent) {
            hotkeys->AddHotkeyComponent(m_colonise, Duv::GetCurrentScene());
            hotkeys->BindHotkeyTap("ok", m_colonise, Duv::GetCurrentScene());
        }
    }
    BaseUnitSacrificingDialog::RefreshControls();
}

bool ColonisationSacrificeUnitsDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (IsColoniseButton(sender) && event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        // A late tap is consumed without effect, so an accepted choice is not handed over twice.
        if (m_sent) return true;
        // The event serves here as a container: the base class fills its two identifier lists and
        // the sink reads them. It is not posted from this method.
        Vesk::RefPtr<EventSacrificeUnits> choice(new EventSacrificeUnits());
        FillSacrificeEvent(choice.Get());
        // An empty sink counts as a refusal instead of throwing when called. On a refusal m_sent
        // stays false and nothing is cleared, so the player can change the choice and tap again.
        if (m_sink && m_sink(choice->unitCardIds, choice->militaryCardIds)) {
            m_sent = true;
            RefreshControls();
        }
        return true;
    }
    return BaseUnitSacrificingDialog::OnGesture(sender, event);
}

}  // namespace Zov
