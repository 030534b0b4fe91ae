#pragma once

// A scope for tests that read or write dates: the process runs in one time zone until the
// scope ends, then has its former zone back.

#include <cstdlib>
#include <ctime>
#include <string>

/// Runs the process in the time zone tz (a POSIX zone text such as "IST-5:30" needs no zone
/// files) until it goes, then gives the former zone back, or none where there was none.
class PvDbTimeZoneScope
{
public:
    explicit PvDbTimeZoneScope(const char *tz)
    {
        const char *former = std::getenv("TZ");
        m_had = former != nullptr;
        if (former)
            m_former = former;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

    ~PvDbTimeZoneScope()
    {
        if (m_had)
            ::setenv("TZ", m_former.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    PvDbTimeZoneScope(const PvDbTimeZoneScope &) = delete;
    PvDbTimeZoneScope &operator=(const PvDbTimeZoneScope &) = delete;

private:
    bool m_had = false;
    std::string m_former;
};
