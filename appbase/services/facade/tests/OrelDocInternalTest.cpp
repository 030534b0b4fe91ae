// The document service of the internal interface layer: the save version of the current
// document, its modified state and the shell document's own state.

#include "OrelDocInternal.h"

#include "KtApImpDocument.h"
#include "KtDbDatabase.h"
#include "KtDbDwgVersion.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include "CUCSHistoryManager.h"

namespace {

// A drawing document that keeps its file type and last dimension.
class StatefulDoc : public PvTestDwgDoc
{
public:
    // Keeps what the service hands over, so a test can compare what arrived at the document with
    // what the service reads back.
    void SetDocumentFileType(int type) override { fileType = type; }

    int GetDocumentFileType() const override { return fileType; }

    void *getLastDimension() const override { return lastDimension; }

    void setLastDimension(void *dimension) override { lastDimension = dimension; }

    int fileType = 1;
    void *lastDimension = nullptr;
};

} // namespace

TEST(OrelDocInternal, SaveVersionMapsToTheSaveFormatAndBack)
{
    // A plug-in asking for 2013 used to get 2007 and was always told R14.
    struct Case
    {
        int version;
        KtAp::SaveFormat format;
    };

    const Case cases[] = {
            {KtDb::kDwgAC1027, KtAp::k2013Dwg}, {KtDb::kDwgAC1024, KtAp::k2010Dwg},
            {KtDb::kDwgAC1021, KtAp::k2007Dwg}, {KtDb::kDwgAC1018, KtAp::k2004Dwg},
            {KtDb::kDwgAC1015, KtAp::k2000Dwg}, {KtDb::kDwgAC1014, KtAp::kR14Dwg},
    };
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    OrelDocInternal service;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(service.setVersionForSave(c.version), RTNORM);
        // Read from the document itself, so that a wrong mapping cannot be hidden by its own
        // inverse in versionForSave.
        EXPECT_EQ(doc->document()->formatForSave(), c.format);
        EXPECT_EQ(service.versionForSave(), c.version);
    }
}

TEST(OrelDocInternal, UnknownSaveVersionKeepsTheFormat)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    OrelDocInternal service;
    // Starts from a format other than the default, so that both a changed format and a reset to
    // the default would be noticed in the loop.
    ASSERT_EQ(service.setVersionForSave(KtDb::kDwgAC1018), RTNORM);
    for (int version : {0, 16, 22, 30, 32, -1}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(service.setVersionForSave(version), RTERROR);
        EXPECT_EQ(doc->document()->formatForSave(), KtAp::k2004Dwg);
    }
}

TEST(OrelDocInternal, VersionOfADxfOrDefaultFormat)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    OrelDocInternal service;
    // No format of its own: the manager's default, 2010.
    EXPECT_EQ(service.versionForSave(), KtDb::kDwgAC1024);
    // Set on the document directly, because the version numbers in the table above select drawing
    // formats. On the way back the kind of file is lost: a 2000 DXF answers the same version as a
    // 2000 drawing, and a template that of its year.
    doc->document()->setFormatForSave(KtAp::k2000Dxf);
    EXPECT_EQ(service.versionForSave(), KtDb::kDwgAC1015);
    doc->document()->setFormatForSave(KtAp::kR12Dxf);
    EXPECT_EQ(service.versionForSave(), KtDb::kDwgAC1009);
    doc->document()->setFormatForSave(KtAp::k2013Template);
    EXPECT_EQ(service.versionForSave(), KtDb::kDwgAC1027);
}

TEST(OrelDocInternal, WithoutADocumentNothingChanges)
{
    PvTestAppShell shell;
    OrelDocInternal service;
    EXPECT_EQ(service.setVersionForSave(KtDb::kDwgAC1027), RTERROR);
    // Without a document the answer is 2013, not the 2010 of a document that has no format of its
    // own.
    EXPECT_EQ(service.versionForSave(), KtDb::kDwgAC1027);
    EXPECT_EQ(service.setDBModified(1), RTERROR);
    EXPECT_EQ(service.getDBModified(), 0);
    EXPECT_EQ(service.database(), nullptr);
    EXPECT_EQ(service.GetFileType(), 1);
    // Ignored without an error when there is no document; the getter goes on answering 1.
    service.SetFileType(2);
    EXPECT_EQ(service.GetFileType(), 1);
    EXPECT_TRUE(service.getLastDimension().isNull());
    EXPECT_EQ(service.getPrevSSet(), nullptr);
    EXPECT_EQ(service.getPickFirstSSet(), nullptr);
}

TEST(OrelDocInternal, ModifiedStateGoesThroughTheUndoController)
{
    PvTestActiveDocument active;
    OrelDocInternal service;
    // The state is read from the active document's data but written through its undo controller,
    // so the two directions are checked in different places. Of 0x10004 the low 16 bits are 4.
    active.data._dbmod = 5;
    EXPECT_EQ(service.getDBModified(), 5);
    // Only the low 16 bits are handed on.
    EXPECT_EQ(service.setDBModified(0x10004), RTNORM);
    EXPECT_EQ(active.undo.modifiedBits, 4);
    // An active document is not enough for writing: without its controller the call fails.
    active.withController = false;
    EXPECT_EQ(service.setDBModified(1), RTERROR);
}

TEST(OrelDocInternal, ShellDocumentState)
{
    PvTestAppShell shell;
    shell.docTemplate.docs.push_back(std::make_unique<StatefulDoc>());
    // The template's list owns the document; this pointer is borrowed and gives access to the
    // members of StatefulDoc.
    auto *doc = static_cast<StatefulDoc *>(shell.docTemplate.docs.back().get());
    KtDbDatabase db(false, true);
    doc->SetDatabase(&db);
    OrelDocInternal service;
    EXPECT_EQ(service.database(), &db);
    service.SetFileType(2 | 0x8000);
    // The bit 0x8000 comes back with the type: the value passes through whole, without masking.
    EXPECT_EQ(service.GetFileType(), 2 | 0x8000);
    // Used just as an id that is not null; the service does not look at what it names.
    const KtDbObjectId dimension = db.blockTableId();
    service.setLastDimension(dimension);
    EXPECT_EQ(service.getLastDimension(), dimension);
    // The document keeps the id as an untyped stub pointer, and getLastDimension builds the id
    // from it again. It therefore means something only while db exists.
    EXPECT_EQ(doc->lastDimension, static_cast<void *>(static_cast<KtDbStub *>(dimension)));

    // The attribute definition and the UCS history are the service's own, whatever document
    // is current.
    service.setLastAttributeDefinition(dimension);
    EXPECT_EQ(service.getLastAttributeDefinition(), dimension);
    CUCSHistoryManager *history = service.getUCSHistoryManager();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->empty());
    EXPECT_FALSE(service.saveForZoomPrevious());
    EXPECT_FALSE(service.saveForZoomPrevious(dimension));
}
