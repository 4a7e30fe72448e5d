/*
 * Tests the settings reader on damaged input. In 400 rounds, texts written by objects of both
 * layouts are damaged at random and then parsed both by FromXml and by PlainSettingsReader::Read.
 * The two must agree on the result and on every image byte. A fixed seed makes each run see the
 * same damaged texts.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageTestHelpers.h"
#include "PlainSettingsReader.h"
#include "SettingsTestObjects.h"
#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"

namespace {

// Mixes whole tags, bare tag fragments, out-of-range numbers and whitespace, so insertions produce
// unmatched, cut-off and misnested markup.
const char* const kPieces[] = {"<ZERB20>",   "<CONTROLS>", "</CONTROLS>", "<CONTROL>",  "</CONTROL>",
                               "<SWITCH>",   "</SWITCH>",  "<ONBYTES>",   "</ONBYTES>", "<ONBYTE>",
                               "</ONBYTE>",  "<data>",     "</data>",     "<OFFBYTE>",  "<CH_XLAT>",
                               "</CH_XLAT>", "<CC_XLAT>",  "</CC_XLATS>", "<FSValue>",  "</FSValue>",
                               "<Filter2>",  "</",         "<",           ">",          "7",
                               "300",        "-1",         " ",           "\r\n",       "\t"};

// One random damage: a piece of markup inserted, a stretch removed or repeated, or the end cut.
void Damage(std::string& text, std::mt19937& rng) {
    // An empty text gets the root tag back, so later damages have something to work on.
    if (text.empty()) {
        text = "<ZERB20>";
        return;
    }
    const size_t at = rng() % text.size();
    const size_t length = 1 + rng() % 40;
    switch (rng() % 4) {
    case 0:
        text.insert(at, kPieces[rng() % std::size(kPieces)]);
        break;
    case 1:
        text.erase(at, length);
        break;
    case 2:
        // Repeats up to 4 × length characters starting at at; substr stops at the end of the text.
        text.insert(at, text.substr(at, length * 4));
        break;
    default:
        // Keeps at plus 0 to 7 eighths of the rest: with size 100, at 20 and a draw of 4, the text
        // becomes 20 + 80 × 4 / 8 = 60 characters long.
        text.resize(at + (text.size() - at) * (rng() % 8) / 8);
        break;
    }
}

// The program's reader finds its tags through an index; on any damaged text it must answer
// exactly what the plain reader answers.
TEST(SettingsXmlDamage, ReaderAnswersWhatThePlainReaderAnswers) {
    std::mt19937 rng(2026);
    for (int round = 0; round < 400; ++round) {
        EEPROM_DATA_V2 sourceV2;
        EEPROM_DATA_V1 sourceV1;
        // Odd rounds start from a version one text, even rounds from a version two text; each
        // damaged text is then read into both layouts.
        EEBASE& source = round % 2 ? static_cast<EEBASE&>(sourceV1) : sourceV2;
        SetEveryField(source, static_cast<unsigned>(round));
        std::string text = source.ToXml();
        const int damages = 1 + static_cast<int>(rng() % 12);
        for (int d = 0; d < damages; ++d)
            Damage(text, rng);
        SCOPED_TRACE(testing::Message() << "round " << round << ":\n" << text);

        EEPROM_DATA_V2 v2, plainV2;
        EEPROM_DATA_V1 v1, plainV1;
        // Filling all four images with 0xA5 first makes any byte a reader leaves untouched show up
        // in the comparison.
        for (EEBASE* settings : std::initializer_list<EEBASE*>{&v2, &plainV2, &v1, &plainV1})
            FillImage(*settings, 0xA5);
        ASSERT_EQ(v2.FromXml(text), PlainSettingsReader::Read(plainV2, text));
        ASSERT_EQ(ImageBytes(v2), ImageBytes(plainV2));
        ASSERT_EQ(v1.FromXml(text), PlainSettingsReader::Read(plainV1, text));
        ASSERT_EQ(ImageBytes(v1), ImageBytes(plainV1));
    }
}

} // namespace
