// INSERT entities with rows and columns read from DWG and DXF.
#pragma once

// Fuzz driver of the multiple insert. The first byte picks the form of the rest: bit 0 set, a
// DXF file (text or binary) whose INSERT entities are each read as a multiple insert (through
// the R12 reader when the file's version is R12 or older), other objects passed by; bit 0 clear,
// the DWG fields of one multiple insert read by the file filer in the version that bits 1-3
// pick. The database holds a block "CELL" of one line; an insert read without a block is given
// it, so that its array is drawn. Every insert read is drawn (the draw asks to abort after a few
// thousand cells, as a whole array of 65,535 x 65,535 cells would outlast any run), listed,
// audited with fixing, transformed, written back to DXF and DWG, and closed.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiTypes.h"
#include "KtGiWorldDraw.h"
#include "PvDbObjectFuzzSupport.h"
#include "PvGiRecordingGeometry.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbMInsertFuzz {

// Drawables handed to the geometry before the draw asks to abort.
constexpr long kMaxDraws = 4096;

// Counts the drawables it is handed and draws none of them.
class CountingGeometry : public PvGiRecordingGeometry
{
public:
    mutable long draws = 0;

    bool pushModelTransform(const KtGeMatrix3d &) override { return false; }

    bool popModelTransform() override { return false; }

    bool draw(KtGiDrawable *) const override
    {
        ++draws;
        return false;
    }

    bool pushClipBoundary(KtGiClipBoundary *) override { return false; }

    void popClipBoundary() override {}

    void startAttributesSegment() override {}
};

// A world draw of the given regeneration type that asks to abort after kMaxDraws drawables.
class BoundedDraw : public KtGiWorldDraw
{
public:
    explicit BoundedDraw(KtGiRegenType type) : m_type(type) {}

    KtGiRegenType regenType() const override { return m_type; }

    bool regenAbort() const override { return m_geometry.draws >= kMaxDraws; }

    KtGiSubEntityTraits &subEntityTraits() const override { return m_traits; }

    KtGiGeometry *rawGeometry() const override { return &m_geometry; }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    KtGiWorldGeometry &geometry() const override { return m_geometry; }

private:
    KtGiRegenType m_type;
    mutable CountingGeometry m_geometry;
    mutable KtGiSubEntityTraitsBase m_traits;
    KtGiContextBase m_context;
};

// Gives db a block table holding "CELL", a block of one line; the record's id (null when db
// refuses any of it).
inline KtDbObjectId addCellBlock(KtDbDatabase &db)
{
    auto *table = new KtDbBlockTable;
    KtDbObjectId tableId;
    if (db.addKtDbObject(tableId, table) != Tavo::eOk) {
        delete table;
        return KtDbObjectId();
    }
    KtDbSystemInternals::getImpDatabase(&db)->headerVar()._setblockTable(tableId);
    auto *record = new KtDbBlockTableRecord;
    (void)record->setName(L"CELL");
    KtDbObjectId recordId;
    if (table->add(recordId, record) != Tavo::eOk) {
        delete record;
        (void)table->close();
        return KtDbObjectId();
    }
    (void)table->close();
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbObjectId lineId;
    if (record->appendKtDbEntity(lineId, line) == Tavo::eOk)
        (void)line->close();
    else
        delete line;
    (void)record->close();
    return recordId;
}

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

// The insert (open for write, in db) is drawn, listed, audited, transformed, saved back and
// closed.
inline void exercise(KtDbDatabase &db, KtDbMInsertBlock *insert, KtDbObjectId cell)
{
    if (insert->blockTableRecord().isNull() && !cell.isNull())
        (void)insert->setBlockTableRecord(cell);
    for (KtGiRegenType type : {kKtGiStandardDisplay, kKtGiForExplode}) {
        BoundedDraw draw(type);
        (void)insert->worldDraw(&draw);
    }
    insert->list();
    PvDbObjectFuzz::writeBack(db, insert, {KtDb::kDwgAC1009, KtDb::kDwgAC1027},
                              {KtDb::kDwgAC1015, KtDb::kDwgAC1027});
    KtDbAuditInfo audit;
    audit.setFixErrors(true);
    (void)insert->audit(&audit);
    (void)insert->transformBy(
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d(1, 2, 3), KtGeVector3d(1, 1, 0))));
    (void)insert->transformBy(KtGeMatrix3d::scaling(0.5, KtGePoint3d(4, 5, 6)));
    BoundedDraw draw(kKtGiStandardDisplay);
    (void)insert->worldDraw(&draw);
    (void)insert->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    const KtDbObjectId cell = addCellBlock(db);
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbMInsertBlock, [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            (void)object->dwgInFields(filer);
        });
        exercise(db, KtDbMInsertBlock::cast(object), cell);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    const KtDbObjectId cell = addCellBlock(db);
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        if (std::wcscmp(name, L"INSERT") != 0)
            return true;
        return PvDbObjectFuzz::addAndRead(db, new KtDbMInsertBlock, [&](KtDbObject *read) {
            (void)read->dxfIn(filer);
            exercise(db, KtDbMInsertBlock::cast(read), cell);
        });
    });
}

} // namespace PvDbMInsertFuzz

inline int pvFuzzDbMInsert(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbMInsertFuzz::readDxf,
                                      PvDbMInsertFuzz::readDwg);
}
