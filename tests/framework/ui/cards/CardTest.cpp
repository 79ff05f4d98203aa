// Cards: which face a facing shows for local, foreign and missing players,
// the flip of a facing change (its timing, the face at each point, the
// reverse flip from the current angle, instant applies), the replay guard,
// and the composite card's parts.
#include <cmath>

#include "engine/session/GameSession.h"
#include "engine/session/Player.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CompositeCard.h"
#include "tests/framework/ui/ImageSupport.h"

namespace {

using Duv::Card;
using Duv::CompositeCard;
using Vesk::RefPtr;

// A full flip runs from 0 to this angle, in radians.
constexpr float kCardPi = 3.14159265358979f;

// Gives the two faces different textures, so the texture index of the drawn quad tells which face
// a card shows.
class CardTest : public uitest::ImageUITest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before Image() can be used.
        ImageUITest::SetUp();
        // The names matter as well as the pointers: later tests ask for "front.png" and "back.png"
        // by name and expect these same textures.
        front = Image("front.png", 10, 10, 0xFF0000FF);
        back = Image("back.png", 10, 10, 0xFFFF0000);
    }
    // The card goes straight under the root, so the tree owns it and the tests use a bare pointer.
    Card* NewCard()
    {
        Card* card = new Card(front, back);
        card->SetSize(100, 150);
        return Add(card);
    }
    // The texture of the one quad a frame drew.
    uint16_t DrawnTexture()
    {
        const std::vector<uitest::DrawnQuad> quads = DrawQuads();
        EXPECT_EQ(1u, quads.size());
        // EXPECT_EQ does not stop the test, so an empty frame must not be indexed. 0xFFFF is also
        // what an untextured quad reports.
        return quads.empty() ? 0xFFFF : quads[0].texture;
    }
    // False means any texture other than the front one, so a frame without quads also answers
    // false, after the count check has failed.
    bool DrawsFront() { return DrawnTexture() == TextureIndex(front); }

    Vesk::Texture* front = nullptr;
    Vesk::Texture* back = nullptr;
};

TEST_F(CardTest, FacingShowsTheFrontOnlyForFaceUpOrTheLocalPlayer)
{
    // The session has to exist before the players, which are constructed with it.
    uitest::CurrentSession current;
    RefPtr<Vesk::Player> local(new Vesk::Player(current.session));
    RefPtr<Vesk::Player> other(new Vesk::Player(current.session));
    current.session->SetLocalPlayer(local);
    // Facing 0 is up, 1 is down and 2 is local only. With 2 the front shows only if the card's
    // player is the session's local player; a card without a player shows its back.
    struct Case {
        const char* what;
        int facing;
        Vesk::Player* player;
        bool front;
    } cases[] = {
        {"face up", 0, nullptr, true},         {"face down", 1, local, false},
        {"local only, local", 2, local, true}, {"local only, someone else", 2, other, false},
        {"local only, no player", 2, nullptr, false},
    };
    for (const Case& c : cases) {
        Card* card = NewCard();
        card->SetPlayer(c.player);
        card->SetFacing(c.facing);
        // Applies the facing at once, so no flip is running when the face is checked.
        card->ApplyChanges();
        Frame();
        // The rule and the picture are checked separately: first what ShowsFront() decides, then
        // which texture is really drawn.
        EXPECT_EQ(c.front, card->ShowsFront(card->GetShownFacing())) << c.what;
        EXPECT_EQ(c.front, DrawsFront()) << c.what;
        // DrawnTexture() expects a single quad, so this card must be gone before the next case
        // adds its own.
        card->RemoveFromParent();
    }
}

TEST_F(CardTest, TheCardFindsItsPlayerThroughItsAncestors)
{
    uitest::CurrentSession current;
    RefPtr<Vesk::Player> local(new Vesk::Player(current.session));
    current.session->SetLocalPlayer(local);
    Duv::Component* board = Add(new Duv::Component);
    // Only the board is given a player. The card has none of its own and must look upwards for it.
    board->SetPlayer(local);
    Card* card = Add(new Card(front, back), board);
    card->SetFacing(Duv::kFacingLocalOnly);
    EXPECT_TRUE(card->ShowsFront(card->GetFacing()));
}

TEST_F(CardTest, AFacingChangeFlipsOverFourTenthsOfASecondTurningFaceAtTheMiddle)
{
    Card* card = NewCard();
    Frame();
    EXPECT_FALSE(DrawsFront());
    card->SetFacing(Duv::kFacingUp);
    // Quadratic in-out from 0 to pi; the face changes once v passes pi / 2,
    // and the turn about the vertical axis goes out to pi / 2 and back.
    struct Step {
        float ms;
        bool front;
        float angle;
    } steps[] = {{100, false, 0.125f * kCardPi}, {100, false, 0.5f * kCardPi}, {100, true, 0.125f * kCardPi}, {100, true, 0}};
    // The steps add up to 400 ms. At 100 ms v = 2 * 0.25 * 0.25 = 0.125 of pi. At 200 ms v is
    // exactly pi / 2, not yet past it, so the back is still drawn. At 300 ms v = 0.875 pi and the
    // displayed angle is pi - v = 0.125 pi.
    for (const Step& s : steps) {
        Frame(s.ms);
        EXPECT_EQ(s.front, DrawsFront()) << s.ms;
        EXPECT_NEAR(s.angle, card->GetDisplayed().angleY, 1e-4);
    }
    // The end of the animation is checked one frame after the 400 ms have passed.
    Frame(16);
    EXPECT_FALSE(card->IsAnimating());
    EXPECT_EQ(0, card->GetDisplayed().angleY);
    EXPECT_TRUE(DrawsFront());
}

TEST_F(CardTest, TurningBackBeforeTheEndStartsFromTheCurrentAngle)
{
    Card* card = NewCard();
    Frame();
    card->SetFacing(Duv::kFacingUp);
    Frame(300);  // v = 0.875 pi: the front is shown
    ASSERT_TRUE(DrawsFront());
    card->SetFacing(Duv::kFacingDown);
    // A frame of no length starts the reverse flip without moving it, so its starting value can be
    // read.
    Frame(0);
    Vesk::AnimInstance* flip = card->GetFlip();
    ASSERT_NE(nullptr, flip);
    EXPECT_NEAR(0.875f * kCardPi, flip->GetFloat(), 1e-4) << "no jump back to pi";
    EXPECT_TRUE(DrawsFront());
    // The way back is shorter than a full flip, so 400 ms bring it to the end; the next frame
    // finds it finished.
    Frame(400);
    Frame(16);
    EXPECT_FALSE(DrawsFront());
    EXPECT_FALSE(card->IsAnimating());
}

TEST_F(CardTest, ACardThatOnlyFlipsLeavesWhenTheFlipEnds)
{
    Card* card = NewCard();
    // The card leaves the tree during the test. Without this reference the last GetParent() could
    // read a destroyed object.
    RefPtr<Card> keep(card);
    Frame();
    card->SetFacing(Duv::kFacingUp);
    Frame(0);
    ASSERT_NE(nullptr, card->GetFlip());
    card->RemoveWhenAnimationsEnd();
    // Half of the 400 ms flip; the next step brings the total to 450 ms.
    Frame(200);
    EXPECT_EQ(root.Get(), card->GetParent()) << "the flip still runs";
    Frame(250);
    Frame(16);
    EXPECT_EQ(nullptr, card->GetParent());
}

TEST_F(CardTest, OwnersTimeTheFlipAndAnInstantApplyShowsTheFaceAtOnce)
{
    Card* card = NewCard();
    Frame();
    card->SetFacing(Duv::kFacingUp);
    // The delay and the callbacks are set before AnimateChanges(), which starts the flip they
    // belong to.
    card->SetNextAnimationDelay(0.5f);
    bool finished = false;
    card->SetPendingCallbacks(nullptr, [&] { finished = true; }, nullptr);
    card->AnimateChanges(1.0f, 0, false);
    Frame(500);
    EXPECT_FALSE(DrawsFront()) << "the delay passes first";
    Frame(600);
    EXPECT_TRUE(DrawsFront()) << "0.6 of a second: past the middle";
    // 500 + 600 + 500 = 1600 ms, beyond the half second of delay and the one second of flip.
    Frame(500);
    Frame(16);
    EXPECT_TRUE(finished);

    card->SetFacing(Duv::kFacingDown);
    card->AnimateChanges(1.0f, 0, false);
    // No delay is set for this second flip, so after 100 ms it is under way and can be
    // interrupted.
    Frame(100);
    ASSERT_NE(nullptr, card->GetFlip());
    card->SetFacing(Duv::kFacingUp);
    card->ApplyChanges();
    EXPECT_EQ(nullptr, card->GetFlip()) << "a flip left running would turn the card again";
    EXPECT_EQ(0, card->GetDisplayed().angleY);
    EXPECT_TRUE(DrawsFront());
}

TEST_F(CardTest, FacingsThatShowTheSameFaceDoNotFlip)
{
    Card* card = NewCard();
    Frame();
    card->SetFacing(Duv::kFacingLocalOnly);  // no player: still the back
    Frame(16);
    EXPECT_EQ(nullptr, card->GetFlip());
    // The new facing is recorded as applied even though nothing turned, because both facings show
    // the back.
    EXPECT_EQ(Duv::kFacingLocalOnly, card->GetAppliedFacing());
}

TEST_F(CardTest, NothingFlipsDuringAFastReplay)
{
    uitest::CurrentSession current;
    Card* card = NewCard();
    Frame();
    current.Replay();
    card->SetFacing(Duv::kFacingUp);
    // Both the animated and the instant way are tried, and neither may start a flip while the
    // session replays.
    card->AnimateChanges(0.4f, 0, false);
    card->ApplyChanges();
    Frame(16);
    EXPECT_EQ(nullptr, card->GetFlip());
    EXPECT_EQ(Duv::kFacingDown, card->GetAppliedFacing()) << "ApplyChanges changes nothing";
    // The applied facing stays down while the card is drawn face up: during a replay the drawing
    // follows the facing that was set, not the applied one.
    EXPECT_TRUE(DrawsFront()) << "the facing itself is drawn";
}

TEST_F(CardTest, ImagesByNameAndNoDrawWithoutTheTexture)
{
    Card* card = Add(new Card);
    card->SetSize(10, 10);
    card->SetFacing(Duv::kFacingUp);
    card->ApplyChanges();
    Frame();
    // The card is face up but has no texture yet, so it adds no quad at all.
    EXPECT_TRUE(DrawQuads().empty());
    card->SetFrontImage("front.png");
    card->SetBackImage("back.png");
    EXPECT_EQ(front, card->GetFrontTexture());
    EXPECT_EQ(back, card->GetBackTexture());
    // No frame runs in between: the new images take effect at the next draw.
    EXPECT_TRUE(DrawsFront());
    EXPECT_TRUE(card->IsKindOf(Duv::kCardTypeName));
    EXPECT_TRUE(card->IsKindOf(Duv::kComponentTypeName));
}

// --- composite card ---------------------------------------------------------------------------

class CompositeCardTest : public CardTest {
protected:
    // Uses the constructor without textures and sets the images by name, which is how they reach
    // the two parts.
    CompositeCard* NewComposite()
    {
        auto* card = new CompositeCard;
        card->SetFrontImage("front.png");
        card->SetBackImage("back.png");
        card->SetSize(100, 150);
        return Add(card);
    }
};

TEST_F(CompositeCardTest, ANewCardShowsOnlyItsBackPart)
{
    CompositeCard* card = NewComposite();
    Frame();
    EXPECT_FALSE(card->GetFrontPart()->IsVisible());
    EXPECT_TRUE(card->GetBackPart()->IsVisible());
    // This also checks that just one quad is drawn, so the hidden front part adds nothing.
    EXPECT_TRUE(DrawsFront() == false);
    EXPECT_EQ(back, card->GetBackPart()->GetTexture()) << "the parts carry the images, not the card";
    EXPECT_EQ(nullptr, card->GetBackTexture());
}

TEST_F(CompositeCardTest, TheWholeFaceTurnsAtTheHalfWayPoint)
{
    CompositeCard* card = NewComposite();
    auto* mark = new Duv::Area(1, 2, 3, 255);
    mark->SetSize(10, 10);
    card->AddToFrontAt(mark, 5, 6);
    Frame();
    card->SetFacing(Duv::kFacingUp);
    // At a quarter of the flip v = 0.125 pi, so the back is still due. The mark hangs under the
    // hidden front part and is not drawn either.
    Frame(100);
    std::vector<uitest::DrawnQuad> quads = DrawQuads();
    EXPECT_EQ(1u, quads.size()) << "before the middle only the back part";
    EXPECT_FALSE(card->GetFrontPart()->IsVisible());
    // 300 ms in total gives v = 0.875 pi, past the middle.
    Frame(200);
    quads = DrawQuads();
    ASSERT_EQ(2u, quads.size()) << "the front part and what it carries";
    // The part is drawn before its child, so the first quad is the front image and the second is
    // the mark.
    EXPECT_EQ(TextureIndex(front), quads[0].texture);
    EXPECT_FALSE(card->GetBackPart()->IsVisible());
}

TEST_F(CompositeCardTest, ResizingReachesThePartsButNotWhatTheyHold)
{
    CompositeCard* card = NewComposite();
    auto* mark = new Duv::Area(1, 2, 3, 255);
    mark->SetSize(10, 10);
    card->AddToBack(mark);
    // The mark is already in the back part at this point, so a resize that went further down the
    // tree would reach it.
    card->SetSize(60, 90);
    for (Duv::Area* part : {card->GetFrontPart(), card->GetBackPart()}) {
        EXPECT_EQ(60, part->GetWidth());
        EXPECT_EQ(90, part->GetHeight());
    }
    EXPECT_EQ(10, mark->GetWidth());
}

}  // namespace
