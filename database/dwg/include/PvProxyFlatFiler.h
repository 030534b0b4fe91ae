#pragma once

// A byte-aligned filer over a stream buffer it owns: entity graphics are recorded through it.

#include "KtDbDwgFiler.h"

class PvStreamBuf;

/// Values go little-endian and byte-aligned through the stream buffer; handles as 8 bytes,
/// most significant first; texts as a 16-bit count and 16-bit characters. Operations it does
/// not support (the filer status, ids, wide-pointer texts, chunks, the unsigned forms of 16 bits
/// and more, the controller) throw PvErrorStatus(eNotApplicable); so does a text whose count is
/// negative or runs past the data. The stream buffer's own exceptions pass through. Everything
/// else answers eOk. The filer type is 1 (copy).
class PVDATABASE_EXPORT PvProxyFlatFiler : public KtDbDwgFiler
{
public:
    PvProxyFlatFiler() = default;
    /// Deletes the stream buffer.
    ~PvProxyFlatFiler() override;

    /// Takes ownership of buffer (deleting the one it had).
    void setStreamBuf(PvStreamBuf *buffer);

    PvStreamBuf *streamBuf() const { return m_pStreamBuf; }

    Tavo::ErrorStatus filerStatus() const override;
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
    Tavo::ErrorStatus readString(wchar_t **text) override;
    Tavo::ErrorStatus writeString(const wchar_t *text) override;
    /// Any count the 16-bit form holds (up to 32,767 characters) reads back whole.
    Tavo::ErrorStatus readString(KtString &text) override;
    /// A text of more than 32,767 characters keeps its first 32,767.
    Tavo::ErrorStatus writeString(const KtString &text) override;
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
    Tavo::ErrorStatus readBoolean(bool *value) override;
    Tavo::ErrorStatus writeBoolean(bool value) override;
    Tavo::ErrorStatus readBool(bool *value) override;
    Tavo::ErrorStatus writeBool(bool value) override;
    /// A value whose exponent is all zeros or all ones reads as 0.0, here and in every
    /// component of points, vectors and scales.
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
    /// The buffer's seek: method 0 from the start, 1 from the current position (a negative
    /// offset moves back), 2 back from the current position, 3 back from the end.
    Tavo::ErrorStatus seek(int offset, int method) override;
    long long tell() const override;
    KtDbFilerController *controller() const override;

private:
    PvStreamBuf &buf() const;

    PvStreamBuf *m_pStreamBuf = nullptr;
};
