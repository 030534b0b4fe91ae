#pragma once

// The common base of the filers that work on DWG data.

#include "KtDbDwgFiler.h"
#include "PvCodePage.h"

#include <cstdint>

class KtDbDatabase;
class KtDbObjectId;
class PvDbIdRefQueue;

/// Adds to the filer interface what the DWG filers share: the version and maintenance release
/// reported, the database, the code page for text, the controller of the load or save, bit
/// positioning and reference-form reads. The pointer-form reads forward to the reference forms:
/// with a null pointer the value is still read (the stream stays in step) and the answer is
/// eNullPtr. Writes, string operations and the reference-form reads answer eNotImplementedYet
/// here; concrete filers override what they support.
class PVDATABASE_EXPORT PvDbAuxDwgFiler : public KtDbDwgFiler
{
public:
    KTRX_DECLARE_CLASS(PvDbAuxDwgFiler)

    PvDbAuxDwgFiler();
    ~PvDbAuxDwgFiler() override;

    /// The version and maintenance release set with setDwgVer (31 and 8 until then); eOk.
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
    Tavo::ErrorStatus readString(wchar_t **text) override;
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;
    /// eNullPtr without reading for a null chunk; otherwise readBChunk(hqs_binary &) on a copy
    /// of *chunk, whose length and buffer are copied back.
    Tavo::ErrorStatus readBChunk(hqs_binary *chunk) override;
    Tavo::ErrorStatus writeBChunk(const hqs_binary &chunk) override;
    Tavo::ErrorStatus readKtDbHandle(KtDbHandle *handle) override;
    Tavo::ErrorStatus writeKtDbHandle(const KtDbHandle &handle) override;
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
    /// readBool(bool &) into a temporary; eNullPtr for a null value.
    Tavo::ErrorStatus readBoolean(bool *value) override;
    /// writeBool; eOk.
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
    /// Without a destination skips 8 x count bits with seekBit and answers eNullPtr; with one
    /// eNotImplementedYet here (concrete filers read the bytes and pass the null case on).
    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override;
    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override;
    /// eOk, does nothing.
    Tavo::ErrorStatus seek(int offset, int method) override;
    /// The internal controller when set, else the default controller.
    KtDbFilerController *controller() const override;

    virtual Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId &id);
    virtual Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId &id);
    virtual Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId &id);
    virtual Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId &id);
    virtual Tavo::ErrorStatus readInt8(char &value);
    /// readInt8(char &).
    virtual Tavo::ErrorStatus readChar(char &value);
    /// writeInt8.
    virtual Tavo::ErrorStatus writeChar(char value);
    virtual Tavo::ErrorStatus readBChunk(hqs_binary &chunk);
    virtual Tavo::ErrorStatus readKtDbHandle(KtDbHandle &handle);
    virtual Tavo::ErrorStatus readInt64(long long &value);
    virtual Tavo::ErrorStatus readInt32(int &value);
    virtual Tavo::ErrorStatus readInt16(short &value);
    virtual Tavo::ErrorStatus readUInt64(unsigned long long &value);
    virtual Tavo::ErrorStatus readUInt32(unsigned int &value);
    virtual Tavo::ErrorStatus readUInt16(unsigned short &value);
    virtual Tavo::ErrorStatus readUInt8(unsigned char &value);
    virtual Tavo::ErrorStatus readBool(bool &value);
    virtual Tavo::ErrorStatus readDouble(double &value);
    virtual Tavo::ErrorStatus readPoint2d(KtGePoint2d &value);
    virtual Tavo::ErrorStatus readPoint3d(KtGePoint3d &value);
    virtual Tavo::ErrorStatus readVector2d(KtGeVector2d &value);
    virtual Tavo::ErrorStatus readVector3d(KtGeVector3d &value);
    virtual Tavo::ErrorStatus readScale3d(KtGeScale3d &value);
    /// Offset in bits; method 0 from the start, 1 from the current position, 2 from the end.
    virtual Tavo::ErrorStatus seekBit(long long offset, int method);
    /// eOk, reads nothing.
    virtual Tavo::ErrorStatus readChar(char *value);
    /// eOk; the entry is one reference (object id and reference type).
    virtual Tavo::ErrorStatus addReferences(PvDbIdRefQueue &entry);
    using KtDbDwgFiler::addReferences;
    /// Not owned; eOk.
    virtual Tavo::ErrorStatus setController(KtDbFilerController *controller);
    /// May be null.
    virtual KtDbFilerController *internalController() const;
    /// 0 here.
    virtual long long tellBit() const;
    virtual std::uint64_t sizeInBits() const;
    /// readSoftPointerId(KtDbSoftPointerId *); the handle is not used.
    virtual Tavo::ErrorStatus readCompressedSoftPointerId(KtDbSoftPointerId *id,
                                                          const KtDbHandle *handle);
    virtual Tavo::ErrorStatus setDwgVer(KtDb::KtDbDwgVersion version,
                                        KtDb::MaintenanceReleaseVersion release);
    /// Not owned.
    virtual Tavo::ErrorStatus setDatabase(KtDbDatabase *database);
    virtual KtDbDatabase *database() const;
    virtual Tavo::ErrorStatus readAnyBits(void *bits, unsigned int count);
    virtual Tavo::ErrorStatus writeAnyBits(const void *bits, unsigned int count);
    virtual Tavo::ErrorStatus setStrConvertCodePageId(code_page_id codePage);
    virtual code_page_id strConvertCodePageId() const;
    /// The Windows ANSI code page of the code-page field when it is set, else the process's.
    virtual int getConvertCodeInWinCp() const;

    /// The same filer; callers pass only filers of this family.
    static PvDbAuxDwgFiler *downCast(KtDbDwgFiler *filer)
    {
        return static_cast<PvDbAuxDwgFiler *>(filer);
    }

    /// Set by the owner of the filer.
    void setSizeInBits(std::uint64_t bits) { m_sizeInBits = bits; }

protected:
    KtDbFilerController *m_pController = nullptr;
    KtDb::KtDbDwgVersion m_dwgVersion = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion m_maintenanceRelease = KtDb::kMaintenanceReleaseCurrent;
    KtDbDatabase *m_pDatabase = nullptr;
    std::uint64_t m_sizeInBits = 0;
    code_page_id m_codePage = static_cast<code_page_id>(0);
};
