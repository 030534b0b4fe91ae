#pragma once

// The binary filer every database object writes and reads its fields through.

#include "KtDbDwgVersion.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtDbAuditInfo;
class KtDbFilerController;
class KtDbHandle;
class KtDbHardOwnershipId;
class KtDbHardPointerId;
class KtDbIdRefQueue;
class KtDbSoftOwnershipId;
class KtDbSoftPointerId;
class KtGePoint2d;
class KtGePoint3d;
class KtGeScale3d;
class KtGeVector2d;
class KtGeVector3d;
class KtString;
struct hqs_binary;

namespace KtDb {
/// What a filer is used for; objects branch on it (no filer reports 5).
enum FilerType : int {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9
};
} // namespace KtDb

/// An object's fields go out and come back through these typed operations, whatever lies on the
/// other side (a DWG file, an undo record, a copy, a clone walk). The status is sticky: a filer
/// keeps its first error until resetFilerStatus. Unsupported operations answer
/// eNotImplementedYet and change nothing. The virtual order is part of the interface.
class PVDATABASE_EXPORT KtDbDwgFiler : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtDbDwgFiler)

    KtDbDwgFiler();
    ~KtDbDwgFiler() override;
    KtDbDwgFiler(const KtDbDwgFiler &) = delete;
    KtDbDwgFiler &operator=(const KtDbDwgFiler &) = delete;

    virtual Tavo::ErrorStatus filerStatus() const = 0;
    /// A KtDb::FilerType value.
    virtual int filerType() const = 0;
    virtual void setFilerStatus(Tavo::ErrorStatus status) = 0;
    /// Back to eOk.
    virtual void resetFilerStatus() = 0;
    /// The generation this filer writes or reads; 31 and 8 in the base; eOk.
    virtual Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                         KtDb::MaintenanceReleaseVersion &release) const;

    virtual Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) = 0;
    virtual Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) = 0;
    virtual Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) = 0;
    virtual Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) = 0;
    virtual Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *id) = 0;
    virtual Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) = 0;
    virtual Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId *id) = 0;
    virtual Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) = 0;
    virtual Tavo::ErrorStatus readInt8(char *value) = 0;
    virtual Tavo::ErrorStatus writeInt8(char value) = 0;
    /// The filer allocates the text with new[] (the caller deletes it) and frees what the
    /// pointer held before.
    virtual Tavo::ErrorStatus readString(wchar_t **text) = 0;
    virtual Tavo::ErrorStatus writeString(const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus readString(KtString &text) = 0;
    virtual Tavo::ErrorStatus writeString(const KtString &text) = 0;
    virtual Tavo::ErrorStatus readBChunk(hqs_binary *chunk) = 0;
    virtual Tavo::ErrorStatus writeBChunk(const hqs_binary &chunk) = 0;
    virtual Tavo::ErrorStatus readKtDbHandle(KtDbHandle *handle) = 0;
    virtual Tavo::ErrorStatus writeKtDbHandle(const KtDbHandle &handle) = 0;
    virtual Tavo::ErrorStatus readInt64(long long *value) = 0;
    virtual Tavo::ErrorStatus writeInt64(long long value) = 0;
    virtual Tavo::ErrorStatus readInt32(int *value) = 0;
    virtual Tavo::ErrorStatus writeInt32(int value) = 0;
    virtual Tavo::ErrorStatus readInt16(short *value) = 0;
    virtual Tavo::ErrorStatus writeInt16(short value) = 0;
    virtual Tavo::ErrorStatus readUInt64(unsigned long long *value) = 0;
    virtual Tavo::ErrorStatus writeUInt64(unsigned long long value) = 0;
    virtual Tavo::ErrorStatus readUInt32(unsigned int *value) = 0;
    virtual Tavo::ErrorStatus writeUInt32(unsigned int value) = 0;
    virtual Tavo::ErrorStatus readUInt16(unsigned short *value) = 0;
    virtual Tavo::ErrorStatus writeUInt16(unsigned short value) = 0;
    virtual Tavo::ErrorStatus readUInt8(unsigned char *value) = 0;
    virtual Tavo::ErrorStatus writeUInt8(unsigned char value) = 0;
    virtual Tavo::ErrorStatus readBoolean(bool *value) = 0;
    virtual Tavo::ErrorStatus writeBoolean(bool value) = 0;
    virtual Tavo::ErrorStatus readBool(bool *value) = 0;
    virtual Tavo::ErrorStatus writeBool(bool value) = 0;
    virtual Tavo::ErrorStatus readDouble(double *value) = 0;
    virtual Tavo::ErrorStatus writeDouble(double value) = 0;
    virtual Tavo::ErrorStatus readPoint2d(KtGePoint2d *value) = 0;
    virtual Tavo::ErrorStatus writePoint2d(const KtGePoint2d &value) = 0;
    virtual Tavo::ErrorStatus readPoint3d(KtGePoint3d *value) = 0;
    virtual Tavo::ErrorStatus writePoint3d(const KtGePoint3d &value) = 0;
    virtual Tavo::ErrorStatus readVector2d(KtGeVector2d *value) = 0;
    virtual Tavo::ErrorStatus writeVector2d(const KtGeVector2d &value) = 0;
    virtual Tavo::ErrorStatus readVector3d(KtGeVector3d *value) = 0;
    virtual Tavo::ErrorStatus writeVector3d(const KtGeVector3d &value) = 0;
    virtual Tavo::ErrorStatus readScale3d(KtGeScale3d *value) = 0;
    virtual Tavo::ErrorStatus writeScale3d(const KtGeScale3d &value) = 0;
    virtual Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) = 0;
    virtual Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) = 0;
    /// Consumes the 8 bytes of a pointer through readBytes and stores null where address is
    /// given: a pointer means nothing once read back.
    virtual Tavo::ErrorStatus readAddress(void **address);
    /// The 8 bytes of the pointer value through writeBytes.
    virtual Tavo::ErrorStatus writeAddress(const void *address);
    /// Byte offset; method 0 from the start, 1 from the current position, 2 from the end.
    virtual Tavo::ErrorStatus seek(int offset, int method) = 0;
    /// The byte position.
    virtual long long tell() const = 0;
    /// eOk, adds nothing in the base.
    virtual Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue);
    /// False in the base.
    virtual bool usesReferences() const;
    /// Null in the base; the audit filer answers its record.
    virtual KtDbAuditInfo *getAuditInfo() const;
    /// The default controller of this filer.
    virtual KtDbFilerController *controller() const;

private:
    // Owned. Made when first asked for.
    mutable KtDbFilerController *m_pDefaultController = nullptr;
};
