/*
 * Works out a new view for each zoom option and writes it to the database object behind the active
 * view. doZoomCmd asks the main question and doZoomOperate hands the answer to an option. Most
 * options share one cycle over the members: calCurViewPortData loads the id, centre, size and
 * corners, the option changes them, updateCurViewPortData writes them, and clearCurViewPortData
 * forgets id and size. The load has to come first, because it supplies the id the write opens.
 * Options that frame a box set the two corners and let fitWorkingBox derive centre and size from
 * them.
 */
#include "PvZoomUtil.h"

#include "ITavoBuildInCommandContext.h"
#include "ITavoViewport.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeContext.h"
#include "KtGsView.h"
#include "PvCmdTargetScope.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoCommandGlobal.h"
#include "TavoDocData.h"
#include "TavoDragCmdTarget.h"
#include "TavoEntSelectorEx.h"
#include "TavoEntSelectorRequest.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoInputMessages.h"
#include "TavoPromptStatus.h"
#include "TavoSelectSet.h"
#include "TavoViewFunctions.h"
#include "TavoViewport.h"
#include "TavoZoomFunctions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "CTavoDwgDoc.h"

namespace {

// The texts of ZOOM in the command string module.
constexpr unsigned kRealTimeHelpText = 2351;
constexpr unsigned kMainPromptText = 2353;
constexpr unsigned kCenterPromptText = 2354;
constexpr unsigned kNoPreviousText = 2355;
constexpr unsigned kNeedsScaleText = 2356;
constexpr unsigned kScalePromptText = 2357;
constexpr unsigned kLowerLeftPromptText = 2358;
constexpr unsigned kScaleOrHeightText = 2359;
constexpr unsigned kKeywordListText = 2360;

// The flag words of ZOOM's requests.
constexpr unsigned kMainPromptFlags = 0x8B00938;
constexpr unsigned kTypedScaleFlags = 0x3001F0;
constexpr unsigned kPlainFlags = 0x300000;
constexpr unsigned kPointFlags = 0x300028;
constexpr unsigned kScaleOptionFlags = 0x3000E0;
// acquireScale adds these bits when they are not all set. kPlainFlags has none of them, while
// kScaleOptionFlags already holds all three (0x3000E0 & 0xE0 = 0xE0).
constexpr unsigned kScaleOrHeightBits = 0xE0;
constexpr unsigned kOsnapCoordBit = 0x2000;

constexpr int kRealTimeZoomTarget = TavoZoomCmdTarget::kType;
constexpr int kRotatedCrossHairCursor = 10;

// The answers of the main prompt's keywords, in the order of the keyword list.
enum MainKeyword {
    // getPoint gives these values back as its status, so doZoomOperate tests them in the same
    // switch as the Tavo::RT codes. A value added here must differ from those codes, and its place
    // must match the keyword list text.
    kAll = 0,
    kCenter,
    kExtents,
    kLeft,
    kPrevious,
    kWindow,
    kScale,
    kDynamic,
    kObject,
};

// Sets the flag word, so that the requester hears of each change.
void setFlags(TavoAcquireInput &input, unsigned flags)
{
    if (input.ctxFlags() != flags)
        input.changeCtxFlags(flags);
}

// OSNAPCOORD other than 0, or a variable that cannot be read, lets typed coordinates win over
// running object snaps.
bool osnapCoordKeepsTyped()
{
    short value = 2;
    return !tavoGetShortSysvar(L"OSNAPCOORD", value) || value != 0;
}

// Only adds the bit and never takes it away. Call it after the flag word has been set as a whole,
// since a later setFlags with a fresh word would drop the bit again.
void applyOsnapCoordRule(TavoAcquireInput &input)
{
    if (osnapCoordKeepsTyped())
        setFlags(input, input.ctxFlags() | kOsnapCoordBit);
}

// The caller owns the requester. The options that ask for something make one of their own, which
// ends with them, so flags and base point do not carry over from one option to the next.
std::unique_ptr<TavoAcquireInput> newRequester()
{
    return std::unique_ptr<TavoAcquireInput>(TavoAcquireInput::create());
}

// The context of the command in progress, looked up anew on each call. Callers test the result for
// null before they use it.
ITavoBuildInCommandContext *runningContext()
{
    return TavoCommandGlobal::getInstance()->curBuildInCmdCtx();
}

/// Asks at prompt for a point of the new view and gives it in display coordinates: the point
/// picked, or on an empty answer the view's own point that current() reads, which then becomes
/// LASTPOINT. emptyByStatus: the empty answer is told by the request's status, else by the
/// requester. False when the request is cancelled or there is no viewport to ask in.
bool acquireViewPoint(TavoAcquireInput &input, std::uint32_t prompt,
                      ITavoBuildInCommandContext *docContext, bool emptyByStatus,
                      const std::function<KtGePoint2d()> &current, KtGePoint3d &dcs)
{
    input.prompt(ktmdKtResourceString(prompt).kwszPtr());
    ITavoBuildInCommandContext *running = runningContext();
    TavoViewport *viewport = running ? running->getActiveTavoVP() : nullptr;
    if (!viewport)
        return false;
    setFlags(input, kPointFlags | (osnapCoordKeepsTyped() ? kOsnapCoordBit : 0u));
    double point[3] = {0.0, 0.0, 0.0};
    const int status = input.getPoint(point);
    if (status == Tavo::RTCANCELLED)
        return false;
    // current() does more than read a point: the callbacks of this file reload the working data of
    // PvZoomUtil. It therefore runs for a picked point too, as the height prompt that follows
    // shows m_viewHeight from this load.
    const KtGePoint2d now = current();
    dcs.set(now.x, now.y, 0.0);
    if (emptyByStatus ? status == Tavo::RTNONE : input.wasNullInput()) {
        // LASTPOINT is kept in world coordinates, while the view's own point is in display
        // coordinates, so it is converted before it is stored. The caller still gets the display
        // point in dcs.
        KtGePoint3d world;
        (void)viewport->dcs2wcs(dcs, world);
        if (TavoDocData *data = docContext ? docContext->getDocData() : nullptr)
            data->_currentLastX().lastPoint = world;
    } else {
        // A picked point replaces the view's own point set above and is then converted in place to
        // display coordinates.
        dcs.set(point[0], point[1], point[2]);
        (void)viewport->acs2dcs(dcs);
    }
    return true;
}

// Which limits apply: those of paper space while paper space is shown.
void currentLimits(KtDbHeaderVar *header, KtGePoint2d &lower, KtGePoint2d &upper)
{
    const bool paper = isViewingPaperSpace();
    lower = paper ? header->plimmin() : header->limmin();
    upper = paper ? header->plimmax() : header->limmax();
}

} // namespace

// The context is held as a bare pointer and is not deleted by this class, so it has to outlive the
// object.
PvZoomUtil::PvZoomUtil(ITavoBuildInCommandContext *context) : m_pContext(context) {}

PvZoomUtil::~PvZoomUtil()
{
    clearCurViewPortData();
}

// Centre and corners keep their values. The next write needs the id again, so another
// calCurViewPortData has to come before it.
void PvZoomUtil::clearCurViewPortData()
{
    m_viewHeight = 0.0;
    m_viewWidth = 0.0;
    m_viewportId = KtDbObjectId();
}

// Width divided by height of the view's field, for example 1600 by 900 gives about 1.78. Callers
// divide by the result, so a ratio within 1e-10 of zero is replaced by 1.5, as is a missing view.
double PvZoomUtil::calcWidthHeightRatio()
{
    KtGsView *view = m_pContext ? m_pContext->activeGsView() : nullptr;
    if (!view)
        return 1.5;
    const double ratio = view->fieldWidth() / view->fieldHeight();
    // A NaN fails both tests and takes the fallback too.
    if (ratio > 1e-10 || ratio < -1e-10)
        return ratio;
    return 1.5;
}

// Loads the current view into the members, overwriting whatever an option has put into centre and
// corners. Options must therefore set their own values after the last call of this method. When
// there is no view, or the object does not open, the height and width stay 0.
void PvZoomUtil::calCurViewPortData()
{
    m_viewHeight = 0.0;
    m_viewWidth = 0.0;
    m_viewportId = KtDbObjectId();
    KtGsView *view = m_pContext ? m_pContext->activeGsView() : nullptr;
    if (!view)
        return;
    KtGsClientViewInfo info;
    view->clientViewInfo(info);
    m_viewportId = info.viewportObjectId;

    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_viewportId, KtDb::kForRead, nullptr) != Tavo::eOk || !object)
        return;
    // isA is compared for the exact class, so only these two classes fill the members. An object
    // of a class derived from one of them would match neither branch.
    if (object->isA() == KtDbViewport::desc()) {
        auto *viewport = static_cast<KtDbViewport *>(object);
        m_viewCenter = viewport->viewCenter();
        m_viewHeight = viewport->viewHeight();
        // The width is not read from the viewport entity but derived from its view height: with a
        // height of 100 and a ratio of 1.5 it is 150.
        m_viewWidth = m_viewHeight * calcWidthHeightRatio();
        // The viewport's rectangle on the sheet, seen in the display coordinates of the view.
        const KtGePoint3d c = viewport->centerPoint();
        KtGePoint3d lower(c.x - m_viewWidth / 2.0, c.y - m_viewHeight / 2.0, 0.0);
        KtGePoint3d upper(c.x + m_viewWidth / 2.0, c.y + m_viewHeight / 2.0, 0.0);
        if (const TavoViewport *active = m_pContext->getActiveTavoVP()) {
            (void)active->wcs2dcs(lower, lower);
            (void)active->wcs2dcs(upper, upper);
        }
        m_lowerLeft.set(lower.x, lower.y);
        m_upperRight.set(upper.x, upper.y);
    } else if (object->isA() == KtDbViewportTableRecord::desc()) {
        // A table record holds all these values itself, so nothing has to be derived or converted
        // here.
        auto *record = static_cast<KtDbViewportTableRecord *>(object);
        m_viewCenter = record->centerPoint();
        m_viewHeight = record->height();
        m_viewWidth = record->width();
        m_lowerLeft = record->lowerLeftCorner();
        m_upperRight = record->upperRightCorner();
    }
    (void)object->close();
}

// Writes m_viewCenter, m_viewHeight and m_viewWidth to the object named by m_viewportId. The
// corners are not written, so an option that works with a box has to turn it into centre and size
// first.
void PvZoomUtil::updateCurViewPortData(bool regen)
{
    // Runs before the write, while the viewport object still holds the view that is being left.
    SaveCurrentViewportParamForPrevious(nullptr);
    KtDbObject *object = nullptr;
    // A view is no edit: a viewport whose layer is locked (a layout's sheet often lies on one)
    // still takes it.
    if (ktdbOpenKtDbObjectEx(object, m_viewportId, KtDb::kForWrite, false, true) != Tavo::eOk
        || !object)
        return;
    // A viewport entity takes only centre and height. m_viewWidth matters just for the table
    // record below.
    if (object->isA() == KtDbViewport::desc()) {
        auto *viewport = static_cast<KtDbViewport *>(object);
        (void)viewport->setViewCenter(m_viewCenter);
        (void)viewport->setViewHeight(m_viewHeight);
    } else if (object->isA() == KtDbViewportTableRecord::desc()) {
        auto *record = static_cast<KtDbViewportTableRecord *>(object);
        record->setCenterPoint(m_viewCenter);
        record->setHeight(m_viewHeight);
        record->setWidth(m_viewWidth);
    } else {
        (void)object->close();
        // Nothing was written to an object of another class, so no redraw is asked for either.
        return;
    }
    (void)object->close();
    // The object is already closed here, so a redraw does not meet it open for write.
    ITavoBuildInCommandContext *running = runningContext();
    if (TavoGraphics *graphics = running ? running->graphics() : nullptr)
        graphics->invalidate(regen ? 4 : 2, false, false);
}

// Turns the box between m_lowerLeft and m_upperRight into the smallest view of the active view's
// proportions that holds it, centred on the box. m_lowerLeft must be the smaller corner on both
// axes. withMargin also moves the corners themselves outward, so a second call would widen the box
// again.
void PvZoomUtil::fitWorkingBox(bool withMargin)
{
    const double ratio = calcWidthHeightRatio();
    if (withMargin) {
        // The height the box needs before the margin, which sets the size of a pixel. A box 10
        // wide and 2 high at ratio 2 needs max(10 / 2, 2) = 5; over 1000 dots the margin is 3 * 5
        // / 1000 = 0.015.
        const double h0 =
                std::max((m_upperRight.x - m_lowerLeft.x) / ratio, m_upperRight.y - m_lowerLeft.y);
        KtGsView *view = m_pContext ? m_pContext->activeGsView() : nullptr;
        const int dots = view ? view->getYDots() : 0;
        // Three device pixels of the view's height; a view without pixels gets no margin.
        const double margin = dots > 0 ? 3.0 * h0 / dots : 0.0;
        m_lowerLeft.set(m_lowerLeft.x - margin, m_lowerLeft.y - margin);
        m_upperRight.set(m_upperRight.x + margin, m_upperRight.y + margin);
    }
    // dx is the box's width expressed as the view height it would need, so that it can be compared
    // with dy directly.
    const double dx = (m_upperRight.x - m_lowerLeft.x) / ratio;
    const double dy = m_upperRight.y - m_lowerLeft.y;
    // The larger need wins, so the whole box fits both ways. A box that is a single point gets a
    // height of 1 when framed with a margin. The window option has no such fallback, because
    // acquireWindow turns away corners that coincide.
    double h = std::max(dx, dy);
    if (withMargin && h <= 0.0)
        h = 1.0;
    m_viewHeight = h;
    m_viewWidth = ratio * h;
    // The centre is first placed as if the view began at the lower left corner, then moved back by
    // half of the spare room. At ratio 2, the box (0,0)-(10,2) gives height 5, width 10 and centre
    // (5, 2.5); y moves back by (5 - 2) / 2 = 1.5 to 1, the middle of the box. For (0,0)-(4,6), x
    // goes from 6 back by (6 - 2) * 2 / 2 = 4 to 2.
    m_viewCenter.set(m_lowerLeft.x + m_viewWidth / 2.0, m_lowerLeft.y + h / 2.0);
    if (dx > dy)
        m_viewCenter.y -= (h - dy) / 2.0;
    else
        m_viewCenter.x -= (h - dx) * ratio / 2.0;
}

// Frames the drawing, joined with the limits unless extentsOnly is set, and leaves the result in
// the centre and size members. On false those members are unchanged and the caller must not write
// them. m_regenRequired is only raised here, never lowered.
bool PvZoomUtil::calcCurViewportExtent(bool extentsOnly)
{
    KtGsView *view = m_pContext ? m_pContext->activeGsView() : nullptr;
    if (!view)
        return false;
    KtGePoint2d centre;
    double height = 0.0;
    double width = 0.0;
    // Neither extents nor limits give a box: there is nothing to frame, and the view stays.
    if (!zoomExtentsFactors(view, centre, height, &width))
        return false;
    m_lowerLeft.set(centre.x - width / 2.0, centre.y - height / 2.0);
    m_upperRight.set(m_lowerLeft.x + width, m_lowerLeft.y + height);
    if (view->isRegenRequiredAfterZoom(height, centre))
        m_regenRequired = true;

    // The limits are compared with display coordinates without a transformation. That is done only
    // in a parallel view whose display origin lies at the world origin.
    KtDbHeaderVar *header = m_pContext->activeDbHeader();
    const KtGePoint3d origin = view->dcsOrigin();
    if (!extentsOnly && header && !view->isPerspective()
        && origin.isEqualTo(KtGePoint3d::kOrigin, KtGeContext::gTol)) {
        KtGePoint2d lower;
        KtGePoint2d upper;
        currentLimits(header, lower, upper);
        // The union of both boxes: a frame (2,2)-(8,5) with limits (0,0)-(12,9) becomes
        // (0,0)-(12,9), while a drawing that reaches beyond the limits keeps its own edge.
        m_lowerLeft.x = std::min(m_lowerLeft.x, lower.x - origin.x);
        m_lowerLeft.y = std::min(m_lowerLeft.y, lower.y - origin.y);
        m_upperRight.x = std::max(m_upperRight.x, upper.x - origin.x);
        m_upperRight.y = std::max(m_upperRight.y, upper.y - origin.y);
    }
    fitWorkingBox(true);
    return true;
}

void PvZoomUtil::zoomAllOrExtents(bool extents)
{
    TavoDocData *data = m_pContext ? m_pContext->getDocData() : nullptr;
    KtGsView *view = m_pContext ? m_pContext->activeGsView() : nullptr;
    if (!data || !view)
        return;
    KtGeExtents3d shown;
    // When the view reports no extents, the extents option takes the limits in as well, just as
    // the option for all does.
    const bool extentsOnly = extents && view->dcsWorldExtend(shown, true);

    // Supplies the id for the write below and the values to fall back on.
    calCurViewPortData();
    const KtGePoint2d centre = m_viewCenter;
    const double height = m_viewHeight;
    const double width = m_viewWidth;
    const bool framed = calcCurViewportExtent(extentsOnly);
    // A zoom that needs a regeneration is not made while a command is nested in another.
    if (!framed || (m_regenRequired && data->cmdInProgFlags() >= 2)) {
        // Nothing has been written to the viewport object yet, so putting the members back is
        // enough to leave the view as it was.
        m_viewCenter = centre;
        m_viewHeight = height;
        m_viewWidth = width;
        clearCurViewPortData();
        return;
    }
    updateCurViewPortData(m_regenRequired);
    clearCurViewPortData();
}

// The view height at which one drawing unit measures scale units on the sheet. m_viewHeight must
// be loaded before, because on the model tab or in paper space itself the scale simply applies to
// the current view.
double PvZoomUtil::getPaperSpaceScale(double scale)
{
    KtDbHeaderVar *header = m_pContext ? m_pContext->activeDbHeader() : nullptr;
    if (!header || header->tilemode() || isViewingPaperSpace())
        return m_viewHeight / scale;
    KtGsView *view = m_pContext->activeGsView();
    if (!view)
        return m_viewHeight / scale;
    double height = 0.0;
    // A floating viewport is measured by its corners in world coordinates. If it is 200 high on
    // the sheet, a scale of 0.5 gives a view height of 200 / 0.5 = 400.
    if (view->isFloatingVp()) {
        KtGePoint3d lower;
        KtGePoint3d upper;
        view->getViewportWcsCorners(lower, upper);
        height = upper.y - lower.y;
    } else {
        KtGePoint2d lower;
        KtGePoint2d upper;
        view->getViewport(lower, upper);
        height = upper.y - lower.y;
    }
    return height / scale;
}

// ---- The ZOOM command's options ---------------------------------------------------------------

void PvZoomUtil::doZoomCmd()
{
    std::unique_ptr<TavoAcquireInput> input = newRequester();
    input->prompt(ktmdKtResourceString(kMainPromptText).kwszPtr());
    const KtString keywords = ktmdKtResourceString(kKeywordListText);
    bool again = true;
    while (again) {
        again = false;
        input->setKeywordList(keywords.kwszPtr());
        (void)input->setCursor(kRotatedCrossHairCursor);
        // Set anew on each pass, because the scale parser works on the same requester with
        // kTypedScaleFlags and may have run in the pass before.
        setFlags(*input, kMainPromptFlags);
        setFlags(*input, input->ctxFlags() & ~unsigned(TavoAcquireInput::kCheckLimits));
        applyOsnapCoordRule(*input);
        double point[3] = {0.0, 0.0, 0.0};
        // The status alone decides what follows. The point is not passed on: acquireWindow fetches
        // it again as the requester's last point.
        const int status = input->getPoint(point);
        setFlags(*input, input->ctxFlags() & ~unsigned(TavoAcquireInput::kNoDirectDistance));
        doZoomOperate(status, *input, again);
    }
}

// Runs the option that belongs to one answer. again is set only for typed text that is no scale,
// and makes doZoomCmd ask once more. It is passed on to the nested call below, so an answer given
// inside the scale parser can ask for another pass too.
void PvZoomUtil::doZoomOperate(int status, TavoAcquireInput &input, bool &again)
{
    switch (status) {
    case kAll:
        zoomAllSelect();
        return;
    case kCenter:
        zoomCenterSelect();
        return;
    case kExtents:
        zoomExtentsSelect();
        return;
    case kLeft:
        zoomLeftSelect();
        return;
    case kPrevious:
        zoomPreviousSelect();
        return;
    case kWindow:
        (void)zoomWindow(false);
        return;
    case kScale:
        zoomScaleSelect();
        return;
    case kDynamic:
        (void)zoomDynamicSelect();
        return;
    case kObject:
        zoomObjectSelect();
        return;
    // An empty answer starts the real-time zoom.
    case Tavo::RTNONE:
        zoomRealTimeSelect();
        return;
    // A point picked at the main prompt is already the first corner of a window.
    case Tavo::RTNORMAL:
        (void)zoomWindowSelect(true);
        return;
    // Typed text that matched no keyword is tried as a scale.
    case Tavo::RTKWORD: {
        short kind = 0;
        setFlags(input, kTypedScaleFlags);
        const int parsed = acquireScaleTimes(&input, true, kind, m_scale);
        if (parsed == Tavo::RTKWORD) {
            input.badInput(true, ktmdKtResourceString(kNeedsScaleText).kwszPtr());
            again = true;
            return;
        }
        if (parsed == Tavo::RTNORMAL) {
            zoomScale(kind, m_scale);
            return;
        }
        // The parser asked again and got another answer: it stands for the main prompt's.
        doZoomOperate(parsed, input, again);
        return;
    }
    // Any other status, such as a cancelled request, ends the command with the view unchanged.
    default:
        return;
    }
}

// Changes the size and keeps the centre that calCurViewPortData loaded. Kind 0 measures the scale
// against the limits, kind 2 against the sheet, any other kind against the current view. The scale
// divides in each case, so it must not be 0: a view 100 high at scale 2 becomes 50 high and, at
// ratio 1.5, 75 wide.
void PvZoomUtil::zoomScale(short kind, double scale)
{
    calCurViewPortData();
    const double ratio = calcWidthHeightRatio();
    if (kind == 0) {
        KtDbHeaderVar *header = m_pContext ? m_pContext->activeDbHeader() : nullptr;
        if (!header) {
            clearCurViewPortData();
            return;
        }
        KtGePoint2d lower;
        KtGePoint2d upper;
        currentLimits(header, lower, upper);
        // The height that shows the whole limits, divided by the scale. Limits of 420 by 297 at
        // ratio 1.5 need max(280, 297) = 297; scale 2 then shows a height of 148.5.
        m_viewHeight = std::max((upper.x - lower.x) / ratio, upper.y - lower.y) / scale;
    } else if (kind == 2) {
        m_viewHeight = getPaperSpaceScale(scale);
    } else {
        m_viewHeight = m_viewHeight / scale;
    }
    m_viewWidth = ratio * m_viewHeight;
    updateCurViewPortData(false);
    clearCurViewPortData();
}

void PvZoomUtil::zoomRealTimeSelect()
{
    (void)ktutPrintf(L"%s", ktmdKtResourceString(kRealTimeHelpText).kwszPtr());
    // Created before the target scope, so the scope ends first and the requester still exists
    // while the target is being released.
    std::unique_ptr<TavoAcquireInput> input = newRequester();
    input->prompt(L"");
    // The zoom target changes the view while this request waits; the reply only ends it.
    PvCmdTargetScope<TavoZoomCmdTarget> target(m_pContext, kRealTimeZoomTarget);
    wchar_t reply[255] = {};
    (void)input->getString(reply, 255);
}

// Asks for the two corners and leaves them in display coordinates in m_lowerLeft and m_upperRight,
// with the id loaded for the write. Corners that coincide count as cancelled. The caller clears
// the working data in either case.
int PvZoomUtil::acquireWindow(bool firstCornerKnown)
{
    std::unique_ptr<TavoAcquireInput> input = newRequester();
    setFlags(*input, kPlainFlags);
    if (firstCornerKnown) {
        // The point picked at the main prompt, now the last point, is the first corner.
        double last[3] = {0.0, 0.0, 0.0};
        if (input->getLastPoint(last))
            input->setWCSBasePoint(last);
        setFlags(*input, input->ctxFlags() | TavoAcquireInput::kUseBasePoint);
    }
    applyOsnapCoordRule(*input);
    TavoViewport *viewport = m_pContext ? m_pContext->getActiveTavoVP() : nullptr;

    // The current view's corners are the starting values handed to the window request.
    calCurViewPortData();
    double first[3] = {m_lowerLeft.x, m_lowerLeft.y, 0.0};
    double second[3] = {m_upperRight.x, m_upperRight.y, 0.0};
    input->setAlphaWindowStyle(TavoAcquireInput::kZoomSelectWindowStyle);
    if (input->getWindow2(first, second) == Tavo::RTCANCELLED)
        return Tavo::RTCANCELLED;

    KtGePoint3d lower(first[0], first[1], first[2]);
    KtGePoint3d upper(second[0], second[1], second[2]);
    if (viewport) {
        (void)viewport->acs2dcs(lower);
        (void)viewport->acs2dcs(upper);
    }
    // Reads the view again after the wait for input. It has to come before the corners are set,
    // since the load overwrites them.
    calCurViewPortData();
    m_lowerLeft.set(lower.x, lower.y);
    m_upperRight.set(upper.x, upper.y);
    // Coinciding corners would give fitWorkingBox a height of 0.
    if (m_upperRight.isEqualTo(m_lowerLeft, KtGeContext::gTol))
        return Tavo::RTCANCELLED;
    return Tavo::RTNORMAL;
}

int PvZoomUtil::zoomWindow(bool firstCornerKnown)
{
    const int status = acquireWindow(firstCornerKnown);
    if (status == Tavo::RTNORMAL) {
        fitWorkingBox(false);
        // A window never leaves what the view shows enough to need a regeneration.
        updateCurViewPortData(false);
    }
    clearCurViewPortData();
    return status;
}

int PvZoomUtil::zoomWindowSelect(bool firstCornerKnown)
{
    if (firstCornerKnown) {
        std::unique_ptr<TavoAcquireInput> input = newRequester();
        input->prompt(L"\n");
    }
    return zoomWindow(firstCornerKnown);
}

void PvZoomUtil::zoomAllSelect()
{
    zoomAllOrExtents(false);
}

void PvZoomUtil::zoomExtentsSelect()
{
    zoomAllOrExtents(true);
}

void PvZoomUtil::zoomCenterSelect()
{
    std::unique_ptr<TavoAcquireInput> input = newRequester();
    KtGePoint3d centre;
    const auto viewCentre = [this] {
        calCurViewPortData();
        return m_viewCenter;
    };
    if (!acquireViewPoint(*input, kCenterPromptText, m_pContext, true, viewCentre, centre))
        return;
    if (!acquireViewHeight(*input, kPlainFlags))
        return;
    // Set only now, because acquireViewHeight reloads the working data and would overwrite an
    // earlier m_viewCenter.
    m_viewCenter.set(centre.x, centre.y);
    updateCurViewPortData(false);
    clearCurViewPortData();
}

void PvZoomUtil::zoomLeftSelect()
{
    std::unique_ptr<TavoAcquireInput> input = newRequester();
    KtGePoint3d corner;
    const auto lowerLeft = [this] {
        calCurViewPortData();
        return m_lowerLeft;
    };
    if (!acquireViewPoint(*input, kLowerLeftPromptText, m_pContext, false, lowerLeft, corner))
        return;
    // The rubber band of the height runs from the corner.
    if (!acquireViewHeight(*input, kPlainFlags | TavoAcquireInput::kUseBasePoint))
        return;
    // As with the centre option, the corner goes in after the last reload. A corner (10, 20) with
    // height 50 at ratio 1.5 gives a width of 75 and the centre (47.5, 45).
    m_lowerLeft.set(corner.x, corner.y);
    m_upperRight.set(corner.x + m_viewWidth, corner.y + m_viewHeight);
    m_viewCenter.set(corner.x + m_viewWidth / 2.0, corner.y + m_viewHeight / 2.0);
    updateCurViewPortData(false);
    clearCurViewPortData();
}

bool PvZoomUtil::acquireViewHeight(TavoAcquireInput &input, unsigned flags)
{
    setFlags(input, flags);
    const int scaled = acquireScale(&input);
    // RTNONE is a valid answer as well: it keeps the current height, which acquireScale has loaded
    // by then.
    if (scaled != Tavo::RTNORMAL && scaled != Tavo::RTNONE) {
        clearCurViewPortData();
        return false;
    }
    m_viewWidth = calcWidthHeightRatio() * m_viewHeight;
    return true;
}

// Asks until it gets a scale, a height, an empty answer or a cancel, and leaves the height in
// m_viewHeight. The prompt shows m_viewHeight, so the working data must be loaded before the call.
int PvZoomUtil::acquireScale(TavoAcquireInput *input)
{
    if (!input)
        return Tavo::RTFAILED;
    for (;;) {
        input->prompt(ktmdKtResourceStringF(kScaleOrHeightText, m_viewHeight).kwszPtr());
        if ((input->ctxFlags() & kScaleOrHeightBits) != kScaleOrHeightBits)
            setFlags(*input, input->ctxFlags() | kScaleOrHeightBits);
        applyOsnapCoordRule(*input);
        short kind = 0;
        const int status = acquireScaleTimes(input, false, kind, m_scale);
        if (status == Tavo::RTCANCELLED)
            return Tavo::RTCANCELLED;
        // Text that is no scale gives no value: the height is asked for again rather than
        // taken from whatever the last scale was.
        if (status == Tavo::RTKWORD) {
            input->badInput(false, ktmdKtResourceString(kNeedsScaleText).kwszPtr());
            continue;
        }
        // Loaded before the status is tested, so an empty answer returns with the current height
        // and the divisions below start from it.
        calCurViewPortData();
        if (status != Tavo::RTNORMAL)
            return status;
        // A plain number is the new height itself here, not a factor on the limits as in
        // zoomScale. With a current height of 100, a plain 40 gives 40, while a 4 relative to the
        // view gives 100 / 4 = 25.
        if (kind == 0)
            m_viewHeight = m_scale;
        else if (kind == 2)
            m_viewHeight = getPaperSpaceScale(m_scale);
        else
            m_viewHeight = m_viewHeight / m_scale;
        return status;
    }
}

void PvZoomUtil::zoomScaleSelect()
{
    std::unique_ptr<TavoAcquireInput> input = newRequester();
    input->prompt(ktmdKtResourceString(kScalePromptText).kwszPtr());
    setFlags(*input, kScaleOptionFlags);
    short kind = 0;
    double scale = 0.0;
    // Text that is no scale ends this option without a second question, unlike at the main prompt.
    if (acquireScaleTimes(input.get(), false, kind, scale) == Tavo::RTNORMAL)
        zoomScale(kind, scale);
}

void PvZoomUtil::zoomPreviousSelect()
{
    if (!doZoomPrevious())
        zprint(L"%s", ktmdKtResourceString(kNoPreviousText).kwszPtr());
}

void PvZoomUtil::zoomObjectSelect()
{
    const TavoEntSelectorRequest request(1, 1, 0x200);
    TavoEntSelectorEx selector;
    if (selector.executeSelection(request) <= 0)
        return;
    TavoSelectSet &selection = selector.grabSelectionSet();
    if (selection.length() <= 0)
        return;
    TavoDocData *data = m_pContext ? m_pContext->getDocData() : nullptr;
    // Loads the id for the write, and corners that remain if no other box can be found.
    calCurViewPortData();
    const KtGePoint2d centre = m_viewCenter;
    const double height = m_viewHeight;
    const double width = m_viewWidth;
    calcViewportExtentObjects(&selection);
    // Done before the test below, so the highlight goes away also when the zoom is not made.
    selector.deHighLightSelectedEnt(true);
    // The same rule as in zoomAllOrExtents: no regeneration inside a nested command. Without
    // document data the command counts as not nested.
    if (m_regenRequired && data && data->cmdInProgFlags() >= 2) {
        m_viewCenter = centre;
        m_viewHeight = height;
        m_viewWidth = width;
        clearCurViewPortData();
        return;
    }
    updateCurViewPortData(m_regenRequired);
    clearCurViewPortData();
}

void PvZoomUtil::calcViewportExtentObjects(TavoSelectSet *selection)
{
    KtGsView *view = m_pContext ? m_pContext->activeGsView() : nullptr;
    if (!view)
        return;
    KtGePoint2d centre;
    double height = 0.0;
    double width = 0.0;
    // The frame of the whole drawing goes in first as a fallback: calcObjectsExtent leaves the
    // corners alone when the selection yields no box.
    if (zoomExtentsFactors(view, centre, height, &width)) {
        m_lowerLeft.set(centre.x - width / 2.0, centre.y - height / 2.0);
        m_upperRight.set(m_lowerLeft.x + width, m_lowerLeft.y + height);
    }
    calcObjectsExtent(selection, m_lowerLeft, m_upperRight);
    fitWorkingBox(true);
}

// Joins the boxes of the selected entities in world coordinates and converts the result to display
// coordinates. lower and upper are written only at the very end, so on any earlier return the
// caller's corners stay. Returns for lack of a usable box raise m_regenRequired.
void PvZoomUtil::calcObjectsExtent(TavoSelectSet *selection, KtGePoint2d &lower, KtGePoint2d &upper)
{
    KtGsView *view = m_pContext ? m_pContext->activeGsView() : nullptr;
    if (!view)
        return;
    KtGeExtents3d total;
    KtGeExtents3d entityBox;
    const int count = selection ? selection->length() : 0;
    if (count <= 0) {
        m_regenRequired = true;
        return;
    }
    for (int i = 0; i < count; ++i) {
        KtDbObjectId id;
        if (!selection->getAt(i, id))
            continue;
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, id, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        // The view's interface hands out no box of what it drew of an entity: the entity's
        // own geometry stands for it.
        KtDbExtents geometry;
        entityBox = entity->getGeomExtents(geometry) == Tavo::eOk
                            ? KtGeExtents3d(geometry.minPoint(), geometry.maxPoint())
                            : KtGeExtents3d();
        // An entity without a valid box adds nothing to the total but still raises
        // m_regenRequired, while the others go on to count.
        if (!entityBox.isValidExtents()) {
            m_regenRequired = true;
        } else {
            total.addPoint(entityBox.minPoint());
            total.addPoint(entityBox.maxPoint());
        }
        (void)entity->close();
    }
    if (!total.isValidExtents()) {
        m_regenRequired = true;
        return;
    }
    const ITavoViewport *viewport = view->getTavoViewport();
    KtGeExtents3d display;
    if (!viewport || !transformExtents(total, viewport->wcs2dcsMtx(), display)
        || !display.isValidExtents()) {
        m_regenRequired = true;
        return;
    }
    // Only x and y matter for the view; the depth of the display box is dropped.
    lower.set(display.minPoint().x, display.minPoint().y);
    upper.set(display.maxPoint().x, display.maxPoint().y);
}
