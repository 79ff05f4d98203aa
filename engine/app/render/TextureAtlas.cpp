/*
 * Turns the lines of an atlas text file into named region textures over one shared image and files
 * each with a registry. The image is fetched and loaded before the lines are read, because its
 * size bounds their rectangles. The overload without a registry argument uses the installed one
 * and returns false when there is none.
 */
#include "engine/app/render/TextureAtlas.h"

#include <cstdio>
#include <cstring>

#include "engine/app/render/Texture.h"
#include "engine/core/RefCount.h"
#include "platform/s3eFile.h"

namespace Vesk {

namespace {

TextureRegistry* g_registry = nullptr;

constexpr int kLineBuffer = 256;  // a line is read up to 255 characters

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Works in place: the result points into the given buffer, whose trailing blanks are overwritten
// with zeros, so it is valid only as long as that buffer.
char* Trim(char* text)
{
    while (*text && IsTrimmed(*text)) ++text;
    size_t n = std::strlen(text);
    while (n && IsTrimmed(text[n - 1])) text[--n] = 0;
    return text;
}

void Report(const char* atlas, int line, const char* why)
{
    std::fprintf(stderr, "Texture atlas %s, line %d skipped: %s\n", atlas, line, why);
}

}  // namespace

TextureRegistry* GetTextureRegistry() { return g_registry; }
void SetTextureRegistry(TextureRegistry* registry) { g_registry = registry; }

bool LoadTextureAtlas(const char* atlasPath, const char* imagePath, bool premultiply)
{
    return g_registry && LoadTextureAtlas(*g_registry, atlasPath, imagePath, premultiply);
}

bool LoadTextureAtlas(TextureRegistry& registry, const char* atlasPath, const char* imagePath, bool premultiply)
{
    if (!atlasPath || !imagePath) return false;
    if (registry.HasResource(registry.ResolvePath(imagePath).CStr())) return true;  // read once per image
    Texture* texture = registry.GetTexture(imagePath, premultiply);
    if (!texture) return false;
    String path = registry.ResolvePath(atlasPath);
    s3eFileHandle file = s3eFileOpen(path.CStr(), "r");
    if (!file) return false;
    RefPtr<Texture> keep = texture;
    texture->EnsureLoaded(true, premultiply);
    // An image without a native texture counts as size 0, which turns off the test against its
    // edges below; negative positions and empty sizes are still refused.
    int32_t imageWidth = texture->GetNative() ? texture->GetWidth() : 0;
    int32_t imageHeight = texture->GetNative() ? texture->GetHeight() : 0;

    char buffer[kLineBuffer];
    int lineNumber = 0;
    while (!s3eFileEOF(file)) {
        if (!s3eFileReadString(buffer, sizeof buffer, file)) break;
        ++lineNumber;
        size_t length = std::strlen(buffer);
        // A full buffer with no newline holds only the start of a line, unless the file ends
        // there. The tail is read away so that it is not parsed as a region.
        if (length == sizeof buffer - 1 && buffer[length - 1] != '\n' && !s3eFileEOF(file)) {
            // Longer than a line may be: skip the rest of it.
            Report(path.CStr(), lineNumber, "longer than 255 characters");
            char rest[kLineBuffer];
            while (s3eFileReadString(rest, sizeof rest, file)) {
                size_t n = std::strlen(rest);
                if (n && rest[n - 1] == '\n') break;
            }
            continue;
        }
        char* line = Trim(buffer);
        if (!*line) continue;
        char name[kLineBuffer] = {0}, word[kLineBuffer] = {0};
        int x = 0, y = 0, w = 0, h = 0;
        int fields = std::sscanf(line, "%255s %d %d %d %d %255s", name, &x, &y, &w, &h, word);
        if (fields < 5) {
            Report(path.CStr(), lineNumber, "fewer than five fields");
            continue;
        }
        // The sums are made in 64 bits so that a huge x cannot wrap past the test. In an image 256
        // pixels wide, x 200 with w 56 just fits; w 57 is skipped.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 ||
            (imageWidth > 0 && (int64_t(x) + w > imageWidth || int64_t(y) + h > imageHeight))) {
            Report(path.CStr(), lineNumber, "the rectangle is not inside the image");
            continue;
        }
        bool rotated = fields == 6 && std::strcmp(word, "rot") == 0;
        RefPtr<Texture> region = new Texture(texture, x, y, w, h, rotated);
        registry.AddTexture(region, name);
    }
    s3eFileClose(file);
    return true;
}

}  // namespace Vesk
