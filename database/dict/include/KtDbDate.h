#pragma once

// A moment or a duration as a Julian day number and milliseconds past midnight.

#include "PvDatabaseExport.h"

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

    /// The current time of the platform clock in the local time zone.
    void getLocalTime();
    /// The current time of the platform clock in universal time.
    void getUniversalTime();

    bool operator==(const KtDbDate &other) const;

    bool operator!=(const KtDbDate &other) const { return !(*this == other); }

    /// Adds a duration; the sum is split again into whole days and milliseconds.
    KtDbDate &operator+=(const KtDbDate &other);
    /// The difference, split in the same way: negative days and milliseconds when other is later.
    KtDbDate &operator-=(const KtDbDate &other);

private:
    KtDbImpDate *m_pImpl;
};
