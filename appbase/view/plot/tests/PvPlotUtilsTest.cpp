// The plot utilities: names and number texts typed into the dialogs, the device file list, the
// plot file name, the layout by name and reading a drawing by its name.

#include "PvPlotUtils.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlotSettings.h"
#include "KtDbPlotSettingsValidatorImp.h"
#include "KtDbVXTable.h"
#include "KtDbViewport.h"
#include "KtString.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvFileSystem.h"
#include "PvPlotConfigData.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CStringArray.h"

namespace fs = std::filesystem;

TEST(PvPlotUtils, IsValidNameRefusesPunctuationSpacesAndLongNames)
{
    // A space is refused at the front as well as inside. The underscore, the backquote and a
    // letter outside ASCII are accepted, so the check is not limited to ASCII letters and digits.
    const struct
    {
        const wchar_t *name;
        bool valid;
    } cases[] = {
            {L"Layout1", true},   {L"My_Setup", true}, {L"a`b", true},  {L"\u00C4rea", true},
            {L" Layout1", false}, {L"A-B", false},     {L"A.B", false}, {L"A B", false},
            {L"A/B", false},      {L"A:B", false},     {L"A@B", false}, {L"A[B", false},
            {L"A^B", false},      {L"A{B", false},     {L"A~B", false}, {L"", false},
    };

    for (const auto &c : cases)
        EXPECT_EQ(isValidname(c.name), c.valid) << std::wstring(c.name).c_str();
    EXPECT_FALSE(isValidname(nullptr));
    // The longest accepted name has 255 characters; one more is refused.
    EXPECT_TRUE(isValidname(std::wstring(255, L'x').c_str()));
    EXPECT_FALSE(isValidname(std::wstring(256, L'x').c_str()));
}

TEST(PvPlotUtils, StrIsValidRealTakesPlainDecimalsOnly)
{
    const struct
    {
        const wchar_t *text;
        // Allows one minus sign, and only at the front: "-3" passes, but "--3" and "3-" do not.
        bool minus;
        // Removes spaces anywhere in the text and not just at its ends, so "1 2" is read as 12.
        // Text made of spaces alone is empty after that and is refused.
        bool trim;
        bool valid;
        // The number expected in the output, also for refused text, where it is 0. A lone "-" or
        // "." is accepted and gives 0 too, so callers must tell the cases apart by the result and
        // not by the number.
        double value;
    } cases[] = {
            {L"12.5", false, false, true, 12.5},  {L"-3", true, false, true, -3.0},
            {L"-3", false, false, false, 0.0},    {L" 7 ", false, true, true, 7.0},
            {L" 7 ", false, false, false, 0.0},   {L"1 2", false, true, true, 12.0},
            {L"-", true, false, true, 0.0},       {L".", false, false, true, 0.0},
            {L"1e5", false, false, false, 0.0},   {L"+5", false, false, false, 0.0},
            {L"1.2.3", false, false, false, 0.0}, {L"3-", true, false, false, 0.0},
            {L"--3", true, false, false, 0.0},    {L"", false, false, false, 0.0},
            {L"   ", false, true, false, 0.0},    {L"\u0663", false, false, false, 0.0},
    };

    for (const auto &c : cases) {
        // Starting at 99 shows that a refused text sets the output to 0 and does not leave it
        // alone.
        double value = 99.0;
        EXPECT_EQ(strIsValidReal(c.text, c.minus, c.trim, &value), c.valid)
                << std::wstring(c.text).c_str();
        EXPECT_DOUBLE_EQ(value, c.value) << std::wstring(c.text).c_str();
    }
    EXPECT_FALSE(strIsValidReal(nullptr, true, true, nullptr));
    // The output pointer is optional, so the function can be used as a check alone.
    EXPECT_TRUE(strIsValidReal(L"4", false, false, nullptr));
    // Digits past the largest double are no number (the value stays 0).
    double value = 99.0;
    // Four hundred nines are about 1e400, while a double ends near 1.8e308.
    EXPECT_FALSE(strIsValidReal((std::wstring(400, L'9')).c_str(), false, false, &value));
    EXPECT_DOUBLE_EQ(value, 0.0);
}

TEST(PvPlotUtils, PlotFileExtensionComesFromTheConfigurationName)
{
    PvPlotConfigData record;
    KtString extension(L"keep");
    // The letter case differs from the usual spelling on purpose: the match must ignore case in
    // the name and in its ending.
    record.plotConfig = L"dwg to pdf.PC5";
    ASSERT_TRUE(getPlotFileExtnameByPlotConfig(extension, &record));
    EXPECT_STREQ(extension.kwszPtr(), L".pdf");
    record.plotConfig = L"DWF6 EPLOT.pc5";
    ASSERT_TRUE(getPlotFileExtnameByPlotConfig(extension, &record));
    EXPECT_STREQ(extension.kwszPtr(), L".dwf");

    // The text is reset so that the failing calls below can be seen to leave it as it was.
    extension = L"keep";
    record.plotConfig = L"Laser";
    EXPECT_FALSE(getPlotFileExtnameByPlotConfig(extension, &record));
    EXPECT_FALSE(getPlotFileExtnameByPlotConfig(extension, nullptr));
    EXPECT_STREQ(extension.kwszPtr(), L"keep");
}

TEST(PvPlotUtils, ValidateOutputFileNameMakesTheFolderAndAddsTheExtension)
{
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    PvPlotConfigData pdf;
    pdf.plotConfig = L"DWG To PDF.pc5";
    // Nothing creates this folder beforehand, so finding it later proves that
    // validateOutputFileName made it.
    const std::wstring folder = temp.wpath() + L"/out";

    KtString name((folder + L"/plan").c_str());
    validateOutputFileName(name, &pdf);
    EXPECT_EQ(std::wstring(name.kwszPtr()), folder + L"/plan.pdf");
    EXPECT_TRUE(PvFileSystem::isDirectory(folder.c_str()));

    // A name that ends in a dot gets only the missing letters, giving "plan.pdf" and not
    // "plan..pdf".
    name = (folder + L"/plan.").c_str();
    validateOutputFileName(name, &pdf);
    EXPECT_EQ(std::wstring(name.kwszPtr()), folder + L"/plan.pdf");

    // An extension already typed wins over the device's own, even where the two disagree.
    name = (folder + L"/plan.dwg").c_str();
    validateOutputFileName(name, &pdf);
    EXPECT_EQ(std::wstring(name.kwszPtr()), folder + L"/plan.dwg");

    // A device without a plot file extension leaves the name, but its folder is made.
    PvPlotConfigData laser;
    laser.plotConfig = L"Laser";
    // Neither "a" nor "a/b" exists, so the whole chain of folders has to be made.
    const std::wstring other = temp.wpath() + L"/a/b";
    name = (other + L"/plan").c_str();
    validateOutputFileName(name, &laser);
    EXPECT_EQ(std::wstring(name.kwszPtr()), other + L"/plan");
    EXPECT_TRUE(PvFileSystem::isDirectory(other.c_str()));

    // A bare name has no folder to make.
    name = L"plan";
    validateOutputFileName(name, &pdf);
    EXPECT_STREQ(name.kwszPtr(), L"plan.pdf");
}

TEST(PvPlotUtils, Pc5FileListWalksSubFoldersButNoLinks)
{
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path root = temp.path();
    // The names cover mixed case, two levels of subfolders, a folder whose name starts with a dot,
    // and an ending that merely begins with pc5. The last two must not appear in the list.
    for (const char *file : {"a.pc5", "b.PC5", "c.txt", "sub/d.pc5", "sub/deeper/e.Pc5",
                             ".hidden/f.pc5", "sub/notpc5.pc5x"}) {
        // Opening a file for writing does not create its folder, so the parent has to exist first.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "x";
    }
    // A link back to the top would make the walk endless.
    std::error_code error;
    fs::create_directory_symlink(root, root / "sub" / "loop", error);
    // Without the link the walk would pass for the wrong reason, so a failure to create it ends
    // the test.
    ASSERT_FALSE(error) << error.message();

    PvPlotNameSet list;
    // An entry already in the set must survive, because the walk adds to the set and does not
    // clear it.
    list.insert(L"kept.pc5");
    const std::wstring folder = temp.wpath() + L"/";
    // With true, files directly in the folder are listed with the folder in front, while those
    // from subfolders are listed by bare name: "d.pc5", not "sub/d.pc5".
    getPc5FileList(folder.c_str(), list, true);
    const PvPlotNameSet expected = {CStdStr<wchar_t>((folder + L"a.pc5").c_str()),
                                    CStdStr<wchar_t>((folder + L"b.PC5").c_str()), L"d.pc5",
                                    L"e.Pc5", L"kept.pc5"};
    EXPECT_EQ(list, expected);

    PvPlotNameSet bare;
    // With false, the files of the top folder are listed by bare name as well.
    getPc5FileList(folder.c_str(), bare, false);
    EXPECT_EQ(bare, (PvPlotNameSet{L"a.pc5", L"b.PC5", L"d.pc5", L"e.Pc5"}));

    // A folder written without its closing slash is the same folder.
    PvPlotNameSet unslashed;
    // The expected entry has a slash between folder and file, so the function must supply the one
    // left out here.
    getPc5FileList(temp.wpath().c_str(), unslashed, true);
    EXPECT_EQ(unslashed.count(CStdStr<wchar_t>((folder + L"a.pc5").c_str())), 1u);

    PvPlotNameSet none;
    // A missing folder and a null one both add nothing, and neither is reported to the caller.
    getPc5FileList((folder + L"missing/").c_str(), none, true);
    getPc5FileList(nullptr, none, true);
    EXPECT_TRUE(none.empty());
}

namespace {

/// Adds a layout named name on a block of its own to db.
KtDbObjectId addLayout(KtDbDatabase &db, const wchar_t *name)
{
    KtDbBlockTable *blocks = nullptr;
    // The checks in this helper are EXPECT and not ASSERT, because ASSERT can only be used in
    // functions that return nothing.
    EXPECT_EQ(db.getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    auto *block = new KtDbBlockTableRecord;
    (void)block->setName((std::wstring(L"*Paper_Space_") + name).c_str());
    KtDbObjectId blockId;
    // The block must be in the table first, since the id filled in here is what the layout is tied
    // to below. From then on the block is closed and not deleted.
    EXPECT_EQ(blocks->add(blockId, block), Tavo::eOk);
    (void)block->close();
    (void)blocks->close();
    auto *layout = new KtDbLayout;
    EXPECT_EQ(layout->setLayoutName(name), Tavo::eOk);
    EXPECT_EQ(layout->addToLayoutDict(&db, blockId), Tavo::eOk);
    // The id is taken while the layout is still open, because the pointer is not to be used after
    // close.
    const KtDbObjectId id = layout->objectId();
    (void)layout->close();
    return id;
}

} // namespace

class PvPlotUtilsLayouts : public PvEntityDatabaseTest
{
protected:
    // TEST_F creates the fixture without arguments, so the base class's argument has to be fixed
    // here.
    PvPlotUtilsLayouts() : PvEntityDatabaseTest(true) {}
};

TEST_F(PvPlotUtilsLayouts, LayoutByNameComparesExactly)
{
    // This reference hides the fixture's owning pointer of the same name, so &db below is the
    // drawing itself.
    KtDbDatabase &db = *this->db;
    const KtDbObjectId first = addLayout(db, L"Plan A");
    const KtDbObjectId second = addLayout(db, L"Plan B");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(getLayoutByName(&db, L"Plan A"), first);
    EXPECT_EQ(getLayoutByName(&db, L"Plan B"), second);
    // The same letters in another case do not match, and the null id is the only sign that nothing
    // was found.
    EXPECT_TRUE(getLayoutByName(&db, L"plan a").isNull());
    EXPECT_TRUE(getLayoutByName(&db, L"Nowhere").isNull());
    EXPECT_TRUE(getLayoutByName(nullptr, L"Plan A").isNull());
    EXPECT_TRUE(getLayoutByName(&db, nullptr).isNull());
}

TEST_F(PvPlotUtilsLayouts, ReadDbByDocNameChecksTheExtensionFirst)
{
    PvDbTestHostScope host;
    KtDbDatabase *db = nullptr;
    // The refusal comes before a database is created, so the pointer stays null and there is
    // nothing to delete.
    EXPECT_EQ(readDbByDocName(L"/tmp/plan.bak", db), Tavo::eInvalidFileExtension);
    EXPECT_EQ(db, nullptr);
    // Without a dot the whole text is a name, not an extension.
    EXPECT_EQ(readDbByDocName(L"dwg", db), Tavo::eInvalidFileExtension);

    // A file that cannot be read reports the reader's status; the new database is the caller's.
    const PvTempDir temp;
    // The upper-case extension passes the first check, so the failure comes from the file itself.
    const std::wstring missing = temp.wpath() + L"/missing.DWG";
    EXPECT_NE(readDbByDocName(missing.c_str(), db), Tavo::eOk);
    EXPECT_NE(db, nullptr);
    // The caller has to delete the database even though the read failed.
    delete db;
}

namespace {

/// Counts the progress meters asked for; hands out none.
class PvPlotReadHost : public PvDbTestHost
{
public:
    KtDbHostApplicationProgressMeter *newProgressMeter() override
    {
        // The count rises even though the caller gets null, so a request cannot go unnoticed.
        ++meters;
        return nullptr;
    }

    int meters = 0;
};

/// The records of the drawing's viewport table; -1 when it cannot be opened.
int vxRecordCount(KtDbDatabase &db)
{
    KtDbVXTable *table = nullptr;
    // The -1 for a table that cannot be opened keeps a failure apart from an empty table, which
    // gives 0.
    if (ktdbOpenObjectAs(KtDbImpDatabase::of(&db)->VXTableId(), table, KtDb::kForRead) != Tavo::eOk
        || !table)
        return -1;
    int count = 0;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step())
            ++count;
    }
    // The iterator belongs to the caller and is released before its table is closed. Deleting it
    // is harmless when none was made.
    delete it;
    (void)table->close();
    return count;
}

} // namespace

// A drawing read for a plot has its layouts' viewports in the viewport table, as an opened one
// has, without a progress meter and with the working drawing left as it was.
TEST_F(PvPlotUtilsLayouts, ReadDbByDocNameLinksTheViewportsToTheLayouts)
{
    PvDbTestHostScopeWith<PvPlotReadHost> host;
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *paper = nullptr;
    KtDbObjectId paperId;
    ASSERT_EQ(blocks->getAt(L"*Paper_Space", paperId), Tavo::eOk);
    (void)blocks->close();
    // Appending an entity changes the block, so paper space is opened for writing.
    ASSERT_EQ(ktdbOpenObjectAs(paperId, paper, KtDb::kForWrite), Tavo::eOk);
    auto *viewport = new KtDbViewport;
    (void)viewport->setCenterPoint(KtGePoint3d(100, 100, 0));
    (void)viewport->setWidth(80);
    (void)viewport->setHeight(60);
    KtDbObjectId viewportId;
    // Once appended, the viewport is closed and not deleted; the block it was added to keeps it.
    ASSERT_EQ(paper->appendKtDbEntity(viewportId, viewport), Tavo::eOk);
    (void)viewport->close();
    (void)paper->close();

    const PvTempDir temp;
    const std::wstring path = temp.wpath() + L"/sheet.dxf";
    // Going through a file on disk means that the viewport table counted below belongs to the
    // database read back and not to the one built here.
    ASSERT_EQ(db->dxfOut(path.c_str()), Tavo::eOk);

    // A separate database stands as the working one, so a read that put its own in that place and
    // did not restore it would be caught.
    KtDbDatabase working(false, true);
    host.host.setWorkingDatabase(&working);
    // Earlier steps such as the export may have asked for meters, so the count starts again just
    // before the read.
    host.host.meters = 0;
    KtDbDatabase *read = nullptr;
    ASSERT_EQ(readDbByDocName(path.c_str(), read), Tavo::eOk);
    // Ownership is taken at once, so that a later failing check cannot leak the database.
    std::unique_ptr<KtDbDatabase> owned(read);
    EXPECT_EQ(host.host.workingDatabase(), &working);
    EXPECT_EQ(host.host.meters, 0);
    EXPECT_GE(vxRecordCount(*read), 1);
    // The working database is a local that is destroyed before the host, so the host must let go
    // of it first.
    host.host.setWorkingDatabase(nullptr);
}

TEST(PvPlotUtils, InertEntryPointsChangeNothing)
{
    PvPlotNameSet list{L"kept"};
    getPrinterList(list);
    // The set comes back with just its old entry: no printer is added and none is removed.
    EXPECT_EQ(list, PvPlotNameSet{L"kept"});
    EXPECT_EQ(ktplCreatePlotProgressDialog(nullptr, true, 1, nullptr, false), nullptr);
    // This one reports success although it is given nothing to fill in.
    EXPECT_TRUE(initPublishPlotInfoFromEntry(nullptr, nullptr, nullptr, nullptr));
    ktplPublishExecute(nullptr, nullptr, false);
}

namespace {

/// A host that owns the plot settings validator of the process, as the application's does.
class ValidatorHost : public PvDbTestHost
{
public:
    // The host keeps ownership, and callers get null once the validator has been reset, which the
    // test below uses.
    KtDbPlotSettingsValidator *plotSettingsValidator() const override { return validator.get(); }

    std::unique_ptr<KtDbPlotSettingsValidatorImp> validator =
            std::make_unique<KtDbPlotSettingsValidatorImp>();
};

} // namespace

TEST_F(PvPlotUtilsLayouts, RecordGoesIntoThePageSetup)
{
    PvDbTestHostScopeWith<ValidatorHost> host;
    PvPlotConfigData record;
    record.plotConfig = L"Laser";
    record.currentStyleSheet = L"None";
    // These three bits match the three settings expected to be true below. The standard scale
    // stays off, so the custom scale of 1 to 50 applies.
    record.plotLayoutFlag = 0x1 | 0x80 | 0x400;
    record.paperSizeX = 210;
    record.paperSizeY = 297;
    record.leftMarginX = 5;
    record.leftMarginY = 10;
    // The right margins are stored as positions on the sheet and not as widths. The page setup
    // gets the distance to the edge: 210 - 205 = 5 across and 297 - 287 = 10 upwards.
    record.rightMarginX = 205;
    record.rightMarginY = 287;
    // The window corners are given in reverse, with the minimum above the maximum. The page setup
    // must receive them sorted, as 10, 20 to 40, 30.
    record.winMinX = 40;
    record.winMinY = 30;
    record.winMaxX = 10;
    record.winMaxY = 20;
    // The record holds plain numbers for type and rotation; 4 must arrive as kWindow, and 1 in the
    // next field as k90degrees.
    record.plotType = 4;
    record.plotRotation = 1;
    record.customScaleNumerator = 1;
    record.customScaleDenominator = 50;
    record.offsetX = 2.5;
    record.offsetY = -1;

    KtDbPlotSettings settings(false);
    (void)host.host.validator->setCurrentStyleSheet(&settings, L"mono.ctb");
    copyPlotDataToPlotSettings(&record, &settings);

    const wchar_t *text = nullptr;
    ASSERT_EQ(settings.getPlotCfgName(text), Tavo::eOk);
    EXPECT_STREQ(text, L"Laser");
    // "None" stands for no plot style table.
    ASSERT_EQ(settings.getCurrentStyleSheet(text), Tavo::eOk);
    // An absent text and an empty one both count as no table. As mono.ctb was set before the copy,
    // this shows that "None" clears an earlier choice.
    EXPECT_STREQ(text ? text : L"", L"");
    EXPECT_TRUE(settings.plotViewportBorders());
    EXPECT_TRUE(settings.printLineweights());
    EXPECT_TRUE(settings.modelType());
    EXPECT_FALSE(settings.useStandardScale());
    double a = 0, b = 0, c = 0, d = 0;
    // The four variables are reused for each query, so a failed getter must end the test before
    // old numbers are compared.
    ASSERT_EQ(settings.getPlotPaperMargins(a, b, c, d), Tavo::eOk);
    EXPECT_DOUBLE_EQ(a, 5);
    EXPECT_DOUBLE_EQ(b, 10);
    EXPECT_DOUBLE_EQ(c, 5);
    EXPECT_DOUBLE_EQ(d, 10);
    ASSERT_EQ(settings.getPlotWindowArea(a, b, c, d), Tavo::eOk);
    EXPECT_DOUBLE_EQ(a, 10);
    EXPECT_DOUBLE_EQ(b, 20);
    EXPECT_DOUBLE_EQ(c, 40);
    EXPECT_DOUBLE_EQ(d, 30);
    EXPECT_EQ(settings.plotType(), KtDbPlotSettings::kWindow);
    EXPECT_EQ(settings.plotRotation(), KtDbPlotSettings::k90degrees);
    ASSERT_EQ(settings.getCustomPrintScale(a, b), Tavo::eOk);
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_DOUBLE_EQ(b, 50);
    ASSERT_EQ(settings.getPlotOrigin(a, b), Tavo::eOk);
    EXPECT_DOUBLE_EQ(a, 2.5);
    EXPECT_DOUBLE_EQ(b, -1);

    // Without a validator, or with nothing to copy, the page setup stays as it is.
    KtDbPlotSettings untouched(false);
    copyPlotDataToPlotSettings(nullptr, &untouched);
    copyPlotDataToPlotSettings(&record, nullptr);
    // From here on the host answers null when asked for its validator.
    host.host.validator.reset();
    copyPlotDataToPlotSettings(&record, &untouched);
    // The record has the bit for viewport borders set, so a copy that went ahead would have turned
    // this on.
    EXPECT_FALSE(untouched.plotViewportBorders());
}

namespace {

/// A host whose roamable root folder is a temporary folder.
class RootedHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus getRoamableRootFolder(const wchar_t *&folder) override
    {
        // The caller gets a pointer into root and no copy, so root must not be changed while the
        // folder text is in use.
        folder = root.c_str();
        return Tavo::eOk;
    }

    std::wstring root;
};

} // namespace

TEST_F(PvPlotUtilsLayouts, PlotStyleTablesFollowThePlotStyleMode)
{
    PvDbTestHostScopeWith<RootedHost> host;
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    host.host.root = temp.wpath();
    fs::create_directories(fs::path(temp.path()) / "Printstyle");
    // Two .ctb files, one .stb file and one unrelated file let the count alone show which kind was
    // picked.
    for (const char *file : {"mono.ctb", "acad.ctb", "named.stb", "notes.txt"})
        std::ofstream(fs::path(temp.path()) / "Printstyle" / file) << "x";

    CStringArray list;
    // An entry already in the list keeps its place at index 0, and the tables found are added
    // after it.
    list.Add(L"kept");
    getPlotStyleSheetList(list);
    EXPECT_EQ(list.GetSize(), 1) << "no working database";

    host.host.setWorkingDatabase(db.get());
    getPlotStyleSheetList(list);
    // With the mode on, the two .ctb files join the kept entry and make 3; with it off, the single
    // .stb file makes 2. The check must be fatal, because the entries are indexed next.
    ASSERT_EQ(list.GetSize(), db->plotStyleMode() ? 3 : 2);
    if (db->plotStyleMode()) {
        // The names come in alphabetical order, although mono.ctb was created first.
        EXPECT_EQ(list[1], CStdStr<wchar_t>(L"acad.ctb"));
        EXPECT_EQ(list[2], CStdStr<wchar_t>(L"mono.ctb"));
    } else {
        EXPECT_EQ(list[1], CStdStr<wchar_t>(L"named.stb"));
    }
    host.host.setWorkingDatabase(nullptr);
}

// The active document holds no plot configuration context yet, so the device questions have no
// parser to ask.
TEST(PvPlotUtils, DeviceQuestionsNeedThePlotConfigurationContext)
{
    CStdStr<wchar_t> extension(L"keep");
    // Starting at true makes a stray reset to false visible, since a refused question must leave
    // both outputs alone.
    bool toFile = true;
    EXPECT_FALSE(getPlotToFileAndExtnameByPlotterName(L"DWG To PDF.pc5", extension, toFile));
    EXPECT_EQ(extension, CStdStr<wchar_t>(L"keep"));
    EXPECT_TRUE(toFile);

    PvPlotConfigData record;
    record.plotConfig = L"kept";
    KtDbPlotSettings settings(true);
    // The record keeps its own configuration name, so a missing context leaves the name unchanged
    // and does not blank it.
    initPlotConfigDataFromPlotSettings(&settings, &record);
    EXPECT_EQ(record.plotConfig, CStdStr<wchar_t>(L"kept"));
    // These last calls return no status, so the test shows only that they come back without a
    // context, and for the last one also with a null record.
    getPrinterInfoToPlotSettings(L"DWG To PDF.pc5", &settings);
    savePlotDataToCurLayout(&record);
    savePlotDataToCurLayout(nullptr);
}
