#pragma once

// The annotation scale: a named ratio of paper units to drawing units, standing for a SCALE
// object of the drawing's scale list.

#include "KtDbObjectContext.h"
#include "KtDbObjectId.h"
#include "KtHeapOperators.h"

class KtDbImpAnnotationScale;

/// An annotation-scale context. It is not a database object: whoever makes one owns it.
class PVDATABASE_EXPORT KtDbAnnotationScale : public KtDbObjectContext, public KtHeapOperators
{
    KTRX_DECLARE_CLASS(KtDbAnnotationScale)
public:
    using KtHeapOperators::operator new;
    using KtHeapOperators::operator delete;

    /// A temporary scale of 1:1 without name and without SCALE object.
    KtDbAnnotationScale();
    ~KtDbAnnotationScale() override;
    KtDbAnnotationScale(const KtDbAnnotationScale &) = delete;
    KtDbAnnotationScale &operator=(const KtDbAnnotationScale &) = delete;

    /// Takes every value of another annotation scale; eWrongObjectType for other objects.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// The own name; without one the SCALE object's name (its open status answered).
    Tavo::ErrorStatus getName(KtString &name) const override;
    void setName(const KtString &name) override;
    /// The id of the SCALE object taken as a number (0 without one).
    long long uniqueIdentifier() const override;
    /// "ACDB_ANNOTATIONSCALES".
    KtString collectionName() const override;

    /// The SCALE object this scale stands for.
    KtDbObjectId scaleId() const;
    void setScaleId(const KtDbObjectId &id);

private:
    friend class KtDbImpAnnotationScale;

    KtDbImpAnnotationScale *m_pImp;
};
