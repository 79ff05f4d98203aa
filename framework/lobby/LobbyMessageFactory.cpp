#include "framework/lobby/LobbyMessageFactory.h"

#include "framework/lobby/LobbyMessages.h"
#include "framework/lobby/SocialMessages.h"

namespace Duv {

MessageFactory::MessageFactory()
{
    // Lobby requests.
    Register(kLobbyGetListRequestTypeName, &Make<LobbyGetListRequest>);
    Register(kLobbyCreateSessionRequestTypeName, &Make<LobbyCreateSessionRequest>);
    Register(kLobbyJoinSessionRequestTypeName, &Make<LobbyJoinSessionRequest>);
    Register(kLobbyLeaveSessionRequestTypeName, &Make<LobbyLeaveSessionRequest>);
    Register(kLobbyCancelSessionRequestTypeName, &Make<LobbyCancelSessionRequest>);
    Register(kLobbyStartSessionRequestTypeName, &Make<LobbyStartSessionRequest>);
    Register(kLobbyMoveToSlotRequestTypeName, &Make<LobbyMoveToSlotRequest>);
    Register(kLobbyKickUserRequestTypeName, &Make<LobbyKickUserRequest>);
    Register(kLobbyDropSessionRequestTypeName, &Make<LobbyDropSessionRequest>);
    Register(kLobbyLoadSessionRequestTypeName, &Make<LobbyLoadSessionRequest>);
    // Responses and session updates.
    Register(kLobbyGetListResponseTypeName, &Make<LobbyGetListResponse>);
    Register(kLobbyNumbersUpdateTypeName, &Make<LobbyNumbersUpdate>);
    Register(kLobbySettingsUpdateTypeName, &Make<LobbySettingsUpdate>);
    Register(kLobbyStatusUpdateTypeName, &Make<LobbyStatusUpdate>);
    Register(kLobbyChatUpdateTypeName, &Make<LobbyChatUpdate>);
    Register(kLobbyNewSessionUpdateTypeName, &Make<LobbyNewSessionUpdate>);
    Register(kLobbyStartTurnUpdateTypeName, &Make<LobbyStartTurnUpdate>);
    Register(kLobbyEndTurnUpdateTypeName, &Make<LobbyEndTurnUpdate>);
    Register(kLobbyRemoveSessionUpdateTypeName, &Make<LobbyRemoveSessionUpdate>);
    Register(kLobbyStartUpdateTypeName, &Make<LobbyStartUpdate>);
    Register(kLobbyChangeOwnerTypeName, &Make<LobbyChangeOwner>);
    Register(kLobbyDecisionUpdateTypeName, &Make<LobbyDecisionUpdate>);
    // User updates.
    Register(kLobbyUserStatusUpdateTypeName, &Make<LobbyUserStatusUpdate>);
    Register(kLobbyUserRankUpdateTypeName, &Make<LobbyUserRankUpdate>);
    Register(kLobbyUserAvatarUpdateTypeName, &Make<LobbyUserAvatarUpdate>);
    Register(kLobbyUserLoginUpdateTypeName, &Make<LobbyUserLoginUpdate>);
    Register(kLobbyUserSexUpdateTypeName, &Make<LobbyUserSexUpdate>);
    Register(kLobbyUserColorUpdateTypeName, &Make<LobbyUserColorUpdate>);
    Register(kLobbyUserJoinUpdateTypeName, &Make<LobbyUserJoinUpdate>);
    Register(kLobbyUserLeftUpdateTypeName, &Make<LobbyUserLeftUpdate>);
    Register(kLobbyUserLeftGameUpdateTypeName, &Make<LobbyUserLeftGameUpdate>);
    Register(kLobbySessionExpiredUpdateTypeName, &Make<LobbySessionExpiredUpdate>);
    Register(kLobbyUserChangeSlotUpdateTypeName, &Make<LobbyUserChangeSlotUpdate>);
    Register(kLobbyUserUnseenChatMsgsUpdateTypeName, &Make<LobbyUserUnseenChatMsgsUpdate>);
    Register(kSetIngameChatSeenMsgTypeName, &Make<SetIngameChatSeenMsg>);
    RegisterSocialMessages(*this);
}

}  // namespace Duv
