// The mouse and keyboard target of a drawing view.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

class CTavoDwgView;

/// What a drawing view hands its mouse and keyboard events to while an interactive view command
/// runs; the view keeps its targets keyed by getType. Points are device pixels of the view,
/// flags the window system's key and button bits, view the drawing view the event came from.
/// Every operation does nothing here (answering false, 0 or null); targets override what they
/// take. Plug-ins are built against this slot order.
class PVAPPBASE_EXPORT ITavoCmdTarget
{
public:
    virtual ~ITavoCmdTarget();
    virtual bool isDragging() const;
    virtual void LButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void LButtonUp(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void LButtonDblClk(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void RButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void RButtonUp(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void RButtonDblClk(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void MButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void MButtonUp(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void MouseMove(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void MouseWheel(unsigned int flags, CPoint point, CTavoDwgView *view);
    /// A typed character; the two middle values are the window system's and are not read.
    virtual void Char(unsigned int nChar, unsigned int repeatCount, unsigned int flags,
                      CTavoDwgView *view);
    virtual void setCursor();
    virtual void revCursor();
    /// The cursor token the target shows at point (0 the open hand, 1 the vertical resize
    /// arrow, 2 the move arrow); null here.
    virtual void *getCursor(CPoint point) const;
    /// The key the view keeps the target under.
    virtual int getType() const;
    virtual long onIdle(long count);
    virtual void exit();
    /// The press, drag and release of a drag cycle; false here.
    virtual bool beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual bool drag(unsigned int flags, CPoint point, CTavoDwgView *view);
    virtual void endDrag();
    virtual void setRotCenter(const KtGePoint3d &center);
    /// Called by the command that makes the target active, and before it gives it back.
    virtual void initialize();
    virtual void unInitialize();
};
