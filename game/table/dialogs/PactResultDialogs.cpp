/*
 * Two information dialogs about pacts, both built on BaseAggressionOrWarDialog, which supplies the
 * avatars and the positions the content is placed by. PactResultDialog shows the answer to an
 * offer and, for a pact with sides, a switch and a card face telling who took which.
 * CancelPactDialog shows the rejection picture and a text built from the string table. Both do all
 * their work in the constructor.
 */
#include "game/table/dialogs/PactResultDialogs.h"

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/ChoosePactPartnerDialog.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/PlayerNames.h"

namespace Zov {

namespace {

Duv::Area* AddPicture(Dialog& dialog, const char* path, float x, float y)
{
    Vesk::RefPtr<Duv::Area> picture(new Duv::Area(path, Duv::kBackgroundImage));
    picture->SetSize(205, 113);
    picture->SetByCenter(true);
    picture->SetName("pact_picture");
    dialog.AddChildAt(picture, x, y);
    // The local reference ends here, so the returned pointer relies on the dialog keeping its
    // child.
    return picture;
}

}  // namespace

PactResultDialog::PactResultDialog(const MilitaryCardDefinition* card, Player* offerer, Player* receiver,
                                   Player* sideA, const char* title, const char* text, bool accepted)
    : BaseAggressionOrWarDialog(card, offerer, receiver, title), m_accepted(accepted)
{
    // Halfway between the avatars: at 600 and 1200 the picture is centred on 900.
    const float mid = (m_attackerAvatar->GetX() + m_defenderAvatar->GetX()) / 2;
    m_picture = AddPicture(*this, accepted ? "GameScene/vis_pact.png" : "GameScene/vis_pact_rejected.png", mid,
                           m_avatarY);
    if (card && !card->GetPactFlag() && sideA) {
        // The other one of the two players: the offerer if the receiver took side A, else the
        // receiver.
        Player* sideB = sideA != receiver ? receiver : offerer;
        // The last argument is true when the receiver holds side A, as in PactNegotiationArea.
        // Without a side A, or for a card whose pact flag is set, m_switch stays null and the text
        // starts 20 below the content's top instead of 160.
        m_switch = new PactSwitch(sideA, sideB, sideB == offerer);
        m_switch->SetScale(1.5f, 1.5f);
        m_switch->SetByCenter(true);
        // Centred 100 below the receiver's avatar.
        const float below = m_defenderAvatar->GetY() + m_defenderAvatar->GetHeight() * m_defenderAvatar->GetScaleY() / 2;
        AddChildAt(m_switch, mid, below + 100);
        // The card shows who took which side.
        Vesk::RefPtr<MilitaryCard> face(new MilitaryCard(card));
        face->SetNote(PactNoteText(card, sideA, sideB));
        face->SetPactPlayers(offerer, sideA, sideB);
        SetShownMilitaryCardCopy(face, -100, (GetHeight() - 720) / 2, 720);
    }
    // The session's log text, whose player names it escaped.
    if (text && *text) AddTextBlock(m_contentTop + (m_switch ? 160 : 20), Vesk::String(text), true);
}

PactResultDialog::~PactResultDialog() = default;

CancelPactDialog::CancelPactDialog(const MilitaryCardDefinition* card, Player* canceller, Player* partner)
    : BaseAggressionOrWarDialog(card, canceller, partner, GameStringsText("tit-pact-canceled").CStr())
{
    AddPicture(*this, "GameScene/vis_pact_rejected.png", (m_attackerAvatar->GetX() + m_defenderAvatar->GetX()) / 2,
               m_avatarY);
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    const Vesk::String name = card ? card->GetColoredName() : Vesk::String("");
    const Vesk::String none;
    // Without a game or its table the key itself is shown. The card name goes in as the first
    // string argument, empty without a card.
    const Vesk::String text =
        strings ? strings->GetString("log-pact-canceled", AsTextPlayer(canceller), AsTextPlayer(partner), {}, {}, {}, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, name, none, none, none, false, false, false, false, {}, {})
                : Vesk::String("log-pact-canceled");
    AddTextBlock(m_contentTop + 20, text, true);
}

CancelPactDialog::~CancelPactDialog() = default;

}  // namespace Zov
