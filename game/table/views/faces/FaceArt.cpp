#include "game/table/views/faces/FaceArt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/app/resources/ResourceManager.h"
#include "engine/core/File.h"
#include "engine/app/render/Texture.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardTexts.h"

namespace Zov {
namespace faceart {

namespace {

std::function<void(const char*)>& Watcher()
{
    static std::function<void(const char*)> watcher;
    return watcher;
}

Vesk::Texture* Load(const char* name)
{
    if (!name || !*name) return nullptr;
    if (Watcher()) Watcher()(name);
    return Duv::LoadImage(name);
}

}  // namespace

Vesk::Texture* LoadTexture(const char* name) { return Load(name); }

Vesk::Texture* OwnPicture(Vesk::RefPtr<Vesk::Texture>& own, Vesk::String& ownName, const Vesk::String& file,
                          float shownWidth)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    if (!resources) return nullptr;
    if (!own || ownName != file) {
        own = resources->MakeOwnTexture(file.CStr(), true, shownWidth);
        ownName = file;
    } else if (own->GetWidth() > 0) {
        own->SetShownScale(shownWidth / float(own->GetWidth()));
    }
    return own.Get();
}

Size ImageSize(const char* name)
{
    const Duv::Vec2f s = Duv::ImageDesignSize(Load(name));
    return {s.x, s.y};
}

namespace {

// A named area showing the texture, sized to (w, h) or, when both are 0, to the picture.
Duv::Area* ImageArea(const char* layer, Vesk::Texture* texture, float w, float h, bool centred)
{
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetTexture(texture);
    area->SetKind(Duv::kBackgroundImage);
    area->SetName(layer);
    if (w <= 0 && h <= 0) {
        const Duv::Vec2f s = Duv::ImageDesignSize(texture);
        w = s.x, h = s.y;
    }
    area->SetSize(w, h);
    area->SetByCenter(centred);
    return area;
}

}  // namespace

Duv::Area* MakeImage(const char* layer, const char* imageName, float w, float h, bool centred)
{
    return ImageArea(layer, Load(imageName), w, h, centred);
}

Duv::Area* MakeImageOnRequest(const char* layer, const char* imageName, float w, float h)
{
    Vesk::Texture* texture = nullptr;
    if (imageName && *imageName) {
        if (Watcher()) Watcher()(imageName);
        // Not the resource manager's: a texture it makes is decoded at once.
        const Vesk::ResourceManager* resources = Vesk::GetResourceManager();
        texture = new Vesk::Texture(resources ? resources->ResolvePath(imageName).CStr() : imageName);
    }
    return ImageArea(layer, texture, w, h, false);
}

Duv::Area* MakeImageByHeight(const char* layer, const char* imageName, float h, bool centred)
{
    const Size s = ImageSize(imageName);
    const float w = s.h > 0 ? h * s.w / s.h : h;
    return MakeImage(layer, imageName, w, h, centred);
}

Duv::Area* MakePanel(const char* layer, float w, float h, bool centred)
{
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetName(layer);
    area->SetSize(w, h);
    area->SetByCenter(centred);
    return area;
}

Vesk::String Text(const char* table, const Vesk::String& key)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->GetString(table, key) : Vesk::String("");
}

Vesk::String TextWithNumber(const char* table, const Vesk::String& key, int n)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->GetString(table, key, n) : Vesk::String("");
}

Vesk::String TextWithText(const char* table, const Vesk::String& key, const Vesk::String& s)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->GetString(table, key, CardTextSource::kNoNumber, s) : Vesk::String("");
}

Vesk::String TextWithArgs(const char* table, const Vesk::String& key, const Vesk::TextArgs& args)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->FormatString(table, key, args) : Vesk::String("");
}

bool HasText(const char* table, const Vesk::String& key)
{
    CardTextSource* source = GetCardTextSource();
    return source && source->HasKey(table, key);
}

namespace {
LabelMaker& InstalledMaker()
{
    static LabelMaker maker = nullptr;
    return maker;
}
}  // namespace

void SetLabelMaker(LabelMaker maker) { InstalledMaker() = maker; }

Duv::BMLabel* MakeLabel(const char* layer, int style)
{
    Duv::BMLabel* label = InstalledMaker() ? InstalledMaker()(style) : nullptr;
    if (!label) label = new Duv::BMLabel;
    label->SetName(layer);
    return label;
}

bool ImageExists(const char* name)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    if (!resources || !name) return false;
    return Vesk::File::Exists(resources->ResolvePath(name).CStr());
}

void SetImageWatcher(std::function<void(const char*)> watcher) { Watcher() = std::move(watcher); }

}  // namespace faceart
}  // namespace Zov
