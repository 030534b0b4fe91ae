// The system-variable service of the internal interface layer: typed reads by the row's type,
// writes through the flat interface's rules, the queries and the object-id variables.

#include "OrelSysvarManager.h"

#include "KtCmColor.h"
#include "KtDbLayoutManager.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "OrelString.h"

namespace {

// The name maps over a new working drawing.
class OrelSysvarManagerTest : public ::testing::Test
{
protected:
    PvSysvarTestDrawing drawing;
    PvSysvarMapsScope maps;
    OrelSysvarManager manager;
};

} // namespace

TEST_F(OrelSysvarManagerTest, ReadsOnlyThroughTheFormOfTheRowsType)
{
    ASSERT_TRUE(maps.started);
    ASSERT_EQ(manager.setVar(OrelString(L"OSMODE"), 37, nullptr, false), RTNORM);

    int number = -7;
    double real = -7.0;
    EXPECT_EQ(manager.getVar(L"osmode", number, nullptr), RTNORM);
    EXPECT_EQ(number, 37);
    EXPECT_EQ(manager.getVar(L"OSMODE", real, nullptr), RTERROR);
    EXPECT_EQ(real, -7.0);
    bool flag = false;
    EXPECT_EQ(manager.getVar(OrelString(L"OSMODE"), flag, nullptr), RTNORM);
    EXPECT_TRUE(flag);

    EXPECT_EQ(manager.getVar(L"LTSCALE", real, nullptr), RTNORM);
    EXPECT_EQ(real, 1.0);
    number = -7;
    EXPECT_EQ(manager.getVar(L"LTSCALE", number, nullptr), RTERROR);
    EXPECT_EQ(number, -7);

    // An angle variable reads only through the angle form, in radians.
    ASSERT_EQ(manager.setVar(OrelString(L"ANGBASE"), 0.5, nullptr, false), RTNORM);
    real = -7.0;
    EXPECT_EQ(manager.getVar(L"ANGBASE", real, nullptr), RTERROR);
    EXPECT_EQ(real, -7.0);
    EXPECT_EQ(manager.getAngVar(OrelString(L"ANGBASE"), real, nullptr), RTNORM);
    EXPECT_NEAR(real, 0.5, 1e-12);

    // A text variable does not read as a colour: the colour stays as it was.
    KtCmColor color;
    ASSERT_EQ(color.setColorIndex(5), Tavo::eOk);
    EXPECT_EQ(manager.getVar(L"CECOLOR", color, nullptr), RTERROR);
    EXPECT_EQ(color.colorIndex(), 5);
    OrelString text(L"unchanged");
    EXPECT_EQ(manager.getVar(L"CECOLOR", text, nullptr), RTNORM);
    EXPECT_STRNE(text.WChar_str(), L"unchanged");

    // A header variable whose getter has nothing to deliver (no view: no grid) is not read.
    number = -7;
    EXPECT_EQ(manager.getVar(L"GRIDMODE", number, nullptr), RTERROR);
    EXPECT_EQ(number, -7);

    EXPECT_EQ(manager.getVar(L"NOSUCHVAR", number, nullptr), RTERROR);
    EXPECT_EQ(manager.getVar(static_cast<const wchar_t *>(nullptr), number, nullptr), RTERROR);
}

TEST_F(OrelSysvarManagerTest, PointsAndVectorsReadTheirCoordinates)
{
    ASSERT_EQ(manager.setVar(OrelString(L"INSBASE"), KtGePoint3d(1, 2, 3), nullptr, false), RTNORM);
    KtGePoint3d point;
    EXPECT_EQ(manager.getVar(L"INSBASE", point, nullptr), RTNORM);
    EXPECT_EQ(point, KtGePoint3d(1, 2, 3));
    KtGeVector3d vector;
    EXPECT_EQ(manager.getVar(OrelString(L"INSBASE"), vector, nullptr), RTNORM);
    EXPECT_EQ(vector, KtGeVector3d(1, 2, 3));
    KtGePoint2d flat(-1, -1);
    EXPECT_EQ(manager.getVar(L"INSBASE", flat, nullptr), RTERROR);
    EXPECT_EQ(flat, KtGePoint2d(-1, -1));

    // The limits read back are the drawing's while a view shows model space.
    PvFakeGsView view;
    PvSysvarTestGraphics graphics;
    graphics.view = &view;
    PvTestActiveDocument shown;
    shown.activeGraphics = &graphics;
    ASSERT_EQ(manager.setVar(OrelString(L"LIMMIN"), KtGePoint2d(4, 5), nullptr, false), RTNORM);
    EXPECT_EQ(manager.getVar(L"LIMMIN", flat, nullptr), RTNORM);
    EXPECT_EQ(flat, KtGePoint2d(4, 5));
}

TEST_F(OrelSysvarManagerTest, WritesGoThroughTheFlatInterfacesRules)
{
    // The integer is cut to 16 bits before the range check.
    EXPECT_EQ(manager.setVar(OrelString(L"OSMODE"), 0x10005, nullptr, false), RTNORM);
    int number = 0;
    ASSERT_EQ(manager.getVar(L"OSMODE", number, nullptr), RTNORM);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(manager.setVar(OrelString(L"OSMODE"), 40000, nullptr, false), RTERROR);

    EXPECT_EQ(manager.setVar(OrelString(L"DIMPOST"), OrelString(L"[] mm"), nullptr, false), RTNORM);
    OrelString text;
    ASSERT_EQ(manager.getVar(OrelString(L"DIMPOST"), text, nullptr), RTNORM);
    EXPECT_STREQ(text.WChar_str(), L"[] mm");

    // A colour writes its index, to an integer variable only.
    KtCmColor green;
    ASSERT_EQ(green.setColorIndex(3), Tavo::eOk);
    EXPECT_EQ(manager.setVar(OrelString(L"DIMCLRD"), green, nullptr, false), RTNORM);
    KtCmColor read;
    ASSERT_EQ(manager.getVar(L"DIMCLRD", read, nullptr), RTNORM);
    EXPECT_EQ(read.colorIndex(), 3);
    OrelString before;
    ASSERT_EQ(manager.getVar(L"CECOLOR", before, nullptr), RTNORM);
    EXPECT_EQ(manager.setVar(OrelString(L"CECOLOR"), green, nullptr, false), RTERROR);
    OrelString after;
    ASSERT_EQ(manager.getVar(L"CECOLOR", after, nullptr), RTNORM);
    EXPECT_STREQ(after.WChar_str(), before.WChar_str());

    EXPECT_EQ(manager.setVar(OrelString(L"DWGNAME"), OrelString(L"x.dwg"), nullptr, false),
              RTERROR);
    EXPECT_EQ(manager.setVar(OrelString(L""), 1, nullptr, false), RTERROR);
    EXPECT_EQ(manager.setVar(OrelString(L"NOSUCHVAR"), 1.0, nullptr, false), RTERROR);
}

TEST_F(OrelSysvarManagerTest, Queries)
{
    EXPECT_EQ(manager.getVarType(OrelString(L"osmode"), nullptr), RTSHORT);
    EXPECT_EQ(manager.getVarType(OrelString(L"ANGBASE"), nullptr), RTANG);
    EXPECT_EQ(manager.getVarType(OrelString(L"NOSUCHVAR"), nullptr), RTNONE);

    struct Case
    {
        const wchar_t *name;
        bool known;
        double minimum;
        double maximum;
    };

    const Case cases[] = {
            {L"AUNITS", true, 0, 4},           // bounds of the range string
            {L"HYPERLINKOPTIONS", true, 0, 1}, // yes/no without a range
            {L"LTSCALE", true, -3, -3},        // a real keeps the outputs
            {L"NOSUCHVAR", false, -3, -3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.name).toStdString());
        double minimum = -3;
        double maximum = -3;
        EXPECT_EQ(manager.getVarRange(OrelString(c.name), minimum, maximum, nullptr), c.known);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }

    EXPECT_EQ(manager.numberOfSysVars(), tavoSysvarNum());
    EXPECT_GT(manager.numberOfSysVars(), 400);
    KtSysVarInfo info;
    EXPECT_TRUE(manager.hasSysvar(OrelString(L"ltscale"), info));
    EXPECT_FALSE(manager.hasSysvar(OrelString(L"NOSUCHVAR"), info));
    EXPECT_TRUE(manager.isReadOnly(OrelString(L"DWGNAME")));
    EXPECT_FALSE(manager.isReadOnly(OrelString(L"OSMODE")));
    EXPECT_FALSE(manager.isReadOnly(OrelString(L"NOSUCHVAR")));
    EXPECT_FALSE(manager.isHidden(OrelString(L"DWGNAME")));
    EXPECT_EQ(manager.getDefaultDrawing(), nullptr);
}

TEST_F(OrelSysvarManagerTest, ObjectIdVariablesBypassTheTable)
{
    KtDbDatabase *db = drawing.database();
    const KtDbObjectId style = db->textstyle();
    ASSERT_FALSE(style.isNull());
    EXPECT_EQ(manager.setVar(OrelString(L"DimTxSty"), style, db, false), int(Tavo::eOk));
    EXPECT_EQ(db->dimtxsty(), style);
    KtDbObjectId id;
    EXPECT_EQ(manager.getVar(L"dimtxsty", id, db), RTNORM);
    EXPECT_EQ(id, style);

    KtDbObjectId other = id;
    EXPECT_EQ(manager.getVar(L"DIMSCALE", other, db), RTERROR);
    EXPECT_TRUE(other.isNull());
    other = id;
    EXPECT_EQ(manager.getVar(OrelString(L"DIMTXSTY"), other, nullptr), RTERROR);
    EXPECT_TRUE(other.isNull());

    EXPECT_EQ(manager.setVar(OrelString(L"DIMSCALE"), id, db, false), RTERROR);
    EXPECT_EQ(manager.setVar(OrelString(L""), id, db, false), RTERROR);
    EXPECT_EQ(manager.setVar(OrelString(L"DIMTXSTY"), id, nullptr, false), RTERROR);
}

TEST_F(OrelSysvarManagerTest, DrawingVariablesNeedADrawing)
{
    drawing.host().setWorkingDatabase(nullptr);
    ASSERT_EQ(ktdbWorkingDatabase(), nullptr);
    double real = -7.0;
    EXPECT_EQ(manager.getVar(L"LTSCALE", real, nullptr), RTERROR);
    EXPECT_EQ(real, -7.0);
    EXPECT_EQ(manager.setVar(OrelString(L"LTSCALE"), 2.0, nullptr, false), RTERROR);
    // A database given lifts the check, but values come from the working drawing only: with
    // none there is nothing to read.
    EXPECT_EQ(manager.getVar(L"LTSCALE", real, drawing.database()), RTERROR);
    EXPECT_EQ(real, -7.0);
    // A variable saved with the profile is read without one.
    int number = -1;
    EXPECT_EQ(manager.getVar(L"OSMODE", number, nullptr), RTNORM);
    EXPECT_GE(number, 0);
}

TEST(OrelSysvarManager, NothingIsFoundWithoutTheNameMaps)
{
    OrelSysvarManager manager;
    int number = -1;
    EXPECT_EQ(manager.getVar(L"OSMODE", number, nullptr), RTERROR);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(manager.getVarType(OrelString(L"OSMODE"), nullptr), RTNONE);
    EXPECT_EQ(manager.numberOfSysVars(), 0);
}
