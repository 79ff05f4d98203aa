// The small list operations through which the player object, the table
// loader, the answer builder and the opponents' trial copies change a board
// model. None of them checks the rules.
#include <algorithm>

#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/TransactionEnvironment.h"

namespace Zov {

namespace {
// Position to insert before; anything outside the list appends
template <typename List>
typename List::iterator InsertPoint(List& list, int position)
{
    if (position < 0 || position >= (int)list.size()) return list.end();
    return list.begin() + position;
}
}  // namespace

void PlayerImage::AddCardToHand(const CardDefinition* card, bool takenThisTurn, int position)
{
    CivilHandEntryRef entry(new CivilHandEntry(card, takenThisTurn));
    civilHand.insert(InsertPoint(civilHand, position), entry);
}

void PlayerImage::AddMilitaryCardToHand(const MilitaryCardDefinition* card, int position)
{
    MilitaryHandEntry entry;
    entry.card = card;
    entry.takenThisTurn = false;
    militaryHand.insert(InsertPoint(militaryHand, position), entry);
}

void PlayerImage::AddColony(const MilitaryCardDefinition* card, int position)
{
    colonies.insert(InsertPoint(colonies, position), card);
}

Pact* PlayerImage::AddPact(const MilitaryCardDefinition* card, Player* sideA, Player* sideB, Player* offeredBy)
{
    PactRef pact(new Pact(card, sideA, sideB, offeredBy));
    AddPact(pact.Get());
    return pact.Get();
}

void PlayerImage::AddPact(Pact* pact)
{
    if (!pact) return;
    pacts.emplace_back(pact);
    if (image_detail::IdIs(pact->card, CardKey::OPEN_BORDERS_AGREEMENT)) militaryActions += 1;
}

void PlayerImage::AddWonderStages(int n)
{
    wonderStagesBuilt += n;
    blueBank -= n;
}

void PlayerImage::AddAnswer(const AnswerOption& answer) { answers.push_back(answer); }

void PlayerImage::ClearAnswers() { answers.clear(); }

int PlayerImage::AddQuestion(UnresolvedAction* question)
{
    if (!question) return -1;
    if (question->type == UnresolvedAction::War) {
        wars.emplace_back(question);
        return (int)wars.size() - 1;
    }
    const int priority = question->GetPriority();
    size_t i = 0;
    while (i < questions.size() && questions[i]->GetPriority() <= priority) ++i;
    questions.insert(questions.begin() + (std::ptrdiff_t)i, UnresolvedActionRef(question));
    return (int)i + (int)wars.size();
}

int PlayerImage::AddQuestionSecond(UnresolvedAction* question)
{
    if (!question) return -1;
    // Callers hold the current question at the front; with none there is
    // no second place, so the question goes first rather than out of range.
    const size_t at = questions.empty() ? 0 : 1;
    questions.insert(questions.begin() + (std::ptrdiff_t)at, UnresolvedActionRef(question));
    return (int)wars.size() + 1;
}

void PlayerImage::AddQuestionFirst(UnresolvedAction* question)
{
    if (!question) return;
    if (question->type == UnresolvedAction::War) {
        wars.insert(wars.begin(), UnresolvedActionRef(question));
    } else {
        questions.insert(questions.begin(), UnresolvedActionRef(question));
    }
}

void SoftAssert(bool condition, const Vesk::String& message)
{
    GetTransactionEnvironment().SoftAssert(condition, message);
}

}  // namespace Zov
