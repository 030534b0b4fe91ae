#pragma once

// The base of transient object reactors.

#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtDbObject;

/// Derive from it, override the notifications you need and attach an instance to an object with
/// KtDbObject::addReactor. Every notification does nothing here. Instances live on the ordinary
/// heap; the object does not own them.
class PVDATABASE_EXPORT KtDbObjectReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbObjectReactor)
public:
    KtDbObjectReactor() = default;
    ~KtDbObjectReactor() override;

    virtual void cancelled(const KtDbObject *dbObj);
    virtual void copied(const KtDbObject *dbObj, const KtDbObject *newObj);
    virtual void erased(const KtDbObject *dbObj, bool erasing);
    virtual void goodbye(const KtDbObject *dbObj);
    virtual void openedForModify(const KtDbObject *dbObj);
    virtual void modified(const KtDbObject *dbObj);
    virtual void subObjModified(const KtDbObject *dbObj, const KtDbObject *subObj);
    virtual void modifyUndone(const KtDbObject *dbObj);
    virtual void modifiedXData(const KtDbObject *dbObj);
    virtual void unappended(const KtDbObject *dbObj);
    virtual void reappended(const KtDbObject *dbObj);
    virtual void objectClosed(KtDbObjectId objId);
};
