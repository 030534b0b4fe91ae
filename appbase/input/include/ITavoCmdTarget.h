// The mouse and keyboard target of a drawing view.
#pragma once

#include "PvAppBaseExport.h"

/// What a drawing view hands its mouse and keyboard events to; the view keeps its targets keyed
/// by getType. Positions are view pixels, flags the window system's key and button bits. Every
/// operation does nothing here (answering false or 0); targets override what they take. Plug-ins
/// are built against this slot order.
class PVAPPBASE_EXPORT ITavoCmdTarget
{
public:
    virtual ~ITavoCmdTarget();
    virtual bool isDragging() const;
    virtual void LButtonDown(unsigned int flags, int x, int y);
    virtual void LButtonUp(unsigned int flags, int x, int y);
    virtual void LButtonDblClk(unsigned int flags, int x, int y);
    virtual void RButtonDown(unsigned int flags, int x, int y);
    virtual void RButtonUp(unsigned int flags, int x, int y);
    virtual void RButtonDblClk(unsigned int flags, int x, int y);
    virtual void MButtonDown(unsigned int flags, int x, int y);
    virtual void MButtonUp(unsigned int flags, int x, int y);
    virtual void MouseMove(unsigned int flags, int x, int y);
    /// Whether the wheel turn (delta) was taken.
    virtual bool MouseWheel(unsigned int flags, short delta, int x, int y);
    virtual void Char(unsigned int nChar, unsigned int repeatCount, unsigned int flags);
    virtual void setCursor();
    virtual void revCursor();
    /// The cursor the target shows; null: none of its own.
    virtual void *getCursor();
    /// The key the view keeps the target under.
    virtual int getType() const;
    virtual int onIdle(long count);
    virtual void exit();
};
