// Values and rows that the system-variable tests hand to the code under test.
#pragma once

#include "PvSysvarLink.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cwchar>

/// A value of its type holding the number or point.
inline resbuf sysvarTestReal(double value)
{
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return rb;
}

inline resbuf sysvarTestShort(short value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return rb;
}

inline resbuf sysvarTestLong(int value)
{
    resbuf rb{};
    rb.restype = RTLONG;
    rb.resval.rlong = value;
    return rb;
}

inline resbuf sysvarTestPoint(double x, double y, double z)
{
    resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    rb.resval.rpoint[2] = z;
    return rb;
}

/// The row of the table named name, or null.
inline const PvSysvarLink *sysvarTestRow(const wchar_t *name)
{
    for (int i = 0; i < sysvarStorageCount; ++i) {
        if (std::wcscmp(sysvarStorage[i].name, name) == 0)
            return &sysvarStorage[i];
    }
    return nullptr;
}
