#pragma once

// Not public: the implementation base of the objects that carry dimension variables: the
// dimension style they use and the overrides of single variables in their "ACAD" extended data.
// Dimensions and tolerance frames use it over the entity implementation, leaders over the curve
// implementation.

#include "KtCmColor.h"
// The facades whole, not only named: the instantiations below take their visibility from them.
#include "KtDbCurve.h"
#include "KtDbCurveImp.h"
#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbAuditInfo;
class KtDbDwgFiler;
class KtDbObject;
struct resbuf;

/// Base is the implementation class it extends, Facade the public class of that level.
template <class Base, class Facade> class PVDATABASE_EXPORT KtDbDimObjBaseImp : public Base
{
public:
    explicit KtDbDimObjBaseImp(KtDbObject *facade);
    ~KtDbDimObjBaseImp() override;

    /// The style id as stored; null when unset.
    KtDbObjectId dimStyleId() const { return m_dimStyleId; }

    /// Stores the id as it is, without moving reactors.
    void setDimStyleIdRaw(const KtDbObjectId &id) { m_dimStyleId = id; }

    /// The effective value of the variable of a DXF code (the override, else the style, else
    /// "Standard"), or fallback when none of them has one.
    int dimVarInt(int code, int fallback) const;
    bool dimVarBool(int code, bool fallback) const;
    double dimVarDouble(int code, double fallback) const;
    /// Store the override of a code as a 16-bit integer or a real. The object must be open for
    /// write.
    Tavo::ErrorStatus setDimVarInt(int code, int value);
    Tavo::ErrorStatus setDimVarDouble(int code, double value);
    /// Stores the arrowhead block of name as the override of code (DIMBLK, DIMBLK1, DIMBLK2,
    /// DIMLDRBLK), made when it is a built-in arrowhead; the lookup's failure otherwise.
    Tavo::ErrorStatus setArrowByName(int code, const wchar_t *name);

    // The accessors whose values are no plain numbers. The text getters' results stay valid
    // until the next call of the same getter or the object's end.
    const wchar_t *dimapost() const;
    const wchar_t *dimpost() const;
    const wchar_t *dimmzs() const;
    const wchar_t *dimaltmzs() const;
    Tavo::ErrorStatus setDimapost(const wchar_t *value);
    Tavo::ErrorStatus setDimpost(const wchar_t *value);
    Tavo::ErrorStatus setDimmzs(const wchar_t *value);
    Tavo::ErrorStatus setDimaltmzs(const wchar_t *value);
    KtCmColor dimclrd() const;
    KtCmColor dimclre() const;
    KtCmColor dimclrt() const;
    KtCmColor dimtfillclr() const;
    Tavo::ErrorStatus setDimclrd(const KtCmColor &value);
    Tavo::ErrorStatus setDimclre(const KtCmColor &value);
    Tavo::ErrorStatus setDimclrt(const KtCmColor &value);
    Tavo::ErrorStatus setDimtfillclr(const KtCmColor &value);
    KtDbObjectId dimblk() const;
    KtDbObjectId dimblk1() const;
    KtDbObjectId dimblk2() const;
    KtDbObjectId dimldrblk() const;
    KtDbObjectId dimltex1() const;
    KtDbObjectId dimltex2() const;
    KtDbObjectId dimltype() const;
    KtDbObjectId dimtxsty() const;
    Tavo::ErrorStatus setDimblk(const KtDbObjectId &value);
    Tavo::ErrorStatus setDimblk1(const KtDbObjectId &value);
    Tavo::ErrorStatus setDimblk2(const KtDbObjectId &value);
    Tavo::ErrorStatus setDimldrblk(const KtDbObjectId &value);
    Tavo::ErrorStatus setDimltex1(const KtDbObjectId &value);
    Tavo::ErrorStatus setDimltex2(const KtDbObjectId &value);
    Tavo::ErrorStatus setDimltype(const KtDbObjectId &value);
    Tavo::ErrorStatus setDimtxsty(const KtDbObjectId &value);

    /// Every change of extended data records graphics modified, so that a changed override
    /// rebuilds what the object shows when it closes.
    Tavo::ErrorStatus setXData(const resbuf *xdata, bool internal) override;
    Tavo::ErrorStatus subClose() override;
    /// Checks the style reference (a missing style becomes "Standard" when fixing) and every
    /// override.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;

    /// Tells a filer that follows references about the records that the overrides of the codes
    /// firstCode to lastCode name.
    static void processOverrideReferences(KtDbDwgFiler *filer, const KtDbObject *object,
                                          int firstCode, int lastCode);

protected:
    KtDbObjectId m_dimStyleId;
    mutable KtString m_dimpostCache;
    mutable KtString m_dimapostCache;
    mutable KtString m_dimmzsCache;
    mutable KtString m_dimaltmzsCache;
};

class KtDbCurve;
class KtDbEntity;
// The two forms in use are instantiated once, in the library.
extern template class KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>;
extern template class KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>;
