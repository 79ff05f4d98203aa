/*
 * Turns a menu request into a live card menu: the card is looked up by its key and the owner by
 * seat, then the menu is filled, built and given input, in that order.
 */
#include "game/table/menus/CardMenuMaker.h"

#include "game/table/menus/ActionMenu.h"
#include "game/table/views/faces/MyCard.h"

namespace Zov {

CardDetailArea::MenuMaker MakeCardMenuMaker(std::function<MyCard*(const Vesk::String& key)> findCard,
                                            std::function<Player*(int seat)> playerAt)
{
    return [findCard = std::move(findCard), playerAt = std::move(playerAt)](
               const ActionMenuRequest& request) -> Vesk::RefPtr<Duv::Component> {
        // A key the registry no longer holds (the card left the table): no menu.
        MyCard* card = findCard ? findCard(request.cardKey) : nullptr;
        if (!card) return nullptr;
        // A negative seat or an empty playerAt leaves the owner null, and the menu is made all the
        // same.
        Player* owner = playerAt && request.seat >= 0 ? playerAt(request.seat) : nullptr;
        Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
        menu->ShowForCard(card, owner, request.index);
        menu->Build(false);
        menu->EnableInput();
        return Vesk::RefPtr<Duv::Component>(menu.Get());
    };
}

}  // namespace Zov
