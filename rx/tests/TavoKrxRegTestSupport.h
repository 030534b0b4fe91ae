// Commands and groups of the demand-load registry that report their destruction.
#pragma once

#include "TavoKrxRegCmdGroup.h"
#include "TavoKrxRegCommand.h"

#include <string>
#include <vector>

// A command that logs "global/local" when it is deleted, so a test can check both that it died and
// in what order.
class TrackedRegCommand : public TavoKrxRegCommand
{
public:
    TrackedRegCommand(const wchar_t *global, const wchar_t *local,
                      std::vector<std::wstring> *deaths)
        : TavoKrxRegCommand(global, local), m_deaths(deaths)
    {}

    ~TrackedRegCommand() override
    {
        // The names can still be read here, because the base part is destroyed after this body has
        // run.
        if (m_deaths)
            m_deaths->push_back(std::wstring(globalName() ? globalName() : L"<null>") + L"/"
                                + (localName() ? localName() : L"<null>"));
    }

private:
    // Not owned. It may be null, which turns logging off, and otherwise must outlive the command.
    std::vector<std::wstring> *m_deaths;
};

class TrackedRegGroup : public TavoKrxRegCmdGroup
{
public:
    TrackedRegGroup(const wchar_t *name, std::vector<std::wstring> *deaths)
        : TavoKrxRegCmdGroup(name), m_deaths(deaths)
    {}

    // This body runs before the base destructor deletes the commands, so the group's entry comes
    // ahead of theirs in the log.
    ~TrackedRegGroup() override
    {
        if (m_deaths)
            m_deaths->push_back(std::wstring(L"group ") + (name() ? name() : L"<null>"));
    }

private:
    std::vector<std::wstring> *m_deaths;
};

/// "global/local" of each command of the group, in collection order.
std::vector<std::wstring> regCommandsOf(const TavoKrxRegCmdGroup &group);
