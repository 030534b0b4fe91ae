// The lightweight polyline's DWG and DXF fields, its replacement in older versions and the
// round trip of vertex identifiers through versions that have none.

#include "KtDb2dPolyline.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpObject.h"
#include "KtDbImpXrecord.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgFieldReader.h"
#include "PvDwgFieldWriter.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <vector>

namespace {
// Sets an array read from a file to count elements: storage grows to the count alone, not by
// the array's growth step, as the count is checked against the record already.
template <class T> void lwFilingSizeExactly(KtArray<T> &array, int count)
{
    // Storage is grown beforehand so that setLogicalLength already finds the room it needs. Room
    // beyond count is kept, not given back.
    if (count > array.physicalLength())
        array.setPhysicalLength(count);
    array.setLogicalLength(count);
}

// Smaller thicknesses, elevations and constant widths are left out of the DWG record and so read
// back as zero. DXF uses the same limit to decide whether two widths are the same.
constexpr double kLwFilingTiny = 1e-10;
// Bulges of this size or more are refused on reading: DWG stores zero in their place, and DXF
// skips the group.
constexpr double kLwFilingHugeBulge = 1e16;
// Up to this version vertices are stored as whole points; later ones code a vertex against the one
// before it.
constexpr int kLwFilingLastRawPoints = 21;
// From this version on the identifiers are fields of the polyline itself. Versions below it get
// them through the round-trip record of decomposeForSave.
constexpr int kLwFilingFirstIdentifiers = 28;
// Below this version the polyline is replaced by a 2D polyline on saving.
constexpr int kLwFilingFirstNamedVersion = 20;
// The longest piece of binary data put into a single group 310.
constexpr int kLwFilingChunk = 127;
/// The most vertices a DXF group 90 reserves room for ahead of the groups 10.
constexpr std::int32_t kLwFilingMaxReserve = 4096;
const wchar_t *const kLwFilingRoundTripKey = L"ACAD_XREC_ROUNDTRIP";
const wchar_t *const kLwFilingIdentifierMarker = L"VERTEXIDENTIFIER";

constexpr _GUID kLwPolylineClassId = {
        0x9A5307E4, 0x07CD, 0x42F5, {0x83, 0x94, 0x35, 0x14, 0x03, 0xB1, 0x8A, 0x8F}};

// These bits are stored in the DWG record, so their values must not change. Most of them announce
// that an optional field or array follows, while kLwPlinegen and kLwClosed are themselves the
// stored setting. A closed polyline with bulges and a thickness has 0x0200 + 0x0010 + 0x0002 =
// 0x0212.
enum LwFilingFlag : unsigned short {
    kLwNormal = 0x0001,
    kLwThickness = 0x0002,
    kLwConstantWidth = 0x0004,
    kLwElevation = 0x0008,
    kLwBulges = 0x0010,
    kLwWidths = 0x0020,
    kLwPlinegen = 0x0100,
    kLwClosed = 0x0200,
    kLwIdentifiers = 0x0400
};

// Asked by both dwgOutPolyline and dwgInPolyline. The two must agree, or the reader would look for
// values the writer did not send.
bool lwFilingSkipsFields(int filerType)
{
    return filerType == KtDb::kIdXlateFiler || filerType == KtDb::kIdFiler
           || filerType == KtDb::kPurgeFiler;
}

bool lwFilingNonZero(double value)
{
    // An exact comparison: 1e-12 counts as a width or bulge to be stored, although it lies far
    // below kLwFilingTiny. Negative zero counts as zero, and a NaN as non-zero.
    return !(value == 0.0);
}

/// The 32-bit little-endian bytes of value appended to bytes.
void lwFilingPutInt32(std::vector<char> &bytes, std::int32_t value)
{
    // The shifts work on the unsigned form so that negative identifiers keep their bit pattern.
    // 300 becomes the bytes 2C 01 00 00, and -2 becomes FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// Reverses lwFilingPutInt32. The caller has to make sure that four bytes exist from at onwards,
// since no bounds are checked here.
std::int32_t lwFilingGetInt32(const std::vector<char> &bytes, std::size_t at)
{
    std::uint32_t u = 0;
    // The step through unsigned char matters where char is signed: a byte FF would otherwise widen
    // to all ones and overwrite the higher bytes of the result.
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DWG.

Tavo::ErrorStatus KtDbPolylineImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kLwPolylineClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)dwgOutPolyline(filer);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The entity's read enables write for a new object; one read again is enabled here.
    if (!isNewObject())
        (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dwgInPolyline(filer);
}

// Writes the flags, the optional single values, the counts and then the arrays: points, bulges,
// identifiers, widths. dwgInPolyline reads in exactly this order, so a change to one needs the
// same change in the other.
Tavo::ErrorStatus KtDbPolylineImp::dwgOutPolyline(KtDbDwgFiler *filer) const
{
    const int version = KtDbImpObject::filerVersion(filer);
    if (lwFilingSkipsFields(filer->filerType()))
        return Tavo::eOk;
    const int n = m_points.length();
    // An array holding nothing but zeros is treated as absent, and reading the record back leaves
    // it empty.
    const bool bulges = std::any_of(m_bulges.begin(), m_bulges.end(), lwFilingNonZero);
    const bool widths = std::any_of(m_widths.begin(), m_widths.end(), [](const KtGePoint2d &w) {
        return lwFilingNonZero(w.x) || lwFilingNonZero(w.y);
    });
    const bool identifiers = version >= kLwFilingFirstIdentifiers && hasVertexIdentifiers();
    const double thick = thickness();
    const KtGeVector3d normal = getNormalVector();

    unsigned short flags = 0;
    if (!normal.isEqualTo(KtGeVector3d::kZAxis))
        flags |= kLwNormal;
    if (std::fabs(thick) >= kLwFilingTiny)
        flags |= kLwThickness;
    // The constant width is dropped when widths per vertex are written. Nothing is lost by that,
    // since vertices beyond the end of m_widths are written below with the constant width filled
    // in.
    if (!widths && m_constantWidth >= kLwFilingTiny)
        flags |= kLwConstantWidth;
    if (std::fabs(m_elevation) >= kLwFilingTiny)
        flags |= kLwElevation;
    if (bulges)
        flags |= kLwBulges;
    if (widths)
        flags |= kLwWidths;
    if (m_plinegen)
        flags |= kLwPlinegen;
    if (m_closed)
        flags |= kLwClosed;
    if (identifiers)
        flags |= kLwIdentifiers;

    // The flags, counts and short doubles go out as runs of bits where the filer allows.
    PvDwgFieldWriter out(filer);
    out.writeUInt16(flags);
    if (flags & kLwConstantWidth)
        out.writeDouble(m_constantWidth);
    if (flags & kLwElevation)
        out.writeDouble(m_elevation);
    if (flags & kLwThickness)
        out.writeDouble(thick);
    if (flags & kLwNormal)
        (void)PvDbDwgFilerHelper::writeR13Extrusion(out.filer(), normal);
    // The vertex count is written even when it is zero. Each optional array repeats the same
    // count, because a short array is padded to n entries below.
    out.writeInt32(n);
    if (bulges)
        out.writeUInt32(static_cast<unsigned int>(n));
    if (identifiers)
        out.writeUInt32(static_cast<unsigned int>(n));
    if (widths)
        out.writeUInt32(static_cast<unsigned int>(n));

    // After the first vertex, x and y are coded against the same coordinate of the vertex before.
    // The points can therefore be decoded just in order, starting at the first.
    for (int i = 0; i < n; ++i) {
        const KtGePoint2d &p = m_points[i];
        if (version <= kLwFilingLastRawPoints || i == 0) {
            (void)out.filer()->writePoint2d(p);
        } else {
            const KtGePoint2d &previous = m_points[i - 1];
            (void)PvDbDwgFilerHelper::writeDoubleWithDefault(out.filer(), p.x, previous.x);
            (void)PvDbDwgFilerHelper::writeDoubleWithDefault(out.filer(), p.y, previous.y);
        }
    }
    if (bulges) {
        for (int i = 0; i < n; ++i)
            out.writeDouble(i < m_bulges.length() ? m_bulges[i] : 0.0);
    }
    if (identifiers) {
        for (int i = 0; i < n; ++i)
            out.writeInt32(i < m_identifiers.length() ? m_identifiers[i] : 0);
    }
    if (widths) {
        for (int i = 0; i < n; ++i) {
            const KtGePoint2d w = i < m_widths.length()
                                          ? m_widths[i]
                                          : KtGePoint2d(m_constantWidth, m_constantWidth);
            out.writeDouble(w.x);
            out.writeDouble(w.y);
        }
    }
    // Flushed before the status is asked for, so that the answer covers what the writer was still
    // holding back.
    out.flush();
    return filer->filerStatus();
}

// Reads what dwgOutPolyline wrote. A value whose flag is missing is set to its default, not left
// alone, because the object may be one that is read again and still holds older values.
Tavo::ErrorStatus KtDbPolylineImp::dwgInPolyline(KtDbDwgFiler *filer)
{
    const int version = KtDbImpObject::filerVersion(filer);
    if (lwFilingSkipsFields(filer->filerType()))
        return Tavo::eOk;
    PvDwgFieldReader in(filer);
    unsigned short flags = 0;
    (void)in.readUInt16(flags);
    m_closed = (flags & kLwClosed) != 0;
    m_plinegen = (flags & kLwPlinegen) != 0;
    double value = 0.0;
    m_constantWidth = 0.0;
    if (flags & kLwConstantWidth)
        (void)in.readDouble(m_constantWidth);
    m_elevation = 0.0;
    if (flags & kLwElevation)
        (void)in.readDouble(m_elevation);
    value = 0.0;
    if (flags & kLwThickness)
        (void)in.readDouble(value);
    setEDThickness(value);
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    if (flags & kLwNormal)
        in.readR13Extrusion(normal);
    setNormalVector(normal);

    // In order: points, bulges, identifiers, widths. A count that is not announced by its flag
    // stays zero, which empties the matching array further down.
    unsigned int counts[4] = {0, 0, 0, 0};
    (void)in.readUInt32(counts[0]);
    if (flags & kLwBulges)
        (void)in.readUInt32(counts[1]);
    // Tests the version as well as the flag, as the writer sets this bit from that version on and
    // no such count exists in earlier records.
    if (version >= kLwFilingFirstIdentifiers && (flags & kLwIdentifiers))
        (void)in.readUInt32(counts[2]);
    if (flags & kLwWidths)
        (void)in.readUInt32(counts[3]);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // The counts come from the file: together they must fit in what is left of the record.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // Summed in 64 bits so that large counts cannot wrap round to a small total. A width counts
    // twice for its start and end: 100 vertices with bulges and widths need 100 + 100 + 0 + 200 =
    // 400.
    const unsigned long long needed =
            static_cast<unsigned long long>(counts[0]) + counts[1] + counts[2] + 2ull * counts[3];
    // A negative left sets no limit by the record, and then just the 32-bit bound applies. That
    // bound is what allows the counts to be cast to int below. The test has to come before the
    // arrays are sized, or a damaged count could ask for a huge allocation.
    if ((left >= 0 && needed > static_cast<unsigned long long>(left))
        || needed > static_cast<unsigned long long>(INT32_MAX))
        return Tavo::eDwgObjectImproperlyRead;
    const int n = static_cast<int>(counts[0]);
    lwFilingSizeExactly(m_points, n);
    lwFilingSizeExactly(m_bulges, static_cast<int>(counts[1]));
    lwFilingSizeExactly(m_identifiers, static_cast<int>(counts[2]));
    lwFilingSizeExactly(m_widths, static_cast<int>(counts[3]));

    for (int i = 0; i < n; ++i) {
        if (version <= kLwFilingLastRawPoints || i == 0) {
            (void)in.readPoint2d(m_points[i]);
        } else {
            // The vertex before has been decoded already and supplies the defaults, matching the
            // order of the writer.
            const KtGePoint2d previous = m_points[i - 1];
            (void)in.readDoubleWithDefault(m_points[i].x, previous.x);
            (void)in.readDoubleWithDefault(m_points[i].y, previous.y);
        }
    }
    for (int i = 0; i < m_bulges.length(); ++i) {
        double bulge = 0.0;
        (void)in.readDouble(bulge);
        // The value is still read from the record, so the fields after it stay in step; an
        // oversized bulge just turns its segment into a straight one.
        m_bulges[i] = std::fabs(bulge) >= kLwFilingHugeBulge ? 0.0 : bulge;
    }
    for (int i = 0; i < m_identifiers.length(); ++i) {
        int identifier = 0;
        (void)in.readInt32(identifier);
        m_identifiers[i] = identifier;
    }
    for (int i = 0; i < m_widths.length(); ++i) {
        (void)in.readDouble(m_widths[i].x);
        (void)in.readDouble(m_widths[i].y);
    }
    // The minimum of two vertices is imposed on drawings read from a file. Other filers get back
    // as many vertices as were written.
    if (filer->filerType() == KtDb::kFileFiler)
        adjustVertices();
    return filer->filerStatus();
}

// ---------------------------------------------------------------------------------------------
// DXF.

Tavo::ErrorStatus KtDbPolylineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbCurveImp::dxfOutFields(filer);
    const int version = KtDbImpObject::filerVersion(filer);
    // A bag filer receives all values, defaults included, and widths for each vertex even when
    // they are uniform. The group 43 may thus stand beside groups 40 and 41, which dxfInFields
    // allows for.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool defaults = bag || filer->includesDefaultValues();
    const int n = m_points.length();

    // One uniform width goes to group 43, different ones to every vertex's 40 and 41.
    bool perVertex = false;
    double constant = m_constantWidth;
    if (std::any_of(m_widths.begin(), m_widths.end(), [](const KtGePoint2d &w) {
            return lwFilingNonZero(w.x) || lwFilingNonZero(w.y);
        })) {
        // The first element exists, since any_of has just found a non-zero width in the array.
        const KtGePoint2d first = m_widths[0];
        const bool uniform =
                std::fabs(first.x - first.y) <= kLwFilingTiny
                && std::all_of(m_widths.begin(), m_widths.end(),
                               [&](const KtGePoint2d &w) { return w.isEqualTo(first); });
        // Vertices beyond the end of m_widths take the constant width, so equal entries alone do
        // not make the whole polyline uniform. Two entries of 0.5 on three vertices with a
        // constant width of 0 go out per vertex; on two vertices they go out as a single group 43
        // of 0.5.
        if (uniform
            && (m_widths.length() == n || std::fabs(first.x - m_constantWidth) <= kLwFilingTiny))
            constant = first.x;
        else
            perVertex = true;
    }

    (void)filer->writeString(100, KtDbPolyline::desc()->name());
    (void)filer->writeInt32(90, n);
    (void)filer->writeInt16(70, static_cast<short>((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0)));
    if (!perVertex)
        (void)filer->writeDouble(43, constant);
    if (defaults || m_elevation != 0.0)
        (void)filer->writeDouble(38, m_elevation);
    const double thick = thickness();
    if (defaults || thick != 0.0)
        (void)filer->writeDouble(39, thick);
    // The group 10 has to come first for each vertex, because the reader assigns the widths, bulge
    // and identifier that follow to the vertex opened last.
    for (int i = 0; i < n; ++i) {
        (void)filer->writePoint2d(10, m_points[i]);
        if (perVertex || bag) {
            const KtGePoint2d w = i < m_widths.length()
                                          ? m_widths[i]
                                          : KtGePoint2d(m_constantWidth, m_constantWidth);
            (void)filer->writeDouble(40, w.x);
            (void)filer->writeDouble(41, w.y);
        }
        const double bulge = i < m_bulges.length() ? m_bulges[i] : 0.0;
        if (bag || bulge != 0.0 || filer->includesDefaultValues())
            (void)filer->writeDouble(42, bulge);
        // Earlier versions get no group 91; their identifiers travel in the record made by
        // decomposeForSave.
        if (version >= kLwFilingFirstIdentifiers) {
            const std::int32_t identifier = i < m_identifiers.length() ? m_identifiers[i] : 0;
            if (bag || identifier != 0)
                (void)filer->writeInt32(91, identifier);
        }
    }
    const KtGeVector3d normal = getNormalVector();
    if (defaults || !normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, normal, 16);
    return Tavo::eOk;
}

// Copies the polyline into the plain structure used for R12. Bulges and widths come through the
// getters, not straight from the arrays, which may be shorter than the points. An empty polyline
// gives an empty vertex list and still returns true.
bool KtDbPolylineImp::getR12Polyline(PvDbR12Polyline &polyline) const
{
    assertReadEnabled();
    polyline.closed = m_closed;
    polyline.plinegen = m_plinegen;
    polyline.normal = getNormalVector();
    polyline.elevation = m_elevation;
    polyline.thickness = thickness();
    polyline.vertices.clear();
    for (unsigned int i = 0; i < numVerts(); ++i) {
        PvDbR12Vertex vertex;
        const KtGePoint2d &point = m_points[static_cast<int>(i)];
        // The elevation is repeated as the z of each vertex, in addition to the elevation of the
        // polyline.
        vertex.point.set(point.x, point.y, m_elevation);
        (void)getBulgeAt(i, vertex.bulge);
        (void)getWidthsAt(i, vertex.startWidth, vertex.endWidth);
        polyline.vertices.push_back(vertex);
    }
    return true;
}

// Reads the groups one by one, with current as the index of the vertex opened by the latest group
// 10. A group 42 or 91 is stored at once, while a pair of 40 and 41 is held back until the vertex
// is complete.
Tavo::ErrorStatus KtDbPolylineImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbCurveImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker the polyline's own fields are left as they were.
    if (!filer->atSubclassData(KtDbPolyline::desc()->name()))
        return filer->filerStatus();
    // The vertices are appended one at a time, so leftovers from an earlier read would otherwise
    // stay in front of them.
    m_points.setLogicalLength(0);
    m_bulges.setLogicalLength(0);
    m_identifiers.setLogicalLength(0);
    m_widths.setLogicalLength(0);
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    // No vertex is open yet. Bulges and identifiers that arrive now are ignored, and widths are
    // forgotten when the first group 10 clears the two seen marks.
    int current = -1;
    double startWidth = 0.0;
    double endWidth = 0.0;
    bool startSeen = false;
    bool endSeen = false;
    bool constantSeen = false;
    // The arrays besides the points take the room the points have when they first get a value,
    // so that they too hold the count the group 90 gave instead of growing a step at a time.
    const auto sizeLikePoints = [&](auto &array) {
        if (array.physicalLength() < m_points.physicalLength())
            array.setPhysicalLength(m_points.physicalLength());
    };
    const auto settleWidths = [&]() {
        // Both widths must have been seen. From a bag a group 43 takes precedence, because the
        // uniform widths repeated there per vertex would otherwise fill m_widths for no gain.
        if (current < 0 || !(startSeen && endSeen) || (constantSeen && bag))
            return;
        // Widths equal to the constant one are not stored. With a group 43 of 0.5, the pair 0.5
        // and 0.5 adds nothing, while 0.5 and 1.0 does. The constant width known at this moment is
        // used, so a group 43 has to precede the vertices to count here.
        if (std::fabs(startWidth - m_constantWidth) > kLwFilingTiny
            || std::fabs(endWidth - m_constantWidth) > kLwFilingTiny) {
            sizeLikePoints(m_widths);
            (void)setWidthsAt(static_cast<unsigned int>(current), startWidth, endWidth);
        }
    };
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            // A new vertex means that the one before is complete, so its widths are settled while
            // current still points at it.
            settleWidths();
            m_points.append(KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]));
            ++current;
            startSeen = endSeen = false;
            break;
        case 38:
            m_elevation = rb.resval.rreal;
            break;
        case 39:
            (void)setThickness(rb.resval.rreal);
            break;
        case 40:
            startWidth = rb.resval.rreal;
            startSeen = true;
            break;
        case 41:
            endWidth = rb.resval.rreal;
            endSeen = true;
            break;
        case 42:
            if (current >= 0 && current < m_points.length()
                && std::fabs(rb.resval.rreal) < kLwFilingHugeBulge) {
                sizeLikePoints(m_bulges);
                // Fills the gap left by vertices without a group 42. If the first bulge belongs to
                // index 3, entries 0 to 2 become zero; vertices after the last bulge get no entry
                // at all.
                while (m_bulges.length() <= current)
                    m_bulges.append(0.0);
                m_bulges[current] = rb.resval.rreal;
                recordGraphicsModified(true);
            }
            break;
        case 43:
            m_constantWidth = rb.resval.rreal;
            constantSeen = true;
            break;
        case 70:
            // Bit 1 is the closed setting and bit 128 the linetype generation, the same pair that
            // dxfOutFields writes.
            m_closed = (rb.resval.rint & 1) != 0;
            m_plinegen = (rb.resval.rint & 128) != 0;
            break;
        case 90:
            // Only a hint of the count: the vertices come with the groups 10, and a count the
            // file may overstate reserves no more than a bounded room.
            if (std::min(rb.resval.rlong, kLwFilingMaxReserve) > m_points.length())
                m_points.setPhysicalLength(std::min(rb.resval.rlong, kLwFilingMaxReserve));
            break;
        case 91:
            if (current >= 0) {
                sizeLikePoints(m_identifiers);
                while (m_identifiers.length() <= current)
                    m_identifiers.append(0);
                m_identifiers[current] = static_cast<std::int32_t>(rb.resval.rlong);
                recordGraphicsModified(true);
            }
            break;
        case 210:
            setNormalVector(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
            break;
        // Groups unknown here are passed to the common reader instead of being dropped.
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // No group 10 follows the last vertex, so its widths must be settled after the loop or they
    // would be lost.
    settleWidths();
    if (filer->filerType() == KtDb::kFileFiler)
        adjustVertices();
    m_elevation = filer->elevation();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPolylineImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return dxfInFields(filer);
}

// Brings the polyline up to two vertices. The two tests run in this order so that an empty
// polyline passes through both and ends with two points at the origin; a single vertex is doubled.
void KtDbPolylineImp::adjustVertices()
{
    if (m_points.isEmpty())
        (void)addVertexAt(0, KtGePoint2d(0.0, 0.0), 0.0, 0.0, 0.0, 0);
    if (m_points.length() == 1)
        (void)addVertexAt(1, m_points[0], 0.0, 0.0, 0.0, 0);
}

// ---------------------------------------------------------------------------------------------
// Older versions.

bool KtDbPolylineImp::leftAloneBySave(KtDb::KtDbDwgVersion version) const
{
    const int value = static_cast<int>(version);
    return KtDbEntityImp::leftAloneBySave(version) && value >= kLwFilingFirstNamedVersion
           && (value >= kLwFilingFirstIdentifiers || m_identifiers.isEmpty());
}

// Takes one of three ways. Below version 20 a 2D polyline replaces this one, from 20 to 27 any
// identifiers go into an extension record, and otherwise the base class call is all that happens.
Tavo::ErrorStatus KtDbPolylineImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    (void)KtDbCurveImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    const int value = static_cast<int>(version);
    if (value < kLwFilingFirstNamedVersion) {
        // No lightweight polyline in this version: a 2D polyline stands in for it.
        replaceObj = nullptr;
        // Clears whatever the base class may have put into the two results, so a failed conversion
        // hands back no replacement.
        replaceId = KtDbObjectId();
        KtDb2dPolyline *standIn = nullptr;
        const auto *self = static_cast<const KtDbPolyline *>(facade());
        const Tavo::ErrorStatus es = self->convertTo(standIn, false);
        if (es != Tavo::eOk) {
            // A conversion that fails may still have produced an object, which nobody else would
            // free.
            delete standIn;
            return es;
        }
        replaceObj = standIn;
        return Tavo::eOk;
    }
    if (value >= kLwFilingFirstIdentifiers || m_identifiers.isEmpty())
        return Tavo::eOk;

    // The identifiers ride in a round-trip record: one block of little-endian 32-bit integers,
    // its own integer count first, cut into chunks of at most 127 bytes.
    std::vector<char> block;
    block.reserve(4 * (static_cast<std::size_t>(m_identifiers.length()) + 1));
    // The leading count includes itself. Three identifiers give the integers 4, a, b, c, which is
    // 16 bytes, and composeForLoad compares that 4 with the number of integers it finds.
    lwFilingPutInt32(block, m_identifiers.length() + 1);
    for (std::int32_t identifier : m_identifiers)
        lwFilingPutInt32(block, identifier);
    KtDbXrecord *xrecord = createXrecord(facade(), kLwFilingRoundTripKey);
    if (!xrecord)
        return Tavo::eOk;
    resbuf *chain = ktutBuildList(102, kLwFilingIdentifierMarker, RB_NONE);
    // If the marker could not be built, chain and last are null, the loop is skipped and
    // eOutOfMemory is returned.
    resbuf *last = chain;
    const std::size_t size = block.size();
    std::size_t at = 0;
    while (last) {
        // Thirty identifiers make 124 bytes and fit one chunk, while 31 make 128 and are cut into
        // 127 and 1. With 126 the block is 508 bytes, four full chunks, and a fifth of length zero
        // closes it.
        const std::size_t length = size <= static_cast<std::size_t>(kLwFilingChunk)
                                           ? size
                                           : std::min<std::size_t>(kLwFilingChunk, size - at);
        resbuf *chunk = ktutNewRb(310);
        if (!chunk) {
            (void)ktutRelRb(chain);
            // The release has freed the marker and the chunks linked so far. Clearing the pointer
            // prevents a second release below and leaves the status at eOutOfMemory.
            chain = nullptr;
            break;
        }
        ktutBuildRbBin(chunk, static_cast<int>(length), block.data() + at);
        last->rbnext = chunk;
        last = chunk;
        at += length;
        // A block longer than one chunk always ends with a short (possibly empty) chunk.
        if (size <= static_cast<std::size_t>(kLwFilingChunk)
            || length < static_cast<std::size_t>(kLwFilingChunk))
            break;
    }
    Tavo::ErrorStatus es = Tavo::eOutOfMemory;
    if (chain)
        es = xrecord->setFromRbChain(*chain, database());
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    // The record is for the file only: the polyline takes it back once the save is done.
    takeBackAfterSave();
    return es;
}

// Takes back the identifiers that decomposeForSave put into the round-trip record, then erases the
// record and lets go of the extension dictionary. A polyline without the dictionary or the record
// answers eKeyNotFound or the status of the lookup, with its identifiers unchanged.
Tavo::ErrorStatus KtDbPolylineImp::composeForLoad(KtDbObject *object, int fileType,
                                                  KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus base = KtDbCurveImp::composeForLoad(object, fileType, version);
    // The base class having nothing to do here is no reason to stop.
    if (base != Tavo::eOk && base != Tavo::eNotImplementedYet)
        return base;
    if (!object)
        return Tavo::eNullObjectPointer;
    const KtDbObjectId dictionaryId = object->extensionDictionary();
    if (dictionaryId.isNull())
        return Tavo::eKeyNotFound;
    KtDbObject *dictObject = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(dictObject, dictionaryId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *entry = nullptr;
    auto *dictionary = KtDbDictionary::cast(dictObject);
    // The entry is opened for write because it is erased at the end. It stays open by itself after
    // the dictionary is closed and has to be closed separately.
    es = dictionary ? dictionary->getAt(kLwFilingRoundTripKey, entry, KtDb::kForWrite)
                    : Tavo::eNotThatKindOfClass;
    (void)dictObject->close();
    if (es != Tavo::eOk || !entry)
        return es != Tavo::eOk ? es : Tavo::eKeyNotFound;

    resbuf *chain = nullptr;
    if (auto *xrecord = KtDbXrecord::cast(entry))
        (void)xrecord->rbChain(&chain, database());
    // The record is used just when it starts with the marker. The text pointer is tested before
    // the comparison, as wcscmp must not be given null.
    if (chain && chain->restype == 102 && chain->resval.rstring
        && std::wcscmp(chain->resval.rstring, kLwFilingIdentifierMarker) == 0) {
        const int n = m_points.length();
        std::vector<char> block;
        if (n >= 63)
            block.reserve(4 * static_cast<std::size_t>(n) + 4);
        // Joins the chunks again before any integer is decoded, since a cut at 127 bytes can fall
        // inside one. Empty chunks add nothing, and the first group other than 310 ends the data.
        for (const resbuf *rb = chain->rbnext; rb && rb->restype == 310; rb = rb->rbnext) {
            if (rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0)
                block.insert(block.end(), rb->resval.rbinary.buf,
                             rb->resval.rbinary.buf + rb->resval.rbinary.clen);
        }
        const std::size_t integers = block.size() / 4;
        // Accepts the block if its leading count matches the integers that arrived. A block of 16
        // bytes has four integers and must begin with 4; a truncated one fails the test and leaves
        // m_identifiers alone.
        if (integers >= 1 && lwFilingGetInt32(block, 0) == static_cast<std::int32_t>(integers)) {
            const int stored = static_cast<int>(integers) - 1;
            m_identifiers.setLogicalLength(n);
            // The number of vertices may differ from that at the time of saving. All identifiers
            // are then zeroed before the common part is copied: three stored ones on five vertices
            // fill the first three and leave two zeros. When the numbers match, the copy
            // overwrites all entries anyway.
            if (stored != n) {
                for (int i = 0; i < n; ++i)
                    m_identifiers[i] = 0;
            }
            for (int i = 0; i < std::min(stored, n); ++i)
                m_identifiers[i] = lwFilingGetInt32(block, 4 * static_cast<std::size_t>(i + 1));
        }
    }
    (void)ktutRelRb(chain);
    (void)entry->erase();
    (void)entry->close();
    (void)releaseExtensionDictionary();
    return Tavo::eOk;
}
