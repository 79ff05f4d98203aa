#pragma once
// Another player's online profile: the details the account service keeps
// (rank, friends, games finished and being played, achievements), asked for
// when the window opens and shown when they arrive; "loading" until then.
#include "engine/core/DataProvider.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Vesk {
struct UserProfileDetail;
}

namespace Zov {

// The texts and frame every online profile window gets from the game object.
struct OnlineProfileWindowData {
    Vesk::String addFriend, removeFriend, ignore, unignore, details, friends, loading;
    Vesk::String frameImage = "achievements/img_frame.png";
};

class ZovProfileWindow : public Duv::UIWindow, public Vesk::DataListener {
public:
    ZovProfileWindow(int32_t userId, const OnlineProfileWindowData& data);
    ~ZovProfileWindow() override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;
    // Asks for the user's details (at once when they are fresh).
    void Refresh();

    int32_t GetUserId() const { return m_userId; }
    bool IsLoading() const { return m_loading; }
    Duv::UITextArea* GetDetailsText() const { return m_text.Get(); }

private:
    void ShowDetail(const Vesk::UserProfileDetail& detail);

    int32_t m_userId;
    OnlineProfileWindowData m_data;
    Vesk::RefPtr<Duv::UITextArea> m_title;
    Vesk::RefPtr<Duv::UITextArea> m_text;
    bool m_loading = true;
};

}  // namespace Zov
