// The graphics-system manager as the application reaches it.
#pragma once

#include "KtDbObjectId.h"
#include "KtGsManager.h"
#include "KtGsModel.h"
#include "PvVector.h"

class KtDbDatabase;
class KtDbViewport;
class PvGsGripManager;
struct KtGsClientViewInfo;

/// The manager of one drawing view: besides what KtGsManager makes, the palettes of its devices,
/// the views it keeps, the draw order and layers of the drawing shown, and the set-up of views
/// from the database's viewports.
class PVGRAPHICS_EXPORT ITavoGsManager : public KtGsManager
{
public:
    /// A model of the render type for the drawing shown; not kept.
    virtual KtGsModel *createMORVAModelWithRT(KtGsModel::RenderType renderType) = 0;
    /// A device of the type (GS::DeviceType) with its palette set; null for a type without
    /// device.
    virtual KtGsDevice *createDevice(void *window, int type) = 0;
    /// A view with empty client information, kept by the manager; the arguments are not used.
    virtual KtGsView *createView(const KtGsClientViewInfo *info, bool flag) = 0;
    virtual void configureLogicalPalette(KtGsDevice *device) = 0;
    /// Gives device the background of the GUI device, filler byte 0xFF.
    virtual void configureBackgroundColor(KtGsDevice *device) = 0;
    /// The previous device is not deleted.
    virtual void setGUIDevice(KtGsDevice *device) = 0;
    /// Takes the model over; null changes nothing.
    virtual void setDBModel(KtGsModel *model) = 0;
    virtual PvGsGripManager *getGripManager() = 0;
    /// Every view made through the manager, in creation order.
    virtual PvVector<KtGsView *> *getViewArray() = 0;
    virtual KtDbDatabase *getDatabase() = 0;
    /// The database is not owned.
    virtual void setDatabase(KtDbDatabase *database) = 0;
    /// Reorders the cached display objects of the block after its draw order changed; false
    /// when the block, its draw-order table or its entities are missing.
    virtual bool rebuildSortenTable(const KtDbObjectId &blockId) = 0;
    virtual void rebuildLayerInfo() = 0;
    virtual bool addEntWithSortenTable(const KtDbObjectId &blockId,
                                       const KtDbObjectId &entityId) = 0;
    virtual bool deleteEntWithSortenTable(const KtDbObjectId &blockId,
                                          const KtDbObjectId &entityId) = 0;
    /// Drops the cached display objects of every view.
    virtual void invalidateAllViews() = 0;
    virtual bool imageReload(const KtDbObjectId &imageDefId) = 0;
    virtual bool imageUnload(const KtDbObjectId &imageDefId) = 0;
    virtual bool getImageInfo(const KtDbObjectId &imageDefId, void *info) = 0;
    /// Sets view up as the tiled viewport record shows it; nothing when either is null.
    virtual void initGsViewFromViewportTableRecord(KtGsView *view,
                                                   KtDbViewportTableRecord *record) = 0;
    /// Sets view up as the floating viewport shows it; nothing for a null view.
    virtual void initGsViewFromViewport(KtGsView *view, KtDbViewport *viewport) = 0;
};
