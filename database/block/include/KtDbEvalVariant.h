#pragma once

// A value of the evaluation graph of dynamic blocks. This system does not evaluate dynamic
// blocks, so a variant holds no value: it is built and assigned from every kind a property can
// take, and stays empty.

#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class PVDATABASE_EXPORT KtDbEvalVariant : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbEvalVariant)
public:
    // The arguments are taken and not stored.
    KtDbEvalVariant();
    KtDbEvalVariant(const KtDbEvalVariant &other);
    explicit KtDbEvalVariant(const KtDbEvalVariant *other);
    explicit KtDbEvalVariant(double value);
    explicit KtDbEvalVariant(std::int16_t value);
    explicit KtDbEvalVariant(const wchar_t *text);
    explicit KtDbEvalVariant(std::int32_t value);
    explicit KtDbEvalVariant(const KtDbObjectId &id);
    explicit KtDbEvalVariant(const KtGePoint2d &point);
    explicit KtDbEvalVariant(const KtGePoint3d &point);
    ~KtDbEvalVariant() override;

    // Each leaves the variant as it was and returns it.
    KtDbEvalVariant &operator=(const KtDbEvalVariant &other);
    KtDbEvalVariant &operator=(const KtDbEvalVariant *other);
    KtDbEvalVariant &operator=(double value);
    KtDbEvalVariant &operator=(std::int16_t value);
    KtDbEvalVariant &operator=(const wchar_t *text);
    KtDbEvalVariant &operator=(std::int32_t value);
    KtDbEvalVariant &operator=(const KtDbObjectId &id);
    KtDbEvalVariant &operator=(const KtGePoint2d &point);
    KtDbEvalVariant &operator=(const KtGePoint3d &point);

    /// Does nothing: there is no value to drop.
    void clear();
    /// Does nothing.
    void init();
    /// eNotImplementedYet.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
};
