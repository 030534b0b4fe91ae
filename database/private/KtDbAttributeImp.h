#pragma once

// Not public: the data of attributes and attribute definitions, their multiline form and its
// round trip through file versions that keep single-line attributes only.

#include "KtArray.h"
#include "KtDbImpText.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtString.h"

#include <cstdint>

class KtDbAttribute;
class KtDbAttributeDefinition;
class KtDbAuditInfo;
class KtDbEntity;
class KtDbField;
class KtDbObjectContextData;
class KtDbText;

/// The text of an attribute plus its tag, flags, field length, version byte and the owned
/// multiline form. Attribute definitions derive from it.
class PVDATABASE_EXPORT KtDbAttributeImp : public KtDbImpText
{
public:
    /// Bits of m_attFlags.
    enum : std::uint8_t {
        kInvisible = 1,
        kConstant = 2,
        kVerifiable = 4,
        kPreset = 8,
        kLockPosition = 16,
        /// The bits filed as the flags value.
        kFiledFlags = 15,
    };

    /// The state of one walk over the fragments of a multiline form, which cuts it into
    /// single-line pieces.
    struct PVDATABASE_EXPORT MTextEnumParams
    {
        /// Empties both arrays, copies the tag and, when entities are made, takes entity as
        /// line 1.
        MTextEnumParams(const KtString &tag, KtDbObject *entity, bool createEntities);

        /// Takes entity as the next line: no multiline form, the numbered tag, an empty text;
        /// from line 2 on also locked in position and appended to the owner of m_entity.
        void appendAttribute(KtDbEntity *entity);
        /// Adds the underline and overline codes that switch from the previous fragment, then
        /// the fragment's text, to runningText; records runningText in m_lineStrings.
        void appendFragment(KtString &runningText, const KtDbMTextFragment *fragment);

        KtArray<KtDbEntity *> m_lineEntities{0, 8};
        KtArray<KtString> m_lineStrings{0, 8};
        KtString m_baseTag;
        /// The fragment before the current one on the same line; its strings are not kept.
        KtDbMTextFragment m_prevFragment;
        std::uint8_t m_prevFlags = 0;
        bool m_havePrevFragment = false;
        bool m_createEntities = false;
        KtDbObject *m_entity = nullptr;
    };

    explicit KtDbAttributeImp(KtDbText *facade);
    ~KtDbAttributeImp() override;

    // Tag, flags and field length.
    /// A new copy the caller frees.
    wchar_t *tag() const;
    const wchar_t *tagConst() const;
    Tavo::ErrorStatus setTag(const wchar_t *tag);

    const KtString &tagString() const { return m_tag; }

    bool isInvisible() const;
    Tavo::ErrorStatus setInvisible(bool invisible);
    bool isConstant() const;
    Tavo::ErrorStatus setConstant(bool constant);
    bool isVerifiable() const;
    Tavo::ErrorStatus setVerifiable(bool verify);
    bool isPreset() const;
    Tavo::ErrorStatus setPreset(bool preset);
    bool lockPositionInBlock() const;
    Tavo::ErrorStatus setLockPositionInBlock(bool locked);
    std::uint16_t fieldLength() const;
    Tavo::ErrorStatus setFieldLength(std::uint16_t length);

    std::uint8_t attFlags() const { return m_attFlags; }

    /// Replaces the invisible, constant, verify and preset bits by the low four bits of flags.
    void disassembleFlags(std::uint8_t flags);
    /// The invisible, constant, verify and preset bits.
    std::uint8_t assembleFlags() const;
    /// Sets or clears the lock-position bit as a file gives it.
    void storeLockPosition(bool locked);
    /// Takes a group both current-form DXF readers read alike: the tag (2), the flags (70), the
    /// field length (73), the vertical mode (74) and the lock (280). False for any other group.
    bool dxfReadAttributeGroup(const resbuf &rb);

    // Placement from a block.
    Tavo::ErrorStatus setAttributeFromBlock(const KtGeMatrix3d &blockTransform);
    Tavo::ErrorStatus setAttributeFromBlock(const KtDbAttributeDefinition *definition,
                                            const KtGeMatrix3d &blockTransform);
    /// Normal, position, alignment point, thickness, rotation, oblique, height and width factor
    /// from the composed matrix of the text's plane.
    void setAttributeFromMatrix(const KtGeMatrix3d &composed, const KtGePoint3d &position,
                                const KtGePoint3d &alignment, double thickness);

    // The multiline form.
    bool isMTextAttribute() const;
    /// A copy the caller deletes, with a copy of the field.
    KtDbMText *getMTextAttribute() const;
    const KtDbMText *getMTextAttributeConst() const;

    KtDbMText *mtext() const { return m_mtext; }

    /// The attribute's rule: null changes nothing; else the text string follows the contents.
    Tavo::ErrorStatus setMTextAttribute(KtDbMText *mtext);
    /// The definition's rule: the held form is deleted, mtext (null included) is stored.
    Tavo::ErrorStatus setMTextAttributeDefinition(KtDbMText *mtext);
    Tavo::ErrorStatus convertIntoMTextAttribute(bool toMultiline, KtDbObjectContextData *data);
    Tavo::ErrorStatus updateMTextAttribute(KtDbObjectContextData *data);

    /// Does nothing.
    void propagateContextDataToMText() {}

    /// Gives target a copy of the "TEXT" field of source; true when one was set.
    static bool cloneMTextField(const KtDbMText *source, KtDbMText *target);
    /// Whether the facade is an attribute definition.
    bool isDefinition() const;

    // Overrides.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    using KtDbImpText::transformBy;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    Tavo::ErrorStatus subClose() override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    /// Keeps whether the file gave the alignment point until the reader's end (placeAsRead).
    void textFieldsRead(bool alignmentGiven) override;
    /// The end of a file read: a single-line attribute is placed about its alignment point as a
    /// text is (justifyAsRead); a multiline one is placed by its form. Does nothing where no
    /// file read kept an alignment since the last call.
    void placeAsRead();

    // The round trip of the multiline form.
    /// The fragment callback of the walk; param is the MTextEnumParams. Answers 1.
    static int MTextEnum(KtDbMTextFragment *fragment, void *param);
    /// Splits the "MATT_ATTR_FIELDS" field of entity over the line entities of params.
    static void decomposeFields(KtDbEntity *entity, MTextEnumParams &params);
    /// Gives lineEntity the part of code from start to end as its "TEXT" field, with the
    /// children of field it refers to; start moves past end and its paragraph code.
    static void addSubField(int &start, int end, int &childIndex, KtDbEntity *lineEntity,
                            const KtString &code, KtDbObject *field);
    /// The extension-dictionary step of loading.
    Tavo::ErrorStatus processObjExtDict(KtDbObject *owner);
    /// Single-line underline and overline codes to MText codes.
    static KtString convertToMText(const KtString &text);
    /// MText contents to single-line text, lines split by paragraph codes.
    static KtString convertToText(const KtString &contents);
    /// Gives field and all its children, recursively, the evaluation option.
    static void setEvaluationOptionRecursive(KtDbObject *field, int option);
    /// Frees what a save put aside for this attribute to take back, when no take-back came.
    void forgetKeptForSave();

    // Visibility by ATTMODE and the embedded multiline form of a DXF record.
    /// ATTMODE as the host answers it, else the value of db, else 1 (without a database).
    static short attmodeOf(const KtDbDatabase *db);
    /// Reads the groups after a DXF record's 101 "Embedded Object" into the multiline form,
    /// made from the entity's properties when there is none, without touching the single-line
    /// values.
    Tavo::ErrorStatus dxfInEmbeddedMText(KtDbDxfFiler *filer);

    // The notes of loading the multiline round trip.
    /// Makes info the audit record that loading tells of a line of an "ACAD_MLATT" record it
    /// leaves alone (not an attribute of the same reference, or definition of the same block,
    /// tagged as that line); null: a record printing to the command line. The one before.
    static KtDbAuditInfo *setRoundTripAuditInfo(KtDbAuditInfo *info);

    // Data, shared with definitions and the filers.
    std::uint16_t m_fieldLength = 0;
    KtString m_tag;
    KtDbMText *m_mtext = nullptr;
    std::uint8_t m_attVersion = 0;
    KtGePoint3d m_loadedPosition;
    std::uint8_t m_loadedPositionValid = 0;
    std::uint8_t m_attFlags = 0;
    /// What the text's file reader told placeAsRead: 0 nothing, 1 no alignment point, 2 one.
    std::uint8_t m_alignmentOnRead = 0;
    /// Set by placeAsRead once it placed the attribute, until the composing of the same read
    /// (composeForLoad), which may still find the multiline form or the per-scale data.
    std::uint8_t m_placedAsRead = 0;
    /// The first point as the file gave it, before placeAsRead placed the attribute.
    KtGePoint3d m_positionAsRead;
};

/// An attribute definition: the attribute's data, the prompt and its own version byte.
class PVDATABASE_EXPORT KtDbAttributeDefinitionImp : public KtDbAttributeImp
{
public:
    explicit KtDbAttributeDefinitionImp(KtDbText *facade);
    ~KtDbAttributeDefinitionImp() override;

    /// A new copy the caller frees.
    wchar_t *prompt() const;
    const wchar_t *promptConst() const;
    Tavo::ErrorStatus setPrompt(const wchar_t *prompt);

    /// The text's alignment computed for what the definition shows where it lies (its tag, or
    /// the value of a constant one inside a block); eNotApplicable when that throws.
    Tavo::ErrorStatus adjustAlignment(const KtDbDatabase *db) override;
    /// Whether the definition shows its value rather than its tag where it lies, as worldDraw
    /// draws it: a constant one inside a block definition (db, or else its own database).
    bool showsValue(const KtDbDatabase *db) const;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// The box of what worldDraw draws: the tag in a space or outside a database, in a block
    /// nothing unless constant and shown; eNullExtents when nothing is drawn.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;
    void list() const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    KtString m_prompt;
    std::uint8_t m_defVersion = 0;
};
