#pragma once

// Not public: the data of a visual style object and its filing.

#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtGiImpVisualStyle.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbVisualStyle;
class KtGiDrawableTraits;
class KtGsNode;
struct resbuf;

/// The visual style object's data: a visual style value (type, style parts, the further
/// properties and the operations) with the object's description, filed-only extra value and
/// internal-use flag. Filing lives in the filing file; the round trip of the newer properties
/// through older files in the round-trip file.
class PVDATABASE_EXPORT KtDbImpVisualStyle : public KtDbImpObject, public KtGiImpVisualStyle
{
public:
    // Both bases bring heap operators; the object's implementation lives on the object heap.
    using KtDbImpObject::operator new;
    using KtDbImpObject::operator delete;

    explicit KtDbImpVisualStyle(KtDbObject *facade);
    ~KtDbImpVisualStyle() override;

    static KtDbImpVisualStyle *of(const KtDbVisualStyle *style);

    // Filing (the filing file).
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // Older files (the round-trip file).
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // Drawable protocol: the style draws nothing and keeps no graphics node.
    KtGiDrawable *drawable() override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;

    virtual bool isInternalUseOnly() const;
    virtual void setInternalUseOnly(bool internalUseOnly);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus copyTo(KtGiVisualStyle *style) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus copyFrom(const KtGiVisualStyle *style);

    const KtString &description() const { return m_description; }

    void setDescription(const wchar_t *description) { m_description = description; }

    double extraValue() const { return m_extraValue; }

    void setExtraValue(double value) { m_extraValue = value; }

    /// The object's key in its owner dictionary into name (empty when the owner does not
    /// open). eInvalidOwnerObject for an erased owner, else eOk.
    Tavo::ErrorStatus name(KtString &name) const;
    /// The key is "*" followed by anything (an empty key is not anonymous).
    bool isAnonimousVisualStyle() const;
    /// A viewport-table record, a view-table record, a paper-space viewport of a layout or a
    /// layout's shade plot refers to id.
    static bool doesVisualStyleHaveReferences(KtDbDatabase *db, KtDbObjectId id);

    // DXF helpers (the filing file).
    /// When the next group is 176, its value becomes the operation of property; any other
    /// group is left for the next read.
    Tavo::ErrorStatus rdOperation(KtDbDxfFiler *filer, int property);
    Tavo::ErrorStatus rdVer3PropsChain(KtDbDxfFiler *filer);
    Tavo::ErrorStatus wrVer3PropsChain(KtDbDxfFiler *filer) const;

private:
    /// The round-trip data a save put in is taken back after the save, which composes the
    /// object again: these record what that save added, so that only that comes out.
    void takeBackSaveData();
    /// Applies the round-trip items of chain; false when an item ends the walk early.
    bool applyRoundTripItems(const resbuf *chain);
    /// The type as a file gives it: stored without configuring the properties for it.
    void setFiledType(int type);

    KtString m_description;
    double m_extraValue = 0.0;
    bool m_internalUseOnly = false;
    /// A save to an older version is in progress and will compose the object again.
    bool m_savePending = false;
    /// That save added the "AcDbSavedByObjectVersion" pair.
    bool m_saveAddedVersionPair = false;
    /// That save made the round-trip record (absent before).
    bool m_saveAddedRoundTrip = false;
    /// That save made the extension dictionary too.
    bool m_saveMadeDictionary = false;
    /// The items of a round-trip record that was there before that save.
    resbuf *m_priorRoundTrip = nullptr;
};

/// Installs what the visual style objects offer the rest of the library (the visual style
/// type of a view's style); run at library start-up.
PVDATABASE_EXPORT void ktdbVisualStylesStartUp();
PVDATABASE_EXPORT void ktdbVisualStylesShutDown();
