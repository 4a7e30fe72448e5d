/*
 * Holds what zerb20-sim's command line sets and the usage text that describes it. ParseSimOptions
 * fills a SimOptions that already holds the defaults written here and in BoxConfig, changing only
 * what the arguments name, and returns an error text on the first bad argument.
 */
#pragma once

#include "tests/sim/ReplyShape.h"
#include "tests/sim/ZerbBox.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// Command line of zerb20-sim.
struct SimOptions {
    BoxConfig config;
    // Set by --wire. Every byte then takes MIDI wire time.
    bool wire = false;
    // One rule per --fault, in command-line order.
    std::vector<FaultRule> faults;
    // Channel 0–3 and its reading, one pair per --analog. A channel may appear more than once.
    std::vector<std::pair<std::size_t, std::uint16_t>> analog;
    // Path from --memory. Empty means no file was given.
    std::string memoryFile;
    // Path from --write-firmware.
    std::string firmwareFile; // to write instead of running
    // Set by --name. The usage text derives the JACK port names from it.
    std::string clientName = "zerb20-sim";
    bool quitOnStdinEof = false;
    // Set by --reply-shape. Names come from ReplyShapeNamed.
    ReplyShape replyShape = ReplyShape::Whole;
    // These three are set by their --report options and each asks for a report printed at the end.
    bool reportRequests = false;
    bool reportMemory = false;
    bool reportFlash = false;
};

// Lists every option ParseSimOptions accepts and all twelve fault kinds. The limits on fault
// fields (cmd below 128, length at least 7, times down to -1) appear only in the parser.
inline constexpr const char* kSimUsage =
    "usage: zerb20-sim [options]\n"
    "  --mode firmware|bootloader   what the box runs (default firmware)\n"
    "  --bootloader MAJOR.MINOR     bootloader version, reported in bootloader mode (default 1.2)\n"
    "  --firmware MAJOR.MINOR       firmware version (default 3.0)\n"
    "  --wire                       take MIDI's 31,250-baud wire time for every byte\n"
    "  --fault KIND[,cmd=N][,param=N][,skip=N][,times=N][,delay=MS][,length=N]\n"
    "        KIND: no-reply late-reply bad-checksum wrong-echo wrong-param-echo\n"
    "              wrong-count-echo short-reply invalid-short vanish\n"
    "              foreign-sysex request-echo cut-sysex\n"
    "  --analog CHANNEL=VALUE       an analog input's reading (0-3)\n"
    "  --memory FILE                settings memory contents (up to 256 bytes)\n"
    "  --zero-memory                settings memory all zeros (default: the factory settings)\n"
    "  --write-firmware FILE        write a firmware file (Intel HEX) to try the update with, then quit\n"
    "  --stdin                      quit when standard input closes (for a parent process)\n"
    "  --name NAME                  JACK ports NAME:in and NAME-out:out (default zerb20-sim)\n"
    "  --reply-shape SHAPE          how each reply reaches the port (default whole):\n"
    "        split           two events\n"
    "        clock-inside    one event with a clock byte (F8) in its middle\n"
    "        sensing-inside  one event with an active sensing byte (FE) in its middle\n"
    "        split-sensing   two events with an active sensing event between them\n"
    "        foreign-before  another device's identity reply just before it\n"
    "        cut-before      another device's SysEx start without its end just before it\n"
    "  --report-requests            at the end, print \"requests N repeated M\": the requests\n"
    "                               received, and how many of them equal the one before; then\n"
    "                               \"again I HEX\" for each of those, its index and first bytes\n"
    "  --report-memory              at the end, print \"memory HEX\": the 256 bytes of settings memory\n"
    "  --report-flash               at the end, print \"flash erased-pages E written-rows W read-rows R\n"
    "                               verified V\": the pages erased, the rows written and read (each\n"
    "                               address once), and whether VerifyOK came after the last erase\n";

// Nothing on success; else the error text.
std::optional<std::string> ParseSimOptions(const std::vector<std::string>& args, SimOptions& options);

} // namespace sim
