// The record list's base behaviour, the drawing gate and the counted skip.

#include "PvDoDisplayRecord.h"

#include "PvDoDrawInfo.h"
#include "PvGsViewImpl.h"

// Supplies the neutral answers of a display record, the draw gate shared by primitives, and a skip
// target stored as a distance. Records form a singly linked list through m_next, which does not
// own its target: the destructor leaves followers alone, and whoever holds the list deletes them.
// A primitive's flags decide through gatedOut whether it may draw in the current view.
PvDoDisplayRecord::~PvDoDisplayRecord() = default;

bool PvDoDisplayRecord::getGePoints(PvGrPoint3d *, int &)
{
    return false;
}

bool PvDoDisplayRecord::isTraitRecord()
{
    return false;
}

bool PvDoDisplayRecord::isSubPlineRecord()
{
    return false;
}

long long PvDoDisplayRecord::getSubPlineId()
{
    return 0;
}

unsigned int PvDoDisplayRecord::getFlag()
{
    return 0;
}

void PvDoDisplayRecord::addFlag(int) {}

void PvDoDisplayRecord::removeFlag(int) {}

PvDoDisplayRecord *PvDoDisplayRecord::getSkipRecord()
{
    return nullptr;
}

void PvDoDisplayRecord::setSkipRecord(PvDoDisplayRecord *) {}

// False means that the record does not start a segment; selectable is still set, so a caller can
// read it either way.
bool PvDoDisplayRecord::checkCurrentSegmentSelect(const PvDoSelectContext &, bool &selectable)
{
    selectable = true;
    return false;
}

bool PvDoDisplayRecord::checkCurrentSegmentDisplay(PvDoDrawInfo &, int &displayed)
{
    displayed = 1;
    return false;
}

PvGeCurve3dForHide *PvDoDisplayRecord::getPvGeCurve3dForHide()
{
    return nullptr;
}

bool PvDoDisplayRecord::getValidRGBColor(PvDoDrawInfo &, unsigned int &)
{
    return false;
}

void PvDoDisplayRecord::setNext(PvDoDisplayRecord *next)
{
    m_next = next;
}

PvDoDisplayRecord *PvDoDisplayRecord::getNext()
{
    return m_next;
}

int PvDoDisplayRecord::pointCount() const
{
    // No point count applies, which stays distinct from a count of zero.
    return -1;
}

// Only selection geometry is gated: it passes in view mode 3 and is held back in other modes or
// without a view.
bool PvDoPrimitiveRecord::gatedOut(const PvDoDrawInfo &drawInfo) const
{
    if (!(m_flag & kPvDoSelectionGeom))
        return false;
    const PvGsViewImpl *view = drawInfo.view;
    return !view || view->mode() != 3;
}

bool PvDoPrimitiveRecord::draw(PvDoDrawInfo &drawInfo)
{
    return !gatedOut(drawInfo);
}

unsigned int PvDoPrimitiveRecord::getFlag()
{
    return m_flag;
}

void PvDoPrimitiveRecord::addFlag(int flag)
{
    m_flag |= unsigned(flag);
}

void PvDoPrimitiveRecord::removeFlag(int flag)
{
    m_flag &= ~unsigned(flag);
}

void PvDoSkipCount::set(PvDoDisplayRecord *self, const PvDoDisplayRecord *target)
{
    // Counts the links from self to target: with A, B, C and target C, A stores 2. A null target
    // ends at the last record and gives 0.
    m_count = 0;
    for (PvDoDisplayRecord *r = self; r && r != target; r = r->getNext()) {
        if (!r->getNext()) {
            m_count = 0; // the target is not in the list after self
            return;
        }
        ++m_count;
    }
}

// A count of 0 returns self, and a list that has become shorter than the count gives null.
PvDoDisplayRecord *PvDoSkipCount::get(PvDoDisplayRecord *self) const
{
    PvDoDisplayRecord *r = self;
    for (unsigned int i = 0; i < m_count && r; ++i)
        r = r->getNext();
    return r;
}
