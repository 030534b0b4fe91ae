// Filter lists: DXF-style group lists that a selection's entities must match, read either as a
// plain conjunction of groups or, from the first -4 group on, as an expression of relational
// tests and nested logical groups. The list's pass test of one entity is
// TavoEntExcludeHandler::applyFilter; the functions here are its parts, exported for the
// selection functions that evaluate lists themselves.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>
#include <vector>

#include "TgString.h"

class KtDbAttributeDefinition;
class KtDbDatabase;
class KtDbEntity;
class KtGePoint3d;
struct resbuf;

/// The coordinate pointTest compares: one of x, y and z, or the whole point.
enum PointCoordType : std::int32_t {
    kPointCoordX = 0,
    kPointCoordY = 1,
    kPointCoordZ = 2,
    kPointCoordAll = 3
};

/// The texts of -4 groups: the relational operators (0 "*" to 10 "&="; the index is the kind
/// matchRbValues takes), then "<AND", "AND>", "<OR", "OR>", "<XOR", "XOR>", "<NOT", "NOT>". Empty
/// until initFilterStrings fills it.
PVAPPBASE_EXPORT extern std::vector<TgString> filterStrings;
/// The nine operators of a coordinate test ("*" to ">="). Empty until initGroupFilterStrings.
PVAPPBASE_EXPORT extern std::vector<TgString> groupFilterStrings;

/// Fills filterStrings (nothing when it is already filled).
PVAPPBASE_EXPORT void initFilterStrings();
/// Fills groupFilterStrings (nothing when it is already filled).
PVAPPBASE_EXPORT void initGroupFilterStrings();

/// Evaluates list as an expression from its first -4 group on; groups before that are not read.
/// False for a null list, entity or database.
PVAPPBASE_EXPORT bool applyRelationalFilter(const resbuf *list, KtDbEntity *entity,
                                            KtDbDatabase *db);
/// Compares the entity's value for filterGroup's code (the first group of entityValues with that
/// code, else the code's default) with filterGroup's value under kind (0 "*" to 10 "&="). A -4
/// filter group stands for the group after it. False when a pointer is null, for a kind the value
/// type does not know, and for a -4 group with nothing after it. db is not used.
PVAPPBASE_EXPORT bool matchRbValues(const resbuf *entityValues, const resbuf *filterGroup,
                                    std::int32_t kind, KtDbDatabase *db);
/// A new one-group chain (the caller releases it with ktutRelRb) with the entity's own value for
/// filterGroup's code, for the codes computed directly: 0, 2, 6, 8, 48, 60, 62, 100, 370, 380, 420
/// and 5011; null for the other codes, for a null argument or when the value cannot be read.
PVAPPBASE_EXPORT resbuf *GetRbForDxf(KtDbEntity *entity, const resbuf *filterGroup);
/// Writes the attribute definition's property propertyName ("Text:Tag", "Misc:Invisible", ...)
/// into result with the property's result type. The tag, prompt and value are followed by a new
/// group (5003, 0) linked after result, ahead of what followed it; the caller releases it with the
/// chain. result's old value is not released. 0 when entity is null or no attribute definition;
/// else 1 (result untouched for a null result or a name that is not a property). unused is not
/// read.
PVAPPBASE_EXPORT std::int32_t PropertyValueGet_FromAttDef(KtDbEntity *entity,
                                                          const wchar_t *propertyName,
                                                          resbuf *result, bool unused);
/// The justification name of the attribute definition ("Left", "Middle center", "Fit", ...);
/// empty for a vertical mode that is not 0 to 3 or a null definition.
PVAPPBASE_EXPORT void fillJustifyNameByTextEntity(const KtDbAttributeDefinition *attdef,
                                                  TgString &name);
/// Compares one coordinate of a and b (equality within 1e-6) or the whole points (equality
/// within the global tolerance; the ordering kinds are false) under kind 0 to 8.
PVAPPBASE_EXPORT bool pointTest(const KtGePoint3d &a, const KtGePoint3d &b, std::int32_t kind,
                                PointCoordType coord);
/// The entity's point for pointGroup's code against pointGroup's point, one operator of the text
/// (operators of groupFilterStrings separated by ",") per coordinate x, y, z in turn; a text of
/// one operator applies it to every coordinate, a coordinate without operator passes. False for a
/// null argument, an entity without such a point or an operator that is not one of the nine.
PVAPPBASE_EXPORT bool pointGroupTest(const resbuf *entityValues, const resbuf *pointGroup,
                                     const wchar_t *operators, KtDbDatabase *db);
/// 2 when the list's first group 67 holds 1, 1 when it holds another value, 0 without group 67.
PVAPPBASE_EXPORT std::int32_t getSearchFlag(const resbuf *list);
/// Whether the string groups (1000) of the filter's extended data are among the consecutive
/// string groups of the entity's list, case ignored.
PVAPPBASE_EXPORT bool matchStrFields(const resbuf *entityList, const resbuf *filterList);
/// The group is a group 2 whose text contains "Attribute,".
PVAPPBASE_EXPORT bool isCurrentAttributeFilter(const resbuf *group);
/// The first group of list with code, or null.
PVAPPBASE_EXPORT resbuf *assoc(const resbuf *list, std::int32_t code);
