// The RText entity: text shown from a file or an expression.
#pragma once

#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtString.h"

class KtDbSystemInternals;

/// Shows the contents of a text file it names (or, as an expression, nothing: the drawing keeps
/// no evaluator), laid out as multiline text without wrapping. The data lives in the
/// implementation.
class PVDATABASE_EXPORT RText : public KtDbEntity
{
    KTRX_DECLARE_CLASS(RText)
public:
    /// As rxInit, registering the class with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    RText();
    /// Without an implementation, for derived classes that attach their own.
    explicit RText(KtDbSystemInternals *);
    ~RText() override;

    KtGeVector3d normal() const;
    void setNormal(const KtGeVector3d &normal);
    KtGePoint3d getPoint() const;
    void setPoint(const KtGePoint3d &point);
    double getRotAngle() const;
    void setRotAngle(double angle);
    /// 0 lays the text out with the text style's last used height.
    double getHeight() const;
    void setHeight(double height);
    bool isStringExpression() const;
    void setToExpression(bool expression);
    /// With MText sequences enabled the file's text is read with all MText format codes.
    bool enabledMTextSequences() const;
    void enableMTextSequences(bool enable);
    /// The file name or the expression.
    KtString getStringContents() const;
    void setStringContents(const KtString &contents);
    KtDbObjectId textStyleId() const;
    KtString textStyleName() const;
    /// Stored unchecked.
    void setTextStyle(const KtDbObjectId &id);
    Tavo::ErrorStatus setTextStyle(const KtString &name);

    // The object and entity protocol.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Every matrix is accepted; the rotation angle stays as it is.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
};
