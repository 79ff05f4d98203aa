// The end-of-turn production of food and resources as blue tokens, the food
// consumption and the corruption of a thin blue bank. These change the image
// directly; the recalculation of the rates follows separately.
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

namespace {

// Each number is the first rules version with the new behaviour: a game below it keeps the earlier
// one, so both branches must stay.
constexpr int kRulesSingleResourceGain = 258;  // the resource bonus is placed once, not b times
constexpr int kRulesUmbrevaSwap = 279;         // UMBREVA: two categories give a resource, three food
constexpr int kRulesSuezColoniesOnly = 274;    // SUEZ's production no longer adds one of its own

int WonderPairsOption(const PlayerImage& image, const char* option)
{
    const PlayerImageEnvironment& env = Env();
    if (!env.HasOption(option)) return 0;
    // Counts whole pairs of completed wonders: 5 wonders and an option value of 2 give 2 * 2 = 4.
    return ((int)image.completedWonders.size() / 2) * env.GetOption(option);
}

// Places up to w tokens from the bank on the slot; returns the tokens placed
int PlaceTokens(TechSlot& s, int w, int& blueBank)
{
    // The lower bound keeps a negative bonus or bank from taking tokens off the slot. The result
    // is a number of tokens, which the callers multiply by their worth.
    const int k = std::max(std::min(w, blueBank), 0);
    s.tokens = (uint8_t)(s.tokens + k);
    blueBank -= k;
    return k;
}

}  // namespace

int PlayerImage::ProduceFood()
{
    bool machu = HasWonder(CardKey::MACHU_PICCHU);
    int result = 0;
    // The highest age comes first, so a thin bank goes to the most valuable tokens.
    for (int age = kAgeCount - 1; age >= 0; --age) {
        TechSlot& s = Slot(Area::Farm, age);
        if (!s.inPlay) continue;
        int w = s.count;
        // One extra token, for the highest farm of the first two ages that has workers. The flag
        // is cleared so that lower farms get none.
        if (w > 0 && age <= 1 && machu) {
            w += 1;
            machu = false;
        }
        result += PlaceTokens(s, w, blueBank) * s.GetTokenValue();
    }
    int b = 0;
    // ProduceResources uses the mirrored thresholds, so both places must change together. With
    // exactly two categories the older rules give food and the newer ones a resource; three or
    // more give both.
    if (HasLeader(CardKey::UMBREVA) && CountHandCategories() >= (Rules() < kRulesUmbrevaSwap ? 2 : 3)) b += 1;
    if (IsPactSideB(CardKey::INTERNATIONAL_TRADE_AGREEMENT)) b += 1;
    b += WonderPairsOption(*this, "extraFoodFor2Wonders");
    if (b > 0 && blueBank > 0) {
        if (b == 2 && blueBank < 2 && !Slot(Area::Farm, 1).inPlay) b = 1;
        result += GainFoodTokens(b);
    }
    return result;
}

int PlayerImage::ProduceResources()
{
    const int rules = Rules();
    const bool dombrel = HasLeader(CardKey::TEVRO_DOMBREL);
    bool railroad = HasWonder(CardKey::TRANSCONTINENTAL_RAILROAD) || HasWonder(CardKey::TRANSCONTINENTAL_RAILROAD_2);
    bool machu = HasWonder(CardKey::MACHU_PICCHU);
    int lost = 0;
    int result = 0;
    auto produce = [&](TechSlot& s, int w, int v) {
        // What the bank cannot supply is added up by value: 3 workers at value 2 with one token
        // left produce 2 and lose 4. The sum is needed below, when the bonus is negative.
        if (blueBank < w) {
            lost += v * (w - blueBank);
            w = blueBank;
        }
        result += v * PlaceTokens(s, w, blueBank);
    };
    for (int n = kAgeCount - 1; n >= 0; --n) {
        TechSlot& mine = Slot(Area::Mine, n);
        if (mine.inPlay) {
            int w = mine.count;
            // Both wonders need workers on the mine, so an idle mine does not use up their extra
            // token. One mine can receive both.
            if (w > 0) {
                if (railroad) {
                    w += 1;
                    railroad = false;
                }
                if (n <= 1 && machu) {
                    w += 1;
                    machu = false;
                }
            }
            produce(mine, w, mine.GetTokenValue());
        }
        // Under this leader labs produce as well, each right after the mine one age lower; the lab
        // of the first age yields nothing.
        if (dombrel && n <= 2) {
            TechSlot& lab = Slot(Area::Lab, n + 1);
            if (lab.inPlay) produce(lab, lab.count, lab.card ? lab.card->GetAge() : 0);
        }
    }

    int b = 0;
    if (HasWonder(CardKey::ROMAN_ROADS) && Env().GetSessionAge() <= 1) b += 1;
    if (leader) b += leader->GetResources();
    if (government) b += government->GetResources();
    if (HasLeader(CardKey::UMBREVA) && CountHandCategories() >= (rules < kRulesUmbrevaSwap ? 3 : 2)) b += 1;
    if (HasWonder(CardKey::SUEZ)) b += (int)colonies.size() + (rules < kRulesSuezColoniesOnly ? 1 : 0);
    if (const Pact* p = FindPact(CardKey::ACCEPTANCE_OF_SUPREMACY)) {
        if (p->sideB == player) b -= 1;
        if (p->sideA == player) b += 1;
    }
    if (IsPactSideA(CardKey::INTERNATIONAL_TRADE_AGREEMENT)) b += 1;
    b += WonderPairsOption(*this, "extraRockFor2Wonders");

    if (b <= 0) {
        // The production that found no token counts against a negative bonus first.
        if (lost < -b) result -= SpendResources(-b - lost);
    } else if (rules >= kRulesSingleResourceGain) {
        // For b = 3 this aims at 3 resources, while the older branch tries 3 three times, up to 9,
        // as far as the bank allows.
        result += GainResourceTokens(b);
    } else {
        for (int i = 0; i < b; ++i) result += GainResourceTokens(b);
    }
    return result;
}

int PlayerImage::PayConsumption()
{
    const int c = FoodConsumptionFor(yellowBank);
    const int p = SpendFood(c);
    // The part that the food on the cards did not cover, kept on the image for later steps.
    foodShortage = c - p;
    return p;
}

int PlayerImage::PayCorruption()
{
    // The level has to be read before paying: spending puts tokens back into the blue bank, which
    // would lower the corruption read afterwards.
    const int c = CorruptionFor(blueBank);
    const int p = SpendResources(c);
    corruptionPaidResources = p;
    // Food covers only what resources could not: a corruption of 4 with 3 resources takes 1 food.
    corruptionPaidFood = p < c ? SpendFood(c - p) : 0;
    return corruptionPaidResources + corruptionPaidFood;
}

void PlayerImage::TakeLouvreToken()
{
    // Moves one token from the wonder to the bank without checking that one is left; the caller
    // makes sure of that.
    louvreTokens -= 1;
    blueBank += 1;
    louvreUsed = true;
}

void PlayerImage::CompleteUnfinishedWonder()
{
    if (!unfinishedWonder) return;
    // Each built stage holds one blue token. They return to the bank on completion, except for
    // LOUVRE, which keeps them for TakeLouvreToken to release one by one. The stage count is
    // needed here, so it is reset last.
    if (IdIs(unfinishedWonder, CardKey::LOUVRE))
        louvreTokens = wonderStagesBuilt;
    else
        blueBank += wonderStagesBuilt;
    completedWonders.push_back(unfinishedWonder);
    unfinishedWonder = nullptr;
    wonderStagesBuilt = 0;
}

namespace {

int GainWithLog(PlayerImage& image, Transaction& transaction, const Vesk::String& prefix, int amount, bool withLog,
                bool food)
{
    // Unlike the production above, this only writes items and leaves the image as it was. They are
    // written with or without a log.
    const int placed = food ? image.AddFoodGain(transaction, amount) : image.AddResourceGain(transaction, amount);
    if (withLog) {
        transaction.AddLine(prefix + FormatGameText(food ? "log-event-gain-food" : "log-event-gain-resources",
                                                    GameTextArgs().P(image.player).N(amount)));
        // The first line names the amount asked for; when less fits, an indented second line gives
        // what was really placed.
        if (placed < amount) {
            transaction.Indent();
            // The answers to event cards start every line with the card's header.
            transaction.AddLine(prefix + FormatGameText(food ? "log-shortage-food-gain" : "log-shortage-res-gain",
                                                        GameTextArgs().N(placed)));
            transaction.Unindent();
        }
    }
    return placed;
}

}  // namespace

int PlayerImage::AddFoodGainWithLog(Transaction& transaction, const Vesk::String& prefix, int amount, bool withLog)
{
    return GainWithLog(*this, transaction, prefix, amount, withLog, true);
}

int PlayerImage::AddResourceGainWithLog(Transaction& transaction, const Vesk::String& prefix, int amount,
                                        bool withLog)
{
    return GainWithLog(*this, transaction, prefix, amount, withLog, false);
}

}  // namespace Zov
