// The undoable setters of the header record: lock check, notices, undo record and store.
#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbPlaceHolder.h"
#include "KtDbUndoController.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"

namespace {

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

template <class Value, class Arg>
Tavo::ErrorStatus KtDbHeaderVar::setDimVar(const wchar_t *name,
                                           Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(Value),
                                           const Arg &value)
{
    if (m_pDatabase && lockViolation())
        return Tavo::eLockViolation;
    KtDbDimStyleInfo probe(m_dimstyleData);
    Tavo::ErrorStatus es = (probe.*set)(value);
    if (es != Tavo::eOk)
        return es;
    notifyHeaderSysVarWillChange(name);
    // The dimension record gives no field addresses, so its old value cannot be recorded yet.
    es = (m_dimstyleData.*set)(value);
    notifyHeaderSysVarChanged(name);
    return es;
}

#define KTDB_HV_DEFINE_DIM(P, setter, name, code)                                                  \
    Tavo::ErrorStatus KtDbHeaderVar::setter(P value)                                               \
    {                                                                                              \
        return setDimVar(name, &KtDbDimStyleInfo::setter, value);                                  \
    }
KTDB_HEADER_DIM_SETTERS(KTDB_HV_DEFINE_DIM)
#undef KTDB_HV_DEFINE_DIM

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
