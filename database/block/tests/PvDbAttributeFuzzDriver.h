// ATTDEF and ATTRIB entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, a DXF file (text or binary, R12 files
// in their own form) whose ATTDEF and ATTRIB records are each read by a definition or an
// attribute; bit 0 clear, the DWG fields of one definition (bit 4 set) or attribute (bit 4
// clear) read by the file filer in the version that bits 1-3 pick. Every entity read is listed,
// aligned and asked for its visibility; a definition is made single-line and kept, an attribute
// is placed from the last definition kept and made multiline and single-line again; each is
// written back to DXF (both forms) and DWG.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtGeMatrix3d.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <memory>

namespace PvDbAttributeFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

// What one input has read so far: the last definition, copied from for every attribute.
struct State
{
    std::unique_ptr<KtDbAttributeDefinition> definition;
};

// The entity (open for write, in db) is exercised, written back and closed.
inline void exercise(KtDbDatabase &db, KtDbText *text, State &state)
{
    text->list();
    (void)text->adjustAlignment(&db);
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(text);
    (void)static_cast<KtDbAttributeImp *>(imp)->setAttributes(nullptr);
    if (auto *definition = KtDbAttributeDefinition::cast(text)) {
        (void)definition->convertIntoMTextAttributeDefinition(false);
        state.definition.reset(static_cast<KtDbAttributeDefinition *>(definition->clone()));
    } else if (auto *attribute = KtDbAttribute::cast(text)) {
        (void)attribute->setAttributeFromBlock(state.definition.get(), KtGeMatrix3d::scaling(2.0));
        (void)attribute->convertIntoMTextAttribute(true);
        (void)attribute->convertIntoMTextAttribute(false);
    }
    PvDbObjectFuzz::writeBack(db, text, {KtDb::kDwgAC1009, KtDb::kDwgAC1027},
                              {KtDb::kDwgAC1014, KtDb::kDwgAC1018, KtDb::kDwgAC1027});
    (void)text->close();
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    State state;
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        KtDbText *text = nullptr;
        if (std::wcscmp(name, L"ATTDEF") == 0)
            text = new KtDbAttributeDefinition;
        else if (std::wcscmp(name, L"ATTRIB") == 0)
            text = new KtDbAttribute;
        else
            return true;
        return PvDbObjectFuzz::addAndRead(db, text, [&](KtDbObject *object) {
            (void)object->dxfIn(filer);
            exercise(db, text, state);
        });
    });
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    State state;
    KtDbText *text = nullptr;
    if (form & 0x10)
        text = new KtDbAttributeDefinition;
    else
        text = new KtDbAttribute;
    (void)PvDbObjectFuzz::addAndRead(db, text, [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            (void)object->dwgInFields(filer);
        });
        exercise(db, text, state);
    });
}

} // namespace PvDbAttributeFuzz

inline int pvFuzzDbAttribute(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbAttributeFuzz::readDxf,
                                      PvDbAttributeFuzz::readDwg);
}
