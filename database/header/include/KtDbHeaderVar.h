#pragma once

// The record of one drawing's header variables: values, ids of the fixed tables and
// dictionaries, and the editing-time mark.

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbDate.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbAnnotationScale;
class KtDbDatabase;

/// Every database implementation owns one. Texts are owned C-heap strings (ktutNewString), null
/// standing for the empty text; the getters named get… hand out a copy the caller frees with
/// ktutDelBuffer. Values move between records only through filers, so the record is not
/// copyable.
class PVDATABASE_EXPORT KtDbHeaderVar
{
public:
    /// The record a database implementation builds: every default, new GUIDs, the time mark and
    /// the user timer at the current universal time, all table and dictionary ids null.
    explicit KtDbHeaderVar(KtDbDatabase *database);
    /// A record of defaults without a database: no GUIDs and zero dates.
    KtDbHeaderVar();
    KtDbHeaderVar(const KtDbHeaderVar &) = delete;
    KtDbHeaderVar &operator=(const KtDbHeaderVar &) = delete;
    ~KtDbHeaderVar();

    /// text = a new version-4 GUID in its 36-character upper-case form. eGuidNoAddress (text
    /// empty) when the platform gave no random bytes, eOutOfMemory (text null) or eOk.
    static Tavo::ErrorStatus newGuid(wchar_t *&text);

    void setdatabase(KtDbDatabase *database) { m_pDatabase = database; }

    // Copies of the texts; each answers eOutOfMemory or eOk.
    /// PROJECTNAME, the empty text when none is set.
    Tavo::ErrorStatus getProjectName(wchar_t *&text) const;
    /// HYPERLINKBASE; null stays null.
    Tavo::ErrorStatus getHyperlinkBase(wchar_t *&text) const;
    Tavo::ErrorStatus getStyleSheet(wchar_t *&text) const;
    Tavo::ErrorStatus getFingerprintGuid(wchar_t *&text) const;
    Tavo::ErrorStatus getVersionGuid(wchar_t *&text) const;
    Tavo::ErrorStatus getMenu(wchar_t *&text) const;

    /// Stores a copy of text (null gives null); no notice, no undo. eOutOfMemory (the old text
    /// already freed) or eOk.
    Tavo::ErrorStatus setHyperlinkBase(const wchar_t *text);
    /// Stores a copy of text (null gives null) as FINGERPRINTGUID; no notice, no undo.
    /// eOutOfMemory (the old text already freed) or eOk.
    Tavo::ErrorStatus setFingerprintGuid(const wchar_t *text);
    /// eNotImplementedYet: these change through the undoable setters and the file readers.
    Tavo::ErrorStatus setProjectName(const wchar_t *text);
    Tavo::ErrorStatus setStyleSheet(const wchar_t *text);
    Tavo::ErrorStatus setVersionGuid(const wchar_t *text);

    /// Store EXTMIN or EXTMAX; no notice, no undo. eOk.
    Tavo::ErrorStatus setExtmin(const KtGePoint3d &point);
    Tavo::ErrorStatus setExtmax(const KtGePoint3d &point);
    /// eNotImplementedYet: extents are measured by the graphics views, which report them.
    Tavo::ErrorStatus updateExt(bool exact);

    /// The stored origin of an orthographic UCS; (0, 0, 0) for kNonOrthoView and unknown views.
    KtGePoint3d worldUcsBaseOrigin(KtDb::OrthographicView view) const;
    KtGePoint3d worldPucsBaseOrigin(KtDb::OrthographicView view) const;
    /// eNotImplementedYet: the origins change through their raw setters.
    Tavo::ErrorStatus setWorldUcsBaseOrigin(const KtGePoint3d &origin, KtDb::OrthographicView view);
    Tavo::ErrorStatus setWorldPucsBaseOrigin(const KtGePoint3d &origin,
                                             KtDb::OrthographicView view);
    /// False; view is left as it is.
    bool isUcsOrthographic(KtDb::OrthographicView &view) const;
    bool isPucsOrthographic(KtDb::OrthographicView &view) const;

    /// Advances the editing time to now: TDINDWG grows by the time since the last mark, TDUSRTIMER
    /// becomes that interval while USRTIMER is on, and with stampUpdate TDUUPDATE becomes now.
    void updateTimes(bool stampUpdate);
    // Stamps of the document creator and the R12 reader; no notice, no undo; eOk.
    Tavo::ErrorStatus setTduCreate(const KtDbDate &date);
    Tavo::ErrorStatus setTduUpdate(const KtDbDate &date);
    Tavo::ErrorStatus setTdInDwg(const KtDbDate &duration);
    /// With USRTIMER on, the timers are first advanced to now.
    Tavo::ErrorStatus setTdUsrTimer(const KtDbDate &duration);

    /// TDINDWG, advanced to now first.
    KtDbDate tdindwg() const;

    KtDbDate tddInDwg() const { return tdindwg(); }

    /// TDUSRTIMER, advanced to now first while USRTIMER is on.
    KtDbDate tdusrtimer() const;

    KtDbDate tddUsrTimer() const { return tdusrtimer(); }

    // Variables of the application, kept by the host services: false or 0 without a host.
    bool attdia() const;
    bool attreq() const;
    bool blipmode() const;
    short coords() const;
    short dragmode() const;
    short osmode() const;
    // Without a host these change nothing and answer eOk.
    Tavo::ErrorStatus setAttdia(bool value);
    Tavo::ErrorStatus setAttreq(bool value);
    Tavo::ErrorStatus setBlipmode(bool value);
    Tavo::ErrorStatus setCoords(short value);
    Tavo::ErrorStatus setDragmode(short value);

    Tavo::ErrorStatus _setAttdia(bool value) { return setAttdia(value); }

    Tavo::ErrorStatus _setAttreq(bool value) { return setAttreq(value); }

    Tavo::ErrorStatus _setBlipmode(bool value) { return setBlipmode(value); }

    Tavo::ErrorStatus _setCoords(short value) { return setCoords(value); }

    Tavo::ErrorStatus _setDragmode(short value) { return setDragmode(value); }

    Tavo::ErrorStatus _setOsmode(short value);

    /// Stores HANDSEED; no notice, no undo. eOk.
    Tavo::ErrorStatus _setHandseed(const KtDbHandle &seed)
    {
        m_handseed = seed;
        return Tavo::eOk;
    }

    // Handle seed and real values
    KtDbHandle handseed() const { return m_handseed; }

    double ltscale() const { return m_ltscale; }

    double textsize() const { return m_textsize; }

    double tracewid() const { return m_tracewid; }

    double sketchinc() const { return m_sketchinc; }

    double filletrad() const { return m_filletrad; }

    double thickness() const { return m_thickness; }

    double angbase() const { return m_angbase; }

    double pdsize() const { return m_pdsize; }

    double plinewid() const { return m_plinewid; }

    double userr1() const { return m_userr1; }

    double userr2() const { return m_userr2; }

    double userr3() const { return m_userr3; }

    double userr4() const { return m_userr4; }

    double userr5() const { return m_userr5; }

    double chamfera() const { return m_chamfera; }

    double chamferb() const { return m_chamferb; }

    double chamferc() const { return m_chamferc; }

    double chamferd() const { return m_chamferd; }

    double facetres() const { return m_facetres; }

    double cmlscale() const { return m_cmlscale; }

    double celtscale() const { return m_celtscale; }

    double get3dDwfPrec() const { return m_dwfprecNames; }

    // Time stamps, current colour, text stacking and menu
    KtDbDate tducreate() const { return m_tducreate; }

    KtDbDate tduupdate() const { return m_tduupdate; }

    KtCmColor cecolor() const { return m_cecolor; }

    int tstackalign() const { return m_tstackalign; }

    int tstacksize() const { return m_tstacksize; }

    const wchar_t *menu() const { return m_menu; }

    // Current objects
    KtDbHardPointerId clayer() const { return m_clayer; }

    KtDbHardPointerId textstyle() const { return m_textstyle; }

    KtDbHardPointerId celtype() const { return m_celtype; }

    KtDbHardPointerId tablestyle() const { return m_tablestyle; }

    KtDbHardPointerId mleaderstyle() const { return m_mleaderstyle; }

    KtDbHardPointerId cmlstyleID() const { return m_cmlstyle; }

    // Enumerated values
    KtDb::MeasurementValue measurement() const { return m_measurement; }

    KtDb::LineWeight celweight() const { return m_celweight; }

    KtDb::EndCaps endCaps() const { return m_endCaps; }

    KtDb::JoinStyle joinStyle() const { return m_joinStyle; }

    KtDb::UnitsValue insunits() const { return m_insunits; }

    // 16-bit values
    short treedepth() const { return m_treedepth; }

    short lunits() const { return m_lunits; }

    short luprec() const { return m_luprec; }

    short aunits() const { return m_aunits; }

    short auprec() const { return m_auprec; }

    short attmode() const { return m_attmode; }

    short pdmode() const { return m_pdmode; }

    short useri1() const { return m_useri1; }

    short useri2() const { return m_useri2; }

    short useri3() const { return m_useri3; }

    short useri4() const { return m_useri4; }

    short useri5() const { return m_useri5; }

    short splinesegs() const { return m_splinesegs; }

    short surfu() const { return m_surfu; }

    short surfv() const { return m_surfv; }

    short surftype() const { return m_surftype; }

    short surftab1() const { return m_surftab1; }

    short surftab2() const { return m_surftab2; }

    short splinetype() const { return m_splinetype; }

    short shadedge() const { return m_shadedge; }

    short shadedif() const { return m_shadedif; }

    short unitmode() const { return m_unitmode; }

    short maxactvp() const { return m_maxactvp; }

    short isolines() const { return m_isolines; }

    short saveproxygraphics() const { return m_saveproxygraphics; }

    unsigned short intersectColor() const { return m_intersectColor; }

    short cmljust() const { return m_cmljust; }

    unsigned short obscuredColor() const { return m_obscuredColor; }

    // Flags
    bool plinegen() const { return m_plinegen; }

    bool orthomode() const { return m_orthomode; }

    bool regenmode() const { return m_regenmode; }

    bool fillmode() const { return m_fillmode; }

    bool qtextmode() const { return m_qtextmode; }

    bool psltscale() const { return m_psltscale; }

    bool limcheck() const { return m_limcheck; }

    bool usrtimer() const { return m_usrtimer; }

    bool skpoly() const { return m_skpoly; }

    bool angdir() const { return m_angdir; }

    bool splframe() const { return m_splframe; }

    bool mirrtext() const { return m_mirrtext; }

    bool worldview() const { return m_worldview; }

    bool tilemode() const { return m_tilemode; }

    bool plimcheck() const { return m_plimcheck; }

    bool visretain() const { return m_visretain; }

    bool lineWeightDisplay() const { return m_lineWeightDisplay; }

    bool xrefEditEnabled() const { return m_xrefEditEnabled; }

    bool oleStartUp() const { return m_oleStartUp; }

    bool dispSilh() const { return m_dispSilh; }

    bool plineEllipse() const { return m_plineEllipse; }

    // Byte settings and the basic dimension settings
    unsigned char xclipFrame() const { return m_xclipFrame; }

    unsigned char sortEnts() const { return m_sortEnts; }

    unsigned char drawOrderCtl() const { return m_drawOrderCtl; }

    unsigned char hideText() const { return m_hideText; }

    unsigned char haloGap() const { return m_haloGap; }

    unsigned char obscuredLineType() const { return m_obscuredLineType; }

    unsigned char intersectDisplay() const { return m_intersectDisplay; }

    unsigned char fieldEval() const { return m_fieldEval; }

    KtDbHardPointerId dimstyle() const { return m_dimstyle; }

    bool dimaso() const { return m_dimaso; }

    bool dimsho() const { return m_dimsho; }

    unsigned char dimAssoc() const { return m_dimAssoc; }

    // Real values of the later file formats
    double uxdwg() const { return m_uxdwg; }

    double uxleni() const { return m_uxleni; }

    double uxleno() const { return m_uxleno; }

    double uxarea() const { return m_uxarea; }

    double psvpscale() const { return m_psvpscale; }

    double viewportScaleDefault() const { return m_psvpscale; }

    double zidUnknown3() const { return m_zidUnknown3; }

    double stepspersec() const { return m_stepspersec; }

    double stepsize() const { return m_stepsize; }

    double dwfprec() const { return m_dwfprec; }

    double lenslength() const { return m_lenslength; }

    double cameraheight() const { return m_cameraheight; }

    double psolwidth() const { return m_psolwidth; }

    double psolheight() const { return m_psolheight; }

    double loftang1() const { return m_loftang1; }

    double loftang2() const { return m_loftang2; }

    double loftmag1() const { return m_loftmag1; }

    double loftmag2() const { return m_loftmag2; }

    double latitude() const { return m_latitude; }

    double longitude() const { return m_longitude; }

    double northdirection() const { return m_northdirection; }

    double shadowplanelocation() const { return m_shadowplanelocation; }

    // Further dates and the interference colour
    KtDbDate tdcrash() const { return m_tdcrash; }

    KtDbDate tduticker() const { return m_tduticker; }

    KtCmColor interfereclr() const { return m_interfereclr; }

    // Texts, owned; null is the empty text
    const wchar_t *undwgs() const { return m_undwgs; }

    const wchar_t *unlenis() const { return m_unlenis; }

    const wchar_t *unlenos() const { return m_unlenos; }

    const wchar_t *unareas() const { return m_unareas; }

    const wchar_t *hyperlinkBase() const { return m_hyperlinkBase; }

    const wchar_t *styleSheet() const { return m_styleSheet; }

    const wchar_t *fingerprintGuid() const { return m_fingerprintGuid; }

    const wchar_t *versionGuid() const { return m_versionGuid; }

    const wchar_t *projectname() const { return m_projectname; }

    // Ids of drawing objects and dictionaries
    KtDbHardPointerId topvpind() const { return m_topvpind; }

    KtDbHardPointerId cmaterial() const { return m_cmaterial; }

    KtDbHardPointerId groupDictionary() const { return m_groupDictionary; }

    KtDbHardPointerId mlStyleDictionary() const { return m_mlStyleDictionary; }

    KtDbHardOwnershipId namedObjectsDictionary() const { return m_namedObjectsDictionary; }

    KtDbHardPointerId layoutDictionary() const { return m_layoutDictionary; }

    KtDbHardPointerId plotSettingsDictionary() const { return m_plotSettingsDictionary; }

    KtDbHardPointerId plotStyleNameDictionary() const { return m_plotStyleNameDictionary; }

    KtDbHardPointerId materialDictionary() const { return m_materialDictionary; }

    KtDbHardPointerId colorDictionary() const { return m_colorDictionary; }

    KtDbHardPointerId visualStyleDicId() const { return m_visualStyleDicId; }

    KtDbHardPointerId unknownAC27Id() const { return m_unknownAC27Id; }

    KtDbHardPointerId cePlotStyleName() const { return m_cePlotStyleName; }

    KtDbHardPointerId cePlotStyleNameId() const { return m_cePlotStyleName; }

    KtDbHardPointerId paperSpace() const { return m_paperSpace; }

    KtDbHardPointerId modelSpace() const { return m_modelSpace; }

    KtDbHardPointerId interfereobjvs() const { return m_interfereobjvs; }

    KtDbHardPointerId interfereObjVisStyle() const { return m_interfereobjvs; }

    KtDbHardPointerId interferevpvs() const { return m_interferevpvs; }

    KtDbHardPointerId interfereVpVisStyle() const { return m_interferevpvs; }

    KtDbHardPointerId dragvs() const { return m_dragvs; }

    KtDbHardPointerId getContinuousLinetypeId() const { return m_continuousLinetypeId; }

    KtDbHardPointerId byLayerLinetypeId() const { return m_byLayerLinetypeId; }

    KtDbHardPointerId getByLayerLinetypeId() const { return m_byLayerLinetypeId; }

    KtDbHardPointerId getByBlockLinetypeId() const { return m_byBlockLinetypeId; }

    KtDbHardPointerId tableStyleDictionary() const { return m_tableStyleDictionary; }

    KtDbHardPointerId mleaderStyleDictionary() const { return m_mleaderStyleDictionary; }

    // Storers of the ids above: no lock check, notice or undo.
    void _settopvpind(const KtDbObjectId &id) { m_topvpind = id; }

    void _setgroupDictionary(const KtDbObjectId &id) { m_groupDictionary = id; }

    void _setmlStyleDictionary(const KtDbObjectId &id) { m_mlStyleDictionary = id; }

    void _setlayoutDictionary(const KtDbObjectId &id) { m_layoutDictionary = id; }

    void _setplotSettingsDictionary(const KtDbObjectId &id) { m_plotSettingsDictionary = id; }

    void _setplotStyleNameDictionary(const KtDbObjectId &id) { m_plotStyleNameDictionary = id; }

    void _setmaterialDictionary(const KtDbObjectId &id) { m_materialDictionary = id; }

    void _setcolorDictionary(const KtDbObjectId &id) { m_colorDictionary = id; }

    void _setvisualStyleDicId(const KtDbObjectId &id) { m_visualStyleDicId = id; }

    void _setpaperSpace(const KtDbObjectId &id) { m_paperSpace = id; }

    void _setmodelSpace(const KtDbObjectId &id) { m_modelSpace = id; }

    void _setnamedObjectsDictionary(const KtDbObjectId &id) { m_namedObjectsDictionary = id; }

    void _setblockTable(const KtDbObjectId &id) { m_blockTable = id; }

    void _setlayerTable(const KtDbObjectId &id) { m_layerTable = id; }

    void _settextStyleTable(const KtDbObjectId &id) { m_textStyleTable = id; }

    void _setlinetypeTable(const KtDbObjectId &id) { m_linetypeTable = id; }

    void _setviewTable(const KtDbObjectId &id) { m_viewTable = id; }

    void _setucsTable(const KtDbObjectId &id) { m_ucsTable = id; }

    void _setviewportTable(const KtDbObjectId &id) { m_viewportTable = id; }

    void _setregAppTable(const KtDbObjectId &id) { m_regAppTable = id; }

    void _setdimStyleTable(const KtDbObjectId &id) { m_dimStyleTable = id; }

    void _setvxTable(const KtDbObjectId &id) { m_vxTable = id; }

    void settableStyleDictionary(const KtDbObjectId &id) { m_tableStyleDictionary = id; }

    void setmleaderStyleDictionary(const KtDbObjectId &id) { m_mleaderStyleDictionary = id; }

    // Symbol tables
    KtDbHardOwnershipId blockTable() const { return m_blockTable; }

    KtDbHardOwnershipId layerTable() const { return m_layerTable; }

    KtDbHardOwnershipId textStyleTable() const { return m_textStyleTable; }

    KtDbHardOwnershipId linetypeTable() const { return m_linetypeTable; }

    KtDbHardOwnershipId viewTable() const { return m_viewTable; }

    KtDbHardOwnershipId ucsTable() const { return m_ucsTable; }

    KtDbHardOwnershipId viewportTable() const { return m_viewportTable; }

    KtDbHardOwnershipId regAppTable() const { return m_regAppTable; }

    KtDbHardOwnershipId dimStyleTable() const { return m_dimStyleTable; }

    KtDbHardOwnershipId vxTable() const { return m_vxTable; }

    // Settings of the later file formats
    short textQuality() const { return m_textQuality; }

    unsigned short loftparam() const { return m_loftparam; }

    bool cameradisplay() const { return m_cameradisplay; }

    bool zidUnknown4() const { return m_zidUnknown4; }

    signed char lightglyphdisplay() const { return m_lightglyphdisplay; }

    signed char tilemodelightsynch() const { return m_tilemodelightsynch; }

    signed char dwfframe() const { return m_dwfframe; }

    signed char dgnframe() const { return m_dgnframe; }

    unsigned char indexCtl() const { return m_indexCtl; }

    unsigned char indexctl() const { return m_indexCtl; }

    unsigned char solidhist() const { return m_solidhist; }

    unsigned char showhist() const { return m_showhist; }

    unsigned char loftnormals() const { return m_loftnormals; }

    unsigned char cshadow() const { return m_cshadow; }

    std::int64_t requiredVersions() const { return m_requiredVersions; }

    int zidUnknown1() const { return m_zidUnknown1; }

    int zidUnknown2() const { return m_zidUnknown2; }

    int timezone() const { return m_timezone; }

    bool extNames() const { return m_extNames; }

    bool extnames() const { return m_extNames; }

    bool plotStyleMode() const { return m_plotStyleMode; }

    unsigned int lwEtcUnion() const { return m_lwEtcUnion; }

    KtDbDatabase *database() const { return m_pDatabase; }

    KtDb::PlotStyleNameType cePlotStyleNameType() const { return m_cePlotStyleNameType; }

    unsigned short cyclekeep() const { return m_cyclekeep; }

    unsigned short cyclecurr() const { return m_cyclecurr; }

    unsigned char updateThumbnail() const { return m_updateThumbnail; }

    const wchar_t *defaultViewCategory() const { return m_defaultViewCategory; }

    unsigned char oleFrame() const { return m_oleFrame; }

    double msOleScale() const { return m_msOleScale; }

    bool realWorldScale() const { return m_realWorldScale; }

    bool annoAllVisible() const { return m_annoAllVisible; }

    bool annotativeDwg() const { return m_annotativeDwg; }

    bool msltscale() const { return m_msltscale; }

    unsigned char lightingUnits() const { return m_lightingUnits; }

    bool lightsInBlocks() const { return m_lightsInBlocks; }

    short dxeVal() const { return m_dxeVal; }

    bool hpInherit() const { return m_hpInherit; }

    KtGePoint2d hpOrigin() const { return m_hpOrigin; }

    // Model-space geometry and UCS
    KtGePoint3d insbase() const { return m_insbase; }

    KtGePoint3d extmin() const { return m_extmin; }

    KtGePoint3d extmax() const { return m_extmax; }

    KtGePoint2d limmin() const { return m_limmin; }

    KtGePoint2d limmax() const { return m_limmax; }

    KtDbHardPointerId ucsBase() const { return m_ucsBase; }

    KtDbHardPointerId ucsname() const { return m_ucsname; }

    KtDbHardPointerId ucsOrthoRef() const { return m_ucsOrthoRef; }

    KtGePoint3d worldUcsOriginTop() const { return m_worldUcsOriginTop; }

    KtGePoint3d worldUcsOriginBottom() const { return m_worldUcsOriginBottom; }

    KtGePoint3d worldUcsOriginLeft() const { return m_worldUcsOriginLeft; }

    KtGePoint3d worldUcsOriginRight() const { return m_worldUcsOriginRight; }

    KtGePoint3d worldUcsOriginFront() const { return m_worldUcsOriginFront; }

    KtGePoint3d worldUcsOriginBack() const { return m_worldUcsOriginBack; }

    KtGePoint3d ucsorg() const { return m_ucsorg; }

    KtGeVector3d ucsxdir() const { return m_ucsxdir; }

    KtGeVector3d ucsydir() const { return m_ucsydir; }

    double elevation() const { return m_elevation; }

    KtDb::OrthographicView ucsOrthoView() const
    {
        return static_cast<KtDb::OrthographicView>(m_ucsOrthoView);
    }

    // Paper-space geometry and UCS
    KtGePoint3d pinsbase() const { return m_pinsbase; }

    KtGePoint3d pextmin() const { return m_pextmin; }

    KtGePoint3d pextmax() const { return m_pextmax; }

    KtGePoint2d plimmin() const { return m_plimmin; }

    KtGePoint2d plimmax() const { return m_plimmax; }

    KtDbHardPointerId pucsBase() const { return m_pucsBase; }

    KtDbHardPointerId pucsname() const { return m_pucsname; }

    KtDbHardPointerId pucsOrthoRef() const { return m_pucsOrthoRef; }

    KtGePoint3d worldPucsOriginTop() const { return m_worldPucsOriginTop; }

    KtGePoint3d worldPucsOriginBottom() const { return m_worldPucsOriginBottom; }

    KtGePoint3d worldPucsOriginLeft() const { return m_worldPucsOriginLeft; }

    KtGePoint3d worldPucsOriginRight() const { return m_worldPucsOriginRight; }

    KtGePoint3d worldPucsOriginFront() const { return m_worldPucsOriginFront; }

    KtGePoint3d worldPucsOriginBack() const { return m_worldPucsOriginBack; }

    KtGePoint3d pucsorg() const { return m_pucsorg; }

    KtGeVector3d pucsxdir() const { return m_pucsxdir; }

    KtGeVector3d pucsydir() const { return m_pucsydir; }

    double pelevation() const { return m_pelevation; }

    KtDb::OrthographicView pucsOrthoView() const
    {
        return static_cast<KtDb::OrthographicView>(m_pucsOrthoView);
    }

    /// The drawing's current DIM variables, English defaults in a new record.
    const KtDbDimStyleInfo &dimstyleData() const { return m_dimstyleData; }

private:
    // Advances the mark, TDINDWG and (with USRTIMER on) TDUSRTIMER to now; answers now.
    KtDbDate advanceTimes() const;
    // Sixteen random bytes from the platform; false when it gave none.
    static bool randomBytes_sys(unsigned char *bytes, int count);

    // Handle seed and real values
    KtDbHandle m_handseed;
    double m_ltscale = 1.0;
    double m_textsize = 0.2;
    double m_tracewid = 0.05;
    double m_sketchinc = 0.1;
    double m_filletrad = 0.0;
    double m_thickness = 0.0;
    double m_angbase = 0.0;
    double m_pdsize = 0.0;
    double m_plinewid = 0.0;
    double m_userr1 = 0.0;
    double m_userr2 = 0.0;
    double m_userr3 = 0.0;
    double m_userr4 = 0.0;
    double m_userr5 = 0.0;
    double m_chamfera = 0.0;
    double m_chamferb = 0.0;
    double m_chamferc = 0.0;
    double m_chamferd = 0.0;
    double m_facetres = 0.5;
    double m_cmlscale = 1.0;
    double m_celtscale = 1.0;
    double m_dwfprecNames = 2.0;

    // Time stamps, current colour, text stacking and menu
    KtDbDate m_tducreate;
    KtDbDate m_tduupdate;
    mutable KtDbDate m_tdindwg;
    mutable KtDbDate m_tdusrtimer;
    KtCmColor m_cecolor;
    int m_tstackalign = 1;
    int m_tstacksize = 70;
    wchar_t *m_menu = nullptr;

    // Current objects
    KtDbHardPointerId m_clayer;
    KtDbHardPointerId m_textstyle;
    KtDbHardPointerId m_celtype;
    KtDbHardPointerId m_tablestyle;
    KtDbHardPointerId m_mleaderstyle;
    KtDbHardPointerId m_cmlstyle;

    // Enumerated values
    KtDb::MeasurementValue m_measurement = KtDb::kEnglish;
    KtDb::LineWeight m_celweight = KtDb::kLnWtByLayer;
    KtDb::EndCaps m_endCaps = KtDb::kEndCapNone;
    KtDb::JoinStyle m_joinStyle = KtDb::kJnStylNone;
    KtDb::UnitsValue m_insunits = KtDb::kUnitsUndefined;

    // 16-bit values
    short m_treedepth = 3020;
    short m_lunits = 2;
    short m_luprec = 4;
    short m_aunits = 0;
    short m_auprec = 0;
    short m_attmode = 1;
    short m_pdmode = 0;
    short m_useri1 = 0;
    short m_useri2 = 0;
    short m_useri3 = 0;
    short m_useri4 = 0;
    short m_useri5 = 0;
    short m_splinesegs = 8;
    short m_surfu = 6;
    short m_surfv = 6;
    short m_surftype = 6;
    short m_surftab1 = 6;
    short m_surftab2 = 6;
    short m_splinetype = 6;
    short m_shadedge = 3;
    short m_shadedif = 70;
    short m_unitmode = 0;
    short m_maxactvp = 64;
    short m_isolines = 4;
    short m_saveproxygraphics = 1;
    unsigned short m_intersectColor = 257;
    short m_cmljust = 0;
    unsigned short m_obscuredColor = 257;

    // Flags
    bool m_plinegen = false;
    bool m_orthomode = false;
    bool m_regenmode = true;
    bool m_fillmode = true;
    bool m_qtextmode = false;
    bool m_psltscale = true;
    bool m_limcheck = false;
    bool m_usrtimer = true;
    bool m_skpoly = false;
    bool m_angdir = false;
    bool m_splframe = false;
    bool m_mirrtext = false;
    bool m_worldview = true;
    bool m_tilemode = true;
    bool m_plimcheck = false;
    bool m_visretain = true;
    bool m_lineWeightDisplay = false;
    bool m_xrefEditEnabled = false;
    bool m_oleStartUp = false;
    bool m_dispSilh = false;
    bool m_plineEllipse = false;

    // Byte settings and the basic dimension settings
    unsigned char m_xclipFrame = 2;
    unsigned char m_sortEnts = 127;
    unsigned char m_drawOrderCtl = 3;
    unsigned char m_hideText = 1;
    unsigned char m_haloGap = 0;
    unsigned char m_obscuredLineType = 0;
    unsigned char m_intersectDisplay = 0;
    unsigned char m_fieldEval = 31;
    KtDbHardPointerId m_dimstyle;
    bool m_dimaso = true;
    bool m_dimsho = true;
    unsigned char m_dimAssoc = 2;

    // Real values of the later file formats
    double m_uxdwg = 412148564080.0;
    double m_uxleni = 1.0;
    double m_uxleno = 1.0;
    double m_uxarea = 1.0;
    double m_psvpscale = 0.0;
    double m_zidUnknown3 = 0.0;
    double m_stepspersec = 2.0;
    double m_stepsize = 6.0;
    double m_dwfprec = 2.0;
    double m_lenslength = 50.0;
    double m_cameraheight = 0.0;
    double m_psolwidth = 0.25;
    double m_psolheight = 4.0;
    double m_loftang1 = 1.5707963267948966;
    double m_loftang2 = 1.5707963267948966;
    double m_loftmag1 = 0.0;
    double m_loftmag2 = 0.0;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_northdirection = 0.0;
    double m_shadowplanelocation = 0.0;

    // Further dates and the interference colour
    KtDbDate m_tdcrash;
    mutable KtDbDate m_tduticker;
    KtCmColor m_interfereclr;

    // Texts, owned; null is the empty text
    wchar_t *m_undwgs = nullptr;
    wchar_t *m_unlenis = nullptr;
    wchar_t *m_unlenos = nullptr;
    wchar_t *m_unareas = nullptr;
    wchar_t *m_hyperlinkBase = nullptr;
    wchar_t *m_styleSheet = nullptr;
    wchar_t *m_fingerprintGuid = nullptr;
    wchar_t *m_versionGuid = nullptr;
    wchar_t *m_projectname = nullptr;

    // Ids of drawing objects and dictionaries
    KtDbHardPointerId m_topvpind;
    KtDbHardPointerId m_cmaterial;
    KtDbHardPointerId m_groupDictionary;
    KtDbHardPointerId m_mlStyleDictionary;
    KtDbHardOwnershipId m_namedObjectsDictionary;
    KtDbHardPointerId m_layoutDictionary;
    KtDbHardPointerId m_plotSettingsDictionary;
    KtDbHardPointerId m_plotStyleNameDictionary;
    KtDbHardPointerId m_materialDictionary;
    KtDbHardPointerId m_colorDictionary;
    KtDbHardPointerId m_visualStyleDicId;
    KtDbHardPointerId m_unknownAC27Id;
    KtDbHardPointerId m_cePlotStyleName;
    KtDbHardPointerId m_paperSpace;
    KtDbHardPointerId m_modelSpace;
    KtDbHardPointerId m_interfereobjvs;
    KtDbHardPointerId m_interferevpvs;
    KtDbHardPointerId m_dragvs;
    KtDbHardPointerId m_continuousLinetypeId;
    KtDbHardPointerId m_byLayerLinetypeId;
    KtDbHardPointerId m_byBlockLinetypeId;
    KtDbHardPointerId m_tableStyleDictionary;
    KtDbHardPointerId m_mleaderStyleDictionary;

    // Symbol tables
    KtDbHardOwnershipId m_blockTable;
    KtDbHardOwnershipId m_layerTable;
    KtDbHardOwnershipId m_textStyleTable;
    KtDbHardOwnershipId m_linetypeTable;
    KtDbHardOwnershipId m_viewTable;
    KtDbHardOwnershipId m_ucsTable;
    KtDbHardOwnershipId m_viewportTable;
    KtDbHardOwnershipId m_regAppTable;
    KtDbHardOwnershipId m_dimStyleTable;
    KtDbHardOwnershipId m_vxTable;

    // Settings of the later file formats
    short m_textQuality = 50;
    unsigned short m_loftparam = 7;
    bool m_cameradisplay = false;
    bool m_zidUnknown4 = true;
    signed char m_lightglyphdisplay = 1;
    signed char m_tilemodelightsynch = 1;
    signed char m_dwfframe = 2;
    signed char m_dgnframe = 0;
    unsigned char m_indexCtl = 0;
    unsigned char m_solidhist = 1;
    unsigned char m_showhist = 1;
    unsigned char m_loftnormals = 1;
    unsigned char m_cshadow = 0;
    std::int64_t m_requiredVersions = 0;
    int m_zidUnknown1 = 0;
    int m_zidUnknown2 = 0;
    int m_timezone = -8000;
    bool m_extNames = true;
    bool m_plotStyleMode = true;
    unsigned int m_lwEtcUnion = 0;
    int m_r2004Values[3]{};
    KtDbDatabase *m_pDatabase = nullptr;
    KtDb::PlotStyleNameType m_cePlotStyleNameType = KtDb::kPlotStyleNameByLayer;
    KtDbAnnotationScale *m_pCannoscale = nullptr;
    unsigned short m_cyclekeep = 5;
    unsigned short m_cyclecurr = 1;
    unsigned char m_updateThumbnail = 15;
    wchar_t *m_defaultViewCategory = nullptr;
    unsigned char m_oleFrame = 2;
    double m_msOleScale = 1.0;
    bool m_realWorldScale = true;
    bool m_annoAllVisible = true;
    bool m_annotativeDwg = false;
    bool m_msltscale = true;
    unsigned char m_lightingUnits = 2;
    bool m_lightsInBlocks = true;
    short m_dxeVal = 12;
    bool m_hpInherit = false;
    KtGePoint2d m_hpOrigin;

    // Model-space geometry and UCS
    KtGePoint3d m_insbase;
    KtGePoint3d m_extmin{1e20, 1e20, 1e20};
    KtGePoint3d m_extmax{-1e20, -1e20, -1e20};
    KtGePoint2d m_limmin;
    KtGePoint2d m_limmax{12.0, 9.0};
    KtDbHardPointerId m_ucsBase;
    KtDbHardPointerId m_ucsname;
    KtDbHardPointerId m_ucsOrthoRef;
    short m_ucsOrthoView = 0;
    KtGePoint3d m_worldUcsOriginTop;
    KtGePoint3d m_worldUcsOriginBottom;
    KtGePoint3d m_worldUcsOriginLeft;
    KtGePoint3d m_worldUcsOriginRight;
    KtGePoint3d m_worldUcsOriginFront;
    KtGePoint3d m_worldUcsOriginBack;
    KtGePoint3d m_ucsorg;
    KtGeVector3d m_ucsxdir{1.0, 0.0, 0.0};
    KtGeVector3d m_ucsydir{0.0, 1.0, 0.0};
    double m_elevation = 0.0;

    // Paper-space geometry and UCS
    KtGePoint3d m_pinsbase;
    KtGePoint3d m_pextmin{1e20, 1e20, 1e20};
    KtGePoint3d m_pextmax{-1e20, -1e20, -1e20};
    KtGePoint2d m_plimmin;
    KtGePoint2d m_plimmax{12.0, 9.0};
    KtDbHardPointerId m_pucsBase;
    KtDbHardPointerId m_pucsname;
    KtDbHardPointerId m_pucsOrthoRef;
    short m_pucsOrthoView = 0;
    KtGePoint3d m_worldPucsOriginTop;
    KtGePoint3d m_worldPucsOriginBottom;
    KtGePoint3d m_worldPucsOriginLeft;
    KtGePoint3d m_worldPucsOriginRight;
    KtGePoint3d m_worldPucsOriginFront;
    KtGePoint3d m_worldPucsOriginBack;
    KtGePoint3d m_pucsorg;
    KtGeVector3d m_pucsxdir{1.0, 0.0, 0.0};
    KtGeVector3d m_pucsydir{0.0, 1.0, 0.0};
    double m_pelevation = 0.0;

    // Every DIM variable of the drawing except DIMSTYLE, DIMASO, DIMSHO and DIMASSOC above.
    KtDbDimStyleInfo m_dimstyleData;
};
