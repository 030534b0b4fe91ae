// The graphics-system manager of one drawing view.
#pragma once

#include "ITavoGsManager.h"
#include "PvGsGripManager.h"

#include <cstdint>

class PvDoManager;
class PvGsClassFactoryImpl;

/// Owns the class factory, the views it made, the database model, the GUI device, the
/// display-object manager of its views and the grip manager; the database is borrowed. Every
/// device it makes gets a palette for the GUI device's background (the new device's own while
/// there is no GUI device).
class PVGRAPHICS_EXPORT PvGsManagerImpl : public ITavoGsManager
{
public:
    PvGsManagerImpl();
    /// Deletes the views, the model (the database's model is reset to null), the GUI device,
    /// the factory, the display-object manager, in this order.
    ~PvGsManagerImpl() override;

    KtGsModel *createMORVAModel() override;
    KtGsView *createMORVAViewport(KtDbViewportTableRecord *record) override;
    /// A viewport entity gets a view with its number and id, not set up: initGsViewFromViewport
    /// does that. Another drawable is added to the new view with the database model.
    KtGsView *createMORVAView(KtGiDrawable *drawable) override;
    KtGsDevice *createMORVADevice(void *window) override;
    /// Null: there is no off-screen device.
    KtGsDevice *createMORVAOffScreenDevice() override;
    void destroyMORVAModel(KtGsModel *model) override;
    /// Forgets the view and deletes it.
    void destroyMORVAView(KtGsView *view) override;
    void destroyMORVADevice(KtGsDevice *device) override;
    KtGsClassFactory *getGSClassFactory() override;
    KtGsModel *getDBModel() override;
    KtGsDevice *getGUIDevice() override;

    KtGsModel *createMORVAModelWithRT(KtGsModel::RenderType renderType) override;
    KtGsDevice *createDevice(void *window, int type) override;
    KtGsView *createView(const KtGsClientViewInfo *info, bool flag) override;
    /// Nothing: createDevice sets the palette.
    void configureLogicalPalette(KtGsDevice *device) override;
    void configureBackgroundColor(KtGsDevice *device) override;
    void setGUIDevice(KtGsDevice *device) override;
    void setDBModel(KtGsModel *model) override;
    PvGsGripManager *getGripManager() override;
    PvVector<KtGsView *> *getViewArray() override;
    KtDbDatabase *getDatabase() override;
    void setDatabase(KtDbDatabase *database) override;
    bool rebuildSortenTable(const KtDbObjectId &blockId) override;
    void rebuildLayerInfo() override;
    /// False: the draw order is rebuilt as a whole.
    bool addEntWithSortenTable(const KtDbObjectId &blockId, const KtDbObjectId &entityId) override;
    bool deleteEntWithSortenTable(const KtDbObjectId &blockId,
                                  const KtDbObjectId &entityId) override;
    void invalidateAllViews() override;
    /// False: images are reloaded by their own definitions.
    bool imageReload(const KtDbObjectId &imageDefId) override;
    bool imageUnload(const KtDbObjectId &imageDefId) override;
    bool getImageInfo(const KtDbObjectId &imageDefId, void *info) override;
    void initGsViewFromViewportTableRecord(KtGsView *view,
                                           KtDbViewportTableRecord *record) override;
    void initGsViewFromViewport(KtGsView *view, KtDbViewport *viewport) override;

    /// The models' way to open the drawable of an object id (a database stub pointer), for
    /// notify; null for an invalid id, an object that cannot be opened or one without drawable.
    /// The flag is not used.
    static KtGiDrawable *getInterface(std::uint64_t id, bool flag);
    /// Closes a drawable that is a database object; anything else is left alone.
    static void releaseInterface(KtGiDrawable *drawable);

    /// The display-object caches of the manager's views: the one lent by
    /// setDisplayObjectManager, else the manager's own.
    PvDoManager *displayObjectManager() const;

    /// Lends the views another display-object manager, not owned; null goes back to the
    /// manager's own.
    void setDisplayObjectManager(PvDoManager *manager) { m_pLentDoManager = manager; }

private:
    /// Gives a new device the palette of the background (the GUI device's, else its own) and
    /// that background.
    void setUpPalette(KtGsDevice *device) const;

    PvGsClassFactoryImpl *m_pClassFactory = nullptr;
    KtGsModel *m_pDbModel = nullptr;
    KtGsDevice *m_pGuiDevice = nullptr;
    PvVector<KtGsView *> m_views;
    PvDoManager *m_pDisplayObjectManager = nullptr;
    KtDbDatabase *m_pDatabase = nullptr;
    PvGsGripManager m_gripManager;
    PvDoManager *m_pLentDoManager = nullptr;
};
