// The edge forms of a hatch as extended-data items.

#include "HatchXDataFiler.h"

#include "KtDbHandle.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

// Carries simple values through a chain of resbuf items, so that code written against a DWG filer
// can store its fields as extended data. Writes put a new item after m_cursor and reads step to
// the item behind it, so both follow one position and fields must be read in the order they were
// written. Points and vectors travel as runs of separate doubles. The reads and writes report
// through their return value, while m_status is a separate record changed by setFilerStatus and
// resetFilerStatus. Kinds of data that have no item form here answer eNotImplementedYet.
KTRX_DEFINE_CLASS(HatchXDataFiler, KtDbDwgFiler, L"HatchXDataFiler", L"AcDbDwgFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)

HatchXDataFiler::HatchXDataFiler(resbuf *cursor) : m_cursor(cursor) {}

// The chain is not freed here; it stays with whoever supplied or collects it.
HatchXDataFiler::~HatchXDataFiler() = default;

// Counts the items behind the cursor by walking the chain. The cursor's own item counts as already
// used: with the cursor on the first of four items the result is 3, and with no cursor it is 0.
long long HatchXDataFiler::itemsLeft() const
{
    long long n = 0;
    for (const resbuf *rb = m_cursor ? m_cursor->rbnext : nullptr; rb; rb = rb->rbnext)
        ++n;
    return n;
}

resbuf *HatchXDataFiler::next()
{
    resbuf *rb = m_cursor ? m_cursor->rbnext : nullptr;
    // At the end of the chain the cursor stays on the last item, so further reads keep returning
    // null and a later append still has a place to attach.
    if (rb)
        m_cursor = rb;
    return rb;
}

resbuf *HatchXDataFiler::append(int code)
{
    resbuf *rb = ktutNewRb(code);
    if (!rb)
        return nullptr;
    // The new item is spliced in, not put at the tail: with A followed by C and the cursor on A,
    // adding B gives A, B, C. The new item must take over rbnext first, or the rest of the chain
    // would be lost.
    if (m_cursor) {
        rb->rbnext = m_cursor->rbnext;
        m_cursor->rbnext = rb;
    }
    // Moving onto the new item keeps successive writes in call order.
    m_cursor = rb;
    return rb;
}

Tavo::ErrorStatus HatchXDataFiler::filerStatus() const
{
    return m_status;
}

int HatchXDataFiler::filerType() const
{
    return 1;
}

void HatchXDataFiler::setFilerStatus(Tavo::ErrorStatus status)
{
    // The first error wins: later codes are ignored until resetFilerStatus, and passing eOk does
    // not clear an error.
    if (m_status == Tavo::eOk)
        m_status = status;
}

void HatchXDataFiler::resetFilerStatus()
{
    m_status = Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::writeKtDbHandle(const KtDbHandle &handle)
{
    // A 64-bit handle takes at most 16 hexadecimal digits and a terminator, so 20 characters are
    // enough.
    wchar_t digits[20] = {0};
    handle.getIntoAsciiBuffer(digits);
    resbuf *rb = append(1005);
    if (!rb)
        return Tavo::eOutOfMemory;
    ktutBuildRbString(rb, digits);
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::readInt32(int *value)
{
    // The item is consumed before its type is checked, so after eInvalidDxfCode the next read
    // looks at the item that follows.
    const resbuf *rb = next();
    if (!rb)
        return Tavo::eNullPtr;
    if (rb->restype != 1071)
        return Tavo::eInvalidDxfCode;
    // A null pointer is accepted and simply skips the item.
    if (value)
        *value = rb->resval.rlong;
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::writeInt32(int value)
{
    resbuf *rb = append(1071);
    if (!rb)
        return Tavo::eOutOfMemory;
    rb->resval.rlong = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::readInt16(short *value)
{
    const resbuf *rb = next();
    if (!rb)
        return Tavo::eNullPtr;
    // A 32-bit item is accepted as well and cut to its low 16 bits: 70000 becomes 4464 and 65535
    // becomes -1.
    if (rb->restype == 1071) {
        if (value)
            *value = static_cast<short>(rb->resval.rlong & 0xFFFF);
        return Tavo::eOk;
    }
    if (rb->restype != 1070)
        return Tavo::eInvalidDxfCode;
    if (value)
        *value = rb->resval.rint;
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::writeInt16(short value)
{
    resbuf *rb = append(1070);
    if (!rb)
        return Tavo::eOutOfMemory;
    rb->resval.rint = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::readBool(bool *value)
{
    const resbuf *rb = next();
    if (!rb)
        return Tavo::eNullPtr;
    // Stricter than readInt16: a 1071 item is refused here even when it holds 0 or 1.
    if (rb->restype != 1070)
        return Tavo::eInvalidDxfCode;
    if (value)
        *value = rb->resval.rint != 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::writeBool(bool value)
{
    // Flags share the 16-bit item form, which is the one readBool accepts.
    return writeInt16(value ? 1 : 0);
}

Tavo::ErrorStatus HatchXDataFiler::readDouble(double *value)
{
    const resbuf *rb = next();
    if (!rb)
        return Tavo::eNullPtr;
    if (rb->restype != 1040)
        return Tavo::eInvalidDxfCode;
    if (value)
        *value = rb->resval.rreal;
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::writeDouble(double value)
{
    resbuf *rb = append(1040);
    if (!rb)
        return Tavo::eOutOfMemory;
    rb->resval.rreal = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::readPoint2d(KtGePoint2d *value)
{
    // The zeros are the values reported for a coordinate whose item is absent or of another type;
    // the result is eOk in that case too.
    double x = 0.0;
    double y = 0.0;
    (void)readDouble(&x);
    (void)readDouble(&y);
    if (value)
        value->set(x, y);
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::writePoint2d(const KtGePoint2d &value)
{
    // x goes first because readPoint2d takes the items in that order. If it cannot be stored, y is
    // not tried.
    const Tavo::ErrorStatus es = writeDouble(value.x);
    return es != Tavo::eOk ? es : writeDouble(value.y);
}

Tavo::ErrorStatus HatchXDataFiler::readVector2d(KtGeVector2d *value)
{
    // Same two-item form as a point, so nothing in the chain tells a vector from a point.
    double x = 0.0;
    double y = 0.0;
    (void)readDouble(&x);
    (void)readDouble(&y);
    if (value)
        value->set(x, y);
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::writeVector2d(const KtGeVector2d &value)
{
    const Tavo::ErrorStatus es = writeDouble(value.x);
    return es != Tavo::eOk ? es : writeDouble(value.y);
}

Tavo::ErrorStatus HatchXDataFiler::readPoint3d(KtGePoint3d *value)
{
    double v[3] = {0.0, 0.0, 0.0};
    // Takes three consecutive 1040 items as x, y and z; they are not one packed point item.
    for (double &d : v)
        (void)readDouble(&d);
    if (value)
        value->set(v[0], v[1], v[2]);
    return Tavo::eOk;
}

Tavo::ErrorStatus HatchXDataFiler::readVector3d(KtGeVector3d *value)
{
    double v[3] = {0.0, 0.0, 0.0};
    // Each component falls back to 0.0 on its own, as in readPoint3d.
    for (double &d : v)
        (void)readDouble(&d);
    if (value)
        value->set(v[0], v[1], v[2]);
    return Tavo::eOk;
}

long long HatchXDataFiler::tell() const
{
    return Tavo::eNotImplementedYet;
}

// Nothing else goes through extended data.
Tavo::ErrorStatus HatchXDataFiler::readHardOwnershipId(KtDbHardOwnershipId *)
{
    // Like the other unimplemented calls below, this leaves the chain, the cursor, m_status and
    // the caller's output as they were.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeHardOwnershipId(const KtDbHardOwnershipId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readSoftOwnershipId(KtDbSoftOwnershipId *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readHardPointerId(KtDbHardPointerId *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeHardPointerId(const KtDbHardPointerId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readSoftPointerId(KtDbSoftPointerId *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readInt8(char *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeInt8(char)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readString(wchar_t **)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeString(const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readString(KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeString(const KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readBChunk(hqs_binary *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeBChunk(const hqs_binary &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readKtDbHandle(KtDbHandle *)
{
    // Handles go one way: writeKtDbHandle stores them, but they cannot be read back through this
    // class.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readInt64(long long *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeInt64(long long)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readUInt64(unsigned long long *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeUInt64(unsigned long long)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readUInt32(unsigned int *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeUInt32(unsigned int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readUInt16(unsigned short *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeUInt16(unsigned short)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readUInt8(unsigned char *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeUInt8(unsigned char)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readBoolean(bool *)
{
    // Separate from readBool, which is the call that reads a flag item.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeBoolean(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writePoint3d(const KtGePoint3d &)
{
    // Three-dimensional values can be read but not written here; a writer has to send the
    // components through writeDouble.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeVector3d(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readScale3d(KtGeScale3d *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeScale3d(const KtGeScale3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::readBytes(void *, unsigned int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::writeBytes(const void *, unsigned int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus HatchXDataFiler::seek(int, int)
{
    // The position moves only by reading and writing, so a field cannot be revisited.
    return Tavo::eNotImplementedYet;
}
