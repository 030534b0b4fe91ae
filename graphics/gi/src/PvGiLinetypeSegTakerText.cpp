// Texts and shapes along linetypes: where each stands, how it turns and how large it is, and the
// shapes drawn once at the origin and copied along the curve from the engine's cache.

#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFont.h"
#include "KtGeCurve3d.h"
#include "KtGiTextStyle.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDisplayRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiLinetypeSegTaker.h"
#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kLtTextZero = 1e-10;

bool ltTextNearlyZero(const KtGeVector3d &v)
{
    return std::fabs(v.x) <= kLtTextZero && std::fabs(v.y) <= kLtTextZero
           && std::fabs(v.z) <= kLtTextZero;
}

KtGeVector3d ltTextUnit(KtGeVector3d v)
{
    if (v.isZeroLength())
        return KtGeVector3d(0.0, 0.0, 0.0);
    v.normalize();
    return v;
}

/// What a text or shape needs of its style record, read with the record open.
struct LtTextStyleData
{
    bool shapeFile = false;
    double height = 0.0;
};

bool readLtTextStyle(KtDbObjectId id, LtTextStyleData &data)
{
    // A null id, a failed open and a record of another class all return false, and data then keeps
    // its defaults.
    if (id.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    const auto *record = dynamic_cast<const KtDbTextStyleTableRecord *>(object);
    // The cast may fail, yet the object is closed either way, since it was opened whatever its
    // class.
    if (record) {
        data.shapeFile = record->isShapeFile();
        data.height = record->textSize();
    }
    (void)object->close();
    return record != nullptr;
}

/// Draws world coordinates where they are: the sink applies the current model transform to
/// what it is given, so its inverse goes on top for the scope.
class LtTextWorldCoordinates
{
public:
    // The sink must not be null: both users check theirs before they build one of these.
    explicit LtTextWorldCoordinates(PvGiWorldDrawImpl *sink) : m_pSink(sink)
    {
        KtGeMatrix3d worldToModel;
        m_pSink->getWorldToModelTransform(worldToModel);
        m_pushed = m_pSink->pushModelTransform(worldToModel);
    }

    ~LtTextWorldCoordinates()
    {
        // A push that failed left nothing on the stack, and popping then would take off someone
        // else's transform.
        if (m_pushed)
            (void)m_pSink->popModelTransform();
    }

    // A copy would pop the same transform a second time.
    LtTextWorldCoordinates(const LtTextWorldCoordinates &) = delete;
    LtTextWorldCoordinates &operator=(const LtTextWorldCoordinates &) = delete;

private:
    PvGiWorldDrawImpl *m_pSink;
    bool m_pushed = false;
};

} // namespace

// Works in a fixed order: style, tangent, upright flip, side, location, then rotation and size.
// Without a readable style record nothing is drawn.
void PvGiLinetypeSegTaker::text(double param, const KtGiLinetypeDash &element)
{
    if (!m_pSink || !m_pCurve)
        return;
    LtTextStyleData record;
    if (!readLtTextStyle(element.style, record))
        return;
    KtGiTextStyle style;
    (void)fromKtDbTextStyle(style, element.style);
    const bool shape = (element.flags & KtGiLinetypeDash::kShape) != 0;
    (void)style.loadStyleRec();
    KtFont *font = ktgiGetFont(&style);
    // A shape-file style whose font has the metrics of a text font cannot stand for shapes.
    if (record.shapeFile && shape && font
        && (std::fabs(font->getAbove() - 1.0) > kLtTextZero
            || std::fabs(font->getBelow()) > kLtTextZero))
        return;

    KtArray<KtGeVector3d> own;
    // The engine's array is borrowed to save an allocation per element; the local one serves a
    // taker without an engine.
    KtArray<KtGeVector3d> &derivatives = m_pEngine ? m_pEngine->derivativeScratch() : own;
    derivatives.setLogicalLength(0);
    const KtGePoint3d point = m_pCurve->evalPoint(param, 1, derivatives);
    KtGeVector3d direction =
            derivatives.length() > 0 ? ltTextUnit(derivatives[0]) : KtGeVector3d(0.0, 0.0, 0.0);

    // Upright: turned to read from the left of the view. Without a view there is no left to
    // read from, and the element keeps the curve's direction.
    if (element.flags & KtGiLinetypeDash::kUpright) {
        if (PvGsViewImpl *view = m_pSink->getCurrentGsView()) {
            const KtGeVector3d eye = view->position() - view->target();
            // If the eye sits on its target, up stays zero, the dot product below is 0 and the
            // direction is left alone.
            const KtGeVector3d up = ltTextNearlyZero(eye) ? eye : ltTextUnit(eye.perpVector());
            if (direction.dotProduct(up) < 0.0)
                direction = -direction;
        }
    }
    // Taken after the upright flip, so the offsets turn with the text. With normal z and a
    // direction flipped to (-1,0,0), the side is (0,-1,0), and an offset of (0.5, 0.1) moves the
    // point by (-0.5, -0.1).
    KtGeVector3d side = m_normal.crossProduct(direction);
    // A vanished derivative ends up here too, because a zero direction also gives a zero side.
    if (ltTextNearlyZero(side)) {
        // The curve runs along the normal: the plane's own axes give direction and side.
        direction = m_planeX;
        side = m_planeY;
    }
    side = ltTextUnit(side);

    // Fixed before the direction is turned, so offsets are measured along the curve whatever the
    // element's rotation.
    const KtGePoint3d location = point + direction * element.offset.x + side * element.offset.y;
    const KtGeVector3d axis = direction.crossProduct(side);
    // Only the reading direction leaves the curve; the location and the rotation axis still come
    // from it.
    if (element.flags & KtGiLinetypeDash::kUcsOriented)
        direction = KtGeVector3d::kXAxis;
    direction.rotateBy(element.rotation, axis);
    direction = ltTextUnit(direction);

    // A style with a height of its own scales from it, others from 1: a scale of 0.2 gives 0.5 for
    // height 2.5 and 0.2 for height 0.
    const double height = std::fabs(record.height) > kLtTextZero ? record.height : 1.0;
    style.setTextSize(height * element.scale);
    // The style's own width factor, slant and mirroring do not apply along a linetype.
    style.setXScale(1.0);
    style.setObliquingAngle(0.0);
    style.setBackward(false);
    style.setUpsideDown(false);

    if (!shape) {
        const LtTextWorldCoordinates world(m_pSink);
        (void)m_pSink->text(location, m_normal, direction, element.text.kwszPtr(),
                            element.text.length(), false, style);
        return;
    }

    const double above = font ? font->getAbove() : 0.0;
    // Replaces the text height set above: a shape is sized by the font's above value, or by the
    // scale alone if there is no font or that value is 0.
    style.setTextSize(element.scale * (above != 0.0 ? above : 1.0));
    if (m_shapeCache && m_pEngine) {
        const KtGeVector3d shapeSide = ltTextUnit(m_normal.crossProduct(direction));
        const KtGeVector3d shapeNormal = ltTextUnit(direction.crossProduct(shapeSide));
        KtGeMatrix3d placement;
        // Cached shapes are drawn at the origin reading along x, so the columns of this matrix are
        // all that turns and places them on the curve.
        placement.setCoordSystem(location, direction, shapeSide, shapeNormal);
        (void)getPatternDisp(PvGrMatrix3d(placement), element.style, element.shapeNumber,
                             style.textSize(), style);
        return;
    }
    const wchar_t code[2] = {static_cast<wchar_t>(element.shapeNumber), 0};
    const LtTextWorldCoordinates world(m_pSink);
    (void)m_pSink->text(location, m_normal, direction, code, 1, false, style);
}

// Draws the shape once for each key and afterwards only copies its records. Each path returns
// true, even where there is no engine or sink to work with.
bool PvGiLinetypeSegTaker::getPatternDisp(const PvGrMatrix3d &placement, KtDbObjectId style,
                                          int shapeNumber, double size,
                                          const KtGiTextStyle &textStyle)
{
    if (!m_pEngine || !m_pSink)
        return true;
    // What changes the drawn records must be part of the key. The placement is not, since it is
    // applied during the copy.
    const PvPatternInfo key{style, shapeNumber, size, m_thickness};
    std::map<PvPatternInfo, PvDoDisplayObject *> &cache = m_pEngine->patternCache();
    const auto found = cache.find(key);
    if (found != cache.end()) {
        extractDispsFromDisplayobjcet(found->second, placement);
        return true;
    }

    auto *object = new PvDoComplexDisplayObject;
    // From here until the pop, what the sink draws lands in the new object and not in the
    // drawable's own display list.
    m_pSink->pushCurrentDisplayObject(object);
    const bool noCull = m_pSink->noCull();
    m_pSink->setForced3d(true);
    m_pSink->setNoCull(true);
    {
        const LtTextWorldCoordinates world(m_pSink);
        const wchar_t code[2] = {static_cast<wchar_t>(shapeNumber), 0};
        (void)m_pSink->text(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, code,
                            1, false, textStyle);
        m_pSink->setForced3d(false);
        m_pSink->setNoCull(noCull);
        // Drawn at the origin for reuse, the shape is not part of the drawable's extents.
        m_pSink->setCurrentExtents(KtGeExtents3d());
        m_pSink->popCurrentDisplayObject();
    }

    // Copied before the object goes into the cache, because a refused insertion deletes it.
    extractDispsFromDisplayobjcet(object, placement);
    if (!cache.emplace(key, object).second)
        delete object;
    return true;
}

void PvGiLinetypeSegTaker::extractDispsFromDisplayobjcet(PvDoDisplayObject *object,
                                                         const PvGrMatrix3d &matrix)
{
    if (!object)
        return;
    // The walk stops at the tail and the tail is handled by itself, so records linked behind it
    // are left out. With no tail the walk runs until the links end.
    PvDoDisplayRecord *last = object->getDisplyRecordTail();
    for (PvDoDisplayRecord *record = object->getDisplyRecordHead(); record && record != last;
         record = record->getNext())
        extractDispFromDisplayRecord(record, matrix);
    if (last)
        extractDispFromDisplayRecord(last, matrix);
}

// Maps the record's points through the matrix and sends them as one polyline. Records that report
// no points are skipped.
void PvGiLinetypeSegTaker::extractDispFromDisplayRecord(PvDoDisplayRecord *record,
                                                        const PvGrMatrix3d &matrix)
{
    if (!record || !m_pSink || !m_pEngine)
        return;
    int count = 0;
    // The call without a buffer only asks for the count; the second one fills the array, and a
    // different count then drops the record.
    if (!record->getGePoints(nullptr, count) || count <= 0)
        return;
    std::vector<PvGrPoint3d> &raw = m_pEngine->recordPointScratch();
    // The scratch grows but never shrinks here, so its size may exceed the count and count must
    // bound the loop.
    if (raw.size() < static_cast<std::size_t>(count))
        raw.resize(static_cast<std::size_t>(count));
    int filled = count;
    if (!record->getGePoints(raw.data(), filled) || filled != count)
        return;
    KtGePoint3d *points = m_pEngine->getPointChain(count);
    for (int i = 0; i < count; ++i)
        points[i] = matrix * KtGePoint3d(raw[i].x, raw[i].y, raw[i].z);
    m_pSink->polylineOut(count, points);
}
