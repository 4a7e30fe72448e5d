/*
 * Table-driven tests of splitWireMessage, which cuts one raw byte message into parts. Each part is
 * SysEx or short, with an error kind for a malformed one. Each SplitCase names an input and its
 * expected parts. SysEx kinds are compared by the bytes kept, short kinds by their packed value.
 * PrintTo makes a failing case show by name and hex bytes.
 */
#include "platform/midi/WireMessage.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

namespace {

using platform::midi::splitWireMessage;
using platform::midi::WirePart;
using Kind = WirePart::Kind;
using Bytes = std::vector<std::uint8_t>;

struct Expected {
    Kind kind;
    Bytes bytes;          // SysEx kinds
    // First byte lowest: 90 40 7F packs to 0x7F4090.
    std::uint32_t packed; // short kinds
};

struct SplitCase {
    const char* name;
    Bytes message;
    std::vector<Expected> parts;
};

// GoogleTest finds this by argument-dependent lookup, so a case prints as, for example, "NoteOn
// (90 40 7F)" instead of raw memory.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name << " (";
    for (std::size_t i = 0; i < c.message.size(); ++i)
        *out << (i ? " " : "") << std::hex << std::uppercase << std::setw(2) << std::setfill('0')
             << static_cast<int>(c.message[i]);
    *out << std::dec << ")";
}

class SplitWireMessage : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWireMessage, SortsEachPart) {
    const auto parts = splitWireMessage(GetParam().message);
    ASSERT_EQ(parts.size(), GetParam().parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Expected& expected = GetParam().parts[i];
        EXPECT_EQ(parts[i].kind, expected.kind) << "part " << i;
        // Only the field that matters for the kind is compared; the table leaves the other one
        // zero or empty.
        if (expected.kind == Kind::SysEx || expected.kind == Kind::SysExError)
            EXPECT_EQ(parts[i].bytes, expected.bytes) << "part " << i;
        else
            EXPECT_EQ(parts[i].packed, expected.packed) << "part " << i;
    }
}

// A SysEx part stops at the next 0xF0, as in UnfinishedSysExGluedToNext. Three complete short
// bytes followed by a SysEx start are still marked ShortError. The last argument turns each case
// name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Messages, SplitWireMessage,
    ::testing::Values(
        SplitCase{"Empty", {}, {}},
        SplitCase{"WholeSysEx", {0xF0, 0x6F, 0x10, 0xF7}, {{Kind::SysEx, {0xF0, 0x6F, 0x10, 0xF7}, 0}}},
        SplitCase{"SysExWithoutEnd", {0xF0, 0x6F, 0x10}, {{Kind::SysExError, {0xF0, 0x6F, 0x10}, 0}}},
        SplitCase{"SysExWithStatusInside", {0xF0, 0x90, 0xF7}, {{Kind::SysExError, {0xF0, 0x90, 0xF7}, 0}}},
        SplitCase{"UnfinishedSysExGluedToNext",
                  {0xF0, 0x01, 0x02, 0xF0, 0x03, 0xF7},
                  {{Kind::SysExError, {0xF0, 0x01, 0x02}, 0}, {Kind::SysEx, {0xF0, 0x03, 0xF7}, 0}}},
        SplitCase{"NoteOn", {0x90, 0x40, 0x7F}, {{Kind::Short, {}, 0x7F4090}}},
        SplitCase{"ProgramChange", {0xC3, 0x05}, {{Kind::Short, {}, 0x05C3}}},
        SplitCase{"RealTime", {0xFA}, {{Kind::Short, {}, 0xFA}}},
        SplitCase{"NoteOnTooShort", {0x90, 0x40}, {{Kind::ShortError, {}, 0x4090}}},
        SplitCase{"DataWithoutStatus", {0x40, 0x7F}, {{Kind::ShortError, {}, 0x7F40}}},
        SplitCase{"LoneEnd", {0xF7}, {{Kind::ShortError, {}, 0xF7}}},
        SplitCase{"ShortGluedBeforeSysEx",
                  {0x90, 0x40, 0x7F, 0xF0, 0x01, 0xF7},
                  {{Kind::ShortError, {}, 0x7F4090}, {Kind::SysEx, {0xF0, 0x01, 0xF7}, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
