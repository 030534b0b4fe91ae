// Test support: a font whose characters are boxes, a font service that hands it out, and a
// fixture with a database and a working host that measures text with them.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtFont.h"
#include "KtFontServices.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGiGeometry.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvTestFakeFont.h"

#include <gtest/gtest.h>

#include <memory>

/// Every character a box 6 wide and 10 high in font units, above 10.
class PvDbTextBoxFont : public KtFont
{
public:
    Tavo::ErrorStatus initialize(PvStreamBuf *) override { return Tavo::eOk; }

    double getAbove() override { return 10.0; }

    double getBelow() override { return 0.0; }

    double getHeight() override { return 10.0; }

    double getAverageWidth() override { return 6.0; }

    bool hasCharacter(wchar_t) override { return true; }

    // This overload produces nothing; boxes are measured only through the one that takes extents.
    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                    PvTextProperties &, int) override
    {
        return Tavo::eNotImplementedYet;
    }

    // Draws nothing: it grows extents by the character's box and reports the step to the next
    // character.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &, int) override
    {
        // A NUL has no box and leaves both extents and advance as they were.
        if (ch == 0)
            return Tavo::eOk;
        KtGeMatrix3d toText;
        if (geometry)
            geometry->getModelToWorldTransform(toText);
        // The matrix acts on the box first, then the model-to-world transform. With a matrix
        // scaling by 0.5 and no other transform, corner (6, 10) lands at (3, 5).
        if (matrix)
            toText = toText * *matrix;
        // All four corners are needed once the box is turned: at 45 degrees (0, 10) goes to about
        // x = -7.07 and (6, 0) to 4.24, both missed by the other diagonal.
        for (double x : {0.0, 6.0})
            for (double y : {0.0, 10.0})
                extents.addPoint(toText * KtGePoint3d(x, y, 0.0));
        // Stays in font units, unlike the extents, which are transformed.
        advance.set(6.0, 0.0);
        return Tavo::eOk;
    }
};

/// Hands out the box font, from a TrueType path.
class PvDbTextBoxService : public PvTestFontService
{
public:
    PvDbTextBoxService() { path = KtString(L"/fonts/box.ttf"); }
};

// May be called before every test: the static flag lets the font service classes register once per
// process, and the hierarchy is built after they are added.
inline void pvDbTextBoxStartRuntime()
{
    pvEntityStartRuntime();
    static bool registered = false;
    if (!registered) {
        (void)KtFontServices::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
}

class PvDbTextBoxFixture : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        pvDbTextBoxStartRuntime();
        PvEntityDatabaseTest::SetUp();
        addTextStyleTable();
        // Needs db, so it follows the base SetUp.
        scope.host.setWorkingDatabase(db.get());
        service.font = &font;
        // Read before atPut replaces the entry, or TearDown would have nothing to restore. The
        // registry then holds the address of a fixture member, so the entry must not outlive the
        // fixture.
        m_formerService = ktrxSysRegistry()->at(L"KtDbFontService");
        (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &service);
    }

    void TearDown() override
    {
        // Put back the service library start-up registered.
        if (m_formerService)
            (void)ktrxSysRegistry()->atPut(L"KtDbFontService", m_formerService);
        else
            (void)ktrxSysRegistry()->remove(L"KtDbFontService");
        // Cleared ahead of the base TearDown, so that the host does not keep pointing at db during
        // its cleanup.
        scope.host.setWorkingDatabase(nullptr);
        PvEntityDatabaseTest::TearDown();
    }

    PvDbTestHostScope scope;
    // Declared before service, which keeps a pointer to it, and so destroyed after it.
    PvDbTextBoxFont font;
    PvDbTextBoxService service;

private:
    // Null when no service was registered before; TearDown then removes the entry instead of
    // restoring one.
    KtRxObject *m_formerService = nullptr;
};
