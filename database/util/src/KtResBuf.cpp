/*
 * Holds one typed value of a linked chain and gives access to it by type. The group code in
 * m_rb.restype decides, through kind(), which part of m_rb.resval counts. Typed getters answer an
 * empty or zero value for a kind that does not fit, and setters then do nothing. Text and binary
 * values own memory, which is freed when the item dies or gets a new value. Items are joined
 * through m_next, and an item does not delete its followers.
 */
#include "KtResBuf.h"

#include <cstdint>
#include <cstring>

namespace {

// Relies on the id kinds standing next to each other in the enumeration; a kind inserted between
// the two limits would count as an id.
bool resBufIsIdKind(KtDb::DwgDataType kind)
{
    return kind >= KtDb::kDataHardOwnershipId && kind <= KtDb::kDataSoftPointerId;
}

} // namespace

KtResBuf::KtResBuf() : m_rb()
{
    m_rb.restype = RB_NO_CODE;
}

KtResBuf::~KtResBuf()
{
    releaseValue();
}

// The caller owns the new item and can give it back through relRb, alone or as part of a chain.
KtResBuf *KtResBuf::newRb(int code)
{
    auto *rb = new KtResBuf;
    rb->setRestype(code);
    return rb;
}

// Deletes the given item and all that follow it; null is an empty chain. The next pointer is read
// first, as it dies with the item.
int KtResBuf::relRb(KtResBuf *chain)
{
    while (chain) {
        KtResBuf *next = chain->m_next;
        delete chain;
        chain = next;
    }
    return RS_NORMAL;
}

KtDb::DwgDataType KtResBuf::kind() const
{
    return ktdbGroupCodeToType(m_rb.restype);
}

// The current group code decides what is freed, so it must still be the one the value was stored
// under.
void KtResBuf::releaseValue()
{
    const KtDb::DwgDataType k = kind();
    if (k == KtDb::kDataBinaryChunk)
        ktutFreeRbBin(&m_rb);
    else if (k == KtDb::kDataText)
        ktutFreeRbString(&m_rb);
}

KtResBuf *KtResBuf::last()
{
    KtResBuf *rb = this;
    while (rb->m_next)
        rb = rb->m_next;
    return rb;
}

// Puts a whole chain behind this item: B-C inserted after A in A-D gives A-B-C-D. The old follower
// is tied to the chain's end first, or it would be lost when m_next changes. The chain must not be
// null.
KtResBuf *KtResBuf::insert(KtResBuf *chain)
{
    chain->last()->m_next = m_next;
    m_next = chain;
    return chain;
}

KtString KtResBuf::getString() const
{
    if (kind() != KtDb::kDataText || !m_rb.resval.rstring)
        return KtString();
    return KtString(m_rb.resval.rstring);
}

void KtResBuf::setString(const KtString &text)
{
    if (kind() != KtDb::kDataText)
        return;
    ktutFreeRbString(&m_rb);
    const wchar_t *chars = text.kwszPtr();
    // A failed copy leaves the item without text, as the flat interface does.
    ktutBuildRbString(&m_rb, chars ? chars : L"");
}

bool KtResBuf::getBool() const
{
    return kind() == KtDb::kDataInt8 && m_rb.resval.rint != 0;
}

void KtResBuf::setBool(bool value)
{
    if (kind() == KtDb::kDataInt8)
        m_rb.resval.rint = value ? 1 : 0;
}

char KtResBuf::getInt8() const
{
    // The value shares the 16-bit field, so only its low byte is taken: 0x01FF reads as the byte
    // 0xFF.
    return kind() == KtDb::kDataInt8 ? static_cast<char>(m_rb.resval.rint & 0xFF) : 0;
}

void KtResBuf::setInt8(char value)
{
    // The cast through signed char stores byte 0xFF as -1 whether or not plain char is signed, so
    // getInt64 reads the same number everywhere.
    if (kind() == KtDb::kDataInt8)
        m_rb.resval.rint = static_cast<signed char>(value);
}

short KtResBuf::getInt16() const
{
    return kind() == KtDb::kDataInt16 ? m_rb.resval.rint : 0;
}

void KtResBuf::setInt16(short value)
{
    if (kind() == KtDb::kDataInt16)
        m_rb.resval.rint = value;
}

int KtResBuf::getInt32() const
{
    return kind() == KtDb::kDataInt32 ? m_rb.resval.rlong : 0;
}

void KtResBuf::setInt32(int value)
{
    if (kind() == KtDb::kDataInt32)
        m_rb.resval.rlong = value;
}

// Widens every integer kind handled here, while setInt64 accepts only the 64-bit kind.
long long KtResBuf::getInt64() const
{
    switch (kind()) {
    case KtDb::kDataInt64:
        return m_rb.resval.rint64;
    case KtDb::kDataInt32:
        return m_rb.resval.rlong;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        return m_rb.resval.rint;
    default:
        return 0;
    }
}

void KtResBuf::setInt64(long long value)
{
    if (kind() == KtDb::kDataInt64)
        m_rb.resval.rint64 = value;
}

double KtResBuf::getDouble() const
{
    return kind() == KtDb::kDataReal ? m_rb.resval.rreal : 0.0;
}

void KtResBuf::setDouble(double value)
{
    if (kind() == KtDb::kDataReal)
        m_rb.resval.rreal = value;
}

KtGePoint3d KtResBuf::getPoint3d() const
{
    if (kind() != KtDb::kData3Real)
        return KtGePoint3d();
    const double *p = m_rb.resval.rpoint;
    return KtGePoint3d(p[0], p[1], p[2]);
}

void KtResBuf::setPoint3d(const KtGePoint3d &point)
{
    if (kind() != KtDb::kData3Real)
        return;
    m_rb.resval.rpoint[0] = point.x;
    m_rb.resval.rpoint[1] = point.y;
    m_rb.resval.rpoint[2] = point.z;
}

KtGeVector3d KtResBuf::getVector3d() const
{
    if (kind() != KtDb::kData3Real)
        return KtGeVector3d();
    const double *p = m_rb.resval.rpoint;
    return KtGeVector3d(p[0], p[1], p[2]);
}

void KtResBuf::setVector3d(const KtGeVector3d &vector)
{
    if (kind() != KtDb::kData3Real)
        return;
    m_rb.resval.rpoint[0] = vector.x;
    m_rb.resval.rpoint[1] = vector.y;
    m_rb.resval.rpoint[2] = vector.z;
}

void KtResBuf::getBChunk(hqs_binary &out) const
{
    // out must come in with a null buffer or one made by new[], since it is deleted here. The
    // caller owns the new buffer and frees it with delete[].
    delete[] out.buf;
    out.buf = nullptr;
    out.clen = 0;
    const hqs_binary &own = m_rb.resval.rbinary;
    // A count of 0 or less, or no bytes, is an empty chunk: nothing to copy.
    if (kind() != KtDb::kDataBinaryChunk || own.clen <= 0 || !own.buf)
        return;
    out.buf = new char[static_cast<std::size_t>(own.clen)];
    std::memcpy(out.buf, own.buf, static_cast<std::size_t>(own.clen));
    out.clen = own.clen;
}

void KtResBuf::setBChunk(const hqs_binary &chunk)
{
    if (kind() != KtDb::kDataBinaryChunk)
        return;
    // The item owns its bytes: the old ones go, or a second set would lose them.
    ktutFreeRbBin(&m_rb);
    // With the count at 0, a build that stores nothing leaves a chunk that the getters take as
    // empty.
    m_rb.resval.rbinary.clen = 0;
    ktutBuildRbBin(&m_rb, chunk.clen, chunk.buf);
}

void KtResBuf::getBinaryChunk(PvBinaryData &out) const
{
    out.clear();
    // Binding the reference reads nothing; count and pointer are looked at only after the kind has
    // been checked.
    const hqs_binary &own = m_rb.resval.rbinary;
    if (kind() != KtDb::kDataBinaryChunk || own.clen <= 0 || !own.buf)
        return;
    out.assign(own.buf, own.buf + own.clen);
}

void KtResBuf::setBinaryChunk(const PvBinaryData &data)
{
    if (kind() != KtDb::kDataBinaryChunk)
        return;
    ktutFreeRbBin(&m_rb);
    m_rb.resval.rbinary.clen = 0;
    // As the flat function does, a longer array keeps what the 16-bit count can say.
    const int size = data.size() > 0x7FFF ? 0x7FFF : static_cast<int>(data.size());
    ktutBuildRbBin(&m_rb, size, reinterpret_cast<const char *>(data.data()));
}

// Does no kind check of its own, unlike getObjectId, and drops the status of the lookup.
KtDbObjectId KtResBuf::getEntName() const
{
    KtDbObjectId id;
    (void)ktdbGetObjectId(id, m_rb.resval.rlname);
    return id;
}

void KtResBuf::setObjectId(const KtDbObjectId &id)
{
    if (!resBufIsIdKind(kind()))
        return;
    // The name carries the stub's address as an integer. It has to be in place before the key is
    // initialised from the same array.
    m_rb.resval.rlname[0] =
            static_cast<long long>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
    ktdbInitHqsNameKey(m_rb.resval.rlname);
}

KtDbObjectId KtResBuf::getObjectId(const KtDbDatabase *) const
{
    if (!resBufIsIdKind(kind()))
        return KtDbObjectId::kNull;
    return getEntName();
}
