#pragma once
// A player's board view following the table model: on each notice about the
// player's board (and on the scene's refresh after every applied change) it
// reads the model again and brings the view to it: cards on and off their
// slots and landscape objects, wonders completed or reopened, colonies,
// tactics and pacts, and the tokens lying on each card. It never changes
// the model.
#include <utility>
#include <vector>

#include "engine/core/RefCount.h"
#include "game/tablemodel/TableNotice.h"

namespace Duv {
class Token;
}

namespace Zov {

class CardFaceViews;
class MyCard;
class PlayerArea;
class PlayerBoardModel;
class TokenBanks;
class TokenBanksModel;

class BoardBinding : public TableListener {
public:
    BoardBinding(TableNotifier& notifier, CardFaceViews& faces, PlayerBoardModel& model, PlayerArea* board,
                 TokenBanksModel* banksModel = nullptr);
    ~BoardBinding() override;
    BoardBinding(const BoardBinding&) = delete;
    BoardBinding& operator=(const BoardBinding&) = delete;

    void OnTableNotice(const TableNotice& notice) override;
    // Brings the view to the model.
    void Sync();

private:
    void SyncTokens(MyCard* face, int yellow, int blue);

    TableNotifier& m_notifier;
    CardFaceViews& m_faces;
    PlayerBoardModel& m_model;
    PlayerArea* m_board;
    TokenBanksModel* m_banksModel;
    // While a notice of a blue token taken from the bank is followed
    bool m_blueTaken = false;
    float m_tokenDelay = 0;
    // The tokens of one run of cards giving tokens back, flying into the bank, with their delays
    std::vector<std::pair<Vesk::RefPtr<Duv::Token>, float>> m_bankFlights;
};

}  // namespace Zov
