#include "link/RequestAttempts.h"
#include "link/SysExRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Hands out one scripted reply per wait; an empty one stands for silence. Keeps the order of the
// steps: L listen, S send, W wait.
struct ScriptedBox {
    std::deque<Bytes> replies;
    int sends = 0;
    int waits = 0;
    std::string steps{};

    std::size_t Exchange(const Bytes& request, std::uint8_t* reply) {
        return ExchangeRequest(
            request.data(), reply, [this] { steps += 'L'; },
            [this] {
                steps += 'S';
                ++sends;
            },
            [this](std::uint8_t* out) -> std::size_t {
                steps += 'W';
                ++waits;
                if (replies.empty())
                    return 0;
                const Bytes next = replies.front();
                replies.pop_front();
                std::copy(next.begin(), next.end(), out);
                return next.size();
            });
    }
};

const Bytes kEcho{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x72, 0xF7};
const Bytes kBadChecksum{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x71, 0xF7};

TEST(Attempts, BadRepliesAreSentThreeTimesThenGiveUp) {
    ScriptedBox box{{kBadChecksum, {}, kBadChecksum}};
    std::uint8_t reply[1056];
    EXPECT_EQ(box.Exchange(MakeVerifyOkRequest(), reply), 0u);
    EXPECT_EQ(box.sends, 3);
    EXPECT_EQ(box.waits, 3);
}

// A reply that comes at once must find the link listening: each attempt listens before it sends.
TEST(Attempts, EachAttemptListensBeforeItsRequestLeaves) {
    ScriptedBox box{{{}, kBadChecksum, kEcho}};
    std::uint8_t reply[1056];
    EXPECT_EQ(box.Exchange(MakeVerifyOkRequest(), reply), kEcho.size());
    EXPECT_EQ(box.steps, "LSWLSWLSW");
}

TEST(Attempts, AcceptedReplyEndsTheAttempts) {
    ScriptedBox box{{kBadChecksum, kEcho, kEcho}};
    std::uint8_t reply[1056];
    EXPECT_EQ(box.Exchange(MakeVerifyOkRequest(), reply), kEcho.size());
    EXPECT_EQ(box.sends, 2);
}

TEST(Attempts, AcceptedReplyWithAnotherCommandIsStillAccepted) {
    // The command echo is the caller's test; it must not cause a further attempt.
    const Bytes otherCommand{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x00, 0xF7};
    ScriptedBox box{{otherCommand}};
    std::uint8_t reply[1056];
    EXPECT_EQ(box.Exchange(MakeGetVersionRequest(), reply), 7u);
    EXPECT_EQ(box.sends, 1);
}

} // namespace
