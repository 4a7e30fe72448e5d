/*
 * Loads HexText through CHexFile, as the program would, and checks the image it yields byte by
 * byte against the file's layout.
 */
#include "tests/sim/SimFirmwareFile.h"

#include "firmware/CHexFile.h"
#include "firmware/CPicDevice.h"
#include "tests/firmware/RecordingPrompt.h"
#include "tests/firmware/TempFile.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// The file that the README's try-out updates the simulator with must be one the program takes.
TEST(SimFirmwareFile, LoadsAsAnImageAboveTheBootloaderThatDiffersFromErasedFlash) {
    const TempFile file(SimFirmwareFile::HexText(), "ZERB-20_V3.00_sim.hex");
    CPicDevice device;
    device.Init24FJ64GB002();
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(file.Path(), device));
    // The load must pass without any prompt message.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{});

    const std::size_t end = SimFirmwareFile::kFirstByte + SimFirmwareFile::kBytes;
    // The image must end exactly at the file's last byte and fit in the device's code size.
    ASSERT_EQ(hex.m_Code.size(), end);
    EXPECT_LE(end, static_cast<std::size_t>(device.m_nCodeSize));
    for (std::size_t i = 0; i < end; ++i) {
        // Only bytes from kFirstByte onward may be marked used. Among them, phantom bytes must be
        // 0 and every other byte must differ from erased flash.
        ASSERT_EQ(hex.m_Used[i], i >= SimFirmwareFile::kFirstByte) << i;
        if (i < SimFirmwareFile::kFirstByte)
            continue;
        if (i % 4 == 3)
            ASSERT_EQ(hex.m_Code[i], 0x00u) << "phantom byte " << i;
        else
            ASSERT_NE(hex.m_Code[i], 0xFFu) << "a byte the update would not change, " << i;
    }
}

} // namespace
} // namespace sim
