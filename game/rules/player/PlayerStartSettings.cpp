// The start of a game for one player: the scenario's fixed bonuses, the
// first round's civil actions by seat, and the start settings of challenges
// and scenarios (a leader in play, culture, actions, workers, tokens).
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/player/PlayerTable.h"

namespace Zov {

void Player::ApplyScenarioBonuses(int position)
{
    if (HasStartSetting("bonusStrength")) m_scenarioStrengthBonus = GetStartSetting("bonusStrength");
    if (HasStartSetting("geometricStrength")) m_scenarioStrengthBonus = GetStartSetting("geometricStrength");
    if (HasStartSetting("bonusCulture")) m_scenarioCultureBonus = GetStartSetting("bonusCulture");
    if (HasStartSetting("bonusScience")) m_scenarioScienceBonus = GetStartSetting("bonusScience");
    m_turnPosition = position;
    if (!m_image) return;

    m_image->LoadFromTable();
    RefreshView();

    // Nobody may use military actions in the first round.
    UseMilitaryActions(m_image->militaryActions);

    // The later a player sits, the more civil actions it keeps in the first round.
    const int inForce = m_image->GetCivilActions();
    const int keep = std::min(position + 1, inForce);
    for (int i = 0; i < inForce - keep; ++i) {
        if (m_image->GetCivilActions() <= 0) break;
        m_image->UseCivilAction();
    }

    const Vesk::String noCulture("noCult");
    if (!HasFlag(noCulture)) AddFlag(noCulture);
}

void Player::ApplyStartSettings()
{
    if (!m_image) return;
    PlayerImage& image = *m_image;
    PlayerTable& table = GetPlayerTable();

    if (HasStartSetting("startingLeader")) {
        const Vesk::String id = GetStartSettingText("startingLeader");
        // An unknown identifier names no card: the whole step is left out.
        if (const CardDefinition* card = GetImageEnvironment().FindCivilCard(id.CStr())) {
            CardInstanceRef face(new CardInstance(card));
            image.SetLeader(card);
            image.AddMilitaryActions(card->GetMilitaryActions());
            UseMilitaryActions(image.militaryActions);
            image.AddCivilActions(card->GetCivilActions());
            face->SetLocation(LocationBoard);
            face->SetOwner(Seat());
            table.SetLeaderCard(Seat(), face.Get());
            m_playedLeaders.push_back(card);
            for (int age = 0; age <= card->GetAge() && age < 8; ++age) {
                image.leaderAgeUsed = (uint8_t)(image.leaderAgeUsed | (1u << age));
            }
        }
    }
    if (HasStartSetting("startingCulture")) {
        image.culture = std::max(0, image.culture + GetStartSetting("startingCulture"));
    }
    if (HasStartSetting("extraMilActions")) image.usedMilitaryActions += GetStartSetting("extraMilActions");
    if (HasStartSetting("extraFreeWorker")) {
        const int n = GetStartSetting("extraFreeWorker");
        table.ChangeBank(Seat(), PlayerBank::Workers, n);
        image.freeWorkers += n;
    }
    if (HasStartSetting("extraYellowToken")) {
        const int n = GetStartSetting("extraYellowToken");
        table.ChangeBank(Seat(), PlayerBank::Yellow, n);
        image.yellowBank += n;
    }
    RefreshView();
}

}  // namespace Zov
