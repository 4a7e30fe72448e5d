/*
 * Drives CMIDIOutDevice through a table of state transitions against the loopback backend. Each
 * row opens a fresh device if it must start OPENED, snapshots the backend's call counts, may make
 * one operation fail, and then runs a close, an open or a send of a 10-byte SysEx. It then checks
 * the error text, the state, the listed call-count differences and whether the box received
 * exactly the request. A device that is still open is given time to release its done header. After
 * destruction the test checks that no header stayed prepared or was withdrawn.
 */
#include "midi/CMIDIOutDevice.h"
#include "midi/MIDIExceptions.h"
#include "platform/midi/MidiErrors.h"
#include "tests/midi/LoopbackFixture.h"

#include <functional>
#include <map>
#include <optional>

namespace {

using midi::CMIDIOutDevice;
using platform::midi::MidiOperation;
using platform::midi::MidiResult;
using State = CMIDIOutDevice::State;

constexpr MidiResult kInjected = MidiResult::DriverError;
// sysEx(10) gives 0xF0, eight data bytes and 0xF7; what the box receives is compared with it byte
// for byte.
const std::vector<std::uint8_t> kRequest = miditest::sysEx(10);

struct OutRow {
    const char* name;
    State from;
    std::optional<MidiOperation> failing;
    std::function<void(CMIDIOutDevice&)> operation;
    State to;
    bool throws;
    std::map<MidiOperation, int> calls;
    // Whether the box must receive kRequest after the operation; only OpenedSend sets it.
    bool boxGetsRequest;
};

void PrintTo(const OutRow& row, std::ostream* os) {
    *os << row.name;
}

class OutDeviceStateTable : public miditest::LoopbackFixture, public ::testing::WithParamInterface<OutRow> {
protected:
    std::map<MidiOperation, int> countCalls() {
        std::map<MidiOperation, int> counts;
        for (int op = 0; op < platform::midi::kMidiOperationCount; ++op)
            counts[static_cast<MidiOperation>(op)] = loopback->callCount(static_cast<MidiOperation>(op));
        return counts;
    }
};

TEST_P(OutDeviceStateTable, Row) {
    const OutRow& row = GetParam();
    {
        CMIDIOutDevice out;
        // Only Open leads to OPENED; a CLOSED row uses the fresh device as it is.
        if (row.from == CMIDIOutDevice::OPENED)
            out.Open(0);
        const auto before = countCalls();
        if (row.failing)
            loopback->setFailure(*row.failing, kInjected);
        if (row.throws) {
            try {
                row.operation(out);
                FAIL() << "no exception";
            } catch (const midi::CMIDIOutException& e) {
                EXPECT_EQ(std::string(e.what()), platform::midi::errorText(kInjected));
            }
        } else {
            EXPECT_NO_THROW(row.operation(out));
        }
        EXPECT_EQ(out.GetState(), row.to);
        const auto after = countCalls();
        for (const auto& [op, expected] : row.calls)
            EXPECT_EQ(after.at(op) - before.at(op), expected)
                << "calls of operation " << static_cast<int>(op);
        drain(); // a request sent is with the box now
        // A zero wait when nothing is expected: after drain, a request that was sent would already
        // be there, so the test need not wait five seconds to prove it is absent.
        const auto received = box->receive(std::chrono::seconds(row.boxGetsRequest ? 5 : 0));
        EXPECT_EQ(received.has_value(), row.boxGetsRequest);
        if (received) {
            EXPECT_EQ(*received, kRequest);
        }
        loopback->clearFailures();
        // While the device stays open, its worker releases a done header in its own time, so the
        // count is polled; e.g. OpenedSend prepares one header, and the count must return to 0.
        if (out.GetState() == CMIDIOutDevice::OPENED) {
            EXPECT_TRUE(eventually([&] { return loopback->preparedBuffers() == 0; }))
                << "the worker did not release the done header";
        }
    }
    EXPECT_EQ(loopback->preparedBuffers(), 0) << "a header leaked";
    EXPECT_EQ(loopback->withdrawnBuffers(), 0) << "a header was released while the service held it";
}

auto open0 = [](CMIDIOutDevice& out) { out.Open(0); };
auto close = [](CMIDIOutDevice& out) { out.Close(); };
auto send = [](CMIDIOutDevice& out) {
    out.SendMsg(kRequest.data(), static_cast<std::uint32_t>(kRequest.size()));
};

using Op = MidiOperation;
constexpr State CLOSED = CMIDIOutDevice::CLOSED;
constexpr State OPENED = CMIDIOutDevice::OPENED;

// SendFailsAtSend expects the header prepared for the send to be unprepared once and the box to
// get nothing. SendFailsAtPrepare expects no send call at all.
INSTANTIATE_TEST_SUITE_P(
    Rows, OutDeviceStateTable,
    ::testing::Values(
        OutRow{"ClosedOpenSucceeds", CLOSED, {}, open0, OPENED, false, {{Op::OpenOutput, 1}}, false},
        OutRow{"ClosedOpenFails",
               CLOSED,
               Op::OpenOutput,
               open0,
               CLOSED,
               true,
               {{Op::OpenOutput, 1}, {Op::CloseOutput, 0}},
               false},
        OutRow{"OpenedOpenClosesFirst",
               OPENED,
               {},
               open0,
               OPENED,
               false,
               {{Op::CloseOutput, 1}, {Op::OpenOutput, 1}},
               false},
        OutRow{
            "OpenedSend", OPENED, {}, send, OPENED, false, {{Op::PrepareOutput, 1}, {Op::SendLong, 1}}, true},
        OutRow{"ClosedSendDoesNothing",
               CLOSED,
               {},
               send,
               CLOSED,
               false,
               {{Op::PrepareOutput, 0}, {Op::SendLong, 0}},
               false},
        OutRow{"OpenedClose", OPENED, {}, close, CLOSED, false, {{Op::CloseOutput, 1}}, false},
        OutRow{"ClosedCloseDoesNothing",
               CLOSED,
               {},
               close,
               CLOSED,
               false,
               {{Op::CloseOutput, 0}, {Op::FlushOutput, 0}},
               false},
        OutRow{
            "SendFailsAtPrepare", OPENED, Op::PrepareOutput, send, OPENED, true, {{Op::SendLong, 0}}, false},
        OutRow{"SendFailsAtSend",
               OPENED,
               Op::SendLong,
               send,
               OPENED,
               true,
               {{Op::SendLong, 1}, {Op::UnprepareOutput, 1}},
               false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
