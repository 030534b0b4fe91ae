// Entity properties older DWG versions have no field for: round-trip records in the "ACAD"
// extended data of the file, taken back on loading and after the save.

#include "KtCmColor.h"
#include "KtDbEntityImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbXrecord.h"
#include "KtPalette.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Checks that an entity's lineweight, true colour and shadow setting survive a save to a DWG
// version without fields for them. decompose turns them into records in the entity's own "ACAD"
// data, compose applies and removes those records, and acadOf lists the data as text so that a
// test can compare it before and after. saveAndRead takes the same path through a real file and a
// second database. All tests but the one for the code table work on lineId, which SetUp appends
// and closes; the helpers open it themselves, so a test closes its own pointer before calling one.
class KtDbEntityRoundTripTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbEntityRoundTripTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 4, 0));
        ASSERT_EQ(model->appendKtDbEntity(lineId, line), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);
    }

    // The "ACAD" extended data of id as "code=value;" items.
    static std::string acadOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        resbuf *chain = object ? object->xData(L"ACAD") : nullptr;
        std::string text;
        // The first item is the 1001 application name and is passed over. No data at all and a
        // chain with nothing but the name therefore both give an empty string.
        for (const resbuf *rb = chain ? chain->rbnext : nullptr; rb; rb = rb->rbnext) {
            text += std::to_string(rb->restype) + "=";
            // Integers are printed without sign, so that flagged values can be compared with their
            // hex form: a 1070 of 0x9207 is held as -28153 and comes out as 37383.
            if (rb->restype == 1070)
                text += std::to_string(static_cast<unsigned short>(rb->resval.rint));
            else if (rb->restype == 1071)
                text += std::to_string(static_cast<unsigned int>(rb->resval.rlong));
            else if (rb->resval.rstring)
                text += saveLoadNarrow(rb->resval.rstring);
            text += ";";
        }
        (void)ktutRelRb(chain);
        if (object)
            (void)object->close();
        return text;
    }

    // Opens the line for writing, hands it to change and closes it. An ASSERT that fails inside
    // change returns from the lambda alone, so the line is still closed.
    template <class Change> void changeLine(Change change)
    {
        KtDbEntity *line = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(lineId, line, KtDb::kForWrite), Tavo::eOk);
        change(line);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }

    // Runs just the step a save takes before writing, and leaves its records on the object.
    // Nothing takes them back until compose is called, which lets a test look at them.
    static Tavo::ErrorStatus decompose(KtDbObjectId id, KtDb::KtDbDwgVersion version)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        // Starts as true so that the check below holds only when the call itself sets it to false.
        bool exchange = true;
        const Tavo::ErrorStatus es = KtDbSystemInternals::getImpObject(object)->decomposeForSave(
                version, replacement, replacementId, exchange);
        EXPECT_EQ(replacement, nullptr);
        EXPECT_FALSE(exchange);
        (void)object->close();
        return es;
    }

    // Runs the loading step alone. The version passed is fixed, also for records that decompose
    // made for another one.
    static Tavo::ErrorStatus compose(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        const Tavo::ErrorStatus es = KtDbSystemInternals::getImpObject(object)->composeForLoad(
                object, 0, KtDb::kDwgAC1014);
        (void)object->close();
        return es;
    }

    // Saves as DWG of version, checks the drawing is as it was, and loads the file into read.
    void saveAndRead(KtDbDatabase &read, KtDb::KtDbDwgVersion version, KtDbObjectId &readLine)
    {
        // saveAs decomposes and must compose again afterwards, so the live object's data has to
        // read the same on both sides of the call.
        const std::string before = acadOf(lineId);
        const std::wstring path = tempPath("entrt" + std::to_string(version), ".dwg");
        ASSERT_EQ(db->saveAs(path.c_str(), false, version), Tavo::eOk);
        EXPECT_EQ(acadOf(lineId), before);
        ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
        std::remove(std::string(path.begin(), path.end()).c_str());
        // Handles are kept in the file, so the line is found in the other database by its old
        // handle; false asks for no new entry if it is missing.
        ASSERT_EQ(read.getKtDbObjectId(readLine, false, lineId.handle()), Tavo::eOk);
    }

    KtDbObjectId lineId;
};

} // namespace

// A code is 128 plus the weight's place in the table: weight 0 gives 128, 35 gives 137 (place 9)
// and 211 gives 151 (place 23). Reading goes by the low byte, so 0x1289 is taken as 0x89, which is
// 137, and gives 35 as well. 0x7F lies below 128 and reads as by layer.
TEST_F(KtDbEntityRoundTripTest, LineweightCodesFollowTheStandardTable)
{
    struct Case
    {
        int weight;
        short code;
        // Equals weight except for 37, which is not in the table: it is written as 128 and so
        // returns as 0.
        int back;
    };

    for (const Case c :
         {Case{0, 128, 0}, Case{35, 137, 35}, Case{211, 151, 211},
          Case{KtDb::kLnWtByBlock, 158, KtDb::kLnWtByBlock},
          Case{KtDb::kLnWtByLwDefault, 159, KtDb::kLnWtByLwDefault}, Case{37, 128, 0}}) {
        SCOPED_TRACE(c.weight);
        EXPECT_EQ(KtDbEntityImp::roundTripLineWeightCode(c.weight), c.code);
        EXPECT_EQ(KtDbEntityImp::lineWeightFromRoundTripCode(c.code), c.back);
    }
    // Indices without a weight, and the high byte, read as by layer.
    for (const short code : {short{152}, short{157}, short{0x7F}, short{0x1289}})
        EXPECT_EQ(KtDbEntityImp::lineWeightFromRoundTripCode(code),
                  code == 0x1289 ? 35 : KtDb::kLnWtByLayer)
                << code;
}

TEST_F(KtDbEntityRoundTripTest, ALineweightSavedAsR14ComesBackWithoutItsRecord)
{
    changeLine([](KtDbEntity *line) { ASSERT_EQ(line->setLineWeight(KtDb::kLnWt035), Tavo::eOk); });
    ASSERT_EQ(decompose(lineId, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_EQ(acadOf(lineId), "1000=RTLwPs;1070=137;");
    ASSERT_EQ(compose(lineId), Tavo::eOk);
    EXPECT_EQ(acadOf(lineId), "");
    // 2000 has the field; so has every DXF file.
    ASSERT_EQ(decompose(lineId, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(acadOf(lineId), "");

    // Built without a default drawing, as readDwgFile needs an empty database.
    KtDbDatabase read(false, true);
    KtDbObjectId readLine;
    saveAndRead(read, KtDb::kDwgAC1014, readLine);
    KtDbEntity *line = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(readLine, line, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(line->lineWeight(), KtDb::kLnWt035);
    ASSERT_EQ(line->close(), Tavo::eOk);
    EXPECT_EQ(acadOf(readLine), "");
}

TEST_F(KtDbEntityRoundTripTest, ATrueColourSavedAs2000ComesBackUnlessTheIndexChanged)
{
    // A host whose palette gives the nearest index.
    KtPalette::releaseAllInstance();
    // Declared before release below: locals are destroyed in reverse order, so the palettes are
    // let go while this host is still in place.
    PvDbTestHostScope scope;
    scope.host.internal.makesPalettes = true;

    struct PaletteRelease
    {
        ~PaletteRelease() { KtPalette::releaseAllInstance(); }
    } release;

    KtCmColor white;
    ASSERT_EQ(white.setRGB(255, 255, 255), Tavo::eOk);
    // The record below holds this index in its low byte, so the expected 0x9207 is right only
    // while white maps to 7.
    ASSERT_EQ(KtCmEntityColor::lookUpACI(255, 255, 255), 7);
    changeLine([&](KtDbEntity *line) { ASSERT_EQ(line->setColor(white), Tavo::eOk); });
    ASSERT_EQ(decompose(lineId, KtDb::kDwgAC1015), Tavo::eOk);
    const std::string record = "1000=RTTcAl;1070=" + std::to_string(0x9207)
                               + ";1071=" + std::to_string(white.color()) + ";1000=$$NoName$$;";
    EXPECT_EQ(acadOf(lineId), record);
    // An older program changed the index: the record goes, the colour stays as it is.
    changeLine([](KtDbEntity *line) { ASSERT_EQ(line->setColorIndex(3), Tavo::eOk); });
    // The record was made for index 7 and the line now has 3. That difference tells compose that
    // the record is out of date.
    ASSERT_EQ(compose(lineId), Tavo::eOk);
    EXPECT_EQ(acadOf(lineId), "");
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lineId, entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(entity->colorIndex(), 3);
    ASSERT_EQ(entity->close(), Tavo::eOk);

    changeLine([&](KtDbEntity *line) { ASSERT_EQ(line->setColor(white), Tavo::eOk); });
    KtDbDatabase read(false, true);
    KtDbObjectId readLine;
    saveAndRead(read, KtDb::kDwgAC1015, readLine);
    ASSERT_EQ(ktdbOpenObjectAs(readLine, entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(entity->color().color(), white.color());
    ASSERT_EQ(entity->close(), Tavo::eOk);
    EXPECT_EQ(acadOf(readLine), "");
}

TEST_F(KtDbEntityRoundTripTest, ShadowsAndMalformedRecordsAndDxfSaves)
{
    changeLine([](KtDbEntity *line) {
        ASSERT_EQ(line->setCastShadows(false), Tavo::eOk);
        ASSERT_EQ(line->setLineWeight(KtDb::kLnWtByBlock), Tavo::eOk);
    });
    ASSERT_EQ(decompose(lineId, KtDb::kDwgAC1012), Tavo::eOk);
    EXPECT_EQ(acadOf(lineId), "1000=RTLwPs;1070=158;1000=RTShadowFlags;1070=2;");
    // Both values are changed before composing to show that these two records win over what the
    // entity holds, unlike the colour record, which gives way to a changed index.
    changeLine([](KtDbEntity *line) {
        ASSERT_EQ(line->setCastShadows(true), Tavo::eOk);
        ASSERT_EQ(line->setLineWeight(KtDb::kLnWtByLayer), Tavo::eOk);
    });
    ASSERT_EQ(compose(lineId), Tavo::eOk);
    EXPECT_EQ(acadOf(lineId), "");
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lineId, entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(entity->castShadows());
    EXPECT_EQ(entity->lineWeight(), KtDb::kLnWtByBlock);
    ASSERT_EQ(entity->close(), Tavo::eOk);

    // A true-colour record without its colour word is dropped without effect.
    changeLine([](KtDbEntity *line) {
        resbuf *chain = ktutBuildList(1001, L"ACAD", 1000, L"RTTcAl", 1070, 0x9207, 1000,
                                      L"$$NoName$$", RB_NONE);
        ASSERT_EQ(line->setXData(chain), Tavo::eOk);
        (void)ktutRelRb(chain);
    });
    ASSERT_EQ(compose(lineId), Tavo::eOk);
    // Only the name and the code of the record are removed. The string after them is not
    // recognised on its own and stays.
    EXPECT_EQ(acadOf(lineId), "1000=$$NoName$$;");

    // DXF files hold every property themselves.
    changeLine([](KtDbEntity *line) {
        // A chain with nothing but the application name deletes that application's data, here the
        // string left over from above.
        resbuf *chain = ktutBuildList(1001, L"ACAD", RB_NONE);
        ASSERT_EQ(line->setXData(chain), Tavo::eOk);
        (void)ktutRelRb(chain);
        ASSERT_EQ(line->setLineWeight(KtDb::kLnWt035), Tavo::eOk);
    });
    const std::wstring path = tempPath("entrtdxf");
    ASSERT_EQ(db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    std::ifstream in(std::string(path.begin(), path.end()));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("RTLwPs"), std::string::npos);
    std::remove(std::string(path.begin(), path.end()).c_str());
}

TEST_F(KtDbEntityRoundTripTest, ComposeLeavesABareEntityAndReachesTheDictionaryOfOneWithout)
{
    // An entity with nothing beside its fields composes to itself.
    ASSERT_EQ(compose(lineId), Tavo::eOk);
    EXPECT_EQ(acadOf(lineId), "");
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lineId, entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(entity->extensionDictionary().isNull());
    EXPECT_EQ(entity->lineWeight(), KtDb::kLnWtByLayer);
    ASSERT_EQ(entity->close(), Tavo::eOk);

    // One without extended data but with an extension dictionary still has the object's step
    // taken: a dictionary id that names no dictionary is dropped there.
    KtDbObjectId record;
    auto *xrecord = new KtDbXrecord;
    ASSERT_EQ(db->addKtDbObject(record, xrecord), Tavo::eOk);
    ASSERT_EQ(xrecord->close(), Tavo::eOk);
    changeLine([&](KtDbEntity *line) {
        // Set through the implementation object, which takes the id without looking at what it
        // names; the check after it shows that the wrong id is really there.
        KtDbSystemInternals::getImpObject(line)->setXDictionaryId(record);
        EXPECT_EQ(line->extensionDictionary(), record);
    });
    ASSERT_EQ(compose(lineId), Tavo::eOk);
    ASSERT_EQ(ktdbOpenObjectAs(lineId, entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(entity->extensionDictionary().isNull());
    ASSERT_EQ(entity->close(), Tavo::eOk);
}
