// The view service of the internal interface layer.
#pragma once

#include "IOrelViewInternal.h"

class UdGsDrawingSurfaceImpl;

/// Owns one drawing surface on the active document's graphics; the rest of the interface
/// answers fixed values (0, false, null or the null id) and does nothing.
class PVAPPBASE_EXPORT OrelViewInternal : public IOrelViewInternal
{
public:
    OrelViewInternal();
    ~OrelViewInternal() override;
    OrelViewInternal(const OrelViewInternal &) = delete;
    OrelViewInternal &operator=(const OrelViewInternal &) = delete;

    UdGsDrawingSurface *getDrawingSurface() override;
    void switchToPSpaceVP() override;
    void switchToMViewVP() override;
    IOrelDocInternal *getDocInternalInterface() override;
    bool isDraggingMode() override;
    bool loadDragger(IOrelDragger *dragger) override;
    bool isCurrentDragger(IOrelDragger *dragger) override;
    IOrelDragger *getCurrentDragger() override;
    KtDbObjectId lastActiveViewport() override;
    IOrelGripPointManager *getGripPointManager() override;
    bool isActive() override;
    bool getLastLBDownPoint(KtGsDCPoint &point) override;
    /// Leaves width and height unchanged.
    void getSize(int &width, int &height) override;
    void setNeedRedraw(bool need) override;
    bool needRedraw() override;
    void fireViewChanged() override;
    void postUpdateUIControls() override;
    void asynhSelectiveRegen(KtDbBlockTableRecord *block, const KtDbObjectId &id,
                             UdSelectiveRegenEvent event) override;
    void synhSelectiveRegen(KtDbBlockTableRecord *block, const KtDbObjectId &id,
                            UdSelectiveRegenEvent event) override;
    void getLastCursorPosition() override;

private:
    UdGsDrawingSurfaceImpl *m_pSurface; // owned
};
