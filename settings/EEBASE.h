#pragma once

#include <cstdint>
#include <string>

#include "settings/FILTER_REC.h"

// The settings object: one byte image of the box's settings memory behind 62 operations in a
// fixed order. Indices: control c and switch s are 0 or 1 (switch 0 TIP, 1 RING); k is a list
// or translation index. An index beyond its limit is ignored by setters; getters that read the
// image then answer 0 (pointer getters: null), so nothing outside the image is ever touched.
class EEBASE {
public:
    // 1-6: defaults, switch messages, image access
    virtual void SetDefaults() = 0;
    virtual void BuildSwitchMessages() = 0;
    virtual uint8_t* GetImage() = 0;
    virtual int GetImageSize() const = 0;
    virtual uint8_t GetLayoutVersion() const = 0;
    virtual void SetMarkers() = 0;

    // 7-18: box-wide fields
    virtual uint8_t GetMergeFlag() const = 0;
    virtual void SetMergeFlag(uint8_t v) = 0;
    virtual uint8_t GetBridgeDisable() const = 0;
    virtual void SetBridgeDisable(uint8_t v) = 0;
    virtual uint8_t GetMIDISendDelay() const = 0;
    virtual void SetMIDISendDelay(uint8_t v) = 0;
    virtual uint8_t GetZerbMode() const = 0;
    virtual void SetZerbMode(uint8_t v) = 0;
    virtual uint8_t GetMustangChnlLwr() const = 0;
    virtual void SetMustangChnlLwr(uint8_t v) = 0;
    virtual uint8_t GetMustangChnlUpr() const = 0;
    virtual void SetMustangChnlUpr(uint8_t v) = 0;

    // 19-22: control fields
    virtual uint8_t GetExprChnl(uint8_t c) const = 0;
    virtual void SetExprChnl(uint8_t c, uint8_t v) = 0;
    virtual int GetExprCC(uint8_t c) const = 0;
    virtual void SetExprCC(uint8_t c, uint8_t v) = 0;

    // 23-32: switch fields
    virtual uint8_t GetFSLatched(uint8_t c, uint8_t s) const = 0;
    virtual void SetFSLatched(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual uint8_t GetFSInvert(uint8_t c, uint8_t s) const = 0;
    virtual void SetFSInvert(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual uint8_t GetFSRepeat(uint8_t c, uint8_t s) const = 0;
    virtual void SetFSRepeat(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual uint8_t GetFSOpMode(uint8_t c, uint8_t s) const = 0;
    virtual void SetFSOpMode(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual int GetFSValue(uint8_t c, uint8_t s) const = 0;
    virtual void SetFSValue(uint8_t c, uint8_t s, uint8_t v) = 0;

    // 33-42: the ON and OFF byte lists of a switch
    virtual uint8_t GetMaxOnBytes(uint8_t c, uint8_t s) const = 0;
    virtual uint8_t GetOnCount(uint8_t c, uint8_t s) const = 0;
    virtual void SetOnCount(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual uint8_t* GetOnBytes(uint8_t c, uint8_t s) = 0;
    virtual void SetOnByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) = 0;
    virtual uint8_t GetMaxOffBytes(uint8_t c, uint8_t s) const = 0;
    virtual uint8_t GetOffCount(uint8_t c, uint8_t s) const = 0;
    virtual void SetOffCount(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual uint8_t* GetOffBytes(uint8_t c, uint8_t s) = 0;
    virtual void SetOffByte(uint8_t c, uint8_t s, uint8_t k, uint8_t v) = 0;

    // 43-54: fields of the version-2 layout only
    virtual uint8_t GetFSWrap(uint8_t c, uint8_t s) const = 0;
    virtual void SetFSWrap(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual uint8_t GetFSRangeMin(uint8_t c, uint8_t s) const = 0;
    virtual void SetFSRangeMin(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual uint8_t GetFSRangeMax(uint8_t c, uint8_t s) const = 0;
    virtual void SetFSRangeMax(uint8_t c, uint8_t s, uint8_t v) = 0;
    virtual uint8_t GetExprCurve(uint8_t c) const = 0;
    virtual void SetExprCurve(uint8_t c, uint8_t v) = 0;
    virtual uint8_t GetFSMirrored(uint8_t c) const = 0;
    virtual void SetFSMirrored(uint8_t c, uint8_t v) = 0;
    virtual uint8_t GetExprHeelCalib(uint8_t c) const = 0;
    virtual void SetExprHeelCalib(uint8_t c, uint8_t v) = 0;

    // 55-60: translations and filters (k 0..5); oper is the translations list's code
    virtual void GetChXlat(uint8_t k, int& active, int& keep, int& from, int& to) const = 0;
    virtual void SetChXlat(uint8_t k, uint8_t active, uint8_t keep, uint8_t from, uint8_t to) = 0;
    virtual void GetCcXlat(uint8_t k, int& locat, int& oper, int& keep, int& fromCh, int& toCh, int& fromCC,
                           int& toCC) const = 0;
    virtual void SetCcXlat(uint8_t k, uint8_t locat, int oper, uint8_t keep, uint8_t fromCh, uint8_t toCh,
                           uint8_t fromCC, uint8_t toCC) = 0;
    virtual FILTER_REC* GetFilters(uint8_t k) = 0;
    virtual void SetFilters(uint8_t k, const FILTER_REC* filters) = 0;

    // 61-62: the settings file; false when nothing was saved or loaded (object then unchanged)
    virtual bool SaveToFile(const std::string& path);
    virtual bool LoadFromFile(const std::string& path);

    // The settings text of the file, built and read through the operations above only.
    std::string ToXml();
    bool FromXml(const std::string& text);

protected:
    constexpr EEBASE() = default;
    EEBASE(const EEBASE&) = default;
    EEBASE& operator=(const EEBASE&) = default;
    ~EEBASE() = default;
};
