// The 3D polyline's filing: DWG, DXF and R12 DXF, and the load-time composition.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

// DWG curve flags: bit value 1 stands for curve type 5, 2 for curve type 6.
constexpr unsigned char kPoly3dDwgQuad = 1;
// Tested after the quadratic bit on reading, so a byte with both bits set loads as curve type 5.
constexpr unsigned char kPoly3dDwgCubic = 2;
// The DXF version value from which the POLYLINE record carries its dummy point and the
// smooth-surface groups.
constexpr int kPoly3dDxfPointFrom = 12;

// Gives the filer's version as a plain number so that it can be compared with kPoly3dDxfPointFrom.
// The status of the call is dropped: if the filer leaves the two outputs alone, the current
// version stands.
int poly3dDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

} // namespace

// ---- DWG --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // The curve base reads first, then the two bytes of this class, then Base. DWG fields carry no
    // tags, so this order has to stay the same as in dwgOutFields.
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Starts at zero, so a read that stores nothing yields a simple polyline.
    unsigned char curveFlags = 0;
    (void)filer->readUInt8(&curveFlags);
    std::int16_t type = 0;
    if (curveFlags & kPoly3dDwgQuad)
        type = 5;
    else if (curveFlags & kPoly3dDwgCubic)
        type = 6;
    setCurveType(type);
    unsigned char flags = 0;
    (void)filer->readUInt8(&flags);
    // The flags byte from the file does not carry the spline-fit mark, since dwgOutFields stores
    // just the closed bit. The mark is rebuilt from the curve type: curve flags 2 give type 6 and
    // so set kSplineFit. Without it polyType would answer kSimplePoly3d.
    std::uint16_t word = flags;
    if (type != 0)
        word |= kSplineFit;
    setPolylineFlags(word);
    // One check covers both byte reads, and it comes before Base goes on reading from a filer that
    // has already failed.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Base::dwgInFields(filer);
}

Tavo::ErrorStatus KtDb3dPolylineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Curve types other than 5 and 6 are written as zero and come back as type 0.
    unsigned char curveFlags = 0;
    if (curveType() == 5)
        curveFlags = kPoly3dDwgQuad;
    else if (curveType() == 6)
        curveFlags = kPoly3dDwgCubic;
    (void)filer->writeUInt8(curveFlags);
    (void)filer->writeUInt8(static_cast<unsigned char>(polylineFlags() & kClosed));
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    return Base::dwgOutFields(filer);
}

// ---- DXF --------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A bag filer gets the normal ahead of groups 71 to 75, while other filers get it after them.
    // Hence the two separate writes of group 210 below.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool withPoint = poly3dDxfVersion(filer) >= kPoly3dDxfPointFrom;
    (void)filer->writeString(100, KtDb3dPolyline::desc()->name());
    (void)filer->writeInt16(66, 1);
    if (withPoint)
        (void)filer->writePoint3d(10, KtGePoint3d::kOrigin);
    (void)filer->writeInt16(70, static_cast<short>(polylineFlags() | kPolyline3d));
    (void)filer->writeDouble(40, 0.0);
    (void)filer->writeDouble(41, 0.0);
    if (bag)
        (void)filer->writeVector3d(210, KtGeVector3d::kZAxis);
    // A filer that is not a bag and has a version value below 12 gets none of the groups 71 to 75,
    // nor the normal.
    if (bag || withPoint) {
        // Groups 71 to 74 go out as zeros. Of this run, group 75 alone carries data of the
        // polyline, its curve type.
        for (short code = 71; code <= 74; ++code)
            (void)filer->writeInt16(code, 0);
        (void)filer->writeInt16(75, curveType());
    }
    if (!bag && withPoint)
        (void)filer->writeVector3d(210, KtGeVector3d::kZAxis);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3dPolylineImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this class's subclass marker there is nothing to read here. That is no error, and
    // flags and curve type keep their values.
    if (!filer->atSubclassData(KtDb3dPolyline::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    // The loop runs until the filer has no further group to give. Groups may come in any order,
    // because each case sets its own field.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            // The whole flag word is replaced, spline-fit and closed bits included, so nothing set
            // earlier survives this group.
            setPolylineFlags(static_cast<std::uint16_t>(rb.resval.rint));
            break;
        case 75:
            setCurveType(rb.resval.rint);
            break;
        // These are common entity groups, such as layer (8), linetype (6) and colour (62). When
        // they turn up after the subclass marker they still belong to the entity, so they are
        // passed on.
        case 6:
        case 8:
        case 48:
        case 62:
        case 370:
        case 420:
        case 430:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        // Groups that dxfOutFields writes with fixed values, such as 10, 40 and 210, end up here
        // and are dropped.
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDb3dPolylineImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(10, KtGePoint3d::kOrigin);
    (void)filer->writeInt16(66, 1);
    (void)filer->writeInt16(70, static_cast<short>(polylineFlags() | kPolyline3d));
    // A filer that asks for default values gets every group. Otherwise the zeros are left out, and
    // group 75 appears just for a nonzero curve type.
    if (filer->includesDefaultValues()) {
        (void)filer->writeDouble(40, 0.0);
        (void)filer->writeDouble(41, 0.0);
        for (short code = 71; code <= 74; ++code)
            (void)filer->writeInt16(code, 0);
        (void)filer->writeInt16(75, curveType());
    } else if (curveType() != 0) {
        (void)filer->writeInt16(75, curveType());
    }
    return filer->filerStatus();
}

// Unlike dxfInFields this neither calls the curve base nor looks for a subclass marker. One loop
// handles the polyline's own groups and passes the entity's groups on to dxfReadData.
Tavo::ErrorStatus KtDb3dPolylineImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            setPolylineFlags(static_cast<std::uint16_t>(rb.resval.rint));
            break;
        case 75:
            setCurveType(rb.resval.rint);
            break;
        // These groups are consumed without being stored. Listing them keeps them away from the
        // default case, which would hand them to dxfReadData.
        case 10:
        case 39:
        case 40:
        case 41:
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
    return Tavo::eOk;
}

// ---- Load-time composition --------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::composeForLoad(KtDbObject *object, int fileType,
                                                    KtDb::KtDbDwgVersion version)
{
    // The chain gets its missing sequence end whatever the entity base answered.
    return Base::composeForLoad(object, fileType, version);
}
