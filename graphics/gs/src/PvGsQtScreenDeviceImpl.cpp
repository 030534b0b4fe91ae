// The device of a drawing view.
#include "PvGsQtScreenDeviceImpl.h"

#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"

PvGsQtScreenDeviceImpl::PvGsQtScreenDeviceImpl(PvGrQtDoubleBufferImage *image)
{
    if (!image)
        return;
    m_width = image->width();
    m_height = image->height();
    auto *renderer = new PvGrQtPainterBufferRenderer(image);
    m_pRenderer = renderer;
    renderer->setDevice(this);
    (void)renderer->create(m_width, m_height, image->getHPalette());
}

PvGsQtScreenDeviceImpl::~PvGsQtScreenDeviceImpl()
{
    delete m_pRenderer;
    m_pRenderer = nullptr;
}
