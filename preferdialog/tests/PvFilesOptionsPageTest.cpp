// The Files page: the settings shown as entries, the editing buttons, the texts written back and
// the search path's way through the configuration store into the support-file search.
#include "PvFilesOptionsPage.h"

#include "ITavoConfigDataManager.h"
#include "KtEdFlatFunctions.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoFindPathNameUtil.h"
#include "TavoMemory.h"
#include "TavoRtCodes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "CKtUiPathname.h"
#include "OrelInterfaceGetters.h"

namespace {

enum Heading { kSearchPath = 0, kAlternateFont = 1, kFontMap = 2 };

const wchar_t *const kFilesSettings[] = {L"MORVASEARCHPATH", L"FONTALT", L"FONTMAP"};

std::wstring regText(const wchar_t *name)
{
    resbuf value = {};
    if (!tavoGetRegVarValue(name, &value) || value.restype != RTSTR)
        return L"<unreadable>";
    std::wstring text = value.resval.rstring ? value.resval.rstring : L"";
    void *buffer = value.resval.rstring;
    ktutDelBuffer(buffer);
    return text;
}

void setRegText(const wchar_t *name, const std::wstring &text)
{
    resbuf value = {};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t *>(text.c_str());
    ASSERT_TRUE(tavoSetRegVarValue(name, &value)) << QString::fromWCharArray(name).toStdString();
}

// FONTALT takes only a font the host finds: this host finds every one.
class PvFilesFontHost : public PvSysvarTestHost
{
public:
    PvFilesFontHost() : m_saved(s_pServices) { (void)ktdbSetHostApplicationServices(this); }

    ~PvFilesFontHost() override { (void)ktdbSetHostApplicationServices(m_saved); }

    PvFilesFontHost(const PvFilesFontHost &) = delete;
    PvFilesFontHost &operator=(const PvFilesFontHost &) = delete;

    Tavo::ErrorStatus findFile(wchar_t *found, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        if (!found || length < 1 || !name)
            return Tavo::eFileNotFound;
        std::wcsncpy(found, name, static_cast<std::size_t>(length - 1));
        found[length - 1] = L'\0';
        return Tavo::eOk;
    }

private:
    KtDbHostApplicationServices *m_saved;
};

// The process-wide interface registry, which holds the configuration-data manager.
struct PvFilesRegistryScope
{
    PvFilesRegistryScope() { (void)TavoContextManager::InitTavoCtxMgr(); }

    ~PvFilesRegistryScope() { TavoContextManager::DestoryTavoCtxMgr(); }

    PvFilesRegistryScope(const PvFilesRegistryScope &) = delete;
    PvFilesRegistryScope &operator=(const PvFilesRegistryScope &) = delete;
};

// The name maps and the interface registry with its configuration-data manager; the three
// settings of the page come back, in memory and in the store, at the end.
class PvFilesOptionsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(maps.started);
        ASSERT_NE(getConfigDataManager(), nullptr);
        for (int i = 0; i < 3; ++i)
            saved[i] = regText(kFilesSettings[i]);
    }

    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            setRegText(kFilesSettings[i], saved[i]);
        RestoreRegVarsValue();
    }

    /// A page filled from the three texts, its widget on the test's parent.
    PvFilesOptionsPage &open(const std::wstring &searchPath, const std::wstring &fontAlt = L"",
                             const std::wstring &fontMap = L"")
    {
        setRegText(L"MORVASEARCHPATH", searchPath);
        setRegText(L"FONTALT", fontAlt);
        setRegText(L"FONTMAP", fontMap);
        page = std::make_unique<PvFilesOptionsPage>();
        (void)page->createPage(&parent);
        return *page;
    }

    QTreeWidget *tree() const
    {
        return page->widget()->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    }

    QTreeWidgetItem *heading(Heading which) const { return tree()->topLevelItem(which); }

    QStringList entries(Heading which) const
    {
        QStringList texts;
        for (int i = 0; i < heading(which)->childCount(); ++i)
            texts << heading(which)->child(i)->text(0);
        return texts;
    }

    QPushButton *button(const char *name) const
    {
        return page->widget()->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    void press(const char *name) const
    {
        QPushButton *pressed = button(name);
        ASSERT_NE(pressed, nullptr) << name;
        pressed->click();
    }

    PvFilesRegistryScope registry;
    PvSysvarMapsScope maps;
    std::wstring saved[3];
    QWidget parent;
    std::unique_ptr<PvFilesOptionsPage> page;
};

TEST_F(PvFilesOptionsPageTest, TheTreeShowsOneHeadingPerSettingAndAnEntryPerPiece)
{
    open(L"/fonts;/support;", L"a.shx;b.shx", L"");
    ASSERT_EQ(tree()->topLevelItemCount(), 3);
    EXPECT_EQ(heading(kSearchPath)->text(0), QStringLiteral("Support File Search Path"));
    EXPECT_EQ(heading(kAlternateFont)->text(0), QStringLiteral("Alternate Font File"));
    EXPECT_EQ(heading(kFontMap)->text(0), QStringLiteral("Font Map File"));
    EXPECT_TRUE(tree()->isHeaderHidden());
    EXPECT_EQ(tree()->currentItem(), nullptr);

    EXPECT_EQ(entries(kSearchPath), QStringList({"/fonts", "/support"}));
    EXPECT_EQ(entries(kAlternateFont), QStringList({"a.shx", "b.shx"}));
    EXPECT_EQ(entries(kFontMap), QStringList({"Empty"}));
    // Headings are fixed; entries are edited in place.
    EXPECT_FALSE(heading(kSearchPath)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(heading(kSearchPath)->child(0)->flags() & Qt::ItemIsEditable);
}

TEST_F(PvFilesOptionsPageTest, TheSearchPathIsWrittenBackWithEveryFolderEndedOnce)
{
    const std::wstring longFolder = L"/" + std::wstring(5000, L'x');

    const struct
    {
        const char *name;
        std::wstring stored;
        QStringList shown;
        std::wstring written;
    } cases[] = {
            {"empty", L"", {"Empty"}, L""},
            {"ended", L"/fonts;/support;", {"/fonts", "/support"}, L"/fonts;/support;"},
            {"not ended", L"/fonts;/support", {"/fonts", "/support"}, L"/fonts;/support;"},
            {"empty piece", L"a;;b", {"a", "", "b"}, L"a;;b;"},
            {"two empty pieces", L"a;;b;;", {"a", "", "b", ""}, L"a;;b;"},
            // Folder names differ by case: both folders stay in the search.
            {"case differs", L"/Fonts;/fonts", {"/Fonts", "/fonts"}, L"/Fonts;/fonts;"},
            {"exact duplicates",
             L"/Fonts;/fonts;/Fonts;/support;/fonts",
             {"/Fonts", "/fonts", "/Fonts", "/support", "/fonts"},
             L"/Fonts;/fonts;/support;"},
            {"long folder",
             longFolder + L";/b",
             {QString::fromStdWString(longFolder), "/b"},
             longFolder + L";/b;"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.stored);
        EXPECT_EQ(entries(kSearchPath), c.shown);
        page->apply();
        EXPECT_EQ(page->searchPath(), c.written);
        EXPECT_EQ(regText(L"MORVASEARCHPATH"), c.written);
    }
}

TEST_F(PvFilesOptionsPageTest, EditedEntriesAreJoinedPerHeading)
{
    const PvFilesFontHost fonts;
    open(L"", L"a.shx", L"my.fmp;other.fmp");

    // The placeholder first counts as empty; its separator stays.
    tree()->setCurrentItem(heading(kSearchPath)->child(0));
    press("AddButton");
    tree()->currentItem()->setText(0, QStringLiteral("/extra"));

    tree()->setCurrentItem(heading(kAlternateFont)->child(0));
    press("AddButton");
    tree()->currentItem()->setText(0, QStringLiteral("b.shx"));

    for (int i = 0; i < 2; ++i) {
        tree()->setCurrentItem(heading(kFontMap)->child(0));
        press("RemoveButton");
    }
    EXPECT_EQ(heading(kFontMap)->childCount(), 0);

    page->apply();
    EXPECT_EQ(regText(L"MORVASEARCHPATH"), L";/extra;");
    // Font texts are written as joined, without a final separator.
    EXPECT_EQ(regText(L"FONTALT"), L"a.shx;b.shx");
    EXPECT_EQ(regText(L"FONTMAP"), L"");
    EXPECT_EQ(page->alternateFont(), L"a.shx;b.shx");

    resbuf value = {};
    ASSERT_EQ(ktedGetVar(L"FONTALT", &value), RTNORM);
    ASSERT_EQ(value.restype, RTSTR);
    EXPECT_STREQ(value.resval.rstring, L"a.shx;b.shx");
    void *buffer = value.resval.rstring;
    ktutDelBuffer(buffer);
}

TEST_F(PvFilesOptionsPageTest, AnEntryHoldingSeparatorsBecomesSeveralFolders)
{
    open(L"/a;");
    heading(kSearchPath)->child(0)->setText(0, QStringLiteral("x;y"));
    // A later "Empty" is a folder of that name.
    tree()->setCurrentItem(heading(kSearchPath)->child(0));
    press("AddButton");
    tree()->currentItem()->setText(0, QStringLiteral("Empty"));
    page->apply();
    EXPECT_EQ(regText(L"MORVASEARCHPATH"), L"x;y;Empty;");

    PvFilesOptionsPage again;
    (void)again.createPage(&parent);
    QTreeWidgetItem *shown = again.widget()
                                     ->findChild<QTreeWidget *>(QStringLiteral("treeWidget"))
                                     ->topLevelItem(kSearchPath);
    ASSERT_EQ(shown->childCount(), 3);
    EXPECT_EQ(shown->child(1)->text(0), QStringLiteral("y"));
}

TEST_F(PvFilesOptionsPageTest, MovesStayInsideTheHeading)
{
    open(L"a;b;c");
    QTreeWidgetItem *first = heading(kSearchPath)->child(0);

    tree()->setCurrentItem(first);
    press("MoveUpButton");
    EXPECT_EQ(entries(kSearchPath), QStringList({"a", "b", "c"}));

    press("MoveDownButton");
    EXPECT_EQ(entries(kSearchPath), QStringList({"b", "a", "c"}));
    EXPECT_EQ(tree()->currentItem(), first);

    tree()->setCurrentItem(heading(kSearchPath)->child(2));
    press("MoveDownButton");
    EXPECT_EQ(entries(kSearchPath), QStringList({"b", "a", "c"}));
    press("MoveUpButton");
    EXPECT_EQ(entries(kSearchPath), QStringList({"b", "c", "a"}));
    EXPECT_EQ(tree()->currentItem()->text(0), QStringLiteral("c"));
}

TEST_F(PvFilesOptionsPageTest, AddAppendsToTheHeadingAndOpensTheEditor)
{
    open(L"a;b");
    parent.show();
    tree()->expandAll();
    tree()->setCurrentItem(heading(kSearchPath)->child(0));
    press("AddButton");
    EXPECT_EQ(entries(kSearchPath), QStringList({"a", "b", ""}));
    EXPECT_EQ(tree()->currentItem(), heading(kSearchPath)->child(2));
    auto *editor = tree()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(PvFilesOptionsPageTest, ButtonsDoNothingWithoutACurrentEntry)
{
    open(L"a;b", L"f.shx");
    const char *const buttons[] = {"AddButton", "RemoveButton", "MoveUpButton", "MoveDownButton",
                                   "BrowseButton"};
    for (QTreeWidgetItem *current :
         {static_cast<QTreeWidgetItem *>(nullptr), heading(kSearchPath), heading(kAlternateFont)}) {
        tree()->setCurrentItem(current);
        for (const char *name : buttons) {
            SCOPED_TRACE(name);
            // A chooser opened by mistake would block here; close it and fail.
            bool chooserOpened = false;
            QTimer::singleShot(0, [&chooserOpened] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    chooserOpened = true;
                    modal->close();
                }
            });
            press(name);
            QApplication::processEvents();
            EXPECT_FALSE(chooserOpened);
            EXPECT_EQ(entries(kSearchPath), QStringList({"a", "b"}));
            EXPECT_EQ(entries(kAlternateFont), QStringList({"f.shx"}));
        }
    }
}

TEST_F(PvFilesOptionsPageTest, BrowsePutsTheChosenFolderIntoTheEntry)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    open(L"/old;/kept");
    tree()->setCurrentItem(heading(kSearchPath)->child(0));

    // Cancelled: the entry stays.
    QString caption;
    QTimer::singleShot(0, [&caption] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        caption = chooser->windowTitle();
        EXPECT_EQ(chooser->directory().absolutePath(), QDir::current().absolutePath());
        chooser->reject();
    });
    press("BrowseButton");
    EXPECT_EQ(caption, QStringLiteral("Browse Files"));
    EXPECT_EQ(entries(kSearchPath), QStringList({"/old", "/kept"}));

    QTimer::singleShot(0, [&folder] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->setDirectory(folder.path());
        chooser->selectFile(folder.path());
        static_cast<QDialog *>(chooser)->accept();
    });
    press("BrowseButton");
    EXPECT_EQ(entries(kSearchPath), QStringList({folder.path(), "/kept"}));
}

TEST_F(PvFilesOptionsPageTest, NothingHappensOnceTheWidgetIsGone)
{
    open(L"/kept;");
    delete page->widget();
    EXPECT_FALSE(page->OnInitDialog());
    setRegText(L"MORVASEARCHPATH", L"/other;");
    page->apply();
    EXPECT_EQ(regText(L"MORVASEARCHPATH"), L"/other;");
    EXPECT_EQ(page->searchPath(), L"");
}

// The search path edited and applied reaches the configuration store; built again from the
// store, the name maps and a new configuration-data manager read it back, and the support-file
// search finds a font that lies only in the added folder.
TEST_F(PvFilesOptionsPageTest, AnAddedFolderReachesTheStoreAndTheSupportSearch)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString font = QStringLiteral("pvfilespagefont.shx");
    {
        QFile file(QDir(folder.path()).filePath(font));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("font");
    }
    // Relative names are looked up from the working folder, as the shell sets it at start.
    ASSERT_TRUE(pvuiSetCurrentDirPrefix());
    TavoFindPathNameUtil::initFindPath();
    KtString found;
    EXPECT_FALSE(TavoFindPathNameUtil::SearchFile(TavoFindPathNameUtil::kSearchExactName,
                                                  font.toStdWString().c_str(), nullptr, found));
    TavoFindPathNameUtil::uninitFindPath();

    open(L"");
    tree()->setCurrentItem(heading(kSearchPath)->child(0));
    press("AddButton");
    tree()->currentItem()->setText(0, folder.path());
    page->apply();
    ASSERT_TRUE(getConfigDataManager()->tavoSaveAllRegVar());
    const std::wstring expected = L";" + folder.path().toStdWString() + L";";

    // The value in memory goes; the maps built again take the stored one.
    setRegText(L"MORVASEARCHPATH", L"/lost;");
    UninitializeTavoSysVars();
    ASSERT_TRUE(InitializeTavoSysVars());
    ITavoConfigDataManager fresh;
    EXPECT_EQ(std::wstring(fresh.PathSupport().c_str()), expected);

    TavoFindPathNameUtil::initFindPath();
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(TavoFindPathNameUtil::kSearchExactName,
                                                 font.toStdWString().c_str(), nullptr, found));
    EXPECT_EQ(QString::fromWCharArray(found.kwszPtr()), QDir(folder.path()).filePath(font));
    TavoFindPathNameUtil::uninitFindPath();
}

} // namespace
