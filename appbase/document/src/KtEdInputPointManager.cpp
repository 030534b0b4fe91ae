/*
 * Sets and clears a plain flag for the quiescent state, not a count, so one end cancels several
 * begins.
 */
#include "KtEdInputPointManager.h"

KtEdInputPointManager::~KtEdInputPointManager() = default;

void KtEdInputPointManager::beginQuiescentState() {}

void KtEdInputPointManager::endQuiescentState() {}

void KtEdImpInputPointManager::beginQuiescentState()
{
    m_bQuiescent = true;
}

void KtEdImpInputPointManager::endQuiescentState()
{
    m_bQuiescent = false;
}
