#pragma once
// Every sound effect of the game, one operation per game moment, played by
// name from the table "sounds/config.yaml". The game object makes the one
// instance; callers reach it through Get. Nothing plays while a saved game
// replays or while the sound option is 0; a name missing from the table
// plays the file of that name in "sounds/", which need not exist.
#include <functional>
#include <vector>

#include "framework/ui/sound/SoundLoader.h"

namespace Zov {

class CardDefinition;
class Player;

inline constexpr char kSoundTable[] = "sounds/config.yaml";

// Where a card face lies: on a player's board.
inline constexpr int kCardOnBoard = 2;

class Sounds : public Duv::SoundLoader {
public:
    // The first one made becomes the instance.
    Sounds();
    ~Sounds() override;
    static Sounds* Get();

    Vesk::String GetConfigPath() const override { return kSoundTable; }

    // The current profile's "turn_notif" (0 loud, 1 with the other sounds,
    // 2 none); 0 without a source.
    void SetTurnNotificationSource(std::function<int()> source) { m_turnNotification = std::move(source); }

    // A sound of the table by its name, at the option volume.
    void Play(const char* name);
    void PlayButtonSound();
    void PlayButtonDisabledSound();
    void PlayDrawCardSound();
    // After delay seconds.
    void PlayDealCardSound(float delay);
    void PlayDiscardSound();
    void PlayDevelopSound(const CardDefinition* card, bool revolution);
    void PlayBuildSound(const CardDefinition* card);
    void PlayBuildAgeSound(const CardDefinition* card);
    void PlayDestroySound(const CardDefinition* card);
    void PlayCardSoundDelayed(const CardDefinition* card);
    void PlayLeaderSound();
    void PlayTacticSound();
    void PlayEventSound();
    void PlayRevealEventSound();
    void PlayColonizationSound();
    void PlayProduceFoodSound();
    void PlayProduceResourcesSound(const Player* player);
    void PlayNewTurnSound();
    void PlayShowCardDetailSound();
    void PlayHideCardDetailSound();
    // A card opened in the card detail: a technology or a wonder on a
    // player's board, but no wonder that one of the players still builds.
    void PlayBoardCardSound(const CardDefinition* card, int location, const std::vector<Player*>& players);
    void PlayRollInSound();
    void PlayRollOutSound();
    void PlaySampleSound();
    void PlayScenarioCompleteSound();
    void PlayScenarioUnlockSound();

protected:
    // The option sound volume (0.5 without options).
    static float OptionVolume();

private:
    std::function<int()> m_turnNotification;
};

}  // namespace Zov
