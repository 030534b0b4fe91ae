/*
 * Fills an undo filer's memory buffer from a record's payload, copies it out again, and reads and
 * writes binary chunks and doubles in it. loadRecord and flushIn replace the contents and rewind,
 * so the typed reads that follow start at the payload's first byte; flushOut hands the contents on
 * to an undo buffer. Chunks and doubles carry no type tag here, so they must be read in the order
 * they were written.
 */
#include "TavoDwgUndoFiler.h"

#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <vector>

KTRX_DEFINE_CLASS(TavoDwgUndoFiler, KtDbDwgFiler, L"TavoDwgUndoFiler", L"AcDbDwgFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)

Tavo::ErrorStatus TavoDwgUndoFiler::loadRecord(const unsigned char *bytes, int count)
{
    // A count of 0 is accepted even with null bytes, unlike in flushIn, which refuses a size below
    // 1.
    if (count < 0 || (count > 0 && !bytes))
        return Tavo::eInvalidInput;
    buffer().rewind();
    resetFilerStatus();
    if (count > 0) {
        const Tavo::ErrorStatus es = buffer().write(bytes, unsigned(count));
        if (es != Tavo::eOk)
            return es;
    }
    rewind();
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoDwgUndoFiler::writeBChunk(const hqs_binary &chunk)
{
    // A null buffer or a length of 0 or less is stored as the length 0 alone. A chunk of 3 bytes
    // takes 5: two for the length, three for the data.
    const short length = (chunk.buf && chunk.clen > 0) ? chunk.clen : short(0);
    Tavo::ErrorStatus es = putRaw(&length, 2);
    if (es != Tavo::eOk || length == 0)
        return es;
    return putRaw(chunk.buf, unsigned(length));
}

Tavo::ErrorStatus TavoDwgUndoFiler::readBChunk(hqs_binary *chunk)
{
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    if (!chunk)
        return m_filerStatus = Tavo::eInvalidInput;
    short length = 0;
    Tavo::ErrorStatus es = getRaw(&length, 2);
    if (es != Tavo::eOk)
        return es;
    chunk->clen = length > 0 ? length : short(0);
    chunk->buf = nullptr;
    if (length <= 0)
        return Tavo::eOk;
    void *bytes = nullptr;
    es = ktutNewBuffer(bytes, std::size_t(length));
    if (es != Tavo::eOk)
        return m_filerStatus = es;
    es = getRaw(bytes, unsigned(length));
    if (es != Tavo::eOk) {
        // The caller owns chunk->buf only on success, so a chunk cut short is freed here and left
        // empty.
        ktutDelBuffer(bytes);
        chunk->clen = 0;
        return es;
    }
    chunk->buf = static_cast<char *>(bytes);
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoDwgUndoFiler::readDouble(double *value)
{
    if (!value)
        return m_filerStatus = Tavo::eInvalidInput;
    return getRaw(value, sizeof(double));
}

Tavo::ErrorStatus TavoDwgUndoFiler::writeDouble(double value)
{
    return putRaw(&value, sizeof(double));
}

Tavo::ErrorStatus TavoDwgUndoFiler::flushIn(KtDbMemoryBlockBuffer *source, int start, int size)
{
    if (!source || start < 0 || size < 1)
        return Tavo::eInvalidInput;
    if (!source->setPosition(start))
        return Tavo::eFilerError;
    buffer().rewind();
    resetFilerStatus();
    // The bytes go straight from the source's block into the filer's; only what is there is
    // taken, so a size read from a damaged record costs no allocation beyond the source.
    const int available = source->length() - start;
    if (available < size) {
        (void)source->setPosition(source->length());
        return Tavo::eEndOfFile;
    }
    const Tavo::ErrorStatus es = buffer().write(source->data() + start, unsigned(size));
    if (es != Tavo::eOk) {
        buffer().rewind();
        return es;
    }
    (void)source->setPosition(start + size);
    rewind();
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoDwgUndoFiler::flushOut(KtDbMemoryBlockBuffer *target) const
{
    if (!target || buffer().length() < 1)
        return Tavo::eInvalidInput;
    return target->write(buffer().data(), unsigned(buffer().length()));
}
