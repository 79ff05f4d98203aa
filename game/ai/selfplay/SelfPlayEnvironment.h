#pragma once
// What computer-only games need of a program without one: the file drives
// (the shipped data read from "rom://", saved games written to "ram://"),
// the card database, the framework's session and saver services for the
// one running session, the opponents wired to the session, and the soft
// assertions' log lines kept instead of printed. One environment lives at a
// time; it puts back what it replaced when it goes.
#include <memory>
#include <string>
#include <vector>

namespace Duv {
class EventSession;
}

namespace Zov {

class CardDatabase;

namespace AI {

class SelfPlayEnvironment {
public:
    // dataFolder holds "Cards/" (the converted card data); saved games go
    // into saveFolder, which is made when missing.
    SelfPlayEnvironment(const std::string& dataFolder, const std::string& saveFolder);
    ~SelfPlayEnvironment();
    SelfPlayEnvironment(const SelfPlayEnvironment&) = delete;
    SelfPlayEnvironment& operator=(const SelfPlayEnvironment&) = delete;

    // False (with the reason) when the card data or the folders are unusable.
    bool IsReady() const { return m_error.empty(); }
    const std::string& GetError() const { return m_error; }
    CardDatabase& GetCards();
    const std::string& GetSaveFolder() const { return m_saveFolder; }

    // The session the services answer for (null: none).
    void SetSession(Duv::EventSession* session);
    // The soft-assertion lines written since the last call.
    std::vector<std::string> TakeSoftAssertLines();

private:
    struct Services;
    std::unique_ptr<Services> m_services;
    std::string m_saveFolder;
    std::string m_error;
};

}  // namespace AI
}  // namespace Zov
