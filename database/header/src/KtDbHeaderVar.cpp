// The header record: defaults, GUIDs, owned texts, extents, UCS origins and editing time.
#include "KtDbHeaderVar.h"

#include "KtDbAnnotationScale.h"
#include "KtDbAppSystemVariables.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"

#include <initializer_list>

namespace {

void freeHeaderText(wchar_t *&text)
{
    void *p = text;
    ktutDelBuffer(p);
    text = nullptr;
}

// The application's variables live with the host services, when there are any.
KtDbAppSystemVariables *hostAppVariables()
{
    return s_pServices ? s_pServices->appSystemVariables() : nullptr;
}

} // namespace

KtDbHeaderVar::KtDbHeaderVar(KtDbDatabase *database) : m_pDatabase(database)
{
    m_handseed = L"0";
    (void)m_cecolor.setColorIndex(256);
    // A record made for a drawing that already reads metric takes the metric solid sizes. The
    // database's own record is built before the drawing has its implementation and keeps the
    // imperial ones.
    if (const KtDbImpDatabase *imp = KtDbImpDatabase::of(database)) {
        if (imp->headerVar().measurement() == KtDb::kMetric) {
            m_psolwidth = 5.0;
            m_psolheight = 80.0;
        }
    }
    (void)m_interfereclr.setColorIndex(1);
    // A failed GUID leaves the empty text or null, both of which read as no GUID.
    (void)newGuid(m_fingerprintGuid);
    (void)newGuid(m_versionGuid);
    m_tduticker.getUniversalTime();
    m_tdusrtimer = m_tduticker;
}

KtDbHeaderVar::KtDbHeaderVar()
{
    // Without a database there is nothing to stamp, but the editing-time mark still starts now so
    // that the first update measures time spent in this record, not time since day 0.
    m_tduticker.getUniversalTime();
}

KtDbHeaderVar::~KtDbHeaderVar()
{
    for (wchar_t **text :
         {&m_undwgs, &m_unlenis, &m_unlenos, &m_unareas, &m_hyperlinkBase, &m_styleSheet, &m_menu,
          &m_fingerprintGuid, &m_versionGuid, &m_projectname, &m_defaultViewCategory})
        freeHeaderText(*text);
    delete m_pCannoscale;
}

Tavo::ErrorStatus KtDbHeaderVar::newGuid(wchar_t *&text)
{
    text = nullptr;
    unsigned char bytes[16] = {};
    bool any = false;
    if (randomBytes_sys(bytes, 16)) {
        for (unsigned char b : bytes)
            any = any || b != 0;
    }
    if (!any) {
        const Tavo::ErrorStatus es = ktutNewString(L"", text);
        return es != Tavo::eOk ? es : Tavo::eGuidNoAddress;
    }
    // Version 4 (random) in the high nibble of byte 6, the RFC 4122 variant in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);

    static const wchar_t kHex[] = L"0123456789ABCDEF";
    wchar_t guid[37];
    int n = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            guid[n++] = L'-';
        guid[n++] = kHex[bytes[i] >> 4];
        guid[n++] = kHex[bytes[i] & 0x0F];
    }
    guid[n] = 0;
    return ktutNewString(guid, text);
}

Tavo::ErrorStatus KtDbHeaderVar::getProjectName(wchar_t *&text) const
{
    return ktutNewString(m_projectname ? m_projectname : L"", text);
}

Tavo::ErrorStatus KtDbHeaderVar::getHyperlinkBase(wchar_t *&text) const
{
    return ktutNewString(m_hyperlinkBase, text);
}

Tavo::ErrorStatus KtDbHeaderVar::getStyleSheet(wchar_t *&text) const
{
    return ktutNewString(m_styleSheet, text);
}

Tavo::ErrorStatus KtDbHeaderVar::getFingerprintGuid(wchar_t *&text) const
{
    return ktutNewString(m_fingerprintGuid, text);
}

Tavo::ErrorStatus KtDbHeaderVar::getVersionGuid(wchar_t *&text) const
{
    return ktutNewString(m_versionGuid, text);
}

Tavo::ErrorStatus KtDbHeaderVar::getMenu(wchar_t *&text) const
{
    return ktutNewString(m_menu, text);
}

Tavo::ErrorStatus KtDbHeaderVar::setHyperlinkBase(const wchar_t *text)
{
    freeHeaderText(m_hyperlinkBase);
    return ktutNewString(text, m_hyperlinkBase);
}

Tavo::ErrorStatus KtDbHeaderVar::setFingerprintGuid(const wchar_t *text)
{
    freeHeaderText(m_fingerprintGuid);
    return ktutNewString(text, m_fingerprintGuid);
}

Tavo::ErrorStatus KtDbHeaderVar::setProjectName(const wchar_t *text)
{
    return setprojectname(text);
}

Tavo::ErrorStatus KtDbHeaderVar::setStyleSheet(const wchar_t *text)
{
    return setstyleSheet(text);
}

Tavo::ErrorStatus KtDbHeaderVar::setVersionGuid(const wchar_t *text)
{
    return setversionGuid(text);
}

Tavo::ErrorStatus KtDbHeaderVar::setExtmin(const KtGePoint3d &point)
{
    m_extmin = point;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setExtmax(const KtGePoint3d &point)
{
    m_extmax = point;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::updateExt(bool)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbHeaderVar::worldUcsBaseOrigin(KtDb::OrthographicView view) const
{
    switch (view) {
    case KtDb::kTopView:
        return m_worldUcsOriginTop;
    case KtDb::kBottomView:
        return m_worldUcsOriginBottom;
    case KtDb::kFrontView:
        return m_worldUcsOriginFront;
    case KtDb::kBackView:
        return m_worldUcsOriginBack;
    case KtDb::kLeftView:
        return m_worldUcsOriginLeft;
    case KtDb::kRightView:
        return m_worldUcsOriginRight;
    default:
        return KtGePoint3d();
    }
}

KtGePoint3d KtDbHeaderVar::worldPucsBaseOrigin(KtDb::OrthographicView view) const
{
    switch (view) {
    case KtDb::kTopView:
        return m_worldPucsOriginTop;
    case KtDb::kBottomView:
        return m_worldPucsOriginBottom;
    case KtDb::kFrontView:
        return m_worldPucsOriginFront;
    case KtDb::kBackView:
        return m_worldPucsOriginBack;
    case KtDb::kLeftView:
        return m_worldPucsOriginLeft;
    case KtDb::kRightView:
        return m_worldPucsOriginRight;
    default:
        return KtGePoint3d();
    }
}

Tavo::ErrorStatus KtDbHeaderVar::setWorldUcsBaseOrigin(const KtGePoint3d &, KtDb::OrthographicView)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbHeaderVar::setWorldPucsBaseOrigin(const KtGePoint3d &, KtDb::OrthographicView)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbHeaderVar::isUcsOrthographic(KtDb::OrthographicView &) const
{
    return false;
}

bool KtDbHeaderVar::isPucsOrthographic(KtDb::OrthographicView &) const
{
    return false;
}

KtDbDate KtDbHeaderVar::advanceTimes() const
{
    const KtDbDate now(KtDbDate::kInitUniversalTime);
    KtDbDate elapsed(now);
    elapsed -= m_tduticker;
    m_tduticker = now;
    m_tdindwg += elapsed;
    // The user timer reads as the interval since the last update, not as a running sum.
    if (m_usrtimer)
        m_tdusrtimer = elapsed;
    return now;
}

void KtDbHeaderVar::updateTimes(bool stampUpdate)
{
    const KtDbDate now = advanceTimes();
    if (stampUpdate)
        m_tduupdate.setJulianDate(now.julianDay(), now.msecsPastMidnight());
}

Tavo::ErrorStatus KtDbHeaderVar::setTduCreate(const KtDbDate &date)
{
    m_tducreate = date;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setTduUpdate(const KtDbDate &date)
{
    m_tduupdate.setJulianDate(date.julianDay(), date.msecsPastMidnight());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setTdInDwg(const KtDbDate &duration)
{
    m_tdindwg = duration;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setTdUsrTimer(const KtDbDate &duration)
{
    if (m_usrtimer)
        (void)advanceTimes();
    m_tdusrtimer = duration;
    return Tavo::eOk;
}

KtDbDate KtDbHeaderVar::tdindwg() const
{
    (void)advanceTimes();
    return m_tdindwg;
}

KtDbDate KtDbHeaderVar::tdusrtimer() const
{
    if (m_usrtimer)
        (void)advanceTimes();
    return m_tdusrtimer;
}

bool KtDbHeaderVar::attdia() const
{
    const KtDbAppSystemVariables *vars = hostAppVariables();
    return vars && vars->attdia;
}

bool KtDbHeaderVar::attreq() const
{
    const KtDbAppSystemVariables *vars = hostAppVariables();
    return vars && vars->attreq;
}

bool KtDbHeaderVar::blipmode() const
{
    const KtDbAppSystemVariables *vars = hostAppVariables();
    return vars && vars->blipmode;
}

short KtDbHeaderVar::coords() const
{
    const KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->coords : 0;
}

short KtDbHeaderVar::dragmode() const
{
    const KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->dragmode : 0;
}

short KtDbHeaderVar::osmode() const
{
    const KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->osmode : 0;
}

// The header never asks the application's record for undo: the header's own setters record it.
Tavo::ErrorStatus KtDbHeaderVar::setAttdia(bool value)
{
    KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->setAttdia(value, false) : Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setAttreq(bool value)
{
    KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->setAttreq(value, false) : Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setBlipmode(bool value)
{
    KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->setBlipmode(value, false) : Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setCoords(short value)
{
    KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->setCoords(value, false) : Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setDragmode(short value)
{
    KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->setDragmode(value, false) : Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::_setOsmode(short value)
{
    KtDbAppSystemVariables *vars = hostAppVariables();
    return vars ? vars->setOsmode(value, false) : Tavo::eOk;
}
