#pragma once

// Helpers for the tests of objects kept as read: a DXF filer that records every group as text,
// reading recorded groups back through the DXF input filer, and the groups of one object in a
// DXF file.

#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbHandle.h"
#include "KtDbObject.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// One DXF group as its code and the text of its value.
using PvSolid3dGroup = std::pair<int, std::string>;

inline std::string pvSolid3dNarrow(const wchar_t *text)
{
    std::string out;
    for (const wchar_t *p = text; p && *p; ++p)
        out += static_cast<char>(*p);
    return out;
}

inline std::string pvSolid3dHandleText(const KtDbHandle &handle)
{
    wchar_t buffer[32] = {};
    handle.getIntoAsciiBuffer(buffer);
    return pvSolid3dNarrow(buffer);
}

/// Keeps every group written, the values as DXF text would carry them.
class PvSolid3dDxfRecorder : public PvDbDxfSinkFiler
{
public:
    explicit PvSolid3dDxfRecorder(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : PvDbDxfSinkFiler(version)
    {}

    std::vector<PvSolid3dGroup> groups;

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        return add(code, id.isNull() ? "0" : pvSolid3dHandleText(id.handle()));
    }

    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &handle) override
    {
        return add(code, pvSolid3dHandleText(handle));
    }

    Tavo::ErrorStatus writeInt8(short code, char value) override
    {
        return add(code, std::to_string(static_cast<int>(value)));
    }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        return add(code, pvSolid3dNarrow(text));
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        return add(code, std::to_string(value));
    }

    Tavo::ErrorStatus writeUInt32(short code, unsigned int value) override
    {
        return add(code, std::to_string(static_cast<int>(value)));
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        return add(code, std::to_string(value));
    }

    Tavo::ErrorStatus writeBool(short code, bool value) override
    {
        return add(code, value ? "1" : "0");
    }

    Tavo::ErrorStatus writeBoolean(short code, bool value) override
    {
        return writeBool(code, value);
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        return add(code, text);
    }

    /// The groups from the first marker 100 `marker` on.
    std::vector<PvSolid3dGroup> from(const char *marker) const
    {
        std::vector<PvSolid3dGroup> out;
        bool in = false;
        for (const PvSolid3dGroup &group : groups) {
            in = in || (group.first == 100 && group.second == marker);
            if (in)
                out.push_back(group);
        }
        return out;
    }

    /// DXF text of the groups recorded (an object's begin with its group 0).
    std::string text() const
    {
        std::string out;
        for (const PvSolid3dGroup &group : groups) {
            out += std::to_string(group.first) + "\n";
            // As the DXF writer escapes: a caret stands for control characters.
            for (char c : group.second)
                out += c == '^' ? std::string("^ ") : std::string(1, c);
            out += "\n";
        }
        return out;
    }

private:
    Tavo::ErrorStatus add(short code, std::string value)
    {
        groups.emplace_back(code, std::move(value));
        return Tavo::eOk;
    }
};

/// Reads the object `name` of a DXF OBJECTS section made of objectText into object, as the
/// loader reads (each class's groups end at the next subclass marker); the read's status.
inline Tavo::ErrorStatus pvSolid3dReadDxf(const std::string &objectText, const wchar_t *name,
                                          KtDbObject *object, KtDbDatabase *db)
{
    const std::string text =
            "  0\nSECTION\n  2\nOBJECTS\n" + objectText + "  0\nENDSEC\n  0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    stream.openBytes(text.data(), text.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return Tavo::eInvalidDxfCode;
    KtDbDxfInFiler filer(&stream, nullptr, db);
    resbuf rb{};
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0 && rb.resval.rstring && std::wcscmp(rb.resval.rstring, name) == 0) {
            filer.haltAtClassBoundries(true);
            return object->dxfInFields(&filer);
        }
    }
    return Tavo::eEndOfFile;
}

inline std::string pvSolid3dTrim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// The groups of the object of type `type` and handle `handle` in the text DXF file at path,
/// from its marker 100 `marker` on; empty when there is no such object.
inline std::vector<PvSolid3dGroup> pvSolid3dFileObject(const std::string &path, const char *type,
                                                       const std::string &handle,
                                                       const char *marker)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<PvSolid3dGroup> out;
    std::string codeLine, valueLine;
    bool inObject = false, inPart = false, typeMatches = false;
    while (std::getline(in, codeLine) && std::getline(in, valueLine)) {
        const int code = std::atoi(codeLine.c_str());
        const std::string value = pvSolid3dTrim(valueLine);
        if (code == 0) {
            if (inObject)
                break;
            typeMatches = value == type;
            continue;
        }
        if (typeMatches && code == 5 && !inObject)
            inObject = value == handle;
        if (!inObject)
            continue;
        inPart = inPart || (code == 100 && value == marker);
        if (inPart)
            out.emplace_back(code, value);
    }
    return out;
}

/// The handles of the objects of type `type` in the text DXF file at path.
inline std::vector<std::string> pvSolid3dHandles(const std::string &path, const char *type)
{
    std::ifstream in(path, std::ios::binary);
    std::string codeLine, valueLine;
    std::vector<std::string> handles;
    bool typeMatches = false;
    while (std::getline(in, codeLine) && std::getline(in, valueLine)) {
        const int code = std::atoi(codeLine.c_str());
        const std::string value = pvSolid3dTrim(valueLine);
        if (code == 0) {
            typeMatches = value == type;
        } else if (typeMatches && code == 5) {
            handles.push_back(value);
            typeMatches = false;
        }
    }
    return handles;
}

/// The handle of the first object of type `type` in the text DXF file at path; empty for none.
inline std::string pvSolid3dFirstHandle(const std::string &path, const char *type)
{
    const std::vector<std::string> handles = pvSolid3dHandles(path, type);
    return handles.empty() ? std::string() : handles.front();
}

/// Groups equal by code and by value, values compared as numbers when both are numbers.
inline bool pvSolid3dSameGroups(const std::vector<PvSolid3dGroup> &a,
                                const std::vector<PvSolid3dGroup> &b, std::string &why)
{
    if (a.size() != b.size()) {
        why = "counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].first != b[i].first) {
            why = "group " + std::to_string(i) + ": codes " + std::to_string(a[i].first) + " and "
                  + std::to_string(b[i].first);
            return false;
        }
        if (a[i].second == b[i].second)
            continue;
        char *endA = nullptr, *endB = nullptr;
        const double x = std::strtod(a[i].second.c_str(), &endA);
        const double y = std::strtod(b[i].second.c_str(), &endB);
        if (endA && *endA == '\0' && endB && *endB == '\0' && !a[i].second.empty()
            && std::fabs(x - y) <= 1e-9 * (1.0 + std::fabs(x)))
            continue;
        why = "group " + std::to_string(i) + " (" + std::to_string(a[i].first) + "): \""
              + a[i].second + "\" and \"" + b[i].second + "\"";
        return false;
    }
    return a.size() == b.size();
}
