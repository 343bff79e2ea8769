/*
 * Checks the two id classifiers of SocketMessage and three of its message constants. An id may
 * belong to one group, to both or to neither, and case counts: "700A" is sent automatically,
 * "700a" is not.
 */
#include <gtest/gtest.h>

#include "startup/net/SocketMessage.h"

TEST(SocketMessage, AutomaticAndDiamondIdsMatchExactly) {
    struct Case {
        const char* id;
        bool automatic, diamond;
    } cases[] = {
        {"9998", true, false}, {"700A", true, false}, {"700a", false, false}, {"7048", true, false},
        {"7022", false, true}, {"7052", true, true},  {"7000", false, false}, {"", false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SocketMessage::IsAutoSendMsg(c.id), c.automatic);
        EXPECT_EQ(SocketMessage::IsDiamondMsg(c.id), c.diamond);
    }
    EXPECT_STREQ(SocketMessage::Net_RecallDispatch, "703A");
    EXPECT_STREQ(SocketMessage::Net_updateTempIncome, "aaaa");
    EXPECT_STREQ(SocketMessage::Net_LoginSdkDone, "sdklogin");
}
