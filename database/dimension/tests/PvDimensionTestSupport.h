#pragma once

// A drawing for the dimension tests: the default contents with the product's object services
// (so that persistent reactors hear erasing and closing), host services whose working database
// is the drawing, and helpers to add a test dimension to model space and read its overrides.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvEntityHostedTest.h"
#include "PvTestDimension.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PvDimensionTest : public PvEntityHostedTest
{
protected:
    void SetUp() override
    {
        PvEntityHostedTest::SetUp();
        pvTestDimensionStart();
        PvTestDimRecomputor::pointLayer = KtDbObjectId();
        PvTestDimRecomputor::builds = 0;
    }

    /// Adds a dimension style called name (closed) and answers its id.
    KtDbObjectId addStyle(const wchar_t *name, double dimtxt = 0.18)
    {
        KtDbDimStyleTable *table = nullptr;
        EXPECT_EQ(db->getDimStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *style = new KtDbDimStyleTableRecord;
        EXPECT_EQ(style->setName(name), Tavo::eOk);
        EXPECT_EQ(style->setDimtxt(dimtxt), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, style), Tavo::eOk);
        EXPECT_EQ(style->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// Adds "Standard" and makes it the current dimension style (the default drawing has none).
    KtDbObjectId addStandard()
    {
        const KtDbObjectId id = addStyle(L"Standard");
        EXPECT_EQ(db->setDimstyle(id), Tavo::eOk);
        return id;
    }

    /// Appends a new test dimension to model space and closes it.
    KtDbObjectId addDimension(const KtDbObjectId &styleId, const wchar_t *text = nullptr)
    {
        return appendToModelSpace(new PvTestDimension(text, styleId));
    }

    KtDbDimension *open(const KtDbObjectId &id, KtDb::OpenMode mode)
    {
        KtDbDimension *dimension = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, dimension, mode), Tavo::eOk);
        return dimension;
    }

    /// Empties the font file name of the drawing's text style: the font files are not installed
    /// where the tests run, and without a file name the texts measure with the built-in font.
    void useBuiltInFont()
    {
        KtDbTextStyleTableRecord *font = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->textstyle(), font, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(font->setFileName(L""), Tavo::eOk);
        ASSERT_EQ(font->close(), Tavo::eOk);
    }

    /// Places the text where the user puts it and rebuilds the block at close.
    void placeText(const KtDbObjectId &id, const KtGePoint3d &at)
    {
        KtDbDimension *dimension = open(id, KtDb::kForWrite);
        ASSERT_EQ(dimension->setTextPosition(at), Tavo::eOk);
        dimension->useSetTextPosition();
        KtDbDimensionImp::of(dimension)->setRecomputeFlag(true);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
    }
};

/// Whether the application name is registered in the drawing.
inline bool pvDimHasRegApp(KtDbDatabase *database, const wchar_t *name)
{
    KtDbRegAppTable *table = nullptr;
    if (database->getRegAppTable(table, KtDb::kForRead) != Tavo::eOk)
        return false;
    const bool has = table->has(name);
    (void)table->close();
    return has;
}

/// The items of an object's extended data of app, the application item first, as "code:value"
/// texts.
inline std::vector<std::wstring> pvDimXDataItems(const KtDbObject *object, const wchar_t *app)
{
    std::vector<std::wstring> items;
    resbuf *data = object->xData(app);
    for (const resbuf *rb = data; rb != nullptr; rb = rb->rbnext) {
        std::wstring value;
        switch (rb->restype) {
        case 1000:
        case 1001:
        case 1002:
        case 1005:
            value = rb->resval.rstring ? rb->resval.rstring : L"(null)";
            break;
        case 1010:
            value = std::to_wstring(rb->resval.rpoint[0]) + L","
                    + std::to_wstring(rb->resval.rpoint[1]);
            break;
        case 1040:
            value = std::to_wstring(rb->resval.rreal);
            break;
        case 1070:
            value = std::to_wstring(rb->resval.rint);
            break;
        default:
            value = L"?";
            break;
        }
        items.push_back(std::to_wstring(rb->restype) + L":" + value);
    }
    (void)ktutRelRb(data);
    return items;
}

/// The items of an object's "ACAD" extended data as "code:value" texts.
inline std::vector<std::wstring> pvDimAcadItems(const KtDbObject *object)
{
    return pvDimXDataItems(object, L"ACAD");
}
