// The 2D polyline's filing: DWG, DXF, R12 DXF, the whole entity with its vertices, the
// adaptation to older versions and copyFrom.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbObjectIterator.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <cmath>
#include <memory>

namespace {

// composeForLoad's file type of a DWG file; every other value is a DXF file.
constexpr int kPoly2dDwgFileType = 0;

// The vertex identifier travels through the round-trip xrecord for AC1010 to AC1021.
constexpr int kPoly2dRoundTripFrom = 17;
constexpr int kPoly2dRoundTripTo = 27;

// Returns the filer's version as a plain number, so that callers can compare it with 12 or 14.
// Both locals start at the current version, which is what comes back if the filer leaves them
// alone.
int poly2dDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// Gives null when the filer has no controller; the result goes straight to checkNormal.
KtDbAuditInfo *poly2dAuditInfo(const KtDbDxfFiler *filer)
{
    return filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
}

// Reads the point member of the union, so rb must hold a group that carries a point, such as 210.
KtGeVector3d poly2dVectorOf(const resbuf &rb)
{
    return KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // The curve part comes first, then the fields below, then the Base part. DWG fields have no
    // tags, so this order must match dwgOutFields exactly; one read moved or dropped shifts
    // everything after it.
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    short flags = 0;
    (void)filer->readInt16(&flags);
    // The flags are stored as a signed short but used unsigned. The cast keeps the bits, so 0x8000
    // is read as -32768 and becomes 0x8000 again.
    setPolylineFlags(static_cast<std::uint16_t>(flags));
    short type = 0;
    (void)filer->readInt16(&type);
    setCurveType(type);
    (void)filer->readDouble(&m_defaultStartWidth);
    (void)filer->readDouble(&m_defaultEndWidth);
    // Thickness and normal go through helper pairs: readThickness must face writeThickness, and
    // readExtrusion must face writeExtrusion, or the two sides may disagree on the layout.
    double thick = 0.0;
    (void)PvDbDwgFilerHelper::readThickness(filer, thick);
    setEDThickness(thick);
    (void)filer->readDouble(&m_elevation);
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    (void)PvDbDwgFilerHelper::readExtrusion(filer, normal);
    // The normal passes through checkNormal with the filer's audit info before it is stored, so
    // the stored vector is the one checkNormal returned.
    setNormalVector(checkNormal(normal, filer->getAuditInfo(), objectId()));
    // The results of the single reads above are dropped. This one query of the filer's status
    // stands for all of them and keeps Base from reading on after a failure.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Base::dwgInFields(filer);
}

Tavo::ErrorStatus KtDb2dPolylineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // Same sequence as dwgInFields: curve part, own fields, Base part. A field added here needs
    // its read at the same place there.
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(static_cast<short>(polylineFlags()));
    (void)filer->writeInt16(curveType());
    (void)filer->writeDouble(m_defaultStartWidth);
    (void)filer->writeDouble(m_defaultEndWidth);
    (void)PvDbDwgFilerHelper::writeThickness(filer, getEDThickness());
    (void)filer->writeDouble(m_elevation);
    (void)PvDbDwgFilerHelper::writeExtrusion(filer, getNormalVector());
    // Stands in for the dropped results of the writes above, before Base adds its part.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Base::dwgOutFields(filer);
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A bag filer gets nearly all the groups whatever their values. For other filers a group at
    // its default is left out unless the filer asks for defaults.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool defaults = filer->includesDefaultValues();
    (void)filer->writeString(100, KtDb2dPolyline::desc()->name());
    (void)filer->writeInt16(66, 1);
    (void)filer->writePoint3d(10, KtGePoint3d(0.0, 0.0, m_elevation));
    // Group 39 depends only on the value and the defaults setting; being a bag filer does not
    // force it, unlike the groups that follow.
    const double thick = getEDThickness();
    if (defaults || thick != 0.0)
        (void)filer->writeDouble(39, thick);
    if (bag || defaults || polylineFlags() != 0)
        (void)filer->writeInt16(70, static_cast<short>(polylineFlags()));
    if (bag || defaults || m_defaultStartWidth != 0.0)
        (void)filer->writeDouble(40, m_defaultStartWidth);
    if (bag || defaults || m_defaultEndWidth != 0.0)
        (void)filer->writeDouble(41, m_defaultEndWidth);
    // Groups 71 to 74 have no field behind them here: they go out as zeros and dxfInFields drops
    // them again.
    if (bag) {
        for (short code = 71; code <= 74; ++code)
            (void)filer->writeInt16(code, 0);
    }
    // The Z axis is the default normal, so group 210 is left out when the normal equals it within
    // the tolerance of isEqualTo.
    const KtGeVector3d normal = getNormalVector();
    if (bag || defaults || !normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, normal, 16);
    if (bag || defaults || curveType() != 0)
        (void)filer->writeInt16(75, curveType());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this class's subclass marker there is nothing to read, which counts as success and
    // leaves the fields below unchanged.
    if (!filer->atSubclassData(KtDb2dPolyline::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    // The loop ends at the first read that does not give eOk, whether that is the end of the data
    // or an error. The filer's status returned at the end tells the two apart.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            // dxfOutFields writes the elevation as the z of a point whose x and y are zero, so
            // only z is taken back.
            m_elevation = rb.resval.rpoint[2];
            break;
        case 39:
            setEDThickness(rb.resval.rreal);
            break;
        case 40:
            m_defaultStartWidth = rb.resval.rreal;
            break;
        case 41:
            m_defaultEndWidth = rb.resval.rreal;
            break;
        case 70:
            setPolylineFlags(static_cast<std::uint16_t>(rb.resval.rint));
            break;
        case 75:
            setCurveType(rb.resval.rint);
            break;
        case 210:
            setNormalVector(poly2dVectorOf(rb));
            break;
        // The writer puts constants in these groups, so they carry no state. They are listed to
        // keep them from reaching dxfReadData in the default case.
        case 66:
        case 71:
        case 72:
        case 73:
        case 74:
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    const bool defaults = filer->includesDefaultValues();
    // The version decides which groups may appear: below 12 there is no elevation, normal or curve
    // type, and thickness needs 14. At version 13, for example, an elevation of 5 is written while
    // a thickness of 2 is not.
    const int version = poly2dDxfVersion(filer);
    (void)filer->writeInt16(66, 1);
    if (version >= 12) {
        (void)filer->writePoint3d(10, KtGePoint3d(0.0, 0.0, m_elevation));
        const double thick = getEDThickness();
        if (version >= 14 && (defaults || thick != 0.0))
            (void)filer->writeDouble(39, thick);
    }
    if (defaults || polylineFlags() != 0)
        (void)filer->writeInt16(70, static_cast<short>(polylineFlags()));
    if (defaults || m_defaultStartWidth != 0.0)
        (void)filer->writeDouble(40, m_defaultStartWidth);
    if (defaults || m_defaultEndWidth != 0.0)
        (void)filer->writeDouble(41, m_defaultEndWidth);
    if (version >= 12) {
        // The zeros for 71 to 74 depend on defaults alone; this form has no special case for a bag
        // filer.
        if (defaults) {
            for (short code = 71; code <= 74; ++code)
                (void)filer->writeInt16(code, 0);
        }
        const KtGeVector3d normal = getNormalVector();
        if (defaults || !normal.isEqualTo(KtGeVector3d::kZAxis))
            (void)filer->writeVector3d(210, normal, 16);
        if (defaults || curveType() != 0)
            (void)filer->writeInt16(75, curveType());
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // The zero vector means that no normal was read. It is tested after the loop, so a file
    // without group 210 keeps the normal the object already has.
    KtGeVector3d normal(0.0, 0.0, 0.0);
    bool elevationSeen = false;
    // Group 38 is held back instead of being stored at once, because a group 10 or 30 that comes
    // later must win over it.
    double elevation38 = 0.0;
    if (!filer->atEndOfObject()) {
        resbuf rb{};
        for (;;) {
            // Clearing the buffer on each pass keeps a value from the previous group from showing
            // through when the next one fills only part of the union.
            rb = resbuf{};
            // The extended data test must come before the read, so that the first extended data
            // group is not consumed here.
            if (filer->atExtendedData() || filer->readResBuf(&rb) != Tavo::eOk)
                break;
            switch (rb.restype) {
            case 10:
                // The file reader hands 10/20/30 over as one point, as a bag does, so its z is
                // the elevation whatever the filer; a 0 cannot be told from a missing 30.
                if (rb.resval.rpoint[2] != 0.0) {
                    m_elevation = rb.resval.rpoint[2];
                    elevationSeen = true;
                }
                break;
            case 20:
                break;
            case 30:
                // A group 30 counts as an elevation even when it is 0, so it also shuts out group
                // 38.
                m_elevation = rb.resval.rreal;
                elevationSeen = true;
                break;
            case 38:
                elevation38 = rb.resval.rreal;
                break;
            case 40:
                m_defaultStartWidth = rb.resval.rreal;
                break;
            case 41:
                m_defaultEndWidth = rb.resval.rreal;
                break;
            case 70:
                setPolylineFlags(static_cast<std::uint16_t>(rb.resval.rint));
                break;
            case 71:
            case 72:
            case 73:
            case 74:
                break;
            case 75:
                setCurveType(rb.resval.rint);
                break;
            case 210:
                // Read whole as well; a filer that hands single coordinates follows with 220/230.
                normal = poly2dVectorOf(rb);
                break;
            // Groups 220 and 230 replace one coordinate each, so they must come after 210, which
            // overwrites all three. The sequence 210 = 0, 220 = 0, 230 = -1 ends as (0, 0, -1).
            case 220:
                normal.y = rb.resval.rreal;
                break;
            case 230:
                normal.z = rb.resval.rreal;
                break;
            default:
                (void)dxfReadData(filer, rb.restype, rb);
                break;
            }
            // Tested after each group, so that no read is tried past the end of the object.
            if (filer->atEndOfObject())
                break;
        }
    }
    if (!normal.isZeroLength())
        setNormalVector(checkNormal(normal, poly2dAuditInfo(filer), objectId()));
    // Group 38 is only a fallback. With 38 = 5 and a point whose z is 0 the elevation becomes 5;
    // with a point whose z is 2 it stays 2.
    if (!elevationSeen && elevation38 != 0.0)
        m_elevation = elevation38;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                            unsigned char *regAppTable) const
{
    return Base::dxfOut(filer, allXdFlag, regAppTable);
}

// ---- Older versions -------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::composeForLoad(KtDbObject *object, int fileType,
                                                    KtDb::KtDbDwgVersion version)
{
    // The chain gets its missing sequence end whatever the entity base answered.
    const Tavo::ErrorStatus es = Base::composeForLoad(object, fileType, version);
    // eNotImplementedYet from Base is not a failure here, and the vertices are still handled.
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    // Vertex identifiers are fetched only for DXF files up to the last round-trip version;
    // otherwise the work ends with what Base did.
    if (fileType == kPoly2dDwgFileType || static_cast<int>(version) > kPoly2dRoundTripTo)
        return Tavo::eOk;
    // A polyline with an object id is database resident. The vertex access needs to know this to
    // reach the entries of the chain.
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    for (it->start(); !it->done(); it->step()) {
        KtDb2dVertexAccess vertex(*it, resident, KtDb::kForRead);
        if (vertex.status() != Tavo::eOk)
            return vertex.status();
        if (!vertex.get())
            continue;
        // The vertex was opened for read and must be raised to write before composeVertexId
        // changes it. A failed upgrade stops the walk, and vertices already handled stay changed.
        const Tavo::ErrorStatus upgraded = vertex.upgrade();
        if (upgraded != Tavo::eOk)
            return upgraded;
        (void)vertex.imp()->composeVertexId(vertex.get());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                      KtDbObject *&replaceObj,
                                                      KtDbObjectId &replaceId, bool &exchangeXData)
{
    // Both outputs are cleared first, so the caller never sees stale values on an early return.
    replaceObj = nullptr;
    replaceId = KtDbObjectId();
    const Tavo::ErrorStatus es =
            Base::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    const int value = static_cast<int>(version);
    // Both ends of the range belong to it: versions 17 and 27 are handled, 16 and 28 give
    // eNotHandled.
    if (value < kPoly2dRoundTripFrom || value > kPoly2dRoundTripTo)
        return Tavo::eNotHandled;
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    for (it->start(); !it->done(); it->step()) {
        KtDb2dVertexAccess vertex(*it, resident, KtDb::kForRead);
        if (vertex.status() != Tavo::eOk)
            return vertex.status();
        // An identifier of 0 means there is nothing to carry over. Such vertices are skipped
        // before the upgrade, so they are never raised to write.
        if (!vertex.get() || vertex.imp()->vertexIdentifier() == 0)
            continue;
        const Tavo::ErrorStatus upgraded = vertex.upgrade();
        if (upgraded != Tavo::eOk)
            return upgraded;
        (void)vertex.imp()->decomposeVertexId(vertex.get());
    }
    return Tavo::eOk;
}

// ---- Copying --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::copyFrom(const KtRxObject *other)
{
    const Tavo::ErrorStatus es = Base::copyFrom(other);
    if (es != Tavo::eOk)
        return es;
    // Base has already run at this point, so a source that is not a KtDbObject is refused only
    // after the Base part was copied.
    if (!KtDbObject::cast(other))
        return Tavo::eInvalidInput;
    // The container's data is copied last, once Base has succeeded and the type of the source is
    // known.
    return copyContainerDataFrom(other);
}
