/*
 * Implements the version-1 settings object on one EEPROM_IMAGE_V1 value. Each control or switch
 * accessor first asks Control or Switch for its record, which is null unless c and s are below 2,
 * so an out-of-range setter does nothing and a getter answers 0 or null. Three-digit values are
 * kept as one decimal digit per byte through settings_digits. The translation getters only write
 * zeros, since this layout has no translation records.
 */
#include "settings/EEPROM_DATA_V1.h"

#include "settings/DecimalDigits.h"

// Zeroes the whole image first, which also clears the markers, so SetMarkers must run after the
// reset; zerbMode is the one field whose default is not 0.
void EEPROM_DATA_V1::SetDefaults() {
    m_image = EEPROM_IMAGE_V1{};
    SetMarkers();
    m_image.zerbMode = 1;
}

// The raw bytes of m_image, GetImageSize long; writing through them changes what every getter
// answers, markers included.
uint8_t* EEPROM_DATA_V1::GetImage() {
    return reinterpret_cast<uint8_t*>(&m_image);
}

// sizeMarker records sizeof the image struct; endMarker gets a fixed value.
void EEPROM_DATA_V1::SetMarkers() {
    m_image.sizeMarker = sizeof(EEPROM_IMAGE_V1);
    m_image.endMarker = 0x42;
}

// The one range check behind every control accessor: c 0 or 1 gives that control, anything else
// gives null.
CONTROL_V1* EEPROM_DATA_V1::Control(uint8_t c) {
    return c < 2 ? &m_image.controls[c] : nullptr;
}

const CONTROL_V1* EEPROM_DATA_V1::Control(uint8_t c) const {
    return c < 2 ? &m_image.controls[c] : nullptr;
}

SWITCH_V1* EEPROM_DATA_V1::Switch(uint8_t c, uint8_t s) {
    return c < 2 && s < 2 ? &m_image.controls[c].switches[s] : nullptr;
}

const SWITCH_V1* EEPROM_DATA_V1::Switch(uint8_t c, uint8_t s) const {
    return c < 2 && s < 2 ? &m_image.controls[c].switches[s] : nullptr;
}

uint8_t EEPROM_DATA_V1::GetExprChnl(uint8_t c) const {
    const CONTROL_V1* control = Control(c);
    return control ? control->exprChnl : 0;
}

void EEPROM_DATA_V1::SetExprChnl(uint8_t c, uint8_t v) {
    if (CONTROL_V1* control = Control(c))
        control->exprChnl = v;
}

// Reads the three digit bytes as hundreds, tens and ones, so the bytes 1, 2, 7 answer 127; the int
// result can exceed 255 if the bytes hold larger values.
int EEPROM_DATA_V1::GetExprCC(uint8_t c) const {
    const CONTROL_V1* control = Control(c);
    return control ? settings_digits::GetDigitBytes(control->exprCC) : 0;
}

// v 127 becomes the bytes 1, 2, 7; since a uint8_t is at most 255, the hundreds byte is at most 2.
void EEPROM_DATA_V1::SetExprCC(uint8_t c, uint8_t v) {
    if (CONTROL_V1* control = Control(c))
        settings_digits::SetDigitBytes(control->exprCC, v);
}

uint8_t EEPROM_DATA_V1::GetFSLatched(uint8_t c, uint8_t s) const {
    const SWITCH_V1* sw = Switch(c, s);
    return sw ? sw->latched : 0;
}

void EEPROM_DATA_V1::SetFSLatched(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s))
        sw->latched = v;
}

uint8_t EEPROM_DATA_V1::GetFSInvert(uint8_t c, uint8_t s) const {
    const SWITCH_V1* sw = Switch(c, s);
    return sw ? sw->invert : 0;
}

void EEPROM_DATA_V1::SetFSInvert(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s))
        sw->invert = v;
}

uint8_t EEPROM_DATA_V1::GetFSRepeat(uint8_t c, uint8_t s) const {
    const SWITCH_V1* sw = Switch(c, s);
    return sw ? sw->repeat : 0;
}

void EEPROM_DATA_V1::SetFSRepeat(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s))
        sw->repeat = v;
}

uint8_t EEPROM_DATA_V1::GetFSOpMode(uint8_t c, uint8_t s) const {
    const SWITCH_V1* sw = Switch(c, s);
    return sw ? sw->opMode : 0;
}

void EEPROM_DATA_V1::SetFSOpMode(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s))
        sw->opMode = v;
}

int EEPROM_DATA_V1::GetFSValue(uint8_t c, uint8_t s) const {
    const SWITCH_V1* sw = Switch(c, s);
    return sw ? settings_digits::GetDigitBytes(sw->value) : 0;
}

void EEPROM_DATA_V1::SetFSValue(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s))
        settings_digits::SetDigitBytes(sw->value, v);
}

uint8_t EEPROM_DATA_V1::GetOnCount(uint8_t c, uint8_t s) const {
    const SWITCH_V1* sw = Switch(c, s);
    return sw ? sw->onCount : 0;
}

// A count above the capacity is stored as given (it can come from a box); readers cut it.
void EEPROM_DATA_V1::SetOnCount(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s))
        sw->onCount = v;
}

// Points into the image with no length; read at most the smaller of GetOnCount and GetMaxOnBytes
// entries.
uint8_t* EEPROM_DATA_V1::GetOnBytes(uint8_t c, uint8_t s) {
    SWITCH_V1* sw = Switch(c, s);
    return sw ? sw->onBytes : nullptr;
}

// k at or past kV1ListCapacity is dropped, and the count is not changed, so SetOnCount must be
// called on its own.
void EEPROM_DATA_V1::SetOnByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s); sw && k < kV1ListCapacity)
        sw->onBytes[k] = v;
}

uint8_t EEPROM_DATA_V1::GetOffCount(uint8_t c, uint8_t s) const {
    const SWITCH_V1* sw = Switch(c, s);
    return sw ? sw->offCount : 0;
}

void EEPROM_DATA_V1::SetOffCount(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s))
        sw->offCount = v;
}

uint8_t* EEPROM_DATA_V1::GetOffBytes(uint8_t c, uint8_t s) {
    SWITCH_V1* sw = Switch(c, s);
    return sw ? sw->offBytes : nullptr;
}

void EEPROM_DATA_V1::SetOffByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) {
    if (SWITCH_V1* sw = Switch(c, s); sw && k < kV1ListCapacity)
        sw->offBytes[k] = v;
}

// k is ignored, and all four outputs are set to 0 on every call.
void EEPROM_DATA_V1::GetChXlat(uint8_t, int& active, int& keep, int& from, int& to) const {
    active = keep = from = to = 0;
}

void EEPROM_DATA_V1::GetCcXlat(uint8_t, int& locat, int& oper, int& keep, int& fromCh, int& toCh, int& fromCC,
                               int& toCC) const {
    locat = oper = keep = fromCh = toCh = fromCC = toCC = 0;
}
