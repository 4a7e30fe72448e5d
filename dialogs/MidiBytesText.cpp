/*
 * Converts a switch's custom MIDI byte list to hex text and back. FormatMidiBytes walks the bytes
 * with three pieces of state: inside a system-exclusive message, data bytes still expected, and a
 * status byte already seen. From these it decides where each line ends. ParseMidiBytes maps each
 * character through Sanitized, splits on blanks and keeps each token whose signed hex value lies
 * in 0 to 255. The two functions share only the hex digit helpers.
 */
#include "dialogs/MidiBytesText.h"

#include <climits>
#include <cstdint>
#include <sstream>

namespace {

constexpr std::uint8_t kSysexStart = 0xF0;
constexpr std::uint8_t kSysexEnd = 0xF7;
const char* const kLineEnd = "\r\n";

// F1 and F3 take one data byte and F2 takes two; the other system bytes take none. C0 to DF take
// one, and the remaining 80 to BF and E0 to EF take two; for example, C5 gives 1.
int DataBytesOfStatus(std::uint8_t status) {
    if (status >= 0xF0) {
        switch (status) {
        case 0xF1:
        case 0xF3:
            return 1;
        case 0xF2:
            return 2;
        default:
            return 0;
        }
    }
    if (status >= 0xC0 && status <= 0xDF)
        return 1;
    return 2;
}

// Writes two upper-case digits and a blank; for example, 3A gives "3A ".
void AppendByte(std::string& text, std::uint8_t b) {
    static const char kDigits[] = "0123456789ABCDEF";
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
    text += ' ';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

int HexDigitValue(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// Blanks, '&' to '/', digits and A to F survive; every other character separates tokens.
char Sanitized(char raw) {
    char c = raw;
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    // '+' and '-' lie in 26 to 2F, so a sign stays attached to its token. Lower-case g to z become
    // G to Z, which are not hex digits, and then turn into blanks.
    if (c == ' ' || (c >= 0x26 && c <= 0x2F) || IsHexDigit(c))
        return c;
    return ' ';
}

// Reads a signed hexadecimal number from the start of the token; no digit after the optional sign
// reads as 0, and values beyond the int range saturate.
long long TokenValue(const std::string& token) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) {
        negative = token[pos] == '-';
        ++pos;
    }
    long long magnitude = 0;
    for (; pos < token.size() && IsHexDigit(token[pos]); ++pos) {
        magnitude = magnitude * 16 + HexDigitValue(token[pos]);
        // Capping at INT_MAX + 1 stops overflow on long tokens and lets "-80000000" reach INT_MIN
        // exactly; a positive value is then cut to INT_MAX at the next test.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    return value;
}

} // namespace

void FormatMidiBytes(std::string& text, const std::uint8_t* bytes, int count) {
    if (bytes == nullptr)
        return;
    bool inSysex = false;
    int pending = 0;
    bool seenStatus = false;
    // Example: 90 3C 40 C1 05 F0 7E 01 F7 gives the lines "90 3C 40", "C1 05" and "F0 7E 01 F7". A
    // message cut off by the end of the list gets no padding and no line end.
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        if (b >= 0x80) {
            if (!inSysex && pending > 0) {
                // An interrupted message is padded with zero data bytes and ended.
                for (; pending > 0; --pending)
                    AppendByte(text, 0);
                text += kLineEnd;
            }
            AppendByte(text, b);
            seenStatus = true;
            // pending = 1 keeps the data bytes after F0 on the same line until F7 arrives.
            if (b == kSysexStart) {
                pending = 1;
                inSysex = true;
                continue;
            }
            if (b == kSysexEnd) {
                pending = 0;
                inSysex = false;
                text += kLineEnd;
                continue;
            }
            pending = DataBytesOfStatus(b);
            if (!inSysex && pending == 0)
                text += kLineEnd;
            continue;
        }
        // Once a status byte has been seen, a data byte that no message awaits is dropped.
        if (!inSysex && pending == 0 && seenStatus)
            continue; // a data byte of no message
        AppendByte(text, b);
        if (inSysex) {
            if (pending == 0)
                text += kLineEnd;
        } else if (pending > 0) {
            if (--pending == 0)
                text += kLineEnd;
        } else {
            // Each data byte before the first status byte gets a line of its own.
            text += kLineEnd; // data before the first status byte
        }
    }
}

void ParseMidiBytes(const std::string& text, std::uint8_t* buffer, int capacity, int& count) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        clean += Sanitized(c);

    // count is reset before the buffer test, so a null buffer or zero capacity still reports 0
    // bytes.
    count = 0;
    if (buffer == nullptr || capacity <= 0)
        return;
    std::istringstream tokens(clean);
    std::string token;
    while (tokens >> token) {
        const long long v = TokenValue(token);
        // Out-of-range tokens are dropped, not clamped: "100" (256) and "-1" are both skipped. A
        // token like "12&34" reads as 12, because TokenValue stops at '&'.
        if (v < 0 || v > 255)
            continue;
        buffer[count++] = static_cast<std::uint8_t>(v);
        // Once the buffer is full, the rest of the text is ignored.
        if (count >= capacity)
            return;
    }
}
