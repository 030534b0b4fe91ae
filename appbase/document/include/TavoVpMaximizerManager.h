// The viewport maximizer of a document.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtDbViewport;
class KtGeMatrix3d;
class KtGsView;
class TavoDocContext;
class TavoDwgUndoFiler;
class TavoGraphics;
class TavoUndoController;
struct CRect;

/// Maximizes a floating viewport of one document's layout over the drawing window and puts it
/// back; embedded in the document's context. Each change is recorded as one undo record (type
/// 0x8017) holding the state before it.
class PVAPPBASE_EXPORT TavoVpMaximizerManager
{
public:
    /// The margin, in pixels, that a maximized viewport leaves on every side of the window.
    static constexpr int kMargin = 10;

    explicit TavoVpMaximizerManager(TavoDocContext *docContext = nullptr);
    TavoVpMaximizerManager(const TavoVpMaximizerManager &) = delete;
    TavoVpMaximizerManager &operator=(const TavoVpMaximizerManager &) = delete;

    /// Maximizes the viewport id: eNotApplicable while one is maximized or when the layout
    /// cannot be changed (the window is then as before and VPMAXIMIZEDSTATE 0), eNullObjectId
    /// for a null id.
    Tavo::ErrorStatus maximizeViewport(KtDbObjectId id);
    /// Gives the maximized viewport its place back and switches the others on again;
    /// eNotApplicable when none is maximized.
    Tavo::ErrorStatus minimizeViewport();

    bool isMaximized() const { return !m_maximizedVpId.isNull(); }

    KtDbObjectId maximizedVpId() const { return m_maximizedVpId; }

    /// 1 while a viewport is maximized (what VPMAXIMIZEDSTATE answers), else 0.
    short maximizedState() const { return m_maximizedState; }

    /// Replays a viewport-maximizer record (record type 0x8017) for controller, recording the
    /// present state for redo first: the device shows the recorded viewport maximized, or none.
    /// eNullPtr for a null controller or filer.
    Tavo::ErrorStatus undoHandler(TavoUndoController *controller, TavoDwgUndoFiler *filer);
    /// Writes the state as one record; eNullPtr for a null filer, else the filer's status.
    Tavo::ErrorStatus writeUndo(TavoDwgUndoFiler *filer) const;
    /// Reads a record written by writeUndo into the state and tells the device; eNullPtr for a
    /// null filer, else the filer's status.
    Tavo::ErrorStatus readUndo(TavoDwgUndoFiler *filer);

    /// Makes the layer layerId editable for a moment (unlocked, thawed, on), without undo
    /// recording; state receives what was changed (bit 1 unlocked, 2 thawed, 4 switched on).
    /// True for a null id; false when layerId opens as no layer.
    static bool checkLayer(KtDbObjectId layerId, int &state);
    /// Gives the layer back what checkLayer took, without undo recording.
    static void restoreLayer(KtDbObjectId layerId, int state);

    /// The paper frame that a window of rect (pixels) less kMargin on every side covers through
    /// deviceToPaper: its width, height and centre. False when the window is 2 × kMargin pixels
    /// high or wide or less, or the frame has no height.
    static bool maximizedFrame(const KtGeMatrix3d &deviceToPaper, const CRect &rect, double &width,
                               double &height, KtGePoint3d &center);

    /// The client rectangle of the document's drawing view; false for a null rectangle or
    /// without a document context or view.
    bool getClientRectOfView(CRect *rect) const;

    Tavo::ErrorStatus lockDocument();
    void unlockDocument();

private:
    TavoGraphics *myGraphics();
    Tavo::ErrorStatus undoBackup();
    Tavo::ErrorStatus backupDbVpData();
    Tavo::ErrorStatus restorDbVpData();
    Tavo::ErrorStatus makeMaximize(KtDbViewport *viewport, KtGsView *view);
    Tavo::ErrorStatus setAllViewport();
    void restoreAllViewport();
    void clearBackup();
    void minimizeCleanup();
    void setMaximizedState(short state);

    KtDbObjectId m_savedNonRectClipEntityId;
    bool m_backupValid = false;
    bool m_savedNonRectClipOn = false;
    bool m_savedLocked = false;
    double m_savedViewHeight = 0.0;
    double m_savedHeight = 0.0;
    double m_savedWidth = 0.0;
    KtGePoint2d m_savedViewCenter;
    KtGePoint3d m_savedCenterPoint;
    TavoDocContext *m_docContext = nullptr;
    TavoGraphics *m_graphics = nullptr;
    KtDbObjectId m_maximizedVpId;
    KtArray<KtDbObjectId> m_switchedOffVps{0, 8};
    bool m_switchedFromPaperSpace = false;
    short m_maximizedState = 0;
};

/// The maximizer of the active document context, or null.
PVAPPBASE_EXPORT TavoVpMaximizerManager *tavoActiveVpMaximizerManager();
