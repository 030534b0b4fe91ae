// Editing entities by their grips: the hot grips of the pickfirst set stretch, move, rotate,
// scale or mirror it through the document's drag engine, as one "GripEdit" command.
#pragma once

#include "KtArray.h"
#include "KtDbUCSInfo.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"

class DragContext;
class ITavoGrip;
class ITavoGripManager;
class KtDbGripData;
class KtDbObjectId;
class TavoAcquireInput;
class TavoDocContext;
class TavoDragger;
class TavoGraphics;
class TavoPickfirstProc;
class TavoSelectSet;
class TavoUndoController;

/// The grip editor of a document. Mode, copy mode, references and the last point live on between
/// edits; each start runs one edit.
class PVAPPBASE_EXPORT TavoGripEditor
{
public:
    /// The edit modes; kRightClick only stands in the tables and is never selected.
    enum Mode : int { kStretch = 0, kMove, kRotate, kScale, kMirror, kRightClick };

    /// Bits of the grip control word the hot grips ask for.
    enum ControlBit : unsigned {
        kNoRubberBand = 0x2,      ///< no rubber band from the base point
        kNoModeKeywords = 0x4,    ///< the edit stays in Stretch
        kCustomContextMenu = 0x40 ///< the grip opens its own menu instead of dragging
    };

    /// No reference angle or length is set.
    static constexpr double kNoReference = 1.1234e99;

    /// With a document context: its graphics, their grip manager, a requester of its own and the
    /// current document's undo controller.
    explicit TavoGripEditor(TavoDocContext *context);
    ~TavoGripEditor();
    TavoGripEditor(const TavoGripEditor &) = delete;
    TavoGripEditor &operator=(const TavoGripEditor &) = delete;

    /// Runs one grip edit from grip (direct: the hot grips are there already; else the grip
    /// selection loop runs first). True when the edit ended with an accepted point, when the
    /// grip's own menu was shown or when there was nothing to edit; false when the grip did not
    /// become hot, the selection was abandoned, the command did not start or the drag did not
    /// end by acceptance.
    bool start(ITavoGrip *grip, bool direct);
    /// The grip selection loop: picks grips, toggles them with Shift and gathers entities into
    /// the pickfirst set until a grip is picked without Shift. basePoint (world) becomes that
    /// grip's position, hotGrips the hot grips; whether there is at least one.
    bool gripSelecte(ITavoGrip *&grip, TavoPickfirstProc *pickfirst, KtGePoint3d &basePoint,
                     KtArray<ITavoGrip *> &hotGrips);
    /// Prepares the UCS (the entity's plane or elevation) and the cursor for the drag.
    bool beforeDrag(ITavoGrip *grip, const KtGePoint3d &basePoint, const TavoSelectSet *set);
    /// Restores what beforeDrag changed and clears the snap contexts.
    void afterDrag();

    /// The dragger's callbacks; data is the editor. -2 for a null editor, point or context and
    /// for a mode above kRightClick.
    static int samplerCB(void *data, KtGePoint3d &point, const DragContext *context);
    static int updaterCB(void *data, const DragContext *context);
    static int customDispCB(void *data, const DragContext *context);

    /// The document's drag engine, or null.
    TavoDragger *dragger() const;

    /// Adds the owner of grip to the pickfirst set / takes it out (and redraws).
    void appendGripToSSet(TavoPickfirstProc *pickfirst, ITavoGrip *grip);
    void removeGripFromSSet(TavoPickfirstProc *pickfirst, ITavoGrip *grip);
    /// Lets the grip manager fetch the grips of every entity of the pickfirst set again.
    void updateGrips(TavoPickfirstProc *pickfirst);
    /// out becomes the owners of the hot grips; unused is not read.
    void makeHotGripSSet(TavoSelectSet &out, const TavoSelectSet *unused);
    /// Shows the grip's own context menu; there is no menu on this platform, so its callback
    /// hears that nothing was chosen.
    void rightClickGrip(ITavoGrip *grip);
    /// Nothing; 0.
    int trigContextMenu();
    /// Lets the input-point function of data (the grip of entity id) move the drag point
    /// (world coordinates); whether it did. False without the document's input point manager
    /// or such a function.
    bool procCustomGripPoint(const KtDbObjectId &id, KtDbGripData *data, KtGePoint3d &point);

    // State kept between edits.
    int mode() const { return m_mode; }

    /// Only the five edit modes are taken; any other value leaves the mode as it is (the
    /// right-click entry asks for no input and would let a drag run on without end).
    void setMode(int mode)
    {
        if (mode >= kStretch && mode <= kMirror)
            m_mode = mode;
    }

    bool isCopyMode() const { return m_copyMode; }

    void setCopyMode(bool on) { m_copyMode = on; }

    double rotationAngle() const { return m_rotationAngle; }

    double scaleFactor() const { return m_scaleFactor; }

    void setScaleFactor(double factor) { m_scaleFactor = factor; }

    double referenceAngle() const { return m_referenceAngle; }

    double referenceLength() const { return m_referenceLength; }

    const KtGePoint3d &lastPoint() const { return m_lastPoint; }

    int ucsHandling() const { return m_ucsHandling; }

    unsigned gripControlBits() const { return m_gripControlBits; }

    TavoAcquireInput *requester() const { return m_pInput; }

    /// The global names the modes announce ("GRIP_STRETCH" ...); null for kRightClick.
    static const wchar_t *gripCommandName(int mode);

private:
    typedef int (TavoGripEditor::*Sampler)(KtGePoint3d *point, const DragContext *context);
    typedef int (TavoGripEditor::*Updater)(const DragContext *context);

    int stretchSampler(KtGePoint3d *point, const DragContext *context);
    int rotateSampler(KtGePoint3d *point, const DragContext *context);
    int rightClickSampler(KtGePoint3d *point, const DragContext *context);
    int stretchUpdater(const DragContext *context);
    int moveUpdater(const DragContext *context);
    int rotateUpdater(const DragContext *context);
    int scaleUpdater(const DragContext *context);
    int mirrorUpdater(const DragContext *context);
    int rightClickUpdater(const DragContext *context);

    static const Sampler s_samplers[6];
    static const Updater s_updaters[6];

    /// Resets the requester, sets the mode's keywords and shows its prompts when pending.
    void _initPromptAndKeyword();
    /// Brings the drag objects to the drag point of context: restored from their backups, then
    /// updated once, as the drag engine's update does.
    void refreshDragObjects(const DragContext *context);
    /// Adds copies of the dragged objects to the current space behind an undo mark.
    void _appendDragSSetToDB(const DragContext *context);
    /// Draws the drag-image grips displaced by the drag-image offset.
    void drawGripsAtDragImage();
    /// Enter: the next mode (or Stretch when mode keywords are off); -5 in copy mode ends the
    /// edit. 0 otherwise.
    int nextModeOnEnter();
    /// With mode keywords off: Stretch, and the user is asked for a keyword; 0.
    int stayInStretch();
    /// A mode keyword: that mode, announced.
    void selectMode(int mode);
    /// Undo of the last copies, or copy mode off when there are none.
    void undoLastCopy();
    /// The Base keyword: a new base point for context; whether one was given (into point).
    int askBasePoint(const DragContext *context, KtGePoint3d *point, bool handOut);
    /// Whether the input that ended the last request was a pick or typed.
    bool inputWasPickedOrTyped() const;
    /// Prints text id of the string module.
    void printText(unsigned id);

    int m_mode = kStretch;
    bool m_copyMode = false;
    TavoDocContext *m_pDocContext = nullptr;
    TavoAcquireInput *m_pInput = nullptr; ///< owned
    TavoGraphics *m_pGraphics = nullptr;
    KtGePoint3d m_lastPoint;
    double m_rotationAngle = 0.0;
    double m_scaleFactor = 0.0;
    ITavoGripManager *m_pGripManager = nullptr;
    int m_ucsHandling = 1;
    double m_savedElevation = 0.0;
    bool m_promptPending = false;
    KtDbUCSInfo m_savedUcs;
    unsigned m_savedCursorType = 1;
    KtArray<ITavoGrip *> *m_pDragImageGrips = nullptr; ///< owned
    KtGeVector3d m_dragImageOffset;
    unsigned m_gripControlBits = 0;
    TavoUndoController *m_pUndoController = nullptr;
    double m_referenceAngle = kNoReference;
    double m_referenceLength = kNoReference;
};

/// The reflection in the vertical plane through p and q (z unchanged). The identity when p and q
/// are 1e-10 or less apart in plan, where no such plane is defined.
PVAPPBASE_EXPORT KtGeMatrix3d getMirrMatrix(const KtGePoint3d &p, const KtGePoint3d &q);
/// Whether p and q are far enough apart in plan to define a mirror line.
PVAPPBASE_EXPORT bool tavoIsMirrorLineValid(const KtGePoint3d &p, const KtGePoint3d &q);
/// Transforms the drag objects of context by matrix: 0 when one was transformed; in the final
/// update (status -4) of a clone drag the selected objects too, answering -4. -6 for a null
/// context or no drag objects, -2 when an object cannot be opened.
PVAPPBASE_EXPORT int updateDragEntities(const DragContext *context, const KtGeMatrix3d &matrix);
