#pragma once

// A face of a polyface mesh, given by up to four vertex numbers.

#include "KtDbVertex.h"

/// A face of a polyface mesh: up to four numbers of the mesh's vertices, in order. 0 marks an
/// empty slot (the fourth of a triangle); a negative number hides the edge that starts at its
/// vertex. The mesh reads the numbers and draws the faces; the record draws nothing. The
/// numbers are not checked against the mesh's vertices here.
class PVDATABASE_EXPORT KtDbFaceRecord : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDbFaceRecord)
public:
    /// Four zeros.
    KtDbFaceRecord();
    KtDbFaceRecord(short vtx0, short vtx1, short vtx2, short vtx3);
    ~KtDbFaceRecord() override;

    /// Number 0 to 3; eInvalidIndex above 3, the number untouched.
    Tavo::ErrorStatus getVertexAt(unsigned short index, short &vertexIndex) const;
    /// Needs write; eInvalidIndex above 3, nothing changed.
    Tavo::ErrorStatus setVertexAt(unsigned short index, short vertexIndex);
    /// True only for a number above 0, so an empty slot reads as invisible; eInvalidIndex above
    /// 3.
    Tavo::ErrorStatus isEdgeVisibleAt(unsigned short index, bool &visible) const;
    /// Needs write; the number becomes its absolute value. eInvalidIndex above 3.
    Tavo::ErrorStatus makeEdgeVisibleAt(unsigned short index);
    /// Needs write; a positive number becomes its negative, 0 and negative ones stay.
    /// eInvalidIndex above 3.
    Tavo::ErrorStatus makeEdgeInvisibleAt(unsigned short index);
};
