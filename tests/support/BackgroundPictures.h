#pragma once
// Pictures decoded on worker threads, as the program has them, while one
// lives; tests and benchmarks wait for them where a frame of the program
// would have seen them arrive.
#include <chrono>
#include <thread>

#include "engine/app/image/ImageDecoder.h"
#include "engine/app/render/Texture.h"

namespace civtest {

class BackgroundPictures {
public:
    BackgroundPictures() { Vesk::Texture::AllowBackgroundDecoding(true); }
    ~BackgroundPictures()
    {
        WaitForAll();
        Vesk::Texture::AllowBackgroundDecoding(false);
    }
    BackgroundPictures(const BackgroundPictures&) = delete;
    BackgroundPictures& operator=(const BackgroundPictures&) = delete;

    // Uploads the pictures on their way as they are decoded, for up to ten
    // seconds; true once none is left.
    static bool WaitForAll()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Vesk::Texture::PendingDecodes() && std::chrono::steady_clock::now() < until) {
            Vesk::Texture::UploadDecodedPictures(1000);
            if (Vesk::Texture::PendingDecodes()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Vesk::Texture::PendingDecodes() == 0;
    }
};

// The workers begin no decode while one lives: a picture posted meanwhile is
// still on its way in every frame drawn, whatever the machine's speed.
class HeldDecodes {
public:
    HeldDecodes() { Vesk::HoldDecodes(true); }
    ~HeldDecodes() { Release(); }
    HeldDecodes(const HeldDecodes&) = delete;
    HeldDecodes& operator=(const HeldDecodes&) = delete;
    void Release() { Vesk::HoldDecodes(false); }
};

}  // namespace civtest
