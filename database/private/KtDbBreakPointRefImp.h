#pragma once

// Not public: the fields of a break point reference and their filing.

#include "KtArray.h"
#include "KtDbFullSubentPath.h"
#include "KtDbHandle.h"
#include "KtDbImpObject.h"
#include "KtGePoint3d.h"

#include <cstdint>

/// The data behind KtDbBreakPointRef, filed inside its break data's record.
class PVDATABASE_EXPORT KtDbBreakPointRefImp : public KtDbImpObject
{
public:
    explicit KtDbBreakPointRefImp(KtDbObject *facade);
    ~KtDbBreakPointRefImp() override;

    std::int32_t pointType() const { return m_pointType; }

    void setPointType(std::int32_t type) { m_pointType = type; }

    std::int32_t lineIndex() const { return m_lineIndex; }

    void setLineIndex(std::int32_t index) { m_lineIndex = index; }

    const KtGePoint3d &breakPoint() const { return m_breakPoint; }

    void setBreakPoint(const KtGePoint3d &point) { m_breakPoint = point; }

    const KtGePoint3d &breakPoint2() const { return m_breakPoint2; }

    void setBreakPoint2(const KtGePoint3d &point) { m_breakPoint2 = point; }

    const KtDbFullSubentPath &path() const { return m_path; }

    void setPath(const KtDbFullSubentPath &path) { m_path = path; }

    /// Handles of the breaking object inside external references; filed only.
    const KtArray<KtDbHandle> &xrefHandles() const { return m_xrefHandles; }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// dxfInFields telling whether the "AcDbBreakPointRef" subclass was there, so that a break
    /// data makes no more references than its groups hold.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer, bool &subclassFound);

private:
    std::int32_t m_pointType = 0;
    KtGePoint3d m_breakPoint;
    KtGePoint3d m_breakPoint2;
    std::int32_t m_lineIndex = 0;
    KtDbFullSubentPath m_path;
    KtArray<KtDbHandle> m_xrefHandles;
};
