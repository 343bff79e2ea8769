// The reward request held for sending again: a reward earned by an advertisement must not be
// lost when the connection drops before the server has answered its request.
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "hud/ServiceUpManage.h"
#include "startup/net/SocketManager.h"
#include "world/MapData.h"

namespace {

// The connection requests go out on now; 0 when there is none.
uint64_t CurrentConnection(const SocketManager& socket) { return socket.client ? socket.client->ConnectionId() : 0; }

}  // namespace

void ServiceUpManage::SetResendSendSaveData(const std::string& type, const std::string& parameter,
                                            const std::string& areaId) {
    resendSendSave.sendType = type;
    resendSendSave.sendParameter = parameter;
    resendSendSave.sendAreaId = areaId;
    // The page has just sent it: it is out on this connection.
    SocketManager* socket = SocketManager::instance.Get();
    sentOnConnection_ = socket ? CurrentConnection(*socket) : 0;
}

void ServiceUpManage::ResendLastRequest() {
    const ResendSendSave& held = resendSendSave;
    if (held.sendType.empty()) return;
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Warning("ServiceUpManage: no server connection to send " + held.sendType + " again");
        return;
    }
    // Once per connection: a second "Msg_Reconnect" for the same connection would have the
    // server pay the reward twice.
    const uint64_t connection = CurrentConnection(*socket);
    if (connection != 0 && connection == sentOnConnection_) {
        engine::Log::Info("ServiceUpManage: " + held.sendType + " has gone out on this connection already");
        return;
    }
    sentOnConnection_ = connection;
    const bool activity = curMapData && curMapData->IsActivityScene;
    const std::string activityId = curMapData ? std::to_string(curMapData->ActivityID) : "0";
    std::vector<std::string> request;
    if (activity && held.sendType == "7068")
        request = {held.sendType, activityId, held.sendParameter, held.sendAreaId};
    else if (activity && held.sendType == "7069")
        request = {held.sendType, activityId, held.sendParameter};
    else if (activity)
        request = {held.sendType, held.sendParameter, activityId};
    else if (held.sendType == "7051")
        request = {held.sendType, held.sendParameter, held.sendAreaId};
    else
        request = {held.sendType, held.sendParameter};
    engine::Log::Info("ServiceUpManage: " + held.sendType + " is sent again after the reconnection");
    socket->SendMsg(std::move(request));
}
