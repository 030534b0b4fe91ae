// The graphics-system manager as the drawing interface knows it.
#pragma once

#include "PvGraphicsExport.h"

class KtDbViewportTableRecord;
class KtGiDrawable;
class KtGsClassFactory;
class KtGsDevice;
class KtGsModel;
class KtGsView;

/// Makes and owns the model, devices and views that show one drawing. What the create
/// operations answer is returned through the matching destroy operation.
class PVGRAPHICS_EXPORT KtGsManager
{
public:
    KtGsManager() = default;
    virtual ~KtGsManager() = default;
    KtGsManager(const KtGsManager &) = delete;
    KtGsManager &operator=(const KtGsManager &) = delete;

    virtual KtGsModel *createMORVAModel() = 0;
    /// A view of the tiled viewport record (null for a view of none), kept by the manager.
    virtual KtGsView *createMORVAViewport(KtDbViewportTableRecord *record) = 0;
    /// A view of the drawable, kept by the manager; null when none can be made.
    virtual KtGsView *createMORVAView(KtGiDrawable *drawable) = 0;
    /// A screen device on the window with its palette set; null when none can be made.
    virtual KtGsDevice *createMORVADevice(void *window) = 0;
    virtual KtGsDevice *createMORVAOffScreenDevice() = 0;
    virtual void destroyMORVAModel(KtGsModel *model) = 0;
    virtual void destroyMORVAView(KtGsView *view) = 0;
    virtual void destroyMORVADevice(KtGsDevice *device) = 0;
    virtual KtGsClassFactory *getGSClassFactory() = 0;
    virtual KtGsModel *getDBModel() = 0;
    virtual KtGsDevice *getGUIDevice() = 0;
};
