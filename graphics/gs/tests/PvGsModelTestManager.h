// A GS manager for the model tests: it answers the GUI device the test gives it and nothing else.
#pragma once

#include "ITavoGsManager.h"

// Every member function is marked override, so a signature changed in ITavoGsManager stops the
// tests from compiling here instead of leaving a stub that is no longer called.
class PvGsModelTestManager : public ITavoGsManager
{
public:
    // Not owned: the test keeps the device alive for as long as a model may ask for it. Null
    // stands for a manager without a GUI device, and a test may switch to it midway.
    KtGsDevice *guiDevice = nullptr;

    KtGsDevice *getGUIDevice() override { return guiDevice; }

    // The create functions return null and the destroy functions free nothing, so no object passes
    // through this manager that someone would have to release.
    KtGsModel *createMORVAModel() override { return nullptr; }

    KtGsView *createMORVAViewport(KtDbViewportTableRecord *) override { return nullptr; }

    KtGsView *createMORVAView(KtGiDrawable *) override { return nullptr; }

    KtGsDevice *createMORVADevice(void *) override { return nullptr; }

    KtGsDevice *createMORVAOffScreenDevice() override { return nullptr; }

    void destroyMORVAModel(KtGsModel *) override {}

    void destroyMORVAView(KtGsView *) override {}

    void destroyMORVADevice(KtGsDevice *) override {}

    KtGsClassFactory *getGSClassFactory() override { return nullptr; }

    // Stays null even after setDBModel, which drops its argument. The database getter and setter
    // behave the same way.
    KtGsModel *getDBModel() override { return nullptr; }

    KtGsModel *createMORVAModelWithRT(KtGsModel::RenderType) override { return nullptr; }

    KtGsDevice *createDevice(void *, int) override { return nullptr; }

    KtGsView *createView(const KtGsClientViewInfo *, bool) override { return nullptr; }

    void configureLogicalPalette(KtGsDevice *) override {}

    void configureBackgroundColor(KtGsDevice *) override {}

    // Has the same effect as writing the public field.
    void setGUIDevice(KtGsDevice *device) override { guiDevice = device; }

    void setDBModel(KtGsModel *) override {}

    PvGsGripManager *getGripManager() override { return nullptr; }

    PvVector<KtGsView *> *getViewArray() override { return nullptr; }

    KtDbDatabase *getDatabase() override { return nullptr; }

    void setDatabase(KtDbDatabase *) override {}

    // False here and in the stubs below tells the caller that nothing was done.
    bool rebuildSortenTable(const KtDbObjectId &) override { return false; }

    void rebuildLayerInfo() override {}

    bool addEntWithSortenTable(const KtDbObjectId &, const KtDbObjectId &) override
    {
        return false;
    }

    bool deleteEntWithSortenTable(const KtDbObjectId &, const KtDbObjectId &) override
    {
        return false;
    }

    void invalidateAllViews() override {}

    bool imageReload(const KtDbObjectId &) override { return false; }

    bool imageUnload(const KtDbObjectId &) override { return false; }

    bool getImageInfo(const KtDbObjectId &, void *) override { return false; }

    void initGsViewFromViewportTableRecord(KtGsView *, KtDbViewportTableRecord *) override {}

    void initGsViewFromViewport(KtGsView *, KtDbViewport *) override {}
};
