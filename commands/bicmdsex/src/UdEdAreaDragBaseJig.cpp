// The jig that picks the further points of an AREA polygon behind a translucent preview.

#include "UdEdAreaDragBaseJig.h"

#include "KtApDocImpManager.h"
#include "KtApDocManager.h"
#include "KtApDocument.h"
#include "KtArray.h"
#include "KtDbPolyline.h"
#include "KtEdJig.h"
#include "KtGePoint2d.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoRtCodes.h"
#include "TavoViewport.h"

#include <cmath>

#include "OrelCommonServices.h"

namespace {

// The controls of a sample inside the drag object's drag: zero refused, 2D points only.
const int kAreaDragSampleControls = 0x42;

KtDbDatabase *areaDragCurrentDatabase()
{
    // Yields null both without a document manager and without a current document.
    KtApDocManager *documents = ktDocManagerPtr();
    KtApDocument *document = documents ? documents->curDocument() : nullptr;
    return document ? document->database() : nullptr;
}

// The viewport of the active graphics, or null.
TavoViewport *areaDragViewport(TavoGraphics *graphics)
{
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

} // namespace

UdEdAreaDragBaseJig::UdEdAreaDragBaseJig() {}

UdEdAreaDragBaseJig::~UdEdAreaDragBaseJig()
{
    // A jig destroyed in the middle of a polygon still has the alpha window open and its own style
    // set, so both are undone here.
    if (m_previewing)
        endPreview();
    delete m_preview;
}

KtDbEntity *UdEdAreaDragBaseJig::entity() const
{
    // The jig keeps ownership. The pointer is null before the first polygon and becomes invalid
    // when the next polygon replaces the preview.
    return m_preview;
}

int UdEdAreaDragBaseJig::getReadyForDragingHandler()
{
    // The number of stored points tells the stages apart: 0 is an error, 1 starts a new polygon,
    // and 2 or more carry on with the existing preview. Missing parameters count as 0 points.
    AreaParameters *parameters = getParameters();
    KtArray<KtGePoint3d> points(0, 8);
    if (parameters)
        parameters->getArea(points);
    if (points.length() == 1) {
        // The first drag of a polygon: a new preview entity, a zero-length segment at the
        // first point. The preview of an earlier polygon goes first.
        delete m_preview;
        m_preview = new KtDbPolyline();
        m_preview->setDatabaseDefaults(areaDragCurrentDatabase());
        m_basePoint = points[0];
        m_startPoint = points[0];
        (void)m_preview->addVertexAt(0, KtGePoint2d(m_startPoint.x, m_startPoint.y), 0.0, -1.0,
                                     -1.0);
        (void)m_preview->addVertexAt(1, KtGePoint2d(m_basePoint.x, m_basePoint.y), 0.0, -1.0, -1.0);

        TavoGraphics *graphics = GetActiveGraphics();
        TavoViewport *viewport = areaDragViewport(graphics);
        if (graphics && viewport) {
            KtGePoint3d ucs = m_basePoint;
            (void)viewport->wcs2ucs(m_basePoint, ucs);
            // The earlier preview has to end before the style is read below; otherwise
            // m_savedStyle would take over the preview's own colours and the user's style could
            // not be restored.
            if (m_previewing)
                endPreview();
            if (const AlphaWinStyle *current = graphics->alphaWindowStyle())
                m_savedStyle = *current;
            const std::uint32_t color = m_subtracting ? kSubtractingColor : kAddingColor;
            graphics->setAlphaWindowStyle(
                    AlphaWinStyle(true, color, color, kPreviewOpacity, true, true));
            (void)graphics->beginWindowAlpha(ucs);
            // From here on an endPreview() is due. It comes from doneHandler(), from the start of
            // another polygon or from the destructor.
            m_previewing = true;
        }
    }
    return points.length() > 0 ? RTNORM : RTERROR;
}

UdEdJig::DragStatus UdEdAreaDragBaseJig::samplerHandler()
{
    KtGePoint3d point;
    int status = kDragAccepted;
    // Inside a drag object's drag the point must come from that object, so the controls go both to
    // the jig and, converted, to the object. Without one the jig asks by itself.
    if (KtEdDrag *drag = dragObject()) {
        const UserInputControls controls = UserInputControls(kAreaDragSampleControls);
        UdEdJig::setUserInputControls(controls);
        drag->setUserInputControls(int(convertUdEdJigToKt(controls)));
        status = drag->acquirePoint(point, m_basePoint);
    } else {
        status = acquirePoint(point, &m_basePoint);
    }
    if (status != kDragAccepted)
        return DragStatus(status);
    // A cursor that has not moved reports no change and keeps the old sample. The empty test comes
    // first because there is nothing to compare with before the first sample.
    if (!m_sample.isEmpty() && m_sample.get().isEqualTo(point))
        return kDragNoChange;
    m_sample.set(point);
    return kDragAccepted;
}

void UdEdAreaDragBaseJig::updateHandler()
{
    TavoGraphics *graphics = GetActiveGraphics();
    TavoViewport *viewport = areaDragViewport(graphics);
    // The last vertex is the one that moves. With fewer than two vertexes there is no moving
    // corner besides the fixed first one.
    if (!graphics || !viewport || graphics->getAlphaPolygonVertexesCount() < 2)
        return;
    KtGePoint3d screen;
    if (!viewport->ucs2scs(m_sample.get(), screen))
        return;
    graphics->updateAlphaPolygonLastVertex(TavoAlphaWindow::toScreenInt(screen.x),
                                           TavoAlphaWindow::toScreenInt(screen.y));
}

void UdEdAreaDragBaseJig::doneHandler(int &code)
{
    // An accepted point leaves the preview open, so a single alpha window spans all the drags of a
    // polygon.
    if (code != RTNORM) {
        // Enter, Done, Esc or an error: the polygon ends.
        if (m_previewing)
            endPreview();
        return;
    }
    // The point is stored even when there is no viewport; only the preview below depends on the
    // graphics.
    if (AreaParameters *parameters = getParameters())
        parameters->addPoint(m_sample.get());
    TavoGraphics *graphics = GetActiveGraphics();
    // A viewport is found only through non-null graphics, so graphics needs no test of its own
    // inside this block.
    if (TavoViewport *viewport = areaDragViewport(graphics)) {
        KtGePoint3d ucs = m_sample.get();
        (void)viewport->wcs2ucs(m_sample.get(), ucs);
        graphics->addAlphaPolygonVertex(ucs);
    }
}

void UdEdAreaDragBaseJig::endPreview()
{
    // Cleared before the graphics are looked up, so the preview counts as ended even when there
    // are none and is not ended a second time.
    m_previewing = false;
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return;
    graphics->setAlphaWindowStyle(m_savedStyle);
    graphics->endWindowAlpha();
}
