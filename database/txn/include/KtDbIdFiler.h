#pragma once

// The filers that file nothing and only look at the ids an object writes.

#include "KtDb.h"
#include "KtDbDwgFiler.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

#include <vector>

class KtDbAuditController;

/// A DWG filer that files nothing: every read and write answers eOk and changes nothing. Filer
/// type 7. Derived filers look at the ids that go through it.
class PVDATABASE_EXPORT KtDbIdFiler : public KtDbDwgFiler
{
public:
    KtDbIdFiler();
    ~KtDbIdFiler() override;

    Tavo::ErrorStatus filerStatus() const override;
    int filerType() const override;
    void setFilerStatus(Tavo::ErrorStatus status) override;
    /// Does nothing.
    void resetFilerStatus() override;
    /// Version 31, maintenance release 1; eOk.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;
    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) override;
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId *id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    Tavo::ErrorStatus readInt8(char *value) override;
    Tavo::ErrorStatus writeInt8(char value) override;
    Tavo::ErrorStatus readString(wchar_t **value) override;
    Tavo::ErrorStatus writeString(const wchar_t *value) override;
    Tavo::ErrorStatus readString(KtString &value) override;
    Tavo::ErrorStatus writeString(const KtString &value) override;
    Tavo::ErrorStatus readBChunk(hqs_binary *value) override;
    Tavo::ErrorStatus writeBChunk(const hqs_binary &value) override;
    Tavo::ErrorStatus readKtDbHandle(KtDbHandle *value) override;
    Tavo::ErrorStatus writeKtDbHandle(const KtDbHandle &value) override;
    Tavo::ErrorStatus readInt64(long long *value) override;
    Tavo::ErrorStatus writeInt64(long long value) override;
    Tavo::ErrorStatus readInt32(int *value) override;
    Tavo::ErrorStatus writeInt32(int value) override;
    Tavo::ErrorStatus readInt16(short *value) override;
    Tavo::ErrorStatus writeInt16(short value) override;
    Tavo::ErrorStatus readUInt64(unsigned long long *value) override;
    Tavo::ErrorStatus writeUInt64(unsigned long long value) override;
    Tavo::ErrorStatus readUInt32(unsigned int *value) override;
    Tavo::ErrorStatus writeUInt32(unsigned int value) override;
    Tavo::ErrorStatus readUInt16(unsigned short *value) override;
    Tavo::ErrorStatus writeUInt16(unsigned short value) override;
    Tavo::ErrorStatus readUInt8(unsigned char *value) override;
    Tavo::ErrorStatus writeUInt8(unsigned char value) override;
    Tavo::ErrorStatus readBoolean(bool *value) override;
    Tavo::ErrorStatus writeBoolean(bool value) override;
    Tavo::ErrorStatus readBool(bool *value) override;
    Tavo::ErrorStatus writeBool(bool value) override;
    Tavo::ErrorStatus readDouble(double *value) override;
    Tavo::ErrorStatus writeDouble(double value) override;
    Tavo::ErrorStatus readPoint2d(KtGePoint2d *value) override;
    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &value) override;
    Tavo::ErrorStatus readPoint3d(KtGePoint3d *value) override;
    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &value) override;
    Tavo::ErrorStatus readVector2d(KtGeVector2d *value) override;
    Tavo::ErrorStatus writeVector2d(const KtGeVector2d &value) override;
    Tavo::ErrorStatus readVector3d(KtGeVector3d *value) override;
    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &value) override;
    Tavo::ErrorStatus readScale3d(KtGeScale3d *value) override;
    Tavo::ErrorStatus writeScale3d(const KtGeScale3d &value) override;
    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override;
    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override;
    Tavo::ErrorStatus seek(int offset, int method) override;
    long long tell() const override;
    /// Takes every entry out of queue; the ownership ones with a valid, unerased id join the
    /// controller's reference list (without a controller they are dropped). eOk.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    /// True.
    bool usesReferences() const override;
    /// Its own controller when set, else the base filer's.
    KtDbFilerController *controller() const override;

    /// Not owned.
    void setController(KtDbFilerController *controller) { m_pController = controller; }

private:
    Tavo::ErrorStatus m_filerStatus = Tavo::eOk;
    KtDbFilerController *m_pController = nullptr;
};

/// The id filer of an audit: the ownership references an object or the header writes reach
/// the audit walk through it. Each owned object is queued once, and its owner is checked
/// against the object that files it (in fix mode set to it). An object that a second owner
/// files again is reported on that owner and, fixing, dropped from it once the owner is filed
/// (applyRemovals). Pointer references are passed over.
class PVDATABASE_EXPORT KtDbAuditFiler : public KtDbIdFiler
{
public:
    KtDbAuditFiler();
    ~KtDbAuditFiler() override;

    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    /// Takes every entry out of queue; each ownership one is taken as an ownership write.
    /// eOk.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    /// The controller's audit state.
    KtDbAuditInfo *getAuditInfo() const override;

    /// The object whose references come through now.
    KtDbObjectId currentOwner() const { return m_currentOwner; }

    void setCurrentOwner(const KtDbObjectId &id) { m_currentOwner = id; }

    /// The walk this filer feeds, also its controller; not owned.
    void setAuditController(KtDbAuditController *controller);

    /// Drops the references found owned twice from their second owners (fix mode only; each
    /// drop counts one fix), then forgets them. The owners must not be open.
    void applyRemovals();

private:
    struct Removal
    {
        KtDbObjectId owner;
        KtDbObjectId id;
    };

    void ownedReference(const KtDbObjectId &id, KtDb::ReferenceType type);
    void verifyOwner(const KtDbObjectId &id);

    KtDbObjectId m_currentOwner;
    KtDbAuditController *m_pAuditController = nullptr;
    std::vector<Removal> m_removals;
};

class KtDbDatabase;
class KtDbObject;

/// Gives the objects another object owns a new owner: each owned object that is still in the
/// drawing file is read in and its owner set. Used when clones are translated, so that what an
/// erased object owned loses its owner.
class PVDATABASE_EXPORT KtDbOwnerIdUpdateFilter : public KtDbIdFiler
{
public:
    /// db is not owned.
    explicit KtDbOwnerIdUpdateFilter(KtDbDatabase *db);

    KtDbDatabase *database() const { return m_pDatabase; }

    /// Runs object's dwgOutFields through the filter with owner as the owner to give; its
    /// result.
    Tavo::ErrorStatus updateSubObjectsIds(const KtDbObject *object, const KtDbObjectId &owner);

    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    /// Ignored; eOk.
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    /// Takes every entry out of queue into addReference; eOk.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    /// The ownership kinds as the ownership writes; the others ignored.
    void addReference(const KtDbObjectId &id, KtDb::ReferenceType type);

private:
    void updateOwned(const KtDbObjectId &id);

    KtDbObjectId m_ownerId;
    KtDbDatabase *m_pDatabase;
};
