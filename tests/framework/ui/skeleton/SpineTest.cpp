// Skeletal animations: a small skeleton posed at given times (rotation,
// stepped translation, time scale), the plain skeleton that never plays,
// the delegates of start, end, completed loops and events, and drawing:
// region and mesh attachments in place, slot colours, attachments whose
// image is missing, transparent slots and bones that a skin switches off;
// files that are missing or do not hold together.
#include <cmath>

#include "framework/ui/skeleton/Spine.h"
#include "tests/framework/ui/ImageSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using Duv::Spine;
using Duv::SpineSkeleton;
using Vesk::RefPtr;

// Loads this puppet from a temporary drive, moves it on by given milliseconds, and checks its
// bones, its notices and the quads it draws. The tests take their numbers from this text: the arm
// is 100 long and sits 50 from the root, "wave" turns it by 90 degrees in one second with an event
// half way, and "jump" moves the root and fades the arm. The skeleton's y points up while the
// screen's points down, so heights change sign between the two. The last test feeds in broken
// files instead.
const char kPuppet[] = R"({
  "skeleton": {"name": "puppet"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 100, "x": 50},
    {"name": "hat", "parent": "root", "y": 40, "skin": true}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ff000080"},
    {"name": "hat", "bone": "hat", "attachment": "hat"},
    {"name": "ghost", "bone": "root", "attachment": "missing"},
    {"name": "cloth", "bone": "root", "attachment": "cloth"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"width": 40, "height": 20}},
      "arm": {"arm": {"x": 50, "width": 100, "height": 10}},
      "hat": {"hat": {"width": 8, "height": 8}},
      "ghost": {"missing": {"width": 10, "height": 10}},
      "cloth": {"cloth": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                          "triangles": [0, 1, 2, 0, 2, 3], "vertices": [0, 0, 10, 0, 10, -10, 0, -10]}}
    }},
    {"name": "party", "bones": ["hat"], "attachments": {}}
  ],
  "events": {"step": {"int": 3}},
  "animations": {
    "wave": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
      "events": [{"time": 0.5, "name": "step"}]
    },
    "jump": {
      "bones": {"root": {"translate": [{"time": 0, "y": 0, "curve": "stepped"}, {"time": 0.5, "y": 30},
                                       {"time": 1, "y": 0}]}},
      "slots": {"arm": {"color": [{"time": 0, "color": "ff0000ff"}, {"time": 1, "color": "ff000000"}]}}
    }
  }
})";

// Serves the puppet from the rom drive and registers pictures under parts/, the prefix each spine
// is created with. The drives outlast the base fixture's cleanup.
class SpineTest : public uitest::ImageUITest {
protected:
    void SetUp() override
    {
        ImageUITest::SetUp();
        drives.Start(rom, ram);
        civtest::WriteFile(rom / "puppet.json", kPuppet);
        // There is deliberately no picture called "missing", the name that the ghost slot's
        // attachment asks for.
        for (const char* name : {"parts/body.png", "parts/arm.png", "parts/hat.png", "parts/cloth.png"})
            Image(name, 4, 4);
    }
    void TearDown() override
    {
        ImageUITest::TearDown();
        drives.Stop();
    }
    // The spine is placed at 300, 200, the offset contained in all the screen boxes expected
    // below. A failed load is reported with its reason.
    Spine* Puppet()
    {
        Spine* spine = Add(Spine::Create("rom://puppet.json", "parts/", 1.0f));
        spine->SetPosition(300, 200);
        EXPECT_TRUE(spine->IsLoaded()) << spine->GetLoadError();
        return spine;
    }
    // Does not check that loading worked, because its callers pass text that must fail. Each call
    // overwrites the same file.
    Spine* Load(const std::string& json)
    {
        civtest::WriteFile(rom / "other.json", json);
        return Add(Spine::Create("rom://other.json", "parts/", 1.0f));
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
};

// What the delegates heard, one line each.
struct Heard {
    // Kept in the order of arrival, so that comparing the whole list checks the sequence as well
    // as the content.
    std::vector<std::string> lines;
    // The handlers are static because a delegate is a pair of object pointer and plain function;
    // self leads back to the recorder.
    static void Start(void* self, const char* a) { static_cast<Heard*>(self)->lines.push_back(std::string("start ") + a); }
    static void End(void* self, const char* a) { static_cast<Heard*>(self)->lines.push_back(std::string("end ") + a); }
    static void Complete(void* self, const char* a)
    {
        static_cast<Heard*>(self)->lines.push_back(std::string("complete ") + a);
    }
    static void Event(void* self, const char* a, const Duv::skel::Event* e)
    {
        // For the puppet this gives "event wave step 3": the animation, the event's name, and its
        // number, which comes from the event's definition because the key in the timeline gives
        // none.
        static_cast<Heard*>(self)->lines.push_back(std::string("event ") + a + " " + e->data->name + " " +
                                                   std::to_string(e->intValue));
    }
    // Each delegate stores this object's address, so the recorder has to stay in place while the
    // spine is being updated.
    void Listen(Spine& spine)
    {
        spine.onStart = {this, &Start};
        spine.onEnd = {this, &End};
        spine.onComplete = {this, &Complete};
        spine.onEvent = {this, &Event};
    }
};

TEST_F(SpineTest, TheSkeletonIsPosedAtGivenTimes)
{
    Spine* spine = Puppet();
    Duv::skel::Bone* arm = spine->GetSkeleton()->FindBone("arm");
    ASSERT_NE(nullptr, spine->SetAnimation("wave", false));
    // The times are increments. 500 + 250 = 750 ms gives 0.75 * 90 = 67.5 degrees, and the last
    // step goes beyond the end and holds 90. At 45 degrees the tip is at 50 + 100 * cos 45 =
    // 120.71, and its y is negative because up is negative on the screen.
    const struct {
        float ms;
        float rotation;
        float tipX, tipY;  // the end of the arm, y down
    } steps[] = {{0, 0, 150, 0}, {500, 45, 50 + 70.7107f, -70.7107f}, {250, 67.5f, 50 + 38.2683f, -92.388f},
                 {250, 90, 50, -100}, {500, 90, 50, -100}};
    for (const auto& s : steps) {
        spine->Update(s.ms);
        EXPECT_NEAR(s.rotation, arm->rotation, 1e-3) << s.ms;
        // The tip is the point (length, 0) of the bone, so only a and c, the first column of its
        // world matrix, and the bone's world position are needed.
        EXPECT_NEAR(s.tipX, arm->GetData().length * arm->a + arm->worldX, 1e-3) << s.rotation;
        EXPECT_NEAR(s.tipY, arm->GetData().length * arm->c + arm->worldY, 1e-3) << s.rotation;
    }

    spine->SetAnimation("jump", false);
    Duv::skel::Bone* root = spine->GetRootBone();
    // Increments again: at 400 ms the stepped key still holds 0, at 500 ms the next key sets 30,
    // and from there it falls evenly to 15 at 750 ms and 0 at 1000 ms.
    const std::pair<float, float> jump[] = {{0, 0}, {400, 0}, {100, 30}, {250, 15}, {250, 0}};
    for (const auto& [ms, y] : jump) {
        spine->Update(ms);
        EXPECT_NEAR(y, root->y, 1e-3) << "stepped, then linear";
        EXPECT_NEAR(-y, root->worldY, 1e-3) << "turned over for a y-down screen";
    }
}

TEST_F(SpineTest, HalfTimeScalePlaysAOneSecondAnimationInTwo)
{
    Spine* spine = Puppet();
    Heard heard;
    heard.Listen(*spine);
    spine->timeScale = 0.5f;
    spine->SetAnimation("wave", false);
    spine->Update(1000);
    EXPECT_NEAR(45, spine->GetSkeleton()->FindBone("arm")->rotation, 1e-3) << "half way";
    // 1999 ms at half speed is 0.9995 s, just short of the end, so completion must not have been
    // reported. The one millisecond after it closes the gap.
    spine->Update(999);
    EXPECT_EQ((std::vector<std::string>{"start wave", "event wave step 3"}), heard.lines);
    spine->Update(1);
    EXPECT_EQ("complete wave", heard.lines.back());
    // The skeleton's own clock is scaled as well: 2000 ms have moved it by 1 s.
    EXPECT_NEAR(1.0f, spine->GetSkeleton()->time, 1e-4);
}

TEST_F(SpineTest, APlainSkeletonOnlyKeepsItsClock)
{
    // The skeleton receives the loader's address; declared first, the loader is destroyed after
    // the skeleton.
    Duv::SpineAttachmentLoader loader("parts/");
    RefPtr<SpineSkeleton> plain(new SpineSkeleton("rom://puppet.json", &loader, 2.0f));
    ASSERT_TRUE(plain->IsLoaded());
    EXPECT_TRUE(plain->IsKindOf(Duv::kSpineSkeletonTypeName));
    EXPECT_FALSE(plain->IsKindOf(Duv::kSpineTypeName));
    Duv::skel::Bone* arm = plain->GetSkeleton()->FindBone("arm");
    // The arm's x of 50 in the file, times the scale of 2.
    EXPECT_EQ(100, arm->x) << "lengths scaled by 2";
    plain->Update(500);
    EXPECT_FLOAT_EQ(0.5f, plain->GetSkeleton()->time);
    // Half a second of "wave" would have turned the arm by 45 degrees; the plain skeleton moves
    // its clock and nothing else.
    EXPECT_EQ(0, arm->rotation);
}

TEST_F(SpineTest, DelegatesHearStartsEndsLoopsAndEventsButNotInterruptions)
{
    Spine* spine = Puppet();
    Heard heard;
    heard.Listen(*spine);
    spine->SetAnimation("wave", true);
    spine->Update(0);
    spine->Update(500);
    spine->Update(500);
    // This takes the looping animation to 1600 ms, which is 0.6 s into its second round, so the
    // event at 0.5 s is heard a second time but no second completion.
    spine->Update(600);
    EXPECT_EQ((std::vector<std::string>{"start wave", "event wave step 3", "complete wave", "event wave step 3"}),
              heard.lines);
    heard.lines.clear();
    spine->SetAnimation("jump", false);
    spine->Update(0);
    // Replacing a running animation reports the end of the old one before the start of the new
    // one, with no line for the interruption.
    EXPECT_EQ((std::vector<std::string>{"end wave", "start jump"}), heard.lines);
    EXPECT_EQ(nullptr, spine->SetAnimation("nothing", true));
    // The name exists this time; it is the last argument of 3 that is refused.
    EXPECT_EQ(nullptr, spine->SetAnimation("wave", true, 3));

    // Every notice type reaches the entry's listener; only four reach delegates.
    std::vector<int> types;
    spine->GetAnimationState(0)->listener = [&](auto*, Duv::skel::EventType type, auto*, auto*) {
        types.push_back(type);
    };
    spine->SetAnimation("wave", false);
    spine->Update(0);
    // Replacing "jump" gives interrupt, end and dispose, in that order, and then the start of
    // "wave". Interrupt and dispose have no delegate on the spine.
    EXPECT_EQ((std::vector<int>{Duv::skel::EventInterrupt, Duv::skel::EventEnd, Duv::skel::EventDispose,
                                Duv::skel::EventStart}),
              types);
}

TEST_F(SpineTest, AttachmentsDrawInPlaceWithTheirColours)
{
    Spine* spine = Puppet();
    spine->SetColor(255, 255, 255, 255);
    Frame();
    std::vector<uitest::DrawnQuad> quads = DrawQuads();
    // body, arm, cloth: the ghost's image is missing, the hat's bone needs a skin.
    ASSERT_EQ(3u, quads.size());
    // All boxes are offset by 300, 200. The body's 40 x 20 is centred on the root. The arm's
    // centre is 50 for the bone plus 50 for the attachment, so 400, with 50 to each side. The
    // cloth's vertices go down to y -10, which is 200 to 210 on the screen.
    const struct {
        float x0, y0, x1, y1;
    } boxes[] = {{280, 190, 320, 210}, {350, 195, 450, 205}, {300, 200, 310, 210}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(boxes[i].x0, quads[i].X0(), 1e-3) << i;
        EXPECT_NEAR(boxes[i].y0, quads[i].Y0(), 1e-3) << i;
        EXPECT_NEAR(boxes[i].x1, quads[i].X1(), 1e-3) << i;
        EXPECT_NEAR(boxes[i].y1, quads[i].Y1(), 1e-3) << i;
        EXPECT_TRUE(quads[i].textured) << i;
    }
    EXPECT_EQ(TextureIndex(resources.FindTexture("parts/arm.png")), quads[1].texture);
    // Red at half alpha, premultiplied.
    EXPECT_EQ(0x80000080u, quads[1].color);
    // A picture that cannot be found does not fail the load; the slot is merely left without an
    // attachment.
    EXPECT_EQ(nullptr, spine->GetSkeleton()->FindSlot("ghost")->attachment);

    // With the arm transparent, the body and the cloth remain. The component's alpha of 128 then
    // turns white into 0x80 in every channel, as the colours are premultiplied.
    spine->GetSkeleton()->FindSlot("arm")->color.a = 0;
    spine->SetColor(255, 255, 255, 128);
    Frame();
    quads = DrawQuads();
    ASSERT_EQ(2u, quads.size()) << "a transparent slot draws nothing";
    EXPECT_EQ(0x80808080u, quads[0].color) << "the component's colour tints the skeleton";
}

TEST_F(SpineTest, MeshesFollowTheirBonesAndSlotColoursTheirTimelines)
{
    Spine* spine = Puppet();
    spine->SetAnimation("jump", false);
    // Half a second is the key that lifts the root by 30, so the cloth's upper edge goes from 200
    // to 170. The arm's alpha is half way from 255 to 0, and 127 is 0x7F.
    spine->Update(500);
    Frame();
    const std::vector<uitest::DrawnQuad> quads = DrawQuads();
    ASSERT_EQ(3u, quads.size());
    EXPECT_NEAR(300, quads[2].X0(), 1e-3);
    EXPECT_NEAR(170, quads[2].Y0(), 1e-3) << "30 up with the root";
    EXPECT_EQ(0x7F00007Fu, quads[1].color) << "the arm's colour half way to transparent";
}

TEST_F(SpineTest, FilesThatDoNotHoldTogetherLoadNothing)
{
    // The picture for the mesh attachments exists, so those cases must fail because of their
    // numbers and not for want of an image.
    Image("parts/m.png", 2, 2);
    RefPtr<Spine> missing(Spine::Create("rom://nowhere.json", "parts/", 1));
    EXPECT_FALSE(missing->IsLoaded());
    // A spine without a skeleton still has to accept these calls.
    missing->SetAnimation("wave", true);
    missing->Update(100);
    // In order: text that is not JSON, a parent listed after its child, a slot on an unknown bone,
    // a triangle using vertex 3 where only 0 to 2 exist, a weighted vertex bound to bone 7 where
    // there is one bone, an index too large for an integer, bones that are not objects, a timeline
    // for an unknown bone, and keys whose times run backwards.
    const std::string broken[] = {
        "{not json",
        R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "nobody"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"m":
            {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 1, 1]}}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"m":
            {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
             "vertices": [1, 7, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1]}}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"m":
            {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 1e40], "vertices": [0, 0, 1, 0, 1, 1]}}}}})",
        R"({"bones": [{"name": "a"}, 12, "b"]})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {"rotate": [{"time": 0}]}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
    };
    for (const std::string& json : broken) {
        Spine* spine = Load(json);
        EXPECT_FALSE(spine->IsLoaded()) << json;
        EXPECT_FALSE(spine->GetLoadError().empty()) << json;
        // A failed load must leave a component that can still be updated and drawn, and that adds
        // no quads.
        spine->Update(16);
        EXPECT_TRUE(DrawQuads().empty());
        // Removed so that the next round's empty drawing speaks for its own spine alone.
        spine->RemoveFromParent();
    }
}

}  // namespace
