// Attributes and definitions as files hold them: the embedded multiline form of a DXF record,
// the attributes and definitions of the corpus drawings through a DXF save, and the fuzz seeds.

#include "KtDbAttributeDefinition.h"

#include "KtDbAttribute.h"
#include "KtDbAttributeImp.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbMText.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvBlockTestSupport.h"
#include "PvDbAttributeFuzzDriver.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::wstring attDefTestContents(const KtDbMText *mtext)
{
    // contents() hands over a buffer that the caller has to release. A null mtext, or one without
    // contents, gives an empty string.
    wchar_t *contents = mtext ? mtext->contents() : nullptr;
    std::wstring text = contents ? contents : L"";
    // The text is already copied into the wstring, so the buffer can go before the function
    // returns.
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return text;
}

using KtDbAttributeFileTest = PvBlockDatabaseTest;

} // namespace

// The groups after 101 reuse the codes of prompt (3) and field length (73): they fill the
// multiline form and leave the single-line values as the record's own groups gave them.
TEST_F(KtDbAttributeFileTest, EmbeddedObjectGroupsFillTheMultilineFormOfBothKinds)
{
    // The text is split as long strings are in DXF: group 3 brings "Other" and group 1 the rest,
    // which join to "Otherline\Psecond". The 9 under group 73 is there to show up if it reaches
    // the field length.
    const std::string embedded = "101\nEmbedded Object\n10\n1\n20\n4.5\n30\n0\n40\n2\n71\n1\n"
                                 "3\nOther\n1\nline\\Psecond\n73\n9\n";
    {
        PvEntityDxfGroups input(db.get(),
                                "8\n0\n100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2\n1\nv\n"
                                "100\nAcDbAttributeDefinition\n280\n0\n3\nAsk\n2\nTAG\n70\n1\n"
                                "73\n5\n280\n1\n"
                                        + embedded,
                                false, "ATTDEF");
        // The filer has to stop at each subclass marker, because a code such as 73 means one thing
        // among the text groups and another among those of the definition.
        input.filer->haltAtClassBoundries(true);
        KtDbAttributeDefinition read;
        ASSERT_EQ(read.dxfInFields(input.filer.get()), Tavo::eOk);
        // The embedded object has a group 3 as well, so "Other" would appear here if its groups
        // reached the definition.
        EXPECT_STREQ(read.promptConst(), L"Ask");
        // The 5 comes from the definition's own group 73. A 9 would come from the embedded object.
        EXPECT_EQ(read.fieldLength(), 5);
        // Group 70 with value 1 makes the definition invisible, and the 280 after the field length
        // locks its position. The earlier 280, with value 0, must not be taken for the lock.
        EXPECT_TRUE(read.isInvisible() && read.lockPositionInBlock());
        EXPECT_STREQ(read.textStringConst(), L"v");
        // In the text subclass group 73 is the vertical mode. Neither the 5 nor the 9 may end up
        // there, so the mode stays at the baseline.
        EXPECT_EQ(read.verticalMode(), KtDb::kTextBase);
        ASSERT_TRUE(read.isMTextAttributeDefinition());
        const KtDbMText *form = read.getMTextAttributeDefinitionConst();
        EXPECT_EQ(attDefTestContents(form), L"Otherline\\Psecond");
        // The point is the embedded object's own (1, 4.5, 0), not the (1, 2, 0) of the single-line
        // text.
        EXPECT_TRUE(form->location().isEqualTo(KtGePoint3d(1, 4.5, 0)));
    }
    {
        // This record has no group 73 and no prompt of its own, so a value leaking from the
        // embedded object would have nothing to hide behind.
        PvEntityDxfGroups input(db.get(),
                                "8\n0\n100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2\n1\nv\n"
                                "100\nAcDbAttribute\n2\nT\n70\n8\n"
                                        + embedded,
                                false, "ATTRIB");
        input.filer->haltAtClassBoundries(true);
        KtDbAttribute read;
        ASSERT_EQ(read.dxfInFields(input.filer.get()), Tavo::eOk);
        EXPECT_STREQ(read.tagConst(), L"T");
        // The record gives no field length, so the value stays 0 although the embedded object
        // carries a 9 under group 73.
        EXPECT_EQ(read.fieldLength(), 0);
        EXPECT_TRUE(read.isPreset());
        EXPECT_STREQ(read.textStringConst(), L"v");
        // The embedded object's group 20 is 4.5. The attribute has to keep the 2 from its text
        // groups.
        EXPECT_TRUE(read.position().isEqualTo(KtGePoint3d(1, 2, 0)));
        ASSERT_TRUE(read.isMTextAttribute());
        EXPECT_EQ(attDefTestContents(read.getMTextAttributeConst()), L"Otherline\\Psecond");
    }
}

namespace {

/// One attribute or definition of a drawing as a line: kind, tag, text, flags and position.
std::vector<std::string> attDefTestSeen(KtDbDatabase &drawing, int &attributes, int &definitions)
{
    // The lines and both counts are gathered in one walk over all block records. Objects that fail
    // to open are skipped, so they show up as a count that is too low. The ownership checks sit
    // inside the walk, so every caller gets them.
    std::vector<std::string> seen;
    attributes = 0;
    definitions = 0;
    const auto describe = [](const char *kind, const KtDbText *text, const wchar_t *tag,
                             unsigned flags) {
        char point[96];
        // Nine significant digits leave out rounding noise in the last places of a saved double.
        // Each number takes at most 16 characters, so three of them with two blanks and the
        // terminator need 51 of the 96.
        std::snprintf(point, sizeof point, "%.9g %.9g %.9g", text->position().x, text->position().y,
                      text->position().z);
        const std::wstring wideTag = tag ? tag : L"";
        const std::wstring value = text->textStringConst() ? text->textStringConst() : L"";
        // Characters are narrowed one at a time. The line is meant for comparing two drawings, and
        // both sides go through the same conversion.
        return std::string(kind) + "|" + std::string(wideTag.begin(), wideTag.end()) + "|"
               + std::string(value.begin(), value.end()) + "|" + std::to_string(flags) + "|"
               + point;
    };
    KtDbBlockTable *table = nullptr;
    if (drawing.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return seen;
    // The iterator starts as null, and the loop condition tests it, so a table that gives no
    // iterator simply yields no lines.
    KtDbBlockTableIterator *records = nullptr;
    (void)table->newIterator(records);
    for (; records && !records->done(); records->step()) {
        KtDbBlockTableRecord *record = nullptr;
        if (records->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)record->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (auto *definition = KtDbAttributeDefinition::cast(entity)) {
                // The owner has to be the block record the definition was reached through, not
                // merely some valid object.
                EXPECT_EQ(definition->ownerId(), record->objectId());
                ++definitions;
                // The bits are 1 invisible, 2 constant, 4 verifiable, 8 preset and 16 locked, so a
                // definition that is invisible and locked gives 17. The attribute branch below
                // uses the same bits.
                const unsigned flags =
                        (definition->isInvisible() ? 1 : 0) | (definition->isConstant() ? 2 : 0)
                        | (definition->isVerifiable() ? 4 : 0) | (definition->isPreset() ? 8 : 0)
                        | (definition->lockPositionInBlock() ? 16 : 0);
                // The prompt is added behind the common part, because an attribute has none.
                seen.push_back(describe("ATTDEF", definition, definition->tagConst(), flags) + "|" +
                               [&] {
                                   const std::wstring p = definition->promptConst();
                                   return std::string(p.begin(), p.end());
                               }());
            } else if (auto *reference = KtDbBlockReference::cast(entity)) {
                // Attributes belong to their reference, so they are reached through its own
                // iterator. The caller owns that iterator and deletes it after the loop.
                KtDbObjectIterator *owned = reference->attributeIterator();
                for (; owned && !owned->done(); owned->step()) {
                    KtDbObject *object = nullptr;
                    if (ktdbOpenKtDbObject(object, owned->objectId(), KtDb::kForRead) != Tavo::eOk)
                        continue;
                    // The object is closed after this test whether or not it is an attribute,
                    // since the open above succeeded for either.
                    if (auto *attribute = KtDbAttribute::cast(object)) {
                        EXPECT_EQ(attribute->ownerId(), reference->objectId());
                        ++attributes;
                        const unsigned flags = (attribute->isInvisible() ? 1 : 0)
                                               | (attribute->isConstant() ? 2 : 0)
                                               | (attribute->isVerifiable() ? 4 : 0)
                                               | (attribute->isPreset() ? 8 : 0)
                                               | (attribute->lockPositionInBlock() ? 16 : 0);
                        seen.push_back(describe("ATTRIB", attribute, attribute->tagConst(), flags));
                    }
                    (void)object->close();
                }
                delete owned;
            }
            (void)entity->close();
        }
        // The iterator goes before the record it walks is closed, and the table's iterator below
        // is treated the same way.
        delete it;
        (void)record->close();
    }
    delete records;
    (void)table->close();
    // Sorting makes the result independent of the order in which the tables hand out their
    // records, so a drawing and its saved copy can be compared directly.
    std::sort(seen.begin(), seen.end());
    return seen;
}

} // namespace

namespace {

/// The number of records of type in the groups of a DXF text file.
int attDefTestRecords(const std::string &bytes, const std::string &type)
{
    // Counts on the raw text, without the DXF reader under test, so the result is an independent
    // measure of what the reader should load.
    std::istringstream in(bytes);
    std::string code;
    std::string value;
    int count = 0;
    const auto trim = [](std::string &s) {
        // The callers' files may end their lines in CR LF, and getline removes just the LF.
        // Without this step "ATTRIB\r" would not match.
        while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
            s.pop_back();
        // Group codes are often padded on the left, so "  0" becomes "0". For an empty string
        // find_first_not_of gives npos, and the erase then has nothing to remove.
        s.erase(0, s.find_first_not_of(' '));
    };
    // A DXF text file alternates code lines and value lines. Reading them in pairs keeps the two
    // in step, and a code without a value at the end of the file is not counted.
    while (std::getline(in, code) && std::getline(in, value)) {
        trim(code);
        trim(value);
        // The type name counts only under group 0. A text whose content happens to be "ATTRIB"
        // stands under group 1 and is passed over.
        count += code == "0" && value == type ? 1 : 0;
    }
    return count;
}

} // namespace

// The text DXF files of the corpus from R13 to 2013 hold 23 attributes and 32 definitions in
// 12 files: each loads owned by its reference or its block and keeps tag, text, flags and
// position through a DXF 2013 save.
TEST_F(PvBlockCorpusTest, TheAttributesOfTheCorpusLoadAndKeepTheirValuesThroughADxfSave)
{
    // The totals are collected by the lambda below and checked at the end, after the whole corpus
    // has been walked.
    int files = 0;
    int attributes = 0;
    int definitions = 0;
    // One folder per process: runs of several users or at once do not meet in it.
    const fs::path folder =
            fs::temp_directory_path() / ("pv_attribute_corpus_" + std::to_string(getpid()));
    fs::create_directories(folder);
    (void)pvDbForEachCorpusDxf(
            "AC1012", "AC1027", [&](const std::string &path, const std::string &) {
                const std::string full = pvDbCorpusPath() + "/" + path;
                std::ifstream in(full, std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
                const int inFileAttributes = attDefTestRecords(bytes, "ATTRIB");
                const int inFileDefinitions = attDefTestRecords(bytes, "ATTDEF");
                // Drawings with neither kind are passed over before loading, so they count neither
                // as files nor towards the totals.
                if (inFileAttributes + inFileDefinitions == 0)
                    return true;
                // The running number also names the saved file, which keeps the copies in the
                // folder apart.
                ++files;
                attributes += inFileAttributes;
                definitions += inFileDefinitions;
                KtDbDatabase drawing(false, true);
                EXPECT_EQ(drawing.dxfIn(std::wstring(full.begin(), full.end()).c_str()), Tavo::eOk);
                int loadedAttributes = 0;
                int loadedDefinitions = 0;
                // Taken before the save, so that the reread copy is measured against what was
                // loaded from the original file.
                const std::vector<std::string> before =
                        attDefTestSeen(drawing, loadedAttributes, loadedDefinitions);
                // The counts from the raw text catch a record that the reader drops. The
                // comparison with the saved copy would miss it, as the record would be absent from
                // both sides.
                EXPECT_EQ(loadedAttributes, inFileAttributes);
                EXPECT_EQ(loadedDefinitions, inFileDefinitions);

                const fs::path saved = folder / ("saved" + std::to_string(files) + ".dxf");
                EXPECT_EQ(drawing.dxfOut(saved.wstring().c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
                KtDbDatabase reread(false, true);
                EXPECT_EQ(reread.dxfIn(saved.wstring().c_str()), Tavo::eOk);
                int againAttributes = 0;
                int againDefinitions = 0;
                // Each counted object adds one line, so equal lists imply equal counts and the two
                // counters need no check of their own.
                EXPECT_EQ(attDefTestSeen(reread, againAttributes, againDefinitions), before);
                return true;
            });
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    // If the walk found no files, the checks in the lambda would not run at all. The fixed totals
    // make that a failure.
    EXPECT_EQ(files, 12);
    EXPECT_EQ(attributes, 23);
    EXPECT_EQ(definitions, 32);
}

TEST_F(KtDbAttributeFileTest, TheFuzzSeedsReplay)
{
    int seeds = 0;
    // Each file in the folder is one seed. A missing folder makes directory_iterator throw, which
    // also fails the test.
    for (const fs::directory_entry &seed : fs::directory_iterator(
                 fs::path(PV_TEST_SOURCE_DIR) / ".." / ".." / "fuzz" / "corpus" / "attribute")) {
        // Puts the seed's file name into a failure message, since the loop would otherwise not
        // tell which input caused it.
        SCOPED_TRACE(seed.path().filename().string());
        std::ifstream in(seed.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The driver takes raw bytes and a length, as a fuzzing engine would pass them, and
        // returns 0 for an input it has run through.
        EXPECT_EQ(pvFuzzDbAttribute(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                  0);
        ++seeds;
    }
    // An empty folder would otherwise pass without having replayed anything.
    EXPECT_GT(seeds, 0);
}

namespace {

/// A drawing whose block "TAGGED" holds one definition and whose reference to it in model
/// space carries one attribute, both centred and middle-aligned, rotated, leaning and narrowed.
class KtDbAttributeVersionTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbAttributeVersionTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        // The base class comes first because the steps below already use its database.
        PvDbSaveLoadDrawingTest::SetUp();
        {
            // The style is made before the block, because shape() gives its id to both the
            // definition and the attribute.
            KtDbTextStyleTable *styles = nullptr;
            ASSERT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
            auto *narrow = new KtDbTextStyleTableRecord;
            ASSERT_EQ(narrow->setName(L"NARROW"), Tavo::eOk);
            // Once added, the record belongs to the table. It is closed from here on, not deleted.
            ASSERT_EQ(styles->add(m_styleId, narrow), Tavo::eOk);
            ASSERT_EQ(narrow->close(), Tavo::eOk);
            ASSERT_EQ(styles->close(), Tavo::eOk);
        }
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *tagged = new KtDbBlockTableRecord;
        ASSERT_EQ(tagged->setName(L"TAGGED"), Tavo::eOk);
        KtDbObjectId taggedId;
        ASSERT_EQ(table->add(taggedId, tagged), Tavo::eOk);
        // The definition starts without a text style of its own choosing, and shape() then assigns
        // the NARROW style.
        auto *definition =
                new KtDbAttributeDefinition(KtGePoint3d(1, 2, 0), L"dflt", L"NAME", L"Name?", {});
        shape(definition, KtGePoint3d(5, 2, 0));
        // Verifiable and preset give the definition the flags 4 + 8 = 12, while the attribute
        // below is just invisible and has 1. A reader that mixes up the two kinds or the bits
        // would show.
        ASSERT_EQ(definition->setVerifiable(true), Tavo::eOk);
        ASSERT_EQ(definition->setPreset(true), Tavo::eOk);
        ASSERT_EQ(definition->setLockPositionInBlock(true), Tavo::eOk);
        // The length differs from the attribute's 7, so a value that ends up with the wrong object
        // is noticed.
        ASSERT_EQ(definition->setFieldLength(12), Tavo::eOk);
        append(tagged, definition);
        ASSERT_EQ(tagged->close(), Tavo::eOk);

        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        // The table can be closed as soon as model space is open, since the open record does not
        // depend on it.
        ASSERT_EQ(table->close(), Tavo::eOk);
        auto *reference = new KtDbBlockReference(KtGePoint3d(40, 30, 0), taggedId);
        // The reference joins model space before it gets its attribute, so that the attribute is
        // added to an object already in the database. Model space is closed while the reference
        // stays open for writing.
        ASSERT_EQ(model->appendKtDbEntity(reference), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);
        auto *attribute = new KtDbAttribute(KtGePoint3d(41, 32, 0), L"Bob", L"NAME");
        shape(attribute, KtGePoint3d(45, 32, 0));
        ASSERT_EQ(attribute->setInvisible(true), Tavo::eOk);
        ASSERT_EQ(attribute->setLockPositionInBlock(true), Tavo::eOk);
        ASSERT_EQ(attribute->setFieldLength(7), Tavo::eOk);
        ASSERT_EQ(reference->appendAttribute(attribute), Tavo::eOk);
        ASSERT_EQ(attribute->close(), Tavo::eOk);
        ASSERT_EQ(reference->close(), Tavo::eOk);
    }

    // Gives a text values that differ from the defaults, so a field that a file format loses comes
    // back changed. An ASSERT that fails in here leaves this helper but not SetUp.
    void shape(KtDbText *text, const KtGePoint3d &alignment)
    {
        ASSERT_EQ(text->setTextStyle(m_styleId), Tavo::eOk);
        ASSERT_EQ(text->setHeight(1.5), Tavo::eOk);
        ASSERT_EQ(text->setThickness(0.5), Tavo::eOk);
        ASSERT_EQ(text->mirrorInX(true), Tavo::eOk);
        ASSERT_EQ(text->mirrorInY(true), Tavo::eOk);
        // The vector has unit length, as 0.36 + 0.64 = 1, so normalising does not change it. Being
        // tilted, it also makes the files carry a plane other than the world XY plane.
        ASSERT_EQ(text->setNormal(KtGeVector3d(0, 0.6, 0.8)), Tavo::eOk);
        // This angle and the factors below are sums of powers of two, so a double holds them
        // exactly and they bring no rounding of their own.
        ASSERT_EQ(text->setRotation(0.25), Tavo::eOk);
        ASSERT_EQ(text->setWidthFactor(0.75), Tavo::eOk);
        ASSERT_EQ(text->setOblique(0.125), Tavo::eOk);
        // The modes are set ahead of the alignment point, which has a meaning only for text that
        // is not plain left-aligned on the baseline.
        ASSERT_EQ(text->setHorizontalMode(KtDb::kTextCenter), Tavo::eOk);
        ASSERT_EQ(text->setVerticalMode(KtDb::kTextVertMid), Tavo::eOk);
        ASSERT_EQ(text->setAlignmentPoint(alignment), Tavo::eOk);
    }

    /// What a file keeps of an attribute or definition, as a line; lock -1 when not kept.
    static std::string line(const KtDbText *text, const char *kind, const wchar_t *tag,
                            const wchar_t *prompt, unsigned flags, int lock, unsigned length,
                            bool withThickness = true)
    {
        // A null string becomes an empty one, since both std::wstring and the %s below need a
        // valid pointer.
        const auto narrow = [](const wchar_t *value) {
            const std::wstring wide = value ? value : L"";
            return std::string(wide.begin(), wide.end());
        };
        char shown[512];
        // Both points are put in the line: for centred text the alignment point is what was set,
        // and the position is the start of the text that goes with it.
        const KtGePoint3d p = text->position();
        const KtGePoint3d a = text->alignmentPoint();
        std::snprintf(shown, sizeof shown,
                      "%s|%s|%s|%s|%u|%d|%u|%.6g %.6g %.6g|%.6g %.6g %.6g|%d %d|%.6g %.6g %.6g "
                      "%.6g %.6g|%d%d",
                      kind, narrow(tag).c_str(), narrow(prompt).c_str(),
                      narrow(text->textStringConst()).c_str(), flags, lock, length, p.x, p.y, p.z,
                      a.x, a.y, a.z, static_cast<int>(text->horizontalMode()),
                      static_cast<int>(text->verticalMode()), text->height(), text->rotation(),
                      text->widthFactor(), text->oblique(), withThickness ? text->thickness() : 0.0,
                      text->isMirroredInX() ? 1 : 0, text->isMirroredInY() ? 1 : 0);
        std::snprintf(shown + std::strlen(shown), 64, "|%.6g %.6g %.6g|", text->normal().x,
                      text->normal().y, text->normal().z);
        // The style is shown by its handle, which is stored in the file. An object id is good for
        // one session and would differ between the saved and the reread drawing.
        return shown + saveLoadHandle(text->textStyle());
    }

    /// Each attribute and definition of drawing as a line of what the file keeps of it.
    static std::vector<std::string> described(KtDbDatabase &drawing, bool withLock,
                                              bool withFieldLength, bool withThickness = true)
    {
        std::vector<std::string> lines;
        // Replaces what the format does not keep by a fixed value: -1 for the lock and 0 for the
        // length. With the same arguments for both drawings these columns agree and the rest
        // decides.
        const auto describe = [&](const KtDbText *text, const char *kind, const wchar_t *tag,
                                  const wchar_t *prompt, unsigned flags, bool locked,
                                  unsigned length) {
            lines.push_back(line(text, kind, tag, prompt, flags, withLock ? (locked ? 1 : 0) : -1,
                                 withFieldLength ? length : 0u, withThickness));
        };
        // This walk is made for its ownership checks and its counts. The lines it returns are not
        // used here.
        int attributes = 0;
        int definitions = 0;
        (void)attDefTestSeen(drawing, attributes, definitions);
        EXPECT_EQ(attributes, 1);
        EXPECT_EQ(definitions, 1);
        KtDbBlockTable *table = nullptr;
        if (drawing.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return lines;
        // The fixed order puts the definition, which is in TAGGED, ahead of the attribute in model
        // space. The R12 test relies on it when it takes expected[0] and expected[1].
        for (const wchar_t *name : {L"TAGGED", L"*Model_Space"}) {
            KtDbBlockTableRecord *record = nullptr;
            if (table->getAt(name, record, KtDb::kForRead) != Tavo::eOk)
                continue;
            KtDbBlockTableRecordIterator *it = nullptr;
            (void)record->newIterator(it);
            for (; it && !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                if (auto *def = KtDbAttributeDefinition::cast(entity)) {
                    // The lock is not among these bits, unlike in attDefTestSeen. It has its own
                    // column, because older versions do not keep it.
                    const unsigned flags =
                            (def->isInvisible() ? 1 : 0) | (def->isConstant() ? 2 : 0)
                            | (def->isVerifiable() ? 4 : 0) | (def->isPreset() ? 8 : 0);
                    describe(def, "ATTDEF", def->tagConst(), def->promptConst(), flags,
                             def->lockPositionInBlock(), def->fieldLength());
                } else if (auto *reference = KtDbBlockReference::cast(entity)) {
                    // The reference in model space holds the attribute, so the walk over the block
                    // records does not meet it directly.
                    KtDbObjectIterator *owned = reference->attributeIterator();
                    for (; owned && !owned->done(); owned->step()) {
                        KtDbObject *object = nullptr;
                        if (ktdbOpenKtDbObject(object, owned->objectId(), KtDb::kForRead)
                            != Tavo::eOk)
                            continue;
                        if (auto *att = KtDbAttribute::cast(object)) {
                            const unsigned flags =
                                    (att->isInvisible() ? 1 : 0) | (att->isConstant() ? 2 : 0)
                                    | (att->isVerifiable() ? 4 : 0) | (att->isPreset() ? 8 : 0);
                            // An attribute has no prompt, so its column stays empty.
                            describe(att, "ATTRIB", att->tagConst(), L"", flags,
                                     att->lockPositionInBlock(), att->fieldLength());
                        }
                        (void)object->close();
                    }
                    delete owned;
                }
                (void)entity->close();
            }
            delete it;
            (void)record->close();
        }
        (void)table->close();
        return lines;
    }

    // Filled in SetUp when the style is added and read by shape(), which therefore must not run
    // earlier.
    KtDbObjectId m_styleId;
};

} // namespace

// Every version of both file kinds gives back the tag, prompt, value, flags, placement and
// modes; the lock flag comes back from files that hold it, the field length from DWG files.
TEST_F(KtDbAttributeVersionTest, BothKindsKeepTheirValuesThroughEveryFileVersion)
{
    // One file kind and version per row. The precision goes to dxfOut alone, where the text rows
    // pass 16 and the binary rows -1, and the DWG rows leave it unused.
    struct Case
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
        int precision;
    };

    const Case cases[] = {{"DXF 2000", false, KtDb::kDwgAC1015, 16},
                          {"DXF 2004 binary", false, KtDb::kDwgAC1018, -1},
                          {"DXF 2007", false, KtDb::kDwgAC1021, 16},
                          {"DXF 2010", false, KtDb::kDwgAC1024, 16},
                          {"DXF 2013 binary", false, KtDb::kDwgAC1027, -1},
                          {"DWG 2000", true, KtDb::kDwgAC1015, 0},
                          {"DWG 2004", true, KtDb::kDwgAC1018, 0},
                          {"DWG 2007", true, KtDb::kDwgAC1021, 0},
                          {"DWG 2010", true, KtDb::kDwgAC1024, 0},
                          {"DWG 2013", true, KtDb::kDwgAC1027, 0}};
    // Every row saves the same untouched drawing from SetUp, so a failure in one version does not
    // carry over into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The lock is compared from AC1021 on. For the 2000 and 2004 rows of either kind the
        // column reads -1 on both sides.
        const bool lockKept = c.version >= KtDb::kDwgAC1021;
        // The DXF reader takes group 39 with the common groups of every entity and gives it to
        // none, so the thickness is compared for DWG files only.
        const std::vector<std::string> before = described(*db, lockKept, c.dwg, c.dwg);
        const std::wstring path = tempPath("attversions", c.dwg ? ".dwg" : ".dxf");
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, c.version)
                                              : db->dxfOut(path.c_str(), c.precision, c.version);
        ASSERT_EQ(saved, Tavo::eOk);
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        // The file is removed before the result is checked, so a failed load does not leave it
        // behind.
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        // The two c.dwg arguments stand for the field length and the thickness. They have to match
        // the call that made the earlier list, or the fixed values in the lines would differ.
        EXPECT_EQ(described(read, lockKept, c.dwg, c.dwg), before);
    }
}

// An R12 DXF file keeps no subclass markers: what its writer gives for each kind, its reader
// takes back, the thickness included (the lock flag and the field length are not in that form).
TEST_F(KtDbAttributeVersionTest, TheR12FormReadsBackWhatItWrites)
{
    const std::wstring path = tempPath("attr12", ".dxf");
    ASSERT_EQ(db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    // The groups are kept in file order, because a record is recognised by the groups between one
    // group 0 and the next.
    std::vector<std::pair<std::string, std::string>> groups;
    {
        // The block closes the stream before the file is removed below.
        std::ifstream in(std::string(path.begin(), path.end()));
        std::string code;
        std::string value;
        const auto trim = [](std::string &s) {
            while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
                s.pop_back();
            s.erase(0, s.find_first_not_of(' '));
        };
        while (std::getline(in, code) && std::getline(in, value)) {
            trim(code);
            trim(value);
            groups.emplace_back(code, value);
        }
    }
    // All groups are in memory by now, so the file is no longer needed and goes before any check
    // can end the test.
    std::remove(std::string(path.begin(), path.end()).c_str());
    // The groups of the first record of type, after its type and handle.
    const auto recordOf = [&](const std::string &type) {
        // The text stays empty when the drawing has no record of the type, and the comparison of
        // the lines then fails.
        std::string text;
        bool inside = false;
        for (const auto &group : groups) {
            // A group 0 ends the current record. If it was the wanted one the search is over,
            // otherwise its value decides whether the next record is taken. The type itself is not
            // copied, because PvEntityDxfGroups receives it separately.
            if (group.first == "0") {
                if (inside)
                    break;
                inside = group.second == type;
                continue;
            }
            if (inside && group.first != "5")
                text += group.first + "\n" + group.second + "\n";
        }
        return text;
    };
    // Lock and field length are turned off, but the thickness keeps its default of being compared.
    // The 0.5 from shape() therefore has to survive the R12 form.
    const std::vector<std::string> expected = described(*db, false, false);
    // Ends the test here if either object is absent, because both entries are indexed below.
    ASSERT_EQ(expected.size(), 2u);

    PvEntityDxfGroups defInput(db.get(), recordOf("ATTDEF"), false, "ATTDEF");
    KtDbAttributeDefinition def;
    // The R12 reader is called directly on the implementation object behind the definition, so
    // just the one record is read and no whole file is needed.
    ASSERT_EQ(static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(&def))
                      ->dxfInFields_R12(defInput.filer.get()),
              Tavo::eOk);
    // The bits have the values described() uses, whatever their order here. Verifiable and preset
    // give 12, as set in SetUp.
    const unsigned defFlags = (def.isVerifiable() ? 4 : 0) | (def.isPreset() ? 8 : 0)
                              | (def.isInvisible() ? 1 : 0) | (def.isConstant() ? 2 : 0);
    // The -1 and the 0 are what described() puts in for a lock and a length that are not kept, so
    // the lines can match.
    EXPECT_EQ(line(&def, "ATTDEF", def.tagConst(), def.promptConst(), defFlags, -1, 0),
              expected[0]);

    // The attribute is read on its own, without the reference that owned it in the drawing.
    PvEntityDxfGroups attInput(db.get(), recordOf("ATTRIB"), false, "ATTRIB");
    KtDbAttribute att;
    ASSERT_EQ(static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(&att))
                      ->dxfInFields_R12(attInput.filer.get()),
              Tavo::eOk);
    // The expected value is 1, as the attribute was made invisible and nothing else among these
    // flags.
    const unsigned attFlags = (att.isVerifiable() ? 4 : 0) | (att.isPreset() ? 8 : 0)
                              | (att.isInvisible() ? 1 : 0) | (att.isConstant() ? 2 : 0);
    EXPECT_EQ(line(&att, "ATTRIB", att.tagConst(), L"", attFlags, -1, 0), expected[1]);
}
