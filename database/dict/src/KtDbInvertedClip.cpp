// The inverted spatial filter: the polygon that shows what lies outside the clip boundary, and
// the record that carries the filter's own boundary through a file.

#include "KtDbDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbSpatialFilter.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbXrecord.h"
#include "KtGeLine2d.h"
#include "KtGeLineSeg2d.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace {
constexpr const wchar_t *kInvertedRecordKey = L"ACAD_XREC_ROUNDTRIP";
constexpr const wchar_t *kInvertedKeptTag = L"ACAD_INVERTEDCLIP_ROUNDTRIP";
constexpr const wchar_t *kInvertedCompareTag = L"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";
// Half the width of the slit that joins the boundary to the rectangle.
constexpr double kInvertedHalfSlit = 4e-5;
// Files before this version have no extension dictionaries to keep the record in.
constexpr int kInvertedFirstVersion = 17;

bool invertedTextIs(const resbuf *rb, const wchar_t *text)
{
    return rb && rb->restype == 102 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

/// Appends a group 10 for every point (Z is 0: it is never read back) after tail; the new tail.
resbuf *invertedAppendPoints(resbuf *tail, const KtArray<KtGePoint2d> &points)
{
    for (int i = 0; i < points.length() && tail; ++i) {
        resbuf *rb = ktutNewRb(10);
        if (!rb)
            return nullptr;
        rb->resval.rpoint[0] = points[i].x;
        rb->resval.rpoint[1] = points[i].y;
        rb->resval.rpoint[2] = 0.0;
        tail->rbnext = rb;
        tail = rb;
    }
    return tail;
}

resbuf *invertedAppendTag(resbuf *tail, const wchar_t *tag)
{
    if (!tail)
        return nullptr;
    tail->rbnext = ktutBuildList(102, tag, RB_NONE);
    return tail->rbnext;
}
} // namespace

Tavo::ErrorStatus ktdbComputeInvertedClip(const KtArray<KtGePoint2d> &boundary,
                                          const KtGeExtents2d &rectangle, KtArray<KtGePoint2d> &out)
{
    KtArray<KtGePoint2d> p = boundary;
    if (p.length() == 2) {
        const KtGePoint2d a = boundary[0];
        const KtGePoint2d b = boundary[1];
        p.removeAll();
        p.append(KtGePoint2d(a.x, b.y));
        p.append(KtGePoint2d(b.x, b.y));
        p.append(KtGePoint2d(b.x, a.y));
        p.append(KtGePoint2d(a.x, a.y));
    }
    const int n = p.length();
    if (n == 0)
        return Tavo::eOk;
    const KtGePoint2d &low = rectangle.minPoint();
    const KtGePoint2d &high = rectangle.maxPoint();
    const KtGePoint2d corner[4] = {KtGePoint2d(low.x, low.y), KtGePoint2d(low.x, high.y),
                                   KtGePoint2d(high.x, high.y), KtGePoint2d(high.x, low.y)};
    const KtGeLine2d side[4] = {KtGeLine2d(corner[0], corner[1]), KtGeLine2d(corner[1], corner[2]),
                                KtGeLine2d(corner[2], corner[3]), KtGeLine2d(corner[3], corner[0])};

    // The boundary point nearest a side of the rectangle; ties go to the earlier point and side.
    int t = 0;
    int e = 0;
    double nearest = std::numeric_limits<double>::max();
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 4; ++k) {
            const double distance = side[k].distanceTo(p[i]);
            if (distance < nearest) {
                nearest = distance;
                t = i;
                e = k;
            }
        }
    }
    const KtGePoint2d point = p[t];
    const KtGePoint2d foot = side[e].closestPointTo(point);
    const KtGeVector2d u = side[e].direction().normal();
    const KtGeVector2d across = KtGeVector2d(-u.y, u.x);
    const KtGeLine2d slitMinus(point - kInvertedHalfSlit * u, across);
    const KtGeLine2d slitPlus(point + kInvertedHalfSlit * u, across);

    // Where the slit leaves the boundary: the crossing of a slit side nearest the point.
    KtGePoint2d exit = point;
    int r = 0;
    KtGeVector2d offset = -kInvertedHalfSlit * u;
    double best = std::numeric_limits<double>::max();
    for (int k = 0; k < n; ++k) {
        const KtGeLineSeg2d edge(p[k], p[(k + 1) % n]);
        KtGePoint2d crossing;
        if (edge.intersectWith(slitMinus, crossing) && crossing.distanceTo(point) < best) {
            exit = crossing;
            r = k;
            offset = -kInvertedHalfSlit * u;
            best = crossing.distanceTo(point);
        }
        if (edge.intersectWith(slitPlus, crossing) && crossing.distanceTo(point) < best) {
            exit = crossing;
            r = k;
            offset = kInvertedHalfSlit * u;
            best = crossing.distanceTo(point);
        }
    }

    // With the nearest point first and the exit on the closing edge the walk takes the whole
    // boundary before the slit; the polygon closes back to its first point.
    const bool wholeBoundary = t == 0 && r == n - 1 && n > 1;
    const int lead = wholeBoundary ? n - 1 : std::min(r, t);
    for (int i = 0; i <= lead; ++i)
        out.append(p[i]);
    if (wholeBoundary || r < t) {
        out.append(exit);
        out.append(foot + offset);
    } else {
        out.append(foot);
    }
    const int firstCorner = out.length();
    out.append(corner[e]);
    out.append(corner[(e + 3) % 4]);
    out.append(corner[(e + 2) % 4]);
    out.append(corner[(e + 1) % 4]);
    if (wholeBoundary) {
        out.append(foot);
    } else if (r < t) {
        out.append(foot);
        out.append(point);
    } else {
        out.append(foot + offset);
        out.append(exit);
    }
    // The rectangle goes round the way that keeps the two sides of the slit from crossing.
    const double d1 = out[firstCorner - 1].distanceTo(out[firstCorner]);
    const double d2 = out[firstCorner + 3].distanceTo(out[firstCorner + 4]);
    const double d3 = out[firstCorner].distanceTo(out[firstCorner + 3]);
    if (d1 + d2 > d3) {
        std::swap(out[firstCorner], out[firstCorner + 3]);
        std::swap(out[firstCorner + 1], out[firstCorner + 2]);
    }
    if (!wholeBoundary) {
        for (int i = std::max(r, t) + 1; i < n; ++i)
            out.append(p[i]);
    }
    return Tavo::eOk;
}

const KtArray<KtGePoint2d> &KtDbSpatialFilterImp::invertedClip() const
{
    assertReadEnabled();
    if (!m_invertedPoints.isEmpty() || m_points.length() < 2)
        return m_invertedPoints.isEmpty() ? m_points : m_invertedPoints;
    // Nothing cached yet: the polygon is made in the rectangle of the clip extents.
    KtDbExtents box;
    if (clipExtents(box) != Tavo::eOk)
        return m_points;
    const KtGePoint3d low = box.minPoint();
    const KtGePoint3d high = box.maxPoint();
    if (low.x > high.x || low.y > high.y)
        return m_points;
    KtArray<KtGePoint2d> computed(m_points.length() + 8, 8);
    (void)ktdbComputeInvertedClip(
            m_points, KtGeExtents2d(KtGePoint2d(low.x, low.y), KtGePoint2d(high.x, high.y)),
            computed);
    m_invertedPoints = computed;
    return m_invertedPoints.isEmpty() ? m_points : m_invertedPoints;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                         KtDbObject *&replaceObj,
                                                         KtDbObjectId &replaceId,
                                                         bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    (void)KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (static_cast<int>(version) < kInvertedFirstVersion || !m_inverted)
        return Tavo::eUnsupportedFileFormat;
    // Reached a second time in the same save: the file has its polygon already.
    if (m_boundaryLentToSave)
        return Tavo::eOk;
    const KtArray<KtGePoint2d> kept = m_points;
    const KtArray<KtGePoint2d> inverted = invertedClip();
    // A polygon the file cannot count is not handed to it.
    if (kept.length() < 2 || inverted.length() < 3 || inverted.length() > kMaxBoundaryPoints)
        return Tavo::eOk;
    resbuf *chain = ktutBuildList(102, kInvertedKeptTag, RB_NONE);
    resbuf *tail = invertedAppendPoints(chain, kept);
    tail = invertedAppendTag(tail, kInvertedCompareTag);
    tail = invertedAppendPoints(tail, inverted);
    if (!tail) {
        (void)ktutRelRb(chain);
        return Tavo::eOk;
    }
    KtDbXrecord *xrecord = createXrecord(facade(), kInvertedRecordKey);
    if (!xrecord) {
        (void)ktutRelRb(chain);
        return Tavo::eOk;
    }
    const Tavo::ErrorStatus set = xrecord->setFromRbChain(*chain, database());
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    if (set != Tavo::eOk)
        return Tavo::eOk;
    if (assertWriteEnabled(false, false) != Tavo::eOk)
        return Tavo::eOk;
    // The file gets the inverted polygon as an ordinary boundary; the drawing takes its own
    // boundary back once the file is written.
    m_boundaryBeforeSave = kept;
    m_boundaryLentToSave = true;
    m_points = inverted;
    m_clipExtentsValid = false;
    takeBackAfterSave();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::composeForLoad(KtDbObject *object, int fileType,
                                                       KtDb::KtDbDwgVersion version)
{
    (void)KtDbImpObject::composeForLoad(object, fileType, version);
    const KtArray<KtGePoint2d> current = m_points;
    KtArray<KtGePoint2d> kept(0, 8);
    const bool found = takeInvertedRecord(current, kept);
    if (m_boundaryLentToSave) {
        // After a save of this drawing: its own state comes back whatever the record says.
        m_boundaryLentToSave = false;
        m_points = m_boundaryBeforeSave;
        m_boundaryBeforeSave.removeAll();
        m_invertedPoints = current;
        m_clipExtentsValid = false;
        return Tavo::eOk;
    }
    if (!found)
        return Tavo::eOk;
    m_inverted = true;
    m_invertedPoints = current;
    m_points = kept;
    m_clipExtentsValid = false;
    bool same = m_invertedPoints.length() == m_points.length();
    for (int i = 0; same && i < m_points.length(); ++i)
        same = m_invertedPoints[i].isEqualTo(m_points[i]);
    // A record that says nothing new: the polygon is computed afresh when it is needed.
    if (same)
        m_invertedPoints.removeAll();
    return Tavo::eOk;
}

bool KtDbSpatialFilterImp::takeInvertedRecord(const KtArray<KtGePoint2d> &current,
                                              KtArray<KtGePoint2d> &kept)
{
    const KtDbObjectId dictionaryId = getXDictionaryId();
    KtDbObject *opened = nullptr;
    if (dictionaryId.isNull() || dictionaryId.isErased()
        || ktdbOpenKtDbObject(opened, dictionaryId, KtDb::kForWrite) != Tavo::eOk)
        return false;
    KtDbDictionary *dictionary = KtDbDictionary::cast(opened);
    KtDbObject *entry = nullptr;
    if (!dictionary || dictionary->getAt(kInvertedRecordKey, entry, KtDb::kForWrite) != Tavo::eOk
        || !entry) {
        (void)opened->close();
        return false;
    }
    bool usable = false;
    if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry)) {
        resbuf *chain = nullptr;
        if (xrecord->rbChain(&chain, database()) != Tavo::eOk)
            chain = nullptr;
        const resbuf *rb = chain;
        if (invertedTextIs(rb, kInvertedKeptTag)) {
            kept.setPhysicalLength(current.length());
            for (rb = rb->rbnext; rb && rb->restype == 10; rb = rb->rbnext)
                kept.append(KtGePoint2d(rb->resval.rpoint[0], rb->resval.rpoint[1]));
            usable = true;
            if (invertedTextIs(rb, kInvertedCompareTag)) {
                int matched = 0;
                for (rb = rb->rbnext; usable && rb && rb->restype == 10; rb = rb->rbnext) {
                    usable = matched < current.length()
                             && current[matched].isEqualTo(
                                     KtGePoint2d(rb->resval.rpoint[0], rb->resval.rpoint[1]));
                    ++matched;
                }
                usable = usable && matched == current.length();
            }
            usable = usable && !kept.isEmpty();
        }
        (void)ktutRelRb(chain);
    }
    // The record is read once: it goes whether or not it could be used.
    (void)entry->erase(true);
    (void)entry->close();
    (void)opened->close();
    (void)facade()->releaseExtensionDictionary();
    if (!usable)
        kept.removeAll();
    return usable;
}
