#pragma once

// Fuzz driver of the document-properties block of a DXF header: the group input stream and the
// input filer over the bytes, and the block read at every header label.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>

/// Reads the bytes' groups; at each group 9 the block reader takes over until it stops. Returns
/// the number of blocks read to their end.
inline int pvSummaryInfoReadBlocks(const std::uint8_t *data, std::size_t size,
                                   KtDbImpDatabaseSummaryInfo &info)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk)
        return 0;
    KtDbDxfInFiler filer(&stream, nullptr, info.database());
    int blocks = 0;
    resbuf rb{};
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 9)
            continue;
        (void)filer.pushBackItem();
        if (info.dxfin(&filer) != Tavo::eOk)
            break;
        ++blocks;
        // The label that ended the block was pushed back: step over it.
        if (filer.readResBuf(&rb) != Tavo::eOk)
            break;
    }
    return blocks;
}

inline int pvFuzzSummaryInfo(const std::uint8_t *data, std::size_t size)
{
    KtDbDatabase db(false, true);
    KtDbImpDatabaseSummaryInfo info(&db);
    (void)pvSummaryInfoReadBlocks(data, size, info);
    return 0;
}
