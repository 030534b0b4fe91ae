// The device as the renderer interface holds it.
#pragma once

#include "KtDbObjectId.h"
#include "KtGsDevice.h"
#include "KtGsView.h"
#include "PvGraphicsExport.h"

class TavoSnapshot;

/// The device that owns a renderer; the graphics system's own is PvGsDeviceImpl. What the
/// application asks of its display device is here with neutral bodies (nothing done, false or
/// null answered) that the device replaces.
class PVGRAPHICS_EXPORT ITavoGsDevice : public KtGsDevice
{
public:
    ~ITavoGsDevice() override;

    /// Appends view to the views drawn; false here.
    virtual bool add(KtGsView *view)
    {
        (void)view;
        return false;
    }

    /// Takes every view off.
    virtual void eraseAll() {}

    /// The block records of model space and paper space shown.
    virtual void setModelSpaceId(KtDbObjectId id) { (void)id; }

    virtual void setPaperSpaceId(KtDbObjectId id) { (void)id; }

    virtual KtDbObjectId getPaperSpaceId() const { return KtDbObjectId(); }

    /// The surface follows the drawing view's new size in pixels.
    virtual void onSize(int width, int height)
    {
        (void)width;
        (void)height;
    }

    /// Updates the views within rect (null: all of them) and presents the surface; false here.
    virtual bool update(const KtGsDCRect *rect)
    {
        (void)rect;
        return false;
    }

    /// Paints the surface into target at width x height; false here.
    virtual bool snapshot(TavoSnapshot *target, int width, int height)
    {
        (void)target;
        (void)width;
        (void)height;
        return false;
    }
};
