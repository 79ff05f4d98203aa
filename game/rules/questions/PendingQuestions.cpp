// The session services of the questions and wars, and their shared helpers.
#include "game/rules/questions/PendingQuestions.h"

#include <algorithm>
#include <string>

#include "game/rules/questions/PendingQuestionsInternal.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/TurnRulesEnvironment.h"
#include "game/rules/transactions/Transaction.h"

namespace Zov {

namespace {
NullQuestionServices s_defaultServices;
// Null stands for the default services. The slot is a raw pointer that is never deleted here, so
// an installed object must outlive its use.
QuestionServices* s_services = nullptr;
}  // namespace

QuestionServices& GetQuestionServices() { return s_services ? *s_services : s_defaultServices; }

// The returned pointer may be null, and passing it back in later restores exactly the earlier
// state, including the default one.
QuestionServices* SetQuestionServices(QuestionServices* services)
{
    QuestionServices* previous = s_services;
    s_services = services;
    return previous;
}

// Builds one entry per occupied seat and sorts them ascending, so the front is the weakest and the
// back the strongest. Strengths 4, 7, 4 in seats 0, 1, 2 give the seat order 0, 2, 1.
std::vector<Player*> QuestionServices::GetStrengthRanking(int order) const
{
    PlayerImageEnvironment& env = GetImageEnvironment();
    struct Entry {
        Player* player;
        int value;
    };
    std::vector<Entry> entries;
    for (int seat = 0; seat < env.GetPlayerCount(); ++seat) {
        Player* p = env.GetPlayerAt(seat);
        // Empty seats are dropped, so the result can be shorter than the player count, or empty.
        if (!p) continue;
        const PlayerImage* image = env.GetImageOf(p);
        // A player without an image stays in the ranking with value 0, and the leader counter is
        // then not read.
        int value = image ? image->strength : 0;
        if (order == 1 && image) value += image->leaderCounter;
        entries.push_back({p, value});
    }
    // The sort must be stable: among equals the lowest seat comes first and the highest last,
    // which decides ties for callers that take the front or the back.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.value < b.value; });
    std::vector<Player*> out;
    for (const Entry& e : entries) out.push_back(e.player);
    return out;
}

bool QuestionServices::IsTrackedPlayerLive(const Player* player) const
{
    return player && GetPlayerSession().IsTrackedPlayerLive(player);
}

void QuestionServices::ReportAchievement(const Player* player, const char* name, int value)
{
    GetPlayerSession().ReportAchievement(name, value);
}

bool QuestionServices::PlayerHasFlag(const Player* player, const char* name) const
{
    return player && player->HasFlag(Vesk::String(name));
}

bool QuestionServices::IsPlayerRemoved(const Player* player) const
{
    return GetTurnRulesEnvironment().IsRemovedFromGame(player);
}

int QuestionServices::GetUnitedNationsCounter(const Player* player) const
{
    return player ? player->GetUnitedNationsCulture() : 0;
}

int QuestionServices::GetCardPlacement(const Player* player, const MilitaryCardDefinition* card) const
{
    return player ? player->GetCardPlacement(card) : 0;
}

namespace question_detail {

// A kind other than food or science gets the resources icon. Only the number is wrapped in the red
// block; the icon stays outside it.
Vesk::String CostMarkup(int amount, int kind, bool payable)
{
    const char* icon = kind == CostFood      ? "<img src='GameScene/food.png' height='f' />"
                       : kind == CostScience ? "<img src='GameScene/science.png' height='f' />"
                                             : "<img src='GameScene/resources.png' height='f' />";
    Vesk::String number = Vesk::String::Format("%d", amount);
    if (!payable) number = Vesk::String("<div color='ff8080'>") + number + Vesk::String("</div>");
    return number + Vesk::String(icon);
}

// Both pointers are written on every call, null when the ranking is empty. The two rankings
// differ, so both can name one player: with strength 5 and counter 4 against strength 6 and
// counter 0, the sums are 9 and 6, and the second player is both weakest by sum and strongest by
// strength.
void FindNegotiationParties(Player** payer, Player** receiver)
{
    const std::vector<Player*> byLeader = GetQuestionServices().GetStrengthRanking(1);
    const std::vector<Player*> byStrength = GetQuestionServices().GetStrengthRanking(0);
    *payer = byLeader.empty() ? nullptr : byLeader.front();
    *receiver = byStrength.empty() ? nullptr : byStrength.back();
}

void AddTraceAs(Transaction& transaction, const Player* actor, const char* key, std::initializer_list<int> values)
{
    transaction.AddTrace(key, values, actor);
}

}  // namespace question_detail
}  // namespace Zov
