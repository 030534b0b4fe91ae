#pragma once

// The units formatter bound to one database's unit settings.

#include "KtDbUnitsFormatter.h"

class KtCmColorBase;
class KtDbDatabase;

/// Formats and reads lengths, angles, points and colours as the bound database's header asks
/// (LUNITS, LUPREC, AUNITS, AUPREC, DIMZIN, UNITMODE, ANGBASE, ANGDIR and the current UCS).
/// Every operation needs a bound database; the database is not owned and must outlive the
/// binding.
class PVDATABASE_EXPORT KtDbUnitsFormatterImpl : public KtDbUnitsFormatter
{
public:
    KTRX_DECLARE_CLASS(KtDbUnitsFormatterImpl)

    KtDbUnitsFormatterImpl() = default;

    KtString formatLinear(double value) const override;
    double unformatLinear(const KtString &text) const override;
    KtString formatAngle(double value) const override;
    double unformatAngle(const KtString &text) const override;
    /// (ANGDIR ? -value : value) - ANGBASE.
    double toUserAngle(double value) const override;
    /// ANGBASE + (ANGDIR ? -value : value).
    double fromUserAngle(double value) const override;
    /// "x,y,z", each coordinate through formatLinear.
    KtString formatPoint(const KtGePoint3d &value) const override;
    /// Up to three comma-separated lengths; missing coordinates are 0.
    KtGePoint3d unformatPoint(const KtString &text) const override;
    /// World to the UCS of UCSORG, UCSXDIR and UCSYDIR.
    KtGePoint3d toUCS(const KtGePoint3d &value) const override;
    KtGePoint3d fromUCS(const KtGePoint3d &value) const override;

    /// formatColor of the colour.
    virtual KtString formatCmColor(const KtCmColorBase &color) const;
    /// A new colour the caller deletes, read by unformatColor; throws as it does.
    virtual KtCmColor *unformatCmColor(const KtString &text) const;

    /// Binds db (not owned); null unbinds.
    void setDatabase(KtDbDatabase *db) { m_pDb = db; }

    KtDbDatabase *database() const { return m_pDb; }

private:
    KtDbDatabase *m_pDb = nullptr;
};
