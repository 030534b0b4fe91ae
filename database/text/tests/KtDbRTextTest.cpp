// RText: its defaults and class, finding and reading the file it names, layout and drawing,
// transforms and DWG and DXF filing.

#include "KtDbRText.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbObjectPointer.h"
#include "KtDbRTextImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMTextRecordingDraw.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbRTextFuzzDriver.h"
#include "PvDbRoundTrip.h"
#include "PvDbTextBoxFont.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A host whose search path is one folder: a name found there exactly is answered.
class RTextTestHost : public PvDbTestHost
{
public:
    // Each request is recorded in asked before it is checked, so a refused name is listed too,
    // with a null one stored as an empty string. While support is empty every name is refused.
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        asked.emplace_back(name ? name : L"");
        if (support.empty() || !name)
            return Tavo::eFileNotFound;
        // Joining an absolute name with "/" drops support and keeps the name as it stands. Whether
        // case matters is left to the file system, so the tests built on this host need one that
        // tells "legend.txt" from "LEGEND.TXT".
        const fs::path path = support / fs::path(name);
        if (!fs::exists(path))
            return Tavo::eFileNotFound;
        const std::wstring text = path.wstring();
        // The terminating NUL needs a place as well, so a path exactly as long as the buffer is
        // refused: a length of 10 takes at most 9 characters. This also guarantees that the copy
        // below ends in a NUL.
        if (static_cast<int>(text.size()) >= length)
            return Tavo::eBufferTooSmall;
        std::wcsncpy(buffer, text.c_str(), static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The text is taken by its count and need not end in a NUL. Output piles up over calls
        // until a test clears it.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    fs::path support;
    std::vector<std::wstring> asked;
    std::wstring shown;
};

// Reaches the state that the public class does not offer: flags, fragments, laid-out size and the
// file loader. The cast is static, so nothing checks the type at run time.
RTextImp *rtextTestImp(RText &text)
{
    return static_cast<RTextImp *>(KtDbSystemInternals::getImpObject(&text));
}

// Missing parent folders are made first, so a test can name a nested path directly. An existing
// file is replaced. Binary mode and the string's own length let NUL bytes through, and the stream
// closes on return, so the file is complete before it is read.
void rtextTestWrite(const fs::path &path, const std::string &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Gives each test a temporary tree of its own with two sibling folders, one standing for the
// drawing's folder and one for the host's search path. Tests put different text in each file, so
// the text that comes back tells which file was chosen.
class KtDbRTextTest : public PvDbTextBoxFixture
{
protected:
    void SetUp() override
    {
        PvDbTextBoxFixture::SetUp();
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and root can
        // only be taken from the string after the call.
        std::string pattern = (fs::temp_directory_path() / "rtext-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        drawingFolder = root / "drawing";
        host.support = root / "support";
        fs::create_directories(drawingFolder);
        fs::create_directories(host.support);
        // The drawing's folder is known through this name alone. No plan.dwg is written, as the
        // lookups need only the folder part.
        KtDbSystemInternals::getImpDatabase(db.get())->setOriginalFileName(
                (drawingFolder / "plan.dwg").wstring().c_str());
        host.setWorkingDatabase(db.get());
        (void)ktdbSetHostApplicationServices(&host);
    }

    // The host is a member of this fixture, so the former host must be installed again before the
    // fixture goes away. Otherwise the global host pointer would be left pointing at a destroyed
    // object.
    void TearDown() override
    {
        (void)ktdbSetHostApplicationServices(&scope.host);
        host.setWorkingDatabase(nullptr);
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that can't be removed does
        // not fail a test that has passed.
        fs::remove_all(root, ignored);
        PvDbTextBoxFixture::TearDown();
    }

    /// A text in the database showing the file named name.
    RText *makeText(const wchar_t *name)
    {
        // Once added, the object belongs to the database, so callers close it and do not delete
        // it. It comes back still open, ready for further setters.
        auto *text = new RText;
        text->setStringContents(name);
        text->setHeight(1.0);
        KtDbObjectId id;
        // EXPECT is used since the ASSERT macros return without a value and so can't stand in a
        // function that returns a pointer.
        EXPECT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
        return text;
    }

    /// The texts drawn for the entity.
    static std::vector<std::wstring> drawnTexts(RText *text, KtDbDatabase *db)
    {
        // A fresh recorder for each call means the result holds the texts of this one drawing. A
        // true result from worldDraw says that no drawing per viewport is needed, which is
        // expected even when nothing is drawn.
        LayoutTestDraw draw(kKtGiStandardDisplay, db);
        EXPECT_TRUE(text->worldDraw(&draw));
        std::vector<std::wstring> out;
        for (const auto &t : draw.calls.texts)
            out.push_back(t.second);
        return out;
    }

    // Goes straight to the loader without layout or drawing, so the result is the file's text or
    // the error text. A null string pointer becomes an empty string, since building a std::wstring
    // from null is undefined.
    std::wstring shown(const wchar_t *name)
    {
        RText *text = makeText(name);
        const KtString result = rtextTestImp(*text)->loadString();
        (void)text->close();
        return result.kwszPtr() ? result.kwszPtr() : L"";
    }

    fs::path root;
    // Lies beside the support folder under root, which is what lets a name starting with
    // "..\\support" climb from here into the search path's folder.
    fs::path drawingFolder;
    RTextTestHost host;
};

TEST_F(KtDbRTextTest, ANewOneHasItsDefaultsAndTheClassMakesIt)
{
    // This object is never added to a database, so the defaults come from the constructor alone.
    RText text;
    EXPECT_DOUBLE_EQ(text.getHeight(), 0.2);
    EXPECT_TRUE(text.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(text.getPoint().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_DOUBLE_EQ(text.getRotAngle(), 0.0);
    EXPECT_FALSE(text.isStringExpression());
    EXPECT_FALSE(text.enabledMTextSequences());
    EXPECT_TRUE(text.getStringContents().isEmpty());

    text.setToExpression(true);
    text.enableMTextSequences(true);
    // The two switches are separate bits: 1 for an expression and 2 for MText sequences. Both
    // together give 3, and clearing the expression must leave 2 untouched.
    EXPECT_EQ(rtextTestImp(text)->flags(), 3);
    text.setToExpression(false);
    EXPECT_EQ(rtextTestImp(text)->flags(), 2);

    KtRxClass *cls = ktrxFindClass(L"RText");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, RText::desc());
    EXPECT_STREQ(cls->dxfName(), L"RText");
    // The application name is this project's own, like that of the arc-aligned text.
    EXPECT_STREQ(cls->appName(), L"RText|MORVA|support@morva.invalid");
    // The class description makes the object on the heap with no database involved, so the test
    // owns it and deletes it.
    KtRxObject *made = cls->create();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(RText::cast(made), nullptr);
    delete made;
}

// The file a drawing names is looked for in the drawing's folder, then the host's search
// path; "\" separates folders as "/" does, and case only counts when an exact name exists.
TEST_F(KtDbRTextTest, TheNamedFileIsFoundByTheFileRules)
{
    rtextTestWrite(drawingFolder / "notes" / "Title.txt", "in the drawing's folder");
    rtextTestWrite(host.support / "legend.txt", "on the search path");
    // Three names that differ only in case, each with its own text, two in the drawing's folder
    // and one on the search path. They can exist side by side only on a file system that respects
    // case.
    rtextTestWrite(drawingFolder / "both.txt", "exact");
    rtextTestWrite(drawingFolder / "BOTH.TXT", "other case");
    rtextTestWrite(host.support / "Both.txt", "search path");
    rtextTestWrite(host.support / "Lib" / "Part.txt", "under a folder of the search path");

    // For "bOTH.txt" neither folder has the exact name, and in the drawing's folder "BOTH.TXT"
    // comes before "both.txt" because B is 66 and b is 98. "Both.txt" has only other cases there,
    // so the exact name on the search path wins. "Lib\\part.txt" is found despite the small p, as
    // its folder matches exactly, while "LEGEND.TXT" directly on the search path is not.
    const struct
    {
        const wchar_t *name;
        const wchar_t *text;
    } cases[] = {
            {L"notes/Title.txt", L"in the drawing's folder"},
            {L"notes\\Title.txt", L"in the drawing's folder"},
            {L"NOTES\\title.TXT", L"in the drawing's folder"},
            {L"legend.txt", L"on the search path"},
            {L"LEGEND.TXT", kRTextFileOpenError}, // the host matches names exactly
            {L"both.txt", L"exact"},
            {L"BOTH.TXT", L"other case"},
            {L"Both.txt", L"search path"}, // an exact name anywhere before any other case
            {L"bOTH.txt", L"other case"},  // of several, the first in code-point order
            {L"Lib\\part.txt", L"under a folder of the search path"},
            {L"missing.txt", kRTextFileOpenError},
            {L"..\\support\\legend.txt", L"on the search path"},
            {L"", kRTextFileOpenError},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.name), c.text);
    }
    // An absolute name must be found as well, though it is not relative to either folder.
    const std::wstring absolute = (drawingFolder / "notes" / "Title.txt").wstring();
    EXPECT_EQ(shown(absolute.c_str()), L"in the drawing's folder");
}

TEST_F(KtDbRTextTest, OnlyRegularFilesUpToOneMebibyteAreRead)
{
    // The limit itself is still allowed: a file of exactly kRTextMaxFileBytes is read whole,
    // giving one character for each byte.
    rtextTestWrite(drawingFolder / "limit.txt", std::string(kRTextMaxFileBytes, 'a'));
    rtextTestWrite(drawingFolder / "big.txt", std::string(2 * kRTextMaxFileBytes, 'a'));
    // The explicit length of 5 is needed because a string built from the literal alone would stop
    // at the NUL and hold just "ab". What is shown ends at that NUL.
    rtextTestWrite(drawingFolder / "nul.txt", std::string("ab\0cd", 5));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. A loader
    // that opened it plainly would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((drawingFolder / "pipe.txt").c_str(), 0600), 0);
    fs::create_directories(drawingFolder / "folder.txt");

    EXPECT_EQ(shown(L"limit.txt").size(), static_cast<std::size_t>(kRTextMaxFileBytes));
    EXPECT_EQ(shown(L"big.txt"), kRTextFileOpenError);
    EXPECT_EQ(shown(L"pipe.txt"), kRTextFileOpenError); // and the read does not block
    EXPECT_EQ(shown(L"folder.txt"), kRTextFileOpenError);
    EXPECT_EQ(shown(L"nul.txt"), L"ab");
}

TEST_F(KtDbRTextTest, DrawingShowsTheFileTheErrorOrForAnExpressionNothing)
{
    // The file holds the six characters ab\Pcd. With MText sequences off they are drawn as one
    // literal text; with them on, \P starts a new paragraph and two texts are drawn.
    rtextTestWrite(drawingFolder / "codes.txt", "ab\\Pcd");
    RText *text = makeText(L"codes.txt");
    EXPECT_EQ(drawnTexts(text, db.get()), std::vector<std::wstring>({L"ab\\Pcd"}));
    EXPECT_GT(rtextTestImp(*text)->laidOutWidth(), 0.0);

    // Each change empties the cache: the next drawing reads the file again.
    rtextTestWrite(drawingFolder / "codes.txt", "ab\\Pcd");
    text->enableMTextSequences(true);
    // The cache must be empty right after the setter, before any drawing has had a chance to
    // rebuild it.
    EXPECT_TRUE(rtextTestImp(*text)->fragments().isEmpty());
    EXPECT_EQ(drawnTexts(text, db.get()), std::vector<std::wstring>({L"ab", L"cd"}));

    // A drawn cache stays until something changes, even when the file goes away.
    fs::remove(drawingFolder / "codes.txt");
    EXPECT_EQ(drawnTexts(text, db.get()), std::vector<std::wstring>({L"ab", L"cd"}));
    // The height has nothing to do with the file, yet changing it drops the cache too. The next
    // drawing therefore looks for the removed file and shows the error text.
    text->setHeight(2.0);
    EXPECT_EQ(drawnTexts(text, db.get()), std::vector<std::wstring>({kRTextFileOpenError}));

    // An expression draws nothing at all. The file is still missing at this point, so this also
    // shows that the error text is not drawn for one.
    text->setToExpression(true);
    EXPECT_TRUE(drawnTexts(text, db.get()).empty());
    (void)text->close();
}

TEST_F(KtDbRTextTest, HeightZeroTakesTheStylesLastHeightAndExtentsFollowTheLayout)
{
    rtextTestWrite(drawingFolder / "one.txt", "abc");
    RText *text = makeText(L"one.txt");
    // A height of 0 stands for the prior size of the text style, set to 2.5 below, and not for a
    // text without size.
    text->setHeight(0.0);
    text->setPoint(KtGePoint3d(1, 2, 0));
    auto *record = new KtDbTextStyleTableRecord;
    ASSERT_EQ(record->setName(L"Notes"), Tavo::eOk);
    ASSERT_EQ(record->setPriorSize(2.5), Tavo::eOk);
    KtDbObjectId styleId;
    ASSERT_EQ(db->addKtDbObject(styleId, record), Tavo::eOk);
    (void)record->close();
    text->setTextStyle(styleId);
    KtMTextRendererData data;
    // Fills the data without drawing, so the height taken from the style can be checked on its
    // own. Attachment 1 is the top left corner, which is why the box further down hangs below the
    // insertion point, and width 0 sets no wrapping width.
    rtextTestImp(*text)->rendererData(data, KtString());
    EXPECT_DOUBLE_EQ(data.m_textHeight, 2.5);
    EXPECT_EQ(data.m_attachment, 1);
    EXPECT_DOUBLE_EQ(data.m_width, 0.0);

    (void)drawnTexts(text, db.get());
    // The laid-out sizes come from the drawing just made, so they must be read after it.
    const double width = rtextTestImp(*text)->laidOutWidth();
    const double height = rtextTestImp(*text)->laidOutHeight();
    ASSERT_GT(width, 0.0);
    ASSERT_GT(height, 0.0);
    // The box runs from the insertion point along the direction and down the page.
    const KtGiRegenType extents = static_cast<KtGiRegenType>(7);

    // Keeps the box an entity reports instead of drawing it. The member is mutable because
    // setExtents is const in the drawing interface.
    struct ExtentsGeometry : LayoutTestGeometry
    {
        mutable std::vector<KtGePoint3d> box;

        void setExtents(const KtGePoint3d *points) const override
        {
            // Takes exactly two points, the lower left and the upper right corner, so the caller
            // must pass at least that many.
            box.assign(points, points + 2);
        }
    };

    // Both ways to reach the geometry lead to the same object g, so the box is caught whichever of
    // them the entity uses.
    struct Redirect : LayoutTestDraw
    {
        using LayoutTestDraw::LayoutTestDraw;
        mutable ExtentsGeometry g;

        KtGiWorldGeometry &geometry() const override { return g; }

        KtGiGeometry *rawGeometry() const override { return &g; }
    } redirect(extents, db.get());

    // Texts drawn through g have to land in the list that is checked below, so the two are tied
    // together before the drawing starts.
    redirect.g.calls = &redirect.calls;
    ExtentsGeometry &geometry = redirect.g;
    EXPECT_TRUE(text->worldDraw(&redirect));
    ASSERT_EQ(geometry.box.size(), 2u);
    // The insertion point (1, 2) is the top left corner. A layout 4 wide and 3 high would give the
    // corners (1, -1) and (5, 2).
    EXPECT_TRUE(geometry.box[0].isEqualTo(KtGePoint3d(1, 2 - height, 0)));
    EXPECT_TRUE(geometry.box[1].isEqualTo(KtGePoint3d(1 + width, 2, 0)));
    // When extents are asked for, the box alone is reported and no text is drawn.
    EXPECT_TRUE(redirect.calls.texts.empty());
    (void)text->close();
}

TEST_F(KtDbRTextTest, TransformsScaleTheHeightAndKeepTheRotation)
{
    RText text;
    text.setHeight(1.5);
    text.setRotAngle(0.5);
    text.setPoint(KtGePoint3d(1, 1, 0));
    // The scaling is about the origin, so the point moves from (1, 1) to (2, 2) while the height
    // goes from 1.5 to 3. A uniform scaling turns nothing, so the angle stays.
    EXPECT_EQ(text.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.getHeight(), 3.0);
    EXPECT_DOUBLE_EQ(text.getRotAngle(), 0.5);
    EXPECT_TRUE(text.getPoint().isEqualTo(KtGePoint3d(2, 2, 0)));

    // A new matrix is the identity, so changing this one entry stretches x alone and leaves y and
    // z as they are. That is the uneven scaling a copy refuses.
    KtGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    KtDbEntity *copy = nullptr;
    EXPECT_EQ(text.getTransformedCopy(stretch, copy), Tavo::eCannotScaleNonUniformly);
    // A refused copy leaves the pointer null, so there is nothing to free.
    EXPECT_EQ(copy, nullptr);
    // transformBy itself takes any matrix.
    EXPECT_EQ(text.transformBy(stretch), Tavo::eOk);
}

TEST_F(KtDbRTextTest, DwgFieldsReadBack)
{
    // The values set here differ from the defaults of a new text, so a field lost on the way would
    // show in the copy. Only one of the two flags is set, which would reveal bits read in exchange
    // for each other.
    RText text;
    text.setPoint(KtGePoint3d(1, 2, 3));
    text.setNormal(KtGeVector3d(0, 0, -1));
    text.setRotAngle(0.25);
    text.setHeight(4.0);
    text.enableMTextSequences(true);
    text.setStringContents(L"folder\\file.txt");
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(text.dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    RText copy;
    ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(copy.getPoint().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(copy.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_DOUBLE_EQ(copy.getRotAngle(), 0.25);
    EXPECT_DOUBLE_EQ(copy.getHeight(), 4.0);
    EXPECT_TRUE(copy.enabledMTextSequences());
    EXPECT_FALSE(copy.isStringExpression());
    EXPECT_EQ(std::wstring(copy.getStringContents().kwszPtr()), L"folder\\file.txt");
    // The read must end exactly where the data ends. A field written but not read, or read with
    // another size, would leave a difference here even if the values above happened to agree.
    EXPECT_EQ(static_cast<std::size_t>(filer.tell()), filer.bytes().size());
}

TEST_F(KtDbRTextTest, DxfGroupsAndLongContentsReadBack)
{
    // Contents are cut into pieces of 250 characters: full ones go out under code 3 and the last
    // under code 1. So 600 gives 250, 250 and 100, and 249 fits in one piece. Empty contents still
    // write a single empty group 1.
    const struct
    {
        int length;
        std::vector<std::pair<short, std::size_t>> pieces;
    } cases[] = {
            {0, {{1, 0}}},
            {249, {{1, 249}}},
            {600, {{3, 250}, {3, 250}, {1, 100}}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        std::wstring contents;
        // The alphabet repeats every 26 letters and 250 is not a multiple of 26, so the second
        // piece starts with q and the third with g. Pieces swapped or dropped on reading would
        // therefore not compare equal.
        for (int i = 0; i < c.length; ++i)
            contents += static_cast<wchar_t>(L'a' + i % 26);
        RText text;
        text.setPoint(KtGePoint3d(1, 2, 3));
        text.setRotAngle(0.5);
        text.setHeight(2.0);
        text.setToExpression(true);
        text.setStringContents(contents.c_str());
        PvDbDxfRecordingOutFiler out;
        ASSERT_EQ(text.dxfOutFields(&out), Tavo::eOk);
        const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"RText");
        std::vector<short> codes;
        std::vector<std::pair<short, std::size_t>> pieces;
        for (const PvDbDxfGroup &g : own) {
            codes.push_back(g.code);
            if (g.code == 1 || g.code == 3)
                pieces.emplace_back(g.code, g.text.size());
        }
        EXPECT_EQ(pieces, c.pieces);
        // No 210 for the default normal.
        std::vector<short> expected = {10, 50, 40, 7, 70};
        for (const auto &p : c.pieces)
            expected.push_back(p.first);
        // The order of the groups is checked along with their presence. The point counts once, as
        // the recorder keeps its three coordinates in one group under code 10.
        EXPECT_EQ(codes, expected);

        // Turns the recorded groups into the text form of a DXF file, a line for the code and a
        // line for the value, so that what was written is also what is read back.
        std::string groups = "100\nAcDbEntity\n8\n0\n100\nRText\n";
        for (const PvDbDxfGroup &g : own) {
            if (g.code == 1 || g.code == 3 || g.code == 7) {
                groups += std::to_string(g.code) + "\n" + std::string(g.text.begin(), g.text.end())
                          + "\n";
            } else if (g.code == 10) {
                // In a file the coordinates of a point are separate groups, 10, 20 and 30, so the
                // one recorded group is spelled out as three.
                groups += "10\n1\n20\n2\n30\n3\n";
            } else {
                // A file carries angles in degrees.
                const double value = g.code == 50 ? g.numbers[0] * 180.0 / M_PI : g.numbers[0];
                groups += std::to_string(g.code) + "\n" + std::to_string(value) + "\n";
            }
        }
        // The normal was left out on writing because it is the default. A reversed one is added by
        // hand so that reading code 210 is tested as well.
        groups += "210\n0\n220\n0\n230\n-1\n";
        PvEntityDxfGroups dxf(db.get(), groups, false, "RTEXT");
        dxf.filer->haltAtClassBoundries(true);
        RText copy;
        ASSERT_EQ(copy.dxfInFields(dxf.filer.get()), Tavo::eOk);
        EXPECT_EQ(std::wstring(copy.getStringContents().kwszPtr()), contents);
        EXPECT_TRUE(copy.getPoint().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_NEAR(copy.getRotAngle(), 0.5, 1e-6);
        EXPECT_DOUBLE_EQ(copy.getHeight(), 2.0);
        EXPECT_TRUE(copy.isStringExpression());
        EXPECT_TRUE(copy.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    }
}

TEST_F(KtDbRTextTest, DxfInputWithoutItsSubclassChangesNothing)
{
    // The group 1 with "x" sits under another class's marker. Taking it for the contents would
    // overwrite "kept", so the text must skip it and still report success.
    PvEntityDxfGroups dxf(db.get(), "100\nAcDbEntity\n8\n0\n100\nOther\n1\nx\n", false, "RTEXT");
    dxf.filer->haltAtClassBoundries(true);
    RText text;
    text.setStringContents(L"kept");
    ASSERT_EQ(text.dxfInFields(dxf.filer.get()), Tavo::eOk);
    EXPECT_EQ(std::wstring(text.getStringContents().kwszPtr()), L"kept");
    EXPECT_DOUBLE_EQ(text.getHeight(), 0.2);
}

TEST_F(KtDbRTextTest, ListShowsStylePointHeightRotationAndTheStoredName)
{
    RText *text = makeText(L"notes\\title.txt");
    text->setPoint(KtGePoint3d(1, 2, 0));
    text->setHeight(3.5);
    // Drops whatever was printed before, so the searches below see the output of list alone.
    host.shown.clear();
    text->list();
    (void)text->close();
    const wchar_t *const labels[] = {L"Text style:", L"Insertion point:", L"Text height:",
                                     L"Rotation angle:", L"Text value:"};
    // Each search starts where the previous label was found, so the labels must appear in this
    // order and not merely somewhere in the output.
    std::size_t at = 0;
    for (const wchar_t *label : labels) {
        SCOPED_TRACE(label);
        const std::size_t found = host.shown.find(label, at);
        ASSERT_NE(found, std::wstring::npos);
        at = found;
    }
    // The name is looked for after the last label and with its backslash, since list shows it as
    // stored and not as a resolved path.
    EXPECT_NE(host.shown.find(L"notes\\title.txt", at), std::wstring::npos);
    EXPECT_NE(host.shown.find(L"3.5"), std::wstring::npos);
}

// The explode hook is a plain function with no object to keep state in, so the count is global.
// Each case of the format test sets it back to 0.
int g_rtextExplodes = 0;

// Replaces exploding for these tests with a fixed result of two lines, which is the number the R12
// test expects in the block. Any entity gets the lines, but only an RText is counted. The new
// lines are handed over to the caller through the array.
Tavo::ErrorStatus rtextTestExplode(const KtDbEntity *entity, KtArray<KtRxObject *> &entitySet)
{
    if (RText::cast(entity))
        ++g_rtextExplodes;
    entitySet.append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    entitySet.append(new KtDbLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0)));
    return Tavo::eOk;
}

class KtDbRTextSaveTest : public PvEntityDatabaseTest
{
protected:
    KtDbRTextSaveTest() : PvEntityDatabaseTest(true, true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // Starts from the hooks in force, so that only explode is replaced and the rest keep
        // working. The former set is kept for TearDown, because hooks are shared by the whole
        // process and would leak into other tests.
        PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
        hooks.explode = &rtextTestExplode;
        m_former = PvDbEntityDrawHooks::install(&hooks);
    }

    void TearDown() override
    {
        PvDbEntityDrawHooks::install(&m_former);
        PvEntityDatabaseTest::TearDown();
    }

private:
    PvDbEntityDrawHooks m_former;
};

TEST_F(KtDbRTextSaveTest, OlderThan2000FormatsGetTheExplodedGeometry)
{
    // AC1015 is the 2000 format, the first that keeps the entity as it is. AC1014 (R14) and AC1009
    // (R12) have the pieces take its place.
    const struct
    {
        KtDb::KtDbDwgVersion version;
        bool exploded;
    } cases[] = {{KtDb::kDwgAC1015, false}, {KtDb::kDwgAC1014, true}, {KtDb::kDwgAC1009, true}};

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        g_rtextExplodes = 0;
        KtDbObject *space = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(space, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        auto *model = KtDbBlockTableRecord::cast(space);
        ASSERT_NE(model, nullptr);
        auto *text = new RText;
        text->setStringContents(L"a.txt");
        KtDbObjectId id;
        // The text stays open after this, as decomposeForSave below works on the open object.
        ASSERT_EQ(model->appendKtDbEntity(id, text), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);

        KtDbObject *replaceObj = nullptr;
        KtDbObjectId replaceId;
        bool exchange = false;
        EXPECT_EQ(rtextTestImp(*text)->decomposeForSave(c.version, replaceObj, replaceId, exchange),
                  Tavo::eOk);
        EXPECT_EQ(g_rtextExplodes, c.exploded ? 1 : 0);
        // The pieces took over the entity's id: it stands as a block reference now.
        EXPECT_EQ(text->objectId().isNull(), c.exploded);
        if (c.exploded) {
            // Handed over outside a save, the entity is the caller's to free.
            KtDbObject *standIn = nullptr;
            // The id taken before the exchange must still open, now as the block reference, so
            // whatever refers to the entity by id keeps a target.
            ASSERT_EQ(ktdbOpenKtDbObject(standIn, id, KtDb::kForRead), Tavo::eOk);
            EXPECT_NE(KtDbBlockReference::cast(standIn), nullptr);
            (void)standIn->close();
            delete text;
        } else {
            EXPECT_EQ(text->close(), Tavo::eOk);
        }
    }
}

// An R12 DXF file has no record for it: a reference under its handle to a block of its pieces
// stands in, and the drawing in memory keeps the entity.
TEST_F(KtDbRTextSaveTest, AnR12DxfFileHoldsAReferenceToABlockOfItsPieces)
{
    KtDbObjectId id;
    {
        KtDbObject *space = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(space, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        auto *model = KtDbBlockTableRecord::cast(space);
        ASSERT_NE(model, nullptr);
        auto *text = new RText;
        text->setStringContents(L"a.txt");
        ASSERT_EQ(model->appendKtDbEntity(id, text), Tavo::eOk);
        // Both objects are closed before saving, so that the save can open them itself.
        ASSERT_EQ(text->close(), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);
    }
    PvTempDir folder("rtext-r12");
    const std::string path = folder.path() + "/rtext.dxf";
    ASSERT_EQ(pvRoundTripSave(*db, *pvRoundTripFormat("dxf-R12"), path), Tavo::eOk);

    // The file's groups as (code, value) pairs.
    std::vector<std::pair<std::string, std::string>> groups;
    {
        std::ifstream in(path);
        std::string code;
        std::string value;
        auto trimmed = [](std::string text) {
            while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
                text.pop_back();
            // DXF writers pad codes with leading spaces. For a text without any other character
            // the search gives npos, and the minimum turns that into the text's size, so substr
            // returns an empty string instead of throwing.
            return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
        };
        while (std::getline(in, code) && std::getline(in, value))
            groups.emplace_back(trimmed(code), trimmed(value));
    }
    const std::string handle = saveLoadHandle(id);
    // The lines of each block, and the block the reference under the entity's handle names.
    std::map<std::string, int> lines;
    std::string block;
    std::string current;
    std::string inserted;
    // One pass with two pieces of state: current is the type named by the last code 0, and block
    // is the name of the block being defined, set by its code 2 and cleared at ENDBLK. A LINE
    // outside a block is therefore not counted.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto &[code, value] = groups[i];
        if (code == "0") {
            current = value;
            if (value == "LINE" && !block.empty())
                ++lines[block];
            if (value == "ENDBLK")
                block.clear();
        } else if (current == "BLOCK" && code == "2") {
            block = value;
        } else if (current == "INSERT" && code == "5" && value == handle) {
            // The block's name follows the handle inside the same INSERT, so the search runs ahead
            // from there and stops at the next code 0, where another entity starts.
            for (std::size_t k = i + 1; k < groups.size() && groups[k].first != "0"; ++k)
                if (groups[k].first == "2")
                    inserted = groups[k].second;
        }
    }
    ASSERT_FALSE(inserted.empty()) << "no reference under " << handle;
    // Two is the number of lines rtextTestExplode makes. A block without lines has no entry in the
    // map, and the lookup then gives 0, which fails the check.
    EXPECT_EQ(lines[inserted], 2);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(RText::cast(object), nullptr);
    (void)object->close();
}

// Saved whole, the entity comes back as its class (or, before 2000, as the block reference of
// its pieces), and the drawing in memory keeps it after every save.
TEST_F(KtDbRTextSaveTest, SavedDrawingsLoadItBackAndKeepItInMemory)
{
    std::string pattern = (fs::temp_directory_path() / "rtext-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    // 608 characters in all, well beyond the 250 that one DXF group takes, so the DXF formats have
    // to split the contents and join them again.
    std::wstring contents(600, L'x');
    contents += L"\\end.txt";
    KtDbObjectId id;
    {
        KtDbObject *space = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(space, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        auto *model = KtDbBlockTableRecord::cast(space);
        ASSERT_NE(model, nullptr);
        auto *text = new RText;
        text->setStringContents(contents.c_str());
        text->setPoint(KtGePoint3d(4, 5, 0));
        text->setHeight(2.5);
        text->setRotAngle(0.75);
        text->enableMTextSequences(true);
        ASSERT_EQ(model->appendKtDbEntity(id, text), Tavo::eOk);
        ASSERT_EQ(text->close(), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);
    }
    // Counted before the first save and compared after each one, so a block made for the pieces
    // and left behind by any format is noticed.
    const int blocks = pvBlockRecordCount(*db);
    // The same database goes through all the formats in turn, so harm done by one save would also
    // show in the ones after it.
    for (const char *name :
         {"dxf-2013", "dxf-2000", "dwg-AC1027", "dwg-AC1015", "dwg-AC1014", "dxf-R12"}) {
        SCOPED_TRACE(name);
        const PvRoundTripFormat *format = pvRoundTripFormat(name);
        ASSERT_NE(format, nullptr);
        const std::string path = (folder / (std::string("rtext") + format->extension())).string();
        ASSERT_EQ(pvRoundTripSave(*db, *format, path), Tavo::eOk);
        const bool older = format->version <= KtDb::kDwgAC1014;
        {
            // The pieces an older file holds hand the entity back once it is written.
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            const RText *kept = RText::cast(object);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(std::wstring(kept->getStringContents().kwszPtr()), contents);
            (void)object->close();
            EXPECT_EQ(pvBlockRecordCount(*db), blocks) << "the block of the pieces is gone";
        }
        // Formats that can't be loaded again end here, after the check of the drawing in memory.
        if (!format->reloads)
            continue;
        // The file is loaded into a database of its own, so what is found below comes from the
        // file and not from the drawing still in memory.
        KtDbDatabase loaded(false, false);
        ASSERT_EQ(pvRoundTripLoad(loaded, path), Tavo::eOk);
        KtDbObject *space = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(space, loaded.currentSpaceId(), KtDb::kForRead), Tavo::eOk);
        auto *model = KtDbBlockTableRecord::cast(space);
        ASSERT_NE(model, nullptr);
        int texts = 0;
        int references = 0;
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(model->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (const RText *text = RText::cast(entity)) {
                ++texts;
                EXPECT_EQ(std::wstring(text->getStringContents().kwszPtr()), contents);
                EXPECT_TRUE(text->getPoint().isEqualTo(KtGePoint3d(4, 5, 0)));
                EXPECT_DOUBLE_EQ(text->getHeight(), 2.5);
                // A DXF file holds the angle in degrees as text, so the way there and back may
                // change its last digits.
                EXPECT_NEAR(text->getRotAngle(), 0.75, 1e-9);
                EXPECT_TRUE(text->enabledMTextSequences());
            } else if (KtDbBlockReference::cast(entity)) {
                ++references;
            }
            (void)entity->close();
        }
        // newIterator leaves the iterator to the caller, so it is deleted here, before the record
        // it walks is closed.
        delete it;
        (void)model->close();
        // Exactly one of the two must be there. Finding both would mean the entity was saved
        // beside its own pieces.
        EXPECT_EQ(texts, older ? 0 : 1);
        EXPECT_EQ(references, older ? 1 : 0);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST_F(KtDbRTextTest, TheFuzzSeedsReplay)
{
    // The seeds are found relative to the test sources, so the run does not depend on the working
    // directory. A missing folder makes the iterator throw, which fails the test.
    for (const fs::directory_entry &seed : fs::directory_iterator(
                 fs::path(PV_TEST_SOURCE_DIR) / ".." / ".." / "fuzz" / "corpus" / "rtext")) {
        SCOPED_TRACE(seed.path().filename().string());
        std::ifstream in(seed.path(), std::ios::binary);
        // The extra parentheses keep the line from being read as the declaration of a function.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbRText(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), 0);
    }
}

} // namespace
