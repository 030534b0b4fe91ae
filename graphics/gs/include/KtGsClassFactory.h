// What makes and deletes the graphics system's models, views and devices.
#pragma once

#include "KtGsModel.h"
#include "PvGraphicsExport.h"

#include <cstdint>

class KtGiDrawable;
class KtGsClassFactory;
class KtGsDevice;
class KtGsView;
struct KtGsClientViewInfo;

namespace GS {
/// The kinds of device a class factory makes: the screen of a drawing view and the page of a
/// print job. The other values name kinds this system has no device for.
enum DeviceType : int { kScreenDevice = 0, kPrintDevice = 5 };
} // namespace GS

/// Told when a class factory goes away. Nothing in this system implements it; the bodies do
/// nothing.
class PVGRAPHICS_EXPORT KtGsReactor
{
public:
    virtual ~KtGsReactor() = default;

    /// factory is being deleted; it is still whole while this runs.
    virtual void gsToBeUnloaded(KtGsClassFactory *factory) {}
};

/// Makes the models, views and devices of the graphics system; what it makes belongs to the
/// caller, who returns it through the matching delete operation.
class PVGRAPHICS_EXPORT KtGsClassFactory
{
public:
    /// Opens the drawable of an object id (the flag is passed through) and closes it again.
    using OpenDrawableFn = KtGiDrawable *(*)(std::uint64_t id, bool flag);
    using CloseDrawableFn = void (*)(KtGiDrawable *drawable);

    KtGsClassFactory() = default;
    virtual ~KtGsClassFactory() = default;
    KtGsClassFactory(const KtGsClassFactory &) = delete;
    KtGsClassFactory &operator=(const KtGsClassFactory &) = delete;

    /// A new model for the database handle; null when none can be made.
    virtual KtGsModel *createModel(KtGsModel::RenderType renderType, std::uint64_t databaseHandle,
                                   OpenDrawableFn open, CloseDrawableFn close) = 0;
    virtual void deleteModel(KtGsModel *model) = 0;
    virtual KtGsView *createView(const KtGsClientViewInfo *info, bool flag) = 0;
    virtual void deleteView(KtGsView *view) = 0;
    /// window is the drawing surface of a screen device. Null for a type without device.
    virtual KtGsDevice *createDevice(void *window, GS::DeviceType type) = 0;
    virtual KtGsDevice *createOffScreenDevice() = 0;
    virtual void deleteDevice(KtGsDevice *device) = 0;
    virtual void *getConfig() = 0;
    virtual void releaseConfig(void *config) = 0;
    /// The reactor is not owned.
    virtual void addReactor(KtGsReactor *reactor) = 0;
    virtual void removeReactor(KtGsReactor *reactor) = 0;
};
