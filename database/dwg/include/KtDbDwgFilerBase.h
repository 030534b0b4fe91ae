#pragma once

// The DWG filer that files objects into a growable memory block: the base of the copy, undo and
// clone filers.

#include "KtDbDwgFiler.h"
#include "KtDbMemoryBlockBuffer.h"

template <class Buffer> class KtDbDwgFilerBase;

/// Files every value kind into a memory block that only this process reads back: ids are kept
/// as their stub addresses and binary chunks as the addresses of the caller's bytes. Small
/// integers and the doubles 0.0 and 1.0 take one or two bytes.
///
/// The first failure stays as the filer status: every read and write except readAddress,
/// writeAddress, seek and tell does nothing and answers that status until resetFilerStatus or
/// setFilerStatus. Statuses: eInvalidInput for a null destination or a null or empty byte
/// range, eOutOfMemory when the block or a text cannot be allocated, eEndOfFile for a read past
/// the length, eFilerError for a handle of more than 8 bytes. The filer type is the derived
/// filer's.
template <> class PVDATABASE_EXPORT KtDbDwgFilerBase<KtDbMemoryBlockBuffer> : public KtDbDwgFiler
{
public:
    KtDbDwgFilerBase();
    /// The block reserved and its grow step set as KtDbMemoryBlockBuffer(initialSize, growStep).
    KtDbDwgFilerBase(int initialSize, int growStep);
    ~KtDbDwgFilerBase() override;

    Tavo::ErrorStatus filerStatus() const override;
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
    /// A null text reads back as null. Texts of 32,767 characters or more are filed whole.
    Tavo::ErrorStatus readString(wchar_t **text) override;
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    /// A null text read this way is eInvalidInput.
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;
    /// The bytes are copied from the address filed by writeBChunk into a new C-heap buffer, so
    /// they must still exist there.
    Tavo::ErrorStatus readBChunk(hqs_binary *chunk) override;
    Tavo::ErrorStatus writeBChunk(const hqs_binary &chunk) override;
    /// The null handle leaves the destination unchanged.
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
    Tavo::ErrorStatus readBoolean(bool *value) override;
    Tavo::ErrorStatus writeBoolean(bool value) override;
    Tavo::ErrorStatus readBool(bool *value) override;
    Tavo::ErrorStatus writeBool(bool value) override;
    /// Values within 1e-10 of 0.0 or 1.0 read back as exactly that.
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
    /// Takes the bytes that are there and answers eEndOfFile when they were fewer than count.
    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override;
    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override;
    /// The 8 bytes of a pointer of this process; ignores and replaces the kept status.
    Tavo::ErrorStatus readAddress(void **address) override;
    Tavo::ErrorStatus writeAddress(const void *address) override;
    /// Method 2 with a negative offset moves back from the length; methods 0 and 1 with a
    /// non-negative offset go to the offset from the start; anything else stays. The filer
    /// status becomes the block's last status.
    Tavo::ErrorStatus seek(int offset, int method) override;
    long long tell() const override;

    KtDbMemoryBlockBuffer &buffer() { return m_buffer; }

    const KtDbMemoryBlockBuffer &buffer() const { return m_buffer; }

protected:
    /// Writes or reads count raw bytes unless the filer status holds an error; keeps the
    /// result.
    Tavo::ErrorStatus putRaw(const void *bytes, unsigned int count);
    Tavo::ErrorStatus getRaw(void *bytes, unsigned int count);
    Tavo::ErrorStatus putInt32(int value);
    Tavo::ErrorStatus getInt32(int &value);
    Tavo::ErrorStatus putInt64(long long value);
    Tavo::ErrorStatus getInt64(long long &value);
    Tavo::ErrorStatus putDouble(double value);
    Tavo::ErrorStatus getDouble(double &value);
    Tavo::ErrorStatus putWide(const wchar_t *text);
    /// The character count with the terminator; 0 for a null text.
    Tavo::ErrorStatus getWideCount(int &count);

    KtDbMemoryBlockBuffer m_buffer;
    Tavo::ErrorStatus m_filerStatus = Tavo::eOk;
};
