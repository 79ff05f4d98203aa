#pragma once
// The card detail area's menu maker: the card of a request found again by
// its key, its owner by seat, the menu filled, laid out and made live.
#include <functional>

#include "engine/core/String.h"
#include "game/table/views/detail/CardDetailArea.h"

namespace Zov {

class MyCard;
class Player;

CardDetailArea::MenuMaker MakeCardMenuMaker(std::function<MyCard*(const Vesk::String& key)> findCard,
                                            std::function<Player*(int seat)> playerAt);

}  // namespace Zov
