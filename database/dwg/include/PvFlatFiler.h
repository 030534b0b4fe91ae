#pragma once

// A byte-aligned filer over a DWG bit stream, for data embedded in other data.

#include "PvDbAuxDwgFiler.h"

class PvDwgStream;

/// Values are raw little-endian bytes straight from and to the bit stream (1, 2, 4 or 8 bytes;
/// doubles, points and vectors as IEEE doubles, an all-zero or all-one exponent reading as
/// 0.0). A read with a null destination reads nothing; reads past the end leave their target
/// as it was. The filer status is always eNotApplicable. Texts answer eNotImplementedYet; ids,
/// chunks and the unsigned 16- to 64-bit forms eNotApplicable (readUInt64 eOk, reading
/// nothing). The filer type is 0.
class PVDATABASE_EXPORT PvFlatFiler : public PvDbAuxDwgFiler
{
public:
    KTRX_DECLARE_CLASS(PvFlatFiler)

    PvFlatFiler() = default;
    ~PvFlatFiler() override;

    /// The stream the values go through; not owned.
    void setStream(PvDwgStream *stream) { m_pStream = stream; }

    PvDwgStream *stream() const { return m_pStream; }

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
    Tavo::ErrorStatus readString(KtString &text) override;
    Tavo::ErrorStatus writeString(const KtString &text) override;
    Tavo::ErrorStatus readBChunk(hqs_binary *chunk) override;
    Tavo::ErrorStatus writeBChunk(const hqs_binary &chunk) override;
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
    /// Method 0: |offset| from the start; 2: |offset| back from the end; otherwise forward by a
    /// positive offset, back by the magnitude of any other. eOk.
    Tavo::ErrorStatus seek(int offset, int method) override;
    /// The bit position rounded up to whole bytes.
    long long tell() const override;
    Tavo::ErrorStatus seekBit(long long offset, int method) override;
    long long tellBit() const override;
    /// At most 7 bits into or from the first byte of bits.
    Tavo::ErrorStatus readAnyBits(void *bits, unsigned int count) override;
    Tavo::ErrorStatus writeAnyBits(const void *bits, unsigned int count) override;

    /// 8 bytes, most significant first.
    Tavo::ErrorStatus readPvDbHandle(KtDbHandle &handle);
    Tavo::ErrorStatus writePvDbHandle(const KtDbHandle &handle);

protected:
    /// True when count bytes were read into bytes. Every value read goes through it, so that a
    /// filer over another stream can take the bytes from there.
    virtual bool getBytes(void *bytes, unsigned int count);
    /// Every value written goes through it.
    virtual void putBytes(const void *bytes, unsigned int count);

private:
    Tavo::ErrorStatus getDoubles(double *values, int count);

    PvDwgStream *m_pStream = nullptr;
};
