// Block reference clipping: the spatial filter's boundary, its inverted-clip record and frame,
// and the text that stands for an external reference whose file is missing.

#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbObject.h"
#include "KtDbSpatialFilter.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "KtGiClipBoundary.h"
#include "KtGiGeometry.h"
#include "KtGiTextStyle.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <vector>

namespace {
// Finds the spatial filter through the extension dictionary, draws its frame and pushes its
// boundary on the geometry. The objects opened on the way are held by a chain object, so a filter
// pointer is valid only while that chain lives. A side record may hold a second loop, which is
// dropped when the points saved with it no longer match the filter; when it is used, the frame
// follows the loop and the clip follows the filter's points. Separately, a text can be drawn in
// place of an external reference.
constexpr const wchar_t *kClipFilterDictionary = L"ACAD_FILTER";
constexpr const wchar_t *kClipSpatialKey = L"SPATIAL";
constexpr const wchar_t *kClipRoundTripKey = L"ACAD_XREC_ROUNDTRIP";
constexpr const wchar_t *kClipInvertedTag = L"ACAD_INVERTEDCLIP_ROUNDTRIP";
constexpr const wchar_t *kClipInvertedCompareTag = L"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";

/// Closes the objects it was handed, the last opened first.
class ClipOpenChain
{
public:
    ClipOpenChain() = default;

    // Reverse order closes an entry before the dictionary it was reached through.
    ~ClipOpenChain()
    {
        for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it)
            (void)(*it)->close();
    }

    // A copy would close the same objects a second time.
    ClipOpenChain(const ClipOpenChain &) = delete;
    ClipOpenChain &operator=(const ClipOpenChain &) = delete;

    /// Opens id for read; null when it cannot be opened.
    KtDbObject *open(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return nullptr;
        m_opened.push_back(object);
        return object;
    }

    /// The entry key of dictionary, opened for read; null when either is missing.
    KtDbObject *openEntry(const KtDbObject *dictionary, const wchar_t *key)
    {
        const auto *dict = KtDbDictionary::cast(dictionary);
        KtDbObject *object = nullptr;
        if (!dict || dict->getAt(key, object, KtDb::kForRead) != Tavo::eOk || !object)
            return nullptr;
        // Recorded before the caller casts it, so an entry of an unexpected class is closed as
        // well.
        m_opened.push_back(object);
        return object;
    }

private:
    std::vector<KtDbObject *> m_opened;
};

/// The "SPATIAL" filter under "ACAD_FILTER" of the extension dictionary, opened for read in
/// chain; null on any missing link.
KtDbSpatialFilter *clipOpenSpatialFilter(ClipOpenChain &chain, KtDbObjectId extensionDictionary)
{
    KtDbObject *extension = chain.open(extensionDictionary);
    if (!extension)
        return nullptr;
    KtDbObject *filters = chain.openEntry(extension, kClipFilterDictionary);
    if (!filters)
        return nullptr;
    return KtDbSpatialFilter::cast(chain.openEntry(filters, kClipSpatialKey));
}

KtDbSpatialFilterImp *clipFilterImp(const KtDbSpatialFilter *filter)
{
    return static_cast<KtDbSpatialFilterImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSpatialFilter *>(filter)));
}

bool clipTextIs(const resbuf *rb, const wchar_t *text)
{
    return rb->resval.rstring && std::wcscmp(rb->resval.rstring, text) == 0;
}

KtGePoint2d clipPoint2d(const resbuf *rb)
{
    return KtGePoint2d(rb->resval.rpoint[0], rb->resval.rpoint[1]);
}
} // namespace

bool KtDbBlockReferenceImp::getInvertBoundary(KtDbDatabase *db, const KtDbSpatialFilter *filter,
                                              KtGiClipBoundary &boundary,
                                              KtGiClipBoundary &inverted)
{
    // Both outputs are set before any return, so on false the caller can go on with boundary as it
    // came in.
    inverted = boundary;
    if (!filter)
        return false;
    // Doubles as the flag for a stale record: it is emptied below when the saved points do not
    // match, and an empty list ends in false.
    KtArray<KtGePoint2d> compare = boundary.m_points;
    KtArray<KtGePoint2d> loop(0, 8);
    {
        ClipOpenChain chain;
        KtDbObject *extension = chain.open(filter->extensionDictionary());
        const auto *record = KtDbXrecord::cast(
                extension ? chain.openEntry(extension, kClipRoundTripKey) : nullptr);
        if (!record)
            return false;
        resbuf *items = nullptr;
        if (record->rbChain(&items, db) != Tavo::eOk)
            items = nullptr;
        // The loop comes first; the points it was made from may follow, so that a record left
        // behind by a later change of the filter is recognised and ignored.
        const resbuf *rb = items;
        if (rb && rb->restype == 102 && (!rb->resval.rstring || clipTextIs(rb, kClipInvertedTag))) {
            for (rb = rb->rbnext; rb && rb->restype == 10; rb = rb->rbnext)
                loop.append(clipPoint2d(rb));
            if (rb && rb->restype == 102 && clipTextIs(rb, kClipInvertedCompareTag)) {
                // Filter points A, B, C against saved A, B, C give matched 3, and the record
                // holds. Saved A, B stop at 2, which is below 3, so compare is cleared. Saved A,
                // B, C, D fail the length test at the fourth point, before compare is indexed past
                // its end.
                int matched = 0;
                for (rb = rb->rbnext; rb && rb->restype == 10; rb = rb->rbnext) {
                    if (matched >= compare.length()
                        || !compare[matched].isEqualTo(clipPoint2d(rb))) {
                        compare.removeAll();
                        break;
                    }
                    ++matched;
                }
                if (matched < compare.length())
                    compare.removeAll();
            }
        }
        (void)ktutRelRb(items);
    }
    if (compare.isEmpty())
        return false;
    // The two part ways here: boundary, from which the frame is drawn, takes the stored loop,
    // while inverted, which is pushed as the clip, takes the filter's points.
    boundary.m_points = loop;
    inverted.m_points = compare;
    return true;
}

void KtDbBlockReferenceImp::drawXclipFrame(KtGiGeometry &geometry, const KtGiClipBoundary &boundary)
{
    const KtArray<KtGePoint2d> &points = boundary.m_points;
    const int count = points.length();
    if (count < 2)
        return;
    // Two points span a rectangle in clip space; build it there so that it keeps its shape.
    std::vector<KtGePoint2d> frame;
    if (count == 2) {
        const KtGePoint2d &a = points[0];
        const KtGePoint2d &b = points[1];
        // Corners (0,0) and (4,2) give (0,0), (0,2), (4,2), (4,0), (0,0): five points, the first
        // repeated to close the outline.
        frame = {a, KtGePoint2d(a.x, b.y), b, KtGePoint2d(b.x, a.y), a};
    } else {
        frame.assign(points.asArrayPtr(), points.asArrayPtr() + count);
        frame.push_back(points[0]);
    }
    // Inverting the inverse block transform gives the block transform itself, so toClip runs from
    // block coordinates through it to clip space. Its inverse brings the frame back to block
    // coordinates, which is what the geometry needs while the drawing code has the block transform
    // pushed.
    const KtGeMatrix3d toClip = boundary.m_toClipSpace * boundary.m_inverseBlockRefXform.inverse();
    const KtGeMatrix3d fromClip = toClip.inverse();
    std::vector<KtGePoint3d> placed;
    placed.reserve(frame.size());
    for (const KtGePoint2d &p : frame)
        placed.push_back(KtGePoint3d(p.x, p.y, 0.0).transformBy(fromClip));
    (void)geometry.polyline(static_cast<std::uint32_t>(placed.size()), placed.data(), nullptr, -1);
}

bool KtDbBlockReferenceImp::applyClipBoundary(KtGiCommonDraw *, KtGiGeometry &geometry)
{
    const KtDbObjectId extension = extensionDictionary();
    if (extension.isNull() || objectId().isNull())
        return false;
    ClipOpenChain chain;
    const KtDbSpatialFilter *filter = clipOpenSpatialFilter(chain, extension);
    if (!filter)
        return false;
    const KtDbSpatialFilterImp *filterImp = clipFilterImp(filter);
    if (!filterImp->isEnabled())
        return false;
    try {
        KtGiClipBoundary boundary;
        filterImp->getClipBoundary(boundary);
        KtGiClipBoundary inverted;
        const bool useInverted = getInvertBoundary(database(), filter, boundary, inverted);
        // The frame goes out before the push, so the clip does not cut the outline that marks it.
        if (boundary.m_drawBoundary)
            drawXclipFrame(geometry, boundary);
        // Only a boundary the geometry took is popped again.
        return geometry.pushClipBoundary(useInverted ? &inverted : &boundary);
    } catch (...) {
        // The result tells the caller whether a clip was pushed, so an exception on the way ends
        // as false and the block is drawn without one.
        return false;
    }
}

bool KtDbBlockReferenceImp::getClipBoundary(KtGiClipBoundary &boundary) const
{
    ClipOpenChain chain;
    const KtDbSpatialFilter *filter = clipOpenSpatialFilter(chain, extensionDictionary());
    if (!filter)
        return false;
    const KtDbSpatialFilterImp *filterImp = clipFilterImp(filter);
    if (!filterImp->isEnabled())
        return false;
    // Needed only as an argument, as the filter was already found enabled. The boundary is the
    // filter's own, without the inverted loop that drawing looks up.
    bool enabled = false;
    (void)filterImp->getDefinition(boundary, enabled, false);
    return true;
}

void KtDbBlockReferenceImp::drawXrefPlaceholder(KtGiGeometry &geometry,
                                                const KtDbBlockTableRecord *record) const
{
    // The reference must belong to a database; the drawing code tests that before it calls.
    KtDbDatabase *db = database();
    KtDbObjectId styleId = db->textstyle();
    if (styleId.isNull())
        styleId = KtDbSymbolUtilities::servicesPtr106()->textStyleStandardId(db);
    KtGiTextStyle style;
    (void)fromKtDbTextStyle(style, styleId);
    KtDbObject *object = nullptr;
    // The style record's prior size replaces the text size set so far; if the record cannot be
    // opened, the earlier value stays.
    if (!styleId.isNull() && ktdbOpenKtDbObject(object, styleId, KtDb::kForRead) == Tavo::eOk) {
        if (const auto *textStyle = KtDbTextStyleTableRecord::cast(object))
            style.setTextSize(textStyle->priorSize());
        (void)object->close();
    }
    const wchar_t *path = nullptr;
    if (record->pathName(path) != Tavo::eOk)
        path = nullptr;
    // Without a path the text is just this prefix. It sits at the origin and gets its place from
    // the block transform that the drawing code has pushed.
    KtString text(L"Xref ");
    if (path)
        text.append(path);
    (void)geometry.text(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                        text.kwszPtr(), -1, false, style);
}
