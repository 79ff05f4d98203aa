// libFuzzer entry point for bracket expressions: the first bytes choose the
// language, the platform and the arguments, the rest is the text, expanded
// directly and as a table entry looked up by key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/StringManager.h"

namespace {

// Reads the input front to back; past the end every read gives 0
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int Byte() { return at < size ? data[at++] : 0; }
    Vesk::String Text(int length)
    {
        std::string s;
        for (int i = 0; i < length && at < size; ++i) s.push_back(char(data[at++]));
        return Vesk::String(s.c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (16u << 10)) return 0;
    static const char* const kLanguages[] = {"EN", "DE", "FR", "ZH"};
    Reader in{data, size};
    Vesk::RefPtr<Vesk::StringManager> table(new Vesk::StringManager());
    table->SetLanguage(Vesk::String(kLanguages[in.Byte() & 3]));
    Vesk::SetTextPlatformOsOverride(in.Byte() % 16);

    Vesk::TextArgs args;
    const int given = in.Byte();
    for (int i = 0; i < 5; ++i) {
        if (given & (1 << i)) args.n[i] = int8_t(in.Byte()) * (in.Byte() + 1);
        if (given & (1 << (i + 1))) args.p[i] = Vesk::TextPlayer(in.Text(in.Byte() % 8), in.Byte() % 3);
    }
    for (int i = 0; i < 4; ++i) {
        if (given & (1 << i)) args.s[i] = in.Text(in.Byte() % 8);
        args.b[i] = (in.Byte() & 1) != 0;
        if (given & (1 << (i + 2))) args.f[i] = float(int8_t(in.Byte())) / 4.0f;
    }
    for (int i = in.Byte() % 4; i > 0; --i) {
        args.vecS.push_back(in.Text(in.Byte() % 6));
        args.vecP.items.emplace_back(in.Text(in.Byte() % 6), in.Byte() % 3);
    }

    const Vesk::String text = in.Text(int(size));
    table->Expand(text, args);
    table->texts[Vesk::String("k")] = text;
    table->GetString(Vesk::String("k"), args.p[0], args.p[1], args.p[2], args.p[3], args.p[4], args.n[0], args.n[1],
                     args.n[2], args.n[3], args.n[4], args.f[0], args.f[1], args.f[2], args.f[3], args.s[0], args.s[1],
                     args.s[2], args.s[3], args.b[0], args.b[1], args.b[2], args.b[3], args.vecP, args.vecS);
    return 0;
}
