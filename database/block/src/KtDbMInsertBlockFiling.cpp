// Multiple inserts on file: the array after the reference's DWG fields, and the INSERT groups
// with the array in the current and the R12 DXF form.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMInsertBlockImp.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
/// The first version that writes the Z scale before the rotation (AC1010).
constexpr int kMInsertScaleFirstFrom = 17;

/// A count group: 16 bits that the writers put out as a signed group value.
std::uint16_t mInsertCount(short value)
{
    // Counts above 32,767 arrive as negative shorts. A count of 40,000 is written as -25,536, and
    // the cast takes it back modulo 65,536 to 40,000.
    return static_cast<std::uint16_t>(value);
}

// Gives null for a filer without a controller, and finishDxfRead passes that null on to fixScale.
KtDbAuditInfo *mInsertAuditInfo(KtDbDxfFiler *filer)
{
    return filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
}
} // namespace

Tavo::ErrorStatus KtDbMInsertBlockImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The reference's own fields come first in the record. The array follows as columns, rows,
    // column spacing and row spacing, and dwgOutFields has to keep the same order and widths.
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readUInt16(&m_columns);
    (void)filer->readUInt16(&m_rows);
    (void)filer->readDouble(&m_columnSpacing);
    (void)filer->readDouble(&m_rowSpacing);
    // The results of the four reads are dropped, so a failure among them reaches the caller
    // through the filer's status.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbBlockReferenceImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeUInt16(m_columns);
    (void)filer->writeUInt16(m_rows);
    (void)filer->writeDouble(m_columnSpacing);
    (void)filer->writeDouble(m_rowSpacing);
    return filer->filerStatus();
}

// Takes one group for both DXF readers. Codes that do not concern the block name or the array go
// to the reader shared with the plain reference.
bool KtDbMInsertBlockImp::readInsertGroup(KtDbDxfFiler *filer, const resbuf &rb)
{
    switch (rb.restype) {
    case 2: {
        // An object still being read may not belong to a database yet, so the block name is then
        // looked up in the filer's database.
        KtDbDatabase *db = database() ? database() : filer->database();
        const KtDbObjectId id = lookUpRecord(db, rb.resval.rstring);
        // The id is set here even when it is null, which is why the R12 reader handles group 2
        // itself.
        if (auto *reference = KtDbBlockReference::cast(facade()))
            (void)reference->setBlockTableRecord(id);
        return true;
    }
    case 44:
        m_columnSpacing = rb.resval.rreal;
        return true;
    case 45:
        m_rowSpacing = rb.resval.rreal;
        return true;
    case 70:
        m_columns = mInsertCount(rb.resval.rint);
        return true;
    case 71:
        m_rows = mInsertCount(rb.resval.rint);
        return true;
    default:
        return readSharedDxfGroup(rb);
    }
}

// Runs once after all groups are in. The normal is written last, as group 210, so the position
// cannot be taken to world coordinates while groups are still arriving.
void KtDbMInsertBlockImp::finishDxfRead(KtDbDxfFiler *filer)
{
    (void)fixScale(mInsertAuditInfo(filer));
    (void)KtDbBlockReferenceImp::setRotation(rotationAsRead(rotation()));
    toWcsPosition();
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Writers mark the array with its own subclass; some put the reference's marker first.
    bool marked = false;
    // Both markers are tried in turn with the same group handler, so a record that splits its
    // groups between the two subclasses is gathered from both.
    for (const wchar_t *marker :
         {KtDbBlockReference::desc()->name(), KtDbMInsertBlock::desc()->name()}) {
        if (!filer->atSubclassData(marker))
            continue;
        marked = true;
        readDxfGroups(filer,
                      [this, filer](const resbuf &rb) { return readInsertGroup(filer, rb); });
    }
    // Without either marker no insert groups were read. The record is accepted and the final
    // conversion is skipped, since it would move a position that did not come from the file.
    if (!marked)
        return Tavo::eOk;
    finishDxfRead(filer);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    readDxfGroupsR12(filer, [this, filer](const resbuf &rb) {
        if (rb.restype != 2)
            return readInsertGroup(filer, rb);
        // As the plain reference's R12 reader: a name the table lacks leaves the record.
        KtDbDatabase *db = database() ? database() : filer->database();
        const KtDbObjectId id = lookUpRecord(db, rb.resval.rstring);
        if (auto *reference = KtDbBlockReference::cast(facade()); reference && !id.isNull())
            (void)reference->setBlockTableRecord(id);
        return true;
    });
    finishDxfRead(filer);
    return filer->filerStatus();
}

void KtDbMInsertBlockImp::writeInsertGroups(KtDbDxfFiler *filer, bool defaults) const
{
    // The last argument is true for versions below 17, which put the rotation ahead of the Z
    // scale.
    writeSharedDxfGroups(filer, defaults, filerVersion(filer) < kMInsertScaleFirstFrom);
    (void)filer->writeInt16(70, static_cast<short>(m_columns));
    (void)filer->writeInt16(71, static_cast<short>(m_rows));
    // The counts are written unconditionally, but a zero spacing is left out unless defaults are
    // wanted.
    if (m_columnSpacing != 0.0 || defaults)
        (void)filer->writeDouble(44, m_columnSpacing);
    if (m_rowSpacing != 0.0 || defaults)
        (void)filer->writeDouble(45, m_rowSpacing);
    const KtGeVector3d n = normal();
    if (!n.isEqualTo(KtGeVector3d::kZAxis) || defaults)
        (void)filer->writeVector3d(210, n, 16);
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A bag filer gets the default values too, whatever its own setting says.
    const bool defaults = filer->filerType() == KtDb::kBagFiler || filer->includesDefaultValues();
    (void)filer->writeString(100, KtDbMInsertBlock::desc()->name());
    writeInsertGroups(filer, defaults);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMInsertBlockImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbEntityImp::dxfOutFields_R12(filer);
    // The R12 form has no subclass marker and goes straight from the entity's groups to the
    // insert's.
    writeInsertGroups(filer, filer->includesDefaultValues());
    return filer->filerStatus();
}
