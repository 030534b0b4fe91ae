// An active document for the tests: its own data and undo controller, installed for the
// fixture's lifetime.
#pragma once

#include "KtDbMemoryBlockBuffer.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoDwgUndoFiler.h"
#include "TavoUndoController.h"
#include "TavoUndoRecords.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

/// The undo controller of a bare database (none here), which also keeps the document-modified
/// bits it is given, as it has no document whose DBMOD they would reach.
class PvTestUndoController : public TavoUndoController
{
public:
    PvTestUndoController() : TavoUndoController(nullptr, nullptr) {}

    void setDocModifiedTypeBit(short bits) override
    {
        modifiedBits |= static_cast<std::uint16_t>(bits);
        TavoUndoController::setDocModifiedTypeBit(bits);
    }

    std::uint16_t modifiedBits = 0;
};

/// The start field of the record that ends at end of buffer, or -1 when none fits there.
inline int pvTestUndoRecordStart(const KtDbMemoryBlockBuffer &buffer, int end)
{
    if (end < 6 || end > buffer.length())
        return -1;
    std::uint32_t start = 0;
    std::memcpy(&start, buffer.data() + end - 4, 4);
    return static_cast<int>(start) >= 0 && static_cast<int>(start) <= end - 6
                   ? static_cast<int>(start)
                   : -1;
}

/// The types of the records in the controller's current buffer, oldest first.
inline std::vector<unsigned short> pvTestUndoRecordTypes(TavoUndoController &undo)
{
    std::vector<unsigned short> types;
    const KtDbMemoryBlockBuffer *buffer = undo.currentBuffer();
    for (int end = buffer ? buffer->length() : 0; end > 0;) {
        const int start = pvTestUndoRecordStart(*buffer, end);
        if (start < 0)
            break;
        types.push_back(static_cast<unsigned short>(buffer->data()[start]
                                                    | (buffer->data()[start + 1] << 8)));
        end = start;
    }
    std::reverse(types.begin(), types.end());
    return types;
}

/// Replays the newest record of the controller's current buffer as undo does: the record is
/// taken off the buffer and replayed, and what the replay records in its place (the redo step)
/// is appended to the buffer. eEndOfFile when the buffer holds no record.
inline Tavo::ErrorStatus pvTestUndoNewestRecord(TavoUndoController &undo)
{
    KtDbMemoryBlockBuffer *buffer = undo.currentBuffer();
    const int end = buffer ? buffer->length() : 0;
    const int start = buffer ? pvTestUndoRecordStart(*buffer, end) : -1;
    if (start < 0)
        return Tavo::eEndOfFile;
    // The record alone, its start field pointing at its new place.
    KtDbMemoryBlockBuffer record;
    (void)record.write(buffer->data() + start, static_cast<unsigned int>(end - start - 4));
    const std::uint32_t zero = 0;
    (void)record.write(&zero, 4);
    (void)buffer->truncate(start);
    return undo.records().rollback(&record, true, 0, undo);
}

/// Takes the newest record off the controller's current buffer as a filer ready for reading;
/// null when the buffer holds no record or it does not load.
inline std::unique_ptr<TavoDwgUndoFiler> pvTestTakeNewestUndoRecord(TavoUndoController &undo)
{
    KtDbMemoryBlockBuffer *buffer = undo.currentBuffer();
    const int end = buffer ? buffer->length() : 0;
    const int start = buffer ? pvTestUndoRecordStart(*buffer, end) : -1;
    if (start < 0)
        return nullptr;
    const unsigned short type =
            static_cast<unsigned short>(buffer->data()[start] | (buffer->data()[start + 1] << 8));
    auto filer = std::make_unique<TavoDwgUndoFiler>(&undo, type);
    if (filer->loadRecord(buffer->data() + start + 2, end - start - 6) != Tavo::eOk)
        return nullptr;
    (void)buffer->truncate(start);
    return filer;
}

/// Becomes the active document when made and gives back the former one when destroyed.
class PvTestActiveDocument : public TavoActiveDocument
{
public:
    PvTestActiveDocument() : m_former(tavoSetActiveDocument(this)) {}

    ~PvTestActiveDocument() override { (void)tavoSetActiveDocument(m_former); }

    PvTestActiveDocument(const PvTestActiveDocument &) = delete;
    PvTestActiveDocument &operator=(const PvTestActiveDocument &) = delete;

    TavoDocData *docData() override { return &data; }

    TavoUndoController *undoController() override { return withController ? &undo : nullptr; }

    KtDbHeaderVar *headerVar() override { return header; }

    TavoViewport *activeViewport() override { return viewport; }

    TavoGraphics *graphics() override { return activeGraphics; }

    TavoAcquireInput *acquireInput() override { return requester; }

    TavoDocData data;
    PvTestUndoController undo;
    bool withController = true;
    KtDbHeaderVar *header = nullptr;
    TavoViewport *viewport = nullptr;
    TavoGraphics *activeGraphics = nullptr;
    /// The document's requester, which the prompts of the active document reach; none when null.
    TavoAcquireInput *requester = nullptr;

private:
    TavoActiveDocument *m_former;
};
