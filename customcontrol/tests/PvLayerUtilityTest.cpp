// The layers of the working database as records and rows, the lineweight texts and the flag
// setters; and every answer when no drawing is the working one.

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewport.h"
#include "KtEdFlatFunctions.h"
#include "PvCcLayerTestSupport.h"
#include "PvCustomControl.h"
#include "PvSysvarTestSupport.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A new drawing with "Layer1" (true colour 10,20,30) and "Layer2" as the working database.
class PvLayerUtilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-built drawing.
        ASSERT_TRUE(sysvars.started);
        KtDbLayerTable *table = nullptr;
        // Open for write because the loop adds records to the table; it stays open until both
        // layers are in.
        ASSERT_EQ(drawing.database()->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
        for (const wchar_t *name : {L"Layer1", L"Layer2"}) {
            auto *record = new KtDbLayerTableRecord;
            ASSERT_EQ(record->setName(name), Tavo::eOk);
            // Only Layer1 gets a colour of its own, which the row and item checks look for later.
            if (std::wstring(name) == L"Layer1") {
                KtCmColor colour;
                ASSERT_EQ(colour.setRGB(10, 20, 30), Tavo::eOk);
                record->setColor(colour);
            }
            ASSERT_EQ(table->add(record), Tavo::eOk);
            (void)record->close();
        }
        (void)table->close();
    }

    // restype tells which member of the value union counts, so it has to be set along with rint. A
    // failed assertion leaves only this helper; the calling test goes on.
    void setLwunits(short units)
    {
        resbuf value{};
        value.restype = RTSHORT;
        value.resval.rint = units;
        ASSERT_EQ(ktedSetVar(L"LWUNITS", &value), RTNORMAL);
    }

    // Members are built in this order and destroyed in reverse, so the system variables are there
    // before the drawing and outlast it.
    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    PvLayerUtility utility;
};

// The same number reads differently by the flag: as a code, 25 is hundredths of a millimetre and
// gives 0.25 mm; as an index, 7 is the table position that holds 25.
TEST_F(PvLayerUtilityTest, LineWeightTextsFollowTheCodesTheIndexTableAndLwunits)
{
    setLwunits(1);

    // Codes below zero have names instead of a width. As an index, 30 and 31 give Block and
    // Default, and 32 falls back to Layer. 263 gives the text of 7, since 263 - 256 = 7 is what
    // eight bits keep.
    const struct
    {
        int value;
        bool isIndex;
        const char *text;
    } cases[] = {{-3, false, "Default"}, {-2, false, "Block"},    {-1, false, "Layer"},
                 {25, false, "0.25 mm"}, {211, false, "2.11 mm"}, {0, false, "0.00 mm"},
                 {7, true, "0.25 mm"},   {24, true, "Layer"},     {29, true, "Layer"},
                 {30, true, "Block"},    {31, true, "Default"},   {32, true, "Layer"},
                 {263, true, "0.25 mm"}};

    for (const auto &c : cases)
        EXPECT_EQ(StringByLineWeight(c.value, c.isIndex), QString::fromUtf8(c.text))
                << c.value << (c.isIndex ? " as index" : "");
    // These indices lie between the last width, 23 for 211, and the named entries at 30 and 31.
    for (int i = 24; i <= 29; ++i)
        EXPECT_EQ(StringByLineWeight(i, true), QStringLiteral("Layer")) << i;

    // Now in inches with three decimals: 0.25 / 25.4 = 0.0098 gives 0.010, and 2.11 / 25.4 =
    // 0.0831 gives 0.083. Named codes do not depend on the unit.
    setLwunits(0);
    EXPECT_EQ(StringByLineWeight(25, false), QStringLiteral("0.010 \""));
    EXPECT_EQ(StringByLineWeight(211, false), QStringLiteral("0.083 \""));
    EXPECT_EQ(StringByLineWeight(0, false), QStringLiteral("0.000 \""));
    EXPECT_EQ(StringByLineWeight(-3, false), QStringLiteral("Default"));

    EXPECT_EQ(lineWeightByIndex(31), -3);
    EXPECT_EQ(lineWeightByIndex(23), 211);
    EXPECT_EQ(lineWeightByIndex(0), 0);
    EXPECT_EQ(lineWeightByIndex(32), -1);
    // The cast gives -1 where char is signed and 255 where it is not; both lie outside the table
    // and answer -1.
    EXPECT_EQ(lineWeightByIndex(static_cast<char>(-1)), -1);
}

TEST_F(PvLayerUtilityTest, RowsDescribeEveryLayerAndAppendToTheList)
{
    ASSERT_TRUE(utility.isModelSpace());
    QList<QStringList> rows;
    ASSERT_EQ(utility.getAllLayerDate(rows), 3);
    // The second call returns 3 again, the layers it added and not the length of the list, which
    // is now 6.
    ASSERT_EQ(utility.getAllLayerDate(rows), 3);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0][1], QStringLiteral("0"));
    // Cell 0 tells whether the layer is the current one, cell 1 holds its name.
    EXPECT_EQ(rows[0][0], QStringLiteral("true"));
    EXPECT_EQ(rows[1][1], QStringLiteral("Layer1"));
    EXPECT_EQ(rows[1][0], QStringLiteral("false"));
    EXPECT_TRUE(rows[1][5].startsWith(QStringLiteral("ll*"))) << rows[1][5].toStdString();
    EXPECT_TRUE(rows[1][5].endsWith(QStringLiteral(";10,20,30"))) << rows[1][5].toStdString();
    // Row 4 is 3 + 1, Layer1 from the second pass, and must match the first pass in all cells.
    EXPECT_EQ(rows[4], rows[1]);
    for (const QStringList &row : rows) {
        // Has to stop the test before cell 11 is read from a row that is too short.
        ASSERT_EQ(row.size(), 13);
        EXPECT_EQ(row[2], QStringLiteral("true"));
        EXPECT_EQ(row[11], QStringLiteral("false"));
    }

    // The list is handed over to the caller, so the unique_ptr frees it.
    std::unique_ptr<QList<PvCc::LayerItemData>> items(utility.getAllLayer());
    ASSERT_EQ(items->size(), 3);
    EXPECT_EQ(items->at(1).name, QStringLiteral("Layer1"));
    EXPECT_EQ(items->at(1).color, QColor(10, 20, 30));
    PvCc::LayerItemData current;
    ASSERT_TRUE(utility.getCurrentLayer(current));
    EXPECT_EQ(current.name, QStringLiteral("0"));
    EXPECT_TRUE(current.isOn);
}

TEST_F(PvLayerUtilityTest, SettersAnswerWhetherTheyWrote)
{
    // The lookup is case-sensitive: layer1 does not find Layer1, and a setter given that name
    // reports false.
    EXPECT_EQ(getLayerByName(QStringLiteral("layer1")), nullptr);
    EXPECT_FALSE(utility.setLayerOff(QStringLiteral("layer1"), false));

    // The flag of setLayerOff means on: false switches the layer off, as isOff shows below. The
    // lock and freeze setters take the state they are named for.
    ASSERT_TRUE(utility.setLayerOff(QStringLiteral("Layer1"), false));
    ASSERT_TRUE(utility.setLayerLock(QStringLiteral("Layer1"), true));
    ASSERT_TRUE(utility.setLayerFrozen(QStringLiteral("Layer1"), true));
    ASSERT_TRUE(utility.setLayerPlot(QStringLiteral("Layer1"), false));
    // The record found here is closed again before the next setter works on the same layer.
    KtDbLayerTableRecord *record = getLayerByName(QStringLiteral("Layer1"));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isOff());
    EXPECT_TRUE(record->isLocked());
    EXPECT_TRUE(record->isFrozen());
    EXPECT_FALSE(record->isPlottable());
    (void)record->close();
    ASSERT_TRUE(utility.setLayerOff(QStringLiteral("Layer1"), true));
    record = getLayerByName(QStringLiteral("Layer1"));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isOff());
    (void)record->close();

    // The current layer refuses to freeze, and nothing is written.
    EXPECT_FALSE(utility.setLayerFrozen(QStringLiteral("0"), true));
    record = getLayerByName(QStringLiteral("0"));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isFrozen());
    (void)record->close();
}

TEST(PvLayerUtilityNoDrawingTest, EveryOperationAnswersNoDrawing)
{
    PvSysvarTestDrawing drawing;
    // The drawing still exists; it is just no longer the working one, and that alone must make
    // each call below answer empty or false.
    drawing.host().setWorkingDatabase(nullptr);
    PvLayerUtility utility;
    // Asked before pCurDb is looked at, because this call brings the cached pointer up to date.
    EXPECT_EQ(getCurrentDb(), nullptr);
    EXPECT_EQ(pCurDb, nullptr);
    EXPECT_EQ(getLayerByName(QStringLiteral("0")), nullptr);
    std::unique_ptr<QList<PvCc::LayerItemData>> items(utility.getAllLayer());
    // Without a drawing the result is an empty list, not null, so it can be dereferenced and still
    // has to be freed.
    EXPECT_TRUE(items->isEmpty());
    PvCc::LayerItemData data;
    // A marker value: the failed call must leave the caller's data as it was.
    data.name = QStringLiteral("kept");
    EXPECT_FALSE(utility.getCurrentLayer(data));
    EXPECT_EQ(data.name, QStringLiteral("kept"));
    QList<QStringList> rows{QStringList{QStringLiteral("kept")}};
    EXPECT_EQ(utility.getAllLayerDate(rows), 0);
    EXPECT_EQ(rows.size(), 1);
    EXPECT_FALSE(utility.setLayerOff(QStringLiteral("0"), false));
    EXPECT_FALSE(utility.setLayerLock(QStringLiteral("0"), true));
    EXPECT_FALSE(utility.setLayerFrozen(QStringLiteral("0"), true));
    EXPECT_FALSE(utility.setLayerPlot(QStringLiteral("0"), false));

    // No host services at all: the cache is cleared as well.
    pCurDb = drawing.database();
    // The services pointer is global, so it is put back at the end for the drawing's own teardown
    // and for later tests. The cache was filled just before, so the null below shows that it was
    // really cleared.
    KtDbHostApplicationServices *saved = s_pServices;
    (void)ktdbSetHostApplicationServices(nullptr);
    EXPECT_EQ(getCurrentDb(), nullptr);
    EXPECT_EQ(pCurDb, nullptr);
    EXPECT_EQ(getLayerByName(QStringLiteral("0")), nullptr);
    EXPECT_EQ(utility.getAllLayerDate(rows), 0);
    EXPECT_FALSE(utility.setLayerOff(QStringLiteral("0"), false));
    (void)ktdbSetHostApplicationServices(saved);
}

} // namespace

namespace {

// A corpus drawing laid out on paper, whose current viewport freezes some of its layers.
TEST(PvLayerUtilityCorpusTest, PaperSpaceRowsTellTheCurrentViewportsFreeze)
{
    PvCcCorpusLayerDrawing drawing;
    if (!drawing.present)
        GTEST_SKIP() << "no corpus";
    // A missing corpus skips the test, but a drawing that is present and fails to load is an
    // error.
    ASSERT_TRUE(drawing.loaded);
    KtDbDatabase &db = *drawing.db;

    PvLayerUtility utility;
    // In paper space cell 11 follows the freeze list of the current viewport, which is what this
    // test is about.
    EXPECT_FALSE(utility.isModelSpace());
    QList<QStringList> rows;
    ASSERT_EQ(utility.getAllLayerDate(rows), 5);
    QStringList names, frozen;
    for (const QStringList &row : rows) {
        names << row[1];
        frozen << row[11];
    }
    // Table order is the order of the file's layer table.
    EXPECT_EQ(names.join(','), QStringLiteral("0,Layer1,Layer2,Layer3,Defpoints"));
    // The active viewport is the layout's sheet, which freezes nothing.
    EXPECT_EQ(frozen.join(','), QStringLiteral("false,false,false,false,false"));

    // Once it freezes Layer2, that row and only that one tells so.
    KtDbObject *object = nullptr;
    // Asking for the viewport class at opening lets the cast below be used without a null check.
    ASSERT_EQ(ktdbOpenKtDbObject(object, ktdbGetCurVportId(&db), KtDb::kForWrite,
                                 KtDbViewport::desc(), false),
              Tavo::eOk);
    KtDbLayerTableRecord *layer2 = getLayerByName(QStringLiteral("Layer2"));
    ASSERT_NE(layer2, nullptr);
    KtArray<KtDbObjectId> layers;
    // Only the id is needed, so the layer record can be closed before the viewport freezes it.
    layers.append(layer2->objectId());
    (void)layer2->close();
    EXPECT_EQ(KtDbViewport::cast(object)->freezeLayersInViewport(layers), Tavo::eOk);
    (void)object->close();
    // getAllLayerDate appends, so without this the loop below would see ten rows instead of five.
    rows.clear();
    ASSERT_EQ(utility.getAllLayerDate(rows), 5);
    frozen.clear();
    for (const QStringList &row : rows)
        frozen << row[11];
    // The third place is Layer2 in the table order checked above.
    EXPECT_EQ(frozen.join(','), QStringLiteral("false,false,true,false,false"));
}

} // namespace
