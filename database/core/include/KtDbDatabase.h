#pragma once

// The public face of one drawing database.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbDate.h"
#include "KtDbDwgVersion.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtHeapOperators.h"
#include "KtRxObject.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>

class KtDbAuditInfo;
class KtDbBlockTable;
class KtDbClassDictionary;
class KtDbDataLinkManager;
class KtDbDatabaseReactor;
class KtDbDictionary;
class KtDbDictionaryWithDefault;
class KtDbIdMapping;
class KtDbDimStyleTable;
class KtDbDimStyleTableRecord;
class KtDbLayerTable;
class KtDbLinetypeTable;
class KtDbRegAppTable;
class KtDbSectionManager;
class KtDwgFileHandle;
class KtDbSymbolTable;
class KtDbTextStyleTable;
class KtDbUCSTable;
class KtDbVXTable;
class KtDbViewTable;
class KtDbViewportTable;
class KtGsModel;
class PvThumbnailImage;
struct SecurityParams;

class KtDbTransactionManager;
class KtDbLayerStateManager;
class KtDbFileDependencyManager;
class KtDbUndoController;
class KtDbImpDatabase;
class KtDbObject;
class KtDbObjectIdGraph;
class KtDbObjectContextManager;
class KtRxClass;
class KtDbAnnotationScale;
class KtString;

/// One drawing. It keeps nothing but its implementation and passes every call on to it or to
/// the drawing's header record, answering their statuses unchanged. Databases live on the base
/// heap; a database deletes every object it holds when it is deleted.
class PVDATABASE_EXPORT KtDbDatabase : public KtRxObject, public KtHeapOperators
{
    KTRX_DECLARE_CLASS(KtDbDatabase)
public:
    using KtHeapOperators::operator new;
    using KtHeapOperators::operator delete;

    /// A new database; with buildDefaultDrawing it gets the default contents of a new drawing,
    /// else it stays empty for a drawing to be read into it. noDocument is handed to the
    /// implementation, which then takes the host's default undo controller. The construction
    /// event goes out last.
    explicit KtDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~KtDbDatabase() override;

    KtDbDatabase(const KtDbDatabase &) = delete;
    KtDbDatabase &operator=(const KtDbDatabase &) = delete;

    // The current dimension variables of the drawing.
    virtual int dimadec() const;
    virtual bool dimalt() const;
    virtual int dimaltd() const;
    virtual double dimaltf() const;
    virtual double dimaltrnd() const;
    virtual int dimalttd() const;
    virtual int dimalttz() const;
    virtual int dimaltu() const;
    virtual int dimaltz() const;
    virtual const wchar_t *dimapost() const;
    virtual int dimarcsym() const;
    virtual double dimasz() const;
    virtual int dimatfit() const;
    virtual int dimaunit() const;
    virtual int dimazin() const;
    virtual KtDbObjectId dimblk() const;
    virtual KtDbObjectId dimblk1() const;
    virtual KtDbObjectId dimblk2() const;
    virtual double dimcen() const;
    virtual KtCmColor dimclrd() const;
    virtual KtCmColor dimclre() const;
    virtual KtCmColor dimclrt() const;
    virtual int dimdec() const;
    virtual double dimdle() const;
    virtual double dimdli() const;
    virtual wchar_t dimdsep() const;
    virtual double dimexe() const;
    virtual double dimexo() const;
    virtual int dimfrac() const;
    virtual double dimgap() const;
    virtual double dimjogang() const;
    virtual int dimjust() const;
    virtual KtDbObjectId dimldrblk() const;
    virtual double dimlfac() const;
    virtual bool dimlim() const;
    virtual KtDbObjectId dimltex1() const;
    virtual KtDbObjectId dimltex2() const;
    virtual KtDbObjectId dimltype() const;
    virtual int dimlunit() const;
    virtual KtDb::LineWeight dimlwd() const;
    virtual KtDb::LineWeight dimlwe() const;
    virtual const wchar_t *dimpost() const;
    virtual double dimrnd() const;
    virtual bool dimsah() const;
    virtual double dimscale() const;
    virtual bool dimsd1() const;
    virtual bool dimsd2() const;
    virtual bool dimse1() const;
    virtual bool dimse2() const;
    virtual bool dimsoxd() const;
    virtual int dimtad() const;
    virtual int dimtdec() const;
    virtual double dimtfac() const;
    virtual int dimtfill() const;
    virtual KtCmColor dimtfillclr() const;
    virtual bool dimtih() const;
    virtual bool dimtix() const;
    virtual double dimtm() const;
    virtual int dimtmove() const;
    virtual bool dimtofl() const;
    virtual bool dimtoh() const;
    virtual bool dimtol() const;
    virtual int dimtolj() const;
    virtual double dimtp() const;
    virtual double dimtsz() const;
    virtual double dimtvp() const;
    virtual KtDbObjectId dimtxsty() const;
    virtual double dimtxt() const;
    virtual int dimtzin() const;
    virtual bool dimupt() const;
    virtual int dimzin() const;
    virtual bool dimfxlenOn() const;
    virtual double dimfxlen() const;
    virtual bool dimtxtdirection() const;
    virtual double dimmzf() const;
    virtual const wchar_t *dimmzs() const;
    virtual double dimaltmzf() const;
    virtual const wchar_t *dimaltmzs() const;
    virtual Tavo::ErrorStatus setDimadec(int value);
    virtual Tavo::ErrorStatus setDimalt(bool value);
    virtual Tavo::ErrorStatus setDimaltd(int value);
    virtual Tavo::ErrorStatus setDimaltf(double value);
    virtual Tavo::ErrorStatus setDimaltmzf(double value);
    virtual Tavo::ErrorStatus setDimaltmzs(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimaltrnd(double value);
    virtual Tavo::ErrorStatus setDimalttd(int value);
    virtual Tavo::ErrorStatus setDimalttz(int value);
    virtual Tavo::ErrorStatus setDimaltu(int value);
    virtual Tavo::ErrorStatus setDimaltz(int value);
    virtual Tavo::ErrorStatus setDimapost(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimarcsym(int value);
    virtual Tavo::ErrorStatus setDimasz(double value);
    virtual Tavo::ErrorStatus setDimatfit(int value);
    virtual Tavo::ErrorStatus setDimaunit(int value);
    virtual Tavo::ErrorStatus setDimazin(int value);
    virtual Tavo::ErrorStatus setDimblk(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimblk1(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimblk2(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimcen(double value);
    virtual Tavo::ErrorStatus setDimclrd(const KtCmColor &value);
    virtual Tavo::ErrorStatus setDimclre(const KtCmColor &value);
    virtual Tavo::ErrorStatus setDimclrt(const KtCmColor &value);
    virtual Tavo::ErrorStatus setDimdec(int value);
    virtual Tavo::ErrorStatus setDimdle(double value);
    virtual Tavo::ErrorStatus setDimdli(double value);
    virtual Tavo::ErrorStatus setDimdsep(wchar_t value);
    virtual Tavo::ErrorStatus setDimexe(double value);
    virtual Tavo::ErrorStatus setDimexo(double value);
    virtual Tavo::ErrorStatus setDimfrac(int value);
    virtual Tavo::ErrorStatus setDimgap(double value);
    virtual Tavo::ErrorStatus setDimjogang(double value);
    virtual Tavo::ErrorStatus setDimjust(int value);
    virtual Tavo::ErrorStatus setDimldrblk(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimlfac(double value);
    virtual Tavo::ErrorStatus setDimlim(bool value);
    virtual Tavo::ErrorStatus setDimltex1(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimltex2(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimltype(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimlunit(int value);
    virtual Tavo::ErrorStatus setDimlwd(KtDb::LineWeight value);
    virtual Tavo::ErrorStatus setDimlwe(KtDb::LineWeight value);
    virtual Tavo::ErrorStatus setDimmzf(double value);
    virtual Tavo::ErrorStatus setDimmzs(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimpost(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimrnd(double value);
    virtual Tavo::ErrorStatus setDimsah(bool value);
    virtual Tavo::ErrorStatus setDimscale(double value);
    virtual Tavo::ErrorStatus setDimsd1(bool value);
    virtual Tavo::ErrorStatus setDimsd2(bool value);
    virtual Tavo::ErrorStatus setDimse1(bool value);
    virtual Tavo::ErrorStatus setDimse2(bool value);
    virtual Tavo::ErrorStatus setDimsoxd(bool value);
    virtual Tavo::ErrorStatus setDimtad(int value);
    virtual Tavo::ErrorStatus setDimtdec(int value);
    virtual Tavo::ErrorStatus setDimtfac(double value);
    virtual Tavo::ErrorStatus setDimtfill(int value);
    virtual Tavo::ErrorStatus setDimtfillclr(const KtCmColor &value);
    virtual Tavo::ErrorStatus setDimtih(bool value);
    virtual Tavo::ErrorStatus setDimtix(bool value);
    virtual Tavo::ErrorStatus setDimtm(double value);
    virtual Tavo::ErrorStatus setDimtmove(int value);
    virtual Tavo::ErrorStatus setDimtofl(bool value);
    virtual Tavo::ErrorStatus setDimtoh(bool value);
    virtual Tavo::ErrorStatus setDimtol(bool value);
    virtual Tavo::ErrorStatus setDimtolj(int value);
    virtual Tavo::ErrorStatus setDimtp(double value);
    virtual Tavo::ErrorStatus setDimtsz(double value);
    virtual Tavo::ErrorStatus setDimtvp(double value);
    virtual Tavo::ErrorStatus setDimtxsty(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimtxt(double value);
    virtual Tavo::ErrorStatus setDimtxtdirection(bool value);
    virtual Tavo::ErrorStatus setDimtzin(int value);
    virtual Tavo::ErrorStatus setDimupt(bool value);
    virtual Tavo::ErrorStatus setDimzin(int value);
    virtual Tavo::ErrorStatus setDimblk(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimblk1(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimblk2(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimldrblk(const wchar_t *value);
    virtual Tavo::ErrorStatus setDimfxlenOn(bool value);
    virtual Tavo::ErrorStatus setDimfxlen(double value);

    // Header variables: the getters answer the header record's values; the setters are the
    // undoable ones of the record.
    bool plinegen() const;
    Tavo::ErrorStatus setPlinegen(bool value);
    bool orthomode() const;
    Tavo::ErrorStatus setOrthomode(bool value);
    bool regenmode() const;
    Tavo::ErrorStatus setRegenmode(bool value);
    bool fillmode() const;
    Tavo::ErrorStatus setFillmode(bool value);
    bool qtextmode() const;
    Tavo::ErrorStatus setQtextmode(bool value);
    bool psltscale() const;
    Tavo::ErrorStatus setPsltscale(bool value);
    bool limcheck() const;
    Tavo::ErrorStatus setLimcheck(bool value);
    bool usrtimer() const;
    Tavo::ErrorStatus setUsrtimer(bool value);
    bool skpoly() const;
    Tavo::ErrorStatus setSkpoly(bool value);
    bool angdir() const;
    Tavo::ErrorStatus setAngdir(bool value);
    bool splframe() const;
    Tavo::ErrorStatus setSplframe(bool value);
    bool mirrtext() const;
    Tavo::ErrorStatus setMirrtext(bool value);
    bool worldview() const;
    Tavo::ErrorStatus setWorldview(bool value);
    bool tilemode() const;
    Tavo::ErrorStatus setTilemode(bool value);
    bool plimcheck() const;
    Tavo::ErrorStatus setPlimcheck(bool value);
    bool visretain() const;
    Tavo::ErrorStatus setVisretain(bool value);
    bool lineWeightDisplay() const;
    Tavo::ErrorStatus setLineWeightDisplay(bool value);
    bool xrefEditEnabled() const;
    Tavo::ErrorStatus setXrefEditEnabled(bool value);
    bool oleStartUp() const;
    Tavo::ErrorStatus setOleStartUp(bool value);
    bool dispSilh() const;
    Tavo::ErrorStatus setDispSilh(bool value);
    bool plineEllipse() const;
    Tavo::ErrorStatus setPlineEllipse(bool value);
    bool xclipFrame() const;
    Tavo::ErrorStatus setXclipFrame(bool value);
    bool attreq() const;
    Tavo::ErrorStatus setAttreq(bool value);
    bool attdia() const;
    Tavo::ErrorStatus setAttdia(bool value);
    bool blipmode() const;
    Tavo::ErrorStatus setBlipmode(bool value);
    bool dimaso() const;
    Tavo::ErrorStatus setDimaso(bool value);
    bool dimsho() const;
    Tavo::ErrorStatus setDimsho(bool value);
    short treedepth() const;
    Tavo::ErrorStatus setTreedepth(short value);
    short lunits() const;
    Tavo::ErrorStatus setLunits(short value);
    short luprec() const;
    Tavo::ErrorStatus setLuprec(short value);
    short aunits() const;
    Tavo::ErrorStatus setAunits(short value);
    short auprec() const;
    Tavo::ErrorStatus setAuprec(short value);
    short attmode() const;
    Tavo::ErrorStatus setAttmode(short value);
    short pdmode() const;
    Tavo::ErrorStatus setPdmode(short value);
    short useri1() const;
    Tavo::ErrorStatus setUseri1(short value);
    short useri2() const;
    Tavo::ErrorStatus setUseri2(short value);
    short useri3() const;
    Tavo::ErrorStatus setUseri3(short value);
    short useri4() const;
    Tavo::ErrorStatus setUseri4(short value);
    short useri5() const;
    Tavo::ErrorStatus setUseri5(short value);
    short splinesegs() const;
    Tavo::ErrorStatus setSplinesegs(short value);
    short surfu() const;
    Tavo::ErrorStatus setSurfu(short value);
    short surfv() const;
    Tavo::ErrorStatus setSurfv(short value);
    short surftype() const;
    Tavo::ErrorStatus setSurftype(short value);
    short surftab1() const;
    Tavo::ErrorStatus setSurftab1(short value);
    short surftab2() const;
    Tavo::ErrorStatus setSurftab2(short value);
    short splinetype() const;
    Tavo::ErrorStatus setSplinetype(short value);
    short shadedge() const;
    Tavo::ErrorStatus setShadedge(short value);
    short shadedif() const;
    Tavo::ErrorStatus setShadedif(short value);
    short unitmode() const;
    Tavo::ErrorStatus setUnitmode(short value);
    short maxactvp() const;
    Tavo::ErrorStatus setMaxactvp(short value);
    short isolines() const;
    Tavo::ErrorStatus setIsolines(short value);
    short saveproxygraphics() const;
    Tavo::ErrorStatus setSaveproxygraphics(short value);
    short cmljust() const;
    Tavo::ErrorStatus setCmljust(short value);
    short coords() const;
    Tavo::ErrorStatus setCoords(short value);
    short dragmode() const;
    Tavo::ErrorStatus setDragmode(short value);
    int tstackalign() const;
    Tavo::ErrorStatus setTStackAlign(int value);
    int tstacksize() const;
    Tavo::ErrorStatus setTStackSize(int value);
    unsigned char sortEnts() const;
    Tavo::ErrorStatus setSortEnts(unsigned char value);
    unsigned char drawOrderCtl() const;
    Tavo::ErrorStatus setDrawOrderCtl(unsigned char value);
    unsigned char hideText() const;
    Tavo::ErrorStatus setHideText(unsigned char value);
    unsigned char haloGap() const;
    Tavo::ErrorStatus setHaloGap(unsigned char value);
    unsigned char obscuredLineType() const;
    Tavo::ErrorStatus setObscuredLineType(unsigned char value);
    unsigned char intersectDisplay() const;
    Tavo::ErrorStatus setIntersectDisplay(unsigned char value);
    unsigned char dimAssoc() const;
    Tavo::ErrorStatus setDimAssoc(unsigned char value);
    unsigned char cshadow() const;
    Tavo::ErrorStatus setCshadow(unsigned char value);
    unsigned short obscuredColor() const;
    Tavo::ErrorStatus setObscuredColor(unsigned short value);
    unsigned short intersectColor() const;
    Tavo::ErrorStatus setIntersectColor(unsigned short value);
    double ltscale() const;
    Tavo::ErrorStatus setLtscale(double value);
    double textsize() const;
    Tavo::ErrorStatus setTextsize(double value);
    double tracewid() const;
    Tavo::ErrorStatus setTracewid(double value);
    double sketchinc() const;
    Tavo::ErrorStatus setSketchinc(double value);
    double filletrad() const;
    Tavo::ErrorStatus setFilletrad(double value);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double value);
    double angbase() const;
    Tavo::ErrorStatus setAngbase(double value);
    double pdsize() const;
    Tavo::ErrorStatus setPdsize(double value);
    double plinewid() const;
    Tavo::ErrorStatus setPlinewid(double value);
    double userr1() const;
    Tavo::ErrorStatus setUserr1(double value);
    double userr2() const;
    Tavo::ErrorStatus setUserr2(double value);
    double userr3() const;
    Tavo::ErrorStatus setUserr3(double value);
    double userr4() const;
    Tavo::ErrorStatus setUserr4(double value);
    double userr5() const;
    Tavo::ErrorStatus setUserr5(double value);
    double chamfera() const;
    Tavo::ErrorStatus setChamfera(double value);
    double chamferb() const;
    Tavo::ErrorStatus setChamferb(double value);
    double chamferc() const;
    Tavo::ErrorStatus setChamferc(double value);
    double chamferd() const;
    Tavo::ErrorStatus setChamferd(double value);
    double facetres() const;
    Tavo::ErrorStatus setFacetres(double value);
    double pelevation() const;
    Tavo::ErrorStatus setPelevation(double value);
    double elevation() const;
    Tavo::ErrorStatus setElevation(double value);
    double cmlscale() const;
    Tavo::ErrorStatus setCmlscale(double value);
    double celtscale() const;
    Tavo::ErrorStatus setCeltscale(double value);
    KtDb::MeasurementValue measurement() const;
    Tavo::ErrorStatus setMeasurement(KtDb::MeasurementValue value);
    KtDb::LineWeight celweight() const;
    Tavo::ErrorStatus setCelweight(KtDb::LineWeight value);
    KtDb::EndCaps endCaps() const;
    Tavo::ErrorStatus setEndCaps(KtDb::EndCaps value);
    KtDb::JoinStyle joinStyle() const;
    Tavo::ErrorStatus setJoinStyle(KtDb::JoinStyle value);
    KtDb::UnitsValue insunits() const;
    Tavo::ErrorStatus setInsunits(KtDb::UnitsValue value);
    KtCmColor cecolor() const;
    Tavo::ErrorStatus setCecolor(const KtCmColor &value);
    KtDbObjectId clayer() const;
    Tavo::ErrorStatus setClayer(KtDbObjectId value);
    KtDbObjectId textstyle() const;
    Tavo::ErrorStatus setTextstyle(KtDbObjectId value);
    KtDbObjectId celtype() const;
    Tavo::ErrorStatus setCeltype(KtDbObjectId value);
    KtDbObjectId tablestyle() const;
    Tavo::ErrorStatus setTablestyle(KtDbObjectId value);
    KtDbObjectId mleaderstyle() const;
    Tavo::ErrorStatus setMLeaderstyle(KtDbObjectId value);
    KtDbObjectId ucsBase() const;
    Tavo::ErrorStatus setUcsBase(KtDbObjectId value);
    KtDbObjectId pucsBase() const;
    Tavo::ErrorStatus setPucsBase(const KtDbObjectId &value);
    KtDbObjectId cmlstyleID() const;
    Tavo::ErrorStatus setCmlstyleID(KtDbObjectId value);
    KtDbObjectId dimstyle() const;
    Tavo::ErrorStatus setDimstyle(KtDbObjectId value);
    KtDbHandle handseed() const;
    Tavo::ErrorStatus setHandseed(const KtDbHandle &value);
    KtGePoint3d pinsbase() const;
    Tavo::ErrorStatus setPinsbase(const KtGePoint3d &value);
    KtGePoint3d pextmin() const;
    Tavo::ErrorStatus setPextmin(const KtGePoint3d &value);
    KtGePoint3d pextmax() const;
    Tavo::ErrorStatus setPextmax(const KtGePoint3d &value);
    KtGePoint3d insbase() const;
    Tavo::ErrorStatus setInsbase(const KtGePoint3d &value);
    KtGePoint3d extmin() const;
    Tavo::ErrorStatus setExtmin(const KtGePoint3d &value);
    KtGePoint3d extmax() const;
    Tavo::ErrorStatus setExtmax(const KtGePoint3d &value);
    KtGePoint2d plimmin() const;
    Tavo::ErrorStatus setPlimmin(const KtGePoint2d &value);
    KtGePoint2d plimmax() const;
    Tavo::ErrorStatus setPlimmax(const KtGePoint2d &value);
    KtGePoint2d limmin() const;
    Tavo::ErrorStatus setLimmin(const KtGePoint2d &value);
    KtGePoint2d limmax() const;
    Tavo::ErrorStatus setLimmax(const KtGePoint2d &value);
    KtGePoint3d ucsorg() const;
    KtGePoint3d pucsorg() const;
    KtGeVector3d ucsxdir() const;
    KtGeVector3d ucsydir() const;
    KtGeVector3d pucsxdir() const;
    KtGeVector3d pucsydir() const;
    KtDbObjectId ucsname() const;
    KtDbObjectId pucsname() const;
    KtDbDate tducreate() const;
    KtDbDate tduupdate() const;
    KtDbDate tdindwg() const;
    KtDbDate tdusrtimer() const;
    // Text kept by the header, handed out as new copies the caller frees.
    Tavo::ErrorStatus getMenu(wchar_t *&text) const;
    Tavo::ErrorStatus getProjectName(wchar_t *&text) const;
    Tavo::ErrorStatus setProjectName(const wchar_t *text);
    Tavo::ErrorStatus getHyperlinkBase(wchar_t *&text) const;
    Tavo::ErrorStatus setHyperlinkBase(const wchar_t *text);
    Tavo::ErrorStatus getStyleSheet(wchar_t *&text) const;
    Tavo::ErrorStatus setStyleSheet(const wchar_t *text);
    Tavo::ErrorStatus getFingerprintGuid(wchar_t *&text) const;
    Tavo::ErrorStatus setFingerprintGuid(const wchar_t *text);
    Tavo::ErrorStatus getVersionGuid(wchar_t *&text) const;
    Tavo::ErrorStatus setVersionGuid(const wchar_t *text);

    // Current plot style and dimension style data.
    Tavo::ErrorStatus getCePlotStyleNameId(KtDbObjectId &id) const;
    Tavo::ErrorStatus setCePlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id);
    Tavo::ErrorStatus getDimstyleData(KtDbDimStyleTableRecord *&record) const;
    Tavo::ErrorStatus setDimstyleData(KtDbDimStyleTableRecord *record);
    Tavo::ErrorStatus setDimstyleData(KtDbObjectId id);
    Tavo::ErrorStatus getDimstyleChildData(const KtRxClass *cls, KtDbDimStyleTableRecord *&record,
                                           KtDbObjectId &styleId) const;
    KtDbObjectId getDimstyleChildId(const KtRxClass *cls, KtDbObjectId &parentStyle) const;
    KtDbObjectId getDimstyleParentId(KtDbObjectId &childStyle) const;

    // UCS base origins.
    KtGePoint3d worldUcsBaseOrigin(KtDb::OrthographicView view) const;
    KtGePoint3d worldPucsBaseOrigin(KtDb::OrthographicView view) const;
    Tavo::ErrorStatus setWorldUcsBaseOrigin(const KtGePoint3d &origin, KtDb::OrthographicView view);
    Tavo::ErrorStatus setWorldPucsBaseOrigin(const KtGePoint3d &origin,
                                             KtDb::OrthographicView view);
    bool isUcsOrthographic(KtDb::OrthographicView &view) const;
    bool isPucsOrthographic(KtDb::OrthographicView &view) const;

    /// eNotImplementedYet: extents are measured by the views that draw the drawing.
    Tavo::ErrorStatus updateExt(bool doBestJob = false);
    /// The creation and update times in local time.
    KtDbDate tdcreate() const;
    KtDbDate tdupdate() const;

    // Objects.
    /// Adds object with its next handle; see addKtDbObject (id, object).
    Tavo::ErrorStatus addKtDbObject(KtDbObject *object);
    /// The database owns object afterwards, which stays open as it was. eLockViolation,
    /// eInvalidInput (null, already in a database, or not bindable), eOk.
    Tavo::ErrorStatus addKtDbObject(KtDbObjectId &id, KtDbObject *object);
    /// eAlreadyInDb, eUnknownHandle, eHandleInUse, eOk; HANDSEED is left alone.
    Tavo::ErrorStatus addKtDbObjectAtKtDbHandle(KtDbObjectId *id, KtDbObject *object,
                                                const KtDbHandle &handle, bool unused = false);
    /// The id of handle, made when missing with createIfMissing; eUnknownHandle or eOk.
    Tavo::ErrorStatus getKtDbObjectId(KtDbObjectId &id, bool createIfMissing,
                                      const KtDbHandle &handle, std::uint32_t xrefId = 0);
    std::int32_t approxNumObjects() const;

    // The file the drawing came from.
    /// The DWG version and maintenance release of the file the drawing was read from; 31 and 8
    /// for a drawing not read from a file.
    int originalFileVersion() const;
    int originalFileMaintenanceVersion() const;

    // Reading a DWG file.
    /// How a drawing file is held while it is read, and what others may do with it meanwhile.
    enum OpenMode {
        kForReadAndReadShare = 1,    ///< read; others may read
        kForReadAndWriteNoShare = 2, ///< read and write; others may read
        kForReadAndAllShare = 3,     ///< read; others may read and write
        kTryForReadShare = 4         ///< read; others may read and write
    };

    /// Opens path (share mode as KtDwgFileHandle::open) and reads it as the form with a handle
    /// does; a file that does not open gives eFilerError.
    Tavo::ErrorStatus readDwgFile(const wchar_t *path, int shareMode = 0x30,
                                  bool allowCodePageConversion = false,
                                  const wchar_t *password = nullptr);
    /// Not kept: eNotImplementedYet, and nothing is read. Read through the form with a share
    /// mode.
    Tavo::ErrorStatus readDwgFile(const wchar_t *path, OpenMode mode,
                                  bool allowCodePageConversion = false,
                                  const wchar_t *password = nullptr);
    /// readDwgFile (handle, null, true, allowCodePageConversion, password).
    Tavo::ErrorStatus readDwgFile(KtDwgFileHandle *handle, bool allowCodePageConversion,
                                  const wchar_t *password);
    /// Reads the drawing of a handle prepared for reading through its loader. eFilerError for no
    /// handle or one not ready to read; the loader's status (a damaged file: the status the
    /// loader threw, eDwgNeedsRecovery for a read past its end).
    Tavo::ErrorStatus readDwgFile(KtDwgFileHandle *handle, KtDbAuditInfo *auditInfo,
                                  bool auditAfterRead, bool allowCodePageConversion,
                                  const wchar_t *password);

    // Reading and saving files. A save writes a new file beside the target and puts it in the
    // target's place only when everything was written: a failed save leaves the old file.
    /// Reads a DXF file. eInvalidInput, eUnknownDxfFileFormat (a version too new: nothing is
    /// added), eUnsupportedFileFormat (R12; the host shows why once), the reader's status.
    Tavo::ErrorStatus dxfIn(const wchar_t *path, const wchar_t *logPath = nullptr);
    /// Writes a DXF file of version; precision -1 writes binary DXF, 0 to 16 decimals of a text
    /// file. The drawing in memory is as before afterwards. eInvalidInput, eInvalidDwgVersion
    /// (a version other than R12, 2000, 2004, 2007, 2010 or 2013: no file is made),
    /// eCreateFailed, the writer's status.
    Tavo::ErrorStatus dxfOut(const wchar_t *path, int precision = 16,
                             KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent,
                             bool saveThumbnail = false);
    /// Writes a DWG file of version. eInvalidInput (no path, missing folder), eNotImplementedYet
    /// (backupAndRename), the writer's status. eSomeInputDataLeftUnread: the file was written
    /// and took the target's place, but objects that could not be opened are missing from it.
    Tavo::ErrorStatus saveAs(const wchar_t *path, bool backupAndRename = false,
                             KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent,
                             const SecurityParams *securityParams = nullptr);
    /// Runs the writer of a handle prepared for writing; its status.
    Tavo::ErrorStatus writeDwgFile(KtDwgFileHandle *handle,
                                   const SecurityParams *securityParams = nullptr);
    /// eNotImplementedYet: a drawing is saved under a name with saveAs.
    Tavo::ErrorStatus save();
    /// Pulls every object into memory and lets go of the input file; eOk.
    Tavo::ErrorStatus closeInput(bool closeFile = false);
    /// The file the database reads objects from while they are still in it; null when none.
    KtDwgFileHandle *inputFiler() const;
    bool isPartiallyOpened() const;
    bool isDatabaseLoading() const;
    bool isDatabaseConverting() const;
    /// eNotApplicable when the database has no file name, else eOk with it.
    Tavo::ErrorStatus getFilename(const wchar_t *&name) const;
    const wchar_t *originalFileName() const;
    int numberOfSaves() const;
    int originalFileSavedByVersion() const;
    int originalFileSavedByMaintenanceVersion() const;
    int lastSavedAsVersion() const;
    int lastSavedAsMaintenanceVersion() const;
    /// 8.
    int maintenanceReleaseVersion() const;
    bool dwgFileWasSavedByBelnikSoftware() const;

    // The preview and the security parameters.
    PvThumbnailImage *thumbnail() const;
    /// The bitmap bytes of the preview; null when there are none.
    const void *thumbnailBitmap() const;
    /// eNotImplementedYet: the length of the bitmap must be given.
    Tavo::ErrorStatus setThumbnailBitmap(const void *bitmap);
    /// Null empties the bitmap; else copies length bytes and sets an empty header block. eOk.
    Tavo::ErrorStatus setThumbnailBitmap(const void *bitmap, std::size_t length);
    bool retainOriginalThumbnailBitmap() const;
    void setRetainOriginalThumbnailBitmap(bool retain);
    /// Null: true and nothing changes. Else keeps a copy; whether the copy was made.
    bool setSecurityParams(const SecurityParams *params, bool setModified = true);
    /// A new copy of the parameters (null when none); free it with disposeSecurityParams.
    SecurityParams *cloneSecurityParams() const;
    /// Frees a record of cloneSecurityParams, its texts wiped first; nothing for null.
    static void disposeSecurityParams(const SecurityParams *params);
    /// eNotImplementedYet: drawings are opened whole.
    Tavo::ErrorStatus applyPartialOpenFilters(const void *spatialFilter, const void *layerFilter);
    void disablePartialOpen();

    // Symbol tables and dictionaries, by the ids the header holds (null in an empty database).
    KtDbObjectId blockTableId() const;
    KtDbObjectId layerTableId() const;
    KtDbObjectId textStyleTableId() const;
    KtDbObjectId linetypeTableId() const;
    KtDbObjectId viewTableId() const;
    KtDbObjectId UCSTableId() const;
    KtDbObjectId viewportTableId() const;
    KtDbObjectId regAppTableId() const;
    KtDbObjectId dimStyleTableId() const;
    KtDbObjectId VXTableId() const;
    KtDbObjectId groupDictionaryId() const;
    KtDbObjectId mLStyleDictionaryId() const;
    KtDbObjectId namedObjectsDictionaryId() const;
    KtDbObjectId materialDictionaryId() const;
    KtDbObjectId colorDictionaryId() const;
    KtDbObjectId plotSettingsDictionaryId() const;
    KtDbObjectId plotStyleNameDictionaryId() const;
    KtDbObjectId tableStyleDictionaryId() const;
    KtDbObjectId mleaderStyleDictionaryId() const;
    KtDbObjectId continuousLinetype() const;
    KtDbObjectId byLayerLinetype() const;
    KtDbObjectId byBlockLinetype() const;
    /// The current material (CMATERIAL), which entities with a by-layer material fall back on.
    KtDbObjectId byLayerMaterial() const;
    /// The entry "ByBlock" of the material dictionary; null when the dictionary or the entry is
    /// missing.
    KtDbObjectId byBlockMaterial() const;
    /// The entry "Global" of the material dictionary; null when the dictionary or the entry is
    /// missing.
    KtDbObjectId globalMaterial() const;
    /// Null: data links are not kept.
    KtDbObjectId dataLinkDictionaryId() const;

    /// Null: data links are not kept.
    KtDbDataLinkManager *getDataLinkManager() const { return nullptr; }

    // Opening the tables by the header's ids (erased tables do not open). The out pointer is null
    // on failure; the caller closes the table on success. A table of another class than asked
    // for is closed again: eNotThatKindOfClass.
    Tavo::ErrorStatus getBlockTable(KtDbSymbolTable *&table,
                                    KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getBlockTable(KtDbBlockTable *&table,
                                    KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getLayerTable(KtDbSymbolTable *&table,
                                    KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getLayerTable(KtDbLayerTable *&table,
                                    KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getTextStyleTable(KtDbSymbolTable *&table,
                                        KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getTextStyleTable(KtDbTextStyleTable *&table,
                                        KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getLinetypeTable(KtDbSymbolTable *&table,
                                       KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getLinetypeTable(KtDbLinetypeTable *&table,
                                       KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getViewTable(KtDbSymbolTable *&table,
                                   KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getViewTable(KtDbViewTable *&table,
                                   KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getUCSTable(KtDbSymbolTable *&table,
                                  KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getUCSTable(KtDbUCSTable *&table, KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getViewportTable(KtDbSymbolTable *&table,
                                       KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getViewportTable(KtDbViewportTable *&table,
                                       KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getRegAppTable(KtDbSymbolTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getRegAppTable(KtDbRegAppTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getDimStyleTable(KtDbSymbolTable *&table,
                                       KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getDimStyleTable(KtDbDimStyleTable *&table,
                                       KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getVXTable(KtDbSymbolTable *&table,
                                 KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getVXTable(KtDbVXTable *&table, KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbBlockTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbLayerTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbTextStyleTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbLinetypeTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbViewTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbUCSTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbViewportTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbRegAppTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbDimStyleTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getSymbolTable(KtDbVXTable *&table,
                                     KtDb::OpenMode mode = KtDb::kForRead) const;

    // Opening the dictionaries: eNullObjectId when the header (or the named-object dictionary)
    // has no id, eNotThatKindOfClass for an object that is no dictionary.
    Tavo::ErrorStatus getGroupDictionary(KtDbDictionary *&dict,
                                         KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getMLStyleDictionary(KtDbDictionary *&dict,
                                           KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getMaterialDictionary(KtDbDictionary *&dict,
                                            KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getColorDictionary(KtDbDictionary *&dict,
                                         KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getPlotSettingsDictionary(KtDbDictionary *&dict,
                                                KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getTableStyleDictionary(KtDbDictionary *&dict,
                                              KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getMLeaderStyleDictionary(KtDbDictionary *&dict,
                                                KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getNamedObjectsDictionary(KtDbDictionary *&dict,
                                                KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getScaleListDictionary(KtDbDictionary *&dict,
                                             KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getVisualStyleDictionary(KtDbDictionary *&dict,
                                               KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getLayoutDictionary(KtDbDictionary *&dict,
                                          KtDb::OpenMode mode = KtDb::kForRead) const;
    Tavo::ErrorStatus getPlotStyleNameDictionary(KtDbDictionaryWithDefault *&dict,
                                                 KtDb::OpenMode mode = KtDb::kForRead) const;
    /// The header's layout dictionary id; when it is null, the entry "ACAD_LAYOUT" of the
    /// named-object dictionary, which is then kept in the header.
    KtDbObjectId layoutDictionaryId() const;
    /// The entry "ACAD_VISUALSTYLE" of the named-object dictionary, kept in the header when found;
    /// else the id the header has.
    KtDbObjectId visualStyleDictionaryId() const;
    /// The entry "ACAD_SCALELIST" of the named-object dictionary; null when missing.
    KtDbObjectId scaleListDictionaryId() const;
    /// The status of looking key up in the named-object dictionary; eOk with a null id when that
    /// dictionary does not open.
    Tavo::ErrorStatus getIdFromNamedObjectsDictionary(const wchar_t *key, KtDbObjectId &id) const;
    /// The entry "ACAD_SECTION_MANAGER" of the named-object dictionary; null when missing.
    KtDbObjectId getSectionManager() const;
    /// Opens that entry in mode; eNullObjectId when there is none, eNotThatKindOfClass when it
    /// is no section manager (manager is then null), else the open status.
    Tavo::ErrorStatus getSectionManager(KtDbSectionManager *&manager,
                                        KtDb::OpenMode mode = KtDb::kForRead) const;
    KtDbObjectId getDetailViewStyleDictionaryId() const;
    KtDbObjectId getSectionViewStyleDictionaryId() const;
    /// eNullObjectId: data links are not kept.
    Tavo::ErrorStatus getDataLinkDictionary(KtDbDictionary *&dict,
                                            KtDb::OpenMode mode = KtDb::kForRead) const;

    // Named records.
    /// The record "0" of the layer table (erased records included); null when missing.
    KtDbObjectId layerZero() const;
    /// The status of looking "Standard" up in the dimension-style table.
    Tavo::ErrorStatus getDimStyleStandardId(KtDbObjectId &id) const;
    /// The dimension styles used last, as the dimension-style table keeps them; eOk with an empty
    /// list when the table keeps none. The open status when the table does not open.
    Tavo::ErrorStatus getDimRecentStyleList(KtArray<KtDbObjectId> &ids) const;
    /// The viewport entity of the second record of the VX table; null when a step fails.
    KtDbObjectId paperSpaceVportId() const;
    /// With TILEMODE on the model-space block; else the block that holds the viewport entity of
    /// the VX record TOPVPIND names. Null when a step fails.
    KtDbObjectId currentSpaceId() const;
    /// Adds a regapp record of name; false when the table does not open for write or has the name.
    bool newRegApp(const wchar_t *name);

    /// Removes from ids every id that something in the database refers to; what stays can go.
    /// eOk.
    Tavo::ErrorStatus purge(KtArray<KtDbObjectId> &ids);
    /// As purge (ids); flag has no effect. eOk.
    Tavo::ErrorStatus purge(KtArray<KtDbObjectId> &ids, bool flag);
    /// Leaves in idGraph the candidates that nothing outside them uses, with an edge from each
    /// to every candidate it uses; the nodes taken out are deleted. eOk.
    Tavo::ErrorStatus purge(KtDbObjectIdGraph &idGraph);
    /// Adds to counts[i] the number of hard references to ids[i] (not erased); counts grows with
    /// zeros to the length of ids. A repeated id counts into its last counter.
    Tavo::ErrorStatus countHardReferences(const KtArray<KtDbObjectId> &ids,
                                          KtArray<unsigned int> &counts);

    // Cloning objects into an owner of this database or of another one.
    /// Clones the objects of ids (all of this database) with what they own into owner, a block
    /// table record, dictionary or symbol table of this database. Unless the mapping is cloning
    /// already the operation begins on it; unless deferTranslation it ends with the translation
    /// of every clone's references. A failure erases the clones made so far.
    Tavo::ErrorStatus deepCloneObjects(const KtArray<KtDbObjectId> &ids, KtDbObjectId owner,
                                       KtDbIdMapping &idMap, bool deferTranslation = false);
    /// Clones objects of another database with what they hard-reference into owner of this
    /// database, records of the same name handled by duplicateRule.
    Tavo::ErrorStatus wblockCloneObjects(const KtArray<KtDbObjectId> &ids, KtDbObjectId owner,
                                         KtDbIdMapping &idMap,
                                         KtDb::DuplicateRecordCloning duplicateRule,
                                         bool deferTranslation = false);
    /// Erases the clones recorded in idMap; nothing when it is not cloning.
    void abortDeepClone(KtDbIdMapping &idMap);

    // Bringing another database in.
    /// The model space of source becomes a new block blockName of this database, an existing one
    /// of that name replaced under its id. eNoDatabase, eSelfReference when blockName names
    /// another block of source (nothing made), else eOk.
    Tavo::ErrorStatus insert(KtDbObjectId &blockId, const wchar_t *blockName, KtDbDatabase *source,
                             bool preserveSourceDatabase = true);
    /// The model space of source goes into this model space (paper space while TILEMODE is 0 and
    /// the paper-space viewport is active) under transform. eNoDatabase, else eOk.
    Tavo::ErrorStatus insert(const KtGeMatrix3d &transform, KtDbDatabase *source,
                             bool preserveSourceDatabase = true);
    /// The block sourceBlockName of source becomes a new block destinationBlockName. eNoDatabase,
    /// eInvalidBlockName, eSelfReference, else eOk.
    Tavo::ErrorStatus insert(KtDbObjectId &blockId, const wchar_t *sourceBlockName,
                             const wchar_t *destinationBlockName, KtDbDatabase *source,
                             bool preserveSourceDatabase = true);

    /// The class number of cls for filing; 0xFFFF when none can be given.
    unsigned short classId(const KtRxClass *cls) const;
    /// The DXF name of the class record the database keeps for cls; null when it keeps none.
    const wchar_t *classDxfName(const KtRxClass *cls) const;
    /// The database's class records; null before they are built.
    KtDbClassDictionary *getClassMap() const;

    /// Turns every notification of the database on or off.
    void setEnableNotification(bool enable);
    /// Attaches reactor unless it is attached already. The database does not own its reactors:
    /// detach a reactor before deleting it.
    void addReactor(KtDbDatabaseReactor *reactor) const;
    /// Detaches reactor; nothing when it is not attached.
    void removeReactor(KtDbDatabaseReactor *reactor) const;

    /// Keeps the graphics model that displays the database (null for none); the database does
    /// not own it and tells it of objects erased, unerased, handed over and swapped.
    void setGsModel(KtGsModel *model);
    /// The graphics model set last; null when none is set.
    KtGsModel *gsModel() const;
    /// The block that stands for this database in its host when it is an xref; null otherwise.
    KtDbObjectId xrefBlockId() const;

    // Object contexts and undo recording of the header round trip.
    /// The manager of the database's context collections; null without implementation.
    KtDbObjectContextManager *objectContextManager() const;
    /// True stops and false resumes undo recording in the undo controller; nothing without one.
    void disableUndoRecording(bool disable);

    // Undo, managers, xref symbols and viewports.
    KtDbUndoController *undoController() const;
    /// Whether the undo controller records; true without one.
    bool undoRecording() const;
    KtDbFileDependencyManager *fileDependencyManager() const;
    KtDbLayerStateManager *getLayerStateManager() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus restoreOriginalXrefSymbols();
    /// eNotImplementedYet.
    Tavo::ErrorStatus restoreForwardingXrefSymbols();
    /// Appends the viewports of every layout's block (the overall one of each only with
    /// includeFirst); the layout dictionary's open status, else eOk.
    Tavo::ErrorStatus getViewportArray(KtArray<KtDbObjectId> &ids, bool includeFirst) const;
    /// The undo controller's transaction manager; null without an undo controller.
    KtDbTransactionManager *transactionManager() const;

    // Wblock: part of the drawing written into a new database, which the caller owns; each
    // form answers its implementation's status unchanged.
    /// The objects of ids into the new model space; INSBASE of the new database is basePoint.
    Tavo::ErrorStatus wblock(KtDbDatabase *&output, const KtArray<KtDbObjectId> &ids,
                             const KtGePoint3d &basePoint);
    /// The entities of block into the new model space (paper space for the paper-space block).
    Tavo::ErrorStatus wblock(KtDbDatabase *&output, KtDbObjectId block);
    /// The whole drawing.
    Tavo::ErrorStatus wblock(KtDbDatabase *&output);
    /// eNotImplementedYet.
    Tavo::ErrorStatus wblock(KtDbDatabase *output, const KtArray<KtDbObjectId> &ids,
                             const KtGePoint3d &basePoint,
                             KtDb::DuplicateRecordCloning duplicateRule);
    /// Notes that a forced database copy was asked for.
    void forceWblockDatabaseCopy();
    /// The checks of the drawing as a whole that run before its objects are walked: default
    /// objects, header variables, layouts and the variable dictionary, repaired when info fixes.
    /// eInvalidInput without audit information, else eOk.
    Tavo::ErrorStatus audit(KtDbAuditInfo *info);
    /// eNotImplementedYet: extended data is audited with its object.
    Tavo::ErrorStatus auditXData(KtDbAuditInfo *info);
    /// eNotImplementedYet: fields are evaluated by the field engine.
    Tavo::ErrorStatus evaluateFields(int context, const wchar_t *fieldName, KtDbDatabase *db,
                                     int *numFound, int *numEvaluated);
    /// eNotImplementedYet.
    Tavo::ErrorStatus getVisualStyleList(KtArray<const wchar_t *> &names);
    /// Loads the linetypes of the definition file fileName whose names match names into this
    /// drawing; one already here takes the file's definition.
    Tavo::ErrorStatus loadLineTypeFile(const wchar_t *names, const wchar_t *fileName);
    /// DELOBJ of the host's application variables; 0 without host services.
    std::int16_t delUsedObj() const;
    /// PICKSTYLE of the host's application variables; 0 without host services.
    std::int16_t pickstyle() const;
    /// eNotImplementedYet: the application variables change through the host.
    Tavo::ErrorStatus setDelUsedObj(std::int16_t value);
    /// eNotImplementedYet: the application variables change through the host.
    Tavo::ErrorStatus setPickstyle(std::int16_t value);
    /// Whether weight is one of the 24 standard lineweights or ByLayer, ByBlock, default.
    static bool isValidLineWeight(int weight);
    /// weight unchanged (the standard table is only consulted).
    static int getNearestLineWeight(int weight);
    /// Does nothing: no highlight model is kept.
    void setGsHighlightModel(KtGsModel *model);
    /// Always null.
    KtGsModel *gsHighlightModel() const;

    // Drawing-wide settings held by the header variables: a getter answers the variable, a
    // setter the header's status.
    double get3dDwfPrec() const;
    Tavo::ErrorStatus set3dDwfPrec(double value);
    bool hpInherit() const;
    Tavo::ErrorStatus setHpInherit(bool value);
    KtGePoint2d hpOrigin() const;
    Tavo::ErrorStatus setHpOrigin(const KtGePoint2d &value);
    KtDbObjectId cmaterial() const;
    Tavo::ErrorStatus setCmaterial(const KtDbObjectId &value);
    double cameraHeight() const;
    Tavo::ErrorStatus setCameraHeight(double value);
    double lensLength() const;
    Tavo::ErrorStatus setLensLength(double value);
    bool cameraDisplay() const;
    Tavo::ErrorStatus setCameraDisplay(bool value);
    double stepsPerSec() const;
    Tavo::ErrorStatus setStepsPerSec(double value);
    double stepSize() const;
    Tavo::ErrorStatus setStepSize(double value);
    bool realWorldScale() const;
    Tavo::ErrorStatus setRealWorldScale(bool value);
    int dimfit() const;
    Tavo::ErrorStatus setDimfit(int value);
    int dimunit() const;
    Tavo::ErrorStatus setDimunit(int value);
    bool plotStyleMode() const;
    double viewportScaleDefault() const;
    Tavo::ErrorStatus setViewportScaleDefault(double value);
    unsigned char solidHist() const;
    Tavo::ErrorStatus setSolidHist(unsigned char value);
    unsigned char showHist() const;
    Tavo::ErrorStatus setShowHist(unsigned char value);
    double psolWidth() const;
    Tavo::ErrorStatus setPsolWidth(double value);
    double psolHeight() const;
    Tavo::ErrorStatus setPsolHeight(double value);
    unsigned short loftParam() const;
    Tavo::ErrorStatus setLoftParam(unsigned short value);
    unsigned char loftNormals() const;
    Tavo::ErrorStatus setLoftNormals(unsigned char value);
    double loftAng1() const;
    Tavo::ErrorStatus setLoftAng1(double value);
    double loftAng2() const;
    Tavo::ErrorStatus setLoftAng2(double value);
    double loftMag1() const;
    Tavo::ErrorStatus setLoftMag1(double value);
    double loftMag2() const;
    Tavo::ErrorStatus setLoftMag2(double value);
    double latitude() const;
    Tavo::ErrorStatus setLatitude(double value);
    double longitude() const;
    Tavo::ErrorStatus setLongitude(double value);
    double northDirection() const;
    Tavo::ErrorStatus setNorthDirection(double value);
    KtDb::TimeZone timeZone() const;
    Tavo::ErrorStatus setTimeZone(KtDb::TimeZone value);
    unsigned char lightGlyphDisplay() const;
    Tavo::ErrorStatus setLightGlyphDisplay(unsigned char value);
    unsigned char tileModeLightSynch() const;
    Tavo::ErrorStatus setTileModeLightSynch(unsigned char value);
    KtCmColor interfereColor() const;
    Tavo::ErrorStatus setInterfereColor(const KtCmColor &value);
    KtDbObjectId interfereObjVisStyle() const;
    Tavo::ErrorStatus setInterfereObjVisStyle(const KtDbObjectId &value);
    KtDbObjectId interfereVpVisStyle() const;
    Tavo::ErrorStatus setInterfereVpVisStyle(const KtDbObjectId &value);
    KtDbObjectId dragVisStyle() const;
    Tavo::ErrorStatus setDragVisStyle(const KtDbObjectId &value);
    double shadowPlaneLocation() const;
    Tavo::ErrorStatus setShadowPlaneLocation(double value);
    KtDbAnnotationScale *cannoscale() const;
    Tavo::ErrorStatus setCannoscale(KtDbAnnotationScale *value);
    bool annoAllVisible() const;
    Tavo::ErrorStatus setAnnoAllVisible(bool value);
    bool annotativeDwg() const;
    Tavo::ErrorStatus setAnnotativeDwg(bool value);
    bool msltscale() const;
    Tavo::ErrorStatus setMsltscale(bool value);
    unsigned char lightingUnits() const;
    Tavo::ErrorStatus setLightingUnits(unsigned char value);
    bool lightsInBlocks() const;
    Tavo::ErrorStatus setLightsInBlocks(bool value);
    short dxeVal() const;
    Tavo::ErrorStatus setDxeVal(short value);
    unsigned char dwfframe() const;
    /// New copies (the caller frees them with tavo_free) of DIMPOST and DIMAPOST.
    Tavo::ErrorStatus getDimpost(wchar_t *&text) const;
    Tavo::ErrorStatus getDimapost(wchar_t *&text) const;
    /// New copies of the arrowhead names of DIMBLK, DIMBLK1 and DIMBLK2 (empty for none or a
    /// block that is no built-in arrowhead).
    Tavo::ErrorStatus getDimblk(wchar_t *&name) const;
    Tavo::ErrorStatus getDimblk1(wchar_t *&name) const;
    Tavo::ErrorStatus getDimblk2(wchar_t *&name) const;
    /// eNotImplementedYet: time zones are not described here.
    static Tavo::ErrorStatus getTimeZoneInfo(KtDb::TimeZone zone, double &offset,
                                             KtString &description);
    /// eNotImplementedYet: TIMEZONE is not set from an offset.
    Tavo::ErrorStatus setTimeZoneAsUtcOffset(double offset);
    /// eNotImplementedYet: data links are not kept.
    Tavo::ErrorStatus updateDataLink(KtDb::UpdateDirection direction, KtDb::UpdateOption option);

private:
    friend class KtDbImpDatabase;
    friend class KtDbSystemInternals;

    KtDbImpDatabase *m_pImpl = nullptr;
};

/// The standard dimension style's name: "Standard" for imperial measurement (0), else "ISO-25".
PVDATABASE_EXPORT const wchar_t *ktdbDimStyleStandardName(KtDb::MeasurementValue measurement);

/// The code page of the 8-bit text of a new drawing: the ANSI code page nearest the locale.
PVDATABASE_EXPORT code_page_id _getDefaultSystemCodePage();
