#pragma once

// Not public: the fields of a dimension's break data and their filing.

#include "KtArray.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"

class KtDbBreakPointRef;

/// The data behind KtDbBreakData; it owns its references.
class PVDATABASE_EXPORT KtDbBreakDataImp : public KtDbImpObject
{
public:
    explicit KtDbBreakDataImp(KtDbObject *facade);
    /// Deletes the references.
    ~KtDbBreakDataImp() override;

    KtDbObjectId dimObjId() const { return m_dimObjId; }

    void setDimObjId(const KtDbObjectId &id) { m_dimObjId = id; }

    const KtArray<KtDbBreakPointRef *> &breakPointRefs() const { return m_refs; }

    /// Takes ref over; ref is not null.
    void addBreakPointRef(KtDbBreakPointRef *ref) { m_refs.append(ref); }

    void deleteAllBreakPointRefs();

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtDbObjectId m_dimObjId;
    KtArray<KtDbBreakPointRef *> m_refs;
};
