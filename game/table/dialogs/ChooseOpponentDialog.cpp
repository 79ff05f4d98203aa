/*
 * Lets the attacker pick the target of an aggression or war. The constructor builds a slot for
 * each other player, with strengths, pacts, hand and what the card would take, and files the
 * widgets in maps keyed by player. CanTarget is the common gate for the veil, the taps and the
 * selection. SelectTarget stores the choice and opens the confirm button. OnGesture then sends the
 * play once, either through the castle's sacrifice or straight to the sink, which by default
 * submits an event to the current session.
 */
#include "game/table/dialogs/ChooseOpponentDialog.h"

#include <algorithm>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/SessionPresenter.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/HimejiCastleSacrificeDialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/rules/cards/CardInstance.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/widgets/Label.h"
#include "framework/ui/cards/Card.h"
#include "framework/app/scenes/Scene.h"
#include "game/session/events/BaseGameEvent.h"

namespace Zov {

namespace {

// The sink the constructor installs. It submits the play in the attacker's name; without a
// session, an attacker or a target nothing is sent. The index is that of the card in the
// attacker's hand, or -1 when the confirm handler did not find it there.
void PostPlay(Player* attacker, Player* target, const MilitaryCardDefinition* card, int handIndex, bool commit)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !attacker || !target) return;
    session->SubmitPlayerEvent(
        Vesk::RefPtr<BaseGameEvent>(new EventPlayAggressionOrWar(attacker, target, card, handIndex)), attacker, commit);
}

// Zero stays without a sign: 3 gives +3, 0 gives 0 and -2 gives -2.
Vesk::String Signed(int d) { return d >= 1 ? Vesk::String::Format("+%d", d) : Vesk::String::Format("%d", d); }

constexpr float kPactWidth = 133.33f;
constexpr char kSlotImage[] = "GameScene/dialogs/agression/player_slot.png";
constexpr char kSelectedSlotImage[] = "GameScene/dialogs/agression/player_slot_selected.png";
constexpr Duv::Color4 kLabelColour{65, 40, 25, 255};
constexpr Duv::Color4 kSelectedLabelColour{255, 255, 255, 255};

// The castle's sacrifice over the table, in attack mode, with the hint of
// what the sacrifice must reach.
void OpenCastleSacrifice(Duv::Component* parent, Player* attacker, Player* target, const MilitaryCardDefinition* card,
                         int handIndex)
{
    // The session is needed for the hint only, so the dialog opens without one too.
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!parent || !attacker || !target) return;
    Vesk::RefPtr<HimejiCastleSacrificeDialog> dialog(new HimejiCastleSacrificeDialog(
        dynamic_cast<Duv::Scene*>(Duv::GetCurrentScene()), attacker, target, true, card, handIndex));
    parent->AddChild(dialog);
    dialog->Show();
    const PlayerImage* a = attacker->GetImage();
    const PlayerImage* d = target->GetImage();
    // A tie still needs the sacrifice: 10 against 10 does not beat the defence, 11 against 10
    // does. With an image absent on either side the milder hint is shown.
    const bool need = a && d && a->GetAggressionStrength(d, nullptr) <= d->GetDefenceStrength(a, false);
    const CardDefinition* castle = FindCivilCardById(Vesk::String(CardIds::HIMEJI_CASTLE));
    const Vesk::String name = castle ? castle->GetColoredName() : Vesk::String(CardIds::HIMEJI_CASTLE);
    if (session)
        session->GetPresenter().ShowHint(FormatGameText(need ? "hint-himeji-sacrifice-aggr-need" : "hint-himeji-sacrifice-aggr",
                                                         GameTextArgs().S(name)));
}

}  // namespace

ChooseOpponentDialog::ChooseOpponentDialog(const MilitaryCardDefinition* card, Player* attacker,
                                           const std::vector<Player*>& players)
    : m_card(card), m_attacker(attacker), m_sink(&PostPlay)
{
    // The list holds the attacker as well, so there is one target fewer than players; an empty
    // list gives 0, not -1.
    const int targets = std::max(0, int(players.size()) - 1);
    const float m = float(targets) * kSlotStep;
    const float height = std::max(820.0f, m + 100);
    // A few slots leave the height at 820; it grows only once the slots and a margin of 100 need
    // more than that.
    SetSize(1600, height);
    SetShownMilitaryCard(card, -100, 80, 720);
    m_minimise->SetVisible(false);
    SetClosableByBack(true);
    const bool war = card && card->IsWar();
    bool olympics = false;
    // The column of slots is centred in the height and then raised by 25.
    float y = (height - m) / 2 - 25;
    for (Player* player : players) {
        // Stands before the skip below, so the attacker's own Olympic games bring up the note as
        // well.
        if (player && player->GetImage() && player->GetImage()->olympicGames) olympics = true;
        if (player == attacker || !player) continue;
        Vesk::RefPtr<Duv::Area> slot(new Duv::Area(kSlotImage, Duv::kBackgroundImage));
        slot->SetName("slot");
        slot->SetSize(1200, 300);
        AddChildAt(slot, 375, y);
        // The maps share the player as their key; the lookups, the selection and the tap handling
        // all find a slot's parts through it.
        m_slots[player] = slot;
        const PlayerImage* attackerImage = attacker ? attacker->GetImage() : nullptr;
        Vesk::RefPtr<Avatar> avatar(new Avatar());
        avatar->SetSize(200, 200);
        avatar->SetPlayer(player, nullptr, false);
        avatar->SetStrengthVisible(true);
        avatar->SetColonisationBonusVisible(false);
        // The defence is reckoned against this attacker and this kind of card, the same value that
        // DifferenceText subtracts, so the picture and the difference agree.
        if (player->GetImage()) avatar->SetStrength(player->GetImage()->GetDefenceStrength(attackerImage, war));
        avatar->ClearAcceptedGestures();
        avatar->SetName("avatar");
        slot->AddChildAt(avatar, 178, (slot->GetHeight() - avatar->GetHeight()) / 2);
        m_avatars[player] = avatar;
        // The pacts between the two that weigh on an attack, left of the avatar's right edge.
        if (const PlayerImage* targetImage = player->GetImage()) {
            static const char* const kPactIds[] = {"PROMISE_OF_MILITARY_PROTECTION", "MILITARY_ALLIANCE",
                                                   "ACCEPTANCE_OF_SUPREMACY", "LOSS_OF_SOVEREIGNITY", "PEACE_TREATY"};
            int k = 0;
            for (const PactRef& pact : targetImage->pacts) {
                // A pact of the target with a third player has no bearing on this attack.
                if (!pact || (pact->sideA != attacker && pact->sideB != attacker)) continue;
                const bool weighs = std::any_of(std::begin(kPactIds), std::end(kPactIds),
                                                [&](const char* id) { return pact->IsCard(id); });
                if (!weighs) continue;
                Vesk::RefPtr<Duv::Card> face = MakeMilitaryCardFace(pact->card);
                // The width is a divisor in the next step, so a face without one is passed over.
                if (!face || face->GetWidth() <= 0) continue;
                const float scale = kPactWidth / face->GetWidth();
                face->SetScale(scale, scale);
                face->SetName("pact");
                ++k;
                // Counted leftwards from the avatar's right edge at 378: the first face starts at
                // 244.67, the second at 111.33.
                slot->AddChildAt(face, avatar->GetX() + avatar->GetWidth() - float(k) * kPactWidth, avatar->GetY());
                m_pacts[player].push_back(face.Get());
            }
        }
        Vesk::RefPtr<Label> label(new Label(DifferenceText(player).CStr(), 80, 100, kStyleBasic, 130, 110));
        label->SetFontSize(60);
        label->SetLinesOffset(-30);
        // The same ink as kLabelColour, to which SelectTarget returns the label when the choice
        // moves on.
        label->SetTextColor({65, 40, 25, 255});
        label->SetShrinkToFit(true);
        slot->AddChild(label);
        m_labels[player] = label;
        // The target's military hand, face down.
        const PlayerImage* image = player->GetImage();
        const int n = image ? int(image->militaryHand.size()) : 0;
        // Up to four backs stand 10 apart, which also keeps an empty hand from dividing by zero.
        // More of them overlap: for six the gap is (322 - 411) / 6, about -14.8, so each back
        // starts some 43.7 after the last and the sixth ends near 277, within the 322.
        const float gap = n <= 4 ? 10.0f : (322 - float(n) * 68.5f) / float(n);
        Vesk::RefPtr<Duv::Area> hand(new Duv::Area(Duv::kBackgroundNone));
        hand->SetSize(322, 119);
        float x = 0;
        for (int i = 0; i < n; ++i) {
            // An entry without a card gets the back of age 0.
            const MilitaryCardDefinition* c = image->militaryHand[size_t(i)].card;
            const std::string back = "Cards/images/ageMil" + std::to_string(c ? c->GetAge() : 0) + "_small.png";
            Vesk::RefPtr<Duv::Area> cardBack(new Duv::Area(back.c_str(), Duv::kBackgroundImage));
            cardBack->SetSize(58.5f, 67.05f);
            hand->AddChildAt(cardBack, x, 0);
            x += 58.5f + gap;
        }
        // The target's military actions left, under his hand.
        Vesk::RefPtr<Duv::Area> actions = MakeTokenCounter(image ? image->GetMilitaryActions() : 0, 0, true, true, 0.42f, 1);
        actions->SetName("military_actions");
        // Set against the lower edge of the hand's area, which is 119 tall while the card backs
        // take up the top 67.05.
        hand->AddChildAt(actions, 0, hand->GetHeight() - actions->GetHeight());
        slot->AddChildAt(hand, 435, 105);
        // What this card would take from him.
        const Vesk::String panelImage =
            "GameScene/dialogs/agression/civ_details_" + player->GetColorName() + ".png";
        Vesk::RefPtr<Duv::Area> details(new Duv::Area(panelImage.CStr(), Duv::kBackgroundImage));
        details->SetSize(283, 103);
        slot->AddChildAt(details, 817, 112);
        Vesk::RefPtr<Label> loot(new Label(image ? LootPreview(card, *image).CStr() : "", 0, 0, kStyleBasic, 283, 103));
        loot->SetName("loot");
        loot->SetFontSize(55);
        loot->SetTextColor({80, 60, 40, 255});
        loot->SetShrinkToFit(true);
        details->AddChild(loot);
        m_loot[player] = loot;
        // The preview reads the card's id without a test, so the card must be known to exist here.
        if (image && card) AddPicturePreview(*details, *image);
        if (!CanTarget(player)) {
            // Added last so that it covers the slot's other parts. The slot stays in the dialog
            // and in the maps, but RefreshControls makes it deaf to taps and SelectTarget refuses
            // it.
            Vesk::RefPtr<Duv::Area> veil(new Duv::Area("common/frames/beige_middle.png", Duv::kBackgroundImage));
            veil->SetName("veil");
            veil->SetSize(1150, 250);
            veil->SetAlpha(153);
            slot->AddChildAt(veil, 25, 25);
        }
        y += kSlotStep;
    }
    if (olympics) {
        const CardDefinition* pradolet = FindCivilCardById(Vesk::String(CardIds::PRADOLET));
        // The number of turns in the note comes from the card's definition; without the definition
        // it reads 0.
        const int turns = pradolet ? pradolet->GetGenericEffect(1) : 0;
        const Vesk::String note =
            FormatGameText(war ? "note-olympic-games-war" : "note-olympic-games-aggression", GameTextArgs().N(turns));
        // The height has to grow before the buttons are made, because they are placed at
        // GetHeight(); y now stands below the last slot.
        SetSize(GetWidth(), GetHeight() + 80);
        m_olympicNote = new Label(note.CStr(), 400, y + 30, kStyleBasic, 1200, 50);
        m_olympicNote->SetName("olympic_note");
        AddChild(m_olympicNote);
    }
    // Starts with the disabled picture. SelectTarget swaps in the enabled one, so the button must
    // exist before the preselection at the end of the constructor.
    m_confirm = MakeCaptionButton(kDisabledButton, GameStringsText("confirm").CStr(), 300, 123);
    m_confirm->SetName("confirm");
    AddChildAt(m_confirm, GetWidth() / 2 + 190, GetHeight());
    m_cancel = MakeCaptionButton(kRoundButton, GameStringsText("cancel").CStr(), 300, 123);
    m_cancel->SetName("cancel");
    AddChildAt(m_cancel, GetWidth() / 2 - 190, GetHeight());
    // With one opponent there is nothing to choose, so he is selected at once, provided the card
    // may be played on him. The map's keys are const, hence the cast.
    if (m_slots.size() == 1 && CanTarget(m_slots.begin()->first))
        SelectTarget(const_cast<Player*>(m_slots.begin()->first));
}

ChooseOpponentDialog::~ChooseOpponentDialog() = default;

// Asks the attacker's image, with the rule for wars or the one for aggressions. A player without
// an image, or a dialog without a card, can have no target.
bool ChooseOpponentDialog::CanTarget(const Player* player) const
{
    const PlayerImage* attacker = m_attacker ? m_attacker->GetImage() : nullptr;
    const PlayerImage* target = player ? player->GetImage() : nullptr;
    if (!attacker || !target || !m_card) return false;
    return m_card->IsWar() ? attacker->CanDeclareWar(m_card, target, false)
                           : attacker->CanPlayAggression(m_card, target, false);
}

Vesk::String ChooseOpponentDialog::DifferenceText(const Player* target) const
{
    const PlayerImage* attacker = m_attacker ? m_attacker->GetImage() : nullptr;
    const PlayerImage* defender = target ? target->GetImage() : nullptr;
    if (!attacker || !defender) return Vesk::String("");
    const bool war = m_card && m_card->IsWar();
    // Positive when the attack is stronger than the defence: 12 against 10 gives +2.
    const int d = attacker->GetAggressionStrength(defender, nullptr) - defender->GetDefenceStrength(attacker, war);
    Vesk::String text = Signed(d);
    const char* separator = "<br/><div c='A28B7D'>~</div><br/>";
    // A second number shows the difference with the castle's bonus counted in. If the defender has
    // a bonus of 3, +2 is followed by -1. The attacker's own bonus is looked at only when the
    // defender has none; with 4 of his own, +2 is followed by +6.
    if (const int bonus = defender->GetHimejiDefenceBonus(false); bonus > 0)
        text += Vesk::String(separator) + Signed(d - bonus);
    else if (const int own = attacker->GetHimejiDefenceBonus(true); own > 0)
        text += Vesk::String(separator) + Signed(d + own);
    return text;
}

// Null for a player without a slot, such as the attacker, so callers test the result.
Duv::Area* ChooseOpponentDialog::GetSlot(const Player* player) const
{
    const auto it = m_slots.find(player);
    return it == m_slots.end() ? nullptr : it->second.Get();
}

Label* ChooseOpponentDialog::GetDifferenceLabel(const Player* player) const
{
    const auto it = m_labels.find(player);
    return it == m_labels.end() ? nullptr : it->second.Get();
}

void ChooseOpponentDialog::SelectTarget(Player* player)
{
    // A refused player leaves the earlier choice as it was.
    if (!CanTarget(player)) return;
    // The old slot gets its plain look back before the new one is lit. In this order, choosing the
    // same player again ends with him lit.
    if (m_target) {
        if (Duv::Area* old = GetSlot(m_target)) old->SetTexture(Duv::LoadImage(kSlotImage));
        if (Label* label = GetDifferenceLabel(m_target)) label->SetTextColor(kLabelColour);
    }
    m_target = player;
    m_confirm->SetTexture(Duv::LoadImage(kRoundButton));
    if (Duv::Area* slot = GetSlot(player)) slot->SetTexture(Duv::LoadImage(kSelectedSlotImage));
    if (Label* label = GetDifferenceLabel(player)) label->SetTextColor(kSelectedLabelColour);
    // Opens the confirm button to taps and hotkeys now that there is a target.
    RefreshControls();
}

// Covers the three cards for which LootPreview gives an empty text, so picture and text do not
// collide in the panel. Other cards add nothing here, and neither does the infiltration of a
// target without an unfinished wonder.
void ChooseOpponentDialog::AddPicturePreview(Duv::Area& panel, const PlayerImage& target)
{
    const Vesk::String id = m_card->GetId();
    if (id == "KIDNAPPING") {
        // The civil hand he could lose a card of.
        Vesk::RefPtr<Duv::PlayerHand> hand(new Duv::PlayerHand(Duv::kHandRow, Duv::kHandCentre));
        hand->SetName("kidnapping_hand");
        hand->SetSize(panel.GetWidth() - 10, panel.GetHeight() - 10);
        panel.AddChildAt(hand, 5, 5);
        for (const CivilHandEntryRef& entry : target.civilHand)
            if (entry && entry->card) hand->AddCard(new CivilCard(entry->card), 0);
    } else if (id == "INFILTRATE" && target.HasUnfinishedWonder()) {
        // The wonder under construction he could lose, with its age.
        Vesk::RefPtr<CardInstance> wonder(new CardInstance(target.unfinishedWonder));
        Vesk::RefPtr<BuildingImageArea> billboard(new BuildingImageArea());
        billboard->SetName("infiltrate_wonder");
        billboard->SetCard(wonder.Get(), true);
        // Drawn a little taller than its panel: for 103 it comes to about 109, and the centring
        // lets some 3 stick out above and below. A height of 0 keeps scale 1.
        const float scale = billboard->GetHeight() > 0 ? 1.06f * panel.GetHeight() / billboard->GetHeight() : 1;
        billboard->SetScale(scale, scale);
        const float width = billboard->GetWidth() * scale;
        panel.AddChildAt(billboard, (panel.GetWidth() - width) / 2, (panel.GetHeight() - billboard->GetHeight() * scale) / 2);
        const int age = target.unfinishedWonder->GetAge();
        // Ages of 0 or less take the badge with the letter A, the others the one with their
        // number.
        const std::string badge = age <= 0 ? "Cards/img/ageA.png" : "Cards/img/age" + std::to_string(age) + ".png";
        Vesk::RefPtr<Duv::Area> ageArea(new Duv::Area(badge.c_str(), Duv::kBackgroundImage));
        ageArea->SetName("ageArea");
        ageArea->SetSize(50, 50);
        // Half of the badge's 50 is taken off, so its middle lies on the wonder's right edge,
        // halfway down the panel.
        panel.AddChildAt(ageArea, (panel.GetWidth() + width) / 2 - 25, panel.GetHeight() / 2 - 25);
        // The billboard was handed a bare pointer and the local reference ends with this block;
        // the dialog's list keeps the instance beyond it.
        m_wonderPictures.push_back(wonder);
    } else if (id == "WAR_OVER_TERRITORY") {
        // His yellow bank and free workers, the bank as wide as the panel.
        Vesk::RefPtr<TokenBanks> banks(new TokenBanks());
        banks->SetName("territory_banks");
        banks->GetYellowBank()->AddTokens(target.yellowBank);
        banks->GetWorkerPool()->AddTokens(target.freeWorkers);
        // The tokens go in first, then the layout; the widths read for the scale below come after
        // both.
        banks->LayoutBanks();
        banks->RefreshHappiness(target);
        // A candidate's supply: the faces stand lower, without the consumption mark.
        banks->PrepareForDialog();
        const Duv::Area* yellow = banks->GetYellowBank();
        // The scale goes by the yellow bank alone, so that it fills the panel; the whole widget's
        // width serves when the bank has none.
        const float bankWidth = yellow && yellow->GetWidth() > 0 ? yellow->GetWidth() : banks->GetWidth();
        const float scale = bankWidth > 0 ? panel.GetWidth() / bankWidth : 1;
        banks->SetScale(scale, scale);
        const float bankX = yellow ? yellow->GetX() * scale : 0, bankY = yellow ? yellow->GetY() * scale : 0;
        // The bank's own scaled offset is taken away so that its left edge meets the panel's;
        // upwards it is moved 70 further.
        panel.AddChildAt(banks, -bankX, -bankY - 70);
    }
}

Avatar* ChooseOpponentDialog::GetAvatar(const Player* player) const
{
    const auto it = m_avatars.find(player);
    return it == m_avatars.end() ? nullptr : it->second.Get();
}

Label* ChooseOpponentDialog::GetLootLabel(const Player* player) const
{
    const auto it = m_loot.find(player);
    return it == m_loot.end() ? nullptr : it->second.Get();
}

Vesk::String ChooseOpponentDialog::MakeIconMarkup(const char* image)
{
    return Vesk::String("<img src='") + image + "' h='f' />";
}

// The building cost a raid of this age can reach: the costliest urban building up to that age, and
// from age 2 on a second one as well. Returns 0 when the target has no such building.
int ChooseOpponentDialog::RaidCost(int age, const PlayerImage& target)
{
    const TechSlot* first = target.FindCostliestUrbanSlot(age);
    if (!first || !first->card) return 0;
    int cost = first->card->GetBuildingCost();
    if (age < 2) return cost;
    // The first building counted out for the moment: the second may stand
    // on the same card; one of the raid's own age lowers the limit.
    auto& counted = const_cast<TechSlot&>(*first);
    // The test for zero matters because the count is unsigned and eight bits wide: 0 - 1 would
    // wrap to 255.
    const uint8_t kept = counted.count;
    counted.count = uint8_t(kept > 0 ? kept - 1 : 0);
    // For a raid of age 2, a first building of age 2 lowers the limit for the second to 1, while a
    // first of age 1 leaves it at 2.
    const int limit = first->card->GetAge() == age ? age - 1 : age;
    if (const TechSlot* second = target.FindCostliestUrbanSlot(limit); second && second->card)
        cost += second->card->GetBuildingCost();
    // The target's image is const to the callers and in use elsewhere, so the count must go back
    // before returning. A return added between the change and this line would leave the target one
    // building short.
    counted.count = kept;
    return cost;
}

// Puts into mark-up what the card could take, read from the target's present state. The ids are
// compared in full except for the plunders and raids, which share a prefix and so cover each of
// their ages.
Vesk::String ChooseOpponentDialog::LootPreview(const MilitaryCardDefinition* card, const PlayerImage& target)
{
    if (!card) return Vesk::String("");
    const Vesk::String id = card->GetId();
    const auto number = [](int n) { return Vesk::String::Format("%d", n); };
    const Vesk::String resource = MakeIconMarkup("Cards/img/resource_small.png");
    const Vesk::String food = MakeIconMarkup("Cards/img/food.png");
    const Vesk::String science = MakeIconMarkup("Cards/img/science.png");
    const Vesk::String culture = MakeIconMarkup("Cards/img/culture.png");
    if (id.StartsWith("PLUNDER_")) return number(target.resources) + resource + " " + number(target.food) + food;
    // Half the cost, rounded up: 9 gives 5 and 8 gives 4.
    if (id.StartsWith("RAID_")) return "max " + number((RaidCost(card->GetAge(), target) + 1) / 2) + resource;
    if (id == "ENSLAVE_1") {
        // No free worker to take: one token of another picture stands for that instead of an empty
        // panel.
        if (target.freeWorkers <= 0) return MakeIconMarkup("GameScene/TokenYellowX.png");
        // Capped by the free workers, since no more tokens than that are drawn. With 3 free and 2
        // unhappy, two tokens are tinted and one is plain.
        const int unhappy = std::min(target.GetUnhappyWorkers(), target.freeWorkers);
        Vesk::String text;
        for (int i = 0; i < unhappy; ++i) text += "<img src='GameScene/TokenYellow.png' h='f' c='F1730A' />";
        for (int i = unhappy; i < target.freeWorkers; ++i) text += MakeIconMarkup("GameScene/TokenYellow.png");
        return text;
    }
    if (id == "SPY") return number(target.science) + science;
    if (id == "ANNEX") return number(int(target.colonies.size())) + MakeIconMarkup("Remainders/colonization.png");
    if (id == "ARMED_INTERVENTION" || id == "WAR_OVER_CULTURE" || id == "WAR_HYBRID")
        return number(target.culture) + " " + culture;
    if (id == "WAR_OVER_TECHNOLOGY") {
        static const char* const kKinds[] = {"colonization", "civil", "military", "construction"};
        Vesk::String text = number(target.science) + science;
        // The kind is the index into both arrays, so the names must stay in the order of
        // specialTechs and there must be at least as many of them as kSpecialTechCount.
        for (int kind = 0; kind < kSpecialTechCount; ++kind)
            if (target.specialTechs[kind])
                text += Vesk::String("<img src = 'buildings/billboard_") + kKinds[kind] +
                        ".png' v='m' h='120' pr='-40%' />";
        return text;
    }
    if (id == "EXPLOITING")
        return number(target.resources) + resource + " " + number(target.food) + food + "<br/>" +
               number(target.science) + science + " " + number(target.culture) + culture;
    // Reached by the cards that AddPicturePreview draws and by ids unknown here; the label then
    // stays empty.
    return Vesk::String("");
}

// The argument is ignored: the base class is told true whatever the caller passes.
void ChooseOpponentDialog::Hide(bool) { Dialog::Hide(true); }

void ChooseOpponentDialog::RefreshControls()
{
    Dialog::RefreshControls();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    // Deaf to taps until a target is chosen; the hotkeys below are bound under the same condition.
    m_confirm->SetTapIgnored(!m_target);
    if (m_target && hotkeys) {
        hotkeys->AddHotkeyComponent(m_confirm, scene);
        hotkeys->BindHotkeyTap("ok", m_confirm, scene);
        hotkeys->AddFocusTarget(Vesk::String(""), m_confirm, scene, 1000);
    }
    m_cancel->SetTapIgnored(false);
    if (hotkeys) hotkeys->AddHotkeyComponent(m_cancel, scene);
    for (const auto& [player, slot] : m_slots) {
        // Asked anew at each refresh, so the slots follow the present state of the game and not
        // the one at opening.
        const bool open = CanTarget(player);
        slot->SetTapIgnored(!open);
        if (open && hotkeys) hotkeys->AddHotkeyComponent(slot, scene);
    }
}

bool ChooseOpponentDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // Anything but a tap is left to the base dialog.
    if (!event || event->GetTypeName() != Vesk::kTapGestureEvent) return Dialog::OnGesture(sender, event);
    if (sender == m_cancel.Get()) {
        PlayButtonSound();
        Hide(true);
        return true;
    }
    if (sender == m_confirm.Get()) {
        // The tap is swallowed without a target and also after the first answer, so a quick second
        // tap cannot send the play twice.
        if (!m_target || m_answered) return true;
        m_answered = true;
        PlayButtonSound();
        Hide(true);
        const PlayerImage* image = m_attacker ? m_attacker->GetImage() : nullptr;
        // Stays -1 if the card is not in the hand. The card is matched by its pointer, and of
        // several copies the first one is taken.
        int index = -1;
        for (size_t i = 0; image && i < image->militaryHand.size(); ++i)
            if (image->militaryHand[i].card == m_card) {
                index = int(i);
                break;
            }
        const PlayerImage* target = m_target->GetImage();
        // An aggression by the castle's owner goes through its sacrifice first.
        if (m_card && m_card->IsAggression() && image && image->GetHimejiDefenceBonus(true) > 0) {
            // The play is not sent from here: the sacrifice dialog gets the card and its index
            // instead. A handler in m_castle, when there is one, replaces the default dialog.
            if (m_castle)
                m_castle(m_attacker, m_target, m_card, index);
            else
                OpenCastleSacrifice(GetParent(), m_attacker, m_target, m_card, index);
            return true;
        }
        // Committed only while the target could still answer it.
        bool commit = false;
        // Other cards, wars among them, go out uncommitted. An aggression is committed if the
        // target can defend against it. ENSLAVE_1 on a target without free workers is committed as
        // well, provided a session config exists and does not have events resolved before the
        // player's turn.
        if (m_card && m_card->IsAggression() && target) {
            commit = target->CanDefendAgainst(image, m_card, true);
            Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
            const SessionConfig* config = session ? session->GetSessionConfig() : nullptr;
            if (config && !config->eventsResolvedBeforePlayerTurn && m_card->GetId() == "ENSLAVE_1" &&
                target->freeWorkers <= 0)
                commit = true;
        }
        // An empty sink is allowed; the dialog then closes without sending anything.
        if (m_sink) m_sink(m_attacker, m_target, m_card, index, commit);
        return true;
    }
    // A tap on a slot is used up here even when its player cannot be a target, so it does not go
    // on to the base dialog.
    for (const auto& [player, slot] : m_slots) {
        if (sender != slot.Get()) continue;
        if (CanTarget(player)) {
            PlayButtonSound();
            SelectTarget(const_cast<Player*>(player));
        }
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
