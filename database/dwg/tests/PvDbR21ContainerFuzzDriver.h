#pragma once

// Fuzz driver of the 2007-generation container: the header page, the page map, the section map
// and every section's data pages over arbitrary file bytes.

#include "PvDwgR21FileController.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

/// Opens the container over raw: the header page and the maps, then every section while each
/// step answers eOk; the first other status.
inline Tavo::ErrorStatus pvR21OpenContainer(PvDwgR21FileController &controller, PvFlatMemBuf &raw)
{
    controller.setRawStream(&raw);
    Tavo::ErrorStatus es = controller.loadHeaderPage();
    if (es == Tavo::eOk)
        es = controller.loadMaps();
    PvFlatMemBuf section;
    for (const PvDwgR21SectionInfo &info : controller.sections()) {
        if (es == Tavo::eOk)
            es = controller.readSection(info, section);
    }
    return es;
}

/// Answers 0; a fault shows as a crash or a sanitizer report. Damage may answer any status.
inline int pvFuzzDbR21Container(const std::uint8_t *data, std::size_t size)
{
    PvFlatMemBuf raw;
    raw.resize(size);
    if (size != 0)
        std::copy(data, data + size, raw.buffer());
    raw.rewind();
    PvDwgR21FileController controller;
    try {
        (void)pvR21OpenContainer(controller, raw);
    } catch (const PvException &) {
        // A status thrown for damage is a sound answer.
    }
    return 0;
}
