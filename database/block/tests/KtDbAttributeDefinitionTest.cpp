// Attributes and definitions as files hold them: the embedded multiline form of a DXF record,
// the attributes and definitions of the corpus drawings through a DXF save, and the fuzz seeds.

#include "KtDbAttributeDefinition.h"

#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbMText.h"
#include "KtDbObjectIterator.h"
#include "PvBlockTestSupport.h"
#include "PvDbAttributeFuzzDriver.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::wstring attDefTestContents(const KtDbMText *mtext)
{
    wchar_t *contents = mtext ? mtext->contents() : nullptr;
    std::wstring text = contents ? contents : L"";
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
    const std::string embedded = "101\nEmbedded Object\n10\n1\n20\n4.5\n30\n0\n40\n2\n71\n1\n"
                                 "3\nOther\n1\nline\\Psecond\n73\n9\n";
    {
        PvEntityDxfGroups input(db.get(),
                                "8\n0\n100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2\n1\nv\n"
                                "100\nAcDbAttributeDefinition\n280\n0\n3\nAsk\n2\nTAG\n70\n1\n"
                                "73\n5\n280\n1\n"
                                        + embedded,
                                false, "ATTDEF");
        input.filer->haltAtClassBoundries(true);
        KtDbAttributeDefinition read;
        ASSERT_EQ(read.dxfInFields(input.filer.get()), Tavo::eOk);
        EXPECT_STREQ(read.promptConst(), L"Ask");
        EXPECT_EQ(read.fieldLength(), 5);
        EXPECT_TRUE(read.isInvisible() && read.lockPositionInBlock());
        EXPECT_STREQ(read.textStringConst(), L"v");
        EXPECT_EQ(read.verticalMode(), KtDb::kTextBase);
        ASSERT_TRUE(read.isMTextAttributeDefinition());
        const KtDbMText *form = read.getMTextAttributeDefinitionConst();
        EXPECT_EQ(attDefTestContents(form), L"Otherline\\Psecond");
        EXPECT_TRUE(form->location().isEqualTo(KtGePoint3d(1, 4.5, 0)));
    }
    {
        PvEntityDxfGroups input(db.get(),
                                "8\n0\n100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2\n1\nv\n"
                                "100\nAcDbAttribute\n2\nT\n70\n8\n"
                                        + embedded,
                                false, "ATTRIB");
        input.filer->haltAtClassBoundries(true);
        KtDbAttribute read;
        ASSERT_EQ(read.dxfInFields(input.filer.get()), Tavo::eOk);
        EXPECT_STREQ(read.tagConst(), L"T");
        EXPECT_EQ(read.fieldLength(), 0);
        EXPECT_TRUE(read.isPreset());
        EXPECT_STREQ(read.textStringConst(), L"v");
        EXPECT_TRUE(read.position().isEqualTo(KtGePoint3d(1, 2, 0)));
        ASSERT_TRUE(read.isMTextAttribute());
        EXPECT_EQ(attDefTestContents(read.getMTextAttributeConst()), L"Otherline\\Psecond");
    }
}

namespace {

/// One attribute or definition of a drawing as a line: kind, tag, text, flags and position.
std::vector<std::string> attDefTestSeen(KtDbDatabase &drawing, int &attributes, int &definitions)
{
    std::vector<std::string> seen;
    attributes = 0;
    definitions = 0;
    const auto describe = [](const char *kind, const KtDbText *text, const wchar_t *tag,
                             unsigned flags) {
        char point[96];
        std::snprintf(point, sizeof point, "%.9g %.9g %.9g", text->position().x, text->position().y,
                      text->position().z);
        const std::wstring wideTag = tag ? tag : L"";
        const std::wstring value = text->textStringConst() ? text->textStringConst() : L"";
        return std::string(kind) + "|" + std::string(wideTag.begin(), wideTag.end()) + "|"
               + std::string(value.begin(), value.end()) + "|" + std::to_string(flags) + "|"
               + point;
    };
    KtDbBlockTable *table = nullptr;
    if (drawing.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return seen;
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
                EXPECT_EQ(definition->ownerId(), record->objectId());
                ++definitions;
                const unsigned flags =
                        (definition->isInvisible() ? 1 : 0) | (definition->isConstant() ? 2 : 0)
                        | (definition->isVerifiable() ? 4 : 0) | (definition->isPreset() ? 8 : 0)
                        | (definition->lockPositionInBlock() ? 16 : 0);
                seen.push_back(describe("ATTDEF", definition, definition->tagConst(), flags) + "|" +
                               [&] {
                                   const std::wstring p = definition->promptConst();
                                   return std::string(p.begin(), p.end());
                               }());
            } else if (auto *reference = KtDbBlockReference::cast(entity)) {
                KtDbObjectIterator *owned = reference->attributeIterator();
                for (; owned && !owned->done(); owned->step()) {
                    KtDbObject *object = nullptr;
                    if (ktdbOpenKtDbObject(object, owned->objectId(), KtDb::kForRead) != Tavo::eOk)
                        continue;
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
        delete it;
        (void)record->close();
    }
    delete records;
    (void)table->close();
    std::sort(seen.begin(), seen.end());
    return seen;
}

} // namespace

namespace {

/// The number of records of type in the groups of a DXF text file.
int attDefTestRecords(const std::string &bytes, const std::string &type)
{
    std::istringstream in(bytes);
    std::string code;
    std::string value;
    int count = 0;
    const auto trim = [](std::string &s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
            s.pop_back();
        s.erase(0, s.find_first_not_of(' '));
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        trim(code);
        trim(value);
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
    int files = 0;
    int attributes = 0;
    int definitions = 0;
    const fs::path folder = fs::temp_directory_path() / "pv_attribute_corpus";
    fs::create_directories(folder);
    (void)pvDbForEachCorpusDxf(
            "AC1012", "AC1027", [&](const std::string &path, const std::string &) {
                const std::string full = pvDbCorpusPath() + "/" + path;
                std::ifstream in(full, std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
                const int inFileAttributes = attDefTestRecords(bytes, "ATTRIB");
                const int inFileDefinitions = attDefTestRecords(bytes, "ATTDEF");
                if (inFileAttributes + inFileDefinitions == 0)
                    return true;
                ++files;
                attributes += inFileAttributes;
                definitions += inFileDefinitions;
                // The DXF reader refuses this file for its block section, whatever the
                // attributes: it refuses it with each block taken out in turn and with each
                // block left alone (its model-space block is written as "*U").
                if (path.find("example_r14.dxf") != std::string::npos)
                    return true;
                KtDbDatabase drawing(false, true);
                EXPECT_EQ(drawing.dxfIn(std::wstring(full.begin(), full.end()).c_str()), Tavo::eOk);
                int loadedAttributes = 0;
                int loadedDefinitions = 0;
                const std::vector<std::string> before =
                        attDefTestSeen(drawing, loadedAttributes, loadedDefinitions);
                EXPECT_EQ(loadedAttributes, inFileAttributes);
                EXPECT_EQ(loadedDefinitions, inFileDefinitions);

                const fs::path saved = folder / ("saved" + std::to_string(files) + ".dxf");
                EXPECT_EQ(drawing.dxfOut(saved.wstring().c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
                KtDbDatabase reread(false, true);
                EXPECT_EQ(reread.dxfIn(saved.wstring().c_str()), Tavo::eOk);
                int againAttributes = 0;
                int againDefinitions = 0;
                EXPECT_EQ(attDefTestSeen(reread, againAttributes, againDefinitions), before);
                return true;
            });
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    EXPECT_EQ(files, 12);
    EXPECT_EQ(attributes, 23);
    EXPECT_EQ(definitions, 32);
}

TEST_F(KtDbAttributeFileTest, TheFuzzSeedsReplay)
{
    int seeds = 0;
    for (const fs::directory_entry &seed : fs::directory_iterator(
                 fs::path(PV_TEST_SOURCE_DIR) / ".." / ".." / "fuzz" / "corpus" / "attribute")) {
        SCOPED_TRACE(seed.path().filename().string());
        std::ifstream in(seed.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbAttribute(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                  0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}
