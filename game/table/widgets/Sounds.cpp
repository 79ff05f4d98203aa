/*
 * Turns game moments into sound names and hands them to the base loader, at once or after a delay.
 * Most methods go through Play, which reads the option volume afresh on each call; the quieter
 * production sound and the loud turn signal set their own. Card sounds take their names from the
 * card's id, base id or age, and a null card plays nothing. The first instance constructed is the
 * one Get returns.
 */
#include "game/table/widgets/Sounds.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/options/Options.h"
#include "framework/ui/core/Component.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"

namespace Zov {

namespace {

Sounds* g_sounds = nullptr;

constexpr float kBuildCardDelayMs = 1250;
constexpr float kWonderDelayMs = 800;

// A card of age 2 gives "BUILD_2".
Vesk::String BuildName(const CardDefinition* card) { return Vesk::String::Format("BUILD_%d", card->GetAge()); }

}  // namespace

Sounds::Sounds()
{
    if (!g_sounds) g_sounds = this;
}

Sounds::~Sounds()
{
    // Only the registered instance clears the pointer, so destroying a later one leaves Get
    // working. Get then returns null until another instance is constructed.
    if (g_sounds == this) g_sounds = nullptr;
}

Sounds* Sounds::Get() { return g_sounds; }

float Sounds::OptionVolume()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    return options ? options->GetSoundVolume() : 0.5f;
}

void Sounds::Play(const char* name) { PlaySound(name, OptionVolume()); }

void Sounds::PlayButtonSound() { Play("BUTTON_GENERIC"); }
void Sounds::PlayButtonDisabledSound() { Play("BUTTON_DISABLED"); }
void Sounds::PlayDrawCardSound() { Play("DRAW_CARD"); }
// The loader counts in milliseconds: a delay of 0.25 seconds is passed on as 250.
void Sounds::PlayDealCardSound(float delay) { PlaySoundDelayed("DEAL_CARD", delay * 1000.0f, OptionVolume()); }
void Sounds::PlayDiscardSound() { Play("DISCARD"); }

void Sounds::PlayDevelopSound(const CardDefinition* card, bool revolution)
{
    if (!card) return;
    // The revolution flag matters for governments only; other cards play the sound named by their
    // own id.
    if (card->IsGovernment()) Play(revolution ? "GOVERNMENT_REVOLUTION" : "GOVERNMENT_DEVELOP");
    else Play(card->GetId().CStr());
}

void Sounds::PlayBuildSound(const CardDefinition* card)
{
    if (!card) return;
    if (card->IsMilitaryUnitTech()) {
        Play(card->GetId().CStr());
        return;
    }
    // Two sounds make up a building: the one for its age now and the card's own 1250 ms later.
    // Military units have returned above with just their own.
    Play(BuildName(card).CStr());
    PlaySoundDelayed(card->GetId().CStr(), kBuildCardDelayMs, OptionVolume());
}

void Sounds::PlayBuildAgeSound(const CardDefinition* card)
{
    if (card) Play(BuildName(card).CStr());
}

void Sounds::PlayDestroySound(const CardDefinition* card)
{
    if (card) Play(card->IsMilitaryUnitTech() ? "DISBAND_UNIT" : "DESTROY_BUILDING");
}

void Sounds::PlayCardSoundDelayed(const CardDefinition* card)
{
    if (card) PlaySoundDelayed(card->GetBaseId().CStr(), kWonderDelayMs, OptionVolume());
}

void Sounds::PlayLeaderSound() { Play("PLAY_LEADER"); }
void Sounds::PlayTacticSound() { Play("PLAY_TACTIC"); }
void Sounds::PlayEventSound() { Play("PLAY_EVENT"); }
void Sounds::PlayRevealEventSound() { Play("REVEAL_EVENT"); }
void Sounds::PlayColonizationSound() { Play("COLONIZATION"); }
void Sounds::PlayProduceFoodSound() { Play("PRODUCE_FOOD"); }

void Sounds::PlayProduceResourcesSound(const Player* player)
{
    const PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image) return;
    // The mine in the slot of the highest age names the sound, and an empty slot plays nothing. It
    // plays at half the option volume, so 0.8 becomes 0.4.
    const CardDefinition* mine = image->Slot(Area::Mine, image->GetHighestAge(Area::Mine)).card;
    if (mine) PlaySound(mine->GetId().CStr(), OptionVolume() * 0.5f);
}

void Sounds::PlayNewTurnSound()
{
    // The source is tested first because calling an empty std::function throws. Values other than
    // 0 and 1 match neither branch and stay silent.
    const int setting = m_turnNotification ? m_turnNotification() : 0;
    if (setting == 1) {
        Play("NEW_TURN");
    } else if (setting == 0) {
        // Loud: past the sound option and the entry's own volume, but never
        // while a saved game replays.
        if (Duv::IsReplayingSavedGame()) return;
        // The sound is resolved here rather than through Play so that its volume can be
        // overwritten before it starts.
        Duv::ResolvedSound sound = ResolveSound("NEW_TURN");
        sound.volume = 1.0f;
        PlayResolved(sound, 0);
    }
}

void Sounds::PlayShowCardDetailSound() { Play("SHOW_CARD_DETAIL"); }
void Sounds::PlayHideCardDetailSound() { Play("HIDE_CARD_DETAIL"); }

void Sounds::PlayBoardCardSound(const CardDefinition* card, int location, const std::vector<Player*>& players)
{
    if (!card || location != kCardOnBoard) return;
    if (!card->IsTechnology() && !card->IsWonder()) return;
    if (card->IsWonder()) {
        // Wonders are compared by definition pointer, and one player still building this wonder is
        // enough to silence it. Null players and players without an image are passed over;
        // technologies skip the check.
        for (const Player* player : players) {
            const PlayerImage* image = player ? player->GetImage() : nullptr;
            if (image && image->unfinishedWonder == card) return;
        }
    }
    Play(card->GetBaseId().CStr());
}

void Sounds::PlayRollInSound() { Play("ROLL_IN"); }
void Sounds::PlayRollOutSound() { Play("ROLL_OUT"); }
void Sounds::PlaySampleSound() { Play("SAMPLE_SOUND"); }
void Sounds::PlayScenarioCompleteSound() { Play("SCENARIO_COMPLETE"); }
void Sounds::PlayScenarioUnlockSound() { Play("SCENARIO_UNLOCK"); }

}  // namespace Zov
