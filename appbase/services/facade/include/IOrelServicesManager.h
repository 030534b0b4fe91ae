// Conversions, coordinate transforms, transient drawing and settings of the internal interface
// layer.
#pragma once

#include "KtArray.h"
#include "KtDb.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

class KtCmColor;
class KtDbDatabase;
class KtDbObjectId;
class OrelString;
class TgString;
struct resbuf;

/// The list builder of the flat interface: a resbuf chain from a list of type codes and values
/// ended by 0.
typedef resbuf *(*OrelBuildResbufListProc)(int code, ...);

/// The small services a command module needs besides input and system variables. Results are
/// the flat interface's codes: RTNORM success, RTNONE, RTERROR failure. Text conversions read the
/// units of the working database and answer RTERROR, their output untouched, without one.
/// Transforms take the view last and answer a fixed fallback without a view or viewport.
class PVAPPBASE_EXPORT IOrelServicesManager
{
public:
    virtual ~IOrelServicesManager();

    virtual bool isOnUIThread() = 0;
    /// The number of an entity or object type by its upper-case name; -1 when it has none.
    virtual short getObjectTypeAsShort(OrelString name) = 0;
    virtual HWND orelHWND() = 0;
    virtual void showTextScreen() = 0;
    virtual void removeTextScreen() = 0;
    virtual int getTextScrollMax(int lines) = 0;
    virtual int stringToDistance(const OrelString &text, int unit, double &distance) = 0;
    /// Two or three components separated by "," or ";". point is the origin until a parse
    /// succeeds.
    virtual int stringTo3dPoint(const TgString &text, int unit, KtGePoint3d &point) = 0;
    virtual int stringToAngle(int flags, const TgString &text, int unit, double &angle) = 0;
    virtual int angleToFloat(int flags, const OrelString &text, int unit, double &angle) = 0;
    virtual int angleToString(int flags, double angle, int unit, int precision,
                              OrelString &text) = 0;
    /// With the degree symbol.
    virtual int angleToString(double angle, int unit, int precision, OrelString &text) = 0;
    /// Kept within one turn.
    virtual int angleToStringEnd(double angle, int unit, int precision, OrelString &text) = 0;
    /// Absolute, with the degree symbol.
    virtual int angleToStringAbsolute(double angle, int unit, int precision, OrelString &text) = 0;
    virtual int realToString(double value, int unit, int precision, OrelString &text) = 0;
    virtual int realAreaToString(double value, int unit, int precision, OrelString &text) = 0;
    /// A world point written in the UCS of database.
    virtual int point3dToString(const KtGePoint3d &point, const KtDbDatabase *database, int unit,
                                int precision, OrelString &text) = 0;
    /// "x,y,z"; text is empty on RTERROR.
    virtual int point3dToString(const KtGePoint3d &point, int unit, int precision,
                                OrelString &text) = 0;
    virtual void flushScreen() = 0;
    virtual int cmdEchoPrintf(int echo) = 0;
    virtual OrelBuildResbufListProc orelBuildResbufList() = 0;
    virtual int releaseResbuf(resbuf *chain) = 0;
    virtual int colorIndex(const OrelString &text) = 0;
    /// A colour-book key, "r,g,b", an index or a colour name; false for anything else.
    virtual bool stringToColor(const OrelString &text, KtCmColor &color) = 0;

    /// The active viewport's UCS-to-world matrix; the identity without one.
    virtual KtGeMatrix3d ucsToWcsTransf() = 0;
    virtual KtGePoint3d screenToVcsTransf(const KtGsDCPoint &point, KtGsView *view) = 0;
    virtual KtGsDCPoint vcsToScreenTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGePoint3d ucsToVcsTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGePoint3d vcsToUcsTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGePoint3d wcsToVcsTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGePoint3d vcsToWcsTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGsDCPoint dcsToScreenTransf(const KtGePoint2d &point, KtGsView *view) = 0;
    virtual KtGePoint2d screenToDcsTransf(const KtGsDCPoint &point, KtGsView *view) = 0;
    virtual KtGePoint3d dcsToUcsTransf(const KtGePoint2d &point, KtGsView *view) = 0;
    virtual KtGePoint2d ucsToDcsTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGePoint2d wcsToDcsTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGePoint3d screenToUcsTransf(const KtGsDCPoint &point, KtGsView *view) = 0;
    virtual KtGsDCPoint ucsToScreenTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGsDCPoint wcsToScreenTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGePoint3d screenToWcsTransf(const KtGsDCPoint &point, KtGsView *view) = 0;
    virtual KtGeVector3d dcsToUcsTransf(const KtGeVector2d &vector, KtGsView *view) = 0;
    virtual KtGeVector2d ucsToDcsTransf(const KtGeVector3d &vector, KtGsView *view) = 0;
    virtual KtGeVector3d wcsToVcsTransf(const KtGeVector3d &vector, KtGsView *view) = 0;
    virtual KtGeVector3d vcsToWcsTransf(const KtGeVector3d &vector, KtGsView *view) = 0;

    // The UCS of the active viewport, which the current drawing's header records too: UCSNAME
    // and UCSORTHOVIEW, or PUCSNAME and PUCSORTHOVIEW while the viewport shows paper space.
    // Each answers 0, changing nothing, without an active viewport; the database is not used.
    /// By origin and axes: the header first, then the change, whose status is the answer.
    virtual int setCurrentUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                              const KtGeVector3d &yAxis, KtDbDatabase *database) = 0;
    /// By a named UCS: the header first, then the change, whose status is the answer.
    virtual int setCurrentUcs(const KtDbObjectId &ucsId, KtDbDatabase *database) = 0;
    /// By an orthographic view: the change first, then the header, whose last write's status
    /// is the answer.
    virtual int setCurrentUcs(KtDb::OrthographicView view, KtDbDatabase *database) = 0;
    virtual resbuf *zidResbufFromNrsResbuf(resbuf *chain) = 0;
    virtual resbuf *nrsResbufFromZidResbuf(resbuf *chain) = 0;
    /// Frees *buffer (array release), then stores a new copy of at most maxLength characters of
    /// text (all of it for a negative maxLength); nothing is stored without text.
    virtual void wcsncpy_RecycleBuffer(wchar_t **buffer, const wchar_t *text, int maxLength) = 0;
    /// The axes of the arbitrary-axis rule of the DXF format; false for a zero normal.
    virtual bool getArbitraryAxis(const KtGeVector3d &normal, KtGeVector3d &xAxis,
                                  KtGeVector3d &yAxis, KtGeVector3d &zAxis) = 0;
    /// Reserved names for -3 to -1, else millimetres or inches by LWUNITS; RTERROR for other
    /// negative weights, and for the others without a working database.
    virtual int lineWeightToString(KtDb::LineWeight weight, TgString &text) = 0;
    /// angle brought into 0 to 2 pi.
    virtual double normalizeAngle(double angle) = 0;
    virtual int getCfg(const wchar_t *key, wchar_t *buffer, int length) = 0;
    virtual int setCfg(const wchar_t *key, const wchar_t *value) = 0;
    virtual int getEnv(const wchar_t *name, wchar_t *buffer, int length) = 0;
    virtual int setEnv(const wchar_t *name, const wchar_t *value) = 0;
    virtual void setPathForVRXApps(const wchar_t *folder) = 0;
    virtual void delPathForVRXApps(const wchar_t *folder) = 0;
    virtual void *getOrelAppServices() = 0;
    virtual int grDrawVectors(const resbuf *vectors, const double matrix[4][4]) = 0;
    virtual int grText(int box, const wchar_t *text, int highlight) = 0;
    virtual int grDraw(const KtGePoint3d &from, const KtGePoint3d &to, int color,
                       int highlight) = 0;
    /// The segments from each point to the next; 0 for fewer than two points.
    virtual int grFill(const KtArray<KtGePoint3d> &points, int unused, int color,
                       int highlight) = 0;
    virtual int grDrawArc(const KtGePoint3d &center, double radius, double startAngle,
                          double endAngle, int color, int highlight) = 0;
    virtual int grRead(int track, int *type, resbuf *result) = 0;
    virtual int grClear() = 0;
    /// to moved onto the horizontal or the vertical through from in the current UCS, whichever
    /// is nearer.
    virtual KtGePoint3d getOrthoPoint(const KtGePoint3d &from, const KtGePoint3d &to) = 0;
    virtual void showToolTip(const OrelString &text) = 0;
    virtual void hideToolTip() = 0;
    virtual void dumpOrelVars(void *data) = 0;
    virtual bool isValidSymbolName(const wchar_t *name, int flags) = 0;
    virtual KtGePoint3d ucsToWcsTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    virtual KtGePoint3d wcsToUcsTransf(const KtGePoint3d &point, KtGsView *view) = 0;
    /// A cross of two temporary lines drawn once into every view of the active document.
    virtual int grDrawBlip(const KtGePoint3d &point, int color) = 0;
};
