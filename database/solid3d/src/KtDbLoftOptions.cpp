// The loft options: a value whose record holds the draft angles, magnitudes and switches.

#include "KtDbLoftOptions.h"

#include "KtDbImpLoftOptions.h"

KtDbLoftOptions::KtDbLoftOptions() : m_imp(new KtDbImpLoftOptions) {}

KtDbLoftOptions::KtDbLoftOptions(const KtDbLoftOptions &other)
    : m_imp(new KtDbImpLoftOptions(*other.m_imp))
{}

KtDbLoftOptions::~KtDbLoftOptions()
{
    delete m_imp;
}

KtDbLoftOptions &KtDbLoftOptions::operator=(const KtDbLoftOptions &other)
{
    *m_imp = *other.m_imp;
    return *this;
}

double KtDbLoftOptions::draftStart() const
{
    return m_imp->m_draftStart;
}

void KtDbLoftOptions::setDraftStart(double angle)
{
    m_imp->m_draftStart = angle;
}

double KtDbLoftOptions::draftEnd() const
{
    return m_imp->m_draftEnd;
}

void KtDbLoftOptions::setDraftEnd(double angle)
{
    m_imp->m_draftEnd = angle;
}

double KtDbLoftOptions::draftStartMag() const
{
    return m_imp->m_draftStartMag;
}

void KtDbLoftOptions::setDraftStartMag(double magnitude)
{
    m_imp->m_draftStartMag = magnitude;
}

double KtDbLoftOptions::draftEndMag() const
{
    return m_imp->m_draftEndMag;
}

void KtDbLoftOptions::setDraftEndMag(double magnitude)
{
    m_imp->m_draftEndMag = magnitude;
}

KtDbLoftOptions::NormalOption KtDbLoftOptions::normal() const
{
    return m_imp->m_normal;
}

void KtDbLoftOptions::setNormal(NormalOption option)
{
    m_imp->m_normal = option;
}

bool KtDbLoftOptions::arcLengthParam() const
{
    return m_imp->m_arcLengthParam;
}

void KtDbLoftOptions::setArcLengthParam(bool on)
{
    m_imp->m_arcLengthParam = on;
}

bool KtDbLoftOptions::noTwist() const
{
    return m_imp->m_noTwist;
}

void KtDbLoftOptions::setNoTwist(bool on)
{
    m_imp->m_noTwist = on;
}

bool KtDbLoftOptions::alignDirection() const
{
    return m_imp->m_alignDirection;
}

void KtDbLoftOptions::setAlignDirection(bool on)
{
    m_imp->m_alignDirection = on;
}

bool KtDbLoftOptions::simplify() const
{
    return m_imp->m_simplify;
}

void KtDbLoftOptions::setSimplify(bool on)
{
    m_imp->m_simplify = on;
}

bool KtDbLoftOptions::closed() const
{
    return m_imp->m_closed;
}

void KtDbLoftOptions::setClosed(bool on)
{
    m_imp->m_closed = on;
}

bool KtDbLoftOptions::ruled() const
{
    return m_imp->m_ruled;
}

void KtDbLoftOptions::setRuled(bool on)
{
    m_imp->m_ruled = on;
}

bool KtDbLoftOptions::virtualGuide() const
{
    return m_imp->m_virtualGuide;
}

void KtDbLoftOptions::setVirtualGuide(bool on)
{
    m_imp->m_virtualGuide = on;
}

Tavo::ErrorStatus KtDbLoftOptions::setOptionsFromSysvars()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftOptions::setSysvarsFromOptions()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftOptions::checkOptions(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftOptions::checkLoftCurves(KtArray<KtDbEntity *> &, KtArray<KtDbEntity *> &,
                                                   KtDbEntity *, bool &, bool &, bool &, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftOptions::checkCrossSectionCurves(KtArray<KtDbEntity *> &, bool &, bool &,
                                                           bool &, bool)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbLoftOptions::checkGuideCurves(KtArray<KtDbEntity *> &, bool)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbLoftOptions::checkPathCurve(KtDbEntity *, bool)
{
    return Tavo::eInvalidInput;
}
