#pragma once

// Not public: the implementation of the registered application table and its records.

#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecordImp.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// The registered application table: the generic table with the type name "APPID" and the
/// audit that keeps "ACAD" first.
class PVDATABASE_EXPORT KtDbRegAppTableImp : public KtDbSymbolTableImp
{
public:
    explicit KtDbRegAppTableImp(KtDbObject *facade);
    ~KtDbRegAppTableImp() override;

    /// Ensures a live "ACAD" record at position 0. Repairs when auditInfo is null or asks for
    /// fixing; reports only to a given auditInfo. eOk.
    Tavo::ErrorStatus auditDefaultObjects(KtDbAuditInfo *auditInfo);

    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
};

/// An application record: the generic record plus one byte (DXF group 71).
class PVDATABASE_EXPORT KtDbRegAppTableRecordImp : public KtDbSymbolTableRecordImp
{
public:
    explicit KtDbRegAppTableRecordImp(KtDbObject *facade);
    ~KtDbRegAppTableRecordImp() override;

    /// Copies bits 0x10 and 0x20 of bits into the flags (write access, full undo); answers the
    /// new flags.
    std::uint16_t setCommonR12Bits(std::uint8_t bits);
    /// The flags masked with 0x30.
    std::uint16_t commonR12Bits() const;

    std::uint8_t extraByte() const { return m_extra; }

    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;

private:
    std::uint8_t m_extra = 0;
};
