#pragma once
// The friends panel's tournaments button: it opens the maker's tournaments
// page in the system browser, and its badge counts the tournaments the
// account service reports for the signed-in user, asked again at an
// interval. A reply may also change the page and the interval; the interval
// never goes below 30 seconds and one request at most is in flight. Only an
// "https://" page on an allowed host is taken (SafeLinks.h).
#include <cstdint>
#include <functional>

#include "engine/net/HttpRequest.h"
#include "framework/services/friends/FriendRows.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Vesk {
class OnlineAccount;
}

namespace Duv {

inline constexpr float kTournamentsMinIntervalMs = 30000;

class TournamentsLink : public Component {
public:
    using AccountSource = std::function<Vesk::OnlineAccount*()>;
    // account: the signed-in user (null: none); serverName: the game
    // server's name ("production" uses the production account service).
    TournamentsLink(AccountSource account, std::function<Vesk::String()> serverName);
    ~TournamentsLink() override;

    // The timer, once a frame (elapsed in milliseconds).
    void UpdateTimer(float elapsedMs);
    void RequestTournamentsInfo();
    void SetTournamentsCount(int32_t count);
    // The page in the system browser; false when it is not allowed.
    bool OpenTournamentsPage();

    int32_t GetCount() const { return m_count; }
    float GetInterval() const { return m_interval; }
    const Vesk::String& GetPageUrl() const { return m_url; }
    bool IsRequestPending() const { return m_request != nullptr; }
    UITextButton* GetButton() const { return m_button.Get(); }
    NotifCircle* GetBadge() const { return m_badge.Get(); }
    // Told when the count changed (the panel adds it to its own badge).
    void SetCountListener(std::function<void(int32_t)> listener) { m_countListener = std::move(listener); }

private:
    static void OnTournamentsInfoReply(Vesk::HttpRequest* request, void* self);
    void ApplyReply(const Vesk::HttpRequest& request);

    AccountSource m_account;
    std::function<Vesk::String()> m_serverName;
    bool m_due = true;
    float m_interval = kTournamentsMinIntervalMs;
    float m_elapsed = 0;
    Vesk::String m_url;
    int32_t m_count = 0;
    std::unique_ptr<Vesk::HttpRequest> m_request;
    Vesk::RefPtr<UITextButton> m_button;
    Vesk::RefPtr<NotifCircle> m_badge;
    std::function<void(int32_t)> m_countListener;
};

}  // namespace Duv
