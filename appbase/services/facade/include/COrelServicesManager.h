// The services manager of the internal interface layer.
#pragma once

#include <map>

#include "IOrelServicesManager.h"
#include "OrelString.h"

/// Fills its entity-type map on the first type lookup and keeps it until it is destroyed. The
/// internal services manager creates and owns it.
class PVAPPBASE_EXPORT COrelServicesManager : public IOrelServicesManager
{
public:
    COrelServicesManager();
    // Overrides a virtual destructor, so deleting the object through an IOrelServicesManager
    // pointer also frees the entity-type map.
    ~COrelServicesManager() override;
    // With copying deleted and no move declared, the object can only be handed on by pointer or
    // reference.
    COrelServicesManager(const COrelServicesManager &) = delete;
    COrelServicesManager &operator=(const COrelServicesManager &) = delete;

    // Callers reach the operations below through the slots that IOrelServicesManager lays down, so
    // their order here does not matter to them, but each signature must match the base exactly.
    bool isOnUIThread() override;
    // Not a plain read: the first call writes m_entityTypes. name is the method's own copy, so the
    // caller's string stays as it was.
    short getObjectTypeAsShort(OrelString name) override;
    HWND orelHWND() override;
    void showTextScreen() override;
    void removeTextScreen() override;
    int getTextScrollMax(int lines) override;
    int stringToDistance(const OrelString &text, int unit, double &distance) override;
    int stringTo3dPoint(const TgString &text, int unit, KtGePoint3d &point) override;
    int stringToAngle(int flags, const TgString &text, int unit, double &angle) override;
    // In spite of its name it takes a text and delivers a double through angle, like
    // stringToAngle, but from an OrelString.
    int angleToFloat(int flags, const OrelString &text, int unit, double &angle) override;
    // The argument count picks the overload: five arguments reach this one with flags, four reach
    // the next.
    int angleToString(int flags, double angle, int unit, int precision, OrelString &text) override;
    int angleToString(double angle, int unit, int precision, OrelString &text) override;
    int angleToStringEnd(double angle, int unit, int precision, OrelString &text) override;
    int angleToStringAbsolute(double angle, int unit, int precision, OrelString &text) override;
    int realToString(double value, int unit, int precision, OrelString &text) override;
    int realAreaToString(double value, int unit, int precision, OrelString &text) override;
    int point3dToString(const KtGePoint3d &point, const KtDbDatabase *database, int unit,
                        int precision, OrelString &text) override;
    int point3dToString(const KtGePoint3d &point, int unit, int precision,
                        OrelString &text) override;
    void flushScreen() override;
    int cmdEchoPrintf(int echo) override;
    OrelBuildResbufListProc orelBuildResbufList() override;
    int releaseResbuf(resbuf *chain) override;
    int colorIndex(const OrelString &text) override;
    bool stringToColor(const OrelString &text, KtCmColor &color) override;
    // Without arguments this gives the whole matrix; the overload that takes a point and a view
    // converts a single point.
    KtGeMatrix3d ucsToWcsTransf() override;
    KtGePoint3d screenToVcsTransf(const KtGsDCPoint &point, KtGsView *view) override;
    // A screen point holds whole pixels, so going to the screen and back through screenToVcsTransf
    // can shift a point. Rounded as in COrelTransformer::toScreenPoint, 9.6 and 10.4 both become
    // pixel 10.
    KtGsDCPoint vcsToScreenTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGePoint3d ucsToVcsTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGePoint3d vcsToUcsTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGePoint3d wcsToVcsTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGePoint3d vcsToWcsTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGsDCPoint dcsToScreenTransf(const KtGePoint2d &point, KtGsView *view) override;
    KtGePoint2d screenToDcsTransf(const KtGsDCPoint &point, KtGsView *view) override;
    KtGePoint3d dcsToUcsTransf(const KtGePoint2d &point, KtGsView *view) override;
    // The result has two coordinates and no depth, so dcsToUcsTransf cannot recover how far the
    // point lay from the view plane.
    KtGePoint2d ucsToDcsTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGePoint2d wcsToDcsTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGePoint3d screenToUcsTransf(const KtGsDCPoint &point, KtGsView *view) override;
    KtGsDCPoint ucsToScreenTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGsDCPoint wcsToScreenTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGePoint3d screenToWcsTransf(const KtGsDCPoint &point, KtGsView *view) override;
    // The argument type alone separates this from the point overload. Pass directions here and
    // positions there, since a shift of origin moves a position but not a direction.
    KtGeVector3d dcsToUcsTransf(const KtGeVector2d &vector, KtGsView *view) override;
    KtGeVector2d ucsToDcsTransf(const KtGeVector3d &vector, KtGsView *view) override;
    KtGeVector3d wcsToVcsTransf(const KtGeVector3d &vector, KtGsView *view) override;
    KtGeVector3d vcsToWcsTransf(const KtGeVector3d &vector, KtGsView *view) override;
    // No Z axis is passed, because X and Y settle it by the right-hand rule: (1,0,0) and (0,1,0)
    // give (0,0,1).
    int setCurrentUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                      const KtGeVector3d &yAxis, KtDbDatabase *database) override;
    int setCurrentUcs(const KtDbObjectId &ucsId, KtDbDatabase *database) override;
    int setCurrentUcs(KtDb::OrthographicView view, KtDbDatabase *database) override;
    resbuf *zidResbufFromNrsResbuf(resbuf *chain) override;
    resbuf *nrsResbufFromZidResbuf(resbuf *chain) override;
    // Takes the address of the caller's pointer, so the call can put another buffer there. Read
    // *buffer again afterwards and do not rely on earlier copies of it.
    void wcsncpy_RecycleBuffer(wchar_t **buffer, const wchar_t *text, int maxLength) override;
    bool getArbitraryAxis(const KtGeVector3d &normal, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                          KtGeVector3d &zAxis) override;
    int lineWeightToString(KtDb::LineWeight weight, TgString &text) override;
    double normalizeAngle(double angle) override;
    int getCfg(const wchar_t *key, wchar_t *buffer, int length) override;
    int setCfg(const wchar_t *key, const wchar_t *value) override;
    int getEnv(const wchar_t *name, wchar_t *buffer, int length) override;
    int setEnv(const wchar_t *name, const wchar_t *value) override;
    void setPathForVRXApps(const wchar_t *folder) override;
    void delPathForVRXApps(const wchar_t *folder) override;
    // The untyped pointer must be cast by the caller, and the compiler cannot check that cast.
    void *getOrelAppServices() override;
    // matrix is passed as a pointer to rows of four doubles; the compiler checks the row length
    // but not that there are four rows.
    int grDrawVectors(const resbuf *vectors, const double matrix[4][4]) override;
    int grText(int box, const wchar_t *text, int highlight) override;
    int grDraw(const KtGePoint3d &from, const KtGePoint3d &to, int color, int highlight) override;
    int grFill(const KtArray<KtGePoint3d> &points, int unused, int color, int highlight) override;
    int grDrawArc(const KtGePoint3d &center, double radius, double startAngle, double endAngle,
                  int color, int highlight) override;
    int grRead(int track, int *type, resbuf *result) override;
    int grClear() override;
    KtGePoint3d getOrthoPoint(const KtGePoint3d &from, const KtGePoint3d &to) override;
    void showToolTip(const OrelString &text) override;
    void hideToolTip() override;
    void dumpOrelVars(void *data) override;
    bool isValidSymbolName(const wchar_t *name, int flags) override;
    KtGePoint3d ucsToWcsTransf(const KtGePoint3d &point, KtGsView *view) override;
    KtGePoint3d wcsToUcsTransf(const KtGePoint3d &point, KtGsView *view) override;
    int grDrawBlip(const KtGePoint3d &point, int color) override;

private:
    // Plain wide-string order: code points, case-sensitive.
    struct NameLess
    {
        // Must return false for equal names, or the map could not recognise a key it holds. "LINE"
        // sorts before "Line" because 'I' (73) is below 'i' (105), so the two are separate keys.
        bool operator()(const OrelString &a, const OrelString &b) const;
    };

    // Look names up with find: operator[] would insert an unknown name with type 0, and the map
    // would then no longer be empty.
    std::map<OrelString, short, NameLess> m_entityTypes;
};
