/*
 * Reads an XML effect library and turns its effects into running emitter groups. ResParticleLib
 * owns an EffectsLibrary, which owns the images and the effect descriptions; descriptions point at
 * images without owning them. Loading reads images first, then the effects that name them.
 * Afterwards GetEffect finds a description by name and CreateGroup builds a started group from it,
 * as often as wanted.
 */
#include "engine/app/particles/ResParticleLib.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceFile.h"
#include "engine/app/resources/ResourceManager.h"

namespace Vesk {

namespace {

// "a b" gives the range a..b; a single number gives a..a.
void ReadRange(const char* text, float& low, float& high)
{
    // Missing or empty text leaves the caller's defaults as they are.
    if (!text || !*text) return;
    char* end = nullptr;
    low = high = std::strtof(text, &end);
    // For "2 5" the first parse stops at the space and the second reads 5, giving 2..5. For "2"
    // nothing is left and the range is 2..2. The bounds are not sorted.
    if (end && *end) {
        char* after = nullptr;
        float second = std::strtof(end, &after);
        if (after != end) high = second;
    }
}

void ReadAttribute(const pugi::xml_node& parent, const char* name, EmitterAttribute& out)
{
    pugi::xml_node node = parent.child(name);
    // Without the element the attribute keeps its defaults. With it, the attribute is enabled
    // unless the file says otherwise.
    if (!node) return;
    out.enabled = node.attribute("enabled").as_bool(true);
    ReadRange(node.attribute("base").value(), out.baseMin, out.baseMax);
    ReadRange(node.attribute("variation").value(), out.variationMin, out.variationMax);
    out.absolute = node.attribute("absolute").as_bool(false);
    // Each key adds one entry to both lists, so equal indexes belong together. Keys stay in file
    // order and are not sorted by time.
    for (pugi::xml_node key : node.children("key")) {
        out.curveTimes.push_back(key.attribute("t").as_float());
        out.curveValues.push_back(key.attribute("v").as_float());
    }
}

int ShapeOf(const char* text)
{
    // The index is returned as the shape value, so this order must match the shape constants:
    // "rectangle" gives 2. Unknown names fall back to a point.
    static const char* const kNames[] = {"point", "line", "rectangle", "ellipse"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(text, kNames[i]) == 0) return i;
    return kEmitPoint;
}

}  // namespace

// --- effect -----------------------------------------------------------------------

ParticleEmitterDesc& ParticleEffect::AddEmitter()
{
    // Held by pointer, so the returned reference stays valid when the vector grows.
    m_emitters.push_back(std::make_unique<ParticleEmitterDesc>());
    return *m_emitters.back();
}

RefPtr<EmitterGroup> ParticleEffect::CreateGroup() const
{
    RefPtr<EmitterGroup> group(new EmitterGroup);
    for (const auto& desc : m_emitters) {
        SimpleEmitter& emitter = group->AddEmitter();
        // The cast limits the assignment to the description part of the emitter, leaving its
        // running state alone.
        static_cast<EmitterDescription&>(emitter) = desc->settings;
        emitter.SetCapacity(desc->capacity);
        if (desc->image)
            emitter.SetTexture(desc->image->GetTexture(), desc->image->GetWidth(), desc->image->GetHeight());
    }
    // Started only once all emitters have their settings, capacity and texture.
    group->Start();
    return group;
}

// --- library ----------------------------------------------------------------------

ResParticleLib::EffectsLibrary::~EffectsLibrary() = default;

std::unique_ptr<ResParticleLib::ParticleImage> ResParticleLib::EffectsLibrary::CreateImage(
    const char* fileName) const
{
    return std::make_unique<ParticleImage>(fileName);
}

const ResParticleLib::ParticleImage* ResParticleLib::EffectsLibrary::GetImage(int index) const
{
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= m_images.size()) return nullptr;
    return m_images[size_t(index)].get();
}

bool ResParticleLib::EffectsLibrary::Load(const char* fileName, bool compile)
{
    (void)compile;
    std::vector<uint8_t> bytes;
    // False means the file could not be read, is not well-formed XML or has no "particles" root.
    // Missing images do not make the load fail.
    if (!ReadResourceFile(fileName, bytes)) return false;
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size())) {
        std::fprintf(stderr, "Particles: '%s' is not a readable effect library\n", fileName);
        return false;
    }
    pugi::xml_node root = document.child("particles");
    if (!root) return false;

    // imageNames[i] names m_images[i]. That holds because Load runs on a new, empty library; on a
    // filled one the new names would pair with old images.
    std::vector<String> imageNames;
    for (pugi::xml_node node : root.children("image")) {
        auto image = CreateImage(node.attribute("file").value());
        image->Load();  // a missing image leaves its emitters untextured
        imageNames.push_back(String(node.attribute("name").value()));
        // Added even if its loading failed, to keep the two lists in step.
        m_images.push_back(std::move(image));
    }
    for (pugi::xml_node node : root.children("effect")) ReadEffect(node, imageNames);
    return true;
}

void ResParticleLib::EffectsLibrary::ReadEffect(const pugi::xml_node& node, const std::vector<String>& imageNames)
{
    auto effect = std::make_unique<ParticleEffect>(node.attribute("name").value());
    for (pugi::xml_node e : node.children("emitter")) {
        ParticleEmitterDesc& desc = effect->AddEmitter();
        EmitterDescription& d = desc.settings;
        desc.capacity = e.attribute("capacity").as_int(32);
        const char* image = e.attribute("image").value();
        // There is no early exit, so the last of several images with the same name wins. With no
        // match the image stays unset and CreateGroup sets no texture. The pointer is borrowed and
        // lives as long as the library.
        for (size_t i = 0; i < imageNames.size(); ++i)
            if (imageNames[i] == image) desc.image = m_images[i].get();
        d.loop = e.attribute("loop").as_bool(false);
        d.additive = e.attribute("additive").as_bool(false);
        d.alignToDirection = e.attribute("align").as_bool(false);
        d.shape = ShapeOf(e.attribute("shape").as_string("point"));
        d.ellipseEdge = e.attribute("edge").as_bool(false);
        d.edgeAngleMode = e.attribute("edgeAngles").as_int(0);
        d.minLiveCount = e.attribute("minLive").as_int(0);
        d.x = e.attribute("x").as_float(0.0f);
        d.y = e.attribute("y").as_float(0.0f);
        ReadRange(e.attribute("cycle").value(), d.cycleMin, d.cycleMax);
        // The mere presence of the attribute switches the delay on; an empty value does so with
        // the default range.
        if (pugi::xml_attribute delay = e.attribute("startDelay")) {
            d.startDelayEnabled = true;
            ReadRange(delay.value(), d.startDelayMin, d.startDelayMax);
        }
        ReadAttribute(e, "initialAge", d.initialAge);
        ReadAttribute(e, "life", d.life);
        ReadAttribute(e, "spawnRate", d.spawnRate);
        ReadAttribute(e, "size", d.size);
        ReadAttribute(e, "spin", d.spin);
        ReadAttribute(e, "speed", d.speed);
        ReadAttribute(e, "direction", d.direction);
        ReadAttribute(e, "driftX", d.driftX);
        ReadAttribute(e, "driftY", d.driftY);
        ReadAttribute(e, "alpha", d.alpha);
        ReadAttribute(e, "positionX", d.positionX);
        ReadAttribute(e, "positionY", d.positionY);
        ReadAttribute(e, "areaWidth", d.areaWidth);
        ReadAttribute(e, "areaHeight", d.areaHeight);
        // Without a gradient element pugixml returns an empty node, and the loop makes no pass.
        for (pugi::xml_node key : e.child("gradient").children("key")) {
            d.gradient.times.push_back(key.attribute("t").as_float());
            // Colours are hexadecimal text: "FF8000" becomes 16744448. Text that does not start as
            // a hexadecimal number gives 0.
            d.gradient.colors.push_back(uint32_t(std::strtoul(key.attribute("color").value(), nullptr, 16)));
        }
    }
    m_effects.push_back(std::move(effect));
}

const ParticleEffect* ResParticleLib::EffectsLibrary::GetEffect(const char* name) const
{
    if (!name) return nullptr;
    // A linear search in file order; with duplicate names the first effect is returned.
    for (const auto& effect : m_effects)
        if (effect->GetName() == name) return effect.get();
    return nullptr;
}

// --- resource ---------------------------------------------------------------------

ResParticleLib::ResParticleLib(const char* name) : m_name(name ? name : "") { Load(); }

ResParticleLib::~ResParticleLib() = default;

void ResParticleLib::Load()
{
    m_library = std::make_unique<EffectsLibrary>();
    // The result is not checked: after a failure the library exists but may hold no effects, so
    // GetEffect returns null. AcquireDependencies then sees a library and does not try again until
    // ReleaseDependencies has run.
    m_library->Load(m_name.CStr(), true);
}

void ResParticleLib::AcquireDependencies()
{
    if (!m_library) Load();
}

// Destroys the effects and images, so pointers obtained from GetEffect must not be used
// afterwards. AcquireDependencies reads the file anew.
void ResParticleLib::ReleaseDependencies() { m_library.reset(); }

const ParticleEffect* ResParticleLib::GetEffect(const char* name) const
{
    return m_library ? m_library->GetEffect(name) : nullptr;
}

// --- image ------------------------------------------------------------------------

ResParticleLib::ParticleImage::ParticleImage(const char* fileName) : m_fileName(fileName ? fileName : "") {}

ResParticleLib::ParticleImage::~ParticleImage() = default;

Texture* ResParticleLib::ParticleImage::GetTexture() const { return m_texture.Get(); }

bool ResParticleLib::ParticleImage::Load()
{
    ResourceManager* resources = GetResourceManager();
    if (!resources) return false;
    m_texture = resources->GetTexture(m_fileName.CStr(), true);
    // The size is read only once the texture has loaded; on failure width and height keep their
    // earlier values.
    if (!m_texture || !m_texture->EnsureLoaded(true, true)) return false;
    m_width = float(m_texture->GetWidth());
    m_height = float(m_texture->GetHeight());
    return true;
}

}  // namespace Vesk
