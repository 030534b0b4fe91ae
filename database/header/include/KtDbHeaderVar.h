/*
 * Keeps one drawing's settings in plain fields and changes them along two paths. The undoable path
 * checks the lock, announces the change, files the old value for undo, stores the new one and
 * announces it again; setUndoable and storeUndoable carry it, and the row tables pair its setters
 * with fields, notice names and codes. The plain path only stores, for file readers and cached
 * ids. Dimension values sit in a separate record that the dimension getters read through. Editing
 * times are advanced when they are read, so a few dates change even in const calls.
 */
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

// The members use these types only through pointers or references, so a declaration is enough.
// KtDbDimStyleInfo is the exception: the record holds one by value and needs its full header.
class KtDbAnnotationScale;
class KtDbAuditFiler;
class KtDbAuditInfo;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbIdMapping;
class PvDwgFSplitStreamFiler;
class PvDwgFileLoader;
class KtDbDimStyleInfo;
class KtDbDimStyleTableRecord;
class KtRxClass;
struct resbuf;

// Undoable setters: parameter, setter, field, notice name, value-type code.
#define KTDB_HEADER_UNDOABLE_SETTERS(X)                                                            \
    X(bool, setPlinegen, m_plinegen, L"PLINEGEN", 1)                                               \
    X(bool, setOrthomode, m_orthomode, L"ORTHOMODE", 1)                                            \
    X(bool, setRegenmode, m_regenmode, L"REGENMODE", 1)                                            \
    X(bool, setFillmode, m_fillmode, L"FILLMODE", 1)                                               \
    X(bool, setQtextmode, m_qtextmode, L"QTEXTMODE", 1)                                            \
    X(bool, setPsltscale, m_psltscale, L"PSLTSCALE", 1)                                            \
    X(bool, setLimcheck, m_limcheck, L"LIMCHECK", 1)                                               \
    X(bool, setSkpoly, m_skpoly, L"SKPOLY", 1)                                                     \
    X(bool, setAngdir, m_angdir, L"ANGDIR", 1)                                                     \
    X(bool, setSplframe, m_splframe, L"SPLFRAME", 1)                                               \
    X(bool, setMirrtext, m_mirrtext, L"MIRRTEXT", 1)                                               \
    X(bool, setWorldview, m_worldview, L"WORLDVIEW", 1)                                            \
    X(bool, setPlimcheck, m_plimcheck, L"PLIMCHECK", 1)                                            \
    X(bool, setVisretain, m_visretain, L"VISRETAIN", 1)                                            \
    X(bool, setLineWeightDisplay, m_lineWeightDisplay, L"LWDISPLAY", 1)                            \
    X(bool, setXrefEditEnabled, m_xrefEditEnabled, L"XEDIT", 1)                                    \
    X(bool, setOleStartUp, m_oleStartUp, L"OLESTARTUP", 1)                                         \
    X(bool, setDispSilh, m_dispSilh, L"DISPSILH", 1)                                               \
    X(bool, setPlineEllipse, m_plineEllipse, L"PELLIPSE", 1)                                       \
    X(bool, setDimaso, m_dimaso, L"DIMASO", 1)                                                     \
    X(bool, setDimsho, m_dimsho, L"DIMSHO", 1)                                                     \
    X(bool, setcameradisplay, m_cameradisplay, L"CAMERADISPLAY", 1)                                \
    X(bool, setAnnoAllVisible, m_annoAllVisible, L"ANNOALLVISIBLE", 1)                             \
    X(bool, setAnnotativeDwg, m_annotativeDwg, L"ANNOTATIVEDWG", 1)                                \
    X(bool, setMsltscale, m_msltscale, L"MSLTSCALE", 1)                                            \
    X(bool, setLightsInBlocks, m_lightsInBlocks, L"LIGHTSINBLOCKS", 1)                             \
    X(bool, setHpInherit, m_hpInherit, L"HPINHERIT", 1)                                            \
    X(int, setTStackAlign, m_tstackalign, L"TSTACKALIGN", 2)                                       \
    X(int, setTStackSize, m_tstacksize, L"TSTACKSIZE", 2)                                          \
    X(double, setLtscale, m_ltscale, L"LTSCALE", 3)                                                \
    X(double, setTextsize, m_textsize, L"TEXTSIZE", 3)                                             \
    X(double, setTracewid, m_tracewid, L"TRACEWID", 3)                                             \
    X(double, setSketchinc, m_sketchinc, L"SKETCHINC", 3)                                          \
    X(double, setFilletrad, m_filletrad, L"FILLETRAD", 3)                                          \
    X(double, setThickness, m_thickness, L"THICKNESS", 3)                                          \
    X(double, setAngbase, m_angbase, L"ANGBASE", 3)                                                \
    X(double, setPdsize, m_pdsize, L"PDSIZE", 3)                                                   \
    X(double, setPlinewid, m_plinewid, L"PLINEWID", 3)                                             \
    X(double, setUserr1, m_userr1, L"USERR1", 3)                                                   \
    X(double, setUserr2, m_userr2, L"USERR2", 3)                                                   \
    X(double, setUserr3, m_userr3, L"USERR3", 3)                                                   \
    X(double, setUserr4, m_userr4, L"USERR4", 3)                                                   \
    X(double, setUserr5, m_userr5, L"USERR5", 3)                                                   \
    X(double, setChamfera, m_chamfera, L"CHAMFERA", 3)                                             \
    X(double, setChamferb, m_chamferb, L"CHAMFERB", 3)                                             \
    X(double, setChamferc, m_chamferc, L"CHAMFERC", 3)                                             \
    X(double, setChamferd, m_chamferd, L"CHAMFERD", 3)                                             \
    X(double, setFacetres, m_facetres, L"FACETRES", 3)                                             \
    X(double, setPelevation, m_pelevation, L"PELEVATION", 3)                                       \
    X(double, setElevation, m_elevation, L"ELEVATION", 3)                                          \
    X(double, setCmlscale, m_cmlscale, L"CMLSCALE", 3)                                             \
    X(double, setCeltscale, m_celtscale, L"CELTSCALE", 3)                                          \
    X(double, setpsvpscale, m_psvpscale, L"PSVPSCALE", 3)                                          \
    X(double, setstepspersec, m_stepspersec, L"STEPSPERSEC", 3)                                    \
    X(double, setstepsize, m_stepsize, L"STEPSIZE", 3)                                             \
    X(double, setdwfprec, m_dwfprec, L"3DDWFPREC", 3)                                              \
    X(double, setlenslength, m_lenslength, L"LENSLENGTH", 3)                                       \
    X(double, setcameraheight, m_cameraheight, L"CAMERAHEIGHT", 3)                                 \
    X(double, setpsolwidth, m_psolwidth, L"PSOLWIDTH", 3)                                          \
    X(double, setpsolheight, m_psolheight, L"PSOLHEIGHT", 3)                                       \
    X(double, setloftang1, m_loftang1, L"LOFTANG1", 3)                                             \
    X(double, setloftang2, m_loftang2, L"LOFTANG2", 3)                                             \
    X(double, setloftmag1, m_loftmag1, L"LOFTMAG1", 3)                                             \
    X(double, setloftmag2, m_loftmag2, L"LOFTMAG2", 3)                                             \
    X(double, setlatitude, m_latitude, L"LATITUDE", 3)                                             \
    X(double, setlongitude, m_longitude, L"LONGITUDE", 3)                                          \
    X(double, setnorthdirection, m_northdirection, L"NORTHDIRECTION", 3)                           \
    X(double, setshadowplanelocation, m_shadowplanelocation, L"SHADOWPLANELOCATION", 3)            \
    X(signed char, setlightglyphdisplay, m_lightglyphdisplay, L"LIGHTGLYPHDISPLAY", 4)             \
    X(signed char, settilemodelightsynch, m_tilemodelightsynch, L"TILEMODELIGHTSYNCH", 4)          \
    X(signed char, setdwfframe, m_dwfframe, L"DWFFRAME", 4)                                        \
    X(signed char, setdgnframe, m_dgnframe, L"DGNFRAME", 4)                                        \
    X(unsigned char, setSortEnts, m_sortEnts, L"SORTENTS", 5)                                      \
    X(unsigned char, setDrawOrderCtl, m_drawOrderCtl, L"DRAWORDERCTL", 5)                          \
    X(unsigned char, setHideText, m_hideText, L"HIDETEXT", 5)                                      \
    X(unsigned char, setHaloGap, m_haloGap, L"HALOGAP", 5)                                         \
    X(unsigned char, setObscuredLineType, m_obscuredLineType, L"OBSLTYPE", 5)                      \
    X(unsigned char, setIntersectDisplay, m_intersectDisplay, L"INTERSECTIONDISPLAY", 5)           \
    X(unsigned char, setDimAssoc, m_dimAssoc, L"DIMASSOC", 5)                                      \
    X(unsigned char, setindexCtl, m_indexCtl, L"INDEXCTL", 5)                                      \
    X(unsigned char, setsolidhist, m_solidhist, L"SOLIDHIST", 5)                                   \
    X(unsigned char, setshowhist, m_showhist, L"SHOWHIST", 5)                                      \
    X(unsigned char, setloftnormals, m_loftnormals, L"LOFTNORMALS", 5)                             \
    X(unsigned char, setcshadow, m_cshadow, L"CSHADOW", 5)                                         \
    X(unsigned char, setLightingUnits, m_lightingUnits, L"LIGHTINGUNITS", 5)                       \
    X(short, setTreedepth, m_treedepth, L"TREEDEPTH", 6)                                           \
    X(short, setLunits, m_lunits, L"LUNITS", 6)                                                    \
    X(short, setLuprec, m_luprec, L"LUPREC", 6)                                                    \
    X(short, setAunits, m_aunits, L"AUNITS", 6)                                                    \
    X(short, setAuprec, m_auprec, L"AUPREC", 6)                                                    \
    X(short, setAttmode, m_attmode, L"ATTMODE", 6)                                                 \
    X(short, setPdmode, m_pdmode, L"PDMODE", 6)                                                    \
    X(short, setUseri1, m_useri1, L"USERI1", 6)                                                    \
    X(short, setUseri2, m_useri2, L"USERI2", 6)                                                    \
    X(short, setUseri3, m_useri3, L"USERI3", 6)                                                    \
    X(short, setUseri4, m_useri4, L"USERI4", 6)                                                    \
    X(short, setUseri5, m_useri5, L"USERI5", 6)                                                    \
    X(short, setSplinesegs, m_splinesegs, L"SPLINESEGS", 6)                                        \
    X(short, setSurfu, m_surfu, L"SURFU", 6)                                                       \
    X(short, setSurfv, m_surfv, L"SURFV", 6)                                                       \
    X(short, setSurftype, m_surftype, L"SURFTYPE", 6)                                              \
    X(short, setSurftab1, m_surftab1, L"SURFTAB1", 6)                                              \
    X(short, setSurftab2, m_surftab2, L"SURFTAB2", 6)                                              \
    X(short, setSplinetype, m_splinetype, L"SPLINETYPE", 6)                                        \
    X(short, setShadedge, m_shadedge, L"SHADEDGE", 6)                                              \
    X(short, setShadedif, m_shadedif, L"SHADEDIF", 6)                                              \
    X(short, setUnitmode, m_unitmode, L"UNITMODE", 6)                                              \
    X(short, setMaxactvp, m_maxactvp, L"MAXACTVP", 6)                                              \
    X(short, setIsolines, m_isolines, L"ISOLINES", 6)                                              \
    X(short, setSaveproxygraphics, m_saveproxygraphics, L"PROXYGRAPHICS", 6)                       \
    X(short, setCmljust, m_cmljust, L"CMLJUST", 6)                                                 \
    X(short, settextQuality, m_textQuality, L"TEXTQLTY", 6)                                        \
    X(short, setDxeVal, m_dxeVal, L"DXEVAL", 6)                                                    \
    X(unsigned short, setObscuredColor, m_obscuredColor, L"OBSCOLOR", 7)                           \
    X(unsigned short, setIntersectColor, m_intersectColor, L"INTERSECTIONCOLOR", 7)                \
    X(unsigned short, setloftparam, m_loftparam, L"LOFTPARAM", 7)                                  \
    X(int, settimezone, m_timezone, L"TIMEZONE", 8)                                                \
    X(unsigned int, setlwEtcUnion, m_lwEtcUnion, L"LWETCUNION", 9)                                 \
    X(std::int64_t, setrequiredVersions, m_requiredVersions, L"REQUIREDVERSIONS", 10)              \
    X(KtDb::EndCaps, setEndCaps, m_endCaps, L"ENDCAPS", 13)                                        \
    X(KtDb::JoinStyle, setJoinStyle, m_joinStyle, L"JOINSTYLE", 14)                                \
    X(KtDb::LineWeight, setCelweight, m_celweight, L"CELWEIGHT", 15)                               \
    X(KtDb::MeasurementValue, setMeasurement, m_measurement, L"MEASUREMENT", 16)                   \
    X(KtDb::UnitsValue, setInsunits, m_insunits, L"INSUNITS", 17)                                  \
    X(KtDb::PlotStyleNameType, setcePlotStyleNameType, m_cePlotStyleNameType, L"CEPSNTYPE", 18)    \
    X(const KtDbHandle &, setHandseed, m_handseed, L"HANDSEED", 21)                                \
    X(const KtCmColor &, setCecolor, m_cecolor, L"CECOLOR", 19)                                    \
    X(const KtCmColor &, setinterfereclr, m_interfereclr, L"INTERFERECOLOR", 19)                   \
    X(KtDbHardPointerId, setClayer, m_clayer, L"CLAYER", 22)                                       \
    X(KtDbHardPointerId, setTextstyle, m_textstyle, L"TEXTSTYLE", 22)                              \
    X(KtDbHardPointerId, setCeltype, m_celtype, L"CELTYPE", 22)                                    \
    X(KtDbHardPointerId, setTablestyle, m_tablestyle, L"CTABLESTYLE", 22)                          \
    X(KtDbHardPointerId, setMLeaderstyle, m_mleaderstyle, L"CMLEADERSTYLE", 22)                    \
    X(KtDbHardPointerId, setPucsBase, m_pucsBase, L"PUCSBASE", 22)                                 \
    X(KtDbHardPointerId, setUcsBase, m_ucsBase, L"UCSBASE", 22)                                    \
    X(KtDbHardPointerId, setCmlstyleID, m_cmlstyle, L"CMLSTYLE", 22)                               \
    X(KtDbHardPointerId, setDimstyle, m_dimstyle, L"DIMSTYLE", 22)                                 \
    X(KtDbHardPointerId, setcmaterial, m_cmaterial, L"CMATERIAL", 22)                              \
    X(KtDbHardPointerId, setlayoutDictionary, m_layoutDictionary, L"LAYOUTDICT", 22)               \
    X(KtDbHardPointerId, setplotSettingsDictionary, m_plotSettingsDictionary, L"PLOTSETDICT", 22)  \
    X(KtDbHardPointerId, setplotStyleNameDictionary, m_plotStyleNameDictionary,                    \
      L"PLOTSTYLNAMDICT", 22)                                                                      \
    X(KtDbHardPointerId, setcePlotStyleName, m_cePlotStyleName, L"CEPSNID", 22)                    \
    X(KtDbHardPointerId, setinterfereobjvs, m_interfereobjvs, L"INTERFEREOBJVS", 22)               \
    X(KtDbHardPointerId, setinterferevpvs, m_interferevpvs, L"INTERFEREVPVS", 22)                  \
    X(KtDbHardPointerId, setdragvs, m_dragvs, L"DRAGVS", 22)                                       \
    X(KtDbHardOwnershipId, setlayerTable, m_layerTable, L"LAYERTABLE", 22)                         \
    X(const KtGePoint2d &, setPlimmin, m_plimmin, L"PLIMMIN", 23)                                  \
    X(const KtGePoint2d &, setPlimmax, m_plimmax, L"PLIMMAX", 23)                                  \
    X(const KtGePoint2d &, setLimmin, m_limmin, L"LIMMIN", 23)                                     \
    X(const KtGePoint2d &, setLimmax, m_limmax, L"LIMMAX", 23)                                     \
    X(const KtGePoint2d &, setHpOrigin, m_hpOrigin, L"HPORIGIN", 23)                               \
    X(const KtGePoint3d &, setPinsbase, m_pinsbase, L"PINSBASE", 24)                               \
    X(const KtGePoint3d &, setPextmin, m_pextmin, L"PEXTMIN", 24)                                  \
    X(const KtGePoint3d &, setPextmax, m_pextmax, L"PEXTMAX", 24)                                  \
    X(const KtGePoint3d &, setInsbase, m_insbase, L"INSBASE", 24)                                  \
    X(double, setuxdwg, m_uxdwg, L"", 0)                                                           \
    X(double, setuxleni, m_uxleni, L"", 0)                                                         \
    X(double, setuxleno, m_uxleno, L"", 0)                                                         \
    X(double, setuxarea, m_uxarea, L"", 0)                                                         \
    X(double, setzidUnknown3, m_zidUnknown3, L"", 0)                                               \
    X(const KtDbDate &, settdcrash, m_tdcrash, L"", 0)                                             \
    X(const KtDbDate &, settduticker, m_tduticker, L"", 0)                                         \
    X(KtDbHardPointerId, settopvpind, m_topvpind, L"", 0)                                          \
    X(KtDbHardPointerId, setgroupDictionary, m_groupDictionary, L"", 0)                            \
    X(KtDbHardPointerId, setmlStyleDictionary, m_mlStyleDictionary, L"", 0)                        \
    X(KtDbHardPointerId, setmaterialDictionary, m_materialDictionary, L"", 0)                      \
    X(KtDbHardPointerId, setcolorDictionary, m_colorDictionary, L"", 0)                            \
    X(KtDbHardPointerId, setvisualStyleDicId, m_visualStyleDicId, L"", 0)                          \
    X(KtDbHardPointerId, setunknownAC27Id, m_unknownAC27Id, L"", 0)                                \
    X(KtDbHardPointerId, setpaperSpace, m_paperSpace, L"", 0)                                      \
    X(KtDbHardPointerId, setmodelSpace, m_modelSpace, L"", 0)                                      \
    X(KtDbHardPointerId, setbyLayerLinetypeId, m_byLayerLinetypeId, L"", 0)                        \
    X(KtDbHardOwnershipId, setnamedObjectsDictionary, m_namedObjectsDictionary, L"", 0)            \
    X(KtDbHardOwnershipId, setblockTable, m_blockTable, L"", 0)                                    \
    X(KtDbHardOwnershipId, settextStyleTable, m_textStyleTable, L"", 0)                            \
    X(KtDbHardOwnershipId, setlinetypeTable, m_linetypeTable, L"", 0)                              \
    X(KtDbHardOwnershipId, setviewTable, m_viewTable, L"", 0)                                      \
    X(KtDbHardOwnershipId, setucsTable, m_ucsTable, L"", 0)                                        \
    X(KtDbHardOwnershipId, setviewportTable, m_viewportTable, L"", 0)                              \
    X(KtDbHardOwnershipId, setregAppTable, m_regAppTable, L"", 0)                                  \
    X(KtDbHardOwnershipId, setdimStyleTable, m_dimStyleTable, L"", 0)                              \
    X(KtDbHardOwnershipId, setvxTable, m_vxTable, L"", 0)                                          \
    X(bool, setzidUnknown4, m_zidUnknown4, L"", 0)                                                 \
    X(int, setzidUnknown1, m_zidUnknown1, L"", 0)                                                  \
    X(int, setzidUnknown2, m_zidUnknown2, L"", 0)

// Dimension setters: parameter of the dimension record's setter, setter, field of the record,
// notice name, code.
#define KTDB_HEADER_DIM_SETTERS(X)                                                                 \
    X(bool, setDimtol, m_dimtol, L"DIMTOL", 1)                                                     \
    X(bool, setDimlim, m_dimlim, L"DIMLIM", 1)                                                     \
    X(bool, setDimtih, m_dimtih, L"DIMTIH", 1)                                                     \
    X(bool, setDimtoh, m_dimtoh, L"DIMTOH", 1)                                                     \
    X(bool, setDimse1, m_dimse1, L"DIMSE1", 1)                                                     \
    X(bool, setDimse2, m_dimse2, L"DIMSE2", 1)                                                     \
    X(bool, setDimupt, m_dimupt, L"DIMUPT", 1)                                                     \
    X(bool, setDimalt, m_dimalt, L"DIMALT", 1)                                                     \
    X(bool, setDimtofl, m_dimtofl, L"DIMTOFL", 1)                                                  \
    X(bool, setDimsah, m_dimsah, L"DIMSAH", 1)                                                     \
    X(bool, setDimtix, m_dimtix, L"DIMTIX", 1)                                                     \
    X(bool, setDimsoxd, m_dimsoxd, L"DIMSOXD", 1)                                                  \
    X(bool, setDimsd1, m_dimsd1, L"DIMSD1", 1)                                                     \
    X(bool, setDimsd2, m_dimsd2, L"DIMSD2", 1)                                                     \
    X(bool, setDimtxtdirection, m_dimtxtdirection, L"DIMTXTDIRECTION", 1)                          \
    X(bool, setDimfxlenOn, m_dimfxlenOn, L"DIMFXLON", 1)                                           \
    X(short, setDimtad, m_dimtad, L"DIMTAD", 2)                                                    \
    X(unsigned char, setDimtolj, m_dimtolj, L"DIMTOLJ", 2)                                         \
    X(unsigned short, setDimaltd, m_dimaltd, L"DIMALTD", 2)                                        \
    X(unsigned char, setDimzin, m_dimzin, L"DIMZIN", 2)                                            \
    X(unsigned short, setDimjust, m_dimjust, L"DIMJUST", 2)                                        \
    X(unsigned char, setDimtzin, m_dimtzin, L"DIMTZIN", 2)                                         \
    X(unsigned char, setDimaltz, m_dimaltz, L"DIMALTZ", 2)                                         \
    X(unsigned char, setDimalttz, m_dimalttz, L"DIMALTTZ", 2)                                      \
    X(short, setDimaunit, m_dimaunit, L"DIMAUNIT", 2)                                              \
    X(short, setDimdec, m_dimdec, L"DIMDEC", 2)                                                    \
    X(short, setDimtdec, m_dimtdec, L"DIMTDEC", 2)                                                 \
    X(short, setDimaltu, m_dimaltu, L"DIMALTU", 2)                                                 \
    X(short, setDimalttd, m_dimalttd, L"DIMALTTD", 2)                                              \
    X(short, setDimarcsym, m_dimarcsym, L"DIMARCSYM", 2)                                           \
    X(short, setDimtfill, m_dimtfill, L"DIMTFILL", 2)                                              \
    X(short, setDimadec, m_dimadec, L"DIMADEC", 2)                                                 \
    X(short, setDimazin, m_dimazin, L"DIMAZIN", 2)                                                 \
    X(short, setDimatfit, m_dimatfit, L"DIMATFIT", 2)                                              \
    X(short, setDimfrac, m_dimfrac, L"DIMFRAC", 2)                                                 \
    X(short, setDimlunit, m_dimlunit, L"DIMLUNIT", 2)                                              \
    X(short, setDimtmove, m_dimtmove, L"DIMTMOVE", 2)                                              \
    X(double, setDimscale, m_dimscale, L"DIMSCALE", 3)                                             \
    X(double, setDimasz, m_dimasz, L"DIMASZ", 3)                                                   \
    X(double, setDimexo, m_dimexo, L"DIMEXO", 3)                                                   \
    X(double, setDimdli, m_dimdli, L"DIMDLI", 3)                                                   \
    X(double, setDimexe, m_dimexe, L"DIMEXE", 3)                                                   \
    X(double, setDimrnd, m_dimrnd, L"DIMRND", 3)                                                   \
    X(double, setDimdle, m_dimdle, L"DIMDLE", 3)                                                   \
    X(double, setDimtp, m_dimtp, L"DIMTP", 3)                                                      \
    X(double, setDimtm, m_dimtm, L"DIMTM", 3)                                                      \
    X(double, setDimtxt, m_dimtxt, L"DIMTXT", 3)                                                   \
    X(double, setDimcen, m_dimcen, L"DIMCEN", 3)                                                   \
    X(double, setDimtsz, m_dimtsz, L"DIMTSZ", 3)                                                   \
    X(double, setDimaltf, m_dimaltf, L"DIMALTF", 3)                                                \
    X(double, setDimlfac, m_dimlfac, L"DIMLFAC", 3)                                                \
    X(double, setDimtvp, m_dimtvp, L"DIMTVP", 3)                                                   \
    X(double, setDimtfac, m_dimtfac, L"DIMTFAC", 3)                                                \
    X(double, setDimgap, m_dimgap, L"DIMGAP", 3)                                                   \
    X(double, setDimjogang, m_dimjogang, L"DIMJOGANG", 3)                                          \
    X(double, setDimaltmzf, m_dimaltmzf, L"DIMALTMZF", 3)                                          \
    X(double, setDimmzf, m_dimmzf, L"DIMMZF", 3)                                                   \
    X(double, setDimfxlen, m_dimfxlen, L"DIMFXL", 3)                                               \
    X(double, setDimaltrnd, m_dimaltrnd, L"DIMALTRND", 3)                                          \
    X(short, setDimdsep, m_dimdsep, L"DIMDSEP", 11)                                                \
    X(KtDb::LineWeight, setDimlwd, m_dimlwd, L"DIMLWD", 15)                                        \
    X(KtDb::LineWeight, setDimlwe, m_dimlwe, L"DIMLWE", 15)                                        \
    X(const KtCmColor &, setDimclrd, m_dimclrd, L"DIMCLRD", 19)                                    \
    X(const KtCmColor &, setDimclre, m_dimclre, L"DIMCLRE", 19)                                    \
    X(const KtCmColor &, setDimclrt, m_dimclrt, L"DIMCLRT", 19)                                    \
    X(const KtCmColor &, setDimtfillclr, m_dimtfillclr, L"DIMTFILLCLR", 19)                        \
    X(KtDbHardPointerId, setDimtxsty, m_dimtxsty, L"DIMTXSTY", 22)                                 \
    X(KtDbHardPointerId, setDimltex1, m_dimltex1, L"DIMLTEX1", 22)                                 \
    X(KtDbHardPointerId, setDimltex2, m_dimltex2, L"DIMLTEX2", 22)                                 \
    X(KtDbHardPointerId, setDimltype, m_dimltype, L"DIMLTYPE", 22)                                 \
    X(KtDbHardPointerId, setDimblk, m_dimblk, L"DIMBLK", 22)                                       \
    X(KtDbHardPointerId, setDimblk1, m_dimblk1, L"DIMBLK1", 22)                                    \
    X(KtDbHardPointerId, setDimblk2, m_dimblk2, L"DIMBLK2", 22)                                    \
    X(KtDbHardPointerId, setDimldrblk, m_dimldrblk, L"DIMLDRBLK", 22)

// Raw setters of the header variables that forward to the undoable setter of the same name:
// value type, name after "_set".
#define KTDB_HEADER_RAW_FORWARDS(X)                                                                \
    X(double, Angbase)                                                                             \
    X(bool, Angdir)                                                                                \
    X(short, Attmode)                                                                              \
    X(short, Aunits)                                                                               \
    X(short, Auprec)                                                                               \
    X(double, Celtscale)                                                                           \
    X(KtDbHardPointerId, Celtype)                                                                  \
    X(KtDb::LineWeight, Celweight)                                                                 \
    X(double, Chamfera)                                                                            \
    X(double, Chamferb)                                                                            \
    X(double, Chamferc)                                                                            \
    X(double, Chamferd)                                                                            \
    X(KtDbHardPointerId, Clayer)                                                                   \
    X(short, Cmljust)                                                                              \
    X(double, Cmlscale)                                                                            \
    X(KtDbHardPointerId, CmlstyleID)                                                               \
    X(short, Dimadec)                                                                              \
    X(bool, Dimalt)                                                                                \
    X(unsigned short, Dimaltd)                                                                     \
    X(double, Dimaltf)                                                                             \
    X(double, Dimaltmzf)                                                                           \
    X(double, Dimaltrnd)                                                                           \
    X(short, Dimalttd)                                                                             \
    X(unsigned char, Dimalttz)                                                                     \
    X(short, Dimaltu)                                                                              \
    X(unsigned char, Dimaltz)                                                                      \
    X(short, Dimarcsym)                                                                            \
    X(bool, Dimaso)                                                                                \
    X(unsigned char, DimAssoc)                                                                     \
    X(double, Dimasz)                                                                              \
    X(short, Dimatfit)                                                                             \
    X(short, Dimaunit)                                                                             \
    X(short, Dimazin)                                                                              \
    X(KtDbHardPointerId, Dimblk)                                                                   \
    X(KtDbHardPointerId, Dimblk1)                                                                  \
    X(KtDbHardPointerId, Dimblk2)                                                                  \
    X(double, Dimcen)                                                                              \
    X(short, Dimdec)                                                                               \
    X(double, Dimdle)                                                                              \
    X(double, Dimdli)                                                                              \
    X(wchar_t, Dimdsep)                                                                            \
    X(double, Dimexe)                                                                              \
    X(double, Dimexo)                                                                              \
    X(short, Dimfrac)                                                                              \
    X(double, Dimfxlen)                                                                            \
    X(bool, DimfxlenOn)                                                                            \
    X(double, Dimgap)                                                                              \
    X(double, Dimjogang)                                                                           \
    X(unsigned short, Dimjust)                                                                     \
    X(KtDbHardPointerId, Dimldrblk)                                                                \
    X(double, Dimlfac)                                                                             \
    X(bool, Dimlim)                                                                                \
    X(KtDbHardPointerId, Dimltex1)                                                                 \
    X(KtDbHardPointerId, Dimltex2)                                                                 \
    X(KtDbHardPointerId, Dimltype)                                                                 \
    X(short, Dimlunit)                                                                             \
    X(KtDb::LineWeight, Dimlwd)                                                                    \
    X(KtDb::LineWeight, Dimlwe)                                                                    \
    X(double, Dimmzf)                                                                              \
    X(double, Dimrnd)                                                                              \
    X(bool, Dimsah)                                                                                \
    X(double, Dimscale)                                                                            \
    X(bool, Dimsd1)                                                                                \
    X(bool, Dimsd2)                                                                                \
    X(bool, Dimse1)                                                                                \
    X(bool, Dimse2)                                                                                \
    X(bool, Dimsho)                                                                                \
    X(bool, Dimsoxd)                                                                               \
    X(KtDbHardPointerId, Dimstyle)                                                                 \
    X(short, Dimtad)                                                                               \
    X(short, Dimtdec)                                                                              \
    X(double, Dimtfac)                                                                             \
    X(short, Dimtfill)                                                                             \
    X(bool, Dimtih)                                                                                \
    X(bool, Dimtix)                                                                                \
    X(double, Dimtm)                                                                               \
    X(short, Dimtmove)                                                                             \
    X(bool, Dimtofl)                                                                               \
    X(bool, Dimtoh)                                                                                \
    X(bool, Dimtol)                                                                                \
    X(int, Dimtolj)                                                                                \
    X(double, Dimtp)                                                                               \
    X(double, Dimtsz)                                                                              \
    X(double, Dimtvp)                                                                              \
    X(KtDbHardPointerId, Dimtxsty)                                                                 \
    X(double, Dimtxt)                                                                              \
    X(bool, Dimtxtdirection)                                                                       \
    X(unsigned char, Dimtzin)                                                                      \
    X(bool, Dimupt)                                                                                \
    X(unsigned char, Dimzin)                                                                       \
    X(bool, DispSilh)                                                                              \
    X(unsigned char, DrawOrderCtl)                                                                 \
    X(double, Elevation)                                                                           \
    X(KtDb::EndCaps, EndCaps)                                                                      \
    X(double, Facetres)                                                                            \
    X(double, Filletrad)                                                                           \
    X(bool, Fillmode)                                                                              \
    X(unsigned char, HaloGap)                                                                      \
    X(unsigned char, HideText)                                                                     \
    X(KtDb::UnitsValue, Insunits)                                                                  \
    X(unsigned short, IntersectColor)                                                              \
    X(unsigned char, IntersectDisplay)                                                             \
    X(short, Isolines)                                                                             \
    X(KtDb::JoinStyle, JoinStyle)                                                                  \
    X(bool, Limcheck)                                                                              \
    X(bool, LineWeightDisplay)                                                                     \
    X(double, Ltscale)                                                                             \
    X(short, Lunits)                                                                               \
    X(short, Luprec)                                                                               \
    X(short, Maxactvp)                                                                             \
    X(KtDb::MeasurementValue, Measurement)                                                         \
    X(bool, Mirrtext)                                                                              \
    X(KtDbHardPointerId, MLeaderstyle)                                                             \
    X(unsigned short, ObscuredColor)                                                               \
    X(unsigned char, ObscuredLineType)                                                             \
    X(bool, OleStartUp)                                                                            \
    X(bool, Orthomode)                                                                             \
    X(short, Pdmode)                                                                               \
    X(double, Pdsize)                                                                              \
    X(double, Pelevation)                                                                          \
    X(bool, Plimcheck)                                                                             \
    X(bool, PlineEllipse)                                                                          \
    X(bool, Plinegen)                                                                              \
    X(double, Plinewid)                                                                            \
    X(bool, Psltscale)                                                                             \
    X(KtDbHardPointerId, PucsBase)                                                                 \
    X(bool, Qtextmode)                                                                             \
    X(bool, Regenmode)                                                                             \
    X(short, Saveproxygraphics)                                                                    \
    X(short, Shadedge)                                                                             \
    X(short, Shadedif)                                                                             \
    X(double, Sketchinc)                                                                           \
    X(bool, Skpoly)                                                                                \
    X(unsigned char, SortEnts)                                                                     \
    X(bool, Splframe)                                                                              \
    X(short, Splinesegs)                                                                           \
    X(short, Splinetype)                                                                           \
    X(short, Surftab1)                                                                             \
    X(short, Surftab2)                                                                             \
    X(short, Surftype)                                                                             \
    X(short, Surfu)                                                                                \
    X(short, Surfv)                                                                                \
    X(KtDbHardPointerId, Tablestyle)                                                               \
    X(double, Textsize)                                                                            \
    X(KtDbHardPointerId, Textstyle)                                                                \
    X(double, Thickness)                                                                           \
    X(double, Tracewid)                                                                            \
    X(short, Treedepth)                                                                            \
    X(int, TStackAlign)                                                                            \
    X(int, TStackSize)                                                                             \
    X(KtDbHardPointerId, UcsBase)                                                                  \
    X(short, Unitmode)                                                                             \
    X(short, Useri1)                                                                               \
    X(short, Useri2)                                                                               \
    X(short, Useri3)                                                                               \
    X(short, Useri4)                                                                               \
    X(short, Useri5)                                                                               \
    X(double, Userr1)                                                                              \
    X(double, Userr2)                                                                              \
    X(double, Userr3)                                                                              \
    X(double, Userr4)                                                                              \
    X(double, Userr5)                                                                              \
    X(bool, Visretain)                                                                             \
    X(bool, Worldview)                                                                             \
    X(bool, XrefEditEnabled)

// The same for values handed over by pointer: value type, name after "_set".
#define KTDB_HEADER_RAW_POINTER_FORWARDS(X)                                                        \
    X(KtCmColor, Cecolor)                                                                          \
    X(KtCmColor, Dimclrd)                                                                          \
    X(KtCmColor, Dimclre)                                                                          \
    X(KtCmColor, Dimclrt)                                                                          \
    X(KtCmColor, Dimtfillclr)                                                                      \
    X(KtGePoint3d, Insbase)                                                                        \
    X(KtGePoint2d, Limmax)                                                                         \
    X(KtGePoint2d, Limmin)                                                                         \
    X(KtGePoint3d, Pextmax)                                                                        \
    X(KtGePoint3d, Pextmin)                                                                        \
    X(KtGePoint3d, Pinsbase)                                                                       \
    X(KtGePoint2d, Plimmax)                                                                        \
    X(KtGePoint2d, Plimmin)

// Declarators of the raw setters above, by value and by pointer.
#define KTDB_HV_DECLARE_RAW(Type, Name) Tavo::ErrorStatus _set##Name(Type value);
// The row X(KtCmColor, Cecolor) becomes Tavo::ErrorStatus _setCecolor(const KtCmColor *value),
// while the by-value form above turns X(bool, Angdir) into _setAngdir(bool value). A type in the
// wrong table therefore declares another signature than the one callers use.
#define KTDB_HV_DECLARE_RAW_POINTER(Type, Name) Tavo::ErrorStatus _set##Name(const Type *value);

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
    // The record holds its texts and its annotation scale as raw owning pointers. A
    // member-by-member copy would leave two records with the same strings, each taking them for
    // its own.
    KtDbHeaderVar(const KtDbHeaderVar &) = delete;
    KtDbHeaderVar &operator=(const KtDbHeaderVar &) = delete;
    ~KtDbHeaderVar();

    /// text = a new version-4 GUID in its 36-character upper-case form. eGuidNoAddress (text
    /// empty) when the platform gave no random bytes, eOutOfMemory (text null) or eOk.
    static Tavo::ErrorStatus newGuid(wchar_t *&text);

    /// Moves the record to database, without name and undo record: the lock check and the
    /// will-change notice concern the database it leaves, the changed notice the one it joins.
    Tavo::ErrorStatus setdatabase(KtDbDatabase *database)
    {
        // The field stored here is the very pointer the lock check and the notices go through, so
        // the order inside the shared path decides which database hears what. A record with no
        // database yet skips the lock check.
        return setUndoable(L"", 0, m_pDatabase, database);
    }

    Tavo::ErrorStatus _setdatabase(KtDbDatabase *database) { return setdatabase(database); }

    // The undoable setters. With a database: eLockViolation (nothing stored, nothing sent) when
    // the calling context may not change the drawing; otherwise the will-change notice, the undo
    // record of the old value, the store, the changed notice and the host's notice, then eOk.
    // Setters without a notice name send their notices with "" and record no undo. Without a
    // database they only store.
    Tavo::ErrorStatus setPlinegen(bool value);
    // The flag setters down to setHpInherit use code 1. For example, setOrthomode(true) on a fresh
    // record in an unlocked drawing announces ORTHOMODE, files m_orthomode while it still holds
    // false, stores true and announces ORTHOMODE again.
    Tavo::ErrorStatus setOrthomode(bool value);
    Tavo::ErrorStatus setRegenmode(bool value);
    Tavo::ErrorStatus setFillmode(bool value);
    Tavo::ErrorStatus setQtextmode(bool value);
    Tavo::ErrorStatus setPsltscale(bool value);
    // LIMCHECK and PLIMCHECK are separate flags with separate fields and notices; setting one
    // leaves the other as it is.
    Tavo::ErrorStatus setLimcheck(bool value);
    Tavo::ErrorStatus setSkpoly(bool value);
    Tavo::ErrorStatus setAngdir(bool value);
    Tavo::ErrorStatus setSplframe(bool value);
    Tavo::ErrorStatus setMirrtext(bool value);
    Tavo::ErrorStatus setWorldview(bool value);
    Tavo::ErrorStatus setPlimcheck(bool value);
    Tavo::ErrorStatus setVisretain(bool value);
    // The notice name is LWDISPLAY, not the method's name. A listener that filters notices by text
    // has to compare with the name in the table row.
    Tavo::ErrorStatus setLineWeightDisplay(bool value);
    // Announced and filed for undo under the name XEDIT.
    Tavo::ErrorStatus setXrefEditEnabled(bool value);
    Tavo::ErrorStatus setOleStartUp(bool value);
    Tavo::ErrorStatus setDispSilh(bool value);
    // Announced as PELLIPSE, which is also the name the undo record carries.
    Tavo::ErrorStatus setPlineEllipse(bool value);
    // DIMASO and DIMSHO have fields of their own in this record, outside m_dimstyleData. They
    // therefore take the general path, without the value check that the dimension record makes for
    // the setters further down.
    Tavo::ErrorStatus setDimaso(bool value);
    Tavo::ErrorStatus setDimsho(bool value);
    // The lower-case spelling after "set" is part of the name. Its raw twin _setcameradisplay is
    // written out by hand below, because the table of raw forwards does not list it.
    Tavo::ErrorStatus setcameradisplay(bool value);
    // No form with an underscore is declared for this setter, nor for setAnnotativeDwg,
    // setMsltscale, setLightsInBlocks and setHpInherit. Callers that use raw names elsewhere have
    // to call these five as they are.
    Tavo::ErrorStatus setAnnoAllVisible(bool value);
    Tavo::ErrorStatus setAnnotativeDwg(bool value);
    Tavo::ErrorStatus setMsltscale(bool value);
    Tavo::ErrorStatus setLightsInBlocks(bool value);
    Tavo::ErrorStatus setHpInherit(bool value);
    // The two stacking values are the int rows with code 2. TIMEZONE is an int as well but has
    // code 8, so a code cannot be picked from the parameter type alone.
    Tavo::ErrorStatus setTStackAlign(int value);
    Tavo::ErrorStatus setTStackSize(int value);
    // The real-valued setters from here to setshadowplanelocation use code 3. The shared store
    // path compares the value with no range, so a scale of 0 or below would pass through
    // setUndoable like any other number.
    Tavo::ErrorStatus setLtscale(double value);
    Tavo::ErrorStatus setTextsize(double value);
    Tavo::ErrorStatus setTracewid(double value);
    Tavo::ErrorStatus setSketchinc(double value);
    Tavo::ErrorStatus setFilletrad(double value);
    Tavo::ErrorStatus setThickness(double value);
    Tavo::ErrorStatus setAngbase(double value);
    Tavo::ErrorStatus setPdsize(double value);
    Tavo::ErrorStatus setPlinewid(double value);
    // USERR1 to USERR5 are five fields with a notice name each, so a listener can tell which one
    // changed.
    Tavo::ErrorStatus setUserr1(double value);
    Tavo::ErrorStatus setUserr2(double value);
    Tavo::ErrorStatus setUserr3(double value);
    Tavo::ErrorStatus setUserr4(double value);
    Tavo::ErrorStatus setUserr5(double value);
    // The four chamfer values change one at a time. Setting CHAMFERA and CHAMFERB gives two pairs
    // of notices and two undo records, and a listener can see the first new value together with
    // the second old one.
    Tavo::ErrorStatus setChamfera(double value);
    Tavo::ErrorStatus setChamferb(double value);
    Tavo::ErrorStatus setChamferc(double value);
    Tavo::ErrorStatus setChamferd(double value);
    Tavo::ErrorStatus setFacetres(double value);
    // PELEVATION is kept with the paper-space values and ELEVATION with the model-space values;
    // neither setter touches the other field.
    Tavo::ErrorStatus setPelevation(double value);
    Tavo::ErrorStatus setElevation(double value);
    Tavo::ErrorStatus setCmlscale(double value);
    Tavo::ErrorStatus setCeltscale(double value);
    // The field behind this setter also answers viewportScaleDefault(), so a change here shows
    // under both getters.
    Tavo::ErrorStatus setpsvpscale(double value);
    Tavo::ErrorStatus setstepspersec(double value);
    Tavo::ErrorStatus setstepsize(double value);
    // The notice name is 3DDWFPREC, which cannot be a C++ name because it starts with a digit. The
    // value goes into m_dwfprec, read by dwfprec(); get3dDwfPrec() reads the separate field
    // m_dwfprecNames.
    Tavo::ErrorStatus setdwfprec(double value);
    Tavo::ErrorStatus setlenslength(double value);
    Tavo::ErrorStatus setcameraheight(double value);
    Tavo::ErrorStatus setpsolwidth(double value);
    Tavo::ErrorStatus setpsolheight(double value);
    Tavo::ErrorStatus setloftang1(double value);
    Tavo::ErrorStatus setloftang2(double value);
    Tavo::ErrorStatus setloftmag1(double value);
    Tavo::ErrorStatus setloftmag2(double value);
    Tavo::ErrorStatus setlatitude(double value);
    Tavo::ErrorStatus setlongitude(double value);
    Tavo::ErrorStatus setnorthdirection(double value);
    Tavo::ErrorStatus setshadowplanelocation(double value);
    // The four signed byte settings from here to setdgnframe have code 4; the unsigned bytes that
    // follow have code 5. The code has to agree with the field, because undo receives only an
    // address.
    Tavo::ErrorStatus setlightglyphdisplay(signed char value);
    Tavo::ErrorStatus settilemodelightsynch(signed char value);
    Tavo::ErrorStatus setdwfframe(signed char value);
    Tavo::ErrorStatus setdgnframe(signed char value);
    // Starts the unsigned byte settings, code 5. The parameter wraps silently if a caller passes a
    // wider number: 256 arrives as 0.
    Tavo::ErrorStatus setSortEnts(unsigned char value);
    Tavo::ErrorStatus setDrawOrderCtl(unsigned char value);
    Tavo::ErrorStatus setHideText(unsigned char value);
    Tavo::ErrorStatus setHaloGap(unsigned char value);
    // The notice name is the short OBSLTYPE, while the line colour that goes with it is announced
    // as OBSCOLOR.
    Tavo::ErrorStatus setObscuredLineType(unsigned char value);
    // Announced as INTERSECTIONDISPLAY, in full, although the method and the field shorten the
    // word.
    Tavo::ErrorStatus setIntersectDisplay(unsigned char value);
    // DIMASSOC is held by this record and not by the dimension record, so copying a dimension
    // style into the header through that record leaves it alone.
    Tavo::ErrorStatus setDimAssoc(unsigned char value);
    // Mind the capitals: _setindexCtl forwards to this undoable setter, whereas _setIndexctl is
    // declared among the plain stores. Both indexCtl() and indexctl() read the same field.
    Tavo::ErrorStatus setindexCtl(unsigned char value);
    Tavo::ErrorStatus setsolidhist(unsigned char value);
    Tavo::ErrorStatus setshowhist(unsigned char value);
    Tavo::ErrorStatus setloftnormals(unsigned char value);
    Tavo::ErrorStatus setcshadow(unsigned char value);
    // This byte has no raw form with an underscore, unlike most of its neighbours.
    Tavo::ErrorStatus setLightingUnits(unsigned char value);
    // The signed 16-bit settings from here to setDxeVal have code 6. Unsigned 16-bit values have
    // 7, so changing the signedness of a field means changing its code in the table too.
    Tavo::ErrorStatus setTreedepth(short value);
    Tavo::ErrorStatus setLunits(short value);
    Tavo::ErrorStatus setLuprec(short value);
    Tavo::ErrorStatus setAunits(short value);
    Tavo::ErrorStatus setAuprec(short value);
    Tavo::ErrorStatus setAttmode(short value);
    Tavo::ErrorStatus setPdmode(short value);
    // The five user integers mirror the five user reals: separate fields, separate notices and
    // separate undo records.
    Tavo::ErrorStatus setUseri1(short value);
    Tavo::ErrorStatus setUseri2(short value);
    Tavo::ErrorStatus setUseri3(short value);
    Tavo::ErrorStatus setUseri4(short value);
    Tavo::ErrorStatus setUseri5(short value);
    Tavo::ErrorStatus setSplinesegs(short value);
    Tavo::ErrorStatus setSurfu(short value);
    Tavo::ErrorStatus setSurfv(short value);
    // SURFTYPE and SPLINETYPE are announced separately, though both fields start with the same
    // number; one is not derived from the other.
    Tavo::ErrorStatus setSurftype(short value);
    Tavo::ErrorStatus setSurftab1(short value);
    Tavo::ErrorStatus setSurftab2(short value);
    Tavo::ErrorStatus setSplinetype(short value);
    Tavo::ErrorStatus setShadedge(short value);
    Tavo::ErrorStatus setShadedif(short value);
    Tavo::ErrorStatus setUnitmode(short value);
    Tavo::ErrorStatus setMaxactvp(short value);
    Tavo::ErrorStatus setIsolines(short value);
    // The undo and notice name is PROXYGRAPHICS, without the "save" that the method and the field
    // carry.
    Tavo::ErrorStatus setSaveproxygraphics(short value);
    Tavo::ErrorStatus setCmljust(short value);
    // Announced as TEXTQLTY. _settextQuality forwards to this setter, while _setTextQuality, with
    // a capital T, is declared among the plain stores.
    Tavo::ErrorStatus settextQuality(short value);
    Tavo::ErrorStatus setDxeVal(short value);
    // The unsigned 16-bit settings, code 7, are this colour number, the intersection colour and
    // LOFTPARAM. The colours here are bare numbers, not KtCmColor values as in setCecolor.
    Tavo::ErrorStatus setObscuredColor(unsigned short value);
    Tavo::ErrorStatus setIntersectColor(unsigned short value);
    Tavo::ErrorStatus setloftparam(unsigned short value);
    // The one setting with code 8. The value is stored as a plain number, and no date in this
    // record is recomputed by the shared store path.
    Tavo::ErrorStatus settimezone(int value);
    // The code 9 belongs to this one unsigned 32-bit field.
    Tavo::ErrorStatus setlwEtcUnion(unsigned int value);
    // The only 64-bit integer in the table, with code 10 of its own. The undo hand-over passes a
    // bare address, so a code for a narrower integer would misdescribe the field.
    Tavo::ErrorStatus setrequiredVersions(std::int64_t value);
    // The enumerated settings from here to setcePlotStyleNameType each have their own code, 13 to
    // 18, so a code here names the enumeration and not merely a width.
    Tavo::ErrorStatus setEndCaps(KtDb::EndCaps value);
    Tavo::ErrorStatus setJoinStyle(KtDb::JoinStyle value);
    // Code 15 is shared with the dimension line weights DIMLWD and DIMLWE, which are the same
    // enumeration.
    Tavo::ErrorStatus setCelweight(KtDb::LineWeight value);
    Tavo::ErrorStatus setMeasurement(KtDb::MeasurementValue value);
    Tavo::ErrorStatus setInsunits(KtDb::UnitsValue value);
    // Changes the type alone and leaves CEPSNID as it was. setCePlotStyleName is the call that
    // keeps type and id in step.
    Tavo::ErrorStatus setcePlotStyleNameType(KtDb::PlotStyleNameType value);
    // The handle seed through the full undoable path, code 21. Handing out a seed without notices
    // and undo is what _setHandseed is for.
    Tavo::ErrorStatus setHandseed(const KtDbHandle &value);
    // Colours travel by reference here and by pointer in the raw form _setCecolor. Code 19 also
    // serves the interference colour and the dimension colours.
    Tavo::ErrorStatus setCecolor(const KtCmColor &value);
    Tavo::ErrorStatus setinterfereclr(const KtCmColor &value);
    // The current-object setters take ids with code 22. The shared path stores the id without
    // opening the object, so it does not notice an id that belongs to another kind of object.
    Tavo::ErrorStatus setClayer(KtDbHardPointerId value);
    Tavo::ErrorStatus setTextstyle(KtDbHardPointerId value);
    Tavo::ErrorStatus setCeltype(KtDbHardPointerId value);
    // The notice name CTABLESTYLE has a leading C that the method name lacks; the multileader
    // style is likewise announced as CMLEADERSTYLE.
    Tavo::ErrorStatus setTablestyle(KtDbHardPointerId value);
    Tavo::ErrorStatus setMLeaderstyle(KtDbHardPointerId value);
    // PUCSBASE belongs to the paper-space values and UCSBASE to the model-space values. The names
    // differ by one letter, and so do the setters.
    Tavo::ErrorStatus setPucsBase(KtDbHardPointerId value);
    Tavo::ErrorStatus setUcsBase(KtDbHardPointerId value);
    // The method ends in ID, but the notice is CMLSTYLE and the field m_cmlstyle; the getter keeps
    // the ending as cmlstyleID().
    Tavo::ErrorStatus setCmlstyleID(KtDbHardPointerId value);
    // Stores which style is current and nothing else. The DIM values of that style come into the
    // header through setDimstyleData, so a caller that wants both has two calls to make.
    Tavo::ErrorStatus setDimstyle(KtDbHardPointerId value);
    Tavo::ErrorStatus setcmaterial(KtDbHardPointerId value);
    // The layout, plot-settings and plot-style-name dictionaries have notice names, so a change of
    // them is filed for undo. The group, material and colour dictionaries further down have an
    // empty name and are not.
    Tavo::ErrorStatus setlayoutDictionary(KtDbHardPointerId value);
    Tavo::ErrorStatus setplotSettingsDictionary(KtDbHardPointerId value);
    Tavo::ErrorStatus setplotStyleNameDictionary(KtDbHardPointerId value);
    // Stores the id without looking at the plot-style type or at what the id opens to;
    // setCePlotStyleName makes both checks.
    Tavo::ErrorStatus setcePlotStyleName(KtDbHardPointerId value);
    // The interference and drag styles are ordinary ids with code 22. interfereObjVisStyle() and
    // interfereVpVisStyle() read the same fields as interfereobjvs() and interferevpvs().
    Tavo::ErrorStatus setinterfereobjvs(KtDbHardPointerId value);
    Tavo::ErrorStatus setinterferevpvs(KtDbHardPointerId value);
    Tavo::ErrorStatus setdragvs(KtDbHardPointerId value);
    // The one symbol table with a notice name, LAYERTABLE, and therefore with undo. The other
    // table ids go through setters with an empty name.
    Tavo::ErrorStatus setlayerTable(KtDbHardOwnershipId value);
    // Two-dimensional limits, code 23. Each corner is a separate change, so between the two calls
    // a listener can see a new minimum beside an old maximum.
    Tavo::ErrorStatus setPlimmin(const KtGePoint2d &value);
    Tavo::ErrorStatus setPlimmax(const KtGePoint2d &value);
    Tavo::ErrorStatus setLimmin(const KtGePoint2d &value);
    Tavo::ErrorStatus setLimmax(const KtGePoint2d &value);
    // Code 23 like the limits, but without a raw pointer form.
    Tavo::ErrorStatus setHpOrigin(const KtGePoint2d &value);
    // Three-dimensional points, code 24. The same code serves the axes and the origin of the
    // model-space UCS.
    Tavo::ErrorStatus setPinsbase(const KtGePoint3d &value);
    // The paper-space extents have these undoable setters, while the model-space extents are
    // stored by setExtmin and setExtmax without notice or undo.
    Tavo::ErrorStatus setPextmin(const KtGePoint3d &value);
    Tavo::ErrorStatus setPextmax(const KtGePoint3d &value);
    Tavo::ErrorStatus setInsbase(const KtGePoint3d &value);
    // From here to setzidUnknown2 the table gives an empty name and code 0. A call such as
    // setuxdwg(5.0) still checks the lock and sends both notices, but the undo hand-over ignores
    // an empty name and the old value cannot be brought back by undo.
    Tavo::ErrorStatus setuxdwg(double value);
    Tavo::ErrorStatus setuxleni(double value);
    Tavo::ErrorStatus setuxleno(double value);
    Tavo::ErrorStatus setuxarea(double value);
    Tavo::ErrorStatus setzidUnknown3(double value);
    // This form takes the date by reference; the raw _settdcrash takes a pointer, as the header
    // reader supplies it.
    Tavo::ErrorStatus settdcrash(const KtDbDate &value);
    Tavo::ErrorStatus settduticker(const KtDbDate &value);
    // Nameless, so its notices say only that something in the header changed. The plain store is
    // _settopvpind.
    Tavo::ErrorStatus settopvpind(KtDbHardPointerId value);
    Tavo::ErrorStatus setgroupDictionary(KtDbHardPointerId value);
    Tavo::ErrorStatus setmlStyleDictionary(KtDbHardPointerId value);
    Tavo::ErrorStatus setmaterialDictionary(KtDbHardPointerId value);
    Tavo::ErrorStatus setcolorDictionary(KtDbHardPointerId value);
    Tavo::ErrorStatus setvisualStyleDicId(KtDbHardPointerId value);
    Tavo::ErrorStatus setunknownAC27Id(KtDbHardPointerId value);
    // The ids of the two spaces have a plain twin each, _setpaperSpace and _setmodelSpace, which
    // sends nothing at all.
    Tavo::ErrorStatus setpaperSpace(KtDbHardPointerId value);
    Tavo::ErrorStatus setmodelSpace(KtDbHardPointerId value);
    // The capital letter matters: setByLayerLinetypeId, further down, is a plain store of an id,
    // while this one checks the lock and sends notices.
    Tavo::ErrorStatus setbyLayerLinetypeId(KtDbHardPointerId value);
    // The dictionary and table setters from here to setvxTable take hard ownership ids, not hard
    // pointers. In a drawing database the first kind marks an object that belongs to the header,
    // the second one that it merely refers to.
    Tavo::ErrorStatus setnamedObjectsDictionary(KtDbHardOwnershipId value);
    // Checks the lock and sends nameless notices but files no undo, in contrast to setlayerTable.
    Tavo::ErrorStatus setblockTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus settextStyleTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus setlinetypeTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus setviewTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus setucsTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus setviewportTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus setregAppTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus setdimStyleTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus setvxTable(KtDbHardOwnershipId value);
    Tavo::ErrorStatus setzidUnknown4(bool value);
    Tavo::ErrorStatus setzidUnknown1(int value);
    Tavo::ErrorStatus setzidUnknown2(int value);

    // In the run of raw forms from here to _setzidUnknown2 the underscore does not mean a silent
    // store. Each one calls the undoable setter, so eLockViolation can come back and listeners are
    // told.
    Tavo::ErrorStatus _setcameradisplay(bool value) { return setcameradisplay(value); }

    Tavo::ErrorStatus _setpsvpscale(double value) { return setpsvpscale(value); }

    Tavo::ErrorStatus _setstepspersec(double value) { return setstepspersec(value); }

    Tavo::ErrorStatus _setstepsize(double value) { return setstepsize(value); }

    // Not the same as _set3dDwfPrec, which is declared with the plain stores; this one goes
    // through setdwfprec and its notice.
    Tavo::ErrorStatus _setdwfprec(double value) { return setdwfprec(value); }

    Tavo::ErrorStatus _setlenslength(double value) { return setlenslength(value); }

    Tavo::ErrorStatus _setcameraheight(double value) { return setcameraheight(value); }

    Tavo::ErrorStatus _setpsolwidth(double value) { return setpsolwidth(value); }

    Tavo::ErrorStatus _setpsolheight(double value) { return setpsolheight(value); }

    Tavo::ErrorStatus _setloftang1(double value) { return setloftang1(value); }

    Tavo::ErrorStatus _setloftang2(double value) { return setloftang2(value); }

    Tavo::ErrorStatus _setloftmag1(double value) { return setloftmag1(value); }

    Tavo::ErrorStatus _setloftmag2(double value) { return setloftmag2(value); }

    Tavo::ErrorStatus _setlatitude(double value) { return setlatitude(value); }

    Tavo::ErrorStatus _setlongitude(double value) { return setlongitude(value); }

    Tavo::ErrorStatus _setnorthdirection(double value) { return setnorthdirection(value); }

    Tavo::ErrorStatus _setshadowplanelocation(double value)
    {
        return setshadowplanelocation(value);
    }

    Tavo::ErrorStatus _setlightglyphdisplay(signed char value)
    {
        return setlightglyphdisplay(value);
    }

    Tavo::ErrorStatus _settilemodelightsynch(signed char value)
    {
        return settilemodelightsynch(value);
    }

    Tavo::ErrorStatus _setdwfframe(signed char value) { return setdwfframe(value); }

    Tavo::ErrorStatus _setdgnframe(signed char value) { return setdgnframe(value); }

    // Forwards to the undoable path. The name differs from the plain store _setIndexctl only in
    // its capitals, so a typing slip compiles and silently drops the notices.
    Tavo::ErrorStatus _setindexCtl(unsigned char value) { return setindexCtl(value); }

    Tavo::ErrorStatus _setsolidhist(unsigned char value) { return setsolidhist(value); }

    Tavo::ErrorStatus _setshowhist(unsigned char value) { return setshowhist(value); }

    Tavo::ErrorStatus _setloftnormals(unsigned char value) { return setloftnormals(value); }

    Tavo::ErrorStatus _setcshadow(unsigned char value) { return setcshadow(value); }

    // The spelling with a small t keeps the lock check, the notices and undo.
    Tavo::ErrorStatus _settextQuality(short value) { return settextQuality(value); }

    Tavo::ErrorStatus _setloftparam(unsigned short value) { return setloftparam(value); }

    Tavo::ErrorStatus _settimezone(int value) { return settimezone(value); }

    Tavo::ErrorStatus _setlwEtcUnion(unsigned int value) { return setlwEtcUnion(value); }

    Tavo::ErrorStatus _setrequiredVersions(std::int64_t value)
    {
        return setrequiredVersions(value);
    }

    Tavo::ErrorStatus _setcePlotStyleNameType(KtDb::PlotStyleNameType value)
    {
        // Reaches the type only; the id in m_cePlotStyleName stays, even when the new type has no
        // use for one.
        return setcePlotStyleNameType(value);
    }

    Tavo::ErrorStatus _setcmaterial(KtDbHardPointerId value) { return setcmaterial(value); }

    Tavo::ErrorStatus _setcePlotStyleName(KtDbHardPointerId value)
    {
        // Undoable but without a check of the object. _setCePlotStyleNameId is the opposite: it
        // checks for a placeholder and files nothing for undo.
        return setcePlotStyleName(value);
    }

    Tavo::ErrorStatus _setinterfereobjvs(KtDbHardPointerId value)
    {
        // The undoable way to the interference object style. _setInterfereObjVisStyle names the
        // same setting among the plain stores.
        return setinterfereobjvs(value);
    }

    Tavo::ErrorStatus _setinterferevpvs(KtDbHardPointerId value) { return setinterferevpvs(value); }

    Tavo::ErrorStatus _setdragvs(KtDbHardPointerId value) { return setdragvs(value); }

    // Sends nameless notices; _setUxdwg, with a capital U, is declared as a plain store. The three
    // unit factors that follow come in the same two spellings.
    Tavo::ErrorStatus _setuxdwg(double value) { return setuxdwg(value); }

    Tavo::ErrorStatus _setuxleni(double value) { return setuxleni(value); }

    Tavo::ErrorStatus _setuxleno(double value) { return setuxleno(value); }

    Tavo::ErrorStatus _setuxarea(double value) { return setuxarea(value); }

    Tavo::ErrorStatus _setzidUnknown3(double value) { return setzidUnknown3(value); }

    // Takes the date by reference, while _settdcrash below takes a pointer.
    Tavo::ErrorStatus _settduticker(const KtDbDate &value) { return settduticker(value); }

    Tavo::ErrorStatus _setunknownAC27Id(KtDbHardPointerId value) { return setunknownAC27Id(value); }

    Tavo::ErrorStatus _setzidUnknown4(bool value) { return setzidUnknown4(value); }

    Tavo::ErrorStatus _setzidUnknown1(int value) { return setzidUnknown1(value); }

    Tavo::ErrorStatus _setzidUnknown2(int value) { return setzidUnknown2(value); }

    // These two take pointers, matching the shape in which the header reader supplies dates and
    // colours.
    Tavo::ErrorStatus _settdcrash(const KtDbDate *date);
    Tavo::ErrorStatus _setinterfereclr(const KtCmColor *color);

    // The dimension setters: the dimension record checks the value first, and a refusal is
    // answered as it is with nothing sent or recorded; otherwise the steps above, the undo record
    // holding the record's field. eLockViolation as above.
    Tavo::ErrorStatus setDimtol(bool value);
    // The flags of the dimension record, from setDimtol to setDimfxlenOn, use code 1 like the
    // general flags. The field filed for undo lies inside m_dimstyleData.
    Tavo::ErrorStatus setDimlim(bool value);
    Tavo::ErrorStatus setDimtih(bool value);
    Tavo::ErrorStatus setDimtoh(bool value);
    Tavo::ErrorStatus setDimse1(bool value);
    Tavo::ErrorStatus setDimse2(bool value);
    Tavo::ErrorStatus setDimupt(bool value);
    Tavo::ErrorStatus setDimalt(bool value);
    Tavo::ErrorStatus setDimtofl(bool value);
    Tavo::ErrorStatus setDimsah(bool value);
    Tavo::ErrorStatus setDimtix(bool value);
    Tavo::ErrorStatus setDimsoxd(bool value);
    Tavo::ErrorStatus setDimsd1(bool value);
    Tavo::ErrorStatus setDimsd2(bool value);
    Tavo::ErrorStatus setDimtxtdirection(bool value);
    // Announced as DIMFXLON, while the length it switches on is announced as DIMFXL; neither name
    // is the method's.
    Tavo::ErrorStatus setDimfxlenOn(bool value);
    // From here to setDimtmove the code is 2 whether the parameter is a short, an unsigned short
    // or an unsigned char. The general table uses 6, 7 and 5 for those types, so a row cannot be
    // moved between the two tables unchanged.
    Tavo::ErrorStatus setDimtad(short value);
    // Takes an unsigned char, while the raw _setDimtolj is declared with an int.
    Tavo::ErrorStatus setDimtolj(unsigned char value);
    Tavo::ErrorStatus setDimaltd(unsigned short value);
    Tavo::ErrorStatus setDimzin(unsigned char value);
    Tavo::ErrorStatus setDimjust(unsigned short value);
    Tavo::ErrorStatus setDimtzin(unsigned char value);
    Tavo::ErrorStatus setDimaltz(unsigned char value);
    Tavo::ErrorStatus setDimalttz(unsigned char value);
    Tavo::ErrorStatus setDimaunit(short value);
    Tavo::ErrorStatus setDimdec(short value);
    Tavo::ErrorStatus setDimtdec(short value);
    Tavo::ErrorStatus setDimaltu(short value);
    Tavo::ErrorStatus setDimalttd(short value);
    Tavo::ErrorStatus setDimarcsym(short value);
    Tavo::ErrorStatus setDimtfill(short value);
    Tavo::ErrorStatus setDimadec(short value);
    Tavo::ErrorStatus setDimazin(short value);
    Tavo::ErrorStatus setDimatfit(short value);
    Tavo::ErrorStatus setDimfrac(short value);
    Tavo::ErrorStatus setDimlunit(short value);
    Tavo::ErrorStatus setDimtmove(short value);
    // The real dimension values from here to setDimaltrnd have code 3. Unlike the general real
    // settings they pass the dimension record's check first, so a refusal can come back and the
    // old value then stays.
    Tavo::ErrorStatus setDimscale(double value);
    Tavo::ErrorStatus setDimasz(double value);
    Tavo::ErrorStatus setDimexo(double value);
    Tavo::ErrorStatus setDimdli(double value);
    Tavo::ErrorStatus setDimexe(double value);
    Tavo::ErrorStatus setDimrnd(double value);
    Tavo::ErrorStatus setDimdle(double value);
    // DIMTP and DIMTM are two separate values; each has its own check, notice and undo record.
    Tavo::ErrorStatus setDimtp(double value);
    Tavo::ErrorStatus setDimtm(double value);
    Tavo::ErrorStatus setDimtxt(double value);
    Tavo::ErrorStatus setDimcen(double value);
    Tavo::ErrorStatus setDimtsz(double value);
    Tavo::ErrorStatus setDimaltf(double value);
    Tavo::ErrorStatus setDimlfac(double value);
    Tavo::ErrorStatus setDimtvp(double value);
    Tavo::ErrorStatus setDimtfac(double value);
    Tavo::ErrorStatus setDimgap(double value);
    Tavo::ErrorStatus setDimjogang(double value);
    Tavo::ErrorStatus setDimaltmzf(double value);
    Tavo::ErrorStatus setDimmzf(double value);
    // The notice name DIMFXL drops the ending that the method has.
    Tavo::ErrorStatus setDimfxlen(double value);
    Tavo::ErrorStatus setDimaltrnd(double value);
    // A character kept as a number, with code 11 of its own. A comma is passed as 44, and
    // dimdsep() hands it back as L','; the raw setter takes the wchar_t directly.
    Tavo::ErrorStatus setDimdsep(short value);
    Tavo::ErrorStatus setDimlwd(KtDb::LineWeight value);
    Tavo::ErrorStatus setDimlwe(KtDb::LineWeight value);
    // The four dimension colours use code 19 like CECOLOR, and their raw forms take pointers.
    Tavo::ErrorStatus setDimclrd(const KtCmColor &value);
    Tavo::ErrorStatus setDimclre(const KtCmColor &value);
    Tavo::ErrorStatus setDimclrt(const KtCmColor &value);
    Tavo::ErrorStatus setDimtfillclr(const KtCmColor &value);
    // The id settings of the dimension record, code 22. They cover the text style, three linetypes
    // and four arrowhead blocks.
    Tavo::ErrorStatus setDimtxsty(KtDbHardPointerId value);
    Tavo::ErrorStatus setDimltex1(KtDbHardPointerId value);
    Tavo::ErrorStatus setDimltex2(KtDbHardPointerId value);
    Tavo::ErrorStatus setDimltype(KtDbHardPointerId value);
    // The id form of an overloaded name. The form taking a wide text looks the arrowhead up first
    // and ends in this one, so the notices and the undo record come from here in both cases.
    Tavo::ErrorStatus setDimblk(KtDbHardPointerId value);
    Tavo::ErrorStatus setDimblk1(KtDbHardPointerId value);
    Tavo::ErrorStatus setDimblk2(KtDbHardPointerId value);
    Tavo::ErrorStatus setDimldrblk(KtDbHardPointerId value);
    // The dimension texts: stored as given; no lock check, notice or undo. eOk.
    Tavo::ErrorStatus setDimpost(const KtString &value);
    // Takes a KtString, whereas _setDimapost takes a bare wide text.
    Tavo::ErrorStatus setDimapost(const KtString &value);
    Tavo::ErrorStatus setDimmzs(const KtString &value);
    Tavo::ErrorStatus setDimaltmzs(const KtString &value);

    /// The arrowhead of that name as a block of the database (made when it is a built-in one that
    /// is missing), stored through the id setter of the same variable and its status answered.
    /// The lookup's status when the name resolves to nothing (nothing changes);
    /// eNotImplementedYet while no arrowhead lookup is installed; eNoDatabase for a record
    /// attached to no database.
    Tavo::ErrorStatus setDimblk(const wchar_t *name);
    // Each name form resolves into its own variable: giving DIMBLK1 a name leaves DIMBLK and
    // DIMBLK2 alone. The status can come from the lookup, with nothing sent, or from the id
    // setter, for instance when the drawing is locked.
    Tavo::ErrorStatus setDimblk1(const wchar_t *name);
    Tavo::ErrorStatus setDimblk2(const wchar_t *name);
    // The leader arrowhead follows the same two steps, lookup and then id setter, so the block may
    // already have been made when the id setter refuses.
    Tavo::ErrorStatus setDimldrblk(const wchar_t *name);

    /// The child of the dimension style style for dimensions of cls: the record named after
    /// style with the suffix of cls's family ("$0" linear, "$2" angular, "$3" diametric, "$4"
    /// radial, "$6" ordinate, "$7" tolerance and leader) in the database's dimension style table.
    /// style itself when cls belongs to no family or there is no such child; null for a null cls
    /// or a style that does not open as a dimension style.
    KtDbObjectId getDimstyleChildId(const KtRxClass *cls, KtDbObjectId &style) const;
    /// The parent of a child dimension style (its name without the family suffix) when the
    /// table has it; otherwise childStyle itself.
    KtDbObjectId getDimstyleParentId(KtDbObjectId &childStyle) const;
    /// Copies the header's DIM values into record's variable set. eNullObjectPointer for a
    /// record without implementation object (nothing copied), else eOk.
    Tavo::ErrorStatus getDimstyleData(KtDbDimStyleTableRecord *&record) const;
    /// Copies the DIM values of the style record id (opened for read; its open status answered
    /// unchanged) into the header.
    Tavo::ErrorStatus setDimstyleData(KtDbObjectId id);
    /// Copies record's DIM values into the header. eNullObjectPointer for a record without
    /// implementation object (the header unchanged), else eOk.
    Tavo::ErrorStatus setDimstyleData(KtDbDimStyleTableRecord *record);
    /// Fills record with the values that apply to dimensions of cls: a copy of the child of the
    /// current DIMSTYLE for cls (childId) when there is one that opens, else the header's DIM
    /// values. eInvalidInput for a null cls or no child id, eWrongObjectType for a class of no
    /// dimension family, else the status of the copy.
    Tavo::ErrorStatus getDimstyleChildData(const KtRxClass *cls, KtDbDimStyleTableRecord *&record,
                                           KtDbObjectId &childId) const;

    // Raw setters and further accessors: the shapes the DXF header reader hands over (numbers,
    // flags, enumerations and ids by value; points, vectors, colours and dates by pointer; texts
    // as wide text). Most forward to the undoable setter of the same name and answer its status.
    KTDB_HEADER_RAW_FORWARDS(KTDB_HV_DECLARE_RAW)
    KTDB_HEADER_RAW_POINTER_FORWARDS(KTDB_HV_DECLARE_RAW_POINTER)

    // Plain stores: no lock check, notice or undo record; eOk.
    Tavo::ErrorStatus _setUcsname(KtDbObjectId id);
    // Part of the UCS description that has no undoable form in this record; the orthographic view
    // and the world origins share that trait.
    Tavo::ErrorStatus _setUcsOrthoRef(KtDbObjectId id);
    // Takes the enumeration, while the field is a short; ucsOrthoView() casts it back.
    Tavo::ErrorStatus _setUcsOrthoView(KtDb::OrthographicView view);
    // Stores without telling anyone, while setUcsorg, which takes a reference, sends notices and
    // files undo. Loading code wants this form and an edit wants the other.
    Tavo::ErrorStatus _setUcsorg(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setUcsxdir(const KtGeVector3d *xDir);
    Tavo::ErrorStatus _setUcsydir(const KtGeVector3d *yDir);
    // One origin for each orthographic view, six for model space and six more for paper space.
    // worldUcsBaseOrigin picks one of them by view, so a caller that already knows the view need
    // not choose a getter.
    Tavo::ErrorStatus _setWorldUcsOriginTop(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldUcsOriginBottom(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldUcsOriginLeft(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldUcsOriginRight(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldUcsOriginFront(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldUcsOriginBack(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setPucsname(KtDbObjectId id);
    // The paper-space UCS keeps its own reference, view, axes and origins; nothing is shared with
    // the model-space set.
    Tavo::ErrorStatus _setPucsOrthoRef(KtDbObjectId id);
    Tavo::ErrorStatus _setPucsOrthoView(KtDb::OrthographicView view);
    // The paper-space origin and axes have only these plain forms, so changing them sends no
    // notice, while the model-space ones also have undoable setters.
    Tavo::ErrorStatus _setPucsorg(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setPucsxdir(const KtGeVector3d *xDir);
    Tavo::ErrorStatus _setPucsydir(const KtGeVector3d *yDir);
    Tavo::ErrorStatus _setWorldPucsOriginTop(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldPucsOriginBottom(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldPucsOriginLeft(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldPucsOriginRight(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldPucsOriginFront(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setWorldPucsOriginBack(const KtGePoint3d *origin);
    Tavo::ErrorStatus _setCyclekeep(unsigned short value);
    Tavo::ErrorStatus _setCyclecurr(unsigned short value);
    // Plain counterpart of _setindexCtl. Choosing this spelling gives up the lock check, the
    // notices and undo.
    Tavo::ErrorStatus _setIndexctl(unsigned char value);
    // The capital U marks the plain store here; _setuxdwg forwards to the setter with notices.
    Tavo::ErrorStatus _setUxdwg(double value);
    Tavo::ErrorStatus _setUxleni(double value);
    Tavo::ErrorStatus _setUxleno(double value);
    Tavo::ErrorStatus _setUxarea(double value);
    // Plain counterpart of _settextQuality, which announces TEXTQLTY.
    Tavo::ErrorStatus _setTextQuality(short value);
    // Stores the type without the lock check, unlike _setcePlotStyleNameType, whose name differs
    // in one capital.
    Tavo::ErrorStatus _setCePlotStyleNameType(KtDb::PlotStyleNameType value);
    Tavo::ErrorStatus _setPlotStyleMode(bool value);
    // setExtNames is the form with notices and undo; this one is for values that arrive with the
    // file.
    Tavo::ErrorStatus _setExtnames(bool value);
    // viewportScaleDefault() reads the field that psvpscale() returns, and setpsvpscale is the way
    // to change it with notices and undo.
    Tavo::ErrorStatus _setViewportScaleDefault(double value);
    Tavo::ErrorStatus _setOleFrame(unsigned char value);
    Tavo::ErrorStatus _setMsOleScale(double value);
    Tavo::ErrorStatus _setRealWorldScale(bool value);
    // Takes a plain object id, while the undoable setinterfereobjvs takes a hard pointer id.
    Tavo::ErrorStatus _setInterfereObjVisStyle(KtDbObjectId id);
    Tavo::ErrorStatus _setInterfereVpVisStyle(KtDbObjectId id);
    // The precision has two getters over two fields, get3dDwfPrec() and dwfprec(), so reading
    // through the wrong one does not show a value stored for the other.
    Tavo::ErrorStatus _set3dDwfPrec(double value);
    // The wide-text form of setDimpost. Neither of the two is undoable.
    Tavo::ErrorStatus _setDimpost(const wchar_t *text);
    Tavo::ErrorStatus _setDimapost(const wchar_t *text);
    /// The old menu text replaced by a copy; the copy's status.
    Tavo::ErrorStatus _setMenu(const wchar_t *text);
    // Universal times.
    Tavo::ErrorStatus _setTduCreate(const KtDbDate *date);
    Tavo::ErrorStatus _setTduUpdate(const KtDbDate *date);
    // The argument is a length of time carried in a date type, not a point in time, so a
    // conversion between local and universal time has no meaning for it.
    Tavo::ErrorStatus _setTddInDwg(const KtDbDate *duration);
    // By pointer for the reader; setExtmin takes a reference and stores without notices as well.
    Tavo::ErrorStatus _setExtmin(const KtGePoint3d *point);
    Tavo::ErrorStatus _setExtmax(const KtGePoint3d *point);
    Tavo::ErrorStatus setContinuousLinetypeId(KtDbObjectId id);
    // Has a capital B. The setter spelled setbyLayerLinetypeId checks the lock and sends nameless
    // notices.
    Tavo::ErrorStatus setByLayerLinetypeId(KtDbObjectId id);
    // The texts below are stored as copies (null gives null); the copy's status.
    Tavo::ErrorStatus _setProjectName(const wchar_t *text);
    // Null stays null here. _setstyleSheet, with a small s, goes through setstyleSheet, which
    // turns null into an empty text; code that tells the two apart has to choose its spelling with
    // care.
    Tavo::ErrorStatus _setStyleSheet(const wchar_t *text);
    // The pair _setVersionGuid and _setversionGuid differs in the same way for null.
    Tavo::ErrorStatus _setVersionGuid(const wchar_t *text);
    Tavo::ErrorStatus _setFingerprintGuid(const wchar_t *text);
    // A null argument leaves no text at all, which getHyperlinkBase then reports as null; the
    // small-h form would make it report an empty text.
    Tavo::ErrorStatus _setHyperlinkBase(const wchar_t *text);

    /// eInvalidInput (nothing stored) for a value above 31, else stored and eOk.
    Tavo::ErrorStatus _setUpdateThumbnail(unsigned char value);
    Tavo::ErrorStatus _setFieldEval(unsigned char value);
    // A local time, stored as universal time.
    Tavo::ErrorStatus _setTdlCreate(const KtDbDate *date);
    Tavo::ErrorStatus _setTdlUpdate(const KtDbDate *date);
    /// With USRTIMER on the timers are first advanced to now.
    Tavo::ErrorStatus _setTddUsrTimer(const KtDbDate *duration);
    /// eNullPtr, eStringTooLong above 255 characters, the symbol name check's error for a
    /// non-empty text (the old text stays); else a copy is stored (the empty text too).
    Tavo::ErrorStatus _setDefaultViewCategory(const wchar_t *text);
    /// DIMLUNIT, and DIMFRAC when that gives 4 or 5, of an old combined DIMUNIT. eOk.
    Tavo::ErrorStatus _setDimunit(int value);
    /// DIMATFIT and DIMTMOVE of an old combined DIMFIT. eOk.
    Tavo::ErrorStatus _setDimfit(int value);
    /// As setDimstyleData of a record.
    Tavo::ErrorStatus _setDimstyleData(KtDbDimStyleTableRecord *record);
    /// eNotImplementedYet: the origins change through their own raw setters.
    Tavo::ErrorStatus _setWorldUcsBaseOrigin(const KtGePoint3d *origin,
                                             KtDb::OrthographicView view);

    /// Copies of TDUCREATE and TDUUPDATE in local time.
    KtDbDate tdlCreate() const;
    // The stored date stays universal; the conversion is made on the returned copy, so repeated
    // calls do not shift it.
    KtDbDate tdlUpdate() const;
    /// A new copy of the menu text that the caller frees; the copy's status.
    Tavo::ErrorStatus menu(wchar_t *&text) const;
    /// A new copy of the default view category, the empty text when none is set.
    Tavo::ErrorStatus defaultViewCategory(wchar_t *&text) const;
    /// New copies of DIMPOST and DIMAPOST, the empty text when none is set.
    Tavo::ErrorStatus getDimpost(wchar_t *&text) const;
    // The copy belongs to the caller even when it is empty, so it has to be freed in every case.
    Tavo::ErrorStatus getDimapost(wchar_t *&text) const;
    /// The old combined DIMFIT and DIMUNIT of the current values.
    int dimfit() const;
    // Worked out from the newer separate variables each time, so there is no field that could fall
    // out of step with them.
    int dimunit() const;
    /// A new resbuf (the caller frees it) with the dimension variable of that DXF group code as
    /// extended data (1000 text, 1005 handle, 1040 real, 1070 integer); null for a code that
    /// names no dimension variable.
    resbuf *getDimRbByDxfCode(int code) const;

    // The current dimension variables
    short dimadec() const { return m_dimstyleData.dimadec(); }

    // The dimension getters from dimadec to dimltex2 read m_dimstyleData directly. The header has
    // no second copy, so after setDimstyleData they answer with the new style's values at once.
    bool dimalt() const { return m_dimstyleData.dimalt(); }

    unsigned short dimaltd() const { return m_dimstyleData.dimaltd(); }

    double dimaltf() const { return m_dimstyleData.dimaltf(); }

    double dimaltrnd() const { return m_dimstyleData.dimaltrnd(); }

    // Four names differ here by a letter: dimaltd, dimalttd, dimaltz and dimalttz. They read four
    // separate fields, and mixing them up still compiles, as all four are small integers.
    short dimalttd() const { return m_dimstyleData.dimalttd(); }

    unsigned char dimalttz() const { return m_dimstyleData.dimalttz(); }

    short dimaltu() const { return m_dimstyleData.dimaltu(); }

    unsigned char dimaltz() const { return m_dimstyleData.dimaltz(); }

    double dimasz() const { return m_dimstyleData.dimasz(); }

    short dimatfit() const { return m_dimstyleData.dimatfit(); }

    short dimaunit() const { return m_dimstyleData.dimaunit(); }

    short dimazin() const { return m_dimstyleData.dimazin(); }

    // Answers an id, not a name; to get the arrowhead's name the block has to be opened.
    KtDbHardPointerId dimblk() const { return m_dimstyleData.dimblk(); }

    KtDbHardPointerId dimblk1() const { return m_dimstyleData.dimblk1(); }

    KtDbHardPointerId dimblk2() const { return m_dimstyleData.dimblk2(); }

    double dimcen() const { return m_dimstyleData.dimcen(); }

    // Colours are returned as copies, so changing the result does not change the drawing.
    KtCmColor dimclrd() const { return m_dimstyleData.dimclrd(); }

    KtCmColor dimclre() const { return m_dimstyleData.dimclre(); }

    KtCmColor dimclrt() const { return m_dimstyleData.dimclrt(); }

    short dimdec() const { return m_dimstyleData.dimdec(); }

    double dimdle() const { return m_dimstyleData.dimdle(); }

    double dimdli() const { return m_dimstyleData.dimdli(); }

    // The dimension record keeps the character as a number; the cast turns 46 into L'.' and 44
    // into L','.
    wchar_t dimdsep() const { return static_cast<wchar_t>(m_dimstyleData.dimdsep()); }

    double dimexe() const { return m_dimstyleData.dimexe(); }

    double dimexo() const { return m_dimstyleData.dimexo(); }

    short dimfrac() const { return m_dimstyleData.dimfrac(); }

    double dimgap() const { return m_dimstyleData.dimgap(); }

    unsigned short dimjust() const { return m_dimstyleData.dimjust(); }

    KtDbHardPointerId dimldrblk() const { return m_dimstyleData.dimldrblk(); }

    double dimlfac() const { return m_dimstyleData.dimlfac(); }

    bool dimlim() const { return m_dimstyleData.dimlim(); }

    short dimlunit() const { return m_dimstyleData.dimlunit(); }

    // Line weights come back as the enumeration, whose special members, such as by-layer, are not
    // widths; a caller must sort those out before calculating with the number.
    KtDb::LineWeight dimlwd() const { return m_dimstyleData.dimlwd(); }

    KtDb::LineWeight dimlwe() const { return m_dimstyleData.dimlwe(); }

    double dimrnd() const { return m_dimstyleData.dimrnd(); }

    bool dimsah() const { return m_dimstyleData.dimsah(); }

    // The value as stored, without replacing zero by anything; a caller that multiplies by it has
    // to handle 0 itself.
    double dimscale() const { return m_dimstyleData.dimscale(); }

    bool dimsd1() const { return m_dimstyleData.dimsd1(); }

    bool dimsd2() const { return m_dimstyleData.dimsd2(); }

    bool dimse1() const { return m_dimstyleData.dimse1(); }

    bool dimse2() const { return m_dimstyleData.dimse2(); }

    bool dimsoxd() const { return m_dimstyleData.dimsoxd(); }

    short dimtad() const { return m_dimstyleData.dimtad(); }

    short dimtdec() const { return m_dimstyleData.dimtdec(); }

    double dimtfac() const { return m_dimstyleData.dimtfac(); }

    bool dimtih() const { return m_dimstyleData.dimtih(); }

    bool dimtix() const { return m_dimstyleData.dimtix(); }

    double dimtm() const { return m_dimstyleData.dimtm(); }

    short dimtmove() const { return m_dimstyleData.dimtmove(); }

    bool dimtofl() const { return m_dimstyleData.dimtofl(); }

    bool dimtoh() const { return m_dimstyleData.dimtoh(); }

    bool dimtol() const { return m_dimstyleData.dimtol(); }

    // Narrower than the int that the raw setter accepts.
    unsigned char dimtolj() const { return m_dimstyleData.dimtolj(); }

    double dimtp() const { return m_dimstyleData.dimtp(); }

    double dimtsz() const { return m_dimstyleData.dimtsz(); }

    double dimtvp() const { return m_dimstyleData.dimtvp(); }

    KtDbHardPointerId dimtxsty() const { return m_dimstyleData.dimtxsty(); }

    double dimtxt() const { return m_dimstyleData.dimtxt(); }

    unsigned char dimtzin() const { return m_dimstyleData.dimtzin(); }

    bool dimupt() const { return m_dimstyleData.dimupt(); }

    unsigned char dimzin() const { return m_dimstyleData.dimzin(); }

    double dimfxlen() const { return m_dimstyleData.dimfxlen(); }

    // Tells whether the fixed length applies; dimfxlen() returns its number whether or not the
    // flag is set.
    bool dimfxlenOn() const { return m_dimstyleData.dimfxlenOn(); }

    double dimjogang() const { return m_dimstyleData.dimjogang(); }

    short dimtfill() const { return m_dimstyleData.dimtfill(); }

    KtCmColor dimtfillclr() const { return m_dimstyleData.dimtfillclr(); }

    short dimarcsym() const { return m_dimstyleData.dimarcsym(); }

    KtDbHardPointerId dimltype() const { return m_dimstyleData.dimltype(); }

    KtDbHardPointerId dimltex1() const { return m_dimstyleData.dimltex1(); }

    bool dimtxtdirection() const { return m_dimstyleData.dimtxtdirection(); }

    KtDbHardPointerId dimltex2() const { return m_dimstyleData.dimltex2(); }

    /// USRTIMER. A change first brings the timers up to date; the same value changes nothing. No
    /// lock check, notice or undo. eOk.
    Tavo::ErrorStatus setUsrtimer(bool value);

    // The timers are brought up to now before the flag changes. In the other order the time
    // already spent would be counted under the new setting.
    Tavo::ErrorStatus _setUsrtimer(bool value) { return setUsrtimer(value); }

    /// TILEMODE in the drawing only. With notify, the undoable steps under "TILEMODE"; without,
    /// only the undo record and the store. eLockViolation (nothing changed) or eOk.
    Tavo::ErrorStatus setTilemodeOnlyDbValue(bool value, bool notify);
    /// Switches the current space. Without a working database: setTilemodeOnlyDbValue with
    /// notify. For the working database the application switches layouts and sets TILEMODE
    /// itself: eOk. Any other database: eNotFromThisDocument while it has an active external
    /// reference or no implementation, eLockViolation when locked, else the undo record and the
    /// store without notices, eOk.
    Tavo::ErrorStatus setTilemode(bool value);

    // Calls the drawing-only form with notices, not setTilemode. Loading a value through this name
    // therefore does not ask the application to switch layouts.
    Tavo::ErrorStatus _setTilemode(bool value) { return setTilemodeOnlyDbValue(value, true); }

    // The model-space UCS: the undoable steps under "UCSORG", "UCSXDIR" and "UCSYDIR" (code 24)
    // without the lock check. eOk.
    Tavo::ErrorStatus setUcsorg(const KtGePoint3d &origin);
    // Origin, x axis and y axis are three changes with three pairs of notices. After the first
    // axis is set, the stored pair may not be perpendicular until the second one follows.
    Tavo::ErrorStatus setUcsxdir(const KtGeVector3d &xDir);
    Tavo::ErrorStatus setUcsydir(const KtGeVector3d &yDir);

    /// XCLIPFRAME: the undoable steps under "XCLIPFRAME", code 5.
    Tavo::ErrorStatus setXclipFrame(unsigned char value);

    // Same effect as the name without the underscore, lock check and undo included.
    Tavo::ErrorStatus _setXclipFrame(unsigned char value) { return setXclipFrame(value); }

    /// EXTNAMES: undoable like the setters above but without the lock check.
    Tavo::ErrorStatus setExtNames(bool value);

    /// CEPSNTYPE, and CEPSNID into id.
    KtDb::PlotStyleNameType getCePlotStyleNameId(KtDbObjectId &id) const;
    /// Type 0..2 sets CEPSNTYPE and clears CEPSNID; type 3 (by object) takes a non-null id of a
    /// plot-style placeholder and sets both. eInvalidInput (nothing changed) for a type above 3,
    /// a null id or an object that is no placeholder; the open status when it does not open;
    /// eLockViolation.
    Tavo::ErrorStatus setCePlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id);
    /// Stores CEPSNID without notice or undo: null, or the id of a placeholder (else the open
    /// status or eInvalidInput).
    Tavo::ErrorStatus _setCePlotStyleNameId(KtDbObjectId id);

    // String variables: a fresh copy of text (null gives the empty text), no notice, no undo.
    // eOutOfMemory (the variable then null) or eOk.
    Tavo::ErrorStatus setundwgs(const wchar_t *text);
    // The four unit names are texts stored beside the unit factors m_uxdwg, m_uxleni, m_uxleno and
    // m_uxarea; setting a name does not change its factor.
    Tavo::ErrorStatus setunlenis(const wchar_t *text);
    Tavo::ErrorStatus setunlenos(const wchar_t *text);
    Tavo::ErrorStatus setunareas(const wchar_t *text);
    // With a small h, null becomes an empty text; setHyperlinkBase, with a capital, keeps null as
    // null. The field is the same, so the spelling decides what getHyperlinkBase reports later.
    Tavo::ErrorStatus sethyperlinkBase(const wchar_t *text);
    Tavo::ErrorStatus setstyleSheet(const wchar_t *text);
    // This GUID has no raw form in the small-f spelling; _setFingerprintGuid, which keeps null as
    // null, is the only one with an underscore.
    Tavo::ErrorStatus setfingerprintGuid(const wchar_t *text);
    Tavo::ErrorStatus setversionGuid(const wchar_t *text);
    Tavo::ErrorStatus setprojectname(const wchar_t *text);

    // The raw text forms from here to _setprojectname call the function of the same spelling, so
    // null ends as an empty text here as well.
    Tavo::ErrorStatus _setundwgs(const wchar_t *text) { return setundwgs(text); }

    Tavo::ErrorStatus _setunlenis(const wchar_t *text) { return setunlenis(text); }

    Tavo::ErrorStatus _setunlenos(const wchar_t *text) { return setunlenos(text); }

    Tavo::ErrorStatus _setunareas(const wchar_t *text) { return setunareas(text); }

    Tavo::ErrorStatus _sethyperlinkBase(const wchar_t *text) { return sethyperlinkBase(text); }

    Tavo::ErrorStatus _setstyleSheet(const wchar_t *text) { return setstyleSheet(text); }

    Tavo::ErrorStatus _setversionGuid(const wchar_t *text) { return setversionGuid(text); }

    Tavo::ErrorStatus _setprojectname(const wchar_t *text) { return setprojectname(text); }

    /// With notifications on, the will-change notice of name to the database's reactors.
    void notifyHeaderSysVarWillChange(const wchar_t *name);
    /// Hands name, code and the field's address to the database's undo controller when name is
    /// neither null nor empty and the controller records; otherwise nothing.
    void writeHeaderVarToUndoController(wchar_t *name, short code, void *address);
    /// With notifications on, the changed notice of name (success true) to the database's
    /// reactors and then to the host's internal services.
    void notifyHeaderSysVarChanged(const wchar_t *name);

    // Copies of the texts; each answers eOutOfMemory or eOk.
    /// PROJECTNAME, the empty text when none is set.
    Tavo::ErrorStatus getProjectName(wchar_t *&text) const;
    /// HYPERLINKBASE; null stays null.
    Tavo::ErrorStatus getHyperlinkBase(wchar_t *&text) const;
    // Copies for the caller to free with ktutDelBuffer. styleSheet() by contrast lends the
    // record's own pointer, which must not be freed.
    Tavo::ErrorStatus getStyleSheet(wchar_t *&text) const;
    Tavo::ErrorStatus getFingerprintGuid(wchar_t *&text) const;
    Tavo::ErrorStatus getVersionGuid(wchar_t *&text) const;
    // A second name for reading the menu text as an owned copy, next to menu(text).
    Tavo::ErrorStatus getMenu(wchar_t *&text) const;

    /// Stores a copy of text (null gives null); no notice, no undo. eOutOfMemory (the old text
    /// already freed) or eOk.
    Tavo::ErrorStatus setHyperlinkBase(const wchar_t *text);
    /// Stores a copy of text (null gives null) as FINGERPRINTGUID; no notice, no undo.
    /// eOutOfMemory (the old text already freed) or eOk.
    Tavo::ErrorStatus setFingerprintGuid(const wchar_t *text);
    /// As setprojectname, setstyleSheet and setversionGuid.
    Tavo::ErrorStatus setProjectName(const wchar_t *text);
    // Follows setstyleSheet, so null gives an empty text. Do not infer that from setHyperlinkBase,
    // which has the same capital spelling but keeps null.
    Tavo::ErrorStatus setStyleSheet(const wchar_t *text);
    Tavo::ErrorStatus setVersionGuid(const wchar_t *text);

    /// Store EXTMIN or EXTMAX; no notice, no undo. eOk.
    Tavo::ErrorStatus setExtmin(const KtGePoint3d &point);
    // The two corners are stored one after the other with no comparison, so the order of the calls
    // does not matter, but the box is half new between them.
    Tavo::ErrorStatus setExtmax(const KtGePoint3d &point);
    /// eNotImplementedYet: extents are measured by the graphics views, which report them.
    Tavo::ErrorStatus updateExt(bool exact);

    /// The stored origin of an orthographic UCS; (0, 0, 0) for kNonOrthoView and unknown views.
    KtGePoint3d worldUcsBaseOrigin(KtDb::OrthographicView view) const;
    // Answers from the six paper-space origins and ignores pucsorg().
    KtGePoint3d worldPucsBaseOrigin(KtDb::OrthographicView view) const;
    /// eNotImplementedYet: the origins change through their raw setters.
    Tavo::ErrorStatus setWorldUcsBaseOrigin(const KtGePoint3d &origin, KtDb::OrthographicView view);
    Tavo::ErrorStatus setWorldPucsBaseOrigin(const KtGePoint3d &origin,
                                             KtDb::OrthographicView view);
    /// False; view is left as it is.
    bool isUcsOrthographic(KtDb::OrthographicView &view) const;
    // Since the argument is left alone, a caller that ignores the result goes on with whatever it
    // held before the call.
    bool isPucsOrthographic(KtDb::OrthographicView &view) const;

    /// Advances the editing time to now: TDINDWG grows by the time since the last mark, TDUSRTIMER
    /// becomes that interval while USRTIMER is on, and with stampUpdate TDUUPDATE becomes now.
    void updateTimes(bool stampUpdate);
    // Stamps of the document creator and the R12 reader; no notice, no undo; eOk.
    Tavo::ErrorStatus setTduCreate(const KtDbDate &date);
    // Stores the given time itself, whereas updateTimes(true) stamps the current one; a creator
    // uses this form to set a chosen date.
    Tavo::ErrorStatus setTduUpdate(const KtDbDate &date);
    // Replaces the accumulated editing time; later advances add to the number given here.
    Tavo::ErrorStatus setTdInDwg(const KtDbDate &duration);
    /// With USRTIMER on, the timers are first advanced to now.
    Tavo::ErrorStatus setTdUsrTimer(const KtDbDate &duration);

    /// TDINDWG, advanced to now first.
    KtDbDate tdindwg() const;

    // Another name for the same advancing read. Two calls in a row may answer different values, so
    // code that needs one figure twice should keep the first.
    KtDbDate tddInDwg() const { return tdindwg(); }

    /// TDUSRTIMER, advanced to now first while USRTIMER is on.
    KtDbDate tdusrtimer() const;

    // Advances as tdusrtimer() does; with USRTIMER off the value stands still.
    KtDbDate tddUsrTimer() const { return tdusrtimer(); }

    // Variables of the application, kept by the host services: false or 0 without a host.
    bool attdia() const;
    // Answered by the host services and not by a field here, so all drawings of the process see
    // the same value and the false answered without a host is no stored setting.
    bool attreq() const;
    bool blipmode() const;
    // Without a host this answers 0, although a new set of application variables starts with
    // coords at 1; a 0 alone does not prove that someone chose it.
    short coords() const;
    short dragmode() const;
    // The object-snap mode has a getter here and only a raw setter, _setOsmode; the others also
    // have the name without the underscore.
    short osmode() const;
    // Without a host these change nothing and answer eOk.
    Tavo::ErrorStatus setAttdia(bool value);
    // An eOk is no proof that the value was kept, since without a host nothing is stored. Reading
    // it back then still gives false.
    Tavo::ErrorStatus setAttreq(bool value);
    Tavo::ErrorStatus setBlipmode(bool value);
    Tavo::ErrorStatus setCoords(short value);
    Tavo::ErrorStatus setDragmode(short value);

    // The raw forms of the application variables go through the setters above and so share their
    // silence without a host.
    Tavo::ErrorStatus _setAttdia(bool value) { return setAttdia(value); }

    Tavo::ErrorStatus _setAttreq(bool value) { return setAttreq(value); }

    Tavo::ErrorStatus _setBlipmode(bool value) { return setBlipmode(value); }

    Tavo::ErrorStatus _setCoords(short value) { return setCoords(value); }

    Tavo::ErrorStatus _setDragmode(short value) { return setDragmode(value); }

    // Declared without a partner that lacks the underscore, in contrast to the five variables
    // above.
    Tavo::ErrorStatus _setOsmode(short value);

    /// Stores HANDSEED; no notice, no undo. eOk.
    Tavo::ErrorStatus _setHandseed(const KtDbHandle &seed)
    {
        // The plain store is for moving the seed on without an undo step; undoing a seed change
        // could let handles be given out twice.
        m_handseed = seed;
        return Tavo::eOk;
    }

    // Handle seed and real values
    KtDbHandle handseed() const { return m_handseed; }

    // The getters from here on read the field and touch neither the lock nor the database, so they
    // work on a record without a database too.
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

    // Reads m_dwfprecNames. A value stored through setdwfprec lands in m_dwfprec and is not seen
    // here, although both start at 2.
    double get3dDwfPrec() const { return m_dwfprecNames; }

    // Time stamps, current colour, text stacking and menu
    KtDbDate tducreate() const { return m_tducreate; }

    /// The creation and update dates in local time.
    KtDbDate tdcreate() const { return tdlCreate(); }

    // Local time, one letter away from tduupdate(), which returns the stored universal time. The
    // same holds for tdcreate() and tducreate(), so comparing one of each is off by the zone
    // difference.
    KtDbDate tdupdate() const { return tdlUpdate(); }

    KtDbDate tduupdate() const { return m_tduupdate; }

    // Returned by value, so a caller may alter the copy; the drawing's colour changes through
    // setCecolor.
    KtCmColor cecolor() const { return m_cecolor; }

    int tstackalign() const { return m_tstackalign; }

    int tstacksize() const { return m_tstacksize; }

    // Lends the record's own text, null when none is set. The pointer ends with the next change of
    // the menu text, so keep a copy through menu(text) if it has to last longer.
    const wchar_t *menu() const { return m_menu; }

    // Current objects
    KtDbHardPointerId clayer() const { return m_clayer; }

    KtDbHardPointerId textstyle() const { return m_textstyle; }

    KtDbHardPointerId celtype() const { return m_celtype; }

    KtDbHardPointerId tablestyle() const { return m_tablestyle; }

    KtDbHardPointerId mleaderstyle() const { return m_mleaderstyle; }

    // The current multiline style; cmljust() and cmlscale() hold the justification and scale that
    // go with it and are not read from the style.
    KtDbHardPointerId cmlstyleID() const { return m_cmlstyle; }

    // Enumerated values
    KtDb::MeasurementValue measurement() const { return m_measurement; }

    // May hold a special member instead of a width; a new record starts with by-layer.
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

    // A bare colour number, not a KtCmColor, and the same is true of obscuredColor().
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

    // When this is false, tdusrtimer() answers the stored value without advancing it first.
    bool usrtimer() const { return m_usrtimer; }

    bool skpoly() const { return m_skpoly; }

    bool angdir() const { return m_angdir; }

    bool splframe() const { return m_splframe; }

    bool mirrtext() const { return m_mirrtext; }

    bool worldview() const { return m_worldview; }

    // The drawing's own flag as stored; setTilemode on the working database leaves it to the
    // application to change, so it is the application's switch that this reflects.
    bool tilemode() const { return m_tilemode; }

    bool plimcheck() const { return m_plimcheck; }

    bool visretain() const { return m_visretain; }

    bool lineWeightDisplay() const { return m_lineWeightDisplay; }

    // This is the variable announced as XEDIT.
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

    // The id of the current style only. The values in use are those in m_dimstyleData, which can
    // differ from that style's record.
    KtDbHardPointerId dimstyle() const { return m_dimstyle; }

    bool dimaso() const { return m_dimaso; }

    bool dimsho() const { return m_dimsho; }

    // Not part of dimstyleData(), so code that copies dimension values through that record has to
    // carry it separately.
    unsigned char dimAssoc() const { return m_dimAssoc; }

    // Real values of the later file formats
    double uxdwg() const { return m_uxdwg; }

    double uxleni() const { return m_uxleni; }

    double uxleno() const { return m_uxleno; }

    double uxarea() const { return m_uxarea; }

    double psvpscale() const { return m_psvpscale; }

    // A second name for psvpscale(); both return m_psvpscale, so there are not two scales to keep
    // in step.
    double viewportScaleDefault() const { return m_psvpscale; }

    double zidUnknown3() const { return m_zidUnknown3; }

    double stepspersec() const { return m_stepspersec; }

    double stepsize() const { return m_stepsize; }

    // The partner of setdwfprec. The similar getter get3dDwfPrec() answers from another field.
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

    // Answers the stored date as it is. Unlike tdindwg(), this getter does not bring the times up
    // to now first.
    KtDbDate tduticker() const { return m_tduticker; }

    KtCmColor interfereclr() const { return m_interfereclr; }

    // Texts, owned; null is the empty text
    const wchar_t *undwgs() const { return m_undwgs; }

    // May be null, which stands for the empty text, so test it before measuring or copying; the
    // pointer stays the record's and ends with the next setunlenis.
    const wchar_t *unlenis() const { return m_unlenis; }

    const wchar_t *unlenos() const { return m_unlenos; }

    const wchar_t *unareas() const { return m_unareas; }

    // Lent and possibly null. getHyperlinkBase gives a copy to keep and passes null on as null.
    const wchar_t *hyperlinkBase() const { return m_hyperlinkBase; }

    const wchar_t *styleSheet() const { return m_styleSheet; }

    const wchar_t *fingerprintGuid() const { return m_fingerprintGuid; }

    // Null in a record that was built without a database and has not been given a GUID since.
    const wchar_t *versionGuid() const { return m_versionGuid; }

    const wchar_t *projectname() const { return m_projectname; }

    // Ids of drawing objects and dictionaries
    KtDbHardPointerId topvpind() const { return m_topvpind; }

    KtDbHardPointerId cmaterial() const { return m_cmaterial; }

    KtDbHardPointerId groupDictionary() const { return m_groupDictionary; }

    KtDbHardPointerId mlStyleDictionary() const { return m_mlStyleDictionary; }

    // Typed as an ownership id, unlike the dictionaries around it, which are pointer ids: this is
    // the root under which the other named dictionaries are found.
    KtDbHardOwnershipId namedObjectsDictionary() const { return m_namedObjectsDictionary; }

    KtDbHardPointerId layoutDictionary() const { return m_layoutDictionary; }

    KtDbHardPointerId plotSettingsDictionary() const { return m_plotSettingsDictionary; }

    KtDbHardPointerId plotStyleNameDictionary() const { return m_plotStyleNameDictionary; }

    KtDbHardPointerId materialDictionary() const { return m_materialDictionary; }

    KtDbHardPointerId colorDictionary() const { return m_colorDictionary; }

    KtDbHardPointerId visualStyleDicId() const { return m_visualStyleDicId; }

    KtDbHardPointerId unknownAC27Id() const { return m_unknownAC27Id; }

    // cePlotStyleName() and cePlotStyleNameId() are two names for one id. It means something only
    // together with cePlotStyleNameType(); getCePlotStyleNameId answers both at once.
    KtDbHardPointerId cePlotStyleName() const { return m_cePlotStyleName; }

    KtDbHardPointerId cePlotStyleNameId() const { return m_cePlotStyleName; }

    KtDbHardPointerId paperSpace() const { return m_paperSpace; }

    KtDbHardPointerId modelSpace() const { return m_modelSpace; }

    KtDbHardPointerId interfereobjvs() const { return m_interfereobjvs; }

    // A longer name for interfereobjvs(), reading the same field.
    KtDbHardPointerId interfereObjVisStyle() const { return m_interfereobjvs; }

    KtDbHardPointerId interferevpvs() const { return m_interferevpvs; }

    // A longer name for interferevpvs(); an id stored through either route is seen by both
    // getters.
    KtDbHardPointerId interfereVpVisStyle() const { return m_interferevpvs; }

    KtDbHardPointerId dragvs() const { return m_dragvs; }

    KtDbHardPointerId getContinuousLinetypeId() const { return m_continuousLinetypeId; }

    KtDbHardPointerId byLayerLinetypeId() const { return m_byLayerLinetypeId; }

    // Reads the same field as byLayerLinetypeId(), so the two spellings cannot disagree.
    KtDbHardPointerId getByLayerLinetypeId() const { return m_byLayerLinetypeId; }

    // Changed only by the plain setByBlockLinetypeId below; the undoable table has no row for it,
    // nor for the continuous linetype.
    KtDbHardPointerId getByBlockLinetypeId() const { return m_byBlockLinetypeId; }

    /// Stores the ByBlock linetype's id: no lock check, notification or undo.
    Tavo::ErrorStatus setByBlockLinetypeId(KtDbHardPointerId value)
    {
        m_byBlockLinetypeId = value;
        return Tavo::eOk;
    }

    // A cached id: its storer settableStyleDictionary writes without notices, and a null here need
    // not mean that the drawing has no such dictionary, only that none was noted.
    KtDbHardPointerId tableStyleDictionary() const { return m_tableStyleDictionary; }

    KtDbHardPointerId mleaderStyleDictionary() const { return m_mleaderStyleDictionary; }

    // Storers of the ids above: no lock check, notice or undo. The readers and the lookups that
    // cache a dictionary id found in the named-objects dictionary rely on a plain store; the
    // undoable forms are the setters without the underscore.
    void _settopvpind(const KtDbObjectId &id) { m_topvpind = id; }

    // Here the underscore does mean a silent store, in contrast to the raw forwards further up.
    // The storers from _settopvpind to _setvxTable also answer nothing, so there is no status to
    // test.
    void _setgroupDictionary(const KtDbObjectId &id) { m_groupDictionary = id; }

    void _setmlStyleDictionary(const KtDbObjectId &id) { m_mlStyleDictionary = id; }

    // The undoable partner setlayoutDictionary files the old id under LAYOUTDICT. Using it merely
    // to remember a looked-up id would put a change the user never made on the undo list.
    void _setlayoutDictionary(const KtDbObjectId &id) { m_layoutDictionary = id; }

    void _setplotSettingsDictionary(const KtDbObjectId &id) { m_plotSettingsDictionary = id; }

    void _setplotStyleNameDictionary(const KtDbObjectId &id) { m_plotStyleNameDictionary = id; }

    void _setmaterialDictionary(const KtDbObjectId &id) { m_materialDictionary = id; }

    void _setcolorDictionary(const KtDbObjectId &id) { m_colorDictionary = id; }

    void _setvisualStyleDicId(const KtDbObjectId &id) { m_visualStyleDicId = id; }

    void _setpaperSpace(const KtDbObjectId &id) { m_paperSpace = id; }

    void _setmodelSpace(const KtDbObjectId &id) { m_modelSpace = id; }

    // Takes a plain object id and assigns it to an ownership id field, so readers can pass on the
    // id as they found it; the kind of reference is fixed by the field's type.
    void _setnamedObjectsDictionary(const KtDbObjectId &id) { m_namedObjectsDictionary = id; }

    void _setblockTable(const KtDbObjectId &id) { m_blockTable = id; }

    // Skips the LAYERTABLE notice and undo record that setlayerTable would make.
    void _setlayerTable(const KtDbObjectId &id) { m_layerTable = id; }

    void _settextStyleTable(const KtDbObjectId &id) { m_textStyleTable = id; }

    void _setlinetypeTable(const KtDbObjectId &id) { m_linetypeTable = id; }

    void _setviewTable(const KtDbObjectId &id) { m_viewTable = id; }

    void _setucsTable(const KtDbObjectId &id) { m_ucsTable = id; }

    void _setviewportTable(const KtDbObjectId &id) { m_viewportTable = id; }

    void _setregAppTable(const KtDbObjectId &id) { m_regAppTable = id; }

    void _setdimStyleTable(const KtDbObjectId &id) { m_dimStyleTable = id; }

    void _setvxTable(const KtDbObjectId &id) { m_vxTable = id; }

    // A plain store despite the missing underscore, and so is setmleaderStyleDictionary. The two
    // have no undoable partner, so the rule about underscores does not tell them apart.
    void settableStyleDictionary(const KtDbObjectId &id) { m_tableStyleDictionary = id; }

    void setmleaderStyleDictionary(const KtDbObjectId &id) { m_mleaderStyleDictionary = id; }

    // Symbol tables
    KtDbHardOwnershipId blockTable() const { return m_blockTable; }

    // The table getters answer ids, and an id has to be opened before the table can be read. In a
    // record that has not been filled from a drawing they are null.
    KtDbHardOwnershipId layerTable() const { return m_layerTable; }

    KtDbHardOwnershipId textStyleTable() const { return m_textStyleTable; }

    KtDbHardOwnershipId linetypeTable() const { return m_linetypeTable; }

    KtDbHardOwnershipId viewTable() const { return m_viewTable; }

    KtDbHardOwnershipId ucsTable() const { return m_ucsTable; }

    KtDbHardOwnershipId viewportTable() const { return m_viewportTable; }

    KtDbHardOwnershipId regAppTable() const { return m_regAppTable; }

    // The table in which child and parent dimension styles are looked up by name.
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

    // The lower-case twin of indexCtl(), over the same field.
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

    // The same flag as extNames(). For writing the two spellings do differ: setExtNames is
    // undoable and _setExtnames is a plain store.
    bool extnames() const { return m_extNames; }

    bool plotStyleMode() const { return m_plotStyleMode; }

    unsigned int lwEtcUnion() const { return m_lwEtcUnion; }

    // Null for a record made by the default constructor. Changes to such a record are stored
    // without lock check, notices or undo.
    KtDbDatabase *database() const { return m_pDatabase; }

    // Only the type; when it says by object, the matching id is in cePlotStyleName().
    KtDb::PlotStyleNameType cePlotStyleNameType() const { return m_cePlotStyleNameType; }

    unsigned short cyclekeep() const { return m_cyclekeep; }

    unsigned short cyclecurr() const { return m_cyclecurr; }

    // _setUpdateThumbnail lets no value above 31 in.
    unsigned char updateThumbnail() const { return m_updateThumbnail; }

    // Lends the stored pointer, which is null when none is set, while the overload with an
    // argument makes a copy and gives an empty text instead of null.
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

    // In a new record this is larger than extmax(), so compare the corners before using them as a
    // box; a width taken from the defaults would be -2e20.
    KtGePoint3d extmin() const { return m_extmin; }

    KtGePoint3d extmax() const { return m_extmax; }

    KtGePoint2d limmin() const { return m_limmin; }

    KtGePoint2d limmax() const { return m_limmax; }

    // This id and ucsname() and ucsOrthoRef() below are three separate references, all of the
    // model-space UCS; the paper-space ones are further down.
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
        // The field is a short, so the cast back to the enumeration happens here. It does not
        // check the number, and a value from a damaged file comes out as an unnamed member.
        return static_cast<KtDb::OrthographicView>(m_ucsOrthoView);
    }

    // Paper-space geometry and UCS
    KtGePoint3d pinsbase() const { return m_pinsbase; }

    // Starts above pextmax() just as the model-space pair does, which marks the paper extents as
    // not measured yet.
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
        // Unchecked cast as in ucsOrthoView(), on the paper-space field.
        return static_cast<KtDb::OrthographicView>(m_pucsOrthoView);
    }

    /// The drawing's current DIM variables, English defaults in a new record.
    const KtDbDimStyleInfo &dimstyleData() const { return m_dimstyleData; }

    // The header section of a DWG file and the copies through memory filers: one record walked
    // in one order by every operation below.
    /// Reads the record for a DWG file loader (the loader is not used). The filer's status, or
    /// the status of the date or colour read that stopped it.
    Tavo::ErrorStatus dwgIn(PvDwgFSplitStreamFiler *filer, PvDwgFileLoader *loader);
    /// Reads the record back from a file-format, wblock-clone, purge or id-translation filer;
    /// eInvalidInput (nothing read) for any other.
    Tavo::ErrorStatus pvdwgIn(KtDbDwgFiler *filer);
    /// Writes the record through a filer of the families pvdwgIn takes (eInvalidInput, nothing
    /// written, for any other); a purge or wblock-clone filer then gets the header's further
    /// references.
    Tavo::ErrorStatus pvdwgOut(KtDbDwgFiler *filer) const;
    /// The record's owner references, gathered through a scratch memory filer, into filer's own
    /// reference queue; the dimension block goes through filer itself. mapping is not used.
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, KtDbIdMapping *mapping) const;
    /// As dwgOut, the references handed to the audit filer's addReferences.
    Tavo::ErrorStatus dwgOutForAudit(KtDbAuditFiler *filer) const;
    /// Reads the record through an audit filer: any filer, no dates up to version 22, unknown
    /// handles kept.
    Tavo::ErrorStatus dwgInForAudit(KtDbAuditFiler *filer);

    // The current annotation scale (CANNOSCALE); the dictionary variables store some fields
    // directly, without lock check, notice or undo record.
    /// A new copy of the current annotation scale, a default scale when none is set; the caller
    /// deletes it.
    KtDbAnnotationScale *cannoscale() const;
    /// Keeps a copy of scale (the caller keeps its object): eOk, or eInvalidInput for null. No
    /// lock check, notice or undo record.
    Tavo::ErrorStatus setCannoscale(KtDbAnnotationScale *scale);

    /// AUDIT of the header values: each bad value one report line and, when auditInfo fixes,
    /// replaced. The plot-style check counts into errorCount and fixes when fix is set. The
    /// result of the dimension variables' audit.
    Tavo::ErrorStatus auditHeaderVar(KtDbAuditInfo *auditInfo, bool fix, unsigned int &errorCount);

    // Round trip through older formats: the readers store PSTYLEMODE, the orthographic UCS
    // references and views, the twelve origins, FIELDEVAL, MSOLESCALE, UPDATETHUMBNAIL and
    // OLEFRAME directly, without notice or undo.
    friend class KtDbDictionaryVarImp;

private:
    /// Writes the record at filer's version. The dimension block goes through dimFiler (filer
    /// when null); type stands for the filer type in the row conditions (topvpind, the VX
    /// table). The early stops of the record apply.
    Tavo::ErrorStatus writeRecord(KtDbDwgFiler *filer, KtDbDwgFiler *dimFiler, int type) const;

    // DWG header section: the one walk of the record's rows that writing and every reader share
    // (the direction and the reader's own rules come with io).
    template <class Io> Tavo::ErrorStatus walkRecord(Io &io, int version, int type);

    // True when the owning database refuses changes from the calling context.
    bool lockViolation() const;

    // Field and value have separate types, so a setter can pass a base or convertible type, such
    // as a plain database pointer or an id, as long as it can be assigned to the field. The name
    // is wide text and has to be non-null for the notices and empty for a variable without undo.
    template <class Field, class Value>
    Tavo::ErrorStatus setUndoable(const wchar_t *name, short code, Field &field, const Value &value)
    {
        // Without a database the first half is false and the lock is not asked at all. Returning
        // before storeUndoable means that a refused change has sent no notice and filed nothing.
        if (m_pDatabase && lockViolation())
            return Tavo::eLockViolation;
        return storeUndoable(name, code, field, value);
    }

    // The steps without the lock test, for settings that may change even where the lock would
    // refuse. Nothing here compares the new value with the old, so storing an equal value still
    // sends both notices and files an undo record.
    template <class Field, class Value>
    Tavo::ErrorStatus storeUndoable(const wchar_t *name, short code, Field &field,
                                    const Value &value)
    {
        // Sent before the store, so a listener can still read the old value from the record.
        notifyHeaderSysVarWillChange(name);
        // Has to come before the assignment, because only the field's address is handed over. When
        // LTSCALE goes from 1 to 2, the address holds 1 here and undo can bring it back; one line
        // later it would file 2. The cast only fits the parameter type, and the names are literals
        // that must not be written to.
        writeHeaderVarToUndoController(const_cast<wchar_t *>(name), code, &field);
        // For setdatabase this line changes m_pDatabase itself, so the notice that follows goes to
        // the new database.
        field = value;
        // A listener called from here finds the new value in place.
        notifyHeaderSysVarChanged(name);
        // There is no failing step in this path, so the only refusal a setter built on setUndoable
        // can answer is the lock's.
        return Tavo::eOk;
    }

    // The dimension record decides on a scratch copy first, so that a refused value leaves no
    // notice and no undo record behind.
    template <class Value, class Field, class Arg>
    Tavo::ErrorStatus setDimVar(const wchar_t *name, short code, Field &field,
                                Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(Value),
                                const Arg &value);
    // Resolves an arrowhead name and stores the id through setter.
    Tavo::ErrorStatus setArrowByName(const wchar_t *name,
                                     Tavo::ErrorStatus (KtDbHeaderVar::*setter)(KtDbHardPointerId));

    // Advances the mark, TDINDWG and (with USRTIMER on) TDUSRTIMER to now; answers now.
    KtDbDate advanceTimes() const;
    // Sixteen random bytes from the platform; false when it gave none.
    static bool randomBytes_sys(unsigned char *bytes, int count);

    // Handle seed and real values
    KtDbHandle m_handseed;
    // The initialisers in this section are what a new record starts with, unless a constructor
    // sets the member itself. Changing one alters new drawings and records that a reader fills
    // only in part.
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
    // Separate from m_dwfprec below, although both begin at 2. get3dDwfPrec() answers this one.
    double m_dwfprecNames = 2.0;

    // Time stamps, current colour, text stacking and menu
    KtDbDate m_tducreate;
    KtDbDate m_tduupdate;
    // Mutable because reading it advances it inside a const call. With the mark at 10:00, an hour
    // on the clock and a read at 10:05, it becomes 1:05 and the mark moves to 10:05, so a read at
    // 10:06 adds one minute and not six.
    mutable KtDbDate m_tdindwg;
    // Mutable for the same reason; it is left alone while m_usrtimer is false.
    mutable KtDbDate m_tdusrtimer;
    KtCmColor m_cecolor;
    int m_tstackalign = 1;
    int m_tstacksize = 70;
    // Null stands for the empty text. Replace it only through the setters, which free the old
    // string; a plain assignment would leak it.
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
    // A special member and not a width: new objects take the weight of their layer.
    KtDb::LineWeight m_celweight = KtDb::kLnWtByLayer;
    KtDb::EndCaps m_endCaps = KtDb::kEndCapNone;
    KtDb::JoinStyle m_joinStyle = KtDb::kJnStylNone;
    // No unit has been chosen in a new drawing, so code that scales between drawings must be ready
    // for an undefined unit.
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
    // True at the start, so the user timer runs from the moment the record is made.
    bool m_usrtimer = true;
    bool m_skpoly = false;
    bool m_angdir = false;
    bool m_splframe = false;
    bool m_mirrtext = false;
    bool m_worldview = true;
    // A new drawing starts in model space as far as this flag goes; setTilemodeOnlyDbValue changes
    // it without asking the application.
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
    // Kept here together with DIMSTYLE, DIMASO and DIMSHO, because m_dimstyleData does not contain
    // them.
    unsigned char m_dimAssoc = 2;

    // Real values of the later file formats
    double m_uxdwg = 412148564080.0;
    double m_uxleni = 1.0;
    double m_uxleno = 1.0;
    double m_uxarea = 1.0;
    // Read by both psvpscale() and viewportScaleDefault(). It starts at 0, so a caller must not
    // divide by it unchecked.
    double m_psvpscale = 0.0;
    double m_zidUnknown3 = 0.0;
    double m_stepspersec = 2.0;
    double m_stepsize = 6.0;
    // The value behind dwfprec() and the 3DDWFPREC notice.
    double m_dwfprec = 2.0;
    double m_lenslength = 50.0;
    double m_cameraheight = 0.0;
    double m_psolwidth = 0.25;
    double m_psolheight = 4.0;
    // Half of pi, that is 90 degrees in radians; both loft angles start as right angles.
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
    // Mutable, together with m_tdindwg and m_tdusrtimer, so that the const step that advances the
    // editing times can write it.
    mutable KtDbDate m_tduticker;
    KtCmColor m_interfereclr;

    // Texts, owned; null is the empty text
    wchar_t *m_undwgs = nullptr;
    // These texts are C-heap strings owned by the record and start as null. Code that stores one
    // must free the old string and keep a copy, not the caller's pointer, or two owners would free
    // the same memory.
    wchar_t *m_unlenis = nullptr;
    wchar_t *m_unlenos = nullptr;
    wchar_t *m_unareas = nullptr;
    wchar_t *m_hyperlinkBase = nullptr;
    wchar_t *m_styleSheet = nullptr;
    // Can be null even though the database constructor makes new GUIDs: a record built without a
    // database has none.
    wchar_t *m_fingerprintGuid = nullptr;
    wchar_t *m_versionGuid = nullptr;
    wchar_t *m_projectname = nullptr;

    // Ids of drawing objects and dictionaries
    KtDbHardPointerId m_topvpind;
    KtDbHardPointerId m_cmaterial;
    KtDbHardPointerId m_groupDictionary;
    KtDbHardPointerId m_mlStyleDictionary;
    // An ownership id among pointer ids. A reference walk treats the two kinds differently, so the
    // type must not be changed to match its neighbours.
    KtDbHardOwnershipId m_namedObjectsDictionary;
    KtDbHardPointerId m_layoutDictionary;
    KtDbHardPointerId m_plotSettingsDictionary;
    KtDbHardPointerId m_plotStyleNameDictionary;
    KtDbHardPointerId m_materialDictionary;
    KtDbHardPointerId m_colorDictionary;
    KtDbHardPointerId m_visualStyleDicId;
    KtDbHardPointerId m_unknownAC27Id;
    // Goes with m_cePlotStyleNameType: for types other than by object, setCePlotStyleName clears
    // it.
    KtDbHardPointerId m_cePlotStyleName;
    KtDbHardPointerId m_paperSpace;
    KtDbHardPointerId m_modelSpace;
    KtDbHardPointerId m_interfereobjvs;
    KtDbHardPointerId m_interferevpvs;
    KtDbHardPointerId m_dragvs;
    // The ids of the three standard linetypes, kept here so that they need not be looked up by
    // name each time.
    KtDbHardPointerId m_continuousLinetypeId;
    KtDbHardPointerId m_byLayerLinetypeId;
    KtDbHardPointerId m_byBlockLinetypeId;
    // The table and multileader style dictionaries have only plain storers, so their change is not
    // announced.
    KtDbHardPointerId m_tableStyleDictionary;
    KtDbHardPointerId m_mleaderStyleDictionary;

    // Symbol tables
    KtDbHardOwnershipId m_blockTable;
    // The only table id of this group whose undoable setter carries a notice name.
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
    // Needs its full 64 bits; a cast to int on the way in or out would cut off the upper half.
    std::int64_t m_requiredVersions = 0;
    int m_zidUnknown1 = 0;
    int m_zidUnknown2 = 0;
    int m_timezone = -8000;
    bool m_extNames = true;
    bool m_plotStyleMode = true;
    unsigned int m_lwEtcUnion = 0;
    // The empty braces set all three numbers to 0; without them the array would start with
    // indeterminate contents.
    int m_r2004Values[3]{};
    // Not owned: the database owns this record, not the other way round. It may be null, so code
    // here has to test it before use, as setUndoable does.
    KtDbDatabase *m_pDatabase = nullptr;
    KtDb::PlotStyleNameType m_cePlotStyleNameType = KtDb::kPlotStyleNameByLayer;
    // The record's own copy, null while no scale is set; cannoscale() then answers a default
    // scale. It hands out copies too, so no caller ever shares this object.
    KtDbAnnotationScale *m_pCannoscale = nullptr;
    unsigned short m_cyclekeep = 5;
    unsigned short m_cyclecurr = 1;
    // Starts within the limit of 31 that _setUpdateThumbnail enforces.
    unsigned char m_updateThumbnail = 15;
    // A stored text has passed the length limit of 255 characters and the symbol name check in its
    // setter; writing the field directly would skip both.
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
    // The minimum starts huge and the maximum hugely negative, which makes an empty box that any
    // real point replaces: after a point at x = 5, min(1e20, 5) and max(-1e20, 5) are both 5.
    // Starting at 0 would wrongly include the origin.
    KtGePoint3d m_extmin{1e20, 1e20, 1e20};
    KtGePoint3d m_extmax{-1e20, -1e20, -1e20};
    KtGePoint2d m_limmin;
    // The upper corner of the limits, 12 by 9, for model space here and with the same numbers for
    // paper space below.
    KtGePoint2d m_limmax{12.0, 9.0};
    KtDbHardPointerId m_ucsBase;
    KtDbHardPointerId m_ucsname;
    KtDbHardPointerId m_ucsOrthoRef;
    // A short and not the enumeration; the getter and the raw setter convert.
    short m_ucsOrthoView = 0;
    // The six origins are kept as separate members, so code that goes through all views, such as
    // worldUcsBaseOrigin, has to name each of them.
    KtGePoint3d m_worldUcsOriginTop;
    KtGePoint3d m_worldUcsOriginBottom;
    KtGePoint3d m_worldUcsOriginLeft;
    KtGePoint3d m_worldUcsOriginRight;
    KtGePoint3d m_worldUcsOriginFront;
    KtGePoint3d m_worldUcsOriginBack;
    KtGePoint3d m_ucsorg;
    // The axes start as the world x and y directions. The z axis is not stored; it follows as
    // their cross product, (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    KtGeVector3d m_ucsxdir{1.0, 0.0, 0.0};
    KtGeVector3d m_ucsydir{0.0, 1.0, 0.0};
    double m_elevation = 0.0;

    // Paper-space geometry and UCS
    KtGePoint3d m_pinsbase;
    // The same inverted start as the model-space extents, for the same reason.
    KtGePoint3d m_pextmin{1e20, 1e20, 1e20};
    KtGePoint3d m_pextmax{-1e20, -1e20, -1e20};
    KtGePoint2d m_plimmin;
    KtGePoint2d m_plimmax{12.0, 9.0};
    KtDbHardPointerId m_pucsBase;
    KtDbHardPointerId m_pucsname;
    KtDbHardPointerId m_pucsOrthoRef;
    // Independent of m_ucsOrthoView, so the two spaces can be in different orthographic views.
    short m_pucsOrthoView = 0;
    KtGePoint3d m_worldPucsOriginTop;
    KtGePoint3d m_worldPucsOriginBottom;
    KtGePoint3d m_worldPucsOriginLeft;
    KtGePoint3d m_worldPucsOriginRight;
    KtGePoint3d m_worldPucsOriginFront;
    KtGePoint3d m_worldPucsOriginBack;
    KtGePoint3d m_pucsorg;
    // Paper space begins with the world axes too, but these two change only through the raw
    // setters.
    KtGeVector3d m_pucsxdir{1.0, 0.0, 0.0};
    KtGeVector3d m_pucsydir{0.0, 1.0, 0.0};
    double m_pelevation = 0.0;

    // Every DIM variable of the drawing except DIMSTYLE, DIMASO, DIMSHO and DIMASSOC above.
    KtDbDimStyleInfo m_dimstyleData;
};
