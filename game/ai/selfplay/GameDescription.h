#pragma once
// What a replay must rebuild exactly, as text: every seat's board (hands,
// grid, cards in play, banks, counters, questions), the table (age, round,
// turn and start players, card row, deck sizes, event board), the current
// state and the first generator's position. A live game and its replay are
// compared line by line after every applied event; the digest is the quick
// form of the same text.
#include <cstdint>
#include <string>

namespace Zov {

class GameSession;

namespace AI {

std::string DescribeGame(GameSession& session);
// A game event's name by its type id ("TakeCard"); other events by number.
std::string EventName(int32_t typeId);
// FNV-1a over the text.
uint64_t DigestOf(const std::string& text);
// The first line where the two texts differ, with its number ("" when equal).
std::string FirstDifferentLine(const std::string& expected, const std::string& actual);

}  // namespace AI
}  // namespace Zov
