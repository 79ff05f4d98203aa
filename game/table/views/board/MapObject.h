#pragma once
// One picture on a player's landscape together with the card it stands for:
// the card is kept beside the picture, in a card slot (or, for several cards
// of one kind, a card deck) on the landscape layer, so it can fly in and
// out; the picture is a billboard built for the card. A multi object stacks
// several cards (the colonies); the tactic object shows the player's current
// tactic.
#include <string>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Area.h"

namespace Duv {
class Card;
class CardDeck;
class CardSlot;
}  // namespace Duv

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class MyCard;
class Player;
class PlayerArea;

class MapObject;

// The pictures of the landscape objects, as the table above draws them.
class MapObjectPictures {
public:
    virtual ~MapObjectPictures() = default;
    // A new picture showing the object's card.
    virtual Vesk::RefPtr<Duv::Area> MakePicture(MapObject& object) = 0;
    // Shows the object's card and its tokens on the picture made for it;
    // false when the picture has to be made again instead.
    virtual bool ShowCard(Duv::Area& picture, MapObject& object) = 0;
    // The newest token of the picture flies in from the world point after the delay.
    virtual void FlyLastTokenFrom(Duv::Area& picture, float x, float y, float delay) = 0;
    // Where the picture's newest token stands in the world; false when it shows none.
    virtual bool GetLastTokenPosition(Duv::Area& picture, Duv::Vec2f& at) = 0;
};

// Without a table (board tests, headless play): a pictogram per kind,
// "buildings/pictures/<kind>.psd" (a pictogram and the "shadow_1" part),
// made again for each card, with no tokens to fly.
class PictogramPictures : public MapObjectPictures {
public:
    Vesk::RefPtr<Duv::Area> MakePicture(MapObject& object) override;
    bool ShowCard(Duv::Area& picture, MapObject& object) override { return false; }
    void FlyLastTokenFrom(Duv::Area& picture, float x, float y, float delay) override {}
    bool GetLastTokenPosition(Duv::Area& picture, Duv::Vec2f& at) override { return false; }
};

class MapObject : public Duv::Area {
public:
    static constexpr float kSize = 270;

    explicit MapObject(Duv::Component* landscapeLayer);
    ~MapObject() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "MapObject"; }
    void AcceptGesture(const char* gesture, bool ignored) override;
    void SetTapIgnored(bool ignored) override;
    void SetDragIgnored(bool ignored) override;

    virtual void AddCard(Duv::Card* card);
    virtual Duv::Card* GetCard() const;
    virtual Vesk::RefPtr<Duv::Card> TakeCard();
    // The default is right for every object: single and multi objects differ in GetCard only.
    virtual bool HasCard() const { return GetCard() != nullptr; }
    virtual void ClearCard();
    virtual bool IsObjectFor(Duv::Component* card) const;
    virtual Duv::Card* GetRepresentedCard() const { return m_represented; }
    virtual Duv::Component* GetCardSlot() const;

    Duv::Area* GetPicture() const { return m_picture; }
    const CardDefinition* GetCivilDefinition() const { return m_civil; }
    const MilitaryCardDefinition* GetMilitaryDefinition() const { return m_military; }
    bool HasRepresentedCard() const { return GetRepresentedCard() != nullptr; }
    void SetCivilDefinition(const CardDefinition* definition);
    void SetMilitaryDefinition(const MilitaryCardDefinition* definition);
    void SetObjectKind(int kind) { m_kind = kind; }
    void SetSpecialType(int type) { m_specialType = type; }
    void SetMilitaryType(int type) { m_militaryType = type; }
    int GetObjectKind() const { return m_kind; }
    int GetSpecialType() const { return m_specialType; }
    int GetMilitaryType() const { return m_militaryType; }
    void SetCardSlotScale(float scale);
    void AddYellowToken(Duv::Component* token);
    void ShowPicture(bool show);
    void RemovePicture();
    void RefreshPicture();
    void ShowEmptySign();
    Duv::Component* GetEmptySign() const { return m_emptySign; }
    void PlaceCardSlot();
    Vesk::String GetShowFilterKey() const;
    Vesk::String GetTooltip() const;

    // The session's choice marks.
    void AddMark(Duv::Component* mark);
    void ClearMarks();
    void RegisterMarks();
    void LayoutMarks(bool onCard);
    const std::vector<Vesk::RefPtr<Duv::Component>>& GetMarks() const { return m_marks; }
    void SetBadge(Duv::Component* badge) { m_badge = badge; }
    // Smoke while a building goes up; debris of wood (age A), stone or glass
    // (age III) when it comes down. Never while a saved game is replayed,
    // and not for military units.
    void PlayConstructionEffect();
    void PlayDestructionEffect();
    Duv::Component* GetFrontParticle() const;
    Duv::Component* GetBackParticle() const;
    void ShowBadge();
    void HideBadge();

    // The board the object belongs to (its queries decide the hit fraction
    // and the empty sign); null for a loose object.
    void SetBoard(PlayerArea* board) { m_board = board; }

    // A blue token from the world point flies onto the picture after the
    // delay (seconds); the card must already hold it.
    void FlyTokenIn(float x, float y, float delay);
    // The world point a token leaving the picture starts from: its newest
    // token, else the middle of the object.
    Duv::Vec2f GetTokenOrigin();

    // How billboards are made; the table installs its building pictures
    // (none restores the pictograms); answers the ones installed before.
    static MapObjectPictures* SetPictures(MapObjectPictures* pictures);
    // The picture kind of the represented card ("farm", "wonder", ...).
    std::string GetPictureKind() const;

protected:
    Duv::Component* m_layer;
    Duv::Card* m_represented = nullptr;
    PlayerArea* m_board = nullptr;

private:
    float HitFraction() const;

    Vesk::RefPtr<Duv::CardSlot> m_slot;
    Vesk::RefPtr<Duv::Area> m_picture;
    Vesk::RefPtr<Duv::Component> m_badge;
    const CardDefinition* m_civil = nullptr;
    const MilitaryCardDefinition* m_military = nullptr;
    int m_militaryType = 999;
    int m_kind = 99;
    int m_specialType = 99;
    bool PrepareParticles();
    Vesk::RefPtr<Duv::Component> m_front, m_back;
    Vesk::RefPtr<Duv::Area> m_emptySign;
    std::vector<Vesk::RefPtr<Duv::Component>> m_marks;
    uint8_t m_marksVisible = 1;
};

class MultiMapObject : public MapObject {
public:
    explicit MultiMapObject(Duv::Component* landscapeLayer);
    ~MultiMapObject() override;

    void AddCard(Duv::Card* card) override;
    Duv::Card* GetCard() const override;
    Vesk::RefPtr<Duv::Card> TakeCard() override;
    void ClearCard() override {}
    bool IsObjectFor(Duv::Component* card) const override;
    Duv::Component* GetCardSlot() const override;
    void RemoveCard(Duv::Card* card);
    Duv::CardDeck* GetDeck() const { return m_deck; }

private:
    Vesk::RefPtr<Duv::CardDeck> m_deck;
};

class TacticMapObject : public MultiMapObject {
public:
    explicit TacticMapObject(Duv::Component* landscapeLayer) : MultiMapObject(landscapeLayer) {}
    // The player's current tactic, as the board knows it.
    Duv::Card* GetRepresentedCard() const override;
    void SetCurrentTactic(Duv::Card* card) { m_current = card; }

private:
    Vesk::RefPtr<Duv::Card> m_current;
};

}  // namespace Zov
