// The internal interface layer's document manager.

#include "COrelDocManager.h"

#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoScriptInput.h"

// Answers questions about the active document by looking up its context or data afresh in each
// call, so a switch of documents needs no notice here. Without an active document those lookups
// give false or null. The setters and the initialize pair have empty bodies.
OrelDocManager::~OrelDocManager() = default;

COrelDocManager::COrelDocManager() = default;
COrelDocManager::~COrelDocManager() = default;

bool COrelDocManager::getLispActivity() const
{
    return false;
}

void COrelDocManager::setLispActivity(bool) {}

bool COrelDocManager::getScriptActivity() const
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoScriptInput *script = context ? context->scriptInput() : nullptr;
    return script && script->scriptWorking();
}

void COrelDocManager::setScriptActivity(bool) {}

bool COrelDocManager::vorUvoRozurivu() const
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return data && data->_pluginCommand != 0;
}

void COrelDocManager::setZavActivity(const void *) {}

KtApDocument *COrelDocManager::getCurrentDocument() const
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->document() : nullptr;
}

void COrelDocManager::initialize() {}

void COrelDocManager::uninitialize() {}

OrelDocManager *orelDocManager()
{
    // The one instance is built on the first call and lives until the process ends; callers borrow
    // the pointer and must not delete it.
    static COrelDocManager manager;
    return &manager;
}
