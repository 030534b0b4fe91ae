#pragma once

// A moment or a duration as a Julian day number and milliseconds past midnight.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;
class KtDbImpDate;

/// Drawing dates (creation, update) and the editing-time durations of the header use it; a
/// duration is a date whose day number counts days.
class PVDATABASE_EXPORT KtDbDate
{
public:
    /// What the constructor fills in; any value but 2 and 3 gives the zero date.
    enum InitialValue : int { kInitZero = 1, kInitLocalTime = 2, kInitUniversalTime = 3 };

    /// The zero date: day 0, 0 ms.
    KtDbDate();
    explicit KtDbDate(InitialValue init);
    KtDbDate(const KtDbDate &other);
    KtDbDate &operator=(const KtDbDate &other);
    virtual ~KtDbDate();

    int julianDay() const;
    int msecsPastMidnight() const;
    void setJulianDay(int day);
    void setMsecsPastMidnight(int msecs);
    /// Both fields, stored unchanged.
    void setJulianDate(int day, int msecs);
    void setToZero();

    // Calendar date of the Gregorian calendar. Day 0 reads as 1 January 1990, a day whose year
    // lies outside 1801..32767 as 1 January 1601.
    void getDate(short &month, short &day, short &year) const;
    /// Ignored unless 1 <= month <= 12, 1 <= day <= 31 and year >= 1; a day past the end of the
    /// month carries into the next month.
    void setDate(short month, short day, short year);
    short month() const;
    short day() const;
    short year() const;
    /// Ignored outside 1..12; day and year stay.
    void setMonth(short month);
    /// Ignored outside 1..31; month and year stay.
    void setDay(short day);
    /// Ignored below 1; month and day stay.
    void setYear(short year);

    // Time of day. Each setter changes only the parts given in range (hour 0..23, minute and
    // second 0..59, millisecond 0..999).
    void getTime(short &hour, short &minute, short &second, short &millisecond) const;
    void setTime(short hour, short minute, short second, short millisecond);
    short hour() const;
    short minute() const;
    short second() const;
    short millisecond() const;
    void setHour(short hour);
    void setMinute(short minute);
    void setSecond(short second);
    void setMillisecond(short millisecond);

    /// The day number plus the fraction of the day.
    double julianFraction() const;
    /// Ignored for a negative value; the milliseconds are truncated.
    void setJulianFraction(double fraction);

    /// The current time of the platform clock in the local time zone.
    void getLocalTime();
    /// The current time of the platform clock in universal time.
    void getUniversalTime();
    /// Takes the stored moment as local time and stores it in universal time; the platform's
    /// time-zone rules decide daylight saving. Milliseconds below a second stay.
    void localToUniversal();
    /// The inverse of localToUniversal.
    void universalToLocal();

    bool operator==(const KtDbDate &other) const;

    bool operator!=(const KtDbDate &other) const { return !(*this == other); }

    /// By day number, then by milliseconds, both compared unsigned.
    bool operator>(const KtDbDate &other) const;
    bool operator>=(const KtDbDate &other) const;

    /// Adds a duration; the sum is split again into whole days and milliseconds.
    KtDbDate &operator+=(const KtDbDate &other);
    /// The difference, split in the same way: negative days and milliseconds when other is later.
    KtDbDate &operator-=(const KtDbDate &other);

    /// Day number and milliseconds as two 32-bit integers. The filer's status.
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    /// Reads what dwgOut writes; milliseconds outside 0..86399999 become 86399999. eOk.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);

private:
    KtDbImpDate *m_pImpl;
};
