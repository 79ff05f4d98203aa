// Decision menus: which action card pays for a build or a wonder stage, how
// many stages to build, and the session's follow-up questions. Action cards
// are offered one per age, from age III down.
#include <algorithm>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/turn/DecisionMenus.h"
#include "game/session/session/GameSession.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/TableModel.h"
#include "game/session/trace/LogMarkup.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"

namespace Zov {

namespace {

// Both bounds are included in the loops, so a search for one kind of action card makes four passes
// and finds at most four cards.
constexpr int kOldestAge = 0;
constexpr int kNewestAge = 3;

// Turns a hand index into its card. Any index outside the hand gives null, and the menus rely on
// this by passing -1 for "no action card", which the cost functions then receive as a null action.
const CardDefinition* HandCard(const PlayerImage& image, int at)
{
    return at >= 0 && at < int(image.civilHand.size()) ? image.civilHand[size_t(at)]->card : nullptr;
}

}  // namespace

// Collects the playable action cards first, then adds a button for each, one for building without
// any, and those using the leader's discount. A null result means there is no choice to put to the
// player: no action card was found and the leader's discount does not apply, or the card is
// neither urban nor production.
Vesk::RefPtr<ActionMenu> CreateBuildDecisionMenu(Player* player, const CardDefinition* card)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image || !card) return nullptr;
    // The tests run in order and the later one wins, so a card that was both urban and production
    // would look for ActionRichLand. A kind still at -1 means no action card suits this building.
    int kind = -1;
    if (card->IsUrbanTech()) kind = ActionUrbanGrowth;
    if (card->IsProductionTech()) kind = ActionRichLand;
    if (kind < 0) return nullptr;
    std::vector<int> found;
    for (int age = kNewestAge; age >= kOldestAge; --age)
        if (int at = FindPlayableActionCard(*image, kind, age); at >= 0) found.push_back(at);
    const bool pretolin = image->CanUseLeaderLabDiscount(card);
    if (found.empty() && !pretolin) return nullptr;

    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    const Vesk::String leader = image->leader ? image->leader->GetColoredName() : "";
    // Becomes true once a button joining the leader to an action card has been added. The label of
    // the plain button depends on it, so that button has to come after the loop.
    bool pretolinVariant = false;
    auto costText = [&](int cost) {
        return FormatCivilActionCost(*image, 1) + kMenuSpacer + FormatResourceCost(*image, cost, card) + kMenuSpacer +
               FormatYellowTokenIcon(*image);
    };
    for (int at : found) {
        // Not null here: FindPlayableActionCard returns only entries that have a card, and the
        // hand is not changed in between. The label below dereferences it without a test.
        const CardDefinition* action = HandCard(*image, at);
        // The cost is worked out once with this action card and used for both the text and the
        // check, so the price shown is the price tested.
        const int cost = image->GetBuildCostWith(card, action);
        Vesk::RefPtr<ActionButton> use = menu->AddButton(
            "build", costText(cost), GameText("ab-decision-action-discount-build-use", action->GetColoredName()), false);
        use->card = card;
        use->civilHandIndex = at;
        CheckFreeWorker(*image, use);
        CheckResources(*image, cost, card, use);
        CheckCivilAction(*image, use);
        // The |= on a bool does not short-circuit, so the call is made and its button added for
        // each card found, even when the flag is already true. Rewriting it with || would drop the
        // later buttons.
        pretolinVariant |= menu->AddPretolinBuildButton(
            *image, card, at,
            GameText("ab-build-pretolin-with-action", card->GetAccusativeName(), leader, action->GetColoredName()));
    }
    // A null action gives the price without any action card.
    const int plainCost = image->GetBuildCostWith(card, nullptr);
    Vesk::RefPtr<ActionButton> plain = menu->AddButton(
        "build", costText(plainCost),
        GameText(pretolinVariant ? "ab-decision-action-discount-build-ignore-prelu"
                                 : "ab-decision-action-discount-build-ignore"),
        false);
    plain->card = card;
    CheckResources(*image, plainCost, card, plain);
    CheckCivilAction(*image, plain);
    // The index -1 makes this the leader's discount alone, with no action card spent. Nothing is
    // added when the discount does not apply, so no test is needed here.
    menu->AddPretolinBuildButton(*image, card, -1, GameText("ab-decision-action-discount-build-use-prelu", leader));
    menu->AddCancelButton();
    menu->SetDescription(GameText("desc-decision-what-build", card->GetAccusativeName()));
    return menu;
}

// Offers one stage with an action card, then one button for each number of stages that can be
// built without one. The result is null without an unfinished wonder, or when one stage without a
// card is the sole possibility.
Vesk::RefPtr<ActionMenu> CreateWonderDecisionMenu(Player* player)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    const CardDefinition* wonder = image ? image->unfinishedWonder : nullptr;
    if (!wonder) return nullptr;
    std::vector<int> found;
    // For a Red Cross wonder the search is skipped, so found stays empty and the menu depends on
    // the number of stages alone.
    if (!wonder->IsRedCross())
        for (int age = kNewestAge; age >= kOldestAge; --age)
            if (int at = FindPlayableActionCard(*image, ActionEngineeringGenius, age); at >= 0) found.push_back(at);
    const int left = wonder->GetWonderStageCount() - image->wonderStagesBuilt;
    const int perAction = image->GetStagesPerAction();
    // The stages offered are capped by what is left. With 4 stages, 1 built and 2 per action, left
    // is 3 and n is 2; with 3 built, left is 1 and so is n.
    const int n = std::min(perAction, left);
    if (found.empty() && n <= 1) return nullptr;

    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    // This title names the SpecialConstruction card, or an empty string when that slot holds none.
    // With n at 1 the title instead depends on whether the one stage finishes the wonder.
    if (n > 1) {
        const CardDefinition* building = image->specialTechs[SpecialConstruction];
        menu->SetDescription(
            GameText("desc-decision-what-wonder-tech", perAction, building ? building->GetColoredName() : ""));
    } else {
        menu->SetDescription(GameText(left == 1 ? "desc-decision-what-wonder-finish" : "desc-decision-what-wonder"));
    }
    for (int at : found) {
        const CardDefinition* action = HandCard(*image, at);
        const int cost = image->GetWonderStagesCostWith(1, action);
        Vesk::RefPtr<ActionButton> use =
            menu->AddButton("wonder", FormatStageCost(*image, cost, wonder),
                            GameText(n == 1 ? "ab-decision-action-wonder-use" : "ab-decision-action-wonder-1-use",
                                     action->GetColoredName()),
                            false);
        // An action card is priced for a single stage, so its button asks for exactly one,
        // whatever n is.
        use->option = 1;
        use->civilHandIndex = at;
        CheckCivilAction(*image, use);
        CheckStageCost(wonder, *image, cost, use);
    }
    // The lower bound of 1 keeps the button for one stage without an action card in the menu even
    // if n came out below 1.
    for (int k = 1; k <= std::max(n, 1); ++k) {
        const int cost = image->GetWonderStagesCost(k);
        Vesk::String label;
        // Only the one-stage button competes with the action cards, so it alone gets an "ignore"
        // label, and only when such cards exist. Otherwise the number is named, with a finishing
        // text when it takes the last stages: left 2 and n 2 gives that text for k = 2.
        if (k == 1 && !found.empty())
            label = GameText(n == 1 ? "ab-decision-action-wonder-ignore" : "ab-decision-action-wonder-1-ignore");
        else
            label = GameText(k > 1 && k == left ? "ab-decision-wonder-n-finish" : "ab-decision-wonder-n", k);
        Vesk::RefPtr<ActionButton> stages = menu->AddButton("wonder", FormatStageCost(*image, cost, wonder), label, false);
        stages->option = k;
        // Rounds k stages up to whole actions: with 2 per action, k = 1 gives 0 / 2 + 1 = 1 and k
        // = 2 gives 1 / 2 + 1 = 1. As k does not pass perAction in this loop, the answer is one
        // action. The inner max keeps the division from meeting a zero.
        CheckCivilActions(*image, (k - 1) / std::max(1, perAction) + 1, stages);
        CheckStageCost(wonder, *image, cost, stages);
    }
    menu->AddCancelButton();
    return menu;
}

// Offers the liner, each FRUGALITY card and a plain increase. The menu appears when there is a
// card to play or the liner can be used; with neither, the result is null.
Vesk::RefPtr<ActionMenu> CreatePopulationDecisionMenu(Player* player)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image) return nullptr;
    // FRUGALITY is offered from the oldest age up.
    std::vector<int> found;
    for (int age = kOldestAge; age <= kNewestAge; ++age)
        if (int at = FindPlayableActionCard(*image, ActionFrugality, age); at >= 0) found.push_back(at);
    if (found.empty() && !image->CanUseOceanLiner()) return nullptr;

    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    const int cost = image->GetPopulationCost();
    const CardDefinition* liner = nullptr;
    // Either id of the liner counts, and null entries are skipped. Should both be present, the
    // later one is kept, though below the pointer matters just as a sign that the player owns the
    // ship.
    for (const CardDefinition* wonder : image->completedWonders)
        if (wonder && (wonder->GetId() == CardIds::OCEAN_LINER_SERVICE || wonder->GetId() == CardIds::OCEAN_LINER_SERVICE_2))
            liner = wonder;
    Vesk::String costText = FormatFoodCost(*image, cost);
    // The civil action is shown under the same condition as it is tested in the checks lambda
    // below. Change both together, or the text and the reasons will disagree.
    if (liner) costText = FormatCivilActionCost(*image, 1) + kMenuSpacer + costText;
    auto checks = [&](const Vesk::RefPtr<ActionButton>& button) {
        CheckFood(*image, cost, button);
        if (liner) CheckCivilAction(*image, button);
    };
    if (liner) {
        // The card's own name, whichever side of it the player owns.
        Vesk::RefPtr<ActionButton> ship =
            menu->AddButton("liner", "", GameText("ab-wonder-liner", CivilName(CardIds::OCEAN_LINER_SERVICE)), false);
        // A used liner can still reach this point, because one FRUGALITY card is enough to open
        // the menu. The button is then added with its reason rather than left out.
        if (!image->CanUseOceanLiner()) ship->AddDisabledReason(GameText("abdr-used-liner"));
    }
    for (int at : found) {
        const CardDefinition* frugality = HandCard(*image, at);
        Vesk::RefPtr<ActionButton> use = menu->AddButton(
            "population", costText,
            GameText("ab-decision-action-frugality-use", image->GetActionBonus(frugality), frugality->GetColoredName()),
            false);
        use->civilHandIndex = at;
        checks(use);
    }
    // The button without an action card gets the same cost and checks as the FRUGALITY ones. With
    // a liner its label names the plain increase, without one it speaks of ignoring the card.
    checks(menu->AddButton("population", costText,
                           GameText(liner ? "ab-decision-action-incerase-population" : "ab-decision-action-frugality-ignore"),
                           false));
    menu->AddCancelButton();
    menu->SetDescription(GameText("desc-decision-what-population"));
    return menu;
}

// Handles two questions in turn, and the first that applies is the one asked: paying with a
// military action, then choosing a completed wonder. Null means neither applies, or that there is
// no current leader, whose name both menus need.
Vesk::RefPtr<ActionMenu> CreateLeaderDecisionMenu(Player* player, const CardDefinition* newLeader)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image || !newLeader || !image->leader) return nullptr;
    const Vesk::String leader = image->leader->GetColoredName();
    const Vesk::String actionCost = FormatCivilActionCost(*image, 1);
    // Both menus share this opening: the new leader in the title and, appended below, the reason
    // for asking with the current leader's name.
    auto start = [&](const char* why) {
        Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
        menu->SetDescription(GameText("desc-decision-what-leader", newLeader->GetColoredName()));
        menu->AppendDescription(GameText(why, leader));
        return menu;
    };
    // Gives back the button so that the caller can set the one field in which the answers differ,
    // either flag or secondCard.
    auto play = [&](ActionMenu& menu, const Vesk::String& cost, const Vesk::String& label) {
        Vesk::RefPtr<ActionButton> button = menu.AddButton("play_leader", cost, label, false);
        button->card = newLeader;
        return button;
    };
    // The buttons are not checked: the leader is offered only when it may be played.
    if (image->CanUseMilitaryActionAsCivil() && image->GetCivilActions() > 0 &&
        image->GetCivilActions() < image->GetCivilActionsTotal()) {
        // Reached only when some civil actions are spent and some remain. With a total of 4,
        // having 2 left asks the question; having 0 or all 4 does not.
        Vesk::RefPtr<ActionMenu> menu = start("desc-decision-tolvarek");
        // Both buttons carry the same command and card, so flag alone tells the answers apart:
        // true stands for the military action.
        play(*menu, actionCost, GameText("ab-decision-tolvarek-ignore", leader))->flag = false;
        play(*menu, FormatMilitaryActionCost(*image, 1), GameText("ab-decision-tolvarek-use", leader))->flag = true;
        menu->AddCancelButton();
        return menu;
    }
    if (image->HasLeader(CardKey::SULKIRO) && !image->completedWonders.empty()) {
        Vesk::RefPtr<ActionMenu> menu = start("desc-decision-sulkiro");
        play(*menu, actionCost, GameText("ab-decision-sulkiro-ignore", leader));
        // One button per completed wonder, at the same cost as the plain one. The wonder travels
        // in secondCard, which the plain button leaves untouched.
        for (const CardDefinition* wonder : image->completedWonders)
            play(*menu, actionCost, GameText("ab-decision-sulkiro-use", leader, wonder->GetColoredName()))->secondCard = wonder;
        menu->AddCancelButton();
        return menu;
    }
    return nullptr;
}

namespace {

int CountTerritories(const PlayerImage& image)
{
    int n = 0;
    for (const MilitaryHandEntry& entry : image.militaryHand)
        if (entry.card && entry.card->IsTerritory()) ++n;
    return n;
}

}  // namespace

// Builds the confirmation asked before an event card is played. Three flags gather the outcome:
// described says a title is set, confirm asks for the general button, and peldramoButtons says the
// leader's two choices are already in. They are weighed together at the end, where a card that
// raised none of them gives null.
Vesk::RefPtr<ActionMenu> CreateSureEventDecisionMenu(Player* player, const MilitaryCardDefinition* card,
                                                     int militaryHandIndex)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image || !card) return nullptr;
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    bool described = false;
    bool confirm = false;
    bool peldramoButtons = false;
    const bool territory = card->IsTerritory();
    const bool peldramo = image->HasLeader(CardKey::ZORVENIK_PELDRAMO);
    const Vesk::String leader = image->leader ? image->leader->GetColoredName() : "";
    auto describe = [&](const Vesk::String& text) {
        menu->SetDescription(text);
        described = true;
    };
    // A warning is the note under a description already given, else the description.
    auto warn = [&](const Vesk::String& text) {
        // Reads described as it stands at the time of the call, so the event description has to be
        // settled before any warning. The flag is not set here, which suffices because the
        // branches below issue at most one warning per menu.
        if (described)
            menu->SetNote(text);
        else
            menu->SetDescription(text);
    };

    if (image->HasLeader(CardKey::IRMESTA_OF_TULM)) {
        // With the current events used up there is no next event to name and nothing to warn of.
        GameSession* session = SessionOf(player);
        // Each step tolerates a missing predecessor: without a session, table or top event no
        // description is given. The two branches further down are not tried in that case, since
        // they hang on the leader test.
        TableModel* table = session ? session->GetTable() : nullptr;
        if (CardInstance* top = table ? table->GetEventBoard().GetTopEvent() : nullptr) {
            describe(GameText("desc-decision-irmesta", leader, ColoredName(top)));
            confirm = true;
        }
    } else if (CardInstance* known = player->GetKnownEventTop()) {
        describe(GameText("desc-decision-sure-event", ColoredName(known)));
        // With this leader and a territory, the branch below adds its own pair of buttons, one of
        // them a plain "event". Asking for confirmation too would put a second button with that
        // command in the menu.
        confirm = !(peldramo && territory);
    } else if (CardInstance* foreseen = player->GetRevealedEventTop()) {
        describe(GameText("desc-decision-sure-event-belvamor", ColoredName(foreseen)));
        confirm = !(peldramo && territory);
    }

    auto add = [&](const char* command, const Vesk::String& label) {
        Vesk::RefPtr<ActionButton> button = menu->AddButton(command, "", label, false);
        // The hand index goes along with the card, so the button points at one particular place in
        // the military hand.
        button->SetMilitaryCard(card, militaryHandIndex);
        return button;
    };
    if (peldramo) {
        if (territory) {
            // This becomes the note when an event description was given above, and the title
            // otherwise.
            warn(GameText("desc-decision-peldramo", card->GetColoredName()));
            add("peldramo", GameText("ab-decision-peldramo-use", leader));
            add("event", GameText("ab-decision-peldramo-standard", card->GetAge()));
            peldramoButtons = true;
        }
    } else if (territory && CountTerritories(*image) == 1) {
        // Considered only for a player without this leader who holds exactly one territory card.
        // The unfinished wonder is looked at before the leader card in hand, so when both apply
        // the wonder's warning is the one shown.
        if (image->unfinishedWonder && image->unfinishedWonder->GetId() == CardIds::SUEZ) {
            warn(GameText("desc-decision-presuez", image->unfinishedWonder->GetColoredName()));
            confirm = true;
        } else if (image->HasInHand(CardKey::ZORVENIK_PELDRAMO)) {
            const CardDatabase* cards = GetCardDatabase();
            // The name comes from the card database rather than from the hand. Without a database,
            // or without the card in it, the warning is shown with an empty name.
            const CardDefinition* waiting = cards ? cards->FindCivilCard(CardIds::ZORVENIK_PELDRAMO) : nullptr;
            warn(GameText("desc-decision-prepeldramo", waiting ? waiting->GetColoredName() : Vesk::String()));
            confirm = true;
        }
    }

    // A menu that gets past this line has something to choose besides cancel: a description comes
    // with either confirm or the leader's buttons. An ordinary card with no known event and no
    // warning ends here.
    if (!described && !peldramoButtons && !confirm) return nullptr;
    if (confirm) add("event", GameText("ab-decision-sure-event-confirm", AsTextPlayer(player)));
    menu->AddCancelButton();
    return menu;
}

// Adds the button that uses the leader's discount, alone or together with the action card at the
// given index, and tells whether it did. The callers use that answer to pick the wording of the
// button without the discount.
bool ActionMenu::AddPretolinBuildButton(PlayerImage& image, const CardDefinition* building, int actionHandIndex,
                                        const Vesk::String& label)
{
    if (!image.CanUseLeaderLabDiscount(building)) return false;
    // Stays in force until the method returns, so the price, its text and the checks all see the
    // discount. CheckResources may open a trial of its own inside this one, on another field, and
    // closes it first. The eligibility test above runs before the switch, on the real state.
    ModelTrial<bool> discount(image.buildDiscount, true);
    const int cost = image.GetBuildCostWith(building, HandCard(image, actionHandIndex));
    Vesk::RefPtr<ActionButton> button =
        AddButton("build_pretolin",
                  FormatCivilActionCost(image, 1) + kMenuSpacer + FormatResourceCost(image, cost, building) + kMenuSpacer +
                      FormatYellowTokenIcon(image),
                  label, false);
    button->card = building;
    button->civilHandIndex = actionHandIndex;
    CheckUrbanLimit(image, building, button);
    CheckFreeWorker(image, button);
    CheckCivilAction(image, button);
    CheckResources(image, cost, building, button);
    return true;
}

// The upgrade counterpart of AddPretolinBuildButton. Eligibility and resources are judged on the
// card being upgraded to, not on the one being replaced.
bool ActionMenu::AddPretolinUpgradeButton(PlayerImage& image, const CardDefinition* from, const CardDefinition* to,
                                          int actionHandIndex, const Vesk::String& label)
{
    if (!image.CanUseLeaderLabDiscount(to)) return false;
    ModelTrial<bool> discount(image.buildDiscount, true);
    const int cost = image.GetUpgradeCost(from, to, HandCard(image, actionHandIndex));
    Vesk::RefPtr<ActionButton> button = AddButton(
        "upgrade_pretolin", FormatCivilActionCost(image, 1) + kMenuSpacer + FormatResourceCost(image, cost, to), label, false);
    // The old card goes in card and the new one in secondCard, the same order as in the plain
    // upgrade buttons.
    button->card = from;
    button->secondCard = to;
    button->civilHandIndex = actionHandIndex;
    CheckCivilAction(image, button);
    CheckResources(image, cost, to, button);
    return true;
}

// Works like the build menu, but with a second kind of action card and with the leader's discount
// alone as the first button. The target card decides which kind is searched for, and null again
// means there is nothing to decide.
Vesk::RefPtr<ActionMenu> CreateUpgradeDecisionMenu(Player* player, const CardDefinition* from,
                                                   const CardDefinition* to)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image || !from || !to) return nullptr;
    int kind = -1;
    if (to->IsUrbanTech()) kind = ActionUrbanGrowth;
    if (to->IsProductionTech()) kind = ActionRichLand;
    if (kind < 0) return nullptr;
    std::vector<int> found;
    // Each age is searched for the building's own kind and then for ActionEfficientUpgrade, so up
    // to eight cards may be found. The buttons follow that order: both kinds of age III, then both
    // of age II, and so on.
    for (int age = kNewestAge; age >= kOldestAge; --age)
        for (int k : {kind, int(ActionEfficientUpgrade)})
            if (int at = FindPlayableActionCard(*image, k, age); at >= 0) found.push_back(at);
    const bool pretolin = image->CanUseLeaderLabDiscount(to);
    if (found.empty() && !pretolin) return nullptr;

    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    const Vesk::String leader = image->leader ? image->leader->GetColoredName() : "";
    auto costText = [&](int cost) { return FormatResourceCost(*image, cost, to); };
    // Added before the plain button because the result chooses that button's label. In the build
    // menu the flag comes from the combined buttons instead, here from the discount alone.
    const bool pretolinAlone = menu->AddPretolinUpgradeButton(
        *image, from, to, -1, GameText("ab-decision-action-discount-upgrade-use-prelu", leader));
    const int plainCost = image->GetUpgradeCost(from, to, nullptr);
    Vesk::RefPtr<ActionButton> plain = menu->AddButton(
        "upgrade", costText(plainCost),
        GameText(pretolinAlone ? "ab-decision-action-discount-upgrade-ignore-prelu" : "ab-decision-action-discount-upgrade-ignore"),
        false);
    plain->card = from;
    plain->secondCard = to;
    CheckResources(*image, plainCost, to, plain);
    CheckCivilAction(*image, plain);
    for (int at : found) {
        const CardDefinition* action = HandCard(*image, at);
        const int cost = image->GetUpgradeCost(from, to, action);
        Vesk::RefPtr<ActionButton> use = menu->AddButton(
            "upgrade", costText(cost), GameText("ab-decision-action-discount-upgrade-use", action->GetColoredName()), false);
        use->card = from;
        use->secondCard = to;
        use->civilHandIndex = at;
        CheckResources(*image, cost, to, use);
        CheckCivilAction(*image, use);
        // The return value is dropped, since the plain button already has its label by now.
        menu->AddPretolinUpgradeButton(*image, from, to, at,
                                       GameText("ab-upgrade-pretolin-with-action", from->GetAccusativeName(),
                                                to->GetAgeNumeral(), leader, action->GetColoredName()));
    }
    menu->AddCancelButton();
    // An urban building changing to another kind is described by both names. In other cases the
    // new card is given by its age numeral, as the kind stays the same or the building is not
    // urban.
    const bool different = from->IsUrbanTech() && from->GetBuildingKind() != to->GetBuildingKind();
    menu->SetDescription(different ? GameText("desc-decision-what-upgrade-different", from->GetAccusativeName(),
                                              to->GetAccusativeName())
                                   : GameText("desc-decision-what-upgrade", from->GetAccusativeName(), to->GetAgeNumeral()));
    return menu;
}

// Here handIndex is the place of the action card, not of the technology, and it does not enter the
// price: the science cost is taken from the technology alone, with the discount switched on.
bool ActionMenu::AddPretolinDevelopButton(PlayerImage& image, const CardDefinition* technology, int handIndex,
                                          const Vesk::String& label)
{
    if (!image.CanUseLeaderLabDiscount(technology)) return false;
    ModelTrial<bool> discount(image.buildDiscount, true);
    Vesk::RefPtr<ActionButton> button = AddButton(
        "develop_pretolin", FormatCivilActionCost(image, 1) + kMenuSpacer + FormatScienceCost(image, technology, false),
        label, false);
    button->card = technology;
    button->civilHandIndex = handIndex;
    CheckCivilAction(image, button);
    // The false selects the cost outside a revolution, matching the cost text above. This check
    // may raise the military science for a moment while the discount is still on.
    CheckScience(image, technology, false, button);
    CheckCardsDelay(image, technology, button);
    return true;
}

// Covers two different menus. A government gets up to four ways to be introduced, each with and
// without an action card, and returns early; another technology goes on to the simpler list after
// that block.
Vesk::RefPtr<ActionMenu> CreateDevelopDecisionMenu(Player* player, const CardDefinition* card)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image || !card) return nullptr;
    std::vector<int> found;
    for (int age = kNewestAge; age >= kOldestAge; --age)
        if (int at = FindPlayableActionCard(*image, ActionBreakthrough, age); at >= 0) found.push_back(at);
    const bool government = card->IsGovernment();
    const bool pretolin = image->CanUseLeaderLabDiscount(card);
    const bool woltrim = image->HasLeader(CardKey::PENDRIK_WOLTRIM);
    // A government raises the question by itself only if the revolution's actions can be spent, as
    // otherwise there is a single ordinary way. An action card or either leader ability is enough
    // for any card.
    if (found.empty() && !(government && image->CanSpendRevolutionActions()) && !pretolin && !woltrim) return nullptr;

    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    const Vesk::String name = card->GetColoredName();
    const Vesk::String leader = image->leader ? image->leader->GetColoredName() : "";
    const Vesk::String peacefulCost = FormatCivilActionCost(*image, 1) + kMenuSpacer + FormatScienceCost(*image, card, false);
    const Vesk::String revolutionCost = FormatRevolutionCost(*image) + kMenuSpacer + FormatScienceCost(*image, card, true);
    // The surcharge on the woltrim buttons. It is formatted for no particular card, in line with
    // the null card given to CheckResources for the same payment.
    const Vesk::String oneResource = Vesk::String(kMenuSpacer) + FormatResourceCost(*image, 1, nullptr);
    auto add = [&](const char* command, const Vesk::String& cost, const Vesk::String& label, int at) {
        Vesk::RefPtr<ActionButton> button = menu->AddButton(command, cost, label, false);
        button->card = card;
        button->civilHandIndex = at;
        return button;
    };
    // This helper and actionName are meant for indexes out of found. The name is read without a
    // null test, so -1 must not be passed to it.
    auto bonus = [&](int at) { return image->GetActionBonus(HandCard(*image, at)); };
    auto actionName = [&](int at) { return HandCard(*image, at)->GetColoredName(); };

    if (government) {
        // The second argument chooses between peaceful change and revolution. The results decide
        // the title and which of the groups below are added.
        const bool peaceful = image->CanDevelopTechnology(card, false, false, false);
        const bool revolution = image->CanDevelopTechnology(card, true, false, false);
        // With neither way open the menu has just a fixed message and a cancel button, and the
        // groups below are not reached.
        if (!peaceful && !revolution) {
            menu->SetDescription("Some error - no way how to play this government now!");
            menu->AddCancelButton();
            return menu;
        }
        menu->SetDescription(GameText(peaceful && revolution ? "desc-decision-what-develop-government"
                                      : peaceful ? "desc-decision-what-develop-government-peaceful"
                                                 : "desc-decision-what-develop-government-revolution",
                                      name));
        // The same ways with and without a BREAKTHROUGH, plainly and (woltrim) with the leader.
        auto ways = [&](const char* command, const Vesk::String& cost, const char* alone, const char* use,
                        const char* ignore, bool withLeader) {
            // Without action cards there is nothing to ignore, so one button with the "alone" text
            // is enough. With one BREAKTHROUGH the way gets two buttons, which makes eight in all
            // when both ways and the leader are available.
            if (found.empty()) {
                auto b = add(command, cost, withLeader ? GameText(alone, leader, 4) : GameText(alone), -1);
                // The null card also keeps the Halstren bonus out of this check, because
                // HalstrenMayRescue refuses a missing card.
                if (withLeader) CheckResources(*image, 1, nullptr, b);
                return;
            }
            for (int at : found) {
                // The placeholders differ between the two texts: the leader's version takes an
                // extra number in second place and the leader's name last. Keep the argument order
                // in step with the strings.
                auto b = add(command, cost,
                             withLeader ? GameText(use, bonus(at), 4, actionName(at), leader)
                                        : GameText(use, bonus(at), actionName(at)),
                             at);
                if (withLeader) CheckResources(*image, 1, nullptr, b);
            }
            auto b = add(command, cost, GameText(ignore), -1);
            if (withLeader) CheckResources(*image, 1, nullptr, b);
        };
        if (peaceful)
            ways("develop", peacefulCost, "ab-decision-government-peaceful",
                 "ab-decision-action-breakthrough-peaceful-use", "ab-decision-action-breakthrough-peaceful-ignore", false);
        if (revolution)
            ways("revolution", revolutionCost, "ab-decision-government-revolution",
                 "ab-decision-action-breakthrough-revolution-use", "ab-decision-action-breakthrough-revolution-ignore",
                 false);
        // The leader's variants come after both ordinary ways and use commands of their own, so
        // the choice is carried by the command and not by a flag on the button.
        if (woltrim && peaceful)
            ways("develop-woltrim", peacefulCost + oneResource, "ab-decision-government-peaceful-woltrim",
                 "ab-decision-action-breakthrough-peaceful-use-woltrim",
                 "ab-decision-action-breakthrough-peaceful-ignore-woltrim", true);
        if (woltrim && revolution)
            ways("revolution-woltrim", revolutionCost + oneResource, "ab-decision-government-revolution-woltrim",
                 "ab-decision-action-breakthrough-revolution-use-woltrim",
                 "ab-decision-action-breakthrough-revolution-ignore-woltrim", true);
        menu->AddCancelButton();
        return menu;
    }

    menu->SetDescription(GameText("desc-decision-what-develop", name));
    bool pretolinVariant = false;
    for (int at : found) {
        auto b = add("develop", peacefulCost, GameText("ab-decision-action-breakthrough-use", bonus(at), actionName(at)), at);
        CheckCivilAction(*image, b);
        CheckScience(*image, card, false, b);
        // As in the build menu, |= makes the call for each card and remembers whether any button
        // was added. The plain button reads the flag right after the loop.
        if (pretolin)
            pretolinVariant |= menu->AddPretolinDevelopButton(
                *image, card, at, GameText("ab-decision-action-breakthrough-use-prelu", leader, actionName(at)));
    }
    auto plain = add("develop", peacefulCost,
                     GameText(pretolinVariant ? "ab-decision-action-breakthrough-ignore-prelu"
                                              : "ab-decision-action-breakthrough-ignore"),
                     -1);
    CheckCivilAction(*image, plain);
    CheckScience(*image, card, false, plain);
    // Index -1 offers the leader's discount with no BREAKTHROUGH spent.
    if (pretolin) menu->AddPretolinDevelopButton(*image, card, -1, GameText("ab-develop-pretolin", leader));
    if (woltrim) {
        for (int at : found) {
            auto b = add("develop-woltrim", peacefulCost + oneResource,
                         GameText("ab-decision-action-breakthrough-use-woltrim", bonus(at), 4, actionName(at), leader),
                         at);
            CheckResources(*image, 1, nullptr, b);
        }
        // Closes the woltrim group with the button that spends no action card. Its label names the
        // ability in full when there was no card to choose, and speaks of ignoring the card
        // otherwise.
        auto b = add("develop-woltrim", peacefulCost + oneResource,
                     found.empty() ? GameText("ab-develop-woltrim", leader, 4)
                                   : GameText("ab-decision-action-breakthrough-ignore-woltrim"),
                     -1);
        CheckResources(*image, 1, nullptr, b);
    }
    menu->AddCancelButton();
    return menu;
}

// Turns a question from the session into a menu. The Halstren kind gets its own branch and any
// other kind is treated as the trade routes question. The title and text arrive as string table
// keys, not as finished sentences.
Vesk::RefPtr<ActionMenu> CreateFollowUpDecisionMenu(const DecisionMenu& question)
{
    Player* player = question.player;
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image) return nullptr;
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    const Vesk::String leader = image->leader ? image->leader->GetColoredName() : "";
    if (question.kind == DecisionMenu::Halstren) {
        // The title names the action's card as the build, upgrade and develop menus do.
        const CardDefinition* card = question.card;
        // A missing card is dealt with first, so the branches below may use it freely. An upgrade
        // title without its old card falls to the last branch and is filled with the new card's
        // coloured name.
        if (!card)
            menu->SetDescription(GameText(question.title.CStr()));
        else if (question.title == "desc-decision-what-build")
            menu->SetDescription(GameText(question.title.CStr(), card->GetAccusativeName()));
        else if (question.title == "desc-decision-what-upgrade" && question.from)
            menu->SetDescription(GameText(question.title.CStr(), question.from->GetAccusativeName(), card->GetAgeNumeral()));
        else
            menu->SetDescription(GameText(question.title.CStr(), card->GetColoredName()));
        menu->AppendDescription(GameText(question.text.CStr(), leader));
        // The answer is carried in option: 0 takes the bonus and -1 goes on without it.
        menu->AddButton("halstren-dec", "", GameText("ab-decision-halstren-military"), false)->option = 0;
        // Without the bonus the action cannot be paid: no way round it.
        if (!question.needed)
            menu->AddButton("halstren-dec", "", GameText("ab-decision-halstren-none", leader), false)->option = -1;
    } else {
        // The agreement serves for its name alone. If it is not found, the text is filled with an
        // empty string and the question is still asked.
        const Pact* pact = image->FindPact(CardKey::TRADE_ROUTES_AGREEMENT);
        menu->SetDescription(GameText(question.text.CStr(), pact && pact->card ? pact->card->GetColoredName() : ""));
        // Each answer names what the action then costs.
        Vesk::String use, ignore;
        // The formatter writes into its first argument. Both prices are prepared up front, though
        // the second is shown only when declining is possible.
        image->FormatFoodAndResourceCost(use, question.useFood, question.useResources, false);
        image->FormatFoodAndResourceCost(ignore, question.ignoreFood, question.ignoreResources, false);
        menu->AddButton("trade_routes", "", GameText("ab-decision-trade-routes-use", use), false)->flag = true;
        // When the agreement is needed for the payment, declining is not offered and the menu
        // comes down to using it or cancelling.
        if (!question.needed)
            menu->AddButton("trade_routes", "", GameText("ab-decision-trade-routes-ignore", ignore), false)->flag = false;
    }
    menu->AddCancelButton();
    return menu;
}

}  // namespace Zov
