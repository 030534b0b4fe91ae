#pragma once

// Not public: the edge forms of a hatch as extended-data items, for the block reference that
// stands for a hatch in files without one.

#include "KtDbDwgFiler.h"
#include "PvDatabaseExport.h"

struct resbuf;

/// A filer over a resbuf chain with one cursor, the last item written or read. A write appends
/// an item after the cursor and moves to it; a read moves to the next item and takes its value:
/// 32-bit integers are 1071, 16-bit integers and bools 1070 (a 16-bit read also takes the low
/// bits of a 1071), doubles 1040, 2D points and vectors two 1040, 3D reads three 1040, handles
/// are written as 1005 text. A read past the end answers eNullPtr, a read of another code
/// eInvalidDxfCode (the cursor has moved all the same). Other operations answer
/// eNotImplementedYet. The status is eOk until a count check marks it, and reset clears it.
class PVDATABASE_EXPORT HatchXDataFiler : public KtDbDwgFiler
{
public:
    KTRX_DECLARE_CLASS(HatchXDataFiler)

    /// Starts at cursor (writes append after it, reads take what follows); not owned.
    explicit HatchXDataFiler(resbuf *cursor = nullptr);
    ~HatchXDataFiler() override;

    resbuf *cursor() const { return m_cursor; }

    void setCursor(resbuf *cursor) { m_cursor = cursor; }

    /// How many items follow the cursor.
    long long itemsLeft() const;

    Tavo::ErrorStatus filerStatus() const override;
    /// 1, a copy filer.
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

private:
    /// The next item, the cursor moved to it; null at the end (the cursor stays).
    resbuf *next();
    /// Appends an item of code after the cursor; null when memory ran out.
    resbuf *append(int code);

    resbuf *m_cursor = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};
