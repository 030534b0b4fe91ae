/*
 * Tells snapshot reactors that the pickfirst selection changed and counts the snapshots each
 * document's graphics are asked for. A reactor acts only if its own document is the active one.
 */
#include "KtEditorReactorSnapshot.h"

#include "PvTestDocShell.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

namespace {

class SnapshotCounter : public TavoGraphics
{
public:
    bool snapshot() override
    {
        ++snapshots;
        return true;
    }

    int snapshots = 0;
};

} // namespace

TEST(KtEditorReactorSnapshot, OnlyTheActiveDocumentTakesASnapshot)
{
    PvTestAppShell shell;
    PvTestDwgDoc *background = shell.addDocument();
    PvTestDwgDoc *active = shell.addDocument();
    // The document added last is the active one, which the counts below rely on.
    ASSERT_EQ(GetTavoAppCtxActiveDocContext(), active->GetTavoDocContext());
    SnapshotCounter backgroundGraphics, activeGraphics;
    background->view->graphics = &backgroundGraphics;
    active->view->graphics = &activeGraphics;

    KtEditorReactorSnapshot onActive(active->GetTavoDocContext());
    KtEditorReactorSnapshot onBackground(background->GetTavoDocContext());
    // Bound to no document, so its notification must simply do nothing.
    KtEditorReactorSnapshot onNothing;
    onActive.pickfirstModified();
    onBackground.pickfirstModified();
    onNothing.pickfirstModified();
    EXPECT_EQ(activeGraphics.snapshots, 1);
    EXPECT_EQ(backgroundGraphics.snapshots, 0);

    // An active document without a view has no graphics to ask.
    PvTestDwgDoc *bare = shell.addDocument();
    bare->view.reset();
    KtEditorReactorSnapshot onBare(bare->GetTavoDocContext());
    onBare.pickfirstModified();
    // Still 1, because the new document became active and has no view to reach graphics through.
    EXPECT_EQ(activeGraphics.snapshots, 1);
}
