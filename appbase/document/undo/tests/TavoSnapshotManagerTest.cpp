/*
 * Checks that a manager keeps snapshots as consecutive records in a scratch file and finds them
 * again by id through a map of offsets. newPicture builds a snapshot from record bytes, the
 * fixture's commit helper stores it, and recordSize gives the offsets to expect. Ids keep rising
 * while file positions are reused after an undo, a clear or a deleted file, so the tests check
 * both side by side. The fixture redirects the runtime folder and starts the file factory before a
 * manager is made. Further tests damage records, withhold the factory or limit the file size, and
 * the last one uses the offset map alone.
 */
#include "TavoSnapshotManager.h"

#include "KtRxModuleGlobal.h"
#include "PvKernel32.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoImpInternalServices.h"
#include "TavoSnapshot.h"
#include "TavoSnapshotFuzzDriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "IPvFileFactory.h"

namespace {

// The id that stands for no snapshot. An int of -1 converted to 32 unsigned bits gives the same
// number.
constexpr std::uint32_t kNoSnapshot = 0xFFFFFFFFu;

// Appends the low bytes of value, lowest first, whatever the byte order of the machine: 50 in 4
// bytes becomes 50, 0, 0, 0. bytes must not exceed 8, as shifting a 64-bit value by 64 or more is
// undefined.
void appendLE(std::vector<unsigned char> &out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A picture of depth 4 whose pixel bytes start at seed; made through the record form, the only
// way a snapshot takes pixels in this system.
TavoSnapshot *newPicture(int width, int height, unsigned char seed)
{
    const std::int64_t size = TavoSnapshot::binDataSize(width, height, 4);
    PvSnapshotMemoryFile file;
    // The length field counts what follows it, 18 header bytes and the pixels, but not its own 8
    // bytes. A 2x3 picture gives 24 + 18 = 42.
    appendLE(file.bytes, static_cast<std::uint64_t>(size + 18), 8);
    appendLE(file.bytes, static_cast<std::uint32_t>(width), 4);
    appendLE(file.bytes, static_cast<std::uint32_t>(height), 4);
    // The picture starts without an id; a successful commit writes one into it.
    appendLE(file.bytes, kNoSnapshot, 4);
    file.bytes.push_back(9);
    // The depth must match the 4 used for size above, or the length would disagree with the
    // picture and deserialize would refuse the record.
    file.bytes.push_back(4);
    appendLE(file.bytes, 0, 4);
    for (std::int64_t i = 0; i < size; ++i)
        file.bytes.push_back(static_cast<unsigned char>(seed + i));
    auto *snapshot = new TavoSnapshot;
    // EXPECT is needed here: a gtest ASSERT returns without a value, which does not compile in a
    // function that returns a pointer. The caller owns the result.
    EXPECT_TRUE(snapshot->deserialize(&file));
    return snapshot;
}

// Bytes a record of depth 4 takes in the store, its length field included: 50 for 2x3, 74 for 4x3,
// 30 for 1x1.
std::int64_t recordSize(int width, int height)
{
    return 8 + 18 + TavoSnapshot::binDataSize(width, height, 4);
}

// The whole record with its pixels. Comparing these bytes is stricter than comparing snapshots
// with ==, which leaves the pixels out.
std::vector<unsigned char> bytesOf(const TavoSnapshot &snapshot)
{
    PvSnapshotMemoryFile file;
    EXPECT_TRUE(snapshot.serialize(&file));
    return file.bytes;
}

// Points the private scratch folder at a folder of the test and starts the file factory.
class TavoSnapshotManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        const char *former = std::getenv("XDG_RUNTIME_DIR");
        m_hadRuntime = former != nullptr;
        // The text is copied because the setenv below may invalidate the pointer that getenv
        // returned.
        if (former)
            m_runtime = former;
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // Started once per process and left running, so later tests find the instance already
        // there.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        PvUnixFileFactory::initialize();
        ASSERT_NE(pvFileFactory(), nullptr);
    }

    void TearDown() override
    {
        // A variable that was unset is removed again, not set to an empty text, which other code
        // could tell apart.
        if (m_hadRuntime)
            ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    // The files left in the scratch folder.
    int scratchFiles() const
    {
        int count = 0;
        // With an error code the walk does not throw on a folder it cannot read; it ends there and
        // the count so far is returned.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(runtime.path(), ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file())
                ++count;
        }
        return count;
    }

    // Commits a new picture and returns its id, or -1 when it is refused. commitSnapshot takes the
    // pointer by reference and nulls it once the snapshot is stored, so the delete below does
    // nothing then and frees the picture after a refusal.
    int commit(TavoSnapshotManager &manager, int width, int height, unsigned char seed)
    {
        TavoSnapshot *snapshot = newPicture(width, height, seed);
        const int id = manager.commitSnapshot(snapshot, true);
        // A stored snapshot is the manager's; a refused one comes back.
        EXPECT_EQ(snapshot == nullptr, id != -1);
        delete snapshot;
        return id;
    }

    PvTempDir runtime;

private:
    bool m_hadRuntime = false;
    std::string m_runtime;
};

} // namespace

TEST_F(TavoSnapshotManagerTest, CommitsRunBackToBackAndReadBack)
{
    TavoSnapshotManager manager(nullptr);
    EXPECT_EQ(manager.mostResentId(), kNoSnapshot);
    EXPECT_EQ(manager.mostResentSnapshot(), nullptr);

    std::unique_ptr<TavoSnapshot> first(newPicture(2, 3, 1));
    // A second pointer is handed in so that a change made by the commit shows, while first keeps
    // ownership.
    TavoSnapshot *committed = first.get();
    EXPECT_EQ(manager.commitSnapshot(committed, false), 0);
    EXPECT_EQ(committed, first.get()); // kept: not asked to delete
    // The commit also stamps the id into the caller's snapshot; without that, the comparison with
    // the copy read back below would fail on the id.
    EXPECT_EQ(first->id(), 0u);
    EXPECT_EQ(commit(manager, 4, 3, 50), 1);
    EXPECT_EQ(commit(manager, 1, 1, 90), 2);

    EXPECT_EQ(manager.offsetById(0), 0);
    // The records lie without gaps: 50 bytes for record 0 and 74 for record 1 put record 2 at 124.
    EXPECT_EQ(manager.offsetById(1), recordSize(2, 3));
    EXPECT_EQ(manager.offsetById(2), recordSize(2, 3) + recordSize(4, 3));
    EXPECT_EQ(manager.offsetById(3), -1);
    EXPECT_EQ(manager.mostResentId(), 2u);
    // The store file is open but has no name any more.
    ASSERT_NE(manager.fileStream(), nullptr);
    EXPECT_EQ(scratchFiles(), 0);

    std::unique_ptr<TavoSnapshot> back(manager.getSnapshotAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == *first);
    // Equality ignores pixels, so the bytes are what shows that the picture itself came back.
    EXPECT_EQ(bytesOf(*back), bytesOf(*first));

    std::unique_ptr<TavoSnapshot> recent(manager.mostResentSnapshot());
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->id(), 2u);
    EXPECT_EQ(recent->width(), 1);

    // The size is read at the current file position, so the file must first stand at the start of
    // record 0. The field there holds 50 - 8 = 42.
    ASSERT_EQ(manager.fileStream()->seek(0, 1, 0), 0);
    EXPECT_EQ(manager.readSnapshotSize(), recordSize(2, 3) - 8);

    HBITMAP bitmap = manager.getBitMapAt(1);
    ASSERT_NE(bitmap, nullptr);
    (void)DeleteObject(bitmap);
    EXPECT_EQ(manager.getBitMapAt(7), nullptr);

    // The records go with the file; the next commit starts a new one with the next id.
    manager.deleteFile();
    EXPECT_EQ(manager.offsetById(2), -1);
    EXPECT_EQ(manager.getSnapshotAt(0), nullptr);
    EXPECT_EQ(commit(manager, 1, 1, 7), 3);
    EXPECT_EQ(manager.offsetById(3), 0);
    std::unique_ptr<TavoSnapshot> fresh(manager.getSnapshotAt(3));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->width(), 1);
}

TEST_F(TavoSnapshotManagerTest, CommitAfterUndoDiscardsTheNewerSnapshots)
{
    TavoSnapshotManager manager(nullptr);
    ASSERT_EQ(commit(manager, 2, 3, 1), 0);
    ASSERT_EQ(commit(manager, 4, 3, 2), 1);
    ASSERT_EQ(commit(manager, 3, 3, 3), 2);

    // Going back drops nothing by itself; the records after id 0 go when the next commit succeeds.
    manager.setMostResentId(0);
    EXPECT_EQ(commit(manager, 1, 2, 4), 3);
    EXPECT_EQ(manager.offsetById(1), -1);
    EXPECT_EQ(manager.offsetById(2), -1);
    // Record 3 takes over position 50 from record 1, and the file shrinks from 50 + 74 + 62 = 186
    // bytes to 50 + 34 = 84. The ids 1 and 2 are not given out again.
    EXPECT_EQ(manager.offsetById(3), recordSize(2, 3));
    EXPECT_EQ(manager.fileStream()->size(), recordSize(2, 3) + recordSize(1, 2));
    EXPECT_EQ(manager.getSnapshotAt(1), nullptr);
    std::unique_ptr<TavoSnapshot> zero(manager.getSnapshotAt(0));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->width(), 2);
    std::unique_ptr<TavoSnapshot> three(manager.getSnapshotAt(3));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->height(), 2);

    // Undone past the first record: everything goes and the next record starts the file.
    manager.setMostResentId(kNoSnapshot);
    EXPECT_EQ(commit(manager, 1, 1, 5), 4);
    EXPECT_EQ(manager.offsetById(0), -1);
    EXPECT_EQ(manager.offsetById(3), -1);
    EXPECT_EQ(manager.offsetById(4), 0);
    EXPECT_EQ(manager.fileStream()->size(), recordSize(1, 1));
}

TEST_F(TavoSnapshotManagerTest, ClearingKeepsTheIdsRunning)
{
    TavoSnapshotManager manager(nullptr);
    ASSERT_EQ(commit(manager, 2, 2, 1), 0);
    ASSERT_EQ(commit(manager, 2, 2, 2), 1);
    ASSERT_EQ(commit(manager, 2, 2, 3), 2);

    manager.clearAllSnapshot();
    EXPECT_EQ(manager.mostResentId(), kNoSnapshot);
    EXPECT_EQ(manager.offsetMap().length(), 0);
    EXPECT_EQ(manager.fileStream()->size(), 0);

    EXPECT_EQ(commit(manager, 2, 2, 4), 3);
    EXPECT_EQ(manager.offsetById(3), 0);
    // The map is indexed by id, so storing id 3 in an emptied map brings back entries 0 to 2,
    // which hold -1 for no record.
    EXPECT_EQ(manager.offsetMap().length(), 4);
    EXPECT_EQ(manager.offsetById(0), -1);
    EXPECT_EQ(manager.getSnapshotAt(0), nullptr);
    EXPECT_EQ(manager.getSnapshotAt(kNoSnapshot), nullptr);
}

TEST_F(TavoSnapshotManagerTest, RefusedSnapshotsUseNoId)
{
    TavoSnapshotManager manager(nullptr);
    // A named pointer is needed because commitSnapshot takes it by reference.
    TavoSnapshot *none = nullptr;
    EXPECT_EQ(manager.commitSnapshot(none, true), -1);
    TavoSnapshot *empty = manager.createSnapshot();
    EXPECT_EQ(manager.commitSnapshot(empty, true), -1);
    ASSERT_NE(empty, nullptr); // a refused snapshot stays the caller's
    delete empty;
    EXPECT_EQ(manager.nextId(), 0);
    EXPECT_EQ(manager.mostResentId(), kNoSnapshot);

    // Reading an id the map does not know leaves the store file unmade.
    EXPECT_EQ(manager.getSnapshotAt(kNoSnapshot), nullptr);
    EXPECT_EQ(manager.getSnapshotAt(5), nullptr);
    EXPECT_EQ(manager.offsetById(kNoSnapshot), -1);
    EXPECT_FALSE(manager.isFileFailed());
}

TEST_F(TavoSnapshotManagerTest, WithoutAFileFactoryCommitsFailUntilOneIsBack)
{
    TavoSnapshotManager manager(nullptr);
    // The factory is global to the process, so it has to be started again before this test ends.
    PvUnixFileFactory::uninitialize();
    EXPECT_EQ(manager.fileStream(), nullptr);
    EXPECT_EQ(commit(manager, 2, 2, 1), -1);
    EXPECT_TRUE(manager.isFileFailed());
    EXPECT_EQ(manager.readSnapshotSize(), 0);

    PvUnixFileFactory::initialize();
    // The same manager recovers by itself, and the failed attempt used up no id, so this one gets
    // 0.
    EXPECT_EQ(commit(manager, 2, 2, 1), 0);
    EXPECT_FALSE(manager.isFileFailed());
}

TEST_F(TavoSnapshotManagerTest, DamagedRecordsAreNotTrusted)
{
    TavoSnapshotManager manager(nullptr);
    ASSERT_EQ(commit(manager, 2, 2, 1), 0);
    ASSERT_EQ(commit(manager, 2, 2, 2), 1);
    // This is the manager's own stream, so the writes below change the stored records directly.
    IPvFile *file = manager.fileStream();

    // Record 1 claims to be another snapshot.
    ASSERT_EQ(file->seek(manager.offsetById(1) + 16, 1, 0), manager.offsetById(1) + 16);
    ASSERT_TRUE(TavoSnapshot::out(file, std::uint32_t(0)));
    EXPECT_EQ(manager.getSnapshotAt(1), nullptr);
    TavoSnapshot out;
    EXPECT_FALSE(manager.getSnapshotAt(1, out));

    // Record 0 claims a length beyond the file: no commit is placed after it.
    ASSERT_EQ(file->seek(0, 1, 0), 0);
    ASSERT_TRUE(TavoSnapshot::out(file, std::int64_t(1) << 40));
    EXPECT_EQ(manager.getSnapshotAt(0), nullptr);
    manager.setMostResentId(0);
    // The new record would go where record 0 ends, which by its length of 2^40 is far past the 84
    // bytes of the file. The commit is refused before record 1 is dropped.
    EXPECT_EQ(commit(manager, 2, 2, 3), -1);
    EXPECT_EQ(manager.offsetById(1), 1 * recordSize(2, 2)); // nothing discarded either
}

// A commit whose record cannot be written loses its id; the next commit goes after the last
// record that is kept instead of over the first one.
TEST_F(TavoSnapshotManagerTest, AFailedWriteOverwritesNoRecord)
{
    TavoSnapshotManager manager(nullptr);
    ASSERT_EQ(commit(manager, 2, 2, 1), 0);
    ASSERT_EQ(commit(manager, 2, 2, 2), 1);
    const std::int64_t kept = 2 * recordSize(2, 2);
    ASSERT_EQ(manager.fileStream()->size(), kept);

    // The write fails on a full file; the child reports what it saw in its exit code.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The size limit is set in a child process so that it cannot reach other tests. With SIGXFSZ
    // ignored, a write past the limit returns an error and does not kill the child. Leaving
    // through _exit keeps the test's destructors and teardown from running twice.
    if (child == 0) {
        (void)std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t former = limit.rlim_cur;
        // Ten bytes fit after the 84 already stored, but the 8x8 record needs 26 + 256 = 282, so
        // its write breaks off partway. Lowering just the soft limit allows it to be raised again
        // below.
        limit.rlim_cur = static_cast<rlim_t>(kept + 10);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(10);
        TavoSnapshot *big = newPicture(8, 8, 3);
        if (manager.commitSnapshot(big, true) != -1)
            ::_exit(11);
        // The lost id 2 is still the most recent one although it has no offset, so the next commit
        // must look further back for the end of the kept records.
        if (manager.mostResentId() != 2 || manager.offsetById(2) != -1)
            ::_exit(12);
        limit.rlim_cur = former;
        (void)::setrlimit(RLIMIT_FSIZE, &limit);
        TavoSnapshot *small = newPicture(1, 1, 4);
        // Record 3 lands at 84, right after record 1, over whatever the failed write left there.
        if (manager.commitSnapshot(small, true) != 3 || manager.offsetById(3) != kept)
            ::_exit(13);
        TavoSnapshot *zero = manager.getSnapshotAt(0);
        TavoSnapshot *one = manager.getSnapshotAt(1);
        const bool intact = zero && one && zero->width() == 2 && one->width() == 2;
        delete zero;
        delete one;
        ::_exit(intact ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked first. Codes 10 to 14 tell
    // which step in the child failed.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(TavoSnapshotManagerTest, StoreFileIsNamedAfterTheDocument)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    ASSERT_NE(doc, nullptr);
    // The folder and the text after the file name must both be gone from the store's name.
    doc->fullTitle = L"/drawings/plan.dwg - Read Only";
    TavoSnapshotManager *manager = doc->GetTavoDocContext()->snapshotManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->docContext(), doc->GetTavoDocContext());

    wchar_t path[1024];
    ASSERT_TRUE(manager->getUnicFilePathname(path, 1024));
    const std::filesystem::path made(path);
    const std::string name = made.filename().string();
    EXPECT_EQ(name.rfind("plan.dwg.", 0), 0u) << name;
    // Being longer than the two fixed parts together means something stands between them, which
    // keeps names of the same document apart.
    EXPECT_GT(name.size(), std::string("plan.dwg..thumbnail.cached").size());
    EXPECT_EQ(name.substr(name.size() - 17), ".thumbnail.cached");
    EXPECT_EQ(made.parent_path().parent_path(), std::filesystem::path(runtime.path()));
    // getUnicFilePathname creates the file, so it is removed here; otherwise the count below would
    // include it.
    std::filesystem::remove(made);

    // A path that does not fit the buffer leaves no file behind.
    EXPECT_FALSE(manager->getUnicFilePathname(path, 8));
    EXPECT_EQ(scratchFiles(), 0);
}

// The list of recent commands shows the active document's stored snapshots.
TEST_F(TavoSnapshotManagerTest, TheRecentCommandListDrawsAStoredSnapshot)
{
    TavoImpInternalServices services;
    EXPECT_EQ(services.pvCreateUndoCommandSnapshot(0, 40, 30), nullptr); // no document

    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    TavoSnapshotManager *manager = doc->GetTavoDocContext()->snapshotManager();
    ASSERT_EQ(commit(*manager, 4, 3, 1), 0);

    HBITMAP bitmap = services.pvCreateUndoCommandSnapshot(0, 40, 30);
    ASSERT_NE(bitmap, nullptr);
    services.pvDestroyUndoCommandSnapshot(bitmap);
    // An id without a record, a width of zero and a negative id each give no bitmap.
    EXPECT_EQ(services.pvCreateUndoCommandSnapshot(1, 40, 30), nullptr);
    EXPECT_EQ(services.pvCreateUndoCommandSnapshot(0, 0, 30), nullptr);
    EXPECT_EQ(services.pvCreateUndoCommandSnapshot(-1, 40, 30), nullptr);
}

TEST(TavoSnapshotOffsetMap, FindSkipsEntriesWithoutRecord)
{
    TavoSnapshotOffsetMap map;
    EXPECT_EQ(map.find(0), nullptr);
    // Setting an entry past the end grows the map up to it, and new entries read -1.
    EXPECT_EQ(map.set(6), -1);
    EXPECT_EQ(map.length(), 7);
    const std::int64_t positions[] = {0, -1, 50, -1, -1, 120, 200};
    for (int i = 0; i < 7; ++i)
        map.set(static_cast<std::uint32_t>(i)) = positions[i];

    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        if (positions[i] == -1)
            continue;
        // find searches by file position, not by id, and returns a pointer into the array, so
        // subtracting the array's start gives the id.
        const std::int64_t *found = map.find(positions[i]);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found - map.asArrayPtr(), i);
    }
    // -1 does occur in the map but marks a missing record, so it must not be found. The others lie
    // next to stored positions and past the last one, where a nearest match would show up.
    for (std::int64_t missing : {std::int64_t(-1), std::int64_t(1), std::int64_t(51),
                                 std::int64_t(199), std::int64_t(201)})
        EXPECT_EQ(map.find(missing), nullptr) << missing;

    // A copy shares the entries until it changes them.
    TavoSnapshotOffsetMap copy = map;
    copy.set(0) = 7;
    EXPECT_EQ(map[0], 0);
}
