#pragma once

// The data an annotative object keeps for one object context (an annotation scale ...), the
// records of each kind of annotative object, and the protocol extension through which other code
// asks an object about its contexts.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbObject.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbBlockTableRecord;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbMTextObjectContextData;
class KtDbObjectContext;
class KtDbSystemInternals;
class KtGeMatrix3d;

/// The data of one object for one context: a database object kept in the object's extension
/// dictionary. The context is not owned.
class PVDATABASE_EXPORT KtDbObjectContextData : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbObjectContextData();
    ~KtDbObjectContextData() override;

    /// The record's own fields after the generic object fields.
    virtual Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer);
    virtual Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const;
    /// The context this record stands for, or null.
    virtual KtDbObjectContext *context() const;
    /// Whether the record has a context with the identifier of context.
    virtual bool matchesContext(const KtDbObjectContext &context) const;
    virtual void setContext(const KtDbObjectContext *context);
    virtual void setContextToNull();

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// Whether the record belongs in the extension dictionary (filed only in memory).
    bool fileToExtensionDictionary() const;
    /// Whether this is the object's default record for its collection.
    bool isDefaultContextData() const;
    /// The object's modified state.
    bool isModified() const;
    void setFileToExtensionDictionary(bool toDictionary);
    void setModified(bool modified);
    void setIsDefault(bool isDefault);

protected:
    /// For derived classes, which make and bind their own implementation.
    explicit KtDbObjectContextData(KtDbSystemInternals *);
};

/// The record tied to one annotation scale: it names the SCALE object of that scale.
class PVDATABASE_EXPORT KtDbAnnotScaleObjectContextData : public KtDbObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbAnnotScaleObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbAnnotScaleObjectContextData();
    ~KtDbAnnotScaleObjectContextData() override;

    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The annotation scale of the SCALE object, found in the database's annotation scales.
    KtDbObjectContext *context() const override;
    /// Names the SCALE object of context; the context is found anew when next asked for.
    void setContext(const KtDbObjectContext *context) override;
    /// Paper units over drawing units of the SCALE object; eNullObjectPointer when it does not
    /// open.
    virtual Tavo::ErrorStatus getScale(double &scale) const;

protected:
    explicit KtDbAnnotScaleObjectContextData(KtDbSystemInternals *);
};

/// The placement of single-line text (attributes and their definitions included) at one scale,
/// in the text's object coordinates.
class PVDATABASE_EXPORT KtDbTextObjectContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbTextObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbTextObjectContextData();
    ~KtDbTextObjectContextData() override;

    virtual KtGePoint2d alignmentPointInEcs() const;
    virtual KtDb::TextHorzMode horizontalMode() const;
    virtual KtGePoint2d positionInEcs() const;
    virtual double rotation() const;
    virtual void setAlignmentPointInEcs(const KtGePoint2d &point);
    virtual void setHorizontalMode(KtDb::TextHorzMode mode);
    virtual void setPositionInEcs(const KtGePoint2d &point);
    virtual void setRotation(double rotation);

    /// From a record of the same class: all filed fields. From single-line text: its
    /// horizontal mode, rotation, position and alignment point (x, y). Nothing from others.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    explicit KtDbTextObjectContextData(KtDbSystemInternals *);
};

/// The record of an attribute whose value is multiline text: the single-line placement and an
/// embedded multiline-text record of the same scale, which it owns.
class PVDATABASE_EXPORT KtDbMTextAttributeObjectContextData : public KtDbTextObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbMTextAttributeObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbMTextAttributeObjectContextData();
    ~KtDbMTextAttributeObjectContextData() override;

    /// Also hands the context to the embedded record.
    void setContext(const KtDbObjectContext *context) override;
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The embedded record (owned by this record), or null.
    virtual KtDbMTextObjectContextData *getMTextObjectContextData() const;
    /// Takes data; the record held before is destroyed.
    virtual void setMTextObjectContextData(KtDbMTextObjectContextData *data);
};

/// The placement of a block reference at one scale: its position in object coordinates, its
/// rotation and its scale factors.
class PVDATABASE_EXPORT KtDbBlkRefObjectContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbBlkRefObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbBlkRefObjectContextData();
    ~KtDbBlkRefObjectContextData() override;

    virtual KtGePoint3d positionInEcs() const;
    virtual double rotation() const;
    virtual KtGeScale3d scaleFactors() const;
    virtual void setPositionInEcs(const KtGePoint3d &position);
    virtual void setRotation(double rotation);
    virtual void setScaleFactors(const KtGeScale3d &scale);

    /// From a record of the same class: all filed fields. From an object whose class is exactly
    /// the block reference: its position, rotation and scale factors. Nothing from others.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
};

/// The layout of multiline text at one scale; the multiline-text entity reaches its fields
/// through the implementation.
class PVDATABASE_EXPORT KtDbMTextObjectContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbMTextObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbMTextObjectContextData();
    ~KtDbMTextObjectContextData() override;

    /// The generic copy of a record of the same class: eNullObjectPointer for null,
    /// eWrongObjectType for other classes.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
};

/// The drawing of a dimension at one scale: its block, text placement, arrow flips and the
/// dimension variables that differ per scale.
class PVDATABASE_EXPORT KtDbDimensionObjectContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbDimensionObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbDimensionObjectContextData();
    ~KtDbDimensionObjectContextData() override;

    virtual KtDbObjectId blockIndex() const;
    virtual void setBlockIndex(const KtDbObjectId &blockId);
    /// Whether the bits of code are set in the override flags.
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

    /// From a record of the same class: all filed fields; nothing from others.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// A dimension block that is not in the database; not owned.
    void setNDBRDimBlock(KtDbBlockTableRecord *block);
    KtDbBlockTableRecord *getNDBRDimBlock() const;
    /// Moves the text location as the point (x, y, 0).
    void transformBy(const KtGeMatrix3d &transform);
};

/// The placement of a feature control frame at one scale.
class PVDATABASE_EXPORT KtDbFcfObjectContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbFcfObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbFcfObjectContextData();
    ~KtDbFcfObjectContextData() override;

    virtual KtGeVector3d horizontal() const;
    virtual KtGePoint3d location() const;
    virtual void setHorizontal(const KtGeVector3d &direction);
    virtual void setLocation(const KtGePoint3d &location);

    /// From a record of the same class: all filed fields; nothing from others.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Moves the location as a point and the direction as a vector.
    void transformBy(const KtGeMatrix3d &transform);
};

/// What other code asks an object about its contexts; attached to the classes of annotative
/// objects under this class.
class PVDATABASE_EXPORT KtDbObjectContextInterface : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbObjectContextInterface)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbObjectContextInterface() = default;
    ~KtDbObjectContextInterface() override = default;

    /// Whether the object keeps records of the collection of that name.
    virtual bool supportsCollection(const KtDbObject *object,
                                    const KtString &collectionName) const = 0;
    virtual bool hasContext(const KtDbObject *object, const KtDbObjectContext &context) const = 0;
    virtual Tavo::ErrorStatus addContext(KtDbObject *object,
                                         const KtDbObjectContext &context) const = 0;
    virtual Tavo::ErrorStatus removeContext(KtDbObject *object,
                                            const KtDbObjectContext &context) const = 0;
};

/// The object-context extension that works on an object's context data manager. Records it
/// answers stay owned by the object.
class PVDATABASE_EXPORT KtDbObjectContextPE : public KtDbObjectContextInterface
{
    KTRX_DECLARE_CLASS(KtDbObjectContextPE)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbObjectContextPE() = default;
    ~KtDbObjectContextPE() override = default;

    bool supportsCollection(const KtDbObject *object,
                            const KtString &collectionName) const override;
    bool hasContext(const KtDbObject *object, const KtDbObjectContext &context) const override;
    /// eNotImplementedYet without manager or when no record can be made for the object.
    Tavo::ErrorStatus addContext(KtDbObject *object,
                                 const KtDbObjectContext &context) const override;
    /// eNotImplementedYet without manager or without records of the context's collection.
    Tavo::ErrorStatus removeContext(KtDbObject *object,
                                    const KtDbObjectContext &context) const override;

    virtual Tavo::ErrorStatus setDefaultContext(KtDbObject *object,
                                                const KtDbObjectContext &context);
    /// The first record in key order with the default flag, or null.
    virtual KtDbObjectContextData *getDefaultContextData(const KtDbObject *object,
                                                         const KtString &collectionName) const;
    /// A new record of the object's kind for context, or null; the caller owns it.
    virtual KtDbObjectContextData *createContextData(const KtDbObject *object,
                                                     const KtDbObjectContext &context,
                                                     const KtDbObjectContext &second) const = 0;
    /// The object's record of the context, or null.
    virtual KtDbObjectContextData *getContextData(const KtDbObject *object,
                                                  const KtDbObjectContext &context) const;
    virtual KtDbObjectContextData *
    getCurrentContextDataEx(const KtDbObject *object, const KtString &collectionName, bool unused);
    /// Every record of the object in the collection of that name, in key order.
    virtual Tavo::ErrorStatus getContextDataList(const KtDbObject *object,
                                                 const KtString &collectionName,
                                                 KtArray<KtDbObjectContextData *> &data) const;

    /// The extension of the object's class, or null when it has none.
    static KtDbObjectContextPE *getObjectContextPE(const KtDbObject *object);
};

// The extensions of the annotative classes; they differ in the records they make.
#define KTDB_DECLARE_OBJECT_CONTEXT_PE(NAME)                                                       \
    class PVDATABASE_EXPORT NAME : public KtDbObjectContextPE                                      \
    {                                                                                              \
        KTRX_DECLARE_CLASS(NAME)                                                                   \
    public:                                                                                        \
        static KtRxClass *rxInit(AppNameChangeFuncPtr callback);                                   \
        KtDbObjectContextData *createContextData(const KtDbObject *object,                         \
                                                 const KtDbObjectContext &context,                 \
                                                 const KtDbObjectContext &second) const override;  \
    };

KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextHatchPE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextTextPE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextMTextPE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextDimensionPE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextFcfPE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextLeaderPE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextMLeaderPE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextBlockReferencePE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextAttributePE)
KTDB_DECLARE_OBJECT_CONTEXT_PE(KtDbObjectContextDefaultPE)

#undef KTDB_DECLARE_OBJECT_CONTEXT_PE

/// Registers the runtime classes of the object-context extensions.
PVDATABASE_EXPORT void ktdbRxInitObjectContextExtensions();
/// Attaches one extension to each annotative class (and the default one to every object).
PVDATABASE_EXPORT void ktdbAddObjectContextExtensions();
/// Detaches and destroys the extensions.
PVDATABASE_EXPORT void ktdbRemoveObjectContextExtensions();
