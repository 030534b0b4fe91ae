// The view of the internal interface layer.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"

class IOrelDocInternal;
class IOrelDragger;
class IOrelGripPointManager;
class KtDbBlockTableRecord;
class UdGsDrawingSurface;
struct KtGsDCPoint;

/// The view service commands reach the drawing surface through. Plug-ins are built against
/// this slot order: do not insert, remove or reorder operations.
class PVAPPBASE_EXPORT IOrelViewInternal
{
public:
    /// What a selective regeneration is asked for.
    enum UdSelectiveRegenEvent : int { kRegenAdded = 0, kRegenModified = 1, kRegenErased = 2 };

    virtual ~IOrelViewInternal();
    /// The surface on the active document's graphics.
    virtual UdGsDrawingSurface *getDrawingSurface() = 0;
    virtual void switchToPSpaceVP() = 0;
    virtual void switchToMViewVP() = 0;
    virtual IOrelDocInternal *getDocInternalInterface() = 0;
    virtual bool isDraggingMode() = 0;
    virtual bool loadDragger(IOrelDragger *dragger) = 0;
    virtual bool isCurrentDragger(IOrelDragger *dragger) = 0;
    virtual IOrelDragger *getCurrentDragger() = 0;
    virtual KtDbObjectId lastActiveViewport() = 0;
    virtual IOrelGripPointManager *getGripPointManager() = 0;
    virtual bool isActive() = 0;
    virtual bool getLastLBDownPoint(KtGsDCPoint &point) = 0;
    virtual void getSize(int &width, int &height) = 0;
    virtual void setNeedRedraw(bool need) = 0;
    virtual bool needRedraw() = 0;
    virtual void fireViewChanged() = 0;
    virtual void postUpdateUIControls() = 0;
    virtual void asynhSelectiveRegen(KtDbBlockTableRecord *block, const KtDbObjectId &id,
                                     UdSelectiveRegenEvent event) = 0;
    virtual void synhSelectiveRegen(KtDbBlockTableRecord *block, const KtDbObjectId &id,
                                    UdSelectiveRegenEvent event) = 0;
    virtual void getLastCursorPosition() = 0;
};
