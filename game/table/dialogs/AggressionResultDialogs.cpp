/*
 * Builds the dialogs that show how an aggression or a war ended. The shared base constructor
 * places the card, then both avatars, and works out the content area from them; the derived
 * constructors run after it and fill that area with banners, texts, pictures, counters or played
 * cards chosen by the card's id. Player boards are read as they stand after the transfer, so
 * starting values are computed backwards from the amounts moved. Child components are owned by the
 * dialog tree, while several members only keep plain pointers to them. All content is laid out
 * once, during construction.
 */
#include "game/table/dialogs/AggressionResultDialogs.h"

#include "game/table/views/faces/MyCard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/rules/questions/WarDeclaration.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/LootAnimation.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/PlayerNames.h"

namespace Zov {

namespace {

constexpr char kCross[] = "common/cross.png";

// A "gameStrings" text with a player (his name escaped) and a number.
Vesk::String GameText(const char* key, const Player* player = nullptr, int n = 0, const Vesk::String& text = {})
{
    // Without a running game or its string table the key itself is returned, so a dialog still
    // gets some text instead of failing.
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    if (!strings) return Vesk::String(key);
    const Vesk::TextPlayer who =
        AsTextPlayer(player);
    const Vesk::String none;
    // The arguments are positional: the player fills the first player slot, n the first number and
    // text the first string, and the remaining slots get neutral values. A string that uses a
    // second player or number would need this call extended.
    return strings->GetString(key, who, {}, {}, {}, {}, n, 0, 0, 0, 0, 0, 0, 0, 0, text, none, none, none, false,
                              false, false, false, {}, {});
}

// Each side's avatar carries its strength badge.
Vesk::RefPtr<Avatar> MakeAvatar(Player* player)
{
    Vesk::RefPtr<Avatar> avatar = MakeDialogAvatar(player, 200);
    avatar->SetStrengthVisible(true);
    return avatar;
}

// The label is 200 wide, so callers pass the avatar's x minus 100 to centre it under that avatar.
// The large font shrinks when the text is too wide, as with two gains in one label.
Vesk::RefPtr<Label> MakeGainLabel(const Vesk::String& text, float x, float y, float height)
{
    Vesk::RefPtr<Label> label(new Label(text.CStr(), x, y, kStyleBasic, 200, height));
    label->SetFontSize(80);
    label->SetShrinkToFit(true);
    label->SetName("gain");
    return label;
}

}  // namespace

Vesk::String GainText(int amount, const char* icon)
{
    // The amount is always written with a plus sign, so this suits gains only; a negative amount
    // would come out as "+-2".
    return Vesk::String::Format("+%d<img src='%s' h='f'/>", amount, icon);
}

// Adds up the building costs, skipping null entries, and halves the sum once at the end. Adding 1
// before the integer division rounds up: costs 3 and 2 give (5 + 1) / 2 = 3, whereas rounding each
// card by itself would give 2 + 1 only by chance and 4 for costs 3 and 3. An empty list gives 0.
int RaidGain(const std::vector<const CardDefinition*>& destroyed)
{
    int sum = 0;
    for (const CardDefinition* card : destroyed)
        if (card) sum += card->GetBuildingCost();
    return (sum + 1) / 2;
}

// --- the shared layout ------------------------------------------------------------------------------

BaseAggressionOrWarDialog::BaseAggressionOrWarDialog(const MilitaryCardDefinition* card, Player* attacker,
                                                     Player* defender, const char* title)
    : BasicInfoDialog(title, kResultDialogWidth, kResultDialogHeight), m_card(card)
{
    // The card has to be set before GetShownCard is asked for its face, because the scaled width
    // of that face decides where the content area begins. With no face the area starts at x = 80.
    SetShownMilitaryCard(card, kInfoCardX, kInfoCardY, kInfoCardHeight);
    const MyCard* face = GetShownCard();
    const float cardRight = face ? kInfoCardX + face->GetWidth() * face->GetScaleX() : 0;
    m_contentLeft = cardRight + 80;
    m_contentRight = GetWidth() - 80;
    m_avatarY = kInfoCardY + 120;
    const float w = m_contentRight - m_contentLeft;
    // The avatars stand at one sixth and five sixths of the content width, so they mirror each
    // other around its middle. With a width of 1200 they are 200 and 1000 from its left edge, and
    // a banner placed halfway lands at 600.
    m_attackerAvatar = MakeAvatar(attacker);
    m_attackerAvatar->SetName("attacker");
    AddChildAt(m_attackerAvatar, m_contentLeft + w / 6, m_avatarY);
    m_defenderAvatar = MakeAvatar(defender);
    m_defenderAvatar->SetName("defender");
    AddChildAt(m_defenderAvatar, m_contentLeft + 5 * w / 6, m_avatarY);
    // Content starts 120 below the avatars' y. The derived dialogs take this as the top of their
    // rows and texts, so moving the avatars moves everything under them.
    m_contentTop = m_avatarY + 100 + 20;
}

// Defaulted here and not in the header, which only forward-declares Avatar and CardInstance;
// releasing the RefPtr members needs the full types.
BaseAggressionOrWarDialog::~BaseAggressionOrWarDialog() = default;

// The block spans from the content's left edge to 80 short of the dialog's right edge. With fill
// its height also stops 80 above the bottom, otherwise it is 100. The text shrinks to fit that
// box, and the returned pointer is kept alive by the dialog's child list, not by the caller.
Label* BaseAggressionOrWarDialog::AddTextBlock(float y, const Vesk::String& text, bool fill)
{
    const float x = m_contentLeft, width = GetWidth() - 80 - x;
    Vesk::RefPtr<Label> label(
        new Label(DarkenPlayerColors(text).CStr(), x, y, kStyleBasic, width, fill ? GetHeight() - y - 80 : 100));
    label->SetFontSize(40);
    label->SetShrinkToFit(true);
    label->SetTextColor({86, 70, 58, 255});
    label->SetName("text_block");
    AddChild(label);
    return label;
}

// Builds the picture path from the prefix, the player's colour name and ".png", so prefixes must
// end where the colour begins. The position is the midpoint of the two avatars, which must
// therefore exist already. Calling it twice puts both banners on the same spot.
Duv::Area* BaseAggressionOrWarDialog::AddBanner(const char* prefix, Player* player)
{
    const Vesk::String path = Vesk::String(prefix) + (player ? player->GetColorName() : Vesk::String("")) + ".png";
    Vesk::RefPtr<Duv::Area> banner(new Duv::Area(path.CStr(), Duv::kBackgroundImage));
    banner->SetSize(200, 200);
    banner->SetByCenter(true);
    banner->SetName("banner");
    AddChildAt(banner, (m_attackerAvatar->GetX() + m_defenderAvatar->GetX()) / 2, m_avatarY);
    return banner;
}

Duv::Component* BaseAggressionOrWarDialog::AddCardPicture(const CardDefinition* card, const Player* owner, float x,
                                                          float y, bool small, bool crossed)
{
    // One building of the card: its picture with one copy built.
    Vesk::RefPtr<CardInstance> building(new CardInstance(card));
    if (owner) building->SetOwner(owner->GetSeatIndex());
    building->AddYellowTokens(1);
    return AddBuildingPicture(building.Get(), x, y, small, crossed);
}

Duv::Component* BaseAggressionOrWarDialog::AddBuildingPicture(CardInstance* card, float x, float y, bool small,
                                                              bool crossed, bool underConstruction)
{
    if (!card) return nullptr;
    // Holds the card for as long as the dialog lives. AddCardPicture passes an instance whose own
    // reference ends when it returns, and the picture would then be left with a dead card.
    m_pictureCards.emplace_back(card);
    Vesk::RefPtr<BuildingImageArea> picture(new BuildingImageArea());
    picture->SetCard(card, underConstruction);
    const float scale = small ? 0.7f : 1.0f;
    picture->SetScale(scale, scale);
    picture->SetName("lost_card");
    // The child is placed by its top left corner, so half the scaled size is taken off to centre
    // it. A picture 200 wide at scale 0.7 is drawn 140 wide and starts at x - 70.
    AddChildAt(picture, x - picture->GetWidth() * scale / 2, y - picture->GetHeight() * scale / 2);
    if (crossed) {
        Vesk::RefPtr<Duv::Area> cross(new Duv::Area(kCross, Duv::kBackgroundImage));
        // The cross covers three quarters of the picture, with an eighth left free on each side.
        // Its size comes from the unscaled picture because it is added as the picture's child and
        // shrinks along with it.
        cross->SetSize(picture->GetWidth() * 0.75f, picture->GetHeight() * 0.75f);
        cross->SetName("cross");
        picture->AddChildAt(cross, picture->GetWidth() * 0.125f, picture->GetHeight() * 0.125f);
    }
    return picture;
}

// --- a successful aggression ------------------------------------------------------------------------

AggressionResultDialog::AggressionResultDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender,
                                               int attackerStrength, bool choiceMode, int resourcesTaken,
                                               int foodTaken, const std::vector<const CardDefinition*>& civilCards,
                                               const MilitaryCardDefinition* colony)
    : BaseAggressionOrWarDialog(card, attacker, defender, GameStringsText("dt_aggression_successful").CStr())
{
    // Two banners share the centre: the defender's broken shield is added first and the attacker's
    // picture after it.
    AddBanner("Remainders/aggression/shield_broken_", defender);
    AddBanner("Remainders/aggression/attacker_", attacker);
    if (attackerStrength >= 0) m_attackerAvatar->SetStrength(attackerStrength);
    const PlayerImage* a = attacker ? attacker->GetImage() : nullptr;
    const PlayerImage* d = defender ? defender->GetImage() : nullptr;
    const float y0 = m_contentTop, w = m_contentRight - m_contentLeft;
    const float ax = m_attackerAvatar->GetX(), dx = m_defenderAvatar->GetX();
    const Vesk::String id = card ? card->GetId() : Vesk::String("");
    // The values shown are those after the transfer; the counting starts before it.
    auto loot = [&](const char* icon, int attackerNow, int defenderNow, int amount, float y, float delay) {
        // Both starting values are worked back from the boards. If the attacker now holds 9, the
        // defender 4 and 5 moved, the row starts at 4 for the attacker and 9 for the defender.
        Vesk::RefPtr<LootAnimation> row(
            new LootAnimation(icon, attackerNow - amount, defenderNow + amount, amount, w, delay));
        AddChildAt(row, m_contentLeft, y);
    };
    // A card the attacker took: its face under him, and under the defender crossed out.
    auto twice = [&](const auto& makeFace) {
        // The height left between the content top and the 80 margin at the bottom; faces are
        // centred vertically in it.
        const float h = GetHeight() - y0 - 80;
        for (const bool lost : {false, true}) {
            // A new face is made on each pass, since one component cannot hang in two places at
            // once.
            Vesk::RefPtr<Duv::Card> face = makeFace();
            if (!face) continue;
            face->SetFacing(Duv::kFacingUp);
            // The smaller ratio keeps the proportions while fitting the face into 200 by h. A 400
            // by 600 face with h = 240 gets min(0.5, 0.4) = 0.4 and becomes 160 by 240.
            const float scale = std::min(200 / face->GetWidth(), h / face->GetHeight());
            face->SetScale(scale, scale);
            face->SetName(lost ? "lost" : "taken");
            const float x = lost ? dx : ax;
            AddChildAt(face, x - face->GetWidth() * scale / 2, y0 + (h - face->GetHeight() * scale) / 2);
            // Only the defender's copy goes on to be crossed out and recorded in m_crossed; the
            // attacker's is finished here.
            if (!lost) continue;
            Vesk::RefPtr<Duv::Area> cross(new Duv::Area(kCross, Duv::kBackgroundImage));
            cross->SetSize(200, 200);
            cross->SetName("cross");
            AddChildAt(cross, x - 100, y0 + h / 2 - 100);
            m_crossed.push_back(face);
        }
    };
    if (id.StartsWith("PLUNDER_")) {
        if (choiceMode) {
            AddTextBlock(y0, GameText("dt_choice_plunder"), true);
        } else {
            // A side without an image counts as 0. The second row is delayed by 1.5 more than the
            // first, so food starts counting after resources do.
            loot("Cards/img/resource_small.png", a ? a->resources : 0, d ? d->resources : 0, resourcesTaken, y0, 1.0f);
            loot("Cards/img/food.png", a ? a->food : 0, d ? d->food : 0, foodTaken, y0 + 140, 2.5f);
        }
    } else if (id.StartsWith("RAID_")) {
        if (choiceMode) {
            AddTextBlock(y0, GameText("dt_choice_raid", nullptr, card->GetAge()), true);
        } else {
            const size_t n = civilCards.size();
            // At most three buildings are drawn. A single one sits under the defender, two stand
            // 80 to either side of him, and a third goes 140 lower in the middle. The gain below
            // is still computed from the whole list.
            for (size_t i = 0; i < n && i < 3; ++i) {
                float x = dx;
                if (n > 1 && i == 0) x -= 80;
                if (n > 1 && i == 1) x += 80;
                m_crossed.push_back(AddCardPicture(civilCards[i], defender, x, y0 + 50 + (i == 2 ? 140 : 0), true, true));
            }
            m_gain = MakeGainLabel(GainText(RaidGain(civilCards), "Cards/img/resource_small.png"), ax - 100, y0, 100);
            AddChild(m_gain);
        }
    } else if (id == "ENSLAVE_1") {
        // The amounts are fixed at 2 resources and 2 food, and the label is 200 high instead of
        // 100 to hold both. This branch and the next three do not look at choiceMode, since
        // nothing is chosen for them.
        m_gain = MakeGainLabel(GainText(2, "Cards/img/resource_small.png") + " " + GainText(2, "Cards/img/food.png"),
                               ax - 100, y0, 200);
        AddChild(m_gain);
        Vesk::RefPtr<Duv::Area> worker(new Duv::Area("GameScene/TokenYellowX.png", Duv::kBackgroundImage));
        worker->SetSize(100, 100);
        worker->SetByCenter(true);
        AddChildAt(worker, dx, y0 + 50);
    } else if (id == "SPY") {
        loot("Cards/img/science.png", a ? a->science : 0, d ? d->science : 0, 5, y0, 1.0f);
    } else if (id == "ARMED_INTERVENTION") {
        loot("Cards/img/culture.png", a ? a->culture : 0, d ? d->culture : 0, 7, y0, 1.0f);
    } else if (id == "EXPLOITING") {
        // Four rows, 120 apart, each delayed by 1.5 more than the one above it. The same amount of
        // 3 is used for all of them.
        loot("Cards/img/resource_small.png", a ? a->resources : 0, d ? d->resources : 0, 3, y0, 1.0f);
        loot("Cards/img/food.png", a ? a->food : 0, d ? d->food : 0, 3, y0 + 120, 2.5f);
        loot("Cards/img/science.png", a ? a->science : 0, d ? d->science : 0, 3, y0 + 240, 4.0f);
        loot("Cards/img/culture.png", a ? a->culture : 0, d ? d->culture : 0, 3, y0 + 360, 5.5f);
    } else if (id == "ANNEX") {
        if (choiceMode) {
            AddTextBlock(y0, GameText("dt_choice_annex"), true);
        } else if (colony) {
            twice([&] { return MakeMilitaryCardFace(colony); });
        }
    } else if (id == "INFILTRATE") {
        if (choiceMode) {
            AddTextBlock(y0, GameText("dt_choice_infiltrate", defender), true);
        } else {
            // Infiltrate removes either a wonder or a leader, and the first card of the list
            // decides which picture is used. With no card nothing is crossed out, but the gain
            // label is still added.
            const CardDefinition* lost = civilCards.empty() ? nullptr : civilCards[0];
            if (lost && lost->IsWonder()) {
                // The wonder he was building, at the stage it had reached.
                Vesk::RefPtr<CardInstance> wonder(new CardInstance(lost));
                if (defender) wonder->SetOwner(defender->GetSeatIndex());
                // The stage is read only while the defender's image still names this wonder as
                // unfinished; otherwise the picture is drawn without blue tokens.
                if (d && d->unfinishedWonder == lost) wonder->AddBlueTokens(d->wonderStagesBuilt);
                m_crossed.push_back(AddBuildingPicture(wonder.Get(), dx, y0 + 66.67f, false, true, true));
            } else if (lost) {
                // The leader is gone: his portrait crossed out.
                Vesk::RefPtr<Duv::Area> cross(new Duv::Area(kCross, Duv::kBackgroundImage));
                // The cross takes the avatar's own size and centre, so it covers the portrait and
                // not a place in the content area.
                cross->SetSize(m_defenderAvatar->GetWidth(), m_defenderAvatar->GetHeight());
                cross->SetByCenter(true);
                cross->SetName("cross");
                AddChildAt(cross, dx, m_avatarY);
                m_crossed.push_back(cross);
            }
            // The gain is 3 culture per age of the aggression card: an age 2 card shows +6.
            m_gain = MakeGainLabel(GainText(3 * (card ? card->GetAge() : 0), "Cards/img/culture.png"), ax - 100, y0,
                                   100);
            AddChild(m_gain);
        }
    } else if (id == "KIDNAPPING") {
        if (choiceMode) {
            AddTextBlock(y0, GameText("dt-choice-kidnapping"), true);
        } else if (!civilCards.empty() && civilCards[0]) {
            twice([&] { return Vesk::RefPtr<Duv::Card>(new CivilCard(civilCards[0])); });
        }
    }
}

AggressionResultDialog::~AggressionResultDialog() = default;

// --- a defended aggression --------------------------------------------------------------------------

AggressionDefendedResultDialog::AggressionDefendedResultDialog(const MilitaryCardDefinition* card, Player* attacker,
                                                               Player* defender, int attackStrength,
                                                               int defenceStrength,
                                                               std::vector<const MilitaryCardDefinition*> played,
                                                               const CardDefinition* sacrificedUnit)
    : BaseAggressionOrWarDialog(card, attacker, defender, GameStringsText("dt_aggression_failed").CStr())
{
    AddBanner("Remainders/aggression/defender_", defender);
    AddBanner("Remainders/aggression/sword_broken_", attacker);
    // A negative strength means it is not known here, and the avatar keeps what it already shows.
    if (attackStrength >= 0) m_attackerAvatar->SetStrength(attackStrength);
    if (defenceStrength >= 0) m_defenderAvatar->SetStrength(defenceStrength);
    if (sacrificedUnit) {
        // The castle's defence: the unit given up and the cards played, in one row.
        const CardDefinition* castle = FindCivilCardById("HIMEJI_CASTLE");
        Label* label = AddTextBlock(m_contentTop,
                                    GameText("dt-aggression-himeji-defense", defender, int(played.size()),
                                             castle ? castle->GetColoredName() : Vesk::String()),
                                    false);
        // Records the same facing rule as the hand below, so GetFacesUp answers alike for both
        // layouts.
        for (const MilitaryCardDefinition* c : played)
            if (c) m_facesUp.push_back(c->IsBonus());
        // Below the text, which it would hide from its top.
        const float top = label->GetY() + label->GetHeight();
        // The summary reaches 80 further left than the text and starts 20 above its lower edge.
        // Its bottom then lies at the dialog height minus 100, whatever the text's height.
        m_summary = AddCardsSummary({sacrificedUnit}, played, label->GetX() - 80, top - 20, label->GetWidth() + 80,
                                    GetHeight() - 80 - top);
        // The summary replaces the hand of cards, so m_summary stays null unless a unit was
        // sacrificed.
        return;
    }
    Label* label = AddTextBlock(m_contentTop, GameText("dt_aggression_cards", defender), false);
    // The defender's cards as he laid them, each keeping its facing.
    Vesk::RefPtr<Duv::PlayerHand> hand(new Duv::PlayerHand(Duv::kHandRow, Duv::kHandCentre));
    hand->SetName("played_cards");
    hand->SetSpacing(-0.2f, 0.2f);
    hand->SetKeepFacing(true);
    const float handTop = label->GetY() + label->GetHeight() + 20;
    // The hand begins 20 below the text and is 140 shorter than the space left there, which leaves
    // 120 free under it.
    hand->SetSize(label->GetWidth(), GetHeight() - (label->GetY() + label->GetHeight()) - 140);
    AddChildAt(hand, label->GetX(), handTop);
    for (const MilitaryCardDefinition* c : played) {
        Vesk::RefPtr<Duv::Card> face = MakeMilitaryCardFace(c);
        if (!face) continue;
        // Only the bonus cards' faces are worth showing; the others stay hidden.
        const bool up = c && c->IsBonus();
        face->SetFacing(up ? Duv::kFacingUp : Duv::kFacingDown);
        face->SetName("played");
        hand->AddCard(face, 0);
        m_facesUp.push_back(up);
    }
}

AggressionDefendedResultDialog::~AggressionDefendedResultDialog() = default;

// --- wars ------------------------------------------------------------------------------------------

BaseWarDialog::BaseWarDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender,
                             const char* title)
    : BaseAggressionOrWarDialog(card, attacker, defender, title), m_attacker(attacker), m_defender(defender)
{
    // Only the attacker's colour picks the war banner; the defender is stored for IsFoughtBy but
    // does not affect the picture.
    AddBanner("Remainders/war/war_", attacker);
}

BaseWarDialog::~BaseWarDialog() = default;

WarResultDialog::WarResultDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender,
                                 int attackerStrength, int defenderStrength)
    : BaseWarDialog(card, attacker, defender, GameStringsText("dt_war_outcome").CStr())
{
    GetDialogHost().RaiseTutorialTrigger(TutorialTrigger::WarEvaluated);
    m_attackerAvatar->SetStrength(attackerStrength);
    m_defenderAvatar->SetStrength(defenderStrength);
    // The sign tells who won the spoils: above 0 they go to the attacker, below 0 to the defender.
    const int spoils = GetWarSpoilsFor(card, attackerStrength, defenderStrength);
    const PlayerImage* a = attacker ? attacker->GetImage() : nullptr;
    const PlayerImage* d = defender ? defender->GetImage() : nullptr;
    const Vesk::String id = card ? card->GetId() : Vesk::String("");
    const char* icon = nullptr;
    int attackerNow = 0, defenderNow = 0;
    if (id == "WAR_OVER_TERRITORY") {
        icon = "Cards/img/token_yellow.png";
        attackerNow = a ? a->yellowBank : 0;
        defenderNow = d ? d->yellowBank : 0;
    } else if (id == "WAR_OVER_TECHNOLOGY") {
        icon = "Cards/img/science.png";
        attackerNow = a ? a->science : 0;
        defenderNow = d ? d->science : 0;
    } else if (id == "WAR_OVER_CULTURE" || id == "WAR_HYBRID") {
        icon = "Cards/img/culture.png";
        attackerNow = a ? a->culture : 0;
        defenderNow = d ? d->culture : 0;
    }
    // A war with no counter of its own ends here with both strengths shown and m_loot left null,
    // which GetLoot passes on to callers.
    if (!icon) return;
    // The boards are shown after the war: the counting starts from them less
    // what moved, never more than the winner now holds.
    const int winnerGain = spoils > 0 ? std::min(spoils, attackerNow) : std::max(spoils, -defenderNow);
    m_loot = new LootAnimation(icon, attackerNow - winnerGain, defenderNow + winnerGain, winnerGain,
                               m_contentRight - m_contentLeft, 1.0f);
    AddChildAt(m_loot, m_contentLeft, m_contentTop);
}

WarResultDialog::~WarResultDialog() = default;

void WarResultDialog::Hide(bool remove)
{
    // The base hides the dialog first, and the music is updated only afterwards; in the other
    // order the update would run with this dialog still showing.
    BaseWarDialog::Hide(remove);
    GetDialogHost().UpdateMusic();
}

}  // namespace Zov
