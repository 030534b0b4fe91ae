#pragma once

// Fuzz driver of the proxy DXF filer: arbitrary data and string bytes read as stored groups.
// The first byte picks the drawing format (below or from 26 on), the second the number of ids,
// the third the share of the rest that goes to the data; every read must end.

#include "KtDbProxyInfo.h"
#include "KtProxyDxfFiler.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>

namespace PvDbProxyDxfFuzz {

inline int readAll(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const bool strings = (data[0] & 1) != 0;
    const std::size_t ids = data[1] % 8;
    const std::size_t rest = size - 3;
    const std::size_t dataBytes = strings ? rest * data[2] / 255 : rest;
    KtDbProxyInfo info;
    info.setDrawingFormat(strings ? KtDb::kDwgAC1021 : KtDb::kDwgAC1018,
                          static_cast<KtDb::MaintenanceReleaseVersion>(0));
    info.data().bytes.assign(data + 3, data + 3 + dataBytes);
    info.data().bitCount = dataBytes * 8;
    info.stringData().bytes.assign(data + 3 + dataBytes, data + size);
    info.stringData().bitCount = (size - 3 - dataBytes) * 8;
    info.references().resize(ids);

    // Every group takes at least two bits: more rounds than that means a loop.
    const std::size_t rounds = rest * 4 + 8;
    KtProxy2OrigDxfFiler reader;
    reader.openR(nullptr, &info);
    reader.haltAtClassBoundries(false);
    std::size_t round = 0;
    for (; round < rounds; ++round) {
        resbuf rb{};
        const Tavo::ErrorStatus es = reader.readResBuf(&rb);
        const bool more = es == Tavo::eOk && rb.restype != -9999;
        // The text and bytes of rb stay the reader's.
        if (more && (round & 3) == 1)
            (void)reader.pushBackItem();
        if (!more)
            break;
    }
    reader.close();

    // The look-ahead tests and the copy over the same bytes.
    reader.openR(nullptr, &info);
    (void)reader.atSubclassData(L"AcDbThing");
    (void)reader.atExtendedData();
    KtProxy2OrigDxfFiler copy;
    KtDbProxyInfo target;
    target.setDrawingFormat(KtDb::kDwgAC1021, static_cast<KtDb::MaintenanceReleaseVersion>(0));
    copy.openW(nullptr, &target);
    (void)reader.copyItemsTo(&copy);
    copy.close();
    reader.close();
    return round < rounds ? 0 : 1;
}

} // namespace PvDbProxyDxfFuzz

inline int pvFuzzProxyDxf(const std::uint8_t *data, std::size_t size)
{
    return PvDbProxyDxfFuzz::readAll(data, size);
}
