// Drawings of the corpus saved in every format the database writes: each loads afresh, is saved,
// is as before in memory, and loads back (where the database reads the format) with the same
// handles, entity counts per block and key values. The drawings are those of
// testdata/roundtrip-set.txt; scripts/interop runs the same checks over the whole corpus.
#include "PvDbRoundTrip.h"
#include "PvDwgCorpusFixture.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// A check that fails today, with the item of the save-without-loss work that mends it:
///  1 DWG placeholders (MTEXT, DIMENSION, HATCH, ... written and kept as they were read)
///  2 DXF kept records and ATTRIB chains
///  3 DXF R12 output
///  4 binary DXF group widths
///  5 code page
///  6 paper-space names
///  7 AC1014 reload
///  8 AC1021 preview
///  9 lineweights
/// 10 crashes on drawings without block ends
/// 11 loads that are not whole
/// 12 not assigned yet
/// A format ending in '*' stands for every format it begins; a row whose check passes for every
/// format it names fails the test, so that it is deleted when its fix lands.
struct PvRoundTripKnownFailure
{
    const char *file;
    const char *format;
    const char *check;
    int item;
};

// clang-format off
const PvRoundTripKnownFailure kRoundTripKnownFailures[] = {
};

// clang-format on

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

class PvDbRoundTripCorpusTest : public PvDwgCorpusFixture,
                                public ::testing::WithParamInterface<std::string>
{};

} // namespace

TEST_P(PvDbRoundTripCorpusTest, SavedInEveryFormatItReloadsAsItWas)
{
    const std::string input = m_dir + "/" + GetParam();
    const std::string file = std::filesystem::path(input).filename().string();
    KtDbDatabase db(false, true);
    ASSERT_EQ(pvRoundTripLoad(db, input), Tavo::eOk);
    const PvRoundTripDigest before = pvRoundTripDigest(db);
    EXPECT_FALSE(before.entities.empty());

    const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("pvroundtrip-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::set<const PvRoundTripKnownFailure *> seen;
    for (const PvRoundTripFormat &format : pvRoundTripFormats()) {
        const std::string output =
                (folder / (file + "." + format.name + format.extension())).string();
        for (const PvRoundTripFailure &failure :
             pvRoundTripFormatCheck(input, before, format, output)) {
            const PvRoundTripKnownFailure *known = nullptr;
            for (const PvRoundTripKnownFailure &row : kRoundTripKnownFailures)
                if (file == row.file && roundTripFormatMatches(row.format, format.name)
                    && failure.check == row.check)
                    known = &row;
            if (known)
                seen.insert(known);
            else
                ADD_FAILURE() << file << " " << format.name << " " << failure.check << ": "
                              << failure.detail;
        }
        std::filesystem::remove(output);
    }
    std::filesystem::remove(folder);
    for (const PvRoundTripKnownFailure &row : kRoundTripKnownFailures)
        if (file == row.file && !seen.count(&row))
            ADD_FAILURE() << file << " " << row.format << " " << row.check
                          << " passes now: delete its row (item " << row.item << ")";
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
