#include "game/table/widgets/PlayerNames.h"

#include <string>

#include "engine/app/text/TextMarkup.h"
#include "game/rules/player/Player.h"

namespace Zov {

Vesk::String EscapedPlayerName(const Player& player)
{
    const std::string raw = player.Vesk::Player::GetName().CStr();
    const std::string coloured = player.GetName().CStr();
    const std::string escaped = Vesk::text::EscapeMarkup(raw.c_str()).CStr();
    constexpr char kEnd[] = "</div>";
    const size_t tail = raw.size() + sizeof(kEnd) - 1;
    // The rules' name is the raw name in a colour's element.
    if (coloured.size() < tail || coloured.compare(coloured.size() - tail, tail, raw + kEnd) != 0)
        return Vesk::String(escaped.c_str());
    return Vesk::String((coloured.substr(0, coloured.size() - tail) + escaped + kEnd).c_str());
}

}  // namespace Zov
