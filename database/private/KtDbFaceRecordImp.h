#pragma once

// Not public: the vertex numbers of a polyface mesh's face record and their filing.

#include "KtDbEntityImp.h"

#include <cstdint>

/// Four signed vertex numbers of the owning mesh; a new record holds four zeros.
class PVDATABASE_EXPORT KtDbFaceRecordImp : public KtDbEntityImp
{
public:
    explicit KtDbFaceRecordImp(KtDbObject *facade);
    KtDbFaceRecordImp(KtDbObject *facade, short vtx0, short vtx1, short vtx2, short vtx3);
    ~KtDbFaceRecordImp() override;

    Tavo::ErrorStatus getVertexAt(unsigned short index, short &vertexIndex) const;
    Tavo::ErrorStatus setVertexAt(unsigned short index, short vertexIndex);
    Tavo::ErrorStatus isEdgeVisibleAt(unsigned short index, bool &visible) const;
    Tavo::ErrorStatus makeEdgeVisibleAt(unsigned short index);
    Tavo::ErrorStatus makeEdgeInvisibleAt(unsigned short index);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The entity base's, with the colour kept when extended data stays on the record.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    void list() const override;

private:
    std::int16_t m_vertices[4] = {0, 0, 0, 0};
};
