/*
 * Holds the settings of detail and section view styles as plain public fields that can be read and
 * written directly, with no accessors between. A common base carries the description and a
 * recompute flag, and the two derived classes each add their own identifier, arrow, line and label
 * settings. The two derived classes share no fields beyond the base, even where names match, so a
 * change to one style's field leaves the other's alone. Each class declares its own DWG and DXF
 * read and write methods, while the save-time decomposition is declared once in the base and
 * inherited.
 */
#pragma once

// Not public: the properties of the model documentation view styles.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtCmTransparency.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class PVDATABASE_EXPORT KtDbModelDocViewStyleImp : public KtDbImpObject
{
public:
    explicit KtDbModelDocViewStyleImp(KtDbObject *facade);
    ~KtDbModelDocViewStyleImp() override;

    // Both derived styles override this, so for them this body runs only when the override calls
    // it by its qualified name; the same holds for the other three filing methods.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    // DWG fields carry no tags, so the order and width of what is written here must match what
    // dwgInFields reads.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The styles are saved as themselves in every version: no replacement.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // An in-class default like this one applies only where the constructor gives the member no
    // initialiser of its own.
    KtString m_description = L"Imperial24";
    bool m_modifiedForRecompute = false;
};

class PVDATABASE_EXPORT KtDbDetailViewStyleImp : public KtDbModelDocViewStyleImp
{
public:
    explicit KtDbDetailViewStyleImp(KtDbObject *facade);
    ~KtDbDetailViewStyleImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // 3 sets bits 0 and 1.
    std::int32_t m_flags = 3;
    KtDbObjectId m_identifierStyle;
    KtCmColor m_identifierColor;
    double m_identifierHeight = 0.24;
    KtDbObjectId m_arrowSymbol;
    KtCmColor m_arrowSymbolColor;
    double m_arrowSymbolSize = 0.24;
    KtString m_identifierExcludeCharacters;
    // One and a half times the default identifier height (1.5 x 0.24 = 0.36), but stored on its
    // own: changing the height does not move it.
    double m_identifierOffset = 0.36;
    // Eight bits wide, unlike the 32-bit m_identifierPosition of the section style, so the two
    // cannot be filed with the same call width.
    std::int8_t m_identifierPlacement = 3;
    KtDbObjectId m_boundaryLinetype;
    std::int32_t m_boundaryLineweight = 25;
    KtCmColor m_boundaryLineColor;
    KtDbObjectId m_viewLabelTextStyle;
    KtCmColor m_viewLabelTextColor;
    double m_viewLabelTextHeight = 0.24;
    std::int32_t m_viewLabelAttachment = 1;
    double m_viewLabelOffset = 0.75;
    std::int32_t m_viewLabelAlignment = 1;
    KtString m_viewLabelPattern;
    KtDbObjectId m_connectionLinetype;
    std::int32_t m_connectionLineweight = 25;
    KtCmColor m_connectionLineColor;
    KtDbObjectId m_borderLinetype;
    std::int32_t m_borderLineweight = 25;
    KtCmColor m_borderLineColor;
    std::int8_t m_modelEdge = 0;
};

class PVDATABASE_EXPORT KtDbSectionViewStyleImp : public KtDbModelDocViewStyleImp
{
public:
    explicit KtDbSectionViewStyleImp(KtDbObject *facade);
    ~KtDbSectionViewStyleImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // 0x4C is 64 + 8 + 4, so bits 2, 3 and 6 are set; the detail style starts from a different
    // set.
    std::int32_t m_flags = 0x4C;
    KtDbObjectId m_identifierStyle;
    KtCmColor m_identifierColor;
    double m_identifierHeight = 0.24;
    // One string with commas and blanks between the letters, not an array.
    KtString m_identifierExcludeCharacters = L"I, O, Q, S, X, Z";
    // Start and end have separate symbols but share one colour, one size and one extension length.
    KtDbObjectId m_arrowStartSymbol;
    KtDbObjectId m_arrowEndSymbol;
    KtCmColor m_arrowSymbolColor;
    double m_arrowSymbolSize = 0.24;
    // Twice the default arrow size (2 x 0.24), held as an absolute length that does not follow
    // later changes of the size.
    double m_arrowSymbolExtensionLength = 0.48;
    std::int32_t m_planeLineweight = 25;
    KtCmColor m_planeLineColor;
    KtDbObjectId m_planeLinetype;
    KtCmColor m_bendLineColor;
    std::int32_t m_bendLineweight = 50;
    KtDbObjectId m_bendLinetype;
    double m_bendLineLength = 0.24;
    double m_endLineLength = 0.24;
    KtDbObjectId m_viewLabelTextStyle;
    KtCmColor m_viewLabelTextColor;
    double m_viewLabelTextHeight = 0.24;
    double m_viewLabelOffset = 0.75;
    std::int32_t m_viewLabelAttachment = 1;
    std::int32_t m_viewLabelAlignment = 1;
    KtString m_viewLabelPattern;
    KtString m_hatchPattern = L"ANSI31";
    KtCmColor m_hatchColor;
    KtCmColor m_hatchBackgroundColor;
    double m_hatchScale = 1.0;
    // Starts with no elements, so check the length before indexing.
    KtArray<double> m_hatchAngles;
    KtCmTransparency m_hatchTransparency;
    bool m_hatchFlag1 = false;
    bool m_hatchFlag2 = false;
    std::int32_t m_identifierPosition = 3;
    double m_identifierOffset = 0.18;
    std::int32_t m_arrowPosition = 1;
    double m_endLineOvershoot = 0.0;
};
