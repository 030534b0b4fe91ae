// One resbuf element in binary form.
#include "KtDbDwgFilerUtil.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace {

enum class RbValueKind {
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

struct rbCodeRange
{
    int first;
    int last;
    RbValueKind kind;
};

// The value each group code carries in the binary form. Handles are the codes whose resbufs hold
// the handle as text; 390-399 keep an entity name in their resbufs and so file as hard pointers.
constexpr rbCodeRange kRbCodeRanges[] = {
        {-2, -2, RbValueKind::HardPointer},
        {-1, -1, RbValueKind::SoftPointer},
        {0, 4, RbValueKind::Text},
        {5, 5, RbValueKind::Handle},
        {6, 9, RbValueKind::Text},
        {10, 19, RbValueKind::Point},
        {38, 59, RbValueKind::Real},
        {60, 79, RbValueKind::Int16},
        {90, 99, RbValueKind::Int32},
        {100, 102, RbValueKind::Text},
        {105, 105, RbValueKind::Handle},
        {110, 119, RbValueKind::Point},
        {140, 149, RbValueKind::Real},
        {160, 169, RbValueKind::Int64},
        {170, 179, RbValueKind::Int16},
        {210, 219, RbValueKind::Point},
        {270, 279, RbValueKind::Int16},
        {280, 289, RbValueKind::Int8},
        {290, 299, RbValueKind::Bool},
        {300, 309, RbValueKind::Text},
        {310, 319, RbValueKind::Binary},
        {320, 329, RbValueKind::Handle},
        {330, 339, RbValueKind::SoftPointer},
        {340, 349, RbValueKind::HardPointer},
        {350, 359, RbValueKind::SoftOwnership},
        {360, 369, RbValueKind::HardOwnership},
        {370, 389, RbValueKind::Int16},
        {390, 399, RbValueKind::HardPointer},
        {400, 409, RbValueKind::Int16},
        {410, 419, RbValueKind::Text},
        {420, 429, RbValueKind::Int32},
        {430, 439, RbValueKind::Text},
        {440, 459, RbValueKind::Int32},
        {460, 469, RbValueKind::Real},
        {470, 479, RbValueKind::Text},
        {999, 1003, RbValueKind::Text},
        {1004, 1004, RbValueKind::Binary},
        {1005, 1005, RbValueKind::Handle},
        {1010, 1013, RbValueKind::Point},
        {1040, 1042, RbValueKind::Real},
        {1070, 1070, RbValueKind::Int16},
        {1071, 1071, RbValueKind::Int32},
};

RbValueKind rbValueKind(int code)
{
    for (const rbCodeRange &range : kRbCodeRanges) {
        if (code < range.first)
            break;
        if (code <= range.last)
            return range.kind;
    }
    return RbValueKind::None;
}

// A colour code: its element carries nothing in this form on either side.
constexpr int kRbColorCode = 5011;

KtDbStub *rbNameStub(const resbuf &rb)
{
    return reinterpret_cast<KtDbStub *>(static_cast<std::intptr_t>(rb.resval.rlname[0]));
}

void rbSetNameStub(resbuf &rb, const KtDbObjectId &id)
{
    rb.resval.rlname[0] =
            static_cast<long long>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
    rb.resval.rlname[1] = 0;
    if (rb.resval.rlname[0] != 0)
        ktdbInitHqsNameKey(rb.resval.rlname);
}

template <class Id, class Read> bool rbReadName(resbuf &rb, Read read)
{
    Id id;
    (void)read(&id);
    rbSetNameStub(rb, id);
    return true;
}

} // namespace

namespace {

// Reads the value of an element of `kind` into rb; false for a damaged element.
bool readRbValue(KtDbDwgFiler *filer, RbValueKind kind, resbuf *rb)
{
    switch (kind) {
    case RbValueKind::None:
        break;
    case RbValueKind::Text: {
        KtString text;
        (void)filer->readString(text);
        ktutBuildRbString(rb, text.kwszPtr() ? text.kwszPtr() : L"");
        break;
    }
    case RbValueKind::Bool: {
        bool value = false;
        (void)filer->readBool(&value);
        rb->resval.rint = value ? 1 : 0;
        break;
    }
    case RbValueKind::Int8: {
        char value = 0;
        (void)filer->readInt8(&value);
        rb->resval.rint = static_cast<signed char>(value);
        break;
    }
    case RbValueKind::Int16:
        (void)filer->readInt16(&rb->resval.rint);
        break;
    case RbValueKind::Int32: {
        int value = 0;
        (void)filer->readInt32(&value);
        rb->resval.rlong = value;
        break;
    }
    case RbValueKind::Real:
        (void)filer->readDouble(&rb->resval.rreal);
        break;
    case RbValueKind::Point: {
        KtGePoint3d point;
        (void)filer->readPoint3d(&point);
        rb->resval.rpoint[0] = point.x;
        rb->resval.rpoint[1] = point.y;
        rb->resval.rpoint[2] = point.z;
        break;
    }
    case RbValueKind::Binary: {
        int length = 0;
        (void)filer->readInt32(&length);
        // The length comes from outside bytes and the item keeps it in 16 bits: anything else
        // is a damaged element, and nothing after it can be placed.
        if (length < 0 || length > SHRT_MAX)
            return false;
        if (length == 0)
            break;
        void *bytes = nullptr;
        if (ktutNewBuffer(bytes, static_cast<std::size_t>(length)) != Tavo::eOk)
            break; // no buffer: the chunk stays empty and nothing more is read
        // The element holds the bytes before they are read: released with it on any failure.
        rb->resval.rbinary.clen = static_cast<short>(length);
        rb->resval.rbinary.buf = static_cast<char *>(bytes);
        if (filer->readBytes(bytes, static_cast<unsigned int>(length)) != Tavo::eOk)
            return false;
        break;
    }
    case RbValueKind::Handle: {
        KtDbHandle handle;
        (void)filer->readKtDbHandle(&handle);
        wchar_t text[17];
        std::swprintf(text, 17, L"%llX", static_cast<unsigned long long>(handle.value()));
        ktutBuildRbString(rb, text);
        break;
    }
    case RbValueKind::SoftPointer:
        rbReadName<KtDbSoftPointerId>(
                *rb, [filer](KtDbSoftPointerId *id) { return filer->readSoftPointerId(id); });
        break;
    case RbValueKind::HardPointer:
        rbReadName<KtDbHardPointerId>(
                *rb, [filer](KtDbHardPointerId *id) { return filer->readHardPointerId(id); });
        break;
    case RbValueKind::SoftOwnership:
        rbReadName<KtDbSoftOwnershipId>(
                *rb, [filer](KtDbSoftOwnershipId *id) { return filer->readSoftOwnershipId(id); });
        break;
    case RbValueKind::HardOwnership:
        rbReadName<KtDbHardOwnershipId>(
                *rb, [filer](KtDbHardOwnershipId *id) { return filer->readHardOwnershipId(id); });
        break;
    case RbValueKind::Int64: {
        long long value = 0;
        (void)filer->readInt64(&value);
        rb->resval.rint64 = value;
        break;
    }
    }
    return true;
}

} // namespace

resbuf *KtDbDwgFilerUtil::ReadResbufList(KtDbDwgFiler *filer)
{
    if (!filer)
        return nullptr;
    short code = 0;
    (void)filer->readInt16(&code);
    const RbValueKind kind = rbValueKind(code);
    if (kind == RbValueKind::None && (code < -6 || code > 0) && code != kRbColorCode)
        return nullptr;
    resbuf *rb = ktutNewRb(code);
    if (!rb)
        return nullptr;
    // A filer may throw for damaged data: the element goes with it.
    try {
        if (!readRbValue(filer, kind, rb)) {
            ktutRelRb(rb);
            return nullptr;
        }
    } catch (...) {
        ktutRelRb(rb);
        throw;
    }
    return rb;
}

void KtDbDwgFilerUtil::WriteResBuf(KtDbDwgFiler *filer, const resbuf *rb)
{
    if (!filer || !rb)
        return;
    (void)filer->writeInt16(rb->restype);
    const resbuf &item = *rb;
    switch (rbValueKind(item.restype)) {
    case RbValueKind::None:
        break;
    case RbValueKind::Text:
        (void)filer->writeString(item.resval.rstring);
        break;
    case RbValueKind::Bool:
        (void)filer->writeBool(item.resval.rint != 0);
        break;
    case RbValueKind::Int8:
        (void)filer->writeInt8(static_cast<char>(item.resval.rint));
        break;
    case RbValueKind::Int16:
        (void)filer->writeInt16(item.resval.rint);
        break;
    case RbValueKind::Int32:
        (void)filer->writeInt32(item.resval.rlong);
        break;
    case RbValueKind::Real:
        (void)filer->writeDouble(item.resval.rreal);
        break;
    case RbValueKind::Point:
        (void)filer->writePoint3d(
                KtGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]));
        break;
    case RbValueKind::Binary: {
        const short length = item.resval.rbinary.buf ? item.resval.rbinary.clen : short(0);
        (void)filer->writeInt32(length);
        if (length > 0)
            (void)filer->writeBytes(item.resval.rbinary.buf, static_cast<unsigned int>(length));
        break;
    }
    case RbValueKind::Handle:
        (void)filer->writeKtDbHandle(KtDbHandle(item.resval.rstring ? item.resval.rstring : L""));
        break;
    case RbValueKind::SoftPointer:
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(rbNameStub(item)));
        break;
    case RbValueKind::HardPointer:
        (void)filer->writeHardPointerId(KtDbHardPointerId(rbNameStub(item)));
        break;
    case RbValueKind::SoftOwnership:
        (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(rbNameStub(item)));
        break;
    case RbValueKind::HardOwnership:
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(rbNameStub(item)));
        break;
    case RbValueKind::Int64:
        (void)filer->writeInt64(item.resval.rint64);
        break;
    }
}

long long KtDbDwgFilerUtil::valuesLeft(const KtDbDwgFiler *filer)
{
    // The loader's filers are known by their class without a run-time cast.
    const auto *stream = filer && PvDwgStreamFiler::readsDirectly(filer)
                                 ? static_cast<const PvDwgStreamFiler *>(filer)
                                 : dynamic_cast<const PvDwgStreamFiler *>(filer);
    if (stream)
        return stream->stream() ? static_cast<long long>(stream->stream()->bitsLeft() / 2) : 0;
    if (const auto *memory = dynamic_cast<const KtDbDwgFilerBase<KtDbMemoryBlockBuffer> *>(filer)) {
        const KtDbMemoryBlockBuffer &block = memory->buffer();
        return block.length() > block.position() ? block.length() - block.position() : 0;
    }
    return -1;
}

bool KtDbDwgFilerUtil::idsMayFollow(KtDbDwgFiler *filer, int count)
{
    if (count < 0)
        return false;
    const PvDwgStreamFiler *refs = nullptr;
    if (const auto *split = dynamic_cast<PvDwgFSplitStreamFiler *>(filer))
        refs = split->currentHandleFiler();
    else
        refs = dynamic_cast<PvDwgStreamFiler *>(filer);
    if (!refs)
        return true;
    if (!refs->stream())
        return count == 0;
    return static_cast<std::uint64_t>(count) <= refs->stream()->bitsLeft() / 8;
}
