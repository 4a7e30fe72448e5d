/*
 * Implements the version-2 settings object on one EEPROM_IMAGE_V2 value, whose layout packs
 * several settings into single bytes: the box-wide flags, each control's channel, curve and mirror
 * bits, and each switch's flag and mode bits. Reads go through GetField and writes through
 * SetField, so storing one setting keeps the other bits of its byte, and an oversized value keeps
 * only its low bits. Controls and switches are found through Control and Switch, which answer null
 * unless c and s are below 2; out-of-range setters then do nothing and getters answer 0 or null.
 * Three-digit values use the packed-decimal layout. The six channel and controller-number
 * translation records are reached by k below kTranslationCount, and the filter set of each channel
 * translation is stored inside its record.
 */
#include "settings/EEPROM_DATA_V2.h"

#include <cstring>

#include "settings/BitField.h"
#include "settings/CCXOper.h"
#include "settings/DecimalDigits.h"

using settings_bits::GetField;
using settings_bits::SetField;

namespace {

// Bit positions of the box-wide flag byte, the control byte +2 and the switch flag byte +28.
constexpr int kMergeBit = 0, kBridgeBit = 1, kDelayShift = 2, kDelayWidth = 5;
// In the control byte, the channel is in bits 0-3, the curve in bits 4-6 (0..7) and the mirror
// flag in bit 7. In the switch flag byte, latched, invert, repeat and wrap are bits 0-3 and the
// operation mode takes bits 4-7.
constexpr int kChnlShift = 0, kCurveShift = 4, kCurveWidth = 3, kMirrorBit = 7;
constexpr int kLatchedBit = 0, kInvertBit = 1, kRepeatBit = 2, kWrapBit = 3, kOpModeShift = 4;

} // namespace

// The raw bytes of m_image; a write through them changes every packed field at once.
uint8_t* EEPROM_DATA_V2::GetImage() {
    return reinterpret_cast<uint8_t*>(&m_image);
}

uint8_t EEPROM_DATA_V2::GetMergeFlag() const {
    return GetField(m_image.flags, kMergeBit, 1);
}
void EEPROM_DATA_V2::SetMergeFlag(uint8_t v) {
    SetField(m_image.flags, kMergeBit, 1, v);
}
uint8_t EEPROM_DATA_V2::GetBridgeDisable() const {
    return GetField(m_image.flags, kBridgeBit, 1);
}
void EEPROM_DATA_V2::SetBridgeDisable(uint8_t v) {
    SetField(m_image.flags, kBridgeBit, 1, v);
}
// Five bits from bit 2, so 0..31; bits 0, 1 and 7 of the flag byte are left alone.
uint8_t EEPROM_DATA_V2::GetMIDISendDelay() const {
    return GetField(m_image.flags, kDelayShift, kDelayWidth);
}
// Only the low five bits are stored: v 40 shifts to 160, the mask keeps 32, and the getter then
// answers 8.
void EEPROM_DATA_V2::SetMIDISendDelay(uint8_t v) {
    SetField(m_image.flags, kDelayShift, kDelayWidth, v);
}
// The lower channel is in the low nibble and the upper channel in the high nibble, so each holds
// 0..15.
uint8_t EEPROM_DATA_V2::GetMustangChnlLwr() const {
    return GetField(m_image.mustangChnls, 0, 4);
}
void EEPROM_DATA_V2::SetMustangChnlLwr(uint8_t v) {
    SetField(m_image.mustangChnls, 0, 4, v);
}
uint8_t EEPROM_DATA_V2::GetMustangChnlUpr() const {
    return GetField(m_image.mustangChnls, 4, 4);
}
void EEPROM_DATA_V2::SetMustangChnlUpr(uint8_t v) {
    SetField(m_image.mustangChnls, 4, 4, v);
}

CONTROL_V2* EEPROM_DATA_V2::Control(uint8_t c) {
    return c < 2 ? &m_image.controls[c] : nullptr;
}

const CONTROL_V2* EEPROM_DATA_V2::Control(uint8_t c) const {
    return c < 2 ? &m_image.controls[c] : nullptr;
}

SWITCH_V2* EEPROM_DATA_V2::Switch(uint8_t c, uint8_t s) {
    return c < 2 && s < 2 ? &m_image.controls[c].switches[s] : nullptr;
}

const SWITCH_V2* EEPROM_DATA_V2::Switch(uint8_t c, uint8_t s) const {
    return c < 2 && s < 2 ? &m_image.controls[c].switches[s] : nullptr;
}

uint8_t EEPROM_DATA_V2::GetExprChnl(uint8_t c) const {
    const CONTROL_V2* control = Control(c);
    return control ? GetField(control->chnlCurveMirror, kChnlShift, 4) : 0;
}

void EEPROM_DATA_V2::SetExprChnl(uint8_t c, uint8_t v) {
    if (CONTROL_V2* control = Control(c))
        SetField(control->chnlCurveMirror, kChnlShift, 4, v);
}

// Tens and ones share one byte as two nibbles, and the hundreds digit sits in the low nibble of
// ccHundreds, so 0x27 with a hundreds nibble of 1 reads as 127.
int EEPROM_DATA_V2::GetExprCC(uint8_t c) const {
    const CONTROL_V2* control = Control(c);
    return control ? settings_digits::GetPackedDecimal(control->ccTensOnes, control->ccHundreds) : 0;
}

// Only the low nibble of ccHundreds is written; its high nibble keeps whatever it held.
void EEPROM_DATA_V2::SetExprCC(uint8_t c, uint8_t v) {
    if (CONTROL_V2* control = Control(c))
        settings_digits::SetPackedDecimal(control->ccTensOnes, control->ccHundreds, v);
}

uint8_t EEPROM_DATA_V2::GetExprCurve(uint8_t c) const {
    const CONTROL_V2* control = Control(c);
    return control ? GetField(control->chnlCurveMirror, kCurveShift, kCurveWidth) : 0;
}

void EEPROM_DATA_V2::SetExprCurve(uint8_t c, uint8_t v) {
    if (CONTROL_V2* control = Control(c))
        SetField(control->chnlCurveMirror, kCurveShift, kCurveWidth, v);
}

// Bit 7 of the same byte that holds the channel and the curve.
uint8_t EEPROM_DATA_V2::GetFSMirrored(uint8_t c) const {
    const CONTROL_V2* control = Control(c);
    return control ? GetField(control->chnlCurveMirror, kMirrorBit, 1) : 0;
}

void EEPROM_DATA_V2::SetFSMirrored(uint8_t c, uint8_t v) {
    if (CONTROL_V2* control = Control(c))
        SetField(control->chnlCurveMirror, kMirrorBit, 1, v);
}

uint8_t EEPROM_DATA_V2::GetExprHeelCalib(uint8_t c) const {
    const CONTROL_V2* control = Control(c);
    return control ? control->heelCalib : 0;
}

void EEPROM_DATA_V2::SetExprHeelCalib(uint8_t c, uint8_t v) {
    if (CONTROL_V2* control = Control(c))
        control->heelCalib = v;
}

uint8_t EEPROM_DATA_V2::GetFSLatched(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? GetField(sw->flags, kLatchedBit, 1) : 0;
}

void EEPROM_DATA_V2::SetFSLatched(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        SetField(sw->flags, kLatchedBit, 1, v);
}

uint8_t EEPROM_DATA_V2::GetFSInvert(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? GetField(sw->flags, kInvertBit, 1) : 0;
}

void EEPROM_DATA_V2::SetFSInvert(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        SetField(sw->flags, kInvertBit, 1, v);
}

uint8_t EEPROM_DATA_V2::GetFSRepeat(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? GetField(sw->flags, kRepeatBit, 1) : 0;
}

void EEPROM_DATA_V2::SetFSRepeat(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        SetField(sw->flags, kRepeatBit, 1, v);
}

uint8_t EEPROM_DATA_V2::GetFSWrap(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? GetField(sw->flags, kWrapBit, 1) : 0;
}

void EEPROM_DATA_V2::SetFSWrap(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        SetField(sw->flags, kWrapBit, 1, v);
}

// Four bits, 0..15, sharing the byte with the four switch flags, so setting the mode never touches
// latched, invert, repeat or wrap.
uint8_t EEPROM_DATA_V2::GetFSOpMode(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? GetField(sw->flags, kOpModeShift, 4) : 0;
}

void EEPROM_DATA_V2::SetFSOpMode(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        SetField(sw->flags, kOpModeShift, 4, v);
}

int EEPROM_DATA_V2::GetFSValue(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? settings_digits::GetPackedDecimal(sw->valueTensOnes, sw->valueHundreds) : 0;
}

void EEPROM_DATA_V2::SetFSValue(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        settings_digits::SetPackedDecimal(sw->valueTensOnes, sw->valueHundreds, v);
}

uint8_t EEPROM_DATA_V2::GetFSRangeMin(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? sw->rangeMin : 0;
}

void EEPROM_DATA_V2::SetFSRangeMin(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        sw->rangeMin = v;
}

uint8_t EEPROM_DATA_V2::GetFSRangeMax(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? sw->rangeMax : 0;
}

void EEPROM_DATA_V2::SetFSRangeMax(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        sw->rangeMax = v;
}

uint8_t EEPROM_DATA_V2::GetOnCount(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? sw->onCount : 0;
}

// A count above the capacity is stored as given (it can come from a box); readers cut it.
void EEPROM_DATA_V2::SetOnCount(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        sw->onCount = v;
}

uint8_t* EEPROM_DATA_V2::GetOnBytes(uint8_t c, uint8_t s) {
    SWITCH_V2* sw = Switch(c, s);
    return sw ? sw->onBytes : nullptr;
}

// An index at or past kV2ListCapacity is dropped, and the count is left alone.
void EEPROM_DATA_V2::SetOnByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s); sw && k < kV2ListCapacity)
        sw->onBytes[k] = v;
}

uint8_t EEPROM_DATA_V2::GetOffCount(uint8_t c, uint8_t s) const {
    const SWITCH_V2* sw = Switch(c, s);
    return sw ? sw->offCount : 0;
}

void EEPROM_DATA_V2::SetOffCount(uint8_t c, uint8_t s, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s))
        sw->offCount = v;
}

uint8_t* EEPROM_DATA_V2::GetOffBytes(uint8_t c, uint8_t s) {
    SWITCH_V2* sw = Switch(c, s);
    return sw ? sw->offBytes : nullptr;
}

void EEPROM_DATA_V2::SetOffByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) {
    if (SWITCH_V2* sw = Switch(c, s); sw && k < kV2ListCapacity)
        sw->offBytes[k] = v;
}

// An out-of-range k returns without writing, so the outputs keep the caller's values; initialize
// them first. Active is bit 0 and keep is bit 1 of activeKeep; from is the low nibble and to the
// high nibble of fromTo.
void EEPROM_DATA_V2::GetChXlat(uint8_t k, int& active, int& keep, int& from, int& to) const {
    if (k >= kTranslationCount)
        return;
    const CH_XLAT_REC& rec = m_image.chXlat[k];
    active = GetField(rec.activeKeep, 0, 1);
    keep = GetField(rec.activeKeep, 1, 1);
    from = GetField(rec.fromTo, 0, 4);
    to = GetField(rec.fromTo, 4, 4);
}

void EEPROM_DATA_V2::SetChXlat(uint8_t k, uint8_t active, uint8_t keep, uint8_t from, uint8_t to) {
    if (k >= kTranslationCount)
        return;
    CH_XLAT_REC& rec = m_image.chXlat[k];
    // from is masked but to is not, so the uint8_t cast keeps only to's low four bits: to 17 with
    // from 3 gives 275, which is stored as 0x13 and reads back as to 1.
    rec.fromTo = static_cast<uint8_t>(to * 16 + (from & 0x0F));
    // Only bits 0 and 1 change; bits 2-7 of activeKeep keep their values.
    rec.activeKeep = static_cast<uint8_t>((rec.activeKeep & 0xFC) | ((keep & 1) << 1) | (active & 1));
}

void EEPROM_DATA_V2::GetCcXlat(uint8_t k, int& locat, int& oper, int& keep, int& fromCh, int& toCh,
                               int& fromCC, int& toCC) const {
    if (k >= kTranslationCount)
        return;
    const CC_XLAT_REC& rec = m_image.ccXlat[k];
    locat = GetField(rec.locatOperKeep, 0, 3);
    // The stored code in bits 3-6 is turned into the list code, so stored 9 answers 7.
    oper = ccx_oper::StoredToList(GetField(rec.locatOperKeep, 3, 4));
    keep = GetField(rec.locatOperKeep, 7, 1);
    fromCh = GetField(rec.fromToCh, 0, 4);
    toCh = GetField(rec.fromToCh, 4, 4);
    fromCC = rec.fromCC;
    toCC = rec.toCC;
}

void EEPROM_DATA_V2::SetCcXlat(uint8_t k, uint8_t locat, int oper, uint8_t keep, uint8_t fromCh, uint8_t toCh,
                               uint8_t fromCC, uint8_t toCC) {
    if (k >= kTranslationCount)
        return;
    CC_XLAT_REC& rec = m_image.ccXlat[k];
    // Rewrites the whole byte: keep 1, oper 6 (stored as 8) and locat 2 give 128 + 64 + 2 = 194.
    // ListToStored answers at most 15, and 15 * 8 = 120, so oper never reaches the keep bit.
    rec.locatOperKeep =
        static_cast<uint8_t>((keep & 1) * 128 + ccx_oper::ListToStored(oper) * 8 + (locat & 7));
    // toCh is cut to its low nibble in the same way as the channel translation's to.
    rec.fromToCh = static_cast<uint8_t>(toCh * 16 + (fromCh & 0x0F));
    rec.fromCC = fromCC;
    rec.toCC = toCC;
}

// The filters live inside channel translation record k, so filter set k goes with that
// translation; the pointer aims into the image and is null for k past the limit.
FILTER_REC* EEPROM_DATA_V2::GetFilters(uint8_t k) {
    return k < kTranslationCount ? &m_image.chXlat[k].filters : nullptr;
}

// Copies sizeof(FILTER_REC) bytes, and memmove allows the source and destination to overlap, so a
// pointer from GetFilters may be passed back. A null pointer or a bad k leaves the image
// unchanged.
void EEPROM_DATA_V2::SetFilters(uint8_t k, const FILTER_REC* filters) {
    if (k < kTranslationCount && filters)
        std::memmove(&m_image.chXlat[k].filters, filters, sizeof(FILTER_REC));
}
