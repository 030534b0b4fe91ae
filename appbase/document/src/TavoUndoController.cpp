#include "TavoUndoController.h"

#include "PvSysvarValue.h"
#include "TavoDwgUndoFiler.h"

namespace {

bool tavoIsSysvarRecord(short kind)
{
    return kind == TavoUndoController::kSysvarRecordDrawing
           || kind == TavoUndoController::kSysvarRecordProfile
           || kind == TavoUndoController::kSysvarRecordNotSaved;
}

} // namespace

TavoUndoController::~TavoUndoController() = default;

TavoDwgUndoFiler *TavoUndoController::createTavoUndoFiler(short kind)
{
    if (!(m_undoControlFlags & kUndoEnabled))
        return nullptr;
    return new TavoDwgUndoFiler(kind);
}

long long TavoUndoController::bytesHeld() const
{
    long long held = 0;
    for (const Record &record : m_undo)
        held += (long long)record.bytes.size();
    for (const Record &record : m_redo)
        held += (long long)record.bytes.size();
    return held;
}

Tavo::ErrorStatus TavoUndoController::commitAndReleaseTavoUndoFiler(TavoDwgUndoFiler *filer)
{
    if (!filer)
        return Tavo::eNullPtr;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!(m_undoControlFlags & kUndoEnabled))
        es = Tavo::eNotApplicable;
    else if (!m_recording)
        es = Tavo::eUndoOperationNotAvailable;
    else if (bytesHeld() + filer->recordLength() > m_capacity)
        es = Tavo::eOutOfPagerMemory;
    if (es == Tavo::eOk) {
        const unsigned char *data = filer->recordData();
        Record record{filer->kind(), std::vector<unsigned char>()};
        if (data)
            record.bytes.assign(data, data + filer->recordLength());
        (m_replaying ? m_redo : m_undo).push_back(std::move(record));
        if (tavoIsSysvarRecord(filer->kind()))
            setDocModifiedTypeBit(kSysvarModifiedBit);
    }
    delete filer;
    return es;
}

void TavoUndoController::releaseTavoUndoFiler(TavoDwgUndoFiler *filer)
{
    delete filer;
}

void TavoUndoController::setDocModifiedTypeBit(int bit)
{
    if (bit >= 0 && bit < 64)
        m_modifiedBits |= std::uint64_t(1) << bit;
}

short TavoUndoController::undoRecordKind(int index) const
{
    if (index < 0 || index >= int(m_undo.size()))
        return 0;
    return m_undo[size_t(index)].kind;
}

Tavo::ErrorStatus TavoUndoController::rollbackLastRecord()
{
    if (m_undo.empty() || !tavoIsSysvarRecord(m_undo.back().kind))
        return Tavo::eNotApplicable;
    Record record = std::move(m_undo.back());
    m_undo.pop_back();
    TavoDwgUndoFiler filer(record.kind);
    Tavo::ErrorStatus es = filer.loadRecord(record.bytes.data(), int(record.bytes.size()));
    if (es != Tavo::eOk)
        return es;
    // The write that puts the old value back records the value it replaces: that record is
    // the redo step.
    m_replaying = true;
    es = rollbackSysvar(this, &filer);
    m_replaying = false;
    return es;
}

Tavo::ErrorStatus TavoUndoController::beginCommand(const wchar_t *, const wchar_t *localName,
                                                   bool endOpenFirst, int flags)
{
    if (m_commandDepth > 0 && endOpenFirst)
        (void)endCommand(true);
    if (m_commandDepth++ == 0) {
        m_commandFlags = flags;
        m_commandLocalName = localName ? localName : L"";
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoController::endCommand(bool force)
{
    if (m_commandDepth > 0)
        m_commandDepth = force ? 0 : m_commandDepth - 1;
    return Tavo::eOk;
}
