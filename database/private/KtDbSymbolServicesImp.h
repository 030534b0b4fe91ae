#pragma once

// Not public: the implementation of the symbol services and the one case-insensitive order of
// symbol names.

#include "KtDbSymbolUtilities.h"

/// The order of symbol names that comparison, the name index's sort and its search share:
/// character by character after simple Unicode case folding, by code point; -1, 0 or 1. A null
/// name sorts below everything, as does the empty name below any other.
PVDATABASE_EXPORT int ktdbCompareSymbolNames(const wchar_t *first, const wchar_t *second);

namespace KtDbSymbolUtilities {

/// Implements every operation of the services; keeps no state.
class PVDATABASE_EXPORT ServicesImp : public KtDbSymbolTblService
{
public:
    int version() const override;

    bool isBlockLayoutName(const wchar_t *name) const override;
    bool isBlockModelSpaceName(const wchar_t *name) const override;
    bool isBlockPaperSpaceName(const wchar_t *name) const override;
    bool isLayerDefpointsName(const wchar_t *name) const override;
    bool isLayerZeroName(const wchar_t *name) const override;
    bool isLinetypeByBlockName(const wchar_t *name) const override;
    bool isLinetypeByLayerName(const wchar_t *name) const override;
    bool isLinetypeContinuousName(const wchar_t *name) const override;
    bool isRegAppTavoName(const wchar_t *name) const override;
    bool isTextStyleStandardName(const wchar_t *name) const override;
    bool isViewportActiveName(const wchar_t *name) const override;

    KtDbObjectId blockModelSpaceId(KtDbDatabase *db) const override;
    KtDbObjectId blockPaperSpaceId(KtDbDatabase *db) const override;
    KtDbObjectId layerDefpointsId(KtDbDatabase *db) const override;
    KtDbObjectId layerZeroId(KtDbDatabase *db) const override;
    KtDbObjectId linetypeByBlockId(KtDbDatabase *db) const override;
    KtDbObjectId linetypeByLayerId(KtDbDatabase *db) const override;
    KtDbObjectId linetypeContinuousId(KtDbDatabase *db) const override;
    KtDbObjectId regAppTavoId(KtDbDatabase *db) const override;
    KtDbObjectId textStyleStandardId(KtDbDatabase *db) const override;

    const wchar_t *blockModelSpaceName() const override;
    const wchar_t *blockPaperSpaceName() const override;
    const wchar_t *layerDefpointsName() const override;
    const wchar_t *layerZeroName() const override;
    const wchar_t *linetypeByBlockName() const override;
    const wchar_t *linetypeByLayerName() const override;
    const wchar_t *linetypeContinuousName() const override;
    const wchar_t *regAppTavoName() const override;
    const wchar_t *textStyleStandardName() const override;
    const wchar_t *viewportActiveName() const override;

    int compareSymbolName(const wchar_t *first, const wchar_t *second) const override;
    bool hasVerticalBar(const wchar_t *name) const override;
    Tavo::ErrorStatus makeDependentName(wchar_t *&out, const wchar_t *first,
                                        const wchar_t *second) const override;
    Tavo::ErrorStatus repairPreExtendedSymbolName(wchar_t *&out, const wchar_t *name,
                                                  bool allowVerticalBar) const override;
    Tavo::ErrorStatus repairSymbolName(wchar_t *&out, const wchar_t *name,
                                       bool allowVerticalBar) const override;
    bool splitDependentName(unsigned long &prefixLength, const wchar_t *&rest,
                            const wchar_t *name) const override;
    Tavo::ErrorStatus validatePreExtendedSymbolName(const wchar_t *name,
                                                    bool allowVerticalBar) const override;
    Tavo::ErrorStatus validateSymbolName(const wchar_t *name, bool allowVerticalBar) const override;
    bool compatibilityMode(KtDbDatabase *db) const override;
    Tavo::ErrorStatus getBlockNameFromInsertPathName(wchar_t *&out,
                                                     const wchar_t *path) const override;
    Tavo::ErrorStatus getInsertPathNameFromBlockName(wchar_t *&out,
                                                     const wchar_t *name) const override;
    bool getMaxSymbolNameLength(unsigned long &characters, unsigned long &bytes,
                                bool limitExtendedNames, bool extendedNames) const override;
    Tavo::ErrorStatus getPathNameFromSymbolName(wchar_t *&out, const wchar_t *name,
                                                const wchar_t *extensions) const override;
    Tavo::ErrorStatus getSymbolNameFromPathName(wchar_t *&out, const wchar_t *path,
                                                const wchar_t *extensions) const override;
    Tavo::ErrorStatus preValidateSymbolName(wchar_t *&text, bool extendedNames) const override;
    Tavo::ErrorStatus validateCompatibleSymbolName(const wchar_t *name, bool limitExtendedNames,
                                                   bool allowVerticalBar,
                                                   bool extendedNames) const override;

    // The record operations of the nine tables; a null database stands for the host's working
    // database.
    KTDB_SYMBOL_TABLE_SERVICES_ALL(override)

    static const ServicesImp scgSymbolUtilSvc;
};

} // namespace KtDbSymbolUtilities
