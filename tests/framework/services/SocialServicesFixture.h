#pragma once
// The social services over a link that records what they send: typed
// messages are read back by type name, and the server's replies are handed
// to a service as the network client would (typed, by OnNetMessage).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/ChatMessages.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "tests/framework/app/ShellFixture.h"

namespace socialtest {

using Vesk::RefPtr;

// The typed messages a service sent, by type name.
class SentMessages {
public:
    explicit SentMessages(shelltest::FakeLink& link) : m_link(link) {}
    std::vector<RefPtr<Vesk::Config>> Of(const char* typeName) const
    {
        std::vector<RefPtr<Vesk::Config>> found;
        for (const auto& message : m_link.sent)
            if (message->GetBody()->GetString("messageID", "") == Vesk::String(typeName))
                found.push_back(message->GetBody()->GetRef("data"));
        return found;
    }
    size_t Count(const char* typeName) const { return Of(typeName).size(); }
    RefPtr<Vesk::Config> Last(const char* typeName) const
    {
        auto found = Of(typeName);
        return found.empty() ? nullptr : found.back();
    }

private:
    shelltest::FakeLink& m_link;
};

// A reply as the network client delivers it: made by the framework's
// factory from its type name and data (YAML or JSON).
inline RefPtr<Vesk::NetMessage> Reply(const char* typeName, const char* data)
{
    static RefPtr<Duv::MessageFactory> factory = [] {
        RefPtr<Duv::MessageFactory> made(new Duv::MessageFactory);
        made->RegisterEngineMessages();
        return made;
    }();
    RefPtr<Vesk::Config> tree = Vesk::ParseYaml(Vesk::String(data));
    RefPtr<Vesk::NetMessageObject> message = factory->Create(typeName);
    EXPECT_TRUE(message) << typeName;
    if (message) message->ReadFromConfig(tree.Get());
    return RefPtr<Vesk::NetMessage>(message.Get());
}

// Records the type names of the data events it hears.
class EventLog : public Vesk::DataListener {
public:
    void OnDataEvent(RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*) override
    {
        names.push_back(event->GetTypeName());
        events.push_back(event);
    }
    int Count(const char* name) const
    {
        int n = 0;
        for (const std::string& e : names) n += e == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> names;
    std::vector<RefPtr<Vesk::DataEvent>> events;
};

}  // namespace socialtest
