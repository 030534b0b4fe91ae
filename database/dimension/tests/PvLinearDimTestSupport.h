#pragma once

// Filers and a LIST host that the tests of the linear and ordinate dimensions share.

#include "KtDb.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

/// actual within 1e-9 of expected, or both shown.
inline ::testing::AssertionResult pvLinearDimSame(const KtGePoint3d &actual,
                                                  const KtGePoint3d &expected)
{
    if (actual.distanceTo(expected) <= 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

/// The memory filer as a filer of any type and version.
class PvLinearDimDwgFiler : public PvDbMemoryTestFiler
{
public:
    explicit PvLinearDimDwgFiler(int type, KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent)
        : m_type(type)
    {
        m_version = version;
    }

    int filerType() const override { return m_type; }

private:
    int m_type;
};

/// Keeps every group written, plane points too, as a filer of the given type and version.
class PvLinearDimDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    explicit PvLinearDimDxfOut(int type, KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : PvDbDxfRecordingOutFiler(version), m_type(type)
    {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value, int) override
    {
        groups.push_back({code, {value.x, value.y}, {}});
        return Tavo::eOk;
    }

    /// The groups after the marker, or after the last group of the base when marker is null.
    std::vector<PvDbDxfGroup> own(const wchar_t *marker) const
    {
        return pvDbDxfOwnGroups(groups, marker);
    }

    const PvDbDxfGroup *find(short code) const
    {
        for (const PvDbDxfGroup &group : groups)
            if (group.code == code)
                return &group;
        return nullptr;
    }

private:
    int m_type;
};

/// Keeps what LIST shows.
class PvLinearDimListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};
