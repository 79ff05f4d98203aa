// What the script asks of the tutorial directly: the session's local
// player and opponent, the chapter saves, the token banks revealed at once,
// the effect card, and the names its steps are reported by.
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/faces/CivilCard.h"

namespace Zov {

namespace {

// Reported with each step: index = step (158 and 159 have no name).
constexpr const char* kStepNames[] = {
    "init", "intro", "intro_cards", "intro_zoomed", "intro_unzoomed", "R1_intro", "R1_brenkoth", "R1_asking",
    "R1_end", "R1_production", "R2_intro", "R2_leader_played", "R2_check_production", "R2_farm_built",
    "R2_unzoomed", "R2_undone", "R2_mine_built", "R2_action_taken", "R2_pyramid_taken", "R2_pyramid_zoomed",
    "R2_pyramid_zoomed2", "R2_pyramid_unzoomed", "R2_log_opened", "R2_log_closed", "R2_production", "R3_intro",
    "R3_urban_growth_tapped", "R3_disabled_tapped", "R3_disabled_tapped2", "R3_urban_growth_closed",
    "R3_population_increased", "R3_buildings_zoomed", "R3_token_dragged", "R3_decision_made", "R3_decision_made2",
    "R3_buildings_unzoomed", "R3_actions_taken", "R3_production", "R4_intro", "R4_pyramid_built",
    "R4_handlimit_hit", "R4_all_undone", "R4_population_increased", "R4_farm_built", "R4_farm_undone",
    "R4_temple_built", "R4_buildings_zoomed", "R4_buildings_unzoomed", "R4_action_taken", "R4_production",
    "R5_intro", "R5_pyramids_step_built", "R5_pyramids_built", "R5_pyramids_built2", "R5_pyramids_built_show",
    "R5_pyramids_built_confirmed", "R5_cards_taken", "R5_production", "R6_intro", "R6_iron_developed",
    "R6_buildings_zoomed", "R6_mine_upgraded", "R6_buildings_unzoomed", "R6_actions_played",
    "R6_second_mine_upgraded", "R6_production", "R6_production1", "R6_production2", "R7_intro",
    "R7_confrontation", "R7_units_zoomed", "R7_units_unzoomed", "R7_opponent_tapped", "R7_opp_buildings_zoomed",
    "R7_opp_units_zoomed", "R7_opp_units_unzoomed", "R7_opp_government_zoomed", "R7_opp_government_unzoomed",
    "R7_return", "R7_government_zoomed", "R7_government_unzoomed", "R7_warriors_built", "R7_warfare_developed",
    "R7_spec_zoomed", "R7_swipe_done", "R7_mine_upgraded", "R7_back_to_cards", "R7_monarchy_taken",
    "R7_production", "R7_pre_opponent", "R7_opponent", "R8_intro", "R8_events_zoomed", "R8_event_played",
    "R8_event_confirmed", "R8_despotism_zoomed", "R8_despotism_unzoomed", "R8_monarchy_zoomed",
    "R8_revolution_played", "R8_revolution_undone", "R8_labs_upgraded", "R8_tasmiro_taken", "R8_production",
    "R8_pre_opponent", "R8_opponent", "R8_opponent_event_confirmed", "R8_opponent_log_opened",
    "R8_opponent_log_closed", "R9_intro", "R9_card_scene", "R9_card_scene_closed", "R9_event_played",
    "R9_event_confirmed", "R9_card_scene2", "R9_pre_actions", "R9_actions", "R9_opp_tapped",
    "R9_opp_military_tapped", "R9_opp_tactic_tapped", "R9_opp_tactic_closed", "R9_opp_military_closed",
    "R9_back_to_us", "R9_leader_played", "R9_leader_tapped", "R9_leader_closed", "R9_tech_played",
    "R9_blue_zoomed", "R9_blue_unzoomed", "R9_actions_spent", "R9_card_taken", "R9_discard", "R9_production",
    "R9_eoa", "R9_eoa_confirmed", "R9_opp_politics", "R9_opp_defense", "R9_opp_defended", "R10_intro",
    "R10_pre_event_played", "R10_event_played", "R10_col_warrior_dragged", "R10_col_bid_reduced",
    "R10_col_bid_reduced2", "R10_col_first_bid_done", "R10_col_opp_prezoomed", "R10_col_opp_zoomed",
    "R10_col_opp_unzoomed", "R10_col_second_bid_done", "R10_col_result_confirmed", "R10_col_result_confirmed1",
    "R10_col_card_dragged", "R10_col_warrior_dragged2", "R10_territory_colonized", "R10_war_confirmed",
    "R10_strength_increased", "R10_war_evaluated", "R10_war_seen", "End",
};
// Stops the build when a name is added or dropped without this count being changed. It can't see a
// swapped order: a name put in the middle moves every later one to the next step. The last index
// is 157, "End".
static_assert(sizeof(kStepNames) / sizeof(kStepNames[0]) == 158);

}  // namespace

const char* Tutorial::GetStepName(int step)
{
    // A negative step would turn into a huge size_t, so it is caught here and gives an empty name.
    // The upper end, with the unnamed steps 158 and 159, is left to GetNameAt.
    return step >= 0 ? GetNameAt(kStepNames, size_t(step)) : "";
}

// Shows these four whatever the step is. In ShowTableElementsForStep they appear one after
// another, at 13, 30 and 37, so a call here at step 13 puts three of them on the table ahead of
// those thresholds.
void Tutorial::RevealTokenBanks()
{
    for (TableElement element :
         {TableElement::FreeWorkers, TableElement::BlueBank, TableElement::YellowBank, TableElement::NewPopulation})
        m_elements->ShowElement(element, true, false);
}

int Tutorial::GetRound() const { return m_session->GetRound(); }
// Strictly above: round 6 gives false, round 7 true.
bool Tutorial::IsRoundAbove6() const { return GetRound() > 6; }
bool Tutorial::IsRoundAbove7() const { return GetRound() > 7; }

// May be null, which is why FindResumeStep and GetCurrentPlayerImage check it before asking for
// the image.
Player* Tutorial::GetCurrentPlayer() const { return m_session->GetLocalGamePlayer(); }

PlayerImage* Tutorial::GetCurrentPlayerImage() const
{
    Player* local = GetCurrentPlayer();
    return local ? local->GetImage() : nullptr;
}

// The opponent is the player at index 1, and a one-player game has none. The count is read on each
// call, so the answer changes from null to a player once a second one has joined; callers
// shouldn't keep an early null.
Player* Tutorial::GetOpponent() const { return m_session->GetPlayerCount() > 1 ? m_session->GetPlayerAt(1) : nullptr; }

PlayerImage* Tutorial::GetOpponentImage() const
{
    Player* opponent = GetOpponent();
    return opponent ? opponent->GetImage() : nullptr;
}

// Goes through the shared naming function, so SaveChapter and whoever else uses that function
// agree on the name of a chapter's save.
Vesk::String Tutorial::GetChapterSaveName(int chapter) { return GetTutorialChapterSaveName(chapter); }

void Tutorial::SaveChapter(int chapter)
{
    // A loaded game replaying its events must not write its chapters again.
    if (m_session->IsReplaying()) return;
    m_session->SaveGameAs(GetChapterSaveName(chapter));
}

// Builds a card face that belongs to no card instance on the table, only to a definition. With an
// unknown id it returns early and leaves the effect card that was set before.
void Tutorial::MakeEffectCard(const char* civilCardId)
{
    const CardDefinition* card = m_elements->CardById(civilCardId);
    if (!card) return;
    // The reference keeps the new face alive while it is named and handed over. It ends with this
    // method, so afterwards the face lives only by the references others hold.
    Vesk::RefPtr<CivilCard> face(new CivilCard(card));
    face->SetName("tutorialEffectCard");
    SetEffectCard(face.Get());
}

// Looks through the places in a fixed order and returns the first hit: the card row, then each
// seat's hand and leader slot, then the civil deck of age 0. Null means that the table or the
// definition is missing, or that the card is in none of these places.
Duv::Component* Tutorial::FindTutorCard() const
{
    TableModel* table = m_session->GetTable();
    // The cards below are compared with this pointer and not by id, which works because instances
    // of one card point to the same definition.
    const CardDefinition* tutor = m_elements->CardById("TUTOR_A");
    if (!table || !tutor) return nullptr;
    // Wherever the card lies: the row, the hand, the board.
    for (int i = 0; i < table->GetCardRow().GetSlotCount(); ++i)
        if (CardInstance* card = table->GetCardRow().GetCardAt(i); card && card->GetCivil() == tutor)
            return m_elements->ViewOf(card);
    // A seat's hand is searched before its leader slot, and both before the next seat.
    for (int seat = 0; seat < table->GetPlayerCount(); ++seat) {
        for (const CardInstanceRef& card : table->GetHand(seat).GetCivilCards())
            if (card->GetCivil() == tutor) return m_elements->ViewOf(card.Get());
        // A tutor in play as leader is answered with LeaderSpeaker and not with the view of his
        // card, the same component PrepareResumeAt takes as anchor from step 124 on.
        if (CardInstance* leader = table->GetBoard(seat).GetLeaderSlot(); leader && leader->GetCivil() == tutor)
            return m_elements->LeaderSpeaker();
    }
    // Comes last, for a tutor who hasn't been dealt yet: his card is then still in the deck of age
    // 0.
    for (const CardInstanceRef& card : table->GetCivilDeckOfAge(0).GetCards())
        if (card->GetCivil() == tutor) return m_elements->ViewOf(card.Get());
    return nullptr;
}

}  // namespace Zov
