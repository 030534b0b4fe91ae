// The HEADER sections of the corpus drawings against the DXF header name table: each variable
// is a row that accepts its group code, or one the reader skips.
#include "KtDbDwgVersion.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvHdrFuncMap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

// Variables of drawings that no row holds: the reader passes over them.
const std::set<std::wstring> kHdrCorpusSkipped = {L"$LASTSAVEDBY", L"$AXISMODE", L"$AXISUNIT",
                                                  L"$FLATLAND",    L"$LINMIN",   L"$LINMAX",
                                                  L"$UCSXORI",     L"$UCSYORI"};

// Searches the table from the start for the exact name, dollar sign included. The pointer leads
// into the table itself and is null when no row has the name.
const HeaderVarDxfInfo *hdrCorpusRow(const std::wstring &name)
{
    for (int i = 0; i < PvHdrFuncMap::hdrInfoTbSize; ++i) {
        if (name == PvHdrFuncMap::hdrInfoTab[i].name)
            return &PvHdrFuncMap::hdrInfoTab[i];
    }
    return nullptr;
}

// The reader's acceptance of group as the first value group of row.
bool hdrCorpusAccepts(const HeaderVarDxfInfo &row, int group, bool from2010)
{
    const std::wstring name = row.name;
    const int code = row.groupCode;
    // Besides its own code a row accepts a few others. A row with code 30 also accepts 10, and one
    // with 31 accepts 11, since a point starts with its x group 20 below the z group. A row with
    // 80 accepts 70 and one with 250 accepts 40. The named cases at the end hold for a single
    // variable each.
    return group == code || (code == 80 && group == 70) || (code == 250 && group == 40)
           || (code >= 30 && code <= 39 && group == code - 20) || (name == L"$CLAYER" && group == 7)
           || (name == L"$TEXTSTYLE" && group == 8)
           || (name == L"$XCLIPFRAME" && group == 280 && from2010);
}

} // namespace

TEST(PvHdrFuncMapCorpus, HeaderVariablesOfTheCorpusAreRowsOrSkipped)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string dir = pvDbCorpusPath();
    std::map<std::wstring, int> unknown;
    long variables = 0;
    const int files = pvDbForEachCorpusDxf(
            "AC1000", "AC1027", [&](const std::string &path, const std::string &version) {
                // Read in binary mode so that the bytes reach the stream unchanged, whether the
                // file is text or binary DXF.
                std::ifstream file(dir + "/" + path, std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
                KtDbDatabase fileDb(false, true);
                KtDbDxfInputStreamImp stream;
                stream.openBytes(bytes.data(), bytes.size());
                // A file that cannot be opened fails the test by name and adds nothing to the
                // variable count.
                if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk) {
                    ADD_FAILURE() << "cannot open " << path;
                    return true;
                }
                PvDbGroupKeepingInFiler filer(&stream, nullptr, &fileDb);
                // Comparing as text works because the versions are all "AC" and four digits, so
                // their alphabetical order is their numerical one.
                const bool from2010 = version >= "AC1024";
                // The loop keeps its place in these flags: sectionName is set just after a SECTION
                // record, inHeader between the HEADER name and its ENDSEC, and firstValue between
                // a variable's name and its first value.
                bool inHeader = false;
                bool sectionName = false;
                bool firstValue = false;
                const HeaderVarDxfInfo *row = nullptr;
                std::wstring name;
                resbuf rb{};
                while (filer.readResBuf(&rb) == Tavo::eOk) {
                    // The string member of the union is read only for groups 0, 2 and 9, which
                    // hold text; for other groups it would be a number taken as a pointer.
                    const std::wstring text =
                            (rb.restype == 0 || rb.restype == 2 || rb.restype == 9)
                                            && rb.resval.rstring
                                    ? rb.resval.rstring
                                    : L"";
                    if (sectionName && rb.restype == 2) {
                        // Any other section name sets this to false, so the groups of that section
                        // are passed over.
                        inHeader = text == L"HEADER";
                        sectionName = false;
                        continue;
                    }
                    if (rb.restype == 0) {
                        // Nothing after the header matters here, so the rest of the file is not
                        // read.
                        if (inHeader && text == L"ENDSEC")
                            break;
                        sectionName = text == L"SECTION";
                        continue;
                    }
                    if (!inHeader)
                        continue;
                    if (rb.restype == 9) {
                        ++variables;
                        name = text;
                        // R13 and older files name PROXYGRAPHICS after its old meaning.
                        const bool oldName = name == L"$SAVEIMAGES" && version <= "AC1012";
                        // Only the lookup uses the other name; name keeps what the file says, for
                        // the skip list and the messages.
                        row = hdrCorpusRow(oldName ? L"$PROXYGRAPHICS" : name);
                        firstValue = true;
                        if (row == nullptr && kHdrCorpusSkipped.count(name) == 0)
                            ++unknown[name];
                        continue;
                    }
                    // Only the first group after a name is checked. For a point given as groups
                    // 10, 20 and 30, the 10 is tested and the other two are passed over, as are
                    // all values of a variable without a row.
                    if (!firstValue || row == nullptr)
                        continue;
                    firstValue = false;
                    EXPECT_TRUE(hdrCorpusAccepts(*row, rb.restype, from2010))
                            << std::string(name.begin(), name.end()) << " with group "
                            << rb.restype;
                }
                return true;
            });
    // Fixed to the corpus: adding or removing drawings in this version range means changing the
    // number.
    EXPECT_EQ(files, 130);
    // Guards against a walk that finds no variables, in which case none of the checks above would
    // run and the test would pass.
    EXPECT_GT(variables, 10000);
    // Unknown names are gathered over all files and reported once each at the end, with how often
    // they occurred.
    for (const auto &entry : unknown)
        ADD_FAILURE() << "no row for " << std::string(entry.first.begin(), entry.first.end())
                      << " (" << entry.second << " files)";
}
