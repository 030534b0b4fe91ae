// Accessors of the variables kept in the drawing header of the working database.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

struct resbuf;

// Every getter takes the caller's resbuf, whose type the caller set to the variable's type, and
// fills its value field: a 16-bit integer, a double, two or three doubles, or a new C-heap text
// that the caller frees. Some getters set the type themselves (said below). A getter that has
// nothing to deliver (no working database, no active view, no value kept for the variable) sets
// the type to RTNONE and leaves the value field alone, so that the reader can tell a failed
// read from a value.
//
// Every setter takes the value in the variable's type and returns eOk when the value was stored;
// eNoDatabase without a working database, eInvalidInput for a null buffer or a value of the
// wrong kind, else the status of the database's setter, which checks the document lock, records
// undo and notifies. None prints.

// The database forwards, by the kind of value: (getter name, setter name, database getter,
// database setter).

/// Reals, delivered and taken as a double.
#define PV_HEADER_REAL_VARIABLES(X)                                                                \
    X(Angbase, Angbase, angbase, setAngbase)                                                       \
    X(Celtscale, Celtscale, celtscale, setCeltscale)                                               \
    X(Chamfera, Chamfera, chamfera, setChamfera)                                                   \
    X(Chamferb, Chamferb, chamferb, setChamferb)                                                   \
    X(Chamferc, Chamferc, chamferc, setChamferc)                                                   \
    X(Chamferd, Chamferd, chamferd, setChamferd)                                                   \
    X(Cmlscale, Cmlscale, cmlscale, setCmlscale)                                                   \
    X(Dimaltf, Dimaltf, dimaltf, setDimaltf)                                                       \
    X(Dimaltrnd, Dimaltrnd, dimaltrnd, setDimaltrnd)                                               \
    X(Dimasz, Dimasz, dimasz, setDimasz)                                                           \
    X(Dimcen, Dimcen, dimcen, setDimcen)                                                           \
    X(Dimdle, Dimdle, dimdle, setDimdle)                                                           \
    X(Dimdli, Dimdli, dimdli, setDimdli)                                                           \
    X(Dimexe, Dimexe, dimexe, setDimexe)                                                           \
    X(Dimexo, Dimexo, dimexo, setDimexo)                                                           \
    X(Dimfxl, Dimfxl, dimfxlen, setDimfxlen)                                                       \
    X(Dimgap, Dimgap, dimgap, setDimgap)                                                           \
    X(Dimjogang, Dimjogan, dimjogang, setDimjogang)                                                \
    X(Dimlfac, Dimlfac, dimlfac, setDimlfac)                                                       \
    X(Dimrnd, Dimrnd, dimrnd, setDimrnd)                                                           \
    X(Dimscale, Dimscale, dimscale, setDimscale)                                                   \
    X(Dimtfac, Dimtfac, dimtfac, setDimtfac)                                                       \
    X(Dimtm, Dimtm, dimtm, setDimtm)                                                               \
    X(Dimtp, Dimtp, dimtp, setDimtp)                                                               \
    X(Dimtsz, Dimtsz, dimtsz, setDimtsz)                                                           \
    X(Dimtvp, Dimtvp, dimtvp, setDimtvp)                                                           \
    X(Dimtxt, Dimtxt, dimtxt, setDimtxt)                                                           \
    X(Elevation, Elevation, elevation, setElevation)                                               \
    X(Facetres, Facetres, facetres, setFacetres)                                                   \
    X(Filletrad, Filletrad, filletrad, setFilletrad)                                               \
    X(Lenslength, Lenslength, lensLength, setLensLength)                                           \
    X(Ltscale, Ltscale, ltscale, setLtscale)                                                       \
    X(Plinewid, Plinewid, plinewid, setPlinewid)                                                   \
    X(Sketchinc, Sketchinc, sketchinc, setSketchinc)                                               \
    X(Textsize, Textsize, textsize, setTextsize)                                                   \
    X(Thickness, Thickness, thickness, setThickness)                                               \
    X(Tracewid, Tracewid, tracewid, setTracewid)                                                   \
    X(Userr1, Userr1, userr1, setUserr1)                                                           \
    X(Userr2, Userr2, userr2, setUserr2)                                                           \
    X(Userr3, Userr3, userr3, setUserr3)                                                           \
    X(Userr4, Userr4, userr4, setUserr4)                                                           \
    X(Userr5, Userr5, userr5, setUserr5)

/// Flags, delivered as 0 or 1 and taken as value != 0.
#define PV_HEADER_FLAG_VARIABLES(X)                                                                \
    X(Angdir, Angdir, angdir, setAngdir)                                                           \
    X(Dimaso, Dimaso, dimaso, setDimaso)                                                           \
    X(Dimfxlon, Dimfxlon, dimfxlenOn, setDimfxlenOn)                                               \
    X(Dimlim, Dimlim, dimlim, setDimlim)                                                           \
    X(Dimsah, Dimsah, dimsah, setDimsah)                                                           \
    X(Dimsd1, Dimsd1, dimsd1, setDimsd1)                                                           \
    X(Dimsd2, Dimsd2, dimsd2, setDimsd2)                                                           \
    X(Dimse1, Dimse1, dimse1, setDimse1)                                                           \
    X(Dimse2, Dimse2, dimse2, setDimse2)                                                           \
    X(Dimsho, Dimsho, dimsho, setDimsho)                                                           \
    X(Dimsoxd, Dimsoxd, dimsoxd, setDimsoxd)                                                       \
    X(Dimtih, Dimtih, dimtih, setDimtih)                                                           \
    X(Dimtix, Dimtix, dimtix, setDimtix)                                                           \
    X(Dimtofl, Dimtofl, dimtofl, setDimtofl)                                                       \
    X(Dimtoh, Dimtoh, dimtoh, setDimtoh)                                                           \
    X(Dimtol, Dimtol, dimtol, setDimtol)                                                           \
    X(Dimtxtdir, Dimtxtdir, dimtxtdirection, setDimtxtdirection)                                   \
    X(Dimupt, Dimupt, dimupt, setDimupt)                                                           \
    X(Dispsilh, Dispsilh, dispSilh, setDispSilh)                                                   \
    X(Fillmode, Fillmode, fillmode, setFillmode)                                                   \
    X(Limcheck, Limcheck, limcheck, setLimcheck)                                                   \
    X(Lwdisplay, Lwdisplay, lineWeightDisplay, setLineWeightDisplay)                               \
    X(Mirrtext, Mirrtext, mirrtext, setMirrtext)                                                   \
    X(Olestartup, Olestartup, oleStartUp, setOleStartUp)                                           \
    X(Pellipse, Pellipse, plineEllipse, setPlineEllipse)                                           \
    X(Plinegen, Plinegen, plinegen, setPlinegen)                                                   \
    X(Psltscale, Psltscale, psltscale, setPsltscale)                                               \
    X(Qtextmode, Qtextmode, qtextmode, setQtextmode)                                               \
    X(Regenmode, Regenmode, regenmode, setRegenmode)                                               \
    X(Splframe, Splframe, splframe, setSplframe)                                                   \
    X(Tilemode, Tilemode, tilemode, setTilemode)                                                   \
    X(Visretain, Visretain, visretain, setVisretain)                                               \
    X(Worldview, Worldview, worldview, setWorldview)                                               \
    X(Xedit, Xedit, xrefEditEnabled, setXrefEditEnabled)

/// Integers, delivered as a 16-bit integer and taken sign-extended.
#define PV_HEADER_INTEGER_VARIABLES(X)                                                             \
    X(Attmode, Attmode, attmode, setAttmode)                                                       \
    X(Aunits, Aunits, aunits, setAunits)                                                           \
    X(Auprec, Auprec, auprec, setAuprec)                                                           \
    X(Cmljust, Cmljust, cmljust, setCmljust)                                                       \
    X(Dimaltd, Dimaltd, dimaltd, setDimaltd)                                                       \
    X(Dimalttd, Dimalttd, dimalttd, setDimalttd)                                                   \
    X(Dimalttz, Dimalttz, dimalttz, setDimalttz)                                                   \
    X(Dimaltu, Dimaltu, dimaltu, setDimaltu)                                                       \
    X(Dimaltz, Dimaltz, dimaltz, setDimaltz)                                                       \
    X(Dimarcsym, Dimarcsym, dimarcsym, setDimarcsym)                                               \
    X(Dimatfit, Dimatfit, dimatfit, setDimatfit)                                                   \
    X(Dimaunit, Dimaunit, dimaunit, setDimaunit)                                                   \
    X(Dimazin, Dimazin, dimazin, setDimazin)                                                       \
    X(Dimdec, Dimdec, dimdec, setDimdec)                                                           \
    X(Dimfit, Dimfit, dimfit, setDimfit)                                                           \
    X(Dimfrac, Dimfrac, dimfrac, setDimfrac)                                                       \
    X(Dimjust, Dimjust, dimjust, setDimjust)                                                       \
    X(Dimlunit, Dimlunit, dimlunit, setDimlunit)                                                   \
    X(Dimlwd, Dimlwd, dimlwd, setDimlwd)                                                           \
    X(Dimlwe, Dimlwe, dimlwe, setDimlwe)                                                           \
    X(Dimtad, Dimtad, dimtad, setDimtad)                                                           \
    X(Dimtdec, Dimtdec, dimtdec, setDimtdec)                                                       \
    X(Dimtfill, Dimtfill, dimtfill, setDimtfill)                                                   \
    X(Dimtmove, Dimtmove, dimtmove, setDimtmove)                                                   \
    X(Dimtolj, Dimtolj, dimtolj, setDimtolj)                                                       \
    X(Dimtzin, Dimtzin, dimtzin, setDimtzin)                                                       \
    X(Dimunit, Dimunit, dimunit, setDimunit)                                                       \
    X(Dimzin, Dimzin, dimzin, setDimzin)                                                           \
    X(Insunits, Insunits, insunits, setInsunits)                                                   \
    X(Isolines, Isolines, isolines, setIsolines)                                                   \
    X(Lunits, Lunits, lunits, setLunits)                                                           \
    X(Luprec, Luprec, luprec, setLuprec)                                                           \
    X(Maxactvp, Maxactvp, maxactvp, setMaxactvp)                                                   \
    X(Measurement, Measurement, measurement, setMeasurement)                                       \
    X(Proxygraphics, Proxygraphics, saveproxygraphics, setSaveproxygraphics)                       \
    X(Shadedge, Shadedge, shadedge, setShadedge)                                                   \
    X(Shadedif, Shadedif, shadedif, setShadedif)                                                   \
    X(Splinesegs, Splinesegs, splinesegs, setSplinesegs)                                           \
    X(Splinetype, Splinetype, splinetype, setSplinetype)                                           \
    X(Surftab1, Surftab1, surftab1, setSurftab1)                                                   \
    X(Surftab2, Surftab2, surftab2, setSurftab2)                                                   \
    X(Surftype, Surftype, surftype, setSurftype)                                                   \
    X(Surfu, Surfu, surfu, setSurfu)                                                               \
    X(Surfv, Surfv, surfv, setSurfv)                                                               \
    X(Tstackalign, Tstackalign, tstackalign, setTStackAlign)                                       \
    X(Tstacksize, Tstacksize, tstacksize, setTStackSize)                                           \
    X(Useri1, Useri1, useri1, setUseri1)                                                           \
    X(Useri2, Useri2, useri2, setUseri2)                                                           \
    X(Useri3, Useri3, useri3, setUseri3)                                                           \
    X(Useri4, Useri4, useri4, setUseri4)                                                           \
    X(Useri5, Useri5, useri5, setUseri5)

/// Small integers the database keeps in one unsigned byte: delivered as a 16-bit integer, taken
/// as the low byte of the value.
#define PV_HEADER_BYTE_VARIABLES(X)                                                                \
    X(Dimassoc, Dimassoc, dimAssoc, setDimAssoc)                                                   \
    X(DrawOrderCtl, DrawOrderCtl, drawOrderCtl, setDrawOrderCtl)                                   \
    X(Halogap, Halogap, haloGap, setHaloGap)                                                       \
    X(Hidetext, Hidetext, hideText, setHideText)                                                   \
    X(Intersectiondisplay, Intersectiondisplay, intersectDisplay, setIntersectDisplay)             \
    X(Obscuredltype, Obscuredltype, obscuredLineType, setObscuredLineType)

/// Colour indexes, taken as an unsigned 16-bit value.
#define PV_HEADER_COLOR_INDEX_VARIABLES(X)                                                         \
    X(Intersectioncolor, Intersectioncolor, intersectColor, setIntersectColor)                     \
    X(Obscuredcolor, Obscuredcolor, obscuredColor, setObscuredColor)

#define PV_HEADER_DECLARE_PAIR(GET, SET, getter, setter)                                           \
    PVAPPBASE_EXPORT void ktGet##GET(resbuf *rb);                                                  \
    PVAPPBASE_EXPORT Tavo::ErrorStatus ktSet##SET(const resbuf *rb);

PV_HEADER_REAL_VARIABLES(PV_HEADER_DECLARE_PAIR)
PV_HEADER_FLAG_VARIABLES(PV_HEADER_DECLARE_PAIR)
PV_HEADER_INTEGER_VARIABLES(PV_HEADER_DECLARE_PAIR)
PV_HEADER_BYTE_VARIABLES(PV_HEADER_DECLARE_PAIR)
PV_HEADER_COLOR_INDEX_VARIABLES(PV_HEADER_DECLARE_PAIR)

/// DIMALT: 0 or 1; switched on only by the value 1.
PVAPPBASE_EXPORT void ktGetDimalt(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimalt(const resbuf *rb);
/// UNITMODE: taken as value != 0.
PVAPPBASE_EXPORT void ktGetUnitmode(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUnitmode(const resbuf *rb);

// Names of table records, as texts. A getter delivers the record's name, an empty text when the
// id is null or the record does not open.

/// The arrowhead blocks. The setter answers eOk without a change for the current name (compared
/// as symbol names), hands "." on unchecked, and otherwise refuses a name the symbol services
/// reject with their status.
PVAPPBASE_EXPORT void ktGetDimblk(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimblk(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimblk1(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimblk1(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimblk2(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimblk2(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimldrblk(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimldrblk(const resbuf *rb);
/// DIMSTYLE; the setter answers eNotImplementedYet.
PVAPPBASE_EXPORT void ktGetDimstyle(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimstyle(const resbuf *rb);
/// DIMTXSTY. The setter answers the open status of the text style of that name (eKeyNotFound
/// when there is none), eXRefDependent for a style of an external reference and
/// eInvalidTextStyle for a shape-file style.
PVAPPBASE_EXPORT void ktGetDimtxsty(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimtxsty(const resbuf *rb);
/// DIMLTYPE, DIMLTEX1, DIMLTEX2. The setter answers the open status of the linetype of that
/// name (eKeyNotFound when there is none).
PVAPPBASE_EXPORT void ktGetDimltype(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimltype(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimltex1(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimltex1(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimltex2(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimltex2(const resbuf *rb);
/// TEXTSTYLE. The setter answers the open status of the text-style table or record, and
/// eKeyNotFound when the name is missing or names a shape-file style.
PVAPPBASE_EXPORT void ktGetTextstyle(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetTextstyle(const resbuf *rb);
/// UCSBASE, PUCSBASE; the setters answer eNotImplementedYet.
PVAPPBASE_EXPORT void ktGetUcsbase(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUcsbase(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetPucsbase(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetPucsbase(const resbuf *rb);
/// UCSNAME: the name of the UCS of the database viewport the active graphics view shows ("Top",
/// "Bottom", "Front", "Back", "Left", "Right" for an orthographic one), an empty text without a
/// working database; nothing without a view showing a viewport. The setter answers
/// eNotImplementedYet.
PVAPPBASE_EXPORT void ktGetUcsname(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUcsname(const resbuf *rb);

// Texts.

/// DIMAPOST, DIMPOST: the setter stores an empty text for ".".
PVAPPBASE_EXPORT void ktGetDimapost(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimapost(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimpost(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimpost(const resbuf *rb);
/// DIMDSEP: a text of one character; the setter answers eInvalidInput for any other text.
PVAPPBASE_EXPORT void ktGetDimdsep(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimdsep(const resbuf *rb);
/// HYPERLINKBASE, PROJECTNAME.
PVAPPBASE_EXPORT void ktGetHyperlinkbase(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetHyperlinkbase(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetProjectname(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetProjectname(const resbuf *rb);
/// DWGCODEPAGE: the name of the host's code page ("ansi_1252" for 30); nothing for a number
/// outside the 44 names. The setter answers eNotImplementedYet.
PVAPPBASE_EXPORT void ktGetDwgcodepage(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDwgcodepage(const resbuf *rb);
/// The name of code page number, or null outside 0 to 43.
PVAPPBASE_EXPORT const wchar_t *pvSysvarCodePageName(int number);

// Dimension colours: the colour index. The setters answer eInvalidInput above 256 (compared
// unsigned) and eOk without a change for the current index.

PVAPPBASE_EXPORT void ktGetDimclrd(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimclrd(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimclre(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimclre(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimclrt(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimclrt(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetDimtfillclr(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetDimtfillclr(const resbuf *rb);

// Points, as three doubles.

/// EXTMAX, EXTMIN: those of paper space while the active graphics view shows paper space.
PVAPPBASE_EXPORT void ktGetExtmax(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetExtmax(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetExtmin(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetExtmin(const resbuf *rb);
/// INSBASE, in current user coordinates.
PVAPPBASE_EXPORT void ktGetInsbase(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetInsbase(const resbuf *rb);
/// LIMMAX, LIMMIN: the database's in model space, else the active layout's limits (nothing when
/// that layout does not open). The setter always writes the database's.
PVAPPBASE_EXPORT void ktGetLimmax(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetLimmax(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetLimmin(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetLimmin(const resbuf *rb);
/// UCSORG, UCSXDIR, UCSYDIR as RT3DPOINT: those of paper space unless the main application
/// service reports model space current or is missing. The setters answer eNotImplementedYet.
PVAPPBASE_EXPORT void ktGetUcsorg(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUcsorg(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetUcsxdir(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUcsxdir(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetUcsydir(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUcsydir(const resbuf *rb);

// Drawing display.

/// ORTHOMODE: switching it on first clears the polar-tracking bit 8 of AUTOSNAP.
PVAPPBASE_EXPORT void ktGetOrthomode(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetOrthomode(const resbuf *rb);
/// PDMODE takes 0 to 4, 32 to 36, 64 to 68 and 96 to 100 (eInvalidInput otherwise); PDMODE and
/// PDSIZE have the active graphics redrawn.
PVAPPBASE_EXPORT void ktGetPdmode(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetPdmode(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetPdsize(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetPdsize(const resbuf *rb);

// Settings of the active graphics view. The getters set the type; the setters answer
// eInvalidInput for a value of another type than the getter's, eNoDocument (GRIDMODE) or
// eNoViewAssociation (the others) without a view, else eOk.

PVAPPBASE_EXPORT void ktGetGridmode(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetGridmode(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetGridunit(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetGridunit(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetSnapang(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSnapang(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetSnapbase(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSnapbase(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetSnapisopair(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSnapisopair(const resbuf *rb);
/// SNAPMODE: 0 without a view.
PVAPPBASE_EXPORT void ktGetSnapmode(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSnapmode(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetSnapstyl(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSnapstyl(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetSnapunit(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetSnapunit(const resbuf *rb);

// Values of the header block.

/// EXTNAMES as RTSHORT.
PVAPPBASE_EXPORT void ktGetExtnames(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetExtnames(const resbuf *rb);
/// FIELDEVAL: the setter stores the low byte without undo or notice.
PVAPPBASE_EXPORT void ktGetFieldeval(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetFieldeval(const resbuf *rb);
/// INDEXCTL: the setter answers eNotImplementedYet.
PVAPPBASE_EXPORT void ktGetIndexctl(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetIndexctl(const resbuf *rb);
/// PSTYLEMODE: the setter stores value != 0 without undo or notice and answers eOk.
PVAPPBASE_EXPORT void ktGetPstylemode(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetPstylemode(const resbuf *rb);

// Dates, as Julian dates with the day fraction; the setters answer eNotImplementedYet.

PVAPPBASE_EXPORT void ktGetTdcreate(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetTdcreate(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetTdindwg(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetTdindwg(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetTducreate(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetTducreate(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetTdupdate(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetTdupdate(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetTdusrtimer(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetTdusrtimer(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetTduupdate(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetTduupdate(const resbuf *rb);

// Variables the header keeps no undoable value of; every setter answers eNotImplementedYet.

/// FRONTZ: read through its row's accessor, for which no front clip distance is available, so
/// nothing is delivered.
PVAPPBASE_EXPORT void ktGetFrontz(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetFrontz(const resbuf *rb);
/// HANDLES: always 1.
PVAPPBASE_EXPORT void ktGetHandles(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetHandles(const resbuf *rb);
/// OLEFRAME and UPDATETHUMBNAIL: the header block's values.
PVAPPBASE_EXPORT void ktGetOleframe(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetOleframe(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetUpdatethumbnail(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUpdatehumbnail(const resbuf *rb);
/// UCSFOLLOW, UCSICON, VIEWSIZE, VIEWTWIST: the active view's, as their view accessors read
/// them.
PVAPPBASE_EXPORT void ktGetUcsfollow(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUcsfollow(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetUcsicon(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetUcsicon(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetViewsize(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetViewsize(const resbuf *rb);
PVAPPBASE_EXPORT void ktGetViewtwist(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetViewtwist(const resbuf *rb);

/// XCLIPFRAME of the header block as RTSHORT (in no map: the registry accessors serve the
/// variable); the setter answers eNotImplementedYet.
PVAPPBASE_EXPORT void ktGetXclipframe(resbuf *rb);
PVAPPBASE_EXPORT Tavo::ErrorStatus ktSetXclipframe(const resbuf *rb);
