#pragma once

// Not public: the implementation of typed values.

#include "KtValue.h"
#include "KtVariant.h"

#include <cstdint>

class KtDbDatabase;

/// The payload is the object's own field-variant part; the rest is the value's data type, unit
/// type, format text, formatted text and flags.
class PVDATABASE_EXPORT KtValueImp : public KtFieldVariant
{
public:
    explicit KtValueImp(KtValue *owner);
    ~KtValueImp() override;

    /// Data type, unit type, texts, flags and payload of other; the owner stays.
    void copyFrom(const KtValueImp &other);

    KtValue *owner() const { return m_pOwner; }

    int dataType() const { return m_dataType; }

    /// The data type alone; the payload and the flags stay.
    void setDataType(int type) { m_dataType = type; }

    int unitType() const { return m_unitType; }

    void setUnitType(int unitType) { m_unitType = unitType; }

    const KtString &formatText() const { return m_format; }

    void setFormatText(const KtString &format) { m_format = format; }

    const KtString &formattedText() const { return m_formattedText; }

    void setFormattedText(const KtString &text) { m_formattedText = text; }

    int flags() const { return m_flags; }

    void setFlags(int flags) { m_flags = flags; }

    // The setters of KtValue.
    bool setText(const KtString &text);
    bool setLong(int value);
    bool setReal(double value);
    bool setDate(std::int64_t seconds);
    bool setSystemTime(const SYSTEMTIME &time);
    bool setPoint(const KtGePoint2d &point);
    bool setPoint(const KtGePoint3d &point);
    bool setId(const KtDbObjectId &id);
    bool setResbuf(const resbuf *chain);
    /// Data type 0, unit type 0, flags 3; the payload stays.
    bool reset();
    /// Releases the payload (re-tagged by the data-type number); data type and flags stay.
    bool reset(int type);

    // The getters of KtValue (false on a data-type mismatch, out untouched).
    bool getText(const wchar_t *&text) const;
    bool getTextCopy(wchar_t *&text) const;
    bool getLong(int &value) const;
    bool getReal(double &value) const;
    bool getInt64(long &value) const;
    bool getSystemTime(SYSTEMTIME &time) const;
    bool getPoint(KtGePoint2d &point) const;
    bool getPoint(KtGePoint3d &point) const;
    bool getId(KtDbObjectId &id) const;
    bool getResbuf(resbuf **chain) const;
    /// The date payload; 0 unless the payload is a 64-bit integer.
    std::int64_t dateSeconds() const;

    /// KtFieldFormatUtility::format with the owner value.
    bool format(const wchar_t *format, wchar_t *&out) const;

    // The value record inside the owning object's own record.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const;

    /// The 16-byte date-time record (year, month, day of week 0, day, hour, minute, second,
    /// millisecond as little-endian 16-bit fields) of a UTC seconds count; the buffer is sized
    /// to 16.
    static void setDateTimeToBuffer(std::int64_t seconds, PvBinaryData &buffer);
    /// The UTC seconds count of a date-time record; 0 for a buffer shorter than 16 bytes.
    static std::int64_t getDateTimeFromBuffer(const PvBinaryData &buffer);

private:
    /// The zero of a data type, put for an empty value that a reader meets.
    void setZeroOfType(int type);

    KtValue *m_pOwner;
    std::int32_t m_dataType;
    std::int32_t m_unitType;
    KtString m_format;
    KtString m_formattedText;
    std::int32_t m_flags;
};

/// The accessors through which the library reaches behind a value.
class PVDATABASE_EXPORT KtSystemInternals
{
public:
    /// Null for a null value.
    static KtValueImp *getKtValueImpObj(KtValue *value) { return value ? value->m_pImpl : nullptr; }

    static const KtValueImp *getConstKtValueImpObj(const KtValue *value)
    {
        return value ? value->m_pImpl : nullptr;
    }
};
