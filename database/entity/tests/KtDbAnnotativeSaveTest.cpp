// Annotative entities in files of versions that cannot hold their per-scale data: what the file
// holds in their place, and the drawing they are saved from.

#include "KtDbAnnotativeSave.h"

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotativeObjectPE.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbEntityImp.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbText.h"
#include "PvDbDwgClasses.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using AnnoSaveGroups = std::vector<std::pair<int, std::string>>;

// The records of a DXF text file section by section: each record from its 0 group on.
struct AnnoSaveFile
{
    // Records of the ENTITIES section in file order, without the closing ENDSEC.
    std::vector<AnnoSaveGroups> entities;
    // Block name and the records between its BLOCK and ENDBLK.
    std::vector<std::pair<std::string, std::vector<AnnoSaveGroups>>> blocks;
    // Names, from group 2, of the LAYER records in the TABLES section.
    std::vector<std::string> layers;
};

// Group codes are padded with blanks in DXF text, and a file with CRLF line ends leaves a '\r'
// after getline, so "  8\r" has to become "8". A line of blanks alone gives an empty string; the
// test for npos keeps substr from throwing on it.
std::string annoSaveTrim(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Returns the first group with that code, so later repeats are not seen. A missing group and an
// empty value both give an empty string.
std::string annoSaveValue(const AnnoSaveGroups &record, int code)
{
    for (const auto &group : record)
        if (group.first == code)
            return group.second;
    return {};
}

// Each record of a DXF text file, from its 0 group on.
std::vector<AnnoSaveGroups> annoSaveRecords(const std::string &path)
{
    // A file that cannot be opened gives no records, which the callers notice through their
    // counts.
    std::ifstream in(path);
    std::vector<AnnoSaveGroups> records;
    std::string codeLine;
    std::string valueLine;
    // DXF text comes in pairs of lines, a group code and then its value. A lone last line is
    // dropped, because the second getline fails.
    while (std::getline(in, codeLine) && std::getline(in, valueLine)) {
        const int code = std::atoi(annoSaveTrim(codeLine).c_str());
        // Code 0 starts a record: the pairs 0 TEXT, 8 0, 0 INSERT give {TEXT, layer 0} and
        // {INSERT}. Groups ahead of the first 0, such as a comment, open a record of their own,
        // because back() needs a vector that is not empty.
        if (code == 0 || records.empty())
            records.emplace_back();
        records.back().emplace_back(code, annoSaveTrim(valueLine));
    }
    return records;
}

// Goes through the records once and remembers the section it is in. A BLOCK record opens an entry
// in blocks, and the records after it go into that last entry, so the order of the branches and of
// the file both matter.
AnnoSaveFile annoSaveRead(const std::string &path)
{
    AnnoSaveFile file;
    const std::vector<AnnoSaveGroups> records = annoSaveRecords(path);
    std::string section;
    for (const AnnoSaveGroups &record : records) {
        // front() has something to return, because annoSaveRecords puts a group into a record as
        // soon as it makes one.
        const std::string &kind = record.front().second;
        if (kind == "SECTION") {
            // The name holds until the next SECTION record; ENDSEC does not clear it, which is why
            // the branches below leave ENDSEC out themselves.
            section = annoSaveValue(record, 2);
        } else if (section == "ENTITIES" && kind != "ENDSEC") {
            file.entities.push_back(record);
        } else if (section == "BLOCKS" && kind == "BLOCK") {
            file.blocks.emplace_back(annoSaveValue(record, 2), std::vector<AnnoSaveGroups>());
        } else if (section == "BLOCKS" && kind != "ENDBLK" && kind != "ENDSEC"
                   && !file.blocks.empty()) {
            file.blocks.back().second.push_back(record);
        } else if (section == "TABLES" && kind == "LAYER" && annoSaveValue(record, 2) != "LAYER") {
            file.layers.push_back(annoSaveValue(record, 2));
        }
    }
    return file;
}

// A default drawing with an annotative text on layer "0" in model space.
class KtDbAnnotativeSaveTest : public PvEntityDatabaseTest
{
protected:
    KtDbAnnotativeSaveTest() : PvEntityDatabaseTest(true, true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        ktdbRxInitDwgClasses();
        // Registers the extension that queryX looks up further down; without it annotative would
        // be null.
        KtDbAnnotativeObjectPEImp::addExtensions();
        // The argument true has the scale list made if need be. It has to exist before the text
        // becomes annotative, since the text then takes a scale from the drawing.
        ASSERT_FALSE(KtDbImpDatabase::of(db.get())->scaleListDictionaryId(true).isNull());
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        auto *text = new KtDbText(KtGePoint3d(2, 3, 0), L"Annotated", KtDbObjectId::kNull, 2.5);
        ASSERT_EQ(model->appendKtDbEntity(textId, text), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);
        auto *annotative = KtDbAnnotativeObjectPE::cast(
                KtDbText::desc()->queryX(KtDbAnnotativeObjectPE::desc()));
        ASSERT_NE(annotative, nullptr);
        // The text is still open for write from the append. This gives it the mark and its first
        // scale, the current 1:1, so a test that adds 1:2 has two scales.
        ASSERT_EQ(annotative->setAnnotative(text, true), Tavo::eOk);
        ASSERT_EQ(text->close(), Tavo::eOk);
    }

    void TearDown() override
    {
        // TearDown also runs when an ASSERT ends a test early, so the files go in that case too. A
        // path that was handed out but not written makes remove fail, and that is ignored.
        for (const std::string &path : m_paths)
            std::remove(path.c_str());
        PvEntityDatabaseTest::TearDown();
    }

    // Gives null when the drawing has no context manager, no scale collection or no scale of that
    // name. The callers do not delete the result.
    KtDbObjectContext *scaleNamed(const wchar_t *name) const
    {
        KtDbObjectContextManager *manager = db->objectContextManager();
        KtDbObjectContextCollection *scales =
                manager ? manager->contextCollection(KtString(L"ACDB_ANNOTATIONSCALES")) : nullptr;
        return scales ? scales->getContext(KtString(name)) : nullptr;
    }

    // Adds (or with add false removes) the scale of that name to the text.
    void changeScale(const wchar_t *name, bool add)
    {
        KtDbObjectContext *scale = scaleNamed(name);
        // A failed ASSERT returns from this helper alone and the test body goes on, so tests that
        // depend on the scales check them again through drawing().
        ASSERT_NE(scale, nullptr) << name;
        KtDbText *text = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(textId, text, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectContextPE *contexts = KtDbObjectContextPE::getObjectContextPE(text);
        ASSERT_NE(contexts, nullptr);
        EXPECT_EQ(add ? contexts->addContext(text, *scale) : contexts->removeContext(text, *scale),
                  Tavo::eOk);
        ASSERT_EQ(text->close(), Tavo::eOk);
    }

    // The process id keeps test runs side by side from writing over each other's files: "two.dxf"
    // may become /tmp/pvannosave_4711_two.dxf. An unset or empty TMPDIR falls back to /tmp.
    std::string tempPath(const std::string &name)
    {
        const char *dir = std::getenv("TMPDIR");
        const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/pvannosave_"
                                 + std::to_string(getpid()) + "_" + name;
        // Noted before the file is written, so that TearDown also removes what a failed save left
        // half done.
        m_paths.push_back(path);
        return path;
    }

    // What a save must leave as it was: the text itself and the names of the layers and blocks.
    struct Drawing
    {
        // Kept as an id, so a text left behind on a per-scale layer shows up as a difference.
        KtDbObjectId layer;
        std::wstring string;
        KtGePoint3d position;
        double height = 0.0;
        bool annotative = false;
        std::vector<std::wstring> scales;
        std::vector<std::wstring> layers;
        std::vector<std::wstring> blocks;
        // The next handle the drawing will give out. Objects made for a save and erased again
        // leave the lists of names alike but can move this value on, so comparing it finds them.
        KtDbHandle handseed;

        // Compares exactly, with no tolerance for the height and with the lists in order, because
        // a save has no reason to change even the last bit of the drawing.
        bool operator==(const Drawing &other) const
        {
            return layer == other.layer && string == other.string && position == other.position
                   && height == other.height && annotative == other.annotative
                   && scales == other.scales && layers == other.layers && blocks == other.blocks
                   && handseed == other.handseed;
        }
    };

    // Takes over an open table and closes it, so the caller must not use the pointer afterwards.
    // It works on the base class and serves both layers and blocks.
    static std::vector<std::wstring> recordNames(KtDbSymbolTable *table)
    {
        std::vector<std::wstring> names;
        KtDbSymbolTableIterator *it = nullptr;
        (void)table->newIterator(it);
        // If no iterator could be made, it is null and the list stays empty.
        for (; it && !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            // A record that cannot be opened is passed over, so it is missing from the names
            // rather than ending the walk.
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
    }

    // Opens the text and both tables for read, so the caller must have closed the text if it had
    // it open for write.
    Drawing drawing() const
    {
        Drawing now;
        KtDbText *text = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(textId, text, KtDb::kForRead), Tavo::eOk);
        // A function that returns a value cannot use ASSERT. The default Drawing returned here has
        // no text and no names, so a comparison with a real one fails as well.
        if (text == nullptr)
            return now;
        now.layer = text->layerId();
        now.string = text->textStringConst() ? text->textStringConst() : L"";
        now.position = text->position();
        now.height = text->height();
        auto *annotative =
                KtDbAnnotativeObjectPE::cast(text->queryX(KtDbAnnotativeObjectPE::desc()));
        now.annotative = annotative && annotative->annotative(text);
        KtArray<KtDbObjectContextData *> data;
        KtDbObjectContextPE *contexts = KtDbObjectContextPE::getObjectContextPE(text);
        // A text without per-scale data leaves the list of scales empty instead of failing.
        if (contexts
            && contexts->getContextDataList(text, KtString(L"ACDB_ANNOTATIONSCALES"), data)
                       == Tavo::eOk)
            for (int i = 0; i < data.length(); ++i) {
                KtString name;
                if (data[i]->context())
                    (void)data[i]->context()->getName(name);
                // A record without a context adds an empty name, so the number of scales still
                // equals the number of records.
                now.scales.push_back(name.kwszPtr());
            }
        (void)text->close();
        KtDbSymbolTable *table = nullptr;
        if (db->getLayerTable(table, KtDb::kForRead) == Tavo::eOk)
            now.layers = recordNames(table);
        if (db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk)
            now.blocks = recordNames(table);
        now.handseed = KtDbSystemInternals::getImpDatabase(db.get())->headerVar().handseed();
        return now;
    }

    /// The text context data records in the "ACDB_ANNOTATIONSCALES" dictionary under the
    /// "AcDbContextDataManager" of object's extension dictionary.
    static int recordsFiledFor(const KtDbObject *object)
    {
        int count = 0;
        KtDbObjectId id = object->extensionDictionary();
        // The id steps down one level a turn: from the extension dictionary to the manager's
        // dictionary, then to the one that holds the scale records.
        for (const wchar_t *key : {L"AcDbContextDataManager", L"ACDB_ANNOTATIONSCALES"}) {
            KtDbDictionary *dictionary = nullptr;
            // The result -1 means that a dictionary on the way is missing, which the callers can
            // tell from 0, a dictionary without text records. An object with no extension
            // dictionary fails here on the first turn.
            if (ktdbOpenObjectAs(id, dictionary, KtDb::kForRead) != Tavo::eOk)
                return -1;
            // A missing key must clear the id. Otherwise the next open would take the parent
            // dictionary again and its entries would be counted.
            if (dictionary->getAt(key, id) != Tavo::eOk)
                id.setNull();
            (void)dictionary->close();
        }
        KtDbDictionary *scales = nullptr;
        if (ktdbOpenObjectAs(id, scales, KtDb::kForRead) != Tavo::eOk)
            return -1;
        std::unique_ptr<KtDbDictionaryIterator> it(scales->newIterator());
        for (; it && !it->done(); it->next()) {
            KtDbObject *record = nullptr;
            if (ktdbOpenKtDbObject(record, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            // Compares the exact class, so records of other classes, derived ones included, are
            // not counted.
            if (record->isA() == KtDbTextObjectContextData::desc())
                ++count;
            (void)record->close();
        }
        // The iterator is let go before the dictionary it walks is closed.
        it.reset();
        (void)scales->close();
        return count;
    }

    // The id of the annotative text. Tests open the object through it for as long as they need it,
    // and use its handle to find the text in a file read back.
    KtDbObjectId textId;

    // gtest calls this when a comparison of two Drawings fails. It is found through its argument,
    // as Drawing is a member of the class that declares it a friend.
    friend void PrintTo(const Drawing &drawing, std::ostream *out)
    {
        *out << "layer " << drawing.layer.handle().value() << " height " << drawing.height
             << (drawing.annotative ? " annotative" : " plain") << " scales "
             << drawing.scales.size() << " layers";
        // Cuts each wide character to one char, which is enough for the ASCII names in these
        // drawings.
        for (const std::wstring &name : drawing.layers)
            *out << " '" << std::string(name.begin(), name.end()) << "'";
        *out << " blocks";
        for (const std::wstring &name : drawing.blocks)
            *out << " '" << std::string(name.begin(), name.end()) << "'";
        *out << " handseed " << drawing.handseed.value();
    }

private:
    // The files handed out by tempPath, removed in TearDown.
    std::vector<std::string> m_paths;
};

} // namespace

TEST_F(KtDbAnnotativeSaveTest, TheTextIsAnnotativeWithItsScalesAndTheCurrentOneAnswers)
{
    changeScale(L"1:2", true);
    const Drawing now = drawing();
    EXPECT_TRUE(now.annotative);
    // The 1:1 from SetUp and the 1:2 just added.
    EXPECT_EQ(now.scales.size(), 2u);
    KtDbText *text = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(textId, text, KtDb::kForRead), Tavo::eOk);
    auto *imp = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(text));
    // The drawing's current scale is 1:1.
    KtDbObjectContextData *current = imp->getCurrentContextData(text);
    ASSERT_NE(current, nullptr);
    KtString name;
    ASSERT_NE(current->context(), nullptr);
    (void)current->context()->getName(name);
    EXPECT_EQ(std::wstring(name.kwszPtr()), L"1:1");
    EXPECT_TRUE(imp->isAnnotative());
    ASSERT_EQ(text->close(), Tavo::eOk);

    // The mark alone does not make an entity annotative, nor records without the mark.
    ASSERT_EQ(ktdbOpenObjectAs(textId, text, KtDb::kForWrite), Tavo::eOk);
    // The scale records are still there at this point; taking the mark away is enough to make the
    // answer false, and putting it back restores it.
    ktdbSetAnnoXData(text, false);
    EXPECT_FALSE(imp->isAnnotative());
    ktdbSetAnnoXData(text, true);
    EXPECT_TRUE(imp->isAnnotative());
    // Puts a new, empty manager in place of the one with the records. The mark is still set, but
    // with no record left the text is not annotative and has no current data.
    imp->createContextDataManager();
    EXPECT_FALSE(imp->isAnnotative());
    EXPECT_EQ(imp->getCurrentContextData(text), nullptr);
    ASSERT_EQ(text->close(), Tavo::eOk);
}

TEST_F(KtDbAnnotativeSaveTest, ListShowsAnAnnotativeEntityWithTheDrawingsCurrentScale)
{
    // Keeps the lines LIST prints, without their leading blanks.
    class ListHost : public PvDbTestHost
    {
    public:
        Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
        {
            // The length is used rather than a terminator, and the pieces are joined, so a line
            // that is printed in several calls is still one line in shown.
            shown.append(text, static_cast<std::size_t>(length));
            return Tavo::eOk;
        }

        // Cuts the collected text at line ends, drops lines that are blank and strips the leading
        // blanks of the rest, so that a test can compare from the first character.
        std::vector<std::wstring> lines() const
        {
            std::vector<std::wstring> out;
            std::wistringstream in(shown);
            for (std::wstring line; std::getline(in, line);)
                if (line.find_first_not_of(L' ') != std::wstring::npos)
                    out.push_back(line.substr(line.find_first_not_of(L' ')));
            return out;
        }

        std::wstring shown;
    };

    KtDbObjectContext *half = scaleNamed(L"1:2");
    ASSERT_NE(half, nullptr);

    // The cases run in order on one drawing and build on each other: the current scale set by the
    // second stays for the third, and the third removes the mark for good, so it has to come last.
    const struct
    {
        const char *what;
        bool annotative;
        KtDbObjectContext *current; // null: the drawing's own, 1:1
        std::vector<std::wstring> expected;
    } cases[] = {
            {"annotative", true, nullptr, {L"Annotative:  Yes", L"Annotative scale:  1:1"}},
            // The scale shown is the drawing's, which the text does not have.
            {"another current scale", true, half, {L"Annotative:  Yes", L"Annotative scale:  1:2"}},
            {"not annotative", false, half, {}},
    };

    ListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.current) {
            ASSERT_EQ(db->setCannoscale(KtDbAnnotationScale::cast(c.current)), Tavo::eOk);
        }
        KtDbText *text = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(textId, text, KtDb::kForWrite), Tavo::eOk);
        // Without the mark no annotation line may appear, even though the text still has its scale
        // record.
        if (!c.annotative)
            ktdbSetAnnoXData(text, false);
        // The host gathers across cases, so the output of the case before must go first.
        host.shown.clear();
        text->list();
        ASSERT_EQ(text->close(), Tavo::eOk);
        // The lines follow the material line, which this text has none of, after the lineweight.
        const std::vector<std::wstring> lines = host.lines();
        // rfind with position 0 matches at the start of the line alone, so this finds the line
        // that begins with "Lineweight:".
        const auto weight = std::find_if(lines.begin(), lines.end(), [](const std::wstring &line) {
            return line.rfind(L"Lineweight:", 0) == 0;
        });
        ASSERT_NE(weight, lines.end());
        std::vector<std::wstring> annotation;
        // Takes the unbroken run of annotation lines right after the lineweight, which checks
        // their place as well as their text.
        for (auto it = weight + 1; it != lines.end() && it->rfind(L"Annotative", 0) == 0; ++it)
            annotation.push_back(*it);
        EXPECT_EQ(annotation, c.expected);
        // Counts over the whole listing. Equal to the expected number, it shows that no further
        // annotation line stands elsewhere; for the text without the mark that means none at all.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::wstring &line) {
                                    return line.find(L"Annotative") != std::wstring::npos;
                                }),
                  static_cast<long>(c.expected.size()));
    }
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(KtDbAnnotativeSaveTest, TwoScalesGoIntoAnAnonymousBlockOfOneTextPerScaleLayer)
{
    changeScale(L"1:2", true);
    const Drawing before = drawing();
    ASSERT_EQ(before.scales.size(), 2u);
    const std::string path = tempPath("two.dxf");
    // AC1018 is the 2004 format, older than the ones that hold per-scale data, so the save has to
    // write something else in the text's place.
    ASSERT_EQ(db->dxfOut(std::wstring(path.begin(), path.end()).c_str(), 16, KtDb::kDwgAC1018),
              Tavo::eOk);
    // The layers, the block and the handles the save needed must be gone from the drawing again,
    // the handle seed included.
    EXPECT_EQ(drawing(), before);

    const AnnoSaveFile file = annoSaveRead(path);
    std::vector<AnnoSaveGroups> texts;
    std::string insertName;
    for (const AnnoSaveGroups &record : file.entities) {
        // The text itself must not be written next to its replacement, or a reader would show it
        // twice.
        EXPECT_NE(record.front().second, "TEXT");
        if (record.front().second == "INSERT") {
            insertName = annoSaveValue(record, 2);
            // The block reference stays on the text's own layer; the per-scale layers are on the
            // texts inside the block.
            EXPECT_EQ(annoSaveValue(record, 8), "0");
            // Group 1001 names the application the extended data after it belongs to. Here it
            // marks the reference as a decomposed annotative entity.
            EXPECT_NE(std::find(record.begin(), record.end(),
                                std::make_pair(1001, std::string("AcadAnnotativeDecomposition"))),
                      record.end());
        }
    }
    // "*U" begins the name of an anonymous block. The test stops here if there is no such
    // reference, because the name is needed to find the block below.
    ASSERT_EQ(insertName.rfind("*U", 0), 0u) << insertName;
    for (const auto &block : file.blocks)
        if (block.first == insertName)
            texts = block.second;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(annoSaveValue(texts[0], 0), "TEXT");
    EXPECT_EQ(annoSaveValue(texts[1], 0), "TEXT");
    std::vector<std::string> layers = {annoSaveValue(texts[0], 8), annoSaveValue(texts[1], 8)};
    // Sorted because the order of the two texts in the block is not part of what is checked.
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, (std::vector<std::string>{"0 @ 1", "0 @ 2"}));
    for (const AnnoSaveGroups &text : texts) {
        EXPECT_EQ(annoSaveValue(text, 1), "Annotated");
        // The 1:2 copy is twice the size of the 1:1 one.
        const double height = std::atof(annoSaveValue(text, 40).c_str());
        // The height comes back from decimal text. The text is 2.5 high at 1:1, and 1:2 doubles
        // that to 5.0.
        EXPECT_DOUBLE_EQ(height, annoSaveValue(text, 8) == "0 @ 2" ? 5.0 : 2.5);
    }
    // The file's own layer table has the per-scale layer, although the drawing no longer does.
    EXPECT_NE(std::find(file.layers.begin(), file.layers.end(), "0 @ 2"), file.layers.end());

    // Read back, the block's texts stand on the layer they came from, annotative again.
    KtDbDatabase read(false, true);
    // The database was made with false for its first argument, so it has no default content when
    // dxfIn fills it.
    ASSERT_EQ(read.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(read.getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *block = nullptr;
    ASSERT_EQ(blocks->getAt(std::wstring(insertName.begin(), insertName.end()).c_str(), block,
                            KtDb::kForRead),
              Tavo::eOk);
    (void)blocks->close();
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(block->newIterator(it), Tavo::eOk);
    int count = 0;
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
        // Reading undoes the split by layer: texts filed on "0 @ 1" and "0 @ 2" both come back on
        // "0".
        EXPECT_EQ(entity->layerId(), read.layerZero());
        EXPECT_TRUE(entity->isAnnotativeByXdata());
        (void)entity->close();
        ++count;
    }
    delete it;
    (void)block->close();
    EXPECT_EQ(count, 2);
}

TEST_F(KtDbAnnotativeSaveTest, OneScaleGivesAPlainTextOnTheLayerOfTheScale)
{
    // 1:2 is added before 1:1 is removed, so the text has at least one scale throughout.
    changeScale(L"1:2", true);
    changeScale(L"1:1", false);
    const Drawing before = drawing();
    ASSERT_EQ(before.scales, std::vector<std::wstring>{L"1:2"});
    ASSERT_TRUE(before.annotative);
    const std::string path = tempPath("one.dxf");
    ASSERT_EQ(db->dxfOut(std::wstring(path.begin(), path.end()).c_str(), 16, KtDb::kDwgAC1018),
              Tavo::eOk);
    EXPECT_EQ(drawing(), before);

    const AnnoSaveFile file = annoSaveRead(path);
    int texts = 0;
    for (const AnnoSaveGroups &record : file.entities) {
        // With a single scale one text says it all, so neither a block reference nor, further
        // down, an anonymous block is expected.
        EXPECT_NE(record.front().second, "INSERT");
        if (record.front().second != "TEXT")
            continue;
        ++texts;
        EXPECT_EQ(annoSaveValue(record, 8), "0 @ 2");
        EXPECT_EQ(annoSaveValue(record, 1), "Annotated");
        // The annotative mark is left off the text in the file. The read further down must find it
        // annotative all the same, starting from its layer "0 @ 2".
        EXPECT_EQ(std::find(record.begin(), record.end(),
                            std::make_pair(1001, std::string("AcadAnnotative"))),
                  record.end());
    }
    EXPECT_EQ(texts, 1);
    for (const auto &block : file.blocks)
        EXPECT_NE(block.first.rfind("*U", 0), 0u) << block.first;

    // Saved again, the file is the same: the first save left nothing behind.
    const std::string again = tempPath("again.dxf");
    ASSERT_EQ(db->dxfOut(std::wstring(again.begin(), again.end()).c_str(), 16, KtDb::kDwgAC1018),
              Tavo::eOk);
    EXPECT_EQ(drawing(), before);
    const AnnoSaveFile second = annoSaveRead(again);
    // A per-scale layer left over from the first save would show as another name in this list.
    EXPECT_EQ(second.layers, file.layers);
    EXPECT_EQ(second.entities.size(), file.entities.size());

    // Read back, the text is annotative on its own layer again.
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(read.getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(blocks->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
    (void)blocks->close();
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(model->newIterator(it), Tavo::eOk);
    int found = 0;
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
        if (KtDbText::cast(entity)) {
            ++found;
            // The text was filed on "0 @ 2" and must be back on "0" with its mark.
            EXPECT_EQ(entity->layerId(), read.layerZero());
            EXPECT_TRUE(entity->isAnnotativeByXdata());
        }
        (void)entity->close();
    }
    delete it;
    (void)model->close();
    EXPECT_EQ(found, 1);
}

TEST_F(KtDbAnnotativeSaveTest, FilesThatHoldTheDataOrNoneOfItDecomposeNothing)
{
    changeScale(L"1:2", true);
    const Drawing before = drawing();
    // A 2010 DWG file holds the per-scale data itself.
    KtDbText *text = nullptr;
    // Open for write, as decomposing would change the entity; that makes the unchanged drawing
    // checked below a real result and not one forced by a read lock.
    ASSERT_EQ(ktdbOpenObjectAs(textId, text, KtDb::kForWrite), Tavo::eOk);
    auto *imp = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(text));
    // The middle argument is 0 for a DWG file and 1 for a DXF file. The result false says that the
    // entity was not decomposed and goes out as it is.
    EXPECT_FALSE(imp->decomposeAnnotations(text, 0, KtDb::kDwgAC1024));
    EXPECT_FALSE(imp->decomposeAnnotations(text, 0, KtDb::kDwgAC1027));
    // A DXF file older than 2000 is not decomposed either.
    EXPECT_FALSE(imp->decomposeAnnotations(text, 1, KtDb::kDwgAC1014));
    ASSERT_EQ(text->close(), Tavo::eOk);
    EXPECT_EQ(drawing(), before);

    // R12 knows no annotative data: the text goes out plain, the mark left out of the file.
    const std::string path = tempPath("r12.dxf");
    ASSERT_EQ(db->dxfOut(std::wstring(path.begin(), path.end()).c_str(), 16, KtDb::kDwgAC1009),
              Tavo::eOk);
    EXPECT_EQ(drawing(), before);
    // The raw bytes are searched instead of the parsed records, so the strings would also be found
    // in tables and extended data. "AcadAnnotative" covers the longer decomposition name too, as
    // it is the start of it.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("0 @ 2"), std::string::npos);
    EXPECT_EQ(bytes.find("AcadAnnotative"), std::string::npos);
    // Shows that the text was written; without this the two searches above would also pass on an
    // empty file.
    EXPECT_NE(bytes.find("Annotated"), std::string::npos);
}

TEST_F(KtDbAnnotativeSaveTest, DwgFilesOf2010OnHoldTheAnnotativeTextWithItsScaleData)
{
    changeScale(L"1:2", true);
    const Drawing before = drawing();
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1024}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string path = tempPath(std::to_string(static_cast<int>(version)) + ".dwg");
        const std::wstring wide(path.begin(), path.end());
        // The same drawing is saved in both turns, so the second one starts with the records the
        // first has already filed.
        ASSERT_EQ(db->saveAs(wide.c_str(), false, version), Tavo::eOk);
        // The first save files the records into the text's extension dictionary, where the
        // file takes them from; the drawing is the same but for the handles that took.
        Drawing after = drawing();
        EXPECT_GE(after.handseed.value(), before.handseed.value());
        // The seed was checked on its own above. Setting it equal lets the comparison below cover
        // the rest of the drawing.
        after.handseed = before.handseed;
        EXPECT_EQ(after, before);

        // Read back: the one text in model space, annotative with a record per scale; no
        // anonymous block, no per-scale layer.
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(wide.c_str(), 32, false, nullptr), Tavo::eOk);
        // readDwgFile may leave objects in the file until they are wanted; closeInput with true
        // loads the rest and lets go of the file.
        ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&read)->closeInput(true), Tavo::eOk);
        KtDbSymbolTable *table = nullptr;
        ASSERT_EQ(read.getLayerTable(table, KtDb::kForRead), Tavo::eOk);
        const std::vector<std::wstring> layers = recordNames(table);
        // The names must match in order too. Together with the search for '@' this shows that
        // neither the file nor the reading made a per-scale layer.
        EXPECT_EQ(layers, before.layers);
        for (const std::wstring &name : layers)
            EXPECT_EQ(name.find(L'@'), std::wstring::npos);
        ASSERT_EQ(read.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        const std::vector<std::wstring> blocks = recordNames(table);
        EXPECT_EQ(blocks, before.blocks);
        for (const std::wstring &name : blocks)
            EXPECT_NE(name.rfind(L"*U", 0), 0u);

        KtDbBlockTable *blockTable = nullptr;
        ASSERT_EQ(read.getBlockTable(blockTable, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(blockTable->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
        (void)blockTable->close();
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(model->newIterator(it), Tavo::eOk);
        std::vector<KtDbObjectId> entities;
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            (void)it->getEntityId(id);
            entities.push_back(id);
        }
        delete it;
        (void)model->close();
        // An ASSERT, because the first entry is used right after it.
        ASSERT_EQ(entities.size(), 1u);

        KtDbText *text = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(entities[0], text, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(text->layerId(), read.layerZero());
        EXPECT_EQ(std::wstring(text->textStringConst()), before.string);
        EXPECT_EQ(text->height(), before.height);
        // The file holds the records where the text's extension dictionary keeps them.
        EXPECT_EQ(recordsFiledFor(text), 2);
        if (version == KtDb::kDwgAC1027) {
            // A file of the current version is read without composing: the records stay
            // in the dictionary, the text's manager is not filled from them.
            ASSERT_EQ(text->close(), Tavo::eOk);
            continue;
        }
        auto *annotative =
                KtDbAnnotativeObjectPE::cast(text->queryX(KtDbAnnotativeObjectPE::desc()));
        ASSERT_NE(annotative, nullptr);
        EXPECT_TRUE(annotative->annotative(text));
        KtArray<KtDbObjectContextData *> data;
        KtDbObjectContextPE *contexts = KtDbObjectContextPE::getObjectContextPE(text);
        ASSERT_NE(contexts, nullptr);
        ASSERT_EQ(contexts->getContextDataList(text, KtString(L"ACDB_ANNOTATIONSCALES"), data),
                  Tavo::eOk);
        std::vector<std::wstring> scales;
        for (int i = 0; i < data.length(); ++i) {
            KtString name;
            if (data[i]->context())
                (void)data[i]->context()->getName(name);
            scales.push_back(name.kwszPtr());
        }
        // The same scales in the same order as in the drawing that was saved.
        EXPECT_EQ(scales, before.scales);
        ASSERT_EQ(text->close(), Tavo::eOk);
    }

    // Saved again, nothing more is filed.
    const Drawing filed = drawing();
    const std::string again = tempPath("again.dwg");
    ASSERT_EQ(db->saveAs(std::wstring(again.begin(), again.end()).c_str(), false, KtDb::kDwgAC1024),
              Tavo::eOk);
    EXPECT_EQ(drawing(), filed);
}

// A file before 2013 gives a text's fields first and its per-scale records after them, and the
// records hold the first point their writer measured with its own fonts: a justified text read
// from such a file is drawn about its alignment point with the fonts at hand all the same.
TEST_F(KtDbAnnotativeSaveTest, AJustifiedTextReadFromA2010FileIsPlacedAboutItsPerScaleAlignment)
{
    // Declared outside the block so that the expected place is still known after the text is
    // closed and the file has been read.
    KtGePoint3d placed;
    {
        KtDbText *text = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(textId, text, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(text->setHorizontalMode(KtDb::kTextRight), Tavo::eOk);
        ASSERT_EQ(text->setAlignmentPoint(KtGePoint3d(40, 3, 0)), Tavo::eOk);
        // For right-justified text the alignment point at x 40 is what is given, and the position
        // follows from it: adjustAlignment measures the text with the fonts at hand and puts its
        // start to the left by that width.
        ASSERT_EQ(text->adjustAlignment(db.get()), Tavo::eOk);
        placed = text->position();
        // Another writer's fonts put the first point elsewhere.
        KtArray<KtDbObjectContextData *> data;
        KtDbObjectContextPE *contexts = KtDbObjectContextPE::getObjectContextPE(text);
        ASSERT_NE(contexts, nullptr);
        ASSERT_EQ(contexts->getContextDataList(text, KtString(L"ACDB_ANNOTATIONSCALES"), data),
                  Tavo::eOk);
        // With no record the loop below would change nothing, and the test would pass without
        // having tried anything.
        ASSERT_GE(data.length(), 1);
        for (int i = 0; i < data.length(); ++i) {
            auto *record = KtDbTextObjectContextData::cast(data[i]);
            ASSERT_NE(record, nullptr);
            record->setHorizontalMode(KtDb::kTextRight);
            // The same point as the alignment (40, 3, 0) set on the text, given in the two
            // coordinates the record holds.
            record->setAlignmentPointInEcs(KtGePoint2d(40, 3));
            // Four units left of the measured start. A reader that took the position from the
            // record would put the text at placed.x - 4 and fail the last check.
            record->setPositionInEcs(KtGePoint2d(placed.x - 4.0, 3));
        }
        ASSERT_EQ(text->close(), Tavo::eOk);
    }
    const std::string path = tempPath("justified.dwg");
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(wide.c_str(), false, KtDb::kDwgAC1024), Tavo::eOk);

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(wide.c_str(), 32, false, nullptr), Tavo::eOk);
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&read)->closeInput(true), Tavo::eOk);
    KtDbObjectId id;
    // Handles are kept in the file, so the text is found by the one it had in the saved drawing;
    // false asks not to create the id if it is missing.
    ASSERT_EQ(read.getKtDbObjectId(id, false, textId.handle()), Tavo::eOk);
    KtDbText *text = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, text, KtDb::kForRead), Tavo::eOk);
    // Both points are copied before the text is closed, because the checks below run after that.
    const KtGePoint3d at = text->position();
    const KtGePoint3d about = text->alignmentPoint();
    ASSERT_EQ(text->close(), Tavo::eOk);
    // The points are compared within the library's tolerance, since the position was measured anew
    // on reading.
    EXPECT_TRUE(about.isEqualTo(KtGePoint3d(40, 3, 0))) << about.x << "," << about.y;
    EXPECT_TRUE(at.isEqualTo(placed)) << at.x << "," << at.y << " not " << placed.x;
}

// DXF files of 2007 and later hold the per-scale data themselves: an annotative text comes back
// from them annotative, on its own layer, with its extension dictionary and a record per scale,
// and the file holds those records for other readers too.
TEST_F(KtDbAnnotativeSaveTest, DxfFilesOf2007OnHoldTheAnnotativeTextWithItsScaleData)
{
    changeScale(L"1:2", true);
    const Drawing before = drawing();
    // The oldest version here is AC1021, the 2007 format, and the newest is AC1027, which the last
    // check in the loop leaves out.
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string path = tempPath(std::to_string(static_cast<int>(version)) + ".dxf");
        const std::wstring wide(path.begin(), path.end());
        ASSERT_EQ(db->dxfOut(wide.c_str(), 16, version), Tavo::eOk);
        int filed = 0;
        // Counts the records by the value of their 0 group. A class declaration that mentions this
        // name begins with CLASS, so it does not add to the count.
        for (const AnnoSaveGroups &record : annoSaveRecords(path))
            if (record.front().second == "ACDB_TEXTOBJECTCONTEXTDATA_CLASS")
                ++filed;
        EXPECT_EQ(filed, 2);

        KtDbDatabase read(false, true);
        ASSERT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
        KtDbObjectId id;
        // Found by handle rather than by walking model space, so the read must have kept the
        // text's handle.
        ASSERT_EQ(read.getKtDbObjectId(id, false, textId.handle()), Tavo::eOk);
        KtDbText *text = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, text, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(text->layerId(), read.layerZero());
        // Checked apart from the count below, which would answer -1 without telling that it was
        // the extension dictionary that was missing.
        EXPECT_FALSE(text->extensionDictionary().isNull());
        EXPECT_EQ(recordsFiledFor(text), 2);
        // A file of the current version is read without composing, as a DWG file of it is.
        if (version != KtDb::kDwgAC1027) {
            auto *annotative =
                    KtDbAnnotativeObjectPE::cast(text->queryX(KtDbAnnotativeObjectPE::desc()));
            ASSERT_NE(annotative, nullptr);
            EXPECT_TRUE(annotative->annotative(text));
        }
        ASSERT_EQ(text->close(), Tavo::eOk);
    }
}
