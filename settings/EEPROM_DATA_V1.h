/*
 * Declares the version-1 settings object: an EEBASE whose whole state is one EEPROM_IMAGE_V1 held
 * by value. Box-wide fields of that layout are answered inline from the image, while control and
 * switch fields go through the private Control and Switch lookups. Operations with no field in the
 * version-1 image are inline stubs with fixed answers, so the full EEBASE interface can be called
 * on this object.
 */
#pragma once

#include "settings/EEBASE.h"
#include "settings/EEPROM_IMAGE_V1.h"

// Settings of boxes with firmware major version below 2 (242-byte image). The fields that only
// the version-2 layout holds answer fixed values and ignore writes.
class EEPROM_DATA_V1 : public EEBASE {
public:
    // All zero, not even the markers: the state of a version-1 object before any read or Reset.
    constexpr EEPROM_DATA_V1() = default;

    void SetDefaults() override;
    void BuildSwitchMessages() override;
    uint8_t* GetImage() override;
    // Equals sizeof the image struct, which is the length of the bytes GetImage exposes.
    int GetImageSize() const override { return static_cast<int>(sizeof(EEPROM_IMAGE_V1)); }
    // Answers 1, whatever the image's markers hold.
    uint8_t GetLayoutVersion() const override { return 1; }
    void SetMarkers() override;

    uint8_t GetMergeFlag() const override { return m_image.mergeFlag; }
    void SetMergeFlag(uint8_t v) override { m_image.mergeFlag = v; }
    // Bridge disable and MIDI send delay read as 0 and drop writes, because this image has no
    // field for them.
    uint8_t GetBridgeDisable() const override { return 0; }
    void SetBridgeDisable(uint8_t) override {}
    uint8_t GetMIDISendDelay() const override { return 0; }
    void SetMIDISendDelay(uint8_t) override {}
    uint8_t GetZerbMode() const override { return m_image.zerbMode; }
    void SetZerbMode(uint8_t v) override { m_image.zerbMode = v; }
    uint8_t GetMustangChnlLwr() const override { return m_image.mustangChnlLwr; }
    void SetMustangChnlLwr(uint8_t v) override { m_image.mustangChnlLwr = v; }
    uint8_t GetMustangChnlUpr() const override { return m_image.mustangChnlUpr; }
    void SetMustangChnlUpr(uint8_t v) override { m_image.mustangChnlUpr = v; }

    uint8_t GetExprChnl(uint8_t c) const override;
    void SetExprChnl(uint8_t c, uint8_t v) override;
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

    // The same capacity for every c and s, even out-of-range ones, whose lists GetOnBytes answers
    // with null.
    uint8_t GetMaxOnBytes(uint8_t, uint8_t) const override { return kV1ListCapacity; }
    uint8_t GetOnCount(uint8_t c, uint8_t s) const override;
    void SetOnCount(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t* GetOnBytes(uint8_t c, uint8_t s) override;
    void SetOnByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) override;
    uint8_t GetMaxOffBytes(uint8_t, uint8_t) const override { return kV1ListCapacity; }
    uint8_t GetOffCount(uint8_t c, uint8_t s) const override;
    void SetOffCount(uint8_t c, uint8_t s, uint8_t v) override;
    uint8_t* GetOffBytes(uint8_t c, uint8_t s) override;
    void SetOffByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) override;

    uint8_t GetFSWrap(uint8_t, uint8_t) const override { return 0; }
    void SetFSWrap(uint8_t, uint8_t, uint8_t) override {}
    uint8_t GetFSRangeMin(uint8_t, uint8_t) const override { return 0; }
    void SetFSRangeMin(uint8_t, uint8_t, uint8_t) override {}
    // Range max answers 99 and heel calibration 64 for every index; the other stubs here answer 0.
    uint8_t GetFSRangeMax(uint8_t, uint8_t) const override { return 99; }
    void SetFSRangeMax(uint8_t, uint8_t, uint8_t) override {}
    uint8_t GetExprCurve(uint8_t) const override { return 0; }
    void SetExprCurve(uint8_t, uint8_t) override {}
    uint8_t GetFSMirrored(uint8_t) const override { return 0; }
    void SetFSMirrored(uint8_t, uint8_t) override {}
    uint8_t GetExprHeelCalib(uint8_t) const override { return 64; }
    void SetExprHeelCalib(uint8_t, uint8_t) override {}

    void GetChXlat(uint8_t k, int& active, int& keep, int& from, int& to) const override;
    // The translation and filter setters discard their arguments, and GetFilters answers null, so
    // callers must check the pointer before using it.
    void SetChXlat(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void GetCcXlat(uint8_t k, int& locat, int& oper, int& keep, int& fromCh, int& toCh, int& fromCC,
                   int& toCC) const override;
    void SetCcXlat(uint8_t, uint8_t, int, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override {}
    FILTER_REC* GetFilters(uint8_t) override { return nullptr; }
    void SetFilters(uint8_t, const FILTER_REC*) override {}

private:
    // Shared by every control and switch accessor: they answer null unless c, and s where given,
    // are below 2.
    CONTROL_V1* Control(uint8_t c);
    const CONTROL_V1* Control(uint8_t c) const;
    SWITCH_V1* Switch(uint8_t c, uint8_t s);
    const SWITCH_V1* Switch(uint8_t c, uint8_t s) const;

    // Held by value, so copying the object copies the whole image.
    EEPROM_IMAGE_V1 m_image{};
};
