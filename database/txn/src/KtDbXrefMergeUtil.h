#pragma once

// Small helpers the xref table mergers share.

#include "KtDbDatabase.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtRxObject.h"

inline const KtDbSymbolUtilities::Services *xrefMergeNames()
{
    return KtDbSymbolUtilities::servicesPtr106();
}

inline KtDbSymbolTableRecordImp *xrefMergeRecordImp(KtDbSymbolTableRecord *record)
{
    return record ? static_cast<KtDbSymbolTableRecordImp *>(
                   KtDbSystemInternals::getImpObject(record))
                  : nullptr;
}

inline KtDbSymbolTableImp *xrefMergeTableImp(KtDbSymbolTable *table)
{
    return table ? static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table))
                 : nullptr;
}

/// Whether the stub of id stands for another one.
inline bool xrefMergeIsRedirected(KtDbObjectId id)
{
    KtDbStub *stub = id;
    return stub != nullptr && stub->isSet(KtDbStub::kRedirected);
}

/// Redirects the stub of from to the stub of to; the object of from is deleted unless keep.
inline Tavo::ErrorStatus xrefMergeRedirect(KtDbObjectId from, KtDbObjectId to, bool keep)
{
    KtDbStub *source = from;
    KtDbStub *target = to;
    if (source == nullptr || target == nullptr)
        return Tavo::eNullObjectId;
    return source->setRedirectedStub(target, keep);
}

/// Opens id as a symbol table record.
inline Tavo::ErrorStatus xrefMergeOpenRecord(KtDbObjectId id, KtDbSymbolTableRecord *&record,
                                             KtDb::OpenMode mode, bool openErased = false)
{
    record = nullptr;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    record = KtDbSymbolTableRecord::cast(object);
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eWrongObjectType;
    }
    return Tavo::eOk;
}

/// Whether the manager is a resolve manager (a class the xref start-up registers).
inline bool xrefMergeIsResolveManager(const KtRxObject *manager)
{
    const KtRxClass *cls = ktrxFindClass(L"KtDbXrefResolveManager");
    return cls != nullptr && ktrxIsKindOf(manager, cls);
}

/// Makes the record writable for a moment: it answers whether it was upgraded by this call.
inline bool xrefMergeUpgrade(KtDbObject *object, Tavo::ErrorStatus &es)
{
    es = Tavo::eOk;
    if (object->isWriteEnabled())
        return false;
    es = object->upgradeOpen();
    return es == Tavo::eOk;
}
