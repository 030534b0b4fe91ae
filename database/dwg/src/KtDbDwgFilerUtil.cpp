// One resbuf element in binary form.
#include "KtDbDwgFilerUtil.h"

#include "KtDbDwgFiler.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace {

enum class ValueKind {
    None,
    Text,
    Bool,
    Int8,
    Int16,
    Int32,
    Real,
    Point,
    Binary,
    Handle,
    SoftPointer,
    HardPointer,
    SoftOwnership,
    HardOwnership,
    Int64
};

struct CodeRange
{
    int first;
    int last;
    ValueKind kind;
};

// The value each group code carries in the binary form. Handles are the codes whose resbufs hold
// the handle as text; 390-399 keep an entity name in their resbufs and so file as hard pointers.
constexpr CodeRange kCodeRanges[] = {
        {-2, -2, ValueKind::HardPointer},
        {-1, -1, ValueKind::SoftPointer},
        {0, 4, ValueKind::Text},
        {5, 5, ValueKind::Handle},
        {6, 9, ValueKind::Text},
        {10, 19, ValueKind::Point},
        {38, 59, ValueKind::Real},
        {60, 79, ValueKind::Int16},
        {90, 99, ValueKind::Int32},
        {100, 102, ValueKind::Text},
        {105, 105, ValueKind::Handle},
        {110, 119, ValueKind::Point},
        {140, 149, ValueKind::Real},
        {160, 169, ValueKind::Int64},
        {170, 179, ValueKind::Int16},
        {210, 219, ValueKind::Point},
        {270, 279, ValueKind::Int16},
        {280, 289, ValueKind::Int8},
        {290, 299, ValueKind::Bool},
        {300, 309, ValueKind::Text},
        {310, 319, ValueKind::Binary},
        {320, 329, ValueKind::Handle},
        {330, 339, ValueKind::SoftPointer},
        {340, 349, ValueKind::HardPointer},
        {350, 359, ValueKind::SoftOwnership},
        {360, 369, ValueKind::HardOwnership},
        {370, 389, ValueKind::Int16},
        {390, 399, ValueKind::HardPointer},
        {400, 409, ValueKind::Int16},
        {410, 419, ValueKind::Text},
        {420, 429, ValueKind::Int32},
        {430, 439, ValueKind::Text},
        {440, 459, ValueKind::Int32},
        {460, 469, ValueKind::Real},
        {470, 479, ValueKind::Text},
        {999, 1003, ValueKind::Text},
        {1004, 1004, ValueKind::Binary},
        {1005, 1005, ValueKind::Handle},
        {1010, 1013, ValueKind::Point},
        {1040, 1042, ValueKind::Real},
        {1070, 1070, ValueKind::Int16},
        {1071, 1071, ValueKind::Int32},
};

ValueKind valueKind(int code)
{
    for (const CodeRange &range : kCodeRanges) {
        if (code < range.first)
            break;
        if (code <= range.last)
            return range.kind;
    }
    return ValueKind::None;
}

// A colour code: its element carries nothing in this form on either side.
constexpr int kColorCode = 5011;

KtDbStub *nameStub(const resbuf &rb)
{
    return reinterpret_cast<KtDbStub *>(static_cast<std::intptr_t>(rb.resval.rlname[0]));
}

void setNameStub(resbuf &rb, const KtDbObjectId &id)
{
    rb.resval.rlname[0] =
            static_cast<long long>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
    rb.resval.rlname[1] = 0;
    if (rb.resval.rlname[0] != 0)
        ktdbInitHqsNameKey(rb.resval.rlname);
}

template <class Id, class Read> bool readName(resbuf &rb, Read read)
{
    Id id;
    (void)read(&id);
    setNameStub(rb, id);
    return true;
}

} // namespace

resbuf *KtDbDwgFilerUtil::ReadResbufList(KtDbDwgFiler *filer)
{
    if (!filer)
        return nullptr;
    short code = 0;
    (void)filer->readInt16(&code);
    const ValueKind kind = valueKind(code);
    if (kind == ValueKind::None && (code < -6 || code > 0) && code != kColorCode)
        return nullptr;
    resbuf *rb = ktutNewRb(code);
    if (!rb)
        return nullptr;

    switch (kind) {
    case ValueKind::None:
        break;
    case ValueKind::Text: {
        KtString text;
        (void)filer->readString(text);
        ktutBuildRbString(rb, text.kwszPtr() ? text.kwszPtr() : L"");
        break;
    }
    case ValueKind::Bool: {
        bool value = false;
        (void)filer->readBool(&value);
        rb->resval.rint = value ? 1 : 0;
        break;
    }
    case ValueKind::Int8: {
        char value = 0;
        (void)filer->readInt8(&value);
        rb->resval.rint = static_cast<signed char>(value);
        break;
    }
    case ValueKind::Int16:
        (void)filer->readInt16(&rb->resval.rint);
        break;
    case ValueKind::Int32: {
        int value = 0;
        (void)filer->readInt32(&value);
        rb->resval.rlong = value;
        break;
    }
    case ValueKind::Real:
        (void)filer->readDouble(&rb->resval.rreal);
        break;
    case ValueKind::Point: {
        KtGePoint3d point;
        (void)filer->readPoint3d(&point);
        rb->resval.rpoint[0] = point.x;
        rb->resval.rpoint[1] = point.y;
        rb->resval.rpoint[2] = point.z;
        break;
    }
    case ValueKind::Binary: {
        int length = 0;
        (void)filer->readInt32(&length);
        // The length comes from outside bytes and the item keeps it in 16 bits: anything else
        // is a damaged element, and nothing after it can be placed.
        if (length < 0 || length > SHRT_MAX) {
            ktutRelRb(rb);
            return nullptr;
        }
        if (length == 0)
            break;
        void *bytes = nullptr;
        if (ktutNewBuffer(bytes, static_cast<std::size_t>(length)) != Tavo::eOk)
            break; // no buffer: the chunk stays empty and nothing more is read
        if (filer->readBytes(bytes, static_cast<unsigned int>(length)) != Tavo::eOk) {
            ktutDelBuffer(bytes);
            ktutRelRb(rb);
            return nullptr;
        }
        rb->resval.rbinary.clen = static_cast<short>(length);
        rb->resval.rbinary.buf = static_cast<char *>(bytes);
        break;
    }
    case ValueKind::Handle: {
        KtDbHandle handle;
        (void)filer->readKtDbHandle(&handle);
        wchar_t text[17];
        std::swprintf(text, 17, L"%llX", static_cast<unsigned long long>(handle.value()));
        ktutBuildRbString(rb, text);
        break;
    }
    case ValueKind::SoftPointer:
        readName<KtDbSoftPointerId>(
                *rb, [filer](KtDbSoftPointerId *id) { return filer->readSoftPointerId(id); });
        break;
    case ValueKind::HardPointer:
        readName<KtDbHardPointerId>(
                *rb, [filer](KtDbHardPointerId *id) { return filer->readHardPointerId(id); });
        break;
    case ValueKind::SoftOwnership:
        readName<KtDbSoftOwnershipId>(
                *rb, [filer](KtDbSoftOwnershipId *id) { return filer->readSoftOwnershipId(id); });
        break;
    case ValueKind::HardOwnership:
        readName<KtDbHardOwnershipId>(
                *rb, [filer](KtDbHardOwnershipId *id) { return filer->readHardOwnershipId(id); });
        break;
    case ValueKind::Int64: {
        long long value = 0;
        (void)filer->readInt64(&value);
        rb->resval.rint64 = value;
        break;
    }
    }
    return rb;
}

void KtDbDwgFilerUtil::WriteResBuf(KtDbDwgFiler *filer, const resbuf *rb)
{
    if (!filer || !rb)
        return;
    (void)filer->writeInt16(rb->restype);
    const resbuf &item = *rb;
    switch (valueKind(item.restype)) {
    case ValueKind::None:
        break;
    case ValueKind::Text:
        (void)filer->writeString(item.resval.rstring);
        break;
    case ValueKind::Bool:
        (void)filer->writeBool(item.resval.rint != 0);
        break;
    case ValueKind::Int8:
        (void)filer->writeInt8(static_cast<char>(item.resval.rint));
        break;
    case ValueKind::Int16:
        (void)filer->writeInt16(item.resval.rint);
        break;
    case ValueKind::Int32:
        (void)filer->writeInt32(item.resval.rlong);
        break;
    case ValueKind::Real:
        (void)filer->writeDouble(item.resval.rreal);
        break;
    case ValueKind::Point:
        (void)filer->writePoint3d(
                KtGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]));
        break;
    case ValueKind::Binary: {
        const short length = item.resval.rbinary.buf ? item.resval.rbinary.clen : short(0);
        (void)filer->writeInt32(length);
        if (length > 0)
            (void)filer->writeBytes(item.resval.rbinary.buf, static_cast<unsigned int>(length));
        break;
    }
    case ValueKind::Handle:
        (void)filer->writeKtDbHandle(KtDbHandle(item.resval.rstring ? item.resval.rstring : L""));
        break;
    case ValueKind::SoftPointer:
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(nameStub(item)));
        break;
    case ValueKind::HardPointer:
        (void)filer->writeHardPointerId(KtDbHardPointerId(nameStub(item)));
        break;
    case ValueKind::SoftOwnership:
        (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(nameStub(item)));
        break;
    case ValueKind::HardOwnership:
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(nameStub(item)));
        break;
    case ValueKind::Int64:
        (void)filer->writeInt64(item.resval.rint64);
        break;
    }
}
