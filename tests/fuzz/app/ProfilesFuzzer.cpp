// The profiles index with its records, as the game's store reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/services/profiles/Profiles.h"
#include "game/screens/profile/GameProfile.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    appfuzz::WriteTree((std::string(Duv::kProfilesIndex) + ".v2").c_str(), data, size, 3);
    Vesk::RefPtr<Zov::Profiles> profiles(new Zov::Profiles);
    if (!profiles->Load()) return 0;
    if (Duv::Profile* active = profiles->GetActiveProfile()) active->GetDirectory();
    return 0;
}
