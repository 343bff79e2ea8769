/*
 * Looks a request id up in the header's two short lists by linear search, comparing the text
 * exactly.
 */
#include "startup/net/SocketMessage.h"

#include <algorithm>

bool SocketMessage::IsAutoSendMsg(std::string_view msg) {
    return std::find(AutoSendMsgs.begin(), AutoSendMsgs.end(), msg) != AutoSendMsgs.end();
}

bool SocketMessage::IsDiamondMsg(std::string_view msg) {
    return std::find(DiamondMsgs.begin(), DiamondMsgs.end(), msg) != DiamondMsgs.end();
}
