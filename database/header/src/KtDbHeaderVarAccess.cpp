// The undoable setters of the header record: lock check, notices, undo record and store.
#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbHeaderHooks.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbPlaceHolder.h"
#include "KtDbUndoController.h"
#include "KtDmUtil.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"

namespace {

KtDbHeaderHooks g_headerHooks;

KtDbImpDatabase *notifyingImp(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->notificationsEnabled() ? imp : nullptr;
}

// Null and the ids of plot-style placeholders pass; any other object is refused.
Tavo::ErrorStatus checkPlaceHolder(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const bool isPlaceHolder = KtDbPlaceHolder::cast(object) != nullptr;
    (void)object->close();
    return isPlaceHolder ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus updateText(const wchar_t *text, wchar_t *&field)
{
    return ktutUpdString(text ? text : L"", field);
}

} // namespace

KtDbHeaderHooks &ktdbHeaderHooks()
{
    return g_headerHooks;
}

bool KtDbHeaderVar::lockViolation() const
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    return imp && imp->isLockViolation();
}

void KtDbHeaderVar::notifyHeaderSysVarWillChange(const wchar_t *name)
{
    if (KtDbImpDatabase *imp = notifyingImp(m_pDatabase))
        imp->fire_headerSysVarWillChange(name);
}

void KtDbHeaderVar::writeHeaderVarToUndoController(wchar_t *name, short code, void *address)
{
    if (!name || !*name)
        return;
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    KtDbUndoController *controller = imp ? imp->undoController() : nullptr;
    if (controller && controller->isUndoEnabled())
        controller->recordHeaderVar(name, code, address, m_pDatabase);
}

void KtDbHeaderVar::notifyHeaderSysVarChanged(const wchar_t *name)
{
    KtDbImpDatabase *imp = notifyingImp(m_pDatabase);
    if (!imp)
        return;
    imp->fire_headerSysVarChanged(name, true);
    KtDbHostApplicationServices *host = s_pServices;
    if (TavoInternalServices *internal = host ? host->tavoInternalServices() : nullptr)
        internal->fireSysvarChanged(name, true);
}

#define KTDB_HV_DEFINE(P, setter, field, name, code)                                               \
    Tavo::ErrorStatus KtDbHeaderVar::setter(P value)                                               \
    {                                                                                              \
        return setUndoable(name, code, field, value);                                              \
    }
KTDB_HEADER_UNDOABLE_SETTERS(KTDB_HV_DEFINE)
#undef KTDB_HV_DEFINE

Tavo::ErrorStatus KtDbHeaderVar::_settdcrash(const KtDbDate *date)
{
    return settdcrash(date ? *date : KtDbDate());
}

Tavo::ErrorStatus KtDbHeaderVar::_setinterfereclr(const KtCmColor *color)
{
    return setinterfereclr(color ? *color : KtCmColor());
}

template <class Value, class Field, class Arg>
Tavo::ErrorStatus KtDbHeaderVar::setDimVar(const wchar_t *name, short code, Field &field,
                                           Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(Value),
                                           const Arg &value)
{
    if (m_pDatabase && lockViolation())
        return Tavo::eLockViolation;
    KtDbDimStyleInfo probe(m_dimstyleData);
    const Tavo::ErrorStatus es = (probe.*set)(value);
    if (es != Tavo::eOk)
        return es;
    notifyHeaderSysVarWillChange(name);
    writeHeaderVarToUndoController(const_cast<wchar_t *>(name), code, &field);
    const Tavo::ErrorStatus stored = (m_dimstyleData.*set)(value);
    notifyHeaderSysVarChanged(name);
    return stored;
}

#define KTDB_HV_DEFINE_DIM(P, setter, field, name, code)                                           \
    Tavo::ErrorStatus KtDbHeaderVar::setter(P value)                                               \
    {                                                                                              \
        return setDimVar(name, code, m_dimstyleData.field, &KtDbDimStyleInfo::setter, value);      \
    }
KTDB_HEADER_DIM_SETTERS(KTDB_HV_DEFINE_DIM)
#undef KTDB_HV_DEFINE_DIM

Tavo::ErrorStatus KtDbHeaderVar::setDimpost(const KtString &value)
{
    return m_dimstyleData.setDimpost(value);
}

Tavo::ErrorStatus KtDbHeaderVar::setDimapost(const KtString &value)
{
    return m_dimstyleData.setDimapost(value);
}

Tavo::ErrorStatus KtDbHeaderVar::setDimmzs(const KtString &value)
{
    return m_dimstyleData.setDimmzs(value);
}

Tavo::ErrorStatus KtDbHeaderVar::setDimaltmzs(const KtString &value)
{
    return m_dimstyleData.setDimaltmzs(value);
}

Tavo::ErrorStatus
KtDbHeaderVar::setArrowByName(const wchar_t *name,
                              Tavo::ErrorStatus (KtDbHeaderVar::*setter)(KtDbHardPointerId))
{
    if (!m_pDatabase)
        return Tavo::eNoDatabase;
    // The dimension styles of this library resolve arrowheads by name; a layer above may put
    // a lookup of its own in front of them.
    const KtDbHeaderHooks &hooks = ktdbHeaderHooks();
    KtDbObjectId id;
    const Tavo::ErrorStatus es = hooks.getArrowId ? hooks.getArrowId(m_pDatabase, name, id)
                                                  : KtDmUtil::getArrowId(name, id, m_pDatabase);
    if (es != Tavo::eOk)
        return es;
    return (this->*setter)(KtDbHardPointerId(id));
}

Tavo::ErrorStatus KtDbHeaderVar::setDimblk(const wchar_t *name)
{
    return setArrowByName(name, &KtDbHeaderVar::setDimblk);
}

Tavo::ErrorStatus KtDbHeaderVar::setDimblk1(const wchar_t *name)
{
    return setArrowByName(name, &KtDbHeaderVar::setDimblk1);
}

Tavo::ErrorStatus KtDbHeaderVar::setDimblk2(const wchar_t *name)
{
    return setArrowByName(name, &KtDbHeaderVar::setDimblk2);
}

Tavo::ErrorStatus KtDbHeaderVar::setDimldrblk(const wchar_t *name)
{
    return setArrowByName(name, &KtDbHeaderVar::setDimldrblk);
}

Tavo::ErrorStatus KtDbHeaderVar::setUsrtimer(bool value)
{
    if (value == m_usrtimer)
        return Tavo::eOk;
    updateTimes(false);
    m_usrtimer = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setTilemodeOnlyDbValue(bool value, bool notify)
{
    if (m_pDatabase && lockViolation())
        return Tavo::eLockViolation;
    if (notify)
        return storeUndoable(L"TILEMODE", 1, m_tilemode, value);
    writeHeaderVarToUndoController(const_cast<wchar_t *>(L"TILEMODE"), 1, &m_tilemode);
    m_tilemode = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setTilemode(bool value)
{
    KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!working)
        return setTilemodeOnlyDbValue(value, true);
    if (working == m_pDatabase) {
        // Switching spaces changes layouts and views; the application stores TILEMODE itself.
        if (TavoInternalServices *internal = s_pServices->tavoInternalServices())
            (void)internal->pvChangeTilemodeTo(value);
        return Tavo::eOk;
    }
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    // A drawing that is the active external reference of a chain belongs to another document.
    if (!imp || imp->hasActiveXref())
        return Tavo::eNotFromThisDocument;
    if (imp->isLockViolation())
        return Tavo::eLockViolation;
    writeHeaderVarToUndoController(const_cast<wchar_t *>(L"TILEMODE"), 1, &m_tilemode);
    m_tilemode = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setUcsorg(const KtGePoint3d &origin)
{
    return storeUndoable(L"UCSORG", 24, m_ucsorg, origin);
}

Tavo::ErrorStatus KtDbHeaderVar::setUcsxdir(const KtGeVector3d &xDir)
{
    return storeUndoable(L"UCSXDIR", 24, m_ucsxdir, xDir);
}

Tavo::ErrorStatus KtDbHeaderVar::setUcsydir(const KtGeVector3d &yDir)
{
    return storeUndoable(L"UCSYDIR", 24, m_ucsydir, yDir);
}

Tavo::ErrorStatus KtDbHeaderVar::setXclipFrame(unsigned char value)
{
    return setUndoable(L"XCLIPFRAME", 5, m_xclipFrame, value);
}

Tavo::ErrorStatus KtDbHeaderVar::setExtNames(bool value)
{
    return storeUndoable(L"EXTNAMES", 1, m_extNames, value);
}

KtDb::PlotStyleNameType KtDbHeaderVar::getCePlotStyleNameId(KtDbObjectId &id) const
{
    id = m_cePlotStyleName;
    return m_cePlotStyleNameType;
}

Tavo::ErrorStatus KtDbHeaderVar::setCePlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id)
{
    if (type < KtDb::kPlotStyleNameByLayer || type > KtDb::kPlotStyleNameById)
        return Tavo::eInvalidInput;
    if (type != KtDb::kPlotStyleNameById) {
        const Tavo::ErrorStatus es = setcePlotStyleNameType(type);
        if (es != Tavo::eOk)
            return es;
        m_cePlotStyleName = KtDbHardPointerId();
        return Tavo::eOk;
    }
    if (id.isNull())
        return Tavo::eInvalidInput;
    // The object is checked before CEPSNTYPE changes, so that a refused id leaves both as
    // they were.
    Tavo::ErrorStatus es = checkPlaceHolder(id);
    if (es != Tavo::eOk)
        return es;
    es = setcePlotStyleNameType(type);
    if (es != Tavo::eOk)
        return es;
    m_cePlotStyleName = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::_setCePlotStyleNameId(KtDbObjectId id)
{
    if (!id.isNull()) {
        const Tavo::ErrorStatus es = checkPlaceHolder(id);
        if (es != Tavo::eOk)
            return es;
    }
    m_cePlotStyleName = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHeaderVar::setundwgs(const wchar_t *text)
{
    return updateText(text, m_undwgs);
}

Tavo::ErrorStatus KtDbHeaderVar::setunlenis(const wchar_t *text)
{
    return updateText(text, m_unlenis);
}

Tavo::ErrorStatus KtDbHeaderVar::setunlenos(const wchar_t *text)
{
    return updateText(text, m_unlenos);
}

Tavo::ErrorStatus KtDbHeaderVar::setunareas(const wchar_t *text)
{
    return updateText(text, m_unareas);
}

Tavo::ErrorStatus KtDbHeaderVar::sethyperlinkBase(const wchar_t *text)
{
    return updateText(text, m_hyperlinkBase);
}

Tavo::ErrorStatus KtDbHeaderVar::setstyleSheet(const wchar_t *text)
{
    return updateText(text, m_styleSheet);
}

Tavo::ErrorStatus KtDbHeaderVar::setfingerprintGuid(const wchar_t *text)
{
    return updateText(text, m_fingerprintGuid);
}

Tavo::ErrorStatus KtDbHeaderVar::setversionGuid(const wchar_t *text)
{
    return updateText(text, m_versionGuid);
}

Tavo::ErrorStatus KtDbHeaderVar::setprojectname(const wchar_t *text)
{
    return updateText(text, m_projectname);
}
