// A bidder's landscape in the colonisation dialogs: a band of his board's
// layered picture, clipped inside its frame. Only the layers the band shows
// are drawn, so the others are never decoded (a board's landscape holds some
// 25 MB, and the auction shows every bidder's at once).
#include <gtest/gtest.h>

#include "framework/ui/display/MultiArea.h"
#include "game/table/dialogs/UnitSacrificingDialog.h"
#include "tests/game/table/views/FaceTestSupport.h"

namespace {

class ArmyLandscapeTest : public viewtest::ViewTest {};

TEST_F(ArmyLandscapeTest, OnlyTheLayersOfTheBandAreDrawn)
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
        for (const auto& part : picture->GetParts()) {
            const float y0 = picture->GetY() + part->GetY() * s, y1 = y0 + part->GetHeight() * s;
            if (y1 > 0 && y0 < clip->GetHeight()) {
                drawn += part->IsVisible() ? 1 : 0;
                continue;
            }
            ++outside;
            EXPECT_FALSE(part->IsVisible()) << part->GetName().CStr() << " lies outside the band";
        }
        EXPECT_GT(drawn, 0) << "the band shows its layers";
        EXPECT_GT(outside, 0) << "the band leaves some layers out";
    }
}

}  // namespace
