// The actions of the actions phase: each event is checked by the sender's
// board's rules transaction, turned into one change record and applied to
// the sender (the split wonder build chains its records so that one undo
// takes it back). When another user watches the step, its log lines are
// framed beside the place on the table that shows the result.
#include <algorithm>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/GameEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/trace/LogMarkup.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

const CardDefinition* Civil(const Vesk::String& id) { return FindCivilCardById(id); }
const MilitaryCardDefinition* Military(const Vesk::String& id) { return FindMilitaryCardById(id); }

using CardSound = SessionPresenter::CardSound;

CardSound DevelopSound(bool revolution) { return revolution ? CardSound::Revolution : CardSound::Develop; }

ActionTarget::Kind PictureOf(const CardDefinition* card)
{
    return card && card->IsSpecialTech() ? ActionTarget::SpecialTechPicture : ActionTarget::CardPicture;
}

// True while a WonderBlueShortage question is still open on the board. BuildWonderStages asks this
// after applying a record, because such a question must be answered before the build goes on to
// its completion step.
bool HasWonderShortageQuestion(const PlayerImage& board)
{
    // The scan starts at the current question, so answered ones before it do not count. The clamp
    // matters because a negative index would turn into a huge size_t and the loop would find
    // nothing.
    for (size_t i = std::max(board.currentQuestion, 0); i < board.questions.size(); ++i)
        if (board.questions[i] && board.questions[i]->type == UnresolvedAction::WonderBlueShortage) return true;
    return false;
}

}  // namespace

// Each case lets the sender's board write the change into the record, applies it, then picks a
// sound and the place that shows the result. Cases that end in break share the sound code at the
// bottom; the two wonder cases return early and skip it. False means the event is not an action,
// and HandleEvent then offers it to HandlePoliticalEvent.
bool GameSession::PoliticsAndActions::HandleActionEvent(BaseGameEvent& event, Player* sender, ActionTarget& target)
{
    PlayerImage* board = sender ? sender->GetImage() : nullptr;
    // Without a sender or a board nothing can be built here, so the event goes on to the political
    // handlers.
    if (!board) return false;
    GameSession& session = GetGameSession();
    // One record holds all the changes of the event, so a single undo takes them back. Only the
    // wonder build in BuildWonderStages creates its own records.
    TransactionRef record(new Transaction());
    Transaction& t = *record;
    Vesk::String sound;
    // Or the card's own sound.
    const CardDefinition* soundCard = nullptr;
    CardSound cardSound = CardSound::Build;
    auto cardSoundOf = [&](CardSound moment, const CardDefinition* card) {
        cardSound = moment;
        soundCard = card;
    };
    // Writes into the caller's target, which HandleEvent passes to FinishHandledEvent afterwards.
    // Leaving out the card resets it to null, but the position stays as it was. A case that never
    // aims keeps the default place.
    auto aim = [&target](ActionTarget::Kind kind, const CardDefinition* card = nullptr) {
        target.kind = kind;
        target.card = card;
    };
    // A building or unit built: its picture shows the construction.
    auto construct = [&](const CardDefinition* card) {
        // The effect is requested before the record is applied, the same order as in the destroy
        // and upgrade cases below.
        GetPresenter().PlayBoardEffect(sender, card, true);
        ApplyAndRefresh(sender, record.Get());
        cardSoundOf(CardSound::Build, card);
        aim(ActionTarget::CardPicture, card);
    };

    switch (event.typeId) {
    case kEventTakeCard:
    case kEventPretolinTake: {
        auto& take = static_cast<TakeCardEvent&>(event);
        const bool pretolin = event.typeId == kEventPretolinTake;
        TableModel* table = session.GetTable();
        // The position comes from the event, so it is checked against the row before GetCardAt is
        // called. An out-of-range position, or no table, leaves the card null.
        const CardInstance* inRow = table && take.rowPosition >= 0 && take.rowPosition < CardRowModel::kSlotCount
                                        ? table->GetCardRow().GetCardAt(take.rowPosition)
                                        : nullptr;
        // The pretolin event names its card by id. An ordinary take is decided by what lies at the
        // row position, and the id in the event is not read.
        const CardDefinition* card = pretolin ? Civil(take.cardId) : (inRow ? inRow->GetCivil() : nullptr);
        board->CardTakingTransaction(t, card, take.rowPosition, pretolin, true);
        ApplyAndRefresh(sender, record.Get());
        sound = "DRAW_CARD";
        aim(ActionTarget::RowCard, card);
        target.position = take.rowPosition;
        if (!pretolin && card && card->IsWonder()) aim(ActionTarget::WondersPicture, card);
        // The hand is counted after the record has been applied. This aim comes last and so
        // replaces the row or wonder place chosen above.
        if (board->civilHand.size() == 1) aim(ActionTarget::CivilHand, card);
        break;
    }
    case kEventPlayTechnology:
    case kEventDevelopPretolin:
    case kEventPlayTechnologyWoltrim: {
        // The three events share one layout and differ in the rules transaction and its pretolin
        // flag.
        auto& develop = static_cast<DevelopmentEvent&>(event);
        const CardDefinition* card = Civil(develop.cardId);
        const CardDefinition* action = Civil(develop.actionCardId);
        if (event.typeId == kEventPlayTechnologyWoltrim) {
            board->WoltrimTechPlayingTransaction(t, card, develop.revolution, action, develop.actionCardPosition, true);
        } else {
            board->TechPlayingTransaction(t, card, develop.revolution, action, develop.actionCardPosition,
                                          event.typeId == kEventDevelopPretolin, true);
            // Notes an ordinary development made while PENDRIK_WOLTRIM is the leader. The trace
            // must be added before ApplyAndRefresh, since it travels inside the record.
            if (event.typeId == kEventPlayTechnology && board->HasLeader(CardKey::PENDRIK_WOLTRIM))
                t.AddTrace("WOLTRIM_NO", {TraceValue(card), board->resources});
        }
        ApplyAndRefresh(sender, record.Get());
        cardSoundOf(DevelopSound(develop.revolution), card);
        if (event.typeId != kEventDevelopPretolin) aim(PictureOf(card), card);
        break;
    }
    case kEventPretolinDevelop: {
        const CardDefinition* card = Civil(static_cast<EventPretolinDevelop&>(event).cardId);
        // The same transaction as above, but this event carries only a card id: no revolution, and
        // null with position -1 stands for no action card.
        board->TechPlayingTransaction(t, card, false, nullptr, -1, true, true);
        ApplyAndRefresh(sender, record.Get());
        cardSoundOf(CardSound::Develop, card);
        aim(ActionTarget::CardPicture, card);
        break;
    }
    case kEventPlayLeader: {
        auto& leader = static_cast<EventPlayLeader&>(event);
        board->LeaderPlayingTransaction(t, Civil(leader.cardId), Civil(leader.targetCardId), leader.useOption, true);
        ApplyAndRefresh(sender, record.Get());
        sound = "PLAY_LEADER";
        aim(ActionTarget::OverviewPanel);
        break;
    }
    case kEventPlayActionCard: {
        auto& action = static_cast<EventPlayActionCard&>(event);
        // The event's number is reduced to a yes or no: any value other than 0 counts as yes.
        board->ActionCardTransaction(t, Civil(action.cardId), action.handPosition, true, action.value != 0);
        ApplyAndRefresh(sender, record.Get());
        break;
    }
    case kEventIncreasePopulation: {
        auto& people = static_cast<EventIncreasePopulation&>(event);
        board->PopulationIncreasingTransaction(t, Civil(people.actionCardId), people.actionCardPosition, true,
                                               people.useTradeRoutes);
        ApplyAndRefresh(sender, record.Get());
        aim(ActionTarget::WorkerPool);
        break;
    }
    case kEventBuildStuff:
    case kEventBuildPretolin: {
        auto& build = static_cast<BuildEvent&>(event);
        const CardDefinition* card = Civil(build.cardId);
        // Both events may name an action card that goes with the build; only kEventBuildPretolin
        // sets the pretolin flag. The sound and the target follow in construct.
        board->BuildingTransaction(t, card, Civil(build.actionCardId), build.actionCardPosition,
                                   event.typeId == kEventBuildPretolin, true, build.useTradeRoutes);
        construct(card);
        break;
    }
    case kEventPretolinBuild: {
        auto& build = static_cast<EventPretolinBuild&>(event);
        const CardDefinition* card = Civil(build.cardId);
        board->BuildingTransaction(t, card, nullptr, -1, true, true, build.useTradeRoutes);
        construct(card);
        break;
    }
    case kEventVelmora: {
        auto& build = static_cast<EventVelmora&>(event);
        const CardDefinition* card = Civil(build.cardId);
        board->VelmoraTransaction(t, card, true, build.useTradeRoutes);
        construct(card);
        break;
    }
    case kEventLiner:
        board->LinerTransaction(t, true);
        ApplyAndRefresh(sender, record.Get());
        aim(ActionTarget::WorkerPool);
        break;
    case kEventHalstren:
        board->HalstrenTransaction(t, static_cast<EventHalstren&>(event).option, true);
        ApplyAndRefresh(sender, record.Get());
        break;
    case kEventDestroyStuff: {
        const CardDefinition* card = Civil(static_cast<EventDestroyStuff&>(event).cardId);
        board->DestroyingTransaction(t, card, true);
        GetPresenter().PlayBoardEffect(sender, card, false);
        ApplyAndRefresh(sender, record.Get());
        cardSoundOf(CardSound::Destroy, card);
        aim(ActionTarget::CardPicture, card);
        break;
    }
    case kEventUpgradeStuff:
    case kEventUpgradePretolin:
    case kEventPretolinUpgrade: {
        const CardDefinition* from = nullptr;
        const CardDefinition* to = nullptr;
        // This event has its own layout without an action card, so null and -1 are passed. The
        // other two share UpgradeEvent, and the type alone sets their pretolin flag.
        if (event.typeId == kEventPretolinUpgrade) {
            auto& upgrade = static_cast<EventPretolinUpgrade&>(event);
            from = Civil(upgrade.fromCardId);
            to = Civil(upgrade.toCardId);
            board->UpgradingTransaction(t, from, to, nullptr, -1, true, true, upgrade.useTradeRoutes);
        } else {
            auto& upgrade = static_cast<UpgradeEvent&>(event);
            from = Civil(upgrade.fromCardId);
            to = Civil(upgrade.toCardId);
            board->UpgradingTransaction(t, from, to, Civil(upgrade.actionCardId), upgrade.actionCardPosition,
                                        event.typeId == kEventUpgradePretolin, true, upgrade.useTradeRoutes);
        }
        // Both the old and the new card get the board effect, while the sound and the framed
        // picture belong to the new card only.
        GetPresenter().PlayBoardEffect(sender, from, true);
        GetPresenter().PlayBoardEffect(sender, to, true);
        ApplyAndRefresh(sender, record.Get());
        cardSoundOf(CardSound::Build, to);
        aim(ActionTarget::CardPicture, to);
        break;
    }
    case kEventPlayTactic: {
        auto& tactic = static_cast<EventPlayTactic&>(event);
        board->TacticPlayingTransaction(t, Military(tactic.cardId), tactic.militaryPosition, true);
        ApplyAndRefresh(sender, record.Get());
        sound = "PLAY_TACTIC";
        aim(ActionTarget::TacticArea);
        break;
    }
    case kEventChangeTactic:
    case kEventChangeTacticNew: {
        const MilitaryCardDefinition* card = nullptr;
        bool side = false;
        if (event.typeId == kEventChangeTactic) {
            card = Military(static_cast<EventChangeTactic&>(event).cardId);
            // The older form carries no side: the common card tells.
            for (const CardInstanceRef& common : session.GetCommonTactics())
                if (common && common->GetMilitary() == card) {
                    // The first common card with the same definition decides the side. If none
                    // matches, it stays false.
                    side = common->IsImproved();
                    break;
                }
        } else {
            auto& change = static_cast<EventChangeTacticNew&>(event);
            card = Military(change.cardId);
            side = change.sideFlag;
        }
        board->TacticCopyingTransaction(t, card, side, true);
        ApplyAndRefresh(sender, record.Get());
        sound = "PLAY_TACTIC";
        aim(ActionTarget::TacticArea);
        break;
    }
    case kEventUseLouvre:
    case kEventUseLouvreN: {
        const int uses = event.typeId == kEventUseLouvre ? 1 : static_cast<EventUseLouvreN&>(event).option;
        // All uses go into one record, so an option of 3 adds three uses that one undo takes back.
        // For the counted event, FindCountBeyondBoard has already limited the number to 0 up to
        // the tokens on the board; 0 leaves the record without a use.
        for (int i = 0; i < uses; ++i) board->LouvreUseTransaction(t, true);
        // Applied directly, so unlike the other cases there is no RefreshTable call here.
        sender->ApplyTransaction(record.Get());
        aim(ActionTarget::CardPicture, FindCivilCardById(Vesk::String(CardIds::LOUVRE)));
        break;
    }
    case kEventBuildWonder: {
        bool presented = false;
        // The split build applies its own records and plays its own sound, which is why this case
        // returns without reaching the shared sound code.
        BuildWonderStages(event, *sender, presented);
        aim(ActionTarget::WondersPicture, board->unfinishedWonder);
        return true;
    }
    case kEventBuildWonderOtherPl: {
        Player* other = session.FindGamePlayer(static_cast<EventBuildWonderOtherPl&>(event).otherPlayer);
        // The sender's board writes and applies the record for exactly one stage, with the other
        // player passed along. The follow-up for a built stage then runs for that other player,
        // not for the sender.
        board->WonderBuildingTransaction(t, 1, nullptr, -1, true, false, other);
        ApplyAndRefresh(sender, record.Get());
        OnWonderStageBuilt(other, IsPresentingStep());
        aim(ActionTarget::WondersPicture);
        return true;
    }
    default:
        return false;
    }
    // A card's own sound wins over a named one. Cases that set neither, such as the population
    // increase, stay silent here.
    if (ShouldPlayActionSound(sender) && !session.IsReplaying()) {
        if (soundCard) GetPresenter().PlayCardSound(cardSound, soundCard);
        else if (!sound.IsEmpty()) GetPresenter().PlaySound(sound.CStr());
    }
    return true;
}

// Builds the requested stages in one record or in a chain of them. With an action card and 2
// stages per action, a request for 3 gives a record of 1 stage with the card, then one of 2
// without it. Without a card, 5 stages become 2, 2 and 1. The stage count is at least 1 because
// HandleEvent refuses other counts before dispatching.
void GameSession::PoliticsAndActions::BuildWonderStages(BaseGameEvent& event, Player& sender, bool& presented)
{
    auto& build = static_cast<EventBuildWonder&>(event);
    PlayerImage& board = *sender.GetImage();
    GameSession& session = GetGameSession();
    // Fetched before any record is applied, so the effect and the sound refer to the wonder as it
    // stood when the event arrived.
    const CardDefinition* wonder = board.unfinishedWonder;
    GetPresenter().PlayBoardEffect(&sender, wonder, true);
    if (ShouldPlayActionSound(&sender) && !session.IsReplaying()) GetPresenter().PlayCardSound(CardSound::WonderStage, wonder);

    const CardDefinition* card = FindCivilCardById(build.actionCardId);
    // At least 1, because a batch of 0 would never reduce the remaining stages and the loop below
    // would not end.
    const int batch = std::max(1, board.GetStagesPerAction());
    // After each record: a wonder short of blue tokens asks first, and the
    // completion waits for the answer.
    auto shortageAsked = [&]() {
        if (!HasWonderShortageQuestion(board)) return false;
        PresentNextQuestion();
        NotifyChanged();
        presented = true;
        return true;
    };
    TransactionRef record(new Transaction());
    int stages = build.stages;
    // A single stage, with or without a card, fits in one record, and so do several stages within
    // one action's batch when no card is played.
    if (stages == 1 || (stages <= batch && !card)) {
        board.WonderBuildingTransaction(*record, stages, card, build.actionCardPosition, true, build.useTradeRoutes,
                                        nullptr);
        ApplyAndRefresh(&sender, record.Get());
        if (shortageAsked()) return;
    } else {
        // With no card to play it counts as used from the start, so the first record already takes
        // a full batch.
        bool cardUsed = card == nullptr;
        bool first = true;
        while (stages > 0) {
            if (!first) {
                record = new Transaction();
                // Ties this record to the one before it. The first record of the chain stays
                // unmarked, so an undo runs back to it and stops there.
                record->undoWithPrevious = true;
            }
            // The record that plays the action card covers one stage only; later records take up
            // to a full batch.
            const int now = cardUsed ? std::min(stages, batch) : 1;
            // The card and its hand position go into the first record only, and the trade route
            // option likewise, so neither is spent twice.
            board.WonderBuildingTransaction(*record, now, cardUsed ? nullptr : card,
                                            cardUsed ? -1 : build.actionCardPosition, true,
                                            first && build.useTradeRoutes, nullptr);
            cardUsed = true;
            first = false;
            ApplyAndRefresh(&sender, record.Get());
            stages -= now;
            // An open question ends the build at this record, and OnWonderStageBuilt below is not
            // called from here.
            if (shortageAsked()) return;
        }
    }
    OnWonderStageBuilt(&sender, IsPresentingStep());
}

// --- presenting another player's step ------------------------------------------------------

void GameSession::PoliticsAndActions::BeginPresentation(Player* sender)
{
    // HandleEvent calls this before the handlers run, so that log collecting already covers their
    // lines; FinishHandledEvent is the counterpart that stops it. While collecting, an older frame
    // stays up until the new step replaces or removes it; otherwise it goes at once.
    GameSession& session = GetGameSession();
    m_presenting = ShouldPresentOpponent(sender);
    const int setting = session.GetOpponentStepsSetting();
    m_capturing = m_presenting && (setting == 3 || setting == 4);
    // The lines the step writes from here, as the table's log shows them.
    if (m_capturing)
        GetPresenter().StartLogCollecting();
    else
        RemoveActionFrame();
}

Vesk::String GameSession::PoliticsAndActions::TakeCapturedLog()
{
    // The flag is cleared on the first call, so a second call answers an empty string and does not
    // stop the presenter's collecting again.
    if (!m_capturing) return Vesk::String();
    m_capturing = false;
    return GetPresenter().StopLogCollecting();
}

void GameSession::PoliticsAndActions::RemoveActionFrame()
{
    if (!m_hasActionFrame) return;
    m_hasActionFrame = false;
    GetPresenter().RemoveActionFrame();
}

// Decides how long the next event must wait after a step shown to another user. With captured
// lines and a target it shows a frame; with captured lines but no target it only waits. A captured
// step that wrote no lines removes the old frame and sets no wait.
void GameSession::PoliticsAndActions::FinishHandledEvent(Player* sender, const ActionTarget* target)
{
    GameSession& session = GetGameSession();
    if (m_presenting) {
        const int setting = session.GetOpponentStepsSetting();
        const float wait = float(session.GetOpponentStepDelay());
        if (m_capturing && target) {
            const Vesk::String text = TakeCapturedLog();
            if (!text.IsEmpty()) {
                const ActionFrame frame = CreateActionFrame(text, 0.0f, false, false, 0.5f);
                // The returned area lengthens the wait, so larger frames stay longer: a delay of 2
                // and an area of 120 give 2 + 120 / 40 = 5.
                const float area = GetPresenter().ShowActionStep(sender, frame, *target);
                m_hasActionFrame = true;
                // Setting 4 waits for a tap on the table.
                HoldEvents(setting == 4 ? kHoldOff : wait + area / 40.0f);
            } else {
                RemoveActionFrame();
            }
        } else {
            HoldEvents(wait);
        }
        // A slow presentation ends with a tap anywhere on the table.
        if (setting >= 2) GetPresenter().SetTableTakesTaps(true);
    }
    // Ends collecting when the step had no target, and its lines are dropped. After a framed step
    // the log was already taken, and this does nothing.
    TakeCapturedLog();
    NotifyChanged();
}

void GameSession::PoliticsAndActions::CommonEnd(Player* sender)
{
    ActionTarget target;
    target.player = sender;
    FinishHandledEvent(sender, &target);
}

bool GameSession::PoliticsAndActions::OnTableTap()
{
    GameSession& session = GetGameSession();
    // Matches FinishHandledEvent, which lets the table take taps only from setting 2 on. False
    // leaves the tap unused when no step is being held.
    if (session.GetOpponentStepsSetting() <= 1 || !IsHoldingEvents()) return false;
    Player* turn = session.GetTurnPlayer();
    // The frame is taken down here only when a computer player has the turn. Otherwise it stays
    // until a later step removes or replaces it.
    if (m_hasActionFrame && turn && turn->HasAI()) RemoveActionFrame();
    // The flag and the timer are cleared together: the hold is over, and no remaining time is left
    // to run.
    m_holdingEvents = false;
    m_holdTimer = kHoldOff;
    GetPresenter().CloseOpenPanels();
    return true;
}

bool GameSession::PoliticsAndActions::OnButton(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    // The turn's own buttons are tried first; the default buttons see the gesture only if that
    // slot did not take it.
    return GetTableInput().OnSlot(TableInput::TurnButton, *this, component, gesture) ||
           BaseState::OnButton(component, gesture);
}

}  // namespace Zov
