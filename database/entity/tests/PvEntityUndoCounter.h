#pragma once

// Database services that record undo into a controller keeping each committed object record:
// the stub it was made for and its first sub-operation code.

#include "KtDbDwgUndoFiler.h"
#include "KtDbMemoryBlockBuffer.h"
#include "PvDbNoUndoController.h"
#include "PvEntityTestSupport.h"

#include <cstring>
#include <utility>
#include <vector>

/// An undo controller that keeps the records committed to it and replays nothing.
class PvEntityUndoCounter : public PvDbNoUndoController
{
public:
    KtDbMemoryBlockBuffer *beginDbUndoCommit(const KtDbDwgUndoFiler *filer) override
    {
        m_pCommitting = filer ? filer->stub() : nullptr;
        return &m_buffer;
    }

    void endDbUndoCommit() override
    {
        unsigned short code = 0;
        if (m_buffer.length() >= 2)
            std::memcpy(&code, m_buffer.data(), sizeof code);
        records.emplace_back(m_pCommitting, code);
        m_buffer.rewind();
    }

    KtDbDwgUndoFiler *createDbUndoFiler(KtDbStub *stub, unsigned short opCode) override
    {
        return new KtDbDwgUndoFiler(stub, opCode);
    }

    /// The records committed for stub with the sub-operation code.
    int count(const KtDbStub *stub, unsigned short code) const
    {
        int found = 0;
        for (const auto &record : records)
            found += record.first == stub && record.second == code ? 1 : 0;
        return found;
    }

    KtDbMemoryBlockBuffer *currentUndoBuffer() override { return &m_buffer; }

    /// Each committed record: its stub and its first sub-operation code.
    std::vector<std::pair<const KtDbStub *, unsigned short>> records;

private:
    KtDbMemoryBlockBuffer m_buffer;
    const KtDbStub *m_pCommitting = nullptr;
};

/// The test services with undo recorded into a PvEntityUndoCounter.
struct PvEntityUndoServices : PvEntityTestServices
{
    KtDbUndoController *undoController(KtDbDatabase *) override { return &counter; }

    bool isUndoRecordingDisabled(KtDbDatabase *) override { return false; }

    bool isQuiet(KtDbDatabase *) override { return false; }

    PvEntityUndoCounter counter;
};
