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

using platform::midi::DeviceCaps;
using platform::midi::DeviceId;
using platform::midi::InHandle;
using platform::midi::InputCallback;
using platform::midi::LoopbackBackend;
using platform::midi::MidiBuffer;
using platform::midi::MidiOperation;
using platform::midi::MidiResult;
using platform::midi::OutHandle;
using platform::midi::OutputCallback;

midi::CMIDIInDevice g_inOpenAtExit;
midi::CMIDIOutDevice g_outOpenAtExit;

constexpr int kServiceEndedFirst = 3;

// A loopback backend that the service alone owns; when the service ends it, every device
// opened on it must have been closed already.
class ServiceEndCheck final : public platform::midi::MidiBackend {
public:
    explicit ServiceEndCheck(std::shared_ptr<LoopbackBackend> loopback) : m_loopback(std::move(loopback)) {}
    ~ServiceEndCheck() override {
        if (m_loopback->callCount(MidiOperation::CloseInput) == 0 ||
            m_loopback->callCount(MidiOperation::CloseOutput) == 0) {
            std::fputs("the MIDI service ended while a device was open on it\n", stderr);
            ::_exit(kServiceEndedFirst);
        }
    }

    std::uint32_t inputCount() override { return m_loopback->inputCount(); }
    MidiResult inputCaps(DeviceId id, DeviceCaps& caps) override { return m_loopback->inputCaps(id, caps); }
    std::uint32_t outputCount() override { return m_loopback->outputCount(); }
    MidiResult outputCaps(DeviceId id, DeviceCaps& caps) override { return m_loopback->outputCaps(id, caps); }
    MidiResult openInput(InHandle& handle, DeviceId id, InputCallback callback, void* instance) override {
        return m_loopback->openInput(handle, id, callback, instance);
    }
    MidiResult closeInput(InHandle handle) override { return m_loopback->closeInput(handle); }
    MidiResult prepareInput(InHandle handle, MidiBuffer& buffer) override {
        return m_loopback->prepareInput(handle, buffer);
    }
    MidiResult unprepareInput(InHandle handle, MidiBuffer& buffer) override {
        return m_loopback->unprepareInput(handle, buffer);
    }
    MidiResult addInputBuffer(InHandle handle, MidiBuffer& buffer) override {
        return m_loopback->addInputBuffer(handle, buffer);
    }
    MidiResult startInput(InHandle handle) override { return m_loopback->startInput(handle); }
    MidiResult resetInput(InHandle handle) override { return m_loopback->resetInput(handle); }
    MidiResult openOutput(OutHandle& handle, DeviceId id, OutputCallback callback, void* instance) override {
        return m_loopback->openOutput(handle, id, callback, instance);
    }
    MidiResult closeOutput(OutHandle handle) override { return m_loopback->closeOutput(handle); }
    MidiResult prepareOutput(OutHandle handle, MidiBuffer& buffer) override {
        return m_loopback->prepareOutput(handle, buffer);
    }
    MidiResult unprepareOutput(OutHandle handle, MidiBuffer& buffer) override {
        return m_loopback->unprepareOutput(handle, buffer);
    }
    MidiResult sendLong(OutHandle handle, MidiBuffer& buffer) override {
        return m_loopback->sendLong(handle, buffer);
    }
    MidiResult flushOutput(OutHandle handle) override { return m_loopback->flushOutput(handle); }

private:
    std::shared_ptr<LoopbackBackend> m_loopback;
};

TEST(ServiceLifetime, DevicesOpenAtExitCloseBeforeTheServiceEnds) {
    // A process of its own that ends through exit(), as the program does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto loopback = std::make_shared<LoopbackBackend>();
            loopback->addPortPair("ZERB-20");
            platform::midi::MidiService::setBackend(std::make_shared<ServiceEndCheck>(loopback));
            g_inOpenAtExit.Open(0);
            g_outOpenAtExit.Open(0);
            loopback.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
