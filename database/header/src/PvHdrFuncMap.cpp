// The bindings of the DXF header names: each getter and raw setter of the header record, held
// type-erased and called through value converters made for its exact signature.
#include "PvHdrFuncMap.h"

#include "KtDbHeaderVar.h"
#include "TavoMemory.h"

#include <type_traits>

namespace {

template <class T> struct PvHdrGetterOf;

template <class R> struct PvHdrGetterOf<R (KtDbHeaderVar::*)() const>
{
    using Result = R;
};

template <class T> struct PvHdrSetterOf;

template <class P> struct PvHdrSetterOf<Tavo::ErrorStatus (KtDbHeaderVar::*)(P)>
{
    using Param = P;
};

using PvHdrTextGetter = Tavo::ErrorStatus (KtDbHeaderVar::*)(wchar_t *&) const;

template <class T> void pvHdrPut(PvHdrValue &out, const T &value)
{
    if constexpr (std::is_same_v<T, bool>)
        out.boolValue = value;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        out.intValue = static_cast<long long>(value);
    else if constexpr (std::is_same_v<T, double>)
        out.realValue = value;
    else if constexpr (std::is_same_v<T, KtGePoint2d>)
        out.point2d = value;
    else if constexpr (std::is_same_v<T, KtGePoint3d>)
        out.point3d = value;
    else if constexpr (std::is_same_v<T, KtGeVector3d>)
        out.vector3d = value;
    else if constexpr (std::is_base_of_v<KtDbObjectId, T>)
        out.id = value;
    else if constexpr (std::is_same_v<T, KtCmColor>)
        out.color = value;
    else if constexpr (std::is_same_v<T, KtDbDate>)
        out.date = value;
    else {
        static_assert(std::is_same_v<T, KtDbHandle>, "a header value of no known kind");
        out.handle = value;
    }
}

template <class T> T pvHdrTake(const PvHdrValue &in)
{
    if constexpr (std::is_same_v<T, bool>)
        return in.boolValue;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<T>(in.intValue);
    else if constexpr (std::is_same_v<T, double>)
        return in.realValue;
    else if constexpr (std::is_same_v<T, KtGePoint2d>)
        return in.point2d;
    else if constexpr (std::is_same_v<T, KtGePoint3d>)
        return in.point3d;
    else if constexpr (std::is_same_v<T, KtGeVector3d>)
        return in.vector3d;
    else if constexpr (std::is_base_of_v<KtDbObjectId, T>)
        return T(in.id);
    else if constexpr (std::is_same_v<T, KtCmColor>)
        return in.color;
    else if constexpr (std::is_same_v<T, KtDbDate>)
        return in.date;
    else {
        static_assert(std::is_same_v<T, KtDbHandle>, "a header value of no known kind");
        return in.handle;
    }
}

template <auto Get> Tavo::ErrorStatus pvHdrGetValue(const KtDbHeaderVar &record, PvHdrValue &value)
{
    if constexpr (std::is_same_v<decltype(Get), PvHdrTextGetter>) {
        wchar_t *text = nullptr;
        const Tavo::ErrorStatus es = (record.*Get)(text);
        value.text = text ? text : L"";
        void *p = text;
        ktutDelBuffer(p);
        return es;
    } else {
        using Result = typename PvHdrGetterOf<decltype(Get)>::Result;
        pvHdrPut<std::remove_cv_t<std::remove_reference_t<Result>>>(value, (record.*Get)());
        return Tavo::eOk;
    }
}

template <auto Set> Tavo::ErrorStatus pvHdrSetValue(KtDbHeaderVar &record, const PvHdrValue &value)
{
    using Param = typename PvHdrSetterOf<decltype(Set)>::Param;
    using Decayed = std::remove_cv_t<std::remove_reference_t<Param>>;
    if constexpr (std::is_pointer_v<Decayed>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Decayed>>;
        if constexpr (std::is_same_v<Pointee, wchar_t>) {
            return (record.*Set)(value.text.kwszPtr());
        } else {
            Pointee taken = pvHdrTake<Pointee>(value);
            return (record.*Set)(&taken);
        }
    } else {
        return (record.*Set)(pvHdrTake<Decayed>(value));
    }
}

// The erased forms are only ever cast back to the member's own type, so the casts between
// member types are wanted here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"

template <auto Get, auto Set>
void pvHdrBind(PvHdrFuncMap &map, const wchar_t *name, HeaderVarFuncFlag flag)
{
    (void)map.insert(name, flag, reinterpret_cast<HeaderVarFuncInfo::Getter>(Get),
                     reinterpret_cast<HeaderVarFuncInfo::Setter>(Set), &pvHdrGetValue<Get>,
                     &pvHdrSetValue<Set>);
}

#pragma GCC diagnostic pop

} // namespace

PvHdrFuncMap &PvHdrFuncMap::getSingleton()
{
    static PvHdrFuncMap instance;
    return instance;
}

PvHdrFuncMap::PvHdrFuncMap()
{
    try {
        createHdrFuncMap();
    } catch (...) {
        destroyHdrFuncMap();
        throw;
    }
}

PvHdrFuncMap::~PvHdrFuncMap()
{
    destroyHdrFuncMap();
}

void PvHdrFuncMap::destroyHdrFuncMap()
{
    for (auto &entry : m_map) {
        delete entry.second;
        entry.second = nullptr;
    }
}

bool PvHdrFuncMap::insert(const wchar_t *name, HeaderVarFuncFlag flag,
                          HeaderVarFuncInfo::Getter getter, HeaderVarFuncInfo::Setter setter,
                          HeaderVarFuncInfo::GetValue getValue,
                          HeaderVarFuncInfo::SetValue setValue)
{
    if (name == nullptr)
        return false;
    KtString key(name);
    if (m_map.find(key) != m_map.end())
        return false;
    auto *info = new HeaderVarFuncInfo;
    info->flag = flag;
    info->getter = getter;
    info->setter = setter;
    info->getValue = getValue;
    info->setValue = setValue;
    try {
        m_map.emplace(key, info);
    } catch (...) {
        delete info;
        throw;
    }
    return true;
}

HeaderVarFuncInfo *PvHdrFuncMap::getHdrFuncInfo(const wchar_t *name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_map.find(KtString(name));
    return found == m_map.end() ? nullptr : found->second;
}

#define PV_HDR_BIND(name, flag, getter, setter)                                                    \
    pvHdrBind<&KtDbHeaderVar::getter, &KtDbHeaderVar::setter>(*this, name, flag)

void PvHdrFuncMap::createHdrFuncMap()
{
    PV_HDR_BIND(L"$REQUIREDVERSIONS", kHdrVarInt64, requiredVersions, _setrequiredVersions);
    PV_HDR_BIND(L"$INSBASE", kHdrVarPoint3d, insbase, _setInsbase);
    PV_HDR_BIND(L"$EXTMIN", kHdrVarPoint3d, extmin, _setExtmin);
    PV_HDR_BIND(L"$EXTMAX", kHdrVarPoint3d, extmax, _setExtmax);
    PV_HDR_BIND(L"$LIMMIN", kHdrVarPoint2d, limmin, _setLimmin);
    PV_HDR_BIND(L"$LIMMAX", kHdrVarPoint2d, limmax, _setLimmax);
    PV_HDR_BIND(L"$ORTHOMODE", kHdrVarBool, orthomode, _setOrthomode);
    PV_HDR_BIND(L"$REGENMODE", kHdrVarBool, regenmode, _setRegenmode);
    PV_HDR_BIND(L"$FILLMODE", kHdrVarBool, fillmode, _setFillmode);
    PV_HDR_BIND(L"$QTEXTMODE", kHdrVarBool, qtextmode, _setQtextmode);
    PV_HDR_BIND(L"$MIRRTEXT", kHdrVarBool, mirrtext, _setMirrtext);
    PV_HDR_BIND(L"$DRAGMODE", kHdrVarInt16, dragmode, _setDragmode);
    PV_HDR_BIND(L"$LTSCALE", kHdrVarReal, ltscale, _setLtscale);
    PV_HDR_BIND(L"$OSMODE", kHdrVarInt16, osmode, _setOsmode);
    PV_HDR_BIND(L"$ATTMODE", kHdrVarInt16, attmode, _setAttmode);
    PV_HDR_BIND(L"$TEXTSIZE", kHdrVarReal, textsize, _setTextsize);
    PV_HDR_BIND(L"$TRACEWID", kHdrVarReal, tracewid, _setTracewid);
    PV_HDR_BIND(L"$TEXTSTYLE", kHdrVarObjectId, textstyle, _setTextstyle);
    PV_HDR_BIND(L"$CLAYER", kHdrVarObjectId, clayer, _setClayer);
    PV_HDR_BIND(L"$CELTYPE", kHdrVarObjectId, celtype, _setCeltype);
    PV_HDR_BIND(L"$CECOLOR", kHdrVarColor, cecolor, _setCecolor);
    PV_HDR_BIND(L"$CELTSCALE", kHdrVarReal, celtscale, _setCeltscale);
    PV_HDR_BIND(L"$DISPSILH", kHdrVarBool, dispSilh, _setDispSilh);
    PV_HDR_BIND(L"$DIMSCALE", kHdrVarReal, dimscale, _setDimscale);
    PV_HDR_BIND(L"$DIMASZ", kHdrVarReal, dimasz, _setDimasz);
    PV_HDR_BIND(L"$DIMEXO", kHdrVarReal, dimexo, _setDimexo);
    PV_HDR_BIND(L"$DIMDLI", kHdrVarReal, dimdli, _setDimdli);
    PV_HDR_BIND(L"$DIMRND", kHdrVarReal, dimrnd, _setDimrnd);
    PV_HDR_BIND(L"$DIMDLE", kHdrVarReal, dimdle, _setDimdle);
    PV_HDR_BIND(L"$DIMEXE", kHdrVarReal, dimexe, _setDimexe);
    PV_HDR_BIND(L"$DIMTP", kHdrVarReal, dimtp, _setDimtp);
    PV_HDR_BIND(L"$DIMTM", kHdrVarReal, dimtm, _setDimtm);
    PV_HDR_BIND(L"$DIMTXT", kHdrVarReal, dimtxt, _setDimtxt);
    PV_HDR_BIND(L"$DIMCEN", kHdrVarReal, dimcen, _setDimcen);
    PV_HDR_BIND(L"$DIMTSZ", kHdrVarReal, dimtsz, _setDimtsz);
    PV_HDR_BIND(L"$DIMTOL", kHdrVarBool, dimtol, _setDimtol);
    PV_HDR_BIND(L"$DIMLIM", kHdrVarBool, dimlim, _setDimlim);
    PV_HDR_BIND(L"$DIMTIH", kHdrVarBool, dimtih, _setDimtih);
    PV_HDR_BIND(L"$DIMTOH", kHdrVarBool, dimtoh, _setDimtoh);
    PV_HDR_BIND(L"$DIMSE1", kHdrVarBool, dimse1, _setDimse1);
    PV_HDR_BIND(L"$DIMSE2", kHdrVarBool, dimse2, _setDimse2);
    PV_HDR_BIND(L"$DIMTAD", kHdrVarDimInt, dimtad, _setDimtad);
    PV_HDR_BIND(L"$DIMZIN", kHdrVarDimInt, dimzin, _setDimzin);
    PV_HDR_BIND(L"$DIMBLK", kHdrVarObjectId, dimblk, _setDimblk);
    PV_HDR_BIND(L"$DIMASO", kHdrVarBool, dimaso, _setDimaso);
    PV_HDR_BIND(L"$DIMSHO", kHdrVarBool, dimsho, _setDimsho);
    PV_HDR_BIND(L"$DIMPOST", kHdrVarText, getDimpost, _setDimpost);
    PV_HDR_BIND(L"$DIMAPOST", kHdrVarText, getDimapost, _setDimapost);
    PV_HDR_BIND(L"$DIMALT", kHdrVarBool, dimalt, _setDimalt);
    PV_HDR_BIND(L"$DIMALTD", kHdrVarDimInt, dimaltd, _setDimaltd);
    PV_HDR_BIND(L"$DIMALTF", kHdrVarReal, dimaltf, _setDimaltf);
    PV_HDR_BIND(L"$DIMLFAC", kHdrVarReal, dimlfac, _setDimlfac);
    PV_HDR_BIND(L"$DIMTOFL", kHdrVarBool, dimtofl, _setDimtofl);
    PV_HDR_BIND(L"$DIMTVP", kHdrVarReal, dimtvp, _setDimtvp);
    PV_HDR_BIND(L"$DIMTIX", kHdrVarBool, dimtix, _setDimtix);
    PV_HDR_BIND(L"$DIMSOXD", kHdrVarBool, dimsoxd, _setDimsoxd);
    PV_HDR_BIND(L"$DIMSAH", kHdrVarBool, dimsah, _setDimsah);
    PV_HDR_BIND(L"$DIMBLK1", kHdrVarObjectId, dimblk1, _setDimblk1);
    PV_HDR_BIND(L"$DIMBLK2", kHdrVarObjectId, dimblk2, _setDimblk2);
    PV_HDR_BIND(L"$DIMSTYLE", kHdrVarObjectId, dimstyle, _setDimstyle);
    PV_HDR_BIND(L"$DIMCLRD", kHdrVarColor, dimclrd, _setDimclrd);
    PV_HDR_BIND(L"$DIMCLRE", kHdrVarColor, dimclre, _setDimclre);
    PV_HDR_BIND(L"$DIMCLRT", kHdrVarColor, dimclrt, _setDimclrt);
    PV_HDR_BIND(L"$DIMTFAC", kHdrVarReal, dimtfac, _setDimtfac);
    PV_HDR_BIND(L"$DIMGAP", kHdrVarReal, dimgap, _setDimgap);
    PV_HDR_BIND(L"$DIMJUST", kHdrVarDimInt, dimjust, _setDimjust);
    PV_HDR_BIND(L"$DIMSD1", kHdrVarBool, dimsd1, _setDimsd1);
    PV_HDR_BIND(L"$DIMSD2", kHdrVarBool, dimsd2, _setDimsd2);
    PV_HDR_BIND(L"$DIMTOLJ", kHdrVarInt8, dimtolj, _setDimtolj);
    PV_HDR_BIND(L"$DIMTZIN", kHdrVarDimInt, dimtzin, _setDimtzin);
    PV_HDR_BIND(L"$DIMALTZ", kHdrVarDimInt, dimaltz, _setDimaltz);
    PV_HDR_BIND(L"$DIMALTTZ", kHdrVarDimInt, dimalttz, _setDimalttz);
    PV_HDR_BIND(L"$DIMFIT", kHdrVarDimInt, dimfit, _setDimfit);
    PV_HDR_BIND(L"$DIMUPT", kHdrVarBool, dimupt, _setDimupt);
    PV_HDR_BIND(L"$DIMDEC", kHdrVarDimInt, dimdec, _setDimdec);
    PV_HDR_BIND(L"$DIMTDEC", kHdrVarDimInt, dimtdec, _setDimtdec);
    PV_HDR_BIND(L"$DIMALTU", kHdrVarDimInt, dimaltu, _setDimaltu);
    PV_HDR_BIND(L"$DIMALTTD", kHdrVarDimInt, dimalttd, _setDimalttd);
    PV_HDR_BIND(L"$DIMTXSTY", kHdrVarObjectId, dimtxsty, _setDimtxsty);
    PV_HDR_BIND(L"$DIMAUNIT", kHdrVarDimInt, dimaunit, _setDimaunit);
    PV_HDR_BIND(L"$DIMADEC", kHdrVarDimInt, dimadec, _setDimadec);
    PV_HDR_BIND(L"$DIMALTRND", kHdrVarReal, dimaltrnd, _setDimaltrnd);
    PV_HDR_BIND(L"$DIMAZIN", kHdrVarDimInt, dimazin, _setDimazin);
    PV_HDR_BIND(L"$DIMDSEP", kHdrVarDimInt, dimdsep, _setDimdsep);
    PV_HDR_BIND(L"$DIMATFIT", kHdrVarDimInt, dimatfit, _setDimatfit);
    PV_HDR_BIND(L"$DIMFRAC", kHdrVarDimInt, dimfrac, _setDimfrac);
    PV_HDR_BIND(L"$DIMLDRBLK", kHdrVarObjectId, dimldrblk, _setDimldrblk);
    PV_HDR_BIND(L"$DIMLUNIT", kHdrVarDimInt, dimlunit, _setDimlunit);
    PV_HDR_BIND(L"$DIMLWD", kHdrVarDimInt, dimlwd, _setDimlwd);
    PV_HDR_BIND(L"$DIMLWE", kHdrVarDimInt, dimlwe, _setDimlwe);
    PV_HDR_BIND(L"$DIMTMOVE", kHdrVarDimInt, dimtmove, _setDimtmove);
    PV_HDR_BIND(L"$DIMFXL", kHdrVarReal, dimfxlen, _setDimfxlen);
    PV_HDR_BIND(L"$DIMFXLON", kHdrVarBool, dimfxlenOn, _setDimfxlenOn);
    PV_HDR_BIND(L"$DIMJOGANG", kHdrVarReal, dimjogang, _setDimjogang);
    PV_HDR_BIND(L"$DIMTFILL", kHdrVarInt16, dimtfill, _setDimtfill);
    PV_HDR_BIND(L"$DIMTFILLCLR", kHdrVarColor, dimtfillclr, _setDimtfillclr);
    PV_HDR_BIND(L"$DIMARCSYM", kHdrVarInt16, dimarcsym, _setDimarcsym);
    PV_HDR_BIND(L"$DIMLTYPE", kHdrVarObjectId, dimltype, _setDimltype);
    PV_HDR_BIND(L"$DIMLTEX1", kHdrVarObjectId, dimltex1, _setDimltex1);
    PV_HDR_BIND(L"$DIMLTEX2", kHdrVarObjectId, dimltex2, _setDimltex2);
    PV_HDR_BIND(L"$DIMTXTDIRECTION", kHdrVarBool, dimtxtdirection, _setDimtxtdirection);
    PV_HDR_BIND(L"$DIMUNIT", kHdrVarDimInt, dimunit, _setDimunit);
    PV_HDR_BIND(L"$LUNITS", kHdrVarInt16, lunits, _setLunits);
    PV_HDR_BIND(L"$LUPREC", kHdrVarInt16, luprec, _setLuprec);
    PV_HDR_BIND(L"$SKETCHINC", kHdrVarReal, sketchinc, _setSketchinc);
    PV_HDR_BIND(L"$FILLETRAD", kHdrVarReal, filletrad, _setFilletrad);
    PV_HDR_BIND(L"$AUNITS", kHdrVarInt16, aunits, _setAunits);
    PV_HDR_BIND(L"$AUPREC", kHdrVarInt16, auprec, _setAuprec);
    PV_HDR_BIND(L"$MENU", kHdrVarText, getMenu, _setMenu);
    PV_HDR_BIND(L"$ELEVATION", kHdrVarReal, elevation, _setElevation);
    PV_HDR_BIND(L"$PELEVATION", kHdrVarReal, pelevation, _setPelevation);
    PV_HDR_BIND(L"$THICKNESS", kHdrVarReal, thickness, _setThickness);
    PV_HDR_BIND(L"$LIMCHECK", kHdrVarBool, limcheck, _setLimcheck);
    PV_HDR_BIND(L"$BLIPMODE", kHdrVarBool, blipmode, _setBlipmode);
    PV_HDR_BIND(L"$CHAMFERA", kHdrVarReal, chamfera, _setChamfera);
    PV_HDR_BIND(L"$CHAMFERB", kHdrVarReal, chamferb, _setChamferb);
    PV_HDR_BIND(L"$CHAMFERC", kHdrVarReal, chamferc, _setChamferc);
    PV_HDR_BIND(L"$CHAMFERD", kHdrVarReal, chamferd, _setChamferd);
    PV_HDR_BIND(L"$SKPOLY", kHdrVarBool, skpoly, _setSkpoly);
    PV_HDR_BIND(L"$TDCREATE", kHdrVarDate, tdlCreate, _setTdlCreate);
    PV_HDR_BIND(L"$TDUCREATE", kHdrVarDate, tducreate, _setTduCreate);
    PV_HDR_BIND(L"$TDUPDATE", kHdrVarDate, tdlUpdate, _setTdlUpdate);
    PV_HDR_BIND(L"$TDUUPDATE", kHdrVarDate, tduupdate, _setTduUpdate);
    PV_HDR_BIND(L"$TDINDWG", kHdrVarDate, tddInDwg, _setTddInDwg);
    PV_HDR_BIND(L"$TDUSRTIMER", kHdrVarDate, tddUsrTimer, _setTddUsrTimer);
    PV_HDR_BIND(L"$USRTIMER", kHdrVarBool, usrtimer, _setUsrtimer);
    PV_HDR_BIND(L"$ANGBASE", kHdrVarReal, angbase, _setAngbase);
    PV_HDR_BIND(L"$ANGDIR", kHdrVarBool, angdir, _setAngdir);
    PV_HDR_BIND(L"$PDMODE", kHdrVarInt16, pdmode, _setPdmode);
    PV_HDR_BIND(L"$PDSIZE", kHdrVarReal, pdsize, _setPdsize);
    PV_HDR_BIND(L"$PLINEWID", kHdrVarReal, plinewid, _setPlinewid);
    PV_HDR_BIND(L"$COORDS", kHdrVarInt16, coords, _setCoords);
    PV_HDR_BIND(L"$SPLFRAME", kHdrVarBool, splframe, _setSplframe);
    PV_HDR_BIND(L"$SPLINETYPE", kHdrVarInt16, splinetype, _setSplinetype);
    PV_HDR_BIND(L"$SPLINESEGS", kHdrVarInt16, splinesegs, _setSplinesegs);
    PV_HDR_BIND(L"$ATTDIA", kHdrVarBool, attdia, _setAttdia);
    PV_HDR_BIND(L"$ATTREQ", kHdrVarBool, attreq, _setAttreq);
    PV_HDR_BIND(L"$HANDSEED", kHdrVarHandle, handseed, _setHandseed);
    PV_HDR_BIND(L"$SURFTAB1", kHdrVarInt16, surftab1, _setSurftab1);
    PV_HDR_BIND(L"$SURFTAB2", kHdrVarInt16, surftab2, _setSurftab2);
    PV_HDR_BIND(L"$SURFTYPE", kHdrVarInt16, surftype, _setSurftype);
    PV_HDR_BIND(L"$SURFU", kHdrVarInt16, surfu, _setSurfu);
    PV_HDR_BIND(L"$SURFV", kHdrVarInt16, surfv, _setSurfv);
    PV_HDR_BIND(L"$UCSBASE", kHdrVarObjectId, ucsBase, _setUcsBase);
    PV_HDR_BIND(L"$UCSNAME", kHdrVarObjectId, ucsname, _setUcsname);
    PV_HDR_BIND(L"$UCSORG", kHdrVarPoint3d, ucsorg, _setUcsorg);
    PV_HDR_BIND(L"$UCSXDIR", kHdrVarVector3d, ucsxdir, _setUcsxdir);
    PV_HDR_BIND(L"$UCSYDIR", kHdrVarVector3d, ucsydir, _setUcsydir);
    PV_HDR_BIND(L"$UCSORTHOREF", kHdrVarObjectId, ucsOrthoRef, _setUcsOrthoRef);
    PV_HDR_BIND(L"$UCSORTHOVIEW", kHdrVarInt16, ucsOrthoView, _setUcsOrthoView);
    PV_HDR_BIND(L"$UCSORGTOP", kHdrVarPoint3d, worldUcsOriginTop, _setWorldUcsOriginTop);
    PV_HDR_BIND(L"$UCSORGBOTTOM", kHdrVarPoint3d, worldUcsOriginBottom, _setWorldUcsOriginBottom);
    PV_HDR_BIND(L"$UCSORGLEFT", kHdrVarPoint3d, worldUcsOriginLeft, _setWorldUcsOriginLeft);
    PV_HDR_BIND(L"$UCSORGRIGHT", kHdrVarPoint3d, worldUcsOriginRight, _setWorldUcsOriginRight);
    PV_HDR_BIND(L"$UCSORGFRONT", kHdrVarPoint3d, worldUcsOriginFront, _setWorldUcsOriginFront);
    PV_HDR_BIND(L"$UCSORGBACK", kHdrVarPoint3d, worldUcsOriginBack, _setWorldUcsOriginBack);
    PV_HDR_BIND(L"$PUCSBASE", kHdrVarObjectId, pucsBase, _setPucsBase);
    PV_HDR_BIND(L"$PUCSNAME", kHdrVarObjectId, pucsname, _setPucsname);
    PV_HDR_BIND(L"$PUCSORG", kHdrVarPoint3d, pucsorg, _setPucsorg);
    PV_HDR_BIND(L"$PUCSXDIR", kHdrVarVector3d, pucsxdir, _setPucsxdir);
    PV_HDR_BIND(L"$PUCSYDIR", kHdrVarVector3d, pucsydir, _setPucsydir);
    PV_HDR_BIND(L"$PUCSORTHOREF", kHdrVarObjectId, pucsOrthoRef, _setPucsOrthoRef);
    PV_HDR_BIND(L"$PUCSORTHOVIEW", kHdrVarInt16, pucsOrthoView, _setPucsOrthoView);
    PV_HDR_BIND(L"$PUCSORGTOP", kHdrVarPoint3d, worldPucsOriginTop, _setWorldPucsOriginTop);
    PV_HDR_BIND(L"$PUCSORGBOTTOM", kHdrVarPoint3d, worldPucsOriginBottom,
                _setWorldPucsOriginBottom);
    PV_HDR_BIND(L"$PUCSORGLEFT", kHdrVarPoint3d, worldPucsOriginLeft, _setWorldPucsOriginLeft);
    PV_HDR_BIND(L"$PUCSORGRIGHT", kHdrVarPoint3d, worldPucsOriginRight, _setWorldPucsOriginRight);
    PV_HDR_BIND(L"$PUCSORGFRONT", kHdrVarPoint3d, worldPucsOriginFront, _setWorldPucsOriginFront);
    PV_HDR_BIND(L"$PUCSORGBACK", kHdrVarPoint3d, worldPucsOriginBack, _setWorldPucsOriginBack);
    PV_HDR_BIND(L"$USERI1", kHdrVarInt16, useri1, _setUseri1);
    PV_HDR_BIND(L"$USERI2", kHdrVarInt16, useri2, _setUseri2);
    PV_HDR_BIND(L"$USERI3", kHdrVarInt16, useri3, _setUseri3);
    PV_HDR_BIND(L"$USERI4", kHdrVarInt16, useri4, _setUseri4);
    PV_HDR_BIND(L"$USERI5", kHdrVarInt16, useri5, _setUseri5);
    PV_HDR_BIND(L"$USERR1", kHdrVarReal, userr1, _setUserr1);
    PV_HDR_BIND(L"$USERR2", kHdrVarReal, userr2, _setUserr2);
    PV_HDR_BIND(L"$USERR3", kHdrVarReal, userr3, _setUserr3);
    PV_HDR_BIND(L"$USERR4", kHdrVarReal, userr4, _setUserr4);
    PV_HDR_BIND(L"$USERR5", kHdrVarReal, userr5, _setUserr5);
    PV_HDR_BIND(L"$WORLDVIEW", kHdrVarBool, worldview, _setWorldview);
    PV_HDR_BIND(L"$SHADEDGE", kHdrVarInt16, shadedge, _setShadedge);
    PV_HDR_BIND(L"$SHADEDIF", kHdrVarInt16, shadedif, _setShadedif);
    PV_HDR_BIND(L"$TILEMODE", kHdrVarBool, tilemode, _setTilemode);
    PV_HDR_BIND(L"$MAXACTVP", kHdrVarInt16, maxactvp, _setMaxactvp);
    PV_HDR_BIND(L"$PINSBASE", kHdrVarPoint3d, pinsbase, _setPinsbase);
    PV_HDR_BIND(L"$PLIMCHECK", kHdrVarBool, plimcheck, _setPlimcheck);
    PV_HDR_BIND(L"$PEXTMIN", kHdrVarPoint3d, pextmin, _setPextmin);
    PV_HDR_BIND(L"$PEXTMAX", kHdrVarPoint3d, pextmax, _setPextmax);
    PV_HDR_BIND(L"$PLIMMIN", kHdrVarPoint2d, plimmin, _setPlimmin);
    PV_HDR_BIND(L"$PLIMMAX", kHdrVarPoint2d, plimmax, _setPlimmax);
    PV_HDR_BIND(L"$UNITMODE", kHdrVarInt16, unitmode, _setUnitmode);
    PV_HDR_BIND(L"$VISRETAIN", kHdrVarBool, visretain, _setVisretain);
    PV_HDR_BIND(L"$PLINEGEN", kHdrVarBool, plinegen, _setPlinegen);
    PV_HDR_BIND(L"$PSLTSCALE", kHdrVarBool, psltscale, _setPsltscale);
    PV_HDR_BIND(L"$TREEDEPTH", kHdrVarInt16, treedepth, _setTreedepth);
    PV_HDR_BIND(L"$CMLSTYLE", kHdrVarObjectId, cmlstyleID, _setCmlstyleID);
    PV_HDR_BIND(L"$CMLJUST", kHdrVarInt16, cmljust, _setCmljust);
    PV_HDR_BIND(L"$CMLSCALE", kHdrVarReal, cmlscale, _setCmlscale);
    PV_HDR_BIND(L"$PROXYGRAPHICS", kHdrVarInt16, saveproxygraphics, _setSaveproxygraphics);
    PV_HDR_BIND(L"$MEASUREMENT", kHdrVarMeasurement, measurement, _setMeasurement);
    PV_HDR_BIND(L"$CELWEIGHT", kHdrVarLineWeight, celweight, _setCelweight);
    PV_HDR_BIND(L"$ENDCAPS", kHdrVarEndCaps, endCaps, _setEndCaps);
    PV_HDR_BIND(L"$JOINSTYLE", kHdrVarJoinStyle, joinStyle, _setJoinStyle);
    PV_HDR_BIND(L"$LWDISPLAY", kHdrVarBool, lineWeightDisplay, _setLineWeightDisplay);
    PV_HDR_BIND(L"$INSUNITS", kHdrVarUnits, insunits, _setInsunits);
    PV_HDR_BIND(L"$HYPERLINKBASE", kHdrVarText, getHyperlinkBase, _setHyperlinkBase);
    PV_HDR_BIND(L"$STYLESHEET", kHdrVarText, getStyleSheet, _setStyleSheet);
    PV_HDR_BIND(L"$XEDIT", kHdrVarBool, xrefEditEnabled, _setXrefEditEnabled);
    PV_HDR_BIND(L"$CEPSNTYPE", kHdrVarPlotStyleNameType, cePlotStyleNameType,
                _setCePlotStyleNameType);
    PV_HDR_BIND(L"$CEPSNID", kHdrVarObjectId, cePlotStyleNameId, _setCePlotStyleNameId);
    PV_HDR_BIND(L"$PSTYLEMODE", kHdrVarBool, plotStyleMode, _setPlotStyleMode);
    PV_HDR_BIND(L"$FINGERPRINTGUID", kHdrVarText, getFingerprintGuid, _setFingerprintGuid);
    PV_HDR_BIND(L"$VERSIONGUID", kHdrVarText, getVersionGuid, _setVersionGuid);
    PV_HDR_BIND(L"$EXTNAMES", kHdrVarBool, extnames, _setExtnames);
    PV_HDR_BIND(L"$PSVPSCALE", kHdrVarReal, viewportScaleDefault, _setViewportScaleDefault);
    PV_HDR_BIND(L"$OLESTARTUP", kHdrVarBool, oleStartUp, _setOleStartUp);
    PV_HDR_BIND(L"$SORTENTS", kHdrVarInt8, sortEnts, _setSortEnts);
    PV_HDR_BIND(L"$INDEXCTL", kHdrVarInt8, indexctl, _setIndexctl);
    PV_HDR_BIND(L"$HIDETEXT", kHdrVarInt8, hideText, _setHideText);
    PV_HDR_BIND(L"$XCLIPFRAME", kHdrVarInt8, xclipFrame, _setXclipFrame);
    PV_HDR_BIND(L"$HALOGAP", kHdrVarInt8, haloGap, _setHaloGap);
    PV_HDR_BIND(L"$OBSCOLOR", kHdrVarInt16, obscuredColor, _setObscuredColor);
    PV_HDR_BIND(L"$OBSLTYPE", kHdrVarInt8, obscuredLineType, _setObscuredLineType);
    PV_HDR_BIND(L"$INTERSECTIONDISPLAY", kHdrVarInt8, intersectDisplay, _setIntersectDisplay);
    PV_HDR_BIND(L"$INTERSECTIONCOLOR", kHdrVarInt16, intersectColor, _setIntersectColor);
    PV_HDR_BIND(L"$DIMASSOC", kHdrVarInt8, dimAssoc, _setDimAssoc);
    PV_HDR_BIND(L"$PROJECTNAME", kHdrVarText, getProjectName, _setProjectName);
    PV_HDR_BIND(L"$CAMERADISPLAY", kHdrVarBool, cameradisplay, _setcameradisplay);
    PV_HDR_BIND(L"$LENSLENGTH", kHdrVarReal, lenslength, _setlenslength);
    PV_HDR_BIND(L"$CAMERAHEIGHT", kHdrVarReal, cameraheight, _setcameraheight);
    PV_HDR_BIND(L"$STEPSPERSEC", kHdrVarReal, stepspersec, _setstepspersec);
    PV_HDR_BIND(L"$STEPSIZE", kHdrVarReal, stepsize, _setstepsize);
    PV_HDR_BIND(L"$3DDWFPREC", kHdrVarReal, get3dDwfPrec, _set3dDwfPrec);
    PV_HDR_BIND(L"$PSOLWIDTH", kHdrVarReal, psolwidth, _setpsolwidth);
    PV_HDR_BIND(L"$PSOLHEIGHT", kHdrVarReal, psolheight, _setpsolheight);
    PV_HDR_BIND(L"$LOFTANG1", kHdrVarReal, loftang1, _setloftang1);
    PV_HDR_BIND(L"$LOFTANG2", kHdrVarReal, loftang2, _setloftang2);
    PV_HDR_BIND(L"$LOFTMAG1", kHdrVarReal, loftmag1, _setloftmag1);
    PV_HDR_BIND(L"$LOFTMAG2", kHdrVarReal, loftmag2, _setloftmag2);
    PV_HDR_BIND(L"$LOFTPARAM", kHdrVarInt16, loftparam, _setloftparam);
    PV_HDR_BIND(L"$LOFTNORMALS", kHdrVarInt8, loftnormals, _setloftnormals);
    PV_HDR_BIND(L"$LATITUDE", kHdrVarReal, latitude, _setlatitude);
    PV_HDR_BIND(L"$LONGITUDE", kHdrVarReal, longitude, _setlongitude);
    PV_HDR_BIND(L"$NORTHDIRECTION", kHdrVarReal, northdirection, _setnorthdirection);
    PV_HDR_BIND(L"$TIMEZONE", kHdrVarInt16, timezone, _settimezone);
    PV_HDR_BIND(L"$LIGHTGLYPHDISPLAY", kHdrVarInt8, lightglyphdisplay, _setlightglyphdisplay);
    PV_HDR_BIND(L"$TILEMODELIGHTSYNCH", kHdrVarInt8, tilemodelightsynch, _settilemodelightsynch);
    PV_HDR_BIND(L"$CMATERIAL", kHdrVarObjectId, cmaterial, _setcmaterial);
    PV_HDR_BIND(L"$SOLIDHIST", kHdrVarInt8, solidhist, _setsolidhist);
    PV_HDR_BIND(L"$SHOWHIST", kHdrVarInt8, showhist, _setshowhist);
    PV_HDR_BIND(L"$DWFFRAME", kHdrVarInt8, dwfframe, _setdwfframe);
    PV_HDR_BIND(L"$DGNFRAME", kHdrVarInt8, dgnframe, _setdgnframe);
    PV_HDR_BIND(L"$REALWORLDSCALE", kHdrVarBool, realWorldScale, _setRealWorldScale);
    PV_HDR_BIND(L"$INTERFERECOLOR", kHdrVarColor, interfereclr, _setinterfereclr);
    PV_HDR_BIND(L"$INTERFEREOBJVS", kHdrVarObjectId, interfereObjVisStyle,
                _setInterfereObjVisStyle);
    PV_HDR_BIND(L"$INTERFEREVPVS", kHdrVarObjectId, interfereVpVisStyle, _setInterfereVpVisStyle);
    PV_HDR_BIND(L"$CSHADOW", kHdrVarInt8, cshadow, _setcshadow);
    PV_HDR_BIND(L"$SHADOWPLANELOCATION", kHdrVarReal, shadowplanelocation, _setshadowplanelocation);
    PV_HDR_BIND(L"$DRAGVS", kHdrVarObjectId, dragvs, _setdragvs);
    PV_HDR_BIND(L"$CYCLECURR", kHdrVarInt16, cyclecurr, _setCyclecurr);
    PV_HDR_BIND(L"$CYCLEKEEP", kHdrVarInt16, cyclekeep, _setCyclekeep);
    PV_HDR_BIND(L"$FIELDEVAL", kHdrVarInt8, fieldEval, _setFieldEval);
}

#undef PV_HDR_BIND
