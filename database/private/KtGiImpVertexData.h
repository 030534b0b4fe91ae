/*
 * Passes normals, true colours and an orientation flag from setters to getters, the two arrays by
 * pointer and the flag by value. The arrays must outlive every use of a returned pointer.
 */
#pragma once

// Not public: the arrays behind KtGiVertexData.

#include "KtCmEntityColor.h"
#include "KtGeVector3d.h"
#include "KtGiTypes.h"

/// Keeps the caller's array pointers, never the arrays.
class KtGiImpVertexData
{
public:
    virtual ~KtGiImpVertexData() {}

    virtual void setNormals(const KtGeVector3d *values) { m_normals = values; }

    virtual const KtGeVector3d *normals() const { return m_normals; }

    virtual void setOrientationFlag(KtGiOrientationType orientation)
    {
        m_orientation = orientation;
    }

    virtual KtGiOrientationType orientationFlag() const { return m_orientation; }

    virtual void setTrueColors(const KtCmEntityColor *values) { m_trueColors = values; }

    virtual const KtCmEntityColor *trueColors() const { return m_trueColors; }

private:
    const KtGeVector3d *m_normals = nullptr;
    // Has no unset state, unlike the pointers: a reader can't tell this default from an explicit
    // kKtGiCounterClockwise.
    KtGiOrientationType m_orientation = kKtGiCounterClockwise;
    const KtCmEntityColor *m_trueColors = nullptr;
};
