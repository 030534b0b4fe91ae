#pragma once

// The filers that copy objects into a clone and note which further objects to clone.

#include "KtDbDwgFiler.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbImpDeepCloneFiler;
class KtDbSystemInternals;

/// A memory copy filer that also notes the objects the source owns, so that the caller clones
/// them next. Every filer operation goes to its implementation. Filer type 6.
class PVDATABASE_EXPORT KtDbDeepCloneFiler : public KtDbDwgFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbDeepCloneFiler)

    KtDbDeepCloneFiler();
    /// Makes no implementation: a derived filer installs its own.
    explicit KtDbDeepCloneFiler(KtDbSystemInternals *);
    ~KtDbDeepCloneFiler() override;

    Tavo::ErrorStatus filerStatus() const override;
    int filerType() const override;
    void setFilerStatus(Tavo::ErrorStatus status) override;
    void resetFilerStatus() override;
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
    Tavo::ErrorStatus readAddress(void **address) override;
    Tavo::ErrorStatus writeAddress(const void *address) override;
    Tavo::ErrorStatus seek(int offset, int method) override;
    long long tell() const override;
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    bool usesReferences() const override;
    KtDbAuditInfo *getAuditInfo() const override;
    KtDbFilerController *controller() const override;

    /// The next noted owned object; false when none is left.
    virtual bool getNextOwnedObject(KtDbObjectId &id);
    virtual bool moreOwnedObjects() const;

protected:
    friend class KtDbSystemInternals;

    /// Takes ownership of imp, destroying the one held.
    void setImp(KtDbImpDeepCloneFiler *imp);

    KtDbImpDeepCloneFiler *imp() const { return m_pImp; }

private:
    KtDbImpDeepCloneFiler *m_pImp = nullptr;
};

/// The deep clone filer of a wblock: hard pointers are noted too, so that everything an object
/// needs goes into the new drawing. Filer type 9.
class PVDATABASE_EXPORT KtDbWblockCloneFiler : public KtDbDeepCloneFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbWblockCloneFiler)

    KtDbWblockCloneFiler();

    int filerType() const override;
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    bool usesReferences() const override;

    /// The next noted hard-referenced object; false when none is left.
    virtual bool getNextHardObject(KtDbObjectId &id);
    virtual bool moreHardObjects() const;
};

/// A new deep clone filer; the caller deletes it.
PVDATABASE_EXPORT KtRxObject *makeKtDbDeepCloneFiler();
/// A new wblock clone filer; the caller deletes it.
PVDATABASE_EXPORT KtRxObject *makeKtDbWblockCloneFiler();
