#pragma once

// Not public: the data of the persistent sub-entity managers.

#include "KtArray.h"
#include "KtDbImpObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// One sub-entity name record, kept as read.
struct PVDATABASE_EXPORT SubentRWData
{
    std::int32_t first = 0;
    std::int32_t second = 0;
    KtArray<std::uint32_t> firstList;
    KtArray<std::uint32_t> secondList;
    /// Used by the associative manager only.
    KtArray<double> realList;

    SubentRWData() = default;

    SubentRWData(const SubentRWData &other) { *this = other; }

    /// Copies the integers and the lists; a list keeps its storage when it is large enough.
    SubentRWData &operator=(const SubentRWData &other);
};

class PVDATABASE_EXPORT KtDbPersSubentManagerImp : public KtDbImpObject
{
public:
    explicit KtDbPersSubentManagerImp(KtDbObject *facade);
    ~KtDbPersSubentManagerImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    std::int32_t m_headerValue = 0;
    /// The count as read and written; after a read it is the number of records kept.
    std::int32_t m_recordCount = 0;
    KtArray<SubentRWData> m_records;
    KtArray<std::uint32_t> m_endList1;
};

class PVDATABASE_EXPORT KtDbAssocPersSubentManagerImp : public KtDbImpObject
{
public:
    explicit KtDbAssocPersSubentManagerImp(KtDbObject *facade);
    ~KtDbAssocPersSubentManagerImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    std::int32_t m_headerValue = 0;
    std::int32_t m_recordCount = 0;
    KtArray<SubentRWData> m_records;
    KtArray<std::uint32_t> m_endList1;
    KtArray<std::uint32_t> m_endList2;
    /// Present in the data of format version 2 only.
    KtArray<std::uint32_t> m_endList3;
    bool m_flag = false;
};
