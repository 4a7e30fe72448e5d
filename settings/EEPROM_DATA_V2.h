/*
 * Keeps one version-2 settings image and serves the EEBASE interface from it, with controls
 * addressed by c and their two switches by s. Flags, channels and three-digit values are packed
 * into shared bytes of the image. The tag constructor lets a global object be constant-initialised
 * at factory defaults, and SetDefaults reapplies the same values at run time through the one
 * helper both use.
 */
#pragma once

#include "settings/EEBASE.h"
#include "settings/EEPROM_IMAGE_V2.h"

// Settings of boxes with firmware major version 2 or more, and of off-line mode (254-byte image).
class EEPROM_DATA_V2 : public EEBASE {
public:
    // An empty tag type whose only job is to select the factory-default constructor instead of the
    // default one.
    struct FactoryDefaultsTag {};
    static constexpr FactoryDefaultsTag FactoryDefaults{};

    // Leaves every byte of the image zero, markers included, since m_image is value-initialised.
    constexpr EEPROM_DATA_V2() = default;
    // Lets the global objects start at factory defaults before any other code runs.
    constexpr explicit EEPROM_DATA_V2(FactoryDefaultsTag) { ApplyFactoryDefaults(); }

    void SetDefaults() override { ApplyFactoryDefaults(); }
    void BuildSwitchMessages() override;
    uint8_t* GetImage() override;
    // Always 254, as fixed by the static_assert on EEPROM_IMAGE_V2.
    int GetImageSize() const override { return static_cast<int>(sizeof(EEPROM_IMAGE_V2)); }
    uint8_t GetLayoutVersion() const override { return 2; }
    void SetMarkers() override { ApplyMarkers(); }

    uint8_t GetMergeFlag() const override;
    void SetMergeFlag(uint8_t v) override;
    uint8_t GetBridgeDisable() const override;
    void SetBridgeDisable(uint8_t v) override;
    // The delay shares the image's flags byte, in bits 2-6, so it spans five bits, 0 to 31.
    uint8_t GetMIDISendDelay() const override;
    void SetMIDISendDelay(uint8_t v) override;
    uint8_t GetZerbMode() const override { return m_image.zerbMode; }
    void SetZerbMode(uint8_t v) override { m_image.zerbMode = v; }
    uint8_t GetMustangChnlLwr() const override;
    void SetMustangChnlLwr(uint8_t v) override;
    uint8_t GetMustangChnlUpr() const override;
    void SetMustangChnlUpr(uint8_t v) override;

    uint8_t GetExprChnl(uint8_t c) const override;
    void SetExprChnl(uint8_t c, uint8_t v) override;
    // The CC number is packed decimal in ccHundreds and ccTensOnes; for example, 123 is held as
    // 0x01 and 0x23.
    int GetExprCC(uint8_t c) const override;
    void SetExprCC(uint8_t c, uint8_t v) override;

    uint8_t GetFSLatched(uint8_t c, uint8_t s) const override;
    void SetFSLatched(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t GetFSInvert(uint8_t c, uint8_t s) const override;
    void SetFSInvert(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t GetFSRepeat(uint8_t c, uint8_t s) const override;
    void SetFSRepeat(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t GetFSOpMode(uint8_t c, uint8_t s) const override;
    void SetFSOpMode(uint8_t c, uint8_t s, uint8_t v) override;
    int GetFSValue(uint8_t c, uint8_t s) const override;
    void SetFSValue(uint8_t c, uint8_t s, uint8_t v) override;

    // The capacity is the same eleven bytes for every control and switch, so both arguments are
    // unused.
    uint8_t GetMaxOnBytes(uint8_t, uint8_t) const override { return kV2ListCapacity; }
    uint8_t GetOnCount(uint8_t c, uint8_t s) const override;
    void SetOnCount(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t* GetOnBytes(uint8_t c, uint8_t s) override;
    void SetOnByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) override;
    uint8_t GetMaxOffBytes(uint8_t, uint8_t) const override { return kV2ListCapacity; }
    uint8_t GetOffCount(uint8_t c, uint8_t s) const override;
    void SetOffCount(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t* GetOffBytes(uint8_t c, uint8_t s) override;
    void SetOffByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) override;

    uint8_t GetFSWrap(uint8_t c, uint8_t s) const override;
    void SetFSWrap(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t GetFSRangeMin(uint8_t c, uint8_t s) const override;
    void SetFSRangeMin(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t GetFSRangeMax(uint8_t c, uint8_t s) const override;
    void SetFSRangeMax(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t GetExprCurve(uint8_t c) const override;
    void SetExprCurve(uint8_t c, uint8_t v) override;
    // Mirrored is bit 7 of chnlCurveMirror, which shares its byte with the channel in bits 0-3 and
    // the curve in bits 4-6.
    uint8_t GetFSMirrored(uint8_t c) const override;
    void SetFSMirrored(uint8_t c, uint8_t v) override;
    uint8_t GetExprHeelCalib(uint8_t c) const override;
    void SetExprHeelCalib(uint8_t c, uint8_t v) override;

    void GetChXlat(uint8_t k, int& active, int& keep, int& from, int& to) const override;
    void SetChXlat(uint8_t k, uint8_t active, uint8_t keep, uint8_t from, uint8_t to) override;
    void GetCcXlat(uint8_t k, int& locat, int& oper, int& keep, int& fromCh, int& toCh, int& fromCC,
                   int& toCC) const override;
    void SetCcXlat(uint8_t k, uint8_t locat, int oper, uint8_t keep, uint8_t fromCh, uint8_t toCh,
                   uint8_t fromCC, uint8_t toCC) override;
    FILTER_REC* GetFilters(uint8_t k) override;
    void SetFilters(uint8_t k, const FILTER_REC* filters) override;

private:
    // sizeMarker takes sizeof the image, 254, which still fits the byte.
    constexpr void ApplyMarkers() {
        m_image.sizeMarker = sizeof(EEPROM_IMAGE_V2);
        m_image.endMarker = 0x42;
    }

    // The image is first reset to all zeros, which also clears the translation records and the
    // markers, so the markers must be set again before the per-switch values are filled in.
    constexpr void ApplyFactoryDefaults() {
        m_image = EEPROM_IMAGE_V2{};
        ApplyMarkers();
        m_image.zerbMode = 1;
        for (CONTROL_V2& control : m_image.controls) {
            control.heelCalib = 64;
            for (SWITCH_V2& sw : control.switches) {
                // 0x08 sets only bit 3, leaving latched, invert, repeat and the command bits at
                // zero.
                sw.flags = 0x08; // wrap on
                sw.rangeMin = 0;
                sw.rangeMax = 98;
                sw.onBytes[2] = 127; // control-change value sent on
            }
        }
    }

    CONTROL_V2* Control(uint8_t c);
    const CONTROL_V2* Control(uint8_t c) const;
    SWITCH_V2* Switch(uint8_t c, uint8_t s);
    const SWITCH_V2* Switch(uint8_t c, uint8_t s) const;

    // The object's only state; its byte layout is pinned by the static_asserts in
    // EEPROM_IMAGE_V2.h.
    EEPROM_IMAGE_V2 m_image{};
};
