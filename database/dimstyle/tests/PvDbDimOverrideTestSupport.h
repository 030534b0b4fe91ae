#pragma once

// Support for the override and round-trip tests: a database with registered applications
// ("ACAD"), a text style "Standard" and a dimension style table, an object to carry extended
// data, chains as text and an audit info that records its lines.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "PvDbRegStyleTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class PvDbDimOverrideDatabase : public PvDbRegStyleDatabase
{
public:
    PvDbDimOverrideDatabase()
    {
        addRegApp(L"ACAD");
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        auto *table = new KtDbDimStyleTable;
        EXPECT_EQ(db->addKtDbObject(dimStyleTableId, table), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        header._setdimStyleTable(dimStyleTableId);

        KtDbTextStyleTable *styles = nullptr;
        EXPECT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
        auto *standard = new KtDbTextStyleTableRecord;
        EXPECT_EQ(standard->setName(L"Standard"), Tavo::eOk);
        EXPECT_EQ(styles->add(standardId, standard), Tavo::eOk);
        EXPECT_EQ(standard->close(), Tavo::eOk);
        EXPECT_EQ(styles->close(), Tavo::eOk);
    }

    /// Adds a style called name with the Standard text style; open for write when record is
    /// given (else closed).
    KtDbObjectId addStyle(const wchar_t *name, KtDbDimStyleTableRecord **record = nullptr)
    {
        KtDbDimStyleTable *table = nullptr;
        EXPECT_EQ(db->getDimStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *style = new KtDbDimStyleTableRecord;
        EXPECT_EQ(style->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, style), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        EXPECT_EQ(style->setDimtxsty(standardId), Tavo::eOk);
        if (record)
            *record = style;
        else
            EXPECT_EQ(style->close(), Tavo::eOk);
        return id;
    }

    /// A new object in the database, open for write, to carry extended data.
    KtDbXrecord *addCarrier()
    {
        auto *carrier = new KtDbXrecord;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, carrier), Tavo::eOk);
        return carrier;
    }

    KtDbObjectId dimStyleTableId;
    KtDbObjectId standardId;
};

inline KtDbDimStyleTableRecordImp *pvDbDimOverrideImp(KtDbDimStyleTableRecord *record)
{
    return static_cast<KtDbDimStyleTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

/// A chain as "code value" items separated by "|"; references as "ref"; frees nothing.
inline std::string pvDbDimOverrideText(const resbuf *chain)
{
    std::string text;
    for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (!text.empty())
            text += "|";
        text += std::to_string(rb->restype);
        const int kind = GetResvalTypeFromDxftype(rb->restype);
        if (kind == RB_STRING) {
            text += " ";
            for (const wchar_t *c = rb->resval.rstring; c && *c; ++c)
                text += static_cast<char>(*c);
        } else if (kind == RB_REAL) {
            char number[40];
            std::snprintf(number, sizeof number, " %.17g", rb->resval.rreal);
            text += number;
        } else if (kind == RB_SHORT) {
            text += " " + std::to_string(rb->resval.rint);
        } else if (kind == RB_ENAME) {
            text += " ref";
        }
    }
    return text;
}

/// The object's extended data of application as text; "" when there is none.
inline std::string pvDbDimOverrideXData(const KtDbObject *object, const wchar_t *application)
{
    resbuf *data = object->xData(application);
    const std::string text = pvDbDimOverrideText(data);
    (void)ktutRelRb(data);
    return text;
}

class PvDbDimOverrideAuditInfo : public KtDbAuditInfo
{
public:
    explicit PvDbDimOverrideAuditInfo(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        (void)name;
        lines.push_back(std::wstring(value) + L"/" + validation + L"/" + defaultValue);
    }

    std::vector<std::wstring> lines;
};
