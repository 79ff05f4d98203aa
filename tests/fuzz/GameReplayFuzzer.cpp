// libFuzzer entry points for what a running game reads from outside, one per
// CIV_FUZZ_READER: a saved game's list of events applied to the game started
// from its set-up record (as a replay or the network hands them over), the
// hand-over file a hot-seat game reloads at every turn, and the server's
// description of a live game that an online game starts from. The games are
// games of the self-play harness, on the shipped card data.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Config.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "game/session/config/SessionConfig.h"

namespace {

enum Reader { kGameEvents = 0, kHotSeatReload = 1, kServerDescription = 2 };

Zov::AI::SelfPlayEnvironment& Environment()
{
    // A plain array, still there when the folder is removed at exit (after
    // the games' environment has gone).
    static char folder[] = "/tmp/civ-fuzz-game-XXXXXX";
    static const bool made = [] {
        if (!mkdtemp(folder)) std::abort();
        std::atexit([] { std::filesystem::remove_all(folder); });
        return true;
    }();
    (void)made;
    static Zov::AI::SelfPlayEnvironment environment(CIV_FUZZ_DATA_DIR, folder);
    if (!environment.IsReady()) {
        std::fprintf(stderr, "%s\n", environment.GetError().c_str());
        std::abort();
    }
    return environment;
}

void WriteSaved(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = Environment().GetSaveFolder() + "/" + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
}

Zov::AI::SelfPlaySetup ShortGame()
{
    Zov::AI::SelfPlaySetup setup;
    setup.levels = {0, 0};
    setup.lastAge = 0;
    return setup;
}

// A short game saved once as "fuzz": its set-up record stays, its events
// file is replaced by each input.
void SaveRecordOnce()
{
    static bool saved = false;
    if (saved) return;
    saved = true;
    Zov::AI::SelfPlaySetup setup = ShortGame();
    setup.frameLimit = 50;
    Zov::AI::SelfPlayGame game(Environment(), setup);
    game.Play();
    if (!game.Save("fuzz")) std::abort();
}

void Run(const uint8_t* data, size_t size)
{
    switch (CIV_FUZZ_READER) {
        case kGameEvents: {
            SaveRecordOnce();
            WriteSaved("fuzz.events", data, size);
            Zov::AI::SelfPlayPosition position(Environment(), "fuzz", 1 << 20);
            break;
        }
        case kHotSeatReload: {
            // A hot-seat game that reloads at every hand-over starts from the
            // file. An even first byte: the rest is YAML, stored in the binary
            // form; an odd one: the rest is the file.
            if (size < 1) return;
            if (data[0] & 1) {
                WriteSaved("pap_reload.config", data + 1, size - 1);
            } else {
                Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(reinterpret_cast<const char*>(data + 1), int(size - 1));
                Vesk::String bytes;
                if (tree) tree->ToBinary(bytes, 1);
                WriteSaved("pap_reload.config", reinterpret_cast<const uint8_t*>(bytes.CStr()), size_t(bytes.Length()));
            }
            Zov::AI::SelfPlaySetup setup = ShortGame();
            setup.frameLimit = 2;
            setup.config = Zov::AI::MakeSelfPlayConfig(setup);
            setup.config->gameType = Zov::kGameTypeHotSeat;
            setup.config->hotSeatType = 1;
            Zov::AI::SelfPlayGame game(Environment(), setup);
            game.Play();
            break;
        }
        case kServerDescription: {
            // The first byte: bit 0 set, the rest is the binary tree the
            // game connection carries, else YAML; bit 1 set, the first
            // listed user is the one signed in.
            if (size < 1) return;
            Vesk::RefPtr<Vesk::Config> description;
            if (data[0] & 1) {
                Vesk::String bytes;
                bytes.AssignBytes(reinterpret_cast<const char*>(data + 1), 0, int(size - 1));
                description = Vesk::FromBinary(bytes, 0);
            } else {
                description = Vesk::ParseYaml(reinterpret_cast<const char*>(data + 1), int(size - 1));
            }
            if (!description || !description->IsMapping()) return;
            int32_t signedIn = 0;
            if ((data[0] & 2) && description->HasSequence("users") && !description->GetItemsOf("users").empty()) {
                const Vesk::Config* first = description->GetItemsOf("users").front().Get();
                if (first && first->IsMapping()) signedIn = first->GetInt("userID", 0);
            }
            Zov::AI::PlayServerDescription(Environment(), description.Get(), signedIn, 20);
            break;
        }
        default:
            std::abort();
    }
}

}  // namespace

// Every input plays and frees a whole game, and the address checker keeps
// freed memory back (256 MB by default) to catch late uses: held that long
// it made a 10 s pass reach 500 MB and longer runs crawl towards the fuzzer's
// memory limit, with nothing leaked (the quarantine off, the size stays flat
// at about 55 MB). A smaller quarantine still holds the last few games.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Run(data, size);
    // The failed soft assertions a damaged input raises are not kept.
    Environment().TakeSoftAssertLines();
    return 0;
}
