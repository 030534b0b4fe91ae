// The units formatter bound to a database's unit settings.
#include "KtDbUnitsFormatterImpl.h"

#include "KtCmColorBase.h"
#include "KtDbDatabase.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"

namespace {

KtRxObject *makeKtDbUnitsFormatterImpl()
{
    return new KtDbUnitsFormatterImpl;
}

// The UCS to world transform of the database's current UCS.
KtGeMatrix3d unitsFormatterUcsToWorld(const KtDbDatabase &db)
{
    const KtGeVector3d xAxis = db.ucsxdir();
    const KtGeVector3d yAxis = db.ucsydir();
    KtGeMatrix3d m;
    // The z axis is the cross product of the other two, so the frame is right-handed. With origin
    // (10,0,0), x axis (0,1,0) and y axis (-1,0,0), the UCS point (1,0,0) lands at world (10,1,0).
    m.setCoordSystem(db.ucsorg(), xAxis, yAxis, xAxis.crossProduct(yAxis));
    return m;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbUnitsFormatterImpl, KtDbUnitsFormatter, L"KtDbUnitsFormatterImpl",
                  L"KtDbUnitsFormatter", 0, 0, 0, makeKtDbUnitsFormatterImpl, nullptr, nullptr)

KtString KtDbUnitsFormatterImpl::formatLinear(double value) const
{
    // The settings are read from the database on each call, so a change to them shows in the next
    // text. m_pDb is dereferenced unchecked and must be set before.
    return formatL(value, static_cast<LUnits>(m_pDb->lunits()), m_pDb->luprec(), m_pDb->dimzin(),
                   m_pDb->unitmode());
}

double KtDbUnitsFormatterImpl::unformatLinear(const KtString &text) const
{
    // Only the text is passed on: the database's unit settings play no part in reading.
    return unformatL(text);
}

KtString KtDbUnitsFormatterImpl::formatAngle(double value) const
{
    return formatA(value, static_cast<AUnits>(m_pDb->aunits()), m_pDb->auprec(), m_pDb->dimzin(),
                   m_pDb->unitmode());
}

double KtDbUnitsFormatterImpl::unformatAngle(const KtString &text) const
{
    return unformatA(text);
}

double KtDbUnitsFormatterImpl::toUserAngle(double value) const
{
    return (m_pDb->angdir() ? -value : value) - m_pDb->angbase();
}

double KtDbUnitsFormatterImpl::fromUserAngle(double value) const
{
    return m_pDb->angbase() + (m_pDb->angdir() ? -value : value);
}

KtString KtDbUnitsFormatterImpl::formatPoint(const KtGePoint3d &value) const
{
    KtString text = formatLinear(value.x);
    // The comma must stay the character that unformatPoint splits at.
    text.append(L',').append(formatLinear(value.y)).append(L',').append(formatLinear(value.z));
    return text;
}

KtGePoint3d KtDbUnitsFormatterImpl::unformatPoint(const KtString &text) const
{
    // Coordinates without text stay zero, so "1,2" gives (1,2,0). At most three parts are read: in
    // "1,2,3,4" the last is ignored.
    double coords[3] = {0.0, 0.0, 0.0};
    KtString rest = text;
    for (int i = 0; i < 3 && !rest.isEmpty(); ++i) {
        const int comma = rest.find(L',');
        if (comma < 0) {
            coords[i] = unformatLinear(rest);
            break;
        }
        coords[i] = unformatLinear(rest.substr(0, comma));
        // The rest by position alone: a narrow text counts positions in bytes but its length
        // in characters, so a count made of both would cut a part after an escape.
        rest = rest.substr(comma + 1, -1);
    }
    return {coords[0], coords[1], coords[2]};
}

KtGePoint3d KtDbUnitsFormatterImpl::toUCS(const KtGePoint3d &value) const
{
    // transformBy changes the point it is called on, so a copy is moved and the caller's point is
    // left alone.
    KtGePoint3d p = value;
    // The matrix leads from the UCS to the world, hence the inverse here, while fromUCS uses it
    // directly. It is built anew on each call, so a changed UCS takes effect at once.
    return p.transformBy(unitsFormatterUcsToWorld(*m_pDb).inverse());
}

KtGePoint3d KtDbUnitsFormatterImpl::fromUCS(const KtGePoint3d &value) const
{
    KtGePoint3d p = value;
    return p.transformBy(unitsFormatterUcsToWorld(*m_pDb));
}

KtString KtDbUnitsFormatterImpl::formatCmColor(const KtCmColorBase &color) const
{
    return formatColor(KtCmColor(color));
}

KtCmColor *KtDbUnitsFormatterImpl::unformatCmColor(const KtString &text) const
{
    // The caller owns the new colour. Unreadable text comes out as the exception of unformatColor,
    // not as null.
    return new KtCmColor(unformatColor(text));
}
