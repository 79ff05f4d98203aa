#include "game/table/dialogs/ColonisationResultDialog.h"

#include "framework/ui/cards/Card.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/rules/checks/ColonisationForceCheck.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/widgets/Label.h"

namespace Zov {

ColonisationResultDialog::ColonisationResultDialog(const std::vector<Vesk::String>& units,
                                                   const std::vector<Vesk::String>& cards, Player* coloniser,
                                                   const MilitaryCardDefinition* territory, int requiredStrength,
                                                   const Vesk::String& extraText)
    : BasicInfoDialog(GameStringsText("dt_colonists_sent").CStr(), kResultDialogWidth, kResultDialogHeight)
{
    float cardRight = kInfoCardX;
    if (territory) {
        if (Vesk::RefPtr<Duv::Card> face = MakeMilitaryCardFace(territory)) {
            const float scale = face->GetHeight() > 0 ? kInfoCardHeight / face->GetHeight() : 1;
            face->SetScale(scale, scale);
            face->SetName("territory");
            AddChildAt(face, kInfoCardX, kInfoCardY);
            cardRight = kInfoCardX + face->GetWidth() * scale;
        }
    }
    const float x = cardRight + 80, width = kResultDialogWidth - 160 - cardRight;
    m_info = new Label(GameStringsText("dt_colonization_result_info", coloniser, requiredStrength).CStr(), x, 80, kStyleBasic, width, 50);
    m_info->SetLinesOffset(17);
    m_info->SetName("info");
    AddChild(m_info);
    const float top = 80 + 50, height = (kResultDialogHeight - 80 - top) * 0.75f;
    const PlayerImage* board = coloniser ? coloniser->GetImage() : nullptr;
    m_units = new PlayerMilitaryVis(width, height * 0.6f, 1);
    m_units->SetName("units_sent");
    for (const Vesk::String& id : units) {
        // The coloniser's own technology first: the unit cards he plays.
        const TechSlot* slot = board ? FindUnitSlotById(*board, id) : nullptr;
        const CardDefinition* unit = slot ? slot->card : FindCivilCardById(id);
        if (unit && unit->IsUnit()) m_units->AddUnit(unit);
    }
    AddChildAt(m_units, x, top);
    float cardX = x;
    for (const Vesk::String& id : cards) {
        const MilitaryCardDefinition* card = FindMilitaryCardById(id);
        Vesk::RefPtr<Duv::Card> face = card ? MakeMilitaryCardFace(card) : nullptr;
        if (!face) continue;
        const float scale = face->GetHeight() > 0 ? height * 0.4f / face->GetHeight() : 1;
        face->SetScale(scale, scale);
        face->SetName("bonus_card");
        AddChildAt(face, cardX, top + height * 0.6f);
        cardX += face->GetWidth() * scale + 10;
        m_cards.emplace_back(face.Get());
    }
    if (!extraText.IsEmpty()) {
        m_extra = new Label(extraText.CStr(), x, kResultDialogHeight - 250, kStyleBasic, width, 50);
        m_extra->SetName("extra");
        AddChild(m_extra);
    }
}

ColonisationResultDialog::~ColonisationResultDialog() = default;

}  // namespace Zov
