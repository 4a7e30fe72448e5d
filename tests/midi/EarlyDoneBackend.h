/*
 * Wraps another backend and passes every call through unchanged except sendLong. sendLong returns
 * only after the buffer is done, or five seconds have passed, and then after a further 20 ms
 * pause. That puts the Done notification, and the device worker's handling of it, before the
 * sender gets its return value. Tests use this to check how a device copes with a message that
 * finishes before its send call returns. The wrapper keeps no state besides the inner backend.
 */
#pragma once

#include "platform/midi/MidiBackend.h"

#include <chrono>
#include <memory>
#include <thread>

namespace miditest {

// Another backend whose messages are done before sendLong returns: it waits for the Done
// notification and gives the device's worker a moment to take it, as a fast port on a busy
// machine does while the sender has not yet got back from the call.
class EarlyDoneBackend : public platform::midi::MidiBackend {
public:
    // Shares ownership of the inner backend, which does the real work for every call.
    explicit EarlyDoneBackend(std::shared_ptr<platform::midi::MidiBackend> inner)
        : m_inner(std::move(inner)) {}

    platform::midi::MidiResult sendLong(platform::midi::OutHandle handle,
                                        platform::midi::MidiBuffer& buffer) override {
        // Sends first, since the wait below needs the inner backend to hold the buffer.
        const platform::midi::MidiResult result = m_inner->sendLong(handle, buffer);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Spins only when the send succeeded, because a failed send has no Done to wait for. The
        // five-second bound keeps a lost notification from hanging the test.
        while (result == platform::midi::MidiResult::Ok && !buffer.isDone() &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        // Gives the device's worker time to take the Done before the sender sees the result.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Returns the inner result as is, so the device sees failures exactly as the inner backend
        // reports them.
        return result;
    }

    // The remaining overrides forward to the inner backend without change, so listing, opening,
    // buffers and input behave as they do there.
    std::uint32_t inputCount() override { return m_inner->inputCount(); }
    platform::midi::MidiResult inputCaps(platform::midi::DeviceId id,
                                         platform::midi::DeviceCaps& caps) override {
        return m_inner->inputCaps(id, caps);
    }
    std::uint32_t outputCount() override { return m_inner->outputCount(); }
    platform::midi::MidiResult outputCaps(platform::midi::DeviceId id,
                                          platform::midi::DeviceCaps& caps) override {
        return m_inner->outputCaps(id, caps);
    }
    platform::midi::MidiResult openInput(platform::midi::InHandle& handle, platform::midi::DeviceId id,
                                         platform::midi::InputCallback callback, void* instance) override {
        return m_inner->openInput(handle, id, callback, instance);
    }
    platform::midi::MidiResult closeInput(platform::midi::InHandle handle) override {
        return m_inner->closeInput(handle);
    }
    platform::midi::MidiResult prepareInput(platform::midi::InHandle handle,
                                            platform::midi::MidiBuffer& buffer) override {
        return m_inner->prepareInput(handle, buffer);
    }
    platform::midi::MidiResult unprepareInput(platform::midi::InHandle handle,
                                              platform::midi::MidiBuffer& buffer) override {
        return m_inner->unprepareInput(handle, buffer);
    }
    platform::midi::MidiResult addInputBuffer(platform::midi::InHandle handle,
                                              platform::midi::MidiBuffer& buffer) override {
        return m_inner->addInputBuffer(handle, buffer);
    }
    platform::midi::MidiResult startInput(platform::midi::InHandle handle) override {
        return m_inner->startInput(handle);
    }
    platform::midi::MidiResult resetInput(platform::midi::InHandle handle) override {
        return m_inner->resetInput(handle);
    }
    platform::midi::MidiResult openOutput(platform::midi::OutHandle& handle, platform::midi::DeviceId id,
                                          platform::midi::OutputCallback callback, void* instance) override {
        return m_inner->openOutput(handle, id, callback, instance);
    }
    platform::midi::MidiResult closeOutput(platform::midi::OutHandle handle) override {
        return m_inner->closeOutput(handle);
    }
    platform::midi::MidiResult prepareOutput(platform::midi::OutHandle handle,
                                             platform::midi::MidiBuffer& buffer) override {
        return m_inner->prepareOutput(handle, buffer);
    }
    platform::midi::MidiResult unprepareOutput(platform::midi::OutHandle handle,
                                               platform::midi::MidiBuffer& buffer) override {
        return m_inner->unprepareOutput(handle, buffer);
    }
    platform::midi::MidiResult flushOutput(platform::midi::OutHandle handle) override {
        return m_inner->flushOutput(handle);
    }

private:
    std::shared_ptr<platform::midi::MidiBackend> m_inner;
};

} // namespace miditest
