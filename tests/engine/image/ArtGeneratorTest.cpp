// The art generator (tools/imagegen): every kind draws a designed picture of
// the size asked, read back through the engine's own decoders; stretched
// parts of nine- and three-patch frames stay clean; the output depends only
// on the lines; bad lines fail the run; and the shipped lists name only the
// designed kinds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/image/Psd.h"
#include "tests/support/FileDrives.h"

using namespace Vesk;

namespace {

// The generator runs as a separate program from the build directory, so it has to be built before
// these tests run.
std::string Tool() { return civtest::BinaryDir() + "/tools/imagegen/imagegen"; }

// The standard output of a command.
std::string Output(const std::string& command)
{
    std::string out;
    // If the command cannot be started the result is an empty string, which callers have to treat
    // as a failure.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        // The buffer has no terminator, so the number of bytes read is passed on with it; a read
        // of 0 ends the loop.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Splits at any run of white space, line feeds included, so it serves both a single line and the
// whole list of kinds.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The older kinds of the first lists, still read, that no shipped line may use.
const std::set<std::string> kOlderKinds = {"image", "frame9", "frame3", "card",  "psd",
                                           "words", "band",   "initials", "layers"};

// The generator writes into m_out through host paths, and the engine's decoders read the same
// files back by names relative to it. The manifest and the cache live in m_in, apart from the
// pictures.
class ArtGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_out, m_ram)); }
    void TearDown() override { m_drives.Stop(); }

    // Replaces the manifest, runs the generator over it and returns the status from std::system: 0
    // for success, anything else for a failed run. Pictures from an earlier call in the same test
    // stay in m_out unless the test removes them.
    int Run(const std::string& manifest, const std::string& options = "")
    {
        civtest::WriteFile(m_in / "manifest.txt", manifest);
        // The slash binds tighter than the plus signs, so m_in / "manifest.txt" is joined to a
        // path first and then added to the command. Error messages are dropped because some tests
        // provoke them on purpose.
        const std::string command = Tool() + " --out " + m_out.Path() + " --fonts " + civtest::DataDir() + "/Fonts " +
                                    options + " " + m_in / "manifest.txt" + " 2>/dev/null";
        return std::system(command.c_str());
    }
    struct Image {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // Four bytes per pixel, row by row: in a picture 60 wide, the pixel at x = 2, y = 1 starts
        // at byte (60 + 2) * 4 = 248. There is no range check, so x and y must lie inside the
        // picture.
        const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    };
    Image Read(const std::string& path)
    {
        Image i;
        // An EXPECT, because the fatal ASSERT macros can only be used in functions that return
        // void.
        EXPECT_TRUE(DecodeImageRGBA(path.c_str(), i.rgba, i.w, i.h)) << path;
        return i;
    }
    // How far the pixels of one row (or column) of a stretched part differ.
    static int Spread(const Image& i, int from, int to, int fixed, bool alongX)
    {
        // Takes the gap between the lowest and highest value of each channel, alpha included, and
        // returns the widest of the four. Red values of 100, 101 and 102 with the other channels
        // constant give 2. The range runs from "from" up to but not including "to", along row
        // "fixed" when alongX is set and down column "fixed" otherwise.
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            int lo = 255, hi = 0;
            for (int v = from; v < to; ++v) {
                const uint8_t* p = alongX ? i.At(v, fixed) : i.At(fixed, v);
                lo = std::min(lo, int(p[c]));
                hi = std::max(hi, int(p[c]));
            }
            worst = std::max(worst, hi - lo);
        }
        return worst;
    }

    civtest::TempDir m_in, m_out, m_ram;
    // Declared after the directories, so it is destroyed before them.
    civtest::QuietFileDrives m_drives;
};

// One line of each kind the generator knows: a kind added to it must be added
// here too, and each draws a picture of many colours (no flat fill, no name
// written over a box) at the size asked.
TEST_F(ArtGeneratorTest, EveryKindDrawsADesignedPictureOfItsSize)
{
    // The key repeats the first word of its line, which is looked up by kind; after it come width,
    // height and the options of that kind. The path in front is added later, when the manifest is
    // built.
    const std::map<std::string, std::string> lines = {
        {"arrow-plate", "arrow-plate 220 150 direction=left"},
        {"avatar-frame", "avatar-frame 157 158 colour=green part=back"},
        {"backdrop", "backdrop 512 384 style=landscape"},
        {"banner", "banner 100 300 colour=D9A726"},
        {"bar", "bar 240 100 style=button"},
        {"billboard", "billboard 300 300 building=colonies colonies_img:0:0:300:300 colony_1:30:200:60:60"},
        {"bubble", "bubble 200 214"},
        {"building", "building 300 300 building=government age=1 motif=fist"},
        {"box", "box 500 350 text=Civcards subtitle=Ages_of_Cards"},
        {"button", "button 100 100 icon=pencil colour=654027"},
        {"caption", "caption 400 80 text=Politics"},
        {"card-art", "card-art 270 332 kind=Production emblem=wheat motif=wheat age=A"},
        {"card-back", "card-back 270 310 deck=civil age=1"},
        {"card-band", "card-band 270 86 kind=Production part=top"},
        {"card-front", "card-front 270 398"},
        {"digit", "digit 40 63 style=cost"},
        {"empty-portrait", "empty-portrait 160 160 motif=robot"},
        {"flag", "flag 128 128 text=EN"},
        {"frame", "frame 120 120 style=window"},
        {"glow", "glow 128 128"},
        {"ground", "ground 400 200 colour=red"},
        {"icon", "icon 128 128 motif=house number=2 badge=round"},
        {"landscape", "landscape 400 300 colour=red 6:0:0:400:100 3:0:80:400:150 shadow_1:20:200:200:50"},
        {"layers", "layers 200 100 base:0:0:200:100 part_1:10:20:50:40:hidden"},
        {"leader-backdrop", "leader-backdrop 270 332"},
        {"mark", "mark 128 128 motif=crown text=Civ"},
        {"mask", "mask 294 90 round=0.1"},
        {"medal", "medal 64 64 motif=star shine=yes"},
        {"numeral", "numeral 96 96 text=A"},
        {"ornament", "ornament 90 70"},
        {"page", "page 4 4"},
        {"panel", "panel 256 256 style=paper motif=cards faint=yes"},
        {"pie", "pie 140 140 colour=red"},
        {"piece", "piece 94 128 style=scroll part=left"},
        {"portrait", "portrait 160 160 role=computer gender=m who=someone badge=gear"},
        {"rule", "rule 256 8 colour=9A968E"},
        {"scenery", "scenery 256 97 piece=tower"},
        {"scoring-panel", "scoring-panel 600 200 base:0:0:600:200 circle:20:35:130:130"},
        {"shadow", "shadow 128 64"},
        {"sky", "sky 400 100 mood=night"},
        {"socket", "socket 128 128 colour=military"},
        {"tail", "tail 90 90 direction=top-left"},
        {"status", "status 64 64 colour=5DAA4A motif=check"},
        {"title", "title 848 300 text=Civcards subtitle=Ages_of_Cards"},
        {"token", "token 100 100 colour=red motif=strength"},
        {"tray", "tray 400 80 colour=blue-token"},
        {"veil", "veil 64 120"},
        {"wash", "wash 16 16 alpha=0.55"},
    };
    // The tool itself names its kinds, so one added there without a sample here fails the lookup
    // below.
    const std::vector<std::string> kinds = Words(Output(Tool() + " --kinds"));
    // An empty list would let both loops pass without checking anything.
    ASSERT_FALSE(kinds.empty());
    std::string manifest;
    for (const std::string& kind : kinds) {
        EXPECT_EQ(std::string::npos, kind.find("placeholder")) << kind;
        auto it = lines.find(kind);
        ASSERT_NE(lines.end(), it) << "no sample line for the kind " << kind;
        // These four take named parts with their own boxes, as in "base:0:0:200:100", and are
        // written as layered documents rather than flat pictures.
        const bool layered = kind == "billboard" || kind == "landscape" || kind == "layers" || kind == "scoring-panel";
        // Gives lines such as "k/bubble.png bubble 200 214".
        manifest += "k/" + kind + (layered ? ".psd " : ".png ") + it->second + "\n";
    }
    ASSERT_EQ(0, Run(manifest));
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        const std::vector<std::string> words = Words(lines.at(kind));
        // The expected size is read from the sample line itself, so it cannot drift away from what
        // was asked.
        const int w = std::stoi(words[1]), h = std::stoi(words[2]);
        const std::string path = m_out / ("k/" + kind);
        if (civtest::FileExists(path + ".psd")) {
            RefPtr<ResPSD> psd = new ResPSD(("k/" + kind + ".psd").c_str());
            // The document has to be parsed before its size and layers can be asked for, so a
            // failure here ends the test.
            ASSERT_TRUE(psd->ParseDocument());
            EXPECT_EQ(w, psd->GetWidth());
            EXPECT_EQ(h, psd->GetHeight());
            EXPECT_FALSE(psd->GetLayers().empty());
            continue;
        }
        const Image image = Read("k/" + kind + ".png");
        EXPECT_EQ(w, image.w);
        EXPECT_EQ(h, image.h);
        if (kind == "page" || kind == "wash" || kind == "mask") continue;  // one colour by design
        std::set<uint32_t> colours;
        // Packs each pixel into one 32-bit number, red in the lowest byte and alpha in the
        // highest, so pixels that differ only in alpha count as different colours. The limit i + 3
        // keeps the last read inside the buffer.
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
            colours.insert(uint32_t(image.rgba[i]) | uint32_t(image.rgba[i + 1]) << 8 |
                           uint32_t(image.rgba[i + 2]) << 16 | uint32_t(image.rgba[i + 3]) << 24);
        EXPECT_GT(colours.size(), 12u) << "a flat picture";
    }
}

// Stretching the middle of a nine-patch repeats its middle rows and columns:
// each must be one colour along the stretch, or the frame smears.
TEST_F(ArtGeneratorTest, FramesStayCleanWhereTheyStretch)
{
    const std::vector<std::string> frames = {"window", "dark", "wood", "panel", "paper", "slot", "gold",
                                             "outline", "inset", "scroll", "select"};
    const std::vector<std::string> bars = {"button", "pill", "green", "ribbon", "title", "plate",
                                           "input", "scroll", "separator", "name", "header"};
    // Frames and bars go into separate folders because both lists have a style called "scroll",
    // and a manifest that names the same path twice fails the run.
    std::string manifest;
    for (const std::string& f : frames) manifest += "f/" + f + ".png frame 120 120 style=" + f + "\n";
    for (const std::string& b : bars) manifest += "b/" + b + ".png bar 240 90 style=" + b + " colour=red\n";
    // The tone and the pressed state change how a pill is drawn, so this combination is checked as
    // well.
    manifest += "b/dark-pill.png bar 150 80 style=pill tone=dark state=pressed\n";
    ASSERT_EQ(0, Run(manifest));
    for (const std::string& f : frames) {
        SCOPED_TRACE(f);
        const Image i = Read("f/" + f + ".png");
        // Columns 40 to 79 are the middle third of 120. A difference of up to 2 per channel is let
        // through. The assertion is fatal, so a smeared frame reports its first bad row and not
        // every one.
        for (int y = 0; y < i.h; ++y) ASSERT_LE(Spread(i, 40, 80, y, true), 2) << "row " << y;
        // Frames stretch both ways, so the middle rows are checked down each column too.
        for (int x = 0; x < i.w; ++x) ASSERT_LE(Spread(i, 40, 80, x, false), 2) << "column " << x;
    }
    for (const std::string& b : bars) {
        SCOPED_TRACE(b);
        const Image i = Read("b/" + b + ".png");
        // Bars are checked along their width only, over the middle third of 240; their shading may
        // change from top to bottom.
        for (int y = 0; y < i.h; ++y) ASSERT_LE(Spread(i, 80, 160, y, true), 2) << "row " << y;
    }
    const Image pill = Read("b/dark-pill.png");
    // The same middle third, for a picture 150 wide.
    for (int y = 0; y < pill.h; ++y) ASSERT_LE(Spread(pill, 50, 100, y, true), 2) << "row " << y;
}

// "height=" keeps a picture clear above and below its drawing (a slider's
// track under a text): clear rows outside the band, the drawing inside it.
TEST_F(ArtGeneratorTest, AHeightDrawsInABandWithClearRowsAroundIt)
{
    ASSERT_EQ(0, Run("t/full.png piece 60 60 style=track part=middle\n"
                     "t/low.png piece 60 60 style=track part=middle height=0.32\n"));
    const Image full = Read("t/full.png"), low = Read("t/low.png");
    ASSERT_EQ(60, low.w);
    ASSERT_EQ(60, low.h);
    // The highest alpha in a row: 0 means that every pixel of the row is clear, 255 that at least
    // one is opaque.
    auto rowAlpha = [](const Image& i, int y) {
        int most = 0;
        for (int x = 0; x < i.w; ++x) most = std::max(most, int(i.At(x, y)[3]));
        return most;
    };
    // A height of 0.32 is 19.2 of the 60 rows; centred, the band runs from about 20.4 to 39.6.
    // Rows 19 and 41 lie just outside it, and the edge rows themselves are left out because they
    // may be partly covered.
    for (int y : {0, 10, 19, 41, 50, 59}) EXPECT_EQ(0, rowAlpha(low, y)) << "row " << y;
    EXPECT_EQ(255, rowAlpha(low, 30));
    // The full-height track does draw in row 10, so the clear row 10 above comes from the option
    // and not from the style.
    EXPECT_GT(rowAlpha(full, 10), 0);
}

TEST_F(ArtGeneratorTest, TheSameLinesGiveTheSameBytesWhateverTheThreads)
{
    const std::string manifest =
        "a.png frame 120 120 style=window\n"
        "b.png card-art 270 332 kind=Wonder emblem=pyramid motif=pyramid age=1\n"
        "c.psd landscape 300 200 colour=blue 6:0:0:300:80 2:0:60:300:140\n"
        "d.png portrait 160 160 role=leader who=SOMEONE\n";
    // One job first, for a reference made without parallel drawing.
    ASSERT_EQ(0, Run(manifest, "--jobs 1"));
    std::map<std::string, std::string> first;
    for (const char* f : {"a.png", "b.png", "c.psd", "d.png"}) first[f] = civtest::ReadFile(m_out / f);
    // Without removing the files, a second run that wrote nothing would still compare equal.
    for (const auto& [f, bytes] : first) std::filesystem::remove(m_out / f);
    ASSERT_EQ(0, Run(manifest, "--jobs 4"));
    for (const auto& [f, bytes] : first) EXPECT_EQ(bytes, civtest::ReadFile(m_out / f)) << f;
}

// With a cache, an unchanged line is not drawn again (its file keeps its
// time); a changed line, or a picture removed meanwhile, is.
TEST_F(ArtGeneratorTest, TheCacheSkipsOnlyUnchangedPictures)
{
    const std::string cache = m_in / "art.cache";
    const std::string options = "--cache " + cache;
    // The first run draws both pictures and fills the cache.
    ASSERT_EQ(0, Run("a.png icon 64 64 motif=star\nb.png icon 64 64 motif=moon\n", options));
    // Seconds and nanoseconds together, so that two writes within the same second can still be
    // told apart.
    auto stamp = [&](const char* f) {
        struct stat st {};
        EXPECT_EQ(0, ::stat((m_out / f).c_str(), &st)) << f;
        return std::make_pair(int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec));
    };
    // Older times make a new write visible whatever the clock's resolution.
    for (const char* f : {"a.png", "b.png"}) {
        std::filesystem::last_write_time(m_out / f, std::filesystem::file_time_type::clock::now() -
                                                        std::chrono::hours(1));
    }
    // Taken after the times were set back, so these are the values an untouched file must still
    // have. The cache must not take the changed time of a.png as a reason to draw it again.
    const auto a = stamp("a.png"), b = stamp("b.png");
    const std::string before = civtest::ReadFile(m_out / "b.png");
    // Only the motif of b.png differs from the first run.
    ASSERT_EQ(0, Run("a.png icon 64 64 motif=star\nb.png icon 64 64 motif=sun\n", options));
    EXPECT_EQ(a, stamp("a.png"));
    EXPECT_NE(b, stamp("b.png"));
    EXPECT_NE(before, civtest::ReadFile(m_out / "b.png"));
    // The line for a.png is unchanged and still in the cache, so the generator has to notice that
    // the file itself is gone.
    std::filesystem::remove(m_out / "a.png");
    ASSERT_EQ(0, Run("a.png icon 64 64 motif=star\nb.png icon 64 64 motif=sun\n", options));
    EXPECT_TRUE(civtest::FileExists(m_out / "a.png"));
}

TEST_F(ArtGeneratorTest, BadLinesFailTheRun)
{
    // In order: a width of 0, a missing height, an unknown kind, an unknown motif, a path that
    // climbs out of the output directory, an absolute path, the same path on two lines, and a
    // layer without its full box.
    for (const char* bad : {"x.png icon 0 10 motif=star\n", "x.png icon 10\n", "x.png nosuchkind 8 8\n",
                            "x.png icon 8 8 motif=nosuchmotif\n", "../out.png icon 8 8\n", "/abs.png icon 8 8\n",
                            "x.png icon 8 8\nx.png icon 9 9\n", "l.psd layers 8 8 onlyname:1\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(0, Run(bad));
    }
    // The refused path must not have left a file beside the output directory either.
    EXPECT_FALSE(civtest::FileExists(m_out.Path() + "/../out.png"));
}

// Adding a picture is one line naming its kind: every shipped line names a
// designed kind (none of the first lists' kinds), no picture twice.
TEST(ShippedArtLists, NameOnlyDesignedKindsAndEachPictureOnce)
{
    const std::vector<std::string> kinds = Words(Output(Tool() + " --kinds"));
    const std::set<std::string> known(kinds.begin(), kinds.end());
    // Shared by all the lists, so a picture named in two different files is caught as well as one
    // repeated in the same file.
    std::set<std::string> paths;
    size_t lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(civtest::DataDir() + "/images-src")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // Cuts a comment off the end. Without a "#" find returns npos, and substr then keeps
            // the whole line.
            line = line.substr(0, line.find('#'));
            const std::vector<std::string> words = Words(line);
            if (words.empty()) continue;
            ++lines;
            SCOPED_TRACE(entry.path().filename().string() + ": " + line);
            // Path, kind, width and height are the least a line can hold; the check is fatal
            // because words[1] is read next.
            ASSERT_GE(words.size(), 4u);
            EXPECT_TRUE(known.count(words[1])) << "unknown kind";
            EXPECT_FALSE(kOlderKinds.count(words[1])) << "a kind of the first lists";
            // insert reports false in second when the path was already in the set.
            EXPECT_TRUE(paths.insert(words[0]).second) << "listed twice";
        }
    }
    // Guards against a missing or nearly empty set of lists, for which the loop above would pass
    // with little or nothing checked.
    EXPECT_GT(lines, 1000u);
}

}  // namespace
