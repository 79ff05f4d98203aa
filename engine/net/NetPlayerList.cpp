/*
 * Reads the lobby's sequence of user mappings into current and replaced users, and writes the
 * current ones back. Entries go into a set ordered by NetPlayerOrder; then each seat is handed
 * from user to replacement, and the replaced users are taken out. That order also decides which
 * entries count as the same, so dropping duplicates and removing replaced users both rest on it.
 */
#include "engine/net/NetPlayerList.h"

#include <cstddef>
#include <vector>

#include "engine/core/NameTables.h"

namespace Vesk {

bool NetPlayerOrder::operator()(const NetPlayerInfo& a, const NetPlayerInfo& b) const
{
    if (a.RepresentedUser() != b.RepresentedUser()) return a.RepresentedUser() < b.RepresentedUser();
    // User 7 and a user 9 who replaces 7 both represent 7; this puts 7 first. Two users who both
    // replace 7 compare as equal, so a set keeps just one heir for him.
    const bool aReplaces = a.replacementFor > 0;
    const bool bReplaces = b.replacementFor > 0;
    if (aReplaces != bReplaces) return !aReplaces;
    return a.replacementFor < b.replacementFor;
}

namespace {

// A player's result record is a few values.
constexpr size_t kResultNodes = 1024;

// A missing key leaves the default of NetPlayerInfo: without "color" the colour stays 3.
NetPlayerInfo ReadEntry(const Config& item)
{
    NetPlayerInfo info;
    if (item.Has("userID")) info.userId = item.GetInt("userID", 0);
    if (item.Has("type")) info.type = item.GetInt("type", 0);
    if (item.Has("login")) info.login = item.GetString("login", "");
    if (item.Has("avatar")) info.avatar = item.GetString("avatar", "");
    if (item.Has("color")) info.colour = ParseColor(item.GetString("color", ""));
    // A document within the server's message: bounded like one.
    if (item.Has("result_config")) info.result = ParseBoundedYaml(item.GetString("result_config", ""), kResultNodes);
    if (item.Has("email")) info.email = item.GetString("email", "");
    if (item.Has("isMale")) info.isMale = item.GetBool("isMale", true);
    if (item.Has("is_ai")) info.isAI = item.GetBool("is_ai", false);
    if (item.Has("left_game")) info.leftGame = item.GetBool("left_game", false);
    if (item.Has("replacementFor")) info.replacementFor = item.GetInt("replacementFor", 0);
    if (item.Has("timeout_in")) info.timeoutIn = item.GetInt64("timeout_in", 0);
    if (item.Has("slot")) info.slot = item.GetRef("slot");
    return info;
}

}  // namespace

RefPtr<NetPlayerList> ReadNetPlayerList(const Config* sequence)
{
    RefPtr<NetPlayerList> list(new NetPlayerList());
    if (!sequence) return list;

    NetPlayerList::Entries all;
    std::vector<NetPlayerInfo> seated;
    for (const auto& item : sequence->GetItems()) {
        if (!item || !item->IsMapping()) continue;
        NetPlayerInfo info = ReadEntry(*item);
        // The first of two equal entries wins; the later one is dropped along with any seat it
        // has.
        if (!all.insert(info).second) continue;
        if (info.slot) seated.push_back(info);
    }

    // Each seat passes down the chain of users that replaced its holder; the
    // last of the chain keeps it. A chain is at most as long as the list, so
    // entries that replace each other in a circle cannot loop for ever.
    NetPlayerList::Entries replaced;
    NetPlayerList::Entries seatedSet(seated.begin(), seated.end());
    // With 7 seated, 9 replacing 7 and 12 replacing 9, the seat goes from 7 to 9 to 12: replaced
    // ends as 7 and 9, and 12 stays current with 7's seat.
    for (const NetPlayerInfo& start : seatedSet) {
        NetPlayerInfo current = start;
        for (size_t steps = 0; steps < all.size(); ++steps) {
            auto next = all.end();
            for (auto it = all.begin(); it != all.end(); ++it) {
                if (it->userId != current.userId && it->replacementFor == current.userId) {
                    next = it;
                    break;
                }
            }
            if (next == all.end()) break;
            replaced.insert(current);
            // Set elements are const, so the heir is copied, given the seat and put back. The old
            // entry must go first, or the insert would find an equal one and do nothing.
            NetPlayerInfo heir = *next;
            heir.slot = start.slot;
            all.erase(next);
            all.insert(heir);
            current = heir;
        }
    }

    for (auto it = all.begin(); it != all.end();) {
        // count compares by NetPlayerOrder, so it finds the user even if the copy in replaced
        // holds another slot.
        if (replaced.count(*it))
            it = all.erase(it);
        else
            ++it;
    }
    list->current = std::move(all);
    list->replaced = std::move(replaced);
    return list;
}

// Colour, result, isAI, leftGame, replacementFor and timeoutIn are left out, so reading the
// sequence back gives their defaults.
RefPtr<Config> WriteNetPlayerList(const NetPlayerList& list)
{
    RefPtr<Config> sequence(new ConfigSequence());
    for (const NetPlayerInfo& info : list.current) {
        RefPtr<Config> entry(new ConfigMapping());
        entry->Set("userID", new ConfigScalar(info.userId));
        entry->Set("type", new ConfigScalar(info.type));
        entry->Set("login", new ConfigScalar(info.login));
        entry->Set("avatar", new ConfigScalar(info.avatar));
        entry->Set("email", new ConfigScalar(info.email));
        entry->Set("isMale", new ConfigScalar(info.isMale));
        if (info.slot) entry->Set("slot", info.slot.Get());
        sequence->Append(entry.Get());
    }
    return sequence;
}

}  // namespace Vesk
