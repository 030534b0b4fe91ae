/*
 * Checks a date value that holds a day number and a count of milliseconds past midnight, and that
 * converts to calendar parts, day fractions, filed data and other time zones. Most tests build
 * their expected values with dateOf, which goes through the calendar setters, so the first test
 * ties those setters to known day numbers. The time zone tests change TZ for the whole process
 * through a scoped object, which has to outlive the conversions it governs.
 */
#include "KtDbDate.h"

#include "PvXrecTestFiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for one test and restores the former zone afterwards.
class DateScopedTimeZone
{
public:
    explicit DateScopedTimeZone(const char *zone)
    {
        if (const char *old = std::getenv("TZ")) {
            m_hadZone = true;
            // Copied into a string before setenv, since the pointer from getenv need not stay
            // valid once the variable changes.
            m_oldZone = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; localtime_r is not required to look at the
        // variable by itself.
        tzset();
    }

    ~DateScopedTimeZone()
    {
        // An unset TZ is told apart from a set one, so that the zone goes back to the system
        // default.
        if (m_hadZone)
            setenv("TZ", m_oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_oldZone;
};

// The setters report nothing, so a bad argument shows only as a wrong date. One bad part makes
// setDate drop the whole date, while setTime drops just that part.
KtDbDate dateOf(short month, short day, short year, short hour = 0, short minute = 0,
                short second = 0, short msec = 0)
{
    KtDbDate date;
    date.setDate(month, day, year);
    date.setTime(hour, minute, second, msec);
    return date;
}

} // namespace

TEST(KtDbDateTest, CalendarDatesAndDayNumbers)
{
    struct Case
    {
        const char *name;
        int julianDay;
        short month, day, year;
    };

    // Day 2378862 is the lowest that reads as its real date. The lower ones here read as 1 January
    // 1601, except 0, which reads as 1 January 1990.
    const Case cases[] = {
            {"2000-01-01", 2451545, 1, 1, 2000},
            {"zero date", 0, 1, 1, 1990},
            {"year below 1801", 1000, 1, 1, 1601},
            {"leap day", 2451604, 2, 29, 2000},
            {"first readable year", 2378862, 1, 1, 1801},
            {"last day before it", 2378861, 1, 1, 1601},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDate date;
        date.setJulianDay(c.julianDay);
        short m = 0, d = 0, y = 0;
        date.getDate(m, d, y);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(y, c.year);
    }

    KtDbDate date;
    date.setDate(1, 1, 2000);
    EXPECT_EQ(date.julianDay(), 2451545);
    // Any day 1..31 is taken for any month and carries into the next.
    date.setDate(2, 31, 2001);
    // February 2001 has 28 days, so day 31 runs 3 days into March.
    EXPECT_EQ(date.julianDay(), dateOf(3, 3, 2001).julianDay());
    // Out-of-range parts leave the date alone.
    date.setDate(13, 1, 2001);
    date.setDate(1, 0, 2001);
    date.setDate(1, 1, 0);
    EXPECT_EQ(date.julianDay(), dateOf(3, 3, 2001).julianDay());
}

TEST(KtDbDateTest, SettingOnePartKeepsTheOthers)
{
    KtDbDate date = dateOf(5, 17, 2010);
    date.setMonth(2);
    EXPECT_EQ(date.julianDay(), dateOf(2, 17, 2010).julianDay());
    date.setDay(28);
    date.setYear(2012);
    EXPECT_EQ(date.julianDay(), dateOf(2, 28, 2012).julianDay());
    date.setMonth(0);
    date.setDay(32);
    date.setYear(0);
    EXPECT_EQ(date.julianDay(), dateOf(2, 28, 2012).julianDay());

    // The zero date reads as 1 January 1990 before a part is set.
    KtDbDate zero;
    zero.setYear(2005);
    EXPECT_EQ(zero.julianDay(), dateOf(1, 1, 2005).julianDay());
}

TEST(KtDbDateTest, TimePartsChangeOnlyWhenInRange)
{
    KtDbDate date;
    date.setTime(10, 20, 30, 400);
    // 10:20:30.400 is 37230 seconds and 400 milliseconds, that is 37230400.
    EXPECT_EQ(date.msecsPastMidnight(), ((10 * 60 + 20) * 60 + 30) * 1000 + 400);
    // Each part is judged alone: hour 25 and second -1 are dropped, 30 and 500 are taken, which
    // gives 10:30:30.500.
    date.setTime(25, 30, -1, 500);
    short h = 0, m = 0, s = 0, ms = 0;
    date.getTime(h, m, s, ms);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(ms, 500);
    date.setMillisecond(1000);
    date.setHour(-1);
    EXPECT_EQ(date.millisecond(), 500);
    EXPECT_EQ(date.hour(), 10);
}

TEST(KtDbDateTest, JulianFraction)
{
    KtDbDate date;
    date.setJulianDate(2451545, 43200000);
    // The fraction counts from midnight, not from noon as in astronomy: 43200000 of 86400000
    // milliseconds is .5, and .75 below is 18:00.
    EXPECT_DOUBLE_EQ(date.julianFraction(), 2451545.5);
    date.setJulianFraction(2451545.75);
    EXPECT_EQ(date.julianDay(), 2451545);
    EXPECT_EQ(date.hour(), 18);
    date.setJulianFraction(-1.0);
    EXPECT_EQ(date.julianDay(), 2451545);
}

TEST(KtDbDateTest, ArithmeticSplitsIntoDaysAndMilliseconds)
{
    KtDbDate a;
    a.setJulianDate(2451545, 86399000);
    KtDbDate b;
    b.setJulianDate(0, 2000);
    // 86399000 + 2000 is 86401000, one full day and 1000 milliseconds, so the day goes up by one.
    // The subtraction borrows that day back.
    a += b;
    EXPECT_EQ(a.julianDay(), 2451546);
    EXPECT_EQ(a.msecsPastMidnight(), 1000);
    a -= b;
    EXPECT_EQ(a.julianDay(), 2451545);
    EXPECT_EQ(a.msecsPastMidnight(), 86399000);

    // An earlier moment minus a later one is negative in both parts.
    KtDbDate early = dateOf(1, 1, 2000, 1);
    // 1:00 minus 2:00 on the next day is -25 hours, kept as -1 day and -1 hour rather than as -2
    // days and +23 hours.
    early -= dateOf(1, 2, 2000, 2);
    EXPECT_EQ(early.julianDay(), -1);
    EXPECT_EQ(early.msecsPastMidnight(), -3600000);
}

TEST(KtDbDateTest, ComparesDayThenMillisecondsUnsigned)
{
    const KtDbDate earlier = dateOf(1, 1, 2000, 23);
    const KtDbDate later = dateOf(1, 2, 2000, 1);
    // The later date has the smaller time of day, so the day must decide first.
    EXPECT_TRUE(later > earlier);
    EXPECT_FALSE(earlier > later);
    EXPECT_TRUE(later >= later);
    EXPECT_FALSE(later > later);
    KtDbDate negative;
    negative.setJulianDate(-1, 0);
    EXPECT_TRUE(negative > later); // -1 compares as the largest unsigned day
}

TEST(KtDbDateTest, DwgFilingClampsMilliseconds)
{
    struct Case
    {
        const char *name;
        int stored;
        int readBack;
    };

    // A negative count ends up at the last millisecond of the day, like one that is too large, and
    // not at 0.
    const Case cases[] = {
            {"in range", 86399999, 86399999},
            {"one past the day", 86400000, 86399999},
            {"negative", -5, 86399999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvXrecTestFiler filer;
        KtDbDate out;
        out.setJulianDate(2451545, c.stored);
        ASSERT_EQ(out.dwgOut(&filer), Tavo::eOk);
        (void)filer.seek(0, 0);
        KtDbDate in;
        EXPECT_EQ(in.dwgIn(&filer), Tavo::eOk);
        EXPECT_EQ(in.julianDay(), 2451545);
        EXPECT_EQ(in.msecsPastMidnight(), c.readBack);
    }
}

TEST(KtDbDateTest, LocalAndUniversalFollowTheTimeZone)
{
    {
        // The inner block ends this zone before the next one is set, so the two never nest.
        DateScopedTimeZone zone("UTC0");
        KtDbDate date = dateOf(7, 1, 2020, 12, 0, 0, 250);
        date.localToUniversal();
        EXPECT_EQ(date, dateOf(7, 1, 2020, 12, 0, 0, 250));
    }
    DateScopedTimeZone zone("EST5EDT");

    struct Case
    {
        const char *name;
        KtDbDate local;
        KtDbDate universal;
    };

    // EST5EDT is 5 hours behind universal time in winter and 4 in summer: 22:30 becomes 3:30 on
    // the next day, 12:00:05 becomes 16:00:05. The odd milliseconds must survive both ways.
    const Case cases[] = {
            {"winter", dateOf(1, 15, 2021, 22, 30, 0, 123), dateOf(1, 16, 2021, 3, 30, 0, 123)},
            {"summer", dateOf(7, 1, 2021, 12, 0, 5, 7), dateOf(7, 1, 2021, 16, 0, 5, 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDate date = c.local;
        date.localToUniversal();
        EXPECT_EQ(date, c.universal);
        date.universalToLocal();
        EXPECT_EQ(date, c.local);
    }
}

TEST(KtDbDateTest, ClockGivesTheCurrentMonth)
{
    DateScopedTimeZone zone("EST5EDT");
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    KtDbDate date(KtDbDate::kInitLocalTime);
    // The two clock reads may straddle midnight at most once.
    const int expected =
            dateOf(short(local.tm_mon + 1), short(local.tm_mday), short(local.tm_year + 1900))
                    .julianDay();
    EXPECT_LE(std::abs(date.julianDay() - expected), 1);

    KtDbDate universal(KtDbDate::kInitUniversalTime);
    KtDbDate converted(date);
    converted.localToUniversal();
    KtDbDate gap(universal);
    gap -= converted;
    // Both objects read the clock separately, so the gap may be some milliseconds; a wrong zone
    // offset would be far above the 5 seconds allowed.
    EXPECT_EQ(gap.julianDay(), 0);
    EXPECT_LT(std::abs(gap.msecsPastMidnight()), 5000);
}
