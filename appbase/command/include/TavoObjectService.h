// The object service that built-in commands reach entities through.
#pragma once

#include "PvAppBaseExport.h"

class ITavoBuildInCommandContext;

/// Follows the current built-in command context. Only binding and closing are here so far.
class PVAPPBASE_EXPORT TavoObjectService
{
public:
    TavoObjectService() = default;
    virtual ~TavoObjectService();
    TavoObjectService(const TavoObjectService &) = delete;
    TavoObjectService &operator=(const TavoObjectService &) = delete;

    /// Binds the service to context (null unbinds).
    virtual void setContext(ITavoBuildInCommandContext *context) { m_pContext = context; }

    ITavoBuildInCommandContext *context() const { return m_pContext; }

    /// Closes what the last command left open; nothing here.
    virtual void close() {}

private:
    ITavoBuildInCommandContext *m_pContext = nullptr;
};
