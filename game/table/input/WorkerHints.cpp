// The hints of a worker being dragged on the person's board: the faces that
// cannot take it fade, each candidate carries its cost badge, and the worker
// pool says whether a worker dragged off a building may go back there. The
// drop takes them all away again.
#include <string>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/input/ActionHints.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/MyCard.h"

namespace Zov {

namespace {

constexpr float kBadgeFadeSeconds = 0.3f;

}  // namespace

void GameScene::AddHintBadge(Duv::Component* owner, const CostBadge& badge)
{
    if (!owner || badge.IsEmpty()) return;
    Vesk::RefPtr<Duv::Area> area = MakeCostBadgeArea(badge);
    // Centred over the top of what it explains.
    owner->AddChildAt(area, (owner->GetWidth() - CostBadge::kWidth) / 2, 0);
    m_hintBadges.push_back(Vesk::RefPtr<Duv::Component>(area.Get()));
}

void GameScene::SetHintEffect(Duv::Component* component, const char* effect)
{
    // A fade has one owner that weighs it against the phase's marks.
    if (component && std::string(effect) == "fade") {
        m_fades.Judge(component, true);
        return;
    }
    if (!component || component->HasEffect(effect)) return;
    component->SetEffect(effect, false);
    m_hintEffects.emplace_back(Vesk::RefPtr<Duv::Component>(component), effect);
}

void GameScene::ShowWorkerHints(CardInstance* upgradeSource)
{
    ClearWorkerHints();
    Player* person = m_session->GetLocalGamePlayer();
    TableModel* table = m_session->GetTable();
    auto* faces = dynamic_cast<CardFaceViews*>(m_cardViews.get());
    PlayerImage* board = person ? person->GetImage() : nullptr;
    const int seat = person ? person->GetSeatIndex() : -1;
    if (!board || !table || !faces || seat < 0 || seat >= table->GetPlayerCount()) return;
    const CardDefinition* from = upgradeSource ? upgradeSource->GetCivil() : nullptr;
    if (upgradeSource && !from) return;
    if (from) {
        TokenBanks* banks = GetViewBanks(person);
        if (Duv::Component* pool = banks ? banks->GetWorkerPool() : nullptr) {
            if (IsDestroyHintDenied(*board, from)) {
                SetHintEffect(pool, "fade");
                AddHintBadge(pool, MakeUpgradeCostBadge(*board, from, nullptr));
            } else {
                SetHintEffect(pool, "highlight");
            }
        }
    }
    // Only the pictures that may take the worker answer the pointer and the keys while it is dragged.
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    PlayerTableParts* parts = GetViewParts(person);
    PlayerArea* area = parts ? parts->GetBoard() : nullptr;
    auto listPicture = [&](const CardDefinition* card, bool allowed) {
        MapObject* object = area ? area->FindMapObjectFor(card) : nullptr;
        Duv::Component* picture = object ? object->GetPicture() : nullptr;
        if (!picture || !hotkeys) return;
        if (allowed) {
            hotkeys->AddHotkeyComponent(picture, this);
        } else {
            hotkeys->RemoveHotkeyComponent(picture, this);
            m_hintUnlisted.emplace_back(picture);
        }
    };
    for (const CardInstanceRef& card : table->GetBoard(seat).GetBoardCards()) {
        const CardDefinition* to = card && card->IsCivil() ? card->GetCivil() : nullptr;
        MyCard* face = to ? faces->FindFace(card.Get()) : nullptr;
        if (!face) continue;
        if (!from) {
            // Other faces than buildable technologies keep their looks.
            if (!to->IsBuildableTech()) continue;
            m_fades.Judge(face, !IsBuildHintAllowed(*board, to));
            listPicture(to, IsBuildHintAllowed(*board, to));
            AddHintBadge(face, MakeBuildCostBadge(*board, to));
            continue;
        }
        m_fades.Judge(face, !IsUpgradeHintAllowed(*board, from, to));
        listPicture(to, IsUpgradeHintAllowed(*board, from, to));
        if (IsUpgradeCandidate(*board, from, to) && GetsUpgradeBadge(from, to))
            AddHintBadge(face, MakeUpgradeCostBadge(*board, from, to));
    }
}

void GameScene::ClearWorkerHints()
{
    m_fades.ClearJudgements();
    for (auto& [component, effect] : m_hintEffects) component->SetEffect(effect, true);
    m_hintEffects.clear();
    // The pictures left out during the drag answer again as the table registered them.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager(); hotkeys && AreTooltipsShown())
        for (const Vesk::RefPtr<Duv::Component>& picture : m_hintUnlisted) hotkeys->AddHotkeyComponent(picture, this);
    m_hintUnlisted.clear();
    for (const Vesk::RefPtr<Duv::Component>& badge : m_hintBadges) {
        badge->SetAlpha(0);
        badge->AnimateAllProperties(kBadgeFadeSeconds, 0, 0);
        badge->RemoveWhenAnimationsEnd();
    }
    m_hintBadges.clear();
}

}  // namespace Zov
