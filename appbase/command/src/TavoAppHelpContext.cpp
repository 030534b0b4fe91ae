#include "TavoAppHelpContext.h"

#include <string>
#include <vector>

namespace {

struct PvHelpContextEntry
{
    std::wstring file;
    std::wstring topic;
    int number;
};

std::vector<PvHelpContextEntry> &helpContexts()
{
    static std::vector<PvHelpContextEntry> contexts;
    return contexts;
}

} // namespace

void PushHelpContext(const wchar_t *helpFile, const wchar_t *helpTopic, int helpNumber)
{
    helpContexts().push_back({helpFile ? helpFile : L"", helpTopic ? helpTopic : L"", helpNumber});
}

void PopHelpContext()
{
    if (!helpContexts().empty())
        helpContexts().pop_back();
}

int tavoHelpContextDepth()
{
    return static_cast<int>(helpContexts().size());
}

const wchar_t *tavoHelpContextTopic()
{
    return helpContexts().empty() ? nullptr : helpContexts().back().topic.c_str();
}
