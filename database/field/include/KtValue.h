#pragma once

// The typed value of fields, field results and table cells.

#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

#include <cstddef>

class KtCmColor;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbEvalVariant;
class KtSystemInternals;
class KtValueImp;
struct resbuf;
struct tagVARIANT;

/// One payload (a long, a real, a text, a date, a point, an object id or raw bytes) with its
/// data type, unit type, format text and last formatted text. Every operation forwards to the
/// implementation object. Getters answer false on a data-type mismatch and leave their
/// out-parameters alone.
class PVDATABASE_EXPORT KtValue : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtValue)
public:
    /// The numbers are stored in files and resbufs.
    enum DataType : int {
        kUnknown = 0,
        kLong = 1,
        kDouble = 2,
        kString = 4,
        kDate = 8,     ///< seconds since 1970-01-01 00:00:00 UTC, signed 64-bit
        kPoint = 16,   ///< 2D point
        kPoint3d = 32, ///< 3D point
        kObjectId = 64,
        kBuffer = 128,  ///< no setter stores anything
        kGeneral = 512, ///< byte data; only the DWG filer makes it
        kResbuf = kGeneral
    };

    /// Stored, copied and filed; 2 marks an angle.
    enum UnitType : int {
        kUnitless = 0,
        kDistance = 1,
        kAngle = 2,
        kArea = 4,
        kVolume = 8,
        kCurrency = 16,
        kPercentage = 32
    };

    /// Accepted and not interpreted.
    enum FormatOption : int {
        kFormatOptionNone = 0,
        kForEditing = 1,
        kForExpression = 2,
        kUseMaximumPrecision = 4,
        kIgnoreMtextFormat = 8
    };

    /// Accepted and not interpreted.
    enum ParseOption : int {
        kParseOptionNone = 0,
        kSetDefaultFormat = 1,
        kPreserveMtextFormat = 2,
        kConvertTextToValue = 4,
        kChangeDataType = 8,
        kParseTextForFieldCode = 16
    };

    /// Flag bit 0 of a value: empty (no payload in version-26 files, a reader puts the zero of
    /// the data type); bit 1 is only stored and filed.
    enum ValueFlags : int { kValueEmpty = 1, kValueFlag2 = 2, kValueFresh = 3 };

    /// Type 0, unit type 0, flags 3, empty texts.
    KtValue();
    KtValue(const KtValue &other);
    /// That data type, flags 3, no payload.
    explicit KtValue(DataType type);
    explicit KtValue(const KtString &text);
    explicit KtValue(const wchar_t *text);
    explicit KtValue(int value);
    explicit KtValue(double value);
    /// A date of so many seconds since 1970-01-01 UTC.
    explicit KtValue(const long &seconds);
    explicit KtValue(const SYSTEMTIME &time);
    explicit KtValue(const KtGePoint2d &point);
    KtValue(double x, double y);
    explicit KtValue(const KtGePoint3d &point);
    KtValue(double x, double y, double z);
    explicit KtValue(const KtDbObjectId &id);
    explicit KtValue(const resbuf &chain);
    // Not carried: each gives an empty value.
    explicit KtValue(const KtDbEvalVariant &variant);
    explicit KtValue(const tagVARIANT &variant);
    explicit KtValue(const KtCmColor &color);
    KtValue(const void *buffer, long size);
    ~KtValue() override;

    bool isEqualTo(const KtRxObject *other) const override;

    // Setters: each answers true (the kinds that are not carried answer false and change
    // nothing).
    bool set(const KtValue &other);
    bool set(const KtString &text);
    bool set(const wchar_t *text);
    bool set(int value);
    bool set(double value);
    /// A date: type 8, unit type 0, flags exactly 2.
    bool set(const long &seconds);
    /// The broken-down time is UTC.
    bool set(const SYSTEMTIME &time);
    bool set(const KtGePoint2d &point);
    bool set(double x, double y);
    bool set(const KtGePoint3d &point);
    bool set(double x, double y, double z);
    bool set(const KtDbObjectId &id);
    /// Takes every group of the chain from chain to its end; flag bit 0 is cleared after.
    bool set(const resbuf &chain);
    bool set(DataType type, const wchar_t *text);
    bool set(const void *buffer, long size);
    bool set(const KtDbEvalVariant &variant);
    bool set(const tagVARIANT &variant);
    bool set(const KtCmColor &color);

    KtValue &operator=(const KtValue &other);
    KtValue &operator=(const KtString &text);
    KtValue &operator=(const wchar_t *text);
    KtValue &operator=(int value);
    KtValue &operator=(double value);
    KtValue &operator=(const long &seconds);
    KtValue &operator=(const SYSTEMTIME &time);
    KtValue &operator=(const KtGePoint2d &point);
    KtValue &operator=(const KtGePoint3d &point);
    KtValue &operator=(const KtDbObjectId &id);
    KtValue &operator=(const resbuf &chain);
    KtValue &operator=(const KtDbEvalVariant &variant);
    KtValue &operator=(const tagVARIANT &variant);
    KtValue &operator=(const KtCmColor &color);

    // Getters: true on success; the out-parameters are untouched on false.
    /// Type 4: the formatted text's buffer, owned by the value.
    bool get(const wchar_t *&text) const;
    /// Type 4: a ktutNewString copy of the payload text; the caller frees it (ktutDelBuffer).
    bool get(wchar_t *&text) const;
    bool get(int &value) const;
    bool get(double &value) const;
    /// Any type: the payload read as a 64-bit integer (throws for a payload of another kind).
    bool get(long &value) const;
    /// Type 8: year, month, day, hour, minute, second in UTC; day of week and milliseconds are
    /// left as they were.
    bool get(SYSTEMTIME &time) const;
    bool get(KtGePoint2d &point) const;
    bool get(double &x, double &y) const;
    bool get(KtGePoint3d &point) const;
    bool get(double &x, double &y, double &z) const;
    bool get(KtDbObjectId &id) const;
    /// A new chain (93 flags, 90 type, the value groups, 94, 300, 302) the caller frees.
    bool get(resbuf **chain) const;
    bool get(KtDbEvalVariant &variant) const;
    bool get(tagVARIANT &variant) const;
    bool get(KtCmColor &color) const;
    bool get(void *&buffer, long &size) const;

    // The payload read without a type test.
    /// The formatted text when the type is 4, else null.
    operator const wchar_t *() const;
    operator int() const;
    operator long() const;
    operator double() const;
    operator KtGePoint2d() const;
    operator KtGePoint3d() const;
    operator KtDbObjectId() const;

    DataType dataType() const;
    UnitType unitType() const;
    void setUnitType(UnitType unitType);
    /// The format text.
    const wchar_t *getFormat() const;
    void setFormat(const wchar_t *format);
    /// Data type not 0.
    bool isValid() const;
    /// Data type 0, unit type 0, flags 3; the payload stays.
    bool reset();
    /// Releases the payload (re-tagged by the data-type number); data type and flags stay.
    bool reset(DataType type);
    bool resetValue();
    /// The value flags (bit 0 empty).
    int flags() const;

    /// The formatted text.
    const wchar_t *format() const;
    /// The payload formatted by the format text; out is a new ktutNewString text.
    bool format(const wchar_t *format, wchar_t *&out) const;
    // Not carried: the empty text, or false.
    KtString format(const wchar_t *format) const;
    KtString format(FormatOption option) const;
    KtString format(const wchar_t *format, FormatOption option) const;
    bool format(wchar_t *&out) const;

    // Not carried: false, nothing changed.
    bool parse(const wchar_t *text, DataType type, UnitType unitType, const wchar_t *format,
               ParseOption option, const KtDbObjectId *id);
    bool convertTo(DataType type, UnitType unitType);
    bool convertTo(DataType type, UnitType unitType, bool resetIfIncompatible);
    static bool isValidDataType(const tagVARIANT &variant);

    /// True only when both share one implementation (a value equals itself).
    bool operator==(const KtValue &other) const;
    bool operator!=(const KtValue &other) const;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const;

private:
    friend class KtSystemInternals;
    KtValueImp *m_pImpl;
};
