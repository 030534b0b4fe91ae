// The proxy graphics of the corpus's text DXF files, replayed and carried through a DXF save.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbUndeadEntity.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvGrDataDrawer.h"
#include "PvGrDataFormat.h"
#include "PvGrDataHooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Graphics = std::vector<unsigned char>;

// The graphics of an entity: the 310 chunks that follow its group 92 or 160.
class ProxyGraphicsCollector
{
public:
    // Works as a small state machine: a size group opens the graphics, 310 chunks are appended
    // while they are open, and any other group closes them. bytes is read only for 310, so callers
    // may pass null and 0 for the rest.
    void group(short code, const unsigned char *bytes, std::size_t size)
    {
        // The size of the graphics: group 92, or 160 in 64 bits from the 2007 format on.
        if (code == 92 || code == 160) {
            // The announced size is not kept; the chunks alone decide the length. Clearing here
            // means that bytes gathered under an earlier size group are dropped if a second one
            // follows directly.
            m_inGraphics = true;
            m_current.clear();
            return;
        }
        if (m_inGraphics && code == 310) {
            m_current.insert(m_current.end(), bytes, bytes + size);
            return;
        }
        // A 310 chunk outside the graphics ends up here too and is not stored, so binary data that
        // follows some other group of the entity stays out of the result.
        finish();
    }

    // Has to be called once more after the last group, as nothing else closes graphics that run to
    // the end. A repeated call adds nothing, and graphics without bytes are not stored.
    void finish()
    {
        if (m_inGraphics && !m_current.empty())
            graphics.push_back(m_current);
        m_inGraphics = false;
        m_current.clear();
    }

    std::vector<Graphics> graphics;

private:
    bool m_inGraphics = false;
    Graphics m_current;
};

bool isGraphicsFile(const std::string &path)
{
    return path.find("2013__gh109_1.dxf") != std::string::npos
           || path.find("example_r14.dxf") != std::string::npos
           || path.find("r14__Leader.dxf") != std::string::npos;
}

// The proxy graphics of every ACAD_PROXY_ENTITY of the graphics files, by file.
std::map<std::string, std::vector<Graphics>> corpusProxyGraphics()
{
    // A file gets a key only when a proxy with graphics is found in it, so the size of the map is
    // the number of files that supplied some.
    std::map<std::string, std::vector<Graphics>> found;
    (void)pvDbWalkCorpusDxfObjects<PvDbGroupKeepingInFiler>(
            "AC1009", "AC1027",
            [](const PvDbCorpusDxfFile &file) { return isGraphicsFile(file.path); },
            pvDbIsEntitySection,
            [&](const std::wstring &type, PvDbGroupKeepingInFiler &filer,
                const PvDbCorpusDxfFile &file) {
                if (type != L"ACAD_PROXY_ENTITY")
                    return true;
                ProxyGraphicsCollector collector;
                resbuf rb{};
                while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
                    // Only a 310 group has its value in the binary member of the union, so the
                    // other groups are passed on by their code alone.
                    if (rb.restype == 310)
                        collector.group(
                                310, reinterpret_cast<const unsigned char *>(rb.resval.rbinary.buf),
                                static_cast<std::size_t>(rb.resval.rbinary.clen));
                    else
                        collector.group(rb.restype, nullptr, 0);
                }
                collector.finish();
                // The group 0 that ended the loop already belongs to the next object, so it is put
                // back for the walk to read.
                if (rb.restype == 0)
                    (void)filer.pushBackItem();
                for (const Graphics &g : collector.graphics)
                    found[file.path].push_back(g);
                return true;
            });
    return found;
}

// Takes both letter cases, 'C' and 'c' giving 12, and answers -1 for a character that is no hex
// digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The proxy graphics of a text DXF file read group by group.
std::vector<Graphics> textFileProxyGraphics(const std::string &path)
{
    std::ifstream in(path);
    std::vector<Graphics> found;
    std::string codeLine;
    std::string value;
    ProxyGraphicsCollector collector;
    bool inProxy = false;
    // getline leaves the carriage return of a CRLF file in place, and group codes may be padded
    // with spaces. Both are removed so that values compare and convert cleanly.
    auto trim = [](std::string &s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
            s.pop_back();
        const std::size_t first = s.find_first_not_of(' ');
        s = first == std::string::npos ? std::string() : s.substr(first);
    };
    // A DXF file is pairs of lines, code and then value, so they are read two at a time; a lone
    // last line is dropped.
    while (std::getline(in, codeLine) && std::getline(in, value)) {
        trim(codeLine);
        trim(value);
        const short code = static_cast<short>(std::stoi(codeLine));
        if (code == 0) {
            // Group 0 starts the next entity, so graphics still open belong to the one before and
            // are stored first.
            collector.finish();
            // A placeholder is written under its original class's name.
            inProxy = true;
            continue;
        }
        // Skips only what stands before the first group 0, since inProxy is not cleared again.
        if (!inProxy)
            continue;
        Graphics chunk;
        // Two digits make a byte: "1F20" gives 0x1F and 0x20. An odd digit at the end is left out.
        if (code == 310)
            for (std::size_t i = 0; i + 1 < value.size(); i += 2)
                chunk.push_back(static_cast<unsigned char>(hexValue(value[i]) * 16
                                                           + hexValue(value[i + 1])));
        collector.group(code, chunk.data(), chunk.size());
    }
    collector.finish();
    return collector.graphics;
}

// Draws every placeholder entity with graphics of every block of db on draw; how many there
// were.
int drawPlaceholders(KtDbDatabase &db, PvGiRecordingWorldDraw &draw)
{
    int drawn = 0;
    KtDbBlockTable *blocks = nullptr;
    if (db.getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk)
        return 0;
    KtDbSymbolTableIterator *it = nullptr;
    (void)blocks->newIterator(it);
    // The status of newIterator() is ignored, so a null iterator is what ends the loop at once if
    // none was made.
    for (; it && !it->done(); it->step()) {
        KtDbObjectId blockId;
        if (it->getRecordId(blockId) != Tavo::eOk)
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk)
            continue;
        auto *block = KtDbBlockTableRecord::cast(object);
        KtDbBlockTableRecordIterator *entities = nullptr;
        if (block && block->newIterator(entities) == Tavo::eOk) {
            for (; !entities->done(); entities->step()) {
                KtDbEntity *entity = nullptr;
                if (entities->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                auto *undead = KtDbUndeadEntity::cast(entity);
                // Other entities are passed over, so what reaches the log comes from placeholders
                // alone.
                if (undead && !undead->graphicsData().empty()) {
                    ++drawn;
                    // A false result and an exception both fail the test without leaving the loop,
                    // so the entity, block and iterators are still released.
                    EXPECT_NO_THROW(EXPECT_TRUE(undead->worldDraw(&draw)));
                }
                (void)entity->close();
            }
            delete entities;
        }
        (void)object->close();
    }
    delete it;
    (void)blocks->close();
    return drawn;
}

} // namespace

// Goes over each entity's bytes twice, first record by record with the reader to count them, then
// with the drawer. One world draw serves all the files, so the call counts at the end are totals
// for the corpus.
TEST(PvGrDataCorpus, ProxyGraphicsReplayOnARecordingWorldDraw)
{
    pvEntityStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    const auto found = corpusProxyGraphics();
    int entities = 0;
    long records = 0;
    int flagged = 0;
    int opcode51 = 0;
    PvGiRecordingWorldDraw draw;
    for (const auto &file : found) {
        SCOPED_TRACE(file.first);
        for (const Graphics &g : file.second) {
            ++entities;
            PvGrData::PvGrDataReader reader(g.data(), g.size());
            std::int32_t total = 0;
            std::int32_t count = 0;
            ASSERT_TRUE(reader.readBufferHeader(total, count));
            while (!reader.atEnd()) {
                PvGrData::PvGrDataReader::RecordHead head;
                ASSERT_EQ(reader.beginRecord(head), PvGrData::PvGrDataReader::kRecordOk);
                ++records;
                // The condition adds 1 or 0. A size of 12 is the 8-byte head, size and opcode,
                // plus one 32-bit value.
                opcode51 += head.opcode == 51 && head.size == 12;
                (void)reader.endRecord(head);
            }
            // Kept to show that the drawer leaves the caller's buffer as it was.
            const Graphics before = g;
            PvGrDataDrawer drawer(g.data(), static_cast<std::uint32_t>(g.size()), nullptr);
            EXPECT_NO_THROW(EXPECT_TRUE(drawer.worldDraw(&draw)));
            flagged += drawer.hadErrors();
            EXPECT_EQ(g, before);
        }
    }
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(entities, 27);
    EXPECT_EQ(records, 1421);
    EXPECT_EQ(opcode51, 6);
    EXPECT_GE(flagged, 1);
    EXPECT_EQ(draw.count("polyline"), 169);
    EXPECT_EQ(draw.count("polygon"), 2);
    EXPECT_EQ(draw.count("circle"), 4);
    EXPECT_EQ(draw.count("shell"), 3);
    EXPECT_EQ(draw.count("styledText"), 14);
    EXPECT_EQ(draw.count("pline"), 9);
    // Each transform pushed in any of the buffers has been popped again.
    EXPECT_EQ(draw.depth, 0);
}

// Loads each file, draws its placeholders, saves it in two formats and reads the graphics back
// from the written text, which must match the source file's byte for byte and in the same order.
TEST(PvGrDataCorpus, LoadedAndSavedAsDxf2013Or2000TheGraphicsKeepTheirBytes)
{
    pvEntityStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    const auto found = corpusProxyGraphics();
    int compared = 0;
    int ofTheirClass = 0;
    for (const auto &file : found) {
        SCOPED_TRACE(file.first);
        KtDbDatabase db(false, true);
        const std::string full = pvDbCorpusPath() + "/" + file.first;
        // Widens byte by byte, which is right only for ASCII paths.
        const std::wstring wide(full.begin(), full.end());
        ASSERT_EQ(db.dxfIn(wide.c_str()), Tavo::eOk);
        // The hooks are installed just for the drawing and are removed before the database is
        // saved.
        ktgiGrDataStartUp();
        PvGiRecordingWorldDraw draw(&db);
        const int drawn = drawPlaceholders(db, draw);
        ktgiGrDataShutDown();
        // A proxy of a class the program has reads as that class (the multileaders of the R14
        // files), is drawn as itself and written as its own record, not as a proxy.
        const bool readAsTheirClass = drawn == 0;
        if (readAsTheirClass)
            ofTheirClass += static_cast<int>(file.second.size());
        else
            EXPECT_EQ(drawn, static_cast<int>(file.second.size()));
        // Placeholders that draw must leave a log, and a file without any must leave none.
        EXPECT_EQ(draw.log.empty(), readAsTheirClass);
        // The two formats announce the size with different groups, 160 for 2013 and 92 for 2000;
        // the collector accepts either.
        for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1015}) {
            SCOPED_TRACE(static_cast<int>(version));
            const std::string out = ::testing::TempDir() + "pvgrdata_corpus.dxf";
            const std::wstring wideOut(out.begin(), out.end());
            ASSERT_EQ(db.dxfOut(wideOut.c_str(), 16, version), Tavo::eOk);
            const std::vector<Graphics> saved = textFileProxyGraphics(out);
            (void)std::remove(out.c_str());
            EXPECT_EQ(saved, readAsTheirClass ? std::vector<Graphics>() : file.second);
            compared += static_cast<int>(saved.size());
        }
    }
    EXPECT_EQ(ofTheirClass, 2);
    // Of the 27 entities 2 read as their own class, which leaves 25, compared once for each of the
    // two versions.
    EXPECT_EQ(compared, 2 * 25);
}
