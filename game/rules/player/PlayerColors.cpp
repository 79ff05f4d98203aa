/*
 * Rewrites the bright player colour codes in a copy of the text, one pair after another.
 */
#include "game/rules/player/PlayerColors.h"

#include <string>

namespace Zov {

Vesk::String DarkenPlayerColors(const Vesk::String& text)
{
    static const char* const kPairs[][2] = {
        {"f06040", "a02010"}, {"60a0f0", "1070a0"}, {"80e040", "40a010"}, {"f0e060", "907000"}};
    std::string s(text.CStr());
    for (const auto& pair : kPairs) {
        const std::string from(pair[0]);
        const std::string to(pair[1]);
        // The search resumes behind the inserted code, so each pass moves forward and ends.
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    }
    return Vesk::String(s.c_str());
}

}  // namespace Zov
