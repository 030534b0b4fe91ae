#pragma once

// The public class of every object a drawing database holds.

#include "KtDb.h"
#include "KtDbDwgVersion.h"
#include "KtDbObjectId.h"
#include "KtGiDrawable.h"
#include "KtHeapOperators.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbAuditInfo;
class KtDbXData;
class KtGeMatrix3d;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbEntity;
class KtDbField;
class KtDbHandle;
class KtDbIdMapping;
class KtDbImpObject;
class KtDbObjectReactor;
class KtDbReactorCollection;
class KtDbSystemInternals;
struct resbuf;
struct _GUID;
using GUID = _GUID;

/// A database object: a facade whose only data is its implementation, which holds the ids, the
/// open state, the change flags and the optional members. Every access goes through open and
/// close; a new object is open for write until its first close. Objects live on the base heap.
class PVDATABASE_EXPORT KtDbObject : public KtGiDrawable, public KtHeapOperators
{
    KTRX_DECLARE_CLASS(KtDbObject)
public:
    using KtHeapOperators::operator new;
    using KtHeapOperators::operator delete;

    /// A new object with its own implementation, open for write, without id.
    KtDbObject();
    /// Destroys the implementation through its virtual destructor.
    ~KtDbObject() override;

    KtDbObject(const KtDbObject &) = delete;
    KtDbObject &operator=(const KtDbObject &) = delete;

    // Runtime protocol.
    KtRxObject *clone() const override;
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    // Drawable protocol: a plain object draws nothing.
    /// 0.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// true: nothing drawn, nothing left for viewportDraw.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// true.
    bool isPersistent() const override;
    /// The object id; null without implementation.
    KtDbObjectId id() const override;
    void setGsNode(KtGsNode *node) override;
    /// Null.
    KtGsNode *gsNode() const override;

    virtual void setOwnerId(KtDbObjectId ownerId);
    /// Called by every open after the mode checks; a failure undoes the open.
    virtual Tavo::ErrorStatus subOpen(KtDb::OpenMode mode);
    virtual Tavo::ErrorStatus subCancel();
    /// Called first by close; a failure keeps the object open.
    virtual Tavo::ErrorStatus subClose();
    virtual Tavo::ErrorStatus subErase(bool erasing);
    virtual Tavo::ErrorStatus subHandOverTo(KtDbObject *newObject);
    virtual Tavo::ErrorStatus subSwapIdWith(KtDbObjectId otherId, bool swapXdata, bool swapExtDict);
    virtual Tavo::ErrorStatus swapReferences(const KtDbIdMapping &idMap);
    virtual Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo);
    virtual Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer);
    virtual Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    virtual Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer);
    virtual Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const;
    /// What a clone does with a duplicate of this object; kDrcIgnore unless a class says otherwise.
    virtual KtDb::DuplicateRecordCloning mergeStyle() const;
    /// A copy of the extended data of the application (all with null); the caller releases it.
    virtual resbuf *xData(const wchar_t *regappName = nullptr) const;
    virtual Tavo::ErrorStatus setXData(const resbuf *xdata);
    virtual Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj);
    virtual void addPersistentReactor(KtDbObjectId objId);
    virtual Tavo::ErrorStatus removePersistentReactor(KtDbObjectId objId);
    virtual void recvPropagateModify(const KtDbObject *subObj);
    virtual void xmitPropagateModify() const;
    virtual Tavo::ErrorStatus deepClone(KtDbObject *owner, KtDbObject *&clonedObject,
                                        KtDbIdMapping &idMap, bool isPrimary = true) const;
    virtual Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                          KtDbIdMapping &idMap, bool isPrimary = true) const;

    // The object's side of persistent reactors: each does nothing here.
    virtual void cancelled(const KtDbObject *dbObj);
    virtual void copied(const KtDbObject *dbObj, const KtDbObject *newObj);
    virtual void erased(const KtDbObject *dbObj, bool erasing = true);
    virtual void goodbye(const KtDbObject *dbObj);
    virtual void openedForModify(const KtDbObject *dbObj);
    virtual void modified(const KtDbObject *dbObj);
    virtual void subObjModified(const KtDbObject *dbObj, const KtDbObject *subObj);
    virtual void modifyUndone(const KtDbObject *dbObj);
    virtual void modifiedXData(const KtDbObject *dbObj);
    virtual void unappended(const KtDbObject *dbObj);
    virtual void reappended(const KtDbObject *dbObj);
    virtual void objectClosed(KtDbObjectId objId);
    virtual void modifiedGraphics(const KtDbEntity *dbEnt);

    virtual Tavo::ErrorStatus getObjectSaveVersion(const KtDbDwgFiler *filer,
                                                   KtDb::KtDbDwgVersion &version,
                                                   KtDb::MaintenanceReleaseVersion &release);
    virtual Tavo::ErrorStatus getObjectSaveVersion(const KtDbDxfFiler *filer,
                                                   KtDb::KtDbDwgVersion &version,
                                                   KtDb::MaintenanceReleaseVersion &release);
    virtual Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version,
                                               KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                               bool &exchangeXData);
    /// Null.
    virtual KtGiDrawable *drawable();
    /// eNotImplementedYet unless a class answers.
    virtual Tavo::ErrorStatus getClassID(GUID *classId) const;
    virtual Tavo::ErrorStatus setField(const wchar_t *propName, KtDbField *field,
                                       KtDbObjectId &fieldId);
    virtual Tavo::ErrorStatus removeField(KtDbObjectId fieldId);
    virtual Tavo::ErrorStatus removeField(const wchar_t *propName, KtDbObjectId &returnId);
    virtual Tavo::ErrorStatus removeField(const wchar_t *propName);
    /// fieldId = the field of propName. eNotApplicable for an object without id, eKeyNotFound
    /// without extension dictionary or without such a field.
    Tavo::ErrorStatus getField(const wchar_t *propName, KtDbObjectId &fieldId) const;
    /// The field of propName opened in mode: the statuses of the lookup above, then the open's
    /// (eNotThatKindOfClass when the entry is no field); field is null on failure.
    Tavo::ErrorStatus getField(const wchar_t *propName, KtDbField *&field,
                               KtDb::OpenMode mode) const;
    /// The object's fields dictionary ("ACAD_FIELD" of its extension dictionary) exists.
    bool hasFields() const;
    /// The id of the fields dictionary; null when there is none.
    KtDbObjectId getFieldDictionary() const;

    // Object records: the class fields (ending in the common fields), then the extended data.
    // What a filer or a class throws comes back as its status (eDwgObjectImproperlyRead,
    // eBadDxfSequence or eFilerError for a failure without one); the object is left as far as
    // the record got.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    /// Reads to the end of the object; groups left unread set eSomeInputDataLeftUnread on the
    /// filer. The filer's status.
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    /// allXData or a filter writes the extended data. The filer's status.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXData = false,
                             unsigned char *appIdFilter = nullptr) const;
    // Extended data and extension dictionary.
    /// The whole extended data becomes a copy of xdata. eOk, or the open error.
    Tavo::ErrorStatus setXData(const KtDbXData &xdata);
    /// World positions (1011) as points, displacements and directions (1012, 1013) as vectors,
    /// distances and scale factors (1041, 1042) by the matrix's scale. eOk.
    Tavo::ErrorStatus xDataTransformBy(const KtGeMatrix3d &xform);
    /// The fifth group of the "AcadAnnotative" data (or "AcadAnnotativeDecomposition") is 1.
    bool isAnnotativeByXdata() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setBinaryData(const wchar_t *key, int size, const char *data);
    /// eNotImplementedYet for a key, eInvalidInput without.
    Tavo::ErrorStatus getBinaryData(const wchar_t *key, int &size, char *&data) const;
    /// A new hard-owned dictionary, or the erased one unerased. eAlreadyInDb when one exists,
    /// eNoDatabase without id or database, the open or add error.
    Tavo::ErrorStatus createExtensionDictionary();
    /// Null without one or when it is erased.
    KtDbObjectId extensionDictionary() const;
    /// Erases an empty extension dictionary. eContainerNotEmpty, or the open error.
    Tavo::ErrorStatus releaseExtensionDictionary();
    /// Forgets the extension dictionary without touching it.
    Tavo::ErrorStatus clearExtensionDictionary();
    /// Makes id, a dictionary without owner, the extension dictionary. eInvalidOwnerObject,
    /// eNotThatKindOfClass, the open error.
    Tavo::ErrorStatus setExtensionDictionary(KtDbObjectId id);
    /// The audit of the extended data; eOk, eFixedAllErrors or eLeftErrorsUnfixed.
    Tavo::ErrorStatus auditXData(KtDbAuditInfo *auditInfo);

    /// The version and maintenance release of the object's runtime class.
    Tavo::ErrorStatus getObjectBirthVersion(KtDb::KtDbDwgVersion &version,
                                            KtDb::MaintenanceReleaseVersion &release) const;

    // Identity. objectId and ownerId are null without implementation.
    KtDbObjectId objectId() const;
    KtDbObjectId ownerId() const;
    void getKtDbHandle(KtDbHandle &handle) const;
    /// The database of the object id; null for an object not added to one.
    KtDbDatabase *database() const;

    // Open state. Each answers the implementation's status; see KtDbImpObject.
    Tavo::ErrorStatus upgradeOpen();
    Tavo::ErrorStatus downgradeOpen();
    Tavo::ErrorStatus upgradeFromNotify(bool &wasWritable);
    Tavo::ErrorStatus downgradeToNotify(bool wasWritable);
    Tavo::ErrorStatus cancel();
    /// eInvalidInput for a null object or one without implementation.
    Tavo::ErrorStatus close();
    /// eNotImplementedYet.
    Tavo::ErrorStatus closeAndPage(bool onlyWhenClean = true);

    /// Erases (true) or unerases (false) the object, which must be open for write. eOk when it
    /// already is so; eNoDatabase without id, or the class's or the undo recorder's refusal.
    Tavo::ErrorStatus erase(bool erasing = true);
    /// Gives the id, handle, owner and reactors to newObject, which has no id yet, and with
    /// keepXData and keepExtDict its extended data and extension dictionary too.
    /// eObjectToBeDeleted on success: the caller then deletes this object. eInvalidContext
    /// inside a transaction, eIllegalReplacement when this object has no id or newObject has
    /// one, eNullObjectPointer, eIsAnEntity, or the undo recorder's error.
    Tavo::ErrorStatus handOverTo(KtDbObject *newObject, bool keepXData = true,
                                 bool keepExtDict = true);
    /// Exchanges ids (with owners and reactors, and optionally extended data and extension
    /// dictionaries) with the object of otherId. eNoDatabase, eWrongDatabase when the two ids
    /// belong to different databases, eIllegalReplacement between an entity and an object that
    /// is not one, or the other object's open error.
    Tavo::ErrorStatus swapIdWith(KtDbObjectId otherId, bool swapXData = false,
                                 bool swapExtDicts = false);

    bool isEraseStatusToggled() const;
    bool isErased() const;
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const;
    bool isModified() const;
    bool isModifiedXData() const;
    bool isModifiedGraphics() const;
    bool isNewObject() const;
    bool isNotifying() const;
    bool isUndoing() const;
    bool isCancelling() const;
    bool isReallyClosing() const;
    bool isTransactionResident() const;
    /// The object is a placeholder for an object of an unavailable class.
    bool isAProxy() const;

    void assertReadEnabled() const;
    /// Marks the object modified and tells its reactors of the first change of each open.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    void assertNotifyEnabled() const;

    void disableUndoRecording(bool disable);
    /// The object's undo recorder, or null.
    KtDbDwgFiler *undoFiler();

    /// Adds a transient reactor once; the object need not be open for write.
    void addReactor(KtDbObjectReactor *reactor) const;
    void removeReactor(KtDbObjectReactor *reactor) const;
    bool hasPersistentReactor(KtDbObjectId objId) const;
    /// The reactor list when it has entries, else null.
    const KtDbReactorCollection *reactors() const;
    KtDbReactorCollection *reactors();

    void setKtDbObjectIdsInFlux();
    bool isKtDbObjectIdsInFlux() const;

    bool hasSaveVersionOverride();
    void setHasSaveVersionOverride(bool hasOverride);

protected:
    /// For derived classes, which make and bind their own implementation.
    explicit KtDbObject(KtDbSystemInternals *);

private:
    friend class KtDbSystemInternals;

    KtDbImpObject *m_pImpObject = nullptr;
};

/// Opens the object of id: eNullObjectId for the null id, else the stub's answer (eWasErased
/// for an erased object unless openErased, ePermanentlyErased when it is gone, the open mode
/// errors of the object). obj is null on failure; the caller closes it on success.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbOpenKtDbObject(KtDbObject *&obj, KtDbObjectId id, KtDb::OpenMode mode, bool openErased = false);
