#pragma once

// The breaks of one dimension, kept in its extension dictionary under "ACAD_BREAKDATA".

#include "KtArray.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtRxClass.h"

class KtDbBreakDataImp;
class KtDbBreakPointRef;
class KtDbEntity;
class KtDbSystemInternals;

/// The break point references of one dimension, in insertion order. The break data owns its
/// references: it deletes them when it is destroyed, read again or emptied. Breaks are loaded,
/// saved, kept and moved with their dimension, never computed from the breaking geometry.
class PVDATABASE_EXPORT KtDbBreakData : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbBreakData)

public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// No dimension and no references.
    KtDbBreakData();
    /// Without an implementation, for classes that attach their own.
    explicit KtDbBreakData(KtDbSystemInternals *);
    ~KtDbBreakData() override;

    /// The dimension these breaks belong to.
    KtDbObjectId dimObjId() const;
    Tavo::ErrorStatus setDimObjId(const KtDbObjectId &id);
    /// Appends ref and takes it over. eNullObjectPointer, nothing added, for null.
    Tavo::ErrorStatus addBreakPointRef(KtDbBreakPointRef *ref);
    /// Appends to refs, in list order, the references whose line index is lineIndex. The
    /// references stay owned by the break data: change them while it is open for write, never
    /// delete them.
    Tavo::ErrorStatus getBreakPointRef(int lineIndex, KtArray<KtDbBreakPointRef *> &refs) const;
    /// Replaces the content of refs with every reference, in list order; owned as above.
    Tavo::ErrorStatus getBreakPointRef(KtArray<KtDbBreakPointRef *> &refs) const;
    /// Deletes every reference.
    Tavo::ErrorStatus deleteAllBreakPointRefs();
    /// The association with the breaking geometry is not kept: these do nothing and answer
    /// eNotImplementedYet.
    Tavo::ErrorStatus removeAssociativity(bool force = true);
    Tavo::ErrorStatus postToDb(KtDbObjectId &id);
    Tavo::ErrorStatus eraseFromDb();
    Tavo::ErrorStatus updateAssociativity(const KtArray<KtDbObjectId> &ids, int commandType);

    /// After the common object data: the dimension and the references. The references held
    /// before are replaced; a reference that fails ends the read with its status, those read
    /// before it kept. A count below zero or beyond what the data left can hold answers
    /// eDwgObjectImproperlyRead.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The "AcDbBreakData" subclass with its references; eOk with nothing read without it. A
    /// negative count answers eBadDxfSequence; references the groups do not hold are not made.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Does nothing: breaks are not updated from the breaking geometry.
    void modifiedGraphics(const KtDbEntity *entity) override;

private:
    KtDbBreakDataImp *imp() const;
};
