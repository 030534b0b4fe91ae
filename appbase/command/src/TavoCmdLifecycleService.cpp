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
