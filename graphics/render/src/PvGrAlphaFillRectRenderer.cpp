// The window-pick rectangle's data and its renderer, which draws nothing here.

#include "PvGrAlphaFillRectRenderer.h"

#include "PvGsDeviceImpl.h"

PvGrAlphaFillRectData::~PvGrAlphaFillRectData() = default;

PvGrAlphaFillRectRenderer::PvGrAlphaFillRectRenderer(PvGrAlphaFillRectData *data,
                                                     PvGsDeviceImpl *device)
    : m_pData(data), m_pDevice(device)
{}

PvGrAlphaFillRectRenderer::~PvGrAlphaFillRectRenderer() = default;

void PvGrAlphaFillRectRenderer::draw()
{
    if (!m_pData || !m_pDevice || !m_pData->m_pGsView)
        return;
    // The colour a translucent fill would blend with; no fill is drawn on this platform.
    (void)m_pDevice->getBackgroundColor();
}

void PvGrAlphaFillRectRenderer::DrawAlphaFillRect(int, unsigned int) {}
