// The paper-space viewports of layouts: the default pair a layout gets when it is first shown,
// the overall viewport, the active model view and the header's record of the active viewport.

#include "TavoLayoutUtil.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeExtents3d.h"
#include "PvCsConverter.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <cmath>

namespace {

// The overall viewport is a little larger than the paper limits so that the sheet's edge shows.
constexpr double kOverallMargin = 1.058;
// The model viewport keeps a tenth of the printable area free on each side.
constexpr double kModelInset = 0.1;
constexpr double kModelSpan = 0.8;
// The model view leaves a little room around the drawing.
constexpr double kViewRoom = 1.02;
constexpr double kNearZero = 1e-10;
// The entity visibility value of a shown entity.
constexpr int kVisible = 0;

KtDbDatabase *layoutUtilDatabase(KtDbDatabase *db)
{
    return db ? db : ktdbWorkingDatabase();
}

// The model view the active viewport table record shows. A drawing without that record gets
// the plan view onto the origin: a zero direction would leave the new view without a line of
// sight, and a zero UCS is no coordinate system, so the viewport keeps its world UCS then.
struct LayoutUtilModelView
{
    KtGePoint3d target{0.0, 0.0, 0.0};
    KtGeVector3d direction{0.0, 0.0, 1.0};
    double twist = 0.0;
    bool hasUcs = false;
    KtGePoint3d ucsOrigin{0.0, 0.0, 0.0};
    KtGeVector3d ucsXAxis{1.0, 0.0, 0.0};
    KtGeVector3d ucsYAxis{0.0, 1.0, 0.0};
};

LayoutUtilModelView layoutUtilActiveModelView(KtDbDatabase *db)
{
    LayoutUtilModelView view;
    KtDbViewportTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(TavoLayoutUtil::getActiveVport(db), record, KtDb::kForRead) != Tavo::eOk)
        return view;
    view.target = record->target();
    view.direction = record->viewDirection();
    view.twist = record->viewTwist();
    view.hasUcs = record->getUcs(view.ucsOrigin, view.ucsXAxis, view.ucsYAxis) == Tavo::eOk;
    (void)record->close();
    return view;
}

// Layer "0" and the database's current colour, linetype, lineweight and linetype scale,
// visible.
void layoutUtilSetCommonProperties(KtDbViewport *viewport, KtDbDatabase *db)
{
    (void)viewport->setLayer(db->layerZero());
    (void)viewport->setColor(db->cecolor());
    (void)viewport->setLinetype(db->celtype());
    (void)viewport->setLineWeight(db->celweight());
    (void)viewport->setLinetypeScale(db->celtscale());
    (void)viewport->setVisibility(kVisible);
}

// Appends viewport to the open paper-space block and gives it its VX record; the record's id,
// null when either step fails. The viewport is closed either way: one the block refused is
// deleted.
KtDbObjectId layoutUtilAddViewport(KtDbBlockTableRecord *paperSpace, KtDbVXTable *vxTable,
                                   KtDbViewport *viewport)
{
    KtDbObjectId viewportId;
    if (paperSpace->appendKtDbEntity(viewportId, viewport) != Tavo::eOk) {
        ktdbDiscardNewObject(viewport);
        return KtDbObjectId();
    }
    auto *tableImp = static_cast<KtDbVXTableImp *>(KtDbSystemInternals::getImpObject(vxTable));
    KtDbObjectId recordId;
    if (!tableImp || tableImp->createAndAddVXTableRecord(recordId, viewport) != Tavo::eOk)
        recordId = KtDbObjectId();
    // With its record named the viewport does not make one of its own when it closes.
    if (recordId.isValid())
        (void)viewport->setVxTableRecordId(recordId);
    (void)viewport->close();
    return recordId;
}

// The height of the model view that shows a box of dx by dy in a viewport of width by height.
double layoutUtilViewHeight(double dx, double dy, double width, double height)
{
    double h = dy;
    if (std::fabs(dy) <= kNearZero || width / height < dx / dy)
        h = height * dx / width;
    // A degenerate printable area or a drawing of one point gives no usable height; the view
    // then shows as much of the model as the viewport is high.
    if (!std::isfinite(h) || h <= kNearZero)
        h = height;
    return h * kViewRoom;
}

} // namespace

void TavoLayoutUtil::loadLayoutViewports(KtDbDatabase *db, const KtDbObjectId &layoutId)
{
    db = layoutUtilDatabase(db);
    if (!db || db->tilemode() || getOverAllViewportId(db).isValid())
        return;
    buildDefaultViewport(db, layoutId);
}

KtDbObjectId TavoLayoutUtil::getOverAllViewportId(KtDbDatabase *db)
{
    db = layoutUtilDatabase(db);
    KtDbVXTable *table = nullptr;
    if (!db || db->getVXTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return KtDbObjectId();
    KtDbObjectId recordId;
    const Tavo::ErrorStatus es = table->getAtIndex(1, recordId);
    (void)table->close();
    KtDbVXTableRecord *record = nullptr;
    if (es != Tavo::eOk || ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId viewportId = record->viewportEntityId();
    (void)record->close();
    return viewportId;
}

void TavoLayoutUtil::buildDefaultViewport(KtDbDatabase *db, const KtDbObjectId &layoutId)
{
    db = layoutUtilDatabase(db);
    if (!db)
        return;
    // The layout with its default plot settings, and the VX table.
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForWrite) != Tavo::eOk)
        return;
    auto *layoutImp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    (void)layoutImp->buildDefaultSettings();
    KtDbVXTable *vxTable = nullptr;
    if (db->getVXTable(vxTable, KtDb::kForWrite) != Tavo::eOk || !vxTable) {
        (void)layout->close();
        return;
    }

    // The overall viewport over the paper limits, with the common properties of both.
    const KtGePoint2d paperMin = db->plimmin();
    const KtGePoint2d paperMax = db->plimmax();
    const KtGePoint3d paperCentre((paperMin.x + paperMax.x) / 2.0, (paperMin.y + paperMax.y) / 2.0,
                                  0.0);
    const double paperHeight = (paperMax.y - paperMin.y) * kOverallMargin;
    auto *overall = new KtDbViewport;
    layoutUtilSetCommonProperties(overall, db);
    (void)overall->setCenterPoint(paperCentre);
    (void)overall->setViewCenter(KtGePoint2d(paperCentre.x, paperCentre.y));
    (void)overall->setWidth((paperMax.x - paperMin.x) * kOverallMargin);
    (void)overall->setHeight(paperHeight);
    (void)overall->setViewHeight(paperHeight);
    (void)overall->setUcsIconAtCorner();

    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    const KtDbObjectId paperSpaceId = symbols ? symbols->blockPaperSpaceId(db) : KtDbObjectId();
    KtDbBlockTableRecord *paperSpace = nullptr;
    if (ktdbOpenObjectAs(paperSpaceId, paperSpace, KtDb::kForWrite) != Tavo::eOk) {
        delete overall;
        (void)vxTable->close();
        (void)layout->close();
        return;
    }
    const KtDbObjectId overallRecordId = layoutUtilAddViewport(paperSpace, vxTable, overall);
    if (overallRecordId.isNull()) {
        (void)paperSpace->close();
        (void)vxTable->close();
        (void)layout->close();
        return;
    }
    (void)KtDbSystemInternals::getImpDatabase(db)->headerVar().settopvpind(overallRecordId);

    // The model viewport over the middle of the printable area.
    KtGePoint3d border[4];
    KtGePoint3d margin[4];
    (void)layoutImp->getBorderMarginRotatedRects(border, margin, layout);
    const double spanX = std::fabs(margin[2].x - margin[0].x);
    const double spanY = std::fabs(margin[2].y - margin[0].y);
    const double left = margin[0].x + spanX * kModelInset;
    const double right = left + spanX * kModelSpan;
    const double bottom = margin[0].y + spanY * kModelInset;
    const double top = bottom + spanY * kModelSpan;
    const double width = right - left;
    const double height = top - bottom;
    auto *model = new KtDbViewport;
    layoutUtilSetCommonProperties(model, db);
    (void)model->setCenterPoint(KtGePoint3d((left + right) / 2.0, (bottom + top) / 2.0, 0.0));
    (void)model->setWidth(width);
    (void)model->setHeight(height);

    // The model view of the active viewport, and its display coordinate system.
    const LayoutUtilModelView view = layoutUtilActiveModelView(db);
    const PvCsConverter converter(PvCsParam(view.target, view.direction, -view.twist));

    // The drawing's extents, or its limits while it has none, as that view shows them.
    KtGeExtents3d box(db->extmin(), db->extmax());
    if (!box.isValidExtents()) {
        const KtGePoint2d low = db->limmin();
        const KtGePoint2d high = db->limmax();
        box = KtGeExtents3d(KtGePoint3d(low.x, low.y, 0.0), KtGePoint3d(high.x, high.y, 0.0));
    }
    converter.wcs2dcs(box);
    const KtGePoint3d &boxMin = box.minPoint();
    const KtGePoint3d &boxMax = box.maxPoint();
    (void)model->setViewCenter(
            KtGePoint2d((boxMin.x + boxMax.x) / 2.0, (boxMin.y + boxMax.y) / 2.0));
    (void)model->setViewTarget(view.target);
    (void)model->setViewDirection(view.direction);
    (void)model->setTwistAngle(view.twist);
    if (view.hasUcs)
        (void)model->setUcs(view.ucsOrigin, view.ucsXAxis, view.ucsYAxis);

    // The view height that fits the box.
    (void)model->setViewHeight(
            layoutUtilViewHeight(boxMax.x - boxMin.x, boxMax.y - boxMin.y, width, height));

    // Into the paper space, and the layout's viewport list from the VX table.
    KtDbObjectId modelId;
    const Tavo::ErrorStatus appended = paperSpace->appendKtDbEntity(modelId, model);
    (void)paperSpace->close();
    if (appended != Tavo::eOk) {
        ktdbDiscardNewObject(model);
        (void)vxTable->close();
        (void)layoutImp->buildVPsFromVXTab();
        (void)layout->close();
        return;
    }
    auto *tableImp = static_cast<KtDbVXTableImp *>(KtDbSystemInternals::getImpObject(vxTable));
    KtDbObjectId modelRecordId;
    if (tableImp->createAndAddVXTableRecord(modelRecordId, model) != Tavo::eOk)
        modelRecordId = KtDbObjectId();
    (void)vxTable->close();
    if (modelRecordId.isValid())
        (void)model->setVxTableRecordId(modelRecordId);
    (void)model->close();
    (void)layoutImp->buildVPsFromVXTab();
    (void)layout->close();
}

KtDbObjectId TavoLayoutUtil::getActiveVport(KtDbDatabase *db)
{
    db = layoutUtilDatabase(db);
    KtDbViewportTable *table = nullptr;
    if (!db || db->getViewportTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return KtDbObjectId();
    KtDbObjectId id;
    if (table->getAt(L"*ACTIVE", id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

void TavoLayoutUtil::ucs2rp(const KtGePoint3d &ucsPoint, KtGePoint3d &out)
{
    TavoGraphics *graphics = GetActiveGraphics();
    const TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    if (viewport)
        out = viewport->ucs2rpp(ucsPoint);
}

bool TavoLayoutUtil::checkFirstActiveLayout(const KtDbObjectId &layoutId)
{
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbObjectId blockId = layout->getBlockTableRecordId();
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    const bool sized = layout->getPlotPaperSize(paperWidth, paperHeight) != Tavo::eOk
                       || std::fabs(paperWidth) > kNearZero || std::fabs(paperHeight) > kNearZero;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk) {
        (void)layout->close();
        return false;
    }
    // The layout stays open: a viewport's number comes from the layout's viewport list.
    bool onlyPaperViewports = true;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (block->newIterator(it) != Tavo::eOk || !it) {
        onlyPaperViewports = false;
    } else {
        for (; !it->done() && onlyPaperViewports; it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity) {
                onlyPaperViewports = false;
                break;
            }
            const KtDbViewport *viewport = KtDbViewport::cast(entity);
            onlyPaperViewports = viewport && viewport->number() == 1;
            (void)entity->close();
        }
        delete it;
    }
    (void)block->close();
    (void)layout->close();
    return onlyPaperViewports && !sized;
}

bool TavoLayoutUtil::saveAcitveVp2DbHeader(KtDbDatabase *db, const KtDbObjectId &layoutId)
{
    db = layoutUtilDatabase(db);
    KtDbLayout *layout = nullptr;
    if (!db || ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
    const auto *layoutImp =
            static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    const KtDbObjectId activeId = layoutImp->getActiveVpId();
    if (activeId.isValid()) {
        KtDbViewport *viewport = nullptr;
        if (ktdbOpenObjectAs(activeId, viewport, KtDb::kForRead) == Tavo::eOk) {
            (void)header.settopvpind(viewport->vxTableRecordId());
            (void)viewport->close();
        }
    } else {
        (void)header.settopvpind(KtDbObjectId());
    }
    (void)layout->close();
    return true;
}
