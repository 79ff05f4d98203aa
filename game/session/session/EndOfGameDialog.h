#pragma once
// The end-of-game dialog as the session drives it: its page, title and
// subtitle, the final event card it shows, every player's gains and result
// line, the winners, its continue button and the rank update. The end-of-game
// state changes it and asks the presenter to show it again; the view reads it.
#include <map>

#include "game/session/session/InfoDialog.h"

namespace Zov {

class RankUpdate;

class EndOfGameDialog : public InfoDialog {
public:
    // The pages: final events, results, ranking, rank details.
    enum Page : int { EventsPage = 0, ResultsPage = 1, RankingPage = 2, RankPage = 3 };

    EndOfGameDialog() : InfoDialog(InfoDialog::EndOfGame) {}

    // The results until the state turns to the final events (a game left by
    // all but one player, or without final events, never does).
    int page = ResultsPage;
    Vesk::String subtitle;
    // The final event being scored, or none.
    const MilitaryCardDefinition* eventCard = nullptr;
    // The culture each player gained from the final events and the leader bonus.
    std::map<const Player*, int> gains;
    // The player whose leader bonus came last (his portrait marks it), or none.
    const Player* bonusPlayer = nullptr;
    // The panels show their result lines; the winners' are marked.
    bool resultsShown = false;
    std::vector<Player*> winners;
    bool resultControlsShown = false;
    bool continueShown = false;
    Vesk::String continueCaption;
    bool connecting = false;
    int xpGained = 0;
    bool rankPanelBuilt = false;
};

using EndOfGameDialogRef = Vesk::RefPtr<EndOfGameDialog>;

}  // namespace Zov
