// Parts of the render device that do not touch a graphics API: texture
// sizes, uniform declarations and the uniform table, matrix products.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/linux/RenderDevice.h"

namespace s3eRender {

// An unknown format gives 0, so CalcTextureSize then reports a storage size of 0.
uint8_t BitsPerPixel(TextureFormat format)
{
    switch (format) {
        case TextureFormat::RGBA8: return 32;
        case TextureFormat::RGB8: return 24;
        case TextureFormat::RGB5A1:
        case TextureFormat::RGBA4:
        case TextureFormat::R5G6B5: return 16;
        case TextureFormat::PTC12:
        case TextureFormat::PTC12A: return 2;
        case TextureFormat::PTC14:
        case TextureFormat::PTC14A:
        case TextureFormat::ETC1: return 4;
        case TextureFormat::I8: return 8;
        case TextureFormat::Unknown: break;
    }
    return 0;
}

void CalcTextureSize(TextureInfo& info, uint16_t width, uint16_t height, TextureFormat format)
{
    info = TextureInfo{};
    info.format = format;
    info.width = width;
    info.height = height;
    info.depth = 1;
    info.numLayers = 1;
    info.numMips = 1;
    info.bitsPerPixel = BitsPerPixel(format);
    // The product is in bits and is taken in 64 bits: 16384 x 16384 at 32 bits is 2^33, which 32
    // bits cannot hold, yet it is only 2^30 bytes after the division.
    info.storageSize = uint32_t(uint64_t(width) * height * info.bitsPerPixel / 8);
}

namespace {

// On false the type is left as it was; a float or vec2 uniform ends up here and is not listed.
bool ParseType(const std::string& word, UniformType& type)
{
    if (word == "sampler2D") type = UniformType::Sampler;
    else if (word == "vec4") type = UniformType::Vec4;
    else if (word == "mat3") type = UniformType::Mat3;
    else if (word == "mat4") type = UniformType::Mat4;
    else return false;
    return true;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

// The word after a directive such as "#ifdef".
static std::string DirectiveWord(const char* p, const char* end, size_t skip)
{
    // Skip is the length of the directive itself. Reading stops at the first character that cannot
    // be in a name, so "#define N 4" gives "N".
    p += skip;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    std::string word;
    while (p < end && IsNameChar(*p)) word += *p++;
    return word;
}

std::vector<UniformInfo> FindUniformDeclarations(const char* source)
{
    std::vector<UniformInfo> found;
    if (!source) return found;
    // #define, #ifdef, #ifndef, #else and #endif are followed, so that a
    // variant lists only the uniforms it compiles.
    std::vector<std::string> defines;
    std::vector<bool> active;  // one entry per open conditional
    // Code counts only when each enclosing conditional is on; with none open the answer is true.
    auto live = [&] {
        for (bool a : active)
            if (!a) return false;
        return true;
    };
    auto defined = [&](const std::string& w) {
        for (const std::string& d : defines)
            if (d == w) return true;
        return false;
    };
    const char* line = source;
    while (*line) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        const char* p = line;
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        // On a blank line p has reached end, which is the newline or the terminator and still
        // readable.
        if (*p == '#') {
            // "#ifdef" and "#ifndef" must be tried before "#if", which is a prefix of both. The
            // condition of a plain "#if" is not evaluated: its branch counts as on and its "#else"
            // as off.
            if (std::strncmp(p, "#ifdef", 6) == 0) active.push_back(defined(DirectiveWord(p, end, 6)));
            else if (std::strncmp(p, "#ifndef", 7) == 0) active.push_back(!defined(DirectiveWord(p, end, 7)));
            else if (std::strncmp(p, "#if", 3) == 0) active.push_back(true);
            else if (std::strncmp(p, "#else", 5) == 0 && !active.empty()) active.back() = !active.back();
            else if (std::strncmp(p, "#endif", 6) == 0 && !active.empty()) active.pop_back();
            else if (std::strncmp(p, "#define", 7) == 0 && live()) defines.push_back(DirectiveWord(p, end, 7));
            line = *end ? end + 1 : end;
            continue;
        }
        if (!live()) {
            line = *end ? end + 1 : end;
            continue;
        }
        // "uniform" [precision] type name [ "[" n "]" ] ";"
        if (end - p > 8 && std::strncmp(p, "uniform", 7) == 0 && (p[7] == ' ' || p[7] == '\t')) {
            std::vector<std::string> words;
            std::string word;
            int arrayCount = 1;
            // For "uniform lowp vec4 tint[4];" the words become lowp, vec4, tint and the count 4.
            // Counting from the back makes the precision optional.
            for (const char* q = p + 7; q < end && *q != ';'; ++q) {
                if (IsNameChar(*q)) {
                    word += *q;
                    continue;
                }
                if (!word.empty()) words.push_back(word), word.clear();
                if (*q == '[') arrayCount = std::atoi(q + 1);
                // Jumps over the brackets so that the size does not become a word and get taken
                // for the name.
                if (*q == '[') while (q < end && *q != ']') ++q;
            }
            if (!word.empty()) words.push_back(word);
            if (words.size() >= 2) {
                UniformInfo info;
                const std::string& typeWord = words[words.size() - 2];
                info.name = words.back();
                // atoi gives 0 for a size written as a named constant; that is recorded as 1.
                info.num = uint16_t(arrayCount > 0 ? arrayCount : 1);
                // Names starting with "u_" are left to the device, which looks up u_modelViewProj
                // itself when it makes a program.
                if (ParseType(typeWord, info.type) && info.name.compare(0, 2, "u_") != 0) found.push_back(info);
            }
        }
        // Stays on the terminator at the last line, which ends the loop.
        line = *end ? end + 1 : end;
    }
    return found;
}

// One name has one handle across shaders. A second Create keeps the first type and only raises the
// count: 1 and then 4 leaves 4. The handle is the index in the table, so entries must not be moved
// or removed singly.
UniformHandle UniformTable::Create(const char* name, UniformType type, uint16_t num)
{
    UniformHandle h = Find(name);
    if (IsValid(h)) {
        UniformInfo& info = m_uniforms[h.idx];
        if (num > info.num) info.num = num;
        return h;
    }
    if (!name || !*name || m_uniforms.size() >= kInvalidHandle) return h;
    m_uniforms.push_back({name, type, num});
    h.idx = uint16_t(m_uniforms.size() - 1);
    return h;
}

UniformHandle UniformTable::Find(const char* name) const
{
    UniformHandle h;
    if (!name) return h;
    for (size_t i = 0; i < m_uniforms.size(); ++i)
        if (m_uniforms[i].name == name) {
            h.idx = uint16_t(i);
            break;
        }
    return h;
}

// Gives one handle per declaration in source order, adding names the table does not have yet.
std::vector<UniformHandle> UniformTable::CreateDeclared(const char* source)
{
    std::vector<UniformHandle> handles;
    for (const UniformInfo& u : FindUniformDeclarations(source)) handles.push_back(Create(u.name.c_str(), u.type, u.num));
    return handles;
}

// Returns the number copied, at most max. With a null out nothing is written, but the same count
// comes back, so a caller can ask for it first.
uint16_t UniformTable::CopyHandles(const std::vector<UniformHandle>& handles, UniformHandle* out, uint16_t max)
{
    uint16_t n = uint16_t(handles.size() < max ? handles.size() : max);
    for (uint16_t i = 0; i < n && out; ++i) out[i] = handles[i];
    return n;
}

// The pointer goes into the vector, so a later Create that grows the table can leave it dangling.
const UniformInfo* UniformTable::Get(UniformHandle handle) const
{
    return handle.idx < m_uniforms.size() ? &m_uniforms[handle.idx] : nullptr;
}

namespace {
// Matrices are column-major: element (row, column) is at column * 4 + row. The result is a times
// b.
void Multiply(const float* a, const float* b, float* out)
{
    // Collected apart from out, so that out may be the same array as a or b.
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    std::memcpy(out, r, sizeof r);
}
}  // namespace

// Gives projection * view * model, so a vertex meets the model matrix first.
void ModelViewProjection(const float* projection, const float* view, const float* model, float* out)
{
    float pv[16];
    Multiply(projection, view, pv);
    Multiply(pv, model, out);
}

}  // namespace s3eRender
