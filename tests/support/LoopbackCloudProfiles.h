#pragma once
// The cloud copies of profiles on the loopback game server, per user and
// cloud name: "DUV_AskProfilesList" is answered with the user's copies,
// "DUV_UploadProfileMsg" is kept (as received) and acknowledged unless the
// test holds the acknowledgements back, "DUV_AskDownloadProfileMsg" is
// answered with the kept copy, or with what the test put in its place (a
// hostile archive, another name). Tests also push downloads nobody asked for.
#include <map>
#include <string>

#include "engine/core/Config.h"
#include "tests/support/LoopbackServer.h"

namespace civtest {

class LoopbackCloudProfiles : public LoopbackService {
public:
    struct Copy {
        std::string file;  // the "file" text as it travelled
        long long time = 0;
        std::string device;
        Vesk::RefPtr<Vesk::Config> conf;
    };

    bool Handle(LoopbackGameServer& server, const User& from, const std::string& messageId, const std::string&,
                const Vesk::Config* data) override
    {
        if (messageId == "DUV_AskProfilesList") {
            ++listRequests;
            Vesk::RefPtr<Vesk::Config> reply(new Vesk::ConfigMapping);
            Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence);
            for (const auto& [name, copy] : copies[from.id]) {
                Vesk::RefPtr<Vesk::Config> entry(new Vesk::ConfigMapping);
                entry->SetString("name", name.c_str());
                entry->Set("time", new Vesk::ConfigScalar(copy.time));
                entry->SetString("device", copy.device.c_str());
                list->Append(entry.Get());
            }
            reply->Set("list", list.Get());
            server.SendToUser(from.id, "DUV_ServerProfilesListMsg", "", reply);
            return true;
        }
        if (messageId == "DUV_UploadProfileMsg" && data) {
            ++uploads;
            Copy copy;
            copy.file = data->GetString("file", "").CStr();
            copy.time = data->GetInt64("tm", 0);
            copy.device = data->GetString("device", "").CStr();
            if (data->HasMapping("conf")) copy.conf = data->GetRef("conf");
            copies[from.id][data->GetString("name", "").CStr()] = copy;
            if (acknowledge) server.SendToUser(from.id, "DUV_UploadProfileAck", "", new Vesk::ConfigMapping);
            return true;
        }
        if (messageId == "DUV_AskDownloadProfileMsg" && data) {
            ++downloadRequests;
            const std::string name = data->GetString("name", "").CStr();
            if (!answerDownloads) return true;
            auto user = copies.find(from.id);
            if (user == copies.end() || !user->second.count(name)) return true;
            const Copy& copy = user->second[name];
            Send(server, from.id, answerName.empty() ? name : answerName,
                 answerFile.empty() ? copy.file : answerFile, copy.conf);
            return true;
        }
        return false;
    }

    // A download as the server sends it.
    static void Send(LoopbackGameServer& server, int32_t userId, const std::string& name, const std::string& file,
                     Vesk::RefPtr<Vesk::Config> conf)
    {
        Vesk::RefPtr<Vesk::Config> reply(new Vesk::ConfigMapping);
        reply->SetString("file", Vesk::String(file.data(), 0, int(file.size())));
        reply->SetString("name", name.c_str());
        if (conf) reply->Set("conf", conf.Get());
        server.SendToUser(userId, "DUV_DownloadProfileMsg", "", reply);
    }

    std::map<int32_t, std::map<std::string, Copy>> copies;
    bool acknowledge = true;
    bool answerDownloads = true;
    // In place of the kept copy's name or file, when set.
    std::string answerName, answerFile;
    int listRequests = 0, uploads = 0, downloadRequests = 0;
};

}  // namespace civtest
