// Curve boundaries: the loop data and its public wrapper.
#include "KtGeCurveBoundary.h"

#include "KtGeCurve2d.h"
#include "KtGeCurve3dImp.h"
#include "KtGeEntity3d.h"
#include "KtGeImpCurveBoundary.h"
#include "KtGePosition3d.h"
#include "KtGePosition3dImp.h"

namespace {

// Keeps a surface's boundary loop as two optional parallel lists, curves in 3D and curves in
// parameter space, each with an array of orientation flags. The curves are either borrowed from
// the caller or owned as deep copies; in between, a boundary may own just the pointer lists around
// borrowed curves. New contents go through the implementation's set(), which builds the new state
// aside, calls releaseData() on the old one and then takes the new one over. The public class
// unwraps facades into lists of implementations on the way in, and on the way out wraps fresh
// copies in new facades.
template <class T> T *copyOf(const T *imp)
{
    return imp ? static_cast<T *>(imp->copy()) : nullptr;
}

// The caller's count may come from anywhere; every array below is sized by it.
int checkedCount(int numElements)
{
    // A count of -3 becomes 0, so new[] gets a valid size and the loops do not run.
    return numElements > 0 ? numElements : 0;
}

} // namespace

KtGeImpCurveBoundary::KtGeImpCurveBoundary()
    : m_nElements(0),
      m_ppCrv3d(nullptr),
      m_ppCrv2d(nullptr),
      m_pOrientation3d(nullptr),
      m_pOrientation2d(nullptr),
      m_bOwnsCurves(false),
      m_bOwnsPointerArrays(false)
{}

// Delegating gives every field a defined value first: set() calls releaseData(), which reads the
// ownership flags and the pointers.
KtGeImpCurveBoundary::KtGeImpCurveBoundary(int numElements, KtGeImpEntity3d *const *crv3d,
                                           KtGeCurve3dImp *const *crv2d, bool *orientation3d,
                                           bool *orientation2d, bool makeCopy)
    : KtGeImpCurveBoundary()
{
    set(numElements, crv3d, crv2d, orientation3d, orientation2d, makeCopy);
}

// Takes over the source's mode through assignment: owned curves are cloned, borrowed ones stay
// borrowed.
KtGeImpCurveBoundary::KtGeImpCurveBoundary(const KtGeImpCurveBoundary &source)
    : KtGeImpCurveBoundary()
{
    *this = source;
}

KtGeImpCurveBoundary &KtGeImpCurveBoundary::operator=(const KtGeImpCurveBoundary &source)
{
    // Without this test a borrower that owns its pointer lists would free them inside set() while
    // its new state still points to them.
    if (this == &source)
        return *this;
    set(source.m_nElements, source.m_ppCrv3d, source.m_ppCrv2d, source.m_pOrientation3d,
        source.m_pOrientation2d, source.m_bOwnsCurves);
    // A second borrower cannot share pointer arrays that the source will delete.
    if (!m_bOwnsCurves && source.m_bOwnsPointerArrays) {
        // At this point set() has stored the source's own list pointers. Only the lists are
        // duplicated below: with n = 3, a new array of three entries names the same three curves.
        // The flag arrays stay shared, because releaseData() never deletes them for a borrower.
        const int n = m_nElements;
        if (m_ppCrv3d) {
            auto **list = new KtGeImpEntity3d *[n];
            for (int i = 0; i < n; ++i)
                list[i] = source.m_ppCrv3d[i];
            m_ppCrv3d = list;
        }
        if (m_ppCrv2d) {
            auto **list = new KtGeCurve3dImp *[n];
            for (int i = 0; i < n; ++i)
                list[i] = source.m_ppCrv2d[i];
            m_ppCrv2d = list;
        }
        // From here on releaseData() deletes the two lists made above, but not the curves in them.
        m_bOwnsPointerArrays = true;
    }
    return *this;
}

KtGeImpCurveBoundary::~KtGeImpCurveBoundary()
{
    releaseData();
}

// Frees exactly what the two ownership flags claim, then leaves an empty boundary, so a second
// call finds nothing to delete.
void KtGeImpCurveBoundary::releaseData()
{
    // The flag arrays go together with the curves. In a borrowed boundary they belong to the
    // caller, even when the pointer lists have been adopted.
    if (m_bOwnsCurves) {
        for (int i = 0; i < m_nElements; ++i) {
            if (m_ppCrv3d)
                delete m_ppCrv3d[i];
            if (m_ppCrv2d)
                delete m_ppCrv2d[i];
        }
        delete[] m_pOrientation3d;
        delete[] m_pOrientation2d;
    }
    // Either flag is enough to own the lists. This has to come after the loop above, which still
    // reads the curves through them.
    if (m_bOwnsCurves || m_bOwnsPointerArrays) {
        delete[] m_ppCrv3d;
        delete[] m_ppCrv2d;
    }
    m_nElements = 0;
    m_ppCrv3d = nullptr;
    m_ppCrv2d = nullptr;
    m_pOrientation3d = nullptr;
    m_pOrientation2d = nullptr;
    m_bOwnsCurves = false;
    m_bOwnsPointerArrays = false;
}

// With makeCopy false the given arrays themselves are stored, so they must live as long as the
// boundary uses them. With makeCopy true each curve is cloned and the flags are copied. A null
// list leaves that side absent, and its flags are then ignored.
KtGeImpCurveBoundary &KtGeImpCurveBoundary::set(int numElements, KtGeImpEntity3d *const *crv3d,
                                                KtGeCurve3dImp *const *crv2d, bool *orientation3d,
                                                bool *orientation2d, bool makeCopy)
{
    // The new data is built before the old is released: the arrays passed in may be this
    // object's own (setToOwnCurves, copying a borrower).
    KtGeImpCurveBoundary fresh;
    const int n = checkedCount(numElements);
    fresh.m_nElements = n;
    // Raised before anything is allocated: if a later new or copy() throws, the destructor of
    // fresh frees the partial result. That relies on the pointer arrays below being created with
    // all entries null, so that slots not yet filled can be deleted.
    fresh.m_bOwnsCurves = makeCopy;
    if (!makeCopy) {
        if (crv3d) {
            fresh.m_ppCrv3d = const_cast<KtGeImpEntity3d **>(crv3d);
            fresh.m_pOrientation3d = orientation3d;
        }
        if (crv2d) {
            fresh.m_ppCrv2d = const_cast<KtGeCurve3dImp **>(crv2d);
            fresh.m_pOrientation2d = orientation2d;
        }
    } else {
        // A missing flag array reads as all false rather than being dereferenced.
        if (crv3d) {
            fresh.m_pOrientation3d = new bool[n]();
            fresh.m_ppCrv3d = new KtGeImpEntity3d *[n]();
            for (int i = 0; i < n; ++i) {
                if (orientation3d)
                    fresh.m_pOrientation3d[i] = orientation3d[i];
                fresh.m_ppCrv3d[i] = copyOf(crv3d[i]);
            }
        }
        if (crv2d) {
            fresh.m_pOrientation2d = new bool[n]();
            fresh.m_ppCrv2d = new KtGeCurve3dImp *[n]();
            for (int i = 0; i < n; ++i) {
                if (orientation2d)
                    fresh.m_pOrientation2d[i] = orientation2d[i];
                fresh.m_ppCrv2d[i] = copyOf(crv2d[i]);
            }
        }
    }
    releaseData();
    m_nElements = fresh.m_nElements;
    m_ppCrv3d = fresh.m_ppCrv3d;
    m_ppCrv2d = fresh.m_ppCrv2d;
    m_pOrientation3d = fresh.m_pOrientation3d;
    m_pOrientation2d = fresh.m_pOrientation2d;
    m_bOwnsCurves = fresh.m_bOwnsCurves;
    // The arrays now belong to this object. If fresh kept its flag and pointers, its destructor
    // would delete them on return.
    fresh.m_bOwnsCurves = false;
    fresh.m_ppCrv3d = nullptr;
    fresh.m_ppCrv2d = nullptr;
    fresh.m_pOrientation3d = nullptr;
    fresh.m_pOrientation2d = nullptr;
    return *this;
}

// Turns a borrower into an owner by running set() on its own arrays with makeCopy true. The
// borrowed curves and flags stay with their owner, while adopted pointer lists are freed by
// releaseData() once the clones exist.
KtGeImpCurveBoundary &KtGeImpCurveBoundary::setToOwnCurves()
{
    if (!m_bOwnsCurves)
        set(m_nElements, m_ppCrv3d, m_ppCrv2d, m_pOrientation3d, m_pOrientation2d, true);
    return *this;
}

// Hands out deep copies that the caller must free. The flag array decides whether a side is
// filled: the outputs of an absent side, and all four arrays when n is 0, keep the values the
// caller gave them, so they should be null beforehand.
void KtGeImpCurveBoundary::getContour(int &n, KtGeImpEntity3d **&crv3d, KtGeCurve3dImp **&crv2d,
                                      bool *&orientation3d, bool *&orientation2d) const
{
    n = m_nElements;
    if (n == 0)
        return;
    if (m_pOrientation3d) {
        orientation3d = new bool[n];
        crv3d = new KtGeImpEntity3d *[n];
        for (int i = 0; i < n; ++i) {
            orientation3d[i] = m_pOrientation3d[i];
            crv3d[i] = m_ppCrv3d ? copyOf(m_ppCrv3d[i]) : nullptr;
        }
    }
    if (m_pOrientation2d) {
        orientation2d = new bool[n];
        crv2d = new KtGeCurve3dImp *[n];
        for (int i = 0; i < n; ++i) {
            orientation2d[i] = m_pOrientation2d[i];
            crv2d[i] = m_ppCrv2d ? copyOf(m_ppCrv2d[i]) : nullptr;
        }
    }
}

bool KtGeImpCurveBoundary::isDegenerate(KtGePosition3dImp &, KtGeCurve3dImp *&) const
{
    return false;
}

// Has to follow set(), since the releaseData() call in there clears the flag. The lists must come
// from new[]. An owner needs no flag, because its lists are deleted with the curves anyway.
void KtGeImpCurveBoundary::adoptPointerArrays()
{
    if (!m_bOwnsCurves)
        m_bOwnsPointerArrays = true;
}

// Wrapper.

namespace {

// Counterpart of the implementation's getContour(). Null arrays are accepted, as left for a side
// that was not filled, and so are null entries, which delete ignores.
void deleteImpContour(int n, KtGeImpEntity3d **crv3d, KtGeCurve3dImp **crv2d, bool *orientation3d,
                      bool *orientation2d)
{
    for (int i = 0; i < n; ++i) {
        if (crv3d)
            delete crv3d[i];
        if (crv2d)
            delete crv2d[i];
    }
    delete[] crv3d;
    delete[] crv2d;
    delete[] orientation3d;
    delete[] orientation2d;
}

} // namespace

KtGeCurveBoundary::KtGeCurveBoundary() : m_pImpl(new KtGeImpCurveBoundary()), m_nFlag(1) {}

KtGeCurveBoundary::KtGeCurveBoundary(int numElements, const KtGeEntity3d *const *crv3d,
                                     const KtGeCurve2d *const *crv2d, bool *orientation3d,
                                     bool *orientation2d, bool makeCopy)
    : KtGeCurveBoundary()
{
    set(numElements, crv3d, crv2d, orientation3d, orientation2d, makeCopy);
}

// Goes through the implementation's copy constructor, so copying a borrower gives another
// borrower, unlike assignment, which ends up owning its curves.
KtGeCurveBoundary::KtGeCurveBoundary(const KtGeCurveBoundary &source)
    : m_pImpl(new KtGeImpCurveBoundary(*source.m_pImpl)), m_nFlag(source.m_nFlag)
{}

KtGeCurveBoundary &KtGeCurveBoundary::operator=(const KtGeCurveBoundary &source)
{
    if (this == &source)
        return *this;
    int n = 0;
    // These must start as null: getContour() does not touch the outputs of an absent side, and
    // set() and deleteImpContour() both test them.
    KtGeImpEntity3d **crv3d = nullptr;
    KtGeCurve3dImp **crv2d = nullptr;
    bool *orientation3d = nullptr;
    bool *orientation2d = nullptr;
    source.m_pImpl->getContour(n, crv3d, crv2d, orientation3d, orientation2d);
    // The copies made for this boundary have no other owner, so it ends up owning them (or
    // copies of them) whatever it did before.
    m_pImpl->set(n, crv3d, crv2d, orientation3d, orientation2d, true);
    // set() cloned the curves once more, so the intermediate copies from getContour() still belong
    // to this function.
    deleteImpContour(n, crv3d, crv2d, orientation3d, orientation2d);
    return *this;
}

KtGeCurveBoundary::~KtGeCurveBoundary()
{
    delete m_pImpl;
}

bool KtGeCurveBoundary::isDegenerate() const
{
    return m_pImpl->isDegenerate();
}

bool KtGeCurveBoundary::isDegenerate(KtGePosition3d &, KtGeCurve2d *&) const
{
    // No loop is ever found degenerate, so neither argument is touched.
    return false;
}

int KtGeCurveBoundary::numElements() const
{
    return m_pImpl->numElements();
}

// Facades, lists and flags all pass to the caller. As in the implementation, the outputs of an
// absent side stay untouched, and for an empty boundary only n is written.
void KtGeCurveBoundary::getContour(int &n, KtGeEntity3d **&crv3d, KtGeCurve2d **&paramGeometry,
                                   bool *&orientation3d, bool *&orientation2d) const
{
    KtGeImpEntity3d **imps3d = nullptr;
    KtGeCurve3dImp **imps2d = nullptr;
    bool *flags3d = nullptr;
    bool *flags2d = nullptr;
    m_pImpl->getContour(n, imps3d, imps2d, flags3d, flags2d);
    // Each copy is handed out inside a facade that owns it.
    if (flags3d) {
        orientation3d = flags3d;
        crv3d = new KtGeEntity3d *[n];
        for (int i = 0; i < n; ++i)
            crv3d[i] = imps3d[i] ? new KtGeEntity3d(imps3d[i]) : nullptr;
        // Only the list is dropped; the curves it named now live in the facades.
        delete[] imps3d;
    }
    if (flags2d) {
        orientation2d = flags2d;
        paramGeometry = new KtGeCurve2d *[n];
        for (int i = 0; i < n; ++i)
            paramGeometry[i] = imps2d[i] ? new KtGeCurve2d(imps2d[i]) : nullptr;
        delete[] imps2d;
    }
}

// Translates facade lists into implementation lists. A null input or a count of 0 leaves the
// matching list null, so that side is stored as absent.
KtGeCurveBoundary &KtGeCurveBoundary::set(int numElements, const KtGeEntity3d *const *crv3d,
                                          const KtGeCurve2d *const *crv2d, bool *orientation3d,
                                          bool *orientation2d, bool makeCopy)
{
    const int n = checkedCount(numElements);
    KtGeImpEntity3d **imps3d = nullptr;
    KtGeCurve3dImp **imps2d = nullptr;
    if (crv3d && n > 0) {
        imps3d = new KtGeImpEntity3d *[n];
        for (int i = 0; i < n; ++i)
            imps3d[i] = const_cast<KtGeImpEntity3d *>(KtGeImpEntity3d::getImpl(crv3d[i]));
    }
    if (crv2d && n > 0) {
        imps2d = new KtGeCurve3dImp *[n];
        for (int i = 0; i < n; ++i)
            imps2d[i] = static_cast<KtGeCurve3dImp *>(
                    const_cast<KtGeImpEntity3d *>(KtGeImpEntity3d::getImpl(crv2d[i])));
    }
    m_pImpl->set(n, imps3d, imps2d, orientation3d, orientation2d, makeCopy);
    if (makeCopy) {
        // set() has cloned the curves and keeps neither list, so both are scratch here.
        delete[] imps3d;
        delete[] imps2d;
    } else {
        // The lists of implementations were made here for the boundary; it frees them.
        m_pImpl->adoptPointerArrays();
    }
    return *this;
}

bool KtGeCurveBoundary::isOwnerOfCurves() const
{
    return m_pImpl->isOwnerOfCurves();
}

KtGeCurveBoundary &KtGeCurveBoundary::setToOwnCurves()
{
    m_pImpl->setToOwnCurves();
    return *this;
}
