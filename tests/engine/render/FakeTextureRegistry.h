/*
 * Keeps textures in a map keyed by lower-cased name, loading on a miss in GetTexture and taking
 * ready-made ones through AddTexture.
 */
#pragma once
// A texture registry over a plain map, standing in for the resource cache.
#include <map>
#include <string>

#include "engine/app/render/Texture.h"
#include "engine/app/render/TextureRegistry.h"
#include "engine/core/RefCount.h"

namespace civtest {

class FakeTextureRegistry : public Vesk::TextureRegistry {
public:
    Vesk::String ResolvePath(const char* name) const override { return Vesk::String(prefix.c_str()) + name; }
    bool HasResource(const char* name) const override { return textures.count(Lower(name)) != 0; }
    Vesk::Texture* FindTexture(const char* name) const override
    {
        auto it = textures.find(Lower(name));
        return it == textures.end() ? nullptr : it->second.Get();
    }
    Vesk::Texture* GetTexture(const char* name, bool premultiply) override
    {
        std::string path = ResolvePath(name).CStr();
        // Only this path applies the prefix: with prefix "ui/", asking for "A.png" looks up
        // "ui/a.png", so a texture added beforehand must carry that full name. On a hit,
        // premultiply is ignored.
        if (Vesk::Texture* t = FindTexture(path.c_str())) return t;
        Vesk::RefPtr<Vesk::Texture> t = new Vesk::Texture(path.c_str());
        t->EnsureLoaded(true, premultiply);
        // The map's reference keeps the texture alive once the local one goes, as callers get a
        // bare pointer.
        textures[Lower(path.c_str())] = t;
        return t;
    }
    void AddTexture(Vesk::Texture* texture, const char* name) override
    {
        // Replaces an entry of the same name, yet added still goes up.
        textures[Lower(name)] = texture;
        ++added;
    }
    // Names are case-blind, as the resource cache's hash is.
    static std::string Lower(const char* name)
    {
        std::string s = name ? name : "";
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return s;
    }

    std::string prefix;
    std::map<std::string, Vesk::RefPtr<Vesk::Texture>> textures;
    int added = 0;
};

}  // namespace civtest
