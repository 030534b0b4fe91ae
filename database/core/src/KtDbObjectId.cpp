// Object ids: the questions an id answers from its stub.

#include "KtDbObjectId.h"

#include "KtDbHandle.h"
#include "KtDbHandleTable.h"
#include "KtDbStub.h"

KtDbDatabase *KtDbObjectId::database() const
{
    if (!m_id)
        return nullptr;
    // Asked for nearly every value an object files: the chain, the page and its table are
    // followed here without a call for each step.
    const KtDbHandleTable *table = m_id->resolved()->page()->table();
    return table ? table->database() : nullptr;
}

KtDbDatabase *KtDbObjectId::originalDatabase() const
{
    return m_id ? m_id->database() : nullptr;
}

KtDbObjectId &KtDbObjectId::convertToRedirectedId()
{
    if (m_id)
        m_id = m_id->resolved();
    return *this;
}

bool KtDbObjectId::isValid() const
{
    return m_id && !m_id->isFree();
}

bool KtDbObjectId::isErased() const
{
    return !m_id || m_id->isSet(KtDbStub::kErased);
}

void KtDbObjectId::erasePermanently()
{
    if (m_id)
        m_id->erasePermanently();
}

bool KtDbObjectId::objectLeftOnDisk() const
{
    return m_id && m_id->isSet(KtDbStub::kStillInFile);
}

KtDbHandle KtDbObjectId::handle() const
{
    return m_id ? m_id->handle() : KtDbHandle();
}

KtDbHandle KtDbObjectId::nonForwardedHandle() const
{
    return handle();
}
