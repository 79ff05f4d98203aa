#pragma once
// A running event session for code that looks the current session up (event
// player lookups, the rank update): services that answer it, installed for
// the lifetime of the object.
#include "framework/session/EventSession.h"
#include "framework/session/SessionServices.h"

namespace sessiontest {

// An event session whose removed players a test can set.
class TestSession : public Duv::EventSession {
public:
    void AddRemoved(Vesk::RefPtr<Vesk::Player> player) { m_removedPlayers.push_back(player); }
};

class CurrentSession : public Duv::NullSessionServices {
public:
    explicit CurrentSession(Vesk::GameSession* session) : NullSessionServices(session) { Duv::SetSessionServices(this); }
    ~CurrentSession() override { Duv::SetSessionServices(nullptr); }
    CurrentSession(const CurrentSession&) = delete;
    CurrentSession& operator=(const CurrentSession&) = delete;

    // None: no game is running.
    void Set(Vesk::GameSession* session) { SetCurrentSession(session); }
};

}  // namespace sessiontest
