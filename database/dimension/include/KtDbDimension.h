#pragma once

// The base of the dimension kinds.

#include "KtDb.h"
#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtCmColor;
class KtDbDimStyleTableRecord;
class KtDbMText;
class KtDbSystemInternals;
class KtGeMatrix3d;
class KtGePlane;
class KtGiWorldDraw;
class KtString;

/// What every dimension kind shares: its dimension style and overrides, its text and where it
/// stands, the plane it lies in, the measured value and the anonymous "*D" block that shows it.
/// A dimension never draws its geometry itself: a change that affects the picture marks the
/// block for rebuilding, and the next close has the kind's recomputor build it anew. All data
/// lives in the implementation; getters need the dimension open for read, setters for write.
class PVDATABASE_EXPORT KtDbDimension : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbDimension)

public:
    /// A dimension without text or style; the kinds construct their own implementation.
    KtDbDimension();
    /// Without an implementation, for the kinds, which attach their own.
    explicit KtDbDimension(KtDbSystemInternals *);
    ~KtDbDimension() override;

    // Text and placement.
    /// The middle point of the text, world coordinates.
    KtGePoint3d textPosition() const;
    /// Keeps the text where it is put from now on (the block is rebuilt at close).
    Tavo::ErrorStatus setTextPosition(const KtGePoint3d &point);
    bool isUsingDefaultTextPosition() const;
    void useSetTextPosition();
    void useDefaultTextPosition();
    KtGeVector3d normal() const;
    /// Stored as a unit vector.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    double elevation() const;
    Tavo::ErrorStatus setElevation(double elevation);
    /// A new copy that the caller frees with delete[]; empty means the measured value, and "<>"
    /// inside it stands for the measured value.
    wchar_t *dimensionText() const;
    Tavo::ErrorStatus setDimensionText(const wchar_t *text);
    /// In [0, 2 pi).
    double textRotation() const;
    Tavo::ErrorStatus setTextRotation(double angle);
    /// In [0, 2 pi).
    double horizontalRotation() const;
    Tavo::ErrorStatus setHorizontalRotation(double angle);
    int textAttachment() const;
    Tavo::ErrorStatus setTextAttachment(int attachment);
    KtDb::LineSpacingStyle textLineSpacingStyle() const;
    Tavo::ErrorStatus setTextLineSpacingStyle(KtDb::LineSpacingStyle style);
    double textLineSpacingFactor() const;
    Tavo::ErrorStatus setTextLineSpacingFactor(double factor);
    bool isDynamicDimension() const;
    Tavo::ErrorStatus setDynamicDimension(bool on);
    bool getArrowFirstIsFlipped() const;
    bool getArrowSecondIsFlipped() const;
    Tavo::ErrorStatus setArrowFirstIsFlipped(bool on);
    Tavo::ErrorStatus setArrowSecondIsFlipped(bool on);
    /// Always false: the text is never rotated against the horizontal by reference.
    bool isHorizontalRefTextRotation() const;
    Tavo::ErrorStatus setHorizontalRefTextRotation(bool on);

    // The block.
    KtDbObjectId dimBlockId() const;
    Tavo::ErrorStatus setDimBlockId(const KtDbObjectId &id);
    /// The insertion point of the block, world coordinates.
    KtGePoint3d dimBlockPosition() const;
    Tavo::ErrorStatus setDimBlockPosition(const KtGePoint3d &point);
    /// Rebuilds the block when it is marked for it, or always when force is set.
    Tavo::ErrorStatus recomputeDimBlock(bool force = true);
    /// Builds the entities of the block into the dimension's own cache, not into its block.
    Tavo::ErrorStatus generateLayout();
    /// The measured value; measures again when the block is marked for rebuilding.
    /// eNotOpenForWrite (with the stored value) when that is needed and the dimension is only
    /// open for read.
    Tavo::ErrorStatus measurement(double &value);
    /// value formatted under the dimension's effective style; in format, "<>" stands for the
    /// value.
    Tavo::ErrorStatus formatMeasurement(KtString &text, double value, const wchar_t *format);

    // The style.
    KtDbObjectId dimensionStyle() const;
    /// Moves this dimension's reactor from the old style record to the new one.
    Tavo::ErrorStatus setDimensionStyle(const KtDbObjectId &id);
    /// Fills record, which the caller owns, with the style's variables and this dimension's
    /// overrides. eInvalidInput for a null or other record, eInvalidDimStyle without a style.
    Tavo::ErrorStatus getDimstyleData(KtDbDimStyleTableRecord *record) const;
    /// Stores as overrides what record holds differently from the dimension's style.
    /// eInvalidInput for a null or other record.
    Tavo::ErrorStatus setDimstyleData(KtDbDimStyleTableRecord *record);
    Tavo::ErrorStatus setDimstyleData(KtDbObjectId recordId);
    /// DIMLTYPE, DIMLTEX1 and DIMLTEX2 as effective, else as the style record holds them.
    KtDbObjectId dimLineLinetype() const;
    Tavo::ErrorStatus setDimLineLinetype(const KtDbObjectId &id);
    KtDbObjectId dimExt1Linetype() const;
    Tavo::ErrorStatus setDimExt1Linetype(const KtDbObjectId &id);
    KtDbObjectId dimExt2Linetype() const;
    Tavo::ErrorStatus setDimExt2Linetype(const KtDbObjectId &id);
    /// DIMFIT and DIMUNIT belong to the style: setting them changes every dimension of it.
    /// 0 when the style cannot be opened.
    int dimfit() const;
    int dimunit() const;
    /// eNotApplicable when the style cannot be opened for write.
    Tavo::ErrorStatus setDimfit(int fit);
    Tavo::ErrorStatus setDimunit(int unit);

    // The field behind the text.
    /// eNotApplicable without fields.
    Tavo::ErrorStatus removeTextField();
    /// Copies the "TEXT" field onto mtext. eInvalidInput without one.
    Tavo::ErrorStatus fieldToMText(KtDbMText *mtext);
    /// Takes mtext's "TEXT" field as the dimension's own. eInvalidInput without one.
    Tavo::ErrorStatus fieldFromMText(KtDbMText *mtext);

    // Inspection: a frame around the text with a label before it and a rate after it, kept in
    // the dimension's extended data; a dimension without that data is no inspection dimension.
    bool inspection() const;
    /// Switching on a dimension that has no frame shape yet gives it shape 1.
    Tavo::ErrorStatus setInspection(bool on);
    int inspectionFrame() const;
    Tavo::ErrorStatus setInspectionFrame(int frame);
    /// Empty without a label. Stays valid until the next call on this dimension or its end.
    const wchar_t *inspectionLabel() const;
    Tavo::ErrorStatus setInspectionLabel(const wchar_t *label);
    /// Empty without a rate. Stays valid until the next call on this dimension or its end.
    const wchar_t *inspectionRate() const;
    Tavo::ErrorStatus setInspectionRate(const wchar_t *rate);

    // The dimension variables: the override, else the style, else "Standard", else a default.
    virtual int dimadec() const;
    virtual bool dimalt() const;
    virtual int dimaltd() const;
    virtual double dimaltf() const;
    virtual double dimaltrnd() const;
    virtual int dimalttd() const;
    virtual int dimalttz() const;
    virtual int dimaltu() const;
    virtual int dimaltz() const;
    virtual const wchar_t *dimapost() const;
    virtual int dimarcsym() const;
    virtual double dimasz() const;
    virtual int dimatfit() const;
    virtual int dimaunit() const;
    virtual int dimazin() const;
    virtual KtDbObjectId dimblk() const;
    virtual KtDbObjectId dimblk1() const;
    virtual KtDbObjectId dimblk2() const;
    virtual double dimcen() const;
    virtual KtCmColor dimclrd() const;
    virtual KtCmColor dimclre() const;
    virtual KtCmColor dimclrt() const;
    virtual int dimdec() const;
    virtual double dimdle() const;
    virtual double dimdli() const;
    virtual wchar_t dimdsep() const;
    virtual double dimexe() const;
    virtual double dimexo() const;
    virtual int dimfrac() const;
    virtual double dimgap() const;
    virtual double dimjogang() const;
    virtual int dimjust() const;
    virtual KtDbObjectId dimldrblk() const;
    virtual double dimlfac() const;
    virtual bool dimlim() const;
    virtual KtDbObjectId dimltex1() const;
    virtual KtDbObjectId dimltex2() const;
    virtual KtDbObjectId dimltype() const;
    virtual int dimlunit() const;
    virtual KtDb::LineWeight dimlwd() const;
    virtual KtDb::LineWeight dimlwe() const;
    virtual const wchar_t *dimpost() const;
    virtual double dimrnd() const;
    virtual bool dimsah() const;
    virtual double dimscale() const;
    virtual bool dimsd1() const;
    virtual bool dimsd2() const;
    virtual bool dimse1() const;
    virtual bool dimse2() const;
    virtual bool dimsoxd() const;
    virtual int dimtad() const;
    virtual int dimtdec() const;
    virtual double dimtfac() const;
    virtual int dimtfill() const;
    virtual KtCmColor dimtfillclr() const;
    virtual bool dimtih() const;
    virtual bool dimtix() const;
    virtual double dimtm() const;
    virtual int dimtmove() const;
    virtual bool dimtofl() const;
    virtual bool dimtoh() const;
    virtual bool dimtol() const;
    virtual int dimtolj() const;
    virtual double dimtp() const;
    virtual double dimtsz() const;
    virtual double dimtvp() const;
    virtual KtDbObjectId dimtxsty() const;
    virtual double dimtxt() const;
    virtual int dimtzin() const;
    virtual bool dimupt() const;
    virtual int dimzin() const;
    virtual bool dimfxlenOn() const;
    virtual double dimfxlen() const;
    virtual bool dimtxtdirection() const;
    virtual double dimmzf() const;
    virtual const wchar_t *dimmzs() const;
    virtual double dimaltmzf() const;
    virtual const wchar_t *dimaltmzs() const;

    // Each setter stores an override in the "ACAD" extended data; the dimension must be open
    // for write.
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
    /// The arrowhead block of name, made when it is a built-in arrowhead.
    virtual Tavo::ErrorStatus setDimblk(const wchar_t *name);
    /// The arrowhead block of name, made when it is a built-in arrowhead.
    virtual Tavo::ErrorStatus setDimblk1(const wchar_t *name);
    /// The arrowhead block of name, made when it is a built-in arrowhead.
    virtual Tavo::ErrorStatus setDimblk2(const wchar_t *name);
    /// The arrowhead block of name, made when it is a built-in arrowhead.
    virtual Tavo::ErrorStatus setDimldrblk(const wchar_t *name);
    virtual Tavo::ErrorStatus setDimfxlenOn(bool value);
    virtual Tavo::ErrorStatus setDimfxlen(double value);

    // The entity protocol.
    void objectClosed(KtDbObjectId objId) override;
    void erased(const KtDbObject *dbObj, bool erasing = true) override;
    /// Draws the block, or while open for write the entities its recomputor builds.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The placement of the block once there is one, else the identity; eOk.
    Tavo::ErrorStatus getCompoundObjectTransform(KtGeMatrix3d &xform) const override;
    /// Never casts or receives shadows.
    bool castShadows() const override;
    Tavo::ErrorStatus setCastShadows(bool on) override;
    bool receiveShadows() const override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;
    bool isPlanar() const override;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// The kind's grips; eNotImplementedYet for a kind without them.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet: callers fall back to the points.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    /// eInvalidInput for no indices or a zero offset; the kind moves its points.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbEntity::moveGripPointsAt;
    /// The lines of every entity, then the dimension style's name.
    void list() const override;
    /// Moves the plane, the text and the block placement; the kinds move their points too.
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
};
