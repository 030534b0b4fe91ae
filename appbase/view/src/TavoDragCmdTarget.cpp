// The drag base of the view command targets, real-time pan and real-time zoom.

#include "TavoDragCmdTarget.h"

#include "ITavoBuildInCommandContext.h"
#include "ITavoCoreUserIO.h"
#include "KtEdFlatFunctions.h"
#include "KtGsView.h"
#include "PvMorvaResource.h"
#include "PvQtPainterWrapper.h"
#include "PvUser32.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoZoomFunctions.h"

#include <cmath>
#include <cwchar>

#include "CTavoDwgDoc.h"
#include "CTavoMainFrame.h"

namespace {

constexpr unsigned int kKeyEnter = 13;
constexpr unsigned int kKeyEscape = 27;
constexpr unsigned int kKeySpace = 32;
// The strings of the zoom limits.
constexpr unsigned int kTextCannotZoomIn = 3026;
constexpr unsigned int kTextCannotZoomOut = 3027;
// The real-time motions of the graphics: none, zoom in progress, pan in progress.
constexpr int kNoMotion = 0;
constexpr int kZoomMotion = 1;
constexpr int kPanMotion = 3;

void dragPostKey(ITavoCoreUserIO *input, unsigned int key)
{
    TavoCoreUIO::InputEvent record;
    record.kind = TavoCoreUIO::kTypedKey;
    record.value = static_cast<std::int32_t>(key);
    (void)input->postInputRecord(&record);
}

} // namespace

// The drag base.

TavoDragCmdTarget::TavoDragCmdTarget() = default;

TavoDragCmdTarget::~TavoDragCmdTarget() = default;

bool TavoDragCmdTarget::isDragging() const
{
    return dragging;
}

void TavoDragCmdTarget::LButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (dragging)
        LButtonUp(flags, point, view);
    if (!view)
        return;
    startPoint = point;
    lastPoint = point;
    dragging = true;
    view->SetCapture();
    if (viewSynchronized && graphics) {
        SaveCurrentViewportParamForPrevious(tavoKtGsViewOf(graphics->activeTavoGsView()));
        viewSynchronized = false;
    }
    if (!beginDrag(flags, point, view))
        endDrag();
}

void TavoDragCmdTarget::LButtonUp(unsigned int, CPoint point, CTavoDwgView *view)
{
    if (!view || !dragging)
        return;
    endDrag();
    lastPoint = point;
}

void TavoDragCmdTarget::MouseMove(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (!view || !dragging || view->GetCapture() != view)
        return;
    if (!drag(flags, point, view))
        endDrag();
    lastPoint = point;
}

void TavoDragCmdTarget::Char(unsigned int nChar, unsigned int, unsigned int, CTavoDwgView *)
{
    if (dragging)
        return;
    if (nChar != kKeyEnter && nChar != kKeyEscape && nChar != kKeySpace)
        return;
    exitChar = nChar;
    exit();
}

void TavoDragCmdTarget::setCursor()
{
    if (!graphics)
        return;
    graphics->eraseCursor();
    savedCursorType = graphics->cursorType();
    graphics->setCursorType(kHiddenCursorType);
    TavoOSnapManager *osnap = graphics->osnapManager();
    osnapWasOn = osnap ? osnap->setOsnapOn(false) : false;
    cursorTaken = true;
}

void TavoDragCmdTarget::revCursor()
{
    (void)PvUser32::SetCursor(nullptr);
    if (!graphics || !cursorTaken)
        return;
    cursorTaken = false;
    graphics->setCursorType(savedCursorType);
    if (TavoOSnapManager *osnap = graphics->osnapManager())
        (void)osnap->setOsnapOn(osnapWasOn);
}

void *TavoDragCmdTarget::getCursor(CPoint) const
{
    return reinterpret_cast<void *>(kPanCursor);
}

int TavoDragCmdTarget::getType() const
{
    return 0;
}

long TavoDragCmdTarget::onIdle(long)
{
    return 0;
}

void TavoDragCmdTarget::exit()
{
    if (dragging)
        endDrag();
    ITavoCoreUserIO *input = GetTavoCoreUIO();
    if (!input)
        return;
    dragPostKey(input, exitChar);
    if (viewSynchronized || !graphics)
        return;
    viewSynchronized = true;
    bool locked = false;
    if (!TavoGraphics::lockViewDocument(L"", locked))
        return;
    if (ITavoGsView *view = graphics->activeTavoGsView()) {
        if (const KtGsView *impl = view->asViewImpl())
            (void)impl->synchroDbView();
    }
    TavoGraphics::unlockViewDocument(locked);
}

bool TavoDragCmdTarget::beginDrag(unsigned int, CPoint, CTavoDwgView *)
{
    graphics = GetActiveGraphics();
    return graphics != nullptr;
}

void TavoDragCmdTarget::endDrag()
{
    // A press without graphics ends here too: the drag must not stay on.
    if (!graphics) {
        dragging = false;
        return;
    }
    if (!dragging)
        return;
    graphics->setRealtimeMotions(kNoMotion);
    graphics->invalidate(2, true, false);
    dragging = false;
    setInformText(nullptr);
}

void TavoDragCmdTarget::setRotCenter(const KtGePoint3d &) {}

void TavoDragCmdTarget::initialize()
{
    graphics = GetActiveGraphics();
    setCursor();
}

void TavoDragCmdTarget::unInitialize()
{
    revCursor();
}

void TavoDragCmdTarget::OnExit()
{
    exit();
}

void TavoDragCmdTarget::activateTarget(int type)
{
    if (getType() == type)
        return;
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    ITavoBuildInCommandContext *context = globals ? globals->getDummyCmdCtx() : nullptr;
    if (context)
        (void)context->setActiveCmdTarget(type);
}

void TavoDragCmdTarget::OnPan()
{
    activateTarget(TavoPanCmdTarget::kType);
}

void TavoDragCmdTarget::OnZoom()
{
    activateTarget(TavoZoomCmdTarget::kType);
}

void TavoDragCmdTarget::switchToNextCmd(const wchar_t *command)
{
    if (!command)
        return;
    ITavoCoreUserIO *input = GetTavoCoreUIO();
    if (!input)
        return;
    dragPostKey(input, kKeyEnter);
    TavoCoreUIO::InputEvent record;
    record.kind = TavoCoreUIO::kTypedKey;
    (void)input->postInputText(&record, command, static_cast<int>(std::wcslen(command)));
}

void TavoDragCmdTarget::setInformText(const wchar_t *text)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (CTavoMainFrame *frame = app ? app->GetTavoMainFrame() : nullptr)
        frame->setInformText(text, true);
}

// Real-time pan.

bool TavoPanCmdTarget::beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (!TavoDragCmdTarget::beginDrag(flags, point, view) || !view)
        return false;
    graphics->setRealtimeMotions(kPanMotion);
    if (!initializedByCommand) {
        // A borrowed pan hides the cursor for this drag only.
        setCursor();
    }
    dragging = true;
    return true;
}

bool TavoPanCmdTarget::drag(unsigned int, CPoint point, CTavoDwgView *)
{
    if (!dragging || !graphics)
        return false;
    (void)graphics->dolly(point.x, point.y);
    return true;
}

void TavoPanCmdTarget::endDrag()
{
    if (!initializedByCommand)
        revCursor();
    TavoDragCmdTarget::endDrag();
}

void TavoPanCmdTarget::MButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (beginDrag(flags, point, view))
        (void)drag(flags, point, view);
    else
        endDrag();
}

void TavoPanCmdTarget::MButtonUp(unsigned int, CPoint, CTavoDwgView *)
{
    if (isDragging())
        endDrag();
}

void TavoPanCmdTarget::setCursor()
{
    TavoDragCmdTarget::setCursor();
    (void)PvUser32::SetCursor(panCursor);
}

void *TavoPanCmdTarget::getCursor(CPoint) const
{
    return panCursor;
}

int TavoPanCmdTarget::getType() const
{
    return kType;
}

void TavoPanCmdTarget::initialize()
{
    graphics = GetActiveGraphics();
    setCursor();
    initializedByCommand = true;
}

void TavoPanCmdTarget::unInitialize()
{
    revCursor();
    initializedByCommand = false;
}

// Real-time zoom.

bool TavoZoomCmdTarget::beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (!TavoDragCmdTarget::beginDrag(flags, point, view) || !view)
        return false;
    CRect rect{0, 0, 0, 0};
    view->GetClientRect(rect);
    clientHeight = static_cast<std::int32_t>(rect.bottom - rect.top);
    lastY = point.y;
    graphics->setRealtimeMotions(kZoomMotion);
    dragging = true;
    return true;
}

bool TavoZoomCmdTarget::drag(unsigned int, CPoint point, CTavoDwgView *view)
{
    if (!view || !dragging || !graphics || clientHeight == 0)
        return false;
    const double dy = double(point.y - lastY) / double(clientHeight);
    if (std::fabs(dy) < 1e-6)
        return true;
    const double factor = dy > 0 ? 1.0 / (1.0 + dy) : 1.0 - dy;
    const int answer = graphics->zoom(factor);
    lastY = point.y;
    if (answer == 0x20 || answer == 0x10) {
        const KtString text =
                pvGetMorvaResourceString(answer == 0x20 ? kTextCannotZoomOut : kTextCannotZoomIn);
        setInformText(text.kwszPtr());
    } else {
        setInformText(nullptr);
    }
    return true;
}

void TavoZoomCmdTarget::setCursor()
{
    TavoDragCmdTarget::setCursor();
    (void)PvUser32::SetCursor(zoomCursor);
}

void *TavoZoomCmdTarget::getCursor(CPoint) const
{
    return zoomCursor;
}

int TavoZoomCmdTarget::getType() const
{
    return kType;
}
