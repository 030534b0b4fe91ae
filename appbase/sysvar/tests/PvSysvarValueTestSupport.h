// Rows, documents and listeners shared by the tests of reading and writing variables.
#pragma once

#include "PvEditorRecorder.h"
#include "PvSysvarLink.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

/// A value of type with the number; the string constructor keeps the text unowned.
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

/// An active document with an undo controller and a listener to the editor, for one test.
class PvSysvarWriteTest : public ::testing::Test
{
protected:
    PvTestActiveDocument doc;
    PvEditorRecorder recorder;
};
