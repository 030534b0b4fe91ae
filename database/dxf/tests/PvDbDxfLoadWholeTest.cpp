// A DXF file that loads gives a whole drawing, and one that ends early is told as damaged.
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbLayerTable.h"
#include "KtDbLayout.h"
#include "KtDbLinetypeTable.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTextStyleTable.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kWholeHeader[] = "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n"
                            "  9\n$ACADVER\n  1\nAC1027\n  9\n$HANDSEED\n  5\n30\n  0\nENDSEC\n";

class PvDbDxfLoadWholeTest : public PvDbDxfRuntimeTest
{
protected:
    Tavo::ErrorStatus load(KtDbDatabase &db, const std::string &text)
    {
        EXPECT_TRUE(m_temp.writeFile("in.dxf", text));
        return db.dxfIn(m_temp.wpath("in.dxf").c_str());
    }

    PvTempDir m_temp{"dxfloadwhole"};
};

// A space record with its BLOCK, ENDBLK and a layout that names it back.
void wholeExpectSpace(KtDbObjectId id)
{
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForRead), Tavo::eOk);
    KtDbBlockBegin *begin = nullptr;
    KtDbBlockEnd *end = nullptr;
    EXPECT_EQ(record->openBlockBegin(begin, KtDb::kForRead), Tavo::eOk);
    if (begin)
        (void)begin->close();
    EXPECT_EQ(record->openBlockEnd(end, KtDb::kForRead), Tavo::eOk);
    if (end)
        (void)end->close();
    EXPECT_EQ(pvSpaceLayoutFault(record, id), "");
    (void)record->close();
}

} // namespace

TEST_F(PvDbDxfLoadWholeTest, AHeaderAloneGivesTheTablesAndSpacesOfANewDrawing)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(load(db, std::string(kWholeHeader) + "  0\nEOF\n"), Tavo::eOk);

    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId model = blocks->modelSpaceId();
    const KtDbObjectId paper = blocks->paperSpaceId();
    (void)blocks->close();
    wholeExpectSpace(model);
    wholeExpectSpace(paper);
    EXPECT_EQ(db.currentSpaceId(), model);

    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(layers->has(L"0"));
    (void)layers->close();
    KtDbLinetypeTable *linetypes = nullptr;
    ASSERT_EQ(db.getLinetypeTable(linetypes, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(linetypes->has(L"Continuous"));
    (void)linetypes->close();
    KtDbTextStyleTable *styles = nullptr;
    ASSERT_EQ(db.getTextStyleTable(styles, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(styles->has(L"Standard"));
    (void)styles->close();
    using Opener = Tavo::ErrorStatus (KtDbDatabase::*)(KtDbSymbolTable *&, KtDb::OpenMode) const;
    const Opener openers[] = {&KtDbDatabase::getViewTable, &KtDbDatabase::getUCSTable,
                              &KtDbDatabase::getViewportTable, &KtDbDatabase::getRegAppTable,
                              &KtDbDatabase::getDimStyleTable};
    KtDbSymbolTable *table = nullptr;
    for (Opener opener : openers) {
        EXPECT_EQ((db.*opener)(table, KtDb::kForRead), Tavo::eOk);
        if (table)
            (void)table->close();
    }
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
    for (const wchar_t *key : {L"ACAD_GROUP", L"ACAD_LAYOUT", L"ACAD_PLOTSETTINGS",
                               L"ACAD_PLOTSTYLENAME", L"ACAD_MLINESTYLE", L"ACAD_MATERIAL"})
        EXPECT_TRUE(named->has(key)) << std::string(key, key + std::wcslen(key));
    (void)named->close();

    // What was made saves and loads again.
    const std::wstring saved = m_temp.wpath("saved.dxf");
    ASSERT_EQ(db.dxfOut(saved.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase again(false, true);
    EXPECT_EQ(again.dxfIn(saved.c_str()), Tavo::eOk);
}

TEST_F(PvDbDxfLoadWholeTest, AFileThatEndsInsideItsHeaderIsDamagedNotOld)
{
    const std::string text = kWholeHeader;
    const std::size_t firstGroup = text.find("SECTION\n") + 8;
    const std::size_t version = text.find("AC1027");
    const std::size_t headerEnd = text.find("ENDSEC");
    for (std::size_t cut = firstGroup; cut < headerEnd; ++cut) {
        SCOPED_TRACE(text.substr(0, cut));
        KtDbDatabase db(false, true);
        const Tavo::ErrorStatus es = load(db, text.substr(0, cut));
        if (cut < version) {
            EXPECT_EQ(es, Tavo::eBadDxfFile);
        }
        EXPECT_NE(es, Tavo::eOk);
        EXPECT_NE(es, Tavo::eUnsupportedFileFormat);
    }
    // Not one group: the oldest form of file, refused as one without header.
    KtDbDatabase db(false, true);
    EXPECT_EQ(load(db, "  0"), Tavo::eUnsupportedFileFormat);
}
