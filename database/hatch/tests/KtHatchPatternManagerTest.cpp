/*
 * Exercises the hatch pattern manager: its two built-in tables, its pattern-file reader, its name
 * lists and the transform of a single pattern line. The helpers either walk a table's bytes
 * directly or load it through a manager, then compare the result with rows written in pattern-file
 * order. A request makes the manager ask the test host for a file; a standard file that is missing
 * or unreadable is replaced by a built-in table, and what was loaded stays in a store keyed by
 * name plus a measurement suffix. Since stored patterns answer later requests, a fresh manager is
 * used where earlier loads would change the result. The host scope has to exist before a request
 * that looks for a file.
 */
#include "KtGeMatrix2d.h"
#include "KtHatchPatternManagerImpl.h"
#include "KtHatchPatternTestHost.h"
#include "KtRxClass.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kTol = 1e-9;

// The order matters: the table test compares these by position, and the metric list is built from
// them by inserting the JIS names.
const char *const kImperialNames[] = {"ACAD_ISO02W100",
                                      "ACAD_ISO03W100",
                                      "ACAD_ISO04W100",
                                      "ACAD_ISO05W100",
                                      "ACAD_ISO06W100",
                                      "ACAD_ISO07W100",
                                      "ACAD_ISO08W100",
                                      "ACAD_ISO09W100",
                                      "ACAD_ISO10W100",
                                      "ACAD_ISO11W100",
                                      "ACAD_ISO12W100",
                                      "ACAD_ISO13W100",
                                      "ACAD_ISO14W100",
                                      "ACAD_ISO15W100",
                                      "ANGLE",
                                      "ANSI31",
                                      "ANSI32",
                                      "ANSI33",
                                      "ANSI34",
                                      "ANSI35",
                                      "ANSI36",
                                      "ANSI37",
                                      "ANSI38",
                                      "AR-B816",
                                      "AR-B816C",
                                      "AR-B88",
                                      "AR-BRELM",
                                      "AR-BRSTD",
                                      "AR-CONC",
                                      "AR-HBONE",
                                      "AR-PARQ1",
                                      "AR-RROOF",
                                      "AR-RSHKE",
                                      "AR-SAND",
                                      "BOX",
                                      "BRASS",
                                      "BRICK",
                                      "BRSTONE",
                                      "CLAY",
                                      "CORK",
                                      "CROSS",
                                      "DASH",
                                      "DOLMIT",
                                      "DOTS",
                                      "EARTH",
                                      "ESCHER",
                                      "FLEX",
                                      "GRASS",
                                      "GRATE",
                                      "GRAVEL",
                                      "HEX",
                                      "HONEY",
                                      "HOUND",
                                      "INSUL",
                                      "LINE",
                                      "MUDST",
                                      "NET",
                                      "NET3",
                                      "PLAST",
                                      "PLASTI",
                                      "SACNCR",
                                      "SOLID",
                                      "SQUARE",
                                      "STARS",
                                      "STEEL",
                                      "SWAMP",
                                      "TRANS",
                                      "TRIANG",
                                      "ZIGZAG"};

// Only the metric table holds these eleven, which brings its 69 shared names to 80.
const char *const kJisNames[] = {"JIS_LC_20",  "JIS_LC_20A",  "JIS_LC_8",  "JIS_LC_8A",
                                 "JIS_RC_10",  "JIS_RC_15",   "JIS_RC_18", "JIS_RC_30",
                                 "JIS_STN_1E", "JIS_STN_2.5", "JIS_WOOD"};

/// The names of a built-in table in its order, read from its bytes.
std::vector<std::string> tableNames(const std::vector<unsigned char> &table)
{
    std::vector<std::string> names;
    // Patterns start after two 4-byte words, the table's size and its pattern count. Each pattern
    // is a length byte, the name, a 4-byte line count and then its lines.
    std::size_t at = 8;
    // Names of varying length leave the counts at unaligned offsets, so the value is copied out
    // with memcpy and not read through a cast pointer. The caller has to give an offset with four
    // bytes left in the table.
    auto i32 = [&](std::size_t p) {
        std::int32_t v;
        std::memcpy(&v, &table[p], 4);
        return v;
    };
    const int count = i32(4);
    for (int p = 0; p < count && at < table.size(); ++p) {
        // The name has no terminator; this byte alone gives its length.
        const std::size_t n = table[at];
        names.emplace_back(reinterpret_cast<const char *>(&table[at + 1]), n);
        at += 1 + n;
        const int lines = i32(at);
        at += 4;
        // A line is five doubles (40 bytes), a 4-byte dash count and 8 bytes per dash, so a line
        // with two dashes takes 40 + 4 + 16 = 60 bytes.
        for (int l = 0; l < lines; ++l)
            at += 40 + 4 + 8 * std::size_t(i32(at + 40));
    }
    return names;
}

/// One pattern from a fresh manager loaded from the table.
PvVector<KtHatchPatternLine> fromTable(const std::vector<unsigned char> &table, const char *name)
{
    // With an empty suffix the store's key is the plain name, so the same name serves for loading
    // and for the lookup below.
    KtHatchPatternManagerImpl manager;
    // EXPECT is used because gtest's fatal ASSERT macros cannot return from a function that yields
    // a value. After a failed load the lookup finds nothing and the caller gets an empty vector.
    EXPECT_EQ(manager.loadPatternTable(table.data(), table.size(), KtString(name), KtString(L"")),
              Tavo::eOk)
            << name;
    const auto found = manager.store().find(KtString(name));
    return found == manager.store().end() ? PvVector<KtHatchPatternLine>() : found->second;
}

// One expected pattern line, with its fields in the order of a pattern file. The angle is in
// degrees here, while the loaded line holds radians. A positive dash is drawn, a negative one is a
// gap and zero is a dot.
struct Row
{
    double angleDegrees, baseX, baseY, offsetX, offsetY;
    std::vector<double> dashes;
};

void expectRows(const PvVector<KtHatchPatternLine> &lines, const std::vector<Row> &rows)
{
    // A fatal failure leaves only this helper, so the calling test goes on. It also keeps the loop
    // from indexing past the expected rows.
    ASSERT_EQ(lines.length(), static_cast<int>(rows.size()));
    for (int i = 0; i < lines.length(); ++i) {
        SCOPED_TRACE(i);
        const KtHatchPatternLine &line = lines[i];
        // The expected 45 degrees becomes about 0.785398 radians before the comparison.
        EXPECT_NEAR(line.mAngle, rows[i].angleDegrees * M_PI / 180.0, kTol);
        EXPECT_NEAR(line.mBasePoint.x, rows[i].baseX, kTol);
        EXPECT_NEAR(line.mBasePoint.y, rows[i].baseY, kTol);
        EXPECT_NEAR(line.mOffset.x, rows[i].offsetX, kTol);
        EXPECT_NEAR(line.mOffset.y, rows[i].offsetY, kTol);
        ASSERT_EQ(line.mDashes.length(), static_cast<int>(rows[i].dashes.size()));
        for (int d = 0; d < line.mDashes.length(); ++d)
            EXPECT_NEAR(line.mDashes[d], rows[i].dashes[d], kTol);
    }
}

/// A pattern file in the host's folder, read through a fresh manager.
class KtHatchPatternFileTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        // Custom files and standard files are both looked for here. A test that puts no readable
        // standard file in the folder gets the built-in table for predefined patterns.
        scope.host.folder = tempDir().path();
    }

    // Declared before the manager, so the host is set up first and is still there when the manager
    // is destroyed.
    KtHatchPatternHostScope scope;
    KtHatchPatternManagerImpl manager;
};

} // namespace

TEST(KtHatchPatternManager, BuiltInTablesHoldTheirNamesInOrder)
{
    const std::vector<std::string> imperial = tableNames(morvapat());
    // The size is checked fatally because the loop uses it to index the array of expected names.
    ASSERT_EQ(imperial.size(), 69u);
    for (std::size_t i = 0; i < imperial.size(); ++i)
        EXPECT_EQ(imperial[i], kImperialNames[i]);

    std::vector<std::string> metric(std::begin(kImperialNames), std::end(kImperialNames));
    // insert() places elements in front of its iterator, so the step past INSUL puts the JIS names
    // between INSUL and LINE.
    const auto insul = std::find(metric.begin(), metric.end(), "INSUL") + 1;
    metric.insert(insul, std::begin(kJisNames), std::end(kJisNames));
    EXPECT_EQ(tableNames(morvaisopat()), metric);
    ASSERT_EQ(metric.size(), 80u);

    // The size word counts the whole table.
    for (const auto *table : {&morvapat(), &morvaisopat()}) {
        std::uint32_t total;
        // The first four bytes hold the table's full length, with the size word itself included.
        std::memcpy(&total, table->data(), 4);
        EXPECT_EQ(total, table->size());
    }
}

TEST(KtHatchPatternManager, BuiltInTablesHoldTheTellingRows)
{
    // The same pattern in both units: a spacing of 0.125 inch is 0.125 * 25.4 = 3.175 millimetres.
    expectRows(fromTable(morvapat(), "ANSI31"), {{45, 0, 0, 0, 0.125, {}}});
    expectRows(fromTable(morvaisopat(), "ANSI31"), {{45, 0, 0, 0, 3.175, {}}});
    expectRows(fromTable(morvapat(), "ANGLE"),
               {{0, 0, 0, 0, 0.275, {0.2, -0.075}}, {90, 0, 0, 0, 0.275, {0.2, -0.075}}});
    // The zero dash draws a dot and the gap sets the next one 0.0625 further on. The x offset of
    // 0.03125 is half of that, so neighbouring rows are staggered.
    expectRows(fromTable(morvapat(), "DOTS"), {{0, 0, 0, 0.03125, 0.0625, {0, -0.0625}}});
    for (const auto *table : {&morvapat(), &morvaisopat()}) {
        // These two patterns have the same numbers in both tables, which is why the scaling test
        // gives them a factor of 1.
        expectRows(fromTable(*table, "ACAD_ISO02W100"), {{0, 0, 0, 0, 5, {12, -3}}});
        expectRows(fromTable(*table, "SOLID"), {{45, 0, 0, 0, 0.125, {}}});
    }
    // The metric GRAVEL has one line more than the imperial one, so a comparison of the two tables
    // cannot demand equal line counts.
    EXPECT_EQ(fromTable(morvapat(), "GRAVEL").length(), 41);
    EXPECT_EQ(fromTable(morvaisopat(), "GRAVEL").length(), 42);
}

TEST(KtHatchPatternManager, MetricTableIsTheImperialOneInMillimetres)
{
    // The metric values of these patterns are not exact multiples of 25.4, so they are compared
    // within 0.01 and the others within kTol.
    const std::vector<std::string> rounded = {"ANSI34", "AR-BRELM", "AR-CONC", "DOLMIT",
                                              "ESCHER", "SACNCR",   "SWAMP",   "GRAVEL"};
    for (const char *name : kImperialNames) {
        SCOPED_TRACE(name);
        // The first eight characters are enough to pick out the whole ACAD_ISO family.
        const bool same = std::strncmp(name, "ACAD_ISO", 8) == 0 || std::strcmp(name, "SOLID") == 0;
        const double factor = same ? 1.0 : 25.4;
        const PvVector<KtHatchPatternLine> inch = fromTable(morvapat(), name);
        const PvVector<KtHatchPatternLine> mm = fromTable(morvaisopat(), name);
        ASSERT_FALSE(inch.isEmpty());
        const bool isRounded = std::find(rounded.begin(), rounded.end(), name) != rounded.end();
        const double tol = isRounded ? 0.01 : kTol;
        // Only the lines the imperial pattern has are compared, so the metric one may be longer,
        // as GRAVEL is with 42 against 41.
        ASSERT_GE(mm.length(), inch.length());
        for (int i = 0; i < inch.length(); ++i) {
            EXPECT_NEAR(mm[i].mAngle, inch[i].mAngle, kTol);
            EXPECT_NEAR(mm[i].mOffset.x, inch[i].mOffset.x * factor, tol);
            EXPECT_NEAR(mm[i].mOffset.y, inch[i].mOffset.y * factor, tol);
            EXPECT_NEAR(mm[i].mBasePoint.x, inch[i].mBasePoint.x * factor, tol);
            ASSERT_EQ(mm[i].mDashes.length(), inch[i].mDashes.length());
            for (int d = 0; d < inch[i].mDashes.length(); ++d)
                EXPECT_NEAR(mm[i].mDashes[d], inch[i].mDashes[d] * factor, tol);
        }
    }
}

// With no standard file on the path, predefined patterns come from the built-in tables.
TEST(KtHatchPatternManager, PredefinedPatternsFallBackToTheBuiltInTables)
{
    // No folder is given to the host, so the lookups find no file and the requests are answered
    // from the tables.
    KtHatchPatternHostScope scope;
    KtHatchPatternManagerImpl manager;
    PvVector<KtHatchPatternLine> lines;
    ASSERT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANSI31"), KtDb::kMetric,
                                      lines),
              Tavo::eOk);
    expectRows(lines, {{45, 0, 0, 0, 3.175, {}}});
    // The same name with the other measurement gives another spacing, because the two are stored
    // under different suffixes and can stand side by side in one manager.
    ASSERT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANSI31"), KtDb::kEnglish,
                                      lines),
              Tavo::eOk);
    expectRows(lines, {{45, 0, 0, 0, 0.125, {}}});
    // Keys ignore case.
    PvVector<KtHatchPatternLine> lower;
    ASSERT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ansi31"), KtDb::kEnglish,
                                      lower),
              Tavo::eOk);
    expectRows(lower, {{45, 0, 0, 0, 0.125, {}}});
    // Each standard file was asked for once, with the pattern-file hint.
    ASSERT_EQ(scope.host.asked, (std::vector<std::wstring>{L"morvaiso.pat", L"morva.pat"}));
    // One hint is recorded per lookup, so this covers the metric and the imperial request.
    for (auto hint : scope.host.hints)
        EXPECT_EQ(hint, KtDbHostApplicationServices::kPatternFile);

    // A retrieval shares the stored block; changing the copy leaves the store alone.
    EXPECT_EQ(lower.block(), manager.store().find(KtString(L"ANSI31_eng"))->second.block());
    // Writing through the index gives this vector a block of its own first. The stored pattern
    // keeps 0.125, as the next retrieval shows.
    lower[0].mOffset.y = 7;
    ASSERT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANSI31"), KtDb::kEnglish,
                                      lines),
              Tavo::eOk);
    EXPECT_NEAR(lines[0].mOffset.y, 0.125, kTol);

    // A name the standard file lacks is not looked for again.
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"NOSUCH"), KtDb::kEnglish,
                                      lines),
              Tavo::eNotApplicable);
    // Still the two earlier lookups: once a standard file or its table is loaded, a missing name
    // is answered from the store alone.
    EXPECT_EQ(scope.host.asked.size(), 2u);
    // The failed request left the output as it was, with the one line of ANSI31 from the call
    // before.
    EXPECT_EQ(lines.length(), 1);
}

TEST(KtHatchPatternManager, UserDefinedTypeIsRefused)
{
    KtHatchPatternManagerImpl manager;
    PvVector<KtHatchPatternLine> lines;
    // One line is put in beforehand so that the check after the refused call can tell an untouched
    // output from a cleared one.
    lines.push_back(KtHatchPatternLine());
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kUserDefined, KtString(L"ANSI31"), KtDb::kEnglish,
                                      lines),
              Tavo::eInvalidInput);
    EXPECT_EQ(lines.length(), 1);
    KtArray<KtString> names;
    // The name list behaves differently from the lines: it is emptied even when the type is
    // refused, so this entry has to be gone afterwards.
    names.append(KtString(L"x"));
    EXPECT_EQ(manager.retrievePatternList(KtDbHatch::kUserDefined, KtDb::kEnglish, names),
              Tavo::eInvalidInput);
    EXPECT_EQ(names.length(), 0);
    // appendPattern() has no status to return and reports a wrong type by throwing a wide string
    // literal, so the handler has to take a const wchar_t pointer.
    try {
        manager.appendPattern(KtDbHatch::kUserDefined, KtString(L"A"), lines, KtDb::kEnglish);
        ADD_FAILURE() << "no exception";
    } catch (const wchar_t *text) {
        EXPECT_STREQ(text,
                     L"KtHatchPatternManager::appendPattern(): Hatch Pattern Type is Invalid.");
    }
    EXPECT_TRUE(manager.store().empty());
}

TEST(KtHatchPatternManager, ListsFollowTheLoadedFilesAndReset)
{
    KtHatchPatternHostScope scope;
    KtHatchPatternManagerImpl manager;
    KtArray<KtString> names;
    // Listing does not load anything. Before the first retrieval the call succeeds and gives an
    // empty list.
    EXPECT_EQ(manager.retrievePatternList(KtDbHatch::kPreDefined, KtDb::kEnglish, names),
              Tavo::eOk);
    EXPECT_EQ(names.length(), 0);

    PvVector<KtHatchPatternLine> lines;
    lines.push_back(KtHatchPatternLine());
    // A custom pattern can be appended without any file behind it.
    manager.appendPattern(KtDbHatch::kCustomDefined, KtString(L"mine"), lines, KtDb::kEnglish);
    // Appended before the file is read, it stands in front of the file's pattern.
    manager.appendPattern(KtDbHatch::kPreDefined, KtString(L"LINE"), lines, KtDb::kMetric);
    // This request brings in the imperial patterns that the list below counts.
    ASSERT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANSI31"), KtDb::kEnglish,
                                      lines),
              Tavo::eOk);
    // LINE is already stored for metric, yet the metric patterns are loaded by this request too,
    // as the list of 80 names below shows.
    ASSERT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"LINE"), KtDb::kMetric,
                                      lines),
              Tavo::eOk);
    EXPECT_EQ(lines.length(), 1);
    // A default-built line has a zero offset, so this value shows that the appended pattern was
    // returned and not overwritten by the table's LINE.
    EXPECT_NEAR(lines[0].mOffset.y, 0.0, kTol);

    EXPECT_EQ(manager.retrievePatternList(KtDbHatch::kPreDefined, KtDb::kEnglish, names),
              Tavo::eOk);
    // Names come back without their suffix and only for the measurement asked for, so the metric
    // LINE and the custom pattern are not among them.
    ASSERT_EQ(names.length(), 69);
    EXPECT_STREQ(names[0].kwszPtr(), L"ACAD_ISO02W100");
    EXPECT_STREQ(names[68].kwszPtr(), L"ZIGZAG");
    EXPECT_EQ(manager.retrievePatternList(KtDbHatch::kPreDefined, KtDb::kMetric, names), Tavo::eOk);
    // The list is replaced and not extended, or it would hold 69 + 80 names. The appended LINE
    // takes the place of the table's, so it adds nothing to the count.
    EXPECT_EQ(names.length(), 80);
    EXPECT_EQ(manager.retrievePatternList(KtDbHatch::kCustomDefined, KtDb::kEnglish, names),
              Tavo::eOk);
    ASSERT_EQ(names.length(), 1);
    EXPECT_STREQ(names[0].kwszPtr(), L"mine");

    // Resetting drops the appended patterns along with the loaded ones and clears the loaded
    // flags, so both lists are empty until something is retrieved or appended again.
    manager.reset();
    EXPECT_FALSE(manager.imperialLoaded());
    EXPECT_EQ(manager.retrievePatternList(KtDbHatch::kPreDefined, KtDb::kEnglish, names),
              Tavo::eOk);
    EXPECT_EQ(names.length(), 0);
    EXPECT_EQ(manager.retrievePatternList(KtDbHatch::kCustomDefined, KtDb::kEnglish, names),
              Tavo::eOk);
    EXPECT_EQ(names.length(), 0);
}

TEST(KtHatchPatternManager, ProcessWideManagerIsARuntimeClass)
{
    pvDbTestStartRuntime();
    KtHatchPatternManager *manager = ktdbHatchPatternManager();
    ASSERT_NE(manager, nullptr);
    // Repeated calls have to give the same object, as its store is shared by the whole process.
    EXPECT_EQ(manager, ktdbHatchPatternManager());
    KtRxClass *cls = KtHatchPatternManager::rxInit();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name(), L"KtHatchPatternManager");
    EXPECT_EQ(manager->isA(), cls);
    KtHatchPatternHostScope scope;
    // The shared manager may still hold patterns from earlier use in this process, so it is
    // emptied before the request, and again at the end so that nothing loaded here is left for
    // later users.
    manager->reset();
    PvVector<KtHatchPatternLine> lines;
    EXPECT_EQ(manager->retrievePattern(KtDbHatch::kPreDefined, KtString(L"DOTS"), KtDb::kEnglish,
                                       lines),
              Tavo::eOk);
    EXPECT_EQ(lines.length(), 1);
    manager->reset();
}

TEST(KtHatchPatternManager, BuiltInTableReaderTakesBadDoublesAsZeroAndStopsAtTheEnd)
{
    // One pattern "P" of one line whose angle is infinite, base x NaN, base y subnormal, offset
    // (1, 2), and one dash of 3.
    std::vector<unsigned char> table;
    // Appends the low byte first, the order the table uses: 0x01020304 is stored as 04 03 02 01.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            table.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    // Copying the bits keeps infinity, NaN and the subnormal exactly as they are, so the reader
    // meets the real patterns.
    auto real = [&](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            table.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    };
    // The size word comes first but is known only when the rest is written, so it is set after the
    // last dash. The finished table has 8 + 2 + 4 + 40 + 4 + 8 = 66 bytes.
    u32(0);
    u32(1);
    table.push_back(1);
    table.push_back('P');
    u32(1);
    real(std::numeric_limits<double>::infinity());
    real(std::numeric_limits<double>::quiet_NaN());
    real(std::numeric_limits<double>::denorm_min());
    real(1);
    real(2);
    u32(1);
    real(3);
    const std::uint32_t size = static_cast<std::uint32_t>(table.size());
    std::memcpy(table.data(), &size, 4);

    KtHatchPatternManagerImpl manager;
    ASSERT_EQ(manager.loadPatternTable(table.data(), table.size(), KtString(L"*"), KtString(L"_x")),
              Tavo::eOk);
    // The three unusable doubles come out as 0 while the pattern itself is kept. The key is the
    // name with the suffix appended, and at() throws if it is not there.
    expectRows(manager.store().at(KtString(L"P_x")), {{0, 0, 0, 1, 2, {3}}});

    // Cut anywhere, or with counts past the bytes there are, the table gives what is whole.
    for (std::size_t cut = 0; cut < table.size(); ++cut) {
        // The table has a single pattern, so each cut from 0 to 65 bytes leaves no whole one and
        // nothing can be loaded. The size word still says 66, so the reader has to go by the
        // length it is given.
        KtHatchPatternManagerImpl partial;
        EXPECT_EQ(partial.loadPatternTable(table.data(), cut, KtString(L"*"), KtString(L"")),
                  Tavo::eNotApplicable)
                << cut;
    }
    std::vector<unsigned char> huge = table;
    // The low byte of the count at offset 4 makes it claim 255 patterns where there is one.
    huge[4] = 0xFF;  // pattern count
    // The line count starts at offset 10, after the length byte and the name. Its second byte
    // turns 1 into 0x7F01, or 32513 lines, so the pattern is never complete and is not stored.
    huge[11] = 0x7F; // line count
    KtHatchPatternManagerImpl bad;
    EXPECT_EQ(bad.loadPatternTable(huge.data(), huge.size(), KtString(L"*"), KtString(L"")),
              Tavo::eNotApplicable);
}

TEST(KtHatchPatternLine, TransformMapsBaseOffsetDirectionAndDashes)
{
    KtHatchPatternLine line;
    line.mAngle = 0;
    line.mBasePoint.set(1, 0);
    line.mOffset.set(0, 1);
    (void)line.mDashes.append(0.5);
    (void)line.mDashes.append(-0.25);
    // In the product the scaling applies first and the rotation second. The base point (1, 0) goes
    // to (2, 0) and then to (0, 2).
    KtGeMatrix2d m = KtGeMatrix2d::rotation(M_PI / 2, KtGePoint2d(0, 0));
    m = m * KtGeMatrix2d::scaling(2, KtGePoint2d(0, 0));
    line.transformBy(m);
    EXPECT_NEAR(line.mAngle, M_PI / 2, kTol);
    EXPECT_NEAR(line.mBasePoint.x, 0, kTol);
    EXPECT_NEAR(line.mBasePoint.y, 2, kTol);
    // The offset is turned and scaled like the base point: (0, 1) becomes (0, 2) and then (-2, 0).
    EXPECT_NEAR(line.mOffset.x, -2, kTol);
    EXPECT_NEAR(line.mOffset.y, 0, kTol);
    // Dashes are lengths along the line, so they take the scale of 2 and keep their sign: 0.5
    // becomes 1 and the gap of -0.25 becomes -0.5.
    EXPECT_NEAR(line.mDashes[0], 1, kTol);
    EXPECT_NEAR(line.mDashes[1], -0.5, kTol);
    // A copy has dashes of its own.
    KtHatchPatternLine copy = line;
    copy.mDashes[0] = 9;
    EXPECT_NEAR(line.mDashes[0], 1, kTol);
}

TEST_F(KtHatchPatternFileTest, CustomPatternReadsHeaderAndNumbers)
{
    // Covers comment lines, a comment after a header, blanks after commas and a number without a
    // leading zero. The extension is in upper case although the manager asks for ".pat", so the
    // host has to match it without case.
    ASSERT_TRUE(tempDir().writeFile("mypat.PAT", "; my patterns\n"
                                                 "*MYPAT, my pattern ; note\n"
                                                 "45, 0,0, 0,.125\n"
                                                 "0,0,0,0,0.25,0.5,-0.25\n"
                                                 "*MYPAT, a second one\n"
                                                 "90, 0,0, 0,1\n"));
    PvVector<KtHatchPatternLine> lines;
    ASSERT_EQ(manager.retrievePattern(KtDbHatch::kCustomDefined, KtString(L"MYPAT"), KtDb::kEnglish,
                                      lines),
              Tavo::eOk);
    // The first of the two patterns of one name is kept.
    expectRows(lines, {{45, 0, 0, 0, 0.125, {}}, {0, 0, 0, 0, 0.25, {0.5, -0.25}}});
    // The file name is the requested name, spelled as given, with ".pat" added.
    EXPECT_EQ(scope.host.asked, std::vector<std::wstring>{L"MYPAT.pat"});
    // A custom key has no suffix, so the predefined type does not see it.
    EXPECT_EQ(manager.store().count(KtString(L"mypat")), 1u);
}

TEST_F(KtHatchPatternFileTest, PatternTextCases)
{
    // One pattern text and the outcome of asking for a name in it. The rows count only when the
    // status is eOk.
    struct Case
    {
        const char *name;
        const char *text;
        const wchar_t *request;
        Tavo::ErrorStatus status;
        std::vector<Row> rows;
    };

    // A line with fewer than five numbers ends its pattern, and from there the reader needs a
    // header: "x,y" in that place ends the whole file, so the later P is not found. A lone number
    // is the exception and is passed over. Within a line, reading stops at the first field that
    // gives no number, so in " 30x, 1 ,2,3,4,5,abc,6" the 30 counts, 5 is the only dash and 6 is
    // never reached.
    const Case cases[] = {
            {"blank before the comment stays in the name",
             "*P ;note\n0,0,0,0,1\n",
             L"P ",
             Tavo::eOk,
             {{0, 0, 0, 0, 1, {}}}},
            {"header without comma", "*P\n0,0,0,0,1\n", L"P", Tavo::eOk, {{0, 0, 0, 0, 1, {}}}},
            {"short line ends the pattern",
             "*P\n0,0,0,1,1\n0,0,0,0\n0,0,0,0,2\n",
             L"P",
             Tavo::eOk,
             {{0, 0, 0, 1, 1, {}}}},
            {"single number is skipped",
             "*P\n7\n0,0,0,0,1\n",
             L"P",
             Tavo::eOk,
             {{0, 0, 0, 0, 1, {}}}},
            {"header after a header: no lines", "*P\n*Q\n0,0,0,0,1\n", L"P", Tavo::eOk, {}},
            {"next header after a short line",
             "*Q\n1,2\n*P\n0,0,0,0,3\n",
             L"P",
             Tavo::eOk,
             {{0, 0, 0, 0, 3, {}}}},
            {"stray line where a header belongs",
             "*Q\n1,2\nx,y\n*P\n0,0,0,0,3\n",
             L"P",
             Tavo::eNotApplicable,
             {}},
            {"first line not a header",
             "0,0,0,0,1\n*P\n0,0,0,0,1\n",
             L"P",
             Tavo::eNotApplicable,
             {}},
            {"fields parse from their start",
             "*P\n 30x, 1 ,2,3,4,5,abc,6\n",
             L"P",
             Tavo::eOk,
             {{30, 1, 2, 3, 4, {5}}}},
            {"empty field stops the numbers",
             "*P\n0,0,0,0,1,,2\n",
             L"P",
             Tavo::eOk,
             {{0, 0, 0, 0, 1, {}}}},
            {"overflowing number stops the numbers",
             "*P\n0,0,0,0,1,1e999,2\n",
             L"P",
             Tavo::eOk,
             {{0, 0, 0, 0, 1, {}}}},
            {"carriage returns", "*P,d\r\n0,0,0,0,1\r\n", L"P", Tavo::eOk, {{0, 0, 0, 0, 1, {}}}},
            {"name is matched without case",
             "*p\n0,0,0,0,1\n",
             L"P",
             Tavo::eOk,
             {{0, 0, 0, 0, 1, {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring request = c.request;
        // Narrowing character by character is enough because the requests are plain ASCII. The
        // blank in "P " stays, giving the file "P .pat".
        std::string file(request.begin(), request.end());
        ASSERT_TRUE(tempDir().writeFile(file + ".pat", c.text));
        // Most cases ask for the same name, and a manager that already held P would answer from
        // its store without reading the new text.
        KtHatchPatternManagerImpl fresh;
        PvVector<KtHatchPatternLine> lines;
        EXPECT_EQ(fresh.retrievePattern(KtDbHatch::kCustomDefined, KtString(c.request),
                                        KtDb::kEnglish, lines),
                  c.status);
        if (c.status == Tavo::eOk)
            expectRows(lines, c.rows);
        // The next case then starts from a folder without this file.
        std::filesystem::remove(tempDir().path(file + ".pat"));
    }
}

TEST_F(KtHatchPatternFileTest, UnicodeFileWithByteOrderMark)
{
    const std::u16string text = u"\uFEFF*W\u00C4, wide\r\n0,0,0,0,2,1,-1\r\n";
    std::string bytes;
    // Each unit is written low byte first, so the mark U+FEFF becomes the bytes FF FE that
    // announce little-endian UTF-16, and U+00C4 becomes C4 00.
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    ASSERT_TRUE(tempDir().writeFile("w.pat", bytes));
    // Loading by file name skips the lookup of a single pattern: "*" takes every pattern, and the
    // empty suffix leaves the key as the bare name.
    ASSERT_EQ(manager.loadPatternFile(KtString(L"w.pat"), KtString(L"*"), KtString(L"")),
              Tavo::eOk);
    ASSERT_EQ(manager.store().count(KtString(L"W\u00C4")), 1u);
    expectRows(manager.store().at(KtString(L"W\u00C4")), {{0, 0, 0, 0, 2, {1, -1}}});
}

TEST_F(KtHatchPatternFileTest, MissingAndUnsafeCustomNames)
{
    PvVector<KtHatchPatternLine> lines;
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kCustomDefined, KtString(L"ABSENT"),
                                      KtDb::kEnglish, lines),
              Tavo::eFileNotFound);
    // A missing custom name makes every request read its file again.
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kCustomDefined, KtString(L"ABSENT"),
                                      KtDb::kEnglish, lines),
              Tavo::eFileNotFound);
    // Two requests gave two lookups, so a failed search is not remembered. A file added later can
    // therefore still be found.
    EXPECT_EQ(scope.host.asked.size(), 2u);

    // Names that would leave the search folders are never looked for.
    ASSERT_TRUE(tempDir().writeFile("x.pat", "*X\n0,0,0,0,1\n"));
    // Emptied so that the check after the loop sees only lookups made for the names below.
    scope.host.asked.clear();
    // Two dots in a row are refused even inside a name such as "a..b", which has no separator in
    // it.
    for (const wchar_t *name : {L"../X", L"sub/X", L"sub\\X", L"..", L"a..b", L"/tmp/X"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager.retrievePattern(KtDbHatch::kCustomDefined, KtString(name), KtDb::kEnglish,
                                          lines),
                  Tavo::eFileNotFound);
    }
    EXPECT_TRUE(scope.host.asked.empty());
    EXPECT_TRUE(lines.isEmpty());

    // A custom pattern named after a standard file whose file is missing comes from the table.
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kCustomDefined, KtString(L"MORVA"), KtDb::kEnglish,
                                      lines),
              Tavo::eNotApplicable);
}

TEST_F(KtHatchPatternFileTest, OnlyRegularFilesOfBoundedSizeAreRead)
{
    // The host finds the directory by its name, so the request fails with eFileAccessErr and not
    // with eFileNotFound.
    std::filesystem::create_directory(tempDir().path("dir.pat"));
    PvVector<KtHatchPatternLine> lines;
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kCustomDefined, KtString(L"DIR"), KtDb::kEnglish,
                                      lines),
              Tavo::eFileAccessErr);

    ASSERT_TRUE(tempDir().writeFile("big.pat", "*BIG\n0,0,0,0,1\n"));
    // The text at the start is a valid BIG pattern, so only the size, one byte over the limit, can
    // be the reason for the refusal.
    std::filesystem::resize_file(tempDir().path("big.pat"),
                                 KtHatchPatternManagerImpl::kMaxPatternFileSize + 1);
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kCustomDefined, KtString(L"BIG"), KtDb::kEnglish,
                                      lines),
              Tavo::eFileAccessErr);
    EXPECT_TRUE(lines.isEmpty());

    // A standard file that cannot be read gives way to the built-in table.
    std::filesystem::create_directory(tempDir().path("MORVA.PAT"));
    // The directory matches the name morva.pat without case. A custom request reports such a
    // failure, but a predefined one goes on to the table and succeeds.
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANSI31"), KtDb::kEnglish,
                                      lines),
              Tavo::eOk);
    expectRows(lines, {{45, 0, 0, 0, 0.125, {}}});
}

TEST_F(KtHatchPatternFileTest, StandardFileOnThePathIsReadInsteadOfTheTable)
{
    // Drawings store names upper-case; the host matches them without case.
    ASSERT_TRUE(tempDir().writeFile("MORVAISO.PAT", "*ANSI31, own\n45,0,0,0,4\n*OWN\n0,0,0,0,1\n"));
    PvVector<KtHatchPatternLine> lines;
    ASSERT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANSI31"), KtDb::kMetric,
                                      lines),
              Tavo::eOk);
    // The spacing of 4 is the file's own; the built-in table would give 3.175.
    expectRows(lines, {{45, 0, 0, 0, 4, {}}});
    // ANGLE is in the built-in metric table but not in this file. A file that was read replaces
    // the table as a whole, and the two are not merged.
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANGLE"), KtDb::kMetric,
                                      lines),
              Tavo::eNotApplicable);
    KtArray<KtString> names;
    EXPECT_EQ(manager.retrievePatternList(KtDbHatch::kPreDefined, KtDb::kMetric, names), Tavo::eOk);
    // Only the file's two patterns are listed, against the 80 names the table would give.
    ASSERT_EQ(names.length(), 2);
    EXPECT_STREQ(names[0].kwszPtr(), L"ANSI31");
    EXPECT_STREQ(names[1].kwszPtr(), L"OWN");
    // The imperial side still has its table.
    EXPECT_EQ(manager.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANGLE"), KtDb::kEnglish,
                                      lines),
              Tavo::eOk);
}
