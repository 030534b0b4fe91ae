// The framework half of the drawing view: input records, the command targets of the mouse,
// zoom and pan, the cursor, activation, and the life of the view's graphics.
#include "DrawingViewPrivate.h"

#include "ITavoCoreUserIO.h"
#include "ITavoGsDevice.h"
#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbObject.h"
#include "KtDbViewport.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtGsView.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvKeyMacro.h"
#include "PvQtPainterWrapper.h"
#include "PvWin32Types.h"
#include "Tavo3dOrbitCmdTarget.h"
#include "TavoDocContext.h"
#include "TavoDragCmdTarget.h"
#include "TavoGraphics.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoSelectSet.h"
#include "TavoSketchCmdTarget.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "DrawingDoc.h"
#include "DrawingView.h"

namespace PVUI {

namespace {

// Every framework half. One whose widget went while its document was still open stays, as the
// document still refers to it, until its drawing's database or the document goes.
std::vector<DrawingViewPrivate *> &allParts()
{
    // The vector is created on first use and not deleted here, so a half destroyed during static
    // teardown still finds a list to take itself out of.
    static auto *parts = new std::vector<DrawingViewPrivate *>;
    return *parts;
}

CPoint cpoint(const QPoint &point)
{
    CPoint result;
    result.x = point.x();
    result.y = point.y();
    return result;
}

// The value of the short system variable name; false when it cannot be read.
bool shortVariable(const wchar_t *name, int &value)
{
    resbuf rb{};
    // On failure value keeps what the caller put in it, which calculateZoomDelta uses for its
    // defaults.
    if (ktedGetVar(name, &rb) != RTNORM)
        return false;
    value = rb.resval.rint;
    return true;
}

// A missing editor counts as one that cannot operate, so callers need no null check of their own.
bool editorCanOperate()
{
    const KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor && editor->canOperateDoc();
}

ITavoGsView *tavoView(KtGsView *view)
{
    return ktgsTavoViewOf(view);
}

} // namespace

/// Tells the view part that the drawing's database goes.
class DrawingViewPrivate::DatabaseWatcher : public KtDbDatabaseReactor
{
public:
    // The database must not be null: the watcher registers with it at once and stays registered
    // until its own destructor or the database's goodbye.
    DatabaseWatcher(DrawingViewPrivate *owner, KtDbDatabase *db) : m_owner(owner), m_db(db)
    {
        m_db->addReactor(this);
    }

    ~DatabaseWatcher() override
    {
        // After goodbye m_db is null, so deleting the watcher later does not reach back into a
        // database that is going.
        if (m_db)
            m_db->removeReactor(this);
    }

    DatabaseWatcher(const DatabaseWatcher &) = delete;
    DatabaseWatcher &operator=(const DatabaseWatcher &) = delete;

    KtDbDatabase *database() const { return m_db; }

    void goodbye(const KtDbDatabase *db) override
    {
        if (db != m_db)
            return;
        // The database drops its reactors with itself; the others are still being told.
        m_db = nullptr;
        // This must stay the last statement: for a kept half, databaseGoing deletes both the owner
        // and this watcher, so no member may be touched once it returns.
        m_owner->databaseGoing();
    }

private:
    DrawingViewPrivate *m_owner;
    KtDbDatabase *m_db;
};

// The half owns its four command targets, its window data and its graphics. The graphics receive
// this as their view while the constructor still runs.
DrawingViewPrivate::DrawingViewPrivate(DrawingView *view)
    : m_view(view), m_windowData(new WindowData)
{
    m_targets[kPanTarget] = new TavoPanCmdTarget;
    m_targets[kZoomTarget] = new TavoZoomCmdTarget;
    m_targets[kSketchTarget] = new TavoSketchCmdTarget;
    m_targets[kOrbitTarget] = new Tavo3dOrbitCmdTarget;
    m_graphics = new TavoGraphics(this);
    allParts().push_back(this);
}

DrawingViewPrivate::~DrawingViewPrivate()
{
    // The graphics go first, while the other members still exist for their calls back into this
    // view. It also settles who deletes the double buffer: if the device took it along,
    // m_doubleBuffer is null by the time it is deleted below.
    releaseGraphics();
    delete m_watcher;
    m_watcher = nullptr;
    delete m_windowData;
    for (auto &entry : m_targets)
        delete entry.second;
    m_targets.clear();
    delete m_doubleBuffer;
    std::vector<DrawingViewPrivate *> &parts = allParts();
    parts.erase(std::remove(parts.begin(), parts.end(), this), parts.end());
}

std::size_t DrawingViewPrivate::keptCount()
{
    // Counts the halves that viewDestroyed left behind for a document still open; halves with a
    // living widget are not included.
    const std::vector<DrawingViewPrivate *> &parts = allParts();
    return std::size_t(std::count_if(parts.begin(), parts.end(),
                                     [](const DrawingViewPrivate *part) { return part->m_kept; }));
}

void DrawingViewPrivate::documentGone(const CTavoDwgDoc *document)
{
    if (!document)
        return;
    // A half whose widget went goes too, and the list changes as it does; any other only forgets
    // the document.
    std::vector<DrawingViewPrivate *> &parts = allParts();
    for (;;) {
        // The search starts from the beginning on each pass, because databaseGoing may delete the
        // part and erase it from this vector, which invalidates iterators. The loop ends because
        // each pass either clears the part's m_document or removes the part.
        const auto it = std::find_if(parts.begin(), parts.end(), [document](const auto *part) {
            return part->m_document == document;
        });
        if (it == parts.end())
            return;
        DrawingViewPrivate *part = *it;
        // The watcher is taken off the database before the part lets go of it, so no goodbye can
        // arrive afterwards for a part that may be deleted on the next call.
        delete part->m_watcher;
        part->m_watcher = nullptr;
        part->databaseGoing();
    }
}

void DrawingViewPrivate::releaseGraphics()
{
    if (!m_graphics)
        return;
    // The graphics ask their view for the document as they go; it may be gone already (its
    // database is what they still hold, and that is alive while they do).
    m_releasing = true;
    // The member is cleared before the delete, so GetGraphics answers null to calls made during
    // the destruction, and a nested releaseGraphics returns at once.
    TavoGraphics *graphics = m_graphics;
    m_graphics = nullptr;
    // A screen device made for the double buffer takes it over and deletes it with itself.
    const ITavoGsDevice *device = graphics->getDisplayDevice();
    // The device can be asked for its window only while the graphics live, so the ownership of the
    // buffer is worked out before the delete and applied after it.
    const bool bufferGoes = device && m_doubleBuffer && device->window() == m_doubleBuffer;
    delete graphics;
    if (bufferGoes)
        m_doubleBuffer = nullptr;
    m_releasing = false;
    // A view set aside by a drag must not be made active again by a later wheel or drag end once
    // the graphics are released.
    m_setAsideView = nullptr;
}

void DrawingViewPrivate::databaseGoing()
{
    // Runs from the watcher's goodbye and from documentGone. A half that still has its widget
    // survives this with no graphics and no document, and m_documentClosed makes its input
    // handlers return early until setDocument is called.
    releaseGraphics();
    m_database = nullptr;
    m_document = nullptr;
    m_documentClosed = true;
    m_activeType = kNoTarget;
    // Only a half left behind by its widget belongs to nobody else.
    if (m_kept) {
        // The watcher may be the very object whose goodbye is running. It is moved to a local so
        // that the destructor does not delete it, and because m_watcher cannot be read after
        // delete this. When documentGone is the caller the pointer is already null and the last
        // delete does nothing.
        DatabaseWatcher *watcher = m_watcher;
        m_watcher = nullptr;
        delete this;
        delete watcher;
    }
}

// Returns true when no open document refers to this half any more, and false when it stays behind
// and will delete itself in databaseGoing.
bool DrawingViewPrivate::viewDestroyed()
{
    // The buffer may outlive the widget along with the kept graphics, so it must stop pointing at
    // it.
    if (m_doubleBuffer)
        m_doubleBuffer->setDestinationWidget(nullptr);
    m_view = nullptr;
    if (!m_document || m_documentClosed)
        return true;
    // An open document still refers to this object, and its data context keeps the graphics
    // once asked: both stay until the drawing goes. A drawing read but never shown is watched
    // from now on.
    KtDbDatabase *db = m_document->GetDatabase();
    if (db && (!m_watcher || m_watcher->database() != db)) {
        delete m_watcher;
        m_watcher = new DatabaseWatcher(this, db);
        m_database = db;
    }
    // From here on databaseGoing deletes the object. Without a database there is no watcher, and
    // documentGone is then what ends it.
    m_kept = true;
    return false;
}

void DrawingViewPrivate::setDocument(DrawingDoc *document)
{
    // Setting the same document again keeps the watcher and m_database; a different one drops
    // both, and initializeView installs a watcher for the new drawing.
    if (document != m_document) {
        // The drawing watched was the former document's.
        delete m_watcher;
        m_watcher = nullptr;
        m_database = nullptr;
    }
    m_document = document;
    m_documentClosed = false;
}

const CTavoDwgView *DrawingViewPrivate::GetCapture() const
{
    // The view answers that it holds the capture at all times, which is why SetCapture has nothing
    // to do.
    return this;
}

void DrawingViewPrivate::SetCapture() {}

PvGrQtDoubleBufferImage *DrawingViewPrivate::GetSafeHwnd() const
{
    // The double buffer stands in for a native window handle. It is null until setDoubleBuffer
    // provides one, and releaseGraphics compares it with the device's window to find out who owns
    // it.
    return m_doubleBuffer;
}

void DrawingViewPrivate::GetClientRect(CRect &rect) const
{
    rect = CRect{0, 0, m_view ? m_view->width() : 0, m_view ? m_view->height() : 0};
}

CTavoDwgDoc *DrawingViewPrivate::GetDocument() const
{
    return m_releasing ? nullptr : m_document;
}

TavoGraphics *DrawingViewPrivate::GetGraphics() const
{
    return m_graphics;
}

void *DrawingViewPrivate::GetWindowsData() const
{
    return m_windowData;
}

void DrawingViewPrivate::MakeActive()
{
    if (!m_view)
        return;
    m_view->activate(true);
    m_view->update();
}

void DrawingViewPrivate::GetViewSize(int &width, int &height) const
{
    // These are the sizes last stored by resize: limited to 32767 and unchanged by a resize to
    // zero. They can therefore differ from GetClientRect, which asks the widget itself.
    width = m_windowData->width;
    height = m_windowData->height;
}

void DrawingViewPrivate::update()
{
    // Requests made while repairBeforePaint holds updates are dropped, since the paint about to
    // run covers the whole widget and another one would be wasted.
    if (m_view && !m_holdUpdates)
        m_view->update();
}

int DrawingViewPrivate::ActivateCmdTarget(int type)
{
    return setActiveCmdTarget(type);
}

ITavoCmdTarget *DrawingViewPrivate::getActiveCmdTarget() const
{
    return cmdTarget(m_activeType);
}

std::uint64_t DrawingViewPrivate::InstallTimer(std::uint64_t id, unsigned int milliseconds,
                                               TimerCallback callback, void *data)
{
    return m_view ? m_view->InstallTimer(id, milliseconds, callback, data) : 0;
}

bool DrawingViewPrivate::KillTimerByPtr(std::uint64_t id)
{
    // Without a widget there is no timer left to stop, so that counts as success.
    return m_view ? m_view->KillTimerByPtr(id) : true;
}

bool DrawingViewPrivate::IsActiveViewInTavoAppContext() const
{
    KtApDocument *document = m_document ? m_document->GetKtApDocument() : nullptr;
    // The null test comes first so that a view without a document does not count as active when
    // the application has no active document either.
    return document && document == GetTavoAppCtxActiveKtApDocument();
}

int DrawingViewPrivate::setActiveCmdTarget(int type)
{
    // The former type is returned so that a caller can put it back, as dragProcessStart and
    // dragProcessEnd do around a pan.
    const int previous = m_activeType;
    // Only the four targets exist; any other type leaves none active.
    m_activeType = cmdTarget(type) ? type : kNoTarget;
    return previous;
}

ITavoCmdTarget *DrawingViewPrivate::cmdTarget(int type) const
{
    const auto it = m_targets.find(type);
    return it == m_targets.end() ? nullptr : it->second;
}

Tavo::ErrorStatus DrawingViewPrivate::initializeView()
{
    KtDbDatabase *db = m_document ? m_document->GetDatabase() : nullptr;
    if (!db)
        return Tavo::eNoDatabase;
    // The layout has to be set up before the watcher and m_database change: a failure here leaves
    // both as they were.
    if (!m_graphics || !m_graphics->initLayout())
        return Tavo::eSecInitializationFailure;
    if (!m_watcher || m_watcher->database() != db) {
        delete m_watcher;
        m_watcher = new DatabaseWatcher(this, db);
    }
    m_database = db;
    CRect client{};
    GetClientRect(client);
    // The client rectangle starts at 0,0, so its right and bottom edges are the width and height.
    m_graphics->onSize(client.right, client.bottom);
    m_graphics->invalidate(4, true, true);
    return Tavo::eOk;
}

void DrawingViewPrivate::setDoubleBuffer(PvGrQtDoubleBufferImage *buffer)
{
    // The half takes ownership of the buffer. Without this test, passing the current buffer again
    // would delete it and then keep the dangling pointer.
    if (buffer == m_doubleBuffer)
        return;
    delete m_doubleBuffer;
    m_doubleBuffer = buffer;
}

void DrawingViewPrivate::post(int kind, const QPoint &point, int modifiers, int value) const
{
    ITavoCoreUserIO *input = GetTavoCoreUIO();
    if (!input)
        return;
    TavoCoreUIO::InputEvent record;
    record.kind = kind;
    record.x = point.x();
    record.y = point.y();
    record.modifiers = static_cast<std::uint16_t>(modifiers);
    record.value = value;
    (void)input->postEvent(&record);
}

void DrawingViewPrivate::OnActivateView(bool activate, DrawingView *activated,
                                        DrawingView *deactivated)
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (activate) {
        DrawingDoc *document = activated ? activated->dwgDoc() : nullptr;
        KtApDocument *shown = document ? document->GetKtApDocument() : nullptr;
        if (shown) {
            // The order is fixed: listeners hear that the document is about to become active, then
            // the context switches, then they hear that it is active. Leaving a view announces the
            // deactivation and switches no context.
            if (manager)
                manager->notifyDocumentToBeActivated(shown);
            if (TavoContextManager *contexts = GetTavoAppCtxManager())
                (void)contexts->switchDocContextTo(shown);
            if (manager)
                manager->notifyDocumentActivated(shown);
        }
    } else {
        DrawingDoc *document = deactivated ? deactivated->dwgDoc() : nullptr;
        KtApDocument *left = document ? document->GetKtApDocument() : nullptr;
        if (left && manager)
            manager->notifyDocumentToBeDeactivated(left);
    }
    // Whether this view belongs to the active document may just have changed, and the cursor shape
    // depends on that.
    if (m_view)
        OnSetCursor(m_view->mapFromGlobal(QCursor::pos()));
}

void DrawingViewPrivate::OnSetCursor(const QPoint &point)
{
    if (!m_view)
        return;
    if (ITavoCmdTarget *target = getActiveCmdTarget()) {
        // getCursor's pointer-typed result is compared as a number with the targets' cursor
        // constants and is not dereferenced. Any other value leaves the present shape alone.
        switch (reinterpret_cast<std::uintptr_t>(target->getCursor(cpoint(point)))) {
        case TavoDragCmdTarget::kPanCursor:
            m_view->setCursor(Qt::OpenHandCursor);
            break;
        case TavoDragCmdTarget::kZoomCursor:
            m_view->setCursor(Qt::SizeVerCursor);
            break;
        case TavoDragCmdTarget::kMoveCursor:
            m_view->setCursor(Qt::DragMoveCursor);
            break;
        default:
            break;
        }
        return;
    }
    // A cursor made from a pixmap reports a shape of at least Qt::BitmapCursor, above the built-in
    // shapes, which is how the invisible cursor is recognised. With cursor type 2 and the
    // invisible cursor set, arrow and pixmap are both true and the arrow appears; the next call
    // finds pixmap false and changes nothing.
    const bool pixmap = m_view->cursor().shape() >= Qt::BitmapCursor;
    if (IsActiveViewInTavoAppContext()) {
        const std::uint32_t type = m_graphics ? m_graphics->sysCursorType() : 0;
        const bool arrow = type == 2 || type == 3 || type == 16 || type == 17;
        if (arrow && pixmap)
            m_view->setCursor(Qt::ArrowCursor);
        else if (!arrow && !pixmap)
            // The graphics draw their own cross-hairs.
            m_view->setCursor(GetNullCursor());
    } else if (pixmap) {
        // An inactive view gets a visible pointer back in place of the invisible one.
        m_view->setCursor(Qt::ArrowCursor);
    }
}

void DrawingViewPrivate::mouseMoveEvent(QMouseEvent *event)
{
    if (m_documentClosed)
        return;
    const QPoint point = event->localPos().toPoint();
    // The cursor follows a move without buttons even in an inactive view; while a button is held
    // it is left alone, so a drag keeps the shape it set.
    if (event->buttons() == Qt::NoButton)
        OnSetCursor(point);
    if (!IsActiveViewInTavoAppContext())
        return;
    post(TavoCoreUIO::kPointerMove, point, pvInputModifiers(event->modifiers()), 0);
    if (ITavoCmdTarget *target = getActiveCmdTarget()) {
        // The orbit target receives moves without a button held; the other targets receive them
        // only during a drag.
        if (m_activeType == kOrbitTarget || target->isDragging())
            target->MouseMove(0, cpoint(point), this);
    }
    if (m_graphics)
        m_graphics->setLastMousePoint(point.x(), point.y());
}

void DrawingViewPrivate::mousePressEvent(QMouseEvent *event)
{
    if (m_documentClosed || event->button() != Qt::LeftButton)
        return;
    if (!IsActiveViewInTavoAppContext() || !editorCanOperate())
        return;
    const QPoint point = event->localPos().toPoint();
    post(TavoCoreUIO::kPointerPress, point, pvInputModifiers(event->modifiers()), 0);
    if (ITavoCmdTarget *target = getActiveCmdTarget())
        target->LButtonDown(0, cpoint(point), this);
}

void DrawingViewPrivate::mouseReleaseEvent(QMouseEvent *event)
{
    // Unlike the press, the release does not require the view to be active, so a target that
    // received the button down can still receive the button up if activation moved in between.
    if (m_documentClosed || event->button() != Qt::LeftButton || !editorCanOperate())
        return;
    const QPoint point = event->localPos().toPoint();
    post(TavoCoreUIO::kPointerRelease, point, pvInputModifiers(event->modifiers()), 0);
    if (ITavoCmdTarget *target = getActiveCmdTarget())
        target->LButtonUp(0, cpoint(point), this);
}

void DrawingViewPrivate::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_documentClosed)
        return;
    const QPoint point = event->localPos().toPoint();
    if (event->button() == Qt::LeftButton)
        post(10, point, pvInputModifiers(event->modifiers()), 0);
    else if (event->button() == Qt::RightButton)
        post(12, point, pvInputModifiers(event->modifiers()), 0);
    else
        return;
    OnSetCursor(point);
}

void DrawingViewPrivate::keyPressEvent(QKeyEvent *event)
{
    ITavoCoreUserIO *input = GetTavoCoreUIO();
    if (!input || m_documentClosed)
        return;
    // Other modifier bits, such as the keypad's, are masked out so that they cannot spoil the
    // exact comparison with Ctrl.
    const Qt::KeyboardModifiers held =
            event->modifiers()
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int modifiers = pvInputModifiers(event->modifiers());
    if (held == Qt::ControlModifier && event->key() == Qt::Key_A) {
        TavoWin32RuntimeContext *runtime = GetTavoAppCtxActiveRTContext();
        if (runtime && runtime->isInAppContext())
            pvPostBuiltInKeyMacro(input, QStringLiteral("^C^C_ai_selall"));
        // Ctrl+A ends here even when no macro was posted; otherwise its control character would be
        // typed as text below.
        return;
    }
    // Delete carries the text 0x7F on some platforms: it erases a pickfirst selection rather
    // than typing.
    if (event->key() == Qt::Key_Delete) {
        int pickfirst = 0;
        int commandActive = 0;
        // An unreadable variable counts as a reason not to erase. In each of these early returns
        // the key is still consumed, so its text is not typed.
        if (!shortVariable(L"PICKFIRST", pickfirst) || pickfirst != 1)
            return;
        if (!shortVariable(L"CMDACTIVE", commandActive) || commandActive != 0)
            return;
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        TavoPickfirstProc *process = context ? context->pickfirstProc() : nullptr;
        TavoSelectSet *set = process ? process->getPickfirst() : nullptr;
        if (!set || set->length() < 1)
            return;
        TavoCoreUIO::InputEvent record;
        record.kind = 0x10000;
        // The length passed on leaves out the terminating null: the array has 9 elements, so 8
        // characters are posted.
        static const wchar_t kErase[] = L"_.erase ";
        (void)input->postEventText(&record, kErase, int(sizeof(kErase) / sizeof(kErase[0])) - 1);
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty()) {
        if (event->key() == Qt::Key_Backspace) {
            // Backspace is sent as code 8 whatever text the platform attaches to the key.
            post(TavoCoreUIO::kTypedKey, QPoint(), modifiers, 8);
            return;
        }
        // Text goes out one UTF-16 unit at a time, so a character beyond the basic plane takes two
        // records: U+1F600 is posted as D83D and then DE00.
        for (const QChar unit : text)
            post(TavoCoreUIO::kTypedKey, QPoint(), modifiers, unit.unicode());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Insert:
    case Qt::Key_CapsLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Menu:
        // For these keys, which arrive without text, the record carries the native scan code in
        // the modifiers field, cut to 16 bits by post, and the virtual key in the value.
        post(TavoCoreUIO::kTypedKey, QPoint(), int(event->nativeScanCode()),
             int(event->nativeVirtualKey()));
        break;
    default:
        break;
    }
}

void DrawingViewPrivate::keyReleaseEvent(QKeyEvent *) {}

void DrawingViewPrivate::wheelEvent(QWheelEvent *event)
{
    if (!m_view || m_documentClosed)
        return;
    // The view takes every wheel of a non-zero delta, also one outside it.
    event->accept();
    const QPoint point = event->position().toPoint();
    if (!m_view->rect().contains(point))
        return;
    zoomAt(event->angleDelta().y(), point);
}

void DrawingViewPrivate::zoomAt(int delta, const QPoint &point)
{
    // Wheel and pinch both end here. The graphics zoom first, so the active target is told of the
    // wheel after the picture has changed.
    if (m_graphics)
        (void)m_graphics->zoom(delta, point.x(), point.y());
    if (ITavoCmdTarget *target = getActiveCmdTarget())
        target->MouseWheel(0, cpoint(point), this);
    // A zoom during a drag gives the viewport its activity back early; clearing the pointer keeps
    // dragProcessEnd from doing it a second time.
    if (m_setAsideView) {
        makeViewportActive(m_setAsideView);
        m_setAsideView = nullptr;
    }
}

bool DrawingViewPrivate::nativeGestureEvent(QNativeGestureEvent *event)
{
    if (!m_view || m_documentClosed || event->gestureType() != Qt::ZoomNativeGesture)
        return true;
    const QPoint point = m_view->mapFromGlobal(QCursor::pos());
    if (!m_view->rect().contains(point))
        return true;
    // The gesture's value is the change in scale, so 0.5 means a scale of 1.5 and -0.5 a scale of
    // 0.5.
    zoomAt(calculateZoomDelta(1.0 + event->value()), point);
    return true;
}

int DrawingViewPrivate::calculateZoomDelta(double scale)
{
    const double d = scale - 1.0;
    // A pinch that closes the fingers completely (or a broken value) has no zoom.
    if (!std::isfinite(scale) || scale <= 0.0 || std::fabs(d) < 1e-5)
        return 0;
    const bool in = d > 1e-8;
    // Inverting a shrinking scale makes both directions equally strong: scales 2.0 and 0.5 both
    // give r = 2.
    const double r = in ? scale : 1.0 / scale;
    int factor = 1;
    if (!shortVariable(L"ZOOMFACTOR", factor) || factor <= 0)
        factor = 1;
    // The result is in wheel units, 120 to a notch. With ZOOMFACTOR 50, scale 1.5 gives 0.5 * 1000
    // / 50 * 120 / 5 = 240, two notches in; scale 0.5 gives r = 2 and so -480. A non-zero
    // ZOOMWHEEL reverses the sign.
    const double t = (r - 1.0) * 1000.0 / factor * 120.0 / 5.0;
    // The limit is applied before the cast, as converting a double beyond the range of int is
    // undefined. A small pinch that truncates to 0 becomes 1 and still zooms: scale 1.001 with
    // ZOOMFACTOR 100 gives about 0.24.
    int n = t >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(t);
    if (n == 0)
        n = 1;
    int delta = in ? n : -n;
    int wheel = 0;
    if (shortVariable(L"ZOOMWHEEL", wheel) && wheel != 0)
        delta = -delta;
    return delta;
}

void DrawingViewPrivate::resize(int width, int height)
{
    // An empty size is ignored, so the last real size stays in the window data and the graphics.
    if (width == 0 || height == 0)
        return;
    // The window data holds 16-bit sizes: a width of 40000 is stored as 32767 instead of wrapping
    // to a negative number. The graphics still receive the full size.
    const int most = std::numeric_limits<std::int16_t>::max();
    m_windowData->width = static_cast<std::int16_t>(std::min(width, most));
    m_windowData->height = static_cast<std::int16_t>(std::min(height, most));
    if (!m_graphics)
        return;
    m_graphics->onSize(width, height);
    if (!m_document || !m_document->isInitialized())
        return;
    // A window being laid out or dragged to a new size is resized several times before it
    // paints (a dock shown, the window maximised): a redraw at each size would draw all of the
    // drawing for pictures nobody sees. The paint that follows the resizes redraws once.
    if (m_graphics->hasDrawableNeedRegen()) {
        // A repair that has to regenerate runs here and not in the paint, because it may let
        // events in. Clearing the flag first keeps the next paint from repeating it.
        m_repairPending = false;
        m_graphics->repairScreenRect(nullptr);
        return;
    }
    m_repairPending = true;
    if (m_view)
        m_view->update();
}

void DrawingViewPrivate::repairBeforePaint(bool wholeWidget)
{
    if (!m_repairPending)
        return;
    // Cleared before any work, so a paint that arrives during the repair does not start another.
    m_repairPending = false;
    if (!m_graphics || !m_document || !m_document->isInitialized())
        return;
    if (m_graphics->hasDrawableNeedRegen()) {
        // A regeneration may let events in, which must not reach a paint: it follows the paint.
        if (m_view)
            QTimer::singleShot(0, m_view, [view = m_view] {
                // The lambda runs later from the event loop, so it asks the widget for its half
                // again and repeats each check: the document may have closed meanwhile. With the
                // widget as context object, the call is dropped if the widget is destroyed first.
                DrawingViewPrivate *part = view->viewPrivate();
                if (part && part->m_graphics && part->m_document
                    && part->m_document->isInitialized())
                    part->m_graphics->repairScreenRect(nullptr);
            });
        return;
    }
    // Updates are held back only when the paint covers the whole widget; after a partial paint the
    // repaired remainder still needs its own update.
    m_holdUpdates = wholeWidget;
    m_graphics->repairScreenRect(nullptr);
    m_holdUpdates = false;
}

void DrawingViewPrivate::dragProcessStart(const QPoint &point)
{
    if (!m_view || m_documentClosed)
        return;
    if (m_view->cursor().shape() != Qt::OpenHandCursor)
        m_view->setCursor(Qt::OpenHandCursor);
    if (!editorCanOperate())
        return;
    // The locked viewport is set aside before the target sees the button, so that the drag starts
    // on the view that is to move.
    m_setAsideView = makeViewportInactive();
    if (m_graphics)
        m_graphics->setLastMousePoint(point.x(), point.y());
    if (m_activeType == kOrbitTarget) {
        cmdTarget(kOrbitTarget)->MButtonDown(0, cpoint(point), this);
    } else if (m_activeType == kNoTarget || m_activeType == kZoomTarget
               || m_activeType == kPanTarget) {
        // With no target, zoom or pan active, the drag borrows the pan target and remembers the
        // former type for dragProcessEnd. An active orbit target handles the drag itself.
        m_savedType = setActiveCmdTarget(kPanTarget);
        cmdTarget(kPanTarget)->MButtonDown(0, cpoint(point), this);
    }
}

void DrawingViewPrivate::dragProcessEnd(const QPoint &point)
{
    if (!m_view || m_documentClosed)
        return;
    m_view->setCursor(GetNullCursor());
    if (!editorCanOperate())
        return;
    // The viewport set aside at the start becomes active again before the target hears of the
    // button release.
    if (m_setAsideView) {
        makeViewportActive(m_setAsideView);
        m_setAsideView = nullptr;
    }
    ITavoCmdTarget *target = getActiveCmdTarget();
    if (!target)
        return;
    if (m_activeType == kOrbitTarget) {
        target->MButtonUp(0, cpoint(point), this);
    } else if (m_activeType == kPanTarget) {
        // The pan target must receive the release while it is still the active one; only then does
        // the type from before the drag return.
        target->MButtonUp(0, cpoint(point), this);
        (void)setActiveCmdTarget(m_savedType);
        return;
    } else {
        target->revCursor();
        (void)setActiveCmdTarget(m_savedType);
    }
    if (m_graphics) {
        m_graphics->setRealtimeMotions(0);
        m_graphics->invalidate(2, true, false);
    }
}

// Returns the view to hand to makeViewportActive later, or null when nothing was set aside. This
// happens only for a locked viewport numbered 2 or higher while TILEMODE is 0; view 1 then becomes
// active in its place, so the drag leaves the locked viewport's view alone.
ITavoGsView *makeViewportInactive()
{
    const KtDbObjectId viewportId = ktedGetCurViewportObjectId();
    if (viewportId.isNull())
        return nullptr;
    int viewportNumber = 0;
    int tileMode = 1;
    if (!shortVariable(L"CVPORT", viewportNumber) || !shortVariable(L"TILEMODE", tileMode))
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, viewportId, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    ITavoGsView *setAside = nullptr;
    // The cast gives null for an object of another class. That case is handled by the condition
    // below and not by an early return, since the opened object must be closed in any case.
    const KtDbViewport *viewport = KtDbViewport::cast(object);
    TavoGraphics *graphics = GetActiveGraphics();
    ITavoGsDevice *device = graphics ? graphics->getDisplayDevice() : nullptr;
    if (viewport && device && tileMode == 0 && viewportNumber >= 2 && viewport->isLocked()) {
        setAside = tavoView(device->getGsViewByVpNumb(viewportNumber));
        graphics->setActiveGsView(tavoView(device->getGsViewByVpNumb(1)));
    }
    (void)object->close();
    return setAside;
}

void makeViewportActive(ITavoGsView *view)
{
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->setActiveGsView(view);
}

QCursor GetNullCursor()
{
    // Built on the first call, which needs a running GUI application because of the pixmap. The
    // fill has an alpha of 1 out of 255, practically invisible. Qt::BlankCursor would not do in
    // its place: its shape lies below Qt::BitmapCursor, so OnSetCursor would not recognise it.
    static const QCursor invisible = [] {
        QPixmap picture(2, 2);
        picture.fill(QColor(0, 0, 0, 1));
        return QCursor(picture);
    }();
    return invisible;
}

} // namespace PVUI
