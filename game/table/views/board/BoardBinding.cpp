/*
 * Keeps one seat's board view in step with its model. A table notice that concerns the seat leads
 * to Sync, which compares the model's cards with the shown ones, removes and places the
 * differences, then matches the tokens on the cards and last the token banks. Around that,
 * OnTableNotice arranges the flights of blue tokens: what Sync needs for a flight is left in
 * m_blueTaken and m_tokenDelay for the length of the call, and flights into the bank are started
 * after it.
 */
#include "game/table/views/board/BoardBinding.h"

#include <algorithm>
#include <vector>

#include "framework/ui/core/Area.h"
#include "game/table/views/faces/FaceArt.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MyCard.h"

namespace Zov {

namespace {

using Faces = std::vector<Vesk::RefPtr<MyCard>>;

bool Has(const Faces& list, const MyCard* face)
{
    return std::any_of(list.begin(), list.end(), [&](const Vesk::RefPtr<MyCard>& f) { return f.Get() == face; });
}

constexpr float kBankFlightSeconds = 0.4f;
constexpr int32_t kBankFlightEase = 17;

// The bank's newest token, at full size and opacity, flies from the world
// point to its place in the bank after the delay.
void FlyIntoBank(Duv::Token& token, Duv::Vec2f from, float delay)
{
    token.SetScale(1, 1);
    token.SetAlpha(255);
    // The token already lies at its place in the bank, so that place is read before the token is
    // moved to the start of its flight.
    const float homeX = token.GetX(), homeY = token.GetY();
    Duv::Component* bank = token.GetParent();
    if (!bank) return;
    const Duv::Vec3f start = bank->WorldToLocal(from.x, from.y, 0);
    // The start point is where the token's centre goes: for a point at 300, 200 and a token 40 by
    // 40, the position is 280, 180.
    token.SetPosition(start.x - token.GetWidth() / 2, start.y - token.GetHeight() / 2);
    token.ApplyChanges();
    token.SetPosition(homeX, homeY);
    token.SetNextAnimationDelay(delay);
    token.AnimateChanges(kBankFlightSeconds, kBankFlightEase, false);
}

}  // namespace

BoardBinding::BoardBinding(TableNotifier& notifier, CardFaceViews& faces, PlayerBoardModel& model, PlayerArea* board,
                           TokenBanksModel* banksModel)
    : m_notifier(notifier), m_faces(faces), m_model(model), m_board(board), m_banksModel(banksModel)
{
    m_notifier.Subscribe(this);
    Sync();
}

BoardBinding::~BoardBinding() { m_notifier.Unsubscribe(this); }

void BoardBinding::OnTableNotice(const TableNotice& notice)
{
    const int seat = m_model.GetSeat();
    if (notice.player == seat || notice.place.player == seat ||
        (notice.kind == TableNotice::CardChanged && notice.card && notice.card->GetOwner() == seat)) {
        const bool blueNotice = notice.kind == TableNotice::BankChanged && notice.player == seat && notice.bank == BankBlue;
        // A token a card gave back: it leaves from where the card's picture showed it.
        MapObject* giver = nullptr;
        Duv::Vec2f from;
        if (blueNotice && notice.card && m_board) {
            // Looked up before Sync, which takes the token off the card and redraws the picture it
            // has to leave from.
            giver = m_board->FindMapObjectHolding(m_faces.GetFace(notice.card));
            if (giver) from = giver->GetTokenOrigin();
        }
        // A token taken from the blue bank went onto a card: it flies there, unless not to be seen.
        m_blueTaken = blueNotice && !notice.card && notice.seen;
        // SyncTokens reads both members during Sync; they are reset right after it, so a later
        // sync does not repeat the flight.
        m_tokenDelay = m_blueTaken ? notice.delay : 0;
        Sync();
        m_blueTaken = false;
        m_tokenDelay = 0;
        Duv::TokenBank* bank = m_board && m_board->GetTokenBanks() ? m_board->GetTokenBanks()->GetBlueBank() : nullptr;
        if (!giver || !bank) {
            // The list only lasts over a run of tokens given back; another notice for this seat
            // ends the run.
            m_bankFlights.clear();
        } else {
            // The bank's layout may have moved the places of tokens still on their way: they keep flying there.
            for (auto& [token, delay] : m_bankFlights) {
                // A token that has left the bank since then is not moved any more.
                if (token->GetParent() != bank) continue;
                token->SetNextAnimationDelay(delay);
                token->AnimateChanges(kBankFlightSeconds, kBankFlightEase, false);
            }
            if (Duv::Token* last = bank->GetLastToken()) {
                FlyIntoBank(*last, from, notice.delay);
                m_bankFlights.emplace_back(last, notice.delay);
            }
        }
    }
    // A card of this board that shows another definition now (a ravaged wonder).
    if (m_board && notice.kind == TableNotice::CardChanged && notice.card && notice.card->GetOwner() == seat &&
        notice.card->IsCivil())
        if (auto* face = dynamic_cast<CivilCard*>(m_faces.GetFace(notice.card)))
            if (face->GetDefinition() != notice.card->GetCivil())
                m_board->ChangeCardDefinition(face->GetDefinition(), notice.card->GetCivil());
}

// Adds or removes tokens until the face has the given numbers. Needs a board, which Sync checks
// before calling.
void BoardBinding::SyncTokens(MyCard* face, int yellow, int blue)
{
    bool changed = false;
    while (face->GetYellowTokenCount() < yellow) {
        Vesk::RefPtr<Duv::Token> token(new Duv::Token(faceart::LoadTexture("GameScene/TokenYellow.png")));
        token->SetName("worker");
        face->AddYellowToken(token);
        changed = true;
    }
    // The limit is held at 0 because a face cannot have fewer tokens; a negative number would keep
    // this loop running forever.
    while (face->GetYellowTokenCount() > std::max(yellow, 0)) {
        if (Vesk::RefPtr<Duv::Component> token = face->PopYellowToken()) token->RemoveFromParent();
        changed = true;
    }
    MapObject* object = m_board->FindMapObjectHolding(face);
    Duv::TokenBank* bank = m_board->GetTokenBanks() ? m_board->GetTokenBanks()->GetBlueBank() : nullptr;
    // The bank still shows the tokens taken for cards until the end of the sync.
    int fromBank = m_banksModel ? m_banksModel->GetBlueTokenCount() : 0;
    // The model's count is already lowered, so it is the index of the first token taken: if the
    // bank still shows 16 and the model says 14, the new tokens fly from bank tokens 14 and 15.
    while (face->GetBlueTokenCount() < blue) {
        Vesk::RefPtr<Duv::Token> token(new Duv::Token(faceart::LoadTexture("GameScene/TokenBlue.png")));
        token->SetName("blue");
        face->AddBlueToken(token);
        changed = true;
        // The picture's newest token flies in from the bank token taken for it.
        Duv::Token* leaving = m_blueTaken && object && bank ? bank->GetToken(fromBank++) : nullptr;
        if (leaving) {
            const Duv::Vec2f from = leaving->GetWorldCenter();
            // The picture has to contain the new token before that token can fly in. This redraw
            // also covers the changes made so far, so the flag is cleared and the final refresh
            // does not come on top of the flight.
            object->RefreshPicture();
            object->FlyTokenIn(from.x, from.y, m_tokenDelay);
            changed = false;
        }
    }
    while (face->GetBlueTokenCount() > std::max(blue, 0)) {
        if (Vesk::RefPtr<Duv::Component> token = face->PopBlueToken()) token->RemoveFromParent();
        changed = true;
    }
    if (changed && object) object->RefreshPicture();
}

void BoardBinding::Sync()
{
    if (!m_board) return;
    PlayerArea& view = *m_board;
    // Faces are compared by pointer below, so this relies on GetFace returning the same face for a
    // card each time.
    auto face = [&](CardInstance* c) { return m_faces.GetFace(c); };

    // Wonders completed or reopened since the last look.
    const auto& done = m_model.GetCompletedWonders();
    auto modelCompleted = [&](MyCard* f) {
        return std::any_of(done.begin(), done.end(), [&](const CardInstanceRef& c) { return face(c) == f; });
    };
    while (view.GetWonderInProgress() && modelCompleted(view.GetWonderInProgress())) view.CompleteWonder();
    while (!view.GetCompletedWonders().empty() && m_model.GetWonderInProgress() &&
           view.GetCompletedWonders().back() == face(m_model.GetWonderInProgress()))
        view.UndoCompleteWonder();

    Faces wanted;
    for (const CardInstanceRef& c : m_model.GetBoardCards()) wanted.emplace_back(face(c));
    // A copy, so that removing cards from the view does not disturb the loop.
    const Faces shown = view.GetBoardCards();
    for (const auto& f : shown)
        if (!Has(wanted, f)) view.RemoveCard(f);
    for (const auto& f : wanted)
        if (!Has(view.GetBoardCards(), f)) view.PlaceCard(f);

    Faces colonies;
    for (const CardInstanceRef& c : m_model.GetColonyCards()) colonies.emplace_back(face(c));
    for (const auto& f : Faces(view.GetColonyCards()))
        if (!Has(colonies, f)) view.RemoveColony(f, false);
    // Unlike the other kinds, colonies are passed on at every sync, even when already shown, so
    // AddColony has to accept a face it has.
    for (const auto& f : colonies) view.AddColony(f);

    Faces tactics;
    for (const CardInstanceRef& c : m_model.GetTacticCards()) tactics.emplace_back(face(c));
    for (const auto& f : Faces(view.GetTacticCards()))
        if (!Has(tactics, f)) view.RemoveTacticCard(f);
    for (const auto& f : tactics)
        if (!Has(view.GetTacticCards(), f)) view.AddTacticCard(f);

    Faces pacts;
    for (const CardInstanceRef& c : m_model.GetPactCards()) pacts.emplace_back(face(c));
    for (const auto& f : Faces(view.GetPactCards()))
        if (!Has(pacts, f)) view.RemovePactCard(f);
    // The index pairs each face with its model card, which tells whether it is the pact to show.
    for (size_t i = 0; i < pacts.size(); ++i)
        if (!Has(view.GetPactCards(), pacts[i]))
            view.PlacePactCard(pacts[i], m_model.GetPactCards()[i].Get() == m_model.GetShownPactCard());

    // Tokens come after the cards are placed, because SyncTokens looks for the map object that
    // holds the face.
    for (const CardInstanceRef& c : m_model.GetBoardCards()) SyncTokens(face(c), c->GetYellowTokens(), c->GetBlueTokens());
    for (const CardInstanceRef& c : m_model.GetColonyCards())
        SyncTokens(face(c), c->GetYellowTokens(), c->GetBlueTokens());
    // Has to stay last: until here the bank shows the tokens just taken, and SyncTokens starts
    // their flights from them.
    if (m_banksModel && view.GetTokenBanks())
        view.GetTokenBanks()->SetCounts(m_banksModel->GetBlueTokenCount(), m_banksModel->GetYellowTokenCount(),
                                        m_banksModel->GetWorkerCount());
}

}  // namespace Zov
