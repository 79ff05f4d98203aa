#pragma once
// The face of one military card: events, territories, bonus cards, tactics,
// aggressions, wars, pacts and the leaders' special cards. Built from the
// definition as a stack of layers on the front (picture, frame, age mark,
// title, rules text and per type its numbers, army, effects or cost), in a
// large and a small form; plus what others set on it: pact side markers,
// the tactic tokens of players sharing a common tactic, a text override,
// and the location notes and pie of the card lists
// (MilitaryCardNotes.cpp). Lengths are the 650 x 958 art grid times 0.415
// unless noted.
#include <map>
#include <string>
#include <vector>

#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/MyCard.h"

namespace Duv {
class Area;
class BMLabel;
}  // namespace Duv
namespace Vesk {
class Texture;
}

namespace Zov {

class MilitaryCardDefinition;
class Player;
class TacticToken;

inline constexpr char kMilitaryCardTypeName[] = "MilitaryCard";

class MilitaryCard : public MyCard {
public:
    static constexpr float kScale = 0.415f;

    explicit MilitaryCard(const MilitaryCardDefinition* definition);
    ~MilitaryCard() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMilitaryCardTypeName; }
    Vesk::String GetName() const override;
    void SetFacing(int32_t facing) override;
    Vesk::String GetIdentifier() const override;
    void ShowSmall() override;
    void ShowLarge() override;

    const MilitaryCardDefinition* GetDefinition() const { return m_definition; }
    // The area its picture is drawn in (null before the face is built).
    Duv::Area* GetPictureArea() const;
    void SetDefinition(const MilitaryCardDefinition* definition);
    int GetAge() const;
    bool IsSmall() const { return m_small != 0; }
    Vesk::String GetTitle() const;
    Vesk::String GetText() const;
    void RefreshText();
    void SetNote(const Vesk::String& text);
    // What SetNote wrote in place of the card's text (empty: its own text).
    const Vesk::String& GetWrittenNote() const { return m_textOverride; }
    // The same written note as the other face.
    void TakeNoteOf(const MilitaryCard& other)
    {
        m_textOverride = other.m_textOverride;
        RefreshText();
    }
    Vesk::String GetTooltip() const;
    void LoadPicture();
    // Set by a view that draws the face small (the card lists): the window
    // pixels per unit of the face at the largest it shows it. The picture is
    // then one of the face's own, decoded at that size, rather than the full
    // one the table's faces share; 0 goes back to the shared one.
    void SetPictureShownAt(float pixelsPerUnit);

    // Frame name of a type ("Event", "Defence", ...); empty above 7.
    static const char* GetTypeFolder(int type);

    // --- pacts ---
    void SetPactPlayers(Player* first, Player* sideA, Player* sideB);
    void SetPactColours(int first, int sideA, int sideB);
    void ClearPactMarkers();
    // The colour indices of the pact's offering player and its two sides (0: none).
    int GetPactOfferedByColour() const { return m_pactFirst; }
    int GetPactSideAColour() const { return m_pactA; }
    int GetPactSideBColour() const { return m_pactB; }
    Duv::Area* MakePactReminder() const;
    Duv::Area* MakePactIcon() const;
    // The pact's two sides in its players' colours, as a board shows it; null for other cards.
    Vesk::RefPtr<Duv::Area> CreatePactView() const;

    // --- tactic tokens of a common tactic ---
    void AttachToken(TacticToken* token);
    Vesk::RefPtr<TacticToken> DetachTokenOf(Player* player);
    const std::vector<Vesk::RefPtr<TacticToken>>& GetAttachedTokens() const { return m_tokens; }
    void LayoutTokens();

    // --- marks other parts set ---
    void SetOverlayAllowed(bool allowed) { m_overlayAllowed = allowed; }
    void SetPortraitFlag(bool on) { m_portraitFlag = on; }
    bool HasImprovedMark() const { return m_improvedMark; }
    void SetImprovedMark(bool on) { m_improvedMark = on; }

    // --- location notes and pie ---
    void AddNote(int code);
    bool CanAddNote(int code) const;
    bool HasNote(int code) const;
    bool HasEventNote() const;
    std::vector<int> GetEventNotes() const;
    const std::vector<int>& GetNotes() const { return m_notes; }
    void ClearNotes();
    Vesk::String GetNoteText() const;
    void BuildPie(bool showNote);
    void PlaceNoteAndPie(bool onFront, bool showNote);
    void RefreshNotes(bool showNote);
    void HideNoteAndPie();
    void SetPieAndNote(Duv::Area* pie, const Vesk::String& note);
    Duv::Area* GetPie() const { return m_pie; }
    Duv::BMLabel* GetNoteLabel() const { return m_noteLabel; }

    // The layer of that name, or null ("picture", "top", "title", "army", ...).
    Duv::Component* GetLayer(const char* name) const;

    void DetachLayers();
    void ReleaseLayers();

    // One row of a tactic's army centred in the area: count icons of the
    // image, the first at index first of total, step apart (times scale),
    // each as high as the area.
    static void AddUnitIcons(Duv::Area* area, int first, int count, int total, const char* image, float step,
                             float scale);
    // The tactic's infantry, cavalry and artillery, in that order, in one row.
    static void AddArmyIcons(Duv::Area* area, const MilitaryCardDefinition& tactic, float step, float scale);

protected:
    void BuildFront() override;
    void DrawSelf(Vesk::Renderer& context) override;

private:
    // The layer without building the face.
    Duv::Component* FindLayer(const char* name) const;
    void Compose();
    void Arrange();
    void DrawPactMarkers();
    void AddImmediateIcon(Duv::Area* area, const char* image, int count, bool asCards);
    void AddLayer(const char* name, float x, float y, bool byCentre);
    void Put(const char* name, Duv::Component* part);
    bool AddPieIcon(int code, int row);
    void ShowFrame(bool shown);
    int TablePrefixColourCode(int code) const;
    int CurrentPlayerColour() const;

    Vesk::RefPtr<MilitaryCardDefinition> m_definition;
    Vesk::RefPtr<Duv::BMLabel> m_noteLabel;
    float m_faceScale = kScale;
    uint8_t m_small = 1;
    Vesk::String m_textOverride;
    std::map<std::string, Vesk::RefPtr<Duv::Component>> m_parts;
    uint8_t m_overlayAllowed = 0;
    uint8_t m_improvedMark = 0;
    uint8_t m_portraitFlag = 0;
    std::vector<Vesk::RefPtr<TacticToken>> m_tokens;
    int m_pactFirst = 0, m_pactA = 0, m_pactB = 0;
    std::vector<int> m_notes;
    Vesk::RefPtr<Duv::Area> m_pie;
    Vesk::String m_noteOverride;
    float m_pictureShownAt = 0;
    Vesk::RefPtr<Vesk::Texture> m_ownPicture;
    Vesk::String m_ownPictureName;
    // On the table: the picture's file, decoded at the width it is drawn.
    Vesk::String m_pictureFile;
    faceart::SizedPicture m_sized;
};

// The card of a military face; null for any other component.
inline const MilitaryCardDefinition* MilitaryOf(const Duv::Component* c)
{
    return c && c->IsKindOf(kMilitaryCardTypeName) ? static_cast<const MilitaryCard*>(c)->GetDefinition() : nullptr;
}

}  // namespace Zov
