/*
 * Drives the auditor of a single system variable, a template that holds the checked value by
 * reference together with a fallback, an audit log and an optional owner object. A passing check
 * returns eOk; a failing one logs a line and then either replaces the value or, in a check-only
 * audit or with an owner that cannot be written, keeps it. The tests therefore compare return
 * code, value, logged line and error counts with one another. Plain numbers, line weights and
 * colours are tested without a drawing, while object ids need the small drawing that the fixture
 * builds.
 */
#include "KtSysVarAuditor.h"

#include "KtCmColor.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbMlineStyle.h"
#include "KtDbPlaceHolder.h"
#include "KtDbProxyInfo.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUndeadObject.h"
#include "PvDbDimStyleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

TEST(KtSysVarAuditor, HeaderLineNamesTheVariable)
{
    // True makes an audit that fixes what it finds; with false it only reports.
    PvDbDimStyleAuditLog info(true);
    short lunits = 7;
    // Plain numbers need neither a drawing nor an owner. Without an owner, the log line calls the
    // variable one of the database header. The auditor writes through its reference, so a fix
    // shows up in the local variable itself.
    KtSysVarAuditor<short> auditor(nullptr, L"LUNITS", lunits, 2, &info, nullptr);
    EXPECT_EQ(auditor.ValidateRange(1, 5), Tavo::eFixedAllErrors);
    ASSERT_EQ(info.lines.size(), 1u);
    EXPECT_EQ(info.lines[0], L"Database header System Variable \"LUNITS\" Not 1..5 Set to 2");
    EXPECT_EQ(lunits, 2);
    // The return code tells what became of the error, while this member keeps what kind of error
    // it was.
    EXPECT_EQ(auditor.status, Tavo::eInvalidInput);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), 1);
}

TEST(KtSysVarAuditor, CheckOnlyAuditCountsAndKeepsTheValue)
{
    PvDbDimStyleAuditLog info(false);
    short value = 4;
    KtSysVarAuditor<short> auditor(nullptr, L"X", value, 1, &info, nullptr);
    // 4 is just above the range, and the audit may not write, so the error is counted but no fix
    // is.
    EXPECT_EQ(auditor.ValidateRange(0, 3), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), 0);
    ASSERT_EQ(info.lines.size(), 1u);
    // The line reads the same as in a fixing audit: it names the replacement even though the value
    // was kept.
    EXPECT_EQ(info.lines[0], L"Database header System Variable \"X\" Not 0..3 Set to 1");
}

TEST(KtSysVarAuditor, IntegerChecksTurnOnTheirBounds)
{
    // The last member alone decides the expected return code, value and error count.
    struct Case
    {
        const char *name;
        short value;
        std::function<Tavo::ErrorStatus(KtSysVarAuditor<short> &)> check;
        bool passes;
    };

    // Both bounds belong to the range: 0 and 3 pass, -1 and 4 do not.
    const auto range = [](KtSysVarAuditor<short> &a) { return a.ValidateRange(0, 3); };
    // This check is no simple range. 35 is 3 + 32 and 99 is 3 + 32 + 64, and both pass, while the
    // much smaller 5 and 8 fail.
    const auto pdmode = [](KtSysVarAuditor<short> &a) { return a.ValidatePDMODE(); };
    const Case cases[] = {
            {"range low", 0, range, true},     {"range high", 3, range, true},
            {"range below", -1, range, false}, {"range above", 4, range, false},
            {"pdmode 35", 35, pdmode, true},   {"pdmode 99", 99, pdmode, true},
            {"pdmode 5", 5, pdmode, false},    {"pdmode 8", 8, pdmode, false},
            {"pdmode -1", -1, pdmode, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbDimStyleAuditLog info(true);
        short value = c.value;
        // The auditor is made anew for each case, because its status outlives a check and would
        // carry over into the next.
        KtSysVarAuditor<short> auditor(nullptr, L"V", value, 1, &info, nullptr);
        EXPECT_EQ(c.check(auditor), c.passes ? Tavo::eOk : Tavo::eFixedAllErrors);
        EXPECT_EQ(value, c.passes ? c.value : 1);
        EXPECT_EQ(info.numErrors(), c.passes ? 0 : 1);
    }

    PvDbDimStyleAuditLog info(true);
    // With a character type, the bounds and the replacement must still be logged as numbers,
    // "0..127" and "0", and not as characters.
    unsigned char wide = 200;
    KtSysVarAuditor<unsigned char> unsignedAuditor(nullptr, L"U", wide, 0, &info, nullptr);
    EXPECT_EQ(unsignedAuditor.ValidateRange(0, 127), Tavo::eFixedAllErrors);
    EXPECT_EQ(info.lines.back(), L"Database header System Variable \"U\" Not 0..127 Set to 0");

    // An enumeration can hold a number that none of its names has; 30 is compared with the bounds
    // as a number and replaced by the fallback.
    KtDb::UnitsValue units = static_cast<KtDb::UnitsValue>(30);
    KtSysVarAuditor<KtDb::UnitsValue> unitsAuditor(nullptr, L"INSUNITS", units,
                                                   KtDb::kUnitsUndefined, &info, nullptr);
    EXPECT_EQ(unitsAuditor.ValidateRange(0, 20), Tavo::eFixedAllErrors);
    EXPECT_EQ(units, KtDb::kUnitsUndefined);
}

TEST(KtSysVarAuditor, DoubleChecksTurnOnTheirBounds)
{
    // The line is only the part behind the variable name, and null where the check passes.
    struct Case
    {
        const char *name;
        double value;
        int check; // 0 greater, 1 greater or equal, 2 range 0.5..2
        const wchar_t *line;
    };

    const double nan = std::nan("");
    // Zero separates the two lower-bound checks: it fails "greater" but passes "equal or greater".
    // NaN compares false with any bound, so neither check given it reports anything. The upper end
    // of the range, 2.0, still passes.
    const Case cases[] = {
            {"zero greater", 0.0, 0, L"Not >0 Set to 1"},
            {"zero equal or greater", 0.0, 1, nullptr},
            {"negative greater", -0.001, 0, L"Not >0 Set to 1"},
            {"negative equal or greater", -0.001, 1, L"Not >=0 Set to 1"},
            {"nan greater", nan, 0, nullptr},
            {"nan range", nan, 2, nullptr},
            {"range high", 2.0, 2, nullptr},
            {"range above", 2.5, 2, L"Not 0.5..2 Set to 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbDimStyleAuditLog info(true);
        double value = c.value;
        KtSysVarAuditor<double> auditor(nullptr, L"D", value, 1.0, &info, nullptr);
        const Tavo::ErrorStatus es = c.check == 0   ? auditor.ValidateGr(0)
                                     : c.check == 1 ? auditor.ValidateEqGr(0)
                                                    : auditor.ValidateRange(0.5, 2.0);
        if (!c.line) {
            EXPECT_EQ(es, Tavo::eOk);
            EXPECT_TRUE(info.lines.empty());
            continue;
        }
        EXPECT_EQ(es, Tavo::eFixedAllErrors);
        ASSERT_EQ(info.lines.size(), 1u);
        // Bounds are logged in their shortest form, "0.5..2" and not "0.5..2.0".
        EXPECT_EQ(info.lines[0], std::wstring(L"Database header System Variable \"D\" ") + c.line);
        EXPECT_EQ(value, 1.0);
    }
}

TEST(KtSysVarAuditor, LineWeightAndBooleanChecks)
{
    // A line weight is valid by being one of a set, not by lying in a range: 1 lies between -3 and
    // 211, which both pass, and still fails.
    for (int weight : {-3, 211, 1, 212}) {
        SCOPED_TRACE(weight);
        PvDbDimStyleAuditLog info(true);
        auto value = static_cast<KtDb::LineWeight>(weight);
        KtSysVarAuditor<KtDb::LineWeight> auditor(nullptr, L"W", value, KtDb::kLnWtByBlock, &info,
                                                  nullptr);
        const bool standard = weight == -3 || weight == 211;
        EXPECT_EQ(auditor.ValidateLineWeight(), standard ? Tavo::eOk : Tavo::eFixedAllErrors);
        EXPECT_EQ(value, standard ? weight : KtDb::kLnWtByBlock);
        if (!standard) {
            // Line weights have an error status of their own, unlike the range checks, which leave
            // eInvalidInput.
            EXPECT_EQ(auditor.status, Tavo::eBadLineWeightValue);
            // The replacement is logged as the number of its enumeration value, here -2.
            EXPECT_EQ(info.lines.back(),
                      L"Database header System Variable \"W\" Invalid Set to -2");
        }
    }

    PvDbDimStyleAuditLog info(true);
    unsigned char flag = 7;
    KtSysVarAuditor<unsigned char> auditor(nullptr, L"B", flag, 1, &info, nullptr);
    // The boolean check does not look at the value, so 7 passes; what counts is the status the
    // auditor holds at that moment.
    EXPECT_EQ(auditor.ValidateBOOL(), Tavo::eOk);
    EXPECT_TRUE(info.lines.empty());
    // An error left by an earlier check makes the boolean check report too.
    EXPECT_EQ(auditor.ValidateRange(0, 1), Tavo::eFixedAllErrors);
    EXPECT_EQ(auditor.ValidateBOOL(), Tavo::eFixedAllErrors);
    EXPECT_EQ(info.lines.back(), L"Database header System Variable \"B\" Invalid Set to True");
    EXPECT_EQ(info.numErrors(), 2);
}

TEST(KtSysVarAuditor, ColourCheckLeavesCountingToTheColourAudit)
{
    PvDbDimStyleAuditLog info(true);
    KtCmColor color;
    // The packed form lets an index of 300 into the colour; the next line makes sure that it did,
    // as otherwise the check would have nothing to find.
    ASSERT_EQ(color.setColor((0xC3u << 24) | 300u), Tavo::eOk);
    ASSERT_EQ(color.colorIndex(), 300);
    KtSysVarAuditor<KtCmColor> auditor(nullptr, L"C", color, KtCmColor(), &info, nullptr);
    EXPECT_EQ(auditor.ValidateColor(), Tavo::eFixedAllErrors);
    EXPECT_EQ(color.colorIndex(), 256);
    // The colour's own audit has counted this error. A second count by the auditor would make it
    // 2.
    EXPECT_EQ(info.numErrors(), 1);
    // The auditor adds a line with nothing but the variable name, so both texts behind it are
    // empty and two spaces remain.
    EXPECT_EQ(info.lines.back(), L"Database header System Variable \"C\"  ");

    KtCmColor good;
    ASSERT_EQ(good.setColorIndex(5), Tavo::eOk);
    KtSysVarAuditor<KtCmColor> passing(nullptr, L"C", good, KtCmColor(), &info, nullptr);
    EXPECT_EQ(passing.ValidateColor(), Tavo::eOk);
}

// Builds a bare drawing that holds just the tables and dictionaries the id checks look in, each
// with one good record where a test needs it. It sets no multileader style dictionary, and one
// test below relies on that.
class KtSysVarAuditorDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbSymtabStartRuntime();
        db = new KtDbDatabase(false, false);
        // The tables must be registered in the header before any record is added, because the
        // records below are added through the ids that the header returns.
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        header._setlayerTable(addObject(new KtDbSymbolTable));
        header._setlinetypeTable(addObject(new KtDbSymbolTable));
        header._settextStyleTable(addObject(new KtDbSymbolTable));
        header._setblockTable(addObject(new KtDbSymbolTable));
        header._setmlStyleDictionary(addObject(new KtDbDictionary));
        header.settableStyleDictionary(addObject(new KtDbDictionary));
        // Layer "0", linetype "ByLayer" and text style "Standard" are also what the fixes put in
        // place of a bad reference, so the tests compare repaired ids with these members.
        layerZero = pvDbDimStyleAddRecord(header.layerTable(), new KtDbLayerTableRecord, L"0");
        byLayer = pvDbDimStyleAddRecord(header.linetypeTable(), new KtDbLinetypeTableRecord,
                                        L"ByLayer");
        standardText = pvDbDimStyleAddRecord(header.textStyleTable(), new KtDbTextStyleTableRecord,
                                             L"Standard");
        block = pvDbDimStyleAddRecord(header.blockTable(), new KtDbBlockTableRecord, L"_Dot");
        (void)header.setbyLayerLinetypeId(byLayer);
    }

    // The objects go with the drawing, so no test deletes what it has added.
    void TearDown() override { delete db; }

    // Puts an object into the drawing without entering it in any dictionary. It is closed at once,
    // since the auditor has to open it by its id later.
    KtDbObjectId addObject(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // Enters an object in a dictionary, which makes it part of the drawing too. Both the entry and
    // the dictionary are left open by the steps here, so both are closed before the id is
    // returned.
    static KtDbObjectId addEntry(KtDbObjectId dictionaryId, const wchar_t *key, KtDbObject *entry)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbDictionary::cast(object)->setAt(key, entry, id), Tavo::eOk);
        EXPECT_EQ(entry->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    KtDbDatabase *db = nullptr;
    KtDbObjectId layerZero;
    KtDbObjectId byLayer;
    KtDbObjectId standardText;
    KtDbObjectId block;
};

TEST_F(KtSysVarAuditorDbTest, NullIdPassesOnlyWhereNullIsAllowed)
{
    using Check = std::function<Tavo::ErrorStatus(KtSysVarAuditor<KtDbHardPointerId> &)>;

    // The id type is the same for all these checks, so one table of callables can cover them.
    struct Case
    {
        const char *name;
        Check check;
        const wchar_t *line; // null when the null id passes
    };

    // A variable that must refer to something fails on null and names the standard record it
    // should have. For the optional ones null is a proper value. The linetype check takes a flag
    // for this and therefore appears twice.
    const Case cases[] = {
            {"layer", [](auto &a) { return a.ValidateLayer(); }, L"Invalid 0"},
            {"dimension style", [](auto &a) { return a.ValidateDimStyle(); }, L"Invalid Standard"},
            {"text style", [](auto &a) { return a.ValidateTextStyle(); },
             L"null object id Standard"},
            {"linetype", [](auto &a) { return a.ValidateLinetype(false); }, L"Invalid ByLayer"},
            {"linetype or null", [](auto &a) { return a.ValidateLinetype(true); }, nullptr},
            {"ucs", [](auto &a) { return a.ValidateUcsRec(); }, nullptr},
            {"block", [](auto &a) { return a.ValidateDimBlock(); }, nullptr},
            {"material", [](auto &a) { return a.ValidateMaterial(); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The audit only reports, so a failing check ends in eLeftErrorsUnfixed and the line
        // merely names the standard record.
        PvDbDimStyleAuditLog info(false);
        KtDbHardPointerId id;
        KtSysVarAuditor<KtDbHardPointerId> auditor(db, L"R", id, KtDbHardPointerId(), &info,
                                                   nullptr);
        const Tavo::ErrorStatus es = c.check(auditor);
        if (!c.line) {
            EXPECT_EQ(es, Tavo::eOk);
            continue;
        }
        EXPECT_EQ(es, Tavo::eLeftErrorsUnfixed);
        ASSERT_EQ(info.lines.size(), 1u);
        EXPECT_EQ(info.lines[0], std::wstring(L"Database header System Variable \"R\" ") + c.line);
    }

    // These two styles are held as plain object ids and not as hard pointers, so they need an
    // auditor of another type. The loop runs the multileader check first, then the table style
    // check.
    for (int which = 0; which < 2; ++which) {
        PvDbDimStyleAuditLog info(false);
        KtDbObjectId id;
        KtSysVarAuditor<KtDbObjectId> auditor(db, L"S", id, KtDbObjectId(), &info, nullptr);
        EXPECT_EQ(which ? auditor.ValidateTableStyle() : auditor.ValidateMLeaderStyle(), Tavo::eOk);
    }
}

TEST_F(KtSysVarAuditorDbTest, ReferenceOfTheWrongTableIsFixedToTheStandardRecord)
{
    PvDbDimStyleAuditLog info(true);
    // The wrong ids in this test all belong to real, open-able objects of the same drawing, so it
    // is the table that fails them and not a missing object.
    KtDbHardPointerId layer = byLayer;
    KtSysVarAuditor<KtDbHardPointerId> layerAuditor(db, L"CLAYER", layer, KtDbHardPointerId(),
                                                    &info, nullptr);
    EXPECT_EQ(layerAuditor.ValidateLayer(), Tavo::eFixedAllErrors);
    EXPECT_EQ(layerAuditor.status, Tavo::eInvalidSymbolTableName);
    // The fallback handed to the auditor was null, yet the result is layer "0": for a table
    // reference the replacement comes from the drawing.
    EXPECT_EQ(layer, layerZero);

    KtDbHardPointerId linetype = layerZero;
    KtSysVarAuditor<KtDbHardPointerId> linetypeAuditor(db, L"CELTYPE", linetype,
                                                       KtDbHardPointerId(), &info, nullptr);
    // The flag admits null only. A wrong id still fails, and it is replaced by ByLayer and not by
    // null.
    EXPECT_EQ(linetypeAuditor.ValidateLinetype(true), Tavo::eFixedAllErrors);
    EXPECT_EQ(linetype, byLayer);

    KtDbHardPointerId arrow = layerZero;
    KtSysVarAuditor<KtDbHardPointerId> blockAuditor(db, L"DIMBLK", arrow, KtDbHardPointerId(),
                                                    &info, nullptr);
    EXPECT_EQ(blockAuditor.ValidateDimBlock(), Tavo::eFixedAllErrors);
    // An arrowhead block has no standard record to fall back on; null already means the default
    // arrowhead, so the fix clears the reference.
    EXPECT_TRUE(arrow.isNull());
    EXPECT_EQ(info.lines.back(), L"Database header System Variable \"DIMBLK\" Invalid Set to Null");

    KtDbHardPointerId text = block;
    KtSysVarAuditor<KtDbHardPointerId> textAuditor(db, L"TEXTSTYLE", text, KtDbHardPointerId(),
                                                   &info, nullptr);
    EXPECT_EQ(textAuditor.ValidateTextStyle(), Tavo::eFixedAllErrors);
    EXPECT_EQ(text, standardText);

    // The remaining checks are the counterpart: each takes a record of the right table and must
    // pass, so a check that refused everything would be noticed.
    KtDbHardPointerId good = layerZero;
    EXPECT_EQ(KtSysVarAuditor<KtDbHardPointerId>(db, L"L", good, good, &info, nullptr)
                      .ValidateLayer(),
              Tavo::eOk);
    good = byLayer;
    EXPECT_EQ(KtSysVarAuditor<KtDbHardPointerId>(db, L"L", good, good, &info, nullptr)
                      .ValidateLinetype(false),
              Tavo::eOk);
    good = block;
    EXPECT_EQ(KtSysVarAuditor<KtDbHardPointerId>(db, L"L", good, good, &info, nullptr)
                      .ValidateDimBlock(),
              Tavo::eOk);
    good = standardText;
    EXPECT_EQ(KtSysVarAuditor<KtDbHardPointerId>(db, L"L", good, good, &info, nullptr)
                      .ValidateTextStyle(),
              Tavo::eOk);
}

// The id setters of a variable set take only ids that the right table of their own drawing
// holds, and keep the value they had otherwise.
TEST_F(KtSysVarAuditorDbTest, IdSettersOfAVariableSetTakeOnlyRecordsOfTheirTable)
{
    KtDbDimStyleInfo info;
    EXPECT_EQ(info.setDimblk(KtDbHardPointerId(block)), Tavo::eOk);
    EXPECT_EQ(info.setDimblk(KtDbHardPointerId(layerZero)), Tavo::eInvalidSymbolTableName);
    // The refused layer id has not displaced the block set before it.
    EXPECT_EQ(info.dimblk(), KtDbHardPointerId(block));
    EXPECT_EQ(info.setDimldrblk(KtDbHardPointerId(standardText)), Tavo::eInvalidSymbolTableName);
    // Refusing the first value a variable is offered leaves it null.
    EXPECT_TRUE(info.dimldrblk().isNull());
    EXPECT_EQ(info.setDimtxsty(KtDbHardPointerId(standardText)), Tavo::eOk);
    EXPECT_EQ(info.setDimtxsty(KtDbHardPointerId(byLayer)), Tavo::eInvalidSymbolTableName);
    EXPECT_EQ(info.dimtxsty(), KtDbHardPointerId(standardText));
    // The linetype setters follow the same rule: the extension line accepts a linetype, and the
    // dimension line refuses a block.
    EXPECT_EQ(info.setDimltex1(KtDbHardPointerId(byLayer)), Tavo::eOk);
    EXPECT_EQ(info.setDimltype(KtDbHardPointerId(block)), Tavo::eInvalidSymbolTableName);
    EXPECT_EQ(info.dimltex1(), KtDbHardPointerId(byLayer));
    EXPECT_TRUE(info.dimltype().isNull());
}

TEST_F(KtSysVarAuditorDbTest, ShapeFileTextStyleIsReported)
{
    KtDbObjectId shapes;
    {
        auto *record = new KtDbTextStyleTableRecord;
        // The record sits in the right table and differs from a good style only by this flag, so
        // the flag alone must cause the error.
        record->setIsShapeFile(true);
        shapes = pvDbDimStyleAddRecord(
                KtDbSystemInternals::getImpDatabase(db)->headerVar().textStyleTable(), record,
                L"SHAPES");
    }
    PvDbDimStyleAuditLog info(true);
    KtDbHardPointerId text = shapes;
    KtSysVarAuditor<KtDbHardPointerId> auditor(db, L"TEXTSTYLE", text, KtDbHardPointerId(), &info,
                                               nullptr);
    EXPECT_EQ(auditor.ValidateTextStyle(), Tavo::eFixedAllErrors);
    // A shape file gets wording of its own, "Is Shape file", though it is repaired with the same
    // standard style as any other bad reference.
    EXPECT_EQ(info.lines.back(),
              L"Database header System Variable \"TEXTSTYLE\" Is Shape file Standard");
    EXPECT_EQ(text, standardText);
}

TEST_F(KtSysVarAuditorDbTest, MultilineStyleFixMakesTheStandardStyleOnce)
{
    // The dictionary is still empty here, so the fix cannot find a standard style and has to make
    // one.
    const KtDbObjectId dictionaryId = db->mLStyleDictionaryId();
    PvDbDimStyleAuditLog info(true);
    // A layer is no multiline style, which forces the first fix.
    KtDbHardPointerId first = layerZero;
    KtSysVarAuditor<KtDbHardPointerId> auditor(db, L"CMLSTYLE", first, KtDbHardPointerId(), &info,
                                               nullptr);
    EXPECT_EQ(auditor.ValidateMLStyle(), Tavo::eFixedAllErrors);
    EXPECT_EQ(info.lines.back(), L"Database header System Variable \"CMLSTYLE\" Invalid Standard");
    ASSERT_FALSE(first.isNull());

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId made;
    EXPECT_EQ(KtDbDictionary::cast(object)->getAt(L"Standard", made), Tavo::eOk);
    (void)object->close();
    // The reference must hold the very entry stored under "Standard", not a style that the
    // dictionary does not know.
    EXPECT_EQ(first, made);
    // The style made has the two elements of a standard style.
    ASSERT_EQ(ktdbOpenKtDbObject(object, made, KtDb::kForRead), Tavo::eOk);
    ASSERT_NE(KtDbMlineStyle::cast(object), nullptr);
    EXPECT_EQ(KtDbMlineStyle::cast(object)->numElements(), 2);
    (void)object->close();

    // The style now passes, and a null reference finds the same one without making another.
    KtDbHardPointerId kept = first;
    EXPECT_EQ(KtSysVarAuditor<KtDbHardPointerId>(db, L"CMLSTYLE", kept, kept, &info, nullptr)
                      .ValidateMLStyle(),
              Tavo::eOk);
    KtDbHardPointerId none;
    EXPECT_EQ(KtSysVarAuditor<KtDbHardPointerId>(db, L"CMLSTYLE", none, none, &info, nullptr)
                      .ValidateMLStyle(),
              Tavo::eFixedAllErrors);
    EXPECT_EQ(none, made);
}

TEST_F(KtSysVarAuditorDbTest, StyleReferencesMustBeInTheirDictionary)
{
    const KtDbObjectId inside =
            addEntry(db->tableStyleDictionaryId(), L"Standard", new KtDbTableStyle);
    // Part of the drawing but entered in no dictionary, so looking it up among the table styles
    // must fail.
    const KtDbObjectId outside = addObject(new KtDbPlaceHolder);
    // A file's style of a class the program cannot make is read as a placeholder of that class.
    KtDbClassDictionaryEx *classes = KtDbImpDatabase::of(db)->classDictionary();
    ASSERT_NE(classes, nullptr);
    // Class numbers 600 and 601 are registered first, so that the placeholders below, which carry
    // only a number, can be traced to a class name.
    ASSERT_NE(classes->addUnrecognizedClass(600, L"AcDbTableStyle", L"TABLESTYLE", L"", 0, false,
                                            false, 27, 0),
              nullptr);
    ASSERT_NE(classes->addUnrecognizedClass(601, L"PvOtherObject", L"PVOTHER", L"", 0, false, false,
                                            27, 0),
              nullptr);
    // Both placeholders go into the table style dictionary. Being listed there is thus the same
    // for both, and only the class behind the number tells them apart.
    const auto placeholder = [&](const wchar_t *key, unsigned int number) {
        auto *kept = new KtDbUndeadObject;
        kept->proxyInfo().setOriginalClassNumber(number);
        return addEntry(db->tableStyleDictionaryId(), key, kept);
    };
    const KtDbObjectId keptStyle = placeholder(L"Kept", 600);
    const KtDbObjectId keptOther = placeholder(L"Other", 601);

    struct Case
    {
        const char *name;
        KtDbObjectId id;
        bool passes;
    };

    for (const Case &c :
         {Case{"in the dictionary", inside, true}, Case{"elsewhere", outside, false},
          Case{"a placeholder of a table style", keptStyle, true},
          Case{"a placeholder of another class", keptOther, false}}) {
        SCOPED_TRACE(c.name);
        PvDbDimStyleAuditLog info(true);
        KtDbObjectId id = c.id;
        KtSysVarAuditor<KtDbObjectId> auditor(db, L"CTABLESTYLE", id, KtDbObjectId(), &info,
                                              nullptr);
        EXPECT_EQ(auditor.ValidateTableStyle(), c.passes ? Tavo::eOk : Tavo::eFixedAllErrors);
        // A reference that fails is cleared to the null fallback, while one that passes keeps its
        // id.
        EXPECT_EQ(id.isNull(), !c.passes);
    }

    // Without a multileader style dictionary no reference can be found in it.
    PvDbDimStyleAuditLog info(false);
    // This id is a good table style, so it passed above; here it is checked against another
    // dictionary.
    KtDbObjectId id = inside;
    KtSysVarAuditor<KtDbObjectId> auditor(db, L"CMLEADERSTYLE", id, KtDbObjectId(), &info, nullptr);
    EXPECT_EQ(auditor.ValidateMLeaderStyle(), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(info.lines.back(),
              L"Database header System Variable \"CMLEADERSTYLE\" Invalid Set to Null");
}

TEST_F(KtSysVarAuditorDbTest, OwnerThatCannotBeWrittenKeepsTheValueUnfixed)
{
    // Two readers hold the layer open. An object open for read can be upgraded to write only by a
    // sole reader, so the second one blocks the auditor.
    KtDbObject *reader = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reader, layerZero, KtDb::kForRead), Tavo::eOk);
    KtDbObject *second = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(second, layerZero, KtDb::kForRead), Tavo::eOk);

    PvDbDimStyleAuditLog info(true);
    short value = 9;
    {
        // The owner is passed as already open for read, and the auditor has to upgrade it before
        // it may change the value. Its scope ends before the results are examined.
        KtSysVarAuditor<short> auditor(db, L"Dim\"dec\"", value, 4, &info, reader);
        EXPECT_EQ(auditor.ValidateRange(0, 8), Tavo::eLeftErrorsUnfixed);
    }
    // 9 lies above 8, so the error is counted and logged, but without write access to the owner
    // the value stays and no fix is counted.
    EXPECT_EQ(value, 9);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), 0);
    ASSERT_EQ(info.lines.size(), 1u);
    // With an owner, the line begins with the owner's class and "(" in place of the header
    // wording. Searching backwards from position 0 tests for a prefix, and what stands between the
    // parentheses is left open.
    EXPECT_EQ(info.lines[0].rfind(L"AcDbLayerTableRecord(", 0), 0u);
    // The variable name appears exactly as passed, with its own quotes, whereas header variables
    // get quotes around the whole name.
    EXPECT_NE(info.lines[0].find(L") Dim\"dec\" Not 0..8 Set to 4"), std::wstring::npos);
    (void)second->close();

    // With the single reader the upgrade succeeds; the owner is back to read afterwards.
    {
        // The value is still 9 from the failed attempt, so the same check runs again and only the
        // number of readers has changed.
        KtSysVarAuditor<short> auditor(db, L"Dim\"dec\"", value, 4, &info, reader);
        EXPECT_EQ(auditor.ValidateRange(0, 8), Tavo::eFixedAllErrors);
    }
    EXPECT_EQ(value, 4);
    // The log is shared by both attempts, so this single fix belongs to the second.
    EXPECT_EQ(info.numFixes(), 1);
    EXPECT_FALSE(reader->isWriteEnabled());
    (void)reader->close();
}
