#pragma once
// The models of the colonisation dialogs as the session fills them: the
// bidding dialog of the auction (one row per player, the bid range, the
// highest bid, which controls are enabled, the winner) and the winner's
// choice of colonists (the force to reach and the leader points he buys).
// The view draws them and writes only the user's choices back (the selected
// bid; the units and cards he marks on his board; the leader points).
#include <vector>

#include "game/session/session/InfoDialog.h"

namespace Zov {

// The user setting of the colonisation rules the player last bid or passed
// under (1: the single-round rules): meeting the other rules opens their help.
inline constexpr char kLastColonisationDigitalSetting[] = "last_colonisation_digital";

// What a player tries out for a colonisation before he decides: one entry
// per unit given up (its card) and the places in his military hand of the
// cards he picks.
struct ColonisationTrial {
    std::vector<const CardDefinition*> units;
    std::vector<int> handCards;
    bool IsEmpty() const { return units.empty() && handCards.empty(); }
};

class ColonisationDialog : public InfoDialog {
public:
    // A row's status: out of the auction, still to decide, has bid, deciding now.
    enum Status : int { kOut = 0, kUndecided = 1, kHasBid = 2, kDeciding = 3 };
    struct Row {
        Player* player = nullptr;
        int status = kUndecided;
        // Shown with status 2 when above 0.
        int amount = 0;
    };

    ColonisationDialog(bool singleRound, const MilitaryCardDefinition* territory)
        : InfoDialog(ColonisationAuction), singleRound(singleRound)
    {
        militaryCards.push_back(territory);
    }

    Row* FindRow(const Player* player)
    {
        for (Row& row : rows)
            if (row.player == player) return &row;
        return nullptr;
    }
    const MilitaryCardDefinition* GetTerritory() const { return militaryCards.empty() ? nullptr : militaryCards[0]; }

    bool singleRound;
    std::vector<Row> rows;
    int minBid = 0;
    int maxBid = 0;
    // The amount field: the local player's last bid.
    int amount = 0;
    int highestBid = 0;
    bool buttonsEnabled = false;
    bool bidControlsEnabled = false;
    // Whose units the dialog shows (a bidder at this table), or null.
    Player* unitsShownFor = nullptr;
    // The outcome: the winner, or finished without one.
    Player* winner = nullptr;
    bool finished = false;
    // Written by the view: the bid the user chose, and what the bidder at
    // this machine tries in his column (kept for his colonists under the
    // tabletop rules).
    int selectedBid = 0;
    Player* trialOwner = nullptr;
    ColonisationTrial trial;
};

using ColonisationDialogRef = Vesk::RefPtr<ColonisationDialog>;

// The local winner's choice of colonists. The view tries the choice out on
// its own copy of his board and hands it to the state as lists.
class ColonisationSacrificeDialog : public InfoDialog {
public:
    ColonisationSacrificeDialog(Player* winner, int amount, const MilitaryCardDefinition* territory)
        : InfoDialog(ColonisationSacrifice), amount(amount)
    {
        players.push_back(winner);
        militaryCards.push_back(territory);
    }

    Player* GetWinner() const { return players.empty() ? nullptr : players[0]; }
    const MilitaryCardDefinition* GetTerritory() const { return militaryCards.empty() ? nullptr : militaryCards[0]; }

    // The force to reach.
    int amount;
    // What the winner tried during the auction (tabletop rules): his choice
    // opens with it.
    ColonisationTrial carried;
    // Written by the view: points bought with the leader KOSTRELA (0 to 3)
    // and the force of the choice it shows (for the hint).
    int leaderPoints = 0;
    int chosenForce = 0;
};

using ColonisationSacrificeDialogRef = Vesk::RefPtr<ColonisationSacrificeDialog>;

}  // namespace Zov
