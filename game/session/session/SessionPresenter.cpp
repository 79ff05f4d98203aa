#include "game/session/session/SessionPresenter.h"

#include "game/session/session/InfoDialog.h"

namespace Zov {

SessionPresenter::~SessionPresenter() = default;

void NullSessionPresenter::ShowInfoDialog(InfoDialog& dialog)
{
    // Nobody to read it: it is done at once.
    dialog.Close();
}

SessionPresenter& GetNullPresenter()
{
    static NullSessionPresenter presenter;
    return presenter;
}

}  // namespace Zov
