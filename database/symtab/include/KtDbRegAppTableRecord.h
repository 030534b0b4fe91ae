#pragma once

// A registered application name.

#include "KtDbSymbolTableRecord.h"

/// A registered application name: the name extended data is attached under. It adds one byte
/// (DXF group 71) to the generic record, filed in DWG only.
class PVDATABASE_EXPORT KtDbRegAppTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbRegAppTableRecord)
public:
    KtDbRegAppTableRecord();
    ~KtDbRegAppTableRecord() override;

    /// eNotImplementedYet; nothing is filled.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For derived records, which set their own implementation.
    explicit KtDbRegAppTableRecord(KtDbSystemInternals *);
};
