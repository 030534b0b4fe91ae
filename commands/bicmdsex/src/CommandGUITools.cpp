// Static helpers the jigs and states of the extended commands share.
#include "CommandGUITools.h"

#include "ITavoBuildInCommandContext.h"
#include "KtDbHostApplicationServices.h"
#include "KtGeContext.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExServices.h"
#include "TavoDocData.h"
#include "TavoRtCodes.h"

#include "COrelDocManager.h"
#include "IOrelIOManager.h"
#include "IOrelSysvarManager.h"
#include "OrelCommonServices.h"
#include "OrelString.h"

namespace {

// The drag statuses the result table covers: -10 to 9.
constexpr int kGuiToolsFirstTabled = -10;
constexpr int kGuiToolsTableSize = 20;

// The result code of each tabled status, from -10 up; an entry counts only where its bit in
// the mask is set.
constexpr int kGuiToolsResults[kGuiToolsTableSize] = {
        RTREJ,   // -10 rejected
        RTERROR, // -9
        RTERROR, // -8
        RTERROR, // -7
        RTREJ,   // -6 nothing changed
        RTERROR, // -5
        RTCAN,   // -4 cancelled
        RTSTR,   // -3 other input
        RTERROR, // -2
        RTNONE,  // -1 empty input
        RTNORM,  // 0 accepted
        RTKWORD, RTKWORD, RTKWORD, RTKWORD, RTKWORD, RTKWORD, RTKWORD, RTKWORD, RTKWORD // 1 to 9
};

// Bit i stands for status kGuiToolsFirstTabled + i: -10, -6, -4, -3, -1 and 0 to 9.
constexpr unsigned int kGuiToolsValidMask =
        (1u << 0) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 9) | (0x3FFu << 10);

// The current UCS plane as the variables of the working database give it; a read that fails
// leaves its zero start value.
KtGePlane guiToolsCurrentUcsPlane()
{
    // Zero axes do not span a plane, so the result is meaningful only when the variables could be
    // read. getCurrentUcs differs here: it falls back to the world axes.
    KtGePoint3d origin(0.0, 0.0, 0.0);
    KtGeVector3d xAxis(0.0, 0.0, 0.0);
    KtGeVector3d yAxis(0.0, 0.0, 0.0);
    if (IOrelSysvarManager *sysvars = bicmdsexSysvars(nullptr)) {
        const KtDbDatabase *database = s_pServices ? s_pServices->workingDatabase() : nullptr;
        (void)sysvars->getVar(L"UCSORG", origin, database);
        (void)sysvars->getVar(L"UCSXDIR", xAxis, database);
        (void)sysvars->getVar(L"UCSYDIR", yAxis, database);
    }
    KtGePlane plane;
    plane.set(origin, xAxis, yAxis);
    return plane;
}

} // namespace

// The point is written before the flag is raised, so the flag does not announce a point that has
// yet to be stored.
int CommandGUITools::registerPoint(const KtGePoint3d &point)
{
    IOrelSysvarManager *sysvars = bicmdsexSysvars(nullptr);
    if (!sysvars)
        return RTERROR;
    (void)sysvars->setVar(OrelString(L"LASTCMDPT"), point, nullptr, false);
    return sysvars->setVar(OrelString(L"ISLASTCMDPT"), 1, nullptr, false);
}

int CommandGUITools::registerDistance(double distance)
{
    (void)distance;
    return RTNORM;
}

// The angle goes into the data of the document behind the context, not into a system variable.
// Without a context or document data nothing is stored and RTERROR is returned.
int CommandGUITools::registerAngle(double angle, ITavoBuildInCommandContext *context)
{
    TavoDocData *data = context ? context->getDocData() : nullptr;
    if (!data)
        return RTERROR;
    data->_currentLastX().lastAngle = angle;
    return RTNORM;
}

// The normal is the cross product of the UCS axes: (1,0,0) and (0,1,0) give (0,0,1). Without the
// variable service both axes stay zero, so normal becomes the zero vector and the code is RTERROR;
// check the code before using the direction.
int CommandGUITools::calculateNormal(KtGeVector3d &normal)
{
    KtGeVector3d xAxis(0.0, 0.0, 0.0);
    KtGeVector3d yAxis(0.0, 0.0, 0.0);
    int status = RTERROR;
    if (IOrelSysvarManager *sysvars = bicmdsexSysvars(nullptr)) {
        (void)sysvars->getVar(L"UCSXDIR", xAxis, nullptr);
        status = sysvars->getVar(L"UCSYDIR", yAxis, nullptr);
    }
    normal = xAxis.crossProduct(yAxis);
    return status;
}

int CommandGUITools::mapDragStatusToErrorCode(UdEdJig::DragStatus status)
{
    // Widening to long long keeps the subtraction from overflowing for large statuses. Status -10
    // becomes place 0 and gives RTREJ; -5 becomes place 5, whose bit is clear, and ends as
    // RTERROR; 12 becomes place 22, outside the table, and is a keyword. The range tests must stay
    // ahead of the shift, which needs a count from 0 to 19.
    const long long place = static_cast<long long>(status) - kGuiToolsFirstTabled;
    if (place >= 0 && place < kGuiToolsTableSize && (kGuiToolsValidMask >> place) & 1u)
        return kGuiToolsResults[place];
    return status >= 10 ? RTKWORD : RTERROR;
}

// Not a full inverse of mapDragStatusToErrorCode: every keyword status maps to RTKWORD, and
// RTKWORD comes back as 1, so status 3 does not survive the round trip. Use mapRTKWORDtoDragStatus
// when the particular keyword matters.
UdEdJig::DragStatus CommandGUITools::mapErrorCodeToDragStatus(int resultCode)
{
    switch (resultCode) {
    case RTKWORD:
        return static_cast<UdEdJig::DragStatus>(1);
    case RTREJ:
        return UdEdJig::kDragRejected;
    case RTCAN:
        return UdEdJig::kDragCancelled;
    case RTNONE:
        return UdEdJig::kDragEmpty;
    case RTSTR:
        return UdEdJig::kDragOtherInput;
    case RTNORM:
        return UdEdJig::kDragAccepted;
    default:
        return UdEdJig::kDragFailed;
    }
}

UdEdJig::DragStatus CommandGUITools::mapRTKWORDtoDragStatus(const OrelString &keywordList,
                                                            const OrelString &keyword)
{
    const wchar_t *text = keyword.WChar_str();
    if (!text || !*text)
        return UdEdJig::kDragOtherInput;
    IOrelIOManager *io = bicmdsexIO(nullptr);
    if (!io)
        return UdEdJig::kDragOtherInput;
    const wchar_t *list = keywordList.WChar_str();
    const int index = io->getKeywordIndex(list ? list : L"", text);
    if (index < 0)
        return UdEdJig::kDragOtherInput;
    // Shifted by one because status 0 already means an accepted value: the first keyword of the
    // list, index 0, becomes status 1 and the third becomes 3.
    return static_cast<UdEdJig::DragStatus>(index + 1);
}

// The three outputs are filled on every path: whatever cannot be read gets its world default,
// independently of the other two. RTERROR therefore means that at least one value is a default,
// not that the outputs are unset.
int CommandGUITools::getCurrentUcs(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                                   IOrelSysvarManager *sysvars, KtDbDatabase *database)
{
    if (!sysvars)
        sysvars = bicmdsexSysvars(nullptr);
    if (!sysvars) {
        origin = KtGePoint3d::kOrigin;
        xAxis = KtGeVector3d::kXAxis;
        yAxis = KtGeVector3d::kYAxis;
        return RTERROR;
    }
    int result = RTNORM;
    if (sysvars->getVar(L"UCSORG", origin, database) != RTNORM) {
        origin = KtGePoint3d::kOrigin;
        result = RTERROR;
    }
    if (sysvars->getVar(L"UCSXDir", xAxis, database) != RTNORM) {
        xAxis = KtGeVector3d::kXAxis;
        result = RTERROR;
    }
    if (sysvars->getVar(L"UCSYDir", yAxis, database) != RTNORM) {
        yAxis = KtGeVector3d::kYAxis;
        return RTERROR;
    }
    return result;
}

// The output is set in both cases; the return value tells whether the point was already on the
// plane within the tolerance. With the UCS in the world XY plane, (1,2,5) gives (1,2,0) and false.
bool CommandGUITools::ValidatePointToBelongUcs(const KtGePoint3d &point, KtGePoint3d &out)
{
    const KtGePlane plane = guiToolsCurrentUcsPlane();
    if (plane.isOn(point, KtGeContext::gTol)) {
        out = point;
        return true;
    }
    out = point.orthoProject(plane);
    return false;
}

double CommandGUITools::uscElevationToWcs(double elevation)
{
    const KtGePlane plane = guiToolsCurrentUcsPlane();
    const KtGeVector3d normal = plane.normal();
    const KtGePoint3d closest = plane.closestPointTo(KtGePoint3d::kOrigin, KtGeContext::gTol);
    // Adds the signed distance of the UCS plane from the world origin, measured along its normal.
    // For a UCS at (3,4,10) with world-parallel axes the closest point is (0,0,10), so an
    // elevation of 2 becomes 12. A plane on the negative side of its normal lowers the value.
    return elevation + (closest - KtGePoint3d::kOrigin).dotProduct(normal);
}

bool CommandGUITools::GetEchoMode(ITavoBuildInCommandContext *context)
{
    // Echo counts as on unless CMDECHO is read successfully, so a missing service or a failed read
    // does not silence a command.
    int echo = 1;
    if (IOrelSysvarManager *sysvars = bicmdsexSysvars(context)) {
        int value = 1;
        if (sysvars->getVar(L"CMDECHO", value, nullptr) == RTNORM)
            echo = value;
    }
    const OrelDocManager *documents = orelDocManager();
    const bool lisp = documents && documents->getLispActivity();
    const bool script = documents && documents->getScriptActivity();
    const bool plugin = documents && documents->vorUvoRozurivu();
    const int pluginCalls = OrelSharedGlobals::Get_Inside3rdPartyFunc() ? 1 : 0;
    // CMDECHO matters only while LISP, a script or a plug-in is at work. With CMDECHO at 0, a
    // command the user runs directly still echoes, while the same command called from LISP does
    // not.
    if (!lisp && !script && !plugin && pluginCalls < 1)
        return true;
    return echo == 1;
}
