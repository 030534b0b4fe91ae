// Running an editing operation like a command: the base of commands that drag a selection set
// and transform its entities, and the guard that wraps an operation started outside the command
// line into a command of its own.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

class DragContext;
class ITavoBuildInCommandContext;
class KtDbEntity;
class TavoAcquireInput;
class TavoDocContext;
class TavoDragger;
class TavoGraphics;
class TavoSelectSet;
class TavoUndoController;

/// A command that drags a selection set on clones and transforms its entities at the end. A
/// derived command supplies the sampler, the transform of the current drag state, whether the
/// selected entities or copies of them are transformed, and the transform of one entity.
class PVAPPBASE_EXPORT TavoEntityCmdEditor
{
public:
    /// The active document's dragger, graphics and undo controller; input and command context
    /// are the caller's.
    TavoEntityCmdEditor(TavoAcquireInput *input, ITavoBuildInCommandContext *commandContext);
    virtual ~TavoEntityCmdEditor();
    TavoEntityCmdEditor(const TavoEntityCmdEditor &) = delete;
    TavoEntityCmdEditor &operator=(const TavoEntityCmdEditor &) = delete;

    /// The next drag point and a drag status.
    virtual int sampler(KtGePoint3d &point, const DragContext *context) = 0;
    /// The transform from the base point to the current drag state (matrix comes as identity).
    virtual void getDragMatrix(const DragContext *context, KtGeMatrix3d &matrix) = 0;
    /// True to transform the selected entities, false to add transformed copies; cancelled
    /// abandons the final step.
    virtual bool transformInPlace(bool &cancelled) = 0;
    virtual void transformEntity(KtDbEntity *entity, const KtGeMatrix3d &matrix) = 0;

    /// One drag of set from basePoint (UCS): the drag status, -2 when the dragger refuses.
    int start(const KtGePoint3d &basePoint, TavoSelectSet *set);
    static int samplerCB(void *data, KtGePoint3d &point, const DragContext *context);
    static int updaterCB(void *data, const DragContext *context);
    int updater(const DragContext *context);
    /// Each drag object transformed by matrix; the final update (status -4 or -1) goes to
    /// doFinalEntityTransform. -5 and -2 are answered as they come, -6 without drag objects.
    int updateDragEntities(const DragContext *context, const KtGeMatrix3d &matrix);
    /// The selected entities transformed in place, or transformed copies added behind an undo
    /// mark: 0, -5 when cancelled, -6 without context or drag objects, -2 on an open failure.
    int doFinalEntityTransform(const DragContext *context, const KtGeMatrix3d &matrix);
    /// Undoes the last step of the command; whether undo marks remain.
    bool rollback();

protected:
    TavoDragger *m_pDragger = nullptr;
    TavoAcquireInput *m_pInput = nullptr;
    TavoGraphics *m_pGraphics = nullptr;
    TavoUndoController *m_pUndoController = nullptr;
    ITavoBuildInCommandContext *m_pCommandContext = nullptr;
};

/// Runs an operation as a command for its lifetime: editor notifications, an undo command record,
/// the document lock and the document's current command name, all undone by the destructor. The
/// operation runs only while isCommandReadyToGo.
class PVAPPBASE_EXPORT TavoSessionCommandHelper
{
public:
    /// An empty or null global name is "Command Group"; an empty or null local name the global
    /// one. Not ready without a context or document, or when the document cannot be locked.
    TavoSessionCommandHelper(TavoDocContext *context, const wchar_t *globalName,
                             const wchar_t *localName);
    ~TavoSessionCommandHelper();
    TavoSessionCommandHelper(const TavoSessionCommandHelper &) = delete;
    TavoSessionCommandHelper &operator=(const TavoSessionCommandHelper &) = delete;

    bool isCommandReadyToGo() const { return m_readyToGo; }

    const wchar_t *globalName() const { return m_globalName; }

    const wchar_t *localName() const { return m_localName; }

private:
    TavoDocContext *m_pDocContext = nullptr;
    TavoUndoController *m_pUndoController = nullptr;
    const wchar_t *m_globalName = nullptr;
    const wchar_t *m_localName = nullptr;
    bool m_undoCommandOpened = false;
    bool m_documentLocked = false;
    bool m_readyToGo = false;
    bool m_counted = false;
    bool m_namePushed = false;
};
