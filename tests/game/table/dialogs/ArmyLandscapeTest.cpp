// A bidder's landscape in the colonisation dialogs: a band of his board's
// layered picture, clipped inside its frame. Only the part of the layers the
// clip shows is drawn, so the rest is never decoded (a board's landscape
// holds some 25 MB, and the auction shows every bidder's at once).
#include <gtest/gtest.h>

#include "engine/app/image/Psd.h"
#include "engine/app/render/Texture.h"

#include "framework/ui/display/MultiArea.h"
#include "game/table/dialogs/UnitSacrificingDialog.h"
#include "platform/s3eFile.h"
#include "tests/game/table/views/FaceTestSupport.h"

namespace {

// As for a person who has played before: the landscape's layers come from
// the cache its first reading wrote.
class ArmyLandscapeTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(0, s3eFileSetDrivePath("ram://", ram.Path().c_str()));
        Vesk::RefPtr<Vesk::ResPSD>(Vesk::ResPSD::Create("GameScene/landscapes/red.psd"));
    }
    void TearDown() override
    {
        s3eFileSetDrivePath("ram://", nullptr);
        ViewTest::TearDown();
    }
    civtest::TempDir ram;
};

TEST_F(ArmyLandscapeTest, OnlyTheBandOfTheLayersIsDrawn)
{
    Vesk::RefPtr<Duv::Area> frame(new Duv::Area);
    frame->SetSize(470, 1015);
    frame->SetPosition(40, 60);
    // The auction's band and the sacrifice dialog's upper and lower ones.
    for (const auto& [top, bottom] : {std::pair{380.0f, 1065.0f}, {390.0f, 585.0f}, {585.0f, 1050.0f}}) {
        SCOPED_TRACE(top);
        Vesk::RefPtr<Duv::Component> clip = Zov::MakeArmyLandscape(*frame, nullptr, top, bottom, false);
        ASSERT_TRUE(clip->IsClipping());
        ASSERT_EQ(1u, clip->GetChildren().size());
        ASSERT_TRUE(clip->GetChildren().front()->IsKindOf(Duv::kMultiAreaTypeName));
        const auto* picture = static_cast<const Duv::MultiArea*>(clip->GetChildren().front().Get());
        ASSERT_GE(picture->GetParts().size(), 4u) << "the landscape's layers";
        const float s = picture->GetScaleY();
        EXPECT_FLOAT_EQ(frame->GetHeight() / (bottom - top), s);
        int drawn = 0, outside = 0;
        int64_t kept = 0, whole = 0;
        for (const auto& part : picture->GetParts()) {
            const float x0 = picture->GetX() + part->GetX() * s, x1 = x0 + part->GetWidth() * s;
            const float y0 = picture->GetY() + part->GetY() * s, y1 = y0 + part->GetHeight() * s;
            if (y1 > 0 && y0 < clip->GetHeight()) {
                drawn += part->IsVisible() ? 1 : 0;
                // A layer the band shows keeps only its pixels within the
                // clip (to the whole pixel): a column shows a narrow slice
                // of a wide board.
                Vesk::Texture* texture = static_cast<const Duv::Area*>(part.Get())->GetTexture();
                if (!part->IsVisible() || !texture || !texture->HasSourceCrop()) continue;
                EXPECT_LE(x0, 0.5f * s) << part->GetName().CStr();
                EXPECT_GE(x1, clip->GetWidth() - 0.5f * s) << part->GetName().CStr();
                EXPECT_LE(x1 - x0, clip->GetWidth() + 2 * s) << part->GetName().CStr();
                Vesk::RefPtr<Vesk::Texture> full(new Vesk::Texture(texture->GetFilePath().CStr()));
                ASSERT_TRUE(full->RequestSize(true) && texture->RequestSize(true));
                kept += int64_t(texture->GetWidth()) * texture->GetHeight();
                whole += int64_t(full->GetWidth()) * full->GetHeight();
                continue;
            }
            ++outside;
            EXPECT_FALSE(part->IsVisible()) << part->GetName().CStr() << " lies outside the band";
        }
        EXPECT_GT(drawn, 0) << "the band shows its layers";
        EXPECT_GT(kept, 0) << "the band's layers are cut";
        EXPECT_LT(kept * 4, whole) << "a quarter of the layers' pixels at most";
        EXPECT_GT(outside, 0) << "the band leaves some layers out";
    }
}

}  // namespace
