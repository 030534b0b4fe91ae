#pragma once

// A value of a table cell's property as one of its kinds.

#include "KtCmColor.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "KtVariant.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// The data format of a table value: its data type, its unit type and the format text.
struct PVDATABASE_EXPORT KtFormatData
{
    std::int32_t m_dataType = 0;
    std::int32_t m_unitType = 0;
    KtString m_format;
};

/// The value type of every table and cell override: a variant that also holds a colour (10), an
/// object id (11) or a data format (12). Getters of another kind throw the wide text
/// "eInvalidVariantType".
class PVDATABASE_EXPORT KtTableVariant : public KtVariant
{
public:
    enum TableType : int { kCmColor = 10, kObjectId = 11, kFormatData = 12 };

    KtTableVariant();
    /// Takes the base value; the room of the table kinds is cleared.
    KtTableVariant(const KtVariant &other);
    KtTableVariant(const KtTableVariant &other);
    ~KtTableVariant() override;

    KtTableVariant &operator=(const KtVariant &other);
    KtTableVariant &operator=(const KtTableVariant &other);

    KtTableVariant &setCmColor(const KtCmColor &color);
    const KtCmColor &getCmColor() const;
    KtTableVariant &setObjectId(const KtDbObjectId &id);
    const KtDbObjectId &getObjectId() const;
    KtTableVariant &setFormatData(const KtFormatData &format);
    const KtFormatData &getFormatData() const;

    /// Answers 10-12 itself and defers the rest to KtVariant::typeFactory.
    static const TypeFactory *typeFactory(int type);

protected:
    void setVarType(int type, int &typeField, void *slot) override;

private:
    [[noreturn]] static void invalidVariantType();

    void *tableSlot() { return m_table; }

    const void *tableSlot() const { return m_table; }

    // The payload of the kinds 10-12; the base's slot keeps the kinds of KtVariant.
    static constexpr std::size_t kTableSlotSize = 64;
    alignas(8) unsigned char m_table[kTableSlotSize];
};
