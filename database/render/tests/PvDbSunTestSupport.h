#pragma once

// What the sun, background, camera and material tests record of a DXF output: every group as
// code and value text, in order.

#include "PvDbTableFileTestSupport.h"

#include <string>
#include <vector>

/// Records the groups a DXF output filer is given, the object's type (group 0) and unsigned
/// integers too.
class PvSunDxfGroups : public PvTableDxfText
{
public:
    explicit PvSunDxfGroups(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : PvTableDxfText(version, true)
    {}

    Tavo::ErrorStatus writeUInt16(short code, unsigned short value) override
    {
        return writeInt32(code, value);
    }

    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override
    {
        return writeInt32(code, value);
    }

    /// The groups after the subclass marker, as "code value" lines.
    std::vector<std::string> after(const std::string &marker) const
    {
        std::vector<std::string> out;
        bool on = false;
        for (const auto &group : groups) {
            if (on)
                out.push_back(std::to_string(group.first) + " " + group.second);
            on = on || (group.first == 100 && group.second == marker);
        }
        return out;
    }
};
