#pragma once
// The face of one civil card (technology, wonder, leader, government or
// action card), composed once from its definition and laid out in a small
// form (hands, card row, lists) or a full one (board, detail, zoom). All
// lengths are card units: the art is designed on a 650 x 958 grid and every
// layer is placed at 0.415 of it. The parts that depend on who looks at the
// card and where it lies (costs, notes, wonder progress, tooltip) are in
// CivilCardCosts.cpp.
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/MyCard.h"

namespace Duv {
class Area;
class BMLabel;
}  // namespace Duv

namespace Zov {

class CardDefinition;
class PlayerImage;

inline constexpr char kCivilCardTypeName[] = "CivilCard";

class CivilCard : public MyCard {
public:
    static constexpr float kScale = 0.415f;
    static constexpr float kWidth = 269.75f, kFullHeight = 397.57f, kSmallHeight = 309.59f;
    // Type sizes that stay legible where the table shows faces small: the
    // effect text (shrunk to its box when long) and a small face's name.
    static constexpr int kEffectFontSize = 21;
    // The full face's picture and where its light lower panel begins (the
    // art draws its medallion above it): the effect text lies in that panel.
    // A government's panel is higher (its picture's medallion smaller): its
    // action rows fill the lower part.
    static constexpr float kPictureTop = 41.5f, kPictureHeight = 332;
    static constexpr float kTextPanelTop = kPictureTop + kPictureHeight * 0.6f;
    static constexpr float kGovernmentTextPanelTop = kPictureTop + kPictureHeight * 0.42f;
    float GetTextPanelTop() const;
    static constexpr int kSmallTitleFontSize = 54;
    static constexpr float kSmallTitleHeight = 140;

    explicit CivilCard(const CardDefinition* definition);
    ~CivilCard() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kCivilCardTypeName; }
    Vesk::String GetName() const override;
    void DrawSelf(Vesk::Renderer& context) override;
    void SetFacing(int32_t facing) override;
    Vesk::String GetIdentifier() const override;
    void ShowSmall() override;
    void ShowLarge() override;
    void AddBlueToken(Duv::Component* token) override;

    const CardDefinition* GetDefinition() const { return m_definition; }
    bool IsSmall() const { return m_small; }
    Vesk::String GetTitle() const;
    Vesk::String GetPictureName() const;
    // The picture's file, or its kind's when it has none of its own.
    Vesk::String GetPictureFile() const;
    void LoadPicture();
    // Set by a view that draws the face small (the card lists): the window
    // pixels per unit of the face at the largest it shows it. Its small
    // picture is then one of the face's own, decoded at that size and gone
    // with the face, rather than the one the table's faces share; 0 goes back
    // to the shared one.
    void SetPictureShownAt(float pixelsPerUnit);
    void LoadLeaderPortrait();
    void BuildFace();
    void LayoutFace();
    void HideAllParts();
    void DestroyAllParts();
    bool HasLargePicture() const { return m_largePicture; }
    bool IsPictureLoaded() const { return m_pictureLoaded; }
    Duv::Area* GetPictureArea() const;

    // --- costs, notes, wonder progress, tooltip ---
    bool IsTakenThisTurn() const { return m_takenThisTurn; }
    void SetTakenThisTurn(bool taken) { m_takenThisTurn = taken; }
    int GetNoteCode() const { return m_noteCode; }
    void SetNoteCode(int code);
    Vesk::String GetNoteText() const;
    void SetShowBackdrop(bool show) { m_showBackdrop = show; }
    void SetShowNoteWhenSmall(bool show) { m_showNoteWhenSmall = show; }
    void BuildBuildingCost();
    void BuildTechCost();
    Vesk::String GetTooltip() const;
    void RefreshWonderProgress();
    void ShowWonderProgress(bool show);
    void SetDefinition(const CardDefinition* definition);
    void ChangeDefinition(const CardDefinition* definition);
    void RefreshEffectText();
    // Builds the face's parts again, so values read from the table (the
    // dictator's strength) show as they are now.
    void RebuildFace();

    // The layer of that name, or null ("top", "title", "science", ...).
    Duv::Component* GetLayer(const char* name) const;

    // Category and age names used in image paths.
    static const char* CategoryName(int category);
    static const char* AgeName(int age);

protected:
    void BuildFront() override;

private:
    struct Layers;
    // The printed and shown costs.
    int BuildingCostFor(int printed) const;
    Duv::Component* MakeValuePanel(const char* layer, float w, float h, const char* icon, float iw, float ih,
                                   int value, float nx, float ny, float scale);
    void AddLayer(Duv::Component* layer, float x, float y);
    Vesk::String PictureName(bool large) const;
    Vesk::String PictureFile(bool large) const;
    // Shown large on the screen, its picture drawn that many pixels wide:
    // the large picture decoded at that width, once it is in.
    void ComeToLargePicture(float shownWidth);
    // Drawn small again: the small picture, and the large one let go of.
    void LetGoOfLargePicture();
    void LayoutBottomRow();
    void PlaceEffectText();
    void LayoutNotes();
    PlayerImage* OwnerImage() const;
    PlayerImage* ViewerImage() const;

    Vesk::RefPtr<CardDefinition> m_definition;
    bool m_small = false;
    bool m_largePicture = false;
    bool m_pictureLoaded = false;
    bool m_takenThisTurn = false;
    int m_noteCode = -1;
    bool m_showBackdrop = false;
    bool m_showNoteWhenSmall = false;
    Vesk::RefPtr<Duv::Area> m_picture;
    // The large picture, its own, decoded at the width it is shown (a face
    // shown larger takes a wider one, and shows this one until that is in).
    Vesk::RefPtr<Vesk::Texture> m_large;
    Vesk::RefPtr<Vesk::Texture> m_largeComing;
    float m_largeWidth = 0, m_largeComingWidth = 0;
    // The last frame it was drawn taller than the large picture's threshold.
    uint32_t m_drawnLargeFrame = 0;
    float m_pictureShownAt = 0;
    Vesk::RefPtr<Vesk::Texture> m_ownPicture;
    Vesk::String m_ownPictureName;
    // On the table: the small picture's file, decoded at the width it is drawn.
    Vesk::String m_smallFile;
    faceart::SizedPicture m_sized;
    Layers* m_layers;
};

// The card of a civil face; null for any other component.
inline const CardDefinition* CivilOf(const Duv::Component* c)
{
    return c && c->IsKindOf(kCivilCardTypeName) ? static_cast<const CivilCard*>(c)->GetDefinition() : nullptr;
}

}  // namespace Zov
