// The GUI manager of the internal interface layer.
#pragma once

#include "IOrelGUIManager.h"

/// Asks the user through the I/O manager of the process-wide registry and sets variables through
/// its system-variable manager; keeps no state. The internal services manager creates and owns
/// it.
class PVAPPBASE_EXPORT COrelGUIManager : public IOrelGUIManager
{
public:
    COrelGUIManager();
    ~COrelGUIManager() override;
    COrelGUIManager(const COrelGUIManager &) = delete;
    COrelGUIManager &operator=(const COrelGUIManager &) = delete;

    int getColorFromUser(ITavoBuildInCommandContext *context, KtDbDatabase *database,
                         KtCmColor &color, OrelString *prompt) override;
    int addColorBookEntry(KtDbDatabase *database, KtCmColor &color, bool flag) override;
    int setOnOff(const OrelString &name) override;
    int setOnOff(const OrelString &name, const OrelString &displayName, int mask) override;
    int setOsmode(int modes) override;
};
