// Devices that are still open when the program ends close in their destructors, at static
// destruction. The MIDI service must still be there then, whatever file defines the devices:
// here they are globals of this file, built before the service's own file is initialised.

#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIOutDevice.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/MidiService.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

using platform::midi::LoopbackBackend;
using platform::midi::MidiOperation;

midi::CMIDIInDevice g_inOpenAtExit;
midi::CMIDIOutDevice g_outOpenAtExit;

constexpr int kServiceEndedFirst = 3;

// Ends a loopback backend that the service alone owns; every device opened on it must have been
// closed by then.
void EndAfterTheDevicesClosed(LoopbackBackend* backend) {
    if (backend->callCount(MidiOperation::CloseInput) == 0 ||
        backend->callCount(MidiOperation::CloseOutput) == 0) {
        std::fputs("the MIDI service ended while a device was open on it\n", stderr);
        ::_exit(kServiceEndedFirst);
    }
    delete backend;
}

TEST(ServiceLifetime, DevicesOpenAtExitCloseBeforeTheServiceEnds) {
    // A process of its own that ends through exit(), as the program does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::shared_ptr<LoopbackBackend> loopback(new LoopbackBackend, EndAfterTheDevicesClosed);
            loopback->addPortPair("ZERB-20");
            platform::midi::MidiService::setBackend(std::move(loopback));
            g_inOpenAtExit.Open(0);
            g_outOpenAtExit.Open(0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
