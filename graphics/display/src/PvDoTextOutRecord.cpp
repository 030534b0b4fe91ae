// The TrueType text record, its fill path of glyph outlines and its under and over lines.

#include "PvDoTextOutRecord.h"

#include "ITavoGrRenderer.h"
#include "KtGeExtents3d.h"
#include "KtShxFont.h"
#include "PvDoDrawInfo.h"
#include "PvDoHitTest.h"
#include "PvDoSelectorLink.h"
#include "PvDoTextDegrade.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGsEnvironment.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// A poly-polygon comes from a font file: its counts are only trusted as far as its points go.
// Calls visit(first point, count) for each contour in order and stops at a negative count or
// one that runs past the points.
template <class Visit> void textOutEachContour(const KtGiPolyPolygon3d &polygon, Visit visit)
{
    const size_t total = polygon.points.size();
    size_t offset = 0;
    for (const int count : polygon.counts) {
        // The offset never exceeds the total, so the unsigned subtraction cannot wrap. With 5
        // points and counts 3 and 4, the first contour is visited, then 4 > 2 ends the walk;
        // contours already visited stand.
        if (count < 0 || size_t(count) > total - offset)
            return;
        if (count > 0)
            visit(polygon.points.data() + offset, count);
        offset += size_t(count);
    }
}

// The draw-mode bits the fill path and native text look at.
constexpr unsigned int kTextOutHighlight = 1;
constexpr unsigned int kTextOutXor = 2;
constexpr unsigned int kTextOutNoNative = 16;

// The brush styles of a filled outline path: hatched while highlighting, else solid.
constexpr int kTextOutHighlightBrush = 10;
constexpr int kTextOutSolidBrush = 0;

} // namespace

PvDoTextDegradeForm pvDoTextDegradeForm(const PvGrMatrix3d &worldToDevice,
                                        const KtGePoint3d *corners)
{
    const KtGePoint3d d0 = worldToDevice * corners[0];
    const KtGePoint3d d1 = worldToDevice * corners[1];
    const KtGePoint3d d3 = worldToDevice * corners[3];
    // Truncated in doubles: a far zoom can put the corners beyond the int range.
    const double dx = std::fabs(std::trunc(d0.x - d3.x));
    const double dy = std::fabs(std::trunc(d0.y - d3.y));
    // The differences are truncated, not the corners, so a height of 0.9 pixels counts as 0 and
    // one of 1.9 as 1. This test must precede the length test below, which would report the same
    // box as small.
    if ((dx == 0.0 && dy == 1.0) || (dx == 1.0 && dy == 0.0))
        return PvDoTextDegradeForm::kBox;
    if (dx == 0.0 && dy == 0.0) {
        // Width is looked at only once the height is known to be zero. Either axis may supply it,
        // so a vertical text still gets its baseline.
        const bool wide = std::trunc(d0.x - d1.x) != 0.0 || std::trunc(d0.y - d1.y) != 0.0;
        return wide ? PvDoTextDegradeForm::kBaseline : PvDoTextDegradeForm::kPoint;
    }
    // Compares squared lengths, 25 being 5 pixels squared, and uses the untruncated corners: a
    // height of 4.9 is small, one of exactly 5.0 is full.
    if ((d0 - d3).lengthSqrd() < 25.0)
        return PvDoTextDegradeForm::kSmall;
    return PvDoTextDegradeForm::kFull;
}

// Reads two consecutive points. A null pointer is accepted and leaves both points as their own
// constructor made them.
TwoGePoint::TwoGePoint(const KtGePoint3d *points)
{
    if (!points)
        return;
    m_points[0] = points[0];
    m_points[1] = points[1];
}

void TwoGePoint::transform(const KtGeMatrix3d *matrix)
{
    if (!matrix)
        return;
    m_points[0].transformBy(*matrix);
    m_points[1].transformBy(*matrix);
}

void TwoGePoint::transform(const PvGrMatrix3d &matrix)
{
    m_points[0] = matrix * m_points[0];
    m_points[1] = matrix * m_points[1];
}

void PvUnderAndOverLine::appendUnderLine(const KtGePoint3d *points)
{
    m_underLines.push_back(TwoGePoint(points));
}

void PvUnderAndOverLine::appendOverLine(const KtGePoint3d *points)
{
    m_overLines.push_back(TwoGePoint(points));
}

void PvUnderAndOverLine::appendTwoPts(const TwoGePoint &segment, bool under)
{
    (under ? m_underLines : m_overLines).push_back(segment);
}

// The segments are copied by value, so moving the copy leaves this object alone. The caller owns
// the result; PvDoTextOutRecord::copy() hands it to a record that deletes it.
PvUnderAndOverLine *PvUnderAndOverLine::copy() const
{
    auto *other = new PvUnderAndOverLine;
    other->m_underLines.append(m_underLines.asArrayPtr(), m_underLines.length());
    other->m_overLines.append(m_overLines.asArrayPtr(), m_overLines.length());
    return other;
}

void PvUnderAndOverLine::transform(const PvGrMatrix3d &matrix)
{
    for (PvVector<TwoGePoint> *lines : {&m_underLines, &m_overLines}) {
        for (TwoGePoint &segment : *lines)
            segment.transform(matrix);
    }
}

PvDoFillPath::~PvDoFillPath() = default;

// Both arrays grow together, because entry i of one is placed by entry i of the other. A null
// outline is refused before either push, which keeps their lengths equal.
bool PvDoFillPath::addContourPointerArray(std::shared_ptr<const KtGiPolyPolygon3d> contours,
                                          const KtGeMatrix3d &placement)
{
    if (!contours)
        return false;
    m_contours.push_back(std::move(contours));
    m_placements.push_back(placement);
    return true;
}

// This and the next accessor hand out the live arrays. A caller that adds or removes an entry in
// one must do the same in the other, or every later entry gets the wrong placement.
PvDoFillPath::Contours &PvDoFillPath::getContourPointerArray()
{
    return m_contours;
}

PvDoFillPath::Placements &PvDoFillPath::getTransContourArray()
{
    return m_placements;
}

// The outlines are shared through their shared_ptr and only the placements are duplicated. That is
// enough for independent copies, since transform() changes placements and never the const
// outlines. Null outlines are dropped on the way.
PvDoFillPath *PvDoFillPath::copy() const
{
    auto *other = new PvDoFillPath;
    const int n = std::min(m_contours.length(), m_placements.length());
    for (int i = 0; i < n; ++i)
        (void)other->addContourPointerArray(m_contours[i], m_placements[i]);
    return other;
}

void PvDoFillPath::transform(const PvGrMatrix3d &matrix)
{
    // The new matrix goes on the left, so a point is first placed by its old placement and then
    // moved.
    for (KtGeMatrix3d &placement : m_placements)
        placement = matrix.m_matrix * placement;
}

void PvDoFillPath::drawEntries(ITavoGrRenderer &renderer, int begin, int end) const
{
    // Clamping to both lengths keeps the index valid even if the arrays were changed unevenly
    // through their accessors.
    end = std::min({end, m_contours.length(), m_placements.length()});
    for (int i = begin; i < end; ++i) {
        // Each push needs its pop, also for a null outline, or the following entries would be
        // drawn under this entry's placement.
        renderer.pushModelTransform(m_placements[i]);
        if (const KtGiPolyPolygon3d *polygon = m_contours[i].get()) {
            textOutEachContour(*polygon, [&renderer](const KtGePoint3d *points, int count) {
                renderer.polylineOut(points, count, false);
            });
        }
        renderer.popModelTransform();
    }
}

// Without fill the outlines are drawn directly; with fill they are gathered into paths of at most
// kEntriesPerPath entries, each painted on its own. The result is false only when there is no
// renderer.
bool PvDoFillPath::draw(PvDoDrawInfo &drawInfo, bool fill)
{
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    const unsigned int mode = renderer->getDrawMode();
    const bool highlight = (mode & kTextOutHighlight) != 0;
    // The outlines themselves are drawn plain; a highlight shows through the fill alone.
    const auto clearHighlight = [&] {
        if (highlight)
            renderer->setDrawMode(mode & ~kTextOutHighlight);
    };
    const auto restoreMode = [&] {
        if (highlight)
            renderer->setDrawMode(mode);
    };
    const int entries = m_contours.length();

    if (!fill) {
        clearHighlight();
        // setPenWidth returns the width it replaces, which is put back after the outlines.
        const int width = renderer->setPenWidth(0);
        drawEntries(*renderer, 0, entries);
        renderer->setPenWidth(width);
        restoreMode();
        return true;
    }

    int begin = 0;
    // The test sits at the end, so an empty array still runs one round with an empty path. One
    // entry more than kEntriesPerPath gives two rounds, the second holding that single entry.
    do {
        const int end = std::min(entries, begin + kEntriesPerPath);
        clearHighlight();
        renderer->beginPath();
        const int width = renderer->setPenWidth(0);
        drawEntries(*renderer, begin, end);
        renderer->setPenWidth(width);
        // Pen width and mode come back before the fill, so that it runs with the highlight bit
        // set. Restored any later, highlighted text would be filled in the plain mode.
        restoreMode();
        // The fill comes before the path is closed: the painter wrapper discards its path on
        // endPath, so a fill after it would paint nothing.
        const unsigned int color = renderer->getPenColor();
        // Highlighted text is only filled, with the hatch; the normal case also strokes the
        // outline, in the pen's colour like the brush.
        if (highlight) {
            renderer->setBrush(color, kTextOutHighlightBrush);
            renderer->fillPath();
        } else {
            renderer->setBrush(color, kTextOutSolidBrush);
            renderer->strokeAndFillPath();
        }
        renderer->endPath();
        begin = end;
    } while (begin < entries);
    return true;
}

// Marks a corner that was never set. cornersUnset() compares against it, so it must stay a value
// that no real text box can have.
const KtGePoint3d PvDoTextOutRecord::availablePoint(-1e101, -1e101, -1e101);

PvDoTextOutRecord::PvDoTextOutRecord()
{
    std::fill(std::begin(m_corners), std::end(m_corners), availablePoint);
}

// The record owns all three objects, so none of them may be shared with another record or live on
// the stack.
PvDoTextOutRecord::~PvDoTextOutRecord()
{
    delete m_pInfo;
    delete m_pFillPath;
    delete m_pLines;
}

void PvDoTextOutRecord::setTextOutInfo(PvDoTextOutRecordInfo *info)
{
    // Takes ownership of the new object and deletes the old one; null just clears. Setting the
    // same pointer again must do nothing, or the record would keep a pointer to a deleted object.
    // The two setters below work alike.
    if (info != m_pInfo)
        delete std::exchange(m_pInfo, info);
}

void PvDoTextOutRecord::setFillPath(PvDoFillPath *fillPath)
{
    if (fillPath != m_pFillPath)
        delete std::exchange(m_pFillPath, fillPath);
}

void PvDoTextOutRecord::setUnderLinerOrOverLine(PvUnderAndOverLine *lines)
{
    if (lines != m_pLines)
        delete std::exchange(m_pLines, lines);
}

void PvDoTextOutRecord::setTextFill(bool fill)
{
    m_textFill = fill;
}

void PvDoTextOutRecord::setRecordMatrix(const PvGrMatrix3d &matrix)
{
    m_recordMatrix = matrix;
}

void PvDoTextOutRecord::setExtents(const KtGePoint3d *corners)
{
    // Null keeps the present box. Otherwise four points are read in the order lower left, lower
    // right, upper right, upper left, on which the height, width and baseline of the degrade test
    // depend.
    if (corners)
        std::copy(corners, corners + 4, m_corners);
}

void PvDoTextOutRecord::appendUnderOrOverLinePoints(const KtGePoint3d *points, bool under)
{
    // The line object is made with the first line, so a record without lines keeps a null pointer
    // and draw() skips that step.
    if (!m_pLines)
        m_pLines = new PvUnderAndOverLine;
    if (under)
        m_pLines->appendUnderLine(points);
    else
        m_pLines->appendOverLine(points);
}

bool PvDoTextOutRecord::cornersUnset() const
{
    // Two opposite corners are enough, as the constructor and setExtents() write all four
    // together.
    return m_corners[0].isEqualTo(m_corners[2]) && m_corners[2].isEqualTo(availablePoint);
}

// Returns true when a simpler shape has replaced the text, which ends draw(). Without an
// environment the degrade test is on; a box never set turns it off, because there is nothing to
// measure.
bool PvDoTextOutRecord::drawDegraded(PvDoDrawInfo &drawInfo, ITavoGrRenderer &renderer) const
{
    const PvGsEnvironment *env = drawInfo.environment;
    if ((env && !env->textDegrade) || cornersUnset())
        return false;
    switch (pvDoTextDegradeForm(drawInfo.worldToDevice, m_corners)) {
    case PvDoTextDegradeForm::kFull:
        return false;
    case PvDoTextDegradeForm::kBox:
        pvDoFillTextBox(renderer, m_corners);
        return true;
    case PvDoTextDegradeForm::kBaseline:
        // The first two corners are lower left and lower right, so this draws the bottom edge of
        // the box.
        renderer.polylineOut(m_corners, 2, false);
        return true;
    case PvDoTextDegradeForm::kPoint:
        renderer.pointOut(m_corners[0]);
        return true;
    case PvDoTextDegradeForm::kSmall:
        pvDoDrawSmallTextBox(renderer, m_corners);
        return true;
    }
    return false;
}

// Tries the cheapest form first: a degraded shape, then the renderer's own text, then the glyph
// outlines. Every path returns true, including a gated record and a missing renderer, so the
// result does not tell whether anything was drawn.
bool PvDoTextOutRecord::draw(PvDoDrawInfo &drawInfo)
{
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (gatedOut(drawInfo) || !renderer)
        return true;
    if (drawDegraded(drawInfo, *renderer))
        return true;

    bool drawnNatively = false;
    PvGsViewImpl *view = drawInfo.view;
    // A zero height or field would give the renderer no font size to lay the text out with.
    if (m_pInfo && m_textFill && m_pInfo->height != 0.0 && view && view->fieldHeight() != 0.0
        && !(renderer->getDrawMode() & (kTextOutXor | kTextOutNoNative)))
        drawnNatively = renderer->textOut(m_pInfo, static_cast<ITavoGsView *>(view));
    // The outlines are the fallback for unfilled text, for the excluded draw modes and for a
    // textOut() that returns false. They must not follow a successful textOut(), or the text would
    // be painted twice.
    if (!drawnNatively && m_pFillPath)
        m_pFillPath->draw(drawInfo, m_textFill);

    // These lines are drawn after either form of the text, but not for degraded text, which has
    // returned above.
    if (m_pLines) {
        const PvVector<TwoGePoint> &under = m_pLines->getUnderLineArray();
        const PvVector<TwoGePoint> &over = m_pLines->getOverLineArray();
        for (const PvVector<TwoGePoint> *lines : {&under, &over}) {
            for (const TwoGePoint &line : *lines)
                renderer->polylineOut(line.asArrayPtr(), 2, false);
        }
    }
    return true;
}

PvDoDisplayRecord *PvDoTextOutRecord::copy()
{
    auto *other = new PvDoTextOutRecord;
    other->m_flag = m_flag;
    std::copy(std::begin(m_corners), std::end(m_corners), other->m_corners);
    other->m_textFill = m_textFill;
    other->m_recordMatrix = m_recordMatrix;
    // Fill path and lines are copied as objects of their own, since each record deletes what it
    // points to.
    if (m_pFillPath)
        other->m_pFillPath = m_pFillPath->copy();
    if (m_pLines)
        other->m_pLines = m_pLines->copy();
    return other;
}

void PvDoTextOutRecord::transform(const PvGrMatrix3d &matrix)
{
    // The caller's matrix works in drawing space; the record's points are world points.
    PvGrMatrix3d m = matrix;
    if (m_recordMatrix.classBits() != 0) {
        const PvGrMatrix3d inverse(m_recordMatrix.m_matrix.inverse());
        // Read from right to left: a point goes to drawing space, is moved there and comes back.
        // If the record matrix shifts x by 10 and the caller's doubles it, x = 5 becomes 15, then
        // 30, and is stored as 20.
        m = inverse * matrix * m_recordMatrix;
    }
    if (m_pFillPath)
        m_pFillPath->transform(m);
    if (m_pLines)
        m_pLines->transform(m);
    // A box never set stays unset: moved, the marker would read as a real box far away.
    if (!cornersUnset()) {
        for (KtGePoint3d &corner : m_corners)
            corner = m * corner;
    }
}

// Gives the fill path only if it has entries and as many placements as outlines. calExtents() and
// isSelected() rely on this to walk both arrays with one index.
PvDoFillPath *PvDoTextOutRecord::consistentFillPath() const
{
    if (!m_pFillPath)
        return nullptr;
    const int contours = m_pFillPath->getContourPointerArray().length();
    const int placements = m_pFillPath->getTransContourArray().length();
    return contours > 0 && contours == placements ? m_pFillPath : nullptr;
}

bool PvDoTextOutRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    PvDoFillPath *path = consistentFillPath();
    if (!path)
        return false;
    const PvGrMatrix3d m = matrix * m_recordMatrix;
    const PvDoFillPath::Contours &contours = path->getContourPointerArray();
    const PvDoFillPath::Placements &placements = path->getTransContourArray();
    // The points are gathered in a box of their own, so the caller's extents stay untouched
    // whenever this returns false.
    KtGeExtents3d local;
    for (int i = 0; i < contours.length(); ++i) {
        const KtGiPolyPolygon3d *polygon = contours[i].get();
        if (!polygon)
            continue;
        for (const KtGePoint3d &p : polygon->points)
            local.addPoint(m * (placements[i] * p));
    }
    if (!local.isValidExtents())
        return false;
    ext.addPoint(local.minPoint());
    ext.addPoint(local.maxPoint());
    return true;
}

// An inside selection needs every non-null entry to hit, while any other mode is content with the
// first hit. With hits yes, no, yes, the inside mode fails at the second entry and the others
// succeed at the first.
bool PvDoTextOutRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                   long long &marker)
{
    marker = 0;
    PvDoFillPath *path = consistentFillPath();
    if (!path)
        return false;
    using Selection = PvDoRecordSelection<double, KtGePoint3d>;
    const bool inside = link.getSelectionMode() == PvDoSelectionMethod::kInside;
    const PvGrMatrix3d m = matrix * m_recordMatrix;
    const PvDoFillPath::Contours &contours = path->getContourPointerArray();
    const PvDoFillPath::Placements &placements = path->getTransContourArray();
    bool tested = false;
    for (int i = 0; i < contours.length(); ++i) {
        const KtGiPolyPolygon3d *polygon = contours[i].get();
        if (!polygon)
            continue;
        // The helper takes an int, so the size is capped before the cast; a larger value could
        // turn negative.
        const int count = int(std::min<size_t>(polygon->points.size(), INT_MAX));
        const bool hit = Selection::selectPolylineRecordHelper(
                link, m * PvGrMatrix3d(placements[i]), polygon->points.data(), count);
        if (inside && !hit)
            return false;
        if (!inside && hit)
            return true;
        tested = true;
    }
    // Only null entries: nothing of the text lies inside the window either.
    return inside && tested;
}
