#include "KtPlDSDEntry.h"

#include "KtPlDSDEntryImp.h"

KTRX_DEFINE_CLASS(KtPlDSDEntry, KtPlObject, L"AcPlDSDEntry", L"AcPlObject", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtPlDSDEntry::KtPlDSDEntry() : KtPlObject(static_cast<KtPlSystemInternals *>(nullptr))
{
    KtPlSystemInternals::setKtPlImpObject(this, new KtPlDSDEntryImp(this));
}

KtPlDSDEntry::KtPlDSDEntry(KtPlSystemInternals *internals) : KtPlObject(internals) {}

KtPlDSDEntry::KtPlDSDEntry(const KtPlDSDEntry &other) : KtPlDSDEntry()
{
    (void)imp()->copyFrom(other.imp());
}

KtPlDSDEntry &KtPlDSDEntry::operator=(const KtPlDSDEntry &other)
{
    (void)imp()->copyFrom(other.imp());
    return *this;
}

KtPlDSDEntry::~KtPlDSDEntry() = default;

KtPlDSDEntryImp *KtPlDSDEntry::imp() const
{
    return static_cast<KtPlDSDEntryImp *>(
            KtPlSystemInternals::getKtPlImpObject(const_cast<KtPlDSDEntry *>(this)));
}

const wchar_t *KtPlDSDEntry::dwgName() const
{
    return imp()->dwgName();
}

void KtPlDSDEntry::setDwgName(const wchar_t *name)
{
    imp()->setDwgName(name);
}

const wchar_t *KtPlDSDEntry::layout() const
{
    return imp()->layout();
}

void KtPlDSDEntry::setLayout(const wchar_t *name)
{
    imp()->setLayout(name);
}

const wchar_t *KtPlDSDEntry::title() const
{
    return imp()->title();
}

void KtPlDSDEntry::setTitle(const wchar_t *title)
{
    imp()->setTitle(title);
}

const wchar_t *KtPlDSDEntry::NPS() const
{
    return imp()->NPS();
}

void KtPlDSDEntry::setNPS(const wchar_t *name)
{
    imp()->setNPS(name);
}

const wchar_t *KtPlDSDEntry::NPSSourceDWG() const
{
    return imp()->NPSSourceDWG();
}

void KtPlDSDEntry::setNPSSourceDWG(const wchar_t *name)
{
    imp()->setNPSSourceDWG(name);
}

bool KtPlDSDEntry::has3dDwfSetup() const
{
    return imp()->has3dDwfSetup();
}

void KtPlDSDEntry::setHas3dDwfSetup(bool on)
{
    imp()->setHas3dDwfSetup(on);
}

KtPlDSDEntryImp::~KtPlDSDEntryImp() = default;

Tavo::ErrorStatus KtPlDSDEntryImp::copyFrom(const KtPlDSDEntryImp *other)
{
    if (!other)
        return Tavo::eInvalidInput;
    m_dwgName = other->m_dwgName;
    m_layout = other->m_layout;
    m_title = other->m_title;
    m_NPS = other->m_NPS;
    m_NPSSourceDWG = other->m_NPSSourceDWG;
    m_orgSheetPath = other->m_orgSheetPath;
    m_has3dDwfSetup = other->m_has3dDwfSetup;
    m_hasPlotPort = other->m_hasPlotPort;
    return Tavo::eOk;
}

const wchar_t *KtPlDSDEntryImp::dwgName() const
{
    return m_dwgName.kwszPtr();
}

void KtPlDSDEntryImp::setDwgName(const wchar_t *name)
{
    m_dwgName = name;
}

const wchar_t *KtPlDSDEntryImp::layout() const
{
    return m_layout.kwszPtr();
}

void KtPlDSDEntryImp::setLayout(const wchar_t *name)
{
    m_layout = name;
}

const wchar_t *KtPlDSDEntryImp::title() const
{
    return m_title.kwszPtr();
}

void KtPlDSDEntryImp::setTitle(const wchar_t *title)
{
    m_title = title;
}

const wchar_t *KtPlDSDEntryImp::NPS() const
{
    return m_NPS.kwszPtr();
}

void KtPlDSDEntryImp::setNPS(const wchar_t *name)
{
    m_NPS = name;
}

const wchar_t *KtPlDSDEntryImp::NPSSourceDWG() const
{
    return m_NPSSourceDWG.kwszPtr();
}

void KtPlDSDEntryImp::setNPSSourceDWG(const wchar_t *name)
{
    m_NPSSourceDWG = name;
}

bool KtPlDSDEntryImp::has3dDwfSetup() const
{
    return m_has3dDwfSetup;
}

void KtPlDSDEntryImp::setHas3dDwfSetup(bool on)
{
    m_has3dDwfSetup = on;
}

int KtPlDSDEntryImp::hasPlotPort() const
{
    return m_hasPlotPort;
}

void KtPlDSDEntryImp::setHasPlotPort(int value)
{
    m_hasPlotPort = value;
}

const wchar_t *KtPlDSDEntryImp::orgSheetPath() const
{
    return m_orgSheetPath.kwszPtr();
}

void KtPlDSDEntryImp::setOrgSheetPath(const wchar_t *path)
{
    m_orgSheetPath = path;
}
