#pragma once
// Rules versions. A game keeps the rules version it was created with, and a
// rule that changed over time compares it with a fixed threshold, so that a
// stored or online game replays exactly as it was played. New games always
// take the newest version.

namespace Zov {

// The version every new game is created with.
constexpr int kNewestRulesVersion = 352;

// Deck building.
// From this version the civil decks follow the current deck rules; older
// games are dealt by the earlier rules.
constexpr int kRulesCurrentCivilDecks = 288;
// Earlier deck rules, card set "mix": from this version the wonder and leader
// draw grows by one ...
constexpr int kRulesMixLargerDraw = 279;
// ... and from this version only in games of more than two players.
constexpr int kRulesMixLargerDrawOnlyAboveTwoPlayers = 285;

// Our own revision of the rules code, beside the rules version. Where we mend
// a rule, a game recorded by an earlier build (a lower revision, or none: 0)
// keeps the behaviour it was played with, so its saved events replay to the
// same position. New games take the newest revision; each mend names the
// revision from which it applies.
constexpr int kNewestRulesRevision = 4;
// From revision 1 an adopted common tactic becomes the player's tactic face
// with its improved mark.
constexpr int kRevisionAdoptedTacticFace = 1;
// From revision 2 the event card that IRMESTA_OF_TULM lets her player see
// counts in his card placement ...
constexpr int kRevisionIrmestaPeekedEvent = 2;
// ... and the war cards of a resigning player's wars go to the discard pile
// of their age (earlier games left them held aside).
constexpr int kRevisionResignedWarCardsDiscarded = 2;
// From revision 3 a tutorial game that reaches age III shuffles that age's
// decks (the tutorial lays out only ages A to II).
constexpr int kRevisionTutorialAgeIIIShuffled = 3;
// From revision 4 the dictator's leader card is laid into its slot again
// when his strength bonus grows (it moves to the end of his board's cards).
constexpr int kRevisionDictatorLeaderRefilled = 4;
// From revision 4 the culture an impact of colonies gives counts in the
// colony feat's culture counter (earlier games counted it as resources).
constexpr int kRevisionImpactColonyCultureCounted = 4;
// From revision 4 the board trace of TIRAKUN_OSTREFO compares his strength
// with the players still in the game only (earlier games also with those
// who had resigned).
constexpr int kRevisionOstrefoTraceSeatedOnly = 4;

inline bool IsRulesVersionBelow(int version, int threshold) { return version < threshold; }
inline bool IsRulesVersionAtLeast(int version, int threshold) { return version >= threshold; }
inline bool IsRulesRevisionAtLeast(int revision, int threshold) { return revision >= threshold; }

}  // namespace Zov
