// The device link against zerb20-sim over JACK: the program's communicator, the midi layer and
// the RtMidi backend on one side, the simulator in its own process on the other.

#include "tests/e2e/JackSimTest.h"

#include "link/CMIDICommunicator.h"
#include "link/InvalidShortReport.h"
#include "link/SysExProtocol.h"
#include "platform/midi/MidiErrors.h"
#include "tests/gui/support/UiTesting.h"
#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"
#include "settings/ImageCompare.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <QCoreApplication>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kVanishedText =
    platform::midi::errorText(platform::midi::MidiResult::PortVanished);

// The link's timing as counted, but each pause ends as soon as a message is in, so no test
// waits the 75 ms pauses out; a reply over JACK takes a few milliseconds.
struct QuickTiming : sim::FastReplyTiming {
    QuickTiming() : sim::FastReplyTiming(e2e::Scaled(100ms)) {}
};

// The link's own timing, each pause a real 75 ms, counted.
struct RealTiming : sim::ScopedReplyTiming {
    RealTiming() : sim::ScopedReplyTiming(75, 1000, [] { std::this_thread::sleep_for(75ms); }) {}
};

std::string Fault(const std::string& kind, int command, int param = -1, int times = 1) {
    std::string text = kind + ",cmd=" + std::to_string(command) + ",times=" + std::to_string(times);
    if (param >= 0)
        text += ",param=" + std::to_string(param);
    return text;
}

// A settings memory file for the simulator.
class MemoryFile {
public:
    explicit MemoryFile(const std::uint8_t* bytes, std::size_t length)
        : m_path(std::filesystem::temp_directory_path() /
                 ("zerb-e2e-memory-" + std::to_string(::getpid()) + "-" + std::to_string(s_serial++))) {
        std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes),
                                                      static_cast<std::streamsize>(length));
    }
    ~MemoryFile() { std::filesystem::remove(m_path); }
    std::string Path() const { return m_path.string(); }

private:
    static inline int s_serial = 0;
    std::filesystem::path m_path;
};

EEPROM_DATA_V2 Defaults() {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    return settings;
}

class LinkEndToEnd : public e2e::JackSimTest {
protected:
    int Read(EEBASE& settings) {
        return g_communicator.ReadMemory(settings.GetImage(), static_cast<std::uint16_t>(settings.GetImageSize()));
    }
    int Write(EEBASE& settings) {
        return g_communicator.WriteMemory(settings.GetImage(),
                                          static_cast<std::uint16_t>(settings.GetImageSize()));
    }
    // A fresh link, so that what is read comes from the box and nothing is left of before.
    bool Reopen() {
        g_communicator.Close();
        return OpenLink();
    }
    // A JACK connection takes effect some cycles after it is made, and a message sent before is
    // lost. One whole exchange of a command that the test's faults leave alone makes sure that
    // the test's own first request reaches the box.
    bool WarmUp() {
        QuickTiming quick;
        const auto until = Clock::now() + e2e::Scaled(20s);
        std::uint16_t value = 0;
        while (Clock::now() < until)
            if (g_communicator.ReadAnalog(0, value) == 1)
                return true;
        ADD_FAILURE() << "no reply from the simulator";
        return false;
    }
};

TEST_F(LinkEndToEnd, IdentifiesTheBoxInEachMode) {
    struct Case {
        std::vector<std::string> options;
        std::array<std::uint8_t, 4> versions;
    };
    const Case cases[] = {
        {{}, {0, 0, 3, 0}},
        {{"--firmware", "2.1"}, {0, 0, 2, 1}},
        {{"--firmware", "1.5"}, {0, 0, 1, 5}},
        {{"--mode", "bootloader", "--bootloader", "1.4"}, {1, 4, 3, 0}},
    };
    QuickTiming timing;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        ASSERT_TRUE(Connect(c.options));
        std::array<std::uint8_t, 4> got{0xEE, 0xEE, 0xEE, 0xEE};
        ASSERT_EQ(g_communicator.GetVersion(got[0], got[1], got[2], got[3]), 1);
        EXPECT_EQ(got, c.versions);
        g_communicator.Close();
        StopBox();
    }
}

TEST_F(LinkEndToEnd, ReadEditWriteReadsBackEqual) {
    EEPROM_DATA_V2 defaults = Defaults();
    MemoryFile memory(defaults.GetImage(), static_cast<std::size_t>(defaults.GetImageSize()));
    QuickTiming timing;
    ASSERT_TRUE(Connect({"--memory", memory.Path()}));

    EEPROM_DATA_V2 edited;
    ASSERT_EQ(Read(edited), 1);
    EXPECT_EQ(std::memcmp(edited.GetImage(), defaults.GetImage(), 254), 0) << "the box's memory as read";

    edited.SetMergeFlag(1);
    edited.SetZerbMode(3);
    edited.SetMustangChnlUpr(15);
    edited.SetMustangChnlLwr(9);
    edited.SetBridgeDisable(1);
    edited.BuildSwitchMessages();
    ASSERT_EQ(IsEqualImageV2(edited.GetImage(), defaults.GetImage()), 0) << "the edit changes nothing";
    ASSERT_EQ(Write(edited), 1);

    ASSERT_TRUE(Reopen());
    EEPROM_DATA_V2 readBack;
    ASSERT_EQ(Read(readBack), 1);
    EXPECT_EQ(std::memcmp(readBack.GetImage(), edited.GetImage(), 254), 0);
    EXPECT_EQ(IsEqualImageV2(readBack.GetImage(), edited.GetImage()), 1);
    EXPECT_EQ(readBack.GetZerbMode(), 3);
    EXPECT_EQ(readBack.GetMustangChnlUpr(), 15);

    // The last block carries 30 image bytes and two zero bytes.
    std::array<std::uint8_t, 32> last{};
    ASSERT_EQ(g_communicator.ReadMemoryBlock(224, last.data()), 1);
    EXPECT_EQ(std::memcmp(last.data(), edited.GetImage() + 224, 30), 0);
    EXPECT_EQ(last[30], 0);
    EXPECT_EQ(last[31], 0);
}

TEST_F(LinkEndToEnd, ResetStoresTheFactoryDefaults) {
    std::array<std::uint8_t, 256> scribbled;
    for (std::size_t i = 0; i < scribbled.size(); ++i)
        scribbled[i] = static_cast<std::uint8_t>(i * 37 + 11);
    MemoryFile memory(scribbled.data(), scribbled.size());
    QuickTiming timing;
    ASSERT_TRUE(Connect({"--memory", memory.Path()}));

    EEPROM_DATA_V2 settings;
    ASSERT_EQ(Read(settings), 1);
    ASSERT_EQ(std::memcmp(settings.GetImage(), scribbled.data(), 254), 0);
    settings.SetDefaults();
    ASSERT_EQ(Write(settings), 1);

    ASSERT_TRUE(Reopen());
    EEPROM_DATA_V2 readBack;
    ASSERT_EQ(Read(readBack), 1);
    EXPECT_EQ(std::memcmp(readBack.GetImage(), Defaults().GetImage(), 254), 0);
}

TEST_F(LinkEndToEnd, VersionOneBoxMovesTheShortImage) {
    QuickTiming timing;
    ASSERT_TRUE(Connect({"--firmware", "1.5"}));
    std::uint8_t bl[2], fw[2];
    ASSERT_EQ(g_communicator.GetVersion(bl[0], bl[1], fw[0], fw[1]), 1);
    ASSERT_EQ(fw[0], 1);

    EEPROM_DATA_V1 settings;
    ASSERT_EQ(settings.GetImageSize(), 242);
    settings.SetDefaults();
    settings.SetZerbMode(2);
    settings.SetMustangChnlLwr(4);
    ASSERT_EQ(Write(settings), 1);

    ASSERT_TRUE(Reopen());
    EEPROM_DATA_V1 readBack;
    ASSERT_EQ(Read(readBack), 1);
    EXPECT_EQ(std::memcmp(readBack.GetImage(), settings.GetImage(), 242), 0);
    EXPECT_EQ(IsEqualImageV1(readBack.GetImage(), settings.GetImage()), 1);
    // Eighth block: 18 image bytes, then 14 zero bytes.
    std::array<std::uint8_t, 32> last{};
    ASSERT_EQ(g_communicator.ReadMemoryBlock(224, last.data()), 1);
    EXPECT_EQ(std::memcmp(last.data(), settings.GetImage() + 224, 18), 0);
    EXPECT_TRUE(std::all_of(last.begin() + 18, last.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(LinkEndToEnd, SilentBoxFailsEveryCommandButVerifyOk) {
    sim::CountedReplyTiming counted; // a silent box would cost 3.15 s per command
    ASSERT_TRUE(Connect({"--mode", "bootloader", "--fault", "no-reply,times=-1"}));
    std::uint8_t v[4] = {7, 7, 7, 7};
    EXPECT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 0);
    EXPECT_EQ(v[0], 7) << "outputs are written only on success";
    EXPECT_EQ(counted.Pauses(), 42) << "three attempts of fourteen pauses";
    std::array<std::uint8_t, 256> row{};
    EXPECT_EQ(g_communicator.ReadFlashRow(0x1400, row.data()), 0);
    EXPECT_EQ(g_communicator.EraseFlash(1, 0x1400), 0);
    EXPECT_EQ(g_communicator.SendVerifyOK(), 1) << "no answer to VerifyOK counts as done";
}

// The first reply comes 1.2 s after its request: the first attempt has given up at 1050 ms and
// the second, which empties the buffer and listens before it sends again, takes it. Real timing
// is the point here.
TEST_F(LinkEndToEnd, ReplyLateByOnePointTwoSecondsIsTakenByTheSecondAttempt) {
    ASSERT_TRUE(Connect({"--fault", "late-reply,cmd=1,delay=1200"}));
    ASSERT_TRUE(WarmUp());
    RealTiming timing;
    const auto start = Clock::now();
    std::uint8_t v[4] = {};
    ASSERT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    const auto took = Clock::now() - start;
    EXPECT_EQ(v[2], 3);
    EXPECT_GE(timing.Pauses(), 14) << "the first attempt ran out";
    EXPECT_GE(took, 1050ms);
    if (e2e::kRealTimingHolds) {
        EXPECT_LT(timing.Pauses(), 28) << "the second attempt did not take the late reply";
        EXPECT_LT(took, 2500ms);
    }
}

TEST_F(LinkEndToEnd, CorruptedChecksumOnOneAttemptOfThreeIsRetried) {
    EEPROM_DATA_V2 defaults = Defaults();
    MemoryFile memory(defaults.GetImage(), 254);
    QuickTiming timing;
    ASSERT_TRUE(Connect({"--memory", memory.Path(), "--fault", Fault("bad-checksum", CMD_READ_MEMORY, 64),
                         "--fault", Fault("bad-checksum", CMD_WRITE_MEMORY, 128)}));
    EEPROM_DATA_V2 settings;
    ASSERT_EQ(Read(settings), 1);
    EXPECT_EQ(std::memcmp(settings.GetImage(), defaults.GetImage(), 254), 0);
    settings.SetZerbMode(1);
    EXPECT_EQ(Write(settings), 1);
    EEPROM_DATA_V2 readBack;
    ASSERT_EQ(Read(readBack), 1);
    EXPECT_EQ(std::memcmp(readBack.GetImage(), settings.GetImage(), 254), 0);
}

TEST_F(LinkEndToEnd, CorruptedChecksumOnEveryAttemptFailsTheRead) {
    EEPROM_DATA_V2 defaults = Defaults();
    MemoryFile memory(defaults.GetImage(), 254);
    QuickTiming timing;
    ASSERT_TRUE(Connect({"--memory", memory.Path(), "--fault", Fault("bad-checksum", CMD_READ_MEMORY, 64, 3)}));
    EEPROM_DATA_V2 settings;
    std::memset(settings.GetImage(), 0xAA, 254);
    EXPECT_EQ(Read(settings), 0);
    EXPECT_EQ(std::memcmp(settings.GetImage(), defaults.GetImage(), 64), 0) << "blocks before the failure";
    EXPECT_EQ(settings.GetImage()[64], 0xAA) << "nothing of the failed block";
}

// A reply that passes the frame checks but echoes the wrong thing, or is cut short, fails the
// command at once: the fault hits one reply only, so a retry would have succeeded.
TEST_F(LinkEndToEnd, WrongEchoOrShortReplyFailsAtOnce) {
    const std::vector<std::string> faults[] = {
        {"--fault", Fault("wrong-echo", CMD_READ_MEMORY, 32)},
        {"--fault", Fault("wrong-param-echo", CMD_READ_MEMORY, 32)},
        {"--fault", Fault("short-reply", CMD_READ_MEMORY, 32) + ",length=40"},
        {"--fault", Fault("short-reply", CMD_READ_MEMORY, 32) + ",length=7"},
        {"--fault", Fault("wrong-echo", CMD_WRITE_MEMORY, 0)},
    };
    RealTiming timing;
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault[1]);
        const bool write = fault[1].find(",cmd=" + std::to_string(CMD_WRITE_MEMORY)) != std::string::npos;
        ASSERT_TRUE(Connect(fault));
        ASSERT_TRUE(WarmUp());
        EEPROM_DATA_V2 settings = Defaults();
        EXPECT_EQ(write ? Write(settings) : Read(settings), 0);
        g_communicator.Close();
        StopBox();
    }
}

TEST_F(LinkEndToEnd, InvalidShortMessageIsReportedOnceAndTheCommandGoesOn) {
    EEPROM_DATA_V2 defaults = Defaults();
    MemoryFile memory(defaults.GetImage(), 254);
    ui::testing::ScriptedMessageBoxes boxes;
    QuickTiming timing;
    ASSERT_TRUE(Connect({"--memory", memory.Path(), "--fault", Fault("invalid-short", CMD_READ_MEMORY, 96)}));
    EEPROM_DATA_V2 settings;
    ASSERT_EQ(Read(settings), 1);
    EXPECT_EQ(std::memcmp(settings.GetImage(), defaults.GetImage(), 254), 0);
    const auto until = Clock::now() + e2e::Scaled(2s);
    while (boxes.texts().empty() && Clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(5ms);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{QString::fromLatin1(kInvalidShortMessageText)});
}

// The simulator's process ends when it meets the fault, taking its JACK ports with it. The
// block's first attempt waits in vain; the repeat finds the port gone and the device layer
// raises its error, which the communicator passes on. The link stays marked open until the
// user disconnects, and the disconnect neither hangs nor leaves a thread behind.
TEST_F(LinkEndToEnd, PortsRemovedDuringSettingsWrite) {
    ASSERT_TRUE(Connect({"--fault", Fault("vanish", CMD_WRITE_MEMORY, 96)}));
    RealTiming timing;
    EEPROM_DATA_V2 settings = Defaults();
    std::string error;
    try {
        Write(settings);
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_EQ(error, kVanishedText);
    EXPECT_TRUE(m_sim.WaitForExit(2s)) << "the simulator took its ports away by ending";
    EXPECT_EQ(g_communicator.m_bOpen, 1);
    const auto start = Clock::now();
    g_communicator.Close();
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_EQ(g_communicator.m_bOpen, 0);
}

} // namespace
