// The drawing-wide settings of the database that the header variables hold, and the
// operations that the facade answers with a fixed status.
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDmUtil.h"
#include "KtString.h"
#include "PvCodePage.h"
#include "PvKernel32.h"
#include "TavoMemory.h"

double KtDbDatabase::get3dDwfPrec() const
{
    return m_pImpl->headerVar().get3dDwfPrec();
}

Tavo::ErrorStatus KtDbDatabase::set3dDwfPrec(double value)
{
    return m_pImpl->headerVar()._set3dDwfPrec(value);
}

bool KtDbDatabase::hpInherit() const
{
    return m_pImpl->headerVar().hpInherit();
}

Tavo::ErrorStatus KtDbDatabase::setHpInherit(bool value)
{
    return m_pImpl->headerVar().setHpInherit(value);
}

KtGePoint2d KtDbDatabase::hpOrigin() const
{
    return m_pImpl->headerVar().hpOrigin();
}

Tavo::ErrorStatus KtDbDatabase::setHpOrigin(const KtGePoint2d &value)
{
    return m_pImpl->headerVar().setHpOrigin(value);
}

KtDbObjectId KtDbDatabase::cmaterial() const
{
    return m_pImpl->headerVar().cmaterial();
}

Tavo::ErrorStatus KtDbDatabase::setCmaterial(const KtDbObjectId &value)
{
    return m_pImpl->headerVar().setcmaterial(value);
}

double KtDbDatabase::cameraHeight() const
{
    return m_pImpl->headerVar().cameraheight();
}

Tavo::ErrorStatus KtDbDatabase::setCameraHeight(double value)
{
    return m_pImpl->headerVar().setcameraheight(value);
}

double KtDbDatabase::lensLength() const
{
    return m_pImpl->headerVar().lenslength();
}

Tavo::ErrorStatus KtDbDatabase::setLensLength(double value)
{
    return m_pImpl->headerVar().setlenslength(value);
}

bool KtDbDatabase::cameraDisplay() const
{
    return m_pImpl->headerVar().cameradisplay();
}

Tavo::ErrorStatus KtDbDatabase::setCameraDisplay(bool value)
{
    return m_pImpl->headerVar().setcameradisplay(value);
}

double KtDbDatabase::stepsPerSec() const
{
    return m_pImpl->headerVar().stepspersec();
}

Tavo::ErrorStatus KtDbDatabase::setStepsPerSec(double value)
{
    return m_pImpl->headerVar().setstepspersec(value);
}

double KtDbDatabase::stepSize() const
{
    return m_pImpl->headerVar().stepsize();
}

Tavo::ErrorStatus KtDbDatabase::setStepSize(double value)
{
    return m_pImpl->headerVar().setstepsize(value);
}

bool KtDbDatabase::realWorldScale() const
{
    return m_pImpl->headerVar().realWorldScale();
}

Tavo::ErrorStatus KtDbDatabase::setRealWorldScale(bool value)
{
    return m_pImpl->headerVar()._setRealWorldScale(value);
}

int KtDbDatabase::dimfit() const
{
    return m_pImpl->headerVar().dimfit();
}

Tavo::ErrorStatus KtDbDatabase::setDimfit(int value)
{
    return m_pImpl->headerVar()._setDimfit(value);
}

int KtDbDatabase::dimunit() const
{
    return m_pImpl->headerVar().dimunit();
}

Tavo::ErrorStatus KtDbDatabase::setDimunit(int value)
{
    return m_pImpl->headerVar()._setDimunit(value);
}

bool KtDbDatabase::plotStyleMode() const
{
    return m_pImpl->headerVar().plotStyleMode();
}

double KtDbDatabase::viewportScaleDefault() const
{
    return m_pImpl->headerVar().viewportScaleDefault();
}

Tavo::ErrorStatus KtDbDatabase::setViewportScaleDefault(double value)
{
    return m_pImpl->headerVar()._setViewportScaleDefault(value);
}

unsigned char KtDbDatabase::solidHist() const
{
    return m_pImpl->headerVar().solidhist();
}

Tavo::ErrorStatus KtDbDatabase::setSolidHist(unsigned char value)
{
    return m_pImpl->headerVar().setsolidhist(value);
}

unsigned char KtDbDatabase::showHist() const
{
    return m_pImpl->headerVar().showhist();
}

Tavo::ErrorStatus KtDbDatabase::setShowHist(unsigned char value)
{
    return m_pImpl->headerVar().setshowhist(value);
}

double KtDbDatabase::psolWidth() const
{
    return m_pImpl->headerVar().psolwidth();
}

Tavo::ErrorStatus KtDbDatabase::setPsolWidth(double value)
{
    return m_pImpl->headerVar().setpsolwidth(value);
}

double KtDbDatabase::psolHeight() const
{
    return m_pImpl->headerVar().psolheight();
}

Tavo::ErrorStatus KtDbDatabase::setPsolHeight(double value)
{
    return m_pImpl->headerVar().setpsolheight(value);
}

unsigned short KtDbDatabase::loftParam() const
{
    return m_pImpl->headerVar().loftparam();
}

Tavo::ErrorStatus KtDbDatabase::setLoftParam(unsigned short value)
{
    return m_pImpl->headerVar().setloftparam(value);
}

unsigned char KtDbDatabase::loftNormals() const
{
    return m_pImpl->headerVar().loftnormals();
}

Tavo::ErrorStatus KtDbDatabase::setLoftNormals(unsigned char value)
{
    return m_pImpl->headerVar().setloftnormals(value);
}

double KtDbDatabase::loftAng1() const
{
    return m_pImpl->headerVar().loftang1();
}

Tavo::ErrorStatus KtDbDatabase::setLoftAng1(double value)
{
    return m_pImpl->headerVar().setloftang1(value);
}

double KtDbDatabase::loftAng2() const
{
    return m_pImpl->headerVar().loftang2();
}

Tavo::ErrorStatus KtDbDatabase::setLoftAng2(double value)
{
    return m_pImpl->headerVar().setloftang2(value);
}

double KtDbDatabase::loftMag1() const
{
    return m_pImpl->headerVar().loftmag1();
}

Tavo::ErrorStatus KtDbDatabase::setLoftMag1(double value)
{
    return m_pImpl->headerVar().setloftmag1(value);
}

double KtDbDatabase::loftMag2() const
{
    return m_pImpl->headerVar().loftmag2();
}

Tavo::ErrorStatus KtDbDatabase::setLoftMag2(double value)
{
    return m_pImpl->headerVar().setloftmag2(value);
}

double KtDbDatabase::latitude() const
{
    return m_pImpl->headerVar().latitude();
}

Tavo::ErrorStatus KtDbDatabase::setLatitude(double value)
{
    return m_pImpl->headerVar().setlatitude(value);
}

double KtDbDatabase::longitude() const
{
    return m_pImpl->headerVar().longitude();
}

Tavo::ErrorStatus KtDbDatabase::setLongitude(double value)
{
    return m_pImpl->headerVar().setlongitude(value);
}

double KtDbDatabase::northDirection() const
{
    return m_pImpl->headerVar().northdirection();
}

Tavo::ErrorStatus KtDbDatabase::setNorthDirection(double value)
{
    return m_pImpl->headerVar().setnorthdirection(value);
}

KtDb::TimeZone KtDbDatabase::timeZone() const
{
    return static_cast<KtDb::TimeZone>(m_pImpl->headerVar().timezone());
}

Tavo::ErrorStatus KtDbDatabase::setTimeZone(KtDb::TimeZone value)
{
    return m_pImpl->headerVar().settimezone(static_cast<int>(value));
}

unsigned char KtDbDatabase::lightGlyphDisplay() const
{
    return static_cast<unsigned char>(m_pImpl->headerVar().lightglyphdisplay());
}

Tavo::ErrorStatus KtDbDatabase::setLightGlyphDisplay(unsigned char value)
{
    return m_pImpl->headerVar().setlightglyphdisplay(static_cast<signed char>(value));
}

unsigned char KtDbDatabase::tileModeLightSynch() const
{
    return static_cast<unsigned char>(m_pImpl->headerVar().tilemodelightsynch());
}

Tavo::ErrorStatus KtDbDatabase::setTileModeLightSynch(unsigned char value)
{
    return m_pImpl->headerVar()._settilemodelightsynch(static_cast<signed char>(value));
}

KtCmColor KtDbDatabase::interfereColor() const
{
    return m_pImpl->headerVar().interfereclr();
}

Tavo::ErrorStatus KtDbDatabase::setInterfereColor(const KtCmColor &value)
{
    return m_pImpl->headerVar().setinterfereclr(value);
}

KtDbObjectId KtDbDatabase::interfereObjVisStyle() const
{
    return m_pImpl->headerVar().interfereobjvs();
}

Tavo::ErrorStatus KtDbDatabase::setInterfereObjVisStyle(const KtDbObjectId &value)
{
    return m_pImpl->headerVar().setinterfereobjvs(value);
}

KtDbObjectId KtDbDatabase::interfereVpVisStyle() const
{
    return m_pImpl->headerVar().interferevpvs();
}

Tavo::ErrorStatus KtDbDatabase::setInterfereVpVisStyle(const KtDbObjectId &value)
{
    return m_pImpl->headerVar()._setInterfereVpVisStyle(value);
}

KtDbObjectId KtDbDatabase::dragVisStyle() const
{
    return m_pImpl->headerVar().dragvs();
}

Tavo::ErrorStatus KtDbDatabase::setDragVisStyle(const KtDbObjectId &value)
{
    return m_pImpl->headerVar().setdragvs(value);
}

double KtDbDatabase::shadowPlaneLocation() const
{
    return m_pImpl->headerVar().shadowplanelocation();
}

Tavo::ErrorStatus KtDbDatabase::setShadowPlaneLocation(double value)
{
    return m_pImpl->headerVar().setshadowplanelocation(value);
}

KtDbAnnotationScale *KtDbDatabase::cannoscale() const
{
    return m_pImpl->headerVar().cannoscale();
}

Tavo::ErrorStatus KtDbDatabase::setCannoscale(KtDbAnnotationScale *value)
{
    return m_pImpl->headerVar().setCannoscale(value);
}

bool KtDbDatabase::annoAllVisible() const
{
    return m_pImpl->headerVar().annoAllVisible();
}

Tavo::ErrorStatus KtDbDatabase::setAnnoAllVisible(bool value)
{
    return m_pImpl->headerVar().setAnnoAllVisible(value);
}

bool KtDbDatabase::annotativeDwg() const
{
    return m_pImpl->headerVar().annotativeDwg();
}

Tavo::ErrorStatus KtDbDatabase::setAnnotativeDwg(bool value)
{
    return m_pImpl->headerVar().setAnnotativeDwg(value);
}

bool KtDbDatabase::msltscale() const
{
    return m_pImpl->headerVar().msltscale();
}

Tavo::ErrorStatus KtDbDatabase::setMsltscale(bool value)
{
    return m_pImpl->headerVar().setMsltscale(value);
}

unsigned char KtDbDatabase::lightingUnits() const
{
    return m_pImpl->headerVar().lightingUnits();
}

Tavo::ErrorStatus KtDbDatabase::setLightingUnits(unsigned char value)
{
    return m_pImpl->headerVar().setLightingUnits(value);
}

bool KtDbDatabase::lightsInBlocks() const
{
    return m_pImpl->headerVar().lightsInBlocks();
}

Tavo::ErrorStatus KtDbDatabase::setLightsInBlocks(bool value)
{
    return m_pImpl->headerVar().setLightsInBlocks(value);
}

short KtDbDatabase::dxeVal() const
{
    return m_pImpl->headerVar().dxeVal();
}

Tavo::ErrorStatus KtDbDatabase::setDxeVal(short value)
{
    return m_pImpl->headerVar().setDxeVal(value);
}

unsigned char KtDbDatabase::dwfframe() const
{
    return static_cast<unsigned char>(m_pImpl->headerVar().dwfframe());
}

Tavo::ErrorStatus KtDbDatabase::getDimpost(wchar_t *&text) const
{
    return m_pImpl->headerVar().getDimpost(text);
}

Tavo::ErrorStatus KtDbDatabase::getDimapost(wchar_t *&text) const
{
    return m_pImpl->headerVar().getDimapost(text);
}

Tavo::ErrorStatus KtDbDatabase::getDimblk(wchar_t *&name) const
{
    return ktutNewString(KtDmUtil::arrowName(m_pImpl->headerVar().dimblk()).kwszPtr(), name);
}

Tavo::ErrorStatus KtDbDatabase::getDimblk1(wchar_t *&name) const
{
    return ktutNewString(KtDmUtil::arrowName(m_pImpl->headerVar().dimblk1()).kwszPtr(), name);
}

Tavo::ErrorStatus KtDbDatabase::getDimblk2(wchar_t *&name) const
{
    return ktutNewString(KtDmUtil::arrowName(m_pImpl->headerVar().dimblk2()).kwszPtr(), name);
}

Tavo::ErrorStatus KtDbDatabase::getTimeZoneInfo(KtDb::TimeZone, double &, KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDatabase::setTimeZoneAsUtcOffset(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDatabase::updateDataLink(KtDb::UpdateDirection, KtDb::UpdateOption)
{
    return Tavo::eNotImplementedYet;
}

code_page_id _getDefaultSystemCodePage()
{
    return PvCodePageMapper::ansiCpToTavoCp(PvCodePageMapper::localeAnsiCp());
}
