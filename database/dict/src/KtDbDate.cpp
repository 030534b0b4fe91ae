// Dates as a Julian day and milliseconds: construction, arithmetic and the platform clock.
#include "KtDbDate.h"

#include "KtDbDwgFiler.h"

#include <cstdint>
#include <ctime>

namespace {

constexpr std::int64_t kMsecsPerDay = 86400000;
// The Julian day number of 1 January 1970, where the platform clock counts from.
constexpr std::int64_t kUnixEpochJulianDay = 2440588;
constexpr int kDateMsecsPerHour = 3600000;
constexpr int kDateMsecsPerMinute = 60000;

struct KtDbDateParts
{
    int month;
    int day;
    int year;
};

// The integer Julian-day algorithm; every division truncates toward zero.
int dateJulianDay(int month, int day, int year)
{
    const int a = (month - 14) / 12;
    return day - 32075 + 1461 * (year + 4800 + a) / 4 + 367 * (month - 2 - 12 * a) / 12
           - 3 * ((year + 4900 + a) / 100) / 4;
}

// Day 0 and days of years the calendar does not keep read as fixed dates; the arithmetic runs
// in 64 bits so that any stored day number converts without overflow.
KtDbDateParts dateOfJulianDay(int julianDay)
{
    if (julianDay == 0)
        return {1, 1, 1990};
    std::int64_t l = std::int64_t(julianDay) + 68569;
    const std::int64_t n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const std::int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::int64_t j = 80 * l / 2447;
    const std::int64_t d = l - 2447 * j / 80;
    l = j / 11;
    const std::int64_t m = j + 2 - 12 * l;
    const std::int64_t y = 100 * (n - 49) + i + l;
    if (y < 1801 || y > 32767)
        return {1, 1, 1601};
    return {int(m), int(d), int(y)};
}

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

    KtDbDateParts date() const { return dateOfJulianDay(day); }

    void setDate(int month, int dayOfMonth, int year)
    {
        day = dateJulianDay(month, dayOfMonth, year);
    }

    // The calendar fields of a broken-down time; the milliseconds below a second stay.
    void setFromTm(const tm &t)
    {
        setDate(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
        msecs = t.tm_hour * kDateMsecsPerHour + t.tm_min * kDateMsecsPerMinute + t.tm_sec * 1000
                + msecs % 1000;
    }

    tm toTm() const
    {
        const KtDbDateParts parts = date();
        tm t{};
        t.tm_year = parts.year - 1900;
        t.tm_mon = parts.month - 1;
        t.tm_mday = parts.day;
        t.tm_hour = msecs / kDateMsecsPerHour;
        t.tm_min = msecs / kDateMsecsPerMinute % 60;
        t.tm_sec = msecs / 1000 % 60;
        t.tm_isdst = -1;
        return t;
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

void KtDbDate::getDate(short &month, short &day, short &year) const
{
    const KtDbDateParts parts = m_pImpl->date();
    month = short(parts.month);
    day = short(parts.day);
    year = short(parts.year);
}

void KtDbDate::setDate(short month, short day, short year)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1)
        return;
    m_pImpl->setDate(month, day, year);
}

short KtDbDate::month() const
{
    return short(m_pImpl->date().month);
}

short KtDbDate::day() const
{
    return short(m_pImpl->date().day);
}

short KtDbDate::year() const
{
    return short(m_pImpl->date().year);
}

void KtDbDate::setMonth(short month)
{
    if (month < 1 || month > 12)
        return;
    const KtDbDateParts parts = m_pImpl->date();
    m_pImpl->setDate(month, parts.day, parts.year);
}

void KtDbDate::setDay(short day)
{
    if (day < 1 || day > 31)
        return;
    const KtDbDateParts parts = m_pImpl->date();
    m_pImpl->setDate(parts.month, day, parts.year);
}

void KtDbDate::setYear(short year)
{
    if (year < 1)
        return;
    const KtDbDateParts parts = m_pImpl->date();
    m_pImpl->setDate(parts.month, parts.day, year);
}

void KtDbDate::getTime(short &hour, short &minute, short &second, short &millisecond) const
{
    hour = this->hour();
    minute = this->minute();
    second = this->second();
    millisecond = this->millisecond();
}

void KtDbDate::setTime(short hour, short minute, short second, short millisecond)
{
    setHour(hour);
    setMinute(minute);
    setSecond(second);
    setMillisecond(millisecond);
}

short KtDbDate::hour() const
{
    return short(m_pImpl->msecs / kDateMsecsPerHour);
}

short KtDbDate::minute() const
{
    return short(m_pImpl->msecs / kDateMsecsPerMinute % 60);
}

short KtDbDate::second() const
{
    return short(m_pImpl->msecs / 1000 % 60);
}

short KtDbDate::millisecond() const
{
    return short(m_pImpl->msecs % 1000);
}

void KtDbDate::setHour(short hour)
{
    if (hour < 0 || hour > 23)
        return;
    m_pImpl->msecs = m_pImpl->msecs % kDateMsecsPerHour + hour * kDateMsecsPerHour;
}

void KtDbDate::setMinute(short minute)
{
    if (minute < 0 || minute > 59)
        return;
    m_pImpl->msecs += (minute - this->minute()) * kDateMsecsPerMinute;
}

void KtDbDate::setSecond(short second)
{
    if (second < 0 || second > 59)
        return;
    m_pImpl->msecs += (second - this->second()) * 1000;
}

void KtDbDate::setMillisecond(short millisecond)
{
    if (millisecond < 0 || millisecond > 999)
        return;
    m_pImpl->msecs = m_pImpl->msecs - m_pImpl->msecs % 1000 + millisecond;
}

double KtDbDate::julianFraction() const
{
    return m_pImpl->day + double(m_pImpl->msecs) / double(kMsecsPerDay);
}

void KtDbDate::setJulianFraction(double fraction)
{
    // Also refuses NaN and values no day number can hold.
    if (!(fraction >= 0.0) || fraction >= 2147483648.0)
        return;
    const double whole = double(std::int64_t(fraction));
    m_pImpl->day = int(whole);
    m_pImpl->msecs = int((fraction - whole) * double(kMsecsPerDay));
}

void KtDbDate::localToUniversal()
{
    tm local = m_pImpl->toTm();
    const time_t moment = mktime(&local);
    tm universal{};
    if (moment == time_t(-1) || !gmtime_r(&moment, &universal))
        return;
    m_pImpl->setFromTm(universal);
}

void KtDbDate::universalToLocal()
{
    tm universal = m_pImpl->toTm();
    universal.tm_isdst = 0;
    const time_t moment = timegm(&universal);
    tm local{};
    if (moment == time_t(-1) || !localtime_r(&moment, &local))
        return;
    m_pImpl->setFromTm(local);
}

bool KtDbDate::operator>(const KtDbDate &other) const
{
    const auto day = unsigned(m_pImpl->day), otherDay = unsigned(other.m_pImpl->day);
    if (day != otherDay)
        return day > otherDay;
    return unsigned(m_pImpl->msecs) > unsigned(other.m_pImpl->msecs);
}

bool KtDbDate::operator>=(const KtDbDate &other) const
{
    return *this == other || *this > other;
}

Tavo::ErrorStatus KtDbDate::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt32(m_pImpl->day);
    (void)filer->writeInt32(m_pImpl->msecs);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDate::dwgIn(KtDbDwgFiler *filer)
{
    int day = 0;
    int msecs = 0;
    (void)filer->readInt32(&day);
    (void)filer->readInt32(&msecs);
    if (unsigned(msecs) > unsigned(kMsecsPerDay - 1))
        msecs = int(kMsecsPerDay - 1);
    m_pImpl->day = day;
    m_pImpl->msecs = msecs;
    return Tavo::eOk;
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
