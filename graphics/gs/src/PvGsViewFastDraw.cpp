// Fast drawing over a view and its short-term drawables: transient graphics painted straight into
// the front image, without display objects.

#include "ITavoProcInterrupter.h"
#include "ITavoShortTermDrawable.h"
#include "KtDbDatabase.h"
#include "KtDbObject.h"
#include "PvGiContextImpl.h"
#include "PvGiFastWorldDraw.h"
#include "PvGiRenderWorldDraw.h"
#include "PvGrRenderer.h"
#include "PvGrScreenRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"

#include "CGrPolygonRegion.h"

namespace {

/// The draw mode that paints into the front image of the double buffer.
constexpr unsigned int kFrontImageDrawMode = 8;

// Only the answer 1 stops the drawing; without an interrupter it runs to the end.
bool interrupted(const ITavoProcInterrupter *interrupter)
{
    return interrupter && interrupter->procControllerCall() == 1;
}

/// The manager's database, or, when the manager has none, the database of the drawable when it
/// is a database object.
KtDbDatabase *fastDrawDatabase(PvGsManagerImpl &manager, KtGiDrawable *drawable)
{
    if (KtDbDatabase *database = manager.getDatabase())
        return database;
    const KtDbObject *object = KtDbObject::cast(drawable);
    return object ? object->database() : nullptr;
}

/// Whether region covers no pixel: no contour, or a box without area (a device rectangle of
/// zero width or height gives a degenerate contour).
bool coversNothing(CGrPolygonRegion &region)
{
    // A null region is settled before its box is asked for. A device rectangle from x = 5 to x = 5
    // gives right <= left and so counts as empty.
    if (region.isNull())
        return true;
    CGrDCRect box;
    region.getRegionBox(box);
    return box.right <= box.left || box.bottom <= box.top;
}

/// Draws drawable through worldDraw under transform (null: none).
void drawTransformed(PvGiFastWorldDraw &worldDraw, KtGiDrawable *drawable,
                     const KtGeMatrix3d *transform)
{
    // The transform is popped only if the push succeeded, so the stack of model transforms is as
    // deep afterwards as before.
    const bool pushed = transform && worldDraw.pushModelTransform(*transform);
    (void)worldDraw.draw(drawable);
    if (pushed)
        (void)worldDraw.popModelTransform();
}

/// Draws each non-null drawable in order through worldDraw, the context database set for each
/// one; stops before the next drawable when interrupter answers 1.
void drawEach(PvGiFastWorldDraw &worldDraw, PvGsManagerImpl &manager,
              const PvVector<KtGiDrawable *> &drawables, const KtGeMatrix3d *transform,
              const ITavoProcInterrupter *interrupter)
{
    PvGiContextImpl *context = worldDraw.context();
    for (KtGiDrawable *drawable : drawables) {
        // The interrupter is asked before the null test, so null entries count as steps too. What
        // was drawn before the stop stays drawn.
        if (interrupted(interrupter))
            break;
        if (!drawable)
            continue;
        // When the manager has no database, neighbours in the list may belong to different ones,
        // so the context is set again before each drawing.
        context->setDatabase(fastDrawDatabase(manager, drawable));
        drawTransformed(worldDraw, drawable, transform);
    }
}

/// Folds one short-term status into the status of several: 2 wins, anything else leaves it.
int foldStatus(int folded, int status)
{
    // The statuses 0, 2, 1 fold to 2, while 0, 1 fold to 0: a 2 is kept whatever follows, and
    // other values are dropped.
    return status == 2 ? 2 : folded;
}

} // namespace

// Deleting needs the complete class for its destructor to run, and this source file includes the
// definitions of both world draws.
void PvGsViewImpl::FastDrawDeleter::operator()(PvGiFastWorldDraw *worldDraw) const
{
    delete worldDraw;
}

void PvGsViewImpl::FastDrawDeleter::operator()(PvGiRenderWorldDraw *worldDraw) const
{
    delete worldDraw;
}

// The caller owns the result; beginFastDraw hands it to m_pFastWorldDraw.
PvGiFastWorldDraw *PvGsViewImpl::newFastWorldDraw() const
{
    return new PvGiFastWorldDraw;
}

// The common gate of the fast-draw methods. A non-null result also proves that m_pDevice is set,
// which is why the callers use the device afterwards without testing it again.
PvGsManagerImpl *PvGsViewImpl::fastDrawManager()
{
    if (!isVisible() || !m_pDevice)
        return nullptr;
    PvGsManagerImpl *manager = m_pDevice->getManager();
    if (!manager)
        return nullptr;
    // Outdated layer information is rebuilt before anything is drawn, since the drawing that
    // follows may ask for layer traits.
    if (layerInfoNeedRebuild())
        (void)initLayerInfo(manager->getDatabase());
    return manager;
}

// Prepares the renderer for painting inside this view's device rectangle. The values written to
// gdiFlag and drawMode must be handed to restoreFastDraw once the drawing has ended.
void PvGsViewImpl::clipFastDraw(PvGrRenderer &renderer, bool &gdiFlag, unsigned &drawMode)
{
    (void)buildClipBoundary();
    KtGsDCRect rect;
    getViewport(rect);
    CGrPolygonRegion empty;
    (void)m_pDevice->createRegionFromRect(&m_fastDrawClipRegion, rect.m_min.x, rect.m_min.y,
                                          rect.m_max.x, rect.m_max.y, 1);
    gdiFlag = false;
    if (coversNothing(m_fastDrawClipRegion)) {
        renderer.setClipRgn(&empty);
    } else {
        renderer.setClipRgn(&m_fastDrawClipRegion);
        gdiFlag = renderer.useGDI(true);
    }
    // The value returned here is what restoreFastDraw later sets again, so the front-image mode
    // lasts no longer than the fast drawing.
    drawMode = renderer.setDrawMode(kFrontImageDrawMode);
}

// Counterpart of clipFastDraw. The clip region is removed, not set back to an earlier one.
void PvGsViewImpl::restoreFastDraw(PvGrRenderer &renderer, bool gdiFlag, unsigned drawMode)
{
    (void)renderer.setDrawMode(drawMode);
    renderer.setClipRgn(static_cast<CGrPolygonRegion *>(nullptr));
    (void)renderer.useGDI(gdiFlag);
}

// Frame for drawing in this one view: the world draws are connected, the renderer is clipped,
// prepare runs, and draw runs between beginDraw and endDraw. If none is true or the gate refuses,
// nothing is touched.
template <class Prepare, class Draw>
void PvGsViewImpl::fastDrawInView(bool none, Prepare prepare, Draw draw,
                                  ITavoProcInterrupter *interrupter)
{
    if (none)
        return;
    PvGsManagerImpl *manager = fastDrawManager();
    if (!manager)
        return;
    PvGiFastWorldDraw fast;
    PvGiRenderWorldDraw render;
    fast.setOutputWorldDraw(&render);
    fast.setCurrentGsView(this);
    // A renderer of another kind ends the call here, before any of its state has changed.
    auto *renderer = dynamic_cast<PvGrRenderer *>(m_pDevice->getRenderer());
    if (!renderer)
        return;
    render.setCurrentGsView(this);
    render.setRenderer(renderer);

    bool gdiFlag = false;
    unsigned drawMode = 0;
    clipFastDraw(*renderer, gdiFlag, drawMode);
    // When prepare answers false, the drawing bracket is never opened, but the restore below still
    // runs because the clip and mode are already set.
    if (prepare(fast, *manager)) {
        fast.setInterrupter(interrupter);
        renderer->beginDraw(this);
        draw(fast, *manager);
        renderer->endDraw();
        // The interrupter belongs to the caller and is detached as soon as the drawing is done.
        fast.setInterrupter(nullptr);
    }
    restoreFastDraw(*renderer, gdiFlag, drawMode);
}

void PvGsViewImpl::fastDrawEntity(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                  ITavoProcInterrupter *interrupter)
{
    fastDrawInView(
            !drawable,
            [&](PvGiFastWorldDraw &fast, PvGsManagerImpl &manager) {
                // The database must be in the context before the drawable draws. The interrupter
                // is asked once here, so one that already answers 1 leaves the view unpainted.
                fast.context()->setDatabase(fastDrawDatabase(manager, drawable));
                return !interrupted(interrupter);
            },
            [&](PvGiFastWorldDraw &fast, PvGsManagerImpl &) {
                drawTransformed(fast, drawable, transform);
            },
            interrupter);
}

int PvGsViewImpl::fastDrawEntities(const PvVector<KtGiDrawable *> &drawables,
                                   const KtGeMatrix3d *transform, ITavoProcInterrupter *interrupter)
{
    // Nothing to prepare for a list: drawEach sets the database and asks the interrupter for every
    // entry.
    fastDrawInView(
            drawables.isEmpty(), [](PvGiFastWorldDraw &, PvGsManagerImpl &) { return true; },
            [&](PvGiFastWorldDraw &fast, PvGsManagerImpl &manager) {
                drawEach(fast, manager, drawables, transform, interrupter);
            },
            interrupter);
    // The result is 0 in every case, also when nothing was drawn, so it does not report success.
    return 0;
}

namespace {

/// The visible views of device that show space, the paper-space overall view left out.
PvVector<KtGsView *> fastDrawTargets(const PvGsDeviceImpl &device, int space)
{
    PvVector<KtGsView *> targets;
    for (int i = 0; i < device.numViews(); ++i) {
        auto *view = dynamic_cast<PvGsViewImpl *>(device.viewAt(i));
        if (!view || view->viewingSpace() != space || !view->isVisible())
            continue;
        KtGsClientViewInfo info;
        view->clientViewInfo(info);
        if (info.tavoWindowId != 1)
            targets.push_back(view);
    }
    return targets;
}

} // namespace

// Chooses between the one-view path, given as single, and one pass whose output goes to several
// views. single is taken for window id 1 and for a device with one view.
template <class Single, class Prepare, class Draw>
void PvGsViewImpl::fastDrawInAllViews(bool none, Single single, Prepare prepare, Draw draw,
                                      ITavoProcInterrupter *interrupter, bool frontImage)
{
    // This comes before the test of none, so single also runs for an empty request; the one-view
    // methods passed in turn that away themselves.
    if (tavoWindowId() == 1) {
        single();
        return;
    }
    if (none)
        return;
    PvGsManagerImpl *manager = fastDrawManager();
    if (!manager)
        return;
    if (m_pDevice->numViews() == 1) {
        single();
        return;
    }
    auto *renderer = dynamic_cast<PvGrRenderer *>(m_pDevice->getRenderer());
    if (!renderer)
        return;
    PvGiFastWorldDraw fast;
    PvGiViewsWorldDraw views;
    fast.setOutputWorldDraw(&views);
    fast.setCurrentGsView(this);
    // The targets are the visible views showing the same space as this one, so a call from model
    // space does not paint paper-space views.
    views.setViews(fastDrawTargets(*m_pDevice, viewingSpace()));
    views.setRenderer(renderer);
    // No renderer state has changed yet, so a refusal can return without restoring anything.
    if (!prepare(fast, *manager))
        return;
    // Each view's output switches the renderer to that view and back, so the clip region and
    // the GDI flag are left alone here.
    const unsigned drawMode = frontImage ? renderer->setDrawMode(kFrontImageDrawMode) : 0;
    // Both stages get the interrupter, the draw that walks the drawable and the one that repeats
    // its output per view; both lose it again before endDraw.
    fast.setInterrupter(interrupter);
    views.setInterrupter(interrupter);
    renderer->beginDraw(this);
    draw(fast, *manager);
    fast.setInterrupter(nullptr);
    views.setInterrupter(nullptr);
    renderer->endDraw();
    // Without frontImage the 0 in drawMode was never read from the renderer, so it must not be
    // set.
    if (frontImage)
        (void)renderer->setDrawMode(drawMode);
}

// In the several-view pass the renderer keeps its current draw mode, because frontImage is false;
// the one-view path through fastDrawEntity still switches to the front image.
void PvGsViewImpl::fastDrawEntityInAllView(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                           ITavoProcInterrupter *interrupter)
{
    fastDrawInAllViews(
            !drawable, [&] { fastDrawEntity(drawable, transform, interrupter); },
            [&](PvGiFastWorldDraw &fast, PvGsManagerImpl &manager) {
                fast.context()->setDatabase(fastDrawDatabase(manager, drawable));
                return !interrupted(interrupter);
            },
            [&](PvGiFastWorldDraw &fast, PvGsManagerImpl &) {
                drawTransformed(fast, drawable, transform);
            },
            interrupter, false);
}

// Unlike the single-drawable method, this one also paints the several-view pass into the front
// image.
void PvGsViewImpl::fastDrawEntitiesInAllView(const PvVector<KtGiDrawable *> &drawables,
                                             const KtGeMatrix3d *transform,
                                             ITavoProcInterrupter *interrupter)
{
    fastDrawInAllViews(
            drawables.isEmpty(), [&] { (void)fastDrawEntities(drawables, transform, interrupter); },
            [](PvGiFastWorldDraw &, PvGsManagerImpl &) { return true; },
            [&](PvGiFastWorldDraw &fast, PvGsManagerImpl &manager) {
                drawEach(fast, manager, drawables, transform, interrupter);
            },
            interrupter, true);
}

// Opens a fast drawing that the caller fills through the returned draw and closes with
// endFastDraw, passing back gdiFlag and drawMode unchanged. The world draws are members because
// they must outlive this call.
KtGiViewportDraw *PvGsViewImpl::beginFastDraw(bool &gdiFlag, unsigned &drawMode)
{
    // Set before the first return, so the caller has defined values even when the begin fails.
    gdiFlag = false;
    drawMode = 0;
    PvGsManagerImpl *manager = fastDrawManager();
    if (!manager)
        return nullptr;
    // The two draws are created together on first use and kept for later calls. The connections
    // below are made anew every time, so a changed renderer is picked up.
    if (!m_pFastWorldDraw) {
        m_pFastWorldDraw.reset(newFastWorldDraw());
        m_pRenderWorldDraw.reset(new PvGiRenderWorldDraw);
    }
    PvGiFastWorldDraw &fast = *m_pFastWorldDraw;
    fast.setOutputWorldDraw(m_pRenderWorldDraw.get());
    // Drops any interrupter left on the reused draw; this kind of drawing runs without one.
    fast.setInterrupter(nullptr);
    fast.setCurrentGsView(this);
    auto *renderer = dynamic_cast<PvGrRenderer *>(m_pDevice->getRenderer());
    if (!renderer)
        return nullptr;
    m_pRenderWorldDraw->setCurrentGsView(this);
    m_pRenderWorldDraw->setRenderer(renderer);

    clipFastDraw(*renderer, gdiFlag, drawMode);
    PvGiContextImpl *context = fast.context();
    if (!context) {
        // The callers end only a bracket that began: give the renderer back what it had, so
        // that a failed begin leaves no clip, GDI flag or front-image mode behind.
        restoreFastDraw(*renderer, gdiFlag, drawMode);
        gdiFlag = false;
        drawMode = 0;
        return nullptr;
    }
    context->setDatabase(manager->getDatabase());
    renderer->beginDraw(this);
    return &fast;
}

// Closes what a non-null beginFastDraw opened. The drawing ends first and the clip, GDI flag and
// mode follow, so they hold until endDraw has finished.
void PvGsViewImpl::endFastDraw(bool gdiFlag, unsigned drawMode)
{
    auto *renderer = m_pDevice ? dynamic_cast<PvGrRenderer *>(m_pDevice->getRenderer()) : nullptr;
    if (!renderer)
        return;
    renderer->endDraw();
    restoreFastDraw(*renderer, gdiFlag, drawMode);
}

// Short-term drawables.

int PvGsViewImpl::_drawSTDrawable(ITavoShortTermDrawable *drawable, PvGsViewImpl *view,
                                  PvGrScreenRenderer *screen) const
{
    // A missing drawable or view gives status 0, which foldStatus ignores.
    if (!drawable || !view)
        return 0;
    return drawable->draw(view, view->getTavoViewport(), screen);
}

// Paints through a screen renderer of its own, without the visibility and manager tests of the
// fast-draw methods; a renderer on the device is enough.
int PvGsViewImpl::drawShortTermDrawable(ITavoShortTermDrawable *drawable)
{
    ITavoGrRenderer *renderer = m_pDevice ? m_pDevice->getRenderer() : nullptr;
    if (!renderer)
        return 0;
    // The bracket opens and closes even for a null drawable, which draws nothing: status 0.
    PvGrScreenRenderer screen(renderer);
    (void)screen.beginDraw(this);
    const int status = _drawSTDrawable(drawable, this, &screen);
    (void)screen.endDraw();
    return status;
}

int PvGsViewImpl::drawShortTermDrawables(const std::vector<ITavoShortTermDrawable *> &drawables)
{
    ITavoGrRenderer *renderer = m_pDevice ? m_pDevice->getRenderer() : nullptr;
    if (!renderer)
        return 0;
    // One bracket over this view, an empty list included.
    PvGrScreenRenderer screen(renderer);
    (void)screen.beginDraw(this);
    // Starts at 0, so an empty list or one of null entries returns 0. A status of 2 does not end
    // the loop; the remaining drawables are still drawn.
    int folded = 0;
    // A drawable may change the list while it draws: its length is read again every time.
    for (std::size_t i = 0; i < drawables.size(); ++i)
        if (ITavoShortTermDrawable *drawable = drawables[i])
            folded = foldStatus(folded, _drawSTDrawable(drawable, this, &screen));
    (void)screen.endDraw();
    return folded;
}

namespace {

/// Calls paint with each view of device that shows space, the overall view and hidden views
/// among them.
template <class Paint> void forEachViewOfSpace(const PvGsDeviceImpl &device, int space, Paint paint)
{
    for (int i = 0; i < device.numViews(); ++i) {
        auto *view = dynamic_cast<PvGsViewImpl *>(device.viewAt(i));
        if (view && view->viewingSpace() == space)
            paint(*view);
    }
}

} // namespace

// A null drawable is turned away before any bracket opens, unlike in drawShortTermDrawable. A
// status of 2 from one view is kept, and the views after it are still drawn.
int PvGsViewImpl::drawShortTermDrawableInAllView(ITavoShortTermDrawable *drawable)
{
    ITavoGrRenderer *renderer = m_pDevice ? m_pDevice->getRenderer() : nullptr;
    if (!drawable || !renderer)
        return 0;
    PvGrScreenRenderer screen(renderer);
    int folded = 0;
    // One screen renderer serves the views in turn, with a bracket per view, so each is closed
    // before the next view begins.
    forEachViewOfSpace(*m_pDevice, viewingSpace(), [&](PvGsViewImpl &view) {
        (void)screen.beginDraw(&view);
        folded = foldStatus(folded, _drawSTDrawable(drawable, &view, &screen));
        (void)screen.endDraw();
    });
    return folded;
}

int PvGsViewImpl::drawShortTermDrawablesInAllView(
        const std::vector<ITavoShortTermDrawable *> &drawables)
{
    ITavoGrRenderer *renderer = m_pDevice ? m_pDevice->getRenderer() : nullptr;
    // An empty list opens no bracket here, whereas drawShortTermDrawables still opens one.
    if (drawables.empty() || !renderer)
        return 0;
    PvGrScreenRenderer screen(renderer);
    int folded = 0;
    // Views form the outer loop and drawables the inner one: two views and three drawables give
    // six draws in two brackets.
    forEachViewOfSpace(*m_pDevice, viewingSpace(), [&](PvGsViewImpl &view) {
        (void)screen.beginDraw(&view);
        // The length is read again at each step, as in the one-view method, and the list starts
        // over for every view.
        for (std::size_t i = 0; i < drawables.size(); ++i)
            if (ITavoShortTermDrawable *drawable = drawables[i])
                folded = foldStatus(folded, _drawSTDrawable(drawable, &view, &screen));
        (void)screen.endDraw();
    });
    return folded;
}
