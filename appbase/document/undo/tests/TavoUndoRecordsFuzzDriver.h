#pragma once

// Undo buffers of arbitrary bytes walked backwards. The eight bytes "@STRUCT@" and "@STRING@" in
// the input stand for the addresses of a structure and a string variable recorded beforehand, so
// that the restoring paths are reached with addresses the records accept.

#include "KtDbMemoryBlockBuffer.h"
#include "TavoDwgUndoFiler.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoUndoRecords.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace tavoUndoFuzz {

// Reads the filer data of every record in a few ways; keeps what it was handed nowhere.
class Target : public TavoUndoRecords::Target
{
public:
    explicit Target(bool enabled) : m_enabled(enabled) {}

    bool isUndoEnabled() const override { return m_enabled; }

    KtDbMemoryBlockBuffer *currentBuffer() override { return &current; }

    void requestRegen(int) override {}

    Tavo::ErrorStatus rollbackDatabaseRecord(unsigned short, KtDbMemoryBlockBuffer *buffer,
                                             int size, bool) override
    {
        return (size < 0 || buffer->position() + size > buffer->length()) ? Tavo::eFilerError
                                                                          : Tavo::eOk;
    }

    Tavo::ErrorStatus replayFilerRecord(TavoDwgUndoFiler &filer, bool) override
    {
        int number = 0;
        (void)filer.readInt32(&number);
        wchar_t *text = nullptr;
        // The memory filer makes texts with new[].
        if (filer.readString(&text) == Tavo::eOk)
            delete[] text;
        hqs_binary chunk{};
        if (filer.readBChunk(&chunk) == Tavo::eOk && chunk.buf) {
            void *block = chunk.buf;
            ktutDelBuffer(block);
        }
        return filer.filerStatus();
    }

    KtDbMemoryBlockBuffer current;

private:
    bool m_enabled;
};

inline void substitute(std::vector<unsigned char> &bytes, const char *marker, const void *address)
{
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t i = 0; i + 8 <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, marker, 8) != 0)
            continue;
        for (int k = 0; k < 8; ++k)
            bytes[i + std::size_t(k)] = (unsigned char)(value >> (8 * k));
    }
}

inline bool allowed(Tavo::ErrorStatus es)
{
    return es == Tavo::eOk || es == Tavo::eFilerError || es == Tavo::eEndOfFile
           || es == Tavo::eNullPtr || es == Tavo::eInvalidInput || es == Tavo::eOutOfMemory;
}

} // namespace tavoUndoFuzz

/// 0 when the walk answers one of its statuses and its inverse records replay cleanly; 1 else.
inline int tavoFuzzUndoRecords(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    TavoUndoRecords records;
    KtDbMemoryBlockBuffer scratch;
    unsigned char structure[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto *text = static_cast<wchar_t *>(std::malloc(4 * sizeof(wchar_t)));
    if (!text)
        return 0;
    std::wcscpy(text, L"abc");
    int failed = 0;
    if (records.recordCommonStruct(scratch, structure, sizeof structure) != Tavo::eOk
        || records.recordString(scratch, &text) != Tavo::eOk)
        failed = 1;

    std::vector<unsigned char> bytes(data, data + size);
    tavoUndoFuzz::substitute(bytes, "@STRUCT@", structure);
    tavoUndoFuzz::substitute(bytes, "@STRING@", &text);
    KtDbMemoryBlockBuffer buffer;
    if (!bytes.empty() && buffer.write(bytes.data(), unsigned(bytes.size())) != Tavo::eOk)
        failed = 1;

    // The first byte decides whether the walk records inverse records.
    tavoUndoFuzz::Target target(size > 0 && (data[0] & 1) == 0);
    if (!tavoUndoFuzz::allowed(records.rollback(&buffer, true, 0, target)))
        failed = 1;
    // Whatever was undone before a failure left well-formed inverse records.
    tavoUndoFuzz::Target redo(false);
    if (records.rollback(&target.current, false, 0, redo) != Tavo::eOk)
        failed = 1;
    std::free(text);
    return failed;
}
