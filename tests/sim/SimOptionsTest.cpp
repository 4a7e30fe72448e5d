/*
 * Checks ParseSimOptions, which fills a SimOptions from command-line words and returns an error
 * string when it cannot. It also checks that kSimUsage names only options and reply shapes the
 * parser accepts. Each test starts from a fresh SimOptions, so defaults such as factory memory,
 * whole replies and no reports can be seen before parsing. A fault spec is a name followed by
 * comma-separated key=value pairs, and repeated --fault options add rules in the order given.
 */
#include "tests/sim/SimOptions.h"

#include "link/SysExProtocol.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace sim {
namespace {

// The command is given in hex and must come back as CMD_READ_MEMORY; times=-1 is accepted as
// given, and delay is read in milliseconds.
TEST(SimOptions, ModeVersionsWireAndFaults) {
    SimOptions options;
    const auto error =
        ParseSimOptions({"--mode", "bootloader", "--bootloader", "1.4", "--firmware", "2.1", "--wire",
                         "--fault", "late-reply,cmd=0x0D,param=96,skip=1,times=-1,delay=1200", "--fault",
                         "short-reply,length=12", "--analog", "2=0x1234", "--report-memory"},
                        options);
    // The error is dereferenced only when the assertion fails, that is, only when an error is
    // present.
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(options.config.mode, BoxMode::Bootloader);
    EXPECT_EQ(options.config.blMajor, 1);
    EXPECT_EQ(options.config.blMinor, 4);
    EXPECT_EQ(options.config.fwMajor, 2);
    EXPECT_EQ(options.config.fwMinor, 1);
    EXPECT_TRUE(options.wire);
    ASSERT_EQ(options.faults.size(), 2u);
    EXPECT_EQ(options.faults[0].fault, Fault::LateReply);
    EXPECT_EQ(options.faults[0].command, CMD_READ_MEMORY);
    EXPECT_EQ(options.faults[0].param, 96u);
    EXPECT_EQ(options.faults[0].skip, 1);
    EXPECT_EQ(options.faults[0].times, -1);
    EXPECT_EQ(options.faults[0].delay, std::chrono::milliseconds(1200));
    // The second rule sets only a length; its other fields are not checked here.
    EXPECT_EQ(options.faults[1].shortLength, 12u);
    ASSERT_EQ(options.analog.size(), 1u);
    EXPECT_EQ(options.analog[0].second, 0x1234);
    EXPECT_TRUE(options.reportMemory);
}

TEST(SimOptions, TrafficFaultsByName) {
    SimOptions options;
    ASSERT_FALSE(ParseSimOptions({"--fault", "foreign-sysex,times=-1", "--fault", "request-echo,cmd=1",
                                  "--fault", "cut-sysex,param=64"},
                                 options));
    // Three --fault options give three rules; a name with at most one key is enough, and cmd=1 is
    // read as CMD_GET_VERSION.
    ASSERT_EQ(options.faults.size(), 3u);
    EXPECT_EQ(options.faults[0].fault, Fault::ForeignSysEx);
    EXPECT_EQ(options.faults[0].times, -1);
    EXPECT_EQ(options.faults[1].fault, Fault::RequestEcho);
    EXPECT_EQ(options.faults[1].command, CMD_GET_VERSION);
    EXPECT_EQ(options.faults[2].fault, Fault::CutSysEx);
    EXPECT_EQ(options.faults[2].param, 64u);
}

TEST(SimOptions, MemoryStartsWithTheFactorySettingsUnlessZerosAreAskedFor) {
    SimOptions factory;
    ASSERT_FALSE(ParseSimOptions({"--firmware", "1.5"}, factory));
    EXPECT_EQ(factory.config.memory, BoxMemory::FactorySettings);
    EXPECT_FALSE(factory.reportMemory);
    SimOptions zeros;
    // The flag may come before other options, and --report-memory stays off unless it is named.
    ASSERT_FALSE(ParseSimOptions({"--zero-memory", "--firmware", "1.5"}, zeros));
    EXPECT_EQ(zeros.config.memory, BoxMemory::Zeros);
    EXPECT_EQ(zeros.config.fwMajor, 1);
}

TEST(SimOptions, WriteFirmwareNamesTheFile) {
    SimOptions options;
    ASSERT_FALSE(ParseSimOptions({"--write-firmware", "app/ZERB-20_V3.00_sim.hex"}, options));
    EXPECT_EQ(options.firmwareFile, "app/ZERB-20_V3.00_sim.hex");
}

TEST(SimOptions, ReplyShapeAndReports) {
    SimOptions options;
    // These defaults are checked on the fresh object, before parsing changes them.
    EXPECT_EQ(options.replyShape, ReplyShape::Whole);
    EXPECT_FALSE(options.reportRequests);
    EXPECT_FALSE(options.reportMemory);
    EXPECT_FALSE(options.reportFlash);
    ASSERT_FALSE(ParseSimOptions(
        {"--reply-shape", "split-sensing", "--report-requests", "--report-memory", "--report-flash"}, options));
    EXPECT_EQ(options.replyShape, ReplyShape::SplitAroundSensing);
    EXPECT_TRUE(options.reportRequests);
    EXPECT_TRUE(options.reportMemory);
    EXPECT_TRUE(options.reportFlash);
}

// The usage text is what a user reads: every option and reply shape it names must be known.
TEST(SimOptions, UsageNamesOnlyWhatTheParserKnows) {
    const std::string usage = kSimUsage;
    std::set<std::string> options;
    // Scans every "--" in the usage and extends the name over lowercase letters and hyphens, so
    // "--mode" followed by a space or a comma yields just the option name; the set drops names
    // that are listed more than once.
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < usage.size() &&
               (std::islower(static_cast<unsigned char>(usage[end])) || usage[end] == '-'))
            ++end;
        options.insert(usage.substr(at, end - at));
    }
    // The lower bound makes the test fail when the scan finds too few names, instead of passing
    // with nothing checked.
    ASSERT_GE(options.size(), 14u) << usage;
    for (const std::string& name : options) {
        SimOptions parsed;
        // Each name gets the value "1.0" so that options needing a value are not refused for
        // lacking one; a bad-value error still counts as a known option, and only the two
        // unknown-option messages fail the check.
        const auto error = ParseSimOptions({name, "1.0"}, parsed);
        EXPECT_FALSE(error && (*error == "unknown option: " + name ||
                               *error == "missing value or unknown option: " + name))
            << name;
    }
    for (const char* shape :
         {"split", "clock-inside", "sensing-inside", "split-sensing", "foreign-before", "cut-before"}) {
        // Each shape must appear after eight spaces and before a space, as an entry of the
        // indented list.
        EXPECT_NE(usage.find(std::string("        ") + shape + " "), std::string::npos) << shape;
        SimOptions parsed;
        EXPECT_FALSE(ParseSimOptions({"--reply-shape", shape}, parsed)) << shape;
    }
}

// Each list must produce an error: an unknown mode, fault, key or option, a version without a
// minor part or with a minor part beyond a uint8_t, a refused short-reply length, analog channel 4
// on a box with inputs 0 to 3, an unknown reply shape, or an option missing its value.
TEST(SimOptions, RejectsWhatItCannotUse) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--mode", "sleeping"},
                                               {"--firmware", "3"},
                                               {"--bootloader", "1.256"},
                                               {"--fault", "gremlins"},
                                               {"--fault", "short-reply,length=3"},
                                               {"--fault", "no-reply,when=now"},
                                               {"--analog", "4=1"},
                                               {"--reply-shape", "sideways"},
                                               {"--mode"},
                                               {"--write-firmware"},
                                               {"--frobnicate", "x"}}) {
        SimOptions options;
        EXPECT_TRUE(ParseSimOptions(args, options)) << args[0];
    }
}

} // namespace
} // namespace sim
