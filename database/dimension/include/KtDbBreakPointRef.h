#pragma once

// One break of a dimension: the object that breaks it and the gap it leaves in one of its lines.

#include "KtArray.h"
#include "KtDbObject.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"

class KtDbBreakPointRefImp;
class KtDbEntity;
class KtDbFullSubentPath;
class KtDbSystemInternals;

/// Names the object that breaks a dimension (a subentity path, with handles for objects inside
/// external references), which of the dimension's lines it breaks and the two points between
/// which that line is left out. A reference never enters a database: its break data owns it and
/// files it as part of its own record. Getters need the reference open for read, setters for
/// write; a new reference is open for write.
class PVDATABASE_EXPORT KtDbBreakPointRef : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbBreakPointRef)

public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// The kind of a break; stored and filed as given.
    enum BreakPointType : int { kDynamic = 0, kStatic = 1, kStatic2Point = 2 };

    /// Point type 0, line index 0, both points at the origin, an empty path and no handles.
    KtDbBreakPointRef();
    /// Without an implementation, for classes that attach their own.
    explicit KtDbBreakPointRef(KtDbSystemInternals *);
    ~KtDbBreakPointRef() override;

    BreakPointType pointType() const;
    Tavo::ErrorStatus setPointType(BreakPointType type);
    /// Which line of the dimension is broken; -1 marks a reference whose points do not move
    /// with the dimension.
    int lineIndex() const;
    Tavo::ErrorStatus setLineIndex(int index);
    /// The first end of the gap, world coordinates.
    KtGePoint3d breakPoint() const;
    Tavo::ErrorStatus setBreakPoint(const KtGePoint3d &point);
    /// The second end of the gap, world coordinates.
    KtGePoint3d breakPoint2() const;
    Tavo::ErrorStatus setBreakPoint2(const KtGePoint3d &point);
    /// The ids from the outermost container down to the breaking entity, and its subentity.
    Tavo::ErrorStatus getBreakPointId(KtDbFullSubentPath &path) const;
    Tavo::ErrorStatus setBreakPointId(const KtDbFullSubentPath &path);
    /// Always null: the breaking geometry is not looked at.
    KtDbEntity *subentPtr() const;
    /// eNotImplementedYet: breaks are not computed from the breaking geometry.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *entity, KtArray<KtGePoint3d> &points,
                                    KtArray<KtGePoint3d> &points2);

    /// After the common object data: point type, line index, both points and the path. A count
    /// below zero or beyond what the data left can hold answers eDwgObjectImproperlyRead.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The groups of the "AcDbBreakPointRef" subclass; eOk with nothing read without it.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtDbBreakPointRefImp *imp() const;
};
