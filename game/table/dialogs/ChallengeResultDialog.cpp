/*
 * Lays out the result of a challenge from top to bottom in a dialog that already exists. A running
 * height y passes from block to block, each placing itself below the one before, so the order of
 * the blocks is also their order on the screen. The sign of the dominance chooses between the
 * victory and the loss variant of most blocks. The pictures come from a globally registered set of
 * definitions, and without it the dialog is filled with its texts alone and the plain frames.
 */
#include "game/table/dialogs/ChallengeResultDialog.h"

#include <algorithm>

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/rules/player/Player.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/PlayerNames.h"

namespace Zov {

namespace {

constexpr float kDialogWidth = 1400, kDialogHeight = 1000;

// A text of a table, the key itself without the table; numbers as [n].
Vesk::String ResultText(const char* table, const Vesk::String& key, int n = 0, int n1 = 0)
{
    // Neither a running game nor a loaded table is required: with either of them absent the caller
    // gets the key back as its text.
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable(table) : nullptr;
    if (!strings) return key;
    return strings->GetString(key, n, n1);
}

// The same with a player ([p], his name escaped) and a number.
Vesk::String ResultTextWithPlayer(const char* table, const char* key, const Player* player, int n)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable(table) : nullptr;
    if (!strings) return Vesk::String(key);
    const Vesk::TextPlayer who =
        AsTextPlayer(player);
    const Vesk::String none;
    // The arguments go by position: the number n follows the five text arguments, and the rest are
    // fillers for values these texts do not use.
    return strings->GetString(key, who, {}, {}, {}, {}, n, 0, 0, 0, 0, 0, 0, 0, 0, none, none, none, none, false,
                              false, false, false, {}, {});
}

Label* AddCentredLabel(BasicInfoDialog& dialog, const Vesk::String& text, int32_t style, float width, float height,
                       float centreY, const char* name)
{
    Vesk::RefPtr<Label> label(new Label(text.CStr(), 0, 0, style, width, height));
    label->SetName(name);
    // The caller gives the middle, not the top: a height of 70 with a centre at y + 17.5 starts
    // the label at y - 17.5.
    dialog.AddChildAt(label, (dialog.GetWidth() - width) / 2, centreY - height / 2);
    return label;
}

// Only a pointer is held and nothing here deletes it, so whoever sets it must keep the definitions
// alive or set null first.
const ChallengeDefinitions* g_definitions = nullptr;

}  // namespace

ChallengeDefinitions::~ChallengeDefinitions() = default;

void SetChallengeDefinitions(const ChallengeDefinitions* definitions) { g_definitions = definitions; }

const ChallengeDefinitions* GetChallengeDefinitions() { return g_definitions; }

Vesk::String ChallengeBackgroundImage(const Vesk::String& background)
{
    const Vesk::String name = background == Vesk::String("gods") ? Vesk::String("classic") : background;
    return "scenarios/UI_imgs/challenge_bg_" + name + ".jpg";
}

bool IsChallengeResultModel(const InfoDialog& model)
{
    // The size works as a mark of the kind, so the model's maker has to use exactly these
    // measures; four numbers and a title must be there as well.
    return model.kind == InfoDialog::Basic && model.width == kDialogWidth && model.height == kDialogHeight &&
           model.numbers.size() == 4 && !model.title.IsEmpty();
}

void FillChallengeResultDialog(BasicInfoDialog& dialog, const Vesk::String& challengeId, int dominance,
                               int previousBest, int playerCount, int challengeSet, const Player* local)
{
    const float w = dialog.GetWidth();
    // The earlier record may be -1 for none; a game that ends at 0 then gives a best of 0, which
    // the record line further down leaves out.
    const int best = std::max(previousBest, dominance);
    // A lead of exactly 0 still counts as a victory.
    const bool victory = dominance >= 0;
    const ChallengeDefinitions* definitions = GetChallengeDefinitions();
    Vesk::String background;
    Duv::Area* backgroundPicture = nullptr;
    const bool defined = definitions && definitions->FindBackground(challengeSet, challengeId, background);
    // The background lies under everything, after a victory only.
    if (defined && victory) {
        Vesk::RefPtr<Duv::Area> picture(
            new Duv::Area(ChallengeBackgroundImage(background).CStr(), Duv::kBackgroundImage));
        picture->SetName("background");
        // Fits the picture to the dialog with 40 free on both sides: 1320 wide in a dialog of
        // 1400. A picture without a width keeps scale 1 instead of dividing by zero.
        const float scale = picture->GetWidth() > 0 ? (w - 80) / picture->GetWidth() : 1;
        picture->SetScale(scale, scale);
        dialog.AddChildAt(picture, 40, 40);
        backgroundPicture = picture.Get();
        // The dialog may already have children, and a picture added after them would cover them.
        // It is taken out and put before the first child, and its position is set again after the
        // move. The local reference keeps it alive while it has no parent.
        if (!dialog.GetChildren().empty() && dialog.GetChildren().front().Get() != picture.Get()) {
            picture->RemoveFromParent();
            dialog.InsertChildBefore(picture, dialog.GetChildren().front().Get());
            picture->SetPosition(40, 40);
        }
    }

    // The three pictures stretch in their middles only, keeping their ends.
    Vesk::RefPtr<Duv::Area> slot(Duv::Area::CreateThreePatch("scenarios/UI_imgs/slot_for_title.png", 0.48f, 0.52f));
    // In a dialog 1400 wide the slot is about 933 and the plate, 200 less, about 733.
    slot->SetSize(2 * w / 3, 160);
    slot->SetName("title_slot");
    dialog.AddChildAt(slot, (w - slot->GetWidth()) / 2, 50);
    Vesk::RefPtr<Duv::Area> plate(Duv::Area::CreateThreePatch("common/title.png", 0.39f, 0.61f));
    plate->SetSize(slot->GetWidth() - 200, 210);
    plate->SetName("title_plate");
    // Comes to 140 + 20 - 105 = 55, so the plate of 210 ends at 265.
    const float plateTop = 2 * 210 / 3.0f + 20 - 105;
    dialog.AddChildAt(plate, (w - plate->GetWidth()) / 2, plateTop);
    // On the plate's upper band: its middle at a third of the plate's height.
    Vesk::RefPtr<Label> name(new Label(ResultText("challengeStrings", "sc-" + challengeId + "-name").CStr(), 75,
                                       plate->GetHeight() / 3 - plate->GetHeight() / 2, kStyleWhite,
                                       plate->GetWidth() - 150, plate->GetHeight()));
    // The label is as tall as the plate but stands 35 higher (70 - 105), so aligning to its middle
    // puts the text at 70 within the plate.
    name->SetVAlign(Duv::BMLabel::kAlignMiddle);
    name->SetName("challenge_name");
    plate->AddChild(name);

    // The start for a dialog without a card, 40 below the plate; a card sets y anew to its own
    // lower edge.
    float y = plateTop + plate->GetHeight() + 40;
    // A defined challenge implies that the definitions are not null, so the call needs no test of
    // its own. The card may still be null.
    Vesk::RefPtr<Duv::Component> card = defined ? definitions->MakeCard(challengeSet, challengeId) : nullptr;
    if (card) {
        card->SetName("challenge_card");
        card->SetScale(0.7f, 0.7f);
        // The card's width and height are taken as unscaled, so the centring and the next y need
        // them multiplied by the same 0.7.
        const float cw = card->GetWidth() * 0.7f, ch = card->GetHeight() * 0.7f;
        const float top = plateTop + plate->GetHeight();
        dialog.AddChildAt(card, (w - cw) / 2, top);
        y = top + ch;
        if (!victory) {
            // Added after the card and of the same drawn size, so it lies exactly over it. Its
            // alpha of 153 out of 255 lets the card show through.
            Vesk::RefPtr<Duv::Area> dim(new Duv::Area("common/frames/beige_middle.png", Duv::kBackgroundImage));
            dim->SetName("card_dim");
            dim->SetSize(cw, ch);
            dim->SetAlpha(153);
            dialog.AddChildAt(dim, (w - cw) / 2, top);
        }
    }
    const Vesk::String title = ResultText("common", victory ? "chresult_victory_title" : "chresult_loss_title");
    // An empty text leaves the title the dialog had before.
    if (!title.IsEmpty()) dialog.SetTitle(title.CStr(), false);
    const Vesk::String message = victory ? ResultText("common", "chresult_congrats")
                                         : ResultTextWithPlayer("common", "chresult_loss_sorry", local, playerCount);
    Label* messageLabel = AddCentredLabel(dialog, message, kStyleBasicSmaller, w - 100, 70, y + 70 / 4.0f, "message");
    // Goes by the label's own height, read once its text is in place, rather than by the 70 asked
    // for.
    y += messageLabel->GetHeight();
    // The picture ends where the texts begin: over its meadow their dark and
    // beige inks could not be read.
    if (backgroundPicture && backgroundPicture->GetHeight() > 0) {
        const float scale = backgroundPicture->GetScaleY();
        // The label's place is in the dialog's units, the picture's height in its own, hence the
        // division by the scale. With a label at 640 and a scale of 2, (640 - 40) / 2 leaves 300
        // of the picture.
        const float shown = (messageLabel->GetY() - 40) / scale;
        if (shown > 0 && shown < backgroundPicture->GetHeight()) {
            // The texture and the size are cut by the same share, or the picture would be
            // squashed: 300 of 500 shows the texture down to 0.6. The share has to be worked out
            // before SetSize changes the height it divides by.
            backgroundPicture->SetTextureCoords(0, 1, 0, shown / backgroundPicture->GetHeight());
            backgroundPicture->SetSize(backgroundPicture->GetWidth(), shown);
        }
    }

    if (victory) {
        Vesk::RefPtr<Duv::Area> box(
            Duv::Area::CreateThreePatch("common/challenge_dominance_rounded_box.png", 0.495f, 0.505f));
        box->SetSize(2 * w / 3, 130);
        box->SetName("dominance_box");
        // The box, 130 tall, is centred on y. It ends 65 below, and y moves on by just that much
        // afterwards.
        dialog.AddChildAt(box, (w - box->GetWidth()) / 2, y - 65);
        Vesk::RefPtr<Label> dominanceLabel(new Label(ResultText("challengeStrings", "chresult_dominance_basic",
                                                               dominance).CStr(),
                                                     0, 0, kStyleBasicSmaller, box->GetWidth(), box->GetHeight()));
        dominanceLabel->SetName("dominance");
        box->AddChild(dominanceLabel);
        // The centres of the two cups, 200 from either end of the box; half a cup's width of 100
        // is taken off when placing them.
        for (const float x : {200.0f, box->GetWidth() - 200.0f}) {
            Vesk::RefPtr<Duv::Area> trophy(
                new Duv::Area("common/challenge_trophy_golden_cup.png", Duv::kBackgroundImage));
            trophy->SetSize(100, 100);
            trophy->SetName("trophy");
            box->AddChildAt(trophy, x - 50, 15);
        }
        y += 65;
    } else {
        y += AddCentredLabel(dialog, ResultText("challengeStrings", "chresult_better_luck"), kStyleBasicSmaller,
                             w - 100, 70, y + 70 / 4.0f, "better_luck")
                 ->GetHeight();
    }
    // Neither a best of 0 nor -1 for no record gets a line.
    if (best > 0) {
        Label* highest = AddCentredLabel(dialog, ResultText("challengeStrings", "chresult_dominace_highest", best),
                                         kStyleResultHighlight, w - 100, 70, y + 70 / 4.0f, "best");
        const float bottom = highest->GetY() + highest->GetHeight();
        const Vesk::String explain = playerCount > 2
                                         ? ResultText("challengeStrings", "chresult_dominance_explain_moreplayers")
                                         : ResultText("common", "chresult_dominance_explain");
        // The centre given is half a height above the record label's lower edge, so the
        // explanation fills the lowest 46.67 of that label's box instead of starting below it.
        Label* explanation =
            AddCentredLabel(dialog, explain, kStyleResultExplanation, w - 100, 46.67f, bottom - 46.67f / 2, "explain");
        // The style's pale ink is too faint on the dialog's paper: the record line's ink.
        explanation->SetTextColor({115, 93, 70, 255});
    }
}

}  // namespace Zov
