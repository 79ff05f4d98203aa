// The kinds of the first manifests ("image", "frame9", "frame3", "token",
// "card", "digit", "psd", "backdrop", "words", "band", "initials"), still
// accepted: each becomes the designed kind its name suggests, so a picture
// listed the old way is drawn in the game's style too.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "tools/imagegen/Art.h"

namespace art {

namespace {

std::string Lower(std::string s)
{
    // The cast comes first because tolower is undefined for negative values other than EOF, which
    // bytes above 127 become where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// The first motif whose name is a word of the picture's name, or "".
std::string MotifIn(const std::string& name)
{
    // Everything but letters and digits becomes a space, so "Btn_Chat-2" turns into "btn chat 2".
    // The spaces put around it below let the first and last words match like the inner ones.
    std::string words = Lower(name);
    for (char& c : words)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = ' ';
    // A word here is matched from its start with no closing space, so "achiev" catches
    // "achievements". The first hit wins: "news" has to stand before "new", or a news picture
    // would get the star.
    static const std::pair<const char*, const char*> kSynonyms[] = {
        {"settings", "gear"}, {"options", "gear"}, {"help", "question"}, {"info", "info"},   {"edit", "pencil"},
        {"exit", "exit"},     {"close", "close"},  {"delete", "bin"},    {"remove", "bin"},  {"add", "plus"},
        {"chat", "chat"},     {"friend", "friends"}, {"lock", "lock"},   {"trophy", "trophy"}, {"cup", "trophy"},
        {"achiev", "trophy"}, {"stat", "scroll"},  {"rank", "rank"},     {"time", "hourglass"}, {"clock", "hourglass"},
        {"star", "star"},     {"tutorial", "book"}, {"rules", "book"},   {"challenge", "target"}, {"lobby", "friends"},
        {"user", "user"},     {"player", "user"},  {"ai", "robot"},      {"war", "war"},     {"pact", "handshake"},
        {"card", "cards"},    {"news", "newspaper"}, {"check", "check"}, {"warning", "exclamation"}, {"new", "star"}};
    for (const auto& [word, motif] : kSynonyms)
        if (Contains(" " + words + " ", (std::string(" ") + word).c_str())) return motif;
    // Motif names need a space on both sides, so here a whole word must match.
    for (const std::string& m : MotifNames())
        if (Contains(" " + words + " ", (" " + m + " ").c_str())) return m;
    return "";
}

// StemHas minds case and word limits, so "btn_red" gives "red" while "Red" or "redo" gives
// nothing. With two colours in a name, the order of this list decides.
std::string ColourIn(const Spec& s)
{
    for (const char* c : {"red", "blue", "green", "yellow", "orange", "violet", "black", "white", "grey", "pink"})
        if (s.StemHas(c)) return c;
    return "";
}

// The first test that holds settles the kind, so their order matters: "leftbtn" must meet the
// arrow test before the button test sees its "btn".
void MapImage(Spec& s)
{
    const std::string stem = Lower(s.Stem()), path = Lower(s.path);
    const std::string motif = MotifIn(s.Stem());
    // Parameters already listed win over derived ones, and an empty value is not stored, so a
    // motif or colour that was not found stays absent instead of blank.
    auto set = [&](const char* kind, std::initializer_list<std::pair<const char*, std::string>> params) {
        s.kind = kind;
        for (const auto& [k, v] : params)
            if (!s.Has(k) && !v.empty()) s.params[k] = v;
    };
    if (Contains(stem, "shadow")) return set("shadow", {});
    if (Contains(stem, "glow")) return set("glow", {});
    if (Contains(stem, "dark_layer") || Contains(stem, "dim")) return set("wash", {});
    if (Contains(path, "avatars/") && !Contains(stem, "frame") && !Contains(stem, "status"))
        return set("portrait", {{"who", s.Stem()}});
    if (Contains(stem, "arrow") || Contains(stem, "leftbtn") || Contains(stem, "rightbtn"))
        return set("icon", {{"motif", Contains(stem, "left") ? "arrow-left" : "arrow-right"}});
    // "btn_chat_press" gives a button with the icon "chat" in the state "pressed".
    if (Contains(stem, "but") || Contains(stem, "btn") || Contains(stem, "button"))
        return set("button", {{"icon", motif}, {"shape", "round"},
                              {"state", Contains(stem, "press") || Contains(stem, "push") ? "pressed"
                                        : Contains(stem, "disab")                         ? "disabled"
                                                                                          : "normal"}});
    // A motif alone does not make an icon: the stem must say "icon" or the longer side be at most
    // 160. A 200 by 90 picture goes on to the panel tests.
    if (!motif.empty() && (Contains(stem, "icon") || std::max(s.w, s.h) <= 160))
        return set("icon", {{"motif", motif}, {"badge", "round"}});
    if (Contains(stem, "frame") || Contains(stem, "slot")) return set("panel", {{"style", "slot"}});
    set("panel", {{"style", Contains(stem, "dark") ? "dark" : "paper"}, {"motif", motif}, {"faint", "yes"},
                  {"colour", ColourIn(s)}});
}

}  // namespace

// Rewrites the entry in place and leaves a kind not named here alone. Listed parameters survive,
// as Has guards an assignment and emplace does not replace. A second call changes nothing.
void MapOlderKind(Spec& s)
{
    const std::string stem = s.Stem();
    if (s.kind == "image") {
        MapImage(s);
    } else if (s.kind == "frame9") {
        s.kind = "frame";
        if (!s.Has("style")) s.params["style"] = Contains(Lower(stem), "window") ? "window" : "panel";
    } else if (s.kind == "frame3") {
        s.kind = "bar";
        const std::string l = Lower(stem);
        // The button words are tested first, so "btn_title" becomes a button and not a ribbon.
        if (!s.Has("style"))
            s.params["style"] = Contains(l, "but") || Contains(l, "btn") ? (Contains(l, "press") ? "pressed" : "button")
                                : Contains(l, "title") || Contains(l, "header") ? "ribbon"
                                : Contains(l, "separator")                      ? "separator"
                                : Contains(l, "input")                          ? "input"
                                                                                : "plate";
    } else if (s.kind == "token") {
        s.kind = "token";
        if (!s.Has("colour") && !ColourIn(s).empty()) s.params["colour"] = ColourIn(s);
        if (!s.Has("motif") && !MotifIn(stem).empty()) s.params["motif"] = MotifIn(stem);
    } else if (s.kind == "card") {
        s.kind = "card-back";
        if (Contains(stem, "Mil") || Contains(stem, "military")) s.params.emplace("deck", "military");
        // The first capital A or digit from 1 to 3 gives the age: "Mil_2_small" yields "2". With
        // none of them the age stays unset.
        for (char c : stem)
            if (c == 'A' || (c >= '1' && c <= '3')) {
                s.params.emplace("age", std::string(1, c));
                break;
            }
        if (Contains(stem, "small")) s.params.emplace("small", "yes");
    } else if (s.kind == "digit") {
        const std::string l = Lower(stem);
        s.params.emplace("style", Contains(l, "red") ? "red" : Contains(l, "tech") ? "tech" : Contains(l, "cost") ? "cost" : "big");
    } else if (s.kind == "psd") {
        s.kind = "layers";
    } else if (s.kind == "backdrop") {
        const std::string l = Lower(stem);
        if (Contains(l, "sky")) {
            s.kind = "sky";
            s.params.emplace("mood", Contains(l, "night") ? "night" : Contains(l, "war") ? "war" : "day");
        } else if (Contains(l, "bottom") || Contains(l, "ground")) {
            s.kind = "ground";
            if (!ColourIn(s).empty()) s.params.emplace("colour", ColourIn(s));
        } else {
            s.kind = "backdrop";
        }
    } else if (s.kind == "words") {
        s.kind = "caption";
    } else if (s.kind == "band") {
        s.kind = "card-band";
        // Without an underscore this is npos, and substr then takes the whole stem.
        const size_t us = stem.find('_');
        s.params.emplace("kind", stem.substr(0, us));
        // Height splits both cases: a "bottom" stem 120 high is "text" and one 80 high "bottom";
        // any other is "strip" at 40 and "top" at 80.
        s.params.emplace("part", Contains(stem, "bottom") ? (s.h > 100 ? "text" : "bottom")
                                 : s.h < 60               ? "strip"
                                                          : "top");
    } else if (s.kind == "initials") {
        s.kind = "portrait";
        s.params.emplace("role", "leader");
        s.params.emplace("who", stem);
        // At 100 wide, a height of 130 passes the limit of 120 and gets the card shape; 110 does
        // not.
        if (s.h > s.w * 1.2) s.params.emplace("shape", "card");
    }
}

namespace {

// The layers of a layered document listed the first way: numbers are
// landscape bands, "shadow..." soft shadows, "pictogram" a building, "img" and
// "base" a paper panel, any other a panel.
void OlderLayer(Canvas& c, const Spec& s, const std::string& layer)
{
    // all_of holds for an empty range, so without the first test an empty name would count as a
    // number.
    const bool number = !layer.empty() && std::all_of(layer.begin(), layer.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    // rfind from position 0 tests for a prefix. FindKind's result is used directly, so
    // "landscape", "building" and "panel" must be registered by the time a layer is drawn.
    if (number || layer.rfind("shadow", 0) == 0) return FindKind("landscape")->layer(c, s, layer);
    if (layer == "pictogram") return FindKind("building")->layer(c, s, layer);
    // The entry is const, so the panel works on a copy, where "paper" replaces any listed style.
    Spec panel = s;
    panel.kind = "panel";
    panel.params["style"] = "paper";
    FindKind("panel")->draw(c, panel);
}

}  // namespace

// A layer callback is given and the slot before it is null, so this kind has to be drawn layer by
// layer.
void RegisterOlderKinds() { RegisterKind("layers", {nullptr, OlderLayer}); }

}  // namespace art
