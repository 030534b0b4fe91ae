/*
 * Saves drawings as DXF and DWG, loads them again, and checks the status, the bytes left on disk
 * and the state of the drawing afterwards. Many tests share one scheme: append entities to model
 * space, save once with nobody listening and once with reactors attached, then compare the two
 * files or read them into a second database. Handles connect an entity in the drawing with its
 * counterpart in the file, as they survive the save. Failure tests write a known target first and
 * expect it unchanged, with no extra file beside it. Helpers that use ASSERT return early only
 * from themselves, so tests follow many of them with a check of HasFatalFailure. The last tests
 * cover the preview image, the security parameters and some fixed answers.
 */
#include "KtCmColor.h"
#include "KtDbArc.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbGlobals.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbLine.h"
#include "KtDbObjectReactor.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbViewportTable.h"
#include "KtDbXrecord.h"
#include "KtRxDictionary.h"
#include "KtRxEvent.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDbFolderTestSupport.h"
#include "PvDbListEvent.h"
#include "PvDbSpaceContents.h"
#include "PvDbTestHost.h"
#include "PvException.h"
#include "PvRxLinkerTestHost.h"
#include "PvSecurityParams.h"
#include "PvTestSupport.h"
#include "PvThumbnailImage.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Internal services that count the message boxes shown.
class FilesTestInternalServices : public PvRxTestInternalServices
{
public:
    int pvMessageBox(const wchar_t *text, unsigned int) override
    {
        // A null text is kept as an empty entry, so the box still counts.
        messages.emplace_back(text ? text : L"");
        return 0;
    }

    std::vector<std::wstring> messages;
};

class FilesTestHost : public PvDbTestHostWith<FilesTestInternalServices>
{
public:
    // Armed, the meter a load or save asks for fails with a thrown status that says eOk.
    KtDbHostApplicationProgressMeter *newProgressMeter() override
    {
        // The throw comes from inside the running load or save. A handler that simply returned the
        // thrown status would report success here, which is the case the test wants refused.
        if (throwOkStatus)
            throw PvErrorStatus(Tavo::eOk);
        return KtDbHostApplicationServices::newProgressMeter();
    }

    bool throwOkStatus = false;
};

struct FilesOpenCompleteReactor : KtRxEventReactor
{
    void initialDwgFileOpenComplete(KtDbDatabase *db) override { heard.push_back(db); }

    // Kept in order of arrival with repeats, so a second announcement of the same database shows
    // as a longer list. The pointers are not owned.
    std::vector<KtDbDatabase *> heard;
};

struct FilesCountingMeter : KtDbHostApplicationProgressMeter
{
    void meterProgress() override { ++steps; }

    int steps = 0;
};

// Reads the bytes as they are, without line-end translation. A file that cannot be opened gives an
// empty string, so a comparison with known contents fails instead of throwing.
std::string filesTestRead(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces an existing file. The stream is closed when the function returns, so the bytes can be
// read back or overwritten at once.
void filesTestWrite(const fs::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The objects a database reactor hears modified.
struct FilesModifiedReactor : KtDbDatabaseReactor
{
    void objectModified(const KtDbDatabase *, const KtDbObject *object) override
    {
        // A set keeps one entry however often an object is heard; the tests ask whether it was
        // heard, not how many times.
        ids.insert(object->objectId());
    }

    std::set<KtDbObjectId> ids;
};

// How often an object reactor hears its object closed.
struct FilesClosedReactor : KtDbObjectReactor
{
    void objectClosed(KtDbObjectId) override { ++closed; }

    int closed = 0;
};

// A DXF text without the values of the timers and identifiers, new in every save.
std::string filesTestWithoutTimers(const std::string &text)
{
    std::istringstream in(text);
    std::string out;
    std::string line;
    int skip = 0;
    while (std::getline(in, line)) {
        if (skip > 0) {
            --skip;
            continue;
        }
        // The line is kept before it is examined, so the variable's name stays in the result and
        // just the two lines after it are dropped. A variable that only one of two files has still
        // makes them differ.
        out += line + '\n';
        // The variable's name, then its group code and value.
        if (line.rfind("$TD", 0) == 0 || line.find("GUID") != std::string::npos)
            skip = 2;
    }
    return out;
}

// How often part occurs in text.
int filesTestCount(const std::string &text, const std::string &part)
{
    int count = 0;
    // The search resumes one character after the last match began, so matches may overlap: "aa"
    // occurs twice in "aaa". Patterns that begin and end with a line break rely on this when two
    // stand back to back.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The names of the files in folder.
std::vector<std::string> filesTestListing(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator has no fixed order, so the names are sorted before they are compared
    // with an expected list.
    std::sort(names.begin(), names.end());
    return names;
}

// Adds to the folder fixture what the tests need to fill model space and to take stock of the
// drawing or of a saved file. Helpers that append or read back close the objects they opened,
// because an entity left open changes how the next save treats it.
class DatabaseFilesTest : public PvDbFolderDatabaseTest<FilesTestHost>
{
protected:
    // Block names with the number of entities in each.
    std::map<std::wstring, int> blockContents() const
    {
        std::map<std::wstring, int> contents;
        KtDbBlockTable *table = nullptr;
        // A failure gives an empty map. Two such maps would compare equal, so a caller has to
        // check first that the map holds something.
        if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return contents;
        pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *name) {
            int count = 0;
            KtDbBlockTableRecordIterator *entities = nullptr;
            (void)record->newIterator(entities);
            // The status of newIterator is ignored, so the pointer is tested here; without an
            // iterator the block counts as having 0 entities.
            for (; entities && !entities->done(); entities->step())
                ++count;
            // The iterator belongs to the caller; deleting a null one does nothing.
            delete entities;
            contents[name ? name : L""] = count;
        });
        (void)table->close();
        return contents;
    }

    // The class names of the drawing's own class records, by number from 500 up.
    std::vector<std::wstring> ownClassNames() const
    {
        std::vector<std::wstring> names;
        const KtDbClassDictionaryEx *classes =
                KtDbSystemInternals::getImpDatabase(db)->classDictionary();
        // The walk ends at the first number without a record, so it relies on the classes being
        // numbered without gaps from 500. 0xFFFF stays out, being the answer for a class name that
        // is not known.
        for (unsigned number = 500; number < 0xFFFF; ++number) {
            const KtDbProxyClass *record =
                    classes->getProxyClassAtClassId(static_cast<unsigned short>(number));
            if (!record)
                break;
            names.emplace_back(record->m_pClassName ? record->m_pClassName : L"");
        }
        return names;
    }

    // The handles of the model-space entities of the DWG file at path, in their order there.
    void modelHandlesOf(const fs::path &path, std::vector<std::uint64_t> &order) const
    {
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(wide(path).c_str()), Tavo::eOk) << path;
        // Brings in the objects still in the file and lets the file go, so the walk below works on
        // a database that is wholly in memory.
        ASSERT_EQ(read.closeInput(true), Tavo::eOk);
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(read.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
        (void)table->close();
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(model->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            (void)it->getEntityId(id);
            // Object ids belong to one database and cannot be compared across two; the handle is
            // the same in the drawing and in its file. Handles are added at the end of order, so
            // callers pass an empty vector.
            order.push_back(id.handle().value());
        }
        delete it;
        (void)model->close();
    }

    // A light polyline of two vertices, the first with a bulge.
    static KtDbPolyline *bentPolyline()
    {
        // The caller owns the polyline until it is appended to a block.
        auto *polyline = new KtDbPolyline();
        (void)polyline->addVertexAt(0, KtGePoint2d(0, 0));
        (void)polyline->addVertexAt(1, KtGePoint2d(2, 1), 0.5);
        return polyline;
    }

    // Appends a line, a circle, an arc, a text and a light polyline to model space; their ids.
    void appendFiveKinds(std::vector<KtDbObjectId> &ids)
    {
        // The order is relied on by index: ids[0] is the line, 1 the circle, 2 the arc, 3 the text
        // and 4 the polyline.
        appendToModel({new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0)),
                       new KtDbCircle(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, 2),
                       new KtDbArc(KtGePoint3d(1, 1, 0), 3, 0.5, 2.5),
                       new KtDbText(KtGePoint3d(5, 5, 0), L"note"), bentPolyline()},
                      ids);
    }

    // Appends the entities to model space and closes them; their ids, in turn, in ids.
    void appendToModel(const std::vector<KtDbEntity *> &entities, std::vector<KtDbObjectId> &ids)
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        for (KtDbEntity *entity : entities) {
            KtDbObjectId id;
            // From here the block's database owns the entity, and the test keeps just the id. Each
            // entity is closed right away, so that a later save finds it unopened.
            ASSERT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
            (void)entity->close();
            ids.push_back(id);
        }
        (void)model->close();
    }

    void addLine()
    {
        std::vector<KtDbObjectId> ids;
        appendToModel({new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0))}, ids);
    }
};

// ---- DXF ------------------------------------------------------------------------------------

TEST_F(DatabaseFilesTest, DxfInOfASmallFileFillsTheDatabase)
{
    KtDbDatabase read(false, true);
    // The environment variable takes the place of the built-in corpus directory when it is set.
    const char *corpus = std::getenv("PV_CORPUS_DIR");
    const std::string path = (corpus ? std::string(corpus) : pvCorpusDir())
                             + "/dxf/libredwg/test__test-data__sample_2013.dxf";
    // The sample is not made by the test, so its absence skips the test and does not fail it.
    if (!fs::exists(path))
        GTEST_SKIP() << "no corpus file " << path;
    ASSERT_EQ(read.dxfIn(wide(path).c_str()), Tavo::eOk);
    const wchar_t *name = nullptr;
    EXPECT_EQ(read.getFilename(name), Tavo::eOk);
    EXPECT_EQ(read.originalFileVersion(), KtDb::kDwgAC1027);
    EXPECT_FALSE(read.isDatabaseLoading());
}

TEST_F(DatabaseFilesTest, DxfInRefusesTooOldAndTooNewFiles)
{
    const std::string r12 = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nEOF\n";
    const std::string tooNew = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nEOF\n";
    filesTestWrite(folder / "r12.dxf", r12);
    filesTestWrite(folder / "new.dxf", tooNew);

    KtDbDatabase read(false, true);
    // The older file is refused with a status and a message box that names R12.
    EXPECT_EQ(read.dxfIn(wide(folder / "r12.dxf").c_str()), Tavo::eUnsupportedFileFormat);
    ASSERT_EQ(host.internal.messages.size(), 1u);
    EXPECT_NE(host.internal.messages[0].find(L"R12"), std::wstring::npos);
    EXPECT_FALSE(read.isDatabaseLoading());

    // The count is taken after the first refusal, to show that the second load leaves the database
    // with as many objects as it found.
    const std::int32_t before = read.approxNumObjects();
    EXPECT_EQ(read.dxfIn(wide(folder / "new.dxf").c_str()), Tavo::eUnknownDxfFileFormat);
    EXPECT_EQ(read.approxNumObjects(), before);
    // Still the one message from before: a file that is too new is reported by the status alone.
    EXPECT_EQ(host.internal.messages.size(), 1u);
    const wchar_t *name = nullptr;
    // No file name is recorded by a load that failed, whereas a load that succeeds makes the same
    // call answer eOk.
    EXPECT_EQ(read.getFilename(name), Tavo::eNotApplicable);
}

TEST_F(DatabaseFilesTest, DxfOutReplacesTheTargetOnlyOnSuccess)
{
    // A folder that does not exist: nothing is made anywhere.
    EXPECT_NE(db->dxfOut(wide(folder / "missing" / "a.dxf").c_str()), Tavo::eOk);
    EXPECT_FALSE(fs::exists(folder / "missing"));
    // The listing is empty, so a save that cannot reach its folder leaves no temporary file in the
    // folder above it either.
    EXPECT_TRUE(filesTestListing(folder).empty());
    EXPECT_EQ(db->dxfOut(nullptr), Tavo::eInvalidInput);

    // A good save replaces the old file and leaves nothing else behind.
    const fs::path target = folder / "drawing.dxf";
    filesTestWrite(target, "old contents");
    ASSERT_EQ(db->dxfOut(wide(target).c_str()), Tavo::eOk);
    const std::string written = filesTestRead(target);
    EXPECT_NE(written.find("AC1027"), std::string::npos);
    // The search starts six characters before the end, where "EOF" and a line end of one or two
    // characters fit. An "EOF" further up would not count.
    EXPECT_NE(written.find("EOF", written.size() - 6), std::string::npos);
    EXPECT_EQ(filesTestListing(folder), std::vector<std::string>{"drawing.dxf"});
}

TEST_F(DatabaseFilesTest, AThrownStatusOfOkIsAFailureOfTheLoadOrSave)
{
    const fs::path dxf = folder / "drawing.dxf";
    const fs::path dwg = folder / "drawing.dwg";
    ASSERT_EQ(db->dxfOut(wide(dxf).c_str()), Tavo::eOk);
    ASSERT_EQ(db->saveAs(wide(dwg).c_str()), Tavo::eOk);
    const std::string dxfBytes = filesTestRead(dxf);
    const std::string dwgBytes = filesTestRead(dwg);
    KtDbDatabase read(false, true);

    // Pairs a name for the trace with the call to make. The calls are stored and run later, so
    // they happen while the host is armed.
    struct Case
    {
        const char *name;
        std::function<Tavo::ErrorStatus()> run;
    };

    const Case cases[] = {
            {"dxfIn", [&] { return read.dxfIn(wide(dxf).c_str()); }},
            {"dxfOut", [&] { return db->dxfOut(wide(dxf).c_str()); }},
            {"saveAs", [&] { return db->saveAs(wide(dwg).c_str()); }},
    };
    // Armed only now, because the two saves above need their meters in order to produce the files
    // that are compared later.
    host.throwOkStatus = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No particular status is asked for; what counts is that the thrown eOk does not come out
        // as success.
        EXPECT_NE(c.run(), Tavo::eOk);
    }
    // Disarmed again before anything else asks this host for a meter.
    host.throwOkStatus = false;
    // The saves that failed left the files they would have replaced.
    EXPECT_EQ(filesTestRead(dxf), dxfBytes);
    EXPECT_EQ(filesTestRead(dwg), dwgBytes);
    const wchar_t *name = nullptr;
    EXPECT_EQ(read.getFilename(name), Tavo::eNotApplicable);
}

TEST_F(DatabaseFilesTest, DxfOutRefusesAVersionItCannotWriteAndLeavesTheTarget)
{
    const fs::path target = folder / "drawing.dxf";
    filesTestWrite(target, "old contents");
    // The casts carry bare numbers past the type, so the refusal has to come from a check made
    // while the program runs.
    for (KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1014, KtDb::kDwgAC1012, KtDb::kDwgVersionUnknown,
          static_cast<KtDb::KtDbDwgVersion>(28), static_cast<KtDb::KtDbDwgVersion>(99)}) {
        // Tried once over an existing file and once with a new name: the first must keep its
        // contents, and the second must not appear, not even empty.
        EXPECT_EQ(db->dxfOut(wide(target).c_str(), 16, version), Tavo::eInvalidDwgVersion)
                << version;
        EXPECT_EQ(filesTestRead(target), "old contents") << version;
        EXPECT_EQ(filesTestListing(folder), std::vector<std::string>{"drawing.dxf"}) << version;
        EXPECT_FALSE(fs::exists(folder / "new.dxf")) << version;
        EXPECT_EQ(db->dxfOut(wide(folder / "new.dxf").c_str(), 16, version),
                  Tavo::eInvalidDwgVersion);
        EXPECT_FALSE(fs::exists(folder / "new.dxf")) << version;
    }
    // Each version the writer knows names itself.
    const std::pair<KtDb::KtDbDwgVersion, const char *> known[] = {
            {KtDb::kDwgAC1009, "AC1009"}, {KtDb::kDwgAC1015, "AC1015"},
            {KtDb::kDwgAC1018, "AC1018"}, {KtDb::kDwgAC1021, "AC1021"},
            {KtDb::kDwgAC1024, "AC1024"}, {KtDb::kDwgAC1027, "AC1027"}};
    for (const auto &entry : known) {
        // The same target is replaced in each round, so the version found in it can only come from
        // the save just made.
        ASSERT_EQ(db->dxfOut(wide(target).c_str(), 16, entry.first), Tavo::eOk) << entry.second;
        const std::string written = filesTestRead(target);
        EXPECT_NE(written.find(entry.second), std::string::npos) << entry.second;
        EXPECT_EQ(written.find("Unknown Version!"), std::string::npos) << entry.second;
    }
}

TEST_F(DatabaseFilesTest, DxfOutAsR12LeavesTheDrawingAsItWas)
{
    addLine();
    const std::map<std::wstring, int> before = blockContents();
    // Guards the comparisons below: blockContents answers a failure with an empty map, and two
    // empty maps would be equal.
    ASSERT_GE(before.size(), 2u);
    ASSERT_EQ(before.count(L"*Model_Space"), 1u);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1015}) {
        const fs::path target = folder / "old.dxf";
        EXPECT_EQ(db->dxfOut(wide(target).c_str(), 16, version), Tavo::eOk) << version;
        // Compared right after each save, so that what one version leaves behind is not blamed on
        // the next.
        EXPECT_EQ(blockContents(), before) << version;
    }
    // Both rounds write old.dxf, and the second was for AC1015, so that is the version the file
    // must name now.
    const std::string written = filesTestRead(folder / "old.dxf");
    EXPECT_NE(written.find("AC1015"), std::string::npos);
}

// A save opens every object to prepare it for the file: reactors of the database and of an object
// hear of it as before, and the file is the same with or without anyone listening.
TEST_F(DatabaseFilesTest, ASaveTellsReactorsOfEveryObjectAndWritesTheSameWithoutThem)
{
    std::vector<KtDbObjectId> ids;
    appendFiveKinds(ids);
    ASSERT_FALSE(HasFatalFailure());

    const fs::path quiet = folder / "quiet.dxf";
    ASSERT_EQ(db->dxfOut(wide(quiet).c_str()), Tavo::eOk);

    // These reactors live on the stack, so each is removed before the test ends. The database
    // reactor is taken off straight after its save, which confines its ids to that save.
    FilesModifiedReactor modified;
    FilesClosedReactor closed;
    db->addReactor(&modified);
    const fs::path heard = folder / "heard.dxf";
    ASSERT_EQ(db->dxfOut(wide(heard).c_str()), Tavo::eOk);
    db->removeReactor(&modified);
    for (const KtDbObjectId &id : ids)
        EXPECT_EQ(modified.ids.count(id), 1u) << id.handle().value();

    // An object's own reactor hears it closed.
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(line, ids[0], KtDb::kForRead), Tavo::eOk);
    line->addReactor(&closed);
    (void)line->close();
    // Closing the line just above may already have been heard, so the count starts from zero right
    // before the save.
    closed.closed = 0;
    const fs::path object = folder / "object.dxf";
    ASSERT_EQ(db->dxfOut(wide(object).c_str()), Tavo::eOk);
    // A lower bound, as a DXF save may open and close the line more than once.
    EXPECT_GE(closed.closed, 1);
    ASSERT_EQ(ktdbOpenKtDbObject(line, ids[0], KtDb::kForRead), Tavo::eOk);
    line->removeReactor(&closed);
    (void)line->close();

    // A transient reactor shows in the file as an empty reactor group: only the database's
    // reactor leaves the file as it was.
    EXPECT_EQ(filesTestWithoutTimers(filesTestRead(heard)),
              filesTestWithoutTimers(filesTestRead(quiet)));
}

// The ENTITIES section of a DXF text.
std::string filesTestEntities(const std::string &text)
{
    const std::size_t start = text.find("ENTITIES");
    // If the section is not there, start is npos, this search finds nothing either, and the result
    // is empty. If just the end mark is missing, the rest of the text is taken.
    const std::size_t end = text.find("ENDSEC", start);
    std::string part = start == std::string::npos ? std::string() : text.substr(start, end - start);
    // Carriage returns go, so that patterns written with "\n" match whichever line end the file
    // has: "  7\r\nOther\r\n" becomes "  7\nOther\n".
    part.erase(std::remove(part.begin(), part.end(), '\r'), part.end());
    return part;
}

// A DXF file's texts name their style unless it is Standard. The style looked up for the first
// text serves the others only while nobody would hear the text style table opened for it and
// only for that file: with reactors on the database and the table the entities are written
// alike, and the next file looks the style up again.
TEST_F(DatabaseFilesTest, DxfTextsNameTheirStyleUnlessItIsStandard)
{
    KtDbTextStyleTable *styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
    auto *other = new KtDbTextStyleTableRecord();
    ASSERT_EQ(other->setName(L"Other"), Tavo::eOk);
    KtDbObjectId otherId;
    ASSERT_EQ(styles->add(otherId, other), Tavo::eOk);
    (void)other->close();
    KtDbObjectId standardId;
    ASSERT_EQ(styles->getAt(L"Standard", standardId), Tavo::eOk);
    // The ids are taken while the table is open; the reactor and the renaming below reach the
    // table and its records through them.
    const KtDbObjectId tableId = styles->objectId();
    (void)styles->close();

    std::vector<KtDbEntity *> entities;
    for (int i = 0; i < 4; ++i) {
        auto *text = new KtDbText(KtGePoint3d(i, 0, 0), i % 2 == 0 ? L"plain" : L"styled");
        // Texts 1 and 3 get the style Other, while 0 and 2 keep the one they were made with.
        if (i % 2 == 1) {
            ASSERT_EQ(text->setTextStyle(otherId), Tavo::eOk);
        }
        entities.push_back(text);
    }
    std::vector<KtDbObjectId> ids;
    appendToModel(entities, ids);
    ASSERT_FALSE(HasFatalFailure());

    const fs::path quiet = folder / "quiet.dxf";
    ASSERT_EQ(db->dxfOut(wide(quiet).c_str()), Tavo::eOk);
    const std::string entitiesQuiet = filesTestEntities(filesTestRead(quiet));
    ASSERT_FALSE(entitiesQuiet.empty());
    // Two style groups name Other, and the next line finds two style groups altogether. So texts 1
    // and 3 wrote one each and the plain texts wrote none.
    EXPECT_EQ(filesTestCount(entitiesQuiet, "\n  7\nOther\n"), 2);
    EXPECT_EQ(filesTestCount(entitiesQuiet, "\n  7\n"), 2);
    // Nothing noted for the file outlives it.
    KtDbObjectId noted;
    EXPECT_FALSE(KtDbSystemInternals::getImpDatabase(db)->notedStandardTextStyle(noted));

    FilesModifiedReactor modified;
    FilesClosedReactor closed;
    db->addReactor(&modified);
    KtDbObject *table = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(table, tableId, KtDb::kForRead), Tavo::eOk);
    table->addReactor(&closed);
    (void)table->close();
    const fs::path heard = folder / "heard.dxf";
    ASSERT_EQ(db->dxfOut(wide(heard).c_str()), Tavo::eOk);
    db->removeReactor(&modified);
    ASSERT_EQ(ktdbOpenKtDbObject(table, tableId, KtDb::kForRead), Tavo::eOk);
    table->removeReactor(&closed);
    (void)table->close();
    // Just the entities are compared, because the reactor on the table can itself show in the
    // tables of the file.
    EXPECT_EQ(filesTestEntities(filesTestRead(heard)), entitiesQuiet);

    // The styles trade names: the next file finds the new Standard.
    for (const auto &[id, name] :
         {std::make_pair(standardId, L"Plain"), std::make_pair(otherId, L"Standard")}) {
        KtDbObject *record = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(record, id, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(KtDbTextStyleTableRecord::cast(record)->setName(name), Tavo::eOk) << name;
        (void)record->close();
    }
    const fs::path renamed = folder / "renamed.dxf";
    ASSERT_EQ(db->dxfOut(wide(renamed).c_str()), Tavo::eOk);
    const std::string entitiesRenamed = filesTestEntities(filesTestRead(renamed));
    // The roles are reversed: texts 0 and 2 now point to a style named Plain and write it, while 1
    // and 3 point to the new Standard and write nothing. A style remembered from the earlier file
    // would give other counts.
    EXPECT_EQ(filesTestCount(entitiesRenamed, "\n  7\nPlain\n"), 2);
    EXPECT_EQ(filesTestCount(entitiesRenamed, "\n  7\n"), 2);
}

// A save for R2000 passes by the entities its decompose leaves alone only while nobody would hear
// of their open: a reactor of the database hears every entity, and the entities that need a
// decompose for the file get it either way (a true colour rides in a round-trip record, a
// strike-through code in an extension record, both taken back when the file is read).
TEST_F(DatabaseFilesTest, AnR2000SaveDecomposesWhatNeedsItAndTellsReactorsOfEveryEntity)
{
    auto *colored = new KtDbCircle(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, 2);
    KtCmColor rgb;
    // A colour given by its red, green and blue parts, which the R2000 form of the entity cannot
    // hold directly.
    ASSERT_EQ(rgb.setRGB(10, 20, 30), Tavo::eOk);
    ASSERT_EQ(colored->setColor(rgb), Tavo::eOk);
    KtDbPolyline *polyline = bentPolyline();
    std::vector<KtDbEntity *> entities = {
            new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0)),
            colored,
            new KtDbArc(KtGePoint3d(1, 1, 0), 3, 0.5, 2.5),
            new KtDbText(KtGePoint3d(5, 5, 0), L"note"),
            new KtDbText(KtGePoint3d(5, 7, 0), L"a%%Kstruck%%K text"),
            polyline,
    };
    std::vector<KtDbObjectId> ids;
    appendToModel(entities, ids);
    ASSERT_FALSE(HasFatalFailure());
    // Saved once, the entities are old ones: the next saves may pass them by.
    ASSERT_EQ(db->saveAs(wide(folder / "first.dwg").c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    // The colour and the strike-through need the decompose in R2000, not in the current version.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    // The false entries are index 1, the circle with the RGB colour, and index 4, the text with
    // the %%K codes. The other four need nothing done for R2000.
    const std::vector<bool> passedBy = {true, false, true, true, false, true};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The last argument chooses the question: true asks about the decompose step, false about
        // the writing.
        EXPECT_EQ(imp->savePassesBy(ids[i], KtDb::kDwgAC1015, true), passedBy[i]) << i;
        EXPECT_TRUE(imp->savePassesBy(ids[i], KtDb::kDwgAC1027, false)) << i;
    }

    const fs::path quiet = folder / "quiet.dwg";
    ASSERT_EQ(db->saveAs(wide(quiet).c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    FilesModifiedReactor modified;
    db->addReactor(&modified);
    // The plain line was passed by a moment ago; a reactor on the database is enough to turn the
    // answer around, since that reactor could hear the line opened.
    EXPECT_FALSE(imp->savePassesBy(ids[0], KtDb::kDwgAC1015, true));
    const fs::path heard = folder / "heard.dwg";
    ASSERT_EQ(db->saveAs(wide(heard).c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    db->removeReactor(&modified);
    for (const KtDbObjectId &id : ids)
        EXPECT_EQ(modified.ids.count(id), 1u) << id.handle().value();

    for (const fs::path &path : {quiet, heard}) {
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(wide(path).c_str()), Tavo::eOk) << path;
        ASSERT_EQ(read.closeInput(true), Tavo::eOk);
        // Finds the counterpart of id in the file's database by handle and opens it for read. On
        // failure entity stays null; on success the caller has to close it.
        auto readBack = [&](const KtDbObjectId &id, KtDbEntity *&entity) {
            KtDbObjectId there;
            KtDbObject *object = nullptr;
            entity = nullptr;
            if (read.getKtDbObjectId(there, false, id.handle()) == Tavo::eOk
                && ktdbOpenKtDbObject(object, there, KtDb::kForRead) == Tavo::eOk)
                entity = KtDbEntity::cast(object);
        };
        KtDbEntity *entity = nullptr;
        readBack(ids[1], entity);
        ASSERT_NE(entity, nullptr) << path;
        // The colour must come back as RGB and not as the index that replaced it in the file; the
        // red and blue parts then show that its values survived.
        EXPECT_EQ(entity->color().colorMethod(), KtCmEntityColor::kByColor) << path;
        EXPECT_EQ(entity->color().red(), 10) << path;
        EXPECT_EQ(entity->color().blue(), 30) << path;
        (void)entity->close();
        readBack(ids[4], entity);
        auto *text = KtDbText::cast(entity);
        ASSERT_NE(text, nullptr) << path;
        EXPECT_STREQ(text->textStringConst(), L"a%%Kstruck%%K text") << path;
        (void)text->close();
    }
    // The drawing keeps its own text.
    KtDbText *text = nullptr;
    // The save alters the text for the file, so the drawing's own copy is checked as well: the
    // change must have been taken back.
    ASSERT_EQ(ktdbOpenObjectAs(ids[4], text, KtDb::kForRead), Tavo::eOk);
    EXPECT_STREQ(text->textStringConst(), L"a%%Kstruck%%K text");
    (void)text->close();
}

// Whether a save may pass an entity by depends on the entity, not only on its class: an
// extension dictionary needs the decompose (its open is still unheard), an entity of a derived
// class is always opened, and the answers stay the same when asked again in any order.
TEST_F(DatabaseFilesTest, ASavePassesByByEachEntityAndItsExactClass)
{
    auto *polyline = new KtDbPolyline();
    (void)polyline->addVertexAt(0, KtGePoint2d(0, 0));
    (void)polyline->addVertexAt(1, KtGePoint2d(2, 1));
    std::vector<KtDbEntity *> entities = {
            new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0)),
            new KtDbLine(KtGePoint3d(1, 0, 0), KtGePoint3d(5, 3, 0)),
            new KtDbText(KtGePoint3d(5, 5, 0), L"note"),
            new KtDbText(KtGePoint3d(5, 6, 0), L"kept"),
            new KtDbAttributeDefinition(KtGePoint3d(5, 7, 0), L"value", L"TAG", L"Prompt"),
            polyline,
            new KtDbArc(KtGePoint3d(1, 1, 0), 3, 0.5, 2.5),
    };
    std::vector<KtDbObjectId> ids;
    appendToModel(entities, ids);
    ASSERT_FALSE(HasFatalFailure());
    // Entity 1 is a line like 0, and 3 a text like 2; the dictionary is the difference that
    // matters within each pair. An answer remembered by class alone would be wrong for one of the
    // two.
    for (const std::size_t i : {std::size_t(1), std::size_t(3)}) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, ids[i], KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(object->createExtensionDictionary(), Tavo::eOk);
        (void)object->close();
    }
    ASSERT_EQ(db->saveAs(wide(folder / "first.dwg").c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);

    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);

    // Holds an index into ids and the answers expected for the decompose step and for the writing
    // step.
    struct Case
    {
        std::size_t entity;
        bool decomposing;
        bool writing;
    };

    // Entities 1 and 3 have a dictionary: they must be opened for the decompose but can be written
    // unopened. The attribute definition, 4, is refused both ways, as it is derived from the text
    // class.
    const Case cases[] = {
            {0, true, true},   {1, false, true}, {2, true, true}, {3, false, true},
            {4, false, false}, {5, true, true},  {6, true, true},
    };
    // The second round asks the same questions after another save, so an answer kept from the
    // first round must still hold.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "entity " << c.entity << " round " << round);
            EXPECT_EQ(imp->savePassesBy(ids[c.entity], KtDb::kDwgAC1015, true), c.decomposing);
            EXPECT_EQ(imp->savePassesBy(ids[c.entity], KtDb::kDwgAC1015, false), c.writing);
        }
        // The same after a save, which takes the classes again.
        ASSERT_EQ(db->saveAs(wide(folder / "again.dwg").c_str(), false, KtDb::kDwgAC1015),
                  Tavo::eOk);
    }
    // A null id has no entity behind it, and the answer is false, not a crash.
    EXPECT_FALSE(imp->savePassesBy(nullptr, KtDb::kDwgAC1015, false));
}

// The writer puts an entity nobody listens to in the file without opening it; one that is open
// already is opened again. Either way every entity is written with its values and left open as
// it was before the save.
TEST_F(DatabaseFilesTest, ASaveWritesEveryEntityAndLeavesItsOpenStateAsItWas)
{
    std::vector<KtDbObjectId> ids;
    appendFiveKinds(ids);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(db->saveAs(wide(folder / "first.dwg").c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);

    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (held ? " line held open" : " quiet"));
            KtDbObject *line = nullptr;
            if (held) {
                ASSERT_EQ(ktdbOpenKtDbObject(line, ids[0], KtDb::kForRead), Tavo::eOk);
            }
            // With the line held open its answer alone turns false; the other four are passed by
            // as in the quiet case.
            for (std::size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(imp->savePassesBy(ids[i], version, false), !(held && i == 0)) << i;
            // Version and mode go into the name, so none of the four saves writes over the file of
            // another.
            const fs::path path =
                    folder / ("open-" + std::to_string(int(version)) + (held ? "h" : "q") + ".dwg");
            ASSERT_EQ(db->saveAs(wide(path).c_str(), false, version), Tavo::eOk);
            if (held) {
                KtDbObject *writable = nullptr;
                // Refused with eWasOpenForRead: the line is still open for read after the save, so
                // the save closed just the open it had added.
                EXPECT_EQ(ktdbOpenKtDbObject(writable, ids[0], KtDb::kForWrite),
                          Tavo::eWasOpenForRead);
                EXPECT_EQ(line->close(), Tavo::eOk);
            }
            // An open for write fails while anybody still has the object open, so success here
            // shows that the save left none of the five open.
            for (const KtDbObjectId &id : ids) {
                KtDbObject *object = nullptr;
                ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk)
                        << id.handle().value();
                (void)object->close();
            }

            KtDbDatabase read(false, true);
            ASSERT_EQ(read.readDwgFile(wide(path).c_str()), Tavo::eOk);
            ASSERT_EQ(read.closeInput(true), Tavo::eOk);
            // The objects stay open while their values are compared and are closed at the end of
            // the block, before the database that owns them goes.
            std::vector<KtDbObject *> opened;
            for (const KtDbObjectId &id : ids) {
                KtDbObjectId there;
                KtDbObject *object = nullptr;
                ASSERT_EQ(read.getKtDbObjectId(there, false, id.handle()), Tavo::eOk);
                ASSERT_EQ(ktdbOpenKtDbObject(object, there, KtDb::kForRead), Tavo::eOk);
                opened.push_back(object);
            }
            // The order is that of appendFiveKinds. A cast gives null for an object of another
            // class, which the check after the casts catches before the values are read.
            const auto *readLine = KtDbLine::cast(opened[0]);
            const auto *circle = KtDbCircle::cast(opened[1]);
            const auto *arc = KtDbArc::cast(opened[2]);
            const auto *text = KtDbText::cast(opened[3]);
            const auto *readPolyline = KtDbPolyline::cast(opened[4]);
            ASSERT_TRUE(readLine && circle && arc && text && readPolyline);
            EXPECT_EQ(readLine->endPoint(), KtGePoint3d(4, 3, 0));
            EXPECT_DOUBLE_EQ(circle->radius(), 2);
            EXPECT_DOUBLE_EQ(arc->endAngle(), 2.5);
            EXPECT_STREQ(text->textStringConst(), L"note");
            EXPECT_EQ(readPolyline->numVerts(), 2u);
            for (KtDbObject *object : opened)
                (void)object->close();
        }
    }
}

// The erased entities of a block are left out of its list, and in an R2000 file out of the
// chain of its entities: the others read back in their order.
TEST_F(DatabaseFilesTest, ASaveLeavesTheErasedEntitiesOfABlockOut)
{
    std::vector<KtDbEntity *> entities;
    for (int i = 0; i < 7; ++i)
        entities.push_back(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0)));
    std::vector<KtDbObjectId> ids;
    appendToModel(entities, ids);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::uint64_t> expected;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The choice covers the first entity, the last, and two neighbours in the middle. What
        // remains is 1, 2 and 5, so links have to be made across gaps of different lengths and at
        // both ends.
        if (i == 0 || i == 3 || i == 4 || i == 6) {
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, ids[i], KtDb::kForWrite), Tavo::eOk);
            ASSERT_EQ(object->erase(), Tavo::eOk);
            (void)object->close();
        } else {
            expected.push_back(ids[i].handle().value());
        }
    }
    // One version that chains the entities and one that lists them, as the two leave erased
    // entities out in different ways.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        const fs::path path = folder / ("erased-" + std::to_string(int(version)) + ".dwg");
        ASSERT_EQ(db->saveAs(wide(path).c_str(), false, version), Tavo::eOk) << path;
        // Made anew for each version, since modelHandlesOf adds to what is already there.
        std::vector<std::uint64_t> order;
        modelHandlesOf(path, order);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(order, expected) << path;
    }
}

// A block of thousands of entities, whose record in a 2004 or later file lists them all and
// outgrows the records the writer copies before it writes them, reads back whole and in order.
TEST_F(DatabaseFilesTest, ABlockOfThousandsOfEntitiesReadsBackWhole)
{
    std::vector<KtDbEntity *> entities;
    for (int i = 0; i < 3000; ++i)
        entities.push_back(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0)));
    std::vector<KtDbObjectId> ids;
    appendToModel(entities, ids);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::uint64_t> expected;
    for (const KtDbObjectId &id : ids)
        expected.push_back(id.handle().value());
    // AC1015 chains the entities one to the next; the three later versions put all 3000 in the
    // block's list, which is what makes that record long.
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        const fs::path path = folder / ("many-" + std::to_string(int(version)) + ".dwg");
        ASSERT_EQ(db->saveAs(wide(path).c_str(), false, version), Tavo::eOk) << path;
        std::vector<std::uint64_t> order;
        modelHandlesOf(path, order);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(order, expected) << path;
    }
}

// An R2000 file chains a block's entities: the save gives every entity its neighbours, opening
// for read only those whose open anyone could hear of. A reactor of the database or of an object
// hears what it heard before, and the chain read back is the same either way.
TEST_F(DatabaseFilesTest, AnR2000SaveChainsTheEntitiesWhetherOrNotAnyoneListens)
{
    std::vector<KtDbEntity *> entities;
    for (int i = 0; i < 6; ++i)
        entities.push_back(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0)));
    std::vector<KtDbObjectId> ids;
    appendToModel(entities, ids);
    ASSERT_FALSE(HasFatalFailure());
    // After this first save the entities are no longer new, so the saves compared below may pass
    // them by.
    ASSERT_EQ(db->saveAs(wide(folder / "first.dwg").c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);

    const fs::path quiet = folder / "quiet.dwg";
    ASSERT_EQ(db->saveAs(wide(quiet).c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);

    // A line with a reactor of its own is opened as before: its reactor hears it closed once.
    FilesClosedReactor closed;
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(line, ids[2], KtDb::kForRead), Tavo::eOk);
    line->addReactor(&closed);
    (void)line->close();
    // The close after adding the reactor must not be counted with those of the save.
    closed.closed = 0;
    const fs::path object = folder / "object.dwg";
    ASSERT_EQ(db->saveAs(wide(object).c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    // Exactly one: the save opens the line a single time to give it its neighbours. A second open
    // would show as 2, and passing the line by as 0.
    EXPECT_EQ(closed.closed, 1);
    ASSERT_EQ(ktdbOpenKtDbObject(line, ids[2], KtDb::kForRead), Tavo::eOk);
    line->removeReactor(&closed);
    (void)line->close();

    FilesModifiedReactor modified;
    db->addReactor(&modified);
    const fs::path heard = folder / "heard.dwg";
    ASSERT_EQ(db->saveAs(wide(heard).c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    db->removeReactor(&modified);
    for (const KtDbObjectId &id : ids)
        EXPECT_EQ(modified.ids.count(id), 1u) << id.handle().value();

    // The three files were made with nobody listening, with a reactor on one line, and with a
    // reactor on the database. Each must give the handles in the order they were appended.
    for (const fs::path &path : {quiet, object, heard}) {
        std::vector<std::uint64_t> order;
        modelHandlesOf(path, order);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<std::uint64_t> expected;
        for (const KtDbObjectId &id : ids)
            expected.push_back(id.handle().value());
        EXPECT_EQ(order, expected) << path;
    }
}

// A save for an older version leaves no trace in the drawing of what it made for the file: the
// application ids of the dimension style's extended data, the extension dictionary (erased
// before, brought back for the round-trip data) of the viewport table.
TEST_F(DatabaseFilesTest, ASaveForAnOlderVersionTakesBackWhatItMadeForTheFile)
{
    KtDbDimStyleTable *styles = nullptr;
    ASSERT_EQ(db->getDimStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
    auto *style = new KtDbDimStyleTableRecord;
    ASSERT_EQ(style->setName(L"Jogged"), Tavo::eOk);
    // This setting is what makes a save for an older version attach extended data to the style,
    // and with it an application id that must not stay behind.
    ASSERT_EQ(style->setDimjogang(1.0), Tavo::eOk);
    ASSERT_EQ(styles->add(style), Tavo::eOk);
    (void)style->close();
    (void)styles->close();

    KtDbViewportTable *viewports = nullptr;
    ASSERT_EQ(db->getViewportTable(viewports, KtDb::kForWrite), Tavo::eOk);
    ASSERT_TRUE(viewports->has(L"*Active"));
    ASSERT_EQ(viewports->createExtensionDictionary(), Tavo::eOk);
    KtDbObject *dictionary = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(dictionary, viewports->extensionDictionary(), KtDb::kForWrite),
              Tavo::eOk);
    // The dictionary is erased but the table has had one, so a save that needs a place for
    // round-trip data could bring it back.
    ASSERT_EQ(dictionary->erase(), Tavo::eOk);
    (void)dictionary->close();
    (void)viewports->close();

    // Lists the names in the application table, in the table's order. The lambda runs before and
    // after the saves, so it closes what it opens; a record that cannot be opened is left out, and
    // the loop still steps on.
    auto applications = [this] {
        std::vector<std::wstring> names;
        KtDbRegAppTable *table = nullptr;
        if (db->getRegAppTable(table, KtDb::kForRead) != Tavo::eOk)
            return names;
        KtDbRegAppTableIterator *it = nullptr;
        (void)table->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbRegAppTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
                continue;
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            names.push_back(name ? name : L"");
            (void)record->close();
        }
        delete it;
        (void)table->close();
        return names;
    };
    const std::vector<std::wstring> before = applications();
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1015, KtDb::kDwgAC1018}) {
        ASSERT_EQ(db->dxfOut(wide(folder / "old.dxf").c_str(), 16, version), Tavo::eOk);
        // Compared after each version in turn, as the three may need different ids for their
        // files.
        EXPECT_EQ(applications(), before) << version;
        ASSERT_EQ(db->getViewportTable(viewports, KtDb::kForRead), Tavo::eOk);
        // A null id means that the erased dictionary is still erased, or erased again, after the
        // save.
        EXPECT_TRUE(viewports->extensionDictionary().isNull()) << version;
        (void)viewports->close();
    }
}

// ---- DWG ------------------------------------------------------------------------------------

TEST_F(DatabaseFilesTest, AFailedSaveKeepsTheOldFile)
{
    const fs::path target = folder / "drawing.dwg";
    // The length is given because the text contains a zero byte, where a plain literal would end:
    // 22 characters, the zero and two more bytes make 25. A file cut at the zero would then be
    // noticed.
    const std::string old = std::string("AC1015 the old drawing\0\x01\x02", 25);
    filesTestWrite(target, old);
    // No DWG writer makes R12 files: its answer comes back and the old file stays.
    const Tavo::ErrorStatus es = db->saveAs(wide(target).c_str(), false, KtDb::kDwgAC1009);
    EXPECT_NE(es, Tavo::eOk);
    EXPECT_EQ(filesTestRead(target), old);
    // One name in the listing: the failed save left no partial or temporary file next to the old
    // one.
    EXPECT_EQ(filesTestListing(folder), std::vector<std::string>{"drawing.dwg"});
    // The version is noted by a save that succeeds, so it is still 0 here.
    EXPECT_EQ(db->lastSavedAsVersion(), 0);

    // A missing folder and a null name get the same status, both before a file is made.
    EXPECT_EQ(db->saveAs(wide(folder / "no" / "x.dwg").c_str()), Tavo::eInvalidInput);
    EXPECT_EQ(db->saveAs(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(db->save(), Tavo::eNotImplementedYet);
}

TEST_F(DatabaseFilesTest, ReadDwgFileTellsTheFailuresApart)
{
    filesTestWrite(folder / "text.dwg", "this is no drawing at all\n");
    // Four characters are fewer than a version mark such as AC1015 needs, so the header cannot
    // even be recognised.
    filesTestWrite(folder / "short.dwg", "AC10");
    std::vector<Tavo::ErrorStatus> answers;
    for (const char *name : {"missing.dwg", "text.dwg", "short.dwg"}) {
        // A new database for each name, so that no answer depends on the failure before it.
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus es = read.readDwgFile(wide(folder / name).c_str());
        EXPECT_NE(es, Tavo::eOk) << name;
        // A failed read must not leave the database attached to a file or marked as loading.
        EXPECT_EQ(read.inputFiler(), nullptr) << name;
        EXPECT_FALSE(read.isDatabaseLoading()) << name;
        answers.push_back(es);
    }
    EXPECT_EQ(answers[0], Tavo::eFileAccessErr);
    EXPECT_EQ(answers[1], Tavo::eBadDwgHeader);
    EXPECT_EQ(answers[2], Tavo::eBadDwgHeader);
    KtDbDatabase read(false, true);
    // No name at all has a status of its own, different from that of a file that is not there.
    EXPECT_EQ(read.readDwgFile(nullptr, nullptr, true, false, nullptr), Tavo::eFilerError);
}

TEST_F(DatabaseFilesTest, ClosingTheInputAnnouncesTheOpenOnceAndPagesThroughTheGlobalsMeter)
{
    addLine();
    const std::wstring path = wide(folder / "paged.dwg");
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1018, nullptr), Tavo::eOk);

    PvDbListEvent event;
    FilesOpenCompleteReactor reactor;
    event.addReactor(&reactor);
    KtRxEvent::rxInit();
    // The event is registered by name, which is how the reactor comes to hear of the open; it has
    // to be in place before the read.
    ktrxSysRegistry()->atPut(L"KtRxEvent", &event);
    KtDbGlobals globals;
    FilesCountingMeter meter;
    globals.setProgressMeter(&meter);
    // The working globals supply the meter, so they are set before the objects are paged in.
    host.setWorkingGlobals(&globals);
    {
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
        ASSERT_NE(read.inputFiler(), nullptr);
        // Reading the file is not yet the end of the open: the reactor hears nothing until
        // closeInput.
        EXPECT_TRUE(reactor.heard.empty());

        // Every object comes in through the loader, which counts on the meter the working
        // globals keep; that meter outlives the read.
        EXPECT_EQ(read.closeInput(true), Tavo::eOk);
        EXPECT_EQ(read.inputFiler(), nullptr);
        EXPECT_GT(meter.steps, 0);
        ASSERT_EQ(reactor.heard.size(), 1u);
        EXPECT_EQ(reactor.heard[0], &read);
        // Walks the handle table from its first entry to null. A mark left on any stub would point
        // to an object in a file that is no longer attached.
        KtDbStubTableIterator stubs(KtDbSystemInternals::getImpDatabase(&read)->handleTable());
        for (KtDbStub *stub = stubs.stub(); stub != nullptr; stub = stubs.next())
            EXPECT_FALSE(stub->isSet(KtDbStub::kStillInFile)) << stub->handle().value();

        // Without an input file there is nothing to close and nothing to announce.
        EXPECT_EQ(read.closeInput(true), Tavo::eOk);
        EXPECT_EQ(reactor.heard.size(), 1u);
    }
    // The globals and the event are locals of the test, so their addresses are withdrawn before it
    // returns. The database went first, at the end of the block above.
    host.setWorkingGlobals(nullptr);
    ktrxSysRegistry()->remove(L"KtRxEvent");
}

TEST_F(DatabaseFilesTest, LoadingAllObjectsLeavesNoneInTheFile)
{
    addLine();
    const std::wstring path = wide(folder / "all.dwg");
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1018, nullptr), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&read);
    // Both ways of asking give the same filer, which is the one passed to the loader next.
    ASSERT_EQ(imp->getFileHandl(), read.inputFiler());
    EXPECT_EQ(imp->loadAllObjectFromDisk(imp->getFileHandl()), Tavo::eOk);
    int stillInFile = 0;
    KtDbStubTableIterator stubs(imp->handleTable());
    for (KtDbStub *stub = stubs.stub(); stub != nullptr; stub = stubs.next())
        stillInFile += stub->isSet(KtDbStub::kStillInFile) ? 1 : 0;
    // Every object is in memory, yet unlike after closeInput the filer is still there, as the next
    // check shows.
    EXPECT_EQ(stillInFile, 0);
    // The file stays attached; the model space still holds the line.
    EXPECT_NE(read.inputFiler(), nullptr);
}

TEST_F(DatabaseFilesTest, SavesForOlderVersionsNumberTheClassesTheirFilesList)
{
    addLine();
    auto saveAs = [&](KtDb::KtDbDwgVersion version, const char *name) {
        ASSERT_EQ(db->saveAs(wide(folder / name).c_str(), false, version, nullptr), Tavo::eOk);
    };
    // How often each class of the older files has a record of the drawing's own.
    auto counts = [&]() {
        // The six counts stand in the order of the names below: placeholder, layout, xrecord,
        // polyline, hatch, VBA project. A count above 1 would mean that a class was numbered
        // twice.
        const std::vector<std::wstring> names = ownClassNames();
        std::vector<long> found;
        for (const wchar_t *name : {L"AcDbPlaceHolder", L"AcDbLayout", L"AcDbXrecord",
                                    L"AcDbPolyline", L"AcDbHatch", L"AcDbVbaProject"})
            found.push_back(std::count(names.begin(), names.end(), name));
        return found;
    };
    // The order of the saves matters, because class records stay with the drawing: the version
    // that adds none comes first, then those that add two and then three more.
    saveAs(KtDb::kDwgAC1018, "r18.dwg");
    EXPECT_EQ(counts(), (std::vector<long>{0, 0, 0, 0, 0, 0}));

    saveAs(KtDb::kDwgAC1015, "r15.dwg");
    EXPECT_EQ(counts(), (std::vector<long>{1, 1, 0, 0, 0, 0}));
    // A second save keeps the numbers the first gave.
    const std::vector<std::wstring> numbered = ownClassNames();
    saveAs(KtDb::kDwgAC1015, "r15again.dwg");
    // The whole list is compared and not just its length, so a class that changed its number would
    // be noticed.
    EXPECT_EQ(ownClassNames(), numbered);

    saveAs(KtDb::kDwgAC1014, "r14.dwg");
    // Xrecord, polyline and hatch join the two from before. The VBA project stays at 0, as this
    // drawing has none.
    EXPECT_EQ(counts(), (std::vector<long>{1, 1, 1, 1, 1, 0}));

    // The files list them in their class sections and read back with their drawing.
    for (const char *name : {"r15.dwg", "r14.dwg"}) {
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(wide(folder / name).c_str()), Tavo::eOk) << name;
        const KtDbClassDictionaryEx *classes =
                KtDbSystemInternals::getImpDatabase(&read)->classDictionary();
        // 0xFFFF is the answer for a name without a class, so any other number shows that the
        // class section was read.
        EXPECT_NE(classes->getClassIdAtClassName(L"AcDbPlaceHolder"), 0xFFFF) << name;
        EXPECT_EQ(read.closeInput(true), Tavo::eOk) << name;
    }
}

TEST_F(DatabaseFilesTest, ADrawingWithAVbaProjectNumbersItsClassForEverySave)
{
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    // An ordinary xrecord is enough, because the entry is recognised by its name in the
    // dictionary.
    auto *project = new KtDbXrecord;
    KtDbObjectId projectId;
    ASSERT_EQ(named->setAt(L"ACAD_VBA", project, projectId), Tavo::eOk);
    (void)project->close();
    (void)named->close();
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(db->saveAs(wide(folder / "vba.dwg").c_str(), false, KtDb::kDwgAC1018, nullptr),
                  Tavo::eOk);
        const std::vector<std::wstring> names = ownClassNames();
        // Once in both rounds: the first save numbers the class even for AC1018, which adds none
        // of these otherwise, and the second finds it already there.
        EXPECT_EQ(std::count(names.begin(), names.end(), L"AcDbVbaProject"), 1) << round;
    }
}

TEST_F(DatabaseFilesTest, SummaryInfoForR2000GoesIntoDwgprops)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    ASSERT_NE(imp->summaryInfo(), nullptr);
    ASSERT_EQ(imp->summaryInfo()->setTitle(L"Plan"), Tavo::eOk);
    ASSERT_EQ(imp->summaryInfo()->addCustomSummaryInfo(L"Client", L"Acme"), Tavo::eOk);
    imp->createSummaryInfoForR15();
    // A second run updates the same record.
    imp->createSummaryInfoForR15();

    KtDbObjectId id;
    ASSERT_EQ(db->getIdFromNamedObjectsDictionary(L"DWGPROPS", id), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    KtDbXrecord *xrecord = KtDbXrecord::cast(object);
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = nullptr;
    // The chain belongs to the caller and is released with ktutRelRb after the walk.
    ASSERT_EQ(xrecord->rbChain(&chain, db), Tavo::eOk);
    std::vector<int> codes;
    std::map<int, std::wstring> texts;
    for (resbuf *rb = chain; rb; rb = rb->rbnext) {
        codes.push_back(rb->restype);
        // The value is a union, so the string is read only for codes that carry one: 300 to 309
        // here and 2 below, while 90 carries a long.
        if (rb->restype >= 300 && rb->restype <= 309)
            texts[rb->restype] = rb->resval.rstring;
        if (rb->restype == 2)
            texts[2] = rb->resval.rstring;
        if (rb->restype == 90) {
            EXPECT_EQ(rb->resval.rlong, 1);
        }
    }
    (void)ktutRelRb(chain);
    (void)object->close();
    // The order is part of the format. Ten codes from 300 to 309 are written even with a single
    // custom property, and code 1 comes both first and next to last.
    const std::vector<int> expected = {1,   2,   3,   4,   6,   7,   8,  9,  300, 301, 302, 303,
                                       304, 305, 306, 307, 308, 309, 40, 41, 42,  1,   90};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(texts[2], L"Plan");
    // Name and value are joined by an equals sign, and an unused place has neither, which leaves
    // the bare "=" seen at 309.
    EXPECT_EQ(texts[300], L"Client=Acme");
    EXPECT_EQ(texts[309], L"=");
}

// ---- Preview and security parameters --------------------------------------------------------

TEST_F(DatabaseFilesTest, ThumbnailBitmapIsCopiedAndEmptied)
{
    EXPECT_EQ(db->thumbnailBitmap(), nullptr);
    const std::vector<std::uint8_t> bitmap(40, 0x5A);
    // A copy by value, taken while there is no bitmap. It must stay empty when the database gets
    // one, so the two cannot share their data.
    PvThumbnailImage before = *db->thumbnail();
    ASSERT_EQ(db->setThumbnailBitmap(bitmap.data(), bitmap.size()), Tavo::eOk);
    // A reference and not a copy, so the checks after the bitmap is emptied see the new state
    // through it.
    const PvThumbnailImage &image = *db->thumbnail();
    EXPECT_EQ(image.data[PvThumbnailImage::kBitmap], bitmap);
    // Setting a bitmap also makes a header of 80 zero bytes.
    EXPECT_EQ(image.data[PvThumbnailImage::kHeader], std::vector<std::uint8_t>(80, 0));
    EXPECT_TRUE(before.data[PvThumbnailImage::kBitmap].empty());

    // With a null pointer the size of 12 is not used: the bitmap is emptied, while the header
    // keeps its 80 bytes.
    ASSERT_EQ(db->setThumbnailBitmap(nullptr, 12), Tavo::eOk);
    EXPECT_EQ(db->thumbnailBitmap(), nullptr);
    EXPECT_EQ(image.data[PvThumbnailImage::kHeader].size(), 80u);
    EXPECT_EQ(db->setThumbnailBitmap(bitmap.data()), Tavo::eNotImplementedYet);

    db->setRetainOriginalThumbnailBitmap(true);
    EXPECT_TRUE(db->retainOriginalThumbnailBitmap());
}

TEST_F(DatabaseFilesTest, SecurityParamsAreCopiedClonedAndDisposed)
{
    EXPECT_EQ(db->cloneSecurityParams(), nullptr);
    // Null is accepted even when there is nothing to remove.
    EXPECT_TRUE(db->setSecurityParams(nullptr));

    wchar_t password[] = L"secret";
    wchar_t provider[] = L"provider";
    wchar_t extra[] = L"extra";
    SecurityParams params;
    // The flags tell which members count: the data flag covers the password and provider, and the
    // bare case further down shows what happens without it.
    params.flags = PvSecurityParamsUtil::kDataFlag | PvSecurityParamsUtil::kTextsFlag;
    params.password = password;
    params.providerName = provider;
    params.keyLength = 128;
    params.texts[2] = extra;
    ASSERT_TRUE(db->setSecurityParams(&params));
    // The database keeps its own copy.
    password[0] = L'X';

    SecurityParams *clone = db->cloneSecurityParams();
    ASSERT_NE(clone, nullptr);
    // The caller's buffer now begins with X, so the old word can only come from a copy made when
    // the parameters were set.
    EXPECT_STREQ(clone->password, L"secret");
    EXPECT_STREQ(clone->providerName, L"provider");
    EXPECT_STREQ(clone->texts[2], L"extra");
    EXPECT_EQ(clone->texts[0], nullptr);
    EXPECT_EQ(clone->keyLength, 128u);
    // Different addresses: the clone has a buffer of its own, which disposeSecurityParams can
    // release without touching the test's array.
    EXPECT_NE(clone->password, params.password);
    EXPECT_TRUE(db->setSecurityParams(nullptr));
    // The clone outlives the parameters that the database has just dropped and is still the
    // caller's to dispose of. Null is accepted as well.
    KtDbDatabase::disposeSecurityParams(clone);
    KtDbDatabase::disposeSecurityParams(nullptr);

    // Without the data flag the texts are neither copied nor owned.
    SecurityParams bare;
    bare.flags = PvSecurityParamsUtil::kPropertiesFlag;
    bare.password = password;
    ASSERT_TRUE(db->setSecurityParams(&bare));
    SecurityParams *bareClone = db->cloneSecurityParams();
    ASSERT_NE(bareClone, nullptr);
    // The pointer was set, but the flags do not include the data flag, so it is not taken over;
    // otherwise the clone would own an array on the test's stack.
    EXPECT_EQ(bareClone->password, nullptr);
    EXPECT_EQ(bareClone->flags, PvSecurityParamsUtil::kPropertiesFlag);
    KtDbDatabase::disposeSecurityParams(bareClone);
}

TEST_F(DatabaseFilesTest, FixedAnswers)
{
    EXPECT_EQ(db->maintenanceReleaseVersion(), 8);
    EXPECT_TRUE(db->dwgFileWasSavedByBelnikSoftware());
    EXPECT_EQ(db->applyPartialOpenFilters(nullptr, nullptr), Tavo::eNotImplementedYet);
    EXPECT_FALSE(db->isPartiallyOpened());
    // Nothing was read into this database, so closing its input succeeds without doing anything.
    EXPECT_EQ(db->closeInput(true), Tavo::eOk);
    // Each row pairs a version number with its maintenance release. 31 and 16 both give 8, the
    // value maintenanceReleaseVersion answers above.
    for (const auto &row : std::vector<std::pair<int, int>>{
                 {21, 9}, {23, 20}, {25, 39}, {27, 25}, {29, 109}, {31, 8}, {16, 8}})
        EXPECT_EQ(KtDbImpDatabase::maintenanceReleaseFor(row.first), row.second) << row.first;
}

} // namespace
