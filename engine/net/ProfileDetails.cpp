/*
 * Converts the public profile record and its two messages to and from Config mappings, and
 * registers the messages with a factory. A response handles the user id itself and leaves the
 * record's part to UserProfileDetail, which uses the badge helpers for its two badge lists. Plain
 * numbers go through the helpers of messagefields, while gender and favourite colour travel as
 * names.
 */
#include "engine/net/ProfileDetails.h"

#include "engine/core/NameTables.h"
#include "engine/net/MessageFields.h"

namespace Vesk {

const char kAskUserProfileDetailsTypeName[] = "VESK_AskUserProfileDetails";
const char kUserProfileDetailsResponseTypeName[] = "VESK_UserProfileDetailsResponse";
// The IsKindOf methods of the provider and its event compare addresses, so these arrays themselves
// must be passed, not equal text.
const char kOnlineProfileDetailsDataTypeName[] = "OnlineProfileDetailsData";
const char kOnlineProfileDetailEventTypeName[] = "OnlineProfileDetailEvent";
const char kUserInfoPath[] = "/api/userinfo/";

namespace {

using namespace messagefields;

RefPtr<Config> BadgesToConfig(const std::vector<ProfileBadge>& badges)
{
    RefPtr<Config> list(new ConfigSequence);
    for (const ProfileBadge& badge : badges) {
        RefPtr<Config> mapping(new ConfigMapping);
        mapping->SetString("name", badge.name);
        mapping->SetString("description", badge.description);
        mapping->SetString("image", badge.image);
        list->Append(mapping.Get());
    }
    return list;
}

// mapping must not be null: FromConfig has tested it before the call. A null item still gives a
// blank badge, so the badges keep the number and order of the items.
void BadgesFromConfig(const Config* mapping, const char* key, std::vector<ProfileBadge>& badges)
{
    if (!mapping->HasSequence(key)) return;
    for (const Config* item : mapping->GetItemsOf(key)) {
        ProfileBadge badge;
        if (item) {
            TakeText(item, "name", badge.name);
            TakeText(item, "description", badge.description);
            TakeText(item, "image", badge.image);
        }
        badges.push_back(badge);
    }
}

}  // namespace

RefPtr<Config> UserProfileDetail::ToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "friendsCount", friendsCount);
    mapping->SetString("accountUrl", accountUrl);
    PutInt(mapping.Get(), "achievementsTotalCount", achievementsTotalCount);
    PutInt(mapping.Get(), "completedAchievementsCount", completedAchievementsCount);
    mapping->SetString("lastCompletedAchi", lastCompletedAchievement);
    PutInt(mapping.Get(), "finishedOnlineGames", finishedOnlineGames);
    PutInt(mapping.Get(), "currentlyPlaying", currentlyPlaying);
    PutInt(mapping.Get(), "gameID", gameId);
    PutInt(mapping.Get(), "onlineRank", onlineRank);
    // Gender and colour are written as names, so a value survives the trip only if ParseGender or
    // ParseColor turns its name back into it.
    mapping->SetString("gender", GetGenderName(gender));
    mapping->SetString("favoriteColor", GetColorName(favoriteColor));
    mapping->SetString("avatarFile", avatarFile);
    // Empty lists are left out altogether, so a reader cannot tell an empty list from one that was
    // not sent.
    if (!gamesList.empty()) {
        RefPtr<Config> list(new ConfigSequence);
        for (int32_t game : gamesList) list->Append(new ConfigScalar(int(game)));
        mapping->Set("gamesList", list.Get());
    }
    if (!favoriteSpeeds.empty()) {
        RefPtr<Config> list(new ConfigSequence);
        for (const String& speed : favoriteSpeeds) list->Append(new ConfigScalar(speed));
        mapping->Set("favoriteSpeeds", list.Get());
    }
    if (!favoritePlayersCount.empty()) {
        RefPtr<Config> list(new ConfigSequence);
        for (int32_t count : favoritePlayersCount) list->Append(new ConfigScalar(int(count)));
        mapping->Set("favoritePlayersCount", list.Get());
    }
    // The temporary RefPtr lives to the end of the statement, which keeps the list alive while Set
    // takes the raw pointer.
    if (!badges.empty()) mapping->Set("badges", BadgesToConfig(badges).Get());
    if (!superbadges.empty()) mapping->Set("superbadges", BadgesToConfig(superbadges).Get());
    return mapping;
}

void UserProfileDetail::FromConfig(const Config* mapping)
{
    if (!mapping) return;
    // Emptied even if the mapping has no gamesList, so the games of an earlier reading do not
    // linger.
    gamesList.clear();
    TakeInt(mapping, "friendsCount", friendsCount);
    TakeText(mapping, "accountUrl", accountUrl);
    // The set sorts and merges: items 9, 5, 5 become 5 and 9. A null item counts as game 0.
    if (mapping->HasSequence("gamesList"))
        for (const Config* item : mapping->GetItemsOf("gamesList")) gamesList.insert(item ? item->AsInt() : 0);
    TakeInt(mapping, "gameID", gameId);
    TakeInt(mapping, "achievementsTotalCount", achievementsTotalCount);
    TakeInt(mapping, "completedAchievementsCount", completedAchievementsCount);
    TakeText(mapping, "lastCompletedAchi", lastCompletedAchievement);
    TakeInt(mapping, "finishedOnlineGames", finishedOnlineGames);
    TakeInt(mapping, "currentlyPlaying", currentlyPlaying);
    if (mapping->HasSequence("favoriteSpeeds"))
        for (const Config* item : mapping->GetItemsOf("favoriteSpeeds")) favoriteSpeeds.push_back(item ? item->AsString() : String());
    if (mapping->HasSequence("favoritePlayersCount"))
        for (const Config* item : mapping->GetItemsOf("favoritePlayersCount"))
            favoritePlayersCount.push_back(item ? item->AsInt() : 0);
    TakeInt(mapping, "onlineRank", onlineRank);
    // Without the Has test a missing key would be parsed as empty text and overwrite the present
    // gender.
    if (mapping->Has("gender")) gender = ParseGender(mapping->GetString("gender", ""));
    if (mapping->Has("favoriteColor")) favoriteColor = ParseColor(mapping->GetString("favoriteColor", ""));
    TakeText(mapping, "avatarFile", avatarFile);
    BadgesFromConfig(mapping, "badges", badges);
    BadgesFromConfig(mapping, "superbadges", superbadges);
}

void AskUserProfileDetails::ReadFromConfig(const Config* mapping)
{
    // Without a mapping the target keeps its value, which is 0 in a new message.
    if (mapping) TakeInt(mapping, "_targetUserID", targetUserId);
}

RefPtr<Config> AskUserProfileDetails::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "_targetUserID", targetUserId);
    return mapping;
}

void UserProfileDetailsResponse::ReadFromConfig(const Config* mapping)
{
    if (!mapping) return;
    TakeInt(mapping, "_targetUserID", targetUserId);
    if (mapping->Has("_profileDetail")) detail.FromConfig(mapping->Get("_profileDetail"));
}

RefPtr<Config> UserProfileDetailsResponse::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "_targetUserID", targetUserId);
    // Written even when the record holds only defaults, so the key is in each response.
    mapping->Set("_profileDetail", detail.ToConfig().Get());
    return mapping;
}

void RegisterProfileDetailMessages(MessageFactory& factory)
{
    // The key is the message's own type name, paired with the function that makes it. The event
    // and the provider are no messages, so they are not registered.
    factory.Register(kAskUserProfileDetailsTypeName, &MessageFactory::Make<AskUserProfileDetails>);
    factory.Register(kUserProfileDetailsResponseTypeName, &MessageFactory::Make<UserProfileDetailsResponse>);
}

}  // namespace Vesk
