// Fonts and rich text over the resource manager: font resources made by name
// (the shipped number font and a FreeType face), mark-up fonts and images
// filed in their groups and released with them, the low-resolution mode seen
// by the text, and the FreeType library held while the manager lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/resources/FontResources.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/text/FontLibraryInternal.h"
#include "engine/app/text/Text.h"
#include "engine/app/text/TextNodes.h"
#include "tests/engine/text/TextTestSupport.h"
#include "tools/imagegen/ImageFiles.h"

using namespace Vesk;
using text::PlacedGlyph;

namespace {

// The descriptor and its page image are separate files, so both are copied onto the test drive
// before a font is asked for by name.
const char* const kNumbers = "Fonts/myriadNums.fnt";
const char* const kNumbersPage = "Fonts/myriadNums_0.png";
const char* const kDejaVu = "Fonts/DejaVuSans.ttf";

// Every test starts with a manager that can make both kinds of font and that answers the text's
// requests for fonts and images. The files are put in place before the manager exists, and the
// base class sets up the drive before either.
class FontResources : public civtest::TextDrivesTest {
protected:
    void SetUp() override
    {
        TextDrivesTest::SetUp();
        CopyData(kNumbers);
        CopyData(kNumbersPage);
        CopyData(kDejaVu);
        // The two sizes are chosen so that the width tells which file was read: 5 doubled is 10,
        // not 8. The height cannot tell, as 3 doubled is 6 in both cases.
        WriteImage("ui/icon.png", 8, 6);
        WriteImage("sd/ui/icon.png", 5, 3);
        manager = std::make_unique<ResourceManager>();
        InstallFontCreators(*manager);
        SetTextResources(manager.get());
    }
    void TearDown() override
    {
        // The manager has to go first: the check below is about what its destructor does, and the
        // base class then takes down the drive it read from.
        manager.reset();
        EXPECT_EQ(nullptr, GetTextResources()) << "the manager takes itself out as it goes";
        TextDrivesTest::TearDown();
    }
    // Writes an opaque white picture, four bytes to a pixel, so 8 by 6 takes 192 bytes. A failed
    // write ends only this helper; the test itself runs on with the failure recorded.
    void WriteImage(const std::string& name, int w, int h)
    {
        imagegen::PngLayout png;
        png.width = w;
        png.height = h;
        png.rows.assign(size_t(w) * size_t(h) * 4, 255);
        std::filesystem::create_directories(std::filesystem::path(rom / name).parent_path());
        ASSERT_TRUE(imagegen::WritePngFile(rom / name, png));
    }
    // The group current at the time of the call holds the font, so the reference returned is good
    // only until that group is released. The name is given without '#', which belongs to requests
    // and not to the filed name.
    ResFontFT& AddSans(const char* name)
    {
        auto* sans = new ResFontFT(name, false);
        manager->Add(sans);
        return sans->AddFace(kDejaVu, 32, 0);
    }
    RefPtr<Text> Make(Font* font, const char* markup)
    {
        RefPtr<Text> t = new Text;
        t->SetFont(font);
        t->SetText(markup);
        return t;
    }
    // Joins the keys of the laid out glyphs. The cast to char suits the plain ASCII used here, and
    // a picture adds nothing to the result.
    static std::string Keys(Text& t)
    {
        std::string out;
        for (PlacedGlyph* p : t.GetGlyphs()) out += char(p->key);
        return out;
    }
    // Searches depth first: the node itself, then all below it, then its next sibling. A null node
    // skips the loop and gives null, which also ends the recursion at leaves.
    static text::ImgNode* FindImage(text::Node* node)
    {
        for (; node; node = node->GetNextSibling()) {
            if (auto* img = dynamic_cast<text::ImgNode*>(node)) return img;
            if (text::ImgNode* inner = FindImage(node->GetFirstChild())) return inner;
        }
        return nullptr;
    }
    // Gives 0 both for an empty group and for one that does not exist; HasGroup is what tells them
    // apart.
    size_t GroupSize(const char* group) const
    {
        const ResourceManager::Group* g = manager->GetGroup(ResourceManager::HashName(group));
        return g ? g->size() : 0;
    }

    // Held by pointer so that a test can destroy the manager midway and look at what is left.
    std::unique_ptr<ResourceManager> manager;
};

TEST_F(FontResources, TheNumberFontIsMadeByNameAndSharesTheCachedPage)
{
    manager->SetCurrentGroup(kCommonResourceGroup);
    // The page is asked for before the font, so that loading the font meets a page already in the
    // cache. The other way round, the pointer comparison below would not show that.
    Texture* page = manager->GetTexture(kNumbersPage, true);
    Font* font = manager->GetFont(kNumbers);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(font, manager->GetFont("FONTS/myriadnums.FNT"));
    EXPECT_EQ(2u, GroupSize(kCommonResourceGroup)) << "the page and the font, each once";

    auto* resource = dynamic_cast<ResFontBM*>(manager->Find(kNumbers));
    ASSERT_NE(nullptr, resource);
    EXPECT_STREQ(kNumbers, resource->GetName());
    EXPECT_EQ(font, resource->GetFont());
    ASSERT_EQ(1u, resource->GetFile().GetPages().size());
    EXPECT_EQ(page, resource->GetFile().GetPages()[0].Get()) << "a page already cached is not loaded again";

    RefPtr<Text> counter = Make(font, "10:25");
    EXPECT_EQ("10:25", Keys(*counter));
    for (PlacedGlyph* p : counter->GetGlyphs()) {
        ASSERT_NE(nullptr, p->glyph);
        EXPECT_EQ(page, p->glyph->texture.Get()) << char(p->key);
    }
    EXPECT_GT(counter->GetWidth(), 0.0f);

    // A descriptor that cannot be read is still one cached resource, without a font.
    EXPECT_EQ(nullptr, manager->GetFont("Fonts/none.fnt"));
    auto* missing = dynamic_cast<ResFontBM*>(manager->Find("Fonts/none.fnt"));
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ(nullptr, missing->GetFont());
}

TEST_F(FontResources, FreeTypeFontsAreReachedByHashNames)
{
    manager->SetCurrentGroup(kCommonResourceGroup);
    // Filed before the request by name: "#Sans" loses its '#' and its case and so hashes like
    // "sans". Without this the request would make a new font with no faces.
    ResFontFT& sans = AddSans("sans");
    Font* font = manager->GetFont("#Sans");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(sans.GetFont(), font);
    EXPECT_STREQ("sans", sans.GetName());
    EXPECT_EQ(32, font->GetSize());

    RefPtr<Text> t = Make(font, "Hello");
    EXPECT_EQ("Hello", Keys(*t));
    EXPECT_GT(t->GetWidth(), 0.0f);
    // Asserted rather than expected, because the next line reads page 0.
    ASSERT_FALSE(sans.GetFontSet().GetAtlas().GetPages().empty()) << "glyphs rendered into the resource's pages";
    EXPECT_EQ(sans.GetFontSet().GetAtlas().GetPages()[0].Get(), t->GetGlyphs()[0]->glyph->texture.Get());

    // A face put in front answers first; the metrics stay the first face's.
    sans.AddFaceFront(kDejaVu, 48, 0);
    EXPECT_EQ(2u, sans.GetFontSet().GetFont()->GetFaces().size());
    EXPECT_EQ(48, sans.GetFontSet().GetFont()->GetFaces()[0].size);
    EXPECT_EQ(32, font->GetSize());

    // An unknown name makes an empty FreeType font, cached under the plain name.
    Font* empty = manager->GetFont("#nothing");
    ASSERT_NE(nullptr, empty);
    auto* made = dynamic_cast<ResFontFT*>(manager->Find("nothing"));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(empty, made->GetFont());
    EXPECT_TRUE(made->GetFontSet().GetFont()->GetFaces().empty());
    EXPECT_FALSE(made->GetFontSet().IsDistanceField());
    EXPECT_EQ(empty, manager->GetFont("#NOTHING"));
}

TEST_F(FontResources, MarkupFontsAndImagesAreFiledInTheirGroupsAndGoWithThem)
{
    manager->SetCurrentGroup(kCommonResourceGroup);
    ResFontFT& sans = AddSans("sans");
    // Nothing is ever filed under "scene". Making it current shows that mark-up picks its own
    // groups, and that naming a current group does not create it.
    manager->SetCurrentGroup("scene");
    const uint32_t scene = manager->GetCurrentGroupId();

    RefPtr<Text> t = Make(sans.GetFont(), "ab<div f='Fonts/myriadNums.fnt'>12</div><img s='ui/icon.png'/>"
                                          "<font f='#sans'>c</font>");
    EXPECT_EQ("ab12c", Keys(*t));
    EXPECT_EQ(scene, manager->GetCurrentGroupId()) << "the group current before is restored";
    EXPECT_FALSE(manager->HasGroup(scene));
    EXPECT_EQ(1u, GroupSize(kPermanentFontGroup)) << "the number font; \"#sans\" was found in \"common\"";
    EXPECT_NE(nullptr, dynamic_cast<ResFontBM*>(manager->Find(kNumbers)));
    EXPECT_EQ(1u, GroupSize(kDefaultResourceGroup)) << "the image";
    EXPECT_EQ(1u, GroupSize(kCommonResourceGroup));

    // In order the glyphs are a, b, 1, 2, c, so index 2 is the first from the number font and
    // index 4 the one from "#sans". The image between them takes no index.
    std::vector<PlacedGlyph*> glyphs = t->GetGlyphs();
    ASSERT_EQ(5u, glyphs.size());
    Font* numbers = manager->GetFont(kNumbers);
    EXPECT_EQ(numbers->GetGlyph('1'), glyphs[2]->glyph);
    EXPECT_EQ(sans.GetFont()->GetGlyph('c'), glyphs[4]->glyph);
    text::ImgNode* img = FindImage(t->Layout());
    ASSERT_NE(nullptr, img);
    ASSERT_TRUE(img->HasSource());
    EXPECT_EQ(manager->FindTexture("ui/icon.png"), img->GetImage().texture.Get());
    EXPECT_EQ(8, img->GetImage().width);
    EXPECT_EQ(6, img->GetImage().height);

    // The scene's image goes with "default", the mark-up font with
    // "permanent_font"; "common" stays.
    RefPtr<Resource> image(manager->Find("ui/icon.png"));
    RefPtr<Resource> font(manager->Find(kNumbers));
    // The two references taken above let the counts be read after the release: a count of 1 means
    // that only the test still holds the resource.
    manager->ReleaseGroup(kDefaultResourceGroup);
    EXPECT_EQ(nullptr, manager->Find("ui/icon.png"));
    EXPECT_EQ(1, image->GetRefCount());
    EXPECT_NE(nullptr, manager->Find(kNumbers));
    manager->ReleaseGroup(kPermanentFontGroup);
    EXPECT_EQ(nullptr, manager->Find(kNumbers));
    EXPECT_EQ(1, font->GetRefCount());
    EXPECT_EQ(&sans, manager->Find("sans"));

    // Asked again, they are made again in their groups.
    RefPtr<Text> again = Make(sans.GetFont(), "<div f='Fonts/myriadNums.fnt'>1</div><img s='ui/icon.png'/>");
    EXPECT_EQ("1", Keys(*again));
    // The old font is still held here, so its address cannot be used again and a different pointer
    // does mean a new resource.
    EXPECT_NE(font.Get(), manager->Find(kNumbers));
    EXPECT_EQ(1u, GroupSize(kPermanentFontGroup));
    EXPECT_EQ(1u, GroupSize(kDefaultResourceGroup));
}

TEST_F(FontResources, LowResolutionImagesComeFromTheSdFolderAtTwiceTheirSize)
{
    // At full resolution the 8 by 6 file is shown as it is. At low resolution the 5 by 3 file
    // under "sd/" is read and reported as 10 by 6, so a layout keeps its scale whichever file is
    // used.
    struct Case {
        bool low;
        int width, height;
    } const cases[] = {{false, 8, 6}, {true, 10, 6}};
    for (const Case& c : cases) {
        manager->SetLowResolution(c.low);
        EXPECT_EQ(c.low, GetTextResources()->IsLowResolution());
        RefPtr<Text> t = Make(manager->GetFont(kNumbers), "<img s='ui/icon.png'/>");
        text::ImgNode* img = FindImage(t->Layout());
        ASSERT_NE(nullptr, img);
        EXPECT_EQ(c.width, img->GetImage().width) << c.low;
        EXPECT_EQ(c.height, img->GetImage().height) << c.low;
        EXPECT_EQ(manager->FindTexture(c.low ? "sd/ui/icon.png" : "ui/icon.png"), img->GetImage().texture.Get());
        // Empties the cache so that the next round makes its font and image under its own mode.
        manager->ReleaseAll();
    }
}

TEST_F(FontResources, TheManagerHoldsTheFreeTypeLibraryWhileItLives)
{
    // The fixture's manager goes first, so that its hold is not part of the number taken as the
    // base.
    manager.reset();
    // The test's own hold keeps the library readable after the manager has gone. Counts are
    // compared with the number held at this point and not with fixed values.
    FontLibrary* library = AcquireFontLibrary();
    ASSERT_NE(nullptr, library);
    const int held = library->holders;
    manager = std::make_unique<ResourceManager>();
    InstallFontCreators(*manager);
    EXPECT_EQ(held + 1, library->holders) << "the manager's hold";

    // A face still open as the manager goes keeps the library until its
    // group closes it.
    AddSans("sans");
    // With a glyph taken from the face there are two holds above the base, one for the manager and
    // one for the face.
    ASSERT_NE(nullptr, manager->GetFont("#sans")->GetGlyph('A'));
    EXPECT_EQ(held + 2, library->holders);
    manager.reset();
    EXPECT_EQ(held, library->holders) << "the manager's hold and the face's are gone";
    FontLibrary* next = AcquireFontLibrary();
    EXPECT_NE(library, next) << "a new request starts a fresh library";
    // Each request made by the test is paired with one release, and the two libraries differ, so
    // each is released through its own pointer.
    ReleaseFontLibrary(next);
    ReleaseFontLibrary(library);
}

}  // namespace
