// Version texts, the choice of loader and writer, object classes, owned-object queuing and the
// saving progress text.
#include "KtDbFilerController.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbStub.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "PvDbColorFakeFilers.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A null object, or one without a runtime class, gives an empty string, so a wrong result shows up
// as a failed comparison and not as a crash. Each wide character is narrowed on its own, which
// holds for ASCII class names only.
std::string className(const KtRxObject *object)
{
    if (!object || !object->isA())
        return "";
    std::wstring name = object->isA()->name();
    return std::string(name.begin(), name.end());
}

class KtDbFilerControllerTest : public ::testing::Test
{
protected:
    // The framework calls this before every test of the fixture, so the runtime start has to
    // tolerate being called repeatedly in one process.
    void SetUp() override { pvDwgTestStartRuntime(); }
};

TEST_F(KtDbFilerControllerTest, VersionTextsToNumbersAndBack)
{
    // Several texts may share a number: AC402b and AC1018 both give 25. The match covers the whole
    // text and its case, so "ac1015", "AC10150" and "AC101" all fall to 32766, the same number
    // AC1032 gets.
    const struct
    {
        const char *text;
        int version;
    } fromText[] = {
            {"AC1.2", 0},       {"AC1.40", 0},    {"AC2.10", 5},     {"AC1001", 8},
            {"AC1009", 16},     {"AC1012", 19},   {"AC1014", 21},    {"AC1500", 22},
            {"AC1015", 23},     {"AC402a", 24},   {"AC402b", 25},    {"AC1018", 25},
            {"AC701a", 26},     {"AC1021", 27},   {"AC802@", 28},    {"AC1024", 29},
            {"AC901@", 30},     {"AC1027", 31},   {"AC1032", 32766}, {"ac1015", 32766},
            {"AC10150", 32766}, {"AC101", 32766}, {"", 32766},
    };

    for (const auto &c : fromText) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PvDb::PvDbDwgVersionFromStr(c.text), c.version);
    }
    // Null is answered like an unknown text.
    EXPECT_EQ(PvDb::PvDbDwgVersionFromStr(nullptr), 32766);

    // The way back is not the inverse of the table above. AC402a reads as 24, but 24 writes as
    // AC1018; AC1001 reads as 8, but 8 has no text.
    const struct
    {
        int version;
        const char *text;
    } toText[] = {
            {8, ""},        {9, "AC1002"},  {12, ""},       {16, "AC1009"}, {17, ""},
            {22, "AC1500"}, {23, "AC1015"}, {24, "AC1018"}, {25, "AC1018"}, {26, "AC701a"},
            {28, ""},       {30, ""},       {31, "AC1027"}, {32, ""},       {-1, ""},
    };

    for (const auto &c : toText) {
        SCOPED_TRACE(c.version);
        // A number without a text must give an empty string and not null, since this comparison
        // tells the two apart.
        EXPECT_STREQ(PvDb::PvDbDwgVersionToStr(c.version), c.text);
    }
}

TEST_F(KtDbFilerControllerTest, PicksTheLoaderByTheVersionText)
{
    using namespace std::string_literals;

    const struct
    {
        const char *name;
        // The s suffix keeps zero bytes in the count: "AC1015\0"s holds seven bytes and is
        // accepted, while "AC1015"s holds six, has no terminator and is refused. In the row with
        // 18 filler characters the terminator is the 25th byte, one past the 24 named there.
        std::string bytes;
        // When set, 23 and 16 are refused as unsupported while 25 still gets its loader.
        bool refusePre2004;
        // Refusals come in two kinds. A text of a known form that has no loader, such as AC1099 or
        // AC402a, is unsupported; a text that is unknown, runs on or lacks its terminator is a bad
        // header.
        Tavo::ErrorStatus status;
        int version;
        // Null means that no controller may come back; the version of such a row is not compared.
        const char *loader;
    } cases[] = {
            {"R2000", "AC1015\0\0\0\0\0\x0f"s, false, Tavo::eOk, 23, "PvDwgFileLoader"},
            {"R14", "AC1014\0"s, false, Tavo::eOk, 21, "PvDwgFileLoader"},
            {"2004", "AC1018\0"s, false, Tavo::eOk, 25, "PvDwgR18FileLoader"},
            {"2004 pre-release", "AC402b\0"s, false, Tavo::eOk, 25, "PvDwgR18FileLoader"},
            {"2007", "AC1021\0"s, false, Tavo::eOk, 27, "PvDwgR21FileLoader"},
            {"2010", "AC1024\0"s, false, Tavo::eOk, 29, "PvDwgR24FileLoader"},
            {"2013", "AC1027\0"s, false, Tavo::eOk, 31, "PvDwgR24FileLoader"},
            {"R12", "AC1009\0"s, false, Tavo::eOk, 16, "PvDwgR12Loader"},
            {"oldest", "AC1.40\0"s, false, Tavo::eOk, 0, "PvDwgR12Loader"},
            {"2004 while refusing older", "AC1018\0"s, true, Tavo::eOk, 25, "PvDwgR18FileLoader"},
            {"refused pre-release", "AC402a\0"s, false, Tavo::eUnsupportedFileFormat, 0, nullptr},
            {"R2000 refused", "AC1015\0"s, true, Tavo::eUnsupportedFileFormat, 0, nullptr},
            {"R12 refused", "AC1009\0"s, true, Tavo::eUnsupportedFileFormat, 0, nullptr},
            {"later generation", "AC1032\0\0\0"s, false, Tavo::eUnsupportedFileFormat, 0, nullptr},
            {"much later generation", "AC1099\0"s, false, Tavo::eUnsupportedFileFormat, 0, nullptr},
            {"not a drawing", "XY1015\0"s, false, Tavo::eBadDwgHeader, 0, nullptr},
            {"text runs on", "AC1015X\0"s, false, Tavo::eBadDwgHeader, 0, nullptr},
            {"unterminated", "AC1015"s, false, Tavo::eBadDwgHeader, 0, nullptr},
            {"terminator past 24 bytes", "AC1015" + std::string(18, 'x') + "\0"s, false,
             Tavo::eBadDwgHeader, 0, nullptr},
            {"unknown text", "AC9999\0"s, false, Tavo::eBadDwgHeader, 0, nullptr},
            {"later text runs on", "AC1032a\0"s, false, Tavo::eBadDwgHeader, 0, nullptr},
            {"two bytes", "AC"s, false, Tavo::eBadDwgHeader, 0, nullptr},
            {"empty", ""s, false, Tavo::eBadDwgHeader, 0, nullptr},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf stream;
        pvDwgFillStream(stream, c.bytes);
        // No row expects this value, so a call that leaves the status unset fails the comparison
        // below.
        Tavo::ErrorStatus status = Tavo::eInvalidInput;
        // The test owns the returned controller. It is declared after the stream it points to, so
        // it is destroyed first.
        std::unique_ptr<KtDbFilerController> controller(
                KtDbFilerController::createFilerController(&stream, status, c.refusePre2004));
        EXPECT_EQ(status, c.status);
        if (!c.loader) {
            EXPECT_EQ(controller, nullptr);
            continue;
        }
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(className(controller.get()), c.loader);
        EXPECT_EQ(controller->dwgVersion(), c.version);
        EXPECT_EQ(controller->stream(), &stream);
        EXPECT_EQ(stream.tell(), 0u) << "the stream is left at its start";
    }
}

TEST_F(KtDbFilerControllerTest, ANewLoaderKeepsTheDefaultMaintenanceRelease)
{
    PvFlatMemBuf stream;
    // The explicit length of 7 keeps the terminating zero; a string built from the bare literal
    // would stop at six characters and be refused as a bad header.
    pvDwgFillStream(stream, std::string("AC1015\0", 7));
    Tavo::ErrorStatus status = Tavo::eOk;
    std::unique_ptr<KtDbFilerController> controller(
            KtDbFilerController::createFilerController(&stream, status, false));
    ASSERT_NE(controller, nullptr);
    // The data ends right after the version text, so the 8 cannot have come from the stream.
    EXPECT_EQ(controller->maintenanceRelease(), 8);
    EXPECT_TRUE(controller->supportsPartialLoading());
    // The plain controller in the progress test answers eOk to a null database; a loader has to
    // refuse it.
    EXPECT_EQ(controller->startDbLoading(nullptr, nullptr), Tavo::eNoDatabase)
            << "a loader must not report a load that did not happen";
}

TEST_F(KtDbFilerControllerTest, WritersExistOnlyForTheWrittenGenerations)
{
    // A number missing from this table must give no writer. That includes 22 and 24, which do have
    // version texts.
    const struct
    {
        int version;
        const char *writer;
    } withWriter[] = {
            {20, "PvDwgFileWriter"},    {21, "PvDwgFileWriter"},    {23, "PvDwgFileWriter"},
            {25, "PvDwgR18FileWriter"}, {27, "PvDwgR21FileWriter"}, {29, "PvDwgR24FileWriter"},
            {31, "PvDwgR27FileWriter"},
    };

    // The range runs past both ends of the table, so the numbers just outside it and the gaps
    // within it are tried as well.
    for (int version = -1; version <= 33; ++version) {
        SCOPED_TRACE(version);
        std::unique_ptr<KtDbFilerController> writer(
                KtDbFilerController::createFilerControllerForWrite(version));
        const char *expected = nullptr;
        for (const auto &w : withWriter) {
            if (w.version == version)
                expected = w.writer;
        }
        if (!expected) {
            EXPECT_EQ(writer, nullptr);
            continue;
        }
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(className(writer.get()), expected);
    }
}

TEST_F(KtDbFilerControllerTest, ObjectTypesMapToRuntimeClasses)
{
    KtDbFilerController controller;
    // These types resolve on a controller that has neither a stream nor a database.
    EXPECT_EQ(controller.getObjectClass(19), KtDbLine::desc());
    EXPECT_EQ(controller.getObjectClass(498), KtDbUndeadEntity::desc());
    EXPECT_EQ(controller.getObjectClass(499), KtDbUndeadObject::desc());
    // 200 is a predefined number but no object of the file has that type; 9 is unassigned.
    for (unsigned short type : {0, 9, 83, 200, 497, 500, 0x8001}) {
        SCOPED_TRACE(type);
        // 497 and 500 are the neighbours of the two undead types, so a range check that is off by
        // one in either direction shows here.
        EXPECT_EQ(controller.getObjectClass(type), nullptr);
    }
    // Type 0 maps to no class above, which lets 0 stand for "no class number" here.
    EXPECT_EQ(controller.getClassId(KtDbLine::desc()), 0) << "no database";
}

TEST_F(KtDbFilerControllerTest, EveryFilerHasItsOwnDefaultController)
{
    PvDbColorDwgFiler first, second;
    ASSERT_NE(first.controller(), nullptr);
    // Comparing with desc() demands the plain controller class itself; a derived loader or writer
    // would not pass.
    EXPECT_EQ(first.controller()->isA(), KtDbFilerController::desc());
    EXPECT_NE(first.controller(), second.controller());
    // 31 is the number that AC1027 reads as. The last class number, 499, equals the type of
    // KtDbUndeadObject in the test above, so the predefined numbers end there.
    EXPECT_EQ(first.controller()->dwgVersion(), 31);
    EXPECT_EQ(first.controller()->lastClassNumber(), 499u);
}

// Records what the controller tells its progress meter, so that the test can check captions and
// stops after the calls.
class RecordingMeter : public KtDbHostApplicationProgressMeter
{
public:
    void start(const wchar_t *caption) override
    {
        captions.push_back(caption ? caption : L"(null)");
    }

    void stop() override { ++stops; }

    void setLimit(int max) override { limit = max; }

    std::vector<std::wstring> captions;
    int stops = 0;
    int limit = -1;
};

TEST_F(KtDbFilerControllerTest, SavingProgressNamesTheFileUnlessTheNameIsTooLong)
{
    RecordingMeter meter;
    KtDbFilerController controller;
    // The meter reaches the controller only through this call; startProgressMeter is not given it.
    // The meter is declared first and so outlives the controller.
    ASSERT_EQ(controller.startDbLoading(nullptr, &meter), Tavo::eOk);
    controller.startProgressMeter(nullptr, L"a.dwg");
    // 200 characters is the longest name shown, giving a caption of 208 with the "Saving: "
    // prefix. One character more gives an empty caption, not a shortened name, and the meter is
    // still started.
    controller.startProgressMeter(nullptr, std::wstring(200, L'n').c_str());
    controller.startProgressMeter(nullptr, std::wstring(201, L'n').c_str());
    controller.startProgressMeter(nullptr, nullptr);
    ASSERT_EQ(meter.captions.size(), 4u);
    EXPECT_EQ(meter.captions[0], L"Saving: a.dwg");
    EXPECT_EQ(meter.captions[1], L"Saving: " + std::wstring(200, L'n'));
    EXPECT_EQ(meter.captions[2], L"");
    EXPECT_EQ(meter.captions[3], L"");
    EXPECT_EQ(controller.endDbLoading(), Tavo::eOk);
    // Four starts have been recorded by now, yet ending the load stops the meter once.
    EXPECT_EQ(meter.stops, 1);
    EXPECT_EQ(controller.startDbSaving(nullptr, &meter), Tavo::eNoDatabase);
}

TEST_F(KtDbFilerControllerTest, OwnedObjectsAreQueuedOnceAndHardPointersMarked)
{
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(false, true));
    KtDbObjectId ids[2];
    for (KtDbObjectId &id : ids) {
        KtDbLine *line = new KtDbLine;
        ASSERT_EQ(db->addKtDbObject(id, line), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    KtDbFilerController controller;
    // A hard pointer marks its target as referenced but does not queue it, because only ownership
    // leads to reading an object.
    controller.addReference(ids[0], KtDb::kHardPointerRef);
    EXPECT_TRUE(static_cast<KtDbStub *>(ids[0])->isSet(KtDbStub::kHardReferenced));
    EXPECT_EQ(controller.pendingCount(), 0u);

    // The count goes 1, 2 and then stays: ids[0] has been seen already, a soft pointer does not
    // queue, and null ids are ignored for both kinds.
    controller.addReference(ids[0], KtDb::kHardOwnershipRef);
    controller.addReference(ids[1], KtDb::kSoftOwnershipRef);
    controller.addReference(ids[0], KtDb::kSoftOwnershipRef);
    controller.addReference(ids[1], KtDb::kSoftPointerRef);
    controller.addReference(KtDbObjectId(), KtDb::kHardOwnershipRef);
    controller.addReference(KtDbObjectId(), KtDb::kHardPointerRef);
    EXPECT_EQ(controller.pendingCount(), 2u);
    // An erased owned object is not queued, nor marked seen.
    KtDbObjectId erased;
    {
        KtDbLine *line = new KtDbLine;
        ASSERT_EQ(db->addKtDbObject(erased, line), Tavo::eOk);
        ASSERT_EQ(line->erase(), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    controller.addReference(erased, KtDb::kHardOwnershipRef);
    EXPECT_EQ(controller.pendingCount(), 2u);
    {
        KtDbObject *line = nullptr;
        // The line is still erased here, hence the true as last argument; erase(false) then brings
        // it back.
        ASSERT_EQ(ktdbOpenKtDbObject(line, erased, KtDb::kForWrite, true), Tavo::eOk);
        ASSERT_EQ(line->erase(false), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    // Had the earlier refusal left a seen mark, this call would be ignored like the repeated
    // ids[0] and the count would stay at 2.
    controller.addReference(erased, KtDb::kSoftOwnershipRef);
    EXPECT_EQ(controller.pendingCount(), 3u) << "queued once it is no longer erased";

    controller.findOwner(KtDbObjectId());
    EXPECT_EQ(controller.pendingCount(), 3u) << "a null owner reads nothing";
    controller.flushInObjectAndClearList();
    EXPECT_EQ(controller.pendingCount(), 0u);

    // Seen once per load: the marks go with clearOwnershipCheckFlags.
    controller.addReference(ids[1], KtDb::kHardOwnershipRef);
    // Flushing emptied the queue but kept the seen marks, so ids[1] is not queued a second time.
    EXPECT_EQ(controller.pendingCount(), 0u);
    // The call is static and takes the database, so the marks belong to the database's objects and
    // not to one controller. Clearing removes both the hard reference mark of ids[0] and the seen
    // mark of ids[1], which can then be queued again.
    KtDbFilerController::clearOwnershipCheckFlags(db.get());
    EXPECT_FALSE(static_cast<KtDbStub *>(ids[0])->isSet(KtDbStub::kHardReferenced));
    controller.addReference(ids[1], KtDb::kHardOwnershipRef);
    EXPECT_EQ(controller.pendingCount(), 1u);
    // Null must be accepted and do nothing.
    KtDbFilerController::clearOwnershipCheckFlags(nullptr);
}

} // namespace
