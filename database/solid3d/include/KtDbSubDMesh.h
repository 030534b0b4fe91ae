#pragma once

// The subdivision mesh entity (DXF "MESH").

#include "KtDbEntity.h"
#include "KtRxClass.h"

class KtDbSystemInternals;
class KtGiWorldDraw;

/// A polygon mesh given by vertices and faces, with edge creases, a subdivision level, a
/// blend-crease flag and per-sub-entity property overrides. It is kept, filed, listed and drawn
/// as the wireframe of its level-0 edges and vertices; it needs no modeler. The data lives in
/// the implementation.
class PVDATABASE_EXPORT KtDbSubDMesh : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbSubDMesh)
public:
    /// As rxInit, registering the class with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// An empty mesh.
    KtDbSubDMesh();
    /// Without an implementation, for derived classes that attach their own.
    explicit KtDbSubDMesh(KtDbSystemInternals *);
    ~KtDbSubDMesh() override;

    /// The number of face sides (an edge shared by two faces counts twice); eInvalidContext
    /// for a mesh without vertices.
    Tavo::ErrorStatus numOfEdges(int &count) const;

    /// The level-0 edges and vertices for wireframe kinds of regeneration; false.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
};
