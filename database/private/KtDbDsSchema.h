#pragma once

// Not public: the schema and record model of the data-storage section, their stored form inside a
// schema data segment and their form in the ACDSDATA section of DXF files.

#include "KtRxObject.h"
#include "KtString.h"
#include "PvBinaryData.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <string>
#include <vector>

class KtDbDatabase;
class KtDbDxfFiler;
class PvDsByteReader;
class PvDsByteWriter;

/// What the ACDSDATA section holds: schemas and records, read once and then dropped.
class PVDATABASE_EXPORT Object : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(Object)

    KtDbDatabase *database() const { return m_pDb; }

    void setDatabase(KtDbDatabase *db) { m_pDb = db; }

    /// The object's groups; answers the filer's status at the end.
    virtual Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) = 0;
    virtual Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const = 0;
    /// Called once the groups are read, also after a failed read.
    virtual void endLoading() = 0;

private:
    KtDbDatabase *m_pDb = nullptr;
};

/// A typed value with its name. The value keeps the group code it was read with or is written
/// with; type 15 keeps its bytes.
class PVDATABASE_EXPORT Item
{
public:
    Item() = default;
    virtual ~Item() = default;
    Item(const Item &) = default;
    Item &operator=(const Item &) = default;

    /// Name and type only (2 and 280).
    virtual void dxfIn(KtDbDxfFiler *filer);
    virtual void dxfOut(KtDbDxfFiler *filer) const;

    KtString m_name;
    std::uint8_t m_type = 0;
    /// The value's group code, 0 when the item has no value.
    short m_code = 0;
    std::int64_t m_int = 0;
    double m_real = 0.0;
    KtString m_text;
    PvBinaryData m_bytes;

protected:
    /// Name, type and the value group that follows them; a handle (type 10) is taken as a
    /// 64-bit value in the schema form and as 161 or text otherwise, and the bytes of type 15
    /// are collected in the data form only.
    void dxfInValue(KtDbDxfFiler *filer, bool schemaForm);
    /// Name, type and the value as group code; a handle goes as text under 320, else as a 64-bit
    /// value.
    void dxfOutValue(KtDbDxfFiler *filer, short code) const;
};

/// An item as records and attributes carry it.
class PVDATABASE_EXPORT DataItem : public Item
{
public:
    void dxfIn(KtDbDxfFiler *filer) override;
    void dxfOut(KtDbDxfFiler *filer) const override;

    /// The group code of a value of type in DXF; 0 for the types that have no value.
    static short dxfCode(std::uint8_t type);
};

/// An item as a schema itself would carry it, with group codes of its own.
class PVDATABASE_EXPORT SchemaItem : public Item
{
public:
    void dxfIn(KtDbDxfFiler *filer) override;
    void dxfOut(KtDbDxfFiler *filer) const override;

    /// The group code of a value of type in DXF; 0 for the types that have no value.
    static short dxfCode(std::uint8_t type);
};

/// One typed property of a schema.
class PVDATABASE_EXPORT SchemaProperty
{
public:
    /// Byte size of one value of types 0 to 15; type 14 takes its size from m_size.
    static const std::uint32_t TypeSize[16];

    /// The stored form; read throws eDwgNeedsRecovery for bytes past the end.
    void read(PvDsByteReader &in);
    void write(PvDsByteWriter &out) const;
    /// 2 name, 280 type, 91 flags; dxfIn takes three groups in order whatever their codes.
    void dxfIn(KtDbDxfFiler *filer);
    void dxfOut(KtDbDxfFiler *filer) const;

    std::uint32_t m_flags = 0;
    std::int32_t m_nameId = 0;
    std::uint32_t m_type = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_valueA = 0;
    std::uint32_t m_valueB = 0;
    std::vector<PvBinaryData> m_values;
    KtString m_name;
};

/// An attribute attached to a schema (by index) or to one of its properties (by name).
class PVDATABASE_EXPORT SchemaDxfProperty
{
public:
    void dxfIn(KtDbDxfFiler *filer);
    void dxfOut(KtDbDxfFiler *filer) const;

    std::int32_t m_targetIndex = -1;
    KtString m_targetName;
    std::int32_t m_attributeSchema = 0;
    DataItem m_item;
};

/// A named record layout.
class PVDATABASE_EXPORT Schema : public Object
{
public:
    KTRX_DECLARE_CLASS(Schema)

    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    void endLoading() override {}

    /// The stored form: index list and properties; the name is not part of it.
    void read(PvDsByteReader &in);
    void write(PvDsByteWriter &out) const;

    std::int32_t m_number = 0;
    KtString m_name;
    std::vector<SchemaProperty> m_properties;
    std::vector<SchemaDxfProperty> m_attributes;
    std::vector<std::int64_t> m_indexList;
};

/// One record of a schema: in the data-storage section, a handle and the bytes stored for the
/// object with that handle.
class PVDATABASE_EXPORT Record : public Object
{
public:
    KTRX_DECLARE_CLASS(Record)

    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// A record of a handle and "ASM_Data" bytes becomes a data-storage record of the database.
    /// One whose handle is not 1 to 16 hexadecimal digits is dropped and counted by the
    /// database's record store.
    void endLoading() override;

    std::int32_t m_schemaNumber = 0;
    std::vector<DataItem> m_items;
};

/// Factories of the runtime classes.
PVDATABASE_EXPORT KtRxObject *makeRecord();
PVDATABASE_EXPORT KtRxObject *makeSchema();

/// text as a handle: 1 to 16 hexadecimal digits; false for anything else.
PVDATABASE_EXPORT bool ktdbDsParseHandle(const wchar_t *text, std::uint64_t &value);
