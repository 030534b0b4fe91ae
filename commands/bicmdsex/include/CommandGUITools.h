// Static helpers the jigs and states of the extended commands share: the translation between
// drag statuses and result codes, the last command point and angle, the UCS and the echo mode.
#pragma once

#include "PvBiCmdsExApi.h"

#include "UdEdJig.h"

class ITavoBuildInCommandContext;
class IOrelSysvarManager;
class KtDbDatabase;
class KtGePoint3d;
class KtGeVector3d;
class OrelString;

/// A class of static functions; it holds no data.
class PVBICMDSEX_API_CXX CommandGUITools
{
public:
    CommandGUITools() = delete;

    /// Sets LASTCMDPT to point and then ISLASTCMDPT to 1 through the process-wide system
    /// variables; the status of the second write (-5001 when there is no variable service).
    static int registerPoint(const KtGePoint3d &point);
    /// Norm (5100); nothing else happens.
    static int registerDistance(double distance);
    /// Stores angle (radians) as the last angle of the active space of the context's document
    /// (what LASTANGLE reports): Norm, or Error (-5001) when the context has no document data.
    static int registerAngle(double angle, ITavoBuildInCommandContext *context);
    /// normal = UCSXDIR x UCSYDIR, not normalised; a failed read leaves a zero axis. The status
    /// of the UCSYDIR read.
    static int calculateNormal(KtGeVector3d &normal);

    /// The result code of a drag status: -10 and -6 Reject, -4 Cancel, -3 Other, -1 None,
    /// 0 Norm, 1 and above Keyword, every other status Error.
    static int mapDragStatusToErrorCode(UdEdJig::DragStatus status);
    /// The drag status of a result code: Keyword 1, Reject -10, Cancel -4, None -1, Other -3,
    /// Norm 0, any other -11 (kDragFailed).
    static UdEdJig::DragStatus mapErrorCodeToDragStatus(int resultCode);
    /// The place (from 1) of keyword in keywordList; kDragOtherInput (-3) for an empty keyword,
    /// no input service, or a keyword not in the list.
    static UdEdJig::DragStatus mapRTKWORDtoDragStatus(const OrelString &keywordList,
                                                      const OrelString &keyword);

    /// The UCS of database through sysvars (the process-wide variables when null). Every value
    /// that cannot be read takes its world default and the result becomes Error; Norm otherwise.
    static int getCurrentUcs(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                             IOrelSysvarManager *sysvars, KtDbDatabase *database);
    /// True with out = point when point lies in the current UCS plane; otherwise false with out
    /// the orthogonal projection of point onto the plane.
    static bool ValidatePointToBelongUcs(const KtGePoint3d &point, KtGePoint3d &out);
    /// An elevation measured from the current UCS plane as an elevation along the UCS normal
    /// from the world origin.
    static double uscElevationToWcs(double elevation);
    /// Whether command output is echoed: always for commands typed by the user; during a
    /// script, a LISP or plug-in run, whether CMDECHO is 1.
    static bool GetEchoMode(ITavoBuildInCommandContext *context);
};
