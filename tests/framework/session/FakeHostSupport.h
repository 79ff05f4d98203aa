#pragma once
// A game host made of fakes over a given event factory: fixed random
// streams, a settable save path and format version.
#include <string>

#include "engine/core/Random.h"
#include "engine/session/GameHost.h"

namespace civtest {

template <class Factory>
class FakeHostOf : public Vesk::GameHost {
public:
    FakeHostOf()
    {
        factory.RegisterCreators();
        Vesk::SetGameHost(this);
    }
    ~FakeHostOf() override { Vesk::SetGameHost(nullptr); }
    Vesk::BaseEventFactory* GetEventFactory() override { return &factory; }
    int32_t GetEventFormatVersion() override { return version; }
    Vesk::String GetSavePathSetting() override { return Vesk::String(savePath.c_str()); }
    Vesk::Random& GetRandom(int which) override { return which == 0 ? first : second; }

    Factory factory;
    int32_t version = 350;
    std::string savePath;
    Vesk::Random first{7};
    Vesk::Random second{8};
};

}  // namespace civtest
