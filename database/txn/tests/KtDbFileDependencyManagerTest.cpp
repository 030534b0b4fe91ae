// The list of files a drawing depends on: keys, reference counts, the host's search, the file
// check, iteration, saving with the drawing and walking the xref drawings.

#include "KtDbFileDependencyManager.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFileDependency.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRasterImageDef.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// The text comes in by value, so the caller's string stays as it was and the copy is changed in
// place.
std::wstring fileDepTestLower(std::wstring text)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

/// Finds a file by the last component of its name, without regard to case, in one folder.
class FileDepTestHost : public KtDbHostApplicationServices
{
public:
    explicit FileDepTestHost(std::string folder) : m_folder(std::move(folder)) {}

    // Each call is noted before the search starts, so a search that finds nothing still counts in
    // searches, hints and names. The database argument is ignored.
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint hint) override
    {
        ++searches;
        hints.push_back(hint);
        names.push_back(name ? name : L"");
        std::wstring wanted = name ? name : L"";
        // Whatever folder the name carries is dropped, at a slash of either kind. "C:/plans/A.DWG"
        // becomes "A.DWG", then "a.dwg", and is looked for in m_folder.
        const std::size_t cut = wanted.find_last_of(L"\\/");
        if (cut != std::wstring::npos)
            wanted = wanted.substr(cut + 1);
        wanted = fileDepTestLower(wanted);
        DIR *dir = ::opendir(m_folder.c_str());
        std::wstring found;
        // A folder that cannot be opened gives a null dir, which skips the loop and ends in
        // eFileNotFound.
        for (dirent *item = dir ? ::readdir(dir) : nullptr; item; item = ::readdir(dir)) {
            // The kind of directory entry is not looked at, so a subfolder of the wanted name is
            // found too; the last step of the file check test relies on that. The answer keeps the
            // spelling on disk, not the one asked for.
            if (fileDepTestLower(pvWiden(item->d_name)) == wanted)
                found = pvWiden(m_folder + "/" + item->d_name);
        }
        if (dir)
            ::closedir(dir);
        // The terminating zero needs a place as well, so a path of exactly length characters is
        // refused: with length 10, nine characters are the most that fit.
        if (found.empty() || int(found.size()) >= length)
            return Tavo::eFileNotFound;
        std::wcscpy(buffer, found.c_str());
        return Tavo::eOk;
    }

    // The three records are public so that a test can tell whether a search took place, with which
    // hint and for which text.
    int searches = 0;
    std::vector<int> hints;
    std::vector<std::wstring> names;

private:
    std::string m_folder;
};

// Gives each test its own temporary folder and puts a host that searches that folder in place of
// the current host services. The helpers build and save small drawings there and collect what an
// iteration lists.
class KtDbFileDependencyManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        ASSERT_TRUE(temp.isValid());
        // The previous host has to be kept before it is replaced. TearDown puts it back, because
        // this host dies with the fixture and the global pointer would otherwise outlive it.
        former = s_pServices;
        s_pServices = &host;
    }

    void TearDown() override { s_pServices = former; }

    /// The (feature, file name) of every entry the iteration gives.
    static std::set<std::pair<std::wstring, std::wstring>> listed(KtDbFileDependencyManager &m,
                                                                  bool walk = false)
    {
        // A set makes the comparison independent of the order of the entries. It also folds equal
        // pairs into one, so a test that cares about the number checks countEntries or
        // referenceCount as well.
        std::set<std::pair<std::wstring, std::wstring>> all;
        m.iteratorInitialize(nullptr, false, false, walk);
        // Index 0 is the end mark of the iteration, which works because createEntry gives 0 just
        // when it refuses an entry.
        for (int index = m.iteratorNext(); index != 0; index = m.iteratorNext()) {
            KtFileDependencyInfo *info = nullptr;
            // Passing true leaves the file check out, so listing the entries does not itself ask
            // the host to search for each one.
            EXPECT_EQ(m.getEntry(index, info, true), Tavo::eOk);
            if (info)
                all.insert({info->feature, info->fullFileName});
        }
        return all;
    }

    /// Saves db as an AC1015 drawing named name in the folder and answers its path.
    std::wstring save(KtDbDatabase &db, const std::string &name)
    {
        const std::wstring path = temp.wpath(name);
        // EXPECT and not ASSERT: the fatal macros return without a value and cannot be used in a
        // function that answers a string.
        EXPECT_EQ(db.saveAs(path.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
        return path;
    }

    /// Adds an xref block record of path to db.
    static void addXref(KtDbDatabase &db, const wchar_t *name, const wchar_t *path)
    {
        // A failed ASSERT in this helper leaves the helper only. The test is marked as failed but
        // goes on after the call.
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        ASSERT_EQ(record->setName(name), Tavo::eOk);
        ASSERT_EQ(record->setPathName(path), Tavo::eOk);
        KtDbObjectId id;
        // Once the table has taken the record, the database owns it, and it is closed rather than
        // deleted. The table stays open for writing until the record is in.
        ASSERT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
    }

    /// Adds an image definition of source to db.
    static void addImage(KtDbDatabase &db, const wchar_t *key, const wchar_t *source)
    {
        // An image definition lives in the image dictionary of the drawing, so that dictionary has
        // to be there before the definition can be stored under key.
        KtDbObjectId dictionaryId;
        ASSERT_EQ(KtDbRasterImageDef::createImageDictionary(&db, dictionaryId), Tavo::eOk);
        KtDbDictionary *dictionary = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForWrite), Tavo::eOk);
        auto *def = new KtDbRasterImageDef;
        KtDbObjectId id;
        // The definition goes into the dictionary before its source is named, so the name is set
        // on an object that already belongs to db.
        ASSERT_EQ(dictionary->setAt(key, def, id), Tavo::eOk);
        EXPECT_EQ(def->setSourceFileName(source), Tavo::eOk);
        (void)def->close();
        (void)dictionary->close();
    }

    // temp has to stand before host: members are initialised in the order of declaration, and host
    // takes its folder from temp.path().
    PvTempDir temp{"pvfiledeps"};
    FileDepTestHost host{temp.path()};
    KtDbHostApplicationServices *former = nullptr;
};

TEST_F(KtDbFileDependencyManagerTest, OneKeyOneEntryCountedByReferences)
{
    KtDbFileDependencyManager manager;
    // The third argument ends up in affectsGraphics. The fourth, when true, keeps a repeated call
    // from raising the reference count.
    const int first = manager.createEntry(L"Acad:Image", L"pic.png", true, false);
    EXPECT_NE(first, 0);
    EXPECT_EQ(manager.createEntry(L"Acad:Image", L"pic.png", true, false), first);
    KtFileDependencyInfo *info = nullptr;
    ASSERT_EQ(manager.getEntry(first, info, true), Tavo::eOk);
    // One reference from the call that made the entry and one from the repeated call.
    EXPECT_EQ(info->referenceCount, 2);
    EXPECT_TRUE(info->isModified);
    EXPECT_TRUE(info->affectsGraphics);
    // No increment leaves the count.
    EXPECT_EQ(manager.createEntry(L"Acad:Image", L"pic.png", true, true), first);
    EXPECT_EQ(info->referenceCount, 2);

    // Without force one reference goes at a time: 2 becomes 1 and the entry stays, then 1 becomes
    // 0 and the entry is removed.
    EXPECT_EQ(manager.eraseEntry(L"Acad:Image", L"pic.png", false), Tavo::eOk);
    ASSERT_EQ(manager.getEntry(L"Acad:Image", L"pic.png", info, true), Tavo::eOk);
    EXPECT_EQ(info->referenceCount, 1);
    EXPECT_EQ(manager.eraseEntry(L"Acad:Image", L"pic.png", false), Tavo::eOk);
    // A lookup by name that fails answers eKeyNotFound and also clears the pointer, so the caller
    // is not left with the entry just removed.
    EXPECT_EQ(manager.getEntry(L"Acad:Image", L"pic.png", info, true), Tavo::eKeyNotFound);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(manager.eraseEntry(L"Acad:Image", L"pic.png", false), Tavo::eKeyNotFound);
    // The same missing entry asked for by its index gives a different status, eInvalidIndex, for
    // reading and for erasing.
    EXPECT_EQ(manager.getEntry(first, info, true), Tavo::eInvalidIndex);
    EXPECT_EQ(manager.eraseEntry(first, false), Tavo::eInvalidIndex);

    // Force removes whatever the count; a new entry never takes an id again.
    const int second = manager.createEntry(L"Acad:Image", L"pic.png", true, false);
    EXPECT_NE(second, first);
    (void)manager.createEntry(L"Acad:Image", L"pic.png", true, false);
    // The count stands at 2 here, so without force the entry would survive this call with one
    // reference left.
    EXPECT_EQ(manager.eraseEntry(second, true), Tavo::eOk);
    EXPECT_EQ(manager.getEntry(second, info, true), Tavo::eInvalidIndex);
}

TEST_F(KtDbFileDependencyManagerTest, FeatureAndNameAreComparedApartAndExactly)
{
    KtDbFileDependencyManager manager;
    // Their feature and name run together into the same text.
    const int a = manager.createEntry(L"Acad:Image", L"x.png", true, false);
    // Joined without a separator, both pairs read "Acad:Imagex.png". A key made that way would
    // take them for one entry.
    const int b = manager.createEntry(L"Acad:Imagex", L".png", true, false);
    // Case matters in the key, although the test host ignores it when it looks for the file.
    // "x.png" and "X.png" are two entries even where both lead to one file.
    const int c = manager.createEntry(L"Acad:Image", L"X.png", true, false);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    // An empty feature or a null file name is refused with 0 and adds nothing, which is why the
    // count below stays at 3.
    EXPECT_EQ(manager.createEntry(L"", L"x.png", true, false), 0);
    EXPECT_EQ(manager.createEntry(L"Acad:Image", nullptr, true, false), 0);
    EXPECT_EQ(manager.countEntries(), 3);
}

TEST_F(KtDbFileDependencyManagerTest, SearchHintsOfTheFeatures)
{
    KtDbFileDependencyManager manager;
    // The feature has to match in case too: "ACAD:XRef" gives 5, "acad:xref" falls back to 0 like
    // an empty feature.
    const std::pair<const wchar_t *, int> hints[] = {{L"ACAD:XRef", 5},  {L"Acad:Text", 1},
                                                     {L"Acad:Image", 4}, {L"Acad:PlotStyle", 0},
                                                     {L"acad:xref", 0},  {L"", 0}};
    for (const auto &hint : hints)
        EXPECT_EQ(manager.searchHint(KtString(hint.first)), hint.second) << hint.first;
}

TEST_F(KtDbFileDependencyManagerTest, IterationFiltersAndCountingUsesItUp)
{
    KtDbFileDependencyManager manager;
    // An empty list can be counted and iterated; the first step already answers the end mark 0.
    EXPECT_EQ(manager.countEntries(), 0);
    manager.iteratorInitialize(nullptr, false, false, false);
    EXPECT_EQ(manager.iteratorNext(), 0);

    // The first entry is not taken for the end of the walk.
    const int image = manager.createEntry(L"Acad:Image", L"pic.png", true, false);
    // The font is made with affectsGraphics false, so that the filter further down has an entry to
    // leave out.
    const int font = manager.createEntry(L"Acad:Text", L"romans.shx", false, false);
    manager.iteratorInitialize(nullptr, false, false, false);
    // Entries come in the order in which they were made.
    EXPECT_EQ(manager.iteratorNext(), image);
    EXPECT_EQ(manager.iteratorNext(), font);
    EXPECT_EQ(manager.iteratorNext(), 0);

    // A feature name limits the iteration to the entries of that feature; null, as above, lets
    // every feature through.
    manager.iteratorInitialize(L"Acad:Text", false, false, false);
    EXPECT_EQ(manager.iteratorNext(), font);
    EXPECT_EQ(manager.iteratorNext(), 0);
    // With the third argument true, entries that do not affect the graphics are passed over, so
    // the font is missing.
    manager.iteratorInitialize(nullptr, false, true, false);
    EXPECT_EQ(manager.iteratorNext(), image);
    EXPECT_EQ(manager.iteratorNext(), 0);

    // The count leaves the shared iteration at its end, so the next step gives 0 and not the first
    // entry. Code that counts in the middle of a walk has to call iteratorInitialize again.
    EXPECT_EQ(manager.countEntries(), 2);
    EXPECT_EQ(manager.iteratorNext(), 0);
    // Neither file exists: both stay, unresolved, and the count keeps them.
    EXPECT_EQ(manager.countEntries(), 2);
}

TEST_F(KtDbFileDependencyManagerTest, TheHostFindsTheFileAndItsSizeAndTimeAreTaken)
{
    ASSERT_TRUE(temp.writeFile("a.dwg", std::string(300, 'x')));
    // 1 January 2000 00:00:00 UTC.
    const timespec times[2] = {{946684800, 0}, {946684800, 0}};
    // Both the access and the modification time are fixed, so the expected time stamp does not
    // depend on the day the test runs.
    ASSERT_EQ(::utimensat(AT_FDCWD, temp.path("a.dwg").c_str(), times, 0), 0);

    KtDbFileDependencyManager manager;
    // The name has another case and a folder that does not exist here. The entry keeps it as
    // given, while the file found is a.dwg in the temporary folder.
    const int index = manager.createEntry(L"ACAD:XRef", L"C:\\plans\\A.DWG", false, false);
    KtFileDependencyInfo *info = nullptr;
    ASSERT_EQ(manager.getEntry(index, info, true), Tavo::eOk);
    // With true as the last argument the entry is handed out without a file check: the host has
    // not been asked and foundName is still null.
    EXPECT_EQ(host.searches, 0);
    EXPECT_EQ(info->foundName, nullptr);

    ASSERT_EQ(manager.getEntry(index, info, false), Tavo::eOk);
    // At least one search is asked for, not exactly one, so the test does not tie the manager to a
    // number of tries.
    ASSERT_GE(host.searches, 1);
    // Separators become "/" before the search; the xref hint goes along.
    EXPECT_EQ(host.names.back(), L"C:/plans/A.DWG");
    EXPECT_EQ(host.hints.back(), 5);
    ASSERT_NE(info->foundName, nullptr);
    // The found name and folder come from the path the host answered, hence the lower case. The
    // folder keeps its closing "/", so the two can be joined as they are.
    EXPECT_STREQ(info->foundName, L"a.dwg");
    ASSERT_NE(info->foundDirectory, nullptr);
    EXPECT_EQ(std::wstring(info->foundDirectory), temp.wpath() + L"/");
    KtString actual;
    manager.getActualFileName(actual, info);
    EXPECT_EQ(std::wstring(actual.kwszPtr()), temp.wpath("a.dwg"));
    EXPECT_EQ(info->fileSize, 300);
    // ((((12 x 100 + 31 x 0 + 1) x 24 + 0) x 60 + 0) x 60 + 0) - 82944000
    EXPECT_EQ(info->timeStamp, 20822400);
    // Looking at the file does not settle the entry: it counts as modified until updateEntry
    // accepts the present size and time.
    EXPECT_TRUE(info->isModified);

    EXPECT_EQ(manager.updateEntry(index), Tavo::eOk);
    // info was fetched before the update and still shows the change, so it points at the manager's
    // own entry and not at a copy.
    EXPECT_FALSE(info->isModified);
    ASSERT_EQ(manager.getEntry(index, info, false), Tavo::eOk);
    EXPECT_FALSE(info->isModified);
    // A change of the file is noticed.
    ASSERT_TRUE(temp.writeFile("a.dwg", std::string(301, 'x')));
    // The file now differs from what updateEntry took in both size, 300 against 301, and time, the
    // year 2000 against now.
    ASSERT_EQ(manager.getEntry(L"ACAD:XRef", L"C:\\plans\\A.DWG", info, false), Tavo::eOk);
    EXPECT_TRUE(info->isModified);
    EXPECT_EQ(info->fileSize, 301);

    // Gone: the entry stays, unresolved, with the size and time it last had.
    ASSERT_EQ(std::remove(temp.path("a.dwg").c_str()), 0);
    // updateEntry answers eKeyNotFound for a known entry whose file is gone as well as for a name
    // that has no entry, as b.dwg below. The status alone does not tell the two apart.
    EXPECT_EQ(manager.updateEntry(L"ACAD:XRef", L"C:\\plans\\A.DWG"), Tavo::eKeyNotFound);
    ASSERT_EQ(manager.getEntry(index, info, false), Tavo::eOk);
    EXPECT_EQ(info->foundName, nullptr);
    EXPECT_EQ(info->fileSize, 301);
    // With nothing found, the actual file name falls back to the name the entry was made with,
    // backslashes included.
    manager.getActualFileName(actual, info);
    EXPECT_STREQ(actual.kwszPtr(), L"C:\\plans\\A.DWG");
    EXPECT_EQ(manager.countEntries(), 1);
    EXPECT_EQ(manager.updateEntry(L"ACAD:XRef", L"b.dwg"), Tavo::eKeyNotFound);
    EXPECT_EQ(manager.updateEntry(index + 1), Tavo::eInvalidIndex);

    // A folder of the name is no file.
    ASSERT_EQ(::mkdir(temp.path("a.dwg").c_str(), 0700), 0);
    // The host does find the folder, so this is not the case of a missing file: size and time are
    // set to 0 instead of keeping 301 and the old time.
    ASSERT_EQ(manager.getEntry(index, info, false), Tavo::eOk);
    EXPECT_EQ(info->fileSize, 0);
    EXPECT_EQ(info->timeStamp, 0);
}

TEST_F(KtDbFileDependencyManagerTest, TheMemberFollowsItsNameAndItsObjectsLife)
{
    KtDbDatabase db(true, true);
    KtDbFileDependencyManager *manager = db.fileDependencyManager();
    ASSERT_NE(manager, nullptr);
    KtFileDependencyInfo *info = nullptr;

    KtDbFileDependency member(L"Acad:PlotStyle");
    // No database is given, so there is no list to enter yet. The member keeps the name and waits
    // for subClose.
    member.setFileName(L"mono.ctb", nullptr, true);
    EXPECT_FALSE(member.isRegistered());
    member.subClose(&db);
    EXPECT_TRUE(member.isRegistered());
    ASSERT_EQ(manager->getEntry(L"Acad:PlotStyle", L"mono.ctb", info, true), Tavo::eOk);
    // A second close of a registered member adds no reference. If it did, the count would grow
    // with every open and close of the object.
    member.subClose(&db);
    EXPECT_EQ(info->referenceCount, 1);

    // With a database at hand the change is made at once: the reference to mono.ctb is given back,
    // which removes that entry as its count was 1, and colour.ctb is entered.
    member.setFileName(L"colour.ctb", &db, true);
    EXPECT_EQ(manager->getEntry(L"Acad:PlotStyle", L"mono.ctb", info, true), Tavo::eKeyNotFound);
    ASSERT_EQ(manager->getEntry(L"Acad:PlotStyle", L"colour.ctb", info, true), Tavo::eOk);
    // Erasing gives the reference back but the member keeps its file name, so undoing the erase
    // with false can enter the same file again.
    member.subErase(true, &db);
    EXPECT_FALSE(member.isRegistered());
    EXPECT_EQ(manager->getEntry(L"Acad:PlotStyle", L"colour.ctb", info, true), Tavo::eKeyNotFound);
    member.subErase(false, &db);
    EXPECT_TRUE(member.isRegistered());
    EXPECT_EQ(manager->getEntry(L"Acad:PlotStyle", L"colour.ctb", info, true), Tavo::eOk);

    // Without update only the name changes, registered.
    KtDbFileDependency plain(L"Acad:PlotStyle");
    // isRegistered tells what the member believes, not what the list holds: here it is true
    // although the manager has no such entry.
    plain.setFileName(L"other.ctb", &db, false);
    EXPECT_TRUE(plain.isRegistered());
    EXPECT_EQ(manager->getEntry(L"Acad:PlotStyle", L"other.ctb", info, true), Tavo::eKeyNotFound);
}

TEST_F(KtDbFileDependencyManagerTest, AnXrefAndAnImageSavedAndReadBackKeepTheirEntries)
{
    // The same round trip runs for both formats, and the trace names the one in which a check
    // failed.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018}) {
        SCOPED_TRACE(int(version));
        const std::wstring path = temp.wpath("host" + std::to_string(int(version)) + ".dwg");
        {
            KtDbDatabase db(true, true);
            addXref(db, L"PLAN", L"plans\\plan.dwg");
            addImage(db, L"PHOTO", L"photo.png");
            // The entries exist before anything is saved; adding and closing the two objects has
            // made them.
            ASSERT_EQ(listed(*db.fileDependencyManager()).size(), 2u);
            ASSERT_EQ(db.saveAs(path.c_str(), false, version), Tavo::eOk);
        }
        KtDbDatabase read(false, true);
        // The first database is gone by now, so what follows comes from the file alone.
        const PvDwgLoad load = pvDwgReadAndClose(read, pvWideToUtf8(path));
        ASSERT_EQ(load.read, Tavo::eOk);
        KtDbFileDependencyManager *manager = read.fileDependencyManager();
        ASSERT_NE(manager, nullptr);
        const std::set<std::pair<std::wstring, std::wstring>> expected = {
                {L"ACAD:XRef", L"plans\\plan.dwg"}, {L"Acad:Image", L"photo.png"}};
        EXPECT_EQ(listed(*manager), expected);
        // Neither plan.dwg nor photo.png exists in the folder, and the count still keeps both
        // entries.
        EXPECT_EQ(manager->countEntries(), 2);
        // Each object names its file once.
        KtFileDependencyInfo *info = nullptr;
        ASSERT_EQ(manager->getEntry(L"ACAD:XRef", L"plans\\plan.dwg", info, true), Tavo::eOk);
        // A count of 2 would mean that reading had added a second reference for the one object
        // that uses the file.
        EXPECT_EQ(info->referenceCount, 1);
        ASSERT_EQ(manager->getEntry(L"Acad:Image", L"photo.png", info, true), Tavo::eOk);
        EXPECT_EQ(info->referenceCount, 1);
    }
}

TEST_F(KtDbFileDependencyManagerTest, TheXrefWalkReadsEachDrawingOnceAndEnds)
{
    // host -> b -> c -> host, and c names an image.
    {
        // c names host.dwg before that file exists. That does no harm, since the files have to be
        // there only when the walk runs.
        KtDbDatabase c(true, true);
        addXref(c, L"HOST", L"host.dwg");
        addImage(c, L"PHOTO", L"photo.png");
        save(c, "c.dwg");
        KtDbDatabase b(true, true);
        addXref(b, L"C", L"c.dwg");
        save(b, "b.dwg");
    }
    // This local name hides the fixture's host. The file searches still go to the fixture's one,
    // which s_pServices points at.
    KtDbDatabase host(true, true);
    addXref(host, L"B", L"b.dwg");
    // The drawing has to be on disk too, or the reference from c back to host.dwg would find no
    // file and the circle would not be closed.
    save(host, "host.dwg");
    KtDbFileDependencyManager *manager = host.fileDependencyManager();

    const std::set<std::pair<std::wstring, std::wstring>> all = {{L"ACAD:XRef", L"b.dwg"},
                                                                 {L"ACAD:XRef", L"c.dwg"},
                                                                 {L"ACAD:XRef", L"host.dwg"},
                                                                 {L"Acad:Image", L"photo.png"}};
    // The drawing itself gives b.dwg, b gives c.dwg, and c gives host.dwg and photo.png. The walk
    // has to end there instead of starting again at b.
    EXPECT_EQ(listed(*manager, true), all);
    // The copies of the walk go with it: the drawing's own list is as before.
    EXPECT_EQ(listed(*manager),
              (std::set<std::pair<std::wstring, std::wstring>>{{L"ACAD:XRef", L"b.dwg"}}));
    EXPECT_EQ(manager->countEntries(), 1);

    // A drawing the cache knows already is not read.
    const std::wstring b = std::filesystem::canonical(temp.path("b.dwg")).wstring();
    // The cache is keyed by the full resolved path, and a null database is enough to mark a
    // drawing as known.
    manager->setDatabaseCache({{b, nullptr}});
    // The entry for b.dwg is the drawing's own and stays. As b is not opened, c.dwg, host.dwg and
    // photo.png never come up.
    EXPECT_EQ(listed(*manager, true),
              (std::set<std::pair<std::wstring, std::wstring>>{{L"ACAD:XRef", L"b.dwg"}}));
}

TEST_F(KtDbFileDependencyManagerTest, ALongChainOfNestedXrefsIsWalkedToItsEnd)
{
    // d0 -> d1 -> ... -> d39, the last naming an image.
    constexpr int kDepth = 40;
    // i runs from 39 down to 1. For 38 the next number is 39, below kDepth, so d38 refers to
    // d39.dwg; for 39 it is 40, so d39 gets the image.
    for (int i = kDepth - 1; i >= 1; --i) {
        KtDbDatabase db(true, true);
        if (i + 1 < kDepth)
            addXref(db, L"NEXT", pvWiden("d" + std::to_string(i + 1) + ".dwg").c_str());
        else
            addImage(db, L"PHOTO", L"deep.png");
        save(db, "d" + std::to_string(i) + ".dwg");
    }
    KtDbDatabase root(true, true);
    addXref(root, L"NEXT", L"d1.dwg");
    save(root, "d0.dwg");
    const auto all = listed(*root.fileDependencyManager(), true);
    // The 39 references d1.dwg to d39.dwg and the one image make 40 entries.
    EXPECT_EQ(all.size(), std::size_t(kDepth));
    EXPECT_EQ(all.count({L"Acad:Image", L"deep.png"}), 1u);
    EXPECT_EQ(all.count({L"ACAD:XRef", L"d38.dwg"}), 1u);
}

} // namespace
