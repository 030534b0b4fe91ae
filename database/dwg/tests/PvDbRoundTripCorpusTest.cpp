// Drawings of the corpus saved in every format the database writes: each loads afresh, is saved,
// is as before in memory, and loads back (where the database reads the format) with the same
// handles, entity counts per block and key values. The drawings are those of
// testdata/roundtrip-set.txt; scripts/interop runs the same checks over the whole corpus.
#include "KtDbAttribute.h"
#include "KtDbMText.h"
#include "PvDbRoundTrip.h"
#include "PvDbSaveFuzzDriver.h"
#include "PvDwgCorpusFixture.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// A check that fails today, with the kind of fault behind it:
///  1 records of classes without filing yet (placeholders): sub-entities kept from DXF that DWG
///    files do not carry yet, and the wrapper class a save as R14 leaves on them
///  2 end markers (SEQEND) that the loaders add to or drop from block references
///  3 objects that a save adds to or removes from the drawing in memory
///  4 objects lost, added or renamed on the way through a format
///  5 names changed by the saves of R13 and R14 drawings
///  6 saves refused
///  7 an independent reader's complaint
/// formats lists the formats the check fails for, a name ending in '*' standing for every format
/// it begins. A format of a row whose check passes fails the test, so that the row (or the
/// format) is deleted when its fix lands.
struct PvRoundTripKnownFailure
{
    const char *file;
    const char *check;
    const char *formats;
    int item;
};

// The checks that fail today, by kind.
// clang-format off
const PvRoundTripKnownFailure kRoundTripKnownFailures[] = {
        {"docs__graphics__dim_linear_tutorial.dwg", "objects", "dxf-2000 dxf-2004 dwg-AC1015 dwg-AC1018", 4},
        {"examples_dxf__dimension_in_block.dxf", "objects", "dxf-2000 dxf-2004 dwg-AC1015 dwg-AC1018", 4},
        // Locked attributes carry their lock in "AcDbAttr" data up to 2004: the file registers
        // the application, which the drawing read from it keeps.
        {"test__test-data__2010__gh209_1.dwg", "objects", "dxf-2000 dxf-2004 dwg-AC1014 dwg-AC1015 dwg-AC1018", 4},
        // The table style's empty extension dictionary holds the cell style map in a file
        // before 2010; the map folds back into the style on load and the emptied dictionary goes.
        {"test__test-data__2010__gh209_1.dwg", "objects", "dxf-2007 dwg-AC1021", 128},
        {"test__test-data__2013__Text.dwg", "objects", "dxf-2000 dxf-2004 dxf-2007 dwg-AC1014 dwg-AC1015 dwg-AC1018 dwg-AC1021", 128},
};

// clang-format on

/// The patterns of a row's list of formats.
std::vector<std::string> roundTripPatterns(const char *formats)
{
    std::vector<std::string> patterns;
    std::istringstream in(formats);
    std::string pattern;
    while (in >> pattern)
        patterns.push_back(pattern);
    return patterns;
}

bool roundTripFormatMatches(const std::string &pattern, const std::string &format)
{
    if (!pattern.empty() && pattern.back() == '*')
        return format.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == format;
}

std::vector<std::string> roundTripSet()
{
    std::vector<std::string> paths;
    std::ifstream in(pvTestDataPath("roundtrip-set.txt"));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            paths.push_back(line);
    return paths;
}

class PvDbRoundTripCorpusTest : public PvDwgCorpusSaveFixture,
                                public ::testing::WithParamInterface<std::string>
{};

} // namespace

TEST_P(PvDbRoundTripCorpusTest, SavedInEveryFormatItReloadsAsItWas)
{
    const std::string input = m_dir + "/" + GetParam();
    const std::string file = std::filesystem::path(input).filename().string();
    KtDbDatabase db(false, true);
    ASSERT_EQ(pvRoundTripLoad(db, input), Tavo::eOk);
    const PvRoundTripDigest before = pvRoundTripDigest(db, pvRoundTripIsDwg(input));
    EXPECT_FALSE(before.entities.empty());

    const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("pvroundtrip-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The rows and patterns that matched a failure.
    std::set<std::pair<const PvRoundTripKnownFailure *, std::string>> seen;
    for (const PvRoundTripFormat &format : pvRoundTripFormats()) {
        const std::string output =
                (folder / (file + "." + format.name + format.extension())).string();
        for (const PvRoundTripFailure &failure :
             pvRoundTripFormatCheck(input, before, format, output)) {
            bool known = false;
            for (const PvRoundTripKnownFailure &row : kRoundTripKnownFailures) {
                if (file != row.file || failure.check != row.check)
                    continue;
                for (const std::string &pattern : roundTripPatterns(row.formats)) {
                    if (roundTripFormatMatches(pattern, format.name)) {
                        seen.insert({&row, pattern});
                        known = true;
                    }
                }
            }
            if (!known)
                ADD_FAILURE() << file << " " << format.name << " " << failure.check << ": "
                              << failure.detail;
        }
        std::filesystem::remove(output);
    }
    std::filesystem::remove(folder);
    for (const PvRoundTripKnownFailure &row : kRoundTripKnownFailures) {
        if (file != row.file)
            continue;
        for (const std::string &pattern : roundTripPatterns(row.formats))
            if (!seen.count({&row, pattern}))
                ADD_FAILURE() << file << " " << pattern << " " << row.check
                              << " passes now: delete it from its row (item " << row.item << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, PvDbRoundTripCorpusTest, ::testing::ValuesIn(roundTripSet()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string name =
                                     std::filesystem::path(info.param).filename().string();
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

namespace {

/// What the attribute of handle keeps beside what the digest shows: its alignment point and modes,
/// and the location, attachment and contents of a multiline form.
std::string roundTripAttributeForm(KtDbDatabase &db, const std::string &handle)
{
    KtDbObjectId id;
    const std::wstring wide(handle.begin(), handle.end());
    KtDbObject *object = nullptr;
    if (db.getKtDbObjectId(id, false, KtDbHandle(wide.c_str())) != Tavo::eOk
        || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return "not open";
    std::ostringstream out;
    out.precision(9);
    if (const KtDbAttribute *attribute = KtDbAttribute::cast(object)) {
        const KtGePoint3d a = attribute->alignmentPoint();
        out << a.x << "," << a.y << " " << attribute->horizontalMode() << "/"
            << attribute->verticalMode();
        if (const KtDbMText *form = attribute->getMTextAttributeConst()) {
            const KtGePoint3d at = form->location();
            wchar_t *contents = form->contents();
            const std::wstring text(contents ? contents : L"");
            void *buffer = contents;
            ktutDelBuffer(buffer);
            out << " form " << at.x << "," << at.y << " " << form->attachment() << " "
                << std::string(text.begin(), text.end());
        }
    }
    (void)object->close();
    return out.str();
}

} // namespace

// A title block of annotative attributes with their per-scale records, read from a 2013 drawing
// with their positions as the file gives them, in blocks of which some are dynamic: a save to any
// version gives the drawing in memory back as it was, with the attributes where they were, the
// blocks under their names and nothing the save made for the file left over; the file read back
// has the attributes there too, and a second save writes the same. Texts of the drawing carry
// records an older save left for them, which a DWG file of 2010 or later keeps as they are (in
// 2007 these annotative texts are written as their per-scale stand-ins).
TEST_F(PvDwgCorpusSaveFixture, AnnotativeAttributesStayWhereTheyAreThroughASave)
{
    const std::string input = m_dir + "/dwg/libredwg/test__test-data__2013__gh44-error.dwg";
    if (!std::filesystem::exists(input))
        GTEST_SKIP() << "no " << input;
    KtDbDatabase db(false, true);
    ASSERT_EQ(pvRoundTripLoad(db, input), Tavo::eOk);
    const PvRoundTripDigest before = pvRoundTripDigest(db, true);
    // The attributes as the drawing holds them; the title block has a dozen.
    std::map<std::string, std::string> attributes;
    for (const auto &entry : before.entities)
        if (entry.second.type == "ATTRIB")
            attributes[entry.first] = entry.second.text;
    ASSERT_GE(attributes.size(), 12u);
    std::map<std::string, std::string> forms;
    for (const auto &attribute : attributes)
        forms[attribute.first] = roundTripAttributeForm(db, attribute.first);

    const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("pvmlattsave-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::set<std::string> xrecords;
    for (const auto &object : before.objects)
        if (object.second == "XRECORD" && !before.headerStore.count(object.first))
            xrecords.insert(object.first);
    ASSERT_GE(xrecords.size(), 29u);
    for (const char *name : {"dxf-2004", "dxf-2010", "dxf-2013", "dwg-AC1014", "dwg-AC1018",
                             "dwg-AC1021", "dwg-AC1024", "dwg-AC1027"}) {
        SCOPED_TRACE(name);
        const PvRoundTripFormat *format = pvRoundTripFormat(name);
        ASSERT_NE(format, nullptr);
        const std::string output =
                (folder / (std::string("gh44.") + name + format->extension())).string();
        KtDbDatabase saved(false, true);
        ASSERT_EQ(pvRoundTripLoad(saved, input), Tavo::eOk);
        ASSERT_EQ(pvRoundTripSave(saved, *format, output), Tavo::eOk);
        const PvRoundTripDigest kept = pvRoundTripDigest(saved, true);
        EXPECT_EQ(pvRoundTripDiff(before.objects, kept.objects, pvRoundTripShowText), "");
        // Its dynamic blocks, anonymous in files up to 2007, keep their names in memory.
        EXPECT_EQ(pvRoundTripDiff(before.entities, kept.entities, pvRoundTripShowEntity), "");
        KtDbDatabase reloaded(false, true);
        ASSERT_EQ(pvRoundTripLoad(reloaded, output), Tavo::eOk);
        const PvRoundTripDigest back = pvRoundTripDigest(reloaded, format->dwg);
        for (const auto &attribute : attributes) {
            const auto now = kept.entities.find(attribute.first);
            ASSERT_NE(now, kept.entities.end()) << attribute.first;
            EXPECT_EQ(now->second.text, attribute.second);
            EXPECT_EQ(roundTripAttributeForm(saved, attribute.first), forms[attribute.first]);
            const auto read = back.entities.find(attribute.first);
            ASSERT_NE(read, back.entities.end()) << attribute.first;
            // The file may put the attribute on a layer of its scale; it keeps its place.
            const std::string &was = attribute.second;
            const std::string &is = read->second.text;
            EXPECT_EQ(is.substr(is.find(" (")), was.substr(was.find(" (")));
        }
        if (format->dwg && format->version >= KtDb::kDwgAC1024) {
            std::string lost;
            for (const std::string &handle : xrecords)
                if (!back.objects.count(handle))
                    lost += " " + handle;
            EXPECT_EQ(lost, "") << "xrecords lost";
        }
        // A second save of the same drawing writes what the first wrote (what it makes for the
        // file alone under handles of its own).
        const std::string again = output + ".again" + format->extension();
        ASSERT_EQ(pvRoundTripSave(saved, *format, again), Tavo::eOk);
        KtDbDatabase second(false, true);
        ASSERT_EQ(pvRoundTripLoad(second, again), Tavo::eOk);
        const PvRoundTripDigest twice = pvRoundTripDigest(second, format->dwg);
        EXPECT_EQ(back.objects.size(), twice.objects.size());
        EXPECT_EQ(pvRoundTripDiff(back.entities, twice.entities, pvRoundTripShowEntity), "");
        std::filesystem::remove(again);
        std::filesystem::remove(output);
    }
    std::filesystem::remove(folder);
}

// The viewport-entity table counts only between DWG files of 2000 and older: a DXF file or a
// later DWG file has no place for it.
TEST(PvDbRoundTripCompare, TheViewportEntityTableCountsOnlyBetweenFilesThatCarryIt)
{
    auto digest = [](bool dwg, KtDb::KtDbDwgVersion version, bool index) {
        PvRoundTripDigest d;
        d.dwg = dwg;
        d.version = version;
        d.objects["C"] = "DICTIONARY";
        if (index) {
            d.objects["2D1"] = "TABLE";
            d.objects["2D2"] = "VX";
            d.viewportIndex = {"2D1", "2D2"};
        }
        return d;
    };
    const PvRoundTripDigest before = digest(true, KtDb::kDwgAC1015, true);

    struct Case
    {
        bool dwg;
        KtDb::KtDbDwgVersion version;
        const char *objects;
    };

    const Case cases[] = {
            {false, KtDb::kDwgAC1015, ""},
            {false, KtDb::kDwgAC1027, ""},
            {true, KtDb::kDwgAC1018, ""},
            {true, KtDb::kDwgAC1014, "-2D1 TABLE; -2D2 VX"},
            {true, KtDb::kDwgAC1015, "-2D1 TABLE; -2D2 VX"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.dwg) + " " + std::to_string(c.version));
        std::string objects;
        for (const PvRoundTripFailure &failure :
             pvRoundTripCompare(before, digest(c.dwg, c.version, false), false))
            if (failure.check == "objects")
                objects = failure.detail;
        EXPECT_EQ(objects, c.objects);
    }
    // Another object lost with the table still counts.
    PvRoundTripDigest after = digest(false, KtDb::kDwgAC1027, false);
    after.objects.erase("C");
    const std::vector<PvRoundTripFailure> failures = pvRoundTripCompare(before, after, false);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].detail, "-C DICTIONARY");
}

// Every seed of the save path's fuzzer runs through its driver, which keeps it sound.
TEST(PvDbSaveFuzzSeeds, Replay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("save");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzSave(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
