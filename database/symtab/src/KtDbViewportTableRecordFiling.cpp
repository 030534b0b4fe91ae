// Viewport records on file: DWG of every version, DXF and R12 DXF, the audit and the round
// trip through R13 and R14.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbImpXrecord.h"
#include "KtDbObject.h"
#include "KtDbViewportTableImp.h"
#include "KtDbXrecord.h"
#include "KtGeContext.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdlib>

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbViewportTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The base part comes first in the data, and the reads below depend on the position it leaves.
    // The order of reads must match dwgOutFields item by item, because DWG fields carry no tags to
    // resynchronize on.
    Tavo::ErrorStatus es = KtDbAbstractViewTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    const int version = filerVersion(filer);
    // Kept for the undo check at the end, as the read below overwrites the member directly and not
    // through setCircleSides.
    const std::uint16_t oldSides = m_circleSides;
    short value = 0;
    (void)filer->readPoint2d(&m_lowerLeft);
    (void)filer->readPoint2d(&m_upperRight);
    (void)filer->readBool(&m_ucsFollow);
    (void)filer->readInt16(&value);
    // The count travels as a signed short and is turned back here. 40000 sides are written as
    // -25536 and read as 40000 again.
    m_circleSides = static_cast<std::uint16_t>(value);
    (void)filer->readBool(&m_fastZooms);
    (void)filer->readBool(&m_iconEnabled);
    (void)filer->readBool(&m_iconAtOrigin);
    (void)filer->readBool(&m_gridOn);
    (void)filer->readPoint2d(&m_gridIncrements);
    (void)filer->readBool(&m_snapOn);
    (void)filer->readBool(&m_isometricSnap);
    (void)filer->readInt16(&m_snapPair);
    // At exactly version 26 the snap angle and base are not part of this data, so both members
    // keep the value they had. dwgOutFields has the same condition, and the two must change
    // together.
    if (version != 26) {
        (void)filer->readDouble(&m_snapAngle);
        (void)filer->readPoint2d(&m_snapBase);
    }
    (void)filer->readPoint2d(&m_snapIncrements);
    if (version > 21) {
        KtDbViewUcsPart &ucs = viewInfo().m_ucs;
        bool present = false;
        // The ids are read into hard pointer types, which is how the writer files them, and only
        // then assigned to the members of the UCS part.
        KtDbHardPointerId named;
        KtDbHardPointerId base;
        (void)filer->readBool(&m_iconBit4);
        (void)filer->readBool(&present);
        // Goes through the setter since the flag is not a plain member of this class that could be
        // read in place.
        setUcsPresent(present);
        (void)filer->readPoint3d(&ucs.origin);
        (void)filer->readVector3d(&ucs.xAxis);
        (void)filer->readVector3d(&ucs.yAxis);
        (void)filer->readDouble(&ucs.elevation);
        (void)filer->readInt16(&value);
        ucs.orthoType = value;
        (void)filer->readHardPointerId(&named);
        (void)filer->readHardPointerId(&base);
        ucs.namedUcsId = named;
        ucs.baseUcsId = base;
    }
    // Grid flags and major line count exist from version 26 on. For older data both members stay
    // as they were before the read.
    if (version >= 26) {
        (void)filer->readInt16(&value);
        m_gridFlags = static_cast<std::uint16_t>(value);
        (void)filer->readInt16(&viewInfo().m_gridMajor);
    }
    // Only filer type 5 carries the view pointer. It is a raw address, which has a meaning only
    // inside the running process.
    if (filer->filerType() == 5) {
        void *address = nullptr;
        (void)filer->readAddress(&address);
        m_gsView = static_cast<KtGsView *>(address);
    }
    // Undo puts the old side count back behind the setter's back, so the flag is raised by hand if
    // the value really changed. subClose accepts a record that is undoing, which lets the graphics
    // model learn of it.
    if (filer->filerType() == KtDb::kUndoFiler && m_circleSides != oldSides)
        setChangeFlags(kCircleSidesChanged);
    // The results of the single reads are dropped. A failure among them is expected to show in the
    // filer's own status, which is what the caller gets.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewportTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // Writes in the order that dwgInFields reads. An item added, moved or put under another
    // version condition here needs the same change there, or the fields after it will be read from
    // the wrong place.
    const Tavo::ErrorStatus es = KtDbAbstractViewTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    (void)filer->writePoint2d(m_lowerLeft);
    (void)filer->writePoint2d(m_upperRight);
    (void)filer->writeBool(m_ucsFollow);
    (void)filer->writeInt16(static_cast<short>(m_circleSides));
    (void)filer->writeBool(m_fastZooms);
    (void)filer->writeBool(m_iconEnabled);
    (void)filer->writeBool(m_iconAtOrigin);
    (void)filer->writeBool(m_gridOn);
    (void)filer->writePoint2d(m_gridIncrements);
    (void)filer->writeBool(m_snapOn);
    (void)filer->writeBool(m_isometricSnap);
    (void)filer->writeInt16(m_snapPair);
    if (version != 26) {
        (void)filer->writeDouble(m_snapAngle);
        (void)filer->writePoint2d(m_snapBase);
    }
    (void)filer->writePoint2d(m_snapIncrements);
    if (version > 21) {
        const KtDbViewUcsPart &ucs = viewInfo().m_ucs;
        (void)filer->writeBool(m_iconBit4);
        (void)filer->writeBool(ucsPresent());
        (void)filer->writePoint3d(ucs.origin);
        (void)filer->writeVector3d(ucs.xAxis);
        (void)filer->writeVector3d(ucs.yAxis);
        (void)filer->writeDouble(ucs.elevation);
        (void)filer->writeInt16(ucs.orthoType);
        (void)filer->writeHardPointerId(KtDbHardPointerId(ucs.namedUcsId));
        (void)filer->writeHardPointerId(KtDbHardPointerId(ucs.baseUcsId));
    }
    if (version >= 26) {
        (void)filer->writeInt16(static_cast<short>(m_gridFlags));
        (void)filer->writeInt16(viewInfo().m_gridMajor);
    }
    // Mirrors the read side: the address goes out only to filer type 5.
    if (filer->filerType() == 5)
        (void)filer->writeAddress(m_gsView);
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

namespace {
double viewportRecordAspect(const KtDbViewInfo &info)
{
    // DXF group 41 holds width over height. A height of zero yields 0.0 in place of a division by
    // zero. For the default view, 17.7568 / 9 gives about 1.973, and the readers multiply by the
    // height to get the width back.
    return info.viewHeight() == 0.0 ? 0.0 : info.viewWidth() / info.viewHeight();
}

KtGePoint2d viewportRecordPoint2d(const resbuf &rb)
{
    // Takes x and y and ignores any z in the group.
    return KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]);
}

/// Writes 10 to 17 and 40 to 51, shared by both forms.
void viewportRecordDxfOutView(KtDbDxfFiler *filer, const KtDbViewInfo &info,
                              const KtGePoint2d &lowerLeft, const KtGePoint2d &upperRight,
                              const KtGePoint2d &snapBase, const KtGePoint2d &snapIncrements,
                              const KtGePoint2d &gridIncrements, double snapAngle)
{
    (void)filer->writePoint2d(10, lowerLeft);
    (void)filer->writePoint2d(11, upperRight);
    (void)filer->writePoint2d(12, info.viewCenter());
    (void)filer->writePoint2d(13, snapBase);
    (void)filer->writePoint2d(14, snapIncrements);
    (void)filer->writePoint2d(15, gridIncrements);
    (void)filer->writeVector3d(16, info.dirFromTarget());
    (void)filer->writePoint3d(17, info.target());
    (void)filer->writeDouble(40, info.viewHeight());
    (void)filer->writeDouble(41, viewportRecordAspect(info));
    (void)filer->writeDouble(42, info.lensLength());
    (void)filer->writeDouble(43, info.frontZ());
    (void)filer->writeDouble(44, info.backZ());
    (void)filer->writeDouble(50, snapAngle);
    (void)filer->writeDouble(51, info.twistAngle());
}
} // namespace

Tavo::ErrorStatus KtDbViewportTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // A record that depends on an external reference is not written to a DXF file. For other filer
    // types it still is.
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    // Calls the symbol table record's writer and so passes over the abstract view record in
    // between. The view's groups are written below instead, along with the viewport's own.
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    const KtDbViewInfo &info = viewInfo();
    viewportRecordDxfOutView(filer, info, m_lowerLeft, m_upperRight, m_snapBase, m_snapIncrements,
                             m_gridIncrements, m_snapAngle);
    (void)filer->writeInt16(71, dxfViewMode(info));
    (void)filer->writeInt16(72, static_cast<short>(m_circleSides));
    (void)filer->writeInt16(73, m_fastZooms ? 1 : 0);
    (void)filer->writeInt16(74,
                            static_cast<short>((m_iconEnabled ? 1 : 0) | (m_iconAtOrigin ? 2 : 0)
                                               | (m_iconBit4 ? 4 : 0)));
    (void)filer->writeInt16(75, m_snapOn ? 1 : 0);
    (void)filer->writeInt16(76, m_gridOn ? 1 : 0);
    (void)filer->writeInt16(77, m_isometricSnap ? 1 : 0);
    (void)filer->writeInt16(78, m_snapPair);
    // Versions below 22 end here. The UCS and render mode groups need at least 22, and the
    // lighting, background and grid flag groups need 26.
    if (version < 22)
        return filer->filerStatus();
    const KtDbViewUcsPart &ucs = info.m_ucs;
    (void)filer->writeUInt8(281, static_cast<unsigned char>(info.m_renderMode));
    (void)filer->writeInt16(65, ucsPresent() ? 1 : 0);
    (void)filer->writePoint3d(110, ucs.origin, 16);
    (void)filer->writeVector3d(111, ucs.xAxis, 16);
    (void)filer->writeVector3d(112, ucs.yAxis, 16);
    if (dxfWritesId(filer, ucs.namedUcsId))
        (void)filer->writeObjectId(345, ucs.namedUcsId);
    // The base UCS is named only if the UCS is orthographic and the id is set, so a stale id
    // beside an orthoType of 0 does not reach the file.
    if (ucs.orthoType != 0 && !ucs.baseUcsId.isNull())
        (void)filer->writeObjectId(346, ucs.baseUcsId);
    (void)filer->writeInt16(79, static_cast<short>(std::abs(ucs.orthoType)));
    (void)filer->writeDouble(146, ucs.elevation);
    if (version < 26)
        return filer->filerStatus();
    if (dxfWritesId(filer, info.m_backgroundId))
        (void)filer->writeObjectId(332, info.m_backgroundId);
    if (dxfWritesId(filer, info.m_visualStyleId))
        (void)filer->writeObjectId(348, info.m_visualStyleId);
    (void)filer->writeInt16(60, static_cast<short>(m_gridFlags));
    (void)filer->writeInt16(61, info.m_gridMajor);
    (void)filer->writeBool(292, info.m_defaultLightingOn);
    (void)filer->writeInt8(282, static_cast<char>(info.m_defaultLightingType));
    (void)filer->writeDouble(141, info.m_brightness);
    (void)filer->writeDouble(142, info.m_contrast);
    (void)info.m_ambientColor.dxfOut(filer, 1);
    if (dxfWritesId(filer, info.m_sunId))
        (void)filer->writeObjectId(361, info.m_sunId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewportTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    // The view is written out below as in dxfOutFields, but in a shorter form: there are no UCS
    // groups, and group 74 carries just the two icon bits, so m_iconBit4 is not stored.
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    const KtDbViewInfo &info = viewInfo();
    viewportRecordDxfOutView(filer, info, m_lowerLeft, m_upperRight, m_snapBase, m_snapIncrements,
                             m_gridIncrements, m_snapAngle);
    (void)filer->writeInt16(71, dxfViewMode(info));
    (void)filer->writeInt16(72, static_cast<short>(m_circleSides));
    (void)filer->writeInt16(73, m_fastZooms ? 1 : 0);
    (void)filer->writeInt16(74,
                            static_cast<short>((m_iconEnabled ? 1 : 0) | (m_iconAtOrigin ? 2 : 0)));
    (void)filer->writeInt16(75, m_snapOn ? 1 : 0);
    (void)filer->writeInt16(76, m_gridOn ? 1 : 0);
    (void)filer->writeInt16(77, m_isometricSnap ? 1 : 0);
    (void)filer->writeInt16(78, m_snapPair);
    return filer->filerStatus();
}

// Handles the groups that both DXF readers treat alike and returns true if it took the item. False
// leaves the item to the caller. Group 74 is left out on purpose of the switch, as the two readers
// take different bits from it.
bool KtDbViewportTableRecordImp::readCommonDxfGroup(const resbuf &rb, double &aspect,
                                                    bool &aspectRead)
{
    KtDbViewInfo &info = viewInfo();
    switch (rb.restype) {
    case 2:
        // A missing string leaves the name alone, yet the group still counts as handled.
        if (rb.resval.rstring != nullptr)
            (void)_rawSetName(rb.resval.rstring);
        return true;
    case 10:
        m_lowerLeft = viewportRecordPoint2d(rb);
        return true;
    case 11:
        m_upperRight = viewportRecordPoint2d(rb);
        return true;
    case 12:
        info.setViewCenter(viewportRecordPoint2d(rb));
        return true;
    case 13:
        m_snapBase = viewportRecordPoint2d(rb);
        return true;
    case 14:
        m_snapIncrements = viewportRecordPoint2d(rb);
        return true;
    case 15:
        m_gridIncrements = viewportRecordPoint2d(rb);
        return true;
    case 16:
        info.setDirFromTarget(dxfVector(rb));
        return true;
    case 17:
        info.setTarget(dxfPoint(rb));
        return true;
    case 40:
        info.setViewHeight(rb.resval.rreal);
        return true;
    case 41:
        // Applied once every group is read: the height may come after it.
        aspect = rb.resval.rreal;
        // Tells a file without group 41 from one that holds 0.0, so that the caller leaves the
        // width alone in the first case.
        aspectRead = true;
        return true;
    case 42:
        info.setLensLength(rb.resval.rreal);
        return true;
    case 43:
        info.setFrontZ(rb.resval.rreal);
        return true;
    case 44:
        info.setBackZ(rb.resval.rreal);
        return true;
    case 50:
        m_snapAngle = rb.resval.rreal;
        return true;
    case 51:
        info.setTwistAngle(rb.resval.rreal);
        return true;
    case 68:
        m_dxf68 = rb.resval.rint;
        return true;
    case 69:
        m_dxf69 = rb.resval.rint;
        return true;
    case 71:
        setViewMode(static_cast<std::uint16_t>(rb.resval.rint));
        return true;
    case 72:
        // The same signed short conversion as in DWG. The member is set directly, so no change
        // flag is raised while a file is read.
        m_circleSides = static_cast<std::uint16_t>(rb.resval.rint);
        return true;
    case 73:
        // Only the value 1 switches this on; the groups 75, 76 and 77 follow the same rule, so a 2
        // reads as off.
        m_fastZooms = rb.resval.rint == 1;
        return true;
    case 75:
        m_snapOn = rb.resval.rint == 1;
        return true;
    case 76:
        m_gridOn = rb.resval.rint == 1;
        return true;
    case 77:
        m_isometricSnap = rb.resval.rint == 1;
        return true;
    case 78:
        m_snapPair = rb.resval.rint;
        return true;
    default:
        return false;
    }
}

Tavo::ErrorStatus KtDbViewportTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // As in the writer, the abstract view record is passed over. Its groups are all taken by the
    // loop below and by readCommonDxfGroup.
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // If the data does not stand at this record's subclass marker, there is nothing to read here.
    // That is no error, and the view keeps its present values.
    if (!filer->atSubclassData(L"AcDbViewportTableRecord"))
        return Tavo::eOk;
    KtDbViewInfo &info = viewInfo();
    double aspect = 0.0;
    bool aspectRead = false;
    // The filer keeps what the items it hands out hold.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (readCommonDxfGroup(rb, aspect, aspectRead))
            continue;
        switch (rb.restype) {
        case 74:
            // Three independent bits: 3 means icon shown and at the origin with bit 4 off, 7 means
            // all three on.
            m_iconEnabled = (rb.resval.rint & 1) != 0;
            m_iconAtOrigin = (rb.resval.rint & 2) != 0;
            m_iconBit4 = (rb.resval.rint & 4) != 0;
            break;
        case 65:
            setUcsPresent(rb.resval.rint == 1);
            break;
        case 281:
            setRenderMode(rb.resval.rint);
            break;
        case 110:
            info.m_ucs.origin = dxfPoint(rb);
            break;
        case 111:
            info.m_ucs.xAxis = dxfVector(rb);
            break;
        case 112:
            info.m_ucs.yAxis = dxfVector(rb);
            break;
        case 345:
            info.m_ucs.namedUcsId = dxfId(rb);
            break;
        case 346:
            info.m_ucs.baseUcsId = dxfId(rb);
            break;
        case 79:
            // The writer files the absolute value, so an orthoType of -2 comes back from DXF as 2.
            info.m_ucs.orthoType = rb.resval.rint;
            break;
        case 146:
            info.m_ucs.elevation = rb.resval.rreal;
            break;
        case 332:
            info.m_backgroundId = dxfId(rb);
            break;
        case 348:
            info.m_visualStyleId = dxfId(rb);
            break;
        case 60:
            m_gridFlags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 61:
            info.m_gridMajor = rb.resval.rint;
            break;
        case 292:
            info.m_defaultLightingOn = rb.resval.rint != 0;
            break;
        case 282:
            info.m_defaultLightingType = static_cast<std::uint8_t>(rb.resval.rint);
            break;
        case 141:
            info.m_brightness = rb.resval.rreal;
            break;
        case 142:
            info.m_contrast = rb.resval.rreal;
            break;
        // The color reads its own groups from the filer. The item just taken has to be pushed back
        // first, or the color would start behind its first group.
        case 63:
            (void)filer->pushBackItem();
            (void)info.m_ambientColor.dxfIn(filer, 1);
            break;
        case 361:
            info.m_sunId = dxfId(rb);
            break;
        // Unknown groups are skipped, so a file with additional data still loads.
        default:
            break;
        }
    }
    // With a height of 9 and an aspect of 2 the width becomes 18, whichever group came first.
    // Without group 41 the width stays as it was.
    if (aspectRead)
        info.setViewWidth(info.viewHeight() * aspect);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbViewportTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // None of the groups read below can set this flag, so it is cleared up front. Otherwise the
    // true that the constructor gives it would remain.
    setUcsPresent(false);
    double aspect = 0.0;
    bool aspectRead = false;
    resbuf rb{};
    for (;;) {
        // A failed read is not yet the end of the record. The loop ends only if the filer stands
        // at neither of the two markers.
        if (filer->readResBuf(&rb) != Tavo::eOk) {
            // Some writers put the subclass markers of later formats into R12 files: the
            // reading goes on past them.
            if (filer->atSubclassData(L"AcDbSymbolTableRecord")
                || filer->atSubclassData(L"AcDbViewportTableRecord"))
                continue;
            break;
        }
        if (readCommonDxfGroup(rb, aspect, aspectRead))
            continue;
        // Group 70 is taken here because this reader handles the table record's flags itself. Only
        // the low eight bits are used: 0x140 would be passed on as 0x40.
        if (rb.restype == 70) {
            (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint & 0xFF));
        } else if (rb.restype == 74) {
            // Only two bits are taken, matching the R12 writer, so m_iconBit4 keeps its value.
            m_iconEnabled = (rb.resval.rint & 1) != 0;
            m_iconAtOrigin = (rb.resval.rint & 2) != 0;
        }
    }
    if (aspectRead)
        viewInfo().setViewWidth(viewInfo().viewHeight() * aspect);
    return filer->filerStatus();
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbViewportTableRecordImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbAbstractViewTableRecordImp::audit(auditInfo);
    // After an unrecoverable result from the base, the fields are not examined further. Without
    // audit info there is nothing to report to, so the base's result stands.
    if (base == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return base;
    KtDbObject *record = facade();
    KtDbDatabase *db = database();
    // The replacement for unusable snap spacing is the same as in setDefaultVar: 10 for metric,
    // 0.5 otherwise. A record without a database gets 0.5.
    const double defaultIncrement =
            db != nullptr && db->measurement() == KtDb::kMetric ? 10.0 : 0.5;
    const bool fixing = auditInfo->fixErrors();
    int findings = 0;
    // Remembers whether this method itself raised the open mode, so that only its own upgrade is
    // undone at the end.
    bool upgraded = false;
    // Called before each repair. The record is upgraded only if it is not writable yet, so a
    // second repair finds it ready, and an audit without findings never changes the open mode.
    auto beginFix = [&]() {
        if (!isWriteEnabled() && record->upgradeOpen() == Tavo::eOk)
            upgraded = true;
        (void)assertWriteEnabled(true, true);
    };
    // Counts and prints in one step, which keeps the totals given to the audit in line with the
    // printed messages. It runs before the repair so that the message shows the value as found.
    auto report = [&](const KtString &item, const wchar_t *validation, const KtString &fix) {
        ++findings;
        auditInfo->printError(record, item.kwszPtr(), validation, fix.kwszPtr());
    };

    const KtString incrementFix = ktdbFormatErrMessage(L"Set to %g", defaultIncrement);
    // Anything below 1e-13 counts as not positive, including zero and negative values, so a
    // spacing too small to be usable does not pass.
    if (m_snapIncrements.x < 1e-13) {
        report(ktdbFormatErrMessage(L"Snap X increment %g", m_snapIncrements.x), L"Not >0",
               incrementFix);
        if (fixing) {
            beginFix();
            // The other axis is preferred over the default to keep a spacing that the drawing
            // already had. (0, 0.25) becomes (0.25, 0.25), and (0, 0) in an imperial drawing first
            // becomes (0.5, 0).
            m_snapIncrements.x =
                    m_snapIncrements.y >= 1e-13 ? m_snapIncrements.y : defaultIncrement;
        }
    }
    if (m_snapIncrements.y < 1e-13) {
        report(ktdbFormatErrMessage(L"Snap Y increment %g", m_snapIncrements.y), L"Not >0",
               incrementFix);
        if (fixing) {
            beginFix();
            // X can be copied unchecked because the block above has already repaired it when
            // fixing. This order matters: (0, 0) ends as (0.5, 0.5), with two findings.
            m_snapIncrements.y = m_snapIncrements.x;
        }
    }
    const KtString zeroFix = ktdbFormatErrMessage(L"Set to %g", 0.0);
    // Unlike snap spacing, a grid spacing of zero is accepted, so only negative values are
    // reported and they are set to zero.
    if (m_gridIncrements.x < 0.0) {
        report(ktdbFormatErrMessage(L"Grid X increment %g", m_gridIncrements.x), L"Not >=0",
               zeroFix);
        if (fixing) {
            beginFix();
            m_gridIncrements.x = 0.0;
        }
    }
    if (m_gridIncrements.y < 0.0) {
        report(ktdbFormatErrMessage(L"Grid Y increment %g", m_gridIncrements.y), L"Not >=0",
               zeroFix);
        if (fixing) {
            beginFix();
            m_gridIncrements.y = 0.0;
        }
    }
    const double vectorTol = KtGeContext::gTol.vectorTol();
    auto checkAxis = [&](KtGeVector3d &axis, const KtGeVector3d &world, const wchar_t *item) {
        const double length = axis.length();
        // The axis passes if its length is within the global vector tolerance of 1. Zero is tested
        // separately because such an axis has no direction to keep.
        if (length != 0.0 && std::fabs(length - 1.0) <= vectorTol)
            return;
        report(KtString(item), L"", KtString(L"Resized"));
        if (fixing) {
            beginFix();
            // Scaling keeps the direction: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A
            // zero axis cannot be divided by its length, so the world axis takes its place.
            axis = length == 0.0 ? world : axis / length;
        }
    };
    KtDbViewInfo &info = viewInfo();
    checkAxis(info.m_ucs.xAxis, KtGeVector3d::kXAxis, L"UCS X-Axis Not Unit Length");
    checkAxis(info.m_ucs.yAxis, KtGeVector3d::kYAxis, L"UCS Y-Axis Not Unit Length");
    const KtGePoint2d &center = info.viewCenter();
    // Each coordinate is tested by magnitude, so -2e10 is rejected just like 2e10. One bad
    // coordinate resets both to 0.
    if (std::fabs(center.x) > 1e10 || std::fabs(center.y) > 1e10) {
        report(ktdbFormatErrMessage(L"Viewport center (%g. %g)", center.x, center.y), L"Invalid",
               KtString(L"Set to (0, 0)"));
        if (fixing) {
            beginFix();
            info.setViewCenter(KtGePoint2d(0.0, 0.0));
            // Moving the center changes what the viewport shows, so a regeneration is requested
            // for this repair alone.
            auditInfo->requestRegen();
        }
    }
    // Done before the returns below, so the record goes back to its former open mode whatever the
    // outcome.
    if (upgraded)
        (void)record->downgradeOpen();
    if (findings == 0)
        return base;
    auditInfo->errorsFound(findings);
    // Without fixing, the findings are counted as found only, and the result says that errors
    // remain.
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(findings);
    // A base result that ranks above eFixedAllErrors is passed on, so that repairs made here do
    // not hide it.
    return base > Tavo::eFixedAllErrors ? base : Tavo::eFixedAllErrors;
}

// ---- Older versions -------------------------------------------------------------------------

namespace {

/// Cuts the entries from the "UCS" key to the item after the "VIEW" key's value (an earlier
/// save's) out of chain.
void viewportRecordDropOwnEntries(resbuf *&chain)
{
    // Receives the item in front of the marker. It stays null if the marker heads the chain, and
    // in that case the caller's head pointer has to move.
    resbuf *before = nullptr;
    resbuf *marker = KtDbSymbolTableRecordImp::findRoundTripMarker(chain, L"UCS", before);
    if (marker == nullptr)
        return;
    resbuf *last = marker;
    // Stops at the "VIEW" key or at the last item. If the key is missing, everything from "UCS" to
    // the end is therefore removed.
    while (last->rbnext != nullptr && !KtDbSymbolTableRecordImp::isRoundTripMarker(last, L"VIEW"))
        last = last->rbnext;
    if (KtDbSymbolTableRecordImp::isRoundTripMarker(last, L"VIEW") && last->rbnext != nullptr)
        last = last->rbnext;
    // The rest is remembered and the cut piece closed off before it is released, since the release
    // follows the links. With A, "UCS", 74, ..., "VIEW", 281, B the chain ends up as A, B.
    resbuf *after = last->rbnext;
    last->rbnext = nullptr;
    (void)ktutRelRb(marker);
    (before != nullptr ? before->rbnext : chain) = after;
}
} // namespace

Tavo::ErrorStatus KtDbViewportTableRecordImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                               KtDbObject *&replaceObj,
                                                               KtDbObjectId &replaceId,
                                                               bool &exchangeXData)
{
    (void)KtDbAbstractViewTableRecordImp::decomposeForSave(version, replaceObj, replaceId,
                                                           exchangeXData);
    const int target = static_cast<int>(version);
    // DWG data up to version 21 has no place for these UCS values and the render mode, as
    // dwgOutFields shows. For targets 17 to 21 they go into an extension record, from which
    // composeForLoad restores them.
    if (target >= 17 && target <= 21) {
        const KtDbViewInfo &info = viewInfo();
        const KtDbViewUcsPart &ucs = info.m_ucs;
        resbuf *head = nullptr;
        resbuf *tail = nullptr;
        // The order of the items is a contract with composeForLoad, which takes them by position.
        // The three points share one group code, so only their order tells origin, X axis and Y
        // axis apart.
        appendRoundTripMarker(head, tail, L"UCS");
        appendRoundTripShort(head, tail, 74, m_iconBit4 ? 1 : 0);
        appendRoundTripShort(head, tail, 71, ucsPresent() ? 1 : 0);
        appendRoundTripPoint(head, tail, ucs.origin.x, ucs.origin.y, ucs.origin.z);
        appendRoundTripPoint(head, tail, ucs.xAxis.x, ucs.xAxis.y, ucs.xAxis.z);
        appendRoundTripPoint(head, tail, ucs.yAxis.x, ucs.yAxis.y, ucs.yAxis.z);
        appendRoundTripReal(head, tail, 146, ucs.elevation);
        // Preset to non-orthographic, so a defined value is written even if the call below leaves
        // it untouched.
        KtDb::OrthographicView view = KtDb::kNonOrthoView;
        (void)isUcsOrthographic(view);
        appendRoundTripShort(head, tail, 79, static_cast<short>(view));
        appendRoundTripMarker(head, tail, L"VIEW");
        appendRoundTripShort(head, tail, 281, static_cast<short>(info.m_renderMode));
        KtDbXrecord *xrecord = createXrecord(facade(), KtDbSymbolTableRecordImp::kRoundTripKey);
        // Without a record to hold them the new items must be released here. The save still goes
        // on and reports success, only without this data.
        if (xrecord == nullptr) {
            (void)ktutRelRb(head);
            return Tavo::eOk;
        }
        // The entries of an earlier save are replaced, not repeated.
        resbuf *chain = nullptr;
        (void)xrecord->rbChain(&chain, database());
        // Removes just the entries of this class. Whatever else shares the record stays in front,
        // and the new items are appended after it, or become the whole chain if nothing is left.
        viewportRecordDropOwnEntries(chain);
        if (chain != nullptr)
            ktutLastResBuf(chain)->rbnext = head;
        else
            chain = head;
        if (chain != nullptr) {
            (void)xrecord->setFromRbChain(*chain, database());
            (void)ktutRelRb(chain);
        }
        (void)xrecord->close();
    }
    KtDbDatabase *db = database();
    // A drawing that comes from version 26 or earlier gets color index 250 when saved as 27, the
    // same ambient color that setDefaultVar assigns.
    if (target == 27 && db != nullptr && db->originalFileVersion() <= 26)
        (void)viewInfo().m_ambientColor.setColorIndex(250);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportTableRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                             KtDb::KtDbDwgVersion version)
{
    (void)KtDbAbstractViewTableRecordImp::composeForLoad(object, fileType, version);
    KtDbObject *dictionaryObject = nullptr;
    KtDbXrecord *xrecord = nullptr;
    (void)openRoundTrip(false, dictionaryObject, xrecord);
    // From here on both the dictionary and the extension record are open, so each way out has to
    // deal with both of them and with the chain.
    if (xrecord != nullptr) {
        auto *dictionary = KtDbDictionary::cast(dictionaryObject);
        resbuf *chain = nullptr;
        (void)xrecord->rbChain(&chain, database());
        resbuf *before = nullptr;
        resbuf *marker = findRoundTripMarker(chain, L"UCS", before);
        if (marker != nullptr) {
            // 74, 71, 10, 10, 10, 146, optional 340 and 341, 79, "VIEW", 281.
            resbuf *cursor = marker->rbnext;
            // Takes the next item only if its code matches and otherwise leaves the cursor in
            // place. This is how optional items work: if 341 follows 146 directly, take(340)
            // returns null and take(341) still finds its item.
            auto take = [&cursor](short code) {
                if (cursor == nullptr || cursor->restype != code)
                    return static_cast<resbuf *>(nullptr);
                resbuf *item = cursor;
                cursor = cursor->rbnext;
                return item;
            };
            // The calls must run in the order in which the items were stored, since each one moves
            // the shared cursor.
            resbuf *bit4 = take(74);
            resbuf *present = take(71);
            resbuf *origin = take(10);
            resbuf *xAxis = take(10);
            resbuf *yAxis = take(10);
            resbuf *elevation = take(146);
            (void)take(340);
            resbuf *base = take(341);
            resbuf *ortho = take(79);
            const bool viewKey = KtDbSymbolTableRecordImp::isRoundTripMarker(cursor, L"VIEW");
            if (viewKey)
                cursor = cursor->rbnext;
            resbuf *renderMode = take(281);
            // All required items are checked before the first member below is written, so a
            // damaged chain leaves these values unchanged. Only the base UCS id may be absent.
            if (bit4 == nullptr || present == nullptr || origin == nullptr || xAxis == nullptr
                || yAxis == nullptr || elevation == nullptr || ortho == nullptr || !viewKey
                || renderMode == nullptr) {
                (void)ktutRelRb(chain);
                (void)xrecord->close();
                (void)dictionaryObject->close();
                return Tavo::eInvalidResBuf;
            }
            (void)assertWriteEnabled(true, true);
            KtDbViewUcsPart &ucs = viewInfo().m_ucs;
            // The values are taken over while the chain is still intact, because the items are
            // released further down.
            m_iconBit4 = bit4->resval.rint != 0;
            setUcsPresent(present->resval.rint != 0);
            ucs.origin = dxfPoint(*origin);
            ucs.xAxis = dxfVector(*xAxis);
            ucs.yAxis = dxfVector(*yAxis);
            ucs.elevation = elevation->resval.rreal;
            if (base != nullptr)
                ucs.baseUcsId = dxfId(*base);
            ucs.orthoType = ortho->resval.rint;
            setRenderMode(renderMode->resval.rint);

            // The entries from "UCS" on go; those before it stay.
            if (before != nullptr) {
                // Splits the chain in two, so the record gets back only the part in front of "UCS"
                // and each part can be released by itself.
                before->rbnext = nullptr;
                (void)xrecord->setFromRbChain(*chain, database());
                (void)xrecord->close();
            } else {
                // Nothing came before "UCS", so the record held only these entries and is dropped
                // as a whole.
                dropRoundTrip(dictionaryObject, xrecord);
            }
            (void)ktutRelRb(marker);
            // If "UCS" headed the chain, chain and marker are the same item and have already been
            // released. Releasing again would free it twice.
            if (before != nullptr)
                (void)ktutRelRb(chain);
            // Asked before the dictionary is closed, as it must not be read afterwards. An
            // extension dictionary left empty by the drop is then released.
            const bool empty = dictionary->numEntries() == 0;
            (void)dictionaryObject->close();
            if (empty)
                (void)releaseExtensionDictionary();
        } else {
            (void)ktutRelRb(chain);
            (void)xrecord->close();
            (void)dictionaryObject->close();
        }
    }
    // Runs whether or not an extension record was found, and after it, so that it sees the render
    // mode restored above.
    viewInfo().composeForLoadRenderMode(facade(), fileType, static_cast<int>(version));
    return Tavo::eOk;
}
