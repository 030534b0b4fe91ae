// The 2010 and 2013 writers: the section texts, the sections each version makes, the
// data-storage records a 2013 save takes along, and the drawing read back from the files.
#include "PvDwgR24FileWriter.h"

#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDwgR24FSplitStreamFiler.h"
#include "PvDwgTestSupport.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The length is passed explicitly because UTF-16 text is full of zero bytes, at which a plain C
// string would end.
std::string r24wBytes(PvFlatMemBuf &buffer)
{
    return std::string(reinterpret_cast<const char *>(buffer.buffer()),
                       static_cast<std::size_t>(buffer.length()));
}

// The sections of a written file, read through the container.
class R24wContainer
{
public:
    // The order matters: the stream is set first, the header page is read next, and the two maps
    // are loaded only if that worked. Callers check ok() before they ask for a section.
    explicit R24wContainer(const std::string &bytes)
    {
        m_file.writeBytes(bytes.data(), std::uint32_t(bytes.size()));
        m_container.setRawStream(&m_file);
        m_ok = m_container.loadHeaderPage();
        if (m_ok) {
            m_container.loadPagesMap();
            m_container.loadSectionsMap();
        }
    }

    bool ok() const { return m_ok; }

    PvDwgR18FileSection *section(PvSectionMap::SectionType type)
    {
        // Null stands for a section the file does not have; the 2010 case of the section test
        // relies on that for the data storage.
        return m_container.section(type);
    }

private:
    // Declared before m_container, which is given its address, so that it is destroyed after it.
    PvFlatMemBuf m_file;
    PvDwgR18FileController m_container;
    bool m_ok = false;
};

// Unsigned MS (15-bit words) or MC (7-bit bytes) at *at; false past the end.
bool r24wModular(const unsigned char *data, std::size_t size, std::size_t &at, bool words,
                 std::uint64_t &value)
{
    value = 0;
    // The low group comes first and the top bit of a group says that another follows. As MC, the
    // bytes 85 01 give 5 + (1 << 7) = 133; as MS, the bytes 05 80 01 00 are the words 0x8005 and
    // 0x0001 and give 5 + (1 << 15) = 32773.
    const unsigned bits = words ? 15 : 7;
    // The bound also ends a chain whose continuation bit never clears: after ten bytes or five
    // words the answer is false.
    for (unsigned shift = 0; shift < 64; shift += bits) {
        const std::size_t width = words ? 2 : 1;
        if (at + width > size)
            return false;
        const unsigned part = words ? unsigned(data[at]) | (unsigned(data[at + 1]) << 8) : data[at];
        at += width;
        value |= std::uint64_t(part & ((1u << bits) - 1)) << shift;
        if ((part & (1u << bits)) == 0)
            return true;
    }
    return false;
}

// Walks the object records of an objects section: each frame's handle-stream size must leave
// its data end inside the record, and the record must read back through the 2010 filer with
// its texts in place. Answers the number of records.
int r24wCheckRecords(PvDwgR18FileSection &objects)
{
    const std::string contents = pvDwgStreamContents(objects);
    const auto *data = reinterpret_cast<const unsigned char *>(contents.data());
    const std::size_t size = contents.size();
    EXPECT_GE(size, 4u);
    if (size < 4)
        return 0;
    // The section opens with a four-byte mark, of which the low half is checked; the first record
    // starts at offset 4.
    EXPECT_EQ(std::uint32_t(data[0]) | (std::uint32_t(data[1]) << 8), 0x0DCAu);
    std::size_t at = 4;
    int records = 0;
    while (at < size) {
        std::uint64_t length = 0;
        std::uint64_t handleBits = 0;
        if (!r24wModular(data, size, at, true, length) || length == 0)
            break; // the zero page fill after the last record
        EXPECT_TRUE(r24wModular(data, size, at, false, handleBits));
        // The length counts bytes and excludes both size fields and the two CRC bytes, while the
        // handle stream's size counts bits. Hence the factor 8 here and the + 2 below.
        EXPECT_LE(handleBits, 8 * length);
        EXPECT_LE(at + length + 2, size);
        // EXPECT does not stop the function, so the same conditions are tested again. Going on
        // would wrap the unsigned subtraction for the data end or copy bytes from beyond the
        // contents.
        if (handleBits > 8 * length || at + length + 2 > size)
            return records;
        PvFlatMemBuf record;
        record.writeBytes(data + at, std::uint32_t(length));
        record.rewind();
        PvDwgR24FSplitStreamFiler filer;
        filer.openR(&record, nullptr);
        // The data end is what remains before the handle stream: a record of 100 bytes with 120
        // handle bits has its data end at bit 680. It is set before readInitData, and the type is
        // read after that.
        filer.setDataEnd(std::uint32_t(8 * length - handleBits));
        filer.readInitData();
        const unsigned short type = filer.readDwgType();
        EXPECT_NE(type, 0) << "record " << records;

        EXPECT_EQ(filer.filerStatus(), Tavo::eOk) << "record " << records << " type " << type;
        filer.close();
        // Steps over the record and its CRC, neither of which is included in the other's size.
        at += std::size_t(length) + 2;
        ++records;
    }
    return records;
}

class PvDwgR24FileWriterTest : public PvDbSaveLoadDrawingTest
{
protected:
    PvDwgR24FileWriterTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        // The base sets up the drawing first; the DWG classes are registered on top, before a test
        // saves or reads.
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }

    KtDbImpDatabase *imp() { return KtDbSystemInternals::getImpDatabase(db.get()); }

    // The first entity of model space: a handle the data-storage records can name.
    KtDbHandle firstEntityHandle()
    {
        // A snapshot line starts with the entity's handle as text, up to the first space. That
        // part is widened character by character, which suits hex digits, and parsed back into a
        // handle.
        const SaveLoadSnapshot snap = saveLoadSnapshot(db.get());
        const auto model = snap.blocks.find("*Model_Space");
        EXPECT_TRUE(model != snap.blocks.end() && !model->second.empty());
        // ASSERT cannot be used in a function that returns a value, so the failed check is
        // repeated as a condition. The null handle returned here is refused by the callers.
        if (model == snap.blocks.end() || model->second.empty())
            return KtDbHandle();
        const std::string text = model->second.front().substr(0, model->second.front().find(' '));
        const std::wstring wide(text.begin(), text.end());
        return KtDbHandle(wide.c_str());
    }
};

// The entities of every block and the layouts of before, read back from path.
void r24wExpectSameDrawing(const SaveLoadSnapshot &before, const std::wstring &path)
{
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    KtDbImpDatabase *readImp = KtDbSystemInternals::getImpDatabase(&read);
    // The comparison runs on a database whose input is already closed, and the callers delete the
    // file once this returns.
    EXPECT_EQ(readImp->closeInput(true), Tavo::eOk);
    saveLoadExpectSameEntities(before, read);
    const SaveLoadSnapshot after = saveLoadSnapshot(&read);
    EXPECT_EQ(after.layouts, before.layouts);
    EXPECT_EQ(pvDwgKeysBesideHeaderVariables(after.namedKeys),
              pvDwgKeysBesideHeaderVariables(before.namedKeys));
}

} // namespace

TEST(PvDwgR24FileWriterText, SectionTextsAreCountedUtf16)
{
    struct Case
    {
        const char *what;
        const char *text;
        bool wide32;
        std::vector<unsigned char> bytes;
    };

    // The two forms count differently: "AB" is 3 in the 16-bit form, units with the terminator,
    // and 4 in the 32-bit form, bytes without it. Empty text therefore still takes a unit in the
    // first form and nothing after the count in the second.
    const Case cases[] = {
            {"counted with its terminator", "AB", false, {3, 0, 'A', 0, 'B', 0, 0, 0}},
            {"empty: the terminator alone", "", false, {1, 0, 0, 0}},
            {"missing: as empty", nullptr, false, {1, 0, 0, 0}},
            {"byte count without terminator", "AB", true, {4, 0, 0, 0, 'A', 0, 'B', 0}},
            {"empty byte count", "", true, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PvDwgR24FileWriter writer;
        PvFlatMemBuf out;
        writer.setStream(&out);
        if (c.wide32)
            writer.writeString32(c.text);
        else
            writer.writeString(c.text);
        const std::string written = r24wBytes(out);
        EXPECT_EQ(written, std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(writer.textStatus(), Tavo::eOk);
    }
}

TEST(PvDwgR24FileWriterText, TextTooLongForItsCountIsCutToAgree)
{
    PvDwgR24FileWriter writer;
    PvFlatMemBuf out;
    writer.setStream(&out);
    // Longer than the 65,534 characters that a 16-bit count can cover together with the
    // terminator.
    const std::string text(70000, 'x');
    writer.writeString(text.c_str());
    const std::string written = r24wBytes(out);
    // Count 65,535 with the terminator: 65,534 units, the zero unit, nothing more.
    ASSERT_EQ(written.size(), 2u + 2u * 0xFFFF);
    // The count's two bytes; with the size check above they show that count and content agree
    // after the cut.
    EXPECT_EQ(static_cast<unsigned char>(written[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(written[1]), 0xFF);
    // The last character's unit and then the zero unit. The explicit 4 is needed because the
    // literal would otherwise end at its first zero.
    EXPECT_EQ(written.substr(written.size() - 4), std::string("x\0\0\0", 4));
    // The shortened text is written all the same; the status is how a caller learns of the loss.
    EXPECT_EQ(writer.textStatus(), Tavo::eStringTooLong);
}

TEST_F(PvDwgR24FileWriterTest, SavedFilesHoldTheirSectionsAndRecordFrames)
{
    struct Case
    {
        const char *version;
        KtDb::KtDbDwgVersion number;
        bool dsSection;
    };

    const Case cases[] = {{"AC1024", KtDb::kDwgAC1024, false}, {"AC1027", KtDb::kDwgAC1027, true}};
    const KtDbHandle owner = firstEntityHandle();
    ASSERT_FALSE(owner.isNull());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        const unsigned char record[] = {1, 2, 3, 4, 5};
        // The drawing is shared by both rounds, so the record of the first is removed before the
        // second adds its own.
        imp()->clearDsRecords();
        ASSERT_TRUE(imp()->addDsRecord(owner, record, sizeof record));

        const std::wstring path = tempPath(c.version, ".dwg");
        const std::string narrow(path.begin(), path.end());
        ASSERT_EQ(db->saveAs(path.c_str(), false, c.number), Tavo::eOk);
        const std::string bytes = pvDwgFileContents(narrow);
        // More than 364 bytes must be there before the tag is compared and the container is
        // loaded.
        ASSERT_GT(bytes.size(), 0x100u + 0x6C);
        EXPECT_EQ(bytes.substr(0, 6), c.version);
        // A 2013 save writes the records into its section, a 2010 save has none; the drawing
        // keeps them either way.
        EXPECT_TRUE(imp()->hasDsRecords());

        R24wContainer container(bytes);
        ASSERT_TRUE(container.ok());
        EXPECT_EQ(container.section(PvSectionMap::kDsPrototype) != nullptr, c.dsSection);
        PvDwgR18FileSection *appInfo = container.section(PvSectionMap::kAppInfo);
        ASSERT_NE(appInfo, nullptr);
        EXPECT_EQ(appInfo->pageSize(), 0x300u);
        // Class version 2, then the name as counted UTF-16 with its terminator.
        ASSERT_GE(appInfo->length(), 8u);
        // Bytes 4 and 5 hold 16 units, fifteen characters and the terminator; the last two bytes
        // are the first character, A.
        const std::string start = pvDwgStreamContents(*appInfo).substr(0, 8);
        EXPECT_EQ(start, std::string("\x02\0\0\0\x10\0A\0", 8));
        PvDwgR18FileSection *revHistory = container.section(PvSectionMap::kRevHistory);
        ASSERT_NE(revHistory, nullptr);
        EXPECT_EQ(revHistory->length(), 16u);
        PvDwgR18FileSection *objects = container.section(PvSectionMap::kObjects);
        ASSERT_NE(objects, nullptr);
        // The walk returns early on a broken frame, so the minimum also catches a section whose
        // records stop making sense near its start.
        EXPECT_GT(r24wCheckRecords(*objects), 10);
        std::remove(narrow.c_str());
    }
}

TEST_F(PvDwgR24FileWriterTest, DrawingWithoutRecordsStillGetsTheDataStorageSection)
{
    imp()->clearDsRecords();
    const std::wstring path = tempPath("AC1027-empty", ".dwg");
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
    R24wContainer container(pvDwgFileContents(narrow));
    ASSERT_TRUE(container.ok());
    PvDwgR18FileSection *ds = container.section(PvSectionMap::kDsPrototype);
    ASSERT_NE(ds, nullptr);
    // An empty store still writes something into its section: presence alone would not be enough.
    EXPECT_GT(ds->length(), 0u);
    // Saving must not leave records behind in a drawing that had none.
    EXPECT_FALSE(imp()->hasDsRecords());
    std::remove(narrow.c_str());
}

TEST_F(PvDwgR24FileWriterTest, LargeDataStorageRecordComesBackEqual)
{
    const KtDbHandle owner = firstEntityHandle();
    ASSERT_FALSE(owner.isNull());
    // One byte past the largest record kept in place: it goes to blob pages.
    std::vector<unsigned char> record(262145);
    // The product alone repeats after 256 bytes; the term i / 251 shifts it, so bytes a page apart
    // differ. Byte 0 is 0, while byte 256 is (1792 + 1) & 0xFF = 1. Pages swapped or written twice
    // would therefore show in the comparison.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
    imp()->clearDsRecords();
    ASSERT_TRUE(imp()->addDsRecord(owner, record.data(), record.size()));
    const std::wstring path = tempPath("AC1027-blob", ".dwg");
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    KtDbImpDatabase *readImp = KtDbSystemInternals::getImpDatabase(&read);
    // The records are there until the input is closed.
    const KtArray<PvStreamBuf *> found = readImp->getDsRecords(owner);
    // Fatal, because the buffer is taken from the first element; the length check after it matters
    // as much, since the read is sized by the original record.
    ASSERT_EQ(found.length(), 1);
    PvStreamBuf *buffer = found[0];
    ASSERT_EQ(buffer->length(), record.size());
    std::vector<unsigned char> back(record.size());
    (void)buffer->seek(0, PvIO::eSeekBegin);
    // Reads from the start, after the seek above, so the position in which the store left the
    // buffer does not matter.
    buffer->readBytes(back.data(), std::uint32_t(back.size()));
    EXPECT_TRUE(back == record);
    EXPECT_EQ(readImp->closeInput(true), Tavo::eOk);
    std::remove(narrow.c_str());
}

TEST_F(PvDwgR24FileWriterTest, SavedDrawingsReadBackWithTheSameHandlesAndFields)
{
    // Taken once, before the first save, so both versions are measured against the same state and
    // a change made by the 2010 save would show in the 2013 round.
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        const std::string name = version == KtDb::kDwgAC1024 ? "AC1024" : "AC1027";
        SCOPED_TRACE(name);
        const std::wstring path = tempPath(name + "-read", ".dwg");
        const std::string narrow(path.begin(), path.end());
        ASSERT_EQ(db->saveAs(path.c_str(), false, version), Tavo::eOk);
        r24wExpectSameDrawing(before, path);
        std::remove(narrow.c_str());
    }
}
