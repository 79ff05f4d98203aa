/*
 * Keeps a player's cards in play in step with the landscape objects that stand for them. PlaceCard
 * is the main path: it discards what the new card replaces, finds the card's object, hides the
 * card behind that object's picture, records the card in its slot and refits the landscape, while
 * RemoveCard undoes this. Pact and wonder objects are held both in the full object list and in a
 * member of their own, so a removal has to clear both. Two callbacks tell the table's zoom what
 * changed. One static pointer, shared by the boards, names the tactic object that holds the game's
 * tactic cards.
 */
#include "game/table/views/board/PlayerArea.h"
#include "game/table/widgets/AnimateThen.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/app/render/Texture.h"
#include "engine/session/GameSession.h"
#include "engine/session/Player.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

namespace {

// Compares by address and drops the first match. The list's reference goes with it, so a caller
// that still needs the item must hold another one.
template <class T>
bool Erase(std::vector<Vesk::RefPtr<T>>& list, const T* item)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == item) {
            list.erase(it);
            return true;
        }
    return false;
}

template <class T>
bool Contains(const std::vector<Vesk::RefPtr<T>>& list, const T* item)
{
    for (const auto& i : list)
        if (i.Get() == item) return true;
    return false;
}

// Four ages per kind, so kind 7 at age 0 is slot 28 and kind 10 at age 3 is slot 43, the last of
// the 44.
int Slot(const CardDefinition* d) { return d->GetBuildingKind() * 4 + d->GetAge(); }

}  // namespace

PlayerArea::PlayerArea(Vesk::Player* player, int colourIndex) : m_colour(colourIndex)
{
    SetName("board");
    SetPlayer(player);
    SetDrawLayer(1);
    SetAnimLayer(1);
    // These two kinds keep the first two places for good: RecountTechnologies removes kinds from
    // index 2 upwards only.
    m_urbanKinds = {2, 3};
}

namespace {
// One table at a time: the board whose tactic object holds the tactic cards.
TacticMapObject* s_tacticHolder = nullptr;
}  // namespace

// The pointer owns nothing. It stays valid because the destructor of the board whose object it
// names clears it.
TacticMapObject* PlayerArea::GetTacticHolder() { return s_tacticHolder; }

PlayerArea::~PlayerArea()
{
    // Another board may have become the holder since, so the pointer is cleared only when it names
    // this board's own object.
    if (s_tacticHolder && s_tacticHolder == m_tacticObject.Get()) s_tacticHolder = nullptr;
    for (auto& object : m_objects) object->ClearMarks();
}

bool PlayerArea::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "PlayerArea")) || Duv::MultiArea::IsKindOf(typeName);
}

void PlayerArea::SetTokenBanks(TokenBanks* banks) { m_banks = banks; }

void PlayerArea::SetDiscardDeck(Duv::CardDeck* deck) { m_discardDeck = deck; }

MyCard* PlayerArea::GetTechSlot(int index) const
{
    // An index out of range answers null just like an empty slot, so callers can pass the result
    // on to methods that ignore null.
    return index >= 0 && index < kTechSlots ? m_techSlots[index].Get() : nullptr;
}

MyCard* PlayerArea::GetSpecialTechSlot(int type) const { return type >= 0 && type < 4 ? m_specialSlots[type].Get() : nullptr; }

MyCard* PlayerArea::FindCardByDefinition(const CardDefinition* definition) const
{
    for (const auto& card : m_boardCards)
        if (CivilOf(card) == definition) return card;
    return nullptr;
}

// Accepts categories 0 to 3 and 6 only, so a wonder (4) or a leader (5) with this definition is
// not answered.
MyCard* PlayerArea::FindTechnologyCard(const CardDefinition* definition) const
{
    for (const auto& card : m_boardCards) {
        const CardDefinition* d = CivilOf(card);
        if (d == definition && (d->GetCategory() <= 3 || d->GetCategory() == 6)) return card;
    }
    return nullptr;
}

// The replaced card must go first. Old and new card can share one object, as successive leaders
// do, and taking the old card off clears that object; done after the new card was attached, it
// would clear the new one.
void PlayerArea::PlaceCard(MyCard* card)
{
    if (!card) return;
    if (const CardDefinition* d = CivilOf(card)) {
        switch (d->GetCategory()) {
        case 0: case 1: case 2: DiscardReplacedCard(GetTechSlot(Slot(d))); break;
        case 3: DiscardReplacedCard(GetSpecialTechSlot(d->GetSpecialTechType())); break;
        case 5:
            DiscardReplacedCard(m_leader);
            // A leader laid into his slot shows his values as they are now.
            if (auto* face = dynamic_cast<CivilCard*>(card)) face->RebuildFace();
            break;
        case 6: DiscardReplacedCard(m_government); break;
        case 4:
            // A wonder still in progress moves to the completed ones and takes its object along,
            // which leaves m_wonderObject null and calls for a new object in the wonder band. With
            // none in progress, an existing object is used again.
            CompleteWonder();
            if (!m_wonderObject) {
                m_wonderObject = NewObject(GetLandscapePart(4));
                m_wonderObject->SetObjectKind(4);
            }
            break;
        default: break;
        }
    }
    // A card that no object can stand for stops here and is not entered in the board's list or
    // slots.
    MapObject* object = AttachCardToMapObject(card);
    if (!object) return;
    card->SetRotation(0);
    card->SetFacing(Duv::kFacingUp);
    AddCard(card);
    if (const CardDefinition* d = CivilOf(card); d && d->GetCategory() <= 2) {
        // Placing a card can only raise the highest age; lowering it after a removal is left to
        // RecountTechnologies.
        m_highestAge = std::max(m_highestAge, d->GetAge());
        // Kinds are kept in the order in which they first came to the board, each once.
        if (d->IsUrbanTech() && std::find(m_urbanKinds.begin(), m_urbanKinds.end(), d->GetBuildingKind()) ==
                                    m_urbanKinds.end())
            m_urbanKinds.push_back(d->GetBuildingKind());
    }
    // Attaching the card already refreshed the picture, but before AddCard filled the slot. Only
    // now do the board's queries, such as IsNewestOfItsArea, count this card.
    object->RefreshPicture();
    PlaceMapObject(object);
    object->PlaceCardSlot();
    FitLandscape(true);
    // Page 1 takes categories 0 and 1, page 0 category 2, page 2 special technologies and the
    // government, page 4 wonders. A leader refreshes no page here.
    if (const CardDefinition* d = CivilOf(card)) {
        switch (d->GetCategory()) {
        case 0: case 1: RefreshZoomPage(1); break;
        case 2: RefreshZoomPage(0); break;
        case 3: case 6: RefreshZoomPage(2); break;
        case 4: RefreshZoomPage(4); break;
        default: break;
        }
    }
}

// Records the card in the list and its slot but gives it no landscape object; PlaceCard does that
// beforehand. A card already in the list is not listed twice, though its slot is written again.
void PlayerArea::AddCard(MyCard* card)
{
    if (!card) return;
    card->SetLocation(2);
    card->SetFacing(Duv::kFacingUp);
    if (!Contains(m_boardCards, card)) m_boardCards.emplace_back(card);
    if (const CardDefinition* d = CivilOf(card)) {
        switch (d->GetCategory()) {
        case 0: case 1: case 2:
            m_techSlots[Slot(d)] = card;
            // The tactic object's picture is redrawn whenever the set of unit technologies
            // changes; TakeCardOff does the same on removal.
            if (d->IsMilitaryUnitTech() && m_tacticObject) m_tacticObject->RefreshPicture();
            break;
        // The clamp keeps the write inside the four slots: a type of 5 would land in slot 3.
        case 3: m_specialSlots[std::clamp(d->GetSpecialTechType(), 0, 3)] = card; break;
        case 4: m_wonderInProgress = card; break;
        case 5: m_leader = card; break;
        case 6: m_government = card; break;
        default: break;
        }
        if (d->GetCategory() <= 2) RefreshPreviousAgeObjects(d);
    }
    card->SetPlayer(GetPlayer());
}

// The index counts positions after the card has been taken out. Moving B to 3 in A, B, C, D first
// leaves A, C, D and then gives A, C, D, B. An index out of range appends. No slot is filled here.
void PlayerArea::InsertCard(MyCard* card, int index)
{
    if (!card) return;
    Erase(m_boardCards, card);
    if (index < 0 || index > int(m_boardCards.size())) m_boardCards.emplace_back(card);
    else m_boardCards.insert(m_boardCards.begin() + index, Vesk::RefPtr<MyCard>(card));
    card->ShowLarge();
    AttachCardToMapObject(card);
    RefreshZoomPage(5);
}

// The zoom is told last, when the board's list and slots have already let go of the card.
void PlayerArea::RemoveCard(MyCard* card)
{
    TakeCardOff(card);
    RefreshZoomAfterRemoval(card);
}

void PlayerArea::TakeCardOff(MyCard* card)
{
    if (!card) return;
    // Undoes the zero alpha set by PutCardOnMapObject, so the card can be seen wherever it goes
    // next.
    card->SetAlpha(255);
    Erase(m_boardCards, card);
    const CardDefinition* d = CivilOf(card);
    // GetOrCreateMapObject makes new objects only for pacts, so for a civil card it merely
    // searches. Other cards use the plain search, since removing a pact must not create an object
    // for it.
    MapObject* object = d ? GetOrCreateMapObject(card) : FindMapObjectHolding(card);
    if (d && d->IsWonder() && m_wonderInProgress != card) {
        // A completed wonder: the one named leaves, with its own object.
        for (size_t i = 0; i < m_completedWonders.size(); ++i)
            if (m_completedWonders[i] == card) {
                MapObject* own = i < m_completedWonderObjects.size() ? m_completedWonderObjects[i].Get() : nullptr;
                if (own) {
                    own->ClearCard();
                    // The completed list still holds the object here, so it stays alive for
                    // RemoveFromParent; its entry is erased only afterwards.
                    Erase(m_objects, own);
                    own->RemoveFromParent();
                    m_completedWonderObjects.erase(m_completedWonderObjects.begin() + long(i));
                }
                m_completedWonders.erase(m_completedWonders.begin() + long(i));
                break;
            }
        // The wonders behind the removed one have moved up an index, so the remaining objects are
        // placed again.
        for (auto& o : m_completedWonderObjects) PlaceMapObject(o);
        FitLandscape(true);
        return;
    }
    if (object) object->ClearCard();
    if (!d) {
        FitLandscape(true);
        return;
    }
    switch (d->GetCategory()) {
    case 0: case 1: case 2:
        // A slot that meanwhile holds another card still on the board is left alone. It is emptied
        // when it holds this card or one no longer in the list.
        if (m_techSlots[Slot(d)] == card || !Contains(m_boardCards, m_techSlots[Slot(d)].Get()))
            m_techSlots[Slot(d)].Reset();
        if (d->IsMilitaryUnitTech() && m_tacticObject) m_tacticObject->RefreshPicture();
        break;
    case 3: m_specialSlots[std::clamp(d->GetSpecialTechType(), 0, 3)].Reset(); break;
    case 4: m_wonderInProgress.Reset(); break;
    case 5: m_leader.Reset(); break;
    case 6: m_government.Reset(); break;
    default: break;
    }
    if (d->GetCategory() <= 2) {
        // Has to follow ClearCard above, because the recount takes in only objects that still
        // represent a card. It ends by fitting the landscape, which the other branch must do
        // itself.
        RecountTechnologies();
        RefreshPreviousAgeObjects(d);
    } else {
        FitLandscape(true);
    }
}

void PlayerArea::DiscardReplacedCard(MyCard* card)
{
    if (!card) return;
    // RemoveCard drops the references of the list and the slot, which may be the last ones, and
    // the card is still needed for the discard deck and the animation.
    Vesk::RefPtr<MyCard> kept(card);
    card->ApplyChanges();
    RemoveCard(card);
    if (m_discardDeck) m_discardDeck->AddCardOnTop(card, true);
    else card->RemoveFromParent();
    card->AnimateChanges(0.4f, 0, false);
}

void PlayerArea::CompleteWonder()
{
    // With nothing in progress this is a no-op, so PlaceCard can call it before every new wonder.
    if (!m_wonderInProgress) return;
    m_completedWonders.push_back(m_wonderInProgress);
    // Pushed even when it is null, so that a wonder and its object share the same index in the two
    // lists.
    m_completedWonderObjects.push_back(m_wonderObject);
    m_wonderInProgress.Reset();
    m_wonderObject.Reset();
    if (MapObject* newest = m_completedWonderObjects.back()) {
        newest->RefreshPicture();
        PlaceMapObject(newest);
    }
}

// Takes back the wonder completed last. An object set up since for a following wonder is dropped
// first, because m_wonderObject can name only one.
void PlayerArea::UndoCompleteWonder()
{
    if (m_completedWonders.empty()) return;
    if (m_wonderObject) {
        Erase(m_objects, m_wonderObject.Get());
        m_wonderObject->ClearCard();
        m_wonderObject->RemoveFromParent();
    }
    m_wonderObject = m_completedWonderObjects.empty() ? nullptr : m_completedWonderObjects.back();
    m_wonderInProgress = m_completedWonders.back();
    m_completedWonders.pop_back();
    if (!m_completedWonderObjects.empty()) m_completedWonderObjects.pop_back();
}

// Object and card both get the new definition, so later searches by definition find them. The
// slots are not touched, so the new definition must belong in the same slot as the old one.
void PlayerArea::ChangeCardDefinition(const CardDefinition* oldDefinition, const CardDefinition* newDefinition)
{
    MapObject* object = FindMapObjectFor(oldDefinition);
    if (!object) return;
    object->SetCivilDefinition(newDefinition);
    if (auto* card = dynamic_cast<CivilCard*>(object->GetRepresentedCard())) {
        card->ChangeDefinition(newDefinition);
        card->ShowLarge();
    }
    object->RemovePicture();
    object->RefreshPicture();
}

// With keep the card also becomes the shown pact, the one that LayoutLooseCards lays out on the
// board. A pact card that no object represents yet gets a new object of its own.
void PlayerArea::PlacePactCard(MyCard* card, bool keep)
{
    if (!card) return;
    if (keep) m_shownPact = card;
    if (!Contains(m_pacts, card)) m_pacts.emplace_back(card);
    card->SetFacing(Duv::kFacingUp);
    card->SetLocation(2);
    card->SetPlayer(GetPlayer());
    if (MapObject* object = AttachCardToMapObject(card)) {
        object->RefreshPicture();
        PlaceMapObject(object);
        object->PlaceCardSlot();
    }
}

void PlayerArea::RemovePactCard(MyCard* card)
{
    if (!card) return;
    Erase(m_pacts, card);
    for (auto& object : m_pactObjects)
        if (object->GetRepresentedCard() == card || object->GetCard() == card) {
            // The loop variable refers to an entry of the very list that is about to shrink, so a
            // copy keeps the object alive. The break is needed too, as the erase invalidates the
            // loop's iterators.
            Vesk::RefPtr<MapObject> kept = object;
            DropFromList(m_pactObjects, kept);
            Erase(m_objects, kept.Get());
            kept->RemoveFromParent();
            break;
        }
    if (m_shownPact == card) {
        card->RemoveFromParent();
        m_shownPact.Reset();
    }
    if (!m_pactObjects.empty()) PlaceMapObject(m_pactObjects.front());
}

Vesk::RefPtr<MyCard> PlayerArea::RemovePact(const MilitaryCardDefinition* definition, bool ownOffer, int otherColour)
{
    const int own = ColourIndex();
    for (const auto& object : m_pactObjects) {
        auto* card = dynamic_cast<MilitaryCard*>(object->GetRepresentedCard());
        if (!card || card->GetDefinition() != definition) continue;
        const int first = card->GetPactOfferedByColour();
        // The partner is the side that is not the offering player.
        const int partner = card->GetPactSideAColour() == first ? card->GetPactSideBColour() : card->GetPactSideAColour();
        // For a board of colour 1, a pact offered by 1 with sides 1 and 3 has partner 3 and
        // matches ownOffer with otherColour 3. The same sides offered by 3 give partner 1 and
        // match only without ownOffer.
        const bool match = ownOffer ? first == own && partner == otherColour : first == otherColour && partner == own;
        if (!match) continue;
        Vesk::RefPtr<MyCard> kept(card);
        Vesk::RefPtr<MapObject> dropped = object;
        card->ClearPactMarkers();
        dropped->ClearCard();
        Erase(m_pacts, kept.Get());
        // Stays null when the other player made the offer, although the pact is removed all the
        // same, so a null answer does not mean that nothing changed.
        Vesk::RefPtr<MyCard> returned;
        if (ownOffer) {
            if (m_shownPact) m_shownPact->RemoveFromParent();
            m_shownPact.Reset();
            returned = kept;
        }
        DropFromList(m_pactObjects, dropped);
        Erase(m_objects, dropped.Get());
        dropped->RemoveFromParent();
        if (!m_pactObjects.empty()) PlaceMapObject(m_pactObjects.front());
        return returned;
    }
    return nullptr;
}

// The colonies share one landscape object. A card already listed is ignored, and without a colony
// object the card is still listed.
void PlayerArea::AddColony(MyCard* card)
{
    if (!card || Contains(m_colonies, card)) return;
    m_colonies.emplace_back(card);
    PutCardOnMapObject(m_colonyObject, card);
}

void PlayerArea::RemoveColony(MyCard* card, bool keep)
{
    if (card && Contains(m_colonies, card)) {
        // Kept cards form a stack: PopRemovedColony hands back the one removed last, or null when
        // there is none.
        if (keep) m_removedColonies.emplace_back(card);
        if (m_colonyObject) m_colonyObject->RemoveCard(card);
        // Set before Erase, since the list may hold the last reference to a card that is not kept.
        card->SetAlpha(255);
        Erase(m_colonies, card);
    }
    if (m_colonyObject) m_colonyObject->RefreshPicture();
}

Vesk::RefPtr<MyCard> PlayerArea::PopRemovedColony()
{
    if (m_removedColonies.empty()) return nullptr;
    Vesk::RefPtr<MyCard> card = m_removedColonies.back();
    m_removedColonies.pop_back();
    return card;
}

void PlayerArea::AddTacticCard(MyCard* card)
{
    if (!card) return;
    if (!Contains(m_tactics, card)) m_tactics.emplace_back(card);
    PutCardOnMapObject(m_tacticObject, card);
    RefreshZoomPage(0);
}

void PlayerArea::RemoveTacticCard(MyCard* card)
{
    if (!card) return;
    Erase(m_tactics, card);
    if (m_tacticObject) {
        m_tacticObject->RemoveCard(card);
        m_tacticObject->RefreshPicture();
    }
    card->SetAlpha(255);
    RefreshZoomAfterRemoval(card);
}

// Either callback may be empty. The two methods below test for that, because calling an empty
// std::function throws.
void PlayerArea::SetZoomFollower(std::function<void(int page)> refreshPage, std::function<void(MyCard*)> afterRemoval)
{
    m_zoomRefresh = std::move(refreshPage);
    m_zoomRemoval = std::move(afterRemoval);
}

void PlayerArea::RefreshZoomPage(int page)
{
    if (m_zoomRefresh) m_zoomRefresh(page);
}

void PlayerArea::RefreshZoomAfterRemoval(MyCard* card)
{
    if (m_zoomRemoval && card) m_zoomRemoval(card);
}

void PlayerArea::GatherTactics(bool show, const std::vector<MyCard*>& tactics)
{
    if (show && m_tacticObject) {
        for (MyCard* card : tactics) {
            if (!card) continue;
            // The former holder gives the card up first, so it does not stay on two tactic
            // objects.
            if (s_tacticHolder && s_tacticHolder != m_tacticObject.Get()) s_tacticHolder->RemoveCard(card);
            m_tacticObject->AddCard(card);
        }
        s_tacticHolder = m_tacticObject;
    }
    // This part runs for both values of show: the cards are hidden either way and only the
    // pictures follow the flag. Hiding leaves the tactic cards with their present holder.
    for (const auto& object : m_objects) {
        if (Duv::Card* card = object->GetRepresentedCard()) card->SetVisible(false);
        object->ShowPicture(show);
    }
}

void PlayerArea::SetCurrentTactic(MyCard* card)
{
    // Setting the tactic already represented does nothing, which spares a redraw.
    if (!m_tacticObject || m_tacticObject->GetRepresentedCard() == card) return;
    m_tacticObject->SetCurrentTactic(card);
    m_tacticObject->RefreshPicture();
}

void PlayerArea::AddWorkerTokens(MyCard* card, int count)
{
    if (!card) return;
    for (int i = 0; i < count; ++i) {
        Vesk::RefPtr<Duv::Token> token(new Duv::Token(faceart::LoadTexture("GameScene/TokenYellow.png")));
        token->SetName("worker");
        card->AddYellowToken(token);
    }
    // Refreshed once after the loop, not once per token.
    if (MapObject* object = FindMapObjectHolding(card)) object->RefreshPicture();
}

// The slots are kind times 4 plus age: 0, 4 and 8 are kinds 0 to 2 at age 0, 28 is kind 7 at age 0
// and 43 is kind 10 at age 3. That makes six workers, or five in a tutorial without air forces.
// The cards must already be in their slots, as an empty slot is skipped.
void PlayerArea::PlaceStartingWorkers(bool startingAirForces, bool tutorial)
{
    AddWorkerTokens(GetTechSlot(0), 2);
    AddWorkerTokens(GetTechSlot(4), 2);
    AddWorkerTokens(GetTechSlot(8), 1);
    if (startingAirForces) AddWorkerTokens(GetTechSlot(43), 1);
    else if (!tutorial) AddWorkerTokens(GetTechSlot(28), 1);
    FitLandscape(false);
}

void PlayerArea::LayoutLooseCards(bool animate)
{
    auto place = [&](MyCard* card, float x, float y) {
        if (animate) card->ApplyChanges();
        card->RemoveFromParent();
        AddChildAt(card, x, y);
        card->SetPlayer(GetPlayer());
        card->SetFacing(Duv::kFacingUp);
        card->SetLocation(2);
        if (animate) card->AnimateChanges(0.4f, 0, false);
    };
    if (m_shownPact) place(m_shownPact, 100, 100);
    // The colonies stand in a row 300 apart, at x 100, 400, 700 and so on, below the pact.
    for (size_t i = 0; i < m_colonies.size(); ++i) place(m_colonies[i], 100 + 300.0f * float(i), 200);
}

void PlayerArea::AddCaduceus()
{
    MapObject* government = m_governmentObject;
    if (!government) return;
    const float h = government->GetHeight() / 6;
    Vesk::RefPtr<Duv::Area> caduceus(faceart::MakeImageByHeight("caduceus", "GameScene/caduceus.png", h, true));
    m_caducei.push_back(caduceus);
    // Counts the new caduceus as well and is captured by value, so its place in the row stays
    // fixed even if the count changes during the flight.
    const float n = float(m_caducei.size());
    caduceus->SetAnimLayer(7);
    caduceus->SetDrawLayer(government->GetOwnDrawLayer() + 1);
    // It appears large over the leader, then flies to the government and
    // takes its place in the government's row.
    Duv::Component* start = m_leaderObject ? static_cast<Duv::Component*>(m_leaderObject) : government;
    start->AddChildAt(caduceus, start->GetWidth() / 2, start->GetHeight() / 2);
    caduceus->SetAlpha(0);
    caduceus->ApplyChanges();
    caduceus->SetScale(3, 3);
    caduceus->SetAlpha(255);
    if (start != government) caduceus->Reparent(government, true);
    caduceus->SetPosition(government->GetWidth() / 2, government->GetHeight() / 2);
    // Raw pointers: the callback lives in the caduceus's own animation, and
    // the caduceus is the government object's child.
    Duv::Area* flying = caduceus.Get();
    MapObject* target = government;
    AnimateThen(flying, 1, 0, [flying, target, n] {
        flying->SetScale(1, 1);
        // The steps are a sixth of the government's width: on a width of 300 the third caduceus
        // comes to x 150.
        flying->SetPosition(n * target->GetWidth() / 6, 2 * target->GetHeight() / 3);
        flying->AnimateChanges(1, 2, false);
    });
}

// The count drops at once, before the flight has ended. Without banks or a yellow token to fly to,
// the caduceus just disappears.
void PlayerArea::SpendCaduceus()
{
    if (m_caducei.empty()) return;
    Vesk::RefPtr<Duv::Area> caduceus = m_caducei.back();
    m_caducei.pop_back();
    Duv::Token* token = m_banks ? m_banks->GetLastYellowToken() : nullptr;
    if (!token) {
        caduceus->RemoveFromParent();
        return;
    }
    token->SetAlpha(0);
    caduceus->ApplyChanges();
    caduceus->Reparent(m_banks->GetYellowBank(), true);
    caduceus->SetPosition(token->GetX() + token->GetWidth() / 2, token->GetY() + token->GetHeight() / 2);
    caduceus->SetScale(2, 2);
    // Grows over the token, then shrinks to the token's size and fades there.
    Duv::Area* flying = caduceus.Get();
    // The callback runs later, so it holds its own reference to the token in case the bank lets go
    // of it meanwhile.
    Vesk::RefPtr<Duv::Token> into(token);
    AnimateThen(flying, 1, 2, [flying, into] {
        // Brings the caduceus to the token's drawn height: a token 20 high at scale 0.5 and a
        // caduceus 40 high give 0.25. A height of zero falls back to 1 rather than dividing by it.
        const float scale = flying->GetHeight() > 0 ? into->GetScaleY() * into->GetHeight() / flying->GetHeight() : 1;
        flying->SetScale(scale, scale);
        flying->SetAlpha(0);
        flying->AnimateChanges(1, 0, false);
        flying->RemoveWhenAnimationsEnd();
    });
    // The token stays hidden while the caduceus flies in, then fades back.
    token->ApplyChanges();
    token->SetAlpha(255);
    token->SetNextAnimationDelay(1);
    token->AnimateChanges(1, 0, false);
}

// onLayer only selects what the constructor is given; the object becomes a child of parent in
// either case. m_objects holds the reference that keeps the returned raw pointer valid.
MapObject* PlayerArea::NewObject(Duv::Component* parent, bool onLayer)
{
    Vesk::RefPtr<MapObject> object(new MapObject(onLayer ? m_layer : parent));
    object->SetBoard(this);
    object->SetPlayer(GetPlayer());
    m_objects.push_back(object);
    if (parent) parent->AddChild(object);
    return object;
}

// Card and picture are cleared before the erase, which may release the last reference. The object
// leaves this list only, so callers take it out of m_objects themselves.
void PlayerArea::DropFromList(std::vector<Vesk::RefPtr<MapObject>>& list, MapObject* object)
{
    if (!object || !Contains(list, object)) return;
    object->ClearCard();
    object->RefreshPicture();
    Erase(list, object);
}

// The search goes from exact to general: an object already representing the card, then the single
// leader, government, colony and tactic objects, and last an object that accepts the card. The
// exact match comes first so that a pact already shown does not get a second object.
MapObject* PlayerArea::GetOrCreateMapObject(MyCard* card)
{
    if (!card) return nullptr;
    for (const auto& object : m_objects)
        if (object->GetRepresentedCard() == card) return object;
    if (const CardDefinition* d = CivilOf(card)) {
        if (d->IsLeader() && m_leaderObject) return m_leaderObject;
        if (d->IsGovernment() && m_governmentObject) return m_governmentObject;
    } else if (const MilitaryCardDefinition* m = MilitaryOf(card)) {
        if (m->IsTerritory()) return m_colonyObject;
        if (m->IsTactic()) return m_tacticObject;
        if (m->IsPact()) {
            MapObject* object = NewObject(m_bottom);
            object->SetMilitaryDefinition(m);
            m_pactObjects.emplace_back(object);
            return object;
        }
    }
    for (const auto& object : m_objects)
        if (object->IsObjectFor(card)) return object;
    return nullptr;
}

MapObject* PlayerArea::AttachCardToMapObject(MyCard* card)
{
    if (!card) return nullptr;
    MapObject* object = GetOrCreateMapObject(card);
    if (object) PutCardOnMapObject(object, card);
    return object;
}

void PlayerArea::PutCardOnMapObject(MapObject* object, MyCard* card)
{
    if (!object || !card) return;
    object->AddCard(card);
    card->SetLocation(2);
    card->SetPlayer(GetPlayer());
    card->SetFacing(Duv::kFacingUp);
    // The object's picture stands in for the card, which stays in place but unseen. The removal
    // methods for board cards, colonies and tactics set the alpha back to 255.
    card->SetAlpha(0);
    object->RefreshPicture();
}

MapObject* PlayerArea::FindMapObjectHolding(Duv::Component* component) const
{
    if (!component) return nullptr;
    if (const MilitaryCardDefinition* m = MilitaryOf(component)) {
        // A territory counts as held only while it is among the colonies, whereas a tactic card
        // answers the tactic object without such a check.
        if (m->IsTerritory() && Contains(m_colonies, static_cast<MyCard*>(component))) return m_colonyObject;
        if (m->IsTactic()) return m_tacticObject;
    }
    for (const auto& object : m_objects)
        if (object->GetCard() == component) return object;
    return nullptr;
}

// Objects such as those of pacts may have no civil definition, so the definition passed in must
// not be null or it could match one of them.
MapObject* PlayerArea::FindMapObjectFor(const CardDefinition* definition) const
{
    for (const auto& object : m_objects)
        if (object->GetCivilDefinition() == definition) return object;
    return nullptr;
}

void PlayerArea::PlayConstructionEffect(const CardDefinition* definition)
{
    if (MapObject* object = FindMapObjectFor(definition)) object->PlayConstructionEffect();
}

void PlayerArea::PlayDestructionEffect(const CardDefinition* definition)
{
    if (MapObject* object = FindMapObjectFor(definition)) object->PlayDestructionEffect();
}

void PlayerArea::ClearMapObjectMarks()
{
    for (auto& object : m_objects) object->ClearMarks();
}

void PlayerArea::RegisterMapObjectMarks()
{
    for (auto& object : m_objects) object->RegisterMarks();
}

void PlayerArea::LayoutMapObjectMarks(bool onCard)
{
    for (auto& object : m_objects) object->LayoutMarks(onCard);
}

// Rebuilds from the objects what PlaceCard only ever adds to, since a removal can lower the
// highest age or end a kind.
void PlayerArea::RecountTechnologies()
{
    int highest = 0;
    std::vector<int> kinds;
    for (const auto& object : m_objects) {
        const CardDefinition* d = object->GetCivilDefinition();
        if (!object->HasRepresentedCard() || !d || d->GetCategory() > 2) continue;
        highest = std::max(highest, d->GetAge());
        if (d->IsUrbanTech() && std::find(kinds.begin(), kinds.end(), d->GetBuildingKind()) == kinds.end())
            kinds.push_back(d->GetBuildingKind());
    }
    m_highestAge = highest;
    if (kinds.size() != m_urbanKinds.size()) {
        // Runs backwards so that an erase does not shift entries still to be checked, and the
        // remaining kinds keep their order: 2, 3, 5, 4 without a card of kind 5 becomes 2, 3, 4.
        for (int i = int(m_urbanKinds.size()) - 1; i >= 2; --i)
            if (std::find(kinds.begin(), kinds.end(), m_urbanKinds[size_t(i)]) == kinds.end())
                m_urbanKinds.erase(m_urbanKinds.begin() + i);
        if (kinds.size() != m_urbanKinds.size())
            for (int k : kinds)
                if (std::find(m_urbanKinds.begin(), m_urbanKinds.end(), k) == m_urbanKinds.end()) m_urbanKinds.push_back(k);
    }
    FitLandscape(true);
}

// A card of age 2 coming or going redraws the age 1 objects of its kind, and for a unit technology
// those of every unit kind. Age 0 has no age before it.
void PlayerArea::RefreshPreviousAgeObjects(const CardDefinition* definition)
{
    if (!definition || definition->GetAge() == 0) return;
    for (const auto& object : m_objects) {
        const CardDefinition* d = object->GetCivilDefinition();
        if (!d || d->GetAge() != definition->GetAge() - 1) continue;
        if (d->GetBuildingKind() == definition->GetBuildingKind() ||
            (d->IsMilitaryUnitTech() && definition->IsMilitaryUnitTech()))
            object->RefreshPicture();
    }
}

bool PlayerArea::HasTechnologyAt(int kind, int age) const
{
    // Kind and age are checked separately because a bad age could still give a valid index: kind 1
    // at age 4 would read slot 8, which belongs to kind 2.
    return kind >= 0 && kind <= 10 && age >= 0 && age <= 3 && m_techSlots[kind * 4 + age];
}

bool PlayerArea::HasUnitTechnologyOfAge(int age) const
{
    for (int kind = 7; kind <= 10; ++kind)
        if (HasTechnologyAt(kind, age)) return true;
    return false;
}

// Searches from age 3 down, and the first filled slot decides. With kind 2 present at ages 0 and
// 2, slot 10 is met before slot 8, so only the age 2 definition answers true.
bool PlayerArea::IsNewestOfItsArea(const CardDefinition* definition) const
{
    if (!definition || definition->GetCategory() > 2) return false;
    const int kind = definition->GetBuildingKind();
    for (int age = 3; age >= 0; --age)
        if (MyCard* card = GetTechSlot(kind * 4 + age)) return CivilOf(card) == definition;
    return false;
}

}  // namespace Zov
