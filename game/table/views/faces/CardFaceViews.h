#pragma once
// The card faces of a game's card instances: one civil or military face per
// instance, made on first request, entered in the game's card registry and
// shared by every binding that moves the card between decks, the row, hands
// and boards. The face's location code follows the instance's.
#include <map>

#include "game/table/bind/TableBindings.h"
#include "game/table/views/faces/CardRegistry.h"

namespace Zov {

class MyCard;

class CardFaceViews : public CardViews {
public:
    explicit CardFaceViews(CardRegistry* registry);
    ~CardFaceViews() override;

    Duv::Card* GetCardView(CardInstance* card) override;
    Duv::Card* FindCardView(const CardInstance* card) const override;
    MyCard* GetFace(CardInstance* card);
    MyCard* FindFace(const CardInstance* card) const;
    // Every face made so far, by the card's serial number.
    const std::map<int, Vesk::RefPtr<MyCard>>& GetFaces() const { return m_faces; }
    CardRegistry* GetRegistry() const { return m_registry; }

private:
    Vesk::RefPtr<CardRegistry> m_registry;
    std::map<int, Vesk::RefPtr<MyCard>> m_faces;
};

}  // namespace Zov
