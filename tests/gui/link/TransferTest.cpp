/*
 * Runs the link's block transfers of the box's memory against a loopback box and checks the
 * requests sent, the data moved and what the user sees meanwhile. SetUp fills the box's 256 bytes
 * so that each byte holds its own address, which lets a read byte equal to its index prove it came
 * from the right place. At each pause of a reply wait, the timing callback counts whether the main
 * window was disabled and a progress window shown, keeps the progress texts and lets the box
 * settle. Requests and BlockOf take the box's received requests apart: a block's address unpacks
 * from offset 6 and its 32 data bytes from offset 8 on, two request bytes each.
 */
#include "link/CMIDICommunicator.h"
#include "link/CProgressDlg.h"
#include "link/NibblePacking.h"
#include "link/SysExProtocol.h"
#include "midi/MIDIExceptions.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <vector>

namespace {

using sim::Fault;

// Returned by reference from a function-local static, so one template serves the main window of
// every test.
const ui::DialogTemplate& MainTemplate() {
    static const ui::DialogTemplate t{.id = 1, .caption = "Main", .cx = 200, .cy = 100, .controls = {}};
    return t;
}

// A main window for the transfers' progress window to disable, and a record of what the user
// would have seen at each pause of the reply waits.
class Transfer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_main.Create());
        m_main.ShowWindow(true);
        ui::setMainWindow(&m_main);
        std::vector<std::uint8_t> memory(256);
        // Byte i of the box's memory holds i (0 to 255), so a read can be checked byte by byte and
        // a write's padding shows where it overwrites this pattern.
        std::iota(memory.begin(), memory.end(), std::uint8_t{0});
        box.Box().SetMemory(memory);
        box.OpenCommunicator();
    }
    // The main window is unset again before m_main goes away with the fixture.
    void TearDown() override { ui::setMainWindow(nullptr); }

    bool MainEnabled() const { return m_main.widget()->isEnabled(); }
    // Only a visible top-level window titled "Please wait" counts, so a hidden progress window
    // left behind does not.
    bool ProgressShown() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Please wait")
                return true;
        return false;
    }
    // The texts the shown progress window holds, its status line among them.
    void RecordProgressTexts() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Please wait")
                for (const QLabel* label : w->findChildren<QLabel*>())
                    progressTexts.insert(label->text());
    }

    // Write requests the box received, in order.
    std::vector<std::vector<std::uint8_t>> Requests(std::uint8_t command) {
        // Drain runs first, as in TimesEachRequestCame, so the list is complete before it is
        // filtered on the command byte at SYSEX_CMD_POS.
        box.Drain();
        std::vector<std::vector<std::uint8_t>> found;
        for (const auto& r : box.Box().Requests())
            if (r[SYSEX_CMD_POS] == command)
                found.push_back(r);
        return found;
    }

    ui::Dialog m_main{MainTemplate()};
    sim::LoopbackBox box;
    int pausesWhileDisabled = 0;
    int pausesWhileEnabled = 0;
    int pausesWithProgress = 0;
    std::set<QString> progressTexts;
    // Each pause counts once in either pausesWhileEnabled or pausesWhileDisabled, and also in
    // pausesWithProgress when the progress window shows. Equal disabled and progress counts with
    // no enabled one therefore mean the owner was disabled and the progress window shown at every
    // pause.
    sim::ScopedReplyTiming timing{75, 1000, [this] {
                                      (MainEnabled() ? pausesWhileEnabled : pausesWhileDisabled)++;
                                      pausesWithProgress += ProgressShown() ? 1 : 0;
                                      RecordProgressTexts();
                                      box.Settle();
                                  }};
};

// 242 bytes take 8 blocks of 32, addressed 0, 32, … 224: 7 full blocks cover 224 bytes and the
// eighth carries the last 18.
TEST_F(Transfer, ReadsA242ByteImageInEightBlocks) {
    std::vector<std::uint8_t> image(242, 0xEE);
    ASSERT_EQ(g_communicator.ReadMemory(image.data(), static_cast<std::uint16_t>(image.size())), 1);
    for (std::size_t i = 0; i < image.size(); ++i)
        ASSERT_EQ(image[i], i) << i;
    const auto reads = Requests(CMD_READ_MEMORY);
    ASSERT_EQ(reads.size(), 8u);
    for (std::size_t b = 0; b < reads.size(); ++b)
        EXPECT_EQ(UnpackByte(reads[b].data() + 6), 32 * b);
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(pausesWhileEnabled, 0);
    EXPECT_EQ(pausesWhileDisabled, pausesWithProgress);
    // progressTexts is a set, so the count is 1 however many pauses saw the text, and 0 if the
    // text never showed during a pause.
    EXPECT_EQ(progressTexts.count("Reading from ZERB-20 Memory..."), 1u);
}

// 254 bytes also take 8 blocks: 7 × 32 = 224, and the eighth carries the remaining 30, ending with
// image[253].
TEST_F(Transfer, ReadsA254ByteImage) {
    std::vector<std::uint8_t> image(254, 0xEE);
    ASSERT_EQ(g_communicator.ReadMemory(image.data(), static_cast<std::uint16_t>(image.size())), 1);
    EXPECT_EQ(image[253], 253);
    EXPECT_EQ(Requests(CMD_READ_MEMORY).size(), 8u);
}

TEST_F(Transfer, FailedFourthBlockLeavesNinetySixBytesAndEnablesTheOwner) {
    // The fault targets the block at address 96, the fourth of the read, since three 32-byte
    // blocks come before it.
    box.Box().AddFault({.fault = Fault::NoReply, .command = CMD_READ_MEMORY, .param = 96, .times = -1});
    std::vector<std::uint8_t> image(242, 0xEE);
    EXPECT_EQ(g_communicator.ReadMemory(image.data(), static_cast<std::uint16_t>(image.size())), 0);
    // The three answered blocks fill bytes 0 to 95, and everything from 96 on keeps the 0xEE fill,
    // so the failed block puts nothing into the caller's buffer.
    for (std::size_t i = 0; i < 96; ++i)
        ASSERT_EQ(image[i], i) << i;
    for (std::size_t i = 96; i < image.size(); ++i)
        ASSERT_EQ(image[i], 0xEE) << i;
    // Three answered requests plus three tries of the silent fourth block; no block after it is
    // requested.
    EXPECT_EQ(Requests(CMD_READ_MEMORY).size(), 3u + 3u);
    // The failing waits still pause at least 42 times, all of them with the owner disabled.
    EXPECT_GE(pausesWhileDisabled, 42);
    EXPECT_EQ(pausesWhileEnabled, 0);
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(ProgressShown());
}

// Each of the 32 data bytes is spread over two request bytes from offset 8 on, just as the block's
// address is read from offset 6.
std::vector<std::uint8_t> BlockOf(const std::vector<std::uint8_t>& request) {
    std::vector<std::uint8_t> block(32);
    for (std::size_t i = 0; i < 32; ++i)
        block[i] = UnpackByte(request.data() + 8 + 2 * i);
    return block;
}

// 254 = 7 × 32 + 30, so the eighth block, at address 224, carries 30 image bytes and 2 zeros of
// padding.
TEST_F(Transfer, WritesA254ByteImageWithTwoPaddingZeros) {
    std::vector<std::uint8_t> image(254, 0xA5);
    ASSERT_EQ(g_communicator.WriteMemory(image.data(), static_cast<std::uint16_t>(image.size())), 1);
    const auto writes = Requests(CMD_WRITE_MEMORY);
    ASSERT_EQ(writes.size(), 8u);
    EXPECT_EQ(UnpackByte(writes[7].data() + 6), 224);
    const auto last = BlockOf(writes[7]);
    EXPECT_EQ(std::count(last.begin(), last.begin() + 30, 0xA5), 30);
    EXPECT_EQ(last[30], 0);
    EXPECT_EQ(last[31], 0);
    // The padding reaches the box: byte 254 held 254 after SetUp and now holds 0, while byte 253
    // holds the image's last byte.
    EXPECT_EQ(box.Box().Memory()[253], 0xA5);
    EXPECT_EQ(box.Box().Memory()[254], 0);
    EXPECT_TRUE(MainEnabled());
    EXPECT_EQ(progressTexts.count("Writing to ZERB-20 Memory..."), 1u);
}

// The image holds 1 to 242, so the first byte of block b is 32 × b + 1. The last block, at 224,
// carries 18 bytes ending with 242 at index 17, followed by 14 zeros.
TEST_F(Transfer, WritesA242ByteImageWithFourteenPaddingZeros) {
    std::vector<std::uint8_t> image(242);
    std::iota(image.begin(), image.end(), std::uint8_t{1});
    ASSERT_EQ(g_communicator.WriteMemory(image.data(), static_cast<std::uint16_t>(image.size())), 1);
    const auto writes = Requests(CMD_WRITE_MEMORY);
    ASSERT_EQ(writes.size(), 8u);
    for (std::size_t b = 0; b < 7; ++b) {
        EXPECT_EQ(UnpackByte(writes[b].data() + 6), 32 * b);
        EXPECT_EQ(BlockOf(writes[b])[0], 32 * b + 1);
    }
    const auto last = BlockOf(writes[7]);
    EXPECT_EQ(last[17], 242);
    EXPECT_EQ(std::count(last.begin() + 18, last.end(), 0), 14);
}

// A write shorter than a block still sends one whole 32-byte block: the 20 bytes, then 12 zeros.
TEST_F(Transfer, WritesTwentyBytesAsOneBlock) {
    std::vector<std::uint8_t> image(20, 0x11);
    ASSERT_EQ(g_communicator.WriteMemory(image.data(), 20), 1);
    const auto writes = Requests(CMD_WRITE_MEMORY);
    ASSERT_EQ(writes.size(), 1u);
    const auto block = BlockOf(writes[0]);
    EXPECT_EQ(std::count(block.begin(), block.begin() + 20, 0x11), 20);
    EXPECT_EQ(std::count(block.begin() + 20, block.end(), 0), 12);
}

TEST_F(Transfer, WritingNothingSendsNothing) {
    // A zero length sends no request and still reports success, here with a null buffer.
    EXPECT_EQ(g_communicator.WriteMemory(nullptr, 0), 1);
    EXPECT_TRUE(Requests(CMD_WRITE_MEMORY).empty());
    EXPECT_TRUE(MainEnabled());
}

TEST_F(Transfer, FailedWriteStopsAtItsBlockAndEnablesTheOwner) {
    // The box echoes a wrong command for the third block, at address 64. The write stops there
    // after three requests, without trying that block again, and byte 63, the end of the second
    // block, keeps its new value.
    box.Box().AddFault({.fault = Fault::WrongCommandEcho, .command = CMD_WRITE_MEMORY, .param = 64});
    std::vector<std::uint8_t> image(254, 0x77);
    EXPECT_EQ(g_communicator.WriteMemory(image.data(), static_cast<std::uint16_t>(image.size())), 0);
    EXPECT_EQ(Requests(CMD_WRITE_MEMORY).size(), 3u);
    EXPECT_EQ(box.Box().Memory()[63], 0x77);
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(ProgressShown());
}

} // namespace

namespace {

TEST_F(Transfer, DeviceErrorLeavesTheTransferWithTheOwnerEnabled) {
    // The long send fails with a driver error, so the write leaves by the output exception. The
    // owner must still be enabled and the progress window gone afterwards.
    box.Backend().setFailure(platform::midi::MidiOperation::SendLong, platform::midi::MidiResult::DriverError,
                             1);
    std::vector<std::uint8_t> image(254, 0xEE);
    EXPECT_THROW(g_communicator.WriteMemory(image.data(), static_cast<std::uint16_t>(image.size())),
                 midi::CMIDIOutException);
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(ProgressShown());
    // Next, queuing an input buffer fails for lack of memory, which the read reports as the input
    // exception, with the same checks on the windows.
    box.Backend().setFailure(platform::midi::MidiOperation::AddInputBuffer,
                             platform::midi::MidiResult::NoMemory, 1);
    EXPECT_THROW(g_communicator.ReadMemory(image.data(), static_cast<std::uint16_t>(image.size())),
                 midi::CMIDIInException);
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(ProgressShown());
}

} // namespace

namespace {

// How far a write got, as the box confirmed it block by block: told also when it failed, so that
// the user learns the box may hold a mix of old and new settings.
enum class WriteFault {
    // Each case names the fault set up before a 254-byte write, whose 8 blocks are addressed 0,
    // 32, … 224.
    None,
    SilentFourthBlock,
    FirstBlockRefused,
    LastBlockRefused,
    SendFailsAtFourth,
    InputFailsAtFourth
};

struct ConfirmedCase {
    const char* name;
    WriteFault fault;
    int result; // WriteMemory's answer; -1: the device layer's exception left it
    // The count WriteMemory reports through its third argument.
    int confirmed;
};

void PrintTo(const ConfirmedCase& c, std::ostream* out) {
    *out << c.name;
}

// With 8 blocks, a fourth block that fails leaves 3 confirmed, a refused first block leaves 0 and
// a refused last block at 224 leaves 7. The two device failures leave 3 as well, with -1 in place
// of a result.
const ConfirmedCase kConfirmedCases[] = {
    {"AllWritten", WriteFault::None, 1, 8},
    {"SilentFourthBlock", WriteFault::SilentFourthBlock, 0, 3},
    {"FirstBlockRefused", WriteFault::FirstBlockRefused, 0, 0},
    {"LastBlockRefused", WriteFault::LastBlockRefused, 0, 7},
    {"SendFailsAtFourth", WriteFault::SendFailsAtFourth, -1, 3},
    {"InputFailsAtFourth", WriteFault::InputFailsAtFourth, -1, 3},
};

class ConfirmedBlocks : public Transfer, public testing::WithParamInterface<ConfirmedCase> {
protected:
    // The device layer fails the fourth call of the operation from now on.
    void FailFourthCall(platform::midi::MidiOperation operation, platform::midi::MidiResult error) {
        // The hook counts each call of the operation in m_calls and, on the fourth, arms a failure
        // of one call.
        box.Backend().setHook(operation, [this, operation, error] {
            if (++m_calls == 4)
                box.Backend().setFailure(operation, error, 1);
        });
    }
    // The device layer cannot queue an input buffer for the fourth block's reply: the first one
    // after three replies were taken (each stops recording, which resets the input).
    void FailInputOfFourthBlock() {
        using platform::midi::MidiOperation;
        box.Backend().setHook(MidiOperation::AddInputBuffer, [this] {
            // Three ResetInput calls mean three replies were taken. The m_calls check then arms
            // the failure for only the first buffer queued after that, not for later ones.
            if (box.Backend().callCount(MidiOperation::ResetInput) == 3 && ++m_calls == 1)
                box.Backend().setFailure(MidiOperation::AddInputBuffer, platform::midi::MidiResult::NoMemory,
                                         1);
        });
    }
    int m_calls = 0;
};

TEST_P(ConfirmedBlocks, CountsTheBlocksTheBoxConfirmed) {
    using platform::midi::MidiOperation;
    using platform::midi::MidiResult;
    const ConfirmedCase& c = GetParam();
    switch (c.fault) {
    case WriteFault::None:
        break;
    case WriteFault::SilentFourthBlock:
        // The fourth block, at 96, goes unanswered three times.
        box.Box().AddFault({.fault = Fault::NoReply, .command = CMD_WRITE_MEMORY, .param = 96, .times = 3});
        break;
    case WriteFault::FirstBlockRefused:
        box.Box().AddFault({.fault = Fault::WrongCommandEcho, .command = CMD_WRITE_MEMORY, .param = 0});
        break;
    case WriteFault::LastBlockRefused:
        box.Box().AddFault({.fault = Fault::WrongCommandEcho, .command = CMD_WRITE_MEMORY, .param = 224});
        break;
    case WriteFault::SendFailsAtFourth:
        FailFourthCall(MidiOperation::SendLong, MidiResult::DriverError);
        break;
    case WriteFault::InputFailsAtFourth:
        FailInputOfFourthBlock();
        break;
    }
    std::vector<std::uint8_t> image(254, 0x42);
    // -7 is no valid count, so a WriteMemory that leaves confirmed unset fails the check.
    int confirmed = -7;
    int result = -1;
    try {
        result =
            g_communicator.WriteMemory(image.data(), static_cast<std::uint16_t>(image.size()), &confirmed);
    } catch (const std::exception&) {
        result = -1;
    }
    // Both hooks are removed right after the write, so their counting reaches no later call of the
    // device layer.
    box.Backend().setHook(MidiOperation::SendLong, nullptr);
    box.Backend().setHook(MidiOperation::AddInputBuffer, nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(confirmed, c.confirmed);
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(ProgressShown());
}

// Each instance is named after its case, so a failing one shows as, for example,
// Faults/ConfirmedBlocks.CountsTheBlocksTheBoxConfirmed/LastBlockRefused.
INSTANTIATE_TEST_SUITE_P(Faults, ConfirmedBlocks, testing::ValuesIn(kConfirmedCases),
                         [](const testing::TestParamInfo<ConfirmedCase>& info) { return info.param.name; });

} // namespace
