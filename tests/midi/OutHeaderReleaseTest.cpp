#include "midi/CMIDIOutDevice.h"
#include "tests/midi/EarlyDoneBackend.h"
#include "tests/midi/LoopbackFixture.h"

namespace {

using OutHeaderRelease = miditest::LoopbackFixture;

// A message done before SendMsg has queued its header must still have its header released
// at once, not only when a later message is done or the device closes.
TEST_F(OutHeaderRelease, AMessageDoneBeforeItsHeaderWasQueuedIsReleased) {
    platform::midi::ScopedMidiBackend early{std::make_shared<miditest::EarlyDoneBackend>(loopback)};
    const auto request = miditest::sysEx(10);
    midi::CMIDIOutDevice out;
    out.Open(0);
    out.SendMsg(request.data(), static_cast<std::uint32_t>(request.size()));
    EXPECT_EQ(box->receive(std::chrono::seconds(5)), request);
    EXPECT_TRUE(eventually([&] { return loopback->preparedBuffers() == 0; }))
        << "the header stays until the device closes";
    out.Close();
    EXPECT_EQ(loopback->withdrawnBuffers(), 0);
}

} // namespace
