// The degraded forms of wide polylines: the centre line alone while the polyline is thin on
// the screen.

#include "PvDoPlineDegradeRecord.h"

#include "ITavoGrRenderer.h"
#include "PvDoDrawInfo.h"

namespace {

// Draws the centre line with a one-pixel pen when the polyline is narrower than the world
// size of 1.5 pixels; answers false then, so that the replay skips the wide geometry.
template <typename Point>
bool degradeDraw(PvDoDrawInfo &drawInfo, bool gated, const Point *points, unsigned int count,
                 double maxWidth)
{
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (gated || count == 0 || !points || !renderer || !(drawInfo.worldPixelSize > maxWidth))
        return true;
    const int width = renderer->setPenWidth(1);
    renderer->polylineOut(points, static_cast<int>(count), false);
    renderer->setPenWidth(width);
    return false;
}

} // namespace

bool PvDoPlineDegrade2dLongRecord::draw(PvDoDrawInfo &drawInfo)
{
    return degradeDraw(drawInfo, gatedOut(drawInfo), m_points, m_count, m_maxWidth);
}

PvDoDisplayRecord *PvDoPlineDegrade2dLongRecord::copy()
{
    auto *other = new PvDoPlineDegrade2dLongRecord;
    copyContentsTo(*other);
    other->m_skip = m_skip;
    other->m_maxWidth = m_maxWidth;
    return other;
}

PvDoDisplayRecord *PvDoPlineDegrade2dLongRecord::getSkipRecord()
{
    return m_skip.get(this);
}

void PvDoPlineDegrade2dLongRecord::setSkipRecord(PvDoDisplayRecord *record)
{
    m_skip.set(this, record);
}

void PvDoPlineDegrade2dLongRecord::setMaxWidth(double width)
{
    m_maxWidth = width;
}

bool PvDoPlineDegrade2dDoubleRecord::draw(PvDoDrawInfo &drawInfo)
{
    return degradeDraw(drawInfo, gatedOut(drawInfo), m_points, m_count, m_maxWidth);
}

PvDoDisplayRecord *PvDoPlineDegrade2dDoubleRecord::copy()
{
    auto *other = new PvDoPlineDegrade2dDoubleRecord;
    copyContentsTo(*other);
    other->m_skip = m_skip;
    other->m_maxWidth = m_maxWidth;
    return other;
}

PvDoDisplayRecord *PvDoPlineDegrade2dDoubleRecord::getSkipRecord()
{
    return m_skip.get(this);
}

void PvDoPlineDegrade2dDoubleRecord::setSkipRecord(PvDoDisplayRecord *record)
{
    m_skip.set(this, record);
}

void PvDoPlineDegrade2dDoubleRecord::setMaxWidth(double width)
{
    m_maxWidth = width;
}

bool PvDoPlineDegrade3dRecord::draw(PvDoDrawInfo &drawInfo)
{
    return degradeDraw(drawInfo, gatedOut(drawInfo), m_points, m_count, m_maxWidth);
}

PvDoDisplayRecord *PvDoPlineDegrade3dRecord::copy()
{
    auto *other = new PvDoPlineDegrade3dRecord;
    copyContentsTo(*other);
    other->m_skip = m_skip;
    other->m_maxWidth = m_maxWidth;
    return other;
}

PvDoDisplayRecord *PvDoPlineDegrade3dRecord::getSkipRecord()
{
    return m_skip.get(this);
}

void PvDoPlineDegrade3dRecord::setSkipRecord(PvDoDisplayRecord *record)
{
    m_skip.set(this, record);
}

void PvDoPlineDegrade3dRecord::setMaxWidth(double width)
{
    m_maxWidth = width;
}
