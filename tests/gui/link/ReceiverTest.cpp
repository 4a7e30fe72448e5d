// What the receiver keeps of what reaches the input: the box's replies only. Anything else leaves
// the receive buffer as it was, a reply already in included.

#include "link/MyReceiver.h"
#include "link/ReceiveBuffer.h"
#include "link/SysExRequests.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A reply the buffer holds before the message of each case comes.
const Bytes kEarlierReply{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x72, 0xF7};

struct ReceiverCase {
    const char* name;
    Bytes message;
    bool kept;
};

void PrintTo(const ReceiverCase& c, std::ostream* os) {
    *os << c.name;
}

Bytes OwnRequest() {
    return MakeReadMemoryRequest(64);
}

class ReceiverKeeps : public testing::TestWithParam<ReceiverCase> {};

TEST_P(ReceiverKeeps, OnlyTheBoxsReplies) {
    MyReceiver receiver;
    {
        std::lock_guard guard(g_rxBusy);
        g_rxBuffer = kEarlierReply;
    }
    const Bytes& message = GetParam().message;
    receiver.ReceiveMsg(message.data(), static_cast<std::uint32_t>(message.size()), 0);
    std::lock_guard guard(g_rxBusy);
    EXPECT_EQ(g_rxBuffer, GetParam().kept ? message : kEarlierReply);
    g_rxBuffer.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Link, ReceiverKeeps,
    testing::Values(
        ReceiverCase{
            "VersionReply",
            {0xF0, 0x6F, 0x10, 0x02, 0x12, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x7C, 0xF7},
            true},
        // Kept, so that the acceptance tests turn it down and the request goes again.
        ReceiverCase{"ReplyCutShort", {0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E}, true},
        ReceiverCase{
            "IdentityReplyOfAnotherDevice",
            {0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x41, 0x0E, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7},
            false},
        ReceiverCase{"OwnRequestThroughAThru", OwnRequest(), false},
        ReceiverCase{"AnotherModelOfTheSameMaker", {0xF0, 0x6F, 0x10, 0x03, 0x12, 0x0E, 0x72, 0xF7}, false},
        ReceiverCase{"CutSysEx", {0xF0, 0x43, 0x10, 0x4C, 0x00}, false},
        ReceiverCase{"HeaderAlone", {0xF0, 0x6F, 0x10, 0x02}, false},
        ReceiverCase{"PieceOfALongMessage", {0x12, 0x0E, 0x72, 0x01, 0x02, 0xF7}, false},
        ReceiverCase{"Empty", {}, false}),
    [](const testing::TestParamInfo<ReceiverCase>& info) { return info.param.name; });

} // namespace
