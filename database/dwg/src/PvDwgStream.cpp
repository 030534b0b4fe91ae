// The DWG bit stream: handles, in-memory object ids and counted UTF-16 texts.
#include "PvDwgStream.h"

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "TavoMemory.h"

#include <cwchar>

// Carries references and texts between memory and the bit stream of PvBitStream. A handle is a
// count byte and its value bytes, an object id a two-bit reference kind and the stub's address, a
// text a 32-bit count and its 16-bit units. The typed id methods go through readObjectId and
// writeObjectId, which share that one layout. Since ids are filed as addresses, they can be read
// back only in the process that wrote them, while the stubs live.
PvDwgStream::PvDwgStream(PvStreamBuf *buf) : PvBitStream(buf) {}

PvDwgStream::~PvDwgStream() = default;

void PvDwgStream::readScale3d(KtGeScale3d &) {}

void PvDwgStream::writeScale3d(const KtGeScale3d &) {}

void PvDwgStream::readHandle(KtDbHandle &handle)
{
    if (bitsLeft() < 8)
        return;
    std::uint8_t first = 0;
    readUInt8(first);
    const int count = first & 0x0F;
    // A handle value has at most eight bytes. On a larger count, or too few bits left, the handle
    // stays as it was, with the count byte already consumed.
    if (count > 8 || bitsLeft() < static_cast<std::uint64_t>(count) * 8)
        return;
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        std::uint8_t b = 0;
        readUInt8(b);
        value = (value << 8) | b;
    }
    handle = KtDbHandle(value);
}

void PvDwgStream::writeHandle(const KtDbHandle &handle)
{
    const std::uint64_t value = handle.value();
    int count = 0;
    // 0x1F3 takes two rounds and is written as 02 01 F3; zero takes none and is the single byte
    // 00.
    for (std::uint64_t v = value; v != 0; v >>= 8)
        ++count;
    writeUInt8(static_cast<std::uint8_t>(count));
    // Handle bytes go most significant first, unlike every other number of the format.
    for (int i = count - 1; i >= 0; --i)
        writeUInt8(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PvDwgStream::readObjectId(KtDbObjectId &id, KtDb::ReferenceType *type)
{
    std::uint8_t kind = 0;
    readBits(kind, 2);
    // The kind is handed out before the length check, so it is set even when the id is then left
    // unchanged.
    if (type)
        *type = static_cast<KtDb::ReferenceType>(kind);
    KtDbStub *stub = nullptr;
    static_assert(sizeof stub == 8, "stub addresses are filed as eight bytes");
    if (bitsLeft() < 64)
        return;
    readBytes(&stub, sizeof stub);
    id = KtDbObjectId(stub);
}

void PvDwgStream::writeObjectId(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    writeBits(static_cast<std::uint8_t>(type & 3), 2);
    KtDbStub *stub = id;
    writeBytes(&stub, sizeof stub);
}

void PvDwgStream::readHardOwnershipId(KtDbHardOwnershipId &id)
{
    // The stored kind is read past but not compared with the one expected.
    readObjectId(id, nullptr);
}

void PvDwgStream::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    writeObjectId(id, KtDb::kHardOwnershipRef);
}

void PvDwgStream::readSoftOwnershipId(KtDbSoftOwnershipId &id)
{
    readObjectId(id, nullptr);
}

void PvDwgStream::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    writeObjectId(id, KtDb::kSoftOwnershipRef);
}

void PvDwgStream::readHardPointerId(KtDbHardPointerId &id)
{
    readObjectId(id, nullptr);
}

void PvDwgStream::writeHardPointerId(const KtDbHardPointerId &id)
{
    writeObjectId(id, KtDb::kHardPointerRef);
}

void PvDwgStream::readSoftPointerId(KtDbSoftPointerId &id)
{
    readObjectId(id, nullptr);
}

void PvDwgStream::writeSoftPointerId(const KtDbSoftPointerId &id)
{
    writeObjectId(id, KtDb::kSoftPointerRef);
}

Tavo::ErrorStatus PvDwgStream::readUnicodeString(wchar_t **text)
{
    std::uint32_t count = 0;
    readUInt32(count);
    // An empty text leaves *text untouched, so the caller must have set the pointer beforehand.
    if (count == 0)
        return Tavo::eOk;
    // The count comes from the file: one the remaining bits cannot hold (a "negative" count
    // among them) is refused before anything is allocated. The stream moves to its end so that
    // the code units are not read as the values after them.
    if (bitsLeft() / 16 < count) {
        seek(0, PvIO::eSeekEnd);
        return Tavo::eInvalidInput;
    }
    if (!text) {
        // The units are stepped over, so that the next value is still read from its right place.
        seek(static_cast<std::uint64_t>(count) * 16, PvIO::eSeekForward);
        return Tavo::eNullPtr;
    }
    void *block = nullptr;
    // The count is widened before the terminator is added, so the sum cannot wrap in 32 bits.
    if (ktutNewBuffer(block, (static_cast<std::size_t>(count) + 1) * sizeof(wchar_t)) != Tavo::eOk
        || !block) {
        seek(static_cast<std::uint64_t>(count) * 16, PvIO::eSeekForward);
        return Tavo::eOutOfMemory;
    }
    auto *out = static_cast<wchar_t *>(block);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t unit = 0;
        readRawUInt16(unit);
        out[i] = static_cast<wchar_t>(unit);
    }
    out[count] = 0;
    *text = out;
    return Tavo::eOk;
}

void PvDwgStream::writeUnicodeString(const wchar_t *text)
{
    // A null text is written like an empty one, as a count of zero.
    const std::size_t n = text ? std::wcslen(text) : 0;
    writeUInt32(static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        writeRawUInt16(static_cast<std::uint16_t>(text[i]));
}
