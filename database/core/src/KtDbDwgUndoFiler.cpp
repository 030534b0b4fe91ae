// The recorder of one object's undo data.
#include "KtDbDwgUndoFiler.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"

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

// The raw codes and offsets bypass the filer status: the chain must stay walkable even after a
// typed write failed.
Tavo::ErrorStatus KtDbDwgUndoFiler::writeSubOpCode(unsigned short code)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(code & 0xFF),
                                    static_cast<unsigned char>(code >> 8)};
    return m_buffer.write(bytes, sizeof bytes);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::readSubOpCode(unsigned short *code)
{
    unsigned char bytes[2];
    const Tavo::ErrorStatus es = m_buffer.read(bytes, sizeof bytes);
    if (es != Tavo::eOk)
        return es;
    if (code)
        *code = static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgUndoFiler::writeOffset(int offset)
{
    const auto value = static_cast<unsigned int>(offset);
    const unsigned char bytes[4] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>((value >> 8) & 0xFF),
                                    static_cast<unsigned char>((value >> 16) & 0xFF),
                                    static_cast<unsigned char>(value >> 24)};
    return m_buffer.write(bytes, sizeof bytes);
}

Tavo::ErrorStatus KtDbDwgUndoFiler::readOffset(int *offset)
{
    unsigned char bytes[4];
    const Tavo::ErrorStatus es = m_buffer.read(bytes, sizeof bytes);
    if (es != Tavo::eOk)
        return es;
    if (offset)
        *offset = static_cast<int>(static_cast<unsigned int>(bytes[0])
                                   | (static_cast<unsigned int>(bytes[1]) << 8)
                                   | (static_cast<unsigned int>(bytes[2]) << 16)
                                   | (static_cast<unsigned int>(bytes[3]) << 24));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgUndoFiler::flushOut()
{
    KtDbDatabase *db = database();
    if (!db)
        return m_filerStatus = Tavo::eNoDatabase;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    KtDbUndoController *controller = imp ? imp->undoController() : nullptr;
    if (!controller || !controller->isUndoEnabled())
        return Tavo::eOk;
    KtDbMemoryBlockBuffer *buffer = controller->beginDbUndoCommit(this);
    const Tavo::ErrorStatus es = buffer ? flushOut(buffer) : m_filerStatus;
    controller->endDbUndoCommit();
    m_buffer.rewind();
    (void)es;
    return m_filerStatus;
}

Tavo::ErrorStatus KtDbDwgUndoFiler::flushOut(KtDbMemoryBlockBuffer *buffer)
{
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    if (m_curSubRecordStart < m_buffer.position()) {
        const Tavo::ErrorStatus es = writeOffset(m_curSubRecordStart);
        if (es != Tavo::eOk)
            return m_filerStatus = es;
    }
    m_buffer.setPosition(0);
    const int length = m_buffer.length();
    if (length <= 0)
        return m_filerStatus = Tavo::eOk;
    if (!buffer)
        return m_filerStatus = Tavo::eInvalidInput;
    return m_filerStatus = buffer->write(m_buffer.data(), static_cast<unsigned int>(length));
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
