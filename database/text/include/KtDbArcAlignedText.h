// The arc-aligned text entity: text laid along an arc.
#pragma once

#include "KtCmEntityColor.h"
#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtString.h"

class KtDbSystemInternals;

/// How the characters fill the arc.
enum KtArcTextAlignment : short {
    kArcTextFit = 1,
    kArcTextLeft = 2,
    kArcTextRight = 3,
    kArcTextCenter = 4
};

/// Where the tops of the characters point.
enum KtArcTextDirection : short { kArcTextOutward = 1, kArcTextInward = 2 };

/// One line of text following a circular arc around a stored center; it follows an
/// associated arc while it is one of that arc's persistent reactors. The data lives in the
/// implementation.
class PVDATABASE_EXPORT KtDbArcAlignedText : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbArcAlignedText)
public:
    /// As rxInit, registering the class with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    KtDbArcAlignedText();
    /// Without an implementation, for derived classes that attach their own.
    explicit KtDbArcAlignedText(KtDbSystemInternals *);
    ~KtDbArcAlignedText() override;

    KtString text() const;
    void setText(const KtString &text);
    double textSize() const;
    void setTextSize(const double &size);
    double xScale() const;
    void setXScale(const double &scale);
    double charSpacing() const;
    void setCharSpacing(const double &spacing);
    double offsetFromArc() const;
    void setOffsetFromArc(const double &offset);
    double rightOffset() const;
    void setRightOffset(const double &offset);
    double leftOffset() const;
    void setLeftOffset(const double &offset);
    KtGePoint3d center() const;
    void setCenter(const KtGePoint3d &center);
    double radius() const;
    void setRadius(const double &radius);
    double startAngle() const;
    void setStartAngle(const double &angle);
    double endAngle() const;
    void setEndAngle(const double &angle);
    KtGeVector3d normal() const;
    void setNormal(const KtGeVector3d &normal);
    KtArcTextAlignment alignment() const;
    void setAlignment(const KtArcTextAlignment &alignment);
    KtArcTextDirection dir() const;
    void setDir(const KtArcTextDirection &dir);
    /// 1 when the stored order is non-zero (reversed), else 0.
    short order() const;
    /// Stored as given.
    void setOrder(const short &order);
    short wizard() const;
    void setWizard(const short &wizard);
    bool underlined() const;
    void setUnderlined(const bool &underlined);
    bool bold() const;
    void setBold(const bool &bold);
    /// 0 to 255.
    short charset() const;
    /// The low byte is stored.
    void setCharset(const short &charset);
    KtString fileName() const;
    void setFileName(const KtString &name);
    KtString bfontfile() const;
    void setBfontfile(const KtString &name);
    /// The stored text style id as it is (no "Standard" fall-back).
    KtDbObjectId style() const;
    /// Stored unchecked.
    void setStyle(const KtDbObjectId &style);
    KtCmEntityColor color() const;
    void setOwnColor(const KtCmEntityColor &color);
    KtDbObjectId arcId() const;
    /// Only stores the id; whoever associates the text with the arc adds the reactor.
    void setArcId(const KtDbObjectId &id);

    // The object and entity protocol.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The associated arc's erasure detaches the text.
    void erased(const KtDbObject *dbObj, bool erasing = true) override;
    /// A change of the associated arc moves the text with it.
    void modified(const KtDbObject *dbObj) override;
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    using KtDbEntity::getOsnapPoints;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    using KtDbEntity::getGripPoints;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    using KtDbEntity::moveGripPointsAt;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
};
