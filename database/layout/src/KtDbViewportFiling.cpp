// The viewport's DWG and DXF fields, by file version.

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFilerController.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportImp.h"
#include "KtRxClass.h"
#include "PvDbNameCopy.h"
#include "TavoResBuf.h"

namespace {

// Versions as the filers report them.
constexpr int kViewportDxfFrom = 14;  // the R13 DXF form ("AcDbViewport" groups)
constexpr int kViewportViewFrom = 22; // the view and its settings in the record
// From 24 on, the frozen layers are filed as soft pointers, the shade plot word joins the record
// and the VX record id is no longer part of it.
constexpr int kViewportSoftLayersFrom = 24;
constexpr int kViewportAlternate = 26; // "AC701a": no snap angle nor snap base point
// Shares the number 26 with kViewportAlternate, but the two are tested differently: this one with
// >=, so it also holds for 27 and later, the other with !=, so it concerns 26 alone. Version 27
// therefore files the snap angle and the render fields, version 26 the render fields without the
// snap angle.
constexpr int kViewportRenderFrom = 26;

/// The id of a DXF reference group, null when the handle finds nothing.
KtDbObjectId viewportGroupId(const resbuf &rb)
{
    KtDbObjectId id;
    // A handle that does not resolve gives a fresh null id, whatever the call left in id. The
    // callers build on that: the frozen layer groups drop a null, while the single references
    // store it and so lose what they held before.
    if (ktdbGetObjectId(id, rb.resval.rlname) != Tavo::eOk)
        return KtDbObjectId();
    return id;
}

// Takes the block from the header variables of the database. Without a database the answer is a
// null id, so callers test for null before they compare it with an owner.
KtDbObjectId viewportPaperSpaceBlock(KtDbDatabase *db)
{
    return db ? KtDbObjectId(KtDbSystemInternals::getImpDatabase(db)->headerVar().paperSpace())
              : KtDbObjectId();
}

} // namespace

// Writes the fields in a fixed order without codes, so dwgInFields has to mirror each step and
// each version test. Below 22 the record holds the frame and the VX record id. Versions 22 and 23
// add the view, with hard layer pointers and the VX record id after the clip entity. Versions 24
// and 25 use soft layer pointers and add the shade plot word, and 26 and up add the major grid
// lines and the render fields.
Tavo::ErrorStatus KtDbViewportImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The entity's own data precedes the viewport's in the record. If it fails, nothing of the
    // viewport is written.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    // Only a viewport of paper space has a VX record in a file.
    const KtDbObjectId paper = viewportPaperSpaceBlock(database());
    // Without the null test, a viewport with no owner would match a drawing with no paper space
    // block, because two null ids compare equal. In the other cases a null id is still written
    // where the version has this field, which keeps the later fields in their places.
    const KtDbHardPointerId vxRecord =
            (!paper.isNull() && ownerId() == paper) ? m_vxTableRecordId : KtDbObjectId();
    (void)filer->writePoint3d(m_centerPoint);
    (void)filer->writeDouble(m_width);
    (void)filer->writeDouble(m_height);
    if (version < kViewportViewFrom) {
        (void)filer->writeHardPointerId(vxRecord);
    } else {
        (void)filer->writePoint3d(m_viewTarget);
        (void)filer->writeVector3d(m_viewDirection);
        (void)filer->writeDouble(m_twistAngle);
        (void)filer->writeDouble(m_viewHeight);
        (void)filer->writeDouble(m_lensLength);
        (void)filer->writeDouble(m_frontClipDistance);
        (void)filer->writeDouble(m_backClipDistance);
        // Version 26 lacks this angle and, after the view centre, the snap base point. The centre
        // stands between them in every version from 22 on, hence two separate tests instead of one
        // block.
        if (version != kViewportAlternate)
            (void)filer->writeDouble(m_snapAngle);
        (void)filer->writePoint2d(m_viewCenter);
        if (version != kViewportAlternate)
            (void)filer->writePoint2d(m_snapBasePoint);
        (void)filer->writeVector2d(m_snapIncrement);
        (void)filer->writeVector2d(m_gridIncrement);
        (void)filer->writeInt16(static_cast<short>(m_circleSides));
        if (version >= kViewportRenderFrom)
            (void)filer->writeInt16(static_cast<short>(m_gridMajor));
        // A file gets only the layers that still exist; other filers keep the list whole.
        const bool file = filer->filerType() == KtDb::kFileFiler;
        // The count goes out ahead of the ids, so the layers are walked twice, and both loops must
        // skip the same ones. Otherwise the reader would take too many or too few ids and misread
        // every later field. With three layers, one of them erased, a file gets the count 2 and
        // two ids, an undo filer the count 3 and three ids.
        int count = 0;
        for (const KtDbHardPointerId &id : m_frozenLayers) {
            if (!file || !id.isErased())
                ++count;
        }
        (void)filer->writeInt32(count);
        for (const KtDbHardPointerId &id : m_frozenLayers) {
            if (file && id.isErased())
                continue;
            // The kind of pointer has to agree with the test in dwgInFields, which chooses between
            // the soft and the hard read call by the same version limit.
            if (version >= kViewportSoftLayersFrom)
                (void)filer->writeSoftPointerId(KtDbSoftPointerId(id));
            else
                (void)filer->writeHardPointerId(id);
        }
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_clipEntityId));
        // Versions 22 and 23 hold the VX record id here, behind the clip entity, not behind the
        // frame as the versions below 22 do.
        if (version < kViewportSoftLayersFrom)
            (void)filer->writeHardPointerId(vxRecord);
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_ucsNameId));
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_ucsBaseId));
        (void)filer->writeInt32(m_status);
        (void)filer->writeString(m_plotStyleSheet ? m_plotStyleSheet : L"");
        (void)filer->writeUInt8(m_renderMode);
        (void)filer->writeBool(m_ucsIconAtUcsOrigin);
        (void)filer->writeBool(m_ucsPerViewport);
        (void)filer->writePoint3d(m_ucsOrigin);
        (void)filer->writeVector3d(m_ucsXAxis);
        (void)filer->writeVector3d(m_ucsYAxis);
        (void)filer->writeDouble(m_elevation);
        (void)filer->writeInt16(static_cast<short>(m_orthographicType));
        if (version >= kViewportSoftLayersFrom)
            (void)filer->writeInt16(m_shadePlot);
        // The whole block depends on one test, and its order counts: soft and hard ids alternate
        // with plain values, and the reader takes them in just this sequence.
        if (version >= kViewportRenderFrom) {
            (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_backgroundId));
            (void)filer->writeHardPointerId(KtDbHardPointerId(m_visualStyleId));
            (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_shadePlotId));
            (void)filer->writeBool(m_defaultLighting);
            (void)filer->writeUInt8(m_defaultLightingType);
            (void)filer->writeDouble(m_brightness);
            (void)filer->writeDouble(m_contrast);
            (void)m_ambientLightColor.dwgOut(filer);
            (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(m_sunId));
        }
    }
    // Versions without a sun field still carry the sun along with the drawing.
    if (version >= 17 && version <= 25 && !m_sunId.isNull()) {
        // A filer without a controller gets no reference to the sun. On reading one of these
        // versions, m_sunId is left as it was.
        if (KtDbFilerController *controller = filer->controller())
            controller->addReference(m_sunId, KtDb::kHardOwnershipRef);
    }
    // The results of the single writes are dropped above, so a failed write reaches the caller
    // through the status the filer holds at the end.
    return filer->filerStatus();
}

// Reads the record in the order of dwgOutFields, with the same version tests, so the two methods
// have to change together. A field the version does not have keeps its former value: below 26, for
// instance, m_gridMajor is not touched.
Tavo::ErrorStatus KtDbViewportImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, false);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    // Taken before the read overwrites the field, because the undo test at the end compares the
    // old number with the new one.
    const std::uint16_t circleSidesBefore = m_circleSides;
    // The object may already hold layers, as when an undo record is read back into it. The ids
    // below are appended, so the old ones have to go first.
    m_frozenLayers.setLogicalLength(0);
    KtDbHardPointerId id;
    (void)filer->readPoint3d(&m_centerPoint);
    (void)filer->readDouble(&m_width);
    (void)filer->readDouble(&m_height);
    if (version < kViewportViewFrom) {
        (void)filer->readHardPointerId(&id);
        m_vxTableRecordId = id;
    } else {
        (void)filer->readPoint3d(&m_viewTarget);
        (void)filer->readVector3d(&m_viewDirection);
        (void)filer->readDouble(&m_twistAngle);
        (void)filer->readDouble(&m_viewHeight);
        (void)filer->readDouble(&m_lensLength);
        (void)filer->readDouble(&m_frontClipDistance);
        (void)filer->readDouble(&m_backClipDistance);
        if (version != kViewportAlternate)
            (void)filer->readDouble(&m_snapAngle);
        (void)filer->readPoint2d(&m_viewCenter);
        if (version != kViewportAlternate)
            (void)filer->readPoint2d(&m_snapBasePoint);
        (void)filer->readVector2d(&m_snapIncrement);
        (void)filer->readVector2d(&m_gridIncrement);
        short word = 0;
        (void)filer->readInt16(&word);
        // The number travels as a signed 16-bit word and the cast restores its upper half: 40000
        // is written as -25536 and comes back as 40000.
        m_circleSides = static_cast<std::uint16_t>(word);
        if (version >= kViewportRenderFrom) {
            (void)filer->readInt16(&word);
            m_gridMajor = static_cast<std::uint16_t>(word);
        }
        // Stays 0 if the count cannot be read. A zero or negative count leaves the layer list
        // empty, as the loop never starts.
        int count = 0;
        (void)filer->readInt32(&count);
        // Each id takes at least a bit of the file: a count the record cannot hold ends the
        // list at the first failed read.
        for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
            KtDbObjectId layer;
            if (version >= kViewportSoftLayersFrom) {
                KtDbSoftPointerId soft;
                if (filer->readSoftPointerId(&soft) != Tavo::eOk)
                    break;
                layer = soft;
            } else {
                KtDbHardPointerId hard;
                if (filer->readHardPointerId(&hard) != Tavo::eOk)
                    break;
                layer = hard;
            }
            // Redirection comes before the null test, so the test applies to the id that is really
            // stored. Null ids are dropped, and the list can end up shorter than the count in the
            // record.
            layer.convertToRedirectedId();
            if (!layer.isNull())
                m_frozenLayers.push_back(KtDbHardPointerId(layer));
        }
        (void)filer->readHardPointerId(&id);
        m_clipEntityId = id;
        // Versions 22 and 23 only. From 24 on the record has no such field, and m_vxTableRecordId
        // keeps its value.
        if (version < kViewportSoftLayersFrom) {
            (void)filer->readHardPointerId(&id);
            m_vxTableRecordId = id;
        }
        (void)filer->readHardPointerId(&id);
        m_ucsNameId = id;
        (void)filer->readHardPointerId(&id);
        m_ucsBaseId = id;
        int flags = 0;
        (void)filer->readInt32(&flags);
        m_status = flags;
        KtString sheet;
        (void)filer->readString(sheet);
        // The new name is in the local string by now, so the old array can be released before the
        // copy is made. An empty name is held as null, which is why the writers test the pointer.
        delete[] m_plotStyleSheet;
        m_plotStyleSheet = sheet.isEmpty() ? nullptr : pvDbNameCopy(sheet.kwszPtr());
        (void)filer->readUInt8(&m_renderMode);
        (void)filer->readBool(&m_ucsIconAtUcsOrigin);
        (void)filer->readBool(&m_ucsPerViewport);
        (void)filer->readPoint3d(&m_ucsOrigin);
        (void)filer->readVector3d(&m_ucsXAxis);
        (void)filer->readVector3d(&m_ucsYAxis);
        (void)filer->readDouble(&m_elevation);
        (void)filer->readInt16(&word);
        m_orthographicType = word;
        if (version >= kViewportSoftLayersFrom)
            (void)filer->readInt16(&m_shadePlot);
        if (version >= kViewportRenderFrom) {
            KtDbSoftPointerId soft;
            (void)filer->readSoftPointerId(&soft);
            m_backgroundId = soft;
            (void)filer->readHardPointerId(&id);
            m_visualStyleId = id;
            (void)filer->readSoftPointerId(&soft);
            m_shadePlotId = soft;
            (void)filer->readBool(&m_defaultLighting);
            (void)filer->readUInt8(&m_defaultLightingType);
            (void)filer->readDouble(&m_brightness);
            (void)filer->readDouble(&m_contrast);
            (void)m_ambientLightColor.dwgIn(filer);
            KtDbHardOwnershipId sun;
            (void)filer->readHardOwnershipId(&sun);
            m_sunId = sun;
        }
    }
    // Undo and other filers that are not files can alter a viewport already in use, so its view,
    // direction and UCS are marked as changed. Loading from a file sets none of these marks.
    if (filer->filerType() != KtDb::kFileFiler)
        m_changeBits |= kViewChanged | kDirectionChanged | kUcsChanged;
    // The circle sides are marked for undo alone, and only if the number really differs. Going
    // from 100 back to 100 sets nothing.
    if (filer->filerType() == KtDb::kUndoFiler && m_circleSides != circleSidesBefore)
        m_changeBits |= kCircleSidesChanged;
    return Tavo::eOk;
}

// Writes each field as a coded group. dxfInFields finds fields by their code, so a group left out
// here does not shift the others, unlike a field left out of the DWG record.
Tavo::ErrorStatus KtDbViewportImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const int version = filerVersion(filer);
    // Versions below 14 have no form with subclass markers. Nothing is written for them here, not
    // even the entity's own groups; dxfOutFields_R12 serves the older form.
    if (version < kViewportDxfFrom)
        return filer->filerStatus();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const KtDbViewport *viewport = KtDbViewport::cast(facade());
    const int status = statusField(viewport);
    (void)filer->writeString(100, KtDbViewport::desc()->name());
    if (version <= 19)
        (void)filer->writeInt16(68, static_cast<short>(status));
    (void)filer->writePoint3d(10, m_centerPoint);
    (void)filer->writeDouble(40, m_width);
    (void)filer->writeDouble(41, m_height);
    if ((version >= 17 && version <= 21) || (version >= kViewportViewFrom && status != 0))
        (void)filer->writeInt16(68, static_cast<short>(status));
    (void)filer->writeInt16(69, static_cast<short>(number()));
    // For versions 14 to 21 the viewport's groups end with the frame, the status and the number.
    if (version < kViewportViewFrom)
        return filer->filerStatus();
    (void)filer->writePoint2d(12, m_viewCenter);
    (void)filer->writePoint2d(13, m_snapBasePoint);
    (void)filer->writeVector2d(14, m_snapIncrement);
    (void)filer->writeVector2d(15, m_gridIncrement);
    (void)filer->writeVector3d(16, m_viewDirection);
    (void)filer->writePoint3d(17, m_viewTarget);
    (void)filer->writeDouble(42, m_lensLength);
    (void)filer->writeDouble(43, m_frontClipDistance);
    (void)filer->writeDouble(44, m_backClipDistance);
    (void)filer->writeDouble(45, m_viewHeight);
    (void)filer->writeDouble(50, m_snapAngle);
    (void)filer->writeDouble(51, m_twistAngle);
    (void)filer->writeInt16(72, static_cast<short>(m_circleSides));
    // DXF keeps 330 to 339 for soft pointers and 340 to 349 for hard ones, so the code follows the
    // pointer kind used in the DWG record of the same version. The reader accepts both.
    const short layerCode = version >= kViewportSoftLayersFrom ? 331 : 341;
    for (const KtDbHardPointerId &id : m_frozenLayers) {
        // Erased layers are left out for every kind of filer here, whereas dwgOutFields leaves
        // them out for files alone.
        if (!id.isErased())
            (void)filer->writeObjectId(layerCode, id);
    }
    (void)filer->writeInt32(90, m_status);
    // A null reference is not written at all. The same holds for the UCS, background, shade plot,
    // visual style and sun ids further down.
    if (!m_clipEntityId.isNull())
        (void)filer->writeObjectId(340, m_clipEntityId);
    (void)filer->writeString(1, m_plotStyleSheet ? m_plotStyleSheet : L"");
    (void)filer->writeInt8(281, static_cast<char>(m_renderMode));
    (void)filer->writeInt16(71, m_ucsPerViewport ? 1 : 0);
    (void)filer->writeInt16(74, m_ucsIconAtUcsOrigin ? 1 : 0);
    (void)filer->writePoint3d(110, m_ucsOrigin);
    (void)filer->writeVector3d(111, m_ucsXAxis);
    (void)filer->writeVector3d(112, m_ucsYAxis);
    if (!m_ucsNameId.isNull())
        (void)filer->writeObjectId(345, m_ucsNameId);
    if (!m_ucsBaseId.isNull())
        (void)filer->writeObjectId(346, m_ucsBaseId);
    (void)filer->writeInt16(79, static_cast<short>(m_orthographicType));
    (void)filer->writeDouble(146, m_elevation, 16);
    if (version >= kViewportSoftLayersFrom)
        (void)filer->writeInt16(170, m_shadePlot);
    // The optional ids use the codes of their pointer kind: 332 and 333 are soft pointers, 348 a
    // hard pointer, and 361 for the sun a hard owner, as in the DWG record.
    if (version >= kViewportRenderFrom) {
        (void)filer->writeInt16(61, static_cast<short>(m_gridMajor));
        if (!m_backgroundId.isNull())
            (void)filer->writeObjectId(332, m_backgroundId);
        if (!m_shadePlotId.isNull())
            (void)filer->writeObjectId(333, m_shadePlotId);
        if (!m_visualStyleId.isNull())
            (void)filer->writeObjectId(348, m_visualStyleId);
        (void)filer->writeBool(292, m_defaultLighting);
        (void)filer->writeInt8(282, static_cast<char>(m_defaultLightingType));
        (void)filer->writeDouble(141, m_brightness);
        (void)filer->writeDouble(142, m_contrast);
        (void)m_ambientLightColor.dxfOut(filer, 1);
        if (!m_sunId.isNull())
            (void)filer->writeObjectId(361, m_sunId);
    }
    return filer->filerStatus();
}

// Reads groups until the filer has no more to give and stores each by its code, in whatever order
// they come. Groups that do not occur leave their fields alone, except for the layer list and the
// two read values, which are reset first.
Tavo::ErrorStatus KtDbViewportImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the viewport's subclass marker there is nothing to read. The method returns before
    // it empties the layer list, so the object keeps its state.
    if (!filer->atSubclassData(KtDbViewport::desc()->name()))
        return Tavo::eOk;
    m_frozenLayers.setLogicalLength(0);
    // The value -1 stands for a group that was not met. That differs from a status of 0, for which
    // dxfOutFields writes no group 68 from version 22 on.
    m_readStatus = -1;
    m_readNumber = -1;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Points into the value of the current group, so it has a meaning only in the cases for
        // point groups.
        const double *p = rb.resval.rpoint;
        switch (rb.restype) {
        case 1: {
            // The copy is made before the old name is released, so the field never points to freed
            // memory.
            wchar_t *copy = pvDbNameCopy(rb.resval.rstring);
            delete[] m_plotStyleSheet;
            m_plotStyleSheet = copy;
            break;
        }
        case 10:
            m_centerPoint.set(p[0], p[1], p[2]);
            break;
        case 12:
            m_viewCenter.set(p[0], p[1]);
            break;
        case 13:
            m_snapBasePoint.set(p[0], p[1]);
            break;
        case 14:
            m_snapIncrement.set(p[0], p[1]);
            break;
        case 15:
            m_gridIncrement.set(p[0], p[1]);
            break;
        case 16:
            m_viewDirection.set(p[0], p[1], p[2]);
            break;
        case 17:
            m_viewTarget.set(p[0], p[1], p[2]);
            break;
        case 40:
            m_width = rb.resval.rreal;
            break;
        case 41:
            m_height = rb.resval.rreal;
            break;
        case 42:
            m_lensLength = rb.resval.rreal;
            break;
        case 43:
            m_frontClipDistance = rb.resval.rreal;
            break;
        case 44:
            m_backClipDistance = rb.resval.rreal;
            break;
        case 45:
            m_viewHeight = rb.resval.rreal;
            break;
        case 50:
            m_snapAngle = rb.resval.rreal;
            break;
        case 51:
            m_twistAngle = rb.resval.rreal;
            break;
        case 61:
            m_gridMajor = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        // The group just read already belongs to the colour, so it is handed back for the colour
        // to read itself. Code 63 is the usual colour group 62 plus the offset 1, the same offset
        // dxfOutFields passes.
        case 63:
            (void)filer->pushBackItem();
            (void)m_ambientLightColor.dxfIn(filer, 1);
            break;
        case 68:
            // The status and the number are only noted here. The flag word itself comes from group
            // 90.
            m_readStatus = rb.resval.rint;
            break;
        case 69:
            m_readNumber = rb.resval.rint;
            break;
        case 71:
            m_ucsPerViewport = rb.resval.rint != 0;
            break;
        case 72:
            m_circleSides = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 74:
            m_ucsIconAtUcsOrigin = rb.resval.rint != 0;
            break;
        case 79:
            m_orthographicType = rb.resval.rint;
            break;
        case 90:
            m_status = rb.resval.rlong;
            break;
        case 110:
            m_ucsOrigin.set(p[0], p[1], p[2]);
            break;
        case 111:
            m_ucsXAxis.set(p[0], p[1], p[2]);
            break;
        case 112:
            m_ucsYAxis.set(p[0], p[1], p[2]);
            break;
        case 141:
            m_brightness = rb.resval.rreal;
            break;
        case 142:
            m_contrast = rb.resval.rreal;
            break;
        case 146:
            m_elevation = rb.resval.rreal;
            break;
        case 170:
            m_shadePlot = rb.resval.rint;
            break;
        case 281:
            (void)assertWriteEnabled(true, true);
            m_renderMode = static_cast<std::uint8_t>(rb.resval.rint);
            m_changeBits |= kRenderModeChanged;
            break;
        case 282:
            m_defaultLightingType = static_cast<std::uint8_t>(rb.resval.rint);
            break;
        case 292:
            m_defaultLighting = rb.resval.rint != 0;
            break;
        // Both codes feed one list, because the writer uses 341 for versions 22 and 23 and 331
        // from 24 on. An id that does not resolve is dropped, so the list holds no nulls from
        // here.
        case 331:
        case 341: {
            const KtDbObjectId layer = viewportGroupId(rb);
            if (!layer.isNull())
                m_frozenLayers.push_back(KtDbHardPointerId(layer));
            break;
        }
        case 332:
            m_backgroundId = viewportGroupId(rb);
            break;
        case 333:
            m_shadePlotId = viewportGroupId(rb);
            break;
        case 340:
            m_clipEntityId = viewportGroupId(rb);
            break;
        case 345:
            m_ucsNameId = viewportGroupId(rb);
            break;
        case 346:
            m_ucsBaseId = viewportGroupId(rb);
            break;
        case 348:
            m_visualStyleId = viewportGroupId(rb);
            break;
        case 361:
            m_sunId = viewportGroupId(rb);
            break;
        // Codes without a case are passed over, so a group unknown here does not stop the read.
        default:
            break;
        }
    }
    return filer->filerStatus();
}

// The older form has no subclass marker and carries just the frame, the status and the number
// after the entity's own groups.
Tavo::ErrorStatus KtDbViewportImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbEntityImp::dxfOutFields_R12(filer);
    const KtDbViewport *viewport = KtDbViewport::cast(facade());
    (void)filer->writePoint3d(10, m_centerPoint);
    (void)filer->writeDouble(40, m_width);
    (void)filer->writeDouble(41, m_height);
    if (filerVersion(filer) >= kViewportDxfFrom)
        (void)filer->writeInt16(68, static_cast<short>(statusField(viewport)));
    (void)filer->writeInt16(69, static_cast<short>(number()));
    return filer->filerStatus();
}

// Reads the older form and may turn the viewport off at the end. That step needs the owner and the
// paper space block, so it comes after all the groups.
Tavo::ErrorStatus KtDbViewportImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const bool file = filer->filerType() == KtDb::kFileFiler;
    // The switch below has no case for this setting, so a viewport loaded from a file starts with
    // it cleared. Other filers leave it as it is.
    if (file)
        m_ucsPerViewport = false;
    if (!filer->atEndOfObject()) {
        resbuf rb{};
        // Stops in front of the extended data, which is left in the filer for whoever reads it
        // next.
        while (!filer->atExtendedData() && filer->readResBuf(&rb) == Tavo::eOk) {
            switch (rb.restype) {
            case 10:
                m_centerPoint.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            // Group 10 sets all three coordinates. Codes 20 and 30 take y and z for input that
            // delivers them as groups of their own.
            case 20:
                m_centerPoint.y = rb.resval.rreal;
                break;
            case 30:
                m_centerPoint.z = rb.resval.rreal;
                break;
            case 40:
                m_width = rb.resval.rreal;
                break;
            case 41:
                m_height = rb.resval.rreal;
                break;
            case 68:
                m_readStatus = rb.resval.rint;
                break;
            case 69:
                m_readNumber = rb.resval.rint;
                break;
            default:
                (void)dxfReadData(filer, rb.restype, rb);
                break;
            }
            // Tested after each group, so that no read is tried past the end of this object.
            if (filer->atEndOfObject())
                break;
        }
    }
    // A viewport that is still being read may not belong to a database yet; the filer's database
    // then takes its place.
    KtDbDatabase *db = database();
    if (!db)
        db = filer->database();
    if (file && db && m_readStatus == 0) {
        // A viewport of paper space that the file lists as off.
        const KtDbObjectId paper = viewportPaperSpaceBlock(db);
        if (!paper.isNull() && ownerId() == paper) {
            // Has to run before the flag changes, since it hands the present status word to the
            // undo filer.
            recordStatusFlagModify();
            m_status |= kOff;
            m_changeBits |= kViewChanged;
        }
    }
    return filer->filerStatus();
}
