/*
 * Runs the DIMSTYLE records of a corpus of text DXF files through the reader and the writer. For
 * each file the test walks the groups up to the end of the TABLES section, and hands the filer to
 * a new record whenever a DIMSTYLE entry starts. The filer notes the integer groups that pass, so
 * the combined codes of R13 and R14 can be checked against the variables decoded from them. Each
 * record is then written in the version of its file, read into a second record and compared as
 * text. Counts gathered over all files show at the end that the checks really ran.
 */
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDmUtil.h"
#include "PvDbDimStyleTestSupport.h"
#include "PvDbDxfCorpusWalk.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

/// The input filer that keeps the integer groups read since the last clear.
class DimStyleCorpusInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    // The base class reads first and the value is noted only on success, so the record being read
    // sees the same groups and statuses as without this class.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        // The value is a union, and rint is meaningful only for codes of the short kind. A code
        // that occurs twice keeps its last value.
        if (es == Tavo::eOk && rb && GetResvalTypeFromDxftype(rb->restype) == RB_SHORT)
            ints[rb->restype] = rb->resval.rint;
        return es;
    }

    // Keyed by group code. Ask count() before using the subscript, which would insert a 0 for an
    // absent code.
    std::map<int, int> ints;
};

// The record's variables as text, one "code=value" per variable, references left out.
std::string dimStyleCorpusVariables(KtDbDimStyleTableRecord *record)
{
    // Keep the codes ascending: the R12 comparison cuts the text at "179=", so the codes before
    // 179 are the ones compared there.
    static const int codes[] = {3,   4,   40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,
                                69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  90,  140,
                                141, 142, 143, 144, 145, 146, 147, 148, 170, 171, 172, 173, 174,
                                175, 176, 177, 178, 179, 271, 272, 273, 274, 275, 276, 277, 278,
                                279, 280, 281, 282, 283, 284, 285, 286, 288, 289, 290, 371, 372};
    std::string out;
    for (int code : codes) {
        resbuf *rb = pvDbDimStyleImp(record)->getByDxfCode(code);
        // A variable without a buffer leaves no entry, so one that only one of the two records
        // yields shows up as a difference.
        if (rb == nullptr)
            continue;
        char value[64];
        // The kind is taken from the returned buffer, not from the code asked for. Reals are kept
        // to 12 significant digits, so 0.1 and 0.1000000000000001 both print as 0.1 and a rounding
        // in the text form passes. Anything else is taken as text and stands for its length only.
        if (rb->restype == 40)
            std::snprintf(value, sizeof value, "%.12g", rb->resval.rreal);
        else if (rb->restype == 70)
            std::snprintf(value, sizeof value, "%d", rb->resval.rint);
        else
            std::snprintf(value, sizeof value, "%zu",
                          rb->resval.rstring ? std::wstring(rb->resval.rstring).size() : 0);
        out += std::to_string(code) + "=" + value + " ";
        (void)ktutRelRb(rb);
    }
    return out;
}

struct DimStyleCorpusCounts
{
    int styles = 0;
    // Styles of R13 and R14 files that carried a group 270.
    int combined = 0;
};

// Returns void because the ASSERT macros need it. A failed one leaves this file only, and the walk
// goes on with the next.
void dimStyleCorpusRead(const std::string &path, const std::string &version,
                        DimStyleCorpusCounts &counts)
{
    // The whole file is held in memory. The bytes are declared before the stream that gets a
    // pointer to them, so they are destroyed after it.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PvDbDimStyleDatabase data;
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    ASSERT_EQ(stream.setUp(), Tavo::eOk);
    ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
    DimStyleCorpusInFiler filer(&stream, nullptr, data.db);
    // The version names have equal length, so text order is version order: AC1009 is R12 here,
    // AC1012 and AC1014 are combined, AC1015 is neither.
    const bool r12 = version < "AC1012";
    const bool combined = !r12 && version <= "AC1014";
    resbuf rb{};
    bool inTables = false;
    bool sectionName = false;
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        // The flag lives for one group, so only a name directly after SECTION counts: 0 SECTION, 2
        // TABLES switches inTables on, while the 2 of a table or record is ignored.
        if (rb.restype == 2 && sectionName && rb.resval.rstring)
            inTables = std::wstring(rb.resval.rstring) == L"TABLES";
        sectionName = false;
        if (rb.restype != 0 || rb.resval.rstring == nullptr)
            continue;
        const std::wstring type = rb.resval.rstring;
        sectionName = type == L"SECTION";
        if (inTables && type == L"ENDSEC")
            break;
        // Only a group 0 reaches this line, so the table heading, which has DIMSTYLE as its group
        // 2 name, is not taken for a record.
        if (!inTables || type != L"DIMSTYLE")
            continue;
        ++counts.styles;
        auto *record = new KtDbDimStyleTableRecord;
        ASSERT_EQ(data.db->addKtDbObject(record), Tavo::eOk);
        // Without the clear, a 270 or 287 of an earlier style would be checked against a record
        // that has none.
        filer.ints.clear();
        ASSERT_EQ(KtDbSystemInternals::getImpObject(record)->dxfIn(&filer), Tavo::eOk);
        // One stored integer holds both variables, and each helper extracts its own part. The
        // record must have split the number the same way.
        if (combined && filer.ints.count(270)) {
            ++counts.combined;
            EXPECT_EQ(record->dimlunit(), KtDmUtil::dimlunit(filer.ints[270]));
            EXPECT_EQ(record->dimfrac(), KtDmUtil::dimfrac(filer.ints[270]));
        }
        if (combined && filer.ints.count(287)) {
            EXPECT_EQ(record->dimatfit(), KtDmUtil::dimatfit(filer.ints[287]));
            EXPECT_EQ(record->dimtmove(), KtDmUtil::dimtmove(filer.ints[287]));
        }

        // Written in its own version and read back, the record keeps its variables.
        const KtDb::KtDbDwgVersion fileVersion = r12                   ? KtDb::kDwgAC1009
                                                 : version == "AC1012" ? KtDb::kDwgAC1012
                                                 : version == "AC1014" ? KtDb::kDwgAC1014
                                                 : version == "AC1015" ? KtDb::kDwgAC1015
                                                 : version == "AC1018" ? KtDb::kDwgAC1018
                                                 : version == "AC1021" ? KtDb::kDwgAC1021
                                                 : version == "AC1024" ? KtDb::kDwgAC1024
                                                                       : KtDb::kDwgAC1027;
        // A version not listed above is written as kDwgAC1027.
        PvDbDimStyleDxfRecorder out(fileVersion, KtDb::kCopyFiler);
        KtDbImpObject *imp = KtDbSystemInternals::getImpObject(record);
        // R12 has a writer of its own on the implementation object; later versions go through the
        // record.
        ASSERT_EQ(r12 ? imp->dxfOutFields_R12(&out) : record->dxfOutFields(&out), Tavo::eOk);
        auto *copy = new KtDbDimStyleTableRecord;
        ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
        // The reader gets the same version that the groups were written in, so both directions
        // follow the same rules.
        PvDbRegStyleDxfReader reader(data.db, version.c_str(), "DIMSTYLE",
                                     pvDbDimStyleGroupsText(out));
        EXPECT_EQ(KtDbSystemInternals::getImpObject(copy)->dxfIn(reader.filer.get()), Tavo::eOk);
        std::string before = dimStyleCorpusVariables(record);
        std::string after = dimStyleCorpusVariables(copy);
        // When a text has no "179=", find gives npos and substr keeps it whole.
        if (r12) {
            // R12 has no room for the variables of later versions; compare what it holds.
            before = before.substr(0, before.find("179="));
            after = after.substr(0, after.find("179="));
        }
        EXPECT_EQ(after, before);
        (void)copy->close();
        (void)record->close();
    }
}

} // namespace

// Every DIMSTYLE record of the text DXF files from R12 to 2013 reads; R13 and R14 ones take
// units and fit from 270 and 287; each survives a DXF round trip in its own version.
TEST(DimStyleCorpus, RecordsOfRealFilesReadAndRoundTrip)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    DimStyleCorpusCounts counts;
    const int files = pvDbForEachCorpusDxf(
            "AC1009", "AC1027", [&counts](const std::string &path, const std::string &version) {
                dimStyleCorpusRead(pvDbCorpusPath() + "/" + path, version, counts);
                return true;
            });
    // A walk that found nothing would pass every check inside the callback, so these lower bounds
    // make an empty run fail. The last one proves that the 270 comparison was reached.
    EXPECT_GT(files, 100);
    EXPECT_GT(counts.styles, files);
    EXPECT_GT(counts.combined, 0);
}
