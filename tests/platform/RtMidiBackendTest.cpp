/*
 * Builds the RtMidi backend on whatever MIDI system the machine has. It checks that an input id
 * far out of range answers BadDeviceId, and that every listed input and output name ends in an API
 * marker. The backend's construction and its port listing must print nothing to standard output or
 * error.
 */
#include "platform/midi/RtMidiBackend.h"

#include <gtest/gtest.h>

namespace {

using platform::midi::DeviceCaps;
using platform::midi::MidiResult;
using platform::midi::RtMidiBackend;

// No sequencer device or no JACK server must cost no error and no output; whatever ports
// exist are listed with their API marked.
TEST(RtMidiBackend, ListsWithoutPrintingAndMarksEveryName) {
    // Capture starts before the backend is built, so anything printed while it is created is
    // caught as well.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    RtMidiBackend backend;
    const std::uint32_t inputs = backend.inputCount();
    const std::uint32_t outputs = backend.outputCount();
    DeviceCaps caps;
    // An id far beyond any real port count.
    const MidiResult outOfRange = backend.inputCaps(100000, caps);
    for (std::uint32_t id = 0; id < inputs; ++id) {
        ASSERT_EQ(backend.inputCaps(id, caps), MidiResult::Ok);
        EXPECT_TRUE(caps.name.ends_with(" [ALSA]") || caps.name.ends_with(" [JACK]")) << caps.name;
    }
    for (std::uint32_t id = 0; id < outputs; ++id) {
        ASSERT_EQ(backend.outputCaps(id, caps), MidiResult::Ok);
        EXPECT_TRUE(caps.name.ends_with(" [ALSA]") || caps.name.ends_with(" [JACK]")) << caps.name;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outOfRange, MidiResult::BadDeviceId);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
}

} // namespace
