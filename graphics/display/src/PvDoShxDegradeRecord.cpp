// The degrade records of shape-font text in their three coordinate forms.

#include "PvDoShxDegradeRecord.h"

#include "PvDoPointRecordOps.h"
#include "PvDoTextDegrade.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The renderer to draw a degraded form with, or null when the text must be drawn stroke by
// stroke: a gated record, no renderer, or an environment whose text-degrade switch is off.
ITavoGrRenderer *shxDegradeRenderer(const PvDoDrawInfo &drawInfo, bool gated)
{
    if (gated)
        return nullptr;
    const PvGsEnvironment *env = drawInfo.environment;
    if (env && !env->textDegrade)
        return nullptr;
    return drawInfo.renderer;
}

// The test of the drawing-space forms, with pixel the drawing-space length of one device
// pixel: a box at most one pixel high along an axis (a collapsed box among them) shows as the
// box, one under 5 pixels as the box or its outline. False once a degraded form is drawn.
template <class Point>
bool shxDegradeDraw2d(ITavoGrRenderer &renderer, const Point *corners, double pixel)
{
    // In doubles: the difference of two integer corners can leave the int range.
    const double dx = double(corners[0].x) - double(corners[3].x);
    const double dy = double(corners[0].y) - double(corners[3].y);
    if ((dx == 0.0 && std::fabs(dy) <= pixel) || (dy == 0.0 && std::fabs(dx) <= pixel)) {
        pvDoFillTextBox(renderer, corners);
        return false;
    }
    if (dx * dx + dy * dy < 25.0 * pixel * pixel) {
        pvDoDrawSmallTextBox(renderer, corners);
        return false;
    }
    return true;
}

} // namespace

PvDoShxDegrade2dLongRecord::~PvDoShxDegrade2dLongRecord() = default;

bool PvDoShxDegrade2dLongRecord::draw(PvDoDrawInfo &drawInfo)
{
    ITavoGrRenderer *renderer = shxDegradeRenderer(drawInfo, gatedOut(drawInfo));
    if (!renderer)
        return true;
    return shxDegradeDraw2d(*renderer, m_corners, drawInfo.smallSizeInDrawing / 1.5);
}

PvDoDisplayRecord *PvDoShxDegrade2dLongRecord::copy()
{
    auto *other = new PvDoShxDegrade2dLongRecord;
    other->m_flag = m_flag;
    other->m_skip = m_skip;
    std::copy(std::begin(m_corners), std::end(m_corners), other->m_corners);
    return other;
}

void PvDoShxDegrade2dLongRecord::transform(const PvGrMatrix3d &matrix)
{
    PvDoPointRecordOps::transform<PvDoLongForm>(m_corners, 4, matrix);
}

bool PvDoShxDegrade2dLongRecord::calExtents(KtGeExtents3d &, const PvGrMatrix3d &)
{
    return false;
}

bool PvDoShxDegrade2dLongRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &,
                                            long long &marker)
{
    marker = 0;
    return false;
}

PvDoDisplayRecord *PvDoShxDegrade2dLongRecord::getSkipRecord()
{
    return m_skip.get(this);
}

void PvDoShxDegrade2dLongRecord::setSkipRecord(PvDoDisplayRecord *record)
{
    m_skip.set(this, record);
}

void PvDoShxDegrade2dLongRecord::setDegradeExtents(const KtGePoint3d *corners)
{
    if (!corners)
        return;
    for (int i = 0; i < 4; ++i)
        m_corners[i] = PvDoLongForm::store(corners[i]);
}

PvDoShxDegrade2dDoubleRecord::~PvDoShxDegrade2dDoubleRecord() = default;

bool PvDoShxDegrade2dDoubleRecord::draw(PvDoDrawInfo &drawInfo)
{
    ITavoGrRenderer *renderer = shxDegradeRenderer(drawInfo, gatedOut(drawInfo));
    if (!renderer)
        return true;
    return shxDegradeDraw2d(*renderer, m_corners, std::trunc(drawInfo.smallSizeInDrawing / 1.5));
}

PvDoDisplayRecord *PvDoShxDegrade2dDoubleRecord::copy()
{
    auto *other = new PvDoShxDegrade2dDoubleRecord;
    other->m_flag = m_flag;
    other->m_skip = m_skip;
    std::copy(std::begin(m_corners), std::end(m_corners), other->m_corners);
    return other;
}

void PvDoShxDegrade2dDoubleRecord::transform(const PvGrMatrix3d &matrix)
{
    PvDoPointRecordOps::transform<PvDoDoubleForm>(m_corners, 4, matrix);
}

bool PvDoShxDegrade2dDoubleRecord::calExtents(KtGeExtents3d &, const PvGrMatrix3d &)
{
    return false;
}

bool PvDoShxDegrade2dDoubleRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &,
                                              long long &marker)
{
    marker = 0;
    return false;
}

PvDoDisplayRecord *PvDoShxDegrade2dDoubleRecord::getSkipRecord()
{
    return m_skip.get(this);
}

void PvDoShxDegrade2dDoubleRecord::setSkipRecord(PvDoDisplayRecord *record)
{
    m_skip.set(this, record);
}

void PvDoShxDegrade2dDoubleRecord::setExtents(const KtGePoint3d *corners)
{
    if (!corners)
        return;
    for (int i = 0; i < 4; ++i)
        m_corners[i] = PvDoDoubleForm::store(corners[i]);
}

PvDoShxDegrade3dRecord::~PvDoShxDegrade3dRecord() = default;

bool PvDoShxDegrade3dRecord::draw(PvDoDrawInfo &drawInfo)
{
    ITavoGrRenderer *renderer = shxDegradeRenderer(drawInfo, gatedOut(drawInfo));
    if (!renderer)
        return true;
    switch (pvDoTextDegradeForm(drawInfo.worldToDevice, m_corners)) {
    case PvDoTextDegradeForm::kFull:
        return true;
    case PvDoTextDegradeForm::kBox:
        pvDoFillTextBox(*renderer, m_corners);
        return false;
    case PvDoTextDegradeForm::kBaseline:
        renderer->polylineOut(m_corners, 2, false);
        return false;
    case PvDoTextDegradeForm::kPoint:
        return false; // too small to show at all, and its strokes are skipped
    case PvDoTextDegradeForm::kSmall:
        pvDoDrawSmallTextBox(*renderer, m_corners);
        return false;
    }
    return true;
}

PvDoDisplayRecord *PvDoShxDegrade3dRecord::copy()
{
    auto *other = new PvDoShxDegrade3dRecord;
    other->m_flag = m_flag;
    other->m_skip = m_skip;
    std::copy(std::begin(m_corners), std::end(m_corners), other->m_corners);
    return other;
}

void PvDoShxDegrade3dRecord::transform(const PvGrMatrix3d &matrix)
{
    PvDoPointRecordOps::transform<PvDo3dForm>(m_corners, 4, matrix);
}

bool PvDoShxDegrade3dRecord::calExtents(KtGeExtents3d &, const PvGrMatrix3d &)
{
    return false;
}

bool PvDoShxDegrade3dRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &,
                                        long long &marker)
{
    marker = 0;
    return false;
}

PvDoDisplayRecord *PvDoShxDegrade3dRecord::getSkipRecord()
{
    return m_skip.get(this);
}

void PvDoShxDegrade3dRecord::setSkipRecord(PvDoDisplayRecord *record)
{
    m_skip.set(this, record);
}

void PvDoShxDegrade3dRecord::setExtents(const KtGePoint3d *corners)
{
    if (corners)
        std::copy(corners, corners + 4, m_corners);
}
