/*
 * Builds the whole dialog in its constructor, in an order that matters because each part is
 * measured from the one before. The territory's card goes first, since the column for the rest
 * starts at its right edge. The info label fills the top of that column, the row of sent cards
 * begins where the label ends, and optional extra text is placed from the bottom up.
 */
#include "game/table/dialogs/ColonisationResultDialog.h"

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/rules/checks/ColonisationForceCheck.h"
#include "game/rules/player/PlayerColors.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/widgets/Label.h"

namespace Zov {

ColonisationResultDialog::ColonisationResultDialog(const std::vector<Vesk::String>& units,
                                                   const std::vector<Vesk::String>& cards, Player* coloniser,
                                                   const MilitaryCardDefinition* territory, int requiredStrength,
                                                   const Vesk::String& extraText)
    : BasicInfoDialog(GameStringsText("dt_colonists_sent").CStr(), kResultDialogWidth, kResultDialogHeight)
{
    SetShownMilitaryCard(territory, kInfoCardX, kInfoCardY, kInfoCardHeight);
    const MyCard* face = GetShownCard();
    // GetWidth() is the face's own width, so it is multiplied by the scale that fitted the card to
    // kInfoCardHeight. With no territory the edge is 0 and the column runs from 80 to 80 short of
    // the dialog's right side.
    const float cardRight = face ? kInfoCardX + face->GetWidth() * face->GetScaleX() : 0;
    const float x = cardRight + 80, width = GetWidth() - 160 - cardRight;
    const Vesk::String info =
        DarkenPlayerColors(GameStringsText("dt_colonization_result_info", coloniser, requiredStrength));
    m_info = new Label(info.CStr(), x, 80, kStyleBasic, width, 50);
    m_info->SetLinesOffset(17);
    m_info->SetName("info");
    AddChild(m_info);
    // One face per unit card with a token per unit sent (the coloniser's own
    // cards first, then the game's), then the bonus cards.
    const PlayerImage* board = coloniser ? coloniser->GetImage() : nullptr;
    std::vector<const CardDefinition*> unitCards;
    for (const Vesk::String& id : units) {
        // The same identifier resolves to the same pointer each time, which AddCardsSummary needs
        // because it counts repeats by pointer. The board is asked first, then its leader, then
        // the general lookup; with no coloniser just the lookup is left.
        const TechSlot* slot = board ? FindUnitSlotById(*board, id) : nullptr;
        const CardDefinition* leader = board && board->leader && board->leader->IdRef() == id ? board->leader : nullptr;
        unitCards.push_back(slot ? slot->card : leader ? leader : FindCivilCardById(id));
    }
    std::vector<const MilitaryCardDefinition*> bonusCards;
    for (const Vesk::String& id : cards) bonusCards.push_back(FindMilitaryCardById(id));
    const float bottom = m_info->GetY() + m_info->GetHeight();
    // The row gets three quarters of the height between the label and an 80 unit bottom margin.
    m_summary = AddCardsSummary(unitCards, bonusCards, x, bottom, width, (GetHeight() - 80 - bottom) * 0.75f);
    if (!extraText.IsEmpty()) {
        m_extra = new Label(extraText.CStr(), x, GetHeight() - 250, kStyleBasic, width, 50);
        m_extra->SetName("extra");
        AddChild(m_extra);
    }
}

ColonisationResultDialog::~ColonisationResultDialog() = default;

}  // namespace Zov
