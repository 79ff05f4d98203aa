/*
 * Hands out the one face that stands for a card instance, keyed by serial number. GetFace makes
 * and registers a missing face and refreshes its location; FindFace and FindCardView look up
 * without making anything.
 */
#include "game/table/views/faces/CardFaceViews.h"

#include "game/rules/cards/CardInstance.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

CardFaceViews::CardFaceViews(CardRegistry* registry) : m_registry(registry ? registry : new CardRegistry) {}

CardFaceViews::~CardFaceViews() = default;

MyCard* CardFaceViews::GetFace(CardInstance* card)
{
    if (!card) return nullptr;
    Vesk::RefPtr<MyCard>& face = m_faces[card->GetSerial()];
    if (!face) {
        // An instance of neither kind leaves an empty entry in the map, which FindFace then
        // reports as null.
        if (card->IsCivil()) face = new CivilCard(card->GetCivil());
        else if (card->IsMilitary()) face = new MilitaryCard(card->GetMilitary());
        else return nullptr;
        m_registry->Register(face);
    }
    // A negative location leaves the face's last one in place.
    if (card->GetLocation() >= 0) face->SetLocation(card->GetLocation());
    return face;
}

Duv::Card* CardFaceViews::GetCardView(CardInstance* card) { return GetFace(card); }

MyCard* CardFaceViews::FindFace(const CardInstance* card) const
{
    if (!card) return nullptr;
    auto it = m_faces.find(card->GetSerial());
    return it == m_faces.end() ? nullptr : it->second.Get();
}

Duv::Card* CardFaceViews::FindCardView(const CardInstance* card) const { return FindFace(card); }

}  // namespace Zov
