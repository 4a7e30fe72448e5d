// The communicator against zerb20-sim in another process, over JACK ports and RtMidi: the path
// a box on a cable takes, across two processes.

#include "link/CMIDICommunicator.h"
#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIOutDevice.h"
#include "platform/midi/MidiService.h"
#include "platform/midi/RtMidiBackend.h"
#include "platform/midi/RtMidiCatalog.h"
#include "tests/sim/ReplyTimingOverride.h"
#include "tests/midi/jack/JackDeviceLookup.h"
#include "tests/support/PipedChild.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <thread>

namespace {

class SimOverJack : public testing::Test {
protected:
    // Skipping must happen in SetUp: a skip inside a helper returns only from the helper.
    void SetUp() override {
        if (!platform::midi::RtMidiCatalog::jackServerRunning())
            GTEST_SKIP() << "No JACK server is reachable (scripts/test starts one and exports "
                            "JACK_DEFAULT_SERVER); the simulator over JACK is skipped.";
    }
    void Start(std::vector<std::string> args) {
        args.insert(args.end(), {"--stdin", "--name", m_name});
        m_sim.emplace(ZERB20_SIM, args);
        ASSERT_TRUE(m_sim->WaitReady()) << "zerb20-sim did not start";
        const auto in = miditest::FindDeviceNow(miditest::DeviceSide::Input, m_name + "-out:out [JACK]");
        const auto out = miditest::FindDeviceNow(miditest::DeviceSide::Output, m_name + ":in [JACK]");
        ASSERT_TRUE(in && out) << "the simulator's ports are not listed";
        // A JACK connection carries messages only some cycles after it is made, and a port that
        // was just registered may not take a connection at once.
        std::uint8_t v[4] = {};
        bool answered = false;
        for (int i = 0; i < 20 && !answered; ++i) {
            try {
                g_communicator.Open(*in, *out);
                answered = g_communicator.GetVersion(v[0], v[1], v[2], v[3]) == 1;
            } catch (const std::exception&) {
                g_communicator.Close();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        ASSERT_TRUE(answered) << "the simulator never answered over JACK";
        m_versions = {v[0], v[1], v[2], v[3]};
    }
    void TearDown() override { g_communicator.Close(); }

    platform::midi::ScopedMidiBackend m_use{std::make_shared<platform::midi::RtMidiBackend>()};
    // A pause as long as the real one, ended early when a reply is there.
    sim::ScopedReplyTiming m_timing{75, 1000, [] { sim::WaitForMessage(std::chrono::milliseconds(75)); }};
    std::string m_name = "zerb20-sim-test-" + std::to_string(::getpid());
    std::optional<testsupport::PipedChild> m_sim;
    std::array<std::uint8_t, 4> m_versions{};
};

TEST_F(SimOverJack, FirmwareBoxAnswersVersionsAndSettingsMemory) {
    const std::string memoryFile = testing::TempDir() + "/zerb20-sim-memory.bin";
    std::array<char, 256> memory{};
    std::iota(memory.begin(), memory.end(), char{0});
    std::ofstream(memoryFile, std::ios::binary).write(memory.data(), memory.size());
    Start({"--firmware", "2.1", "--memory", memoryFile, "--analog", "2=0x1234"});
    EXPECT_EQ(m_versions, (std::array<std::uint8_t, 4>{0, 0, 2, 1}));

    std::array<std::uint8_t, 254> image{};
    ASSERT_EQ(g_communicator.ReadMemory(image.data(), image.size()), 1);
    for (std::size_t i = 0; i < image.size(); ++i)
        ASSERT_EQ(image[i], i) << i;

    image.fill(0x5A);
    ASSERT_EQ(g_communicator.WriteMemory(image.data(), image.size()), 1);
    std::array<std::uint8_t, 32> block{};
    ASSERT_EQ(g_communicator.ReadMemoryBlock(224, block.data()), 1);
    EXPECT_EQ(block[29], 0x5A);
    EXPECT_EQ(block[30], 0x00); // the padding of the last written block

    std::uint16_t value = 0;
    ASSERT_EQ(g_communicator.ReadAnalog(2, value), 1);
    EXPECT_EQ(value, 0x1234);
    std::remove(memoryFile.c_str());
}

TEST_F(SimOverJack, BootloaderProgramsAFlashRowWithWireTime) {
    Start({"--mode", "bootloader", "--bootloader", "1.4", "--wire"});
    EXPECT_EQ(m_versions, (std::array<std::uint8_t, 4>{1, 4, 3, 0}));
    std::array<std::uint8_t, 256> row{};
    std::iota(row.begin(), row.end(), std::uint8_t{0x10});
    ASSERT_EQ(g_communicator.EraseFlash(1, 0x1400), 1);
    ASSERT_EQ(g_communicator.WriteFlashRow(0x1400, row.data()), 1);
    std::array<std::uint8_t, 256> read{};
    ASSERT_EQ(g_communicator.ReadFlashRow(0x1400, read.data()), 1);
    for (std::size_t p = 0; p < row.size(); ++p)
        EXPECT_EQ(read[p], p % 4 == 3 ? 0 : row[p]) << p;
    EXPECT_EQ(g_communicator.SendVerifyOK(), 1);
}

TEST_F(SimOverJack, SpoiledRepliesAreRetriedAcrossProcesses) {
    // Every analog reply names the wrong command: on a loaded machine a reply may come after the
    // link's one-second limit, and a retry must then meet the same fault, not a good reply.
    Start({"--fault", "bad-checksum,cmd=0x0D,times=1", "--fault", "wrong-echo,cmd=0x0C,times=-1"});
    std::array<std::uint8_t, 32> block{};
    EXPECT_EQ(g_communicator.ReadMemoryBlock(0, block.data()), 1);
    std::uint16_t value = 0xFFFF;
    EXPECT_EQ(g_communicator.ReadAnalog(0, value), 0);
    EXPECT_EQ(value, 0xFFFF);
}

} // namespace
