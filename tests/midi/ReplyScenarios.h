#pragma once

#include "tests/midi/RecordingReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace miditest {

using Event = std::vector<std::uint8_t>;

// Shaped as the box's replies are; the layer under test knows nothing of their meaning.
inline const Event& boxReply() {
    static const Event reply{0xF0, 0x6F, 0x10, 0x02, 0x01, 0x03, 0x00, 0x0A, 0x0B, 0x0C, 0x0D,
                             0x0E, 0x0F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x55, 0xF7};
    return reply;
}

// Sent last in every scenario: once it has come, everything before it has been delivered.
inline const Event& endMarker() {
    static const Event marker{0x8F, 0x7F, 0x7F};
    return marker;
}
inline constexpr std::uint32_t kEndMarker = 0x7F7F8F;

// What a port hands over around one reply of the box: another device's clock merged into it, a
// driver that hands it over in pieces, a sender merged with it on a JACK input. A cut SysEx costs
// the buffer it filled, so the scenarios queue several.
struct ReplyScenario {
    std::string name;
    std::vector<Event> beforeStart; // while the input is not started
    std::vector<Event> events;      // while it records; the reply among them
    std::size_t buffers = 8;        // input buffers queued
    std::vector<std::uint32_t> realTime;
    std::size_t shortErrors = 0;
};

inline void PrintTo(const ReplyScenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

inline Event withByteAt(Event event, std::size_t at, std::uint8_t byte) {
    event.insert(event.begin() + static_cast<std::ptrdiff_t>(at), byte);
    return event;
}

// 64 KB of another device's SysEx in 1,000-byte events, the reply right after the 32nd.
inline std::vector<Event> foreignSysExAroundTheReply() {
    constexpr std::size_t kLength = 64 * 1024;
    constexpr std::size_t kEvent = 1000;
    Event foreign(kLength);
    for (std::size_t i = 0; i < kLength; ++i)
        foreign[i] = static_cast<std::uint8_t>((i * 13) & 0x7F);
    foreign.front() = 0xF0;
    foreign[1] = 0x43;
    foreign.back() = 0xF7;
    std::vector<Event> events;
    for (std::size_t at = 0; at < kLength; at += kEvent) {
        const auto first = foreign.begin() + static_cast<std::ptrdiff_t>(at);
        events.emplace_back(first, first + static_cast<std::ptrdiff_t>(std::min(kEvent, kLength - at)));
        if (events.size() == 32)
            events.push_back(boxReply());
    }
    return events;
}

inline std::vector<ReplyScenario> replyScenarios() {
    const Event& reply = boxReply();
    const Event head(reply.begin(), reply.begin() + 8);
    const Event tail(reply.begin() + 8, reply.end());
    std::vector<Event> flood(300, Event{0x40, 0x7F});
    flood.push_back(reply);
    return {
        {"ClockInsideTheReply", {}, {withByteAt(reply, 6, 0xF8)}, 8, {0xF8}, 0},
        {"ReplyInTwoEventsWithSensingBetween", {}, {head, {0xFE}, tail}, 8, {0xFE}, 0},
        {"UnfinishedSysExStartRightBeforeTheReply", {}, {{0xF0, 0x43, 0x10, 0x4C, 0x00}, reply}, 8, {}, 0},
        {"ForeignSysExInPiecesAroundTheReply", {}, foreignSysExAroundTheReply(), 8, {}, 0},
        {"FloodOfDataWithoutStatus", {}, flood, 8, {}, 300},
    };
}

inline std::string scenarioName(const ::testing::TestParamInfo<ReplyScenario>& info) {
    return info.param.name;
}

// The reply whole and once, no other whole SysEx, the real-time bytes as short messages, and
// exactly the invalid short messages that the events hold.
inline ::testing::AssertionResult sawTheReplyAlone(const std::vector<RecordingReceiver::Call>& calls,
                                                   const ReplyScenario& scenario) {
    using Call = RecordingReceiver::Call;
    std::size_t replies = 0;
    std::size_t shortErrors = 0;
    std::vector<std::uint32_t> realTime;
    for (const Call& call : calls) {
        const bool whole = call.bytes.size() >= 2 && call.bytes.front() == 0xF0 && call.bytes.back() == 0xF7;
        if (call.kind == Call::Long && call.bytes == boxReply())
            ++replies;
        else if (whole)
            return ::testing::AssertionFailure()
                   << "another whole SysEx of " << call.bytes.size() << " bytes";
        else if (call.kind == Call::ShortError)
            ++shortErrors;
        else if (call.kind == Call::Short && call.shortMsg >= 0xF8)
            realTime.push_back(call.shortMsg);
        if (call.kind == Call::LongError && call.bytes == boxReply())
            return ::testing::AssertionFailure() << "the reply came as an error";
    }
    if (replies != 1)
        return ::testing::AssertionFailure()
               << "the reply came " << replies << " times in " << calls.size() << " calls";
    if (shortErrors != scenario.shortErrors)
        return ::testing::AssertionFailure() << shortErrors << " invalid short messages";
    if (realTime != scenario.realTime)
        return ::testing::AssertionFailure() << realTime.size() << " real-time messages";
    return ::testing::AssertionSuccess();
}

} // namespace miditest
