/*
 * Parses zerb20-sim's command line into SimOptions. Flags without a value are handled first, and
 * every other option takes the next argument as its value. Numbers go through ParseNumber,
 * versions through ParseVersion, and faults through ParseFault. The first error stops parsing and
 * is returned as text. Options read before the error stay set.
 */
#include "tests/sim/SimOptions.h"

#include <charconv>
#include <map>
#include <sstream>

namespace sim {

namespace {

// stoll with base 0 accepts decimal, 0x hex and leading-zero octal. An empty, non-numeric or
// overflowing text makes it throw, which gives false. Text left after the number, as in "12ms",
// also fails.
bool ParseNumber(const std::string& text, long long& value) {
    std::size_t used = 0;
    try {
        value = std::stoll(text, &used, 0);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size();
}

bool ParseByte(const std::string& text, std::uint8_t& value) {
    long long n = 0;
    // Range 0–255. "0x1F" gives 31, and "256" or "-1" fail without changing value.
    if (!ParseNumber(text, n) || n < 0 || n > 255)
        return false;
    value = static_cast<std::uint8_t>(n);
    return true;
}

bool ParseVersion(const std::string& text, std::uint8_t& major, std::uint8_t& minor) {
    const std::size_t dot = text.find('.');
    // Splits at the first dot. "1.4" gives major 1 and minor 4. "1.2.3" fails because "2.3" is not
    // a whole number. A failed minor still leaves major set.
    return dot != std::string::npos && ParseByte(text.substr(0, dot), major) &&
           ParseByte(text.substr(dot + 1), minor);
}

// The twelve names listed in kSimUsage, one per fault kind.
const std::map<std::string, Fault>& FaultNames() {
    static const std::map<std::string, Fault> names{
        {"no-reply", Fault::NoReply},
        {"late-reply", Fault::LateReply},
        {"bad-checksum", Fault::BadChecksum},
        {"wrong-echo", Fault::WrongCommandEcho},
        {"wrong-param-echo", Fault::WrongParamEcho},
        {"wrong-count-echo", Fault::WrongCountEcho},
        {"short-reply", Fault::ShortReply},
        {"invalid-short", Fault::InvalidShortMessage},
        {"vanish", Fault::VanishPort},
        {"foreign-sysex", Fault::ForeignSysEx},
        {"request-echo", Fault::RequestEcho},
        {"cut-sysex", Fault::CutSysEx},
    };
    return names;
}

std::optional<std::string> ParseFault(const std::string& text, FaultRule& rule) {
    std::istringstream parts(text);
    std::string part;
    // The first field names the kind. An empty or unlisted name is refused before any field is
    // read.
    std::getline(parts, part, ',');
    const auto kind = FaultNames().find(part);
    if (kind == FaultNames().end())
        return "unknown fault: " + part;
    rule.fault = kind->second;
    while (std::getline(parts, part, ',')) {
        const std::size_t eq = part.find('=');
        long long n = 0;
        // Every field must be key=number. Only times accepts -1; each other key needs 0 or more,
        // and cmd also needs less than 128 and length at least 7. A repeated key keeps its last
        // value. Example: "late-reply,cmd=0x10,delay=200" gives command 16 and a 200 ms delay.
        if (eq == std::string::npos || !ParseNumber(part.substr(eq + 1), n) || n < -1)
            return "bad fault field: " + part;
        const std::string key = part.substr(0, eq);
        if (key == "cmd" && n >= 0 && n < 128)
            rule.command = static_cast<std::uint8_t>(n);
        else if (key == "param" && n >= 0)
            rule.param = static_cast<std::uint32_t>(n);
        else if (key == "skip" && n >= 0)
            rule.skip = static_cast<int>(n);
        else if (key == "times")
            rule.times = static_cast<int>(n);
        else if (key == "delay" && n >= 0)
            rule.delay = std::chrono::milliseconds(n);
        else if (key == "length" && n >= 7)
            rule.shortLength = static_cast<std::size_t>(n);
        else
            return "bad fault field: " + part;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ParseSimOptions(const std::vector<std::string>& args, SimOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--wire") {
            options.wire = true;
            continue;
        }
        if (arg == "--stdin") {
            options.quitOnStdinEof = true;
            continue;
        }
        if (arg == "--zero-memory") {
            options.config.memory = BoxMemory::Zeros;
            continue;
        }
        if (arg == "--report-requests") {
            options.reportRequests = true;
            continue;
        }
        if (arg == "--report-memory") {
            options.reportMemory = true;
            continue;
        }
        if (arg == "--report-flash") {
            options.reportFlash = true;
            continue;
        }
        // A final argument that is not a flag cannot have a value, so it is reported as missing or
        // unknown. An unknown option followed by another argument consumes it and fails below.
        if (i + 1 >= args.size())
            return "missing value or unknown option: " + arg;
        const std::string& value = args[++i];
        if (arg == "--mode") {
            if (value == "firmware")
                options.config.mode = BoxMode::Firmware;
            else if (value == "bootloader")
                options.config.mode = BoxMode::Bootloader;
            else
                return "bad mode: " + value;
        } else if (arg == "--bootloader") {
            if (!ParseVersion(value, options.config.blMajor, options.config.blMinor))
                return "bad version: " + value;
        } else if (arg == "--firmware") {
            if (!ParseVersion(value, options.config.fwMajor, options.config.fwMinor))
                return "bad version: " + value;
        } else if (arg == "--fault") {
            // Each --fault adds a rule, so faults accumulate in command-line order. Most other
            // options keep their last value.
            FaultRule rule;
            if (auto error = ParseFault(value, rule))
                return error;
            options.faults.push_back(rule);
        } else if (arg == "--analog") {
            const std::size_t eq = value.find('=');
            long long channel = 0;
            long long reading = 0;
            // Needs CHANNEL=VALUE with channel 0–3 and a reading 0–0xFFFF. For example, "2=0x3FF"
            // gives channel 2 with reading 1023. Repeats add entries.
            if (eq == std::string::npos || !ParseNumber(value.substr(0, eq), channel) ||
                !ParseNumber(value.substr(eq + 1), reading) || channel < 0 || channel > 3 || reading < 0 ||
                reading > 0xFFFF)
                return "bad analog input: " + value;
            options.analog.emplace_back(static_cast<std::size_t>(channel),
                                        static_cast<std::uint16_t>(reading));
        } else if (arg == "--memory") {
            // Only the path is stored here. Its contents are not read or checked.
            options.memoryFile = value;
        } else if (arg == "--write-firmware") {
            options.firmwareFile = value;
        } else if (arg == "--name") {
            options.clientName = value;
        } else if (arg == "--reply-shape") {
            const std::optional<ReplyShape> shape = ReplyShapeNamed(value);
            if (!shape)
                return "unknown reply shape: " + value;
            options.replyShape = *shape;
        } else {
            return "unknown option: " + arg;
        }
    }
    return std::nullopt;
}

} // namespace sim
