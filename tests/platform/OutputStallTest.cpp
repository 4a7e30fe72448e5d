/*
 * Drives the output path against a backend whose one output port never finishes a send, to check
 * that a stalled port is given up. Gate blocks every StuckWire::send until TearDown opens it, and
 * counts live wires so the fixture can wait for the abandoned send to let go of its wire.
 * StuckBackend lists a single output named "stuck" and hands out such wires, while connecting an
 * input reports PortVanished. The fixture sets a 50 ms stall limit. The tests then expect a flush
 * to report PortVanished, later sends to fail the same way, and a device Close to return quickly
 * with no buffer left prepared.
 */
#include "midi/CMIDIOutDevice.h"
#include "platform/midi/MidiService.h"
#include "platform/midi/PortBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using platform::midi::MidiBuffer;
using platform::midi::MidiResult;

// Holds every send until opened, as RtMidi's JACK output does on a server that died.
class Gate {
public:
    // The predicate form also returns at once when open() came before the wait, and it ignores
    // spurious wakeups.
    void wait() {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [&] { return m_open; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }
    // Wires made on the gate and not yet destroyed.
    void wireMade() {
        std::lock_guard lock(m_mutex);
        ++m_wires;
    }
    void wireGone() {
        std::lock_guard lock(m_mutex);
        --m_wires;
        // Notifies the same condition variable that open() uses, so a thread in waitForNoWire
        // wakes on each change of the count.
        m_opened.notify_all();
    }
    bool waitForNoWire(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        // True once the count reaches zero. False if wires still exist when limit runs out.
        return m_opened.wait_for(lock, limit, [&] { return m_wires == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    int m_wires = 0;
};

class StuckWire : public platform::midi::OutputWire {
public:
    // Counted from construction to destruction, so the gate knows while any wire is still held by
    // anyone.
    explicit StuckWire(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) { m_gate->wireMade(); }
    ~StuckWire() override { m_gate->wireGone(); }
    MidiResult health() override { return MidiResult::Ok; }
    // health keeps answering Ok, so only the blocking of send shows the stall.
    MidiResult send(const std::uint8_t*, std::size_t) override {
        m_gate->wait();
        return MidiResult::Ok;
    }

private:
    std::shared_ptr<Gate> m_gate;
};

class StuckBackend : public platform::midi::PortBackend {
public:
    explicit StuckBackend(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
    ~StuckBackend() override { closeAll(); }

protected:
    std::vector<std::string> inputNames() override { return {}; }
    std::vector<std::string> outputNames() override { return {"stuck"}; }
    MidiResult connectInput(const std::string&, platform::midi::WireSink&,
                            std::unique_ptr<platform::midi::InputWire>&) override {
        // inputNames is empty, so no input can be found and connecting one reports it gone.
        return MidiResult::PortVanished;
    }
    MidiResult connectOutput(const std::string&, std::shared_ptr<platform::midi::OutputWire>& wire) override {
        // Each connection gets a new wire that shares the fixture's gate.
        wire = std::make_shared<StuckWire>(m_gate);
        return MidiResult::Ok;
    }

private:
    std::shared_ptr<Gate> m_gate;
};

class OutputStall : public ::testing::Test {
protected:
    // Short, so a flush stuck behind the blocked send gives up quickly.
    void SetUp() override { backend->setStallLimit(50ms); }
    // The abandoned thread lets go of its port, and so of the wire, once the wire returns.
    void TearDown() override {
        gate->open();
        EXPECT_TRUE(gate->waitForNoWire(10s)) << "the port given up on never ended";
    }
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::shared_ptr<StuckBackend> backend = std::make_shared<StuckBackend>(gate);
    // A complete three-byte SysEx message: start byte, one data byte, end byte.
    std::vector<std::uint8_t> bytes{0xF0, 0x01, 0xF7};
};

// Ignores every completion event; the tests check return values and buffer state directly.
void ignoreDone(platform::midi::OutHandle, platform::midi::OutputEvent, void*, std::uintptr_t,
                std::uintptr_t) {}

TEST_F(OutputStall, PortThatNeverTakesItsBytesIsGivenUpAsVanished) {
    platform::midi::OutHandle handle{};
    ASSERT_EQ(backend->openOutput(handle, 0, ignoreDone, nullptr), MidiResult::Ok);
    MidiBuffer buffer;
    buffer.data = bytes.data();
    buffer.length = static_cast<std::uint32_t>(bytes.size());
    ASSERT_EQ(backend->prepareOutput(handle, buffer), MidiResult::Ok);
    // Handing the buffer on answers Ok. The stall only shows at the flush, which waits past the 50
    // ms limit and then reports the port vanished.
    ASSERT_EQ(backend->sendLong(handle, buffer), MidiResult::Ok);
    EXPECT_EQ(backend->flushOutput(handle), MidiResult::PortVanished);
    // The buffer given up on still counts as done, which lets it be unprepared below.
    EXPECT_TRUE(buffer.isDone());
    MidiBuffer next;
    next.data = bytes.data();
    next.length = 3;
    ASSERT_EQ(backend->prepareOutput(handle, next), MidiResult::Ok);
    // Once the port is given up, a later send fails at once. Unpreparing both buffers and closing
    // still succeed.
    EXPECT_EQ(backend->sendLong(handle, next), MidiResult::PortVanished);
    EXPECT_EQ(backend->unprepareOutput(handle, buffer), MidiResult::Ok);
    EXPECT_EQ(backend->unprepareOutput(handle, next), MidiResult::Ok);
    EXPECT_EQ(backend->closeOutput(handle), MidiResult::Ok);
}

TEST_F(OutputStall, DeviceCloseDoesNotHangOnAStalledPort) {
    platform::midi::ScopedMidiBackend use(backend);
    midi::CMIDIOutDevice out;
    out.Open(0);
    out.SendMsg(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const auto start = std::chrono::steady_clock::now();
    // The send blocks until TearDown opens the gate, so Close must not wait for it. The test
    // allows two seconds, then expects the device closed and no buffer still prepared.
    out.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(out.GetState(), midi::CMIDIOutDevice::CLOSED);
    EXPECT_EQ(backend->preparedBuffers(), 0);
}

} // namespace
