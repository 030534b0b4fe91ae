// Auditing multiline text, its extents and its listing.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbExtents.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The downcast is unchecked, so the argument must be a real KtDbMText. Through the result a test
// reads and writes the stored fields directly, past the public setters.
KtDbMTextImp *mtextAuditImp(KtDbMText *text)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text));
}

// One printError call, its three strings in the order of the parameters.
struct MTextAuditFinding
{
    std::wstring value;
    std::wstring validation;
    std::wstring repair;
};

class MTextAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // Nothing is passed on to the base and no counter is touched here, so the numErrors and
    // numFixes the tests compare do not come from this override. The strings are copied, because
    // the pointers need not outlive the call; none of them may be null.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *repair) override
    {
        findings.push_back({value, validation, repair});
    }

    std::vector<MTextAuditFinding> findings;
};

class MTextAuditListHost : public PvDbTestHost
{
public:
    // Output is appended by its given length, without relying on a terminator. Successive calls
    // join into one string, so a label and its value can be searched for however the listing
    // splits them.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

class KtDbMTextAuditTest : public PvEntityDatabaseTest
{
protected:
    KtDbMTextAuditTest() : PvEntityDatabaseTest(true) {}

    /// A text in the database with the current style, closed; its id.
    KtDbObjectId addText(std::uint8_t attachment, std::uint8_t flow, std::int16_t spacing)
    {
        // Once added, the text belongs to the database and is still open, which is what lets the
        // fields be written before the close. The checks are EXPECT and not ASSERT because ASSERT
        // needs a function that returns void.
        auto *text = new KtDbMText;
        text->setDatabaseDefaults(db.get());
        EXPECT_EQ(text->setTextStyle(db->textstyle()), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
        // The three values go in after setDatabaseDefaults, which would otherwise be free to
        // overwrite them, and directly into the fields, so out-of-range numbers such as 12 can be
        // stored.
        KtDbMTextImp *imp = mtextAuditImp(text);
        imp->m_attachment = attachment;
        imp->m_flowDirection = flow;
        imp->m_lineSpacingStyle = spacing;
        EXPECT_EQ(text->close(), Tavo::eOk);
        return id;
    }

    // The text must be open; the fields themselves are compared, so a getter cannot hide a bad
    // stored value.
    static void expectValues(KtDbMText *text, int attachment, int flow, int spacing)
    {
        const KtDbMTextImp *imp = mtextAuditImp(text);
        EXPECT_EQ(imp->m_attachment, attachment);
        EXPECT_EQ(imp->m_flowDirection, flow);
        EXPECT_EQ(imp->m_lineSpacingStyle, spacing);
    }
};

} // namespace

TEST_F(KtDbMTextAuditTest, BadEnumeratedValuesAreReportedAndRepairedInFixMode)
{
    // Each value lies outside its own range: 12 is not in 1..9, 7 is not in 1..5 and 0 is neither
    // 1 nor 2.
    const KtDbObjectId id = addText(12, 7, 0);
    // Rows stand in the order the audit reports them, spacing first, which differs from the
    // argument order of addText.
    const std::vector<std::vector<std::wstring>> expected = {
            {L"Line spacing style (0)", L"Not 1 or 2", L"Set to 1"},
            {L"Attachment point (12)", L"Not 1..9", L"Set to 1"},
            {L"Drawing direction (7)", L"Not 1..5", L"Set to 1"},
    };
    {
        // The inner scope closes this reader before the repairing pass. Left open, it would be a
        // second reader and block the upgrade to write access.
        KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
        ASSERT_EQ(text.openStatus(), Tavo::eOk);
        MTextAuditInfo audit;
        EXPECT_EQ(text->audit(&audit), Tavo::eLeftErrorsUnfixed);
        // This has to be fatal, since the loop below indexes three findings.
        ASSERT_EQ(audit.findings.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(audit.findings[i].value, expected[i][0]);
            EXPECT_EQ(audit.findings[i].validation, expected[i][1]);
            EXPECT_EQ(audit.findings[i].repair, expected[i][2]);
        }
        EXPECT_EQ(audit.numErrors(), 3);
        // The repair wording is the same without fix mode; the zero count and the unchanged fields
        // show that nothing was written.
        EXPECT_EQ(audit.numFixes(), 0);
        expectValues(text.object(), 12, 7, 0);
    }
    // Opened for read on purpose: the audit has to obtain write access by itself when it repairs.
    KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
    MTextAuditInfo audit;
    audit.setFixErrors(true);
    EXPECT_EQ(text->audit(&audit), Tavo::eFixedAllErrors);
    EXPECT_EQ(audit.findings.size(), 3u);
    EXPECT_EQ(audit.numErrors(), 3);
    EXPECT_EQ(audit.numFixes(), 3);
    expectValues(text.object(), 1, 1, 1);
    // Repaired, the text audits clean and answers the base's result.
    MTextAuditInfo again;
    again.setFixErrors(true);
    EXPECT_EQ(text->audit(&again), Tavo::eOk);
    EXPECT_TRUE(again.findings.empty());
}

TEST_F(KtDbMTextAuditTest, ARepairWithoutWriteAccessIsLeftUnfixed)
{
    // Just the attachment is bad here, so one error is expected and the other two values must come
    // through untouched.
    const KtDbObjectId id = addText(12, 1, 1);
    // A second reader keeps the text from being opened for write.
    KtDbObjectPointer<KtDbMText> other(id, KtDb::kForRead);
    KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
    ASSERT_EQ(text.openStatus(), Tavo::eOk);
    MTextAuditInfo audit;
    audit.setFixErrors(true);
    EXPECT_EQ(text->audit(&audit), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 0);
    expectValues(text.object(), 12, 1, 1);
}

TEST_F(KtDbMTextAuditTest, AShapeStyleIsReplacedByTheStandardStyle)
{
    auto *shapes = new KtDbTextStyleTableRecord;
    ASSERT_EQ(shapes->setName(L"SHAPES"), Tavo::eOk);
    // This flag is what makes the style unfit for a text; the name SHAPES plays no part in the
    // check.
    shapes->setIsShapeFile(true);
    KtDbObjectId shapesId;
    {
        KtDbObjectPointer<KtDbTextStyleTable> table(db->textStyleTableId(), KtDb::kForWrite);
        ASSERT_EQ(table.openStatus(), Tavo::eOk);
        ASSERT_EQ(table->add(shapesId, shapes), Tavo::eOk);
        (void)shapes->close();
    }
    // The text starts with the database's current style and is switched afterwards, once the shape
    // record has an id.
    const KtDbObjectId id = addText(1, 1, 1);
    {
        KtDbObjectPointer<KtDbMText> text(id, KtDb::kForWrite);
        // Set on the implementation object, not through the public setter that addText uses. The
        // scope then closes the writer so that the text can be opened for read below.
        mtextAuditImp(text.object())->setTextStyle(shapesId);
    }
    KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
    MTextAuditInfo audit;
    audit.setFixErrors(true);
    EXPECT_EQ(text->audit(&audit), Tavo::eFixedAllErrors);
    ASSERT_EQ(audit.findings.size(), 1u);
    // Only the fixed start of the value is compared; what follows the brackets depends on the
    // object and is printed if the check fails.
    const std::wstring prefix = L"Text Style ((";
    EXPECT_EQ(audit.findings[0].value.compare(0, prefix.size(), prefix), 0)
            << audit.findings[0].value;
    EXPECT_EQ(audit.findings[0].validation, L"Invalid");
    EXPECT_EQ(audit.findings[0].repair, L"Set to Default");
    // The base record class is enough here, as only the name is read.
    KtDbObjectPointer<KtDbSymbolTableRecord> style(text->textStyle(), KtDb::kForRead);
    ASSERT_EQ(style.openStatus(), Tavo::eOk);
    KtString name;
    ASSERT_EQ(style->getName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name.kwszPtr()), L"Standard");
}

TEST_F(KtDbMTextAuditTest, ARoundTripEntryThatIsNoRecordIsRemoved)
{
    // All three enumerated values are valid, so the single finding can come only from the
    // dictionary entry.
    const KtDbObjectId id = addText(1, 1, 1);
    {
        KtDbObjectPointer<KtDbMText> text(id, KtDb::kForWrite);
        ASSERT_EQ(text->createExtensionDictionary(), Tavo::eOk);
        KtDbObjectPointer<KtDbDictionary> extension(text->extensionDictionary(), KtDb::kForWrite);
        ASSERT_EQ(extension.openStatus(), Tavo::eOk);
        auto *wrong = new KtDbDictionary;
        KtDbObjectId wrongId;
        // A dictionary is stored under the key where a record belongs. The new object is open
        // after setAt and is closed before the audit runs.
        ASSERT_EQ(extension->setAt(L"ACAD_MTEXT_RT", wrong, wrongId), Tavo::eOk);
        (void)wrong->close();
    }
    KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
    MTextAuditInfo audit;
    audit.setFixErrors(true);
    EXPECT_EQ(text->audit(&audit), Tavo::eFixedAllErrors);
    ASSERT_EQ(audit.findings.size(), 1u);
    const std::wstring prefix = L"Extension dictionary entry \"ACAD_MTEXT_RT\" ";
    EXPECT_EQ(audit.findings[0].value.compare(0, prefix.size(), prefix), 0)
            << audit.findings[0].value;
    // The finding must also name the class of the object it met.
    EXPECT_NE(audit.findings[0].value.find(L"Dictionary"), std::wstring::npos);
    EXPECT_EQ(audit.findings[0].repair, L"Removed");
    // The removed entry was the one put into the dictionary, so the extension dictionary must go
    // too. A null id and the id of an erased object both count as gone.
    EXPECT_TRUE(text->extensionDictionary().isNull() || text->extensionDictionary().isErased());
}

TEST_F(KtDbMTextAuditTest, TheExtentsHoldTheFourWorldCorners)
{
    // This text lives on the stack and is never added to a database, so the extents must work
    // without one.
    KtDbMText text;
    ASSERT_EQ(text.setWidth(10.0), Tavo::eOk);
    ASSERT_EQ(text.setHeight(4.0), Tavo::eOk);
    ASSERT_EQ(text.setRotation(3.141592653589793 / 6.0), Tavo::eOk);
    ASSERT_EQ(text.setLocation(KtGePoint3d(1, 2, 0)), Tavo::eOk);
    KtDbExtents extents;
    ASSERT_EQ(text.getGeomExtents(extents), Tavo::eOk);
    KtArray<KtGePoint3d> corners;
    text.getBoundingPoints(corners);
    ASSERT_EQ(corners.length(), 4);
    // The expected box is built from the same text's corner points, so the test checks that the
    // two answers agree, not the corners themselves.
    KtDbExtents expected;
    for (int i = 0; i < 4; ++i)
        expected.addPoint(corners[i]);
    EXPECT_TRUE(extents.minPoint().isEqualTo(expected.minPoint()));
    EXPECT_TRUE(extents.maxPoint().isEqualTo(expected.maxPoint()));
    // The box of a text turned by 30 degrees is wider than the text.
    EXPECT_GT(extents.maxPoint().x - extents.minPoint().x, 10.0);
}

TEST_F(KtDbMTextAuditTest, ListShowsTheTextLinesWithTheirNames)
{
    // Attachment 5 is listed as "Middle center" and flow 5 as "Depends on STYLE", two of the
    // strings looked for below.
    const KtDbObjectId id = addText(5, 5, 1);
    {
        KtDbObjectPointer<KtDbMText> text(id, KtDb::kForWrite);
        ASSERT_EQ(text->setContents(L"Hello"), Tavo::eOk);
    }
    PvDbTestHostScopeWith<MTextAuditListHost> scope;
    {
        KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
        text->list();
    }
    const std::wstring &shown = scope.host.shown;
    for (const wchar_t *expected :
         {L"Text style:", L"Standard", L"Location:", L"Width:", L"Rotation:", L"Height:",
          L"Attachment point:", L"Middle center", L"Flow direction:", L"Depends on STYLE",
          L"Contents:", L"Hello"})
        EXPECT_NE(shown.find(expected), std::wstring::npos) << expected;
    // A missing "Contents:" would give npos, the largest value, and pass this comparison; the loop
    // above is what rules that out.
    EXPECT_LT(shown.find(L"Text style:"), shown.find(L"Contents:"));
}
