// Stand-ins for rules of other topics that the start of a turn and the
// actions call: each answers with the neutral result until its full form
// replaces this body (the phase advance's politics header and wonder
// completion, the presentation of questions, the lobby situation of an
// online game, the wonder discount rewards and the dictator scenario).
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

void GameSession::PoliticsAndActions::AddPoliticsHeader(Transaction& record) { record.AddPhaseHeader(Politics, true); }

void GameSession::PoliticsAndActions::OnWonderStageBuilt(Player* player, bool presenting) {}

void GameSession::PoliticsAndActions::PresentNextQuestion() {}

void GameSession::UpdateLobbySituation(int situation, Player* player) {}

void GameSession::ApplyWonderDiscounts(const CardDefinition* wonder) {}

void GameSession::ApplyDictatorScenario() {}

}  // namespace Zov
