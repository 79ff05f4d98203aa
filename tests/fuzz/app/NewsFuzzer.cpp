// The news server's reply and the seen-news file.
#include <cstddef>
#include <cstdint>

#include "engine/core/String.h"
#include "game/screens/menu/MenuScene.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // A first byte of 0: the news server's reply; else the seen-news file.
    if (size < 1) return 0;
    if (data[0] != 0) {
        appfuzz::WriteTree("last_seen_news_time.v2", data + 1, size - 1, 3);
        Zov::MenuScene1::GetSeenNewsTime();
    } else {
        Vesk::String body;
        body.Assign(reinterpret_cast<const char*>(data + 1), int(size - 1));
        Zov::MenuScene1::ParseUnreadNews(200, body);
    }
    return 0;
}
