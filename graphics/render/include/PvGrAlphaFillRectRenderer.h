// The translucent rectangle shown while a plot window is picked, and its renderer.
#pragma once

#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"
#include "PvGsEnvironment.h"

class KtGsView;
class PvGsDeviceImpl;

/// The rectangle of a window pick, kept in the screen device's property "AlphaFillData": the
/// view it belongs to (not owned; none hides it), two world corners, and whether model space
/// was current when it was set.
class PVGRAPHICS_EXPORT PvGrAlphaFillRectData : public PvGsPropertyValue
{
public:
    PvGrAlphaFillRectData() = default;
    ~PvGrAlphaFillRectData() override;

    KtGsView *m_pGsView = nullptr;
    KtGePoint3d m_ptFirst;
    KtGePoint3d m_ptSecond;
    bool m_bModelSpace = true;
};

/// Draws the rectangle of a window pick; on this platform it draws nothing. Neither the data
/// nor the device is owned.
class PVGRAPHICS_EXPORT PvGrAlphaFillRectRenderer
{
public:
    PvGrAlphaFillRectRenderer() = default;
    PvGrAlphaFillRectRenderer(PvGrAlphaFillRectData *data, PvGsDeviceImpl *device);
    virtual ~PvGrAlphaFillRectRenderer();
    PvGrAlphaFillRectRenderer(const PvGrAlphaFillRectRenderer &) = delete;
    PvGrAlphaFillRectRenderer &operator=(const PvGrAlphaFillRectRenderer &) = delete;

    /// With data, device and the data's view, reads the device's background colour; draws
    /// nothing.
    virtual void draw();
    /// Nothing.
    virtual void DrawAlphaFillRect(int mode, unsigned int color);

    PvGrAlphaFillRectData *data() const { return m_pData; }

    PvGsDeviceImpl *device() const { return m_pDevice; }

private:
    PvGrAlphaFillRectData *m_pData = nullptr;
    PvGsDeviceImpl *m_pDevice = nullptr;
};
