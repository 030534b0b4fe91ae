// The section and detail view styles: defaults, the DWG and DXF layouts, the colour rule of
// older DXF versions and the separators that keep the positional DXF data in step.

#include "KtDbModelDocViewStyle.h"

#include "KtDbModelDocViewStyleImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvSolid3dObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Writes section and detail view styles through recording filers and reads the result into new
// objects. Tests get a style from added, set fields straight on its Imp object, write it, and
// compare groups, bytes or the fields of the object read back. The data is positional: the same
// group code recurs, so a reader depends on order and on fixed separator values to know where it
// is. A separator or class version that does not fit gives eMakeMeProxy.
class KtDbModelDocViewStyleTest : public PvEntityDatabaseTest
{
protected:
    // A new style of type T added to the database (open for write; the test closes it).
    template <class T> T *added()
    {
        // Once added, the style belongs to the database, so tests close it and do not delete it.
        // The styles they read into are separate objects outside the database.
        auto *style = new T;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, style), Tavo::eOk);
        return style;
    }

    // The cast is unchecked, so the caller has to name the Imp class that fits the object.
    template <class Imp> static Imp *impOf(KtDbObject *object)
    {
        return static_cast<Imp *>(KtDbSystemInternals::getImpObject(object));
    }
};

TEST_F(KtDbModelDocViewStyleTest, ANewDetailStyleBeginsWithItsSeparatorsAndDefaults)
{
    KtDbDetailViewStyle *style = added<KtDbDetailViewStyle>();
    const auto *imp = impOf<KtDbDetailViewStyleImp>(style);
    EXPECT_STREQ(imp->m_description.kwszPtr(), L"Imperial24");
    EXPECT_EQ(imp->m_boundaryLineweight, 25);
    EXPECT_TRUE(imp->m_identifierColor.isByLayer());

    PvSolid3dDxfRecorder dxf;
    ASSERT_EQ(style->dxfOutFields(&dxf), Tavo::eOk);
    // The list starts with the 100 marker itself, so the first real group is at index 1.
    const std::vector<PvSolid3dGroup> base = dxf.from("AcDbModelDocViewStyle");
    ASSERT_GE(base.size(), 4u);
    EXPECT_EQ(base[1], PvSolid3dGroup(70, "0"));
    EXPECT_EQ(base[2], PvSolid3dGroup(3, "Imperial24"));
    const std::vector<PvSolid3dGroup> own = dxf.from("AcDbDetailViewStyle");
    // The head is the marker, the class version 0, a separator 71 of 0, one value, and the next
    // separator 71 of 1. The test on separators out of sequence changes that second 71.
    const std::vector<PvSolid3dGroup> head = {
            {100, "AcDbDetailViewStyle"}, {70, "0"}, {71, "0"}, {90, "3"}, {71, "1"}};
    ASSERT_GE(own.size(), head.size());
    EXPECT_EQ(std::vector<PvSolid3dGroup>(own.begin(), own.begin() + 5), head);
    (void)style->close();
}

TEST_F(KtDbModelDocViewStyleTest, SectionStyleAnglesCloseItsDataAndOldDxfHasNoColours)
{
    KtDbSectionViewStyle *style = added<KtDbSectionViewStyle>();
    auto *imp = impOf<KtDbSectionViewStyleImp>(style);
    EXPECT_EQ(imp->m_hatchBackgroundColor.colorMethod(), KtCmEntityColor::kNone);
    // These values differ from those of a new style, so the read further down cannot succeed by
    // leaving the defaults in place.
    imp->m_hatchAngles.append(0.0);
    imp->m_hatchAngles.append(1.5708);
    imp->m_hatchScale = 2.5;
    (void)imp->m_identifierColor.setColorIndex(3);

    PvSolid3dDxfRecorder dxf2013(KtDb::kDwgAC1027);
    ASSERT_EQ(style->dxfOutFields(&dxf2013), Tavo::eOk);
    const auto &groups = dxf2013.groups;
    ASSERT_GE(groups.size(), 3u);
    // The angles close the data as a count and one 40 for each: 2, then 0 and 1.5708.
    EXPECT_EQ(std::vector<PvSolid3dGroup>(groups.end() - 3, groups.end()),
              (std::vector<PvSolid3dGroup>{{90, "2"}, {40, "0"}, {40, "1.5708"}}));
    EXPECT_EQ(std::count_if(groups.begin(), groups.end(),
                            [](const PvSolid3dGroup &g) { return g.first == 62; }),
              7);

    // A 2000 DXF file gets no colour groups; read back, the colours are the defaults and
    // everything else is as written.
    PvSolid3dDxfRecorder dxf2000(KtDb::kDwgAC1015);
    ASSERT_EQ(style->dxfOutFields(&dxf2000), Tavo::eOk);
    // A colour can take up to three DXF groups: 62 for the index, 420 for the true colour and 430
    // for a colour name. None of them may appear.
    for (const PvSolid3dGroup &group : dxf2000.groups)
        EXPECT_TRUE(group.first != 62 && group.first != 420 && group.first != 430);
    KtDbSectionViewStyle read;
    ASSERT_EQ(pvSolid3dReadDxf(dxf2000.text(), L"ACDBSECTIONVIEWSTYLE", &read, db.get()),
              Tavo::eOk);
    const auto *back = impOf<KtDbSectionViewStyleImp>(&read);
    // The style that was written has index 3 here; ByLayer is the default, since the file says
    // nothing about the colour.
    EXPECT_TRUE(back->m_identifierColor.isByLayer());
    EXPECT_EQ(back->m_hatchBackgroundColor.colorMethod(), KtCmEntityColor::kNone);
    // The scale and the angles come back although the colour groups are absent, so the reader must
    // skip the same colours that the writer left out. Otherwise later values would land in the
    // wrong fields.
    EXPECT_DOUBLE_EQ(back->m_hatchScale, 2.5);
    ASSERT_EQ(back->m_hatchAngles.length(), 2);
    EXPECT_DOUBLE_EQ(back->m_hatchAngles[1], 1.5708);
    EXPECT_STREQ(back->m_identifierExcludeCharacters.kwszPtr(), L"I, O, Q, S, X, Z");
    EXPECT_STREQ(back->m_hatchPattern.kwszPtr(), L"ANSI31");

    // With colours the identifier colour comes back too.
    KtDbSectionViewStyle colored;
    ASSERT_EQ(pvSolid3dReadDxf(dxf2013.text(), L"ACDBSECTIONVIEWSTYLE", &colored, db.get()),
              Tavo::eOk);
    EXPECT_EQ(impOf<KtDbSectionViewStyleImp>(&colored)->m_identifierColor.colorIndex(), 3);
    (void)style->close();
}

TEST_F(KtDbModelDocViewStyleTest, ASeparatorOutOfSequenceMakesAPlaceholder)
{
    KtDbDetailViewStyle *style = added<KtDbDetailViewStyle>();
    PvSolid3dDxfRecorder dxf;
    ASSERT_EQ(style->dxfOutFields(&dxf), Tavo::eOk);
    (void)style->close();

    // The unchanged groups are read first, so a failure in the cases below can be put down to the
    // one value changed there.
    KtDbDetailViewStyle good;
    EXPECT_EQ(pvSolid3dReadDxf(dxf.text(), L"ACDBDETAILVIEWSTYLE", &good, db.get()), Tavo::eOk);

    struct Case
    {
        const char *name;
        short code;
        int occurrence; // which group of that code after the subclass marker
        const char *value;
    };

    const Case cases[] = {
            {"second 71 of 5", 71, 2, "5"},
            {"class version 1", 70, 1, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvSolid3dDxfRecorder changed;
        changed.groups = dxf.groups;
        bool inOwn = false;
        int seen = 0;
        for (PvSolid3dGroup &group : changed.groups) {
            // Counting starts at the detail style's own marker. The base part has a 70 group too,
            // and without this flag the class version case would change that one.
            inOwn = inOwn || (group.first == 100 && group.second == "AcDbDetailViewStyle");
            if (inOwn && group.first == c.code && ++seen == c.occurrence)
                group.second = c.value;
        }
        KtDbDetailViewStyle read;
        EXPECT_EQ(pvSolid3dReadDxf(changed.text(), L"ACDBDETAILVIEWSTYLE", &read, db.get()),
                  Tavo::eMakeMeProxy);
    }
}

// A copy filer that says it is a file filer.
class StyleFileMemoryFiler : public PvDbMemoryTestFiler
{
public:
    // Only the reported type differs; the bytes are still kept in memory. That is enough for a
    // style to choose its file layout.
    int filerType() const override { return KtDb::kFileFiler; }
};

TEST_F(KtDbModelDocViewStyleTest, CopiesCarryOneMoreInt16ThanFilesAndBothReadBackAlike)
{
    KtDbSectionViewStyle *section = added<KtDbSectionViewStyle>();
    KtDbDetailViewStyle *detail = added<KtDbDetailViewStyle>();
    impOf<KtDbSectionViewStyleImp>(section)->m_hatchAngles.append(0.75);
    impOf<KtDbSectionViewStyleImp>(section)->m_bendLineweight = 35;
    impOf<KtDbDetailViewStyleImp>(detail)->m_modelEdge = 1;
    impOf<KtDbDetailViewStyleImp>(detail)->m_viewLabelPattern = L"%<\\AcVar ViewType>%";

    for (KtDbObject *style :
         {static_cast<KtDbObject *>(section), static_cast<KtDbObject *>(detail)}) {
        SCOPED_TRACE(pvSolid3dNarrow(style->isA()->name()));
        PvDbMemoryTestFiler copy;
        StyleFileMemoryFiler file;
        ASSERT_EQ(style->dwgOutFields(&copy), Tavo::eOk);
        ASSERT_EQ(style->dwgOutFields(&file), Tavo::eOk);
        // The copy's own part ends with one more Int16 0 than the file's.
        const auto copied = copy.bytes(), filed = file.bytes();
        ASSERT_GE(filed.size(), 50u);
        ASSERT_GE(copied.size(), 52u);
        EXPECT_EQ(copied[copied.size() - 1], 0);
        EXPECT_EQ(copied[copied.size() - 2], 0);
        // An Int16 takes two bytes, so the file's last 50 bytes must match the 50 that end two
        // bytes before the end of the copy: 50 + 2 = 52. The size checks above keep these
        // iterators in range.
        EXPECT_TRUE(std::equal(filed.end() - 50, filed.end(), copied.end() - 52));

        for (PvDbMemoryTestFiler *filer : {static_cast<PvDbMemoryTestFiler *>(&copy),
                                           static_cast<PvDbMemoryTestFiler *>(&file)}) {
            filer->rewindForRead();
            // The class makes an object of the right type, outside any database, so it is deleted
            // at the end of the pass.
            KtDbObject *read = static_cast<KtDbObject *>(style->isA()->create());
            ASSERT_EQ(read->dwgInFields(filer), Tavo::eOk);
            // Both sides are written with the copy layout, whichever filer fed the read, so one
            // comparison serves for both.
            PvDbMemoryTestFiler again;
            ASSERT_EQ(read->dwgOutFields(&again), Tavo::eOk);
            PvDbMemoryTestFiler original;
            ASSERT_EQ(style->dwgOutFields(&original), Tavo::eOk);
            // The object base of an object outside the database differs; its own part does not.
            const auto a = again.bytes(), b = original.bytes();
            ASSERT_GE(b.size(), 200u);
            EXPECT_TRUE(std::equal(a.end() - 200, a.end(), b.end() - 200));
            delete read;
        }
    }
    // A newer class version is a placeholder.
    PvDbMemoryTestFiler newer;
    // The qualified call writes the object base alone. The Int16 after it stands where a style
    // expects its class version: 1, where the styles write 0.
    ASSERT_EQ(KtDbSystemInternals::getImpObject(detail)->KtDbImpObject::dwgOutFields(&newer),
              Tavo::eOk);
    ASSERT_EQ(newer.writeInt16(1), Tavo::eOk);
    newer.rewindForRead();
    KtDbDetailViewStyle later;
    EXPECT_EQ(later.dwgInFields(&newer), Tavo::eMakeMeProxy);
    (void)section->close();
    (void)detail->close();
}

} // namespace
