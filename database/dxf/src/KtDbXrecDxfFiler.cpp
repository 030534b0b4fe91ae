// The DXF filer that writes groups into an xrecord's items and reads them back.
#include "KtDbXrecDxfFiler.h"

#include "KtDbHandle.h"
#include "KtDbImpXrecord.h"
#include "KtDbObjectId.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

KTRX_DEFINE_CLASS(KtDbXrecDxfFiler, KtDbDxfFiler, L"KtDbXrecDxfFiler", L"AcDbDxfFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbXrecDxfFiler::KtDbXrecDxfFiler(KtDbXrecord *xrecord, KtDbDatabase *db) : m_pDb(db)
{
    m_current.restype = RB_NO_CODE;
    if (!xrecord)
        return;
    m_pXrecord = static_cast<KtDbImpXrecord *>(KtDbSystemInternals::getImpObject(xrecord));
    m_pIterator = new KtDbXrecordIterator(xrecord);
}

KtDbXrecDxfFiler::KtDbXrecDxfFiler()
{
    m_current.restype = RB_NO_CODE;
}

KtDbXrecDxfFiler::~KtDbXrecDxfFiler()
{
    ktdbFreeResBufContents(&m_current);
    delete m_pIterator;
    ktutRelRb(m_pHead);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::rewindFiler()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXrecDxfFiler::filerStatus() const
{
    return m_status == Tavo::eEndOfFile ? Tavo::eOk : m_status;
}

void KtDbXrecDxfFiler::resetFilerStatus()
{
    m_status = Tavo::eOk;
}

const wchar_t *KtDbXrecDxfFiler::errorMessage() const
{
    return m_message.kwszPtr();
}

int KtDbXrecDxfFiler::filerType() const
{
    return 0;
}

KtDbDatabase *KtDbXrecDxfFiler::database() const
{
    return m_pDb;
}

Tavo::ErrorStatus KtDbXrecDxfFiler::setVAError(Tavo::ErrorStatus status, const wchar_t *format,
                                               va_list args)
{
    if (m_status != Tavo::eOk && m_status != Tavo::eEndOfFile)
        return m_status;
    if (format) {
        m_message.assign(L"");
        m_message.formatV(format, args);
    }
    m_status = status;
    return m_status;
}

bool KtDbXrecDxfFiler::includesDefaultValues() const
{
    return false;
}

void KtDbXrecDxfFiler::haltAtClassBoundries(bool halt)
{
    m_halt = halt;
}

bool KtDbXrecDxfFiler::isModifyingExistingObject() const
{
    return m_modifying;
}

void KtDbXrecDxfFiler::setModifyingExistingObject(bool modifying)
{
    m_modifying = modifying;
}

// Writing.

resbuf *KtDbXrecDxfFiler::appendRb(short code)
{
    resbuf *rb = ktutNewRb(code);
    if (!rb)
        return nullptr;
    (m_pTail && m_pHead ? m_pTail->rbnext : m_pHead) = rb;
    m_pTail = rb;
    return rb;
}

resbuf *KtDbXrecDxfFiler::getRbChain()
{
    resbuf *chain = m_pHead;
    m_pHead = nullptr;
    return chain;
}

Tavo::ErrorStatus KtDbXrecDxfFiler::startWrite(short code, resbuf *&rb)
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

Tavo::ErrorStatus KtDbXrecDxfFiler::finishWrite(resbuf *rb)
{
    if (!rb || !m_pXrecord)
        return m_status;
    // One group at a time: the chain's later groups are already in the xrecord.
    resbuf single = *rb;
    single.rbnext = nullptr;
    Tavo::ErrorStatus es = m_pXrecord->appendRbChain(single, m_pDb);
    if (es != Tavo::eOk)
        return setError(es, nullptr);
    return m_status;
}

Tavo::ErrorStatus KtDbXrecDxfFiler::initObjRbName(long long id)
{
    if (m_pHead)
        return Tavo::eFilerError;
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(-1, rb);
    if (!rb)
        return es;
    (void)ktdbGetHqsName(rb->resval.rlname, KtDbObjectId(reinterpret_cast<KtDbStub *>(
                                                    static_cast<std::intptr_t>(id))));
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeObjectId(short code, const KtDbObjectId &id)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (!rb)
        return es;
    // The new group is zeroed, which is the entity name of the null id.
    if (!id.isNull())
        (void)ktdbGetHqsName(rb->resval.rlname, id);
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeInt8(short code, char value)
{
    return writeInt16(code, value);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeString(short code, const wchar_t *text)
{
    if (!text)
        return m_status;
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (!rb)
        return es;
    if (!ktutBuildRbStringImp(rb, text))
        return setError(Tavo::eOutOfMemory, nullptr);
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeString(short code, const KtString &text)
{
    return writeString(code, text.kwszPtr());
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeBChunk(short code, const hqs_binary &chunk)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (!rb)
        return es;
    // A chunk of no bytes stays empty: a length of 1 would copy a byte the chunk does not have.
    if (chunk.clen > 0 && chunk.buf && !ktutBuildRbBinImp(rb, chunk.clen, chunk.buf))
        return setError(Tavo::eOutOfMemory, nullptr);
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeKtDbHandle(short code, const KtDbHandle &handle)
{
    wchar_t text[17] = {};
    handle.getIntoAsciiBuffer(text);
    return writeString(code, text);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeInt64(short code, long long value)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (!rb)
        return es;
    rb->resval.rint64 = value;
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeInt32(short code, int value)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (!rb)
        return es;
    rb->resval.rlong = value;
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeInt16(short code, short value)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (!rb)
        return es;
    rb->resval.rint = value;
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeUInt64(short code, unsigned long long value)
{
    return writeInt64(code, static_cast<long long>(value));
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeUInt32(short code, unsigned int value)
{
    return writeInt32(code, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeUInt16(short code, unsigned short value)
{
    return writeInt16(code, static_cast<short>(value));
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeUInt8(short code, unsigned char value)
{
    return writeInt16(code, value);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeBoolean(short code, bool value)
{
    return writeInt16(code, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeInt(short code, int value)
{
    return writeInt16(code, static_cast<short>(value));
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeBool(short code, bool value)
{
    return writeInt16(code, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeDouble(short code, double value, int)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (!rb)
        return es;
    rb->resval.rreal = value;
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writePoint2d(short code, const KtGePoint2d &value, int)
{
    return writePoint3d(code, KtGePoint3d(value.x, value.y, 0.0), -1);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writePoint3d(short code, const KtGePoint3d &value, int)
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(code, rb);
    if (!rb)
        return es;
    rb->resval.rpoint[0] = value.x;
    rb->resval.rpoint[1] = value.y;
    rb->resval.rpoint[2] = value.z;
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeVector2d(short code, const KtGeVector2d &value, int)
{
    return writePoint2d(code, KtGePoint2d(value.x, value.y), -1);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeVector3d(short code, const KtGeVector3d &value, int)
{
    return writePoint3d(code, KtGePoint3d(value.x, value.y, value.z), -1);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeScale3d(short code, const KtGeScale3d &value, int)
{
    return writePoint3d(code, KtGePoint3d(value.sx, value.sy, value.sz), -1);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeXDataStart()
{
    resbuf *rb = nullptr;
    Tavo::ErrorStatus es = startWrite(-3, rb);
    if (!rb)
        return es;
    return finishWrite(rb);
}

Tavo::ErrorStatus KtDbXrecDxfFiler::writeEmbeddedObjectStart()
{
    return writeString(101, L"Embedded Object");
}

// Reading.

void KtDbXrecDxfFiler::fetch()
{
    ktdbFreeResBufContents(&m_current);
    m_current.rbnext = nullptr;
    std::memset(&m_current.resval, 0, sizeof m_current.resval);
    if (!m_pIterator || m_pIterator->done()) {
        m_current.restype = RB_NO_CODE;
        return;
    }
    if (m_pIterator->getCurResbuf(m_current, m_pDb) != Tavo::eOk) {
        // A damaged item ends the walk; its half-read value is not handed out.
        ktdbFreeResBufContents(&m_current);
        std::memset(&m_current.resval, 0, sizeof m_current.resval);
        m_current.restype = RB_NO_CODE;
        while (!m_pIterator->done())
            (void)m_pIterator->next();
        return;
    }
    m_current.rbnext = nullptr;
    (void)m_pIterator->next();
    ++m_itemsRead;
}

int KtDbXrecDxfFiler::peekCode() const
{
    if (m_pushedBack)
        return m_current.restype;
    if (!m_pIterator || m_pIterator->done())
        return RB_NO_CODE;
    return m_pIterator->curRestype();
}

Tavo::ErrorStatus KtDbXrecDxfFiler::readResBuf(resbuf *rb)
{
    if (m_pushedBack) {
        m_pushedBack = false;
    } else {
        if (atEOF()) {
            if (rb)
                rb->restype = RB_NO_CODE;
            return Tavo::eIteratorDone;
        }
        fetch();
        if (m_current.restype == RB_NO_CODE) {
            if (rb)
                rb->restype = RB_NO_CODE;
            return Tavo::eIteratorDone;
        }
    }
    if (rb) {
        rb->rbnext = m_current.rbnext;
        rb->restype = m_current.restype;
        rb->resval = m_current.resval;
    }
    return Tavo::eOk;
}

int KtDbXrecDxfFiler::nextItem()
{
    if (m_pushedBack)
        m_pushedBack = false;
    else
        fetch();
    return m_current.restype;
}

Tavo::ErrorStatus KtDbXrecDxfFiler::pushBackItem()
{
    if (m_pushedBack)
        return Tavo::eNotApplicable;
    m_pushedBack = true;
    return Tavo::eOk;
}

bool KtDbXrecDxfFiler::atEOF()
{
    if (m_pushedBack)
        return false;
    return !m_pIterator || m_pIterator->done();
}

bool KtDbXrecDxfFiler::atSubclassData(const wchar_t *className)
{
    if (m_pushedBack || m_current.restype != 100 || !className || !m_current.resval.rstring
        || std::wcscmp(m_current.resval.rstring, className) != 0)
        return false;
    return true;
}

bool KtDbXrecDxfFiler::atExtendedData()
{
    if (peekCode() == -3)
        (void)nextItem();
    if (peekCode() != 1001)
        return false;
    m_status = Tavo::eOk;
    return true;
}

bool KtDbXrecDxfFiler::atEndOfObject()
{
    if (atEOF())
        return true;
    if (peekCode() != 0)
        return false;
    m_status = Tavo::eOk;
    return true;
}

bool KtDbXrecDxfFiler::atEmbeddedObjectStart()
{
    if (peekCode() != 101)
        return false;
    (void)nextItem();
    return true;
}

bool KtDbXrecDxfFiler::searchRbItem(short code, resbuf &rb)
{
    if (m_pHead || !m_pXrecord)
        return false;
    // A second walk up to the reading position: the filer's own iterator must not move.
    KtDbXrecordIterator *walk = m_pXrecord->newIterator();
    if (!walk)
        return false;
    for (int i = 0; i < m_itemsRead && !walk->done(); ++i)
        (void)walk->next();
    // A pushed-back item is unread again: the search starts there.
    if (m_pushedBack && m_current.restype == code) {
        delete walk;
        ktdbCopyResBuf(&rb, m_current);
        return true;
    }
    bool found = false;
    for (; !walk->done(); (void)walk->next()) {
        const int at = walk->curRestype();
        if (at == 0 || at == 1001 || at == -3)
            break;
        if (at == code) {
            resbuf item{};
            if (walk->getCurResbuf(item, m_pDb) == Tavo::eOk) {
                rb.restype = item.restype;
                rb.resval = item.resval; // the caller takes over text and bytes
                found = true;
            } else {
                ktdbFreeResBufContents(&item);
            }
            break;
        }
    }
    delete walk;
    return found;
}

// Values of the item read last.

KtString KtDbXrecDxfFiler::rdString() const
{
    KtString text;
    rdString(text);
    return text;
}

void KtDbXrecDxfFiler::rdString(KtString &text) const
{
    const bool isText = ktdbGroupCodeToType(m_current.restype) == KtDb::kDataText;
    text.assign(isText && m_current.resval.rstring ? m_current.resval.rstring : L"");
}

bool KtDbXrecDxfFiler::rdBool() const
{
    return m_current.resval.rint != 0;
}

signed char KtDbXrecDxfFiler::rdInt8() const
{
    return static_cast<signed char>(m_current.resval.rint & 0xFF);
}

unsigned char KtDbXrecDxfFiler::rdUInt8() const
{
    return static_cast<unsigned char>(m_current.resval.rint & 0xFF);
}

short KtDbXrecDxfFiler::rdInt16() const
{
    return m_current.resval.rint;
}

unsigned short KtDbXrecDxfFiler::rdUInt16() const
{
    return static_cast<unsigned short>(m_current.resval.rint);
}

int KtDbXrecDxfFiler::rdInt32() const
{
    return m_current.resval.rlong;
}

unsigned int KtDbXrecDxfFiler::rdUInt32() const
{
    return static_cast<unsigned int>(m_current.resval.rlong);
}

long long KtDbXrecDxfFiler::rdInt64() const
{
    return m_current.resval.rint64;
}

unsigned long long KtDbXrecDxfFiler::rdUInt64() const
{
    return static_cast<unsigned long long>(m_current.resval.rint64);
}

double KtDbXrecDxfFiler::rdDouble() const
{
    return m_current.resval.rreal;
}

double KtDbXrecDxfFiler::rdAngle() const
{
    return m_current.resval.rreal;
}

KtGePoint2d KtDbXrecDxfFiler::rdPoint2d() const
{
    return KtGePoint2d(m_current.resval.rpoint[0], m_current.resval.rpoint[1]);
}

KtGeVector2d KtDbXrecDxfFiler::rdVector2d() const
{
    return KtGeVector2d(m_current.resval.rpoint[0], m_current.resval.rpoint[1]);
}

KtGePoint3d KtDbXrecDxfFiler::rdPoint3d() const
{
    return KtGePoint3d(m_current.resval.rpoint[0], m_current.resval.rpoint[1],
                       m_current.resval.rpoint[2]);
}

KtGeVector3d KtDbXrecDxfFiler::rdVector3d() const
{
    return KtGeVector3d(m_current.resval.rpoint[0], m_current.resval.rpoint[1],
                        m_current.resval.rpoint[2]);
}

KtGeScale3d KtDbXrecDxfFiler::rdScale3d() const
{
    return KtGeScale3d(m_current.resval.rpoint[0], m_current.resval.rpoint[1],
                       m_current.resval.rpoint[2]);
}

void KtDbXrecDxfFiler::rdBChunk(hqs_binary &chunk) const
{
    if (ktdbGroupCodeToType(m_current.restype) != KtDb::kDataBinaryChunk) {
        chunk.clen = 0;
        chunk.buf = nullptr;
        return;
    }
    chunk = m_current.resval.rbinary;
}
