/*
 * Plays sound effects by name: the name is looked up in a table, becomes a path and a volume, and
 * goes to the engine's sound manager. Both public play calls meet in Play, which gives up early
 * when nothing should be heard, then resolves the name, scales the volume and calls the virtual
 * PlayResolved. The table is loaded on first use and kept for later lookups.
 */
#include "framework/ui/sound/SoundLoader.h"

#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/app/options/Options.h"
#include "engine/app/sound/SoundManager.h"
#include "engine/core/File.h"
#include "engine/core/MissingNames.h"
#include "framework/ui/core/Component.h"

namespace Duv {

namespace {

// A list of exactly two elements: [file, volume].
bool ReadPair(const Vesk::Config& pair, ResolvedSound& out)
{
    if (!pair.IsSequence() || pair.GetSize() != 2) return false;
    out.path = pair.ItemAt(0)->AsString();
    out.volume = pair.ItemAt(1)->AsFloat();
    return true;
}

}  // namespace

SoundLoader::SoundLoader() = default;
SoundLoader::~SoundLoader() = default;

void SoundLoader::LoadTable()
{
    // GetConfigPath is pure virtual, so the load cannot run in this class's constructor. A load
    // that yields null is tried again at the next lookup.
    if (!m_table) m_table = Vesk::Config::Load(GetConfigPath().CStr(), 1);
}

ResolvedSound SoundLoader::ResolveSound(const char* name)
{
    ResolvedSound out;
    out.path = "_notfound_";
    LoadTable();
    const Vesk::Config* entry = m_table && name && m_table->IsMapping() && m_table->Has(name) ? m_table->Get(name) : nullptr;
    if (entry && entry->IsSequence()) {
        const int count = entry->GetSize();
        Vesk::BaseGame* game = Vesk::GetGame();
        // A list entry takes a draw even when it is a single [file, volume] that ignores the
        // index. With three pairs a draw of 0.5 gives int(1.5), the second pair.
        const float draw = game ? game->GetRandom(1).NextFloat() : 0.0f;
        // The generator may answer exactly 1.0: that draw takes the last one.
        const int index = count > 0 ? std::min(int(draw * float(count)), count - 1) : 0;
        // The first element tells the two list forms apart. A malformed pair leaves out as it was,
        // so the path stays "_notfound_".
        if (count > 0 && entry->ItemAt(0)->IsSequence()) {
            ResolvedSound variant;
            if (ReadPair(*entry->ItemAt(index), variant)) out = variant;
        } else {
            ReadPair(*entry, out);
        }
    } else if (entry && entry->IsScalar()) {
        out.path = entry->AsString();
    } else if (!entry && name) {
        Vesk::MissingNames::Note("sound", name);
        out.path = name;
    }
    out.path = Vesk::String("sounds/") + out.path;
    if (Vesk::MissingNames::IsRecording() && entry && Vesk::MissingNames::FirstAsk("sound", out.path.CStr()) &&
        !Vesk::File::Exists(out.path.CStr()))
        Vesk::MissingNames::Note("sound", out.path.CStr());
    return out;
}

void SoundLoader::PlaySound(const char* name, float volumeFactor) { Play(name, 0.0f, volumeFactor); }

void SoundLoader::PlaySoundDelayed(const char* name, float delayMs, float volumeFactor)
{
    Play(name, delayMs, volumeFactor);
}

void SoundLoader::Play(const char* name, float delayMs, float volumeFactor)
{
    if (IsReplayingSavedGame()) return;
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    // Without options the option's default (0.5) holds.
    const float volume = options ? options->GetSoundVolume() : 0.5f;
    // The option only switches sound on or off here; its value is not multiplied in. The negated
    // test also stops on NaN.
    if (!(volume > 0.0f)) return;
    // Resolved after the checks, so a silent call takes no random draw.
    ResolvedSound sound = ResolveSound(name);
    sound.volume *= volumeFactor;
    PlayResolved(sound, delayMs);
}

void SoundLoader::PlayResolved(const ResolvedSound& sound, float delayMs)
{
    Vesk::SoundManager* manager = Vesk::GetSoundManager();
    if (!manager) return;
    Vesk::SoundPlayParams params;
    params.volume = sound.volume;
    if (delayMs > 0) manager->GetPlayer().PlayDelayedByName(sound.path.CStr(), delayMs, params);
    else manager->Play(sound.path.CStr(), params);
}

}  // namespace Duv
