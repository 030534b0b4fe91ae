#pragma once

// Filers for the tests of the table data and data link forms: a DXF output filer that writes
// the text of a DXF file, a DWG memory filer of a chosen type with an audit record, and the
// groups of a DXF text as pairs.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTimeZoneScope.h"
#include "TavoResBuf.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

/// Writes every group as the lines of a DXF file, the object's type (group 0) only when asked.
class PvTableDxfText : public PvDbDxfSinkFiler
{
public:
    explicit PvTableDxfText(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027,
                            bool withObjectType = false)
        : PvDbDxfSinkFiler(version), m_withObjectType(withObjectType)
    {}

    std::string text;
    std::vector<std::pair<int, std::string>> groups;

    Tavo::ErrorStatus writeString(short code, const wchar_t *value) override
    {
        if (code == 0 && !m_withObjectType)
            return Tavo::eOk;
        std::string narrow;
        for (const wchar_t *c = value ? value : L""; *c; ++c) {
            // Characters past ASCII go as the escape DXF text keeps them in.
            if (*c < 0x80) {
                narrow += static_cast<char>(*c);
            } else {
                char escape[16];
                std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(*c));
                narrow += escape;
            }
        }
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
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return add(code, buffer);
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value, int) override
    {
        (void)writeDouble(code, value.x, -1);
        (void)writeDouble(static_cast<short>(code + 10), value.y, -1);
        return writeDouble(static_cast<short>(code + 20), value.z, -1);
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value, int) override
    {
        return writePoint3d(code, KtGePoint3d(value.x, value.y, value.z), -1);
    }

    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override
    {
        std::string hex;
        for (int i = 0; i < chunk.clen; ++i) {
            char digits[4];
            std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(chunk.buf[i]));
            hex += digits;
        }
        return add(code, hex);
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

    /// The values written with code, in order, joined by commas.
    std::string joinedValuesOf(int code) const
    {
        std::string joined;
        for (const std::string &value : valuesOf(code))
            joined += (joined.empty() ? "" : ",") + value;
        return joined;
    }

private:
    bool m_withObjectType;

    Tavo::ErrorStatus add(short code, const std::string &value)
    {
        groups.emplace_back(code, value);
        text += std::to_string(code) + "\n" + value + "\n";
        return Tavo::eOk;
    }
};

/// A memory filer that answers a filer type and an audit record of the test's choice.
class PvTableMemoryFiler : public PvDbMemoryTestFiler
{
public:
    explicit PvTableMemoryFiler(int type = KtDb::kCopyFiler) : m_type(type) {}

    int filerType() const override { return m_type; }

    KtDbAuditInfo *getAuditInfo() const override { return audit; }

    KtDbAuditInfo *audit = nullptr;

private:
    int m_type;
};

/// An audit record that counts its findings and prints nothing.
class PvTableAuditInfo : public KtDbAuditInfo
{
public:
    PvTableAuditInfo() { setPrintDest(0); }

    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(name ? name : L"") + L" " + (value ? value : L"") + L" "
                        + (validation ? validation : L"") + L" "
                        + (defaultValue ? defaultValue : L""));
    }

    std::vector<std::wstring> lines;
};

/// Adds an empty dictionary under key to the named objects of db and gives it open for write,
/// its id in id; null where db refuses it.
inline KtDbDictionary *pvTableAddNamedDictionary(KtDbDatabase *db, const wchar_t *key,
                                                 KtDbObjectId &id)
{
    KtDbDictionary *named = nullptr;
    if (db->getNamedObjectsDictionary(named, KtDb::kForWrite) != Tavo::eOk)
        return nullptr;
    auto *dictionary = new KtDbDictionary;
    const Tavo::ErrorStatus es = named->setAt(key, dictionary, id);
    (void)named->close();
    if (es != Tavo::eOk) {
        delete dictionary;
        return nullptr;
    }
    return dictionary;
}

/// The zones the date tests run in: UTC and one far from it.
inline const char *const *pvTableZones()
{
    static const char *const zones[] = {"UTC0", "IST-5:30", nullptr};
    return zones;
}
