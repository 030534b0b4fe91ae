#pragma once

// Fuzz driver of the data-storage section reader: arbitrary bytes as a section image.

#include "KtDbDatabaseDsDataInfo.h"
#include "KtDbDsRecords.h"
#include "PvStreamBuf.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Answers 0, or 1 when the reader answers other than eOk or eDwgNeedsRecovery, or hands over a
/// record longer than the image.
inline int pvFuzzDbDsData(const std::uint8_t *data, std::size_t size)
{
    KtDbDsRecords records;
    KtDbDatabaseDsDataInfo info;
    const Tavo::ErrorStatus es = info.read(data, size, records);
    if (es != Tavo::eOk && es != Tavo::eDwgNeedsRecovery)
        return 1;
    for (const auto &record : records.records()) {
        if (!record.second || record.second->length() > size || record.second->tell() != 0)
            return 1;
    }
    return 0;
}
