#pragma once
// Type names of scenes the shell recognises on the stack. Names are
// compared by identity: the scene classes answer these very constants.
namespace Duv {

inline constexpr char kSceneTypeName[] = "Scene";
inline constexpr char kPopupSceneTypeName[] = "PopupScene";
inline constexpr char kReconnectSceneTypeName[] = "ReconnectScene";
inline constexpr char kLoadSceneTypeName[] = "loadscene";
// Scenes of other parts of the program that the game object talks to.
inline constexpr char kMultiplayerLobbyTypeName[] = "MultiplayerLobbyV2";
inline constexpr char kFriendSceneTypeName[] = "FriendScene";

}  // namespace Duv
