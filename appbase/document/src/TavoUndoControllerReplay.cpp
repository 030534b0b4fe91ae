// The replay side of the document's undo controller: undoing and redoing whole command records
// between the two stacks and files, rolling back inside the open record, and the buffer-only
// undo of a controller without a document.
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoInternalServices.h"
#include "TavoResourceManager.h"
#include "TavoUndoController.h"

#include <cstdint>
#include <cwchar>
#include <utility>
#include <vector>

#include "IPvFile.h"

namespace {

constexpr unsigned kTextUndoneAll = 5279;
constexpr unsigned kTextInputUndoEnd = 5280;
constexpr unsigned kTextFoundMark = 5281;

// The byte a command buffer's records start at: only the type of its begin record lies before.
constexpr int kFirstRecordOffset = 2;

void printText(unsigned id)
{
    const KtString text = pvGetMorvaResourceString(id);
    (void)ktutPrintf(L"%ls", text.kwszPtr());
}

// Forgets a buffer's bytes; a buffer never used keeps telling so.
void emptyBuffer(KtDbMemoryBlockBuffer &buffer)
{
    buffer.rewind();
    buffer.clearStatus();
}

void traceReplay(const wchar_t *format, int count, Tavo::ErrorStatus es)
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    ITavoCrashRecorder *recorder = internal ? internal->crashReporter() : nullptr;
    if (!recorder)
        return;
    wchar_t line[96];
    (void)std::swprintf(line, sizeof line / sizeof line[0], format, count, int(es));
    recorder->recordEvent(line, es, nullptr, 0);
}

std::int32_t readInt32(const unsigned char *bytes)
{
    return std::int32_t(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8
                        | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

// Appends the records of from to to. Their start fields hold positions in from, so each record
// is framed anew at its place in to; begin records are left out, to has its own. eFilerError
// for a frame that does not hold together, eEndOfFile when a record could not be copied.
Tavo::ErrorStatus appendRecords(const KtDbMemoryBlockBuffer &from, KtDbMemoryBlockBuffer &to)
{
    const unsigned char *data = from.data();
    std::vector<std::pair<int, int>> frames; // start of the type, end of the payload
    int end = from.length();
    // A buffer cut back inside a command keeps only its begin record's type before the first
    // record, so the walk may end at that type.
    while (end > 0 && end != kFirstRecordOffset) {
        if (end < 6)
            return Tavo::eFilerError;
        const int start = readInt32(data + end - 4);
        if (start < 0 || start > end - 6)
            return Tavo::eFilerError;
        frames.emplace_back(start, end - 4);
        end = start;
    }
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        const auto type = (unsigned short)(data[it->first] | data[it->first + 1] << 8);
        if (type == TavoUndo::kCommandBegin)
            continue;
        const int size = it->second - (it->first + 2);
        if (TavoUndoRecords::appendRecord(to, type, data + it->first + 2, size) != Tavo::eOk)
            return Tavo::eEndOfFile;
    }
    return Tavo::eOk;
}

// The state a replay run takes over, given back on every way out.
class ReplayScope
{
public:
    ReplayScope(KtDbMemoryBlockBuffer *&current, bool &rollingBack, KtDbMemoryBlockBuffer *scratch)
        : m_current(current),
          m_rollingBack(rollingBack),
          m_savedBuffer(current),
          m_savedRollingBack(rollingBack)
    {
        current = scratch;
        rollingBack = true;
    }

    ~ReplayScope()
    {
        m_current = m_savedBuffer;
        m_rollingBack = m_savedRollingBack;
    }

    ReplayScope(const ReplayScope &) = delete;
    ReplayScope &operator=(const ReplayScope &) = delete;

private:
    KtDbMemoryBlockBuffer *&m_current;
    bool &m_rollingBack;
    KtDbMemoryBlockBuffer *m_savedBuffer;
    bool m_savedRollingBack;
};

} // namespace

Tavo::ErrorStatus TavoUndoController::undo(int count, bool print)
{
    if (!isUndoEnabled())
        return Tavo::eUndoOperationNotAvailable;
    (void)ensureUndoFile();
    (void)ensureRedoFile();
    const Tavo::ErrorStatus es =
            _undo(count, m_undoStack, m_redoStack, m_pUndoFile, m_pRedoFile, true, true, print);
    moveSnapshotId();
    traceReplay(L"undo count: %d, undo return: %d", count, es);
    return es;
}

Tavo::ErrorStatus TavoUndoController::redo(int count, bool print)
{
    if (!isUndoEnabled())
        return Tavo::eUndoOperationNotAvailable;
    (void)ensureUndoFile();
    (void)ensureRedoFile();
    const Tavo::ErrorStatus es =
            _undo(count, m_redoStack, m_undoStack, m_pRedoFile, m_pUndoFile, false, false, print);
    moveSnapshotId();
    traceReplay(L"redo count: %d, redo return: %d", count, es);
    return es;
}

Tavo::ErrorStatus TavoUndoController::undoBack()
{
    if (!isUndoEnabled())
        return Tavo::eUndoOperationNotAvailable;
    if (m_pCurrentRecord && !(m_pCurrentRecord->flags & TavoUndo::kUndoCmdUndoKind))
        return undoInCommand(-1, true);
    (void)ensureUndoFile();
    (void)ensureRedoFile();
    const Tavo::ErrorStatus es = _undo(m_undoStack.count, m_undoStack, m_redoStack, m_pUndoFile,
                                       m_pRedoFile, true, true, true);
    moveSnapshotId();
    return es;
}

Tavo::ErrorStatus TavoUndoController::undoInCommand(int offset, bool useKnot)
{
    if (!isUndoEnabled())
        return Tavo::eUndoOperationNotAvailable;
    if (!m_pCurrentRecord || m_commandBuffer.length() == kFirstRecordOffset)
        return Tavo::eOk;
    const bool wasRecording = isUndoRecording();
    // The handlers must not record what they put back into the buffer being cut.
    stopUndoRecording();
    int target = offset < 0 ? kFirstRecordOffset : offset;
    if (offset < 0 && useKnot && !m_pCurrentRecord->marks.empty()) {
        target = m_pCurrentRecord->marks.back();
        m_pCurrentRecord->marks.pop_back();
    }
    if (target < kFirstRecordOffset)
        target = kFirstRecordOffset;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (target < m_commandBuffer.length())
        es = _rollback(&m_commandBuffer, true, target);
    if (es == Tavo::eOk) {
        (void)m_commandBuffer.truncate(target);
        if (!m_commandBuffer.setPosition(target))
            es = Tavo::eFilerError;
    }
    // Recording comes back on every way out: while it is off, undo counts as disabled, and the
    // document would record nothing again.
    if (wasRecording)
        enableUndoRecording();
    return es;
}

Tavo::ErrorStatus TavoUndoController::rollbackToOffset(int offset)
{
    return undoInCommand(offset, false);
}

Tavo::ErrorStatus TavoUndoController::undoDatabase()
{
    return _rollbackDatabase(true);
}

Tavo::ErrorStatus TavoUndoController::redoDatabase()
{
    return _rollbackDatabase(false);
}

Tavo::ErrorStatus TavoUndoController::_rollbackDatabase(bool undoDirection)
{
    if (!isNonDocumenController())
        return Tavo::eNotApplicable;
    if (m_commandBuffer.length() == 0)
        return Tavo::eOk;
    KtDbMemoryBlockBuffer inverse;
    {
        ReplayScope scope(m_pCurrentBuffer, m_rollingBack, &inverse);
        const Tavo::ErrorStatus es = _rollback(&m_commandBuffer, undoDirection, 0);
        if (es != Tavo::eOk)
            return es;
    }
    emptyBuffer(m_commandBuffer);
    if (inverse.length() == 0)
        return Tavo::eOk;
    const Tavo::ErrorStatus es = m_commandBuffer.write(inverse.data(), unsigned(inverse.length()));
    if (es == Tavo::eOutOfMemory)
        return Tavo::eOutOfMemory;
    return es == Tavo::eOk ? Tavo::eOk : Tavo::eEndOfFile;
}

Tavo::ErrorStatus TavoUndoController::_rollback(KtDbMemoryBlockBuffer *buffer, bool undoDirection,
                                                int stopOffset)
{
    return m_records.rollback(buffer, undoDirection, stopOffset, *this);
}

void TavoUndoController::_handleProcFlags()
{
    if ((m_regenFlags & 0x0F) && m_pDocument) {
        if (TavoGraphics *graphics = myGraphics())
            graphics->invalidate(4, (m_regenFlags & 2) != 0, true);
    }
    m_regenFlags = std::uint8_t(m_regenFlags & ~0x0F);
}

Tavo::ErrorStatus TavoUndoController::_undo(int count, TavoUndo::CommandStack &source,
                                            TavoUndo::CommandStack &target, IPvFile *sourceFile,
                                            IPvFile *targetFile, bool undoDirection, bool marksStop,
                                            bool print)
{
    const TavoAppResourceScope resources;
    KtDbMemoryBlockBuffer readBuffer;
    KtDbMemoryBlockBuffer writeBuffer;
    Tavo::ErrorStatus es = Tavo::eOk;
    {
        const ReplayScope scope(m_pCurrentBuffer, m_rollingBack, &writeBuffer);
        if (m_currentSnapshotId == -1)
            m_currentSnapshotId = takeDrawingSnapshot();

        while (count != 0) {
            TavoUndo::Command *record = source.top;
            if (!record) {
                if (print)
                    printText(kTextUndoneAll);
                break;
            }
            if ((record->flags
                 & (TavoUndo::kUndoCmdGroupBegin | TavoUndo::kUndoCmdContainer
                    | TavoUndo::kUndoCmdGroupRecord))
                == TavoUndo::kUndoCmdGroupBegin) {
                // A group that was begun and never ended: only UNDO End makes it one step.
                if (print)
                    printText(kTextInputUndoEnd);
                break;
            }
            bool consumed = false;
            es = replayRecord(target, record, readBuffer, writeBuffer, sourceFile, targetFile,
                              undoDirection, print, consumed);
            if (!consumed)
                break;

            if (record->flags & TavoUndo::kUndoCmdMark) {
                if (undoDirection) {
                    --m_markCount;
                    if (marksStop) {
                        delete source.pop();
                        if (print)
                            printText(kTextFoundMark);
                        break;
                    }
                } else {
                    ++m_markCount;
                }
            }
            --count;
            delete source.pop();
            if (es != Tavo::eOk)
                break;
        }
        _handleProcFlags();
    }
    return es;
}

Tavo::ErrorStatus TavoUndoController::replayRecord(TavoUndo::CommandStack &target,
                                                   TavoUndo::Command *record,
                                                   KtDbMemoryBlockBuffer &readBuffer,
                                                   KtDbMemoryBlockBuffer &writeBuffer,
                                                   IPvFile *sourceFile, IPvFile *targetFile,
                                                   bool undoDirection, bool print, bool &consumed)
{
    const bool grouped =
            record->flags & (TavoUndo::kUndoCmdZoomPan | TavoUndo::kUndoCmdGroupRecord);
    if (!record->isContainer() || !grouped) {
        const Tavo::ErrorStatus es = _undo(target, record, readBuffer, writeBuffer, sourceFile,
                                           targetFile, undoDirection, print);
        // A record whose inverse could not be written was replayed all the same.
        consumed = es == Tavo::eOk || es == Tavo::eSecErrorWritingFile;
        return es;
    }

    // The children are replayed newest first, each leaving its inverse on the target stack;
    // those inverses then become one container again.
    TavoUndo::Command *newest = record->firstChild;
    while (newest && newest->next)
        newest = newest->next;
    int pushed = 0;
    Tavo::ErrorStatus es = Tavo::eOk;
    bool targetCleared = false;
    while (newest) {
        TavoUndo::Command *older = newest->previous;
        es = _undo(target, newest, readBuffer, writeBuffer, sourceFile, targetFile, undoDirection,
                   print);
        if (es == Tavo::eSecErrorWritingFile)
            targetCleared = true;
        else if (es != Tavo::eOk)
            break;
        else
            ++pushed;
        // The child is done with: cut it off its older siblings before it goes.
        if (older)
            older->next = nullptr;
        else
            record->firstChild = nullptr;
        newest->previous = nullptr;
        delete newest;
        newest = older;
        if (targetCleared)
            break;
    }
    // What is left of the container (after a failure) spans its remaining children.
    if (record->firstChild) {
        record->fileOffset = record->firstChild->fileOffset;
        std::int32_t length = 0;
        for (TavoUndo::Command *child = record->firstChild; child; child = child->next)
            length += child->length > 0 ? child->length : 0;
        record->length = length;
    }
    consumed = record->firstChild == nullptr;

    if (!targetCleared && pushed > 1) {
        auto *container =
                new TavoUndo::Command(record->globalName, record->localName, record->flags, 0);
        TavoUndo::Command *oldest = target.top;
        for (int i = 1; i < pushed; ++i)
            oldest = oldest->previous;
        wrapRun(target, oldest, target.top, container);
    }
    return es;
}

Tavo::ErrorStatus TavoUndoController::_undo(TavoUndo::CommandStack &target,
                                            TavoUndo::Command *record,
                                            KtDbMemoryBlockBuffer &readBuffer,
                                            KtDbMemoryBlockBuffer &writeBuffer, IPvFile *sourceFile,
                                            IPvFile *targetFile, bool undoDirection, bool print)
{
    if (print)
        (void)ktutPrintf(L"%ls ", record->globalName ? record->globalName : L"");

    // The record now describes the view before the replay; the view it was made in becomes the
    // present one.
    TavoUndo::Command *first = record->innermostFirst();
    const std::int32_t recordSnapshot = first->snapshotId;
    record->snapshotId = m_currentSnapshotId;
    m_currentSnapshotId = recordSnapshot;

    Tavo::ErrorStatus es =
            TavoUndoRecords::appendRecord(writeBuffer, TavoUndo::kCommandBegin, nullptr, 0);
    if (es != Tavo::eOk)
        return es;

    auto *inverse = new TavoUndo::Command(record->globalName, record->localName, record->flags, -1);
    inverse->fileOffset = targetFile ? std::int32_t(targetFile->tell()) : -1;
    first = record->innermostFirst();
    inverse->snapshotId = first->snapshotId;
    first->snapshotId = -1;

    // Whatever the running UNDO or REDO command recorded itself.
    if (m_commandBuffer.length() > 0) {
        if (undoDirection)
            es = _rollback(&m_commandBuffer, true, kFirstRecordOffset);
        else
            es = appendRecords(m_commandBuffer, writeBuffer);
        emptyBuffer(m_commandBuffer);
        if (es != Tavo::eOk) {
            delete inverse;
            emptyBuffer(writeBuffer);
            return es;
        }
    }

    if (record->length < 1) {
        if (writeBuffer.length() == 0) {
            inverse->length = 0;
            target.push(inverse);
            return Tavo::eOk;
        }
    } else {
        es = readRecord(record, readBuffer, sourceFile);
        if (es == Tavo::eOk)
            es = _rollback(&readBuffer, undoDirection, kFirstRecordOffset);
        // The next record written to the source file takes this one's place.
        if (sourceFile)
            (void)sourceFile->seek(record->fileOffset, 1, 0);
        if (es != Tavo::eOk) {
            delete inverse;
            emptyBuffer(readBuffer);
            emptyBuffer(writeBuffer);
            return es;
        }
    }

    inverse->length = writeBuffer.length();
    bool written = true;
    if (writeBuffer.length() > 0) {
        written = targetFile
                  && targetFile->write(writeBuffer.data(), std::uint32_t(writeBuffer.length()))
                             == std::uint32_t(writeBuffer.length());
    }
    emptyBuffer(readBuffer);
    emptyBuffer(writeBuffer);
    if (!written) {
        // An inverse whose bytes are not all in the file cannot be replayed, and every record
        // under it on the target stack needs it replayed first: they all go.
        delete inverse;
        if (&target == &m_redoStack)
            clearRedoStack();
        else
            clearUndoStack();
        return Tavo::eSecErrorWritingFile;
    }
    target.push(inverse);
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoController::readRecord(const TavoUndo::Command *record,
                                                 KtDbMemoryBlockBuffer &readBuffer,
                                                 IPvFile *sourceFile)
{
    if (!sourceFile)
        return Tavo::eInvalidInput;
    if (record->fileOffset < 0 || sourceFile->seek(record->fileOffset, 1, 0) != record->fileOffset)
        return Tavo::eFilerError;
    if (!sourceFile->isOpened())
        return Tavo::eInvalidInput;
    // Only bytes this controller wrote are taken: a record reaching past the file's end is
    // damaged and replays nothing.
    if (record->fileOffset + std::int64_t(record->length) > sourceFile->size())
        return Tavo::eSecErrorReadingFile;
    emptyBuffer(readBuffer);
    if (readBuffer.reserve(record->length) != Tavo::eOk)
        return Tavo::eOutOfMemory;
    unsigned char chunk[8192];
    std::int32_t left = record->length;
    while (left > 0) {
        const std::uint32_t want =
                std::uint32_t(left < std::int32_t(sizeof chunk) ? left : sizeof chunk);
        const std::uint32_t got = sourceFile->read(chunk, want);
        if (got > 0 && readBuffer.write(chunk, got) != Tavo::eOk)
            return Tavo::eOutOfMemory;
        if (got != want)
            return Tavo::eSecErrorReadingFile;
        left -= std::int32_t(got);
    }
    return Tavo::eOk;
}
