// The copy filer, the undo recorder of header variables and the shallow copy filer.

#include "KtDbDwgCopyFiler.h"

#include "KtDbDwgNonObjectUndoFiler.h"
#include "KtDbDwgShallowCopyFiler.h"
#include "KtDbObjectId.h"
#include "KtRxClass.h"

// Moves filed data between a filer's own memory buffer and a caller's block buffer, and files raw
// codes and offsets there byte by byte. fillFrom loads a piece of a block buffer and appendTo
// copies the whole content out; the undo recorder builds flushIn and flushOut on these two and
// keeps the outcome in m_filerStatus. The shallow filer writes ownership ids as its base does but
// hands back null ids on reading. Of the three classes registered here, only the shallow one
// passes a function that makes instances.
KTRX_DEFINE_CLASS(KtDbDwgCopyFiler, KtDbDwgFiler, L"AcDbDwgCopyFiler", L"AcDbDwgFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbDwgNonObjectUndoFiler, KtDbDwgCopyFiler, L"KtDbDwgNonObjectUndoFiler",
                  L"AcDbDwgCopyFiler", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbDwgShallowCopyFiler, KtDbDwgCopyFiler, L"KtDbDwgShallowCopyFiler",
                  L"AcDbDwgCopyFiler", 0, 0, 0, makeKtDbDwgShallowCopyFiler, nullptr, nullptr)

// The copy filer.

KtDbDwgCopyFiler::KtDbDwgCopyFiler() = default;

KtDbDwgCopyFiler::KtDbDwgCopyFiler(int initialSize, int growStep)
    : KtDbDwgFilerBase<KtDbMemoryBlockBuffer>(initialSize, growStep)
{}

KtDbDwgCopyFiler::~KtDbDwgCopyFiler() = default;

int KtDbDwgCopyFiler::filerType() const
{
    return KtDb::kCopyFiler;
}

// The low byte goes first whatever the byte order of the machine: 0x1234 is filed as 0x34, 0x12.
// readRawCode puts the bytes together in the same order, so the two must change together.
Tavo::ErrorStatus KtDbDwgCopyFiler::writeRawCode(unsigned short code)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(code & 0xFF),
                                    static_cast<unsigned char>(code >> 8)};
    return m_buffer.write(bytes, sizeof bytes);
}

Tavo::ErrorStatus KtDbDwgCopyFiler::readRawCode(unsigned short *code)
{
    unsigned char bytes[2];
    const Tavo::ErrorStatus es = m_buffer.read(bytes, sizeof bytes);
    // The output is set only after a full read, so on failure the caller's value stays as it was.
    // A null pointer is allowed and drops the value that was read.
    if (es == Tavo::eOk && code)
        *code = static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
    return es;
}

Tavo::ErrorStatus KtDbDwgCopyFiler::writeRawOffset(int offset)
{
    // Going through unsigned keeps the shifts well defined for negative offsets: -2 becomes
    // 0xFFFFFFFE and is filed as FE FF FF FF. readRawOffset widens each byte to unsigned for the
    // same reason.
    const auto value = static_cast<unsigned int>(offset);
    const unsigned char bytes[4] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>((value >> 8) & 0xFF),
                                    static_cast<unsigned char>((value >> 16) & 0xFF),
                                    static_cast<unsigned char>(value >> 24)};
    return m_buffer.write(bytes, sizeof bytes);
}

Tavo::ErrorStatus KtDbDwgCopyFiler::readRawOffset(int *offset)
{
    unsigned char bytes[4];
    const Tavo::ErrorStatus es = m_buffer.read(bytes, sizeof bytes);
    if (es == Tavo::eOk && offset)
        *offset = static_cast<int>(static_cast<unsigned int>(bytes[0])
                                   | (static_cast<unsigned int>(bytes[1]) << 8)
                                   | (static_cast<unsigned int>(bytes[2]) << 16)
                                   | (static_cast<unsigned int>(bytes[3]) << 24));
    return es;
}

Tavo::ErrorStatus KtDbDwgCopyFiler::fillFrom(KtDbMemoryBlockBuffer *buffer, int offset, int size)
{
    // Bad arguments are turned away before anything changes, so m_filerStatus and the old content
    // survive. From here on, every exit also records its result in m_filerStatus.
    if (!buffer || offset < 0 || size < 1)
        return Tavo::eInvalidInput;
    if (!buffer->setPosition(offset))
        return m_filerStatus = Tavo::eFilerError;
    m_buffer.rewind();
    m_buffer.clearStatus();
    Tavo::ErrorStatus es = m_buffer.reserve(size);
    if (es != Tavo::eOk)
        return m_filerStatus = es;
    // A short source gives what it has: with length 10, offset 8 and size 4, two bytes are taken,
    // the source is left at position 10 and the result is eEndOfFile.
    const int left = buffer->length() - offset;
    const int taken = left < size ? left : size;
    if (taken > 0) {
        es = m_buffer.write(buffer->data() + offset, static_cast<unsigned int>(taken));
        if (es != Tavo::eOk)
            return m_filerStatus = es;
        (void)buffer->setPosition(offset + taken);
    }
    (void)m_buffer.setPosition(0);
    return m_filerStatus = taken == size ? Tavo::eOk : Tavo::eEndOfFile;
}

Tavo::ErrorStatus KtDbDwgCopyFiler::appendTo(KtDbMemoryBlockBuffer *buffer)
{
    (void)m_buffer.setPosition(0);
    const int length = m_buffer.length();
    // The empty case is tested before the null check, so appending nothing succeeds even without a
    // target buffer.
    if (length <= 0)
        return Tavo::eOk;
    if (!buffer)
        return Tavo::eInvalidInput;
    return buffer->write(m_buffer.data(), static_cast<unsigned int>(length));
}

// The undo recorder of header variables.

KtDbDwgNonObjectUndoFiler::KtDbDwgNonObjectUndoFiler(unsigned short opCode) : m_opCode(opCode) {}

KtDbDwgNonObjectUndoFiler::KtDbDwgNonObjectUndoFiler(int initialSize, int growStep,
                                                     unsigned short opCode)
    : KtDbDwgCopyFiler(initialSize, growStep), m_opCode(opCode)
{}

KtDbDwgNonObjectUndoFiler::~KtDbDwgNonObjectUndoFiler() = default;

int KtDbDwgNonObjectUndoFiler::filerType() const
{
    return KtDb::kUndoFiler;
}

Tavo::ErrorStatus KtDbDwgNonObjectUndoFiler::writeSubOpCode(unsigned short code)
{
    return writeRawCode(code);
}

Tavo::ErrorStatus KtDbDwgNonObjectUndoFiler::readSubOpCode(unsigned short *code)
{
    return readRawCode(code);
}

Tavo::ErrorStatus KtDbDwgNonObjectUndoFiler::writeOffset(int offset)
{
    return writeRawOffset(offset);
}

Tavo::ErrorStatus KtDbDwgNonObjectUndoFiler::readOffset(int *offset)
{
    return readRawOffset(offset);
}

Tavo::ErrorStatus KtDbDwgNonObjectUndoFiler::flushOut(KtDbMemoryBlockBuffer *buffer)
{
    // A filer that has already failed copies nothing out. The result of the flush is stored as
    // well, so one failed flush blocks the later ones until the status is set anew, as fillFrom
    // does. An empty recorder is an error here, although appendTo would accept it.
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    if (m_buffer.length() <= 0)
        return m_filerStatus = Tavo::eInvalidInput;
    return m_filerStatus = appendTo(buffer);
}

Tavo::ErrorStatus KtDbDwgNonObjectUndoFiler::flushIn(KtDbMemoryBlockBuffer *buffer, int offset,
                                                     int size)
{
    return fillFrom(buffer, offset, size);
}

// The shallow copy filer.

KtRxObject *makeKtDbDwgShallowCopyFiler()
{
    return new KtDbDwgShallowCopyFiler();
}

KtDbDwgShallowCopyFiler::KtDbDwgShallowCopyFiler() = default;

KtDbDwgShallowCopyFiler::~KtDbDwgShallowCopyFiler() = default;

Tavo::ErrorStatus KtDbDwgShallowCopyFiler::readHardOwnershipId(KtDbHardOwnershipId *id)
{
    // The filed id is read into a local so that the position moves past it and the next read
    // starts at the right item. The caller gets null instead, so the object read in does not claim
    // what the original owns.
    KtDbHardOwnershipId filed;
    (void)KtDbDwgCopyFiler::readHardOwnershipId(&filed);
    if (id)
        *id = KtDbObjectId::kNull;
    return filerStatus();
}

Tavo::ErrorStatus KtDbDwgShallowCopyFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    return KtDbDwgCopyFiler::writeHardOwnershipId(id);
}

Tavo::ErrorStatus KtDbDwgShallowCopyFiler::readSoftOwnershipId(KtDbSoftOwnershipId *id)
{
    // As with hard ownership, the filed id is consumed and replaced by null.
    KtDbSoftOwnershipId filed;
    (void)KtDbDwgCopyFiler::readSoftOwnershipId(&filed);
    if (id)
        *id = KtDbObjectId::kNull;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgShallowCopyFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    return KtDbDwgCopyFiler::writeSoftOwnershipId(id);
}
