#pragma once

// The DXF filer over the items of an xrecord, through which objects keep round-trip data.

#include "KtDbDxfFiler.h"
#include "KtString.h"
#include "TavoResBuf.h"

class KtDbImpXrecord;
class KtDbXrecord;
class KtDbXrecordIterator;
class KtGePoint2d;
class KtGePoint3d;
class KtGeScale3d;
class KtGeVector2d;
class KtGeVector3d;

/// Writes append each group to the xrecord's items and to the filer's own chain; reads walk
/// the xrecord's items. Errors are sticky until resetFilerStatus; eEndOfFile reads as eOk.
/// A filer built without an xrecord only collects its writes in the chain and reads nothing.
class PVDATABASE_EXPORT KtDbXrecDxfFiler : public KtDbDxfFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbXrecDxfFiler)

    /// Over xrecord, which must outlive the filer; ids become entity names of db.
    KtDbXrecDxfFiler(KtDbXrecord *xrecord, KtDbDatabase *db);
    KtDbXrecDxfFiler();
    /// Releases the chain unless getRbChain took it.
    ~KtDbXrecDxfFiler() override;

    /// eOk; nothing moves.
    Tavo::ErrorStatus rewindFiler() override;
    Tavo::ErrorStatus filerStatus() const override;
    void resetFilerStatus() override;
    const wchar_t *errorMessage() const override;
    /// 0.
    int filerType() const override;
    KtDbDatabase *database() const override;
    /// The next item into rb (may be null); a text or chunk in rb stays the filer's until the
    /// next read. A pushed-back item comes first; eIteratorDone, and code -9999 in rb, past
    /// the last item or without an xrecord.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override;

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override;
    Tavo::ErrorStatus writeInt8(short code, char value) override;
    /// A null text writes nothing.
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override;
    Tavo::ErrorStatus writeString(short code, const KtString &text) override;
    /// A copy of the bytes; a chunk of no bytes is stored as an empty chunk.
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
    /// The value cut to 16 bits.
    Tavo::ErrorStatus writeInt(short code, int value) override;
    Tavo::ErrorStatus writeBool(short code, bool value) override;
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
    /// False.
    bool includesDefaultValues() const override;
    /// eNotApplicable when an item is pushed back already.
    Tavo::ErrorStatus pushBackItem() override;
    /// False while an item is pushed back, else whether the items are all read.
    bool atEOF() override;
    /// The item read last is the subclass marker of name.
    bool atSubclassData(const wchar_t *className) override;
    /// The next items are extended data: an item -3 is passed, then an item 1001 answers true.
    bool atExtendedData() override;
    /// All items are read, or the next one is an item 0.
    bool atEndOfObject() override;
    void haltAtClassBoundries(bool halt) override;
    /// The group 101 "Embedded Object".
    Tavo::ErrorStatus writeEmbeddedObjectStart() override;
    /// Passes a next item 101.
    bool atEmbeddedObjectStart() override;
    bool isModifyingExistingObject() const override;
    /// The first error stays: a status other than eOk and eEndOfFile is kept and answered.
    Tavo::ErrorStatus setVAError(Tavo::ErrorStatus status, const wchar_t *format,
                                 va_list args) override;
    virtual void setModifyingExistingObject(bool modifying);
    /// With nothing written, the first item of code in the xrecord's items from the reading
    /// position on, before an item 0, 1001 or -3, copied into rb (whose old value is not
    /// released); false otherwise. The reading position stays.
    virtual bool searchRbItem(short code, resbuf &rb);

    /// The chain of written groups, handed to the caller (ktutRelRb frees it).
    resbuf *getRbChain();

    /// The last group written, still the filer's.
    resbuf *getCurrentRbChain() const { return m_pTail; }

    /// A new item of code linked at the end of the chain, not added to the xrecord.
    resbuf *appendRb(short code);
    /// Writes the group -1 naming the object of id. eFilerError when something was written.
    Tavo::ErrorStatus initObjRbName(long long id);

    Tavo::ErrorStatus checkEOF() const { return m_status; }

    bool checkStatus(short) const { return m_status == Tavo::eOk; }

    /// Moves to the next item (a pushed-back one first) and answers its code. Callers test
    /// atEOF first; past the end the code is -9999.
    int nextItem();
    /// Values of the item read last, taken by the kind its code carries.
    KtString rdString() const;
    void rdString(KtString &text) const;
    bool rdBool() const;
    signed char rdInt8() const;
    unsigned char rdUInt8() const;
    short rdInt16() const;
    unsigned short rdUInt16() const;
    int rdInt32() const;
    unsigned int rdUInt32() const;
    long long rdInt64() const;
    unsigned long long rdUInt64() const;
    double rdDouble() const;
    double rdAngle() const;
    KtGePoint2d rdPoint2d() const;
    KtGeVector2d rdVector2d() const;
    KtGePoint3d rdPoint3d() const;
    KtGeVector3d rdVector3d() const;
    KtGeScale3d rdScale3d() const;
    /// The chunk's length and bytes; the bytes stay the filer's until the next read.
    void rdBChunk(hqs_binary &chunk) const;

private:
    // The status, or eOk and null while writing is off, or the new group of code.
    Tavo::ErrorStatus startWrite(short code, resbuf *&rb);
    // Hands the new group to the xrecord.
    Tavo::ErrorStatus finishWrite(resbuf *rb);
    // The xrecord's current item into the current group, then the iterator moves on.
    void fetch();
    // The code of the next unread item; -9999 when there is none.
    int peekCode() const;

    resbuf *m_pTail = nullptr;
    resbuf *m_pHead = nullptr;
    resbuf m_current{};
    KtDbDatabase *m_pDb = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    KtString m_message;
    bool m_halt = false;
    bool m_modifying = false;
    bool m_pushedBack = false;
    KtDbImpXrecord *m_pXrecord = nullptr;
    KtDbXrecordIterator *m_pIterator = nullptr;
    int m_itemsRead = 0; // items fetched from the iterator, for searchRbItem
    bool m_write = true;
};
