// The byte streams between an OLE frame's item handler and the DWG and DXF filers.

#include "KtOleItemStreams.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cstring>

// Lets OLE item code move bytes through DWG and DXF filers as if they were plain streams. The two
// input streams hand out bytes in order, count them against a declared length and throw
// PvErrorStatus when the filer fails. The DXF output stream gathers what putBytes receives into
// chunks of 32 bytes and needs a flush at the end. None of these streams can be repositioned: seek
// does nothing and returns 0.
KtOleItemInitStream::~KtOleItemInitStream() = default;

void KtOleItemInitStream::truncate() {}

void KtOleItemInitStream::setBytes(const void *, std::uint32_t) {}

void KtOleItemInitStream::setBytes(std::uint64_t, const void *, std::uint32_t) {}

void KtOleItemInitStream::getBytes(std::uint64_t, void *, std::uint32_t) {}

// ---- DWG ------------------------------------------------------------------------------------

DWG_OLE_In_Stream::DWG_OLE_In_Stream(KtDbDwgFiler *filer, std::uint32_t length,
                                     KtDbObjectId frameId)
    : m_pFiler(filer), m_length(length), m_frameId(frameId)
{}

DWG_OLE_In_Stream::~DWG_OLE_In_Stream() = default;

std::uint64_t DWG_OLE_In_Stream::seek(std::uint64_t, PvIO::SeekType)
{
    return 0;
}

unsigned char DWG_OLE_In_Stream::getByte()
{
    unsigned char value = 0;
    const Tavo::ErrorStatus es = m_pFiler ? m_pFiler->readUInt8(&value) : Tavo::eNullPtr;
    // Both the call's own status and the filer's lasting one are checked, the call's being
    // reported first. Without a filer es is eNullPtr, which keeps either expression from touching
    // the null pointer.
    if (es != Tavo::eOk || m_pFiler->filerStatus() != Tavo::eOk)
        throw PvErrorStatus(es != Tavo::eOk ? es : m_pFiler->filerStatus());
    ++m_read;
    return value;
}

void DWG_OLE_In_Stream::readBytes(void *buf, std::uint32_t count)
{
    // Tested before the pointers, so that an empty read with a null buffer is no error.
    if (count == 0)
        return;
    if (!m_pFiler || !buf)
        throw PvErrorStatus(Tavo::eNullPtr);
    // The block's declared length was checked against the record; nothing reads beyond it.
    if (count > m_length - m_read)
        throw PvErrorStatus(Tavo::eEndOfObject);
    const Tavo::ErrorStatus es = m_pFiler->readBytes(buf, count);
    if (es != Tavo::eOk || m_pFiler->filerStatus() != Tavo::eOk)
        throw PvErrorStatus(es != Tavo::eOk ? es : m_pFiler->filerStatus());
    // Counted only after the read succeeded; a read that throws leaves the count as it was.
    m_read += count;
}

void DWG_OLE_In_Stream::getBytes(void *buf, std::uint32_t count)
{
    readBytes(buf, count);
}

void DWG_OLE_In_Stream::writeBytes(const void *, std::uint32_t) {}

// ---- DXF in ---------------------------------------------------------------------------------

DXF_OLE_In_Stream::DXF_OLE_In_Stream(KtDbDxfFiler *filer, std::uint32_t length,
                                     KtDbObjectId frameId)
    : m_pFiler(filer), m_length(length), m_frameId(frameId)
{}

DXF_OLE_In_Stream::~DXF_OLE_In_Stream() = default;

std::uint64_t DXF_OLE_In_Stream::seek(std::uint64_t, PvIO::SeekType)
{
    return 0;
}

unsigned char DXF_OLE_In_Stream::getByte()
{
    unsigned char value = 0;
    getBytes(&value, 1);
    return value;
}

void DXF_OLE_In_Stream::readBytes(void *buf, std::uint32_t count)
{
    getBytes(buf, count);
}

// Joins the binary records of the DXF data into one run of bytes. A request may end inside a
// record or span several, with m_position marking the next unused byte. With two records of 32
// bytes, reading 20 and then 20 takes 12 from the first and 8 from the second, leaving m_position
// at 8.
void DXF_OLE_In_Stream::getBytes(void *buf, std::uint32_t count)
{
    // A request larger than what is left of the declared length is not served in part: buf stays
    // untouched and no record is read.
    if (count == 0 || !buf || count > m_length - m_delivered)
        return;
    auto *out = static_cast<unsigned char *>(buf);
    std::uint32_t wanted = count;
    while (wanted > 0) {
        // True at the start as well, when the chunk is still empty, so the first record needs no
        // special case.
        if (m_position >= static_cast<std::uint32_t>(m_chunk.length())) {
            resbuf rb{};
            if (!m_pFiler || m_pFiler->readResBuf(&rb) != Tavo::eOk)
                throw PvErrorStatus(Tavo::eEndOfObject);
            // Groups with another code are used up and passed over.
            if (rb.restype != 310)
                continue;
            // The bytes are copied because rb is gone when the next call wants the rest of them. A
            // record without data leaves an empty chunk, and the loop then goes on to the next
            // record.
            m_chunk = PvVector<unsigned char>();
            if (rb.resval.rbinary.buf && rb.resval.rbinary.clen > 0)
                m_chunk.append(reinterpret_cast<const unsigned char *>(rb.resval.rbinary.buf),
                               rb.resval.rbinary.clen);
            m_position = 0;
            continue;
        }
        const std::uint32_t left = static_cast<std::uint32_t>(m_chunk.length()) - m_position;
        const std::uint32_t n = left < wanted ? left : wanted;
        std::memcpy(out, m_chunk.asArrayPtr() + m_position, n);
        out += n;
        wanted -= n;
        m_position += n;
        // Counted piece by piece, so the total is right even if a later record is missing and the
        // loop throws.
        m_delivered += n;
    }
}

void DXF_OLE_In_Stream::writeBytes(const void *, std::uint32_t) {}

// ---- DXF out --------------------------------------------------------------------------------

DXF_OLE_Out_Stream::~DXF_OLE_Out_Stream() = default;

void DXF_OLE_Out_Stream::writeChunk(const unsigned char *data, std::uint32_t count)
{
    if (!m_pFiler)
        return;
    // The cast to short holds because chunks are 32 bytes at most. hqs_binary wants a non-const
    // pointer, hence the const_cast.
    hqs_binary chunk{static_cast<short>(count),
                     reinterpret_cast<char *>(const_cast<unsigned char *>(data))};
    (void)m_pFiler->writeBChunk(310, chunk);
}

// Works in three steps: top up the buffer, send whole chunks straight from the input, keep the
// rest. With 10 bytes waiting and 100 coming in, 22 complete the first chunk, 64 go out as two
// more and 14 stay in the buffer.
void DXF_OLE_Out_Stream::putBytes(const void *data, std::uint32_t count)
{
    const auto *in = static_cast<const unsigned char *>(data);
    if (!in || count == 0)
        return;
    // Waiting bytes came earlier and must leave first, or the data would change order.
    if (m_count > 0) {
        const std::uint32_t room = 32 - m_count;
        const std::uint32_t n = room < count ? room : count;
        std::memcpy(m_buffer + m_count, in, n);
        m_count += n;
        in += n;
        count -= n;
        if (m_count == 32) {
            writeChunk(m_buffer, 32);
            m_count = 0;
        }
    }
    // Either the buffer is empty here or the input is used up, so a direct chunk cannot overtake
    // waiting bytes.
    while (count >= 32) {
        writeChunk(in, 32);
        in += 32;
        count -= 32;
    }
    if (count > 0) {
        std::memcpy(m_buffer + m_count, in, count);
        m_count += count;
    }
}

// Sends the last, shorter chunk. It has to follow the final putBytes, because up to 31 bytes may
// still wait and the destructor does not send them. A second call writes nothing.
void DXF_OLE_Out_Stream::flush()
{
    if (m_count > 0)
        writeChunk(m_buffer, m_count);
    m_count = 0;
}

std::uint64_t DXF_OLE_Out_Stream::seek(std::uint64_t, PvIO::SeekType)
{
    return 0;
}

void DXF_OLE_Out_Stream::truncate() {}

void DXF_OLE_Out_Stream::readBytes(void *, std::uint32_t) {}

void DXF_OLE_Out_Stream::writeBytes(const void *, std::uint32_t) {}

void DXF_OLE_Out_Stream::getBytes(void *, std::uint32_t) {}

void DXF_OLE_Out_Stream::getBytes(std::uint64_t, void *, std::uint32_t) {}

void DXF_OLE_Out_Stream::setBytes(const void *, std::uint32_t) {}

void DXF_OLE_Out_Stream::setBytes(std::uint64_t, const void *, std::uint32_t) {}
