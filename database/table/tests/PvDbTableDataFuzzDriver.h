#pragma once

// Fuzz driver of table data and data link input. The first byte picks the form of the rest:
// bit 0 set, a DXF file (text or binary) whose objects are each read through the input filer,
// DATALINK by a data link and every other name by linked table data; bit 0 clear, the DWG fields
// of one object read by the file filer in the version that bits 1-3 pick: a data link when bit 4
// is set, else linked table data, in the form embedded in a table when bit 5 is set. Every object
// read is written back to DXF and to DWG in an old and a new version, linked table data also in
// the embedded form through a deep-clone filer, and closed.

#include "KtDbDataLink.h"
#include "KtDbLinkedTableData.h"
#include "KtDbLinkedTableDataImp.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbTableDataFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1027, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1015, KtDb::kDwgAC1014, KtDb::kDwgAC1027, KtDb::kDwgAC1024};
    return versions[(form >> 1) & 7];
}

inline KtDbObject *newObject(bool link)
{
    if (link)
        return new KtDbDataLink;
    return new KtDbLinkedTableData;
}

// A memory filer that answers as a deep-clone filer, the one the embedded form files fields to.
class CloneFiler : public PvDbMemoryTestFiler
{
public:
    int filerType() const override { return KtDb::kDeepCloneFiler; }
};

inline KtDbLinkedTableDataImp *tableImp(KtDbObject *object)
{
    return static_cast<KtDbLinkedTableDataImp *>(KtDbSystemInternals::getImpObject(object));
}

// The object (open for write, in db) is written back and closed.
inline void exercise(KtDbDatabase &db, KtDbObject *object)
{
    PvDbObjectFuzz::writeBack(db, object);
    if (KtDbLinkedTableData::cast(object)) {
        CloneFiler clone;
        (void)tableImp(object)->dwgOut(&clone, true);
        clone.rewindForRead();
        KtDbLinkedTableData copy;
        (void)tableImp(&copy)->dwgIn(&clone, true);
    }
    (void)object->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    const bool link = (form & 0x10) != 0;
    (void)PvDbObjectFuzz::addAndRead(db, newObject(link), [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            if (!link && (form & 0x20) != 0)
                (void)tableImp(object)->dwgIn(filer, true);
            else
                (void)object->dwgInFields(filer);
        });
        exercise(db, object);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        return PvDbObjectFuzz::addAndRead(db, newObject(std::wcscmp(name, L"DATALINK") == 0),
                                          [&](KtDbObject *object) {
                                              (void)object->dxfIn(filer);
                                              exercise(db, object);
                                          });
    });
}

} // namespace PvDbTableDataFuzz

inline int pvFuzzDbTableData(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbTableDataFuzz::readDxf, PvDbTableDataFuzz::readDwg);
}
