// Drawings of the corpus read from DXF and from DWG hold the same objects: a DXF drawing saved as
// DWG comes back with the classes the DXF read gave, and the DWG and DXF twins of one drawing
// read alike; what a DXF file keeps in its data-storage section goes back into the file written.
#include "PvDbRoundTrip.h"
#include "PvDwgCorpusFixture.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const char *const kDwgFormats[] = {"dwg-AC1014", "dwg-AC1015", "dwg-AC1018",
                                   "dwg-AC1021", "dwg-AC1024", "dwg-AC1027"};

class PvDbTwinFormatsCorpusTest : public PvDwgCorpusSaveFixture
{
protected:
    /// The digest of the corpus drawing at path; an empty one (and a failure) when it does not load.
    PvRoundTripDigest load(const std::string &path)
    {
        KtDbDatabase db(false, true);
        const Tavo::ErrorStatus es = pvRoundTripLoad(db, m_dir + "/" + path);
        EXPECT_EQ(es, Tavo::eOk) << path;
        return es == Tavo::eOk ? pvRoundTripDigest(db, pvRoundTripIsDwg(path))
                               : PvRoundTripDigest();
    }

    /// The digest of the corpus drawing at path saved in format and read back.
    PvRoundTripDigest saveAndReload(const std::string &path, const char *name)
    {
        const PvRoundTripFormat *format = pvRoundTripFormat(name);
        EXPECT_NE(format, nullptr) << name;
        if (!format)
            return PvRoundTripDigest();
        KtDbDatabase db(false, true);
        EXPECT_EQ(pvRoundTripLoad(db, m_dir + "/" + path), Tavo::eOk) << path;
        const std::string output = m_temp.path() + "/saved" + format->extension();
        EXPECT_EQ(pvRoundTripSave(db, *format, output), Tavo::eOk) << name;
        KtDbDatabase reloaded(false, true);
        EXPECT_EQ(pvRoundTripLoad(reloaded, output), Tavo::eOk) << name;
        return pvRoundTripDigest(reloaded, format->dwg);
    }

    PvTempDir m_temp{"pvtwinformats"};
};

/// The class an entity's description names (its second word).
std::string entityClass(const PvRoundTripDigest &digest, const std::string &handle)
{
    const auto found = digest.entities.find(handle);
    if (found == digest.entities.end())
        return "missing";
    const std::string &text = found->second.text;
    const std::size_t first = text.find(' ');
    const std::size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
    return second == std::string::npos ? text : text.substr(first + 1, second - first - 1);
}

/// The data-storage records of a DXF file: the name of each record's data and its handle.
std::multiset<std::pair<std::string, std::string>> dsRecordsOf(const std::string &path)
{
    std::multiset<std::pair<std::string, std::string>> records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::string previous;
    std::string handle;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (previous == "  2" && line == "ACDSDATA")
            inSection = true;
        else if (previous == "  0" && line == "ENDSEC")
            inSection = false;
        else if (inSection && previous == "320")
            handle = line;
        else if (inSection && previous == "  2" && !handle.empty()) {
            records.insert({line, handle});
            handle.clear();
        }
        previous = line;
    }
    return records;
}

} // namespace

// A SHAPE of a DXF file is a shape; the DWG record of every version the database writes reads
// back as one too, with the same values, not as a placeholder that keeps the record.
TEST_F(PvDbTwinFormatsCorpusTest, ShapesOfADxfDrawingComeBackFromEveryDwgVersionAsShapes)
{
    for (const char *path : {"dxf/libredwg/test__test-data__2000__entities-2d.dxf",
                             "dxf/libredwg/test__test-data__2000__entities-3d.dxf"}) {
        SCOPED_TRACE(path);
        const PvRoundTripDigest read = load(path);
        std::vector<std::string> shapes;
        for (const auto &entity : read.entities)
            if (entity.second.type == "SHAPE")
                shapes.push_back(entity.first);
        ASSERT_FALSE(shapes.empty());
        for (const char *format : kDwgFormats) {
            SCOPED_TRACE(format);
            const PvRoundTripDigest back = saveAndReload(path, format);
            EXPECT_EQ(back.placeholders.count("SHAPE"), 0u);
            for (const std::string &handle : shapes) {
                EXPECT_EQ(entityClass(back, handle), "AcDbShape") << handle;
                const auto found = back.entities.find(handle);
                ASSERT_NE(found, back.entities.end()) << handle;
                EXPECT_EQ(found->second.text, read.entities.at(handle).text);
            }
        }
    }
}

// A proxy record whose class the program has is an object of that class whichever format holds
// it: read from an R14 DXF file and read back from the DWG files it is saved as, the drawing keeps
// the same objects as placeholders, and the multileader is one.
TEST_F(PvDbTwinFormatsCorpusTest, ProxiesOfKnownClassesReadAsTheirClassesFromDxfAsFromDwg)
{
    const struct
    {
        const char *path;
        const char *multileader;
    } drawings[] = {
            {"dxf/libredwg/test__test-data__example_r14.dxf", "640"},
            {"dxf/libredwg/test__test-data__r14__Leader.dxf", nullptr},
    };

    for (const auto &drawing : drawings) {
        SCOPED_TRACE(drawing.path);
        const PvRoundTripDigest read = load(drawing.path);
        EXPECT_EQ(read.placeholders.count("MULTILEADER"), 0u);
        if (drawing.multileader)
            EXPECT_EQ(entityClass(read, drawing.multileader), "AcDbMLeader");
        for (const char *format : kDwgFormats) {
            SCOPED_TRACE(format);
            EXPECT_EQ(saveAndReload(drawing.path, format).placeholders, read.placeholders);
        }
    }
}

// The hatch that an R13 file keeps as a reference to the block of its pieces, with the hatch in
// the reference's extended data, is a hatch from the DWG file and from its DXF twin alike.
TEST_F(PvDbTwinFormatsCorpusTest, AHatchKeptAsAReferenceIsAHatchFromDwgAndFromDxf)
{
    for (const char *path : {"dwg/libredwg/test__test-data__example_r13.dwg",
                             "dxf/libredwg/test__test-data__example_r13.dxf"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(entityClass(load(path), "24F"), "AcDbHatch");
    }
}

// A 2013 DXF file's data-storage section holds a layout's thumbnail and the modeler data of
// solids: saved as 2013 DXF, the file written holds every record again, under its handle.
TEST_F(PvDbTwinFormatsCorpusTest, TheDataStorageRecordsOfADxfFileAreWrittenBack)
{
    const std::string input = m_dir + "/dxf/libredwg/test__test-data__example_2013.dxf";
    const auto records = dsRecordsOf(input);
    ASSERT_EQ(records.count({"Thumbnail_Data", "22"}), 1u);
    ASSERT_EQ(records.size(), 4u);
    KtDbDatabase db(false, true);
    ASSERT_EQ(pvRoundTripLoad(db, input), Tavo::eOk);
    const std::string output = m_temp.path() + "/saved.dxf";
    ASSERT_EQ(pvRoundTripSave(db, *pvRoundTripFormat("dxf-2013"), output), Tavo::eOk);
    EXPECT_EQ(dsRecordsOf(output), records);
    // Written again from the drawing in memory, the file holds them once more.
    const std::string again = m_temp.path() + "/again.dxf";
    ASSERT_EQ(pvRoundTripSave(db, *pvRoundTripFormat("dxf-2013"), again), Tavo::eOk);
    EXPECT_EQ(dsRecordsOf(again), records);
}
