// The drawing context of a world draw.

#include "PvGiContextImpl.h"

#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"

PvGiContextImpl::~PvGiContextImpl() = default;

// The argument is a mask, so several bits can change in one call and the rest keep their state:
// with m_property 5, switching off 4 leaves 1.
void PvGiContextImpl::setProperty(int bits, bool on)
{
    if (on)
        m_property |= bits;
    else
        m_property &= ~bits;
}

// The context holds what clone() returns rather than the caller's table. A null table drops the
// one held, after which plotStyleType() gives 0 and both plotStyle() overloads leave their data
// untouched.
void PvGiContextImpl::setPlotStyleTable(const KtPsPlotStyleTable *table)
{
    m_pPlotStyleTable.reset(table ? table->clone() : nullptr);
}

int PvGiContextImpl::plotStyleType() const
{
    if (!m_pPlotStyleTable || !m_pDatabase)
        return 0;
    return m_pDatabase->plotStyleMode() ? 1 : 2;
}

void PvGiContextImpl::plotStyle(int index, KtPsPlotStyleData &data) const
{
    if (m_pPlotStyleTable)
        (void)m_pPlotStyleTable->plotStyle(index, data);
}

void PvGiContextImpl::plotStyle(const wchar_t *name, KtPsPlotStyleData &data) const
{
    if (m_pPlotStyleTable && name)
        (void)m_pPlotStyleTable->plotStyle(name, data);
}

// The default comes back for a null id, a failed open and an object that is neither kind of
// viewport. An opened object is closed in that last case too.
int PvGiContextImpl::circleZoomPercent(KtDbObjectId viewportObjectId) const
{
    constexpr int kDefaultPercent = 1000;
    KtDbObject *object = openDrawable(viewportObjectId);
    if (!object)
        return kDefaultPercent;
    int percent = kDefaultPercent;
    if (const KtDbViewport *viewport = KtDbViewport::cast(object))
        percent = viewport->circleSides();
    else if (const KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object))
        percent = record->circleSides();
    (void)object->close();
    return percent;
}

// A non-null result is open for read, and the caller has to close it.
KtDbObject *PvGiContextImpl::openDrawable(KtDbObjectId id) const
{
    if (id.isNull())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr, false) != Tavo::eOk)
        return nullptr;
    return object;
}
