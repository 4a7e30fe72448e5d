/*
 * Drives CMIDIInDevice through a table of state transitions against the loopback backend. For each
 * row a fresh device is brought to the start state. The backend's per-operation call counts are
 * then snapshot, and a failure may be injected into one backend operation before the row's
 * operation runs. The test checks the thrown text, the new state, the call-count differences for
 * the listed operations and the prepared header count. Once the device is destroyed, it checks
 * that no header stays prepared or was withdrawn and that the box's input is closed.
 */
#include "midi/CMIDIInDevice.h"
#include "midi/MIDIExceptions.h"
#include "platform/midi/MidiErrors.h"
#include "tests/midi/LoopbackFixture.h"

#include <functional>
#include <map>
#include <optional>

namespace {

using midi::CMIDIInDevice;
using platform::midi::MidiOperation;
using platform::midi::MidiResult;
using State = CMIDIInDevice::State;

// Every injected failure returns this result, so a thrown exception must carry exactly its error
// text.
constexpr MidiResult kInjected = MidiResult::DriverError;

struct InRow {
    const char* name;
    State from;
    int buffers; // added before the operation
    // Empty means no failure is injected; otherwise that backend operation fails from just before
    // the row's operation until clearFailures.
    std::optional<MidiOperation> failing;
    std::function<void(CMIDIInDevice&)> operation;
    State to;
    bool throws;
    std::map<MidiOperation, int> calls; // backend calls the operation makes
    // Headers the loopback counts as prepared right after the operation, while the device still
    // exists; e.g. AddBufferFailsAtAdd starts with one queued buffer, prepares and unprepares the
    // new one, and so leaves 1.
    int preparedAfter;
};

void PrintTo(const InRow& row, std::ostream* os) {
    *os << row.name;
}

class InDeviceStateTable : public miditest::LoopbackFixture, public ::testing::WithParamInterface<InRow> {
protected:
    // Reaches the start state only through public calls: CLOSED is the fresh device, buffers are
    // added only once it is opened, and RECORDING also starts recording. ASSERT_EQ here returns
    // from this helper only, so the row still runs after a mismatch.
    void bringTo(CMIDIInDevice& in, State state, int buffers) {
        if (state == CMIDIInDevice::CLOSED)
            return;
        in.Open(0);
        for (int i = 0; i < buffers; ++i)
            in.AddSysExBuffer();
        if (state == CMIDIInDevice::RECORDING)
            in.StartRecording();
        ASSERT_EQ(in.GetState(), state);
    }
    // Snapshots every operation's count; the row compares after minus before, so the calls bringTo
    // made are left out.
    std::map<MidiOperation, int> countCalls() {
        std::map<MidiOperation, int> counts;
        for (int op = 0; op < platform::midi::kMidiOperationCount; ++op)
            counts[static_cast<MidiOperation>(op)] = loopback->callCount(static_cast<MidiOperation>(op));
        return counts;
    }
    miditest::RecordingReceiver receiver;
};

TEST_P(InDeviceStateTable, Row) {
    const InRow& row = GetParam();
    {
        // Scoped so the device is destroyed before the final checks, which test what its
        // destructor releases and closes.
        CMIDIInDevice in;
        in.SetReceiver(receiver);
        bringTo(in, row.from, row.buffers);
        const auto before = countCalls();
        if (row.failing)
            loopback->setFailure(*row.failing, kInjected);
        if (row.throws) {
            try {
                row.operation(in);
                FAIL() << "no exception";
            } catch (const midi::CMIDIInException& e) {
                EXPECT_EQ(std::string(e.what()), platform::midi::errorText(kInjected));
            }
        } else {
            EXPECT_NO_THROW(row.operation(in));
        }
        EXPECT_EQ(in.GetState(), row.to);
        const auto after = countCalls();
        for (const auto& [op, expected] : row.calls)
            EXPECT_EQ(after.at(op) - before.at(op), expected)
                << "calls of operation " << static_cast<int>(op);
        EXPECT_EQ(loopback->preparedBuffers(), row.preparedAfter);
        // Cleared before the device leaves scope, so the backend calls its destructor makes are
        // not failed.
        loopback->clearFailures();
    }
    EXPECT_EQ(loopback->preparedBuffers(), 0) << "a header leaked";
    EXPECT_EQ(loopback->withdrawnBuffers(), 0) << "a header was released while the service held it";
    EXPECT_FALSE(box->inputOpen());
}

auto open0 = [](CMIDIInDevice& in) { in.Open(0); };
auto close = [](CMIDIInDevice& in) { in.Close(); };
auto start = [](CMIDIInDevice& in) { in.StartRecording(); };
auto stop = [](CMIDIInDevice& in) { in.StopRecording(); };
auto addBuffer = [](CMIDIInDevice& in) { in.AddSysExBuffer(); };

using Op = MidiOperation;
constexpr State CLOSED = CMIDIInDevice::CLOSED;
constexpr State OPENED = CMIDIInDevice::OPENED;
constexpr State RECORDING = CMIDIInDevice::RECORDING;

// Test names come from the name field, so each must be unique and a valid test name. For example,
// RecordingOpenStopsAndClosesFirst expects Open on a recording device to reset, close and reopen
// the input, one call each, and to end OPENED with no header prepared.
INSTANTIATE_TEST_SUITE_P(
    Rows, InDeviceStateTable,
    ::testing::Values(
        InRow{"ClosedOpenSucceeds",
              CLOSED,
              0,
              {},
              open0,
              OPENED,
              false,
              {{Op::OpenInput, 1}, {Op::CloseInput, 0}},
              0},
        InRow{"ClosedOpenFails", CLOSED, 0, Op::OpenInput, open0, CLOSED, true, {{Op::OpenInput, 1}}, 0},
        InRow{"OpenedOpenClosesFirst",
              OPENED,
              0,
              {},
              open0,
              OPENED,
              false,
              {{Op::CloseInput, 1}, {Op::OpenInput, 1}},
              0},
        InRow{"RecordingOpenStopsAndClosesFirst",
              RECORDING,
              1,
              {},
              open0,
              OPENED,
              false,
              {{Op::ResetInput, 1}, {Op::CloseInput, 1}, {Op::OpenInput, 1}},
              0},
        InRow{"OpenedStartSucceeds", OPENED, 1, {}, start, RECORDING, false, {{Op::StartInput, 1}}, 1},
        InRow{"OpenedStartFailsKeepsQueuedHeaders",
              OPENED,
              1,
              Op::StartInput,
              start,
              OPENED,
              true,
              {{Op::StartInput, 1}},
              1},
        InRow{"RecordingStop", RECORDING, 2, {}, stop, OPENED, false, {{Op::ResetInput, 1}}, 0},
        InRow{"RecordingClose",
              RECORDING,
              1,
              {},
              close,
              CLOSED,
              false,
              {{Op::ResetInput, 1}, {Op::CloseInput, 1}},
              0},
        InRow{"OpenedCloseSucceeds", OPENED, 0, {}, close, CLOSED, false, {{Op::CloseInput, 1}}, 0},
        InRow{"OpenedCloseFails", OPENED, 0, Op::CloseInput, close, OPENED, true, {{Op::CloseInput, 1}}, 0},
        InRow{"ClosedCloseDoesNothing", CLOSED, 0, {}, close, CLOSED, false, {{Op::CloseInput, 0}}, 0},
        InRow{"ClosedStopDoesNothing", CLOSED, 0, {}, stop, CLOSED, false, {{Op::ResetInput, 0}}, 0},
        InRow{"ClosedStartDoesNothing", CLOSED, 0, {}, start, CLOSED, false, {{Op::StartInput, 0}}, 0},
        InRow{
            "RecordingStartDoesNothing", RECORDING, 1, {}, start, RECORDING, false, {{Op::StartInput, 0}}, 1},
        InRow{"OpenedStopDoesNothing", OPENED, 1, {}, stop, OPENED, false, {{Op::ResetInput, 0}}, 1},
        InRow{"AddBufferFailsAtPrepare",
              OPENED,
              0,
              Op::PrepareInput,
              addBuffer,
              OPENED,
              true,
              {{Op::AddInputBuffer, 0}},
              0},
        InRow{"AddBufferFailsAtAdd",
              OPENED,
              1,
              Op::AddInputBuffer,
              addBuffer,
              OPENED,
              true,
              {{Op::PrepareInput, 1}, {Op::UnprepareInput, 1}},
              1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
