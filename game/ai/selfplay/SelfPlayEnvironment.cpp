/*
 * Swaps the program-wide hooks a game session relies on for its own and puts the old ones back on
 * destruction. The constructor sets up the file drives first, then the services, the
 * soft-assertion sink and the opponent host, and last looks for card data, which needs the drives.
 * A Services object is the hub: the hooks point at it, and it holds the values they replaced, so
 * it has to outlive their use.
 */
#include "game/ai/selfplay/SelfPlayEnvironment.h"

#include <filesystem>
#include <system_error>

#include "framework/session/EventSaver.h"
#include "framework/session/EventSession.h"
#include "framework/session/SessionServices.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/session/rules/checks/Inconsistency.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"

namespace Zov {
namespace AI {

struct SelfPlayEnvironment::Services : public Duv::NullSessionServices, public Duv::SaverServices {
    // The opponents' own reports (branching, timings) would bury the games' lines.
    class QuietOpponentHost : public SessionOpponentHost {
    public:
        void WriteDebugText(const char*) override {}
    };

    Duv::EventSession* session = nullptr;
    Duv::SessionServices* previousServices = nullptr;
    Duv::SaverServices* previousSaver = nullptr;
    InconsistencyLog::LogSink previousSink;
    std::vector<std::string> softAsserts;
    CardDatabase cards;
    QuietOpponentHost opponentHost;
    OpponentHost* previousOpponentHost = nullptr;

    Vesk::GameSession* GetCurrentSession() override { return session; }
    // Saved games go straight to the save folder: there is no profile.
    bool GetActiveProfileDirectory(Vesk::String&) override { return false; }
    bool PostToCurrentSession(Vesk::BaseEvent* event, int32_t senderPlayerId) override
    {
        // False here means the event was not posted, because no session is set or the event is
        // null.
        if (!session || !event) return false;
        session->PostEvent(event, senderPlayerId);
        return true;
    }
};

SelfPlayEnvironment::SelfPlayEnvironment(const std::string& dataFolder, const std::string& saveFolder)
    : m_services(new Services()), m_saveFolder(saveFolder)
{
    s3eFileInit();
    std::error_code madeFolder;
    std::filesystem::create_directories(saveFolder, madeFolder);
    if (s3eFileSetDrivePath("rom://", dataFolder.c_str()) != 0)
        m_error = "the data folder " + dataFolder + " cannot be used";
    else if (s3eFileSetDrivePath("ram://", saveFolder.c_str()) != 0)
        m_error = "the save folder " + saveFolder + " cannot be used";

    // The hooks are installed even when m_error is already set, so the destructor can undo them
    // without checking how far construction got.
    m_services->previousServices = Duv::GetSessionServices();
    m_services->previousSaver = Duv::GetSaverServices();
    Duv::SetSessionServices(m_services.get());
    Duv::SetSaverServices(m_services.get());
    // The sink keeps this raw pointer, which stays valid because the destructor restores the
    // previous sink before m_services is freed.
    Services* services = m_services.get();
    m_services->previousSink = InconsistencyLog::SetLogSink(
        [services](const char*, const char* text) { services->softAsserts.emplace_back(text ? text : ""); });
    UseSessionOpponents();
    m_services->previousOpponentHost = SetOpponentHost(&m_services->opponentHost);

    Vesk::String message;
    // The first reason found is kept, and without usable drives the card data is not looked for at
    // all.
    if (m_error.empty() && !m_services->cards.HasCardData(&message))
        m_error = std::string("no card data under ") + dataFolder + "/Cards: " + message.CStr();
}

SelfPlayEnvironment::~SelfPlayEnvironment()
{
    // The hooks go back while m_services still exists, since the replaced values are read from it.
    SetOpponentHost(m_services->previousOpponentHost);
    StopUsingSessionOpponents();
    InconsistencyLog::SetLogSink(m_services->previousSink);
    Duv::SetSessionServices(m_services->previousServices);
    Duv::SetSaverServices(m_services->previousSaver);
    // The file module was started for these games with drives on their
    // folders; left running, later readers would find those drives.
    s3eFileTerminate();
}

CardDatabase& SelfPlayEnvironment::GetCards() { return m_services->cards; }

void SelfPlayEnvironment::SetSession(Duv::EventSession* session) { m_services->session = session; }

std::vector<std::string> SelfPlayEnvironment::TakeSoftAssertLines()
{
    // Swapping with an empty list hands over the lines and clears the store in one step, so no
    // line is returned twice.
    std::vector<std::string> lines;
    lines.swap(m_services->softAsserts);
    return lines;
}

}  // namespace AI
}  // namespace Zov
