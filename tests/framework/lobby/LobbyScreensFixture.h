#pragma once
// The lobby screens on the widgets' fixture: the shipped font, a lobby
// model on a recording host filled by hand with the server's mappings, the
// engine's gesture router feeding the scene stack, and presses, releases
// and typed text the way a person makes them.
#include <cstring>
#include <memory>
#include <string>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/app/text/Text.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessages.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "platform/s3eDevice.h"
#include "platform/s3eIME.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace lobbytest {

// Answers login searches from a fixed table and records chat requests.
struct FakeScreenServices : Duv::LobbyScreenServices {
    void RequestChatMessages(int32_t groupId, int32_t count) override
    {
        log.push_back("ask " + std::to_string(groupId) + " " + std::to_string(count));
    }
    void MarkChatGroupSeen(int32_t groupId) override { log.push_back("seen " + std::to_string(groupId)); }
    void AskLoginMatches(const Vesk::String& text, Duv::UserFindAutocomplete* asker) override
    {
        std::vector<std::pair<Vesk::String, int32_t>> found;
        for (const auto& [login, id] : users)
            if (std::strncmp(login.CStr(), text.CStr(), text.Length()) == 0) found.push_back({login, id});
        asker->FillSuggestions(text, found);
    }
    Vesk::String FindUserLogin(int32_t userId) override
    {
        for (const auto& [login, id] : users)
            if (id == userId) return login;
        return Vesk::String();
    }
    std::vector<std::pair<Vesk::String, int32_t>> users;
    std::vector<std::string> log;
};

// What a label shows, as laid-out characters (ASCII; others read as '?').
inline std::string ShownText(Duv::BMLabel& label)
{
    std::string shown;
    for (const Vesk::text::PlacedGlyph* g : label.GetTextObject().GetGlyphs())
        shown += g->key > 0 && g->key < 128 ? char(g->key) : '?';
    return shown;
}

class ScreensTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S3E_RESULT_SUCCESS,
                  s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                                S3E_DEVICE_INIT_POINTER));
        s3eDeviceSetApplicationRunning(true);
        uitest::WidgetTest::SetUp();
        s_clock = 1000;
        router.Init();
        router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&router);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game);
        router.AddDispatcher(dispatcher.get());
        host.active = Account(7, "ann");
        lobby = new Duv::LobbyData(&host, false, false);
        lobby->OnLogin(host.active);
    }
    void TearDown() override
    {
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        game->ReleaseAll();
        lobby.Reset();
        uitest::WidgetTest::TearDown();
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
    }

    // The server's session lists, as the lobby model reads its list answer.
    void ReceiveLists(const std::string& open, const std::string& running = "")
    {
        std::string text = "{timestamp: \"777\", session_list: {open_sessions: [" + open + "]";
        if (!running.empty()) text += ", running_sessions: [" + running + "]";
        lobby->OnNetMessage(Read<Duv::LobbyGetListResponse>(text + "}}").Get());
        // New rows grow in over a third of a second.
        Tick(30);
    }

    // A frame: the game's scenes update and their trees tick.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            s_clock += 16;
            game->Update(16);
        }
    }
    void Press(float x, float y) { router.HandleButton(0, true, int32_t(x), int32_t(y)); }
    void Release(float x, float y)
    {
        s_clock += 50;
        router.HandleButton(0, false, int32_t(x), int32_t(y));
    }
    // A click at the centre of a component's world rectangle; the pauses
    // keep two clicks from reading as a double tap.
    void Click(Duv::Component& c)
    {
        Tick();
        const Duv::Vec2f a = c.LocalToWorld(0, 0), b = c.LocalToWorld(c.GetWidth(), c.GetHeight());
        const float x = (a.x + b.x) / 2, y = (a.y + b.y) / 2;
        Press(x, y);
        Release(x, y);
        s_clock += 1500;
        s_now += 1500;
        Tick();
    }
    // Typing into the focused widget as the platform reports it: its whole text.
    void TypeText(const std::string& text)
    {
        ASSERT_NE(nullptr, focus.focused) << "a widget has the keyboard";
        s3eIMESetText(text.c_str());
        int32_t chars = 0;
        for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
        s3eIMESetInt(S3E_IME_CURSOR, chars);
        focus.focused->OnKeyInput(Duv::UIInputBox::kKeyTextChanged, "", 0);
    }

    static inline uint64_t s_clock = 0;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    RecordingHost host;
    Vesk::RefPtr<Duv::LobbyData> lobby;
    FakeScreenServices services;
};

}  // namespace lobbytest
