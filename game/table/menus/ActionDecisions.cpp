// Decision menus: which action card pays for a build or a wonder stage, how
// many stages to build, and the session's follow-up questions. Action cards
// are offered one per age, from age III down.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/turn/DecisionMenus.h"
#include "game/session/trace/LogMarkup.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"

namespace Zov {

namespace {

constexpr const char* kSpacer = "<img src='GameScene/empty.png' height='f' />";
constexpr int kOldestAge = 0;
constexpr int kNewestAge = 3;

const CardDefinition* HandCard(const PlayerImage& image, int at)
{
    return at >= 0 && at < int(image.civilHand.size()) ? image.civilHand[size_t(at)]->card : nullptr;
}

Vesk::String NameWithAge(const CardDefinition* card)
{
    return card->GetAccusativeName() + " " + card->GetAgeNumeral();
}

}  // namespace

Vesk::RefPtr<ActionMenu> CreateBuildDecisionMenu(Player* player, const CardDefinition* card)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image || !card) return nullptr;
    int kind = -1;
    if (card->IsUrbanTech()) kind = ActionUrbanGrowth;
    if (card->IsProductionTech()) kind = ActionRichLand;
    if (kind < 0) return nullptr;
    std::vector<int> found;
    for (int age = kNewestAge; age >= kOldestAge; --age)
        if (int at = FindPlayableActionCard(*image, kind, age); at >= 0) found.push_back(at);
    if (found.empty()) return nullptr;

    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    auto costText = [&](int cost) {
        return FormatCivilActionCost(*image, 1) + kSpacer + FormatResourceCost(*image, cost, card) + kSpacer +
               FormatYellowTokenIcon(*image);
    };
    for (int at : found) {
        const CardDefinition* action = HandCard(*image, at);
        const int cost = image->GetBuildCostWith(card, action);
        Vesk::RefPtr<ActionButton> use = menu->AddButton(
            "build", costText(cost), GameText("ab-decision-action-discount-build-use", action->GetColoredName()), false);
        use->card = card;
        use->civilHandIndex = at;
        CheckFreeWorker(*image, use);
        CheckResources(*image, cost, card, use);
        CheckCivilAction(*image, use);
    }
    const int plainCost = image->GetBuildCostWith(card, nullptr);
    Vesk::RefPtr<ActionButton> plain =
        menu->AddButton("build", costText(plainCost), GameText("ab-decision-action-discount-build-ignore"), false);
    plain->card = card;
    CheckResources(*image, plainCost, card, plain);
    CheckCivilAction(*image, plain);
    menu->AddCancelButton();
    menu->SetDescription(GameText("desc-decision-what-build", NameWithAge(card)));
    return menu;
}

Vesk::RefPtr<ActionMenu> CreateWonderDecisionMenu(Player* player)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    const CardDefinition* wonder = image ? image->unfinishedWonder : nullptr;
    if (!wonder) return nullptr;
    std::vector<int> found;
    if (!wonder->IsRedCross())
        for (int age = kNewestAge; age >= kOldestAge; --age)
            if (int at = FindPlayableActionCard(*image, ActionEngineeringGenius, age); at >= 0) found.push_back(at);
    const int left = wonder->GetWonderStageCount() - image->wonderStagesBuilt;
    const int perAction = image->GetStagesPerAction();
    const int n = std::min(perAction, left);
    if (found.empty() && n <= 1) return nullptr;

    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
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
        use->option = 1;
        use->civilHandIndex = at;
        CheckStageCost(wonder, *image, cost, use);
    }
    for (int k = 1; k <= std::max(n, 1); ++k) {
        const int cost = image->GetWonderStagesCost(k);
        Vesk::String label;
        if (k == 1 && !found.empty())
            label = GameText(n == 1 ? "ab-decision-action-wonder-ignore" : "ab-decision-action-wonder-1-ignore");
        else
            label = GameText(k > 1 && k == left ? "ab-decision-wonder-n-finish" : "ab-decision-wonder-n", k);
        Vesk::RefPtr<ActionButton> stages = menu->AddButton("wonder", FormatStageCost(*image, cost, wonder), label, false);
        stages->option = k;
        CheckStageCost(wonder, *image, cost, stages);
    }
    menu->AddCancelButton();
    return menu;
}

Vesk::RefPtr<ActionMenu> CreateFollowUpDecisionMenu(const DecisionMenu& question)
{
    Player* player = question.player;
    PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image) return nullptr;
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    const Vesk::String leader = image->leader ? image->leader->GetColoredName() : "";
    if (question.kind == DecisionMenu::Halstren) {
        menu->SetDescription(GameText(question.title.CStr()));
        menu->AppendDescription(GameText(question.text.CStr(), leader));
        menu->AddButton("halstren-dec", "", GameText("ab-decision-halstren-military"), false)->option = 0;
        // Without the bonus the action cannot be paid: no way round it.
        if (!question.needed)
            menu->AddButton("halstren-dec", "", GameText("ab-decision-halstren-none", leader), false)->option = -1;
    } else {
        const Pact* pact = image->FindPact(CardIds::TRADE_ROUTES_AGREEMENT);
        menu->SetDescription(GameText(question.text.CStr(), pact && pact->card ? pact->card->GetColoredName() : ""));
        menu->AddButton("trade_routes", "", GameText("ab-decision-trade-routes-use"), false)->flag = true;
        if (!question.needed)
            menu->AddButton("trade_routes", "", GameText("ab-decision-trade-routes-ignore"), false)->flag = false;
    }
    menu->AddCancelButton();
    return menu;
}

}  // namespace Zov
