#pragma once
// What every card face is drawn from: images by name (a named, sized area)
// and the string tables the faces read their titles, texts, notes and hints
// from. Numbers and token rows come from NumberImages.h.
#include <functional>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/table/views/faces/NumberImages.h"

namespace Vesk {
class Texture;
struct TextArgs;
}  // namespace Vesk

namespace Duv {
class Area;
class BMLabel;
class Component;
}  // namespace Duv

namespace Zov {

namespace faceart {

// The image's size in design units; (0, 0) when it cannot be had.
struct Size {
    float w = 0, h = 0;
};
Size ImageSize(const char* name);

// The texture of an image name (watched like every other image).
Vesk::Texture* LoadTexture(const char* name);
// A face's own copy of a picture, decoded at the width it is shown (window
// pixels) rather than the full one the table's faces share: made anew when
// the file changes, rescaled otherwise; own and ownName are the face's.
Vesk::Texture* OwnPicture(Vesk::RefPtr<Vesk::Texture>& own, Vesk::String& ownName, const Vesk::String& file,
                          float shownWidth);
// A table face's picture decoded at about the width it is drawn rather than
// whole (a hand's card shows a 540 pixel picture some 120 wide). Drawn a
// tenth wider than it was decoded for, it takes a wider one; drawn under
// half as wide for a second, a narrower one; the one it has shows until
// the other is in.
class SizedPicture {
public:
    SizedPicture();
    ~SizedPicture();
    SizedPicture(const SizedPicture&) = delete;
    SizedPicture& operator=(const SizedPicture&) = delete;

    // The picture to show for the file drawn that many window pixels wide.
    Vesk::Texture* Show(const Vesk::String& file, float shownWidth, bool premultiply = true);
    // The area shows the file's picture for the width it is drawn at now.
    void ShowOn(Duv::Area& area, const Vesk::String& file, bool premultiply = true);
    // The width the picture shown was asked for (0: none).
    float GetWidth() const { return m_width; }
    void Reset();

private:
    Vesk::RefPtr<Vesk::Texture> m_shown, m_coming;
    Vesk::String m_file;
    float m_width = 0, m_comingWidth = 0;
    // The last frame it was drawn at least half as wide as its picture.
    uint32_t m_drawnWideFrame = 0;
};
// An area showing the image, named after the layer it is; sized to (w, h),
// or to the image when w and h are 0. By-centre when centred.
Duv::Area* MakeImage(const char* layer, const char* imageName, float w = 0, float h = 0, bool centred = false);
// The same for a large picture that is decoded only when it is first asked
// for (drawn, or requested before its board is shown): the grounds of boards
// nobody looks at yet cost neither decoding nor memory.
Duv::Area* MakeImageOnRequest(const char* layer, const char* imageName, float w, float h);
// The same with the height given and the width from the image's aspect
// (the height itself when the image cannot be had).
Duv::Area* MakeImageByHeight(const char* layer, const char* imageName, float h, bool centred);
// An empty, named area of that size.
Duv::Area* MakePanel(const char* layer, float w, float h, bool centred = false);

// Numbers and token rows are the game's one implementation
// (game/table/views/faces/NumberImages.h); the faces name their kinds.
enum TokenKind : int {
    kMilitaryAction = 0,
    kCivilAction = 1,
    kBlueToken = 2,
    kYellowToken = 3,
    kHappyFace = 4,
};

// Texts from the game's string tables, through the installed card text
// source (empty without one).
Vesk::String Text(const char* table, const Vesk::String& key);
Vesk::String TextWithNumber(const char* table, const Vesk::String& key, int n);
Vesk::String TextWithText(const char* table, const Vesk::String& key, const Vesk::String& s);
bool HasText(const char* table, const Vesk::String& key);
// With every argument a text can name (players, numbers, texts).
Vesk::String TextWithArgs(const char* table, const Vesk::String& key, const Vesk::TextArgs& args);
// The hint texts ("tooltips").
inline constexpr char kTooltips[] = "tooltips";
inline constexpr char kCivilTexts[] = "civTexts";
inline constexpr char kMilitaryTexts[] = "milTexts";
inline constexpr char kGameStrings[] = "gameStrings";

// The game's text styles the faces use. Labels are made through the
// installed maker (the game's styled label); without one a plain bitmap
// label named after its layer.
enum LabelStyle : int {
    kFaceCardText = 4,
    kFaceCardTitle = 5,
    kFaceSmallNote = 8,
};
using LabelMaker = Duv::BMLabel* (*)(int style);
void SetLabelMaker(LabelMaker maker);
Duv::BMLabel* MakeLabel(const char* layer, int style);

// Whether an image name can be had from the data drives; a face whose own
// picture is missing falls back to its kind's picture.
bool ImageExists(const char* name);

// Every image name the faces asked for goes here while set (tests check that
// the generated art covers them).
void SetImageWatcher(std::function<void(const char*)> watcher);

}  // namespace faceart

}  // namespace Zov
