// Tests of the accessors of the application and document state variables.
#include "PvSysvarStateAccessors.h"

#include "KtDbDate.h"
#include "KtDbLayoutManager.h"
#include "PvFakeCommandFactory.h"
#include "PvSysvarAccess.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoCmdLifecycleService.h"
#include "TavoDocData.h"
#include "TavoRxContext.h"
#include "TavoScriptInput.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "CKtUiPathname.h"

namespace {

using PvAccessor = bool (*)(short, const PvSysvarLink *, void *);

// A variable read through its row as every reader by name reads it.
struct StateRead
{
    // Starts as an error, so a name without a row reads as a failed read and not as a success with
    // no value.
    int status = RTERROR;
    resbuf value = {};

    explicit StateRead(const wchar_t *name)
    {
        // The lookup is checked with a non-fatal expectation, so the constructor runs on and needs
        // its own null test before the row is used.
        const PvSysvarLink *row = tavoFindSysvar(name);
        EXPECT_NE(row, nullptr) << "no row";
        if (row)
            status = tavoGetSysvar(row, &value, false);
    }

    ~StateRead()
    {
        // A text result belongs to this object once it is read and is released with free. Other
        // result types hold no memory, so the union may only be treated as a pointer under RTSTR.
        if (value.restype == RTSTR)
            std::free(value.resval.rstring);
    }

    // A copy would hold the same string pointer, and the second destructor would free it again.
    StateRead(const StateRead &) = delete;
    StateRead &operator=(const StateRead &) = delete;

    std::wstring text() const
    {
        // A failed read, a result of another type and a truly empty text all come back as an empty
        // string here, so tests that must tell them apart check status as well.
        return value.restype == RTSTR && value.resval.rstring ? value.resval.rstring : L"";
    }

    // The -1 stands for a result that is not a short; none of the values expected in these tests
    // is negative.
    short number() const { return value.restype == RTSHORT ? value.resval.rint : -1; }
};

// A host that hands out a layout manager over its working database.
class StateLayoutHost : public PvSysvarTestHost
{
public:
    KtDbLayoutManager *layoutManager() const override
    {
        // The override is const but has to return a mutable manager, hence the cast. Clearing
        // withLayouts makes the host answer null, which stands for an application without layouts.
        return withLayouts ? const_cast<KtDbLayoutManager *>(&layouts) : nullptr;
    }

    KtDbLayoutManager layouts;
    bool withLayouts = true;
};

// The application shell with one document open and the name maps built.
class PvSysvarStateTest : public ::testing::Test
{
protected:
    // The document is added in the body, after all members exist. The maps are declared before the
    // shell, so they are built first and destroyed last.
    PvSysvarStateTest() { doc = shell.addDocument(); }

    TavoDocContext *context() const { return doc->GetTavoDocContext(); }

    TavoDocData *data() const { return ktedDocDataByDocContext(context()); }

    PvSysvarMapsScope maps;
    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
};

} // namespace

// CMDACTIVE is a sum of bits: 1 for a running command, 2 more for a command inside it, 4 for a
// script and 32 for LISP. Each state is therefore cleared before the next one is read alone.
TEST_F(PvSysvarStateTest, CommandNamesAndCommandBitsFollowTheRunningCommands)
{
    ASSERT_TRUE(maps.started);
    PvFakeCommandFactory line(L"LINE", L"LINE");
    PvFakeCommandFactory zoom(L"ZOOM", L"ZOOM");
    TavoBuildInCmdLifecycleService outer(&line);
    TavoBuildInCmdLifecycleService inner(&zoom);
    ASSERT_TRUE(outer.beginCommand());
    EXPECT_EQ(StateRead(L"CMDACTIVE").number(), 1);
    // The command loop marks the document while it runs a command inside the waiting one.
    data()->_transparentCommand = true;
    ASSERT_TRUE(inner.beginCommand());
    {
        // The outer name comes first and the inner one follows it directly. In the same state
        // CMDACTIVE is 1 + 2 = 3.
        StateRead names(L"CMDNAMES");
        EXPECT_EQ(names.status, RTNORM);
        EXPECT_EQ(names.text(), L"LINEZOOM");
        EXPECT_EQ(StateRead(L"CMDACTIVE").number(), 3);
    }
    // The commands end in the reverse order of their start, and the transparent mark is dropped
    // while the outer command is still running.
    inner.endCommand();
    data()->_transparentCommand = false;
    outer.endCommand();
    EXPECT_EQ(StateRead(L"CMDNAMES").text(), L"");
    EXPECT_EQ(StateRead(L"CMDACTIVE").number(), 0);

    // A running script and a busy LISP evaluation have bits of their own.
    TavoScriptDesc *script = context()->scriptInput()->scriptDesc();
    // A script description without the stopped flag counts as running, so flags of 0 switch bit 4
    // on. Setting kStopped afterwards removes it, which lets the LISP bit be read as exactly 32.
    script->setFlags(0);
    EXPECT_EQ(StateRead(L"CMDACTIVE").number(), 4);
    script->setFlags(TavoScriptDesc::kStopped);
    ASSERT_NE(context()->lispContext(), nullptr);
    context()->lispContext()->setBusy(true);
    EXPECT_EQ(StateRead(L"CMDACTIVE").number(), 32);
    context()->lispContext()->setBusy(false);
}

// No shell is created here, so there is no document. CMDACTIVE still succeeds with 0, while the
// variables that need a document report an error.
TEST(PvSysvarStateAccessors, CommandStateWithoutADocument)
{
    PvSysvarMapsScope maps;
    ASSERT_TRUE(maps.started);
    StateRead active(L"CMDACTIVE");
    EXPECT_EQ(active.status, RTNORM);
    EXPECT_EQ(active.number(), 0);
    EXPECT_EQ(StateRead(L"CMDNAMES").status, RTERROR);
    EXPECT_EQ(StateRead(L"DWGNAME").status, RTERROR);
    EXPECT_EQ(StateRead(L"DWGPREFIX").status, RTERROR);
    EXPECT_EQ(StateRead(L"UNDOCTL").status, RTERROR);
    // The failed reads deliver an empty text.
    for (const auto getter : {ktGetDWGNAME, ktGetDWGPREFIX}) {
        // The buffer starts with other text, so the empty string afterwards proves that the getter
        // clears it even though it returns false.
        wchar_t text[2049] = L"junk";
        EXPECT_FALSE(getter(RTSTR, nullptr, text));
        EXPECT_STREQ(text, L"");
    }
}

TEST_F(PvSysvarStateTest, DrawingFolderIsTheTitleThroughItsLastSeparator)
{
    PvTempDir work("pvstate");
    ASSERT_TRUE(work.isValid());
    CKtUiPathname savedPrefix;
    // The program directory is a global shared with other tests, so its value is kept here and put
    // back after the last read that depends on it.
    savedPrefix.AssignCopy(g_CurrentDirPrefix);
    ASSERT_EQ(g_CurrentDirPrefix.ParseRelative(work.wpath().c_str(), nullptr), kPathOk);
    // The trailing separator matters because the expected prefix for a title without folder is
    // compared as a whole string.
    ASSERT_EQ(g_CurrentDirPrefix.AppendSlash(), kPathOk);
    CStdStr<wchar_t> workPath;
    ASSERT_TRUE(g_CurrentDirPrefix.GetFullPath(workPath));

    PvSysvarTestDrawing drawing;
    doc->SetDatabase(drawing.database());

    struct Case
    {
        const char *name;
        std::wstring title;
        std::wstring prefix;
    };

    // Either slash counts as a separator on every system, and the last one of either kind decides.
    // In the mixed title the cut falls after "x/", and the earlier backslash stays in the prefix.
    const Case cases[] = {
            {"this system's path", L"/home/u/p/a.dwg", L"/home/u/p/"},
            {"a path made elsewhere", L"C:\\work\\b.dwg", L"C:\\work\\"},
            {"both separators", L"/home/u\\x/c.dwg", L"/home/u\\x/"},
            {"no folder", L"Drawing1.dwg", workPath.c_str()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        doc->title = c.title;
        StateRead prefix(L"DWGPREFIX");
        EXPECT_EQ(prefix.status, RTNORM);
        EXPECT_EQ(prefix.text(), c.prefix);
    }

    // Without a working program directory a title without folder has none.
    g_CurrentDirPrefix.Empty();
    // The title is still Drawing1.dwg from the last case, so that case has to stay last for this
    // read to fall back on the emptied directory.
    EXPECT_EQ(StateRead(L"DWGPREFIX").status, RTERROR);
    g_CurrentDirPrefix.AssignCopy(savedPrefix);

    // The title has a folder again, so the missing database alone makes this read fail.
    doc->SetDatabase(nullptr);
    doc->title = L"/home/u/p/a.dwg";
    StateRead noDatabase(L"DWGPREFIX");
    EXPECT_EQ(noDatabase.status, RTERROR);
}

// DWGNAME is taken from documentName, whereas DWGPREFIX is cut from the title. Setting the path
// alone leaves DWGTITLED at 0.
TEST_F(PvSysvarStateTest, DrawingNameIsTheBaseNameOfTheDocumentsPath)
{
    EXPECT_EQ(StateRead(L"DWGNAME").status, RTERROR); // an unnamed drawing has no path
    doc->documentName.reset(new CKtUiPathname);
    ASSERT_EQ(doc->documentName->ParseRelative(L"/home/u/p/a.dwg", nullptr), kPathOk);
    StateRead name(L"DWGNAME");
    EXPECT_EQ(name.status, RTNORM);
    EXPECT_EQ(name.text(), L"a.dwg");
    StateRead titled(L"DWGTITLED");
    EXPECT_EQ(titled.status, RTNORM);
    EXPECT_EQ(titled.number(), 0);
}

TEST(PvSysvarStateAccessors, ReadOnlyStateRefusesWrites)
{
    const PvAccessor setters[] = {ktSetDWGNAME, ktSetDWGPREFIX, ktSetDWGTITLED, ktSetFULLOPEN,
                                  ktSetWSCURRENT};
    wchar_t text[] = L"x";
    // The setters refuse whatever type they are given: FULLOPEN is read as a short but is offered
    // a text here.
    for (PvAccessor setter : setters)
        EXPECT_FALSE(setter(RTSTR, nullptr, text));

    short full = 0;
    EXPECT_TRUE(ktGetFULLOPEN(RTSHORT, nullptr, &full));
    EXPECT_EQ(full, 1);
    wchar_t workspace[2049] = L"junk";
    // Having no workspace is a success with an empty text, unlike DWGNAME, which fails when there
    // is no document.
    EXPECT_TRUE(ktGetWSCURRENT(RTSTR, nullptr, workspace));
    EXPECT_STREQ(workspace, L"");
}

TEST(PvSysvarStateAccessors, CurrentLayoutIsReadAndSetThroughTheLayoutManager)
{
    PvSysvarMapsScope maps;
    PvSysvarTestDrawing drawing;
    StateLayoutHost host;
    host.setWorkingDatabase(drawing.database());
    // The host is a local object, so the previous services are remembered and must be back in
    // place before it is destroyed.
    KtDbHostApplicationServices *const saved = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);

    EXPECT_EQ(StateRead(L"CTAB").text(), L"Model");
    const PvSysvarLink *row = tavoFindSysvar(L"CTAB");
    ASSERT_NE(row, nullptr);
    resbuf layout = {};
    layout.restype = RTSTR;
    layout.resval.rstring = const_cast<wchar_t *>(L"Layout1");
    EXPECT_EQ(tavoSetSysvar(row, &layout), RTNORM);
    EXPECT_EQ(StateRead(L"CTAB").text(), L"Layout1");

    // An unknown layout name is refused, and the layout chosen before stays current.
    layout.resval.rstring = const_cast<wchar_t *>(L"Nowhere");
    EXPECT_EQ(tavoSetSysvar(row, &layout), RTERROR);
    EXPECT_EQ(StateRead(L"CTAB").text(), L"Layout1");

    host.withLayouts = false;
    EXPECT_EQ(StateRead(L"CTAB").status, RTERROR);
    (void)ktdbSetHostApplicationServices(saved);
    host.setWorkingDatabase(nullptr);
}

TEST(PvSysvarStateAccessors, CDateKeepsTheDateWholeAndTheTimeInTheFraction)
{
    KtDbDate date;
    date.setDate(12, 30, 2026);
    date.setTime(0, 0, 0, 0);
    // Whole numbers of this size are exact in a double, so plain equality holds. With a time the
    // digits run on as hhmmss and fractions of a second, so 13:45:30.250 gives .13453025.
    // Neighbouring doubles are about 4e-9 apart here, hence the tolerance of 1e-8.
    EXPECT_EQ(tavoCDateValue(date), 20261230.0); // midnight has no fraction
    date.setTime(13, 45, 30, 250);
    EXPECT_NEAR(tavoCDateValue(date), 20261230.13453025, 1e-8);

    double cdate = 0.0;
    double julian = 0.0;
    ASSERT_TRUE(ktGetCDATE(RTREAL, nullptr, &cdate));
    ASSERT_TRUE(ktGetDATE(RTREAL, nullptr, &julian));
    const double day = std::floor(cdate);
    EXPECT_GE(day, 20000101.0);
    // The latest time, 23:59:59, reads as .235959 and stays below 0.24. A plain fraction of a day
    // would pass that limit from 05:45:36 onwards.
    EXPECT_LT(cdate - day, 0.24) << "the time of day reads as hhmmss";
    EXPECT_GT(julian, 2451545.0); // after 1 January 2000
}

TEST(PvSysvarStateAccessors, UserCodePageAndUndoState)
{
    wchar_t text[2049] = {};
    ASSERT_TRUE(ktGetLOGINNAME(RTSTR, nullptr, text));
    EXPECT_NE(text[0], L'\0');

    wchar_t documents[2049] = L"junk";
    ASSERT_TRUE(ktGetMYDOCUMENTSPREFIX(RTSTR, nullptr, documents));
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(QString::fromWCharArray(documents), expected);

    // The platform names no profile.
    EXPECT_FALSE(ktGetCPROFILE(RTSTR, nullptr, text));

    {
        PvSysvarTestDrawing drawing;
        drawing.host().setSystemCodePage(CPID_ANSI_1252);
        ASSERT_TRUE(ktGetSYSCODEPAGE(RTSTR, nullptr, text));
        EXPECT_STREQ(text, L"ANSI_1252");
        // CPID_COUNT is not a code page with a name. The getter still succeeds and replaces the
        // text left by the previous read with an empty one.
        drawing.host().setSystemCodePage(static_cast<code_page_id>(CPID_COUNT));
        ASSERT_TRUE(ktGetSYSCODEPAGE(RTSTR, nullptr, text));
        EXPECT_STREQ(text, L"");
    }

    PvTestActiveDocument active;
    short flags = 0;
    ASSERT_TRUE(ktGetUNDOCTL(RTSHORT, nullptr, &flags));
    // The value is 1 + 4 + 16. Limiting undo to one step adds 2, which gives 23 below.
    EXPECT_EQ(flags, 21) << "undo on, auto, zoom and pan combined";
    active.undo.subSetUndoControl(TavoUndo::kControlOne);
    ASSERT_TRUE(ktGetUNDOCTL(RTSHORT, nullptr, &flags));
    EXPECT_EQ(flags, 23);
    active.withController = false;
    EXPECT_FALSE(ktGetUNDOCTL(RTSHORT, nullptr, &flags));
}
