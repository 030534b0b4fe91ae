/*
 * Exercises the DWG form of the header: which entries are filed in which order for a version and
 * filer type, and what reading does with failed, unknown or altered entries. A recorder keeps each
 * filing as a typed entry, so a test can write a header, change the entries, rewind and read them
 * into a second header. Whole headers are compared through the entries they write. Other tests use
 * the split stream filer over memory buffers, the checksum tail, corpus files and fuzz seeds.
 * Versions are plain numbers, such as 21 for R14, 23 for 2000 and 25 for 2004.
 */
#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbFilerController.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvDbAuxDwgFiler.h"
#include "PvDbHeaderSectionFuzzDriver.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// One filing as the recorder saw it.
struct HdrDwgEntry
{
    // The type of the filing call, such as "int16". Reads are matched against it, and tests find
    // entries by it.
    std::string op;
    // Holds bools, integers, doubles and handle values alike. A double is exact for integers up to
    // 2 to the 53rd, so each 32-bit value survives; a larger 64-bit number can be rounded.
    double number = 0;
    std::wstring text;
    KtDbObjectId id;
    KtGePoint3d point;

    // An entry uses only the fields its type needs and the others keep their defaults, so
    // comparing all of them works for each type.
    bool operator==(const HdrDwgEntry &other) const
    {
        return op == other.op && number == other.number && text == other.text && id == other.id
               && point == other.point;
    }
};

// A file-format filer that keeps each filing as an entry and hands the entries back in order.
// A read of another operation than the one written fails the test.
class HdrDwgRecorder : public PvDbAuxDwgFiler
{
public:
    // Takes a plain number for the version so that test tables can list 19 to 31, and a filer type
    // because the header files different entries for files, copies and purging.
    HdrDwgRecorder(int version, int type = KtDb::kFileFiler) : m_type(type)
    {
        (void)setDwgVer(static_cast<KtDb::KtDbDwgVersion>(version),
                        KtDb::kMaintenanceReleaseCurrent);
    }

    int filerType() const override { return m_type; }

    // A failure stays here until it is reset, even when the calls after it answer eOk. rewind()
    // does not clear it.
    Tavo::ErrorStatus filerStatus() const override { return m_status; }

    void setFilerStatus(Tavo::ErrorStatus status) override { m_status = status; }

    void resetFilerStatus() override { m_status = Tavo::eOk; }

    long long tell() const override { return static_cast<long long>(pos); }

    Tavo::ErrorStatus writeBool(bool v) override { return put("bool", v); }

    Tavo::ErrorStatus writeBoolean(bool v) override { return put("boolean", v); }

    Tavo::ErrorStatus writeInt8(char v) override { return put("int8", v); }

    Tavo::ErrorStatus writeUInt8(unsigned char v) override { return put("uint8", v); }

    Tavo::ErrorStatus writeInt16(short v) override { return put("int16", v); }

    Tavo::ErrorStatus writeUInt16(unsigned short v) override { return put("uint16", v); }

    Tavo::ErrorStatus writeInt32(int v) override { return put("int32", v); }

    Tavo::ErrorStatus writeUInt32(unsigned int v) override { return put("uint32", v); }

    Tavo::ErrorStatus writeInt64(long long v) override { return put("int64", double(v)); }

    Tavo::ErrorStatus writeDouble(double v) override { return put("double", v); }

    // Kept by value under a type of its own, apart from the object references, which go in as ids.
    Tavo::ErrorStatus writeKtDbHandle(const KtDbHandle &v) override
    {
        return put("handle", double(v.value()));
    }

    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &v) override
    {
        HdrDwgEntry e{"point2d"};
        e.point = KtGePoint3d(v.x, v.y, 0);
        return add(e);
    }

    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &v) override
    {
        HdrDwgEntry e{"point3d"};
        e.point = v;
        return add(e);
    }

    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &v) override
    {
        HdrDwgEntry e{"vector3d"};
        e.point = KtGePoint3d(v.x, v.y, v.z);
        return add(e);
    }

    // A null pointer and an empty string give the same entry, so a recording cannot tell them
    // apart.
    Tavo::ErrorStatus writeString(const wchar_t *v) override
    {
        HdrDwgEntry e{"string"};
        e.text = v ? v : L"";
        return add(e);
    }

    Tavo::ErrorStatus writeString(const KtString &v) override
    {
        return writeString(static_cast<const wchar_t *>(v.kwszPtr()));
    }

    // Pointers and ownerships are kept under different names although both hold an id: the tests
    // count references by the one and find the first table by the other.
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &v) override
    {
        HdrDwgEntry e{"hardPointer"};
        e.id = v;
        return add(e);
    }

    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &v) override
    {
        HdrDwgEntry e{"hardOwnership"};
        e.id = v;
        return add(e);
    }

    Tavo::ErrorStatus readBool(bool *v) override { return number("bool", v); }

    Tavo::ErrorStatus readBoolean(bool *v) override { return number("boolean", v); }

    Tavo::ErrorStatus readInt8(char *v) override { return number("int8", v); }

    Tavo::ErrorStatus readUInt8(unsigned char *v) override { return number("uint8", v); }

    Tavo::ErrorStatus readInt16(short *v) override { return number("int16", v); }

    Tavo::ErrorStatus readUInt16(unsigned short *v) override { return number("uint16", v); }

    Tavo::ErrorStatus readInt32(int *v) override { return number("int32", v); }

    Tavo::ErrorStatus readUInt32(unsigned int *v) override { return number("uint32", v); }

    Tavo::ErrorStatus readInt64(long long *v) override { return number("int64", v); }

    Tavo::ErrorStatus readDouble(double *v) override { return number("double", v); }

    Tavo::ErrorStatus readKtDbHandle(KtDbHandle *v) override
    {
        const HdrDwgEntry *e = next("handle");
        *v = KtDbHandle(e ? static_cast<std::uint64_t>(e->number) : 0);
        return answer();
    }

    Tavo::ErrorStatus readPoint2d(KtGePoint2d *v) override
    {
        const HdrDwgEntry *e = next("point2d");
        if (e)
            *v = KtGePoint2d(e->point.x, e->point.y);
        return answer();
    }

    Tavo::ErrorStatus readPoint3d(KtGePoint3d *v) override
    {
        const HdrDwgEntry *e = next("point3d");
        if (e)
            *v = e->point;
        return answer();
    }

    Tavo::ErrorStatus readVector3d(KtGeVector3d *v) override
    {
        const HdrDwgEntry *e = next("vector3d");
        if (e)
            *v = KtGeVector3d(e->point.x, e->point.y, e->point.z);
        return answer();
    }

    // The buffer comes from new[] and passes to the caller. It has one place more than the text
    // for the terminator, and with no entry left it still holds an empty string.
    Tavo::ErrorStatus readString(wchar_t **v) override
    {
        const HdrDwgEntry *e = next("string");
        const std::wstring text = e ? e->text : std::wstring();
        *v = new wchar_t[text.size() + 1];
        std::wcscpy(*v, text.c_str());
        return answer();
    }

    Tavo::ErrorStatus readString(KtString &v) override
    {
        const HdrDwgEntry *e = next("string");
        v = e ? e->text.c_str() : L"";
        return answer();
    }

    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *v) override
    {
        // Asked before next() moves pos on, since afterwards pos would name the entry that
        // follows.
        const bool unknown = unknownAt.count(pos) != 0;
        const HdrDwgEntry *e = next("hardPointer");
        if (e)
            *v = e->id;
        // The id has already been handed over and this answer leaves the filer status alone: an
        // unknown handle concerns one reference and is not the end of the record.
        if (unknown)
            return Tavo::eUnknownHandle;
        return answer();
    }

    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *v) override
    {
        const HdrDwgEntry *e = next("hardOwnership");
        if (e)
            *v = e->id;
        return answer();
    }

    // Resets the position alone. The entries, the planned failures and the filer status stay, so
    // one recording can be read several times, also after a test has changed it.
    void rewind() { pos = 0; }

    /// The operations alone, in order.
    std::vector<std::string> ops() const
    {
        std::vector<std::string> names;
        for (const HdrDwgEntry &e : entries)
            names.push_back(e.op);
        return names;
    }

    /// Index of the n-th (0-based) entry of op; entries.size() when there is none.
    std::size_t nth(const std::string &op, int n) const
    {
        // The short circuit lets n fall only on entries of the wanted type. nth("int16", 1) meets
        // the first int16 with n at 1, lowers it to 0, and returns the index of the second.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].op == op && n-- == 0)
                return i;
        return entries.size();
    }

    std::vector<HdrDwgEntry> entries;
    std::size_t pos = 0;
    std::set<std::size_t> unknownAt;           // reference reads answering eUnknownHandle
    // The largest size_t is no index that occurs here, so nothing fails unless a test sets one.
    std::size_t failAt = std::size_t(-1);      // the read there fails with eInvalidInput
    std::size_t failWriteAt = std::size_t(-1); // the write there fails with eInvalidInput

private:
    Tavo::ErrorStatus put(const char *op, double v)
    {
        HdrDwgEntry e{op};
        e.number = v;
        return add(e);
    }

    // The entry is kept even when its write fails, so the record's length counts the attempts.
    // Later writes answer eOk again while filerStatus() keeps the failure.
    Tavo::ErrorStatus add(const HdrDwgEntry &e)
    {
        entries.push_back(e);
        if (entries.size() - 1 != failWriteAt)
            return Tavo::eOk;
        m_status = Tavo::eInvalidInput;
        return m_status;
    }

    // Takes the entry at pos and moves on. A planned failure or a type mismatch still uses up the
    // entry and returns it, so pos tells how far the reader went; only past the end of the record
    // is the result null.
    const HdrDwgEntry *next(const char *op)
    {
        // Worked out anew for each read, so it speaks of the latest one only. answer() must
        // therefore be called after next().
        m_failed = pos == failAt;
        if (m_failed)
            m_status = Tavo::eInvalidInput;
        if (pos >= entries.size()) {
            ADD_FAILURE() << "read of " << op << " past the record";
            m_status = Tavo::eEndOfFile;
            return nullptr;
        }
        const HdrDwgEntry *e = &entries[pos++];
        if (e->op != op) {
            ADD_FAILURE() << "entry " << pos - 1 << ": read " << op << ", written " << e->op;
            m_status = Tavo::eInvalidInput;
        }
        return e;
    }

    template <class T> Tavo::ErrorStatus number(const char *op, T *v)
    {
        const HdrDwgEntry *e = next(op);
        *v = e ? static_cast<T>(e->number) : T();
        return answer();
    }

    Tavo::ErrorStatus answer() const { return m_failed ? Tavo::eInvalidInput : Tavo::eOk; }

    int m_type;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    bool m_failed = false;
};

// The record a header writes at a version, as entries.
std::vector<HdrDwgEntry> hdrDwgRecord(const KtDbHeaderVar &header, int version,
                                      int type = KtDb::kFileFiler)
{
    // The recorder keeps each entry the header files, so two equal results mean that the headers
    // agree in what this version and filer type carry.
    HdrDwgRecorder filer(version, type);
    EXPECT_EQ(header.pvdwgOut(&filer), Tavo::eOk);
    return filer.entries;
}

KtDbHeaderVar &hdrDwgHeaderOf(KtDbDatabase &db)
{
    return KtDbSystemInternals::getImpDatabase(&db)->headerVar();
}

// Ids of n new objects of db, closed.
std::vector<KtDbObjectId> hdrDwgObjects(KtDbDatabase &db, int n)
{
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < n; ++i) {
        // Xrecords will do because the tests need no more than ids of living objects; the recorder
        // keeps an id without asking what it names.
        auto *object = new KtDbXrecord;
        KtDbObjectId id;
        EXPECT_EQ(db.addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        ids.push_back(id);
    }
    return ids;
}

// A header with values off their defaults in every part of the record.
void hdrDwgFill(KtDbHeaderVar &h, const std::vector<KtDbObjectId> &ids)
{
    EXPECT_EQ(h.setLtscale(2.5), Tavo::eOk);
    EXPECT_EQ(h.setSaveproxygraphics(0), Tavo::eOk);
    EXPECT_EQ(h.setUcsorg(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    EXPECT_EQ(h.setCelweight(KtDb::kLnWt035), Tavo::eOk);
    EXPECT_EQ(h.setDimscale(4.0), Tavo::eOk);
    EXPECT_EQ(h.setHandseed(KtDbHandle(0x4321)), Tavo::eOk);
    // Hours, minutes, seconds and milliseconds are all set, so that a lost part of the time would
    // show in the comparison.
    KtDbDate created;
    created.setDate(3, 14, 2015);
    created.setTime(9, 26, 53, 589);
    EXPECT_EQ(h.setTduCreate(created), Tavo::eOk);
    h._setlayerTable(ids.at(0));
    h._setblockTable(ids.at(1));
}

std::string hdrDwgCorpusDir()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

// The files below a folder, sorted.
void hdrDwgListFiles(const std::string &dir, std::vector<std::string> &files)
{
    DIR *handle = opendir(dir.c_str());
    if (!handle)
        return;
    std::vector<std::string> found;
    while (const dirent *entry = readdir(handle)) {
        const std::string name = entry->d_name;
        // Following these two entries would walk the same folders without end.
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        // Opening the path is the test for a folder. It is closed again at once because the
        // recursive call opens its own handle. The files of a subfolder are appended as it is met,
        // ahead of this folder's own sorted files.
        if (DIR *sub = opendir(path.c_str())) {
            closedir(sub);
            hdrDwgListFiles(path, files);
        } else {
            found.push_back(path);
        }
    }
    closedir(handle);
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

class HdrDwgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        pvDwgTestStartRuntime();
        // The POSIX sign is reversed: UTC-2 means two hours ahead of UTC. With a fixed zone off
        // zero, a date converted to local time in one direction only would come back shifted, and
        // the result does not depend on the machine's own zone. tzset makes the C library take it
        // up.
        setenv("TZ", "UTC-2", 1);
        tzset();
    }
};

} // namespace

TEST_F(HdrDwgTest, RecordPerVersionReadsBackUnchanged)
{
    KtDbDatabase db(false, false);
    const std::vector<KtDbObjectId> ids = hdrDwgObjects(db, 2);
    KtDbHeaderVar &source = hdrDwgHeaderOf(db);
    hdrDwgFill(source, ids);

    struct Case
    {
        int version;
        const char *first;
        std::size_t doubles; // BD rows up to the first date
    };

    for (const Case c : {Case{21, "double"}, Case{23, "double"}, Case{25, "double"},
                         Case{29, "double"}, Case{31, "int64"}}) {
        SCOPED_TRACE(c.version);
        HdrDwgRecorder filer(c.version);
        ASSERT_EQ(source.pvdwgOut(&filer), Tavo::eOk);
        ASSERT_FALSE(filer.entries.empty());
        EXPECT_EQ(filer.entries.front().op, c.first);

        // A header without a database, starting from its defaults, so the filled values it shows
        // afterwards come from the record.
        KtDbHeaderVar copy(nullptr);
        filer.rewind();
        ASSERT_EQ(copy.pvdwgIn(&filer), Tavo::eOk);
        EXPECT_EQ(filer.pos, filer.entries.size()) << "every row read";
        // Writes the copy again and compares it with what was read: a value read into the wrong
        // field would turn up in the wrong row.
        EXPECT_TRUE(hdrDwgRecord(copy, c.version) == filer.entries);
        EXPECT_EQ(copy.ltscale(), 2.5);
        EXPECT_EQ(copy.dimstyleData().dimscale(), 4.0);
        // The lineweight has a place from version 23 on; at 21 the copy keeps its by-layer
        // default.
        EXPECT_EQ(copy.celweight(), c.version >= 23 ? KtDb::kLnWt035 : KtDb::kLnWtByLayer)
                << "R14 has no place for it";
        EXPECT_EQ(copy.layerTable(), ids[0]);
        EXPECT_EQ(copy.tducreate().julianDay(), source.tducreate().julianDay());
        EXPECT_EQ(copy.tducreate().msecsPastMidnight(), source.tducreate().msecsPastMidnight());
    }
}

TEST_F(HdrDwgTest, R14RecordHasItsPlaceholderRows)
{
    KtDbHeaderVar h(nullptr);
    const std::vector<HdrDwgEntry> r14 = hdrDwgRecord(h, 21);
    // Rows 2 to 17: four BD, four T, the date, the by-layer colour placeholder (11), topvpind,
    // DIMASO, DIMSHO, placeholder 15, PLINEGEN.
    const std::vector<std::string> head = {
            "double", "double", "double", "double",      "string", "string", "string", "string",
            "int32",  "int32",  "int16",  "hardPointer", "bool",   "bool",   "bool",   "bool"};
    // The loop below indexes r14 by position, so a record that is too short has to stop the test
    // here.
    ASSERT_GE(r14.size(), head.size());
    for (std::size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(r14[i].op, head[i]) << i;
    EXPECT_EQ(r14[10].number, 256) << "row 11 is a by-layer colour";
    EXPECT_EQ(r14[14].number, 0) << "row 15";

    // Rows 13 to 38 are 26 bits in R14 (six placeholders among them), 20 in 2000, 21 in 2004.
    auto bitsAfterTopvpind = [](const std::vector<HdrDwgEntry> &record, std::size_t from) {
        // Counts the unbroken run of bools from the given index, which differs by version. Four
        // doubles, four strings and a two-part date make 10; R14 adds the colour and topvpind for
        // 12, 2000 only topvpind for 11, and 2004 neither.
        std::size_t count = 0;
        while (from + count < record.size() && record[from + count].op == "bool")
            ++count;
        return count;
    };
    EXPECT_EQ(bitsAfterTopvpind(r14, 12), 26u);
    const std::vector<HdrDwgEntry> r2000 = hdrDwgRecord(h, 23);
    EXPECT_EQ(bitsAfterTopvpind(r2000, 11), 20u);
    const std::vector<HdrDwgEntry> r2004 = hdrDwgRecord(h, 25);
    EXPECT_EQ(bitsAfterTopvpind(r2004, 10), 21u) << "row 23 again, no topvpind";

    // BS rows 39 to 50: four placeholders of 0 in R14 only.
    auto shortsFrom = [](const std::vector<HdrDwgEntry> &record) {
        std::size_t i = 0;
        // Stops at the bool that is followed directly by an int16, which is the end of the run of
        // bits. The earlier int16 of R14, the colour, comes after an int32 and is passed over.
        while (i < record.size() && !(record[i].op == "bool" && record[i + 1].op == "int16"))
            ++i;
        std::vector<double> values;
        for (++i; i < record.size() && record[i].op == "int16"; ++i)
            values.push_back(record[i].number);
        return values;
    };
    const std::vector<double> r14Shorts = shortsFrom(r14);
    ASSERT_GE(r14Shorts.size(), 12u);
    EXPECT_EQ(std::vector<double>(r14Shorts.begin(), r14Shorts.begin() + 12),
              (std::vector<double>{1, 0, 3020, 2, 4, 0, 0, 0, 1, 0, 0, 0}));
    // The same values as in R14 with four of the zeros gone: twelve entries become eight.
    const std::vector<double> r2000Shorts = shortsFrom(r2000);
    EXPECT_EQ(std::vector<double>(r2000Shorts.begin(), r2000Shorts.begin() + 8),
              (std::vector<double>{1, 3020, 2, 4, 0, 0, 1, 0}));
}

TEST_F(HdrDwgTest, FilerTypeDecidesTopvpindAndTheVxTable)
{
    KtDbDatabase db(false, false);
    const std::vector<KtDbObjectId> ids = hdrDwgObjects(db, 2);
    KtDbHeaderVar h(nullptr);
    h._settopvpind(ids[0]);
    h._setvxTable(ids[1]);
    auto has = [](const std::vector<HdrDwgEntry> &record, const char *op, KtDbObjectId id) {
        for (const HdrDwgEntry &e : record)
            if (e.op == op && e.id == id)
                return true;
        return false;
    };

    struct Case
    {
        int version;
        int type;
        bool topvpind;
        bool vx;
    };

    // In these rows a file carries both references up to 2000 and neither in 2004, while the
    // wblock-clone and purge filers carry topvpind, even at version 31, and leave the VX table
    // out.
    for (const Case c :
         {Case{23, KtDb::kFileFiler, true, true}, Case{25, KtDb::kFileFiler, false, false},
          Case{21, KtDb::kFileFiler, true, true}, Case{31, KtDb::kWblockCloneFiler, true, false},
          Case{23, KtDb::kPurgeFiler, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.version << " type " << c.type);
        const std::vector<HdrDwgEntry> record = hdrDwgRecord(h, c.version, c.type);
        EXPECT_EQ(has(record, "hardPointer", ids[0]), c.topvpind);
        EXPECT_EQ(has(record, "hardOwnership", ids[1]), c.vx);
    }
}

TEST_F(HdrDwgTest, OtherFilersAreRefusedUntouched)
{
    KtDbHeaderVar h(nullptr);
    EXPECT_EQ(h.setLtscale(3.0), Tavo::eOk);
    // This filer is refused before a byte is written. For the read a double is put into it first,
    // so that an LTSCALE taken from it would show as 7 instead of 3.
    PvDbMemoryTestFiler memory;
    EXPECT_EQ(h.pvdwgOut(&memory), Tavo::eInvalidInput);
    EXPECT_TRUE(memory.bytes().empty());
    (void)memory.writeDouble(7.0);
    memory.rewindForRead();
    EXPECT_EQ(h.pvdwgIn(&memory), Tavo::eInvalidInput);
    EXPECT_EQ(h.ltscale(), 3.0);
    EXPECT_EQ(h.pvdwgOut(nullptr), Tavo::eInvalidInput);
}

TEST_F(HdrDwgTest, FileReadRaisesTheHandleSeedPastTheTable)
{
    KtDbDatabase db(false, false);
    (void)hdrDwgObjects(db, 4);
    const KtDbHandle next = KtDbSystemInternals::getImpDatabase(&db)->getMaxHandle();
    // The new objects have used up handles, so a seed of 2 lies below the table's value. Without
    // that, the low case could not show the seed being raised.
    ASSERT_GT(next.value(), 2u);
    KtDbHeaderVar low(nullptr);
    EXPECT_EQ(low.setHandseed(KtDbHandle(2)), Tavo::eOk);
    KtDbHeaderVar high(nullptr);
    EXPECT_EQ(high.setHandseed(KtDbHandle(next.value() + 5)), Tavo::eOk);

    struct Case
    {
        const KtDbHeaderVar *source;
        int type;
        std::uint64_t want;
    };

    // Only the file read raises the seed: 2 becomes next, while next + 5 is already high enough
    // and stays. The wblock-clone filer leaves even the low 2 alone.
    for (const Case c : {Case{&low, KtDb::kFileFiler, next.value()},
                         Case{&high, KtDb::kFileFiler, next.value() + 5},
                         Case{&low, KtDb::kWblockCloneFiler, 2}}) {
        SCOPED_TRACE(c.type);
        HdrDwgRecorder filer(31, c.type);
        ASSERT_EQ(c.source->pvdwgOut(&filer), Tavo::eOk);
        filer.rewind();
        KtDbHeaderVar target(&db);
        ASSERT_EQ(target.pvdwgIn(&filer), Tavo::eOk);
        EXPECT_EQ(target.handseed().value(), c.want);
    }
}

TEST_F(HdrDwgTest, UnknownUcsnameReadsAsNull)
{
    KtDbDatabase db(false, false);
    const std::vector<KtDbObjectId> ids = hdrDwgObjects(db, 1);
    KtDbHeaderVar source(nullptr);
    HdrDwgRecorder filer(23);
    ASSERT_EQ(source.pvdwgOut(&filer), Tavo::eOk);
    // References of a 2000 file record: topvpind, CLAYER, TEXTSTYLE, CELTYPE, DIMSTYLE,
    // CMLSTYLE, PUCSNAME (6), PUCSORTHOREF, PUCSBASE, UCSNAME (9).
    const std::size_t pucsname = filer.nth("hardPointer", 6);
    const std::size_t ucsname = filer.nth("hardPointer", 9);
    ASSERT_LT(ucsname, filer.entries.size());
    // Both references get the id of a living object, so a null afterwards can only come from how
    // the read treats the unknown handle.
    filer.entries[pucsname].id = ids[0];
    filer.entries[ucsname].id = ids[0];
    filer.unknownAt = {pucsname, ucsname};
    filer.rewind();
    KtDbHeaderVar target(&db);
    EXPECT_EQ(target.pvdwgIn(&filer), Tavo::eOk);
    EXPECT_TRUE(target.ucsname().isNull());
    EXPECT_EQ(target.pucsname(), ids[0]) << "a copy nulls UCSNAME only";
    EXPECT_EQ(filer.pos, filer.entries.size());
}

TEST_F(HdrDwgTest, FlagsWordCarriesLineweightAndSwitches)
{
    KtDbHeaderVar h(nullptr);
    EXPECT_EQ(h.setLineWeightDisplay(true), Tavo::eOk);
    EXPECT_EQ(h.setXrefEditEnabled(true), Tavo::eOk);
    EXPECT_EQ(h.setExtNames(true), Tavo::eOk);
    EXPECT_EQ(h.setCelweight(KtDb::kLnWt035), Tavo::eOk);
    HdrDwgRecorder filer(23);
    ASSERT_EQ(h.pvdwgOut(&filer), Tavo::eOk);
    const std::size_t at = filer.nth("uint32", 0);
    ASSERT_LT(at, filer.entries.size());
    const auto word = static_cast<unsigned int>(filer.entries[at].number);
    EXPECT_EQ(word & 0x1Fu, 9u) << "CELWEIGHT 35 is index 9";
    // The switches in bits 9 and 10 are filed inverted: both were turned on above, and both bits
    // are clear. The one in bit 11 is filed as it is.
    EXPECT_EQ(word & (1u << 9), 0u);
    EXPECT_EQ(word & (1u << 10), 0u);
    EXPECT_NE(word & (1u << 11), 0u);
    EXPECT_EQ(h.lwEtcUnion(), word);

    KtDbHeaderVar back(nullptr);
    filer.rewind();
    ASSERT_EQ(back.pvdwgIn(&filer), Tavo::eOk);
    EXPECT_EQ(back.celweight(), KtDb::kLnWt035);
    EXPECT_TRUE(back.lineWeightDisplay());
    EXPECT_TRUE(back.xrefEditEnabled());
    EXPECT_TRUE(back.extnames());
    EXPECT_EQ(back.lwEtcUnion(), word);
}

TEST_F(HdrDwgTest, R14DimensionBlockCombinedSettings)
{
    KtDbHeaderVar h(nullptr);
    HdrDwgRecorder filer(21);
    ASSERT_EQ(h.pvdwgOut(&filer), Tavo::eOk);
    // Rows 151 (RC) and 157 (BS) go out as 0; read back, the fit becomes 0 in both fields and the
    // units, out of 1..8, become 2 in both.
    filer.rewind();
    KtDbHeaderVar back(nullptr);
    ASSERT_EQ(back.pvdwgIn(&filer), Tavo::eOk);
    // One filed fit value fills both dimatfit and dimtmove, and one units value fills both
    // dimlunit and dimfrac.
    EXPECT_EQ(back.dimstyleData().dimatfit(), 0);
    EXPECT_EQ(back.dimstyleData().dimtmove(), 0);
    EXPECT_EQ(back.dimstyleData().dimlunit(), 2);
    EXPECT_EQ(back.dimstyleData().dimfrac(), 2);

    // A fit of 7 reads as 3.
    std::size_t fit = filer.nth("uint8", 4); // DIMALTD, DIMZIN, DIMTOLJ, DIMJUST, then the fit
    ASSERT_LT(fit, filer.entries.size());
    filer.entries[fit].number = 7;
    filer.rewind();
    ASSERT_EQ(back.pvdwgIn(&filer), Tavo::eOk);
    EXPECT_EQ(back.dimstyleData().dimatfit(), 3);
    EXPECT_EQ(back.dimstyleData().dimtmove(), 3);
}

TEST_F(HdrDwgTest, FailedDateOrColourStopsTheRead)
{
    KtDbHeaderVar source(nullptr);
    EXPECT_EQ(source.setLtscale(2.0), Tavo::eOk);
    EXPECT_EQ(source.setHandseed(KtDbHandle(0x99)), Tavo::eOk);

    struct Case
    {
        int version;
        const char *op;
        int nth; // which entry of op fails
    };

    // The creation date (int32 entries 0 and 1 are TDCRASH), the update date, and CECOLOR of a
    // 2013 record (after TDCRASH, three words, four dates: its RGB word is int32 entry 13).
    for (const Case c : {Case{21, "int32", 2}, Case{23, "int32", 4}, Case{31, "int32", 13}}) {
        SCOPED_TRACE(c.version);
        HdrDwgRecorder filer(c.version);
        ASSERT_EQ(source.pvdwgOut(&filer), Tavo::eOk);
        // For version 31 the index comes from the two entries of TDCRASH, three words and four
        // dates of two entries each: 2 + 3 + 8 = 13.
        filer.failAt = filer.nth(c.op, c.nth);
        filer.rewind();
        KtDbHeaderVar target(nullptr);
        EXPECT_EQ(target.pvdwgIn(&filer), Tavo::eInvalidInput);
        // LTSCALE lies before the failing entry and HANDSEED after it, so the two values show on
        // which side the read stopped.
        EXPECT_EQ(target.ltscale(), 2.0) << "rows before the date are read";
        EXPECT_TRUE(target.handseed().isNull()) << "rows after it are not";
    }
}

TEST_F(HdrDwgTest, R14WriterStopsAtAFailedDimensionLineColour)
{
    KtDbHeaderVar h(nullptr);
    const std::size_t whole = hdrDwgRecord(h, 21).size();

    // The R14 dimension block ends with DIMCLRD, DIMCLRE and DIMCLRT, one colour index each,
    // right before the first table.

    struct Case
    {
        const char *colour;
        std::size_t back; // entries before the first table
        bool stops;
    };

    for (const Case c :
         {Case{"DIMCLRD", 3, true}, Case{"DIMCLRE", 2, true}, Case{"DIMCLRT", 1, false}}) {
        SCOPED_TRACE(c.colour);
        HdrDwgRecorder probe(21);
        ASSERT_EQ(h.pvdwgOut(&probe), Tavo::eOk);
        // Counted back from the first table: with that at index 100, say, DIMCLRD would be entry
        // 97, DIMCLRE 98 and DIMCLRT 99.
        const std::size_t at = probe.nth("hardOwnership", 0) - c.back;
        ASSERT_EQ(probe.entries[at].op, "int16");

        HdrDwgRecorder filer(21);
        filer.failWriteAt = at;
        EXPECT_EQ(h.pvdwgOut(&filer), Tavo::eInvalidInput);
        // The recorder keeps the failed entry too, hence at + 1. After a failed DIMCLRT the writer
        // goes on to the end of the record and still answers the failure.
        EXPECT_EQ(filer.entries.size(), c.stops ? at + 1 : whole);
    }
}

TEST_F(HdrDwgTest, SplitFilerRoundTripIsEqualFieldByField)
{
    KtDbDatabase db(false, false);
    const std::vector<KtDbObjectId> ids = hdrDwgObjects(db, 2);
    KtDbHeaderVar &source = hdrDwgHeaderOf(db);
    hdrDwgFill(source, ids);
    for (const int version : {21, 23}) {
        SCOPED_TRACE(version);
        KtDbFilerController controller;
        controller.setDatabase(&db);
        controller.setDwgVersion(version);
        // Writer and reader must agree on version, database and controller, so both go through the
        // same preparation before they are opened.
        auto prepare = [&](PvDwgStreamFiler &filer) {
            (void)filer.setDwgVer(static_cast<KtDb::KtDbDwgVersion>(version),
                                  KtDb::kMaintenanceReleaseCurrent);
            (void)filer.setDatabase(&db);
            (void)filer.setController(&controller);
        };
        PvFlatMemBuf data;
        PvDwgFSplitStreamFiler writer;
        prepare(writer);
        writer.openW(&data, &controller);
        ASSERT_EQ(source.pvdwgOut(&writer), Tavo::eOk);
        // The checksum tail follows the record in the same stream, and the reader below takes the
        // two in the same order.
        ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&db)->dwgOutChecksum(&writer), Tavo::eOk);
        writer.close();
        data.rewind();

        PvDwgFSplitStreamFiler reader;
        prepare(reader);
        reader.separateIds(false); // the one bit stream of files up to 2004
        reader.openR(&data, &controller);
        KtDbHeaderVar back(&db);
        ASSERT_EQ(back.dwgIn(&reader, nullptr), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(&db)->dwgInChecksum(&reader);
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
        // The same record out of both, every field in its row (R14 drops what it has no place
        // for, so that trip compares its own record); the creation date survives the trip
        // through local time.
        const int compareAt = version == 21 ? 21 : 31;
        EXPECT_TRUE(hdrDwgRecord(back, compareAt) == hdrDwgRecord(source, compareAt));
        EXPECT_EQ(back.tducreate().julianDay(), source.tducreate().julianDay());
        EXPECT_EQ(back.tducreate().msecsPastMidnight(), source.tducreate().msecsPastMidnight());
        EXPECT_EQ(back.handseed(), source.handseed());
    }
}

TEST_F(HdrDwgTest, ChecksumTailPerVersion)
{
    KtDbDatabase db(false, false);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);

    struct Case
    {
        int version;
        std::vector<std::string> ops;
    };

    for (const Case &c :
         {Case{19, {}}, Case{21, {"int16", "int16", "int16", "int16"}},
          Case{25, {"int16", "int16", "int16", "int16", "int32", "int32", "bool"}}}) {
        SCOPED_TRACE(c.version);
        HdrDwgRecorder filer(c.version);
        EXPECT_EQ(imp->dwgOutChecksum(&filer), Tavo::eOk);
        EXPECT_EQ(filer.ops(), c.ops);
        if (c.ops.empty())
            continue;
        filer.rewind();
        imp->dwgInChecksum(&filer);
        EXPECT_EQ(filer.pos, c.ops.size());
    }
    // An R13 file (version 19) is written without the tail but may carry it: it is read.
    HdrDwgRecorder r13(21);
    // The tail is recorded as version 21, since at 19 nothing would be written, and the recorder
    // is then switched to 19 for the read. Nothing has been read yet, so pos is still 0 and no
    // rewind is needed.
    EXPECT_EQ(imp->dwgOutChecksum(&r13), Tavo::eOk);
    (void)r13.setDwgVer(static_cast<KtDb::KtDbDwgVersion>(19), KtDb::kMaintenanceReleaseCurrent);
    imp->dwgInChecksum(&r13);
    EXPECT_EQ(r13.pos, 4u);
}

// Every R13 to 2000 file of the corpus: its header section reads to the end of its data, the
// checksum tail last (an R13 file carries it too).
TEST_F(HdrDwgTest, CorpusHeaderSectionsReadToTheirEnd)
{
    // The index file tells whether a corpus is present; without one the test is skipped and does
    // not fail.
    if (!std::ifstream(hdrDwgCorpusDir() + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << hdrDwgCorpusDir();
    const std::string root = hdrDwgCorpusDir() + "/dwg";
    std::vector<std::string> files;
    hdrDwgListFiles(root, files);
    int read = 0;
    for (const std::string &path : files) {
        const std::string file = pvDwgFileContents(path);
        std::string data;
        // Files that yield no header section are passed over and not counted.
        if (!PvDbHeaderSectionFuzz::headerSection(file, data))
            continue;
        SCOPED_TRACE(path);
        KtDbDatabase db(false, false);
        KtDbHeaderVar header(&db);
        long long endBit = 0;
        EXPECT_EQ(PvDbHeaderSectionFuzz::readSection(data, PvDbHeaderSectionFuzz::fileVersion(file),
                                                     db, header, endBit),
                  Tavo::eOk);
        // Up to the padding of the last byte; a few writers leave one byte more behind it.
        EXPECT_GE(endBit, static_cast<long long>(data.size() - 2) * 8);
        // For a section of 100 bytes the two bounds together let the end lie from bit 784 to bit
        // 800.
        EXPECT_LE(endBit, static_cast<long long>(data.size()) * 8);
        ++read;
    }
    // The minimum keeps the test from passing when the loop recognized few files or none.
    EXPECT_GE(read, 30) << "R13 to 2000 files of the corpus";
}

// The fuzz harness's seeds replay through its driver.
TEST_F(HdrDwgTest, HeaderSectionFuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("header-section");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(PvDbHeaderSectionFuzz::checkSection(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // With an empty seed list the loop would pass without a single replay.
    EXPECT_FALSE(seeds.empty());
}

// With the references in a stream of their own, HANDSEED (a plain handle) stays in the data
// stream and the record still reads back.
TEST_F(HdrDwgTest, HandleSeedStaysInTheDataStream)
{
    KtDbDatabase db(false, false);
    KtDbFilerController controller;
    controller.setDatabase(&db);
    controller.setDwgVersion(23);
    auto prepare = [&](PvDwgStreamFiler &filer) {
        (void)filer.setDwgVer(KtDb::kDwgAC1015, KtDb::kMaintenanceReleaseCurrent);
        (void)filer.setDatabase(&db);
        (void)filer.setController(&controller);
    };
    {
        // A small trial in a scope of its own, so that its buffers and writer do not mix with
        // those of the whole record below.
        PvFlatMemBuf data;
        PvFlatMemBuf handles;
        PvDwgFSplitStreamFiler writer;
        prepare(writer);
        writer.openW(&data, &handles, &controller);
        (void)writer.writeKtDbHandle(KtDbHandle(0x1234));
        EXPECT_EQ(handles.length(), 0u);
        EXPECT_GT(data.length(), 0u);
    }
    KtDbHeaderVar source(nullptr);
    EXPECT_EQ(source.setHandseed(KtDbHandle(0x5678)), Tavo::eOk);
    PvFlatMemBuf data;
    PvFlatMemBuf handles;
    PvDwgFSplitStreamFiler writer;
    prepare(writer);
    writer.openW(&data, &handles, &controller);
    // Room for the data size is taken ahead of the first field, and the reader in turn calls
    // readInitData() before its first field.
    writer.reserveDataSizePos();
    ASSERT_EQ(source.pvdwgOut(&writer), Tavo::eOk);
    writer.close();
    data.rewind();
    PvDwgFSplitStreamFiler reader;
    prepare(reader);
    // The reader is given data alone, without handles: the references it needs have to be in there
    // once the writer is closed.
    reader.openR(&data, &controller);
    reader.readInitData();
    KtDbHeaderVar back(&db);
    ASSERT_EQ(back.dwgIn(&reader, nullptr), Tavo::eOk);
    EXPECT_EQ(back.handseed().value(), 0x5678u);
    EXPECT_TRUE(hdrDwgRecord(back, 31) == hdrDwgRecord(source, 31));
}

// A copy whose PUCSBASE read fails reads the six origins after it and stops there.
TEST_F(HdrDwgTest, FailedBaseReferenceStopsTheCopyAfterItsOrigins)
{
    KtDbHeaderVar source(nullptr);
    HdrDwgRecorder filer(23);
    ASSERT_EQ(source.pvdwgOut(&filer), Tavo::eOk);
    // The ninth reference of the record, so index 8, two behind PUCSNAME.
    const std::size_t pucsBase = filer.nth("hardPointer", 8);
    ASSERT_LT(pucsBase + 7, filer.entries.size());
    filer.failAt = pucsBase;
    KtDbHeaderVar target(nullptr);
    EXPECT_EQ(target.pvdwgIn(&filer), Tavo::eInvalidInput);
    // The failed reference and the six origins behind it are used up, 1 + 6 = 7 entries, and
    // nothing after them.
    EXPECT_EQ(filer.pos, pucsBase + 7);
}

// In the R13/R14 dimension block a file carries only the (dropped) arrowhead names; the
// id-translation and wblock-clone filers carry the three arrowhead blocks by id before them.
TEST_F(HdrDwgTest, R14DimensionBlockOfACopyCarriesTheArrowheadIds)
{
    KtDbDatabase db(false, false);
    const std::vector<KtDbObjectId> ids = hdrDwgObjects(db, 3);
    KtDbHeaderVar source(nullptr);

    struct Case
    {
        int type;
        bool carried;
    };

    for (const Case c : {Case{KtDb::kFileFiler, false}, Case{KtDb::kPurgeFiler, false},
                         Case{KtDb::kIdXlateFiler, true}, Case{KtDb::kWblockCloneFiler, true}}) {
        SCOPED_TRACE(c.type);
        HdrDwgRecorder filer(21, c.type);
        ASSERT_EQ(source.pvdwgOut(&filer), Tavo::eOk);
        // The four unit names and MENU, DIMPOST and DIMAPOST, then (for a copy) the three ids,
        // then the three empty names.
        const std::size_t names = filer.nth("string", 7);
        // Strings 0 to 6 are the four unit names, MENU and the two dimension texts, so index 7 is
        // the first arrowhead name. The entry just before it tells the cases apart: an id where
        // the blocks are carried, otherwise the string DIMAPOST.
        ASSERT_LT(names + 2, filer.entries.size());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(filer.entries[names + i].text, L"") << "arrowhead name " << i;
        EXPECT_EQ(filer.entries[names - 1].op, c.carried ? "hardPointer" : "string");
        if (!c.carried)
            continue;
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(filer.entries[names - 3 + i].op, "hardPointer");
            // The ids are put into the recording and not into the source header, so this part
            // covers the read alone. Their order is dimblk, dimblk1, dimblk2.
            filer.entries[names - 3 + i].id = ids[i];
        }
        filer.rewind();
        KtDbHeaderVar back(nullptr);
        ASSERT_EQ(back.pvdwgIn(&filer), Tavo::eOk);
        EXPECT_EQ(filer.pos, filer.entries.size());
        EXPECT_EQ(back.dimblk(), ids[0]);
        EXPECT_EQ(back.dimblk1(), ids[1]);
        EXPECT_EQ(back.dimblk2(), ids[2]);
    }
}

// PSVPSCALE starts with the 2000 release itself (23), not with its pre-release (22); the three
// words after PDMODE of 2004 and later records are read but always written as zeros.
TEST_F(HdrDwgTest, PaperViewportScaleAndTheWordsAfterPdmode)
{
    KtDbHeaderVar h(nullptr);
    for (const int version : {22, 23}) {
        SCOPED_TRACE(version);
        const std::vector<HdrDwgEntry> record = hdrDwgRecord(h, version);
        // CMLSTYLE is the sixth reference (after topvpind, CLAYER, TEXTSTYLE, CELTYPE, DIMSTYLE).
        std::size_t at = 0;
        // The break leaves before at moves on, so at rests on CMLSTYLE and at + 1 is the entry
        // behind it: the scale at version 23, a point at 22.
        for (int seen = 0; at < record.size(); ++at)
            if (record[at].op == "hardPointer" && ++seen == 6)
                break;
        ASSERT_LT(at + 1, record.size());
        EXPECT_EQ(record[at + 1].op, version == 23 ? "double" : "point3d");
    }

    HdrDwgRecorder filer(25);
    ASSERT_EQ(h.pvdwgOut(&filer), Tavo::eOk);
    // TDCRASH is int32 entries 0 and 1; the three words follow it among the int32 entries.
    for (int i = 0; i < 3; ++i) {
        const std::size_t word = filer.nth("int32", 2 + i);
        ASSERT_LT(word, filer.entries.size());
        EXPECT_EQ(filer.entries[word].number, 0);
        // The words become 5, 6 and 7, so that zeros in the second recording mean they were
        // dropped and not that there was nothing to carry.
        filer.entries[word].number = 5 + i;
    }
    filer.rewind();
    KtDbHeaderVar back(nullptr);
    ASSERT_EQ(back.pvdwgIn(&filer), Tavo::eOk);
    const std::vector<HdrDwgEntry> again = hdrDwgRecord(back, 25);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again.at(filer.nth("int32", 2 + i)).number, 0);
}
