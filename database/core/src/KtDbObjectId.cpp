// Object ids: the questions an id answers from its stub.

#include "KtDbObjectId.h"

#include "KtDbHandle.h"
#include "KtDbStub.h"

KtDbDatabase *KtDbObjectId::database() const
{
    return m_id ? m_id->resolved()->database() : nullptr;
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
