// The MPolygon record in DWG and DXF form: its loops, plane, pattern and gradient.

#include "KtCmColor.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbGeEdgesIO.h"
#include "KtDbHatchImp.h"
#include "KtDbImpMPolygon.h"
#include "KtGePoint3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDbCaughtStatus.h"
#include "PvDbDwgFilerHelper.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
/// Gradient data travel from this version code on.
constexpr int kMPolygonFirstGradientVersion = 24;
// Precision argument for loop vertices and bulges in the DXF record. The other reals there are
// written without an explicit precision.
constexpr int kMPolygonPrecision = 16;
// A bulge is the tangent of a quarter of the arc's included angle, so 0 is a straight segment and
// 1 a half circle. Magnitudes up to this limit count as straight, and a loop in which all bulges
// are that small is written without them.
constexpr double kMPolygonFlatBulge = 1e-10;

// A template because the DWG and the DXF filer are both asked through dwgVersion. The version
// starts as kDwgCurrent, which remains the answer if the call does not set it.
template <typename Filer> int mpolygonVersionOf(Filer *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// For these filer kinds the DWG methods stop after the base entity fields. What follows in an
// MPolygon record is numbers, text, points and colours, not object ids. Reader and writer must
// share this test, or one would expect data that the other left out.
bool mpolygonRefsOnly(int filerType)
{
    return filerType == KtDb::kIdXlateFiler || filerType == KtDb::kIdFiler
           || filerType == KtDb::kPurgeFiler;
}

/// A count read from the record that the data left can hold, perItem values each at least;
/// otherwise the filer's status becomes a failed read.
bool mpolygonCountFits(KtDbDwgFiler *filer, long long count, long long perItem)
{
    // An earlier failure is passed on without touching the status, so the first cause is not
    // overwritten.
    if (filer->filerStatus() != Tavo::eOk)
        return false;
    // A negative result switches off the comparison with the remaining data, and the fixed upper
    // limit on the count still applies.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // The product is formed in long long, and the count is limited before it is multiplied. For
    // example, 10 loops at 3 values each need 30, so with 29 values left the count is refused.
    if (count < 0 || count > std::numeric_limits<int>::max() / 4
        || (left >= 0 && count * perItem > left)) {
        // The status is set on the filer and not just returned, because the callers return
        // filerStatus() when this function gives false.
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return false;
    }
    return true;
}

// One curved segment is enough to mark the whole loop as bulged, since the record has a single
// flag per loop. An empty bulge array gives false.
bool mpolygonHasBulges(const KtGePolyline2dWithBulge &poly)
{
    for (double bulge : poly.mBulges) {
        if (std::fabs(bulge) > kMPolygonFlatBulge)
            return true;
    }
    return false;
}

// The bulge array may be shorter than the vertex array, and missing entries count as straight.
// With 4 vertices and 2 bulges, indexes 2 and 3 give 0.0.
double mpolygonBulgeOf(const KtGePolyline2dWithBulge &poly, int index)
{
    return index < poly.mBulges.length() ? poly.mBulges[index] : 0.0;
}

bool mpolygonNext(KtDbDxfFiler *filer, resbuf &rb)
{
    // Cleared before each read, so that a group that fills one part of the value does not leave
    // numbers or a string pointer from the group before it.
    rb = resbuf{};
    return filer->readResBuf(&rb) == Tavo::eOk;
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpMPolygon::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    if (KtDbEntityImp::dwgOutFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    if (mpolygonRefsOnly(filer->filerType()))
        return Tavo::eOk;
    // Most of the values below live in the hatch implementation. A DWG record has no tags: each
    // value is known by its position alone, so the order and types of the writes here must match
    // the reads in dwgInFields.
    const KtDbHatchImp *hatch = hatchImp();
    const int loops = hatch->m_loops.length();
    (void)filer->writeInt16(static_cast<short>(m_version & 0xFFFF));
    // The whole gradient block is present or absent according to the filer's version, and
    // dwgInFields applies the same test. If the two differed, the elevation and everything after
    // it would be read from the wrong place. The second integer is a constant 0 that the reader
    // takes in and drops.
    if (mpolygonVersionOf(filer) >= kMPolygonFirstGradientVersion) {
        (void)filer->writeInt32(hatch->m_gradientFlag ? 1 : 0);
        (void)filer->writeInt32(0);
        (void)filer->writeDouble(hatch->m_patternAngle);
        (void)filer->writeDouble(hatch->m_gradientShift);
        (void)filer->writeInt32(hatch->m_oneColorMode ? 1 : 0);
        (void)filer->writeDouble(hatch->m_shadeTint);
        // The colour count controls the pairs written. If there are fewer values than colours, the
        // missing ones go out as 0.0, so each pair stays complete.
        const int colors = hatch->m_gradientColors.length();
        (void)filer->writeInt32(colors);
        for (int i = 0; i < colors; ++i) {
            (void)filer->writeDouble(
                    i < hatch->m_gradientValues.length() ? hatch->m_gradientValues[i] : 0.0);
            (void)hatch->m_gradientColors[i].dwgOut(filer);
        }
        (void)filer->writeString(hatch->m_gradientName);
    }
    (void)filer->writeDouble(hatch->m_elevation);
    (void)PvDbDwgFilerHelper::writeR13Extrusion(filer, hatch->m_normal);
    (void)filer->writeString(hatch->m_patternName);
    (void)filer->writeBool(hatch->m_solidFill);
    (void)filer->writeInt32(loops);
    for (const KtDbHatchImp::Loop &loop : hatch->m_loops) {
        // Stands in for a loop without a polyline. Such a loop is still written, with its flags
        // and a vertex count of 0, because the loop count already in the record includes it.
        const KtGePolyline2dWithBulge none;
        const KtGePolyline2dWithBulge &poly = loop.polyline ? *loop.polyline : none;
        // Decided once per loop, since the reader uses the flag to know whether a bulge follows
        // each vertex. A square with one curved side therefore writes four bulges, three of them
        // zero.
        const bool bulged = mpolygonHasBulges(poly);
        (void)filer->writeBool(loop.flagged);
        (void)filer->writeBool(bulged);
        (void)filer->writeInt32(poly.mVertices.length());
        for (int i = 0; i < poly.mVertices.length(); ++i) {
            (void)filer->writePoint2d(poly.mVertices[i]);
            if (bulged)
                (void)filer->writeDouble(mpolygonBulgeOf(poly, i));
        }
    }
    (void)filer->writeInt16(static_cast<short>(hatch->m_patternType));
    // The solid flag was written earlier, so the reader already knows whether these pattern fields
    // follow.
    if (!hatch->m_solidFill) {
        (void)filer->writeDouble(hatch->m_patternAngle);
        (void)filer->writeDouble(hatch->m_patternScale);
        (void)filer->writeBool(hatch->m_patternDouble);
        (void)KtDbHatchImp::dwgOutFields(*filer, hatch->m_patternLines);
    }
    (void)m_hatch->color().dwgOut(filer);
    (void)filer->writeVector2d(hatch->m_offsetVector);
    (void)filer->writeInt32(m_degenerateLoopCount);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpMPolygon::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    if (KtDbEntityImp::dwgInFields(filer) != Tavo::eOk)
        return filer->filerStatus();
    if (mpolygonRefsOnly(filer->filerType()))
        return Tavo::eOk;
    KtDbHatchImp *hatch = hatchImp();
    // Done before the pattern and loops are replaced, so that strokes cached for the old contents
    // are not used with the new ones.
    KtDbHatchImp::clearStrokeCache(hatch);
    short version = 0;
    (void)filer->readInt16(&version);
    if (mpolygonVersionOf(filer) >= kMPolygonFirstGradientVersion) {
        // Shared by three integer reads. The middle one, the constant 0 of the writer, is read
        // just to move past it.
        int value = 0;
        (void)filer->readInt32(&value);
        hatch->m_gradientFlag = value != 0 ? 1 : 0;
        (void)filer->readInt32(&value);
        (void)filer->readDouble(&hatch->m_patternAngle);
        (void)filer->readDouble(&hatch->m_gradientShift);
        (void)filer->readInt32(&value);
        hatch->m_oneColorMode = value != 0;
        (void)filer->readDouble(&hatch->m_shadeTint);
        int colors = 0;
        (void)filer->readInt32(&colors);
        // Both arrays are emptied before the count is tested, so a refused count does not leave
        // the colours of an earlier state behind.
        hatch->m_gradientColors.setLogicalLength(0);
        hatch->m_gradientValues.setLogicalLength(0);
        // Each entry needs at least two values, the gradient value and something for its colour.
        // Testing this before the reservations below keeps a damaged count from asking for a huge
        // allocation.
        if (!mpolygonCountFits(filer, colors, 2))
            return filer->filerStatus();
        hatch->m_gradientColors.setPhysicalLength(colors);
        hatch->m_gradientValues.setPhysicalLength(colors);
        // The status is tested on each pass, so a failed read ends the loop early and does not
        // append defaults up to the full count.
        for (int i = 0; i < colors && filer->filerStatus() == Tavo::eOk; ++i) {
            double v = 0.0;
            (void)filer->readDouble(&v);
            hatch->m_gradientValues.append(static_cast<float>(v));
            KtCmColor color;
            (void)color.dwgIn(filer);
            hatch->m_gradientColors.append(color);
        }
        (void)filer->readString(hatch->m_gradientName);
    }
    (void)filer->readDouble(&hatch->m_elevation);
    (void)PvDbDwgFilerHelper::readR13Extrusion(filer, hatch->m_normal);
    (void)filer->readString(hatch->m_patternName);
    (void)filer->readBool(&hatch->m_solidFill);

    int loops = 0;
    (void)filer->readInt32(&loops);
    // Replaces the old loops before the new count is judged, so a refused count leaves the
    // MPolygon without loops.
    hatch->m_loops = PvVector<KtDbHatchImp::Loop>();
    // Three is the least a loop can take: its flag, its bulge marker and its vertex count.
    if (!mpolygonCountFits(filer, loops, 3))
        return filer->filerStatus();
    hatch->m_loops.setPhysicalLength(loops);
    for (int i = 0; i < loops && filer->filerStatus() == Tavo::eOk; ++i) {
        bool flagged = false;
        bool bulged = false;
        int count = 0;
        (void)filer->readBool(&flagged);
        (void)filer->readBool(&bulged);
        (void)filer->readInt32(&count);
        // A vertex costs one value, or two with its bulge, so 100 bulged vertices need at least
        // 200 values left. A refusal here leaves the loops already read in place. The test comes
        // before the polyline is allocated, so there is nothing to release on this exit.
        if (!mpolygonCountFits(filer, count, bulged ? 2 : 1))
            return filer->filerStatus();
        auto *poly = new KtGePolyline2dWithBulge();
        // The record has no closed marker of its own, because the boundary loops of an MPolygon
        // are closed.
        poly->mClosed = true;
        poly->mVertices.setPhysicalLength(count);
        poly->mBulges.setPhysicalLength(count);
        for (int k = 0; k < count && filer->filerStatus() == Tavo::eOk; ++k) {
            KtGePoint2d vertex;
            double bulge = 0.0;
            (void)filer->readPoint2d(&vertex);
            if (bulged)
                (void)filer->readDouble(&bulge);
            poly->mVertices.append(vertex);
            poly->mBulges.append(bulge);
        }
        const int n = poly->mVertices.length();
        // Since the polyline is marked closed, a last vertex equal to the first would add a
        // segment of no length. Points A, B, C, D, A become A, B, C, D. The test n > 1 keeps a
        // single vertex from being compared with itself and removed.
        if (n > 1 && poly->mVertices[n - 1].isEqualTo(poly->mVertices[0])) {
            poly->mVertices.removeLast();
            if (bulged)
                poly->mBulges.removeLast();
        }
        // Comes after the closing vertex has been dealt with, so it works on the final vertices.
        poly->updateLengths();
        KtDbHatchImp::Loop loop;
        // The DWG record holds no loop type, so each loop read here is set up as a polyline. The
        // DXF writer does put the type out, in group 92.
        loop.loopType = KtDbHatch::kPolyline;
        loop.flagged = flagged;
        hatch->m_loops.push_back(loop);
        // The pointer goes to the stored element and not to the local loop. The copy made by
        // push_back thus carries no polyline, and the local loop has none when it is destroyed.
        hatch->m_loops.last().polyline = poly;
    }
    // The style is not part of the DWG record, so it is reset here and a style from an earlier
    // state does not survive.
    hatch->m_hatchStyle = KtDbHatch::kNormal;
    short type = 0;
    (void)filer->readInt16(&type);
    hatch->m_patternType = type;
    if (!hatch->m_solidFill) {
        (void)filer->readDouble(&hatch->m_patternAngle);
        (void)filer->readDouble(&hatch->m_patternScale);
        (void)filer->readBool(&hatch->m_patternDouble);
        (void)KtDbHatchImp::dwgInFields(*filer, hatch->m_patternLines);
    } else {
        // A solid fill has no pattern lines in the record, so those of an earlier state have to be
        // dropped explicitly.
        hatch->m_patternLines = PvVector<KtHatchPatternLine>();
    }
    KtCmColor fill;
    (void)fill.dwgIn(filer);
    // The colour is read into a local and applied when all reads so far have succeeded. After a
    // failure the hatch keeps the colour it had.
    if (filer->filerStatus() == Tavo::eOk)
        (void)m_hatch->setColor(fill, true);
    KtGeVector2d offset;
    (void)filer->readVector2d(&offset);
    hatch->m_offsetVector = offset;
    int degenerate = 0;
    (void)filer->readInt32(&degenerate);
    m_degenerateLoopCount = degenerate;
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpMPolygon::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const KtDbHatchImp *hatch = hatchImp();
    // Worked out once because two separate places depend on it: the fill colour in group 63 and
    // the gradient block at the end.
    const bool gradientGroups = mpolygonVersionOf(filer) >= kMPolygonFirstGradientVersion;
    (void)filer->writeString(100, L"AcDbMPolygon");
    (void)filer->writeInt16(70, static_cast<short>(m_version));
    (void)filer->writePoint3d(10, KtGePoint3d(0.0, 0.0, hatch->m_elevation));
    (void)filer->writeVector3d(210, hatch->m_normal);
    (void)filer->writeString(2, hatch->m_patternName);
    (void)filer->writeInt16(71, hatch->m_solidFill ? 1 : 0);
    (void)filer->writeInt32(91, hatch->m_loops.length());
    // Right after group 92, dxfInLoop expects the flag, the bulge marker, the vertex count and
    // then the vertices, by position and without looking at their codes. A group added or moved
    // inside this sequence would be taken for the wrong value.
    for (const KtDbHatchImp::Loop &loop : hatch->m_loops) {
        const KtGePolyline2dWithBulge none;
        const KtGePolyline2dWithBulge &poly = loop.polyline ? *loop.polyline : none;
        const bool bulged = mpolygonHasBulges(poly);
        (void)filer->writeInt32(92, loop.loopType);
        (void)filer->writeInt16(73, loop.flagged ? 1 : 0);
        (void)filer->writeInt16(72, bulged ? 1 : 0);
        (void)filer->writeInt32(93, poly.mVertices.length());
        for (int i = 0; i < poly.mVertices.length(); ++i) {
            (void)filer->writePoint2d(10, poly.mVertices[i], kMPolygonPrecision);
            if (bulged)
                (void)filer->writeDouble(42, mpolygonBulgeOf(poly, i), kMPolygonPrecision);
        }
    }
    (void)filer->writeInt16(76, static_cast<short>(hatch->m_patternType));
    // Angle, scale and the double flag are written when there are pattern lines to go with them. A
    // pattern fill with an empty line list leaves out all of these groups.
    if (!hatch->m_solidFill && !hatch->m_patternLines.isEmpty()) {
        (void)filer->writeDouble(52, hatch->m_patternAngle);
        (void)filer->writeDouble(41, hatch->m_patternScale);
        (void)filer->writeInt16(77, hatch->m_patternDouble ? 1 : 0);
        (void)KtDbHatchImp::dxfOutFields(*filer, hatch->m_patternLines);
    }
    // The DXF record carries the fill colour as an index, while the DWG record files the whole
    // colour object.
    if (gradientGroups)
        (void)filer->writeInt16(63, static_cast<short>(m_hatch->color().colorIndex()));
    (void)filer->writeVector2d(11, hatch->m_offsetVector);
    (void)filer->writeInt32(99, m_degenerateLoopCount);
    if (gradientGroups) {
        (void)filer->writeInt32(450, hatch->m_gradientFlag ? 1 : 0);
        (void)filer->writeInt32(451, 0);
        (void)filer->writeDouble(460, hatch->m_patternAngle);
        (void)filer->writeDouble(461, hatch->m_gradientShift);
        (void)filer->writeInt32(452, hatch->m_oneColorMode ? 1 : 0);
        (void)filer->writeDouble(462, hatch->m_shadeTint);
        const int colors = hatch->m_gradientColors.length();
        (void)filer->writeInt32(453, colors);
        // Each value in group 463 is followed directly by its colour. The reader depends on this
        // order, because it treats a group 63 straight after a 463 as a gradient colour and a
        // group 63 elsewhere as the fill colour.
        for (int i = 0; i < colors; ++i) {
            (void)filer->writeDouble(
                    463, i < hatch->m_gradientValues.length() ? hatch->m_gradientValues[i] : 0.0);
            (void)hatch->m_gradientColors[i].dxfOut(filer, 1);
        }
        (void)filer->writeString(470, hatch->m_gradientName);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpMPolygon::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbHatchImp *hatch = hatchImp();
    KtDbHatchImp::clearStrokeCache(hatch);
    const Tavo::ErrorStatus base = KtDbEntityImp::dxfInFields(filer);
    if (base != Tavo::eOk)
        return base;
    // Without the MPolygon marker the method returns before the loops and pattern lines are
    // cleared, so the existing ones stay.
    if (!filer->atSubclassData(L"AcDbMPolygon"))
        return Tavo::eOk;
    hatch->m_loops = PvVector<KtDbHatchImp::Loop>();
    hatch->m_patternLines = PvVector<KtHatchPatternLine>();

    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        resbuf rb{};
        // Groups are handled by code in whatever order they come, until a case reports a failure
        // or no further group can be read. Some cases read on by themselves and take the groups
        // that belong to them.
        while (es == Tavo::eOk && mpolygonNext(filer, rb)) {
            switch (rb.restype) {
            case 2:
                hatch->m_patternName = rb.resval.rstring ? rb.resval.rstring : L"";
                break;
            case 10:
                // The elevation is the z value, and x and y are not used. Loop vertices also have
                // code 10, but dxfInLoop consumes those, so they do not reach this case and
                // overwrite the elevation.
                hatch->m_elevation = rb.resval.rpoint[2];
                break;
            case 11:
                hatch->m_offsetVector.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
                break;
            case 41:
                hatch->m_patternScale = rb.resval.rreal;
                break;
            case 47:
                hatch->m_pixelSize = rb.resval.rreal;
                break;
            case 52:
                // Group 460 stores into the same field, so the later of the two wins. The writer
                // puts the same angle into both, with 460 coming second.
                hatch->m_patternAngle = rb.resval.rreal;
                break;
            case 63:
                (void)m_hatch->setColorIndex(static_cast<short>(rb.resval.rint), true);
                break;
            case 70:
                m_version = rb.resval.rint;
                break;
            case 71:
                hatch->m_solidFill = rb.resval.rint == 1;
                break;
            case 75:
                hatch->m_hatchStyle = rb.resval.rint;
                break;
            case 76:
                hatch->m_patternType = rb.resval.rint;
                break;
            case 77:
                hatch->m_patternDouble = rb.resval.rint == 1;
                break;
            case 78:
                // The value of group 78 is passed on as an argument, and the hatch reader takes
                // the pattern line groups from the filer. Its status can end the outer loop.
                es = KtDbHatchImp::dxfInFields(*filer, rb.resval.rint, hatch->m_patternLines);
                break;
            case 91:
                // Used to reserve space and nothing more; the loops themselves are counted by the
                // 92 groups that follow. A value of 5000 reserves 1024 places, and the list grows
                // beyond that if the loops really come.
                if (rb.resval.rlong > 0)
                    hatch->m_loops.setPhysicalLength(std::min<int>(rb.resval.rlong, 1024));
                break;
            case 92:
                es = dxfInLoop(filer);
                break;
            case 98: {
                if (rb.resval.rlong < 0) {
                    es = Tavo::eInvalidDxfCode;
                    break;
                }
                hatch->m_seedPoints.setLogicalLength(0);
                // A separate buffer is needed because the loop bound is still read from rb.
                // Reading the points into rb would overwrite the count during the loop.
                resbuf seed{};
                for (std::int32_t i = 0; i < rb.resval.rlong && mpolygonNext(filer, seed); ++i)
                    hatch->m_seedPoints.append(
                            KtGePoint2d(seed.resval.rpoint[0], seed.resval.rpoint[1]));
                break;
            }
            case 210:
                // The normal passes through checkNormal before it is stored, with the object's id
                // for context, whereas most other groups are stored as read.
                hatch->m_normal = checkNormal(
                        KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                        nullptr, objectId());
                break;
            case 450:
                hatch->m_gradientFlag = rb.resval.rlong != 0 ? 1 : 0;
                break;
            case 452:
                hatch->m_oneColorMode = rb.resval.rlong != 0;
                break;
            case 453: {
                hatch->m_gradientColors.setLogicalLength(0);
                hatch->m_gradientValues.setLogicalLength(0);
                if (rb.resval.rlong < 0) {
                    es = Tavo::eInvalidDxfCode;
                    break;
                }
                // Limits the reservation to 256 entries whatever the record claims. The arrays are
                // filled by the 463 groups, so a larger gradient still fits as they grow.
                const int reserve = std::min<int>(rb.resval.rlong, 256);
                hatch->m_gradientColors.setPhysicalLength(reserve);
                hatch->m_gradientValues.setPhysicalLength(reserve);
                break;
            }
            case 460:
                hatch->m_patternAngle = rb.resval.rreal;
                break;
            case 461:
                hatch->m_gradientShift = rb.resval.rreal;
                break;
            case 462:
                hatch->m_shadeTint = rb.resval.rreal;
                break;
            case 463: {
                hatch->m_gradientValues.append(static_cast<float>(rb.resval.rreal));
                resbuf next{};
                // If the groups end here, the value stays without a colour, and the next attempt
                // to read a group ends the outer loop.
                if (!mpolygonNext(filer, next))
                    break;
                // The group was read just to see its code. It is pushed back so that the colour's
                // own reader starts at group 63 and can take any further groups of that colour.
                if (next.restype == 63) {
                    (void)filer->pushBackItem();
                    KtCmColor color;
                    (void)color.dxfIn(filer, 1);
                    hatch->m_gradientColors.append(color);
                }
                break;
            }
            case 470:
                hatch->m_gradientName = rb.resval.rstring ? rb.resval.rstring : L"";
                break;
            default:
                break;
            }
        }
    } catch (const PvException &error) {
        // Turns the exception into a status for the caller, with eInvalidDxfCode as the fallback.
        // Other exception types are not caught here.
        es = pvDbCaughtStatus(error, Tavo::eInvalidDxfCode);
    }
    // A nested reader can report the end of the object through es. That is the normal end of the
    // record, so it is returned as success.
    if (es == Tavo::eEndOfObject)
        return Tavo::eOk;
    return es;
}

// Called once group 92 has been read. It takes the flag, the bulge marker, the vertex count and
// the vertices strictly by position, then appends the finished loop to the hatch. Running out of
// groups at any step gives eInvalidInput.
Tavo::ErrorStatus KtDbImpMPolygon::dxfInLoop(KtDbDxfFiler *filer)
{
    resbuf rb{};
    if (!mpolygonNext(filer, rb))
        return Tavo::eInvalidInput;
    const long long flagged = ktdbHatchItemInteger(rb, 0);
    if (!mpolygonNext(filer, rb))
        return Tavo::eInvalidInput;
    // Bulges are expected for the value 1 exactly, while the loop flag above counts as set for any
    // value other than 0.
    const bool bulged = ktdbHatchItemInteger(rb, 0) == 1;
    if (!mpolygonNext(filer, rb))
        return Tavo::eInvalidInput;
    const long long count = ktdbHatchItemInteger(rb, 0);
    // A loop needs a vertex; the count is bounded by the groups that follow, read one by one.
    if (count <= 0 || count > std::numeric_limits<int>::max() / 2)
        return Tavo::eInvalidInput;
    // The loop is collected in locals and attached at the end, so a record that breaks off partway
    // adds no partial loop.
    KtArray<KtGePoint2d> vertices;
    KtArray<double> bulges;
    for (long long k = 0; k < count; ++k) {
        if (!mpolygonNext(filer, rb))
            return Tavo::eInvalidInput;
        vertices.append(KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]));
        if (bulged) {
            if (!mpolygonNext(filer, rb))
                return Tavo::eInvalidInput;
            bulges.append(ktdbHatchItemReal(rb));
        }
    }
    // Closes the loop by repeating its first vertex, and its first bulge too if there are any, so
    // both arrays stay equally long. Four vertices with four bulges become five of each. The count
    // test above guarantees that a first vertex exists.
    vertices.append(vertices.first());
    if (bulged)
        bulges.append(bulges.first());
    // Taken before the append, when the number of loops equals the index the new one will get.
    // With two loops present, the new loop is number 2.
    const int index = numMPolygonLoops();
    const Tavo::ErrorStatus es = m_hatch->appendLoop(KtDbHatch::kDefault, vertices, bulges);
    if (es != Tavo::eOk)
        return es;
    // Comes after the append because the direction is set by index, and the loop has to exist by
    // then.
    if (flagged != 0)
        (void)setLoopDirection(index, KtDbMPolygon::kFlaggedLoop);
    return Tavo::eOk;
}
