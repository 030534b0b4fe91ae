#pragma once

// Not public: the data of section settings and their filing.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <map>

class KtDbDwgFiler;
class KtDbDxfFiler;

/// The stored settings: the current section type and, by section type in ascending order, the
/// settings of each type with, by geometry kind in ascending order, those of each geometry.
class PVDATABASE_EXPORT KtDbSectionSettingsImp : public KtDbImpObject
{
public:
    /// How one kind of geometry of a section output looks.
    struct GeometrySettings
    {
        /// The flag bits of the four booleans as they are filed.
        enum FlagBits : std::int32_t {
            kVisibility = 0x1,
            kHatchVisibility = 0x2,
            kHiddenLine = 0x4,
            kDivisionLines = 0x8
        };

        std::int32_t geometry = 1;
        std::int32_t hatchPatternType = 0;
        KtString hatchPatternName;
        bool visibility = false;
        KtCmColor color;
        double linetypeScale = 1.0;
        KtString plotStyleName{L"ByColor"};
        KtString layer{L"0"};
        KtString linetype{L"Continuous"};
        std::int32_t lineWeight = -1;
        std::int32_t faceTransparency = 0;
        std::int32_t edgeTransparency = 0;
        bool hatchVisibility = false;
        double hatchAngle = 0.0;
        double hatchSpacing = 1.0;
        double hatchScale = 1.0;
        bool hiddenLine = false;
        bool divisionLines = true;

        std::int32_t flags() const;
        void setFlags(std::int32_t flags);
    };

    /// How one section type generates its output.
    struct TypeSettings
    {
        std::int32_t sectionType = 2;
        std::int32_t generation = 17;
        KtArray<KtDbObjectId> sourceObjects;
        KtDbObjectId destinationBlock;
        KtString destinationFile;
        std::map<std::int32_t, GeometrySettings> geometries;
    };

    explicit KtDbSectionSettingsImp(KtDbObject *facade);
    ~KtDbSectionSettingsImp() override;

    std::int32_t currentSectionType() const { return m_currentType; }

    const std::map<std::int32_t, TypeSettings> &typeSettings() const { return m_types; }

    /// Fills the settings of type with its defaults: the entry and the geometry entries the
    /// type has are made when missing and given the values of the type. Other types change
    /// nothing.
    void init(std::int32_t type);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    Tavo::ErrorStatus dwgInType(KtDbDwgFiler *filer, TypeSettings &type);
    Tavo::ErrorStatus dwgInGeometry(KtDbDwgFiler *filer, GeometrySettings &geometry);
    void dwgOutType(KtDbDwgFiler *filer, const TypeSettings &type) const;
    void dwgOutGeometry(KtDbDwgFiler *filer, std::int32_t sectionType,
                        const GeometrySettings &geometry) const;
    Tavo::ErrorStatus dxfInType(KtDbDxfFiler *filer, TypeSettings &type);
    Tavo::ErrorStatus dxfInGeometry(KtDbDxfFiler *filer, GeometrySettings &geometry);
    void dxfOutType(KtDbDxfFiler *filer, const TypeSettings &type) const;
    void dxfOutGeometry(KtDbDxfFiler *filer, std::int32_t sectionType,
                        const GeometrySettings &geometry) const;

    std::int32_t m_currentType = 2;
    std::map<std::int32_t, TypeSettings> m_types;
};
