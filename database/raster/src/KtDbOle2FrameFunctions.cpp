// The OLE2 frame functions: hit test, rotation and the text attributes in extended data.

#include "KtDbOle2FrameFunctions.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbOle2Frame.h"
#include "KtDbOle2FrameImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeLine2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace {

const KtDbOle2FrameImp *oleFnImp(const KtDbOle2Frame *frame)
{
    return frame ? static_cast<const KtDbOle2FrameImp *>(
                   KtDbSystemInternals::getImpObject(const_cast<KtDbOle2Frame *>(frame)))
                 : nullptr;
}

bool oleFnIsText(const resbuf *rb, const wchar_t *text)
{
    return rb && rb->restype == 1000 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

resbuf *oleFnNewText(int code, const wchar_t *text)
{
    resbuf *rb = ktutNewRb(code);
    if (rb)
        (void)ktutNewString(text ? text : L"", rb->resval.rstring);
    return rb;
}

resbuf *oleFnNewShort(int code, short value)
{
    resbuf *rb = ktutNewRb(code);
    if (rb)
        rb->resval.rint = value;
    return rb;
}

/// The attribute block of a frame that has none, every attribute at its first value.
resbuf *oleFnNewBlock()
{
    struct Attribute
    {
        short code;
        int valueCode;
    };

    static const Attribute kAttributes[] = {{70, 1070}, {71, 1070}, {40, 1040}, {41, 1040},
                                            {42, 1040}, {72, 1070}, {3, 1000},  {90, 1071},
                                            {43, 1040}, {4, 1000},  {91, 1071}, {44, 1040}};
    resbuf *head = oleFnNewText(1000, L"OLEBEGIN");
    resbuf *tail = head;
    for (const Attribute &attribute : kAttributes) {
        if (!tail)
            break;
        tail->rbnext = oleFnNewShort(1070, attribute.code);
        tail = tail->rbnext;
        if (!tail)
            break;
        tail->rbnext = attribute.valueCode == 1000 ? oleFnNewText(1000, L"")
                                                   : ktutNewRb(attribute.valueCode);
        tail = tail->rbnext;
    }
    if (tail)
        tail->rbnext = oleFnNewText(1000, L"OLEEND");
    if (!tail || !tail->rbnext) {
        (void)ktutRelRb(head);
        return nullptr;
    }
    return head;
}

/// The value group after the 1070 pair of code inside the first attribute block of list; null
/// when there is none.
resbuf *oleFnFindValue(resbuf *list, short code)
{
    resbuf *rb = list;
    while (rb && !oleFnIsText(rb, L"OLEBEGIN"))
        rb = rb->rbnext;
    if (!rb)
        return nullptr;
    for (rb = rb->rbnext; rb && !oleFnIsText(rb, L"OLEEND"); rb = rb->rbnext) {
        if (rb->restype == 1070 && rb->resval.rint == code)
            return rb->rbnext && !oleFnIsText(rb->rbnext, L"OLEEND") ? rb->rbnext : nullptr;
    }
    return nullptr;
}

} // namespace

resbuf *getOle2FrameEntAttInXData(const KtDbOle2Frame *frame, short code)
{
    if (!frame)
        return nullptr;
    resbuf *list = frame->xData(L"ACAD");
    resbuf *found = oleFnFindValue(list, code);
    resbuf *copy = nullptr;
    if (found) {
        copy = ktutNewRb(found->restype);
        if (copy) {
            copy->resval = found->resval;
            if (found->restype == 1000 || found->restype == 1001) {
                copy->resval.rstring = nullptr;
                (void)ktutNewString(found->resval.rstring ? found->resval.rstring : L"",
                                    copy->resval.rstring);
            }
        }
    }
    (void)ktutRelRb(list);
    return copy;
}

resbuf *setOle2FrameEntAttInXData(resbuf *&list, short code)
{
    if (!list) {
        list = oleFnNewText(1001, L"ACAD");
        if (!list)
            return nullptr;
        list->rbnext = oleFnNewBlock();
    } else if (!oleFnFindValue(list, code)) {
        resbuf *rb = list;
        bool hasBlock = false;
        for (; rb; rb = rb->rbnext)
            hasBlock = hasBlock || oleFnIsText(rb, L"OLEBEGIN");
        if (!hasBlock) {
            resbuf *tail = list;
            while (tail->rbnext)
                tail = tail->rbnext;
            tail->rbnext = oleFnNewBlock();
        }
    }
    return oleFnFindValue(list, code);
}

namespace {

template <class Store>
Tavo::ErrorStatus oleFnSet(KtDbOle2Frame *frame, std::initializer_list<short> codes, Store store)
{
    if (!oleFnImp(frame))
        return Tavo::eNullEntityPointer;
    resbuf *list = frame->xData(L"ACAD");
    int index = 0;
    for (short code : codes) {
        resbuf *value = setOle2FrameEntAttInXData(list, code);
        if (!value) {
            (void)ktutRelRb(list);
            return Tavo::eInvalidInput;
        }
        store(*value, index++);
    }
    const Tavo::ErrorStatus es = frame->setXData(list);
    (void)ktutRelRb(list);
    return es;
}

void oleFnStoreText(resbuf &value, const wchar_t *text)
{
    if (value.restype == 1000 || value.restype == 1001)
        (void)ktutUpdString(text ? text : L"", value.resval.rstring);
}

Tavo::ErrorStatus oleFnGetReal(const KtDbOle2Frame *frame, short code, double &out)
{
    if (!oleFnImp(frame))
        return Tavo::eNullEntityPointer;
    resbuf *rb = getOle2FrameEntAttInXData(frame, code);
    if (!rb)
        return Tavo::eInvalidInput;
    out = rb->resval.rreal;
    (void)ktutRelRb(rb);
    return Tavo::eOk;
}

Tavo::ErrorStatus oleFnGetLong(const KtDbOle2Frame *frame, short code, int &out)
{
    if (!oleFnImp(frame))
        return Tavo::eNullEntityPointer;
    resbuf *rb = getOle2FrameEntAttInXData(frame, code);
    if (!rb)
        return Tavo::eInvalidInput;
    out = rb->resval.rlong;
    (void)ktutRelRb(rb);
    return Tavo::eOk;
}

Tavo::ErrorStatus oleFnGetText(const KtDbOle2Frame *frame, short code, wchar_t *&out)
{
    if (!oleFnImp(frame))
        return Tavo::eNullEntityPointer;
    resbuf *rb = getOle2FrameEntAttInXData(frame, code);
    if (!rb)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = ktutNewString(rb->resval.rstring ? rb->resval.rstring : L"", out);
    (void)ktutRelRb(rb);
    return es;
}

} // namespace

Tavo::ErrorStatus ktdbOleHitTest(const KtDbOle2Frame *frame, const KtGePoint3d &point,
                                 const KtGeVector3d &viewDir)
{
    const KtDbOle2FrameImp *imp = oleFnImp(frame);
    if (!imp)
        return Tavo::eNullEntityPointer;
    if (KtDbDatabase *db = frame->database()) {
        const KtDbImpDatabase *dbImp = KtDbSystemInternals::getImpDatabase(db);
        if (dbImp && dbImp->headerVar().oleFrame() == 0)
            return Tavo::eNotApplicable;
    }
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(-viewDir);
    CRectangle3d c;
    imp->position(c);
    const KtGeVector3d u = c.lowRight - c.lowLeft;
    const KtGeVector3d v = c.upLeft - c.lowLeft;
    const double width = c.lowRight.x - c.lowLeft.x;
    const double height = c.upLeft.y - c.lowLeft.y;
    const KtGePoint3d o3 = toPlane * c.lowLeft;
    const KtGePoint3d p3 = toPlane * point;
    KtGeVector3d u3 = u;
    KtGeVector3d v3 = v;
    u3.transformBy(toPlane);
    v3.transformBy(toPlane);
    const KtGePoint2d o(o3.x, o3.y);
    const KtGePoint2d p(p3.x, p3.y);
    KtGeVector2d u2(u3.x, u3.y);
    KtGeVector2d v2(v3.x, v3.y);
    if (u2.length() == 0.0)
        return Tavo::eInvalidInput;
    u2.normalize();
    v2.normalize();
    KtGePoint2d a;
    KtGePoint2d b;
    if (!KtGeLine2d(p, u2).intersectWith(KtGeLine2d(o, v2), a)
        || !KtGeLine2d(p, v2).intersectWith(KtGeLine2d(o, u2), b))
        return Tavo::eOutOfRange;
    const double s = (b - o).dotProduct(u2);
    const double t = (a - o).dotProduct(v2);
    return s >= 0.0 && s <= width && t >= 0.0 && t <= height ? Tavo::eOk : Tavo::eOutOfRange;
}

Tavo::ErrorStatus ktdbOleGetRotationMatrix(const KtDbOle2Frame *frame, KtGeMatrix3d &matrix)
{
    matrix.setToIdentity();
    const KtDbOle2FrameImp *imp = oleFnImp(frame);
    if (!imp)
        return Tavo::eNullEntityPointer;
    CRectangle3d c;
    imp->position(c);
    const KtGeVector3d u = c.lowRight - c.lowLeft;
    const KtGeVector3d w = c.upRight - c.lowLeft;
    const double angle = std::atan2(u.y, u.x);
    const KtGeVector3d axis = u.crossProduct(w).normal();
    if (angle != 0.0)
        matrix.setToRotation(angle, axis, c.lowLeft);
    if (axis.z < 0.0) {
        matrix(0, 1) = -matrix(0, 1);
        matrix(1, 1) = -matrix(1, 1);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus ktdbOleGetOriginalWidthHeight(const KtDbOle2Frame *frame, double &width,
                                                double &height)
{
    double w = 0.0;
    double h = 0.0;
    Tavo::ErrorStatus es = oleFnGetReal(frame, 41, w);
    if (es == Tavo::eOk)
        es = oleFnGetReal(frame, 42, h);
    if (es != Tavo::eOk)
        return es;
    width = w;
    height = h;
    return Tavo::eOk;
}

Tavo::ErrorStatus ktdbOleSetOriginalWidthHeight(KtDbOle2Frame *frame, double width, double height)
{
    return oleFnSet(frame, {41, 42}, [&](resbuf &value, int index) {
        value.resval.rreal = index == 0 ? width : height;
    });
}

Tavo::ErrorStatus ktdbOleGetSelectedFontName(const KtDbOle2Frame *frame, wchar_t *&fontName)
{
    return oleFnGetText(frame, 3, fontName);
}

Tavo::ErrorStatus ktdbOleSetSelectedFontName(KtDbOle2Frame *frame, const wchar_t *fontName)
{
    return oleFnSet(frame, {3}, [&](resbuf &value, int) { oleFnStoreText(value, fontName); });
}

Tavo::ErrorStatus ktdbOleGetSelectedFontPointSize(const KtDbOle2Frame *frame, int &pointSize)
{
    return oleFnGetLong(frame, 90, pointSize);
}

Tavo::ErrorStatus ktdbOleSetSelectedFontPointSize(KtDbOle2Frame *frame, int pointSize)
{
    return oleFnSet(frame, {90}, [&](resbuf &value, int) { value.resval.rlong = pointSize; });
}

Tavo::ErrorStatus ktdbOleGetSelectedTextSizeInTavoUnits(const KtDbOle2Frame *frame,
                                                        double &textSize)
{
    return oleFnGetReal(frame, 43, textSize);
}

Tavo::ErrorStatus ktdbOleSetSelectedTextSizeInTavoUnits(KtDbOle2Frame *frame, double textSize)
{
    return oleFnSet(frame, {43}, [&](resbuf &value, int) { value.resval.rreal = textSize; });
}

Tavo::ErrorStatus ktdbOleGetOriginalSelectedFontName(const KtDbOle2Frame *frame, wchar_t *&fontName)
{
    return oleFnGetText(frame, 4, fontName);
}

Tavo::ErrorStatus ktdbOleSetOriginalSelectedFontName(KtDbOle2Frame *frame, const wchar_t *fontName)
{
    return oleFnSet(frame, {4}, [&](resbuf &value, int) { oleFnStoreText(value, fontName); });
}

Tavo::ErrorStatus ktdbOleGetOriginalSelectedFontPointSize(const KtDbOle2Frame *frame,
                                                          int &pointSize)
{
    return oleFnGetLong(frame, 91, pointSize);
}

Tavo::ErrorStatus ktdbOleSetOriginalSelectedFontPointSize(KtDbOle2Frame *frame, int pointSize)
{
    return oleFnSet(frame, {91}, [&](resbuf &value, int) { value.resval.rlong = pointSize; });
}

Tavo::ErrorStatus ktdbOleGetOriginalSelectedTextSizeInTavoUnits(const KtDbOle2Frame *frame,
                                                                double &textSize)
{
    return oleFnGetReal(frame, 44, textSize);
}

Tavo::ErrorStatus ktdbOleSetOriginalSelectedTextSizeInTavoUnits(KtDbOle2Frame *frame,
                                                                double textSize)
{
    return oleFnSet(frame, {44}, [&](resbuf &value, int) { value.resval.rreal = textSize; });
}
