// The view's part in drawing grips.
#include "ITavoGrRenderer.h"
#include "KtGeExtents3d.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvGrLineWeightConverter.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"

void PvGsViewImpl::beginCustomGripDraw(PvDoDrawInfo &drawInfo)
{
    PvGsDeviceImpl *device = getDevice();
    ITavoGrRenderer *renderer = device ? device->getRenderer() : nullptr;
    if (!renderer)
        return;
    auto *rendererDevice = dynamic_cast<PvGsDeviceImpl *>(renderer->getDevice());
    (rendererDevice ? rendererDevice : device)
            ->initLineWeight(PvGrLineWeightConverter::createLineWeightConverter(this));
    drawInfo.renderer = renderer;
    drawInfo.setGsView(this, KtGeMatrix3d::kIdentity);
    // A glyph is drawn in its own traits, whatever the layers and plot styles say, at full
    // size: it is neither a drawable of the world draw nor ever small enough to degrade.
    drawInfo.plotStylesOff = true;
    drawInfo.layersIgnored = true;
    drawInfo.worldDraw = nullptr;
    drawInfo.degradeEnabled = false;
    drawInfo.collectedDisplayObjects = nullptr;
    // Grips are not cut by the clip region the renderer kept from the last paint.
    renderer->setClipRgn(nullptr);
    renderer->beginDraw(this);
    m_customGripDrawing = true;
}

void PvGsViewImpl::drawCustomGripDO(PvDoDisplayObject *glyph, PvDoDrawInfo &drawInfo)
{
    if (glyph && m_customGripDrawing)
        glyph->draw(drawInfo, nullptr);
}

void PvGsViewImpl::endCustomGripDraw(PvDoDrawInfo &)
{
    m_customGripDrawing = false;
    PvGsDeviceImpl *device = getDevice();
    if (ITavoGrRenderer *renderer = device ? device->getRenderer() : nullptr)
        renderer->endDraw();
}
