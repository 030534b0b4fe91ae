// The filer that builds a resbuf chain from the groups an object writes.
#include "KtDbDxfBagOutFiler.h"

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cstdint>

// Turns the groups an object writes into a linked resbuf chain, held by m_pHead and m_pLast. Each
// item is added through startWrite, which checks the status and m_write before appendRb links it
// in; the typed write then fills in the value. With m_write false the writes still report eOk but
// build nothing. The caller takes the finished chain with getRbChain, and whatever is not taken is
// released by the destructor.
KTRX_DEFINE_CLASS(KtDbDxfBagOutFiler, KtDbDxfBagBaseFiler, L"KtDbDxfBagOutFiler", L"AcDbDxfFiler",
                  0, 0, 0, nullptr, nullptr, nullptr)

KtDbDxfBagOutFiler::KtDbDxfBagOutFiler(bool write, KtDbDatabase *db)
    : KtDbDxfBagBaseFiler(db), m_write(write)
{}

KtDbDxfBagOutFiler::~KtDbDxfBagOutFiler()
{
    ktutRelRb(m_pHead);
}

// The first item becomes m_pHead, later ones hang on m_pLast->rbnext. This needs both pointers to
// be null together or set together.
resbuf *KtDbDxfBagOutFiler::appendRb(short code)
{
    resbuf *rb = ktutNewRb(code);
    if (!rb)
        return nullptr;
    (m_pLast ? m_pLast->rbnext : m_pHead) = rb;
    m_pLast = rb;
    return rb;
}

// The caller becomes the owner. Both pointers are cleared, because with m_pLast left set the next
// write would extend the chain just given away. The result is null when nothing was written, and
// after an error it may be incomplete, so filerStatus is worth asking first.
resbuf *KtDbDxfBagOutFiler::getRbChain()
{
    resbuf *chain = m_pHead;
    m_pHead = nullptr;
    m_pLast = nullptr;
    return chain;
}

// A null rb together with eOk means that writing is switched off, which is why callers test rb,
// not the status, before they store a value.
Tavo::ErrorStatus KtDbDxfBagOutFiler::startWrite(short code, resbuf *&rb)
{
    rb = nullptr;
    if (m_status != Tavo::eOk)
        return m_status;
    if (!m_write)
        return Tavo::eOk;
    rb = appendRb(code);
    if (!rb)
        return setError(Tavo::eOutOfMemory, nullptr);
    return Tavo::eOk;
}

// The -1 item has to be the first, so the call is refused once the chain holds anything; that
// refusal is not recorded in m_status. id carries the address of a KtDbStub as an integer.
Tavo::ErrorStatus KtDbDxfBagOutFiler::initObjRbName(long long id)
{
    if (m_pHead)
        return Tavo::eFilerError;
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(-1, rb);
    if (rb)
        (void)ktdbGetHqsName(rb->resval.rlname, KtDbObjectId(reinterpret_cast<KtDbStub *>(
                                                        static_cast<std::intptr_t>(id))));
    return es;
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeObjectId(short code, const KtDbObjectId &id)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    // The new item is zeroed, which is the entity name of the null id.
    if (rb && !id.isNull())
        (void)ktdbGetHqsName(rb->resval.rlname, id);
    return es;
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeInt8(short code, char value)
{
    return writeInt16(code, value);
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeString(short code, const wchar_t *text)
{
    // Null text adds no group at all, whereas empty text still adds an item.
    if (!text)
        return m_status;
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    // The item is already linked when the copy fails, so it stays in the chain, and the recorded
    // error stops the writes that follow.
    if (rb && !ktutBuildRbStringImp(rb, text))
        return setError(Tavo::eOutOfMemory, nullptr);
    return es;
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeString(short code, const KtString &text)
{
    return writeString(code, text.kwszPtr());
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeBChunk(short code, const hqs_binary &chunk)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    // A chunk of no bytes stays empty: a length of 1 would copy a byte the chunk does not have.
    if (rb && chunk.clen > 0 && chunk.buf && !ktutBuildRbBinImp(rb, chunk.clen, chunk.buf))
        return setError(Tavo::eOutOfMemory, nullptr);
    return es;
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeKtDbHandle(short code, const KtDbHandle &handle)
{
    // Room for the sixteen hexadecimal digits of a 64-bit handle and the closing NUL.
    wchar_t text[17] = {};
    handle.getIntoAsciiBuffer(text);
    return writeString(code, text);
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeInt64(short code, long long value)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (rb)
        rb->resval.rint64 = value;
    return es;
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeInt32(short code, int value)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (rb)
        rb->resval.rlong = value;
    return es;
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeInt16(short code, short value)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (rb)
        rb->resval.rint = value;
    return es;
}

// The unsigned writes of 64, 32 and 16 bits use the signed fields with the same bits, so a reader
// has to cast back.
Tavo::ErrorStatus KtDbDxfBagOutFiler::writeUInt64(short code, unsigned long long value)
{
    return writeInt64(code, static_cast<long long>(value));
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeUInt32(short code, unsigned int value)
{
    return writeInt32(code, static_cast<int>(value));
}

// 65535 is stored as -1.
Tavo::ErrorStatus KtDbDxfBagOutFiler::writeUInt16(short code, unsigned short value)
{
    return writeInt16(code, static_cast<short>(value));
}

// Needs no cast: 255 stays 255 in the 16-bit field.
Tavo::ErrorStatus KtDbDxfBagOutFiler::writeUInt8(short code, unsigned char value)
{
    return writeInt16(code, value);
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeBoolean(short code, bool value)
{
    return writeInt16(code, value ? 1 : 0);
}

// Keeps 16 bits only, so value has to lie between -32768 and 32767; writeInt32 stores a whole int.
Tavo::ErrorStatus KtDbDxfBagOutFiler::writeInt(short code, int value)
{
    return writeInt16(code, static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeBool(short code, bool value)
{
    return writeInt16(code, value ? 1 : 0);
}

// The unnamed last argument is ignored, here and in the point writes: the chain holds the double
// as given, with no rounding.
Tavo::ErrorStatus KtDbDxfBagOutFiler::writeDouble(short code, double value, int)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (rb)
        rb->resval.rreal = value;
    return es;
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writePoint2d(short code, const KtGePoint2d &value, int)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (rb) {
        rb->resval.rpoint[0] = value.x;
        rb->resval.rpoint[1] = value.y;
        // rpoint has three coordinates, so the third is set for readers that take them all.
        rb->resval.rpoint[2] = 0.0;
    }
    return es;
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writePoint3d(short code, const KtGePoint3d &value, int)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (rb) {
        rb->resval.rpoint[0] = value.x;
        rb->resval.rpoint[1] = value.y;
        rb->resval.rpoint[2] = value.z;
    }
    return es;
}

// The -1 merely fills the argument that writePoint2d ignores.
Tavo::ErrorStatus KtDbDxfBagOutFiler::writeVector2d(short code, const KtGeVector2d &value, int)
{
    return writePoint2d(code, KtGePoint2d(value.x, value.y), -1);
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeVector3d(short code, const KtGeVector3d &value, int)
{
    return writePoint3d(code, KtGePoint3d(value.x, value.y, value.z), -1);
}

Tavo::ErrorStatus KtDbDxfBagOutFiler::writeScale3d(short code, const KtGeScale3d &value, int)
{
    return writePoint3d(code, KtGePoint3d(value.sx, value.sy, value.sz), -1);
}

// Adds an item with a code and no value. KtDbDxfBagInFiler::atExtendedData accepts it only when a
// 1001 group comes straight after, so that should be the next write.
Tavo::ErrorStatus KtDbDxfBagOutFiler::writeXDataStart()
{
    resbuf *rb = nullptr;
    return startWrite(-3, rb);
}

// The reading filer recognises this item by its code 101 alone.
Tavo::ErrorStatus KtDbDxfBagOutFiler::writeEmbeddedObjectStart()
{
    return writeString(101, L"Embedded Object");
}
