// The standard annotation scales and the default visual styles, made when first needed.

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotationScaleCollectionImp.h"
#include "KtDbConversionMeter.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectContext.h"
#include "KtDbScale.h"
#include "KtDbVisualStyle.h"

#include <cstdint>

namespace {

struct StandardScale
{
    const wchar_t *key;
    const wchar_t *name;
    double paperUnits;
    double drawingUnits;
};

// The standard scales in creation order; the first is the unit scale.
const StandardScale kStandardScales[] = {
        {L"A0", L"1:1", 1, 1},
        {L"A1", L"1:2", 1, 2},
        {L"A2", L"1:4", 1, 4},
        {L"A3", L"1:5", 1, 5},
        {L"A4", L"1:8", 1, 8},
        {L"A5", L"1:10", 1, 10},
        {L"A6", L"1:16", 1, 16},
        {L"A7", L"1:20", 1, 20},
        {L"A8", L"1:30", 1, 30},
        {L"A9", L"1:40", 1, 40},
        {L"B0", L"1:50", 1, 50},
        {L"B1", L"1:100", 1, 100},
        {L"B2", L"2:1", 2, 1},
        {L"B3", L"4:1", 4, 1},
        {L"B4", L"8:1", 8, 1},
        {L"B5", L"10:1", 10, 1},
        {L"B6", L"100:1", 100, 1},
        {L"B7", L"1/128\" = 1'-0\"", 0.0078125, 12},
        {L"B8", L"1/64\" = 1'-0\"", 0.015625, 12},
        {L"B9", L"1/32\" = 1'-0\"", 0.03125, 12},
        {L"C0", L"1/16\" = 1'-0\"", 0.0625, 12},
        {L"C1", L"3/32\" = 1'-0\"", 0.09375, 12},
        {L"C2", L"1/8\" = 1'-0\"", 0.125, 12},
        {L"C3", L"3/16\" = 1'-0\"", 0.1875, 12},
        {L"C4", L"1/4\" = 1'-0\"", 0.25, 12},
        {L"C5", L"3/8\" = 1'-0\"", 0.375, 12},
        {L"C6", L"1/2\" = 1'-0\"", 0.5, 12},
        {L"C7", L"3/4\" = 1'-0\"", 0.75, 12},
        {L"C8", L"1\" = 1'-0\"", 1, 12},
        {L"C9", L"1-1/2\" = 1'-0\"", 1.5, 12},
        {L"D0", L"3\" = 1'-0\"", 3, 12},
        {L"D1", L"6\" = 1'-0\"", 6, 12},
        {L"D2", L"1'-0\" = 1'-0\"", 12, 12},
};

struct DefaultVisualStyle
{
    /// The number the name lookup gives: the style's bit in the mask of present defaults.
    int lookup;
    /// The visual style type the style is made and configured as.
    int type;
    const wchar_t *name;
    bool internalUseOnly;
};

// The default visual styles in creation order. The lookup numbers are those the name lookup
// gives, so a default style present under its name is recognised and not made again; the last
// five are numbered past the style types there, and are made as the types they stand for.
const DefaultVisualStyle kDefaultVisualStyles[] = {
        {0, 0, L"Flat", true},
        {1, 1, L"FlatWithEdges", true},
        {2, 2, L"Gouraud", true},
        {3, 3, L"GouraudWithEdges", true},
        {4, 4, L"2dWireframe", false},
        {5, 5, L"3dWireframe", false},
        {6, 6, L"3D Hidden", false},
        {7, 7, L"Basic", true},
        {8, 8, L"Realistic", false},
        {9, 9, L"Conceptual", false},
        {11, 11, L"Dim", true},
        {12, 12, L"Brighten", true},
        {13, 13, L"Thicken", true},
        {14, 14, L"Linepattern", true},
        {15, 15, L"Facepattern", true},
        {16, 16, L"ColorChange", true},
        {20, 20, L"JitterOff", true},
        {21, 21, L"OverhangOff", true},
        {22, 22, L"EdgeColorOff", true},
        {23, -8, L"Shades of Gray", false},
        {24, -7, L"Sketchy", false},
        {25, -6, L"X-Ray", false},
        {26, -5, L"Shaded with edges", false},
        {27, -4, L"Shaded", false},
};

// Every bit a complete set of default styles sets: bits 0 to 9, 11 to 16 and 20 to 27.
constexpr std::uint32_t kAllDefaultStylesMask = 0xFF1FBFFu;

// A lasting annotation scale with the values of a row, standing for the SCALE object scaleId.
KtDbAnnotationScale *scalesMakeAnnotationScale(const StandardScale &row,
                                               const KtDbObjectId &scaleId, bool isUnitScale)
{
    auto *scale = new KtDbAnnotationScale;
    KtDbImpAnnotationScale *imp = KtDbImpAnnotationScale::of(scale);
    (void)imp->setName(row.name);
    (void)imp->setPaperUnits(row.paperUnits);
    (void)imp->setDrawingUnits(row.drawingUnits);
    (void)imp->setIsTemporaryScale(false);
    imp->setIsUnitScale(isUnitScale);
    imp->setScaleId(scaleId);
    return scale;
}

} // namespace

void ktdbInitializeAnnotationScales(KtDbDatabase *db)
{
    if (!db)
        return;
    KtDbDictionary *nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbAnnotationScaleCollectionImp *scales = nullptr;
    KtDbAnnotationScaleCollectionImp *views = nullptr;
    if (KtDbObjectContextManager *manager = db->objectContextManager()) {
        scales = KtDbAnnotationScaleCollectionImp::getImpl(
                manager->contextCollection(L"ACDB_ANNOTATIONSCALES"));
        views = KtDbAnnotationScaleCollectionImp::getImpl(
                manager->contextCollection(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION"));
    }

    KtDbDictionary *list = nullptr;
    KtDbObjectId listId;
    if (nod->getAt(L"ACAD_SCALELIST", listId) == Tavo::eOk && !listId.isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, listId, KtDb::kForWrite) == Tavo::eOk) {
            list = KtDbDictionary::cast(object);
            if (!list)
                (void)object->close();
        }
    } else {
        list = new KtDbDictionary;
        if (nod->setAt(L"ACAD_SCALELIST", list, listId) != Tavo::eOk) {
            delete list;
            list = nullptr;
        }
    }
    if (!list) {
        (void)nod->close();
        return;
    }
    if (list->numEntries() > 0) {
        (void)list->close();
        (void)nod->close();
        return;
    }

    bool first = true;
    for (const StandardScale &row : kStandardScales) {
        auto *scale = new KtDbScale;
        scale->setScaleName(row.name);
        (void)scale->setDrawingUnits(row.drawingUnits);
        (void)scale->setPaperUnits(row.paperUnits);
        (void)scale->setIsUnitScale(first);
        (void)scale->setIsTemporaryScale(false);
        KtDbObjectId scaleId;
        if (list->setAt(row.key, scale, scaleId) != Tavo::eOk) {
            delete scale;
            first = false;
            continue;
        }
        KtDbAnnotationScale *annotation = scalesMakeAnnotationScale(row, scaleId, false);
        if (first)
            (void)KtDbImpDatabase::of(db)->headerVar().setCannoscale(annotation);
        // The collections take the scales they do not hold yet.
        if (!scales || !scales->enterContext(annotation))
            delete annotation;
        // Only the viewport collection's unit scale carries the flag.
        KtDbAnnotationScale *view = scalesMakeAnnotationScale(row, scaleId, first);
        if (!views || !views->enterContext(view))
            delete view;
        (void)scale->close();
        first = false;
    }
    (void)list->close();
    (void)nod->close();
}

Tavo::ErrorStatus createVisualStyle(KtDbDictionary *dict, int type, const wchar_t *name,
                                    bool internalUseOnly)
{
    if (!dict || !name)
        return Tavo::eInvalidInput;
    auto *style = new KtDbVisualStyle;
    (void)style->setDescription(name);
    // Configures every property for the type.
    (void)style->setType(type);
    style->setInternalUseOnly(internalUseOnly);
    KtDbObjectId id;
    const Tavo::ErrorStatus es = dict->setAt(style->description(), style, id);
    if (es != Tavo::eOk) {
        delete style;
        return es;
    }
    (void)style->close();
    return Tavo::eOk;
}

bool checkDefVisualStyleName(const KtString &name, int &type)
{
    const wchar_t *text = name.kwszPtr();
    if (!text)
        return false;
    std::wstring folded;
    for (const wchar_t *c = text; *c; ++c) {
        if (folded.size() >= 23 || static_cast<std::uint32_t>(*c) >= 128)
            return false;
        folded.push_back(*c >= L'A' && *c <= L'Z' ? static_cast<wchar_t>(*c - L'A' + L'a') : *c);
    }
    // The wireframe and hidden styles are made under names that differ from their lookup
    // keys; both forms count, so a present default is recognised and not made again.
    if (folded == L"3dwireframe")
        folded = L"wireframe";
    else if (folded == L"3d hidden")
        folded = L"hidden";
    const std::uint32_t found = KtDbVisualStyleDefVSChk::Search(folded.c_str());
    if (found == 0xFFFFFFFFu)
        return false;
    type = static_cast<int>(found);
    return true;
}

void ktdbVerifyDefVisualStyles(KtDbImpDatabase *imp)
{
    KtDbDatabase *db = imp ? imp->owner() : nullptr;
    if (!db)
        return;
    KtDbDictionary *nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbObjectId styleDictId;
    bool present = nod->getAt(L"ACAD_VISUALSTYLE", styleDictId) == Tavo::eOk
                   && !styleDictId.isNull() && !styleDictId.isErased();
    KtDbDictionary *styles = nullptr;
    if (!present) {
        styles = new KtDbDictionary;
        if (nod->setAt(L"ACAD_VISUALSTYLE", styles, styleDictId) != Tavo::eOk) {
            delete styles;
            (void)nod->close();
            return;
        }
        imp->headerVar()._setvisualStyleDicId(styleDictId);
    } else {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, styleDictId, KtDb::kForWrite) == Tavo::eOk) {
            styles = KtDbDictionary::cast(object);
            if (!styles)
                (void)object->close();
        }
    }
    if (!styles) {
        (void)nod->close();
        return;
    }

    std::uint32_t mask = 0;
    if (styles->numEntries() > 0) {
        KtDbDictionaryIterator *it = styles->newIterator();
        for (; it && !it->done(); it->next()) {
            if (it->objectId().isErased())
                continue;
            int type = 0;
            if (checkDefVisualStyleName(KtString(it->name()), type))
                mask |= 1u << (static_cast<std::uint32_t>(type) % 32);
        }
        delete it;
    }
    if ((mask & kAllDefaultStylesMask) != kAllDefaultStylesMask) {
        for (const DefaultVisualStyle &style : kDefaultVisualStyles) {
            if (mask & (1u << (static_cast<std::uint32_t>(style.lookup) % 32)))
                continue;
            (void)createVisualStyle(styles, style.type, style.name, style.internalUseOnly);
        }
    }
    (void)styles->close();
    (void)nod->close();
}

KtDbObjectId KtDbImpDatabase::scaleListDictionaryId(bool createIfNotFound)
{
    KtDbObjectId id = m_pOwner->scaleListDictionaryId();
    if (!createIfNotFound || (!id.isNull() && !id.isErased()))
        return id;
    // Recording that is off already (a save turns it off) stays off.
    const bool recording = !isUndoRecordingDisabled();
    if (recording)
        m_pOwner->disableUndoRecording(true);
    ktdbInitializeAnnotationScales(m_pOwner);
    if (recording)
        m_pOwner->disableUndoRecording(false);
    return m_pOwner->scaleListDictionaryId();
}

KtDbObjectId KtDbImpDatabase::visualStyleDictionaryId(bool createIfNotFound)
{
    KtDbObjectId id = m_pOwner->visualStyleDictionaryId();
    if (!createIfNotFound || (!id.isNull() && !id.isErased()))
        return id;
    const bool recording = !isUndoRecordingDisabled();
    if (recording)
        m_pOwner->disableUndoRecording(true);
    ktdbVerifyDefVisualStyles(this);
    if (recording)
        m_pOwner->disableUndoRecording(false);
    return m_pOwner->visualStyleDictionaryId();
}
