// cardconv <source.yaml> <output.v2> [key]
// Reads a card source (a YAML list with one mapping per card), checks that
// every card has an identifier of its own (the key "id", or the key given,
// as the achievement definitions' "name"), and writes the binary data-tree
// form (encoding 3) that the game loads. A source whose top level is a
// mapping (a challenge's set-up or a definitions document) is converted as
// it stands. Whole-number scalars are stored as
// integers; everything else keeps its text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/Config.h"

namespace {

bool IsWholeNumber(const Vesk::String& text)
{
    const char* p = text.CStr();
    if (*p == '-') ++p;
    if (!*p || std::strlen(p) > 9) return false;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    return true;
}

Vesk::RefPtr<Vesk::Config> Convert(const Vesk::Config* node)
{
    if (node->IsMapping()) {
        Vesk::RefPtr<Vesk::Config> out(new Vesk::ConfigMapping());
        for (const auto& [key, child] : node->GetMap()) out->Set(key.CStr(), Convert(child.Get()).Get());
        return out;
    }
    if (node->IsSequence()) {
        Vesk::RefPtr<Vesk::Config> out(new Vesk::ConfigSequence());
        for (const auto& child : node->GetItems()) out->Append(Convert(child.Get()).Get());
        return out;
    }
    Vesk::String text = node->AsString();
    if (IsWholeNumber(text)) return Vesk::RefPtr<Vesk::Config>(new Vesk::ConfigScalar(text.ToInt()));
    return Vesk::RefPtr<Vesk::Config>(new Vesk::ConfigScalar(text));
}

int Fail(const char* source, const std::string& what)
{
    std::fprintf(stderr, "cardconv: %s: %s\n", source, what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: cardconv <source.yaml> <output.v2> [key]\n");
        return 2;
    }
    const char* source = argv[1];
    const char* output = argv[2];
    const char* key = argc == 4 ? argv[3] : "id";

    std::ifstream in(source, std::ios::binary);
    if (!in) return Fail(source, "cannot open");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Vesk::RefPtr<Vesk::Config> root = Vesk::ParseYaml(text.data(), int(text.size()));
    if (root && root->IsMapping()) {
        Vesk::RefPtr<Vesk::Config> converted = Convert(root.Get());
        Vesk::String bytes;
        converted->ToBinary(bytes, 3);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.CStr(), bytes.Length())) return Fail(output, "cannot write");
        return 0;
    }
    if (!root || !root->IsSequence()) return Fail(source, "not a YAML list of cards");

    std::set<std::string> ids;
    int index = 0;
    for (const auto& item : root->GetItems()) {
        ++index;
        if (!item->IsMapping() || !item->HasScalar(key))
            return Fail(source, "entry " + std::to_string(index) + " is not a mapping with its " + key);
        std::string id = item->Get(key)->AsString().CStr();
        if (!ids.insert(id).second) return Fail(source, "identifier " + id + " given twice");
    }

    Vesk::RefPtr<Vesk::Config> converted = Convert(root.Get());
    Vesk::String bytes;
    converted->ToBinary(bytes, 3);
    Vesk::RefPtr<Vesk::Config> check = Vesk::FromBinary(bytes, 3);
    if (!check || check->GetSize() != root->GetSize()) return Fail(output, "binary form does not read back");

    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(output, "cannot write");
    out.write(bytes.CStr(), bytes.Length());
    if (!out) return Fail(output, "write failed");
    std::printf("cardconv: %s -> %s (%d entries)\n", source, output, index);
    return 0;
}
