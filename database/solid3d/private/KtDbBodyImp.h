#pragma once

// Not public: the implementation of body entities.

#include "KtDbModelerGeometryImp.h"
#include "PvDatabaseExport.h"

/// A modeler body of any kind the modeler calls a body. It adds no field to the modeler
/// geometry base; filing, drawing, snaps and sub-entities are the base's.
class PVDATABASE_EXPORT KtDbBodyImp : public KtDbModelerGeometryImp
{
public:
    explicit KtDbBodyImp(KtDbObject *facade);
    ~KtDbBodyImp() override;

    /// The common lines only.
    void list() const override;
    Tavo::ErrorStatus setBody(const void *modelerBody) override;
    void *body() const override;
    virtual std::uint32_t numChanges() const;
};
