// The hatch record in DWG and DXF form, its loop framing and the rebuilding of pattern lines.

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbGeEdgesIO.h"
#include "KtDbHatchImp.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeCircArc2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEntityId.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePoint3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtHatchPatternManager.h"
#include "KtRxModuleGlobal.h"
#include "PvDbCaughtStatus.h"
#include "PvDbDwgFilerHelper.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {
/// Gradient data travel from this version code on.
constexpr int kHatchFirstGradientVersion = 24;
// getHatchPattern builds no lines for a pattern scale whose magnitude is at or below this, and
// returns the list as it stands.
constexpr double kHatchZeroScale = 1e-10;
// Handed to the filer with the pattern line values and the seed points; the other doubles of the
// DXF record are written without it.
constexpr int kHatchPrecision = 16;

// The result is compared as a plain number with kHatchFirstGradientVersion. version starts as
// kDwgCurrent because the status of the call is ignored: a filer that leaves it untouched is
// treated as one of the current version, so gradient data are then filed.
int hatchDwgVersion(KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// The DXF counterpart of hatchDwgVersion, with the same fallback to the current version;
// dxfOutGradient uses it to decide whether the gradient groups are written.
int hatchDxfVersion(KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// For these filers the hatch record shrinks to the source ids of its loops. dwgOutFields and
// dwgInFields must both ask this question at the same place, right after the base class fields, or
// they would disagree on the layout.
bool hatchRefsOnly(int filerType)
{
    return filerType == KtDb::kIdXlateFiler || filerType == KtDb::kIdFiler
           || filerType == KtDb::kPurgeFiler;
}

/// A count read from the record that the data left can hold, perItem values each at least.
bool hatchCountFits(KtDbDwgFiler *filer, long long count, long long perItem)
{
    // After an earlier failure the count itself may never have been read, so it is refused
    // whatever its value.
    if (filer->filerStatus() != Tavo::eOk)
        return false;
    // A negative number of values left sets no limit here. Otherwise count * perItem must fit: 10
    // pattern lines at 6 values each need 60, so with 50 left they are refused. The upper bound on
    // count is tested before the product is formed, which keeps the product far within long long.
    // A count of zero passes.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    if (count < 0 || count > std::numeric_limits<int>::max() / 2
        || (left >= 0 && count * perItem > left)) {
        // The error is put into the filer, not just returned, so that callers which stop at once
        // and loops which test filerStatus() both see it.
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return false;
    }
    return true;
}

// The three statuses that condemn a single edge rather than the whole record. hatchReadEdge drops
// the edge for these and rethrows for any other.
bool hatchIsGeometryStatus(Tavo::ErrorStatus es)
{
    return es == Tavo::eInvalidInput || es == Tavo::eGeneralModelingFailure
           || es == Tavo::eDegenerateGeometry;
}

/// The geometry library throws its status as text.
bool hatchIsGeometryText(const wchar_t *text)
{
    // A null text counts as no geometry failure, so hatchReadEdge passes it on. The texts must
    // match in full, case included, and name the same three statuses as hatchIsGeometryStatus.
    return text
           && (std::wcscmp(text, L"eInvalidInput") == 0
               || std::wcscmp(text, L"eGeneralModelingFailure") == 0
               || std::wcscmp(text, L"eDegenerateGeometry") == 0);
}

/// A new edge of code 1 to 4; null for other codes.
KtGeCurve2d *hatchNewEdge(int code)
{
    // The caller owns the new edge. The codes are the ones edgeCode() gives on writing; the 255
    // that a DWG loop stores for other geometry ends in the default branch and so yields null.
    switch (code) {
    case KtDbHatch::kLine:
        return new KtGeLineSeg2d();
    case KtDbHatch::kCirArc:
        return new KtGeCircArc2d();
    case KtDbHatch::kEllArc:
        return new KtGeEllipArc2d();
    case KtDbHatch::kSpline:
        return new KtGeNurbCurve2d();
    default:
        return nullptr;
    }
}

/// Writes one edge of the four kinds; nothing for other geometry.
template <typename Filer, typename Codec>
Tavo::ErrorStatus hatchEdgeOut(Filer *filer, const KtGeCurve2d &edge)
{
    // The type tag decides the cast, so each case must name the class that belongs to its tag.
    // Codec has to suit Filer: the callers pair KtDbDwgFiler with KtDbGeEdgesDwgIO and
    // KtDbDxfFiler with KtDbGeEdgesDxfIO.
    switch (edge.type()) {
    case KtGe::kLineSeg2d:
        return Codec::outFields(filer, static_cast<const KtGeLineSeg2d &>(edge));
    case KtGe::kCircArc2d:
        return Codec::outFields(filer, static_cast<const KtGeCircArc2d &>(edge));
    case KtGe::kEllipArc2d:
        return Codec::outFields(filer, static_cast<const KtGeEllipArc2d &>(edge));
    case KtGe::kNurbCurve2d:
        return Codec::outFields(filer, static_cast<const KtGeNurbCurve2d &>(edge));
    default:
        return Tavo::eOk;
    }
}

// The general form reads with the DWG codec whatever Filer is; DXF is served by the specialization
// below. A further kind of filer with its own edge layout would need a specialization too. The
// edge must already have its final class, as hatchNewEdge gives it, because its type selects the
// reader.
template <typename Filer> Tavo::ErrorStatus hatchEdgeIn(Filer *filer, KtGeCurve2d &edge)
{
    switch (edge.type()) {
    case KtGe::kLineSeg2d:
        return KtDbGeEdgesDwgIO::inFields(filer, static_cast<KtGeLineSeg2d &>(edge));
    case KtGe::kCircArc2d:
        return KtDbGeEdgesDwgIO::inFields(filer, static_cast<KtGeCircArc2d &>(edge));
    case KtGe::kEllipArc2d:
        return KtDbGeEdgesDwgIO::inFields(filer, static_cast<KtGeEllipArc2d &>(edge));
    case KtGe::kNurbCurve2d:
        return KtDbGeEdgesDwgIO::inFields(filer, static_cast<KtGeNurbCurve2d &>(edge));
    default:
        return Tavo::eOk;
    }
}

// It must be declared before hatchReadEdge is first instantiated for KtDbDxfFiler, since the
// language requires a specialization to be seen before the use that would otherwise instantiate
// the general form.
template <> Tavo::ErrorStatus hatchEdgeIn<KtDbDxfFiler>(KtDbDxfFiler *filer, KtGeCurve2d &edge)
{
    switch (edge.type()) {
    case KtGe::kLineSeg2d:
        return KtDbGeEdgesDxfIO::inFields(filer, static_cast<KtGeLineSeg2d &>(edge));
    case KtGe::kCircArc2d:
        return KtDbGeEdgesDxfIO::inFields(filer, static_cast<KtGeCircArc2d &>(edge));
    case KtGe::kEllipArc2d:
        return KtDbGeEdgesDxfIO::inFields(filer, static_cast<KtGeEllipArc2d &>(edge));
    case KtGe::kNurbCurve2d:
        return KtDbGeEdgesDxfIO::inFields(filer, static_cast<KtGeNurbCurve2d &>(edge));
    default:
        return Tavo::eOk;
    }
}

/// Reads one edge into edge; false when the geometry could not be built (the edge is then
/// dropped), any other failure propagates.
template <typename Filer> bool hatchReadEdge(Filer *filer, KtGeCurve2d &edge, Tavo::ErrorStatus &es)
{
    // A result of true says that no geometry failure was thrown, not that the read went well: es
    // still has to be tested. Both callers do so, but differ in what follows: the DWG reader
    // leaves the edge out and goes on, the DXF reader returns es.
    try {
        es = hatchEdgeIn(filer, edge);
        return true;
    } catch (const PvErrorStatus &error) {
        if (!hatchIsGeometryStatus(error.errorType()))
            throw;
    } catch (const wchar_t *text) {
        // A bare throw passes on the exception in flight unchanged, so failures unrelated to
        // geometry reach the caller as they were raised.
        if (!hatchIsGeometryText(text))
            throw;
    }
    // A dropped edge is no error of the record, so es is reset and the caller can go on with the
    // next edge.
    es = Tavo::eOk;
    return false;
}

// The item is zeroed before the read, and ok tells whether it was filled. Callers test ok before
// they use the item, because a zeroed one would look like a genuine value of 0. The group code is
// left to the caller to check.
resbuf hatchNext(KtDbDxfFiler *filer, bool &ok)
{
    resbuf rb{};
    ok = filer->readResBuf(&rb) == Tavo::eOk;
    return rb;
}

} // namespace

// ---- Loop framing ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::Loop::dwgOutFields(KtDbDwgFiler *filer, bool fromHatch) const
{
    (void)filer->writeInt32(loopType);
    // Outside a hatch record a flag for an empty boundary follows the loop type, and an empty loop
    // ends there. Within a hatch record the flag is not written, so the reader must be called with
    // the same fromHatch or it would be one value out of step.
    if (!fromHatch) {
        const bool empty = (!edges || edges->isEmpty()) && !(isPolyline() && polyline);
        (void)filer->writeBool(empty);
        if (empty)
            return Tavo::eOk;
    }
    // Within a hatch record the polyline bit of the loop type is enough; elsewhere
    // kLoopPolylineInContext must be set as well, otherwise the edge list form is used.
    // dwgInFields repeats this condition on the type it has just read, so the two must change
    // together.
    if (isPolyline() && (fromHatch || (loopType & kLoopPolylineInContext))) {
        // The type already announces a polyline, so an empty one is written when the loop holds
        // none; otherwise the reader would take the following values for polyline data.
        const KtGePolyline2dWithBulge none;
        return KtDbGeEdgesDwgIO::outFields(filer, polyline ? *polyline : none);
    }
    // The count takes in edges that cannot be written, because each of them still puts a code into
    // the record.
    const int count = edges ? edges->length() : 0;
    (void)filer->writeInt32(count);
    for (int i = 0; i < count; ++i) {
        const KtGeCurve2d *edge = (*edges)[i];
        // Edges of no known kind are stored as code 255 with no data behind it. A line, an unknown
        // edge and an arc thus give a count of 3 and three codes, and the reader ends up with two
        // edges.
        const int code = KtDbGeEdgesDxfIO::edgeCode(edge);
        (void)filer->writeUInt8(code ? static_cast<unsigned char>(code) : 255);
        if (code)
            (void)hatchEdgeOut<KtDbDwgFiler, KtDbGeEdgesDwgIO>(filer, *edge);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbHatchImp::Loop::dwgInFields(KtDbDwgFiler *filer, bool fromHatch)
{
    int type = 0;
    (void)filer->readInt32(&type);
    loopType = type;
    // The old boundary goes before anything new is read, so a loop that turns out empty, or a read
    // that fails, does not keep edges or a polyline from before.
    clearBoundary();
    if (!fromHatch) {
        bool empty = false;
        (void)filer->readBool(&empty);
        if (empty)
            return Tavo::eOk;
    }
    // The same choice as in Loop::dwgOutFields, made from the loop type just read.
    if (isPolyline() && (fromHatch || (loopType & kLoopPolylineInContext))) {
        polyline = new KtGePolyline2dWithBulge();
        return KtDbGeEdgesDwgIO::inFields(filer, *polyline);
    }
    int count = 0;
    (void)filer->readInt32(&count);
    // Every edge takes at least its code, hence one value per item. The check comes before the
    // array is sized, so a damaged count cannot ask for a huge allocation.
    if (!hatchCountFits(filer, count, 1))
        return filer->filerStatus();
    edges = new KtArray<KtGeCurve2d *>(count, 8);
    for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
        unsigned char code = 0;
        (void)filer->readUInt8(&code);
        // The unique_ptr owns the edge until it is appended, so an edge that is dropped, or a read
        // that throws, leaks nothing.
        std::unique_ptr<KtGeCurve2d> edge(hatchNewEdge(code));
        // An unknown code has no data after it, so skipping it leaves the filer at the code of the
        // next edge.
        if (!edge)
            continue;
        Tavo::ErrorStatus es = Tavo::eOk;
        // release() hands the edge over to the loop's array. An edge with a failed status is
        // deleted here, and the loop condition then stops the reading if the filer itself has
        // failed.
        if (hatchReadEdge(filer, *edge, es) && es == Tavo::eOk)
            edges->append(edge.release());
    }
    return filer->filerStatus();
}

// ---- Pattern lines --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::dwgOutFields(KtDbDwgFiler &filer,
                                             const PvVector<KtHatchPatternLine> &lines)
{
    (void)filer.writeInt16(static_cast<short>(lines.length() & 0xFFFF));
    // Each line is filed as angle, base point, offset, number of dashes and then the dashes.
    // dwgInFields relies on this order, there being no group codes in a DWG record to tell the
    // values apart.
    for (const KtHatchPatternLine &line : lines) {
        (void)filer.writeDouble(line.mAngle);
        (void)filer.writeDouble(line.mBasePoint.x);
        (void)filer.writeDouble(line.mBasePoint.y);
        (void)filer.writeDouble(line.mOffset.x);
        (void)filer.writeDouble(line.mOffset.y);
        (void)filer.writeInt16(static_cast<short>(line.mDashes.length()));
        for (double dash : line.mDashes)
            (void)filer.writeDouble(dash);
    }
    return filer.filerStatus();
}

Tavo::ErrorStatus KtDbHatchImp::dwgInFields(KtDbDwgFiler &filer,
                                            PvVector<KtHatchPatternLine> &lines)
{
    short count = 0;
    (void)filer.readInt16(&count);
    // The list is replaced before the count is checked, so a refused count leaves no lines rather
    // than the former ones.
    lines = PvVector<KtHatchPatternLine>();
    // A line takes at least six values: the angle, two coordinates each for base point and offset,
    // and the number of dashes. A count of 100 therefore needs 600 values still to come.
    if (!hatchCountFits(&filer, count, 6))
        return filer.filerStatus();
    // The lines are made first and then filled in place through references, so none of them is
    // copied with its dashes.
    lines.setLogicalLength(count);
    for (KtHatchPatternLine &line : lines) {
        (void)filer.readDouble(&line.mAngle);
        (void)filer.readDouble(&line.mBasePoint.x);
        (void)filer.readDouble(&line.mBasePoint.y);
        (void)filer.readDouble(&line.mOffset.x);
        (void)filer.readDouble(&line.mOffset.y);
        short dashes = 0;
        (void)filer.readInt16(&dashes);
        // With a bad dash count the place of the next line is unknown, so the lines read so far
        // are dropped too instead of leaving half a pattern.
        if (!hatchCountFits(&filer, dashes, 1)) {
            lines = PvVector<KtHatchPatternLine>();
            return filer.filerStatus();
        }
        line.mDashes.setLogicalLength(dashes);
        for (double &dash : line.mDashes)
            (void)filer.readDouble(&dash);
    }
    return filer.filerStatus();
}

Tavo::ErrorStatus KtDbHatchImp::dxfOutFields(KtDbDxfFiler &filer,
                                             const PvVector<KtHatchPatternLine> &lines)
{
    (void)filer.writeInt16(78, static_cast<short>(lines.length()));
    // dxfInFields takes the five values by position and not by group code, so their order here has
    // to stay as it is.
    for (const KtHatchPatternLine &line : lines) {
        (void)filer.writeDouble(53, line.mAngle, kHatchPrecision);
        (void)filer.writeDouble(43, line.mBasePoint.x, kHatchPrecision);
        (void)filer.writeDouble(44, line.mBasePoint.y, kHatchPrecision);
        (void)filer.writeDouble(45, line.mOffset.x, kHatchPrecision);
        (void)filer.writeDouble(46, line.mOffset.y, kHatchPrecision);
        (void)filer.writeInt16(79, static_cast<short>(line.mDashes.length()));
        for (double dash : line.mDashes)
            (void)filer.writeDouble(49, dash, kHatchPrecision);
    }
    return filer.filerStatus();
}

Tavo::ErrorStatus KtDbHatchImp::dxfInFields(KtDbDxfFiler &filer, short count,
                                            PvVector<KtHatchPatternLine> &lines)
{
    lines = PvVector<KtHatchPatternLine>();
    // The count comes from the item of group 78, which the caller has already read. A count of
    // zero gives an empty list and eOk.
    if (count < 0)
        return Tavo::eInvalidDxfCode;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        KtHatchPatternLine line;
        // In order: angle, base x, base y, offset x, offset y, as dxfOutFields writes them under
        // 53, 43, 44, 45 and 46.
        double values[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
        for (double &value : values) {
            const resbuf rb = hatchNext(&filer, ok);
            if (!ok)
                return Tavo::eEndOfObject;
            value = ktdbHatchItemReal(rb);
        }
        line.mAngle = values[0];
        line.mBasePoint.set(values[1], values[2]);
        line.mOffset.set(values[3], values[4]);
        const resbuf countItem = hatchNext(&filer, ok);
        if (!ok)
            return Tavo::eEndOfObject;
        // The fallback of -1 makes an item that holds no integer fail the test below in the same
        // way as a negative count.
        const long long dashes = ktdbHatchItemInteger(countItem, -1);
        if (dashes < 0)
            return Tavo::eInvalidDxfCode;
        // Nothing is reserved from the dash count. Each dash is appended after its item has been
        // read, so a count far too large ends with eEndOfObject once the items run out.
        for (long long d = 0; d < dashes; ++d) {
            const resbuf rb = hatchNext(&filer, ok);
            if (!ok)
                return Tavo::eEndOfObject;
            line.mDashes.append(ktdbHatchItemReal(rb));
        }
        // A line joins the list when it is complete. If a later one fails, the lines before it
        // stay in the caller's list.
        lines.push_back(line);
    }
    return Tavo::eOk;
}

// ---- DWG record -----------------------------------------------------------------------------

namespace {
void hatchDwgOutIds(KtDbDwgFiler *filer, const KtArray<KtDbSoftPointerId> &ids)
{
    // In a file, erased sources are left out, and the count filed is that of the ids really
    // written: of five sources with two erased, 3 is stored. Other filers get the whole list,
    // erased ids included, with its full length in front.
    if (filer->filerType() == KtDb::kFileFiler) {
        int written = 0;
        for (const KtDbSoftPointerId &id : ids) {
            if (id.isErased())
                continue;
            (void)filer->writeSoftPointerId(id);
            ++written;
        }
        (void)filer->writeInt32(written);
        return;
    }
    (void)filer->writeInt32(ids.length());
    for (const KtDbSoftPointerId &id : ids)
        (void)filer->writeSoftPointerId(id);
}

void hatchDwgInIds(KtDbDwgFiler *filer, KtArray<KtDbSoftPointerId> &ids)
{
    int count = 0;
    (void)filer->readInt32(&count);
    // Emptied before the status is looked at, so that a failed read leaves no sources instead of
    // the old ones.
    ids.setLogicalLength(0);
    if (filer->filerStatus() != Tavo::eOk)
        return;
    // Ids are checked with idsMayFollow and not with hatchCountFits. As there, a refused count
    // marks the filer, which the loops over the boundaries in dwgInFields test.
    if (count < 0 || !KtDbDwgFilerUtil::idsMayFollow(filer, count)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return;
    }
    const bool file = filer->filerType() == KtDb::kFileFiler;
    for (int i = 0; i < count; ++i) {
        KtDbSoftPointerId id;
        (void)filer->readSoftPointerId(&id);
        // Null ids are dropped when reading a file. With other filers they are kept, so the list
        // has as many entries as were filed and each source keeps its position.
        if (!file || !id.isNull())
            ids.append(id);
    }
}
} // namespace

Tavo::ErrorStatus KtDbHatchImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    // No loop count is filed in this form. The ids are written loop by loop, and dwgInFields reads
    // them back into the loops the hatch already has, so the two hatches must have the same number
    // of loops.
    if (hatchRefsOnly(filer->filerType())) {
        for (const Loop &loop : m_loops) {
            (void)filer->writeInt32(loop.sourceIds.length());
            for (const KtDbSoftPointerId &id : loop.sourceIds)
                (void)filer->writeSoftPointerId(id);
        }
        return filer->filerStatus();
    }
    if (hatchDwgVersion(filer) >= kHatchFirstGradientVersion) {
        (void)filer->writeInt32(m_gradientFlag ? 1 : 0);
        (void)filer->writeInt32(0);
        (void)filer->writeDouble(m_patternAngle);
        (void)filer->writeDouble(m_gradientShift);
        (void)filer->writeInt32(m_oneColorMode ? 1 : 0);
        (void)filer->writeDouble(m_shadeTint);
        (void)filer->writeInt32(m_gradientColors.length());
        // The colours set the number of pairs. A colour without a value of its own gets 0.0,
        // because the reader expects a value before every colour.
        for (int i = 0; i < m_gradientColors.length(); ++i) {
            (void)filer->writeDouble(i < m_gradientValues.length() ? m_gradientValues[i] : 0.0);
            (void)m_gradientColors[i].dwgOut(filer);
        }
        (void)filer->writeString(m_gradientName);
    }
    (void)filer->writeDouble(m_elevation);
    (void)PvDbDwgFilerHelper::writeR13Extrusion(filer, m_normal);
    (void)filer->writeString(m_patternName);
    (void)filer->writeBool(m_solidFill);
    (void)filer->writeBool(m_associative);
    (void)filer->writeInt32(m_loops.length());
    // The pixel size is filed when at least one loop is derived. No flag says so in the record:
    // the reader works it out again from the loop types, and if the two came to different answers,
    // everything after that point would be read one value off.
    bool derived = false;
    for (const Loop &loop : m_loops) {
        (void)loop.dwgOutFields(filer, true);
        hatchDwgOutIds(filer, loop.sourceIds);
        derived = derived || (loop.loopType & KtDbHatch::kDerived) != 0;
    }
    (void)filer->writeInt16(static_cast<short>(m_hatchStyle));
    (void)filer->writeInt16(static_cast<short>(m_patternType));
    // For a pattern fill the angle is filed here even if it already went out with the gradient
    // data; on reading, this later value is the one that stays. A solid fill has no pattern data
    // in its record.
    if (!m_solidFill) {
        (void)filer->writeDouble(m_patternAngle);
        (void)filer->writeDouble(m_patternScale);
        (void)filer->writeBool(m_patternDouble);
        (void)dwgOutFields(*filer, m_patternLines);
    }
    if (derived)
        (void)filer->writeDouble(m_pixelSize);
    (void)filer->writeInt32(m_seedPoints.length());
    for (const KtGePoint2d &seed : m_seedPoints)
        (void)filer->writePoint2d(seed);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbHatchImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The cached lines belong to the data that are about to be replaced.
    clearStrokeCache(this);
    if (hatchRefsOnly(filer->filerType())) {
        // The existing loops are walked, and only their source ids change; the boundary, the
        // pattern and the rest of the hatch stay as they are.
        for (Loop &loop : m_loops)
            hatchDwgInIds(filer, loop.sourceIds);
        return Tavo::eOk;
    }
    if (hatchDwgVersion(filer) >= kHatchFirstGradientVersion) {
        // Takes several integers in turn. The second, which the writer sets to 0, is read just to
        // step over it.
        int value = 0;
        (void)filer->readInt32(&value);
        m_gradientFlag = value != 0 ? 1 : 0;
        (void)filer->readInt32(&value);
        (void)filer->readDouble(&m_patternAngle);
        (void)filer->readDouble(&m_gradientShift);
        (void)filer->readInt32(&value);
        m_oneColorMode = value != 0;
        (void)filer->readDouble(&m_shadeTint);
        int colors = 0;
        (void)filer->readInt32(&colors);
        // Both lists are emptied together and then filled in pairs, so that value i belongs to
        // colour i.
        m_gradientColors.setLogicalLength(0);
        m_gradientValues.setLogicalLength(0);
        // A pair takes at least two values, one for the number and one for the colour. On refusal
        // es is still the eOk of the base class; the failure itself is held in the filer's status.
        if (!hatchCountFits(filer, colors, 2))
            return es;
        for (int i = 0; i < colors && filer->filerStatus() == Tavo::eOk; ++i) {
            double v = 0.0;
            (void)filer->readDouble(&v);
            m_gradientValues.append(static_cast<float>(v));
            KtCmColor color;
            (void)color.dwgIn(filer);
            m_gradientColors.append(color);
        }
        (void)filer->readString(m_gradientName);
    }
    (void)filer->readDouble(&m_elevation);
    (void)PvDbDwgFilerHelper::readR13Extrusion(filer, m_normal);
    (void)filer->readString(m_patternName);
    (void)filer->readBool(&m_solidFill);
    (void)filer->readBool(&m_associative);
    int loops = 0;
    (void)filer->readInt32(&loops);
    m_loops = PvVector<Loop>();
    // A loop holds at least its type and a count, hence two values per item. The old loops are
    // already gone by then, so a refused count leaves a hatch without loops.
    if (!hatchCountFits(filer, loops, 2))
        return es;
    m_loops.setPhysicalLength(loops);
    bool derived = false;
    for (int i = 0; i < loops && filer->filerStatus() == Tavo::eOk; ++i) {
        // The loop is added empty and filled in place, so its edges and polyline need no copying.
        // The reference is good until the next push_back, which may move the elements.
        m_loops.push_back(Loop());
        Loop &loop = m_loops.last();
        (void)loop.dwgInFields(filer, true);
        hatchDwgInIds(filer, loop.sourceIds);
        // Rebuilt from the types just read, to find out whether the writer filed a pixel size.
        derived = derived || (loop.loopType & KtDbHatch::kDerived) != 0;
    }
    short value16 = 0;
    (void)filer->readInt16(&value16);
    m_hatchStyle = value16;
    (void)filer->readInt16(&value16);
    m_patternType = value16;
    if (!m_solidFill) {
        (void)filer->readDouble(&m_patternAngle);
        (void)filer->readDouble(&m_patternScale);
        (void)filer->readBool(&m_patternDouble);
        (void)dwgInFields(*filer, m_patternLines);
    } else {
        // A solid fill has no lines in its record; without this, those of a former pattern would
        // remain.
        m_patternLines = PvVector<KtHatchPatternLine>();
    }
    if (derived)
        (void)filer->readDouble(&m_pixelSize);
    int seeds = 0;
    (void)filer->readInt32(&seeds);
    m_seedPoints.setLogicalLength(0);
    // Here a refused count just leaves the seed list empty, since nothing follows the seeds in
    // this record; the filer keeps the error.
    if (hatchCountFits(filer, seeds, 1)) {
        m_seedPoints.setPhysicalLength(seeds);
        for (int i = 0; i < seeds; ++i) {
            KtGePoint2d seed;
            (void)filer->readPoint2d(&seed);
            m_seedPoints.append(seed);
        }
    }
    // An associative hatch ends up with at least one seed point: one filed with none gets (0, 0).
    // dxfInFields applies the same rule.
    if (m_seedPoints.isEmpty() && m_associative)
        m_seedPoints.append(KtGePoint2d(0.0, 0.0));
    return es;
}

// ---- DXF record -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbHatch");
    (void)filer->writePoint3d(10, KtGePoint3d(0.0, 0.0, m_elevation));
    (void)filer->writeVector3d(210, m_normal);
    (void)filer->writeString(2, m_solidFill ? KtString(L"SOLID") : m_patternName);
    (void)filer->writeInt16(70, m_solidFill ? 1 : 0);
    (void)filer->writeInt16(71, m_associative ? 1 : 0);
    (void)filer->writeInt32(91, m_loops.length());
    // As in the DWG record, this decides on the pixel size. Here the size has its own group code,
    // 47, so the reader needs no such flag.
    bool derived = false;
    for (const Loop &loop : m_loops) {
        (void)filer->writeInt32(92, loop.loopType);
        // Polyline or edge list is chosen by the loop type written just before, and dxfInBoundary
        // chooses by the same bit. A missing polyline is therefore written as an empty one.
        if (loop.isPolyline()) {
            const KtGePolyline2dWithBulge none;
            (void)KtDbGeEdgesDxfIO::outFields(filer, loop.polyline ? *loop.polyline : none);
        } else {
            const int count = loop.edges ? loop.edges->length() : 0;
            (void)filer->writeInt32(93, count);
            for (int i = 0; i < count; ++i) {
                const KtGeCurve2d *edge = (*loop.edges)[i];
                const int code = KtDbGeEdgesDxfIO::edgeCode(edge);
                (void)filer->writeInt16(72, static_cast<short>(code ? code : -1));
                if (code)
                    (void)hatchEdgeOut<KtDbDxfFiler, KtDbGeEdgesDxfIO>(filer, *edge);
            }
        }
        (void)filer->writeInt32(97, loop.sourceIds.length());
        for (const KtDbSoftPointerId &id : loop.sourceIds)
            (void)filer->writeObjectId(330, id);
        derived = derived || (loop.loopType & KtDbHatch::kDerived) != 0;
    }
    (void)filer->writeInt16(75, static_cast<short>(m_hatchStyle));
    (void)filer->writeInt16(76, static_cast<short>(m_patternType));
    if (!m_solidFill) {
        (void)filer->writeDouble(52, m_patternAngle);
        (void)filer->writeDouble(41, m_patternScale);
        (void)filer->writeInt16(77, m_patternDouble ? 1 : 0);
        (void)dxfOutFields(*filer, m_patternLines);
    }
    if (derived)
        (void)filer->writeDouble(47, m_pixelSize);
    (void)filer->writeInt32(98, m_seedPoints.length());
    // Seeds share group code 10 with the elevation point at the start of the record. The reader
    // tells them apart by position: after group 98 it takes the stated number of points itself,
    // before its switch can see them.
    for (const KtGePoint2d &seed : m_seedPoints)
        (void)filer->writePoint2d(10, seed, kHatchPrecision);
    (void)dxfOutGradient(filer, false);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbHatchImp::dxfOutGradient(KtDbDxfFiler *filer, bool force) const
{
    // Gradient groups go out for a solid fill with at least one colour, to a version that knows
    // them. force lifts the demand for a colour, but not the other two conditions.
    if (hatchDxfVersion(filer) < kHatchFirstGradientVersion || !m_solidFill
        || (m_gradientColors.isEmpty() && !force))
        return Tavo::eOk;
    (void)filer->writeInt32(450, m_gradientFlag ? 1 : 0);
    (void)filer->writeInt32(451, 0);
    (void)filer->writeDouble(460, m_patternAngle);
    (void)filer->writeDouble(461, m_gradientShift);
    (void)filer->writeInt32(452, m_oneColorMode ? 1 : 0);
    (void)filer->writeDouble(462, m_shadeTint);
    (void)filer->writeInt32(453, m_gradientColors.length());
    // Each value comes right before its colour, because the reader handles the two together under
    // group 463. A colour without a value gets 0.0, as in the DWG record.
    for (int i = 0; i < m_gradientColors.length(); ++i) {
        (void)filer->writeDouble(463, i < m_gradientValues.length() ? m_gradientValues[i] : 0.0);
        (void)m_gradientColors[i].dxfOut(filer, 1);
    }
    (void)filer->writeString(470, m_gradientName);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbHatchImp::dxfInBoundary(KtDbDxfFiler *filer)
{
    // The loop joins the hatch before it is read and stays there if reading breaks off.
    // dxfInFields accepts eEndOfObject, so a record that ends within a boundary keeps what was
    // read of its last loop.
    m_loops.push_back(Loop());
    Loop &loop = m_loops.last();
    (void)filer->pushBackItem();
    bool ok = true;
    // The caller has already consumed the type item of group 92; it was pushed back so that the
    // whole boundary is read here from its first item.
    const resbuf typeItem = hatchNext(filer, ok);
    if (!ok)
        return Tavo::eEndOfObject;
    const long long type = ktdbHatchItemInteger(typeItem, -1);
    loop.loopType = static_cast<std::int32_t>(type);
    if (loop.isPolyline()) {
        loop.polyline = new KtGePolyline2dWithBulge();
        const Tavo::ErrorStatus es = KtDbGeEdgesDxfIO::inFields(filer, *loop.polyline);
        if (es != Tavo::eOk)
            return es;
    } else {
        // From here the items are taken by position: the edge count, then for each edge its code
        // and data. The group codes are not compared, so the order must match that of
        // dxfOutFields.
        const resbuf countItem = hatchNext(filer, ok);
        if (!ok)
            return Tavo::eEndOfObject;
        const long long count = ktdbHatchItemInteger(countItem, -1);
        if (count < 0 || count > std::numeric_limits<int>::max())
            return Tavo::eInvalidDxfCode;
        // The array starts empty and grows by appending, so the count, which has been checked just
        // for its range, does not decide how much memory is taken.
        loop.edges = new KtArray<KtGeCurve2d *>(0, 8);
        for (long long i = 0; i < count; ++i) {
            const resbuf codeItem = hatchNext(filer, ok);
            if (!ok)
                return Tavo::eEndOfObject;
            const long long code = ktdbHatchItemInteger(codeItem, -1);
            // Code 0 stands for an edge without data: it uses up one of the count but adds nothing
            // to the loop.
            if (code == 0)
                continue;
            if (code < 0 || code > 4)
                throw PvErrorStatus(Tavo::eInvalidDxfCode);
            // Never null at this point, since the codes left are 1 to 4 and hatchNewEdge knows
            // each of them; that is why the edge can be dereferenced without a test.
            std::unique_ptr<KtGeCurve2d> edge(hatchNewEdge(static_cast<int>(code)));
            Tavo::ErrorStatus es = Tavo::eOk;
            // An edge whose geometry could not be built is left out and the loop goes on; a status
            // other than eOk ends the boundary instead.
            if (!hatchReadEdge(filer, *edge, es))
                continue;
            if (es != Tavo::eOk)
                return es;
            loop.edges->append(edge.release());
        }
    }
    const resbuf sourceItem = hatchNext(filer, ok);
    if (!ok)
        return Tavo::eEndOfObject;
    const long long sources = ktdbHatchItemInteger(sourceItem, -1);
    if (sources < 0)
        return Tavo::eInvalidDxfCode;
    for (long long i = 0; i < sources; ++i) {
        const resbuf rb = hatchNext(filer, ok);
        if (!ok)
            return Tavo::eEndOfObject;
        KtDbObjectId id;
        // A source that cannot be resolved stays in the list as a null id, so the list has as many
        // entries as the record states.
        if (ktdbGetObjectId(id, rb.resval.rlname) != Tavo::eOk)
            id = KtDbObjectId();
        loop.sourceIds.append(KtDbSoftPointerId(id));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without hatch data of its own the record changes nothing here: the loops, seeds and pattern
    // lines are cleared below this test, not above it.
    if (!filer->atSubclassData(L"AcDbHatch"))
        return Tavo::eOk;
    m_loops = PvVector<Loop>();
    m_seedPoints.setLogicalLength(0);
    m_patternLines = PvVector<KtHatchPatternLine>();
    es = Tavo::eOk;
    try {
        resbuf rb{};
        // Two things end the loop: no further item to read, or a case that sets es. A break inside
        // the switch leaves just the switch, so a case has to set es to stop the reading.
        while (es == Tavo::eOk && filer->readResBuf(&rb) == Tavo::eOk) {
            switch (rb.restype) {
            case 2:
                m_patternName = rb.resval.rstring ? rb.resval.rstring : L"";
                break;
            case 10:
                m_elevation = rb.resval.rpoint[2];
                break;
            case 41:
                m_patternScale = rb.resval.rreal;
                break;
            case 47:
                m_pixelSize = rb.resval.rreal;
                break;
            case 52:
                m_patternAngle = rb.resval.rreal;
                break;
            case 62:
            case 420:
            case 430: {
                (void)filer->pushBackItem();
                // The colour is read into a local and thrown away. Pushing the item back lets
                // dxfIn consume the colour from its first group, so the loop goes on behind it.
                KtCmColor discarded;
                (void)discarded.dxfIn(filer, 0);
                break;
            }
            case 70:
                m_solidFill = rb.resval.rint == 1;
                break;
            case 71:
                m_associative = rb.resval.rint == 1;
                break;
            case 75:
                m_hatchStyle = rb.resval.rint;
                break;
            case 76:
                m_patternType = rb.resval.rint;
                break;
            case 77:
                m_patternDouble = rb.resval.rint == 1;
                break;
            case 78:
                // The item read here carries the number of lines; the call then consumes the items
                // of all those lines, dashes included, before the loop goes on.
                es = dxfInFields(*filer, rb.resval.rint, m_patternLines);
                break;
            case 91:
                // The number is used for reserving space and nothing else, and at most for 1024
                // loops. The loops themselves come from the 92 groups: with 5000 announced, 1024
                // are reserved and the list grows as more arrive.
                if (rb.resval.rlong > 0)
                    m_loops.setPhysicalLength(std::min(rb.resval.rlong, 1024));
                break;
            case 92:
                es = dxfInBoundary(filer);
                break;
            case 98: {
                if (rb.resval.rlong < 0) {
                    es = Tavo::eInvalidDxfCode;
                    break;
                }
                bool ok = true;
                // The seeds are consumed here, up to the stated number or the end of the items.
                // One left over would reach case 10 and overwrite the elevation.
                for (std::int32_t i = 0; i < rb.resval.rlong && ok; ++i) {
                    const resbuf seed = hatchNext(filer, ok);
                    if (ok)
                        m_seedPoints.append(
                                KtGePoint2d(seed.resval.rpoint[0], seed.resval.rpoint[1]));
                }
                break;
            }
            case 210:
                m_normal = checkNormal(
                        KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                        nullptr, objectId());
                break;
            case 450:
                m_gradientFlag = rb.resval.rlong != 0 ? 1 : 0;
                break;
            case 452:
                m_oneColorMode = rb.resval.rlong != 0;
                break;
            case 453: {
                m_gradientColors.setLogicalLength(0);
                m_gradientValues.setLogicalLength(0);
                // The count is cut to 16 bits and taken as signed. 40000 becomes -25536 and is
                // refused, while 65537 becomes 1. It serves to reserve space, for at most 256
                // entries; the entries come from the 463 groups.
                const int reserve = static_cast<short>(rb.resval.rlong & 0xFFFF);
                if (reserve < 0) {
                    es = Tavo::eInvalidDxfCode;
                    break;
                }
                m_gradientColors.setPhysicalLength(std::min(reserve, 256));
                m_gradientValues.setPhysicalLength(std::min(reserve, 256));
                break;
            }
            case 460:
                // The gradient angle shares its member with the pattern angle of group 52, so
                // whichever of the two groups comes later in the record wins.
                m_patternAngle = rb.resval.rreal;
                break;
            case 461:
                m_gradientShift = rb.resval.rreal;
                break;
            case 462:
                m_shadeTint = rb.resval.rreal;
                break;
            case 463: {
                m_gradientValues.append(static_cast<float>(rb.resval.rreal));
                resbuf next{};
                if (filer->readResBuf(&next) != Tavo::eOk)
                    break;
                if (next.restype == 63) {
                    (void)filer->pushBackItem();
                    KtCmColor color;
                    (void)color.dxfIn(filer, 1);
                    m_gradientColors.append(color);
                }
                break;
            }
            case 470:
                m_gradientName = rb.resval.rstring ? rb.resval.rstring : L"";
                break;
            default:
                break;
            }
        }
    } catch (const PvException &error) {
        // Nothing is rolled back: whatever was read before the exception stays in the hatch, even
        // when the status returned below is an error.
        es = pvDbCaughtStatus(error, Tavo::eInvalidDxfCode);
    }
    if (m_associative && m_seedPoints.isEmpty())
        m_seedPoints.append(KtGePoint2d(0.0, 0.0));
    // Running out of items in the middle of a list is accepted, and the hatch keeps what it has
    // got so far.
    if (es != Tavo::eOk && es != Tavo::eEndOfObject)
        return es;
    if (filer->filerType() == KtDb::kBagFiler && !m_patternName.isEmpty()
        && m_patternType == KtDbHatch::kPreDefined && !m_solidFill) {
        // Lines that came with the list are dropped in favour of those of the named pattern. They
        // must be emptied first, because getHatchPattern returns at once when it finds lines.
        m_patternLines = PvVector<KtHatchPatternLine>();
        (void)getHatchPattern();
    }
    return Tavo::eOk;
}

// ---- Pattern lines from the pattern name ----------------------------------------------------

KtGePoint2d KtDbHatchImp::originPoint() const
{
    // Reads back what setOriginPoint stores: the first group 1010 in the extended data under ACAD.
    // Without such data the origin is (0, 0).
    KtGePoint2d origin(0.0, 0.0);
    resbuf *data = xData(L"ACAD");
    for (const resbuf *rb = data; rb; rb = rb->rbnext) {
        if (rb->restype == 1010) {
            origin.set(rb->resval.rpoint[0], rb->resval.rpoint[1]);
            break;
        }
    }
    // The list returned by xData belongs to this method and is released after its last use; the
    // origin has been copied out by then.
    ktutRelRb(data);
    return origin;
}

KtDbObjectId getActiveViewportId(KtDbViewportTable *table)
{
    // Returns the first record in the iterator's order whose name is *Active, in any case of
    // letters, or a null id if there is none. The table stays open, as closing it is up to the
    // caller.
    if (!table)
        return KtDbObjectId();
    KtDbViewportTableIterator *raw = nullptr;
    if (table->newIterator(raw, true, true) != Tavo::eOk || !raw)
        return KtDbObjectId();
    // The iterator was handed over to this function, and the unique_ptr frees it on every way out.
    std::unique_ptr<KtDbViewportTableIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        KtDbObjectId id;
        if (it->getRecordId(id) != Tavo::eOk)
            continue;
        KtDbObject *object = nullptr;
        // A record that cannot be opened is passed over, and the search goes on with the next.
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        KtString name;
        auto *record = KtDbSymbolTableRecord::cast(object);
        // The name is compared while the record is still open. The result is kept in a bool so
        // that the record can be closed once, before either way out.
        const bool active =
                record && record->getName(name) == Tavo::eOk && name.compareNoCase(L"*Active") == 0;
        (void)object->close();
        if (active)
            return id;
    }
    return KtDbObjectId();
}

namespace {
/// The active UCS of db: origin, axes and elevation; false when no viewport opened.
bool hatchActiveUcs(KtDbDatabase *db, KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                    double &elevation)
{
    if (!db)
        return false;
    // In tiled mode the UCS is that of the active record of the viewport table; otherwise it is
    // that of the active viewport of the active layout.
    if (db->tilemode()) {
        KtDbViewportTable *table = nullptr;
        if (db->getViewportTable(table, KtDb::kForRead) != Tavo::eOk || !table)
            return false;
        const KtDbObjectId id = getActiveViewportId(table);
        (void)table->close();
        KtDbObject *object = nullptr;
        if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return false;
        auto *record = KtDbViewportTableRecord::cast(object);
        const bool got = record && record->getUcs(origin, xAxis, yAxis) == Tavo::eOk;
        // The elevation is set on success alone, so the caller's preset value holds when there is
        // no UCS. It has to be fetched before the record is closed.
        if (got)
            elevation = record->elevation();
        (void)object->close();
        return got;
    }
    KtDbLayoutManager *manager = s_pServices ? s_pServices->layoutManager() : nullptr;
    if (!manager)
        return false;
    const wchar_t *active = manager->findActiveLayout(false);
    if (!active)
        return false;
    const KtString name(active);
    KtDbLayout *layout = manager->findLayoutNamed(name.kwszPtr(), true);
    if (!layout)
        return false;
    const auto *imp = static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    // The id is copied out while the layout is open, since imp belongs to the layout and is not to
    // be used after close().
    const KtDbObjectId viewportId = imp ? imp->activeViewportId() : KtDbObjectId();
    (void)layout->close();
    KtDbObject *object = nullptr;
    if (viewportId.isNull() || ktdbOpenKtDbObject(object, viewportId, KtDb::kForRead) != Tavo::eOk)
        return false;
    auto *viewport = KtDbViewport::cast(object);
    const bool got = viewport && viewport->getUcs(origin, xAxis, yAxis) == Tavo::eOk;
    if (got)
        elevation = viewport->elevation();
    (void)object->close();
    return got;
}
} // namespace

const PvVector<KtHatchPatternLine> &KtDbHatchImp::getHatchPattern() const
{
    // Lines already present, whether read from a file or built earlier, are returned as they are.
    // To have them rebuilt after a change of name, scale or angle, the list must be emptied first.
    // The reference returned is to the member itself, so it follows later changes to it.
    if (!m_patternLines.isEmpty() || std::fabs(m_patternScale) <= kHatchZeroScale)
        return m_patternLines;
    KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();

    // These defaults describe the world system. If no active UCS is found, the origin is used as
    // stored.
    KtGePoint3d ucsOrigin = KtGePoint3d::kOrigin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    double ucsElevation = 0.0;
    KtGePoint2d origin = originPoint();
    KtGeVector3d zAxis = KtGeVector3d::kZAxis;
    if (hatchActiveUcs(db, ucsOrigin, xAxis, yAxis, ucsElevation)) {
        zAxis = xAxis.crossProduct(yAxis).normal();
        KtGeMatrix3d ucs;
        ucs.setCoordSystem(ucsOrigin, xAxis, yAxis, zAxis);
        // Takes a point from UCS coordinates to the world and from there into the hatch plane; the
        // product applies the right factor first. With a UCS at (10, 0, 0), world axes, the world
        // Z as normal and a stored origin of (2, 3), the pattern starts at (12, 3).
        const KtGeMatrix3d m = KtGeMatrix3d::worldToPlane(m_normal) * ucs;
        const KtGePoint3d placed = m * KtGePoint3d(origin.x, origin.y, ucsElevation);
        origin.set(placed.x, placed.y);
    }
    // The angle from the UCS x axis to the plane's x axis seen from the UCS z axis.
    const KtGeVector3d planeX = KtGeMatrix3d::planeToWorld(zAxis) * KtGeVector3d::kXAxis;
    // Subtracting this angle below makes the pattern follow the UCS. In a UCS turned by 30 degrees
    // about the world Z axis, the way from its x axis to the plane's x axis is -30 degrees, up to
    // a full turn, so a pattern angle of 0 becomes 30.
    const double ucsAngle = xAxis.angleTo(planeX, zAxis);

    PvVector<KtHatchPatternLine> lines;
    if (m_patternType != KtDbHatch::kUserDefined) {
        // The stored name never carries the style suffix, but a file may bring one.
        KtString name = m_patternName;
        // Three characters are the length of the suffix; a shorter name cannot carry one and is
        // not cut.
        const int length = name.length();
        if (length >= 3) {
            const KtString suffix = name.substrRev(3);
            if (suffix.compare(L",_I") == 0 || suffix.compare(L",_O") == 0)
                name = name.substr(length - 3);
        }
        if (db)
            (void)ktdbHatchPatternManager()->retrievePattern(
                    static_cast<KtDbHatch::HatchPatternType>(m_patternType), name,
                    db->measurement(), lines);
    } else {
        // A user defined pattern needs no lookup and so works without a database. It is one line
        // repeated at an offset of 1; scale and angle are applied further down, as for a named
        // pattern.
        KtHatchPatternLine line;
        line.mOffset.set(0.0, 1.0);
        lines.push_back(line);
        if (m_patternDouble) {
            // The second line is a copy of the first, turned by a right angle, with the same
            // offset; the two give a crosshatch.
            line.mAngle = M_PI / 2.0;
            lines.push_back(line);
        }
    }
    // The pattern was not found, or there is no database to take the measurement from. The member
    // stays empty, so the next call tries again.
    if (lines.isEmpty())
        return m_patternLines;
    (void)applyScaleAndRotation(lines, origin, m_patternScale, m_patternAngle - ucsAngle);
    // The lines are stored when they are complete, so a later call returns them without another
    // lookup. This happens in a const method: a mere query can fill the list.
    m_patternLines = lines;
    return m_patternLines;
}
