#pragma once

// A dimension style: a named, complete set of dimension variables.

#include "KtCmColor.h"
#include "KtDbSymbolTableRecord.h"
#include "KtString.h"

struct resbuf;

namespace KtDb {
/// Which arrowhead arrowId answers for.
enum DimArrowFlags { kFirstArrow = 0x00, kSecondArrow = 0x01 };
} // namespace KtDb

/// A dimension style. Every variable has a getter and a checked setter; a refused value
/// answers its status and leaves the record unchanged. While the record is being undone no
/// value is checked. Every accepted change marks the record modified for recompute and counts
/// one change; opening the record for write clears the mark.
class PVDATABASE_EXPORT KtDbDimStyleTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbDimStyleTableRecord)
public:
    /// Imperial defaults; DIMTXSTY is the "Standard" text style of the working database, null
    /// without one.
    KtDbDimStyleTableRecord();
    ~KtDbDimStyleTableRecord() override;

    // Getters, then setters. Integer setters compare the low 16 bits as unsigned; DIMZIN,
    // DIMTZIN, DIMALTZ, DIMALTTZ and DIMTOLJ keep only the low 8 bits. The setters taking a
    // name resolve an arrowhead (built-in ones get their block) and answer the lookup's
    // failure, e.g. eKeyNotFound.
    virtual short dimadec() const;
    virtual bool dimalt() const;
    virtual unsigned short dimaltd() const;
    virtual double dimaltf() const;
    virtual double dimaltrnd() const;
    virtual short dimalttd() const;
    virtual unsigned char dimalttz() const;
    virtual short dimaltu() const;
    virtual unsigned char dimaltz() const;
    virtual KtString dimapost() const;
    virtual short dimarcsym() const;
    virtual double dimasz() const;
    virtual short dimatfit() const;
    virtual short dimaunit() const;
    virtual short dimazin() const;
    virtual KtDbObjectId dimblk() const;
    virtual KtDbObjectId dimblk1() const;
    virtual KtDbObjectId dimblk2() const;
    virtual double dimcen() const;
    virtual KtCmColor dimclrd() const;
    virtual KtCmColor dimclre() const;
    virtual KtCmColor dimclrt() const;
    virtual short dimdec() const;
    virtual double dimdle() const;
    virtual double dimdli() const;
    virtual wchar_t dimdsep() const;
    virtual double dimexe() const;
    virtual double dimexo() const;
    virtual short dimfrac() const;
    virtual double dimgap() const;
    virtual double dimjogang() const;
    virtual unsigned short dimjust() const;
    virtual KtDbObjectId dimldrblk() const;
    virtual double dimlfac() const;
    virtual bool dimlim() const;
    virtual KtDbObjectId dimltex1() const;
    virtual KtDbObjectId dimltex2() const;
    virtual KtDbObjectId dimltype() const;
    virtual short dimlunit() const;
    virtual KtDb::LineWeight dimlwd() const;
    virtual KtDb::LineWeight dimlwe() const;
    virtual KtString dimpost() const;
    virtual double dimrnd() const;
    virtual bool dimsah() const;
    virtual double dimscale() const;
    virtual bool dimsd1() const;
    virtual bool dimsd2() const;
    virtual bool dimse1() const;
    virtual bool dimse2() const;
    virtual bool dimsoxd() const;
    virtual short dimtad() const;
    virtual short dimtdec() const;
    virtual double dimtfac() const;
    virtual short dimtfill() const;
    virtual KtCmColor dimtfillclr() const;
    virtual bool dimtih() const;
    virtual bool dimtix() const;
    virtual double dimtm() const;
    virtual short dimtmove() const;
    virtual bool dimtofl() const;
    virtual bool dimtoh() const;
    virtual bool dimtol() const;
    virtual unsigned char dimtolj() const;
    virtual double dimtp() const;
    virtual double dimtsz() const;
    virtual double dimtvp() const;
    virtual KtDbObjectId dimtxsty() const;
    virtual double dimtxt() const;
    virtual unsigned char dimtzin() const;
    virtual bool dimupt() const;
    virtual unsigned char dimzin() const;
    virtual bool dimfxlenOn() const;
    virtual double dimfxlen() const;
    virtual bool dimtxtdirection() const;
    virtual double dimmzf() const;
    virtual const wchar_t *dimmzs() const;
    virtual double dimaltmzf() const;
    virtual const wchar_t *dimaltmzs() const;

    virtual Tavo::ErrorStatus setDimadec(int value);
    virtual Tavo::ErrorStatus setDimalt(bool value);
    virtual Tavo::ErrorStatus setDimaltd(int value);
    virtual Tavo::ErrorStatus setDimaltf(double value);
    virtual Tavo::ErrorStatus setDimaltmzf(double value);
    virtual Tavo::ErrorStatus setDimaltmzs(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimaltrnd(double value);
    virtual Tavo::ErrorStatus setDimalttd(int value);
    virtual Tavo::ErrorStatus setDimalttz(int value);
    virtual Tavo::ErrorStatus setDimaltu(int value);
    virtual Tavo::ErrorStatus setDimaltz(int value);
    virtual Tavo::ErrorStatus setDimapost(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimarcsym(int value);
    virtual Tavo::ErrorStatus setDimasz(double value);
    virtual Tavo::ErrorStatus setDimatfit(int value);
    virtual Tavo::ErrorStatus setDimaunit(int value);
    virtual Tavo::ErrorStatus setDimazin(int value);
    virtual Tavo::ErrorStatus setDimblk(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimblk1(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimblk2(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimcen(double value);
    virtual Tavo::ErrorStatus setDimclrd(const KtCmColor &value);
    virtual Tavo::ErrorStatus setDimclre(const KtCmColor &value);
    virtual Tavo::ErrorStatus setDimclrt(const KtCmColor &value);
    virtual Tavo::ErrorStatus setDimdec(int value);
    virtual Tavo::ErrorStatus setDimdle(double value);
    virtual Tavo::ErrorStatus setDimdli(double value);
    virtual Tavo::ErrorStatus setDimdsep(wchar_t value);
    virtual Tavo::ErrorStatus setDimexe(double value);
    virtual Tavo::ErrorStatus setDimexo(double value);
    virtual Tavo::ErrorStatus setDimfrac(int value);
    virtual Tavo::ErrorStatus setDimgap(double value);
    virtual Tavo::ErrorStatus setDimjogang(double value);
    virtual Tavo::ErrorStatus setDimjust(int value);
    virtual Tavo::ErrorStatus setDimldrblk(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimlfac(double value);
    virtual Tavo::ErrorStatus setDimlim(bool value);
    virtual Tavo::ErrorStatus setDimltex1(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimltex2(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimltype(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimlunit(int value);
    virtual Tavo::ErrorStatus setDimlwd(KtDb::LineWeight value);
    virtual Tavo::ErrorStatus setDimlwe(KtDb::LineWeight value);
    virtual Tavo::ErrorStatus setDimmzf(double value);
    virtual Tavo::ErrorStatus setDimmzs(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimpost(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimrnd(double value);
    virtual Tavo::ErrorStatus setDimsah(bool value);
    virtual Tavo::ErrorStatus setDimscale(double value);
    virtual Tavo::ErrorStatus setDimsd1(bool value);
    virtual Tavo::ErrorStatus setDimsd2(bool value);
    virtual Tavo::ErrorStatus setDimse1(bool value);
    virtual Tavo::ErrorStatus setDimse2(bool value);
    virtual Tavo::ErrorStatus setDimsoxd(bool value);
    virtual Tavo::ErrorStatus setDimtad(int value);
    virtual Tavo::ErrorStatus setDimtdec(int value);
    virtual Tavo::ErrorStatus setDimtfac(double value);
    virtual Tavo::ErrorStatus setDimtfill(int value);
    virtual Tavo::ErrorStatus setDimtfillclr(const KtCmColor &value);
    virtual Tavo::ErrorStatus setDimtih(bool value);
    virtual Tavo::ErrorStatus setDimtix(bool value);
    virtual Tavo::ErrorStatus setDimtm(double value);
    virtual Tavo::ErrorStatus setDimtmove(int value);
    virtual Tavo::ErrorStatus setDimtofl(bool value);
    virtual Tavo::ErrorStatus setDimtoh(bool value);
    virtual Tavo::ErrorStatus setDimtol(bool value);
    virtual Tavo::ErrorStatus setDimtolj(int value);
    virtual Tavo::ErrorStatus setDimtp(double value);
    virtual Tavo::ErrorStatus setDimtsz(double value);
    virtual Tavo::ErrorStatus setDimtvp(double value);
    virtual Tavo::ErrorStatus setDimtxsty(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimtxt(double value);
    virtual Tavo::ErrorStatus setDimtxtdirection(bool value);
    virtual Tavo::ErrorStatus setDimtzin(int value);
    virtual Tavo::ErrorStatus setDimupt(bool value);
    virtual Tavo::ErrorStatus setDimzin(int value);
    virtual Tavo::ErrorStatus setDimblk(const wchar_t *name);
    virtual Tavo::ErrorStatus setDimblk1(const wchar_t *name);
    virtual Tavo::ErrorStatus setDimblk2(const wchar_t *name);
    virtual Tavo::ErrorStatus setDimldrblk(const wchar_t *name);
    virtual Tavo::ErrorStatus setDimfxlenOn(bool value);
    virtual Tavo::ErrorStatus setDimfxlen(double value);

    /// A new copy of the text; the caller frees it.
    Tavo::ErrorStatus getDimpost(wchar_t *&value) const;
    Tavo::ErrorStatus getDimapost(wchar_t *&value) const;
    /// A new copy of the arrowhead's display name (empty for the default arrowhead and for a
    /// block that is not a built-in arrowhead); the caller frees it.
    Tavo::ErrorStatus getDimblk(wchar_t *&name) const;
    Tavo::ErrorStatus getDimblk1(wchar_t *&name) const;
    Tavo::ErrorStatus getDimblk2(wchar_t *&name) const;

    /// The block to draw an arrowhead with: DIMBLK1 or DIMBLK2 when DIMSAH is on and it is
    /// set, else DIMBLK (null for the default arrowhead).
    KtDbObjectId arrowId(KtDb::DimArrowFlags whichArrow) const;

    /// The obsolete DIMFIT, from DIMATFIT and DIMTMOVE.
    int dimfit() const;
    /// The obsolete DIMUNIT, from DIMLUNIT and DIMFRAC.
    int dimunit() const;
    /// Sets DIMATFIT and DIMTMOVE from an obsolete DIMFIT, unchecked and unmarked. eOk.
    Tavo::ErrorStatus setDimfit(int fit);
    /// Sets DIMLUNIT and DIMFRAC from an obsolete DIMUNIT, unchecked and unmarked. eOk.
    Tavo::ErrorStatus setDimunit(int unit);

    /// Whether a setter or reader changed the record since it was last opened for write.
    bool isModifiedForRecompute() const;

    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbDimStyleTableRecord(KtDbSystemInternals *);
};

/// The opening 1002 "{" item of a chain, or null.
PVDATABASE_EXPORT resbuf *findDimOverrides(resbuf *chain);
