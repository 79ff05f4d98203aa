/*
 * Asks a player's rules model whether an action can be paid for or is allowed, and attaches a
 * translated reason to the button when it is not. The checks know nothing of each other, so a menu
 * runs several on one button and the reasons add up. Where a one-turn bonus could cover a
 * shortfall, the model is altered for a second try and put back before the check returns. Small
 * lookups beside them supply card names, the text table, the session and the hand position of a
 * playable action card.
 */
#include "game/table/menus/ActionChecks.h"

#include "framework/app/game/Game.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardInstance.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/trace/LogMarkup.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/widgets/PlayerNames.h"

namespace Zov {

namespace {

// DERVANT_HALSTREN's unused one-turn bonus pays 3 towards a unit.
constexpr int kHalstrenBonus = 3;

// Gates the second try in CheckResources and CheckScience. A null card gives false, so a payment
// not tied to a card is judged on the unchanged model.
bool HalstrenMayRescue(const PlayerImage& image, const CardDefinition* card)
{
    return card && card->IsMilitaryUnitTech() && image.HasHalstrenUnitBonus();
}

}  // namespace

Vesk::String CivilName(const char* id)
{
    CardDatabase* database = GetCardDatabase();
    const CardDefinition* card = database ? database->FindCivilCard(id) : nullptr;
    return card ? card->GetColoredName() : Vesk::String();
}

Vesk::String ColoredName(const CardInstance* card)
{
    if (!card) return "";
    if (card->GetMilitary()) return card->GetMilitary()->GetColoredName();
    return card->GetCivil() ? card->GetCivil()->GetColoredName() : "";
}

Vesk::StringManager* GetGameText()
{
    Duv::Game* game = Duv::Game::Get();
    return game ? game->GetStringTable("gameStrings").Get() : nullptr;
}

GameSession* SessionOf(const Player* player)
{
    // The kind is tested before the static_cast, so a session of another type comes back as null
    // instead of a wrongly typed pointer.
    Vesk::GameSession* session = player ? player->GetSession() : nullptr;
    return session && session->IsKindOf(kGameSessionTypeName) ? static_cast<GameSession*>(session) : nullptr;
}

void CheckUrbanLimit(const PlayerImage& image, const CardDefinition* card, ButtonRef button)
{
    if (!card || image.IsUnderUrbanLimit(card)) return;
    // The kind goes to the text lowered by 2, so kind 5 is sent as 3. The limit fills the second
    // placeholder.
    button->AddDisabledReason(GameText("abdr-urban-limit", card->GetBuildingKind() - 2, image.GetUrbanLimit()));
}

void CheckCivilAction(const PlayerImage& image, ButtonRef button)
{
    if (!image.HasCivilActions(1)) button->AddDisabledReason(GameText("abdr-civil-action"));
}

void CheckCivilActions(const PlayerImage& image, int n, ButtonRef button)
{
    if (!image.HasCivilActions(n)) button->AddDisabledReason(GameText("abdr-civil-actions"));
}

void CheckMilitaryAction(const PlayerImage& image, ButtonRef button)
{
    if (!image.HasMilitaryActions(1)) button->AddDisabledReason(GameText("abdr-military-action"));
}

void CheckMilitaryActions(const PlayerImage& image, int n, ButtonRef button)
{
    if (!image.HasMilitaryActions(n)) button->AddDisabledReason(GameText("abdr-military-actions"));
}

void CheckFreeWorker(const PlayerImage& image, ButtonRef button)
{
    if (!image.HasFreeWorkers()) button->AddDisabledReason(GameText("abdr-free-worker"));
}

void CheckFood(const PlayerImage& image, int cost, ButtonRef button)
{
    if (!image.CanPayFood(cost)) button->AddDisabledReason(GameText("abdr-food", image.GetFoodLack(cost)));
}

void CheckResources(PlayerImage& image, int cost, const CardDefinition* card, ButtonRef button)
{
    // The plain test comes first, so the bonus is tried only after the cost has proved too high
    // without it.
    if (image.CanPayResources(cost, card)) return;
    if (HalstrenMayRescue(image, card)) {
        // With 0 extra resources the cost is tried again at 3. The guard restores 0 on the early
        // return and at the end of this block, so the lack reported below is measured without the
        // bonus.
        ModelTrial<int> bonus(image.extraUnitResources, image.extraUnitResources + kHalstrenBonus);
        if (image.CanPayResources(cost, card)) return;
    }
    button->AddDisabledReason(GameText("abdr-resources", image.GetResourceLack(cost, card)));
}

void CheckFoodAndResources(const PlayerImage& image, int food, int resources, const CardDefinition* card,
                           ButtonRef button)
{
    const bool foodOk = image.CanPayFood(food);
    const bool resourcesOk = image.CanPayResources(resources, card);
    if (!foodOk) button->AddDisabledReason(GameText("abdr-food", image.GetFoodLack(food)));
    if (!resourcesOk) button->AddDisabledReason(GameText("abdr-resources", image.GetResourceLack(resources, card)));
    // The joint test runs only when food and resources each pass alone. If resources are short,
    // the button gets that reason and not the combined one as well.
    if (foodOk && resourcesOk && !image.CanPayFoodAndResources(food, resources, card, false))
        button->AddDisabledReason(GameText("abdr-food+res"));
}

void CheckScience(PlayerImage& image, const CardDefinition* card, bool revolution, ButtonRef button)
{
    // There is no return after this reason, so the science test still runs and the button may end
    // up with both. Without a pact card the name is left empty.
    if (image.IsCooperationPartnerOutOfScience()) {
        const Pact* pact = image.FindPact(CardKey::SCIENTIFIC_COOPERATION);
        const Vesk::String name = pact && pact->card ? pact->card->GetColoredName() : Vesk::String();
        button->AddDisabledReason(GameText("abdr-scientific-deadlock", name));
    }
    if (image.CanPayScience(card, revolution)) return;
    if (HalstrenMayRescue(image, card)) {
        // The same trial as in CheckResources, on the science field. It must end before the lack
        // is worked out, or the player would read a figure that is 3 too generous in its
        // assumptions.
        ModelTrial<int> bonus(image.extraMilitaryScience, image.extraMilitaryScience + kHalstrenBonus);
        if (image.CanPayScience(card, revolution)) return;
    }
    button->AddDisabledReason(GameText("abdr-science", image.GetScienceLack(card, revolution)));
}

void CheckRevolutionActions(const PlayerImage& image, ButtonRef button)
{
    if (image.CanSpendRevolutionActions()) return;
    // The special text needs the leader's name, so a null leader falls through to the general one.
    if (image.IsLeaderDebranilSelmardo() && image.leader)
        button->AddDisabledReason(GameText("abdr-revolution-actions-selmardo", image.leader->GetColoredName()));
    else
        button->AddDisabledReason(GameText("abdr-revolution-actions"));
}

void CheckDoubleTactic(const PlayerImage& image, ButtonRef button)
{
    if (image.tacticPlayed) button->AddDisabledReason(GameText("abdr-double-tactic"));
}

void CheckStageCost(const CardDefinition* card, PlayerImage& image, int cost, ButtonRef button)
{
    if (card && card->GetId() == CardIds::RED_CROSS)
        CheckFood(image, cost, button);
    else
        CheckResources(image, cost, card, button);
}

// Scans from the front, so of two matching cards the lower index wins. The result is a position in
// civilHand and holds only while the hand is unchanged.
int FindPlayableActionCard(const PlayerImage& image, int kind, int age)
{
    for (size_t i = 0; i < image.civilHand.size(); ++i) {
        const CivilHandEntry& entry = *image.civilHand[i];
        if (entry.card && entry.card->IsActionKindOfAge(kind, age) && image.IsHandEntryUsable(entry)) return int(i);
    }
    return -1;
}

Vesk::String FormatStageCost(PlayerImage& image, int amount, const CardDefinition* card)
{
    if (card && card->IsRedCross()) return FormatFoodCost(image, amount);
    return FormatResourceCost(image, amount, card);
}

bool IsPlayableFromHand(const PlayerImage& image, const CardDefinition* card) { return image.IsUsableInHand(card); }

bool HasCardsDelay(const GameSession* session) { return session && session->HasOption("cardsDelay"); }

void CheckCardsDelay(const PlayerImage& image, const CardDefinition* card, ButtonRef button)
{
    // A player without a session counts as having no delay, so the button is left as it is.
    if (HasCardsDelay(SessionOf(image.player)) && !IsPlayableFromHand(image, card)) button->SetDisabled();
}

}  // namespace Zov
