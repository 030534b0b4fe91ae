// The recorder of one object's undo data.
#include "KtDbDwgUndoFiler.h"

#include "KtDbImpObject.h"
#include "KtDbStub.h"
#include "KtDbUndoController.h"
#include "KtRxClass.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

KTRX_DEFINE_CLASS(KtDbDwgUndoFiler, KtDbDwgCopyFiler, L"AcDbDwgUndoFiler", L"AcDbDwgCopyFiler", 0,
                  0, 0, nullptr, nullptr, nullptr)

KtDbDwgUndoFiler::KtDbDwgUndoFiler(KtDbStub *stub, unsigned short opCode)
    : m_pStub(stub), m_opCode(opCode)
{}

KtDbDwgUndoFiler::~KtDbDwgUndoFiler() = default;

int KtDbDwgUndoFiler::filerType() const
{
    return KtDb::kUndoFiler;
}

KtDbDatabase *KtDbDwgUndoFiler::database() const
{
    return m_pStub ? m_pStub->database() : nullptr;
}

Tavo::ErrorStatus KtDbDwgUndoFiler::writeSubOpCode(unsigned short code)
{
    return writeRawCode(code);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::readSubOpCode(unsigned short *code)
{
    return readRawCode(code);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::writeOffset(int offset)
{
    return writeRawOffset(offset);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::readOffset(int *offset)
{
    return readRawOffset(offset);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::flushOut()
{
    KtDbDatabase *db = database();
    if (!db)
        return m_filerStatus = Tavo::eNoDatabase;
    // The controller is the database's, as the object model reaches it.
    KtDbObjectDatabaseServices *services = KtDbImpObject::databaseServices();
    KtDbUndoController *controller = services ? services->undoController(db) : nullptr;
    if (!controller || !controller->isUndoEnabled())
        return Tavo::eOk;
    if (KtDbMemoryBlockBuffer *buffer = controller->beginDbUndoCommit(this))
        (void)flushOut(buffer);
    controller->endDbUndoCommit();
    // The block stays reserved for the next changes of this open.
    m_buffer.rewind();
    m_buffer.clearStatus();
    return m_filerStatus;
}

Tavo::ErrorStatus KtDbDwgUndoFiler::flushOut(KtDbMemoryBlockBuffer *buffer)
{
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    // The current sub-record is closed by its trailer (-1 when none was started).
    if (m_curSubRecordStart < m_buffer.position()) {
        const Tavo::ErrorStatus es = writeOffset(m_curSubRecordStart);
        if (es != Tavo::eOk)
            return m_filerStatus = es;
    }
    return m_filerStatus = appendTo(buffer);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::flushIn(KtDbMemoryBlockBuffer *buffer, int offset, int size)
{
    return fillFrom(buffer, offset, size);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::writeBChunk(const hqs_binary &chunk)
{
    const bool empty = !chunk.buf || chunk.clen <= 0;
    const auto length = static_cast<unsigned short>(empty ? 0 : chunk.clen);
    const unsigned char bytes[2] = {static_cast<unsigned char>(length & 0xFF),
                                    static_cast<unsigned char>(length >> 8)};
    const Tavo::ErrorStatus es = putRaw(bytes, sizeof bytes);
    if (es != Tavo::eOk || empty)
        return es;
    return putRaw(chunk.buf, length);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::readBChunk(hqs_binary *chunk)
{
    if (!chunk)
        return Tavo::eInvalidInput;
    short length = 0;
    Tavo::ErrorStatus es = readInt16(&length);
    if (es != Tavo::eOk)
        return es;
    chunk->clen = length;
    chunk->buf = nullptr;
    if (length <= 0)
        return Tavo::eOk;
    void *copy = nullptr;
    es = ktutNewBuffer(copy, static_cast<std::size_t>(length));
    if (es != Tavo::eOk)
        return m_filerStatus = es;
    if (m_buffer.read(copy, static_cast<unsigned int>(length)) != Tavo::eOk) {
        ktutDelBuffer(copy);
        return m_filerStatus = Tavo::eEndOfFile;
    }
    chunk->buf = static_cast<char *>(copy);
    return Tavo::eOk;
}

void KtDbDwgUndoFiler::popTransactionOffset()
{
    if (!m_transactionOffsets.empty())
        m_transactionOffsets.pop_back();
}

int KtDbDwgUndoFiler::getTopTransactionOffset() const
{
    return m_transactionOffsets.empty() ? 0 : m_transactionOffsets.back();
}
