// The host services: the support-file search with its hints and buffer rule, the root folders,
// and the fixed answers that other code relies on.

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbPlotSettingsValidatorImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvConfigKeys.h"
#include "PvProgramPaths.h"
#include "TavoFindPathNameUtil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"
#include "MorvaConfig.h"
#include "QHostApplicationServices.h"

namespace {

/// A support folder of the test's own for the search list, and a data folder for the root folders.
class QHostApplicationServicesTest : public ::testing::Test
{
protected:
    // The folder comes first because the support path, the data folder and the prefix are all
    // built from it. TearDown puts back the process-wide values that are saved here.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        support = folder.path().toStdWString() + L"/support";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(support)));
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path() + QStringLiteral("/data")));
        // Relative names are parsed against the current-directory prefix, which start-up sets.
        m_savedPrefix.AssignCopy(g_CurrentDirPrefix);
        // The support path carries no trailing slash, so the prefix gets one in a second step,
        // once the path has been parsed into it.
        ASSERT_EQ(g_CurrentDirPrefix.ParseRelative(support.c_str(), nullptr), kPathOk);
        ASSERT_EQ(g_CurrentDirPrefix.AppendSlash(), kPathOk);
        TavoFindPathNameUtil::initFindPath();
    }

    // The search list and the prefix are globals, so they would carry this test's temporary folder
    // into the next test if they were not reset here.
    void TearDown() override
    {
        TavoFindPathNameUtil::uninitFindPath();
        g_CurrentDirPrefix.AssignCopy(m_savedPrefix);
        qputenv("XDG_DATA_HOME", m_savedData);
    }

    /// Puts the folders on the search list; the list reads their files then, so the files are
    /// made first.
    static void search(const std::wstring &folders)
    {
        // One call can add several folders, separated by semicolons, as the test with the long
        // path does.
        TavoFindPathNameUtil::appendPathList(folders.c_str());
    }

    static bool touch(const std::wstring &path)
    {
        // One byte is written so that a file that opens but takes no data counts as a failure too.
        // The QFile closes the file when it goes out of scope.
        QFile file(QString::fromStdWString(path));
        return file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1;
    }

    /// Makes the folder below support whose path is at least length characters long.
    std::wstring longFolder(std::size_t length)
    {
        // Each step adds 201 characters, a slash and a name of 200, because file systems commonly
        // limit a single name to 255. With a support path of 30 characters and a length of 1500,
        // eight steps give 30 + 8 * 201 = 1638. The empty string tells the caller that the folder
        // could not be made.
        std::wstring path = support;
        while (path.size() < length)
            path += L"/" + std::wstring(200, L'd');
        return QDir().mkpath(QString::fromStdWString(path)) ? path : std::wstring();
    }

    QTemporaryDir folder;
    std::wstring support;
    // Each test gets a new host, which matters because a host keeps the root folder it has once
    // answered with.
    QHostApplicationServices host;

private:
    QByteArray m_savedData;
    CKtUiPathname m_savedPrefix;
};

/// A shell whose active document lies in a folder of the test's choice.
class FolderDoc : public CTavoDwgDoc
{
public:
    KtString GetDocFilePathStr() const override { return KtString(folder.c_str()); }

    // Left empty, it stands for a document that has no folder yet.
    std::wstring folder;
};

// While an object of this class lives, it is the program's global application object, and its
// destructor puts the former one back. Such shells must therefore be destroyed in the reverse
// order of their making.
class FolderDocShell : public CTavoApp, public ITavoAppInterface
{
public:
    // The former application is read in the initialiser list, which runs before the body replaces
    // it.
    FolderDocShell() : m_former(GetTavoAppInternal()) { SetTavoAppInternal(this); }

    ~FolderDocShell() override { SetTavoAppInternal(m_former); }

    ITavoAppInterface *GetTavoAppInterface() const override
    {
        // The getter is const but hands out a pointer that is not, hence the cast.
        return const_cast<FolderDocShell *>(this);
    }

    CTavoDwgDoc *ActiveTavoDocument() const override { return &doc; }

    // It is mutable so that the const ActiveTavoDocument can return a pointer through which the
    // document may be changed.
    mutable FolderDoc doc;

private:
    CTavoApp *m_former;
};

} // namespace

// Only photo.jpg and hatch.pat exist, so a request for another extension succeeds only when the
// hint allows the one that is there. For example, photo.png is found as photo.jpg with the image
// hint, but gives eFileExists with kDefault or kPatternFile.
TEST_F(QHostApplicationServicesTest, FindFileTriesTheHintsExtensions)
{
    ASSERT_TRUE(touch(support + L"/photo.jpg"));
    ASSERT_TRUE(touch(support + L"/hatch.pat"));
    search(support);
    const std::wstring jpeg = support + L"/photo.jpg";

    struct Case
    {
        const char *name;
        const wchar_t *file;
        QHostApplicationServices::FindFileHint hint;
        Tavo::ErrorStatus status;
        std::wstring found;
    };

    // The first case names a folder that the test never makes. The file is still found, since its
    // name is looked up in the support folder as well.
    const Case cases[] = {
            {"missing PNG finds the JPEG", L"/elsewhere/photo.png",
             QHostApplicationServices::kEmbeddedImageFile, Tavo::eOk, jpeg},
            {"exact name", L"photo.jpg", QHostApplicationServices::kDefault, Tavo::eOk, jpeg},
            {"no hint, no other extension", L"photo.png", QHostApplicationServices::kDefault,
             Tavo::eFileExists, L""},
            {"the pattern hint", L"hatch.xyz", QHostApplicationServices::kPatternFile, Tavo::eOk,
             support + L"/hatch.pat"},
            {"an image is no pattern", L"photo.png", QHostApplicationServices::kPatternFile,
             Tavo::eFileExists, L""},
            {"empty name", L"", QHostApplicationServices::kEmbeddedImageFile, Tavo::eFilerError,
             L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fill character shows whether the call wrote anything: even a lone terminator would
        // replace the first '#'.
        std::vector<wchar_t> buffer(4096, L'#');
        const Tavo::ErrorStatus status =
                host.findFile(buffer.data(), 4096, c.file, nullptr, c.hint);
        EXPECT_EQ(status, c.status);
        if (status == Tavo::eOk)
            EXPECT_EQ(std::wstring(buffer.data()), c.found);
        else
            EXPECT_EQ(buffer[0], L'#') << "nothing written on failure";
    }
    // A null name gives the same error as an empty one, and it is reported ahead of the missing
    // buffer, which by itself would give eBufferTooSmall.
    EXPECT_EQ(host.findFile(nullptr, 0, nullptr), Tavo::eFilerError);
}

TEST_F(QHostApplicationServicesTest, FindFileNeedsRoomForTheTerminator)
{
    ASSERT_TRUE(touch(support + L"/photo.jpg"));
    search(support);
    const std::wstring path = support + L"/photo.jpg";
    const int length = static_cast<int>(path.size());
    // A path of n characters needs n + 1 places. The buffer has n + 2, so its last place can show
    // a write past the terminator.
    std::vector<wchar_t> buffer(path.size() + 2, L'#');
    // The length passed is exactly n, one short of the room needed, so the call must refuse and
    // leave the buffer alone.
    EXPECT_EQ(host.findFile(buffer.data(), length, L"photo.jpg"), Tavo::eBufferTooSmall);
    EXPECT_EQ(buffer[0], L'#');
    // The stated length would be ample, but a null buffer counts as having no room.
    EXPECT_EQ(host.findFile(nullptr, 4096, L"photo.jpg"), Tavo::eBufferTooSmall);
    ASSERT_EQ(host.findFile(buffer.data(), length + 1, L"photo.jpg"), Tavo::eOk);
    EXPECT_EQ(std::wstring(buffer.data()), path);
    EXPECT_EQ(buffer[path.size() + 1], L'#') << "nothing beyond the terminator";
}

TEST_F(QHostApplicationServicesTest, FindFileOnPathsLongerThan1024Characters)
{
    // The folder alone is longer than 1024 characters, so each buffer of that size on the way to
    // the result would show up as a failure or a cut path.
    const std::wstring deep = longFolder(1500);
    ASSERT_FALSE(deep.empty());
    ASSERT_TRUE(touch(deep + L"/deep.shx"));
    // The deep folder stands second on the list, so the search has to go on past a folder without
    // the file.
    search(support + L";" + deep);
    const std::wstring path = deep + L"/deep.shx";
    ASSERT_GT(path.size(), 1024u);

    std::vector<wchar_t> small(1024, L'#');
    // The request is for deep.ttf, and the font hint leads to deep.shx. The file is found, but its
    // path does not fit into 1024 characters, and the answer is an error instead of a shortened
    // path.
    EXPECT_EQ(host.findFile(small.data(), 1024, L"deep.ttf", nullptr,
                            QHostApplicationServices::kFontFile),
              Tavo::eBufferTooSmall);
    std::vector<wchar_t> big(4096, L'#');
    ASSERT_EQ(host.findFile(big.data(), 4096, L"deep.ttf", nullptr,
                            QHostApplicationServices::kFontFile),
              Tavo::eOk);
    EXPECT_EQ(std::wstring(big.data()), path);

    std::wstring folder, name, extension;
    // The split must cope with the same length. It leaves the slash at the end of the folder and
    // gives the name without its extension.
    pathMakerSplit(path.c_str(), &folder, &name, &extension);
    EXPECT_EQ(folder, deep + L"/");
    EXPECT_EQ(name, L"deep");
    EXPECT_EQ(extension, L"shx"); // the base layer's split gives it without its dot
}

TEST_F(QHostApplicationServicesTest, RootFoldersComeFromTheDataFolderOnceAndAreStored)
{
    MorvaConfig *config = tavoConfig();
    ASSERT_NE(config, nullptr);
    // With both stored values gone, the host has to work the folders out from the data folder that
    // SetUp chose.
    ASSERT_EQ(config->removeValue(MorvaConfig::PathLanguage, L"RoamableRootFolder"), 0);
    ASSERT_EQ(config->removeValue(MorvaConfig::PathLanguage, L"LocalRootFolder"), 0);

    wchar_t expected[1024] = {};
    ASSERT_GT(GetRootFolder(expected, 1024), 0);
    const wchar_t *roamable = nullptr;
    const wchar_t *local = nullptr;
    // The caller gets a pointer to text it does not own, so there is nothing to free here.
    ASSERT_EQ(host.getRoamableRootFolder(roamable), Tavo::eOk);
    ASSERT_EQ(host.getLocalRootFolder(local), Tavo::eOk);
    EXPECT_STREQ(roamable, expected);
    EXPECT_STREQ(local, expected);
    // Asking for the folder is what stored it: the value was removed above and nothing else in
    // this test has written it.
    std::wstring stored;
    EXPECT_TRUE(
            pvConfigReadText(*config, MorvaConfig::PathLanguage, L"RoamableRootFolder", stored));
    EXPECT_EQ(stored, expected);

    // A stored folder longer than 1024 characters comes back whole; this object keeps its own.
    const std::wstring longRoot = L"/" + std::wstring(1500, L'r') + L"/";
    ASSERT_EQ(pvConfigWriteText(*config, MorvaConfig::PathLanguage, L"LocalRootFolder",
                                longRoot.c_str()),
              0);
    // The host has already answered this question once, so the new stored value does not reach it.
    // The fresh host below has no answer yet and reads the store.
    EXPECT_EQ(host.getLocalRootFolder(local), Tavo::eOk);
    EXPECT_STREQ(local, expected);
    QHostApplicationServices fresh;
    EXPECT_EQ(fresh.getLocalRootFolder(local), Tavo::eOk);
    EXPECT_EQ(std::wstring(local), longRoot);

    // The configuration outlives the fixture, so the values are removed to keep this test's
    // folders out of later ones.
    ASSERT_EQ(config->removeValue(MorvaConfig::PathLanguage, L"RoamableRootFolder"), 0);
    ASSERT_EQ(config->removeValue(MorvaConfig::PathLanguage, L"LocalRootFolder"), 0);
}

// A data folder whose root would not fit the program paths' 1024 characters is refused whole:
// the answer is an error with an empty text, nothing is stored, and a later call tries again.
TEST_F(QHostApplicationServicesTest, RootFolderOfATooLongDataFolderIsAnErrorNotACut)
{
    MorvaConfig *config = tavoConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->removeValue(MorvaConfig::PathLanguage, L"RoamableRootFolder"), 0);
    const QByteArray shortData = qgetenv("XDG_DATA_HOME");
    // The last folder name alone has 1100 characters, which is beyond the 1024 limit however short
    // the temporary path is.
    qputenv("XDG_DATA_HOME",
            QFile::encodeName(folder.path() + QLatin1Char('/') + QString(1100, QLatin1Char('x'))));

    // The pointer starts at a text that is not empty, so the empty text checked below must have
    // come from the call.
    const wchar_t *roamable = L"untouched";
    EXPECT_EQ(host.getRoamableRootFolder(roamable), Tavo::eRegistryAccessError);
    ASSERT_NE(roamable, nullptr);
    EXPECT_STREQ(roamable, L"");
    std::wstring stored;
    EXPECT_FALSE(
            pvConfigReadText(*config, MorvaConfig::PathLanguage, L"RoamableRootFolder", stored));

    // The same host now succeeds, which shows that the failed answer was not kept in the object.
    qputenv("XDG_DATA_HOME", shortData);
    wchar_t expected[1024] = {};
    ASSERT_GT(GetRootFolder(expected, 1024), 0);
    EXPECT_EQ(host.getRoamableRootFolder(roamable), Tavo::eOk);
    EXPECT_STREQ(roamable, expected);
    ASSERT_EQ(config->removeValue(MorvaConfig::PathLanguage, L"RoamableRootFolder"), 0);
}

// getRemoteFile takes no buffer size, so the limit has to lie in the function itself.
TEST_F(QHostApplicationServicesTest, RemoteFileNamesNeverOverrunTheLocalBuffer)
{
    std::vector<wchar_t> local(1025, L'#');
    EXPECT_EQ(host.getRemoteFile(L"/tmp/a.dwg", local.data()), Tavo::eInetOk);
    EXPECT_STREQ(local.data(), L"/tmp/a.dwg");
    // A name of 1024 characters would fit this buffer of 1025 together with its terminator, yet it
    // is refused: the longest name accepted is shorter than that.
    const std::wstring tooLong(1024, L'u');
    local.assign(1025, L'#');
    EXPECT_EQ(host.getRemoteFile(tooLong.c_str(), local.data()), Tavo::eInetBadPath);
    // On refusal only a terminator is written. The untouched second place shows that no part of
    // the name was copied.
    EXPECT_EQ(local[0], L'\0');
    EXPECT_EQ(local[1], L'#');
    EXPECT_EQ(host.getRemoteFile(nullptr, local.data()), Tavo::eInetBadPath);
}

TEST_F(QHostApplicationServicesTest, OwnsTheValidatorAndAnswersFixedValues)
{
    EXPECT_NE(host.plotSettingsValidator(), nullptr);
    // Repeated calls return the same object, so callers must not delete it.
    EXPECT_EQ(host.plotSettingsValidator(), host.plotSettingsValidator());
    EXPECT_NE(host.layoutManager(), nullptr);
    EXPECT_EQ(host.tavoInternalServices(), host.morvaMainAppService());
    EXPECT_STREQ(host.program(), L"MORVA Viewer");
    EXPECT_STREQ(host.getRegistryProductRootKey(), L"Software\\BELNIK\\MORVA\\2015\\en-US");
    EXPECT_EQ(host.prodcode(), 1);
    EXPECT_EQ(host.product(), nullptr);
    EXPECT_EQ(host.createWorkingGlobals(), nullptr);
    // The progress meter, unlike the validator, belongs to the caller, who deletes it.
    KtDbHostApplicationProgressMeter *meter = host.newProgressMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->setStatusBarProgressMeterPos(5), -1);
    delete meter;
    EXPECT_EQ(host.displayString(L"no document", -1), Tavo::eOk);
}

TEST_F(QHostApplicationServicesTest, ValidatorFindsPlottersBelowTheRoamableRootFolder)
{
    const std::wstring root = folder.path().toStdWString() + L"/root/";
    // The folder Sub.pc5 has a plotter file's extension and notes.txt is a file with another one.
    // Neither may be listed, which leaves Office.pc5 as the single device.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(root + L"Plotters/Sub.pc5")));
    ASSERT_TRUE(touch(root + L"Plotters/Office.pc5"));
    ASSERT_TRUE(touch(root + L"Plotters/notes.txt"));
    MorvaConfig *config = tavoConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(pvConfigWriteText(*config, MorvaConfig::PathLanguage, L"RoamableRootFolder",
                                root.c_str()),
              0);
    // The validator reaches the root folder through the global services, so the test's host takes
    // their place for the call. The former services return before the assertions on the list,
    // since a failing ASSERT leaves the test at once and would leave the global pointing at a
    // destroyed host.
    KtDbHostApplicationServices *former = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    KtArray<KtString> devices;
    KtDbPlotSettingsValidatorPEImp lists;
    EXPECT_EQ(lists.getDeviceList(devices), Tavo::eOk);
    (void)ktdbSetHostApplicationServices(former);
    ASSERT_EQ(devices.length(), 1);
    EXPECT_STREQ(devices[0].kwszPtr(), L"Office.pc5");
    ASSERT_EQ(config->removeValue(MorvaConfig::PathLanguage, L"RoamableRootFolder"), 0);
}

TEST_F(QHostApplicationServicesTest, RuntimeClassIsRegisteredBelowTheDatabasesServices)
{
    // Another test in the same process may have started the runtime already, so it is started only
    // when it is absent.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    (void)KtDbHostApplicationServices::rxInit();
    // The base class is registered just before this one, because the new class is placed below it.
    KtRxClass *registered = QHostApplicationServices::rxInit();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(QHostApplicationServices::rxInit(), registered) << "a second start-up keeps it";
    EXPECT_EQ(QHostApplicationServices::desc(), registered);
    EXPECT_EQ(host.isA(), registered);
    EXPECT_STREQ(registered->name(), L"QHostApplicationServices");
    // The kind-of check follows the links between classes, so the hierarchy is built first.
    ktrxBuildClassHierarchy();
    EXPECT_TRUE(ktrxIsKindOf(&host, KtDbHostApplicationServices::desc()));
    // This comes last because the checks above still use the class object.
    deleteKtRxClass(registered);
}

TEST_F(QHostApplicationServicesTest, FindFileLooksNextToTheDrawingAndPutsTheListBack)
{
    const std::wstring drawings = folder.path().toStdWString() + L"/drawings";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(drawings)));
    ASSERT_TRUE(touch(drawings + L"/beside.pat"));
    // The drawings folder is not on the search list, so beside.pat can be found only through the
    // database's file name.
    search(support);
    KtDbDatabase db(false, true);
    // plan.dwg is never created: the search needs just the folder part of the name.
    KtDbSystemInternals::getImpDatabase(&db)->setFileName((drawings + L"/plan.dwg").c_str());

    std::vector<wchar_t> buffer(4096, L'#');
    ASSERT_EQ(host.findFile(buffer.data(), 4096, L"beside.pat", &db), Tavo::eOk);
    EXPECT_EQ(std::wstring(buffer.data()), drawings + L"/beside.pat");
    // Without the drawing the list holds the program's folder again.
    EXPECT_EQ(host.findFile(buffer.data(), 4096, L"beside.pat"), Tavo::eFileExists);
    CStdStr<wchar_t> entry;
    // Position 1 holds the folder that findFile swaps for the drawing's while it searches, so it
    // is the entry to check afterwards.
    ASSERT_TRUE(g_tavoFindPath.getPathByPos(1, &entry));
    wchar_t program[4096] = {};
    ASSERT_GT(GetProgramPath(program, 4096), 0);
    EXPECT_STREQ(entry.c_str(), program);
}

// With kPlugInModule the drawing's folder is left out of the search, even though a database is
// passed. The file tool.krx lies there and is still not found.
TEST_F(QHostApplicationServicesTest, ModulesAreNotTakenFromTheDrawingsFolder)
{
    const std::wstring drawings = folder.path().toStdWString() + L"/drawings";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(drawings)));
    ASSERT_TRUE(touch(drawings + L"/tool.krx"));
    ASSERT_TRUE(touch(support + L"/helper.dll"));
    search(support);
    KtDbDatabase db(false, true);
    KtDbSystemInternals::getImpDatabase(&db)->setFileName((drawings + L"/plan.dwg").c_str());

    std::vector<wchar_t> buffer(4096, L'#');
    EXPECT_EQ(host.findFile(buffer.data(), 4096, L"tool.krx", &db,
                            QHostApplicationServices::kPlugInModule),
              Tavo::eFileExists);
    // The search list itself is still used, and the module hint also accepts another extension:
    // helper.krx is answered with helper.dll.
    ASSERT_EQ(host.findFile(buffer.data(), 4096, L"helper.krx", &db,
                            QHostApplicationServices::kPlugInModule),
              Tavo::eOk);
    EXPECT_EQ(std::wstring(buffer.data()), support + L"/helper.dll");
}

TEST_F(QHostApplicationServicesTest, FindFilePutsTheActiveDocumentsFolderBack)
{
    const std::wstring drawings = folder.path().toStdWString() + L"/drawings";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(drawings)));
    ASSERT_TRUE(touch(drawings + L"/beside.pat"));
    search(support);
    KtDbDatabase db(false, true);
    KtDbSystemInternals::getImpDatabase(&db)->setFileName((drawings + L"/plan.dwg").c_str());
    wchar_t program[4096] = {};
    ASSERT_GT(GetProgramPath(program, 4096), 0);
    // This folder is not created either, since it only has to reappear on the list. It ends in a
    // slash because the comparison below is exact.
    const std::wstring documents = folder.path().toStdWString() + L"/documents/";

    struct Case
    {
        const char *name;
        std::wstring documentFolder;
        std::wstring restored;
    };

    const Case cases[] = {
            {"the active document's folder", documents, documents},
            {"an untitled document: the program's folder", L"", program},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new shell for each case makes its document the active one and gives the global
        // application back at the end of the pass.
        FolderDocShell shell;
        shell.doc.folder = c.documentFolder;
        std::vector<wchar_t> buffer(4096, L'#');
        ASSERT_EQ(host.findFile(buffer.data(), 4096, L"beside.pat", &db), Tavo::eOk);
        CStdStr<wchar_t> entry;
        ASSERT_TRUE(g_tavoFindPath.getPathByPos(1, &entry));
        EXPECT_EQ(std::wstring(entry.c_str()), c.restored);
        // A failed search puts it back as well.
        TavoFindPathNameUtil::changePath(drawings.c_str());
        // The list was just pointed at the drawings folder by hand. Without that step the entry
        // would already hold the expected folder, and the check would pass even if a failed search
        // restored nothing.
        EXPECT_EQ(host.findFile(buffer.data(), 4096, L"absent.pat", &db), Tavo::eFileExists);
        ASSERT_TRUE(g_tavoFindPath.getPathByPos(1, &entry));
        EXPECT_EQ(std::wstring(entry.c_str()), c.restored);
    }
}
