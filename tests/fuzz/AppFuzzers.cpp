// libFuzzer entry points for the application's readers of outside files,
// one per CIV_FUZZ_READER: the input is written to a file on the "ram://"
// drive (a scratch folder) and read the way the program reads it, or handed
// over directly where the reader takes bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/image/Psd.h"
#include "engine/app/options/Options.h"
#include "engine/app/particles/ResParticleLib.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/sound/OggStream.h"
#include "engine/app/render/TextureAtlas.h"
#include "engine/app/text/BitmapFont.h"
#include "engine/app/text/FontFT.h"
#include "engine/app/text/TextMarkup.h"
#include "engine/app/text/TextNodes.h"
#include "engine/core/Config.h"
#include "engine/core/StringManager.h"
#include "engine/net/AccountMessages.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/display/MultiArea.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/sound/SoundLoader.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/GameProfile.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/engine/render/FakeTextureRegistry.h"

namespace {

enum Reader {
    kHotkeys = 0,
    kComponents = 1,
    kBitmapFont = 2,
    kParticles = 3,
    kImage = 4,
    kPsd = 5,
    kOgg = 6,
    kMarkup = 7,
    kMultiArea = 8,
    kSoundTable = 9,
    kOptions = 10,
    kLobby = 11,
    kStringTable = 12,
    kTextureAtlas = 13,
    kFont = 14,
    kProfiles = 15,
    kNews = 16,
    kAccountReplies = 17,
    kSignInReply = 18,
};

// Splits the input at its first zero byte: the part before it and the rest
// (no zero: all of it is the rest).
std::pair<std::string, std::string> SplitAtZero(const uint8_t* data, size_t size)
{
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!zero) return {std::string(), std::string(reinterpret_cast<const char*>(data), size)};
    return {std::string(reinterpret_cast<const char*>(data), size_t(zero - data)),
            std::string(reinterpret_cast<const char*>(zero + 1), size - size_t(zero + 1 - data))};
}

// Drives on a scratch folder, assertions and error boxes off, a recording
// render device for the textures some readers make.
void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    s3eDeviceInit(S3E_DEVICE_INIT_PRESTART | S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_ERROR);
    s3eDeviceSetApplicationRunning(true);
    s3eDebugSetInt(2, 0);
    char folder[] = "/tmp/civ-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    s3eFileSetDrivePath("rom://", folder);
    s3eFileSetDrivePath("ram://", folder);
    // The profiles index lies in a folder of its own.
    if (mkdir((std::string(folder) + "/profiles").c_str(), 0700) != 0) std::abort();
    static Vesk::RecordingRenderDevice device;
    Vesk::SetRenderDevice(&device);
    // The atlas reader needs an image to cut: a PNG of the source tree.
    if (CIV_FUZZ_READER == kTextureAtlas) {
        FILE* in = std::fopen(CIV_FUZZ_ATLAS_IMAGE, "rb");
        if (!in) std::abort();
        std::vector<uint8_t> png(1 << 20);
        png.resize(std::fread(png.data(), 1, png.size(), in));
        std::fclose(in);
        s3eFileHandle out = s3eFileOpen("ram://fuzz_atlas.png", "wb");
        if (!out) std::abort();
        s3eFileWrite(png.data(), 1, uint32_t(png.size()), out);
        s3eFileClose(out);
    }
}

// Writes the input where the readers look for it.
void WriteInput(const char* name, const uint8_t* data, size_t size)
{
    s3eFileHandle f = s3eFileOpen(name, "wb");
    if (!f) std::abort();
    if (size) s3eFileWrite(data, 1, uint32_t(size), f);
    s3eFileClose(f);
}

// A stored data tree: with an even first byte the rest is YAML text, written
// in the reader's binary form (so that kept inputs stay readable); with an
// odd one the rest is written as it is.
void WriteTree(const char* name, const uint8_t* data, size_t size, int encoding)
{
    if (size < 1) return WriteInput(name, data, 0);
    if (data[0] & 1) return WriteInput(name, data + 1, size - 1);
    Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(reinterpret_cast<const char*>(data + 1), int(size - 1));
    Vesk::String bytes;
    if (tree) tree->ToBinary(bytes, encoding);
    WriteInput(name, reinterpret_cast<const uint8_t*>(bytes.CStr()), size_t(bytes.Length()));
}

class TableSounds : public Duv::SoundLoader {
public:
    Vesk::String GetConfigPath() const override { return "ram://fuzz_sounds.yaml"; }
};

void Run(const uint8_t* data, size_t size)
{
    switch (CIV_FUZZ_READER) {
        case kHotkeys: {
            WriteInput("ram://fuzz_hotkeys.yaml", data, size);
            Duv::HotkeyManager hotkeys("ram://fuzz_hotkeys.yaml");
            break;
        }
        case kComponents: {
            WriteInput("ram://fuzz_components.yaml", data, size);
            Vesk::RefPtr<Duv::Area> root(new Duv::Area);
            root->SetSize(2048, 1536);
            Duv::ComponentsLoader loader;
            loader.SetRoot(root);
            loader.Load("ram://fuzz_components.yaml");
            loader.ApplyGeometry(true);
            break;
        }
        case kBitmapFont: {
            WriteInput("ram://fuzz_font.xml", data, size);
            Vesk::BitmapFontFile font("ram://fuzz_font.xml");
            break;
        }
        case kParticles: {
            WriteInput("ram://fuzz_particles.xml", data, size);
            Vesk::ResParticleLib::EffectsLibrary library;
            library.Load("ram://fuzz_particles.xml", false);
            break;
        }
        case kImage: {
            // The first byte chooses the file's name: the loader goes by the bytes.
            if (size < 1) return;
            const char* name = data[0] & 1 ? "ram://fuzz_image.jpg" : "ram://fuzz_image.png";
            WriteInput(name, data + 1, size - 1);
            std::vector<uint8_t> rgba;
            int width = 0, height = 0;
            Vesk::DecodeImageRGBA(name, rgba, width, height);
            break;
        }
        case kPsd: {
            Vesk::ResPSD psd("fuzz.psd");
            psd.ParseDocument(data, size);
            break;
        }
        case kOgg: {
            Vesk::OggStream stream;
            if (!stream.OpenMemory(data, uint32_t(size))) return;
            std::vector<uint8_t> pcm(16384);
            for (int i = 0; i < 64 && stream.Read(i % 2 == 1, pcm.data(), int32_t(pcm.size())) > 0; ++i) {
            }
            break;
        }
        case kMarkup: {
            Vesk::RefPtr<Vesk::text::Node> root = Vesk::text::ParseMarkup(reinterpret_cast<const char*>(data), size);
            std::string text(reinterpret_cast<const char*>(data), size);
            Vesk::text::ParseMarkupColor(text.c_str());
            break;
        }
        case kMultiArea: {
            WriteInput("ram://fuzz_multiarea.yaml", data, size);
            Vesk::RefPtr<Duv::MultiArea> area(new Duv::MultiArea("ram://fuzz_multiarea.yaml"));
            area->SetSize(100, 50);
            break;
        }
        case kSoundTable: {
            // Up to the first zero byte: the name looked up; the rest: the table.
            const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
            std::string name = zero ? std::string(reinterpret_cast<const char*>(data), size_t(zero - data)) : "click";
            const uint8_t* table = zero ? zero + 1 : data;
            WriteInput("ram://fuzz_sounds.yaml", table, size - size_t(table - data));
            TableSounds sounds;
            sounds.ResolveSound(name.c_str());
            sounds.ResolveSound("click");
            break;
        }
        case kOptions: {
            // The first byte chooses the binary form or the YAML form.
            if (size < 1) return;
            s3eFileDelete("ram://fuzz_options");
            s3eFileDelete("ram://fuzz_options.yaml");
            WriteInput(data[0] & 1 ? "ram://fuzz_options" : "ram://fuzz_options.yaml", data + 1, size - 1);
            Vesk::RefPtr<Vesk::Options> options(new Vesk::Options);
            options->Load("ram://fuzz_options");
            options->GetLanguage();
            options->GetMusicVolume();
            options->GetSoundVolume();
            break;
        }
        case kLobby: {
            // A list of {messageID, data} as the server would send them, each
            // made by the framework's factory and applied to a signed-in lobby.
            Vesk::RefPtr<Vesk::Config> list = Vesk::ParseYaml(reinterpret_cast<const char*>(data), int(size));
            if (!list || !list->IsSequence()) return;
            static Vesk::RefPtr<Duv::MessageFactory> factory(new Duv::MessageFactory);
            Vesk::RefPtr<Duv::LobbyData> lobby(new Duv::LobbyData(nullptr, true, true));
            Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
            account->userId = 1;
            account->onlineStatus = Vesk::kOnlineInLobby;
            lobby->OnLogin(account.Get());
            for (const Vesk::Config* item : list->GetItems()) {
                if (!item || !item->IsMapping()) continue;
                Vesk::RefPtr<Vesk::NetMessageObject> message = factory->Create(item->GetString("messageID", ""));
                if (!message) continue;
                message->ReadFromConfig(item->GetRef("data").Get());
                message->WriteToConfig();
                lobby->OnNetMessage(message.Get());
            }
            lobby->Update();
            lobby->CountSessionsOnTurn(-1);
            lobby->IsInLiveSession();
            for (const auto& session : lobby->GetOpenSessions()) lobby->RequestKick(session->sessionId, 1);
            break;
        }
        case kStringTable: {
            // A language's table file, then the texts of the keys it names
            // expanded (the part before a zero byte names a key too).
            auto [key, table] = SplitAtZero(data, size);
            WriteInput("ram://fuzz_strings.yaml", reinterpret_cast<const uint8_t*>(table.data()), table.size());
            Vesk::RefPtr<Vesk::StringManager> strings(new Vesk::StringManager);
            strings->SetLanguage("EN");
            if (!strings->LoadFile("ram://fuzz_strings.yaml")) return;
            Vesk::TextArgs args;
            args.n[0] = 3;
            args.s[0] = "x";
            strings->Expand(strings->Lookup(key.c_str()), args);
            int expanded = 0;
            for (const auto& [name, text] : strings->texts) {
                if (++expanded > 64) break;
                strings->Expand(text, args);
            }
            break;
        }
        case kTextureAtlas: {
            WriteInput("ram://fuzz_atlas.txt", data, size);
            civtest::FakeTextureRegistry registry;
            Vesk::LoadTextureAtlas(registry, "ram://fuzz_atlas.txt", "ram://fuzz_atlas.png", true);
            for (const auto& [name, texture] : registry.textures) texture->IsRotated();
            break;
        }
        case kFont: {
            WriteInput("ram://fuzz_font.ttf", data, size);
            Vesk::FreeTypeFontSet set("fuzz", false);
            set.AddFace("ram://fuzz_font.ttf", 24, 0);
            if (Vesk::FontFT* font = set.GetFont())
                for (int32_t key : {int32_t('A'), int32_t('g'), 0x20AC, 0x4E2D, 0x1F600}) font->GetGlyph(key);
            break;
        }
        case kProfiles: {
            // The profiles index with its records, as the game's store reads it.
            WriteTree((std::string(Duv::kProfilesIndex) + ".v2").c_str(), data, size, 3);
            Vesk::RefPtr<Zov::Profiles> profiles(new Zov::Profiles);
            if (!profiles->Load()) return;
            if (Duv::Profile* active = profiles->GetActiveProfile()) active->GetDirectory();
            break;
        }
        case kNews: {
            // A first byte of 0: the news server's reply; else the seen-news file.
            if (size < 1) return;
            if (data[0] != 0) {
                WriteTree("last_seen_news_time.v2", data + 1, size - 1, 3);
                Zov::MenuScene1::GetSeenNewsTime();
            } else {
                Vesk::String body;
                body.Assign(reinterpret_cast<const char*>(data + 1), int(size - 1));
                Zov::MenuScene1::ParseUnreadNews(200, body);
            }
            break;
        }
        case kAccountReplies: {
            // A JSON document read as each of the account service's replies.
            Vesk::RefPtr<Vesk::Config> document = Vesk::ParseJson(reinterpret_cast<const char*>(data), int(size));
            if (!document) return;
            Vesk::LoginResponseMessage login;
            login.ReadFromConfig(document.Get());
            login.WriteToConfig();
            Vesk::CreateUserResponse created;
            created.ReadFromConfig(document.Get());
            created.WriteToConfig();
            Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount(document.Get()));
            account->WriteStorageConfig();
            break;
        }
        case kSignInReply: {
            // The account service's answer to a sign-in or an account
            // creation: the first byte picks the status, the second whether
            // an account was being made, the rest is the body. Sign-in asks
            // nothing of the network here: the request is taken back before
            // it is sent, and the game servers an accepted reply names are
            // connected to with datagrams that never leave (NoDatagrams.cpp).
            if (size < 2) return;
            static const int32_t kStatuses[] = {200, 300, 400, 401, 402, 403, 404, 405, 406, 407, 408, 500, 0};
            const int32_t status = kStatuses[data[0] % (sizeof kStatuses / sizeof kStatuses[0])];
            Vesk::HttpRequestManager http;
            Vesk::NetClientSettings settings;
            settings.accountServiceUrl = "https://127.0.0.1:9";
            Vesk::RefPtr<Vesk::NetClient> client(new Vesk::NetClient(nullptr, &http, settings));
            Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
            account->SetLogin("fuzz");
            client->Login(account.Get(), data[1] & 1);
            if (const Vesk::HttpRequest* request = client->GetSignInRequest())
                http.Remove(const_cast<Vesk::HttpRequest*>(request));
            Vesk::String body;
            body.Assign(reinterpret_cast<const char*>(data + 2), int(size - 2));
            client->OnSignInReply(status, body, 0);
            client->Update();
            break;
        }
        default:
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    Run(data, size);
    return 0;
}
