// The snap engines of a drawing view, before they snap or track anything.

#include "TavoAutoSnapManager.h"
#include "TavoGridSnapManager.h"
#include "TavoOSnapManager.h"

// Supplies the basic snap engines of a view: they keep switches and context but find no object
// snap or track path, and grid snap returns the point it was given. Setters hand back the previous
// value, so a caller can change a setting for one operation and restore it afterwards.
ITavoOSnapManager::~ITavoOSnapManager() = default;

TavoOSnapManager::~TavoOSnapManager() = default;

bool TavoOSnapManager::setOsnapOn(bool on)
{
    const bool previous = m_osnapOn;
    m_osnapOn = on;
    return previous;
}

void TavoOSnapManager::applySysOsMode() {}

ITavoProcInterrupter *TavoOSnapManager::setInterrupter(ITavoProcInterrupter *interrupter)
{
    ITavoProcInterrupter *previous = m_interrupter;
    m_interrupter = interrupter;
    return previous;
}

// Nulls only the two ids. Points and mode keep their old values, so entityId must be tested before
// the rest of the output is used.
void TavoOSnapManager::clearLastOSnapOutput()
{
    m_context.output.entityId = KtDbObjectId::kNull;
    m_context.output.subEntityId = KtDbObjectId::kNull;
}

void TavoOSnapManager::clearOsnapContext() {}

bool TavoOSnapManager::setUseDefOsnapPoint(bool use)
{
    const bool previous = m_useDefPoint;
    m_useDefPoint = use;
    return previous;
}

bool TavoOSnapManager::setRecordDefOsnapResult(bool record)
{
    const bool previous = m_recordDefResult;
    m_recordDefResult = record;
    return previous;
}

// Reports no snap and leaves the output untouched; after a clear, entityId therefore stays null
// and the pipeline turns to tracking.
bool TavoOSnapManager::doObjectSnap(KtGsView *, const KtGePoint3d &)
{
    return false;
}

void TavoOSnapManager::snapMagnetic(KtGsView *, unsigned, int &, int &, const KtGePoint3d &,
                                    bool) const
{}

ITavoGridSnapManager::~ITavoGridSnapManager() = default;

bool TavoGridSnapManager::doGridSnap(const KtGePoint3d &point, KtGsView *, KtGePoint3d &result)
{
    result = point;
    return true;
}

ITavoAutoSnapManager::~ITavoAutoSnapManager() = default;

// False means tracked point and kind were not written, so callers must not read them.
bool TavoAutoSnapManager::doCalculateTrackPath(KtGsView *, const KtGePoint3d &, bool, int, bool,
                                               bool, KtGePoint3d &, int &)
{
    return false;
}

void TavoAutoSnapManager::resetAutoSnapContex() {}

void TavoAutoSnapManager::clearAllContexData() {}

bool TavoAutoSnapManager::isTrackResultChanged()
{
    return false;
}

bool TavoAutoSnapManager::addTemporaryTrackPoint(const KtGePoint3d &, const KtGePoint3d &)
{
    return false;
}
