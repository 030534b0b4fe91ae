#pragma once

// Filers for tests that keep the DXF groups read or written as plain values, so that a test can
// compare what a class wrote with what it read.

#include "KtDbDxfInFiler.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

/// One group: its code and its numbers (a point's three, a real's one, an integer's one) or text.
struct PvDbDxfGroup
{
    short code;
    std::vector<double> numbers;
    std::wstring text;
};

/// The group a result buffer read from DXF carries.
inline PvDbDxfGroup pvDbDxfDescribe(const resbuf &rb)
{
    PvDbDxfGroup group{rb.restype, {}, {}};
    const int code = rb.restype;
    if ((code >= 10 && code <= 18) || code == 210)
        group.numbers = {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
    else if ((code >= 38 && code <= 59) || (code >= 20 && code <= 37) || code == 220 || code == 230)
        group.numbers = {rb.resval.rreal};
    else if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179))
        group.numbers = {static_cast<double>(rb.resval.rint)};
    else if (code <= 9 && rb.resval.rstring)
        group.text = rb.resval.rstring;
    return group;
}

/// An input filer that keeps every group read while `keep` is set.
class PvDbDxfRecordingInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es == Tavo::eOk && rb && keep)
            groups.push_back(pvDbDxfDescribe(*rb));
        return es;
    }

    bool keep = false;
    std::vector<PvDbDxfGroup> groups;
};

/// An output filer of one version that keeps every group written; with `defaults` it asks for
/// the groups that hold default values too.
class PvDbDxfRecordingOutFiler : public PvDbDxfSinkFiler
{
public:
    explicit PvDbDxfRecordingOutFiler(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027,
                                      bool defaults = false)
        : PvDbDxfSinkFiler(version), m_defaults(defaults)
    {}

    std::vector<PvDbDxfGroup> groups;

    bool includesDefaultValues() const override { return m_defaults; }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        groups.push_back({code, {}, text ? text : L""});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        groups.push_back({code, {value}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value, int) override
    {
        groups.push_back({code, {value.x, value.y, value.z}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value, int) override
    {
        groups.push_back({code, {value.x, value.y, value.z}, {}});
        return Tavo::eOk;
    }

    bool has(short code) const
    {
        for (const PvDbDxfGroup &group : groups)
            if (group.code == code)
                return true;
        return false;
    }

private:
    bool m_defaults;
};

/// The groups of a class's own part: those after its subclass marker (code 100, e.g.
/// "AcDbText"), or every group when `marker` is null, as for a release-12 entity.
inline std::vector<PvDbDxfGroup> pvDbDxfOwnGroups(const std::vector<PvDbDxfGroup> &groups,
                                                  const wchar_t *marker)
{
    std::vector<PvDbDxfGroup> own;
    bool in = marker == nullptr;
    for (const PvDbDxfGroup &group : groups) {
        if (group.code == 100) {
            in = marker && group.text == marker;
            continue;
        }
        if (in)
            own.push_back(group);
    }
    return own;
}

/// Calls `compare(out, in)` with each group written and the group read that it answers: the
/// next one read with the same code. A group written with none read for it (a default) is
/// passed over.
template <typename Compare>
void pvDbDxfPairGroups(const std::vector<PvDbDxfGroup> &read,
                       const std::vector<PvDbDxfGroup> &written, Compare compare)
{
    std::map<short, std::vector<const PvDbDxfGroup *>> byCode;
    for (const PvDbDxfGroup &group : read)
        byCode[group.code].push_back(&group);
    std::map<short, size_t> used;
    for (const PvDbDxfGroup &out : written) {
        const auto found = byCode.find(out.code);
        if (found == byCode.end() || used[out.code] >= found->second.size())
            continue;
        const PvDbDxfGroup &in = *found->second[used[out.code]++];
        SCOPED_TRACE(out.code);
        compare(out, in);
    }
}

/// Expects the same text and the same first `count` numbers (at most as many as both have),
/// to a relative 1e-9.
inline void pvDbDxfExpectSameValue(const PvDbDxfGroup &out, const PvDbDxfGroup &in,
                                   size_t count = 3)
{
    EXPECT_EQ(out.text, in.text);
    count = std::min(count, std::min(out.numbers.size(), in.numbers.size()));
    for (size_t i = 0; i < count; ++i)
        EXPECT_NEAR(out.numbers[i], in.numbers[i], 1e-9 * (1 + std::fabs(in.numbers[i])));
}
