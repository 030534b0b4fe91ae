// A DXF output filer for the dictionary tests that keeps every group written.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <cstdio>
#include <string>
#include <vector>

// Keeps the groups written to a DXF filer in memory, in write order, so that a test can inspect
// them or turn them back into DXF text. The write overrides here append one entry through add()
// and fill the field for their kind of value, leaving the others at their defaults. No entry
// stores which override made it. asDxfText() therefore works out the kind from the fields that
// differ from their defaults, and from the group code where the value alone can't tell.
struct PvXrecGroup
{
    short code = 0;
    std::wstring text;
    long long integer = 0;
    double real = 0.0;
    double point[3] = {0.0, 0.0, 0.0};
    std::string bytes;
    KtDbObjectId id;
    /// The coordinates a point or vector group was written with: 2 or 3; 0 for other groups.
    int dims = 0;
};

class PvXrecDxfRecorder : public PvDbDxfFilerStub
{
public:
    // The database pointer is only stored and handed back by database(); the recorder never
    // deletes it.
    explicit PvXrecDxfRecorder(KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent, int type = 0,
                               KtDbDatabase *db = nullptr)
        : m_version(version), m_type(type), m_db(db)
    {}

    int filerType() const override { return m_type; }

    KtDbDatabase *database() const override { return m_db; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // A null id leaves the entry at its defaults, so asDxfText() passes over the id branch and
    // code 330 comes out with the value 0.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        add(code).id = id;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt8(short code, char value) override { return integer(code, value); }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        add(code).text = text ? text : L"";
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override
    {
        // The explicit length keeps zero bytes inside the chunk; a chunk without a buffer is
        // recorded as empty bytes.
        add(code).bytes.assign(chunk.buf ? chunk.buf : "", chunk.buf ? size_t(chunk.clen) : 0);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &handle) override
    {
        // The handle is kept as text and the id stays null, so asDxfText() writes it through its
        // text branch.
        add(code).text = KtString(handle).kwszPtr();
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt64(short code, long long value) override
    {
        return integer(code, value);
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override { return integer(code, value); }

    Tavo::ErrorStatus writeInt16(short code, short value) override { return integer(code, value); }

    Tavo::ErrorStatus writeUInt64(short code, unsigned long long value) override
    {
        // Values above the signed 64-bit maximum turn negative here: 0xFFFFFFFFFFFFFFFF is
        // recorded as -1.
        return integer(code, static_cast<long long>(value));
    }

    Tavo::ErrorStatus writeUInt32(short code, unsigned int value) override
    {
        return integer(code, value);
    }

    Tavo::ErrorStatus writeUInt16(short code, unsigned short value) override
    {
        return integer(code, value);
    }

    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override
    {
        return integer(code, value);
    }

    Tavo::ErrorStatus writeBoolean(short code, bool value) override { return integer(code, value); }

    Tavo::ErrorStatus writeInt(short code, int value) override { return integer(code, value); }

    Tavo::ErrorStatus writeBool(short code, bool value) override { return integer(code, value); }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        // The precision argument is ignored, so the value is kept in full.
        add(code).real = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value, int) override
    {
        return coordinates(code, value.x, value.y, value.z, 3);
    }

    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value, int) override
    {
        return coordinates(code, value.x, value.y, 0.0, 2);
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value, int) override
    {
        return coordinates(code, value.x, value.y, value.z, 3);
    }

    /// The groups as DXF text (ids as handles), for reading back through the real input filer.
    std::string asDxfText() const
    {
        std::string out;
        auto line = [&out](int code, const std::string &value) {
            out += std::to_string(code) + "\n" + value + "\n";
        };
        auto real = [](double value) {
            char text[64];
            // Seventeen significant digits are enough for a double to read back as the same value.
            std::snprintf(text, sizeof text, "%.17g", value);
            return std::string(text);
        };
        for (const PvXrecGroup &group : groups) {
            // Tested first, and by dims rather than by value, so that a point at the origin is
            // still written as coordinates.
            if (group.dims != 0) {
                // Each coordinate adds 10 to the code: a 3D point under 11 becomes groups 11, 21
                // and 31, a 2D point only 11 and 21.
                for (int i = 0; i < group.dims; ++i)
                    line(group.code + 10 * i, real(group.point[i]));
            } else if (!group.id.isNull()) {
                line(group.code, narrow(KtString(group.id.handle()).kwszPtr()));
            } else if (!group.text.empty()) {
                line(group.code, narrow(group.text.c_str()));
            } else if (group.real != 0.0 || (group.code >= 40 && group.code < 60)
                       || (group.code >= 140 && group.code < 150)) {
                // A nonzero real gets here by its value, 0.0 only by its code: 40 to 59 or 140 to
                // 149.
                line(group.code, real(group.real));
            } else {
                line(group.code, std::to_string(group.integer));
            }
        }
        return out;
    }

    // One code per entry, so a 3D point under 10 gives just 10 here, though asDxfText() writes 10,
    // 20 and 30.
    std::vector<short> codes() const
    {
        std::vector<short> out;
        for (const PvXrecGroup &group : groups)
            out.push_back(group.code);
        return out;
    }

    std::vector<PvXrecGroup> groups;

private:
    // Keeps only the low byte of each character, which preserves ASCII such as handles and
    // numbers; null gives an empty string.
    static std::string narrow(const wchar_t *text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }

    Tavo::ErrorStatus coordinates(short code, double x, double y, double z, int dims)
    {
        PvXrecGroup &group = add(code);
        group.point[0] = x;
        group.point[1] = y;
        group.point[2] = z;
        group.dims = dims;
        return Tavo::eOk;
    }

    // The reference holds only until the next add(), since growing the vector may move its
    // entries.
    PvXrecGroup &add(short code)
    {
        groups.emplace_back();
        groups.back().code = code;
        return groups.back();
    }

    Tavo::ErrorStatus integer(short code, long long value)
    {
        add(code).integer = value;
        return Tavo::eOk;
    }

    KtDb::KtDbDwgVersion m_version;
    int m_type;
    KtDbDatabase *m_db;
};
