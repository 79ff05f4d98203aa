#pragma once
// A running session over the shipped card data for the event cards: boards
// laid out on the table and loaded into the players' images, one card
// revealed and evaluated, and the log, trace and explanation it wrote in a
// compact text form (colour mark-up dropped, one leading blank per indent
// level, trace lines as "actor KEY numbers").
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/events/EventCardRules.h"
#include "game/session/states/EventEvaluation.h"
#include "game/session/trace/LogMarkup.h"
#include "game/tablemodel/TableModel.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "tests/game/rules/cards/CardTestSupport.h"
#include "tests/game/session/GameSessionFixture.h"
#include "tests/support/TestSupport.h"

namespace eventtest {

using Strings = std::vector<std::string>;
using Zov::CardInstance;
using Zov::CardInstanceRef;
using Zov::GameSession;
using Zov::Player;
using Zov::PlayerImage;
using Zov::UnresolvedAction;

// Drops the colour mark-up of names and numbers.
inline std::string Plain(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 12, "<div color='") == 0) {
            const size_t end = text.find("'>", i);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (text.compare(i, 6, "</div>") == 0) {
            i += 6;
        } else {
            out += text[i++];
        }
    }
    return out;
}

class EventCardTest : public sessiontest::SessionTest {
protected:
    // The card data is read once for all tests.
    static const Vesk::RefPtr<Vesk::Config>& CivilData()
    {
        static Vesk::RefPtr<Vesk::Config> tree =
            cardtest::Yaml(civtest::ReadFile(civtest::DataDir() + "/cards-src/CivilCards.yaml"));
        return tree;
    }
    static const Vesk::RefPtr<Vesk::Config>& MilitaryData()
    {
        static Vesk::RefPtr<Vesk::Config> tree =
            cardtest::Yaml(civtest::ReadFile(civtest::DataDir() + "/cards-src/MilitaryCards.yaml"));
        return tree;
    }

    // Seats the players with an empty board each (despotism, 16 blue and 16
    // yellow tokens in the banks, no free worker), seat 0 on turn, age I.
    void Start(int players, int version = Zov::kNewestRulesVersion, bool beforeTurn = false)
    {
        ASSERT_TRUE(CivilData() && MilitaryData());
        database.LoadCivilCardsFromTree(CivilData().Get(), Zov::CardDatabase::kCivilCardsPath);
        database.LoadMilitaryCardsFromTree(MilitaryData().Get(), Zov::CardDatabase::kMilitaryCardsPath);
        config->eventsResolvedBeforePlayerTurn = beforeTurn;
        SetUpGame(players, version);
        session->SetPresenter(&shown);
        session->SetTurnPlayer(&P(0));
        session->SetAge(1);
        session->GetTrace().SetContext(1, 2, 0);
        for (int seat = 0; seat < players; ++seat) {
            Tech(seat, "DESPOTISM");
            Banks(seat, 16, 16, 0);
        }
    }

    // The same, each seat s with units[s] warriors of strength 1.
    void StartWithUnits(const std::vector<int>& units, int version = Zov::kNewestRulesVersion,
                        bool beforeTurn = false)
    {
        Start(int(units.size()), version, beforeTurn);
        for (size_t seat = 0; seat < units.size(); ++seat)
            if (units[seat] > 0) Tech(int(seat), "WARRIORS", units[seat]);
    }

    const Zov::CardDefinition* Civil(const char* id) { return database.FindCivilCard(Vesk::String(id)); }

    // --- boards (before Load) ----------------------------------------------------------
    // A technology or government with workers (units) and blue tokens.
    void Tech(int seat, const char* id, int workers = 0, int tokens = 0)
    {
        const Zov::CardDefinition* card = Civil(id);
        ASSERT_TRUE(card) << id;
        CardInstanceRef face(new CardInstance(card));
        face->AddYellowTokens(workers);
        face->AddBlueTokens(tokens);
        session->GetTable()->GetBoard(seat).PlaceCard(face.Get());
    }
    void Leader(int seat, const char* id)
    {
        CardInstanceRef face(new CardInstance(Civil(id)));
        session->GetTable()->GetBoard(seat).ReplaceLeader(face.Get());
    }
    void CompletedWonder(int seat, const char* id)
    {
        CardInstanceRef face(new CardInstance(Civil(id)));
        session->GetTable()->GetBoard(seat).AddCompletedWonder(face.Get());
    }
    void WonderInProgress(int seat, const char* id)
    {
        CardInstanceRef face(new CardInstance(Civil(id)));
        session->GetTable()->GetBoard(seat).ReplaceWonderInProgress(face.Get());
    }
    void Banks(int seat, int blue, int yellow, int workers)
    {
        Zov::TokenBanksModel& banks = session->GetTable()->GetTokenBanks(seat);
        const int wanted[3] = {blue, yellow, workers};
        for (int bank : {Zov::BankBlue, Zov::BankYellow, Zov::BankWorkers}) {
            while (banks.GetCount(bank) > wanted[bank]) banks.Take(bank);
            banks.Add(bank, wanted[bank] - banks.GetCount(bank));
        }
    }
    // --- boards (after Load) ---------------------------------------------------------------
    // Every board read from the table and its rates computed.
    void Load()
    {
        for (Player* player : session->GetSeatedPlayers()) {
            player->GetImage()->LoadFromTable();
            player->RefreshView();
        }
        loaded = true;
    }
    void Points(int seat, int culture, int science)
    {
        P(seat).GetImage()->culture = culture;
        P(seat).GetImage()->science = science;
    }
    void Colony(int seat, const char* id)
    {
        const Zov::MilitaryCardDefinition* card = Military(id);
        CardInstanceRef face(new CardInstance(card));
        session->GetTable()->GetBoard(seat).InsertColony(face.Get());
        P(seat).GetImage()->AddColony(card, -1);
    }
    void MilitaryHand(int seat, const char* id)
    {
        CardInstanceRef face(new CardInstance(Military(id)));
        session->GetTable()->GetHand(seat).AddMilitaryCard(face.Get());
        P(seat).GetImage()->AddMilitaryCardToHand(Military(id), -1);
    }
    // Cards of the current age's military deck, the first on top.
    void MilitaryDeck(int age, const std::vector<const char*>& ids)
    {
        Zov::DeckModel& deck = session->GetTable()->GetMilitaryDeckOfAge(age);
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            CardInstanceRef face(new CardInstance(Military(*it)));
            deck.AddCardOnTop(face.Get());
        }
    }

    // --- one card ------------------------------------------------------------------------------
    // Evaluates the card as the event evaluation's step 3 does; the log,
    // trace and explanation are read from here on.
    void Reveal(const char* id)
    {
        if (!loaded) Load();
        logMark = session->GetGameLog().GetLineCount();
        traceMark = session->GetTrace().GetLineCount();
        evaluation = new GameSession::EventEvaluation(session.Get(), nullptr, false);
        card = new CardInstance(Military(id));
        ASSERT_TRUE(card->GetMilitary()) << id;
        Zov::EvaluateEventCard(*session, *evaluation, card.Get());
    }
    Strings Log() const
    {
        Strings out;
        const auto& lines = session->GetGameLog().GetLines();
        for (size_t i = size_t(logMark); i < lines.size(); ++i)
            out.push_back(std::string(size_t(lines[i].indent), ' ') + Plain(lines[i].text.CStr()));
        return out;
    }
    // Trace lines without the first three context numbers.
    Strings Trace() const
    {
        Strings out;
        const Zov::GameTrace& trace = session->GetTrace();
        for (int i = traceMark; i < trace.GetLineCount(); ++i) {
            std::string line = trace.GetLine(i).CStr();
            for (int k = 0; k < 3; ++k) line = line.substr(line.find(' ') + 1);
            out.push_back(line);
        }
        return out;
    }
    // The explanation shown under the card, one entry per line.
    Strings Info() const
    {
        Strings out;
        const std::string text = Plain(shown.eventText);
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return out;
    }
    // The questions queued for a player: "type CARD" each.
    Strings Questions(int seat) const
    {
        Strings out;
        for (const Zov::UnresolvedActionRef& q : players[size_t(seat)]->GetImage()->questions)
            out.push_back(std::to_string(q->type) + " " + q->GetCardId().CStr());
        return out;
    }
    PlayerImage& Board(int seat) { return *P(seat).GetImage(); }
    std::string Stat(const char* id) const { return std::to_string(Military(id)->GetStatId()); }

    // What the evaluation shows.
    class Presenter : public sessiontest::RecordingPresenter {
    public:
        void ShowEventText(const Zov::ActionFrame& frame, CardInstance*) override { eventText = frame.text.CStr(); }
        std::string eventText;
    };

    Presenter shown;
    Vesk::RefPtr<GameSession::EventEvaluation> evaluation;
    CardInstanceRef card;
    bool loaded = false;
    int logMark = 0;
    int traceMark = 0;
};

}  // namespace eventtest
