// Bounding blocks: axis-aligned boxes and parallelepipeds.
#include "KtGeBoundBlock3dImp.h"

#include "KtGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

// Start value for an empty block, stored inverted as minimum +1e20 and maximum -1e20. What marks
// the block as empty is the minimum exceeding the maximum, not this particular number.
const double kHuge = 1e20;

const KtGeVector3d kWorldAxes[3] = {KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0),
                                    KtGeVector3d(0, 0, 1)};

// An axis along one of V's smallest components, so that V x guide is never zero. Ties go to the
// earlier of Y and Z: with strict comparisons an axis-aligned V (two equal zero components)
// would get its own axis back and the block would lose its other two edges.
KtGeVector3d guide(const KtGeVector3d &v)
{
    const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    // For (1, 0, 0) the y and z sizes tie at 0 and Y is returned; for (0, 1, 0) this test fails
    // and the next one returns Z; for (0, 1, 1) both fail and X is left.
    if (ay <= ax && ay <= az)
        return kWorldAxes[1];
    if (az <= ay && az <= ax)
        return kWorldAxes[2];
    return kWorldAxes[0];
}

// A block as centre, half-lengths and edges, the common form of the separating-axis test.
struct Frame
{
    KtGePoint3d c;
    // Half-length along the edge of the same index, so the block reaches from -h to +h around the
    // centre.
    double h[3];
    KtGeVector3d a[3];
};

} // namespace

// The meaning of the members depends on m_bBox. For a box, m_point is the minimum corner, m_second
// the maximum corner and m_dir the world axes. Otherwise m_point is the centre, m_second holds
// half-lengths and m_dir the edge directions. Code that touches m_second has to check the flag
// first.
KtGeBoundBlock3dImp::KtGeBoundBlock3dImp()
    : m_bBox(true),
      m_point(kHuge, kHuge, kHuge),
      m_second{-kHuge, -kHuge, -kHuge},
      m_dir{kWorldAxes[0], kWorldAxes[1], kWorldAxes[2]}
{}

KtGeBoundBlock3dImp::KtGeBoundBlock3dImp(const KtGePoint3d &p1, const KtGePoint3d &p2)
    : m_bBox(true),
      m_point(p1),
      m_second{p2.x, p2.y, p2.z},
      m_dir{kWorldAxes[0], kWorldAxes[1], kWorldAxes[2]}
{}

// The initial values are only placeholders: both paths through set overwrite the flag, the point,
// the lengths and the directions.
KtGeBoundBlock3dImp::KtGeBoundBlock3dImp(const KtGePoint3d &base, const KtGeVector3d &dir1,
                                         const KtGeVector3d &dir2, const KtGeVector3d &dir3)
    : m_bBox(true),
      m_point(kHuge, kHuge, kHuge),
      m_second{-kHuge, -kHuge, -kHuge},
      m_dir{KtGeVector3d::kIdentity, KtGeVector3d::kIdentity, KtGeVector3d::kIdentity}
{
    set(base, dir1, dir2, dir3);
}

KtGeBoundBlock3dImp::KtGeBoundBlock3dImp(const KtGeBoundBlock3dImp &source) = default;

KtGeBoundBlock3dImp &KtGeBoundBlock3dImp::operator=(const KtGeBoundBlock3dImp &source)
{
    // The geometry only: type id, dimension and facade stay this object's.
    m_bBox = source.isBox();
    m_point = source.m_point;
    std::copy(source.m_second, source.m_second + 3, m_second);
    std::copy(source.m_dir, source.m_dir + 3, m_dir);
    return *this;
}

KtGeBoundBlock3dImp::~KtGeBoundBlock3dImp() = default;

KtGeImpEntity3d *KtGeBoundBlock3dImp::copy() const
{
    // The copy is allocated with new and handed over as a raw pointer, so the caller takes
    // ownership.
    return new KtGeBoundBlock3dImp(*this);
}

bool KtGeBoundBlock3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *block = dynamic_cast<const KtGeBoundBlock3dImp *>(&other);
    // The same region stored as a box and as a parallelepiped compares unequal, because m_second
    // means something different in each form.
    if (!block || block->m_bBox != m_bBox)
        return false;
    if (!m_point.isEqualTo(block->m_point, tol))
        return false;
    const KtGePoint3d second(m_second[0], m_second[1], m_second[2]);
    if (!second.isEqualTo(KtGePoint3d(block->m_second[0], block->m_second[1], block->m_second[2]),
                          tol))
        return false;
    // Directions are compared index by index, so the same solid with its edges listed in another
    // order is not equal.
    for (int i = 0; i < 3; ++i) {
        if (!m_dir[i].isEqualTo(block->m_dir[i], tol))
            return false;
    }
    return true;
}

KtGeImpEntity3d &KtGeBoundBlock3dImp::transformBy(const KtGeMatrix3d &xform)
{
    // A rotated or sheared box cannot be described by two corners, so the block goes to centre and
    // half-lengths before the matrix is applied.
    setToBox(false);
    m_point.transformBy(xform);
    for (int i = 0; i < 3; ++i) {
        m_dir[i].transformBy(xform);
        const double len = m_dir[i].length();
        // A matrix that collapses an edge leaves it zero with a zero half-length, not NaN.
        if (len > 0.0)
            m_dir[i] /= len;
        // The stretch moves from the direction into the half-length. Under a scaling by 3, a unit
        // edge with half-length 2 becomes length 3, is divided back to 1, and the half-length
        // becomes 6.
        m_second[i] *= len;
    }
    bool axisAligned = true;
    for (const KtGeVector3d &dir : m_dir) {
        const bool parallel = dir.isParallelTo(kWorldAxes[0]) || dir.isParallelTo(kWorldAxes[1])
                              || dir.isParallelTo(kWorldAxes[2]);
        axisAligned = axisAligned && parallel;
    }
    // A quarter turn about Z therefore ends as a box again, while a turn by 45 degrees stays a
    // parallelepiped. Edges may be swapped or reversed here, since the bounds are computed from
    // absolute components.
    if (axisAligned)
        setToBox(true);
    return *this;
}

KtGeImpEntity3d &KtGeBoundBlock3dImp::translateBy(const KtGeVector3d &offset)
{
    m_point += offset;
    // A box stores its maximum as an absolute position and must move it too; half-lengths do not
    // depend on position.
    if (m_bBox) {
        m_second[0] += offset.x;
        m_second[1] += offset.y;
        m_second[2] += offset.z;
    }
    return *this;
}

KtGeImpEntity3d &KtGeBoundBlock3dImp::rotateBy(double angle, const KtGeVector3d &axis,
                                               const KtGePoint3d &center)
{
    // A rotation keeps lengths, so the variant without rescaling is enough. Unlike transformBy it
    // does not return to box form, so isBox is false afterwards even for a zero angle.
    return transformU(KtGeMatrix3d::rotation(angle, axis, center));
}

KtGeImpEntity3d &KtGeBoundBlock3dImp::scaleBy(double factor, const KtGePoint3d &center)
{
    const KtGeMatrix3d scaling = KtGeMatrix3d::scaling(factor, center);
    m_point.transformBy(scaling);
    // With factor 2 about the origin, a box from 1 to 3 becomes 2 to 6. The same span held as
    // centre 2 and half-length 1 becomes centre 4 and half-length 2.
    if (m_bBox) {
        KtGePoint3d max(m_second[0], m_second[1], m_second[2]);
        max.transformBy(scaling);
        m_second[0] = max.x;
        m_second[1] = max.y;
        m_second[2] = max.z;
    } else {
        for (double &h : m_second)
            h *= factor;
    }
    return *this;
}

bool KtGeBoundBlock3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    // The block counts as a solid, so interior points are on it as well as points of its faces.
    return contains(point, tol);
}

void KtGeBoundBlock3dImp::getMinMaxPoints(KtGePoint3d &p1, KtGePoint3d &p2) const
{
    p1 = minPoint();
    p2 = maxPoint();
}

void KtGeBoundBlock3dImp::get(KtGePoint3d &base, KtGeVector3d &dir1, KtGeVector3d &dir2,
                              KtGeVector3d &dir3) const
{
    if (m_bBox) {
        base = m_point;
        dir1 = m_dir[0] * (m_second[0] - m_point.x);
        dir2 = m_dir[1] * (m_second[1] - m_point.y);
        dir3 = m_dir[2] * (m_second[2] - m_point.z);
        return;
    }
    dir1 = m_dir[0] * (2.0 * m_second[0]);
    dir2 = m_dir[1] * (2.0 * m_second[1]);
    dir3 = m_dir[2] * (2.0 * m_second[2]);
    // Steps back from the centre by half of each edge, undoing the shift made in set. With centre
    // 2 and half-length 2 along X, the edge is 4 long and the base lies at 0.
    base = m_point - dir1 / 2.0 - dir2 / 2.0 - dir3 / 2.0;
}

KtGeBoundBlock3dImp &KtGeBoundBlock3dImp::set(const KtGePoint3d &p1, const KtGePoint3d &p2)
{
    m_bBox = true;
    m_point = p1;
    m_second[0] = p2.x;
    m_second[1] = p2.y;
    m_second[2] = p2.z;
    // An earlier parallelepiped may have left other directions here, and box form relies on the
    // world axes.
    std::copy(kWorldAxes, kWorldAxes + 3, m_dir);
    return *this;
}

KtGeBoundBlock3dImp &KtGeBoundBlock3dImp::set(const KtGePoint3d &base, const KtGeVector3d &dir1,
                                              const KtGeVector3d &dir2, const KtGeVector3d &dir3)
{
    KtGeVector3d a[3] = {dir1, dir2, dir3};
    double len[3] = {0.0, 0.0, 0.0};
    bool nz[3];
    for (int i = 0; i < 3; ++i) {
        // An edge shorter than the tolerance counts as missing: its length stays 0 and its
        // direction is rebuilt below from the others. With all three present no branch applies and
        // the edges are kept even if they are not perpendicular.
        nz[i] = !a[i].isZeroLength(KtGeContext::gTol);
        if (nz[i]) {
            len[i] = a[i].length();
            a[i].normalize(KtGeContext::gTol);
        }
    }
    if (!nz[0] && !nz[1] && !nz[2])
        return set(base, base);

    // Fill missing edges from the given ones; the cross products are left unnormalised.
    if (nz[0] && nz[1] && !nz[2]) {
        a[2] = a[0].crossProduct(a[1]);
    } else if (nz[0] && !nz[1] && nz[2]) {
        a[1] = a[0].crossProduct(a[2]);
    } else if (nz[0] && !nz[1] && !nz[2]) {
        // For an edge along X, guide gives Y, so the second direction becomes X x Y = Z and the
        // third X x Z = -Y. Their half-lengths are 0, so they add no size.
        a[1] = a[0].crossProduct(guide(a[0]));
        a[2] = a[0].crossProduct(a[1]);
    } else if (!nz[0] && nz[1] && nz[2]) {
        a[0] = a[1].crossProduct(a[2]);
    } else if (!nz[0] && nz[1] && !nz[2]) {
        a[0] = a[1].crossProduct(guide(a[1]));
        a[2] = a[1].crossProduct(a[0]);
    } else if (!nz[0] && !nz[1] && nz[2]) {
        a[0] = a[2].crossProduct(guide(a[2]));
        a[1] = a[2].crossProduct(a[0]);
    }

    m_bBox = false;
    // Must use the vectors as passed, since the copies in a have been normalised or replaced by
    // now.
    m_point = base + (dir1 + dir2 + dir3) / 2.0;
    for (int i = 0; i < 3; ++i) {
        m_second[i] = len[i] / 2.0;
        m_dir[i] = a[i];
    }
    return *this;
}

KtGeBoundBlock3dImp &KtGeBoundBlock3dImp::extend(const KtGePoint3d &point)
{
    if (m_bBox) {
        // One inverted axis is enough to treat the whole box as empty. Taking min and max against
        // the inverted start values is avoided by placing both corners on the point.
        const bool empty =
                m_point.x > m_second[0] || m_point.y > m_second[1] || m_point.z > m_second[2];
        if (empty) {
            m_point = point;
            m_second[0] = point.x;
            m_second[1] = point.y;
            m_second[2] = point.z;
            return *this;
        }
        for (unsigned int k = 0; k < 3; ++k) {
            m_point[k] = std::min(m_point[k], point[k]);
            m_second[k] = std::max(m_second[k], point[k]);
        }
        return *this;
    }
    // Each edge is measured from the centre as it was before the call.
    const KtGePoint3d center = m_point;
    for (int i = 0; i < 3; ++i) {
        const double s = m_dir[i].dotProduct(point - center);
        if (std::fabs(s) > m_second[i]) {
            // Only the near side moves. With half-length 2 and s = 4, grow is 1, so the
            // half-length becomes 3 and the centre shifts by 1: the span -2 to 2 turns into -2 to
            // 4.
            const double grow = (std::fabs(s) - m_second[i]) / 2.0;
            m_second[i] += grow;
            m_point += m_dir[i] * (s > 0.0 ? grow : -grow);
        }
    }
    return *this;
}

// The distance is added at both ends, so each edge gets longer by twice the distance. A negative
// value shrinks the block.
KtGeBoundBlock3dImp &KtGeBoundBlock3dImp::swell(double distance)
{
    if (m_bBox) {
        for (unsigned int k = 0; k < 3; ++k) {
            m_point[k] -= distance;
            m_second[k] += distance;
        }
        return *this;
    }
    for (double &h : m_second)
        h += distance;
    return *this;
}

bool KtGeBoundBlock3dImp::contains(const KtGePoint3d &point, const KtGeTol &tol) const
{
    const double t = tol.pointTol();
    if (m_bBox) {
        for (unsigned int k = 0; k < 3; ++k) {
            // An empty block rejects ordinary points here, because they lie below its minimum of
            // 1e20.
            if (point[k] < m_point[k] - t || point[k] > m_second[k] + t)
                return false;
        }
        return true;
    }
    for (int i = 0; i < 3; ++i) {
        // The offset from the centre is projected onto each edge direction, and the absolute value
        // covers both ends at once.
        if (std::fabs(m_dir[i].dotProduct(point - m_point)) > m_second[i] + t)
            return false;
    }
    return true;
}

bool KtGeBoundBlock3dImp::isDisjoint(const KtGeBoundBlock3dImp &block, const KtGeTol &tol) const
{
    if (m_bBox && block.m_bBox) {
        const double g = KtGeContext::gTol.pointTol();
        for (unsigned int k = 0; k < 3; ++k) {
            // A gap on a single axis is enough to separate two boxes. Boxes that touch, or lie no
            // further apart than the tolerance, count as meeting.
            if (block.m_point[k] - g > m_second[k] || m_point[k] > block.m_second[k] + g)
                return true;
        }
        return false;
    }
    // Swaps the roles so that the box is on the calling side. This recurses at most once, as the
    // swapped call no longer meets this condition.
    if (!m_bBox && block.m_bBox)
        return block.isDisjoint(*this, tol);

    auto frameOf = [](const KtGeBoundBlock3dImp &b) {
        Frame f;
        if (b.m_bBox) {
            const KtGePoint3d max(b.m_second[0], b.m_second[1], b.m_second[2]);
            f.c = b.center();
            for (unsigned int k = 0; k < 3; ++k) {
                f.h[k] = (max[k] - b.m_point[k]) / 2.0;
                f.a[k] = kWorldAxes[k];
            }
        } else {
            f.c = b.m_point;
            for (int k = 0; k < 3; ++k) {
                f.h[k] = b.m_second[k];
                f.a[k] = b.m_dir[k];
            }
        }
        return f;
    };
    const Frame a = frameOf(*this);
    const Frame b = frameOf(block);
    const KtGeVector3d between = b.c - a.c;
    const double t = tol.pointTol();
    // Compares the distance between the centres along the axis with the summed reach of both
    // blocks. With half-lengths of 1 each and centres 3 apart along X, 3 exceeds 2 plus the
    // tolerance, so X separates them.
    auto separates = [&](const KtGeVector3d &axis) {
        double reach = t;
        for (int j = 0; j < 3; ++j) {
            reach += std::fabs(axis.dotProduct(a.a[j]) * a.h[j]);
            reach += std::fabs(axis.dotProduct(b.a[j]) * b.h[j]);
        }
        return std::fabs(between.dotProduct(axis)) > reach;
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(a.a[i]) || separates(b.a[i]))
            return true;
    }
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) {
            // Parallel edges give a zero cross product; both projections are then 0, the test
            // fails, and the pair has no influence on the result.
            if (separates(a.a[j].crossProduct(b.a[k])))
                return true;
        }
    }
    return false;
}

bool KtGeBoundBlock3dImp::isBox() const
{
    return m_bBox;
}

KtGeBoundBlock3dImp &KtGeBoundBlock3dImp::setToBox(bool toBox)
{
    // Needed for correctness, not just speed: converting a block already in the requested form
    // would read m_second with the wrong meaning.
    if (toBox == m_bBox)
        return *this;
    if (toBox) {
        KtGePoint3d min, max;
        // Has to run before any member changes, because the corners are computed from the centre,
        // half-lengths and directions, with the flag still false.
        getMinMaxPoints(min, max);
        m_point = min;
        m_second[0] = max.x;
        m_second[1] = max.y;
        m_second[2] = max.z;
        std::copy(kWorldAxes, kWorldAxes + 3, m_dir);
        m_bBox = true;
        return *this;
    }
    // The minimum is saved because the next line overwrites it with the centre, which in turn
    // needs the flag still set and m_second still holding the maximum. A box from 2 to 6 becomes
    // centre 4 with half-length 2.
    const KtGePoint3d min = m_point;
    m_point = center();
    for (unsigned int k = 0; k < 3; ++k)
        m_second[k] = (m_second[k] - min[k]) / 2.0;
    m_bBox = false;
    return *this;
}

KtGePoint3d KtGeBoundBlock3dImp::minPoint() const
{
    if (m_bBox)
        return m_point;
    KtGeVector3d extent;
    for (int i = 0; i < 3; ++i) {
        const KtGeVector3d e = m_dir[i] * m_second[i];
        // Summing absolute components finds the farthest corner on each axis. Two edges at 45
        // degrees in the XY plane, each with half-length 2, give 1.414 + 1.414 = 2.828 in x and in
        // y.
        extent += KtGeVector3d(std::fabs(e.x), std::fabs(e.y), std::fabs(e.z));
    }
    return m_point - extent;
}

KtGePoint3d KtGeBoundBlock3dImp::maxPoint() const
{
    if (m_bBox)
        return KtGePoint3d(m_second[0], m_second[1], m_second[2]);
    // The same extent as in minPoint, added instead of subtracted; the two must change together to
    // stay symmetric about the centre.
    KtGeVector3d extent;
    for (int i = 0; i < 3; ++i) {
        const KtGeVector3d e = m_dir[i] * m_second[i];
        extent += KtGeVector3d(std::fabs(e.x), std::fabs(e.y), std::fabs(e.z));
    }
    return m_point + extent;
}

KtGePoint3d KtGeBoundBlock3dImp::center() const
{
    if (m_bBox)
        return KtGePoint3d((m_point.x + m_second[0]) / 2.0, (m_point.y + m_second[1]) / 2.0,
                           (m_point.z + m_second[2]) / 2.0);
    return m_point;
}

// Meant for matrices that preserve length, as the half-lengths are left alone and the directions
// are not normalised again.
KtGeBoundBlock3dImp &KtGeBoundBlock3dImp::transformU(const KtGeMatrix3d &xform)
{
    setToBox(false);
    m_point.transformBy(xform);
    for (KtGeVector3d &dir : m_dir)
        dir.transformBy(xform);
    return *this;
}
