// The device as the renderer interface holds it.
#pragma once

#include "KtDbObjectId.h"
#include "KtGsDevice.h"
#include "KtGsView.h"
#include "PvGraphicsExport.h"

class ITavoGrRenderer;
class KtCmEntityColor;
class KtDbDwgFiler;
class KtGePoint2d;
class KtGsManager;
class PvPlotConfigData;
class TavoSnapshot;
struct _DOCINFOW;

/// The device that owns a renderer; the graphics system's own is PvGsDeviceImpl. What the
/// application asks of its display device is here with neutral bodies (nothing done, false or
/// null answered) that the device replaces.
class PVGRAPHICS_EXPORT ITavoGsDevice : public KtGsDevice
{
public:
    ~ITavoGsDevice() override = default;

    ITavoGsDevice *tavoGsDevice() override { return this; }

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

    /// Flags of getRGBColor.
    enum ColorFlags : unsigned int {
        kXorBackground = 0x2,
        kBackground = 0x4,
        kLockedFade = 0x40,
        kSecondFade = 0x80
    };

    /// The window the device draws into, or null; not owned.
    virtual void *window() const { return nullptr; }

    // What the application reads and drives of its devices besides: the views by number and
    // by point, the overall view, the spaces shown, colours, the renderer, printing and the
    // views' undo records. Neutral bodies here, as above.

    virtual int EndDoc() { return 0; }

    virtual int EndPage() { return 0; }

    virtual int StartDoc(_DOCINFOW *info) { return 0; }

    virtual int StartPage() { return 0; }

    /// Each view update would redraw for rect draws its grips.
    virtual void drawGripNodeInAllVps(const KtGsDCRect &rect) {}

    /// The same for one view.
    virtual void drawGripNodeInVp(KtGsView *view, const KtGsDCRect &rect) {}

    /// Takes the view off; one that still belongs to an application viewport is kept in the
    /// supplement list, where getGsViewByVpNumb still finds it. False for null or a view not on
    /// the device.
    virtual bool erase(KtGsView *view) { return false; }

    /// The first view, on the device and then among the supplement, with viewport number n;
    /// null for n <= 0 or when none has it.
    virtual KtGsView *getGsViewByVpNumb(int number) const { return nullptr; }

    virtual KtDbObjectId getModelSpaceId() const { return {}; }

    virtual void getModelSpaceIdAndEntNum(KtDbObjectId &id, int &count) const {}

    virtual void getPaperSpaceIdAndEntNum(KtDbObjectId &id, int &count) const {}

    /// The device colour (0x00BBGGRR) of an entity colour: true colours by their channels, index
    /// 257 and the none method the background, other indexes the palette, the foreground method
    /// palette index 7, anything else 0. Flag 4 answers the background, flag 2 XORs with it.
    /// 0x40 multiplies the channels of true, index and foreground colours by the environment's
    /// layer-lock fade (1 when it is negative), 0x80 by its second fade as well (0.5 each
    /// without an environment); the background stays unfaded.
    virtual unsigned int getRGBColor(const KtCmEntityColor &color, unsigned int flags) const
    {
        return 0;
    }

    /// Palette entry index - 1 as 0x00BBGGRR; 0 without palette or for an index outside it.
    virtual unsigned int getRGBColor(int index) const { return 0; }

    virtual ITavoGrRenderer *getRenderer() { return nullptr; }

    /// The first view other than the overall view that contains the device point, else the
    /// overall view when it does, else null.
    virtual KtGsView *getTopGsViewOnDevicePoint(const KtGePoint2d &point) const { return nullptr; }

    virtual KtGsView *overallView() const { return nullptr; }

    /// Puts back the view parameters of a record written by writeViewToUndoController, after
    /// recording the present ones so that the rollback can itself be undone.
    virtual void rollbackView(KtDbDwgFiler *filer) {}

    /// The device reads the manager's display objects, so only a PvGsManagerImpl is kept; any
    /// other manager is kept as null.
    virtual void setManager(KtGsManager *manager) {}

    /// Copies count colours of the physical palette; it is only kept. Null or count <= 0 changes
    /// nothing.
    virtual void setPhysicalPalette(const KtGsColor *palette, int count) {}

    /// The job operations of a print device. Any other device only logs the call and answers
    /// false or 0: a stray call must not end the program.
    virtual bool setPrintContex(PvPlotConfigData *config, void *dc) { return false; }

    /// Maximises the view of the floating viewport id (nothing when no view shows it) and gives
    /// the device the background of model space.
    virtual void setViewMaximize(KtDbObjectId id) {}

    /// Gives the view of id its place in the layout back and the device the background of paper
    /// space; nothing when no view shows id.
    virtual void setViewMinimize(KtDbObjectId id) {}

    /// Records the parameters of the view numbered number for undo (op code 0x8009) when the
    /// host gives an undo record; nothing otherwise.
    virtual void writeViewToUndoController(int number) {}
};
