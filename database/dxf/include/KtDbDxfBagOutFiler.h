#pragma once

// The filer that turns the groups an object writes into a resbuf chain.

#include "KtDbDxfBagBaseFiler.h"

/// Appends one resbuf per written group. Every write answers a recorded status first; without
/// the write flag it then answers eOk and builds nothing.
class PVDATABASE_EXPORT KtDbDxfBagOutFiler : public KtDbDxfBagBaseFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbDxfBagOutFiler)

    explicit KtDbDxfBagOutFiler(bool write = true, KtDbDatabase *db = nullptr);
    /// Releases the chain unless getRbChain took it.
    ~KtDbDxfBagOutFiler() override;

    /// Starts the chain with the group -1 naming the object of id. eFilerError when the chain
    /// already has items; else the status.
    Tavo::ErrorStatus initObjRbName(long long id);

    /// A null id gives the entity name of two zero words.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override;
    Tavo::ErrorStatus writeInt8(short code, char value) override;
    /// A null text appends nothing.
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override;
    Tavo::ErrorStatus writeString(short code, const KtString &text) override;
    /// A copy of the bytes; a chunk of no bytes appends an empty chunk.
    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override;
    /// The handle's upper-case hexadecimal text.
    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &handle) override;
    Tavo::ErrorStatus writeInt64(short code, long long value) override;
    Tavo::ErrorStatus writeInt32(short code, int value) override;
    Tavo::ErrorStatus writeInt16(short code, short value) override;
    Tavo::ErrorStatus writeUInt64(short code, unsigned long long value) override;
    Tavo::ErrorStatus writeUInt32(short code, unsigned int value) override;
    Tavo::ErrorStatus writeUInt16(short code, unsigned short value) override;
    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override;
    Tavo::ErrorStatus writeBoolean(short code, bool value) override;
    Tavo::ErrorStatus writeInt(short code, int value) override;
    Tavo::ErrorStatus writeBool(short code, bool value) override;
    /// The value unchanged (angles in radians); the precision is ignored.
    Tavo::ErrorStatus writeDouble(short code, double value, int precision = -1) override;
    /// Three reals, z 0.
    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value,
                                   int precision = -1) override;
    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value,
                                   int precision = -1) override;
    Tavo::ErrorStatus writeVector2d(short code, const KtGeVector2d &value,
                                    int precision = -1) override;
    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value,
                                    int precision = -1) override;
    Tavo::ErrorStatus writeScale3d(short code, const KtGeScale3d &value,
                                   int precision = -1) override;
    /// The group -3 without value.
    Tavo::ErrorStatus writeXDataStart() override;
    /// The group 101 "Embedded Object".
    Tavo::ErrorStatus writeEmbeddedObjectStart() override;

    /// The status.
    Tavo::ErrorStatus checkEOF() const { return m_status; }

    /// True while the status is eOk.
    bool checkStatus(short) const { return m_status == Tavo::eOk; }

    /// A new empty item of code at the end of the chain; null when memory is exhausted.
    resbuf *appendRb(short code);
    /// The chain, handed to the caller (ktutRelRb frees it); the filer forgets it.
    resbuf *getRbChain();

    /// The last item appended, still the filer's.
    resbuf *getCurrentRbChain() const { return m_pLast; }

private:
    // The status, or eOk and null without the write flag, or the new item of code.
    Tavo::ErrorStatus startWrite(short code, resbuf *&rb);

    bool m_write;
};
