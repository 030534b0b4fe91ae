// Process-wide values of the internal interface layer: grip drags, dragging, the shift key and
// the closing main window.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

/// Values kept in the application globals, and fixed answers for those the system does not
/// keep.
class PVAPPBASE_EXPORT IOrelGlobalVariablesInternal
{
public:
    virtual ~IOrelGlobalVariablesInternal();

    /// Stores whether dragging is not 0; the flag is not used.
    virtual void setIsDragging(int dragging, bool flag) = 0;
    /// 0 or 1.
    virtual int getIsDragging() = 0;
    virtual void setStartGripDragPoint(KtGePoint3d &point) = 0;
    virtual KtGePoint3d getStartGripDragPoint() = 0;
    virtual void setGripEditEntity(KtDbObjectId id) = 0;
    virtual KtDbObjectId getGripEditEntity() = 0;
    virtual void setEndGripDragPoint(KtGePoint3d &point) = 0;
    virtual KtGePoint3d getEndGripDragPoint() = 0;
    /// Stores nothing.
    virtual void setUserBreak(int *userBreak) = 0;
    /// Null.
    virtual int *getUserBreak() = 0;
    /// 0.
    virtual int getIsAtCommandLine() = 0;
    /// Stores nothing.
    virtual void setProgressPosition(int position) = 0;
    /// 0.
    virtual int getProgressPosition() = 0;
    /// Stores nothing.
    virtual void setIsAtEntGet(int atEntGet) = 0;
    /// 0.
    virtual int getIsAtEntGet() = 0;
    /// Stores nothing.
    virtual void setLispParenthesisCount(int count) = 0;
    /// 0.
    virtual int getLispParenthesisCount() = 0;
    /// Stores nothing.
    virtual void setInside3rdPartyFunc(int inside) = 0;
    /// 0.
    virtual int getInside3rdPartyFunc() = 0;
    /// Stores nothing.
    virtual void setInOrelGetAngleDistance(bool inside) = 0;
    /// False.
    virtual bool getInOrelGetAngleDistance() = 0;
    /// Null.
    virtual wchar_t *getCmdCharBuf() = 0;
    /// Whether the active document's user holds a shift key; false without an active document.
    virtual bool isShiftDown() = 0;
    virtual bool isMainWindowClosing() = 0;
    /// Stores nothing.
    virtual void setIgnoreMenuStar(bool ignore) = 0;
    /// False.
    virtual bool getIgnoreMenuStar() = 0;
    /// Stores nothing.
    virtual void setIsInputPending(bool pending) = 0;
    /// False.
    virtual bool getIsInputPending() = 0;
};
