#pragma once

// Support for the application and text style tests: a database holding both tables, a DXF
// reader over text and a DXF writer that keeps the groups written.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbSymtabTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

/// A database with a registered application table holding "ACAD" and an empty text style
/// table, both installed in the header.
class PvDbRegStyleDatabase
{
public:
    PvDbRegStyleDatabase()
    {
        pvDbSymtabStartRuntime();
        db = new KtDbDatabase(false, false);
        auto *apps = new KtDbRegAppTable;
        EXPECT_EQ(db->addKtDbObject(regAppTableId, apps), Tavo::eOk);
        EXPECT_EQ(apps->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setregAppTable(regAppTableId);
        auto *styles = new KtDbTextStyleTable;
        EXPECT_EQ(db->addKtDbObject(textStyleTableId, styles), Tavo::eOk);
        EXPECT_EQ(styles->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._settextStyleTable(textStyleTableId);
    }

    ~PvDbRegStyleDatabase() { delete db; }

    PvDbRegStyleDatabase(const PvDbRegStyleDatabase &) = delete;
    PvDbRegStyleDatabase &operator=(const PvDbRegStyleDatabase &) = delete;

    /// Adds an application record called name; its id.
    KtDbObjectId addRegApp(const wchar_t *name)
    {
        KtDbRegAppTable *apps = nullptr;
        EXPECT_EQ(db->getRegAppTable(apps, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbRegAppTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(apps->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(apps->close(), Tavo::eOk);
        return id;
    }

    KtDbDatabase *db = nullptr;
    KtDbObjectId regAppTableId;
    KtDbObjectId textStyleTableId;
};

/// A DXF input filer over one object's groups: "0\n<type>\n" and the groups, read as a file of
/// version acadVer (AC1009 reads the R12 form). The filer stands after the group 0.
class PvDbRegStyleDxfReader
{
public:
    PvDbRegStyleDxfReader(KtDbDatabase *db, const char *acadVer, const std::string &type,
                          const std::string &groups)
    {
        bytes = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + acadVer
                + "\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\n" + type + "\n" + groups
                + "0\nENDSEC\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        const std::wstring wideType(type.begin(), type.end());
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 0 && rb.resval.rstring
                && std::wcscmp(rb.resval.rstring, wideType.c_str()) == 0)
                break;
        }
    }

    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;
};

/// One group written: its code and its value as text, integer or real.
struct PvDbRegStyleGroup
{
    short code = 0;
    std::wstring text;
    long long integer = 0;
    double real = 0.0;
};

/// A DXF output filer of the given version and type that keeps the groups written.
class PvDbRegStyleDxfRecorder : public PvDbSymtabDxfFiler
{
public:
    explicit PvDbRegStyleDxfRecorder(KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent,
                                     int type = KtDb::kFileFiler)
        : PvDbSymtabDxfFiler(version, type)
    {}

    std::vector<PvDbRegStyleGroup> groups;

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        add(code).text = text ? text : L"";
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        add(code).integer = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        add(code).integer = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override
    {
        add(code).integer = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        add(code).real = value;
        return Tavo::eOk;
    }

    /// The codes written, in order.
    std::vector<short> codes() const
    {
        std::vector<short> out;
        for (const PvDbRegStyleGroup &group : groups)
            out.push_back(group.code);
        return out;
    }

    /// The first group of code; null when there is none.
    const PvDbRegStyleGroup *find(short code) const
    {
        for (const PvDbRegStyleGroup &group : groups) {
            if (group.code == code)
                return &group;
        }
        return nullptr;
    }

private:
    PvDbRegStyleGroup &add(short code)
    {
        groups.push_back(PvDbRegStyleGroup());
        groups.back().code = code;
        return groups.back();
    }
};
