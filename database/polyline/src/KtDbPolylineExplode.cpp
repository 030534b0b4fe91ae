// The lightweight polyline broken into lines and arcs, handed to the drawing contexts, audited
// and listed.

#include "KtDbArc.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtGiContext.h"
#include "KtGiGeometry.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace {

// One full turn in radians, added or subtracted a single time where an angle leaves its range.
constexpr double kPlineListTwoPi = 6.28318530717958647692;

/// Bulges up to this size explode as straight lines.
constexpr double kPlineExplodeBulgeTol = 1e-6;

/// Bulges above this size make arcs in LIST.
constexpr double kPlineListBulgeTol = 1e-10;

/// The arc of a segment by its end points and bulge; false when they make no arc.
bool plineSegmentArc(const KtGePoint2d &start, const KtGePoint2d &end, double bulge,
                     KtGeCircArc2d &arc)
{
    // A thrown wide string is the one failure turned into false here; an exception of another type
    // passes on to the caller. After a false return, arc holds nothing the caller may use.
    try {
        arc.set(start, end, bulge, false);
    } catch (const wchar_t *) {
        return false;
    }
    return true;
}

/// The angle of the arc's reference vector, counter-clockwise from the X axis.
double plineRefAngle(const KtGeCircArc2d &arc)
{
    const KtGeVector2d ref = arc.refVec();
    const double angle = std::atan2(ref.y, ref.x);
    // atan2 answers between -pi and pi, and a negative result is moved up by a full turn. A
    // reference vector of (0, -1) gives -1.571, returned as 4.712.
    return angle < 0.0 ? angle + kPlineListTwoPi : angle;
}

/// The fill type of closed primitives: always filled unless the database turns FILLMODE off.
KtGiFillType plineFillType(const KtDbDatabase *db)
{
    return !db || db->fillmode() ? kKtGiFillAlways : kKtGiFillNever;
}

} // namespace

// Appends one new line or arc for each segment, in vertex order, and leaves this polyline
// unchanged. The pieces are allocated here and not freed here, so they belong to the caller
// through entitySet. Entries already in that array stay in front of them.
Tavo::ErrorStatus KtDbPolylineImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    const unsigned int n = static_cast<unsigned int>(m_points.length());
    if (n == 0)
        return Tavo::eDegenerateGeometry;
    const auto *self = static_cast<const KtDbEntity *>(facade());
    const KtGeVector3d n3 = getNormalVector();
    const double t = getEDThickness();
    for (unsigned int i = 0; i < n; ++i) {
        // The end vertex wraps to the first one for the closing segment, so four vertices give
        // four pieces when closed and three when open. A lone vertex also wraps to itself, open or
        // closed, and yields one line of zero length.
        unsigned int j = i + 1;
        if (j == n) {
            if (!m_closed && n != 1)
                break;
            j = 0;
        }
        const KtGePoint2d start = m_points[static_cast<int>(i)];
        const KtGePoint2d end = m_points[static_cast<int>(j)];
        double bulge = 0.0;
        (void)getBulgeAt(i, bulge);
        KtGeCircArc2d arc;
        KtDbCurve *piece = nullptr;
        // The cheap tests come first: a nearly straight segment, or one whose half chord is within
        // the tolerance, is not offered to the arc geometry at all. Whatever fails one of the
        // three tests becomes a line, so no segment is dropped.
        if (std::fabs(bulge) > kPlineExplodeBulgeTol
            && start.distanceTo(end) * 0.5 > KtGeContext::gTol.vectorTol()
            && plineSegmentArc(start, end, bulge, arc)) {
            const double a = plineRefAngle(arc);
            // The geometry arc measures its angles from its reference vector, while the database
            // arc is given angles from the X axis. On a clockwise arc they run the other way, so
            // they are subtracted and the ends change places. With a = 1.571 and angles 0 to
            // 3.142, from becomes -1.571 and to becomes 1.571.
            const double from = arc.isClockWise() ? a - arc.endAng() : a + arc.startAng();
            const double to = arc.isClockWise() ? a - arc.startAng() : a + arc.endAng();
            auto *dbArc = new KtDbArc(toWorld(arc.center()), n3, arc.radius(), from, to);
            (void)dbArc->setThickness(t);
            piece = dbArc;
        } else {
            auto *line = new KtDbLine(toWorld(start), toWorld(end));
            (void)line->setThickness(t);
            (void)line->setNormal(n3);
            piece = line;
        }
        (void)piece->setPropertiesFrom(self);
        entitySet.append(piece);
    }
    return Tavo::eOk;
}

bool KtDbPolylineImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!worldDraw)
        return false;
    // A polyline outside a database borrows the database of the drawing context, so that FILLMODE
    // is still respected. If there is none there either, db stays null and plineFillType chooses
    // filled.
    KtDbDatabase *db = database();
    if (!db && worldDraw->context())
        db = worldDraw->context()->database();
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    // The traits are shared with whatever is drawn after this polyline, so the fill type found
    // here has to be put back on the way out, whichever of the two branches draws.
    const KtGiFillType saved = traits.fillType();
    traits.setFillType(plineFillType(db));
    auto *self = static_cast<KtDbPolyline *>(facade());
    bool drawn = false;
    // The graphics module's own world draw draws widths, linetype generation and thickness.
    if (database() && !worldDraw->isDragging() && worldDraw->isA()
        && worldDraw->isA()->isDerivedFrom(TavoGiWorldDraw::desc())) {
        // The isDerivedFrom test above is what makes this cast valid. That branch asks for the
        // polyline's own database, not the borrowed db, so a polyline outside a database goes to
        // the general pline call, as does one being dragged.
        auto *tavoDraw = static_cast<TavoGiWorldDraw *>(worldDraw);
        drawn = tavoDraw->tavoGeometry().plinelw(self, tavoDraw, 0, 0);
    } else {
        drawn = worldDraw->geometry().pline(*self, 0, 0);
    }
    traits.setFillType(saved);
    return drawn;
}

void KtDbPolylineImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    if (!viewportDraw)
        return;
    KtDbDatabase *db = database();
    if (!db && viewportDraw->context())
        db = viewportDraw->context()->database();
    // Same borrowing of the fill type as in worldDraw, with the old value restored after the call.
    // There is no special branch for the graphics module here.
    KtGiSubEntityTraits &traits = viewportDraw->subEntityTraits();
    const KtGiFillType saved = traits.fillType();
    traits.setFillType(plineFillType(db));
    (void)viewportDraw->geometry().pline(*static_cast<KtDbPolyline *>(facade()), 0, 0);
    traits.setFillType(saved);
}

Tavo::ErrorStatus KtDbPolylineImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus baseStatus = KtDbCurveImp::audit(auditInfo);
    if (baseStatus == Tavo::eUnrecoverableErrors || !auditInfo)
        return baseStatus;
    const KtDbObject *object = facade();
    // Starts from the base class result. Once it becomes eLeftErrorsUnfixed it stays so, even if
    // later faults are repaired; otherwise a repair raises it to eFixedAllErrors.
    Tavo::ErrorStatus result = baseStatus;
    // Reports one fault and, in fix mode, repairs it; only a repair made counts as fixed.
    const auto check = [&](const KtString &found, const KtString &rule, const KtString &repair,
                           auto &&mend) {
        auditInfo->errorsFound(1);
        auditInfo->printError(object, found.kwszPtr(), rule.kwszPtr(), repair.kwszPtr());
        // Without fix mode the fault is counted and printed, but mend is not called and the
        // polyline stays as it is.
        if (!auditInfo->fixErrors()) {
            result = Tavo::eLeftErrorsUnfixed;
            return;
        }
        // The audit may find the object open for read. It is then upgraded just for the repair and
        // downgraded afterwards, so the caller gets it back in the mode it had. A refused upgrade
        // leaves the fault unfixed.
        bool upgraded = false;
        if (!isWriteEnabled()) {
            if (upgradeOpen(false) != Tavo::eOk) {
                result = Tavo::eLeftErrorsUnfixed;
                return;
            }
            upgraded = true;
        }
        mend();
        if (upgraded)
            (void)downgradeOpen();
        auditInfo->errorsFixed(1);
        if (result != Tavo::eLeftErrorsUnfixed)
            result = Tavo::eFixedAllErrors;
    };

    // The vertex count is checked first because its repair changes m_points, and the array checks
    // below compare against the length after that repair.
    const int n = m_points.length();
    if (n < 2) {
        check(ktdbFormatErrMessage(L"Has only %d vertices", n),
              ktdbFormatErrMessage(L"Not >= %d", 2),
              ktdbFormatErrMessage(L"%d vertices added", 2 - n), [this, n] {
                  // A single vertex is doubled in place, while an empty polyline gets two vertices
                  // at the origin.
                  const KtGePoint2d fill = n == 1 ? m_points.first() : KtGePoint2d(0.0, 0.0);
                  for (int i = n; i < 2; ++i)
                      (void)addVertexAt(static_cast<unsigned int>(m_points.length()), fill, 0.0,
                                        0.0, 0.0);
              });
    }
    // Just a surplus is a fault. An array shorter than m_points is valid, as the missing entries
    // stand for defaults; the writers fill in a bulge of zero, for example.
    if (m_bulges.length() > m_points.length()) {
        check(ktdbFormatErrMessage(L"Has %d vertices, but %d bulges", m_points.length(),
                                   m_bulges.length()),
              ktdbFormatErrMessage(L"num bulges > num vertices"),
              ktdbFormatErrMessage(L"Set num bulges to num vertices"), [this] {
                  // Besides cutting the array to the vertex count, this clears the bulges that
                  // remain, so all segments become straight. Three vertices with five bulges end
                  // up with three zeros.
                  m_bulges.setLogicalLength(m_points.length());
                  for (double &bulge : m_bulges)
                      bulge = 0.0;
                  recordGraphicsModified(true);
              });
    }
    if (m_widths.length() > m_points.length()) {
        check(ktdbFormatErrMessage(L"Has %d vertices, but %d widths", m_points.length(),
                                   m_widths.length()),
              ktdbFormatErrMessage(L"num widths > num vertices"),
              ktdbFormatErrMessage(L"Set num widths to num vertices"), [this] {
                  // Every vertex takes the constant width, which keeps the figure drawable.
                  const double w = m_constantWidth > 0.0 ? m_constantWidth : 0.0;
                  m_widths.setLogicalLength(m_points.length());
                  for (KtGePoint2d &width : m_widths)
                      width = KtGePoint2d(w, w);
                  recordGraphicsModified(true);
              });
    }
    if (m_identifiers.length() > m_points.length()) {
        check(ktdbFormatErrMessage(L"Has %d vertices, but %d vertex identifiers", m_points.length(),
                                   m_identifiers.length()),
              ktdbFormatErrMessage(L"num identifiers > num vertices"),
              ktdbFormatErrMessage(L"Set num identifiers to num vertices"), [this] {
                  // The remaining identifiers are reset to 0 as well, the value the writers use
                  // for a vertex without one.
                  m_identifiers.setLogicalLength(m_points.length());
                  for (std::int32_t &identifier : m_identifiers)
                      identifier = 0;
              });
    }
    return result;
}

void KtDbPolylineImp::list() const
{
    assertReadEnabled();
    KtDbCurveImp::list();
    list_printfStr(m_closed ? 10010u : 10011u, 11251);
    // Decides where widths are printed: one value ahead of the vertices when there are no widths
    // per vertex, otherwise a start and end width under each vertex.
    const bool ownWidths = hasWidth();
    if (!ownWidths) {
        double ws = 0.0;
        double we = 0.0;
        if (getWidthsAt(0, ws, we) != Tavo::eOk)
            ws = 0.0;
        list_printfReal(ws, 11258);
    }
    double area = 0.0;
    (void)getArea(area);
    list_printfArea(area, 11252, database());
    double endParam = 0.0;
    double length = 0.0;
    // The length is the distance at the end parameter. If no end parameter can be had, zero is
    // printed.
    if (getEndParam(endParam) == Tavo::eOk)
        (void)getDistAtParam(endParam, length);
    list_printfReal(length, m_closed ? 11259 : 11123);

    const unsigned int n = static_cast<unsigned int>(m_points.length());
    for (unsigned int i = 0; i < n; ++i) {
        const KtGePoint2d point = m_points[static_cast<int>(i)];
        list_printfWcsPt3dToUcs(toWorld(point), 11254);
        if (ownWidths) {
            double ws = 0.0;
            double we = 0.0;
            (void)getWidthsAt(i, ws, we);
            list_printfReal(ws, 11255);
            list_printfReal(we, 11256);
        }
        double bulge = 0.0;
        (void)getBulgeAt(i, bulge);
        // The last vertex of an open polyline starts no segment, so its bulge is passed over even
        // when it is stored. The continue ends the whole pass, so anything to be listed for
        // straight segments too must come before this test.
        if (std::fabs(bulge) <= kPlineListBulgeTol || (!m_closed && i + 1 == n))
            continue;
        list_printfReal(bulge, 11257);
        KtGeCircArc2d arc;
        const KtGePoint2d next = m_points[static_cast<int>(i + 1 < n ? i + 1 : 0)];
        if (!plineSegmentArc(point, next, bulge, arc))
            continue;
        list_printfWcsPt3dToUcs(toWorld(arc.center()), 11141);
        list_printfReal(arc.radius(), 11142);
        const double a = plineRefAngle(arc);
        for (const auto &angle :
             {std::make_pair(arc.startAng(), 11155u), std::make_pair(arc.endAng(), 11156u)}) {
            // The sum of two angles may pass a full turn, and one subtraction brings it back:
            // 3.142 + 4.712 = 7.854 is listed as 1.571. A sum of exactly one turn is kept.
            double value = angle.first + a;
            if (value > kPlineListTwoPi)
                value -= kPlineListTwoPi;
            list_printfAngle(value, angle.second);
        }
    }
}

void KtDbPolylineImp::saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType saveType)
{
    // Only the explode-as-R12 context (save type 1) takes the polyline, whole.
    if (saveType != 1 || !worldDraw)
        return;
    if (const auto *self = static_cast<const KtDbPolyline *>(facade()))
        (void)worldDraw->geometry().pline(*self, 0, 0);
}
