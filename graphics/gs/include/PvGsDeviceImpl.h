// The graphics system's device: colours, lineweights, size, renderer and properties.
#pragma once

#include "ITavoGsDevice.h"
#include "KtCmEntityColor.h"
#include "PvGraphicsExport.h"
#include "PvGsEnvironment.h"
#include "PvGsManagerImpl.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvWin32Types.h"
#include "TavoSpaceIndexTree.h"

#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

class CGrPolygonRegion;
class ITavoGrRenderer;
class PvGrLineWeightConverter;

/// One output device (screen window or plot). It owns its line-weight converter and its
/// properties; the renderer and the manager are not owned here.
class PVGRAPHICS_EXPORT PvGsDeviceImpl : public ITavoGsDevice
{
public:
    /// Flags of getRGBColor.
    enum ColorFlags : unsigned int {
        kXorBackground = 0x2,
        kBackground = 0x4,
        kLockedFade = 0x40,
        kSecondFade = 0x80
    };

    PvGsDeviceImpl();
    ~PvGsDeviceImpl() override;
    PvGsDeviceImpl(const PvGsDeviceImpl &) = delete;
    PvGsDeviceImpl &operator=(const PvGsDeviceImpl &) = delete;

    PvGsProperties &properties() { return m_properties; }

    const PvGsProperties &properties() const { return m_properties; }

    /// The "Environment" entry of the properties, or null.
    PvGsEnvironment *environment() const;

    /// The device colour (0x00BBGGRR) of an entity colour: true colours by their channels, index
    /// 257 and the none method the background, other indexes the palette, the foreground method
    /// palette index 7, anything else 0. Flag 4 answers the background, flag 2 XORs with it;
    /// 0x40 and 0x80 fade the colour by the environment's fade factors (0.5 without one).
    virtual unsigned int getRGBColor(const KtCmEntityColor &color, unsigned int flags) const;
    /// Palette entry index - 1 as 0x00BBGGRR; 0 without palette or for an index outside it.
    virtual unsigned int getRGBColor(int index) const;
    KtGsColor getBackgroundColor() const override;
    void setBackgroundColor(KtGsColor color) override;
    /// Entries of four bytes (red, green, blue, unused); the palette is copied. Null removes it.
    void setLogicalPalette(const unsigned char *entries, int count);
    /// The same from colours; null or count <= 0 changes nothing.
    void setLogicalPalette(const KtGsColor *palette, int count) override;

    /// Installs the converter (null is ignored) and deletes the previous one.
    virtual void initLineWeight(PvGrLineWeightConverter *converter);
    /// The pen width of a lineweight through the converter; 1 without one.
    virtual int getLineWeight(int lineweight) const;

    PvGrLineWeightConverter *lineWeightConverter() const { return m_pLineWeight; }

    void getSize(int &width, int &height) const override;
    virtual ITavoGrRenderer *getRenderer();
    virtual PvGsManagerImpl *getManager() const;
    /// The device reads the manager's display objects, so only a PvGsManagerImpl is kept; any
    /// other manager is kept as null.
    virtual void setManager(KtGsManager *manager);

    /// Fills the region with polygons one after another in points, counts[i] points each;
    /// returns the region (null when it is null).
    virtual CGrPolygonRegion *createRegion(CGrPolygonRegion *region, tagPOINT *points,
                                           unsigned int *counts, unsigned int polygonCount,
                                           int fillMode);
    virtual CGrPolygonRegion *createRegionFromRect(CGrPolygonRegion *region, int left, int top,
                                                   int right, int bottom, int fillMode);

    /// The changes the GS model queued for the views; the device empties it after each update.
    PvGsModifiedDrawableQueue &queue() { return m_queue; }

    const PvGsModifiedDrawableQueue &queue() const { return m_queue; }

    /// The spatial indexes of model space and paper space, or null; owned by the device.
    TavoModelSpaceIndexTree *modelSpaceIndex() const { return m_pModelSpaceIndex; }

    TavoPaperSpaceIndexTree *paperSpaceIndex() const { return m_pPaperSpaceIndex; }

protected:
    PvGsProperties m_properties;
    PvGrLineWeightConverter *m_pLineWeight = nullptr;
    unsigned char *m_pPalette = nullptr; ///< four bytes an entry
    int m_paletteSize = 0;
    unsigned int m_background = 0;
    int m_width = 0;
    int m_height = 0;
    ITavoGrRenderer *m_pRenderer = nullptr;
    PvGsManagerImpl *m_pManager = nullptr;
    TavoModelSpaceIndexTree *m_pModelSpaceIndex = nullptr;
    TavoPaperSpaceIndexTree *m_pPaperSpaceIndex = nullptr;
    PvGsModifiedDrawableQueue m_queue;
};
