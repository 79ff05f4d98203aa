// Performing change records, and taking them back and doing them again
// within the player's turn.
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/transactions/TransactionEnvironment.h"

namespace Zov {

// Only reports: neither the model nor the table is corrected, and the report text is built only on
// a mismatch.
void Player::CheckAgainstTable()
{
    if (!m_image || !HasPlayerTable()) return;
    if (m_image->MatchesTable()) return;
    Vesk::String report("Player - board model differs from the table<br />");
    m_image->ReportBoardDifferences(report);
    m_image->ReportHandDifferences(report);
    GetTransactionEnvironment().SoftAssert(false, report);
}

void Player::ApplyTransaction(Transaction* record)
{
    if (!record) return;
    TransactionRef hold(record);
    ApplyItems(record);
    record->WriteLog();
    CheckAgainstTable();
    RefreshView();
    // Undo goes newest first, so a record that cannot be undone also bars all those before it.
    if (record->notUndoable) {
        m_undoStack.clear();
    } else {
        m_undoStack.push_back(hold);
    }
    // Undone records belong to a state that the new record has replaced.
    m_redoStack.clear();
}

// Reverts records up to and including the first without undoWithPrevious: for A, then B and C both
// marked, it takes back C, B and A and returns A.
Transaction* Player::Undo()
{
    while (!m_undoStack.empty()) {
        TransactionRef record = m_undoStack.back();
        RevertItems(record.Get());
        record->EraseLog();
        m_redoStack.push_back(record);
        m_undoStack.pop_back();
        if (!record->undoWithPrevious) {
            CheckAgainstTable();
            RefreshView();
            // The redo stack keeps the record alive
            return record.Get();
        }
    }
    return nullptr;
}

Transaction* Player::Redo()
{
    if (m_redoStack.empty()) return nullptr;
    do {
        TransactionRef record = m_redoStack.back();
        ApplyItems(record.Get());
        record->WriteLogAgain();
        CheckAgainstTable();
        RefreshView();
        // The local reference keeps the record alive between the two stacks. Redoing A, B and C
        // this way returns C.
        m_redoStack.pop_back();
        m_undoStack.push_back(record);
    } while (!m_redoStack.empty() && m_redoStack.back()->undoWithPrevious);
    return m_undoStack.back().Get();
}

}  // namespace Zov
