// Counting the base layer's failed assertions in a test.
#pragma once

#include "PvAssert.h"

/// While it lives, failed assertions are counted instead of printed; the previous handler comes
/// back when it goes. Counters do not nest.
class PvAssertCounter
{
public:
    PvAssertCounter() : m_saved(PvAsserter::sm_pfnAssert)
    {
        counter() = 0;
        PvAsserter::sm_pfnAssert = &record;
    }

    ~PvAssertCounter() { PvAsserter::sm_pfnAssert = m_saved; }

    PvAssertCounter(const PvAssertCounter &) = delete;
    PvAssertCounter &operator=(const PvAssertCounter &) = delete;

    /// Failed assertions since this counter was made.
    int count() const { return counter(); }

private:
    static int &counter()
    {
        static int failed = 0;
        return failed;
    }

    static void record(const wchar_t *, const wchar_t *, int) { ++counter(); }

    PvAsserter::AssertFunc m_saved;
};
