// Dates as a Julian day and milliseconds: construction, arithmetic and the platform clock.
#include "KtDbDate.h"

#include <cstdint>
#include <ctime>

namespace {

constexpr std::int64_t kMsecsPerDay = 86400000;
// The Julian day number of 1 January 1970, where the platform clock counts from.
constexpr std::int64_t kUnixEpochJulianDay = 2440588;

} // namespace

class KtDbImpDate
{
public:
    virtual ~KtDbImpDate() = default;

    // Sums and differences are taken in 64 bits and split with truncating division, so a negative
    // total gives a negative day and negative milliseconds.
    void setFromTotal(std::int64_t total)
    {
        day = static_cast<int>(total / kMsecsPerDay);
        msecs = static_cast<int>(total % kMsecsPerDay);
    }

    // seconds counts from 1 January 1970 in the time zone wanted; the clock runs after that day.
    void setFromClock(std::int64_t seconds, long nanoseconds)
    {
        day = static_cast<int>(kUnixEpochJulianDay + seconds / 86400);
        msecs = static_cast<int>((seconds % 86400) * 1000 + nanoseconds / 1000000);
    }

    int day = 0;
    int msecs = 0;
};

KtDbDate::KtDbDate() : m_pImpl(new KtDbImpDate) {}

KtDbDate::KtDbDate(InitialValue init) : m_pImpl(new KtDbImpDate)
{
    if (init == kInitUniversalTime)
        getUniversalTime();
    else if (init == kInitLocalTime)
        getLocalTime();
}

KtDbDate::KtDbDate(const KtDbDate &other) : m_pImpl(new KtDbImpDate(*other.m_pImpl)) {}

KtDbDate &KtDbDate::operator=(const KtDbDate &other)
{
    m_pImpl->day = other.m_pImpl->day;
    m_pImpl->msecs = other.m_pImpl->msecs;
    return *this;
}

KtDbDate::~KtDbDate()
{
    delete m_pImpl;
}

int KtDbDate::julianDay() const
{
    return m_pImpl->day;
}

int KtDbDate::msecsPastMidnight() const
{
    return m_pImpl->msecs;
}

void KtDbDate::setJulianDay(int day)
{
    m_pImpl->day = day;
}

void KtDbDate::setMsecsPastMidnight(int msecs)
{
    m_pImpl->msecs = msecs;
}

void KtDbDate::setJulianDate(int day, int msecs)
{
    m_pImpl->day = day;
    m_pImpl->msecs = msecs;
}

void KtDbDate::setToZero()
{
    setJulianDate(0, 0);
}

void KtDbDate::getUniversalTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    m_pImpl->setFromClock(now.tv_sec, now.tv_nsec);
}

void KtDbDate::getLocalTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    const time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    m_pImpl->setFromClock(std::int64_t(now.tv_sec) + local.tm_gmtoff, now.tv_nsec);
}

bool KtDbDate::operator==(const KtDbDate &other) const
{
    return m_pImpl->day == other.m_pImpl->day && m_pImpl->msecs == other.m_pImpl->msecs;
}

KtDbDate &KtDbDate::operator+=(const KtDbDate &other)
{
    const std::int64_t days = std::int64_t(m_pImpl->day) + other.m_pImpl->day;
    m_pImpl->setFromTotal(days * kMsecsPerDay + m_pImpl->msecs + other.m_pImpl->msecs);
    return *this;
}

KtDbDate &KtDbDate::operator-=(const KtDbDate &other)
{
    const std::int64_t days = std::int64_t(m_pImpl->day) - other.m_pImpl->day;
    m_pImpl->setFromTotal(days * kMsecsPerDay + m_pImpl->msecs - other.m_pImpl->msecs);
    return *this;
}
