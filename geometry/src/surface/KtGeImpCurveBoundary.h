// Data of a curve boundary (private to the library).
#pragma once

class KtGeCurve3dImp;
class KtGeImpEntity3d;
class KtGePosition3dImp;

/// A loop of elements held as implementation pointers: model-space elements (curves or points)
/// and parameter-space curves (z = 0), each side with its orientation flags and each possibly
/// missing. Owning, it deletes its copies; borrowing, the caller's arrays must outlive it.
class KtGeImpCurveBoundary
{
public:
    KtGeImpCurveBoundary();
    KtGeImpCurveBoundary(int numElements, KtGeImpEntity3d *const *crv3d,
                         KtGeCurve3dImp *const *crv2d, bool *orientation3d, bool *orientation2d,
                         bool makeCopy);
    KtGeImpCurveBoundary(const KtGeImpCurveBoundary &source);
    KtGeImpCurveBoundary &operator=(const KtGeImpCurveBoundary &source);
    ~KtGeImpCurveBoundary();

    /// A negative count is taken as 0. What this object owned before is released once the new
    /// data is in place.
    KtGeImpCurveBoundary &set(int numElements, KtGeImpEntity3d *const *crv3d,
                              KtGeCurve3dImp *const *crv2d, bool *orientation3d,
                              bool *orientation2d, bool makeCopy);

    int numElements() const { return m_nElements; }

    bool isOwnerOfCurves() const { return m_bOwnsCurves; }

    KtGeImpCurveBoundary &setToOwnCurves();
    /// New arrays (delete[]) of flags and of copies, all owned by the caller; a missing side is
    /// left unwritten, and with no elements only the count is written.
    void getContour(int &n, KtGeImpEntity3d **&crv3d, KtGeCurve3dImp **&crv2d, bool *&orientation3d,
                    bool *&orientation2d) const;

    bool isDegenerate() const { return false; }

    /// False; nothing is written.
    bool isDegenerate(KtGePosition3dImp &degenPoint, KtGeCurve3dImp *&paramCurve) const;

    /// Borrowing: takes over the two pointer arrays (delete[]), which were made for this object,
    /// while the elements and flag arrays stay borrowed.
    void adoptPointerArrays();

private:
    void releaseData();

    int m_nElements;
    KtGeImpEntity3d **m_ppCrv3d;
    KtGeCurve3dImp **m_ppCrv2d;
    bool *m_pOrientation3d;
    bool *m_pOrientation2d;
    bool m_bOwnsCurves;
    bool m_bOwnsPointerArrays; // pointer arrays only, never elements or flags
};
