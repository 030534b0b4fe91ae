#include "TavoCmdLifecycleService.h"

TavoCmdLifecycleService::~TavoCmdLifecycleService() = default;

bool TavoCmdLifecycleService::beginCommand()
{
    return true;
}

int TavoCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *)
{
    return -1;
}

void TavoCmdLifecycleService::endCommand() {}

const wchar_t *TavoCmdLifecycleService::commandName() const
{
    return nullptr;
}

unsigned int TavoCmdLifecycleService::commandFlags() const
{
    return 0;
}

void TavoCmdLifecycleService::processPickfirst(bool) {}

void TavoCmdLifecycleService::processRedraw(bool) {}

KtAp::DocLockMode TavoCmdLifecycleService::lockModeForFlags(unsigned int)
{
    return KtAp::kLockWrite;
}

int TavoCmdLifecycleService::undoFlagsForName(const wchar_t *)
{
    return 0x3;
}

TavoBuildInCmdLifecycleService::TavoBuildInCmdLifecycleService(ITavoCommandFactory *factory)
    : m_pFactory(factory)
{}

TavoBuildInCmdLifecycleService::~TavoBuildInCmdLifecycleService() = default;

bool TavoBuildInCmdLifecycleService::beginCommand()
{
    return false;
}

int TavoBuildInCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *)
{
    return -1;
}

void TavoBuildInCmdLifecycleService::endCommand() {}

const wchar_t *TavoBuildInCmdLifecycleService::commandName() const
{
    return nullptr;
}

unsigned int TavoBuildInCmdLifecycleService::commandFlags() const
{
    return 0;
}

TavoSysVarCmdLifecycleService::TavoSysVarCmdLifecycleService(ITavoCommandFactory *factory,
                                                             const wchar_t *varName)
    : TavoBuildInCmdLifecycleService(factory), m_pSysVarName(varName)
{}

int TavoSysVarCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *context)
{
    return TavoBuildInCmdLifecycleService::executeCommand(context);
}

const wchar_t *TavoSysVarCmdLifecycleService::commandName() const
{
    return m_pSysVarName;
}

TavoKrxCmdLifecycleService::TavoKrxCmdLifecycleService(KtEdCommand *command) : m_pCommand(command)
{}

bool TavoKrxCmdLifecycleService::beginCommand()
{
    return false;
}

int TavoKrxCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *)
{
    return 0;
}

void TavoKrxCmdLifecycleService::endCommand() {}

const wchar_t *TavoKrxCmdLifecycleService::commandName() const
{
    return nullptr;
}

unsigned int TavoKrxCmdLifecycleService::commandFlags() const
{
    return 0;
}

TavoShellCmdLifecycleService::TavoShellCmdLifecycleService(AliasData *alias) : m_pAlias(alias) {}

bool TavoShellCmdLifecycleService::beginCommand()
{
    return false;
}

int TavoShellCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *)
{
    return -5001;
}

void TavoShellCmdLifecycleService::endCommand() {}

const wchar_t *TavoShellCmdLifecycleService::commandName() const
{
    return nullptr;
}

unsigned int TavoShellCmdLifecycleService::commandFlags() const
{
    return 1;
}

TavoBuildInCmdHelpContextSwitcher::TavoBuildInCmdHelpContextSwitcher(ITavoCommandFactory *) {}

TavoBuildInCmdHelpContextSwitcher::~TavoBuildInCmdHelpContextSwitcher() = default;

void ktedSetKrxCmdHelpContext(KtEdCommand *, TavoRxCmdContext *) {}

void ktedResetKrxCmdHelpContext() {}

void krxDoCmd(void *) {}
