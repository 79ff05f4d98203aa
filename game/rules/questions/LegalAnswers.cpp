// The legal answers of the first pending question. Answers are chosen by
// their position in the list, so the order built here is part of every saved
// game: never reorder a case.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/questions/PendingQuestions.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/questions/PendingQuestionsInternal.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;
using namespace question_detail;

namespace {

// The three values below are lowest rule versions. Each guards a change to the content or order of
// an answer list, so that positions stored under older rules still select the same answer.
constexpr int kRulesForayShortage = 245;
constexpr int kRulesCivilLifeGridOrder = 258;
constexpr int kRulesDravokSkipsChosen = 272;

// The sign depends on the question: gains and the amounts of a plunder are positive, RAIDERS
// losses are negative, and the payments of a negotiation are positive again. Code reading an
// answer has to know which question it came from.
AnswerOption Amounts(int food, int resources, bool available, const Vesk::String& label)
{
    return AnswerOption(food, resources, available, label);
}

AnswerOption YesNo(bool affirmative, bool available, const Vesk::String& label)
{
    return AnswerOption(affirmative, available, label);
}

// An answer that can be chosen and carries no card, amount or label. It serves as a refusal or as
// the sole entry when there is nothing to pick.
AnswerOption Nothing() { return AnswerOption(false, true, Vesk::String("")); }

}  // namespace

// Lists the cards on the given board that have at least one worker, by age first and by area
// within an age. The answers go to this image even when the board belongs to another player, as in
// a raid. The flags choose the groups of areas, and highestAge is inclusive: 1 admits ages 0 and
// 1.
void PlayerImage::AddBuildingAnswers(const PlayerImage& board, bool units, bool farmsAndMines, bool urban,
                                     int highestAge)
{
    const size_t before = answers.size();
    for (int age = 0; age < kAgeCount && age <= highestAge; ++age) {
        for (int area = 0; area < kAreaCount; ++area) {
            const TechSlot& slot = board.Slot(area, age);
            if (!slot.inPlay || !slot.card || slot.count < 1) continue;
            if (IsUnitArea(area) && !units) continue;
            if ((area == Area::Farm || area == Area::Mine) && !farmsAndMines) continue;
            if (IsUrbanArea(area) && !urban) continue;
            AddAnswer(AnswerOption(slot.card, Vesk::String(""), true));
        }
    }
    // Compares with the count at entry rather than testing for an empty list, so answers added
    // earlier do not suppress the empty one.
    if (answers.size() == before) AddAnswer(Nothing());
}

// Offers one building at a discount of one resource. Slots that can't be built on, and military
// units, add no answer at all, while a building that is merely too dear, over the urban limit or
// without a free worker is listed as unavailable and keeps its position.
void PlayerImage::AddBuildAnswer(int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= kSlotCount) return;
    const TechSlot& slot = techSlots[slotIndex];
    if (!slot.inPlay || !slot.card || !slot.card->IsBuildableTech() || slot.card->IsMilitaryUnitTech()) return;
    const int cost = GetBuildCost(slot.card) - 1;
    AnswerOption answer(AnswerOption::Build, resources >= cost && IsUnderUrbanLimit(slot.card) && freeWorkers > 0,
                        slot.card);
    // Stored as a negative amount because it is spent. A building that normally costs 3 has a cost
    // of 2 here and an answer of -2. The science and food costs of AddCivilLifeAnswers follow the
    // same rule.
    answer.resources = -cost;
    AddAnswer(answer);
}

namespace {

// The answers of DEVELOPMENT_OF_CIVIL_LIFE: one action at a discount of one.
void AddCivilLifeAnswers(PlayerImage& image)
{
    // The discount of one is taken off before the check, so 2 food are enough for a population
    // cost of 3.
    const int populationCost = image.GetPopulationCost() - 1;
    AnswerOption raise(AnswerOption::RaisePopulation, image.food >= populationCost, nullptr);
    raise.food = -populationCost;
    image.AddAnswer(raise);

    for (const CivilHandEntryRef& entry : image.civilHand) {
        const CardDefinition* card = entry ? entry->card : nullptr;
        if (!card || !card->IsTechnology()) continue;
        const int cost = image.GetScienceCost(card, false) - 1;
        AnswerOption develop(AnswerOption::Develop, image.science >= cost, card);
        develop.science = -cost;
        image.AddAnswer(develop);
        // A revolution needs all civil actions unspent. For the leader tested here it is enough
        // that no military action has been used. The check decides whether the answer exists at
        // all, whereas too little science just makes it unavailable.
        const bool revolutionOpen = image.GetCivilActions() == image.GetCivilActionsTotal() ||
                                    (image.IsLeaderDebranilSelmardo() && image.usedMilitaryActions == 0);
        // A government gives up to two answers in a row, the peaceful one and then the revolution.
        // Each has its own cost, since the flag passed to GetScienceCost differs.
        if (card->IsGovernment() && revolutionOpen) {
            const int revolutionCost = image.GetScienceCost(card, true) - 1;
            AnswerOption revolution(AnswerOption::DevelopRevolution, image.science >= revolutionCost, card);
            revolution.science = -revolutionCost;
            image.AddAnswer(revolution);
        }
    }

    // Older rules list the buildings by age and then by area, newer ones by plain slot number. The
    // same buildings are offered either way, but at other positions, so both loops have to stay.
    if (Rules() < kRulesCivilLifeGridOrder) {
        for (int age = 0; age < kAgeCount; ++age) {
            for (int area = 0; area < kAreaCount; ++area) image.AddBuildAnswer(SlotIndex(area, age));
        }
    } else {
        for (int slot = 0; slot < kSlotCount; ++slot) image.AddBuildAnswer(slot);
    }
    // The last answer has no card and no cost and is open to everyone, so the list has a legal
    // choice even when nothing can be paid for.
    image.AddAnswer(AnswerOption(AnswerOption::Answer, true, nullptr));
}

// Two steps: the first picks the card a worker is taken from, or nothing, and the second picks the
// card the worker goes to. The second depends on the first answer stored in question.chosen and
// lists nothing if that holds no card.
void AddFreedomOfMovementAnswers(PlayerImage& image, const UnresolvedAction& question, bool withTexts)
{
    if (question.step == 0) {
        for (int i = 0; i < kSlotCount; ++i) {
            const TechSlot& slot = image.techSlots[i];
            if (!slot.inPlay || !slot.card || slot.count < 1) continue;
            image.AddAnswer(AnswerOption(slot.card, Label(withTexts, "ab-fom-option-take",
                                                        GameTextArgs().S(slot.card->GetColoredName())),
                                       true));
        }
        image.AddAnswer(Nothing());
        return;
    }
    const CardDefinition* source = question.chosen.empty() ? nullptr : question.chosen[0].card;
    if (!source) return;
    const int sourceCost = image.GetBuildCost(source);
    for (int i = 0; i < kSlotCount; ++i) {
        const TechSlot& slot = image.techSlots[i];
        const CardDefinition* card = slot.card;
        if (!slot.inPlay || !card || card == source || !card->IsBuildableTech()) continue;
        // At the urban limit a move is still open between buildings of the same kind, because the
        // worker taken away frees the place the new one needs.
        if (!image.IsUnderUrbanLimit(card) && card->GetBuildingKind() != source->GetBuildingKind()) continue;
        // Only the difference in cost is paid, with no refund. Moving from a building of cost 3 to
        // one of cost 5 costs 2; moving from 5 to 3 costs 0.
        const int d = std::max(0, image.GetBuildCost(card) - sourceCost);
        const bool payable = image.CanPayResources(d, card);
        Vesk::String label("");
        if (withTexts) {
            label = CostMarkup(d, CostResources, payable) + Vesk::String(": ") +
                    FormatGameText("ab-fom-option-place", GameTextArgs().S(card->GetColoredName()));
        }
        AnswerOption answer(card, label, payable);
        // A positive amount here, although it is a cost, unlike the negative amounts in
        // AddBuildAnswer.
        answer.resources = d;
        image.AddAnswer(answer);
    }
}

// Three ways for one party to pay the other, in food, resources or science, using the card's first
// three effects as amounts. What is available depends on the payer's stock, whoever is answering;
// the answering player just decides the wording. Without a payer image the stocks count as zero.
void AddNegotiationAnswers(PlayerImage& image, const MilitaryCardDefinition* card, bool withTexts)
{
    Player* payer = nullptr;
    Player* receiver = nullptr;
    FindNegotiationParties(&payer, &receiver);
    const PlayerImage* payerImage = payer ? Env().GetImageOf(payer) : nullptr;
    const int a = card->GetGenericEffect(0);
    const int b = card->GetGenericEffect(1);
    const int c = card->GetGenericEffect(2);
    const int payerFood = payerImage ? payerImage->food : 0;
    const int payerResources = payerImage ? payerImage->resources : 0;
    const int payerScience = payerImage ? payerImage->science : 0;

    Vesk::String food(""), res(""), sci("");
    if (withTexts) {
        if (image.player == payer) {
            food = FormatGameText("ab-pay-food", GameTextArgs().N(a));
            res = FormatGameText("ab-pay-res", GameTextArgs().N(b));
            sci = FormatGameText("ab-pay-sci", GameTextArgs().N(c));
        } else if (image.player == receiver) {
            food = FormatGameText("ab-p-pays-you-food", GameTextArgs().P(payer).N(a));
            res = FormatGameText("ab-p-pays-you-res", GameTextArgs().P(payer).N(b));
            sci = FormatGameText("ab-p-pays-you-sci", GameTextArgs().P(payer).N(c));
        } else {
            food = FormatGameText("log-p-pays-food", GameTextArgs().P(payer).P(receiver).N(a));
            res = FormatGameText("log-p-pays-res", GameTextArgs().P(payer).P(receiver).N(b));
            sci = FormatGameText("log-p-pays-sci", GameTextArgs().P(payer).P(receiver).N(c));
        }
    }
    image.AddAnswer(Amounts(a, 0, payerFood >= a, food));
    image.AddAnswer(Amounts(0, b, payerResources >= b, res));
    // There is no amount constructor for science, so it is an affirmative answer with the science
    // field set afterwards.
    AnswerOption science = YesNo(true, payerScience >= c, sci);
    science.science = c;
    image.AddAnswer(science);
}

// Lists the cards returned by GetMilitaryDeckTop(0, 3), with a refusal last. A card whose effect
// could not be carried out is shown as unavailable rather than left out, so the player sees it and
// the positions stay put.
void AddPlanningAnswers(PlayerImage& image)
{
    for (const MilitaryCardDefinition* card : GetQuestionServices().GetMilitaryDeckTop(0, 3)) {
        bool available = true;
        // Each group of cards needs something different: a free worker, a token in the yellow bank
        // or one in the blue bank. Only a stock of exactly zero blocks a card.
        if ((IdIs(card, CardKey::DEVELOPMENT_OF_WARFARE) || IdIs(card, CardKey::DEVELOPMENT_OF_RELIGION)) &&
            image.freeWorkers == 0) {
            available = false;
        } else if (IdIs(card, CardKey::DEVELOPMENT_OF_SETTLEMENT) && image.yellowBank == 0) {
            available = false;
        } else if ((IdIs(card, CardKey::DEVELOPMENT_OF_CRAFTS) || IdIs(card, CardKey::DEVELOPMENT_OF_AGRICULTURE) ||
                    IdIs(card, CardKey::DEVELOPMENT_OF_MARKETS)) &&
                   image.blueBank == 0) {
            available = false;
        }
        image.AddAnswer(AnswerOption(card, Vesk::String(""), available));
    }
    image.AddAnswer(Nothing());
}

// Builds the answers for an event question by the id of its card. Without a card, or with a card
// that has no branch, the list stays empty. The other board is needed for TERRORISM alone.
void AddEventAnswers(PlayerImage& image, const UnresolvedAction& question, PlayerImage* other, bool withTexts)
{
    const MilitaryCardDefinition* card = question.card;
    if (!card) return;

    if (IdIs(card, CardKey::DEVELOPMENT_OF_MARKETS)) {
        image.AddAnswer(Amounts(0, 2, true, Label(withTexts, "ab-event-gain-res", GameTextArgs().N(2))));
        image.AddAnswer(Amounts(2, 0, true, Label(withTexts, "ab-event-gain-food", GameTextArgs().N(2))));
    } else if (IdIs(card, CardKey::DEVELOPMENT_OF_RELIGION)) {
        const GameTextArgs args = GameTextArgs().S(Accusative(SlotCard(image, Area::Temple, 0)));
        // The urban limit is tested before the free workers, so the label names the limit when
        // both stand in the way. The three cases yield the same number of answers and differ just
        // in label and availability.
        if (!image.IsUnderUrbanLimitForArea(Area::Temple)) {
            image.AddAnswer(YesNo(true, false, Label(withTexts, "ab-event-dev-temple-urban-limit", args)));
        } else if (image.freeWorkers == 0) {
            image.AddAnswer(YesNo(true, false, Label(withTexts, "ab-event-dev-temple-no-free", args)));
        } else {
            image.AddAnswer(YesNo(true, true, Label(withTexts, "ab-event-dev-temple-build", args)));
        }
        image.AddAnswer(Nothing());
    } else if (IdIs(card, CardKey::DEVELOPMENT_OF_WARFARE)) {
        const GameTextArgs args = GameTextArgs().S(Accusative(SlotCard(image, Area::Infantry, 0)));
        if (image.freeWorkers > 0) {
            image.AddAnswer(YesNo(true, true, Label(withTexts, "ab-event-dev-warriors-build", args)));
        } else {
            image.AddAnswer(YesNo(true, false, Label(withTexts, "ab-event-dev-warriors-no-free", args)));
        }
        image.AddAnswer(Nothing());
    } else if (IdIs(card, CardKey::RAIDERS)) {
        // A player owning fewer than two goods in all loses what there is, so a single forced
        // answer is listed. With 1 food and 0 resources it is a loss of 1 food; with neither it is
        // a loss of nothing.
        if (image.food + image.resources < 2) {
            if (image.food == 1) {
                image.AddAnswer(Amounts(-1, 0, true, Label(withTexts, "ab-event-lose-food", GameTextArgs().N(1))));
            } else if (image.resources == 1) {
                image.AddAnswer(Amounts(0, -1, true, Label(withTexts, "ab-event-lose-res", GameTextArgs().N(1))));
            } else {
                image.AddAnswer(YesNo(false, true, Label(withTexts, "ab-event-lose-nothing", GameTextArgs())));
            }
        } else {
            // With at least two goods in all, one of these three can be paid: 3 food and 0
            // resources leave the first, 1 and 1 leave the middle one.
            image.AddAnswer(
                Amounts(-2, 0, image.food >= 2, Label(withTexts, "ab-event-lose-food", GameTextArgs().N(2))));
            image.AddAnswer(Amounts(-1, -1, image.food >= 1 && image.resources >= 1,
                                  Label(withTexts, "ab-event-lose-res+food", GameTextArgs().N(1).N(1))));
            image.AddAnswer(
                Amounts(0, -2, image.resources >= 2, Label(withTexts, "ab-event-lose-res", GameTextArgs().N(2))));
        }
    } else if (IdIs(card, CardKey::FORAY)) {
        if (Rules() >= kRulesForayShortage) {
            // Pairs of food and resources that add up to 3. If even one of them can't be stored in
            // full, the whole list is replaced by the shortage answers; the four plain answers
            // appear when all of them fit.
            static const int kSplits[4][2] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}};
            for (const auto& split : kSplits) {
                if (!image.CanGainFully(split[0], split[1])) {
                    image.ListShortageAnswers(withTexts, question);
                    return;
                }
            }
        }
        image.AddAnswer(Amounts(0, 3, true, Label(withTexts, "ab-event-gain-res", GameTextArgs().N(3))));
        // The label takes the resources first and the food second, the reverse of the order in
        // Amounts. Here 1 food and 2 resources are passed to the text as 2 and 1.
        image.AddAnswer(Amounts(1, 2, true, Label(withTexts, "ab-event-gain-res+food", GameTextArgs().N(2).N(1))));
        image.AddAnswer(Amounts(2, 1, true, Label(withTexts, "ab-event-gain-res+food", GameTextArgs().N(1).N(2))));
        image.AddAnswer(Amounts(3, 0, true, Label(withTexts, "ab-event-gain-food", GameTextArgs().N(3))));
    } else if (IdIs(card, CardKey::DEVELOPMENT_OF_CIVIL_LIFE)) {
        AddCivilLifeAnswers(image);
    } else if (IdIs(card, CardKey::DEVELOPMENT_OF_PLANNING)) {
        AddPlanningAnswers(image);
    } else if (IdIs(card, CardKey::BORDER_CONFLICT)) {
        image.AddBuildingAnswers(image, false, true, true, 3);
    } else if (IdIs(card, CardKey::TERRORISM)) {
        // The buildings come from the other player's board, urban ones only. Without such a board
        // a single empty answer keeps the question answerable.
        if (other) {
            image.AddBuildingAnswers(*other, false, false, true, 3);
        } else {
            image.AddAnswer(Nothing());
        }
    } else if (IdIs(card, CardKey::INDEPENDENCE_DECLARATION)) {
        // These answers differ in nothing but label and position, so the position alone tells
        // which colony is meant. That is why a null entry gets an answer too: skipping it would
        // shift the colonies behind it.
        for (const MilitaryCardDefinition* colony : image.colonies) {
            image.AddAnswer(YesNo(false, true,
                                Label(withTexts, "ab-remove-colony",
                                      GameTextArgs().S(colony ? colony->GetName() : Vesk::String("")))));
        }
        if (image.colonies.empty()) image.AddAnswer(Nothing());
    } else if (IdIs(card, CardKey::RAVAGES_OF_TIME)) {
        for (const CardDefinition* wonder : image.completedWonders) {
            // Wonders of age 0 or 1 qualify, and one that is already ravaged is not offered again.
            if (wonder && wonder->GetAge() <= 1 && !wonder->IsRavagedWonder()) {
                image.AddAnswer(AnswerOption(wonder, Vesk::String(""), true));
            }
        }
    } else if (IdIs(card, CardKey::INTERNATIONAL_AGREEMENT)) {
        image.AddAnswer(YesNo(true, true, Label(withTexts, "ab-international-agreement-accept", GameTextArgs())));
        image.AddAnswer(YesNo(false, true, Label(withTexts, "ab-international-agreement-decline", GameTextArgs())));
    } else if (IdIs(card, CardKey::FREEDOM_OF_MOVEMENT)) {
        AddFreedomOfMovementAnswers(image, question, withTexts);
    } else if (IdIs(card, CardKey::POLITICS_OF_APPEASEMENT)) {
        image.AddAnswer(Amounts(4, 0, image.food >= 4, Label(withTexts, "ab-pay-food", GameTextArgs().N(4))));
        image.AddAnswer(Amounts(0, 4, image.resources >= 4, Label(withTexts, "ab-pay-res", GameTextArgs().N(4))));
        AnswerOption science = YesNo(true, image.science >= 4, Label(withTexts, "ab-pay-sci", GameTextArgs().N(4)));
        science.science = 4;
        image.AddAnswer(science);
        // Paying nothing is offered only when none of the three can be paid. With 3 food, 4
        // resources and 0 science the resources are the sole legal choice, and this entry is
        // absent.
        if (image.food < 4 && image.resources < 4 && image.science < 4) image.AddAnswer(Nothing());
    } else if (IdIs(card, CardKey::INTERNATIONAL_NEGOTIATIONS)) {
        AddNegotiationAnswers(image, card, withTexts);
    } else if (IdIs(card, CardKey::REVOLUTION_IN_WARFARE_2)) {
        if (question.step == 0) {
            const int n = card->GetGenericEffect(1);
            for (size_t i = 0; i < image.militaryHand.size(); ++i) {
                const MilitaryCardDefinition* tactic = image.militaryHand[i].card;
                // Only tactics of age 2 or 3 in hand are offered in the first step; the later step
                // asks whether to copy the tactic chosen before.
                if (!tactic || !tactic->IsTactic() || tactic->GetAge() < 2) continue;
                AnswerOption answer(tactic,
                                    Label(withTexts, "ab-rev-warfare-put-tactic-to-play",
                                          GameTextArgs().N(n).S(tactic->GetColoredName())),
                                    true);
                // Not an amount of science: the field carries the card's position in the military
                // hand, which the answer's own index does not give once other cards have been
                // skipped.
                answer.science = (int)i;
                image.AddAnswer(answer);
            }
            image.AddAnswer(Nothing());
        } else {
            const MilitaryCardDefinition* tactic = question.chosen.empty() ? nullptr : question.chosen.back().militaryCard;
            image.AddAnswer(AnswerOption(tactic,
                             Label(withTexts, "ab-rev-warfare-copy-tactic",
                                   GameTextArgs().S(tactic ? tactic->GetColoredName() : Vesk::String(""))),
                             true));
            image.AddAnswer(YesNo(false, true, Label(withTexts, "ab-rev-warfare-no-copy", GameTextArgs())));
        }
    }
}

// Lists what can be taken from the loser. ApplyLoot reads these answers back by index and flag, so
// order, count and the affirmative value of each branch are shared between the two functions.
// Without a card or a loser nothing is listed.
void AddLootAnswers(PlayerImage& image, const UnresolvedAction& question, PlayerImage* loser, bool withTexts)
{
    const MilitaryCardDefinition* card = question.card;
    if (!card || !loser) return;
    const Vesk::String& id = card->IdRef();
    if (IdStartsWith(id, CardIds::kRaidPrefix)) {
        // Each further step lowers the highest age by one. A raid card of age 2 reaches buildings
        // up to age 2 in step 0 and up to age 1 in step 1.
        image.AddBuildingAnswers(*loser, false, false, true, card->GetAge() - question.step);
    } else if (IdStartsWith(id, CardIds::kPlunderPrefix)) {
        // The loot is twice the card's age plus one, split in each way the loser can pay in full.
        // For age 2 that is 5: a loser with 3 food and 4 resources gives the splits of 2, 3 and 4
        // resources, with 3, 2 and 1 food.
        const int t = 2 * card->GetAge() + 1;
        for (int r = 0; r <= t; ++r) {
            if (loser->food >= t - r && loser->resources >= r) {
                image.AddAnswer(Amounts(t - r, r, true, Label(withTexts, "ab-aggr-plunder", GameTextArgs().N(r).N(t - r))));
            }
        }
    } else if (IdIs(card, CardKey::ANNEX)) {
        for (const MilitaryCardDefinition* colony : loser->colonies) {
            image.AddAnswer(YesNo(true, true,
                                Label(withTexts, "ab-aggr-annex",
                                      GameTextArgs()
                                          .S(colony ? colony->GetName() : Vesk::String(""))
                                          .S(colony ? colony->GetColonyEffectText(false) : Vesk::String("")))));
        }
    } else if (IdIs(card, CardKey::INFILTRATE)) {
        const CardDefinition* leader = loser->leader;
        const CardDefinition* wonder = loser->unfinishedWonder;
        // The leader comes first and is the affirmative answer, the wonder is the other one. The
        // labels show three culture per age, as ApplyLoot awards it.
        image.AddAnswer(YesNo(true, true,
                            Label(withTexts, "ab-aggr-infiltrate-person",
                                  GameTextArgs().N(leader ? 3 * leader->GetAge() : 0).S(Accusative(leader)))));
        image.AddAnswer(YesNo(false, true,
                            Label(withTexts, "ab-aggr-infiltrate-wonder",
                                  GameTextArgs().N(wonder ? 3 * wonder->GetAge() : 0).S(Accusative(wonder)))));
    } else if (IdIs(card, CardKey::KIDNAPPING)) {
        for (const CivilHandEntryRef& entry : loser->civilHand) {
            const CardDefinition* taken = entry ? entry->card : nullptr;
            if (!taken) continue;
            image.AddAnswer(AnswerOption(taken, Label(withTexts, "ab-kidnapping-option", GameTextArgs().S(taken->GetColoredName())),
                             image.CanTakeCard(taken)));
        }
    }
}

// Shows the name of the opponent followed by one small picture per military card, chosen by age.
// The ages become visible this way but not the cards themselves. An entry without a card uses the
// picture of age 0.
Vesk::String DravokLabel(Player* opponent, bool withTexts)
{
    if (!withTexts) return Vesk::String("");
    Vesk::String label = FormatGameText("ab-dravok-option", GameTextArgs().P(opponent));
    const PlayerImage* board = Env().GetImageOf(opponent);
    if (board) {
        for (const MilitaryHandEntry& entry : board->militaryHand) {
            const int age = entry.card ? entry.card->GetAge() : 0;
            label += Vesk::String::Format("<img src='Cards/images/ageMil%d_small.png' h='f'/>", age);
        }
    }
    return label;
}

}  // namespace

// Rebuilds the list from scratch for the first question in the queue; with no question it stays
// empty. The other board may be null, which the event and loot branches check for. Labels depend
// on withTexts, but the number and order of answers must not, since a choice is stored as a
// position.
void PlayerImage::BuildAnswers(PlayerImage* other, bool withTexts)
{
    ClearAnswers();
    if (questions.empty()) return;
    const UnresolvedAction* question = questions.front().Get();
    if (!question) return;
    const MilitaryCardDefinition* card = question->card;

    switch (question->type) {
    case UnresolvedAction::Event:
        AddEventAnswers(*this, *question, other, withTexts);
        break;
    case UnresolvedAction::AggressionLoot:
        AddLootAnswers(*this, *question, other, withTexts);
        break;
    case UnresolvedAction::LosePopulation:
        // A free worker is lost before any other, so there is a single forced answer without a
        // card. Only when none is free does the player choose among units, farms, mines and urban
        // buildings of all ages.
        if (freeWorkers >= 1) {
            AddAnswer(YesNo(true, true, FormatGameText("ab-event-lose-free-worker")));
        } else {
            AddBuildingAnswers(*this, true, true, true, 3);
        }
        break;
    case UnresolvedAction::GainPopulation:
        AddAnswer(YesNo(true, true, FormatGameText("ab-event-population-free")));
        break;
    case UnresolvedAction::BlueTokenShortage:
        // Clears the mark ApplyLoot sets when plunder does not fit, as the shortage is now being
        // asked about. Building the list therefore changes the image beyond its answers.
        aggressionMark = false;
        ListShortageAnswers(withTexts, *question);
        break;
    case UnresolvedAction::WonderBlueShortage:
        // For each age the order is farm, mine, lab. Only buildings holding at least one token are
        // listed, as the answer takes one token away.
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& farmSlot = Slot(Area::Farm, age);
            if (farmSlot.card && farmSlot.tokens > 0) {
                AddAnswer(AnswerOption(farmSlot.card,
                                     Label(withTexts, "ab-take-food-from-building",
                                           GameTextArgs().N(farmSlot.card->GetFood()).S(farmSlot.card->GetColoredName())),
                                     true));
            }
            const TechSlot& mineSlot = Slot(Area::Mine, age);
            if (mineSlot.card && mineSlot.tokens > 0) {
                AddAnswer(AnswerOption(mineSlot.card,
                                     Label(withTexts, "ab-take-res-from-building",
                                           GameTextArgs().N(mineSlot.card->GetResources()).S(mineSlot.card->GetColoredName())),
                                     true));
            }
            // Labs count as a source for this leader only. They are read one age ahead, so the
            // loop ages 0 to 2 cover labs of ages 1 to 3, and a lab is worth its own age: at loop
            // age 1 it is the lab of age 2, shown with a value of 2.
            if (IsLeaderTevroDombrel() && age < 3) {
                const TechSlot& labSlot = Slot(Area::Lab, age + 1);
                if (labSlot.card && labSlot.tokens > 0) {
                    AddAnswer(AnswerOption(labSlot.card,
                                         Label(withTexts, "ab-take-res-from-building",
                                               GameTextArgs().N(age + 1).S(labSlot.card->GetColoredName())),
                                         true));
                }
            }
        }
        break;
    case UnresolvedAction::GainChoice: {
        AddAnswer(Amounts(1, 0, CanGainFully(1, 0), Label(withTexts, "ab-event-gain-food", GameTextArgs().N(1))));
        AddAnswer(Amounts(0, 1, CanGainFully(0, 1), Label(withTexts, "ab-event-gain-res", GameTextArgs().N(1))));
        // Science needs no storage, so this answer is open even when neither food nor resources
        // can be placed.
        AnswerOption scienceAnswer = YesNo(true, true, Label(withTexts, "ab-event-gain-sci", GameTextArgs().N(1)));
        scienceAnswer.science = 1;
        AddAnswer(scienceAnswer);
        break;
    }
    case UnresolvedAction::Suez:
        for (const MilitaryHandEntry& entry : militaryHand) {
            // Skipping the other cards means that answer positions and hand positions differ.
            // ApplyOtherAnswer therefore works from the card stored in the answer.
            if (!entry.card || !entry.card->IsTerritory()) continue;
            AddAnswer(AnswerOption(entry.card,
                                 Label(withTexts, "ab-suez-option",
                                       GameTextArgs().S(entry.card->GetName()).S(entry.card->GetColonyEffectText(true))),
                                 true));
        }
        AddAnswer(YesNo(false, true, Label(withTexts, "ab-suez-option-no", GameTextArgs())));
        break;
    case UnresolvedAction::UnitedNations:
        for (const MilitaryHandEntry& entry : militaryHand) {
            // Only events of age 3 from the player's own hand can be picked. The refusal after the
            // loop has no card, which is how ApplyUnitedNations recognises it.
            if (!entry.card || !entry.card->IsEvent() || entry.card->GetAge() != 3) continue;
            AddAnswer(AnswerOption(entry.card, Label(withTexts, "ab-un-option", GameTextArgs().S(entry.card->GetName())),
                                 true));
        }
        AddAnswer(YesNo(false, true, Label(withTexts, "ab-un-option-no", GameTextArgs())));
        break;
    case UnresolvedAction::ChooseOpponent:
        for (int seat = 0; seat < Env().GetPlayerCount(); ++seat) {
            Player* opponent = Env().GetPlayerAt(seat);
            if (!opponent || opponent == player) continue;
            // From this rule version on the opponent already chosen is left out, which moves the
            // later seats up by one position. Older games must go on listing them.
            if (Rules() >= kRulesDravokSkipsChosen && opponent == chosenOpponent) continue;
            AddAnswer(AnswerOption(opponent, DravokLabel(opponent, withTexts)));
        }
        AddAnswer(Nothing());
        break;
    case UnresolvedAction::Olympics:
        AddAnswer(YesNo(true, true, Label(withTexts, "ab-pradolet-declare-olympics", GameTextArgs())));
        AddAnswer(YesNo(false, true, Label(withTexts, "ab-pradolet-dont-declare-olympics", GameTextArgs())));
        break;
    case UnresolvedAction::AutonomousTerritory: {
        // Without a card all four amounts are zero, and ApplyOtherAnswer then applies nothing.
        const int g0 = card ? card->GetGenericEffect(0) : 0;
        const int g1 = card ? card->GetGenericEffect(1) : 0;
        const int g2 = card ? card->GetGenericEffect(2) : 0;
        const int g3 = card ? card->GetGenericEffect(3) : 0;
        // The answers run science, resources, food, culture, while the effect numbers behind them
        // are 2, 0, 1, 3. The sequence of the list is what a stored choice refers to, so it must
        // not be sorted to match the numbers.
        AnswerOption scienceAnswer = YesNo(true, true, Label(withTexts, "ab-event-gain-sci", GameTextArgs().N(g2)));
        scienceAnswer.science = g2;
        AddAnswer(scienceAnswer);
        AddAnswer(Amounts(0, g0, CanGainFully(0, 1), Label(withTexts, "ab-event-gain-res", GameTextArgs().N(g0))));
        AddAnswer(Amounts(g1, 0, CanGainFully(1, 0), Label(withTexts, "ab-event-gain-food", GameTextArgs().N(g1))));
        AnswerOption cultureAnswer = YesNo(true, true, Label(withTexts, "ab-event-gain-cult", GameTextArgs().N(g3)));
        cultureAnswer.culture = g3;
        AddAnswer(cultureAnswer);
        break;
    }
    default:
        break;
    }
}

}  // namespace Zov
