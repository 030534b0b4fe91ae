// The revolve options: a value whose record holds the draft and twist angles and the axis flag.

#include "KtDbRevolveOptions.h"

#include "KtDbImpRevolveOptions.h"

// Keeps the revolve settings in a separately allocated record that each object owns alone, from
// construction to destruction. The accessors read and write that record directly, with no range
// check on the angles.
KtDbRevolveOptions::KtDbRevolveOptions() : m_imp(new KtDbImpRevolveOptions) {}

// Copies the record, not the pointer; sharing one would make both destructors delete it.
KtDbRevolveOptions::KtDbRevolveOptions(const KtDbRevolveOptions &other)
    : m_imp(new KtDbImpRevolveOptions(*other.m_imp))
{}

KtDbRevolveOptions::~KtDbRevolveOptions()
{
    delete m_imp;
}

// Overwrites the contents of the existing record, so nothing is allocated and self-assignment just
// copies the record onto itself.
KtDbRevolveOptions &KtDbRevolveOptions::operator=(const KtDbRevolveOptions &other)
{
    *m_imp = *other.m_imp;
    return *this;
}

double KtDbRevolveOptions::draftAngle() const
{
    return m_imp->m_draftAngle;
}

void KtDbRevolveOptions::setDraftAngle(double angle)
{
    m_imp->m_draftAngle = angle;
}

double KtDbRevolveOptions::twistAngle() const
{
    return m_imp->m_twistAngle;
}

void KtDbRevolveOptions::setTwistAngle(double angle)
{
    m_imp->m_twistAngle = angle;
}

bool KtDbRevolveOptions::closeToAxis() const
{
    return m_imp->m_closeToAxis;
}

void KtDbRevolveOptions::setCloseToAxis(bool on)
{
    m_imp->m_closeToAxis = on;
}

Tavo::ErrorStatus KtDbRevolveOptions::checkRevolveCurve(KtDbEntity *, const KtGePoint3d &,
                                                        const KtGeVector3d &, bool &, bool &,
                                                        bool &, bool)
{
    return Tavo::eNotImplementedYet;
}
