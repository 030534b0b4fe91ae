// Helpers shared by the runtime-class tests.
#pragma once

#include "KtRxObject.h"

#include <string>

/// The text of the fatal error that f raises, or "<none>" when it returns.
template <class F> std::wstring fatalText(F f)
{
    try {
        f();
    } catch (const wchar_t *text) {
        return text ? text : L"<null>";
    }
    return L"<none>";
}

/// A plain runtime object that reports its destruction.
class KtRxTracked : public KtRxObject
{
public:
    explicit KtRxTracked(int *deaths = nullptr) : m_deaths(deaths) {}

    ~KtRxTracked() override
    {
        if (m_deaths)
            ++*m_deaths;
    }

private:
    int *m_deaths;
};
