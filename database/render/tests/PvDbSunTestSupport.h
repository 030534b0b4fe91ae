/*
 * Turns DXF output into plain text that a test can compare. A test hands the filer to an object's
 * DXF output; the write overrides format their value and end in add, which appends one code and
 * text pair to the shared list. Compound values are broken down on the way: a vector goes through
 * the point override, a point through three doubles, an object id through its handle and then the
 * string override. Afterwards valuesOf and after read the list without changing it.
 */
#pragma once

// What the sun, background and camera tests record of a DXF output: every group as code and
// value text, in order.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

/// Records the groups a DXF output filer is given.
class PvSunDxfGroups : public PvDbDxfSinkFiler
{
public:
    explicit PvSunDxfGroups(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : PvDbDxfSinkFiler(version)
    {}

    // Nothing here empties the list, so a filer used for two outputs holds both, one behind the
    // other.
    std::vector<std::pair<int, std::string>> groups;

    Tavo::ErrorStatus writeString(short code, const wchar_t *value) override
    {
        std::string narrow;
        for (const wchar_t *c = value ? value : L""; *c; ++c)
            narrow += static_cast<char>(*c < 0x80 ? *c : '?');
        return add(code, narrow);
    }

    Tavo::ErrorStatus writeString(short code, const KtString &value) override
    {
        return writeString(code, value.kwszPtr());
    }

    Tavo::ErrorStatus writeInt8(short code, char value) override
    {
        return add(code, std::to_string(int(value)));
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        return add(code, std::to_string(value));
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        return add(code, std::to_string(value));
    }

    Tavo::ErrorStatus writeUInt16(short code, unsigned short value) override
    {
        return add(code, std::to_string(value));
    }

    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override
    {
        return add(code, std::to_string(value));
    }

    Tavo::ErrorStatus writeBool(short code, bool value) override
    {
        return add(code, value ? "1" : "0");
    }

    Tavo::ErrorStatus writeBoolean(short code, bool value) override
    {
        return add(code, value ? "1" : "0");
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        char buffer[64];
        // Seventeen significant digits tell any two different doubles apart, so 45.0 gives "45"
        // but 0.1 gives "0.10000000000000001". The precision the caller asked for is ignored.
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return add(code, buffer);
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value, int) override
    {
        (void)writeDouble(code, value.x, -1);
        (void)writeDouble(static_cast<short>(code + 10), value.y, -1);
        // A point at code 10 thus leaves three groups, 10, 20 and 30; valuesOf(10) answers x
        // alone.
        return writeDouble(static_cast<short>(code + 20), value.z, -1);
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value, int) override
    {
        return writePoint3d(code, KtGePoint3d(value.x, value.y, value.z), -1);
    }

    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &handle) override
    {
        wchar_t buffer[20] = {};
        handle.getIntoAsciiBuffer(buffer);
        return writeString(code, buffer);
    }

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        return writeKtDbHandle(code, id.handle());
    }

    /// The values written with code, in order.
    std::vector<std::string> valuesOf(int code) const
    {
        std::vector<std::string> values;
        for (const auto &group : groups)
            if (group.first == code)
                values.push_back(group.second);
        return values;
    }

    /// The groups after the subclass marker, as "code value" lines.
    std::vector<std::string> after(const std::string &marker) const
    {
        std::vector<std::string> out;
        bool on = false;
        for (const auto &group : groups) {
            if (on)
                out.push_back(std::to_string(group.first) + " " + group.second);
            // Switched on after the push, so the marker itself is left out. It stays on to the
            // end: with 100 A, 40 1, 100 B, asking after "A" gives "40 1" and "100 B". An absent
            // marker gives an empty list.
            on = on || (group.first == 100 && group.second == marker);
        }
        return out;
    }

private:
    Tavo::ErrorStatus add(short code, const std::string &value)
    {
        groups.emplace_back(code, value);
        return Tavo::eOk;
    }
};
