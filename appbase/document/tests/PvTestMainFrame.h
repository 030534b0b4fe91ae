// A main window for tests: it records the status-line texts the framework shows.
#pragma once

#include <string>
#include <vector>

#include "CTavoMainFrame.h"

/// Keeps every coordinate, MODEMACRO and information text in the order shown.
class PvTestMainFrame : public CTavoMainFrame
{
public:
    void setCoordText(const wchar_t *text) override { coordTexts.emplace_back(text ? text : L""); }

    void setModeMacroText(const wchar_t *text) override
    {
        modeMacroTexts.emplace_back(text ? text : L"");
    }

    void setInformText(const wchar_t *text, bool keep) override
    {
        informTexts.emplace_back(text ? text : L"");
        (void)keep;
    }

    /// Forgets what was recorded.
    void clear()
    {
        coordTexts.clear();
        modeMacroTexts.clear();
        informTexts.clear();
    }

    std::vector<std::wstring> coordTexts;
    std::vector<std::wstring> modeMacroTexts;
    std::vector<std::wstring> informTexts;
};
