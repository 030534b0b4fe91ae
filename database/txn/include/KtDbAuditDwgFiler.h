#pragma once

// The filer that checks the values an object files during an audit and files repaired values
// back.

#include "KtDbDwgFiler.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

struct resbuf;

/// Files one object for the audit. Every double, point, vector and scale written is checked: an
/// invalid value is reported, counted and replaced by a valid one. While a value chain is
/// started, every write is recorded in it (without chain a write only looks and answers eOk), so that applyFixes can file the repaired object back
/// in; reads walk that chain and throw PvErrorStatus (eInvalidResBuf) past its end or on an item
/// of another type. Ids written also go to the inner filer, which queues and owner-checks them.
/// Filer type 1.
class PVDATABASE_EXPORT KtDbAuditDwgFiler : public KtDbDwgFiler
{
public:
    /// Throws PvErrorStatus (eNotApplicable): an audit filer always needs an object.
    KtDbAuditDwgFiler();
    /// Without audit state the inner filer's is taken; startChain starts the value chain.
    KtDbAuditDwgFiler(const KtDbObjectId &object, KtDbDwgFiler *inner, KtDbAuditInfo *auditInfo,
                      bool startChain);
    ~KtDbAuditDwgFiler() override;
    KtDbAuditDwgFiler(const KtDbAuditDwgFiler &) = delete;
    KtDbAuditDwgFiler &operator=(const KtDbAuditDwgFiler &) = delete;

    /// Starts the value chain and sets errors and fixes to 0; false, nothing changed, when a
    /// chain exists.
    bool initResBuf();

    /// The chain's head item (type 1001, "head"), owned by the filer; null before a chain.
    resbuf *getResBuf() const { return m_pHead; }

    /// Values found invalid in the current filing.
    int numErrors() const { return m_errors; }

    /// Values replaced in the current filing; 0 in a report-only audit.
    int numFixes() const;

    /// Counts the current filing's findings and, in fix mode with something replaced, files
    /// the object out again, then back in with the replaced values. True when the object was
    /// repaired; false when nothing needed it, the filer cannot seek, or the repair failed (then
    /// nothing is counted fixed).
    bool applyFixes();

    Tavo::ErrorStatus filerStatus() const override;
    /// 1, the copy filer's kind.
    int filerType() const override;
    void setFilerStatus(Tavo::ErrorStatus status) override;
    void resetFilerStatus() override;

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
    /// A new copy (new[]) the caller deletes; null for an empty text.
    Tavo::ErrorStatus readString(wchar_t **value) override;
    Tavo::ErrorStatus writeString(const wchar_t *value) override;
    Tavo::ErrorStatus readString(KtString &value) override;
    Tavo::ErrorStatus writeString(const KtString &value) override;
    /// The chunk's bytes are a new copy (new[]) the caller deletes.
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
    /// A chunk longer than count throws PvErrorStatus (eNotImplementedYet).
    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override;
    /// With a chain, eInvalidInput for more bytes than a chain item holds.
    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override;
    /// Only the start: seek(0, 0) puts the cursor at the head, eOk. Anything else stops
    /// repairs by this filer and answers 1.
    Tavo::ErrorStatus seek(int offset, int method) override;
    /// 0; stops repairs by this filer.
    long long tell() const override;
    KtDbAuditInfo *getAuditInfo() const override;
    /// The object's database, else the inner filer's controller's, else null.
    KtDbDatabase *database() const;

private:
    enum Mode : int { kNormal = 0, kCannotSeek = 1, kNoObject = 2 };

    /// A new item after the cursor, which moves to it; null without chain (or memory).
    resbuf *append(short type);
    /// The next item, which must have type (or alsoType): the cursor moves to it. Throws
    /// PvErrorStatus (eInvalidResBuf) otherwise.
    resbuf *next(short type, short alsoType = 0);
    void freeChain();
    /// Reports one bad value: name, the bad value and the replacement.
    void report(const wchar_t *name, double bad, double replacement);
    /// Checks a double of a value, point or vector component; the value to record.
    double checked(const wchar_t *name, double value);
    Tavo::ErrorStatus recordDouble(double value);
    Tavo::ErrorStatus recordId(const KtDbObjectId &id);
    KtDbObjectId readId();
    /// The answer of a write that recorded nothing.
    Tavo::ErrorStatus unrecorded() const;
    bool testsValues() const;

    KtDbAuditInfo *m_pAuditInfo = nullptr;
    KtDbDwgFiler *m_pInner = nullptr;
    KtDbObjectId m_object;
    int m_errors = 0;
    int m_fixes = 0;
    mutable int m_mode = kNormal;
    resbuf *m_pHead = nullptr;
    resbuf *m_pCursor = nullptr;
    Tavo::ErrorStatus m_filerStatus = Tavo::eOk;
};
