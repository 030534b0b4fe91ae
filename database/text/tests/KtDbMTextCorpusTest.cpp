// The MTEXT of the corpus's drawings load as multiline texts and keep their values, long
// contents and column data through a DXF save; a text whose font is missing still measures.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMTextRecordingDraw.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// What a load and a save must keep of one MText.
struct MTextCorpusValues
{
    std::wstring contents;
    KtGePoint3d location;
    KtGeVector3d direction;
    int attachment = 0;
    int flow = 0;
    double height = 0.0;
    double width = 0.0;
    int spacingStyle = 0;
    double spacingFactor = 0.0;
};

// The result owns copies of everything, so it stays usable after the text is closed or its
// database is gone.
MTextCorpusValues mtextCorpusValues(const KtDbMText &text)
{
    MTextCorpusValues values;
    // The caller owns the returned buffer, so it is copied first and then released. A null pointer
    // is stored as an empty string.
    wchar_t *contents = text.contents();
    values.contents = contents ? contents : L"";
    void *buffer = contents;
    ktutDelBuffer(buffer);
    values.location = text.location();
    values.direction = text.direction();
    values.attachment = text.attachment();
    values.flow = text.flowDirection();
    values.height = text.textHeight();
    values.width = text.width();
    values.spacingStyle = text.lineSpacingStyle();
    values.spacingFactor = text.lineSpacingFactor();
    return values;
}

/// Every object of the database by handle, opened for read, handed to visit.
template <class Visit> void mtextCorpusEachObject(KtDbDatabase &db, Visit visit)
{
    // The seed is the next handle to be given out, so it bounds the walk from above and is itself
    // left out. With a seed of 0x40 the handles 1 to 0x3F are tried; 0 is the null handle.
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        // The false argument asks for no new entry, so probing an unused handle leaves the
        // database as it was. Gaps in the numbering are simply skipped.
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbObject *object = nullptr;
        // An object that does not open for read is passed over silently, so callers must check for
        // themselves that they found what they need.
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The pointer is good only during the visit, and the visitor must not close it. Objects
        // arrive in ascending handle order, on which the searches for a first text rely.
        visit(value, object);
        (void)object->close();
    }
}

// Keyed by handle because handles survive a save and reload, while object ids belong to one open
// database.
std::map<std::uint64_t, MTextCorpusValues> mtextCorpusTexts(KtDbDatabase &db)
{
    std::map<std::uint64_t, MTextCorpusValues> texts;
    mtextCorpusEachObject(db, [&](std::uint64_t handle, KtDbObject *object) {
        // The cast gives null for other classes, which filters the walk down to multiline texts.
        if (const KtDbMText *text = KtDbMText::cast(object))
            texts[handle] = mtextCorpusValues(*text);
    });
    return texts;
}

/// The "ACAD" extended data of an object as text, one item a line.
std::string mtextCorpusXData(const KtDbObject &object)
{
    std::ostringstream out;
    // The chain belongs to the caller and is released below, after the last item is read. An
    // object without this data gives an empty string.
    resbuf *chain = object.xData(L"ACAD");
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        out << rb->restype << " ";
        // The group code decides which member of the union is valid: 1070 holds a short, 1071 a
        // long, 1010 to 1013 a point and 1040 to 1042 a real. What remains is read as a string if
        // its pointer is set.
        const int code = rb->restype;
        if (code == 1070)
            out << rb->resval.rint;
        else if (code == 1071)
            out << rb->resval.rlong;
        else if (code >= 1010 && code <= 1013)
            out << rb->resval.rpoint[0] << "," << rb->resval.rpoint[1] << ","
                << rb->resval.rpoint[2];
        else if (code >= 1040 && code <= 1042)
            out << rb->resval.rreal;
        else if (rb->resval.rstring)
            out << std::string(rb->resval.rstring,
                               rb->resval.rstring + std::wcslen(rb->resval.rstring));
        // Each item ends its own line, so a 1070 with the value 5 becomes "1070 5" and
        // neighbouring items cannot run together.
        out << "\n";
    }
    (void)ktutRelRb(chain);
    return out.str();
}

class KtDbMTextCorpusTest : public ::testing::Test
{
protected:
    // The runtime must be up before a test body makes a database. Without the corpus the skip in
    // SetUp keeps the body from running, so the test counts as skipped and not as failed.
    void SetUp() override
    {
        pvEntityStartRuntime();
        if (!pvDbHasCorpus())
            GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
        ASSERT_TRUE(m_temp.isValid());
    }

    std::string corpus(const std::string &path) const { return pvDbCorpusPath() + "/" + path; }

    // Each test gets a fixture of its own and with it its own directory, into which the saved
    // drawings go.
    PvTempDir m_temp{"pvmtextcorpus"};
};

} // namespace

TEST_F(KtDbMTextCorpusTest, EveryMTextLoadsAndKeepsItsValuesThroughADxfSave)
{
    int count = 0;
    int files = 0;
    (void)pvDbForEachCorpusDxf(
            "AC1012", "AC1027", [&](const std::string &path, const std::string &) {
                std::ifstream in(corpus(path), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
                // A cheap search of the raw bytes saves loading drawings that cannot hold a text.
                // A hit may still be something other than an entity, so the loaded texts are
                // checked again below.
                if (bytes.find("MTEXT") == std::string::npos)
                    return true;
                KtDbDatabase db(false, true);
                // A drawing that does not load is passed over without a failure here; if it used
                // to contribute texts, the total at the end comes out short.
                if (db.dxfIn(pvWiden(corpus(path)).c_str()) != Tavo::eOk)
                    return true;
                const std::map<std::uint64_t, MTextCorpusValues> before = mtextCorpusTexts(db);
                if (before.empty())
                    return true;
                ++files;
                count += static_cast<int>(before.size());

                // The name is reused for each drawing, so a save replaces the one before it and
                // must be reread within the same turn.
                const std::string saved = m_temp.path("saved.dxf");
                // Checks in this lambda are EXPECT, because it returns a bool and ASSERT would
                // need a void return.
                EXPECT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
                KtDbDatabase reread(false, true);
                EXPECT_EQ(reread.dxfIn(pvWiden(saved).c_str()), Tavo::eOk);
                const std::map<std::uint64_t, MTextCorpusValues> after = mtextCorpusTexts(reread);
                // The comparison runs from the loaded texts to the reread ones: a lost text is a
                // failure, an additional one is not noticed.
                for (const auto &[handle, was] : before) {
                    SCOPED_TRACE(handle);
                    const auto found = after.find(handle);
                    // The lookup uses find and not the index operator, which would not compile on
                    // a const map; a lost text is reported and the remaining ones are still
                    // compared.
                    if (found == after.end()) {
                        ADD_FAILURE() << "MText " << std::hex << handle << " lost";
                        continue;
                    }
                    const MTextCorpusValues &now = found->second;
                    EXPECT_EQ(now.contents, was.contents);
                    // Points and vectors are compared within the geometry library's tolerance, the
                    // numbers below to within a few units in the last place.
                    EXPECT_TRUE(now.location.isEqualTo(was.location));
                    EXPECT_TRUE(now.direction.isEqualTo(was.direction));
                    EXPECT_EQ(now.attachment, was.attachment);
                    EXPECT_EQ(now.flow, was.flow);
                    EXPECT_DOUBLE_EQ(now.height, was.height);
                    EXPECT_DOUBLE_EQ(now.width, was.width);
                    EXPECT_EQ(now.spacingStyle, was.spacingStyle);
                    EXPECT_DOUBLE_EQ(now.spacingFactor, was.spacingFactor);
                }
                // Failed EXPECT checks are not fatal, so a mismatch in one drawing still gives the
                // same true as the early returns.
                return !::testing::Test::HasFatalFailure();
            });
    std::printf("MTEXT loaded: %d in %d files\n", count, files);
    // The separate texts of the column drawings merge into their first column on load.
    EXPECT_EQ(count, 308);
}

// 1,999 characters in eight pieces go back in pieces of at most 250 that join to the same text.
TEST_F(KtDbMTextCorpusTest, LongInlineCodesGoBackInPiecesThatReadBackEqual)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(corpus("dxf/ezdxf/examples_dxf__mtext_complex_inline_codes.dxf"))
                               .c_str()),
              Tavo::eOk);
    std::uint64_t first = 0;
    std::wstring contents;
    mtextCorpusEachObject(db, [&](std::uint64_t handle, KtDbObject *object) {
        // Zero can mark "none yet" because the walk begins at handle 1. The text with the lowest
        // handle wins.
        if (first == 0 && KtDbMText::cast(object)) {
            first = handle;
            contents = mtextCorpusValues(*KtDbMText::cast(object)).contents;
        }
    });
    ASSERT_NE(first, 0u);
    // The file's 1,999 characters hold three "^I" (tabs) and one "^ " (a caret).
    EXPECT_EQ(contents.size(), 1995u);

    KtDbObjectId id;
    ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(first)), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    // Recording the fields directly shows the pieces as they leave the text, before a file writer
    // puts carets into them. The 250 limit is therefore checked on plain characters here.
    PvDbDxfRecordingOutFiler out;
    EXPECT_EQ(static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(object))
                      ->dxfOutMTextFields(&out),
              Tavo::eOk);
    (void)object->close();
    std::wstring joined;
    int pieces = 0;
    for (const PvDbDxfGroup &group : out.groups) {
        // Pieces are spread over codes 1 and 3, and joining them in the order written must give
        // back the contents.
        if (group.code != 1 && group.code != 3)
            continue;
        ++pieces;
        EXPECT_LE(group.text.size(), 250u);
        joined += group.text;
    }
    // Seven full pieces hold 1,750 characters, too few for 1,995, so at least eight are needed.
    EXPECT_GE(pieces, 8);
    EXPECT_EQ(joined, contents);

    const std::string saved = m_temp.path("inline.dxf");
    ASSERT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.dxfIn(pvWiden(saved).c_str()), Tavo::eOk);
    // If the handle were missing, the index operator would add empty values, and the comparison
    // would fail instead of crashing.
    EXPECT_EQ(mtextCorpusTexts(reread)[first].contents, contents);

    // In the file too the pieces are at most 250 characters, each control character and caret
    // written as a caret and one more.
    std::ifstream in(saved);
    std::vector<std::string> lines;
    // A trailing carriage return is cut off so that lines compare equal whatever the line ending.
    // For an empty line find_last_not_of gives npos, which plus 1 wraps to 0 and yields an empty
    // string.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
    std::ostringstream handle;
    // The handle is formatted in uppercase hexadecimal to match its form in the file.
    handle << std::hex << std::uppercase << first;
    int filed = 0;
    // A DXF file alternates code lines and value lines, so the walk goes in steps of two. At an
    // entity, i is the code 0, i + 1 the type, i + 2 the next code and i + 3 its value, here the
    // handle.
    for (std::size_t i = 0; i + 3 < lines.size(); i += 2) {
        if (!(lines[i] == "  0" && lines[i + 1] == "MTEXT" && lines[i + 3] == handle.str()))
            continue;
        // The groups of this one entity run until the next code 0. Codes are compared with their
        // padding, as they stand in the file.
        for (std::size_t j = i + 2; j + 1 < lines.size() && lines[j] != "  0"; j += 2) {
            if (lines[j] == "  1" || lines[j] == "  3") {
                ++filed;
                const std::wstring piece = pvWiden(lines[j + 1]);
                const auto carets = std::count(piece.begin(), piece.end(), L'^');
                // An escape takes two characters in the file but stands for one, and each contains
                // one caret. Subtracting the carets gives the true length: "a^Ib" has 4
                // characters, 1 caret and so counts as 3.
                EXPECT_LE(piece.size() - static_cast<std::size_t>(carets), 250u) << lines[j + 1];
            }
        }
    }
    // Same bound as above. It also fails if the entity was not found, since the count would then
    // still be 0.
    EXPECT_GE(filed, 8);
}

// Columns reach files only through their "ACAD" extended data: a load takes the settings out
// of it, and they stay as read through a save.
TEST_F(KtDbMTextCorpusTest, ColumnDataStaysAsReadThroughASave)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(corpus("dxf/ezdxf/examples_dxf__mtext_columns_R2007.dxf")).c_str()),
              Tavo::eOk);
    // Turns each text into one string, settings first and extended data after, so that a single
    // map comparison covers both.
    auto columnsOf = [](KtDbDatabase &from) {
        std::map<std::uint64_t, std::string> columns;
        mtextCorpusEachObject(from, [&](std::uint64_t handle, KtDbObject *object) {
            const KtDbMText *text = KtDbMText::cast(object);
            if (!text || object->isErased())
                return;
            // The variables have fixed starting values, so a getter that sets nothing still gives
            // the same string on each run.
            KtDbMText::ColumnType type = KtDbMText::kNoColumns;
            int count = 0;
            double width = 0.0;
            double gutter = 0.0;
            (void)text->getColumnType(type);
            (void)text->getColumnCount(count);
            (void)text->getColumnWidth(width);
            (void)text->getColumnGutterWidth(gutter);
            std::ostringstream out;
            out << type << " " << count << " " << width << " " << gutter << "\n"
                << mtextCorpusXData(*object);
            columns[handle] = out.str();
        });
        return columns;
    };
    const std::map<std::uint64_t, std::string> before = columnsOf(db);
    ASSERT_FALSE(before.empty());
    bool columns = false;
    for (const auto &entry : before) {
        // Searching backwards from position 0 makes this a "starts with" test. "1 3 " is column
        // type 1 with three columns, and one such text is enough.
        columns = columns || entry.second.rfind("1 3 ", 0) == 0;
        // The column section must have been taken out of the extended data on load; left in, it
        // would exist twice, as settings and as raw data.
        EXPECT_EQ(entry.second.find("ACAD_MTEXT_COLUMN_INFO_BEGIN"), std::string::npos);
    }
    EXPECT_TRUE(columns);

    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string saved = m_temp.path("columns.dxf");
        ASSERT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, version), Tavo::eOk);
        // The save writes columns as extended data, so the source database is read again to show
        // that this did not remain on its objects.
        EXPECT_EQ(columnsOf(db), before) << "the drawing is left as it was";
        KtDbDatabase reread(false, true);
        ASSERT_EQ(reread.dxfIn(pvWiden(saved).c_str()), Tavo::eOk);
        // The strings include the remaining extended data, so both the settings and the other
        // items must come back the same.
        EXPECT_EQ(columnsOf(reread), before);
    }
}

// The DWG loader makes multiline texts of MTEXT records.
TEST_F(KtDbMTextCorpusTest, ADwgMTextLoadsAsAMultilineText)
{
    KtDbDatabase db(false, true);
    const std::wstring path = pvWiden(corpus("dwg/libredwg/test__test-data__2000__Text.dwg"));
    ASSERT_EQ(db.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    const std::map<std::uint64_t, MTextCorpusValues> texts = mtextCorpusTexts(db);
    // Fatal, because the at() below throws when the handle is missing.
    ASSERT_EQ(texts.count(0x1C0), 1u);
    const MTextCorpusValues &text = texts.at(0x1C0);
    EXPECT_NE(text.contents.find(L"multiline text"), std::wstring::npos);
    EXPECT_GT(text.height, 0.0);
    EXPECT_GE(text.attachment, 1);
    EXPECT_LE(text.attachment, 9);
    // The direction is expected as a unit vector, whatever length the record stored.
    EXPECT_NEAR(text.direction.length(), 1.0, 1e-9);
}

// Text drawn inside a block whose name begins "*T" is table text; "*t" is not.
TEST_F(KtDbMTextCorpusTest, TextInATableBlockSetsTheTableOwnerFlagOnItsFirstDraw)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(corpus("dxf/libredwg/test__test-data__example_2000.dxf")).c_str()),
              Tavo::eOk);
    // Handles are collected first and drawn later, so that the walk has closed its objects before
    // the texts are drawn.
    std::vector<std::uint64_t> inTable;
    mtextCorpusEachObject(db, [&](std::uint64_t handle, KtDbObject *object) {
        if (!KtDbMText::cast(object))
            return;
        KtDbObject *owner = nullptr;
        if (ktdbOpenKtDbObject(owner, object->ownerId(), KtDb::kForRead) != Tavo::eOk)
            return;
        if (const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(owner)) {
            KtString name;
            // The whole name is compared, so just the texts of this one block are taken.
            if (block->getName(name) == Tavo::eOk && std::wcscmp(name.kwszPtr(), L"*T13") == 0)
                inTable.push_back(handle);
        }
        (void)owner->close();
    });
    ASSERT_FALSE(inTable.empty());
    for (const std::uint64_t handle : inTable) {
        SCOPED_TRACE(handle);
        KtDbObjectId id;
        ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(handle)), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        // The pointer stays valid while the object is open, so the same field can be read before
        // and after the draw.
        const auto *imp =
                static_cast<const KtDbMTextImp *>(KtDbSystemInternals::getImpObject(object));
        // Loading alone must leave the flag at 0; without this check a flag set on load would look
        // as if the draw had set it.
        EXPECT_EQ(imp->m_tableOwner, 0);
        LayoutTestDraw draw(kKtGiStandardDisplay, &db);
        EXPECT_TRUE(KtDbMText::cast(object)->worldDraw(&draw));
        EXPECT_EQ(imp->m_tableOwner, 1);
        (void)object->close();
    }

    // The same text in a block "*t7".
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    // The block is named before it is added, since the table files its records by name.
    auto *block = new KtDbBlockTableRecord;
    (void)block->setName(L"*t7");
    KtDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Tavo::eOk);
    (void)table->close();
    auto *text = new KtDbMText;
    ASSERT_EQ(text->setContents(L"cell"), Tavo::eOk);
    // After this the text belongs to the block but is still open; the block itself is closed
    // before the draw.
    ASSERT_EQ(block->appendKtDbEntity(text), Tavo::eOk);
    (void)block->close();
    LayoutTestDraw draw(kKtGiStandardDisplay, &db);
    EXPECT_TRUE(text->worldDraw(&draw));
    // "*t7" differs from the table pattern in case alone, so a comparison that ignores case would
    // set the flag and fail here.
    EXPECT_EQ(static_cast<const KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text))
                      ->m_tableOwner,
              0);
    (void)text->close();
}

// The long text of inline codes lays out and draws through the fonts the process has. Its
// "TEXT" field gives no code (no field evaluator): the stored contents are drawn.
TEST_F(KtDbMTextCorpusTest, LongInlineCodesLayOutAndDraw)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(corpus("dxf/ezdxf/examples_dxf__mtext_complex_inline_codes.dxf"))
                               .c_str()),
              Tavo::eOk);
    KtDbMText *first = nullptr;
    mtextCorpusEachObject(db, [&](std::uint64_t, KtDbObject *object) {
        if (!first && KtDbMText::cast(object)) {
            KtDbObject *again = nullptr;
            // The walk closes its own opening after each visit, so the text is opened a second
            // time for read. That opening keeps the pointer valid after the walk and is closed at
            // the end of the test.
            if (ktdbOpenKtDbObject(again, object->objectId(), KtDb::kForRead) == Tavo::eOk)
                first = KtDbMText::cast(again);
        }
    });
    ASSERT_NE(first, nullptr);
    LayoutTestDraw draw(kKtGiStandardDisplay, &db);
    EXPECT_TRUE(first->worldDraw(&draw));
    const auto *imp = static_cast<const KtDbMTextImp *>(KtDbSystemInternals::getImpObject(first));
    // The draw is what lays the text out here; no separate call makes the fragments.
    EXPECT_FALSE(imp->fragments().isEmpty());
    EXPECT_FALSE(draw.calls.texts.empty());
    // The text may be drawn in many pieces, so their sizes are added up. The limit lies well below
    // the stored 1,995 characters because part of those are formatting codes.
    std::size_t drawn = 0;
    for (const auto &call : draw.calls.texts)
        drawn += call.second.size();
    EXPECT_GT(drawn, 1000u);
    EXPECT_GT(first->actualHeight(), 0.0);
    (void)first->close();
}

// The leader drawings' "Standard" names a TrueType face this machine may lack; the text the
// leader points from must still measure as wide as its characters, in every version.
TEST_F(KtDbMTextCorpusTest, TheLeaderDrawingsTextMeasuresItsCharactersWhateverTheFont)
{
    const char *const versions[] = {"r14", "2000", "2004", "2007", "2010", "2013"};
    for (const char *version : versions) {
        SCOPED_TRACE(version);
        KtDbDatabase db(false, true);
        const std::string path =
                std::string("dxf/libredwg/test__test-data__") + version + "__Leader.dxf";
        ASSERT_EQ(db.dxfIn(pvWiden(corpus(path)).c_str()), Tavo::eOk);
        KtDbObjectId id;
        // The text has the same handle in all six drawings, which lets one loop serve them all.
        ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(0x731)), Tavo::eOk);
        KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
        ASSERT_EQ(text.openStatus(), Tavo::eOk);
        ASSERT_EQ(mtextCorpusValues(*text.object()).contents, L"MTEXT");
        KtDbExtents box;
        ASSERT_EQ(text->getGeomExtents(box), Tavo::eOk);
        // Five capitals 0.18 high are wider than two heights in any font.
        EXPECT_GT(box.maxPoint().x - box.minPoint().x, 0.36);
        // The width the text reports is checked as well as the box, so neither may fall to zero
        // when the face is missing.
        EXPECT_GT(text->actualWidth(), 0.36);
    }
}

// The drawing's frames (its polylines) show where each column stands: a static text of three
// columns 20 wide with a gutter of 2 and a column height of 100, and a dynamic one whose three
// columns have heights of their own. Each column's text starts at its frame's left edge and
// top, the text runs through the columns in order, no line reaches below its column, and each
// column's background fills its frame.
TEST_F(KtDbMTextCorpusTest, ColumnTextFlowsIntoEachColumnsFrame)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(
            db.dxfIn(pvWiden(corpus("dxf/ezdxf/integration_tests__data__mtext_framed_columns.dxf"))
                             .c_str()),
            Tavo::eOk);

    // What is expected of one text: its handle, the left edge of its first column and the height
    // of each column from left to right.
    struct Case
    {
        std::uint64_t handle;
        double left;
        std::vector<double> heights;
    };

    // Columns repeat every 20 + 2 = 22 units, so the first text has left edges 0, 22 and 44, the
    // second 134, 156 and 178. The tops of both lie at y = 0.
    const Case cases[] = {{0x2D, 0.0, {100.0, 100.0, 100.0}},
                          {0x33, 134.0, {38.293333333333, 54.208533333333, 73.599466666667}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handle);
        KtDbObjectId id;
        ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(c.handle)), Tavo::eOk);
        KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
        ASSERT_EQ(text.openStatus(), Tavo::eOk);
        const KtDbMTextImp *imp =
                static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text.object()));
        // The fragments must be built before they are read, as nothing has been drawn yet.
        ASSERT_EQ(imp->makeFragments(), Tavo::eOk);
        const double height = text->textHeight();
        // The huge start value cannot pass for a position, so a column that got no text would
        // stand out.
        std::vector<double> firstX(c.heights.size(), 1e300);
        std::vector<double> firstY(c.heights.size(), 1e300);
        std::vector<int> pieces(c.heights.size(), 0);
        int column = 0;
        for (const KtMTextFragmentData &fragment : imp->fragments()) {
            if (fragment.text.isEmpty())
                continue;
            const KtGePoint3d &at = fragment.position;
            // Position to column number: x = 156 with left 134 gives (22 + 1) / 22 = 1.05, so
            // column 1. The added 1.0 keeps a start that rounding puts just left of the edge, say
            // 155.9999999, from falling into column 0.
            const int k = static_cast<int>(std::floor((at.x - c.left + 1.0) / 22.0));
            // The column may stay or grow but not go back. As it starts at 0, this also refuses a
            // negative k before it is used as an index.
            ASSERT_GE(k, column) << "the text runs through the columns in order";
            ASSERT_LT(k, static_cast<int>(c.heights.size()));
            column = k;
            const double edge = c.left + 22.0 * k;
            EXPECT_GE(at.x, edge - 1e-6);
            EXPECT_LE(at.x, edge + 20.0);
            EXPECT_LE(at.y, 0.0);
            // y falls from 0 at the top, so a column 100 high ends at -100.
            EXPECT_GE(at.y, -c.heights[k]) << "a line below its column's height";
            // The count is tested before it is raised, so the position is stored for the first
            // piece of each column alone.
            if (pieces[k]++ == 0) {
                firstX[k] = at.x;
                firstY[k] = at.y;
            }
        }
        for (std::size_t k = 0; k < c.heights.size(); ++k) {
            SCOPED_TRACE(k);
            ASSERT_GT(pieces[k], 0) << "an empty column";
            EXPECT_NEAR(firstX[k], c.left + 22.0 * k, 1e-6);
            // All columns must begin on the same line, whatever their heights.
            EXPECT_NEAR(firstY[k], firstY[0], 1e-6);
            // The first line has to sit near the top: less than two text heights below it.
            EXPECT_GT(firstY[k], -2.0 * height);
        }

        // The background fills each column to its height, widened by the drawing's offset of
        // half a text height: just the frame drawn around the column.
        LayoutTestDraw draw(kKtGiStandardDisplay, &db);
        EXPECT_TRUE(text->worldDraw(&draw));
        // The backgrounds are taken as the first polygons drawn, one for each column in order. The
        // check is fatal because the loop indexes them.
        ASSERT_GE(draw.calls.polygons.size(), c.heights.size());
        for (std::size_t k = 0; k < c.heights.size(); ++k) {
            SCOPED_TRACE(k);
            const std::vector<KtGePoint3d> &mask = draw.calls.polygons[k];
            ASSERT_EQ(mask.size(), 4u);
            // The limits start inside out, so the first corner replaces them all. Only x and y are
            // compared, and the result does not depend on the order of the corners.
            double lo[2] = {1e300, 1e300};
            double hi[2] = {-1e300, -1e300};
            for (const KtGePoint3d &p : mask)
                for (int i = 0; i < 2; ++i) {
                    lo[i] = std::min(lo[i], p[i]);
                    hi[i] = std::max(hi[i], p[i]);
                }
            // For the second text's middle column the mask runs from 134 + 22 - 0.5 = 155.5 to
            // 176.5 in x, and from 0.5 down to -54.7085 in y.
            EXPECT_NEAR(lo[0], c.left + 22.0 * k - 0.5, 1e-6);
            EXPECT_NEAR(hi[0], c.left + 22.0 * k + 20.5, 1e-6);
            EXPECT_NEAR(hi[1], 0.5, 1e-6);
            EXPECT_NEAR(lo[1], -c.heights[k] - 0.5, 1e-6);
        }
    }
}
