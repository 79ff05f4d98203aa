#pragma once
// One player's board: the cards in play kept in slots by kind and age, and
// for each card an object on the player's landscape that shows it as a
// picture. The landscape is a layered picture in the player's colour (parts
// "0" to "6": the four age bands, the wonder band, the foreground and the
// sky); the board places every object on it, zooms and shifts the bands as
// the civilization grows, and shows the night and war skies
// (PlayerLandscape.cpp).
#include <functional>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/display/MultiArea.h"

namespace Duv {
class Card;
class CardDeck;
}  // namespace Duv

namespace Vesk {
class Texture;
}

namespace Zov {

class CardDefinition;
class MapObject;
class MilitaryCardDefinition;
class MultiMapObject;
class MyCard;
class TacticMapObject;
class TokenBanks;

class PlayerArea : public Duv::MultiArea {
public:
    static constexpr int kTechSlots = 44;

    // colourIndex: 1 red, 2 blue, 3 green, 4 yellow (the landscape's colour).
    PlayerArea(Vesk::Player* player, int colourIndex);
    ~PlayerArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "PlayerArea"; }

    // --- construction ------------------------------------------------------
    void BuildLandscape(Duv::Component* layer, Duv::Area* bottomPicture, Duv::Component* boardArea);
    void SetTokenBanks(TokenBanks* banks);
    TokenBanks* GetTokenBanks() const { return m_banks; }
    // Where superseded cards go (the table's invisible deck).
    void SetDiscardDeck(Duv::CardDeck* deck);
    void PlaceStartingWorkers(bool startingAirForces, bool tutorial);
    void LayoutLooseCards(bool animate);

    // --- cards on and off ----------------------------------------------------
    void PlaceCard(MyCard* card);
    void AddCard(MyCard* card);
    void InsertCard(MyCard* card, int index);
    void RemoveCard(MyCard* card);
    void DiscardReplacedCard(MyCard* card);
    void CompleteWonder();
    void UndoCompleteWonder();
    void ChangeCardDefinition(const CardDefinition* oldDefinition, const CardDefinition* newDefinition);
    void PlacePactCard(MyCard* card, bool keep);
    void RemovePactCard(MyCard* card);

    // --- the table's open zoom follows the board --------------------------------
    // The table rebuilds a page of its zoom when it shows this board's player
    // and that page, and drops a card that left the board from it.
    void SetZoomFollower(std::function<void(int page)> refreshPage, std::function<void(MyCard*)> afterRemoval);
    void RefreshZoomPage(int page);
    void RefreshZoomAfterRemoval(MyCard* card);
    // Removes the first pact of that card between this board's player and
    // the player of otherColour (colour indices): offered by this player
    // when ownOffer, else offered to it. Its card's pact data is cleared;
    // for an own offer the shown pact card leaves the board and the card is
    // answered, for the table to put back on the deck of its age. Null when
    // no pact matches or it was not an own offer.
    Vesk::RefPtr<MyCard> RemovePact(const MilitaryCardDefinition* definition, bool ownOffer, int otherColour);
    void AddColony(MyCard* card);
    void RemoveColony(MyCard* card, bool keep);
    Vesk::RefPtr<MyCard> PopRemovedColony();
    void AddTacticCard(MyCard* card);
    void RemoveTacticCard(MyCard* card);
    // With show, the game's tactic cards (each player's and the shared
    // ones) move from the tactic object that held them to this board's,
    // which holds them from then on; then every landscape object hides its
    // card and shows its picture exactly when show holds.
    void GatherTactics(bool show, const std::vector<MyCard*>& tactics);
    // The tactic object that holds the game's tactic cards, or null.
    static TacticMapObject* GetTacticHolder();
    // The player's current tactic, shown by the tactic object.
    void SetCurrentTactic(MyCard* card);
    void AddWorkerTokens(MyCard* card, int count);
    void AddCaduceus();
    int GetCaduceusCount() const { return int(m_caducei.size()); }
    // The newest caduceus flies into the yellow bank and fades there.
    void SpendCaduceus();
    void ShowNightSky(bool on);
    void ShowWarSky(bool on);
    void UpdateSkyTint();

    // --- landscape objects -------------------------------------------------
    MapObject* GetOrCreateMapObject(MyCard* card);
    MapObject* AttachCardToMapObject(MyCard* card);
    void PutCardOnMapObject(MapObject* object, MyCard* card);
    MapObject* FindMapObjectHolding(Duv::Component* component) const;
    MapObject* FindMapObjectFor(const CardDefinition* definition) const;
    void PlayConstructionEffect(const CardDefinition* definition);
    void PlayDestructionEffect(const CardDefinition* definition);
    void ClearMapObjectMarks();
    void RegisterMapObjectMarks();
    void LayoutMapObjectMarks(bool onCard);
    void RefreshPreviousAgeObjects(const CardDefinition* definition);
    void PlaceMapObject(MapObject* object);
    int GetRowIndex(const CardDefinition* definition) const;
    void FitLandscape(bool animate);
    // While the board is out of sight its landscape's pictures give back
    // their GPU textures; they are decoded again when it is drawn.
    // The number of pictures given back.
    int ReleaseLandscapePictures();
    // The landscape's pictures are decoded at the size the window shows them
    // (the window's pixels per design unit by the board's zoom; the bottom
    // picture by its own scale), again at a larger one when the window grows.
    void SizeLandscapePictures();
    // Asks for the landscape's pictures, given back ones decoded off the
    // main thread where the program allows it; true once none is on its way.
    bool RequestLandscapePictures();
    // Each landscape picture holds only the cut of its file that the window
    // can show, at the zoom the board has and the one it is going to, less
    // what the opaque layers in front of it hide (with a margin). A picture
    // holding no pixels takes the cut at once; one shown keeps its cut until
    // a cut that holds what is needed now is decoded, then changes to it.
    // Run every frame for a board in sight or on its way into sight.
    void CutLandscapePictures();
    void ApplyLandscapeZoom(float left, float right, bool animate);

    // --- queries -------------------------------------------------------------
    const std::vector<Vesk::RefPtr<MyCard>>& GetBoardCards() const { return m_boardCards; }
    MyCard* FindCardByDefinition(const CardDefinition* definition) const;
    MyCard* FindTechnologyCard(const CardDefinition* definition) const;
    MyCard* GetTechSlot(int index) const;
    MyCard* GetSpecialTechSlot(int type) const;
    MyCard* GetGovernmentSlot() const { return m_government; }
    MyCard* GetLeaderSlot() const { return m_leader; }
    MyCard* GetWonderInProgress() const { return m_wonderInProgress; }
    const std::vector<Vesk::RefPtr<MyCard>>& GetCompletedWonders() const { return m_completedWonders; }
    const std::vector<Vesk::RefPtr<MapObject>>& GetCompletedWonderObjects() const { return m_completedWonderObjects; }
    const std::vector<Vesk::RefPtr<MyCard>>& GetColonyCards() const { return m_colonies; }
    const std::vector<Vesk::RefPtr<MyCard>>& GetTacticCards() const { return m_tactics; }
    const std::vector<Vesk::RefPtr<MyCard>>& GetPactCards() const { return m_pacts; }
    const std::vector<Vesk::RefPtr<MapObject>>& GetMapObjects() const { return m_objects; }
    MultiMapObject* GetColonyMapObject() const { return m_colonyObject; }
    TacticMapObject* GetTacticMapObject() const { return m_tacticObject; }
    MapObject* GetWondersMapObject() const { return m_wonderObject; }
    MapObject* GetLeaderMapObject() const { return m_leaderObject; }
    MapObject* GetGovernmentMapObject() const { return m_governmentObject; }
    const std::vector<Vesk::RefPtr<MapObject>>& GetPactMapObjects() const { return m_pactObjects; }
    const std::vector<Vesk::RefPtr<MapObject>>& GetSpecialTechMapObjects() const { return m_specialObjects; }
    Duv::Component* GetLandscapePart(int index) const;
    int GetHighestTechnologyAge() const { return m_highestAge; }
    const std::vector<int>& GetUrbanKindsOrder() const { return m_urbanKinds; }
    bool IsNightSkyShown() const { return m_night != 0; }
    bool IsWarSkyShown() const { return m_war != 0; }
    Duv::Area* GetBanksArea() const { return m_banksArea; }

    // What the landscape objects ask of their board.
    bool HasTechnologyAt(int kind, int age) const;
    bool HasUnitTechnologyOfAge(int age) const;
    bool IsNewestOfItsArea(const CardDefinition* definition) const;
    bool IsWideLayout() const;
    bool ShowsTacticPicture() const { return m_tacticPicture; }
    void SetShowsTacticPicture(bool on) { m_tacticPicture = on; }

private:
    void TakeCardOff(MyCard* card);
    std::function<void(int)> m_zoomRefresh;
    std::function<void(MyCard*)> m_zoomRemoval;
    MapObject* NewObject(Duv::Component* parent, bool onLayer = true);
    void RecountTechnologies();
    void DropFromList(std::vector<Vesk::RefPtr<MapObject>>& list, MapObject* object);
    float PartStartY(int index) const;
    int ColourIndex() const { return m_colour; }
    // A landscape picture and the cut of its file it holds.
    struct LandscapeCut {
        Vesk::RefPtr<Duv::Area> area;
        Vesk::String path;
        int32_t fileWidth = 0, fileHeight = 0;
        int32_t have[4] = {0, 0, 0, 0};  // x0, y0, x1, y1 in file pixels
        Vesk::RefPtr<Vesk::Texture> next;  // a cut on its way
        int32_t want[4] = {0, 0, 0, 0};
        float shownScale = 1.0f;
    };
    void PrepareLandscapeCuts();
    // The file pixels of the cut's picture the window can show (x0, y0, x1,
    // y1); false when nothing of it shows.
    bool NeededPixels(const LandscapeCut& cut, int32_t needed[4]);
    void TakeCut(LandscapeCut& cut, Vesk::Texture* texture, const int32_t rect[4]);
    std::vector<LandscapeCut> m_cuts;

    int m_colour;
    Vesk::RefPtr<Duv::Area> m_banksArea;
    Duv::Component* m_layer = nullptr;
    std::vector<Vesk::RefPtr<MyCard>> m_boardCards;
    Vesk::RefPtr<TokenBanks> m_banks;
    Vesk::RefPtr<MyCard> m_techSlots[kTechSlots];
    Vesk::RefPtr<Duv::Area> m_bottom;
    Vesk::RefPtr<MyCard> m_specialSlots[4];
    Vesk::RefPtr<MyCard> m_government, m_leader, m_wonderInProgress;
    std::vector<Vesk::RefPtr<MyCard>> m_completedWonders;
    std::vector<Vesk::RefPtr<MyCard>> m_colonies;
    std::vector<Vesk::RefPtr<MyCard>> m_removedColonies;
    std::vector<Vesk::RefPtr<MyCard>> m_tactics;
    std::vector<Vesk::RefPtr<MyCard>> m_pacts;
    Vesk::RefPtr<MyCard> m_shownPact;
    std::vector<Vesk::RefPtr<MapObject>> m_objects;
    Vesk::RefPtr<MapObject> m_wonderObject, m_governmentObject, m_leaderObject;
    Vesk::RefPtr<TacticMapObject> m_tacticObject;
    std::vector<Vesk::RefPtr<MapObject>> m_completedWonderObjects;
    std::vector<Vesk::RefPtr<MapObject>> m_unitObjects, m_productionObjects, m_urbanObjects;
    Vesk::RefPtr<MultiMapObject> m_colonyObject;
    std::vector<Vesk::RefPtr<MapObject>> m_specialObjects;
    std::vector<Vesk::RefPtr<MapObject>> m_pactObjects;
    Vesk::RefPtr<Duv::Area> m_warSky, m_nightSky;
    Vesk::RefPtr<Duv::Area> m_partOverlays[2];
    uint8_t m_war = 0, m_night = 0;
    float m_partY[6] = {0, 0, 0, 0, 0, 0};
    int m_highestAge = 0;
    std::vector<int> m_urbanKinds;
    std::vector<Vesk::RefPtr<Duv::Area>> m_caducei;
    Vesk::RefPtr<Duv::CardDeck> m_discardDeck;
    bool m_tacticPicture = false;
};

}  // namespace Zov
