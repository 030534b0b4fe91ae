#pragma once

// The fields of an R12 record read one after the other through its filer, shared by the header,
// table and entity readers. A field the filer cannot read comes back as 0.

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvR12DwgFiler.h"

#include <cstdint>

struct PvR12FieldReader
{
    PvR12DwgFiler *filer;

    std::int16_t i16()
    {
        short v = 0;
        (void)filer->readInt16(&v);
        return v;
    }

    std::int32_t i32()
    {
        int v = 0;
        (void)filer->readInt32(&v);
        return v;
    }

    std::uint8_t u8()
    {
        unsigned char v = 0;
        (void)filer->readUInt8(&v);
        return v;
    }

    double real()
    {
        double v = 0;
        (void)filer->readDouble(&v);
        return v;
    }

    KtGePoint2d pt2()
    {
        KtGePoint2d v;
        (void)filer->readPoint2d(&v);
        return v;
    }

    KtGePoint3d pt3()
    {
        KtGePoint3d v;
        (void)filer->readPoint3d(&v);
        return v;
    }

    KtGeVector3d vec3()
    {
        KtGeVector3d v;
        (void)filer->readVector3d(&v);
        return v;
    }
};
