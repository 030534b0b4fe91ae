#pragma once

// Not public: the implementations of the context data records.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

class KtDbBlockTableRecord;
class KtDbMTextObjectContextData;
class KtDbObjectContext;
class KtGeMatrix3d;

/// The fields every record keeps: its layout version, where it is filed, its default flag and
/// its context (not owned).
class PVDATABASE_EXPORT KtDbObjectContextDataImp : public KtDbImpObject
{
public:
    explicit KtDbObjectContextDataImp(KtDbObject *facade);
    ~KtDbObjectContextDataImp() override;

    /// The class version, the default flag and, for filers other than the file filer, the
    /// file-to-extension-dictionary flag.
    virtual Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer);
    virtual Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The generic step; eOk whatever it answered.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    virtual KtDbObjectContext *context() const;
    virtual void setContext(const KtDbObjectContext *context);
    bool matchesContext(const KtDbObjectContext &context) const;
    void setContextToNull();

    bool fileToExtensionDictionary() const { return m_fileToExtensionDictionary; }

    bool isDefaultContextData() const { return m_isDefault; }

    void setFileToExtensionDictionary(bool toDictionary);
    void setModified(bool modified);
    void setIsDefault(bool isDefault);

    short classVersion() const { return m_classVersion; }

    /// The class version DXF output writes for the filer's version: 4 from version 28 on, else
    /// the stored version when below 4, else 3.
    short getDxfOutVersion(KtDbDxfFiler *filer) const;

protected:
    /// The default flag is kept for the record; its context in m_pContext.
    short m_classVersion = 3;
    bool m_fileToExtensionDictionary = true;
    bool m_modified = false;
    bool m_isDefault = false;
    KtDbObjectContext *m_pContext = nullptr;
};

/// The record of one annotation scale: the SCALE object it stands for.
class PVDATABASE_EXPORT KtDbAnnotScaleObjectContextDataImp : public KtDbObjectContextDataImp
{
public:
    explicit KtDbAnnotScaleObjectContextDataImp(KtDbObject *facade);
    ~KtDbAnnotScaleObjectContextDataImp() override;

    /// Finds the context of the SCALE object among the database's annotation scales.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    virtual Tavo::ErrorStatus getScale(double &scale) const;
    KtDbObjectContext *context() const override;
    void setContext(const KtDbObjectContext *context) override;

    KtDbObjectId scaleId() const { return m_scaleId; }

    void setScaleId(const KtDbObjectId &id) { m_scaleId = id; }

protected:
    /// The annotation scale of the database named like the SCALE object, or null.
    KtDbObjectContext *resolveContext() const;

    KtDbObjectId m_scaleId;
};

/// Single-line text at one scale.
class PVDATABASE_EXPORT KtDbTextObjectContextDataImp : public KtDbAnnotScaleObjectContextDataImp
{
public:
    explicit KtDbTextObjectContextDataImp(KtDbObject *facade);
    ~KtDbTextObjectContextDataImp() override;

    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    KtGePoint2d alignmentPointInEcs() const;
    KtDb::TextHorzMode horizontalMode() const;
    KtGePoint2d positionInEcs() const;
    double rotation() const;
    void setAlignmentPointInEcs(const KtGePoint2d &point);
    void setHorizontalMode(KtDb::TextHorzMode mode);
    void setPositionInEcs(const KtGePoint2d &point);
    void setRotation(double rotation);

protected:
    /// Groups 10, 11, 50 and 70 into the fields; false for any other group.
    bool readTextGroup(const struct resbuf &rb);
    Tavo::ErrorStatus writeTextGroups(KtDbDxfFiler *filer) const;
    /// Copies the single-line text fields from a text entity; false when other is none.
    bool copyFromText(const KtRxObject *other);

    short m_horizontalMode = 0;
    double m_rotation = 0.0;
    KtGePoint2d m_alignment;
    KtGePoint2d m_position;
};

/// An attribute of multiline text at one scale; owns its embedded multiline-text record.
class PVDATABASE_EXPORT KtDbMTextAttributeObjectContextDataImp : public KtDbTextObjectContextDataImp
{
public:
    explicit KtDbMTextAttributeObjectContextDataImp(KtDbObject *facade);
    ~KtDbMTextAttributeObjectContextDataImp() override;

    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    void setContext(const KtDbObjectContext *context) override;

    KtDbMTextObjectContextData *getMTextObjectContextData() const { return m_pMText; }

    void setMTextObjectContextData(KtDbMTextObjectContextData *data);

private:
    /// A new embedded record that has read its DXF groups from filer; null when it failed.
    Tavo::ErrorStatus readEmbedded(KtDbDxfFiler *filer);

    KtDbMTextObjectContextData *m_pMText = nullptr;
};

/// A block reference at one scale.
class PVDATABASE_EXPORT KtDbBlkRefObjectContextDataImp : public KtDbAnnotScaleObjectContextDataImp
{
public:
    explicit KtDbBlkRefObjectContextDataImp(KtDbObject *facade);
    ~KtDbBlkRefObjectContextDataImp() override;

    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    virtual KtGePoint3d positionInEcs() const;
    virtual double rotation() const;
    virtual KtGeScale3d scaleFactors() const;
    virtual void setPositionInEcs(const KtGePoint3d &position);
    virtual void setRotation(double rotation);
    virtual void setScaleFactors(const KtGeScale3d &scale);

    KtGePoint3d m_position;
    double m_rotation = 0.0;
    KtGeScale3d m_scale;
};

/// Multiline text at one scale: its layout parameters and columns.
class PVDATABASE_EXPORT KtDbMTextObjectContextDataImp : public KtDbAnnotScaleObjectContextDataImp
{
public:
    explicit KtDbMTextObjectContextDataImp(KtDbObject *facade);
    ~KtDbMTextObjectContextDataImp() override;

    Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // The filed layout parameters.
    unsigned char m_attachment = 0;
    KtGeVector3d m_direction = KtGeVector3d(1.0, 0.0, 0.0);
    KtGePoint3d m_location;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_actualWidth = 0.0;
    double m_actualHeight = 0.0;
    // The columns: type 0 none, 1 static, 2 dynamic.
    int m_columnType = 0;
    int m_columnCount = 0;
    double m_columnWidth = 0.0;
    double m_gutter = 0.0;
    bool m_autoHeight = false;
    bool m_flowReversed = false;
    KtArray<double> m_columnHeights;
    // The column layout, never filed.
    KtArray<double> m_layoutValues;
    KtArray<KtString> m_layoutTexts;

private:
    /// The heights hold column-count values while auto height is off and columns are on.
    void fitColumnHeights(double fill);
};

/// A dimension at one scale.
class PVDATABASE_EXPORT KtDbDimensionObjectContextDataImp
    : public KtDbAnnotScaleObjectContextDataImp
{
public:
    explicit KtDbDimensionObjectContextDataImp(KtDbObject *facade);
    ~KtDbDimensionObjectContextDataImp() override;

    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Moves the text location as the point (x, y, 0); asserts nothing.
    virtual void transformBy(const KtGeMatrix3d &transform);

    virtual KtDbObjectId blockIndex() const;
    virtual void setBlockIndex(const KtDbObjectId &blockId);
    virtual bool hasOverride(unsigned char code) const;
    virtual void setOverride(unsigned char code, bool set);
    virtual short dimatfit() const;
    virtual bool dimsoxd() const;
    virtual bool dimtix() const;
    virtual short dimtmove() const;
    virtual bool dimtofl() const;
    virtual void setDimatfit(short value);
    virtual void setDimsoxd(bool value);
    virtual void setDimtix(bool value);
    virtual void setDimtmove(short value);
    /// Also sets or clears override bit 0x01.
    virtual void setDimtofl(bool value);
    virtual bool defTextLocation() const;
    virtual KtGePoint2d textLocation() const;
    virtual double textRotation() const;
    virtual bool getArrowFirstIsFlipped() const;
    virtual bool getArrowSecondIsFlipped() const;
    virtual void setDefTextLocation(bool value);
    virtual void setTextLocation(const KtGePoint2d &location);
    virtual void setTextRotation(double rotation);
    virtual void setArrowFirstIsFlipped(bool value);
    virtual void setArrowSecondIsFlipped(bool value);
    /// Takes block, text placement and arrow flips from a dimension and clears the per-scale
    /// variables; the dimension's block is then shared, so it is no longer refilled in place.
    /// false when other is no dimension.
    bool copyFromDimension(const KtRxObject *other);

    KtDbBlockTableRecord *m_pNdbrBlock = nullptr;
    KtDbObjectId m_blockId;
    bool m_flag293 = false;
    bool m_defTextLocation = false;
    bool m_dimsoxd = false;
    bool m_dimtofl = false;
    bool m_dimtix = false;
    bool m_flag295 = false;
    bool m_arrowSecondFlipped = false;
    bool m_arrowFirstFlipped = false;
    KtGePoint2d m_textLocation;
    double m_textRotation = 0.0;
    short m_dimatfit = 0;
    short m_dimtmove = 0;
    unsigned char m_overrides = 0;
};

/// A feature control frame at one scale.
class PVDATABASE_EXPORT KtDbFcfObjectContextDataImp : public KtDbAnnotScaleObjectContextDataImp
{
public:
    explicit KtDbFcfObjectContextDataImp(KtDbObject *facade);
    ~KtDbFcfObjectContextDataImp() override;

    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    void transformBy(const KtGeMatrix3d &transform);

    virtual KtGeVector3d horizontal() const;
    virtual KtGePoint3d location() const;
    virtual void setHorizontal(const KtGeVector3d &direction);
    virtual void setLocation(const KtGePoint3d &location);

    KtGePoint3d m_location;
    KtGeVector3d m_horizontal = KtGeVector3d(0.0, 0.0, 0.0);
};
