// The object-snap engine of a drawing view.

#include "TavoOSnapManager.h"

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

bool TavoOSnapManager::doObjectSnap(KtGsView *, const KtGePoint3d &)
{
    return false;
}

void TavoOSnapManager::snapMagnetic(KtGsView *, unsigned, int &, int &, const KtGePoint3d &,
                                    bool) const
{}
