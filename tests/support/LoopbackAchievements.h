#pragma once
// The achievements of the loopback game server: each user's progress
// records, merged by the larger values. A "DUV_RequestChangedAchievements"
// is answered with the user's records as a "DUV_SynchronizeAchievementsMsg"
// (with "overwrite" as the test sets it); the client's list answers and its
// single "DUV_AchievementProgressMsg" records are kept. Tests add records
// of their own (as another machine of the account would have) and push
// single records to a user.
#include <map>
#include <string>

#include "engine/core/Config.h"
#include "tests/support/LoopbackServer.h"

namespace civtest {

class LoopbackAchievements : public LoopbackService {
public:
    struct Record {
        int32_t progress = 0;
        int32_t bestProgress = 0;
    };

    bool Handle(LoopbackGameServer& server, const User& from, const std::string& messageId, const std::string&,
                const Vesk::Config* data) override
    {
        if (messageId == "DUV_RequestChangedAchievements") {
            ++requests;
            lastSynchro = data ? data->GetInt64("lastSynchro", -1) : -1;
            Vesk::RefPtr<Vesk::Config> reply(new Vesk::ConfigMapping);
            Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence);
            for (const auto& [name, record] : records[from.id]) list->Append(ToTree(name, record).Get());
            reply->Set("list", list.Get());
            reply->Set("overwrite", new Vesk::ConfigScalar(overwrite));
            server.SendToUser(from.id, "DUV_SynchronizeAchievementsMsg", "", reply);
            return true;
        }
        if (messageId == "DUV_SynchronizeAchievementsMsg") {
            ++lists;
            if (data && data->HasSequence("list"))
                for (const auto& item : data->GetItemsOf("list")) Keep(from.id, *item);
            return true;
        }
        if (messageId == "DUV_AchievementProgressMsg") {
            ++singles;
            if (data) Keep(from.id, *data);
            return true;
        }
        return false;
    }

    // A single record pushed to the user, as the account's other machine
    // would cause.
    void Push(LoopbackGameServer& server, int32_t userId, const std::string& name, Record record)
    {
        server.SendToUser(userId, "DUV_AchievementProgressMsg", "", ToTree(name, record));
    }

    std::map<int32_t, std::map<std::string, Record>> records;
    bool overwrite = false;
    int requests = 0, lists = 0, singles = 0;
    long long lastSynchro = -1;

private:
    static Vesk::RefPtr<Vesk::Config> ToTree(const std::string& name, const Record& record)
    {
        Vesk::RefPtr<Vesk::Config> item(new Vesk::ConfigMapping);
        item->SetString("name", name.c_str());
        item->Set("progress", new Vesk::ConfigScalar(int(record.progress)));
        item->Set("bestProgress", new Vesk::ConfigScalar(int(record.bestProgress)));
        item->Set("params", new Vesk::ConfigSequence);
        return item;
    }
    void Keep(int32_t userId, const Vesk::Config& item)
    {
        const std::string name = item.GetString("name", "").CStr();
        if (name.empty()) return;
        Record& kept = records[userId][name];
        kept.progress = std::max<int32_t>(kept.progress, item.GetInt("progress", 0));
        kept.bestProgress = std::max<int32_t>(kept.bestProgress, item.GetInt("bestProgress", 0));
    }
};

}  // namespace civtest
