#include "midi/CMIDIInDevice.h"
#include "tests/midi/LoopbackFixture.h"

namespace {

using miditest::RecordingReceiver;
using miditest::sysEx;

class QueuedBuffers : public miditest::LoopbackFixture {
protected:
    void SetUp() override {
        in.SetReceiver(receiver);
        in.Open(0);
    }
    RecordingReceiver receiver;
    midi::CMIDIInDevice in;
};

// Only buffers the service still holds count: one it has returned and that waits for its
// release can take no further message.
TEST_F(QueuedBuffers, CountOnlyThoseTheServiceStillHolds) {
    EXPECT_EQ(in.GetQueuedSysExBuffers(), 0u);
    for (int i = 0; i < 5; ++i)
        in.AddSysExBuffer();
    EXPECT_EQ(in.GetQueuedSysExBuffers(), 5u);
    in.StartRecording();
    box->send(sysEx(8, 1));
    box->send(sysEx(9000, 2)); // two pieces
    ASSERT_TRUE(receiver.waitFor(3));
    EXPECT_TRUE(eventually([&] { return in.GetQueuedSysExBuffers() == 2u; }));
    in.AddSysExBuffer();
    EXPECT_EQ(in.GetQueuedSysExBuffers(), 3u);
    in.StopRecording();
    EXPECT_EQ(in.GetQueuedSysExBuffers(), 0u);
    EXPECT_EQ(loopback->withdrawnBuffers(), 0) << "a header was released while the service held it";
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

} // namespace
