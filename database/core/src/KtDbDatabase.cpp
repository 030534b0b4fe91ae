// The database facade: construction, runtime class and the forwarding of every call.

#include "KtDbDatabase.h"

#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <ctime>
#include <new>

KTRX_DEFINE_CLASS(KtDbDatabase, KtRxObject, L"AcDbDatabase", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {

constexpr int kDbFacadeMsecsPerDay = 86400000;

// The local time of a universal date: the offset of the local zone now, in milliseconds.
KtDbDate dbFacadeUniversalToLocal(const KtDbDate &universal)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long long offsetMs = static_cast<long long>(local.tm_gmtoff) * 1000;
    long long msecs = universal.msecsPastMidnight() + offsetMs;
    long long day = universal.julianDay();
    while (msecs < 0) {
        msecs += kDbFacadeMsecsPerDay;
        --day;
    }
    while (msecs >= kDbFacadeMsecsPerDay) {
        msecs -= kDbFacadeMsecsPerDay;
        ++day;
    }
    KtDbDate result(universal);
    result.setJulianDate(static_cast<int>(day), static_cast<int>(msecs));
    return result;
}

} // namespace

KtDbImpDatabase *KtDbSystemInternals::getImpDatabase(const KtDbDatabase *db)
{
    return KtDbImpDatabase::of(db);
}

bool KtDbSystemInternals::isDatabaseConverting(const KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isDatabaseConverting();
}

bool KtDbSystemInternals::isDatabaseLoading(const KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isDatabaseLoading();
}

KtDbDatabase::KtDbDatabase(bool buildDefaultDrawing, bool noDocument)
{
    void *memory = KtHeapOperators::allocRawMem(sizeof(KtDbImpDatabase));
    if (!memory)
        throw std::bad_alloc();
    try {
        m_pImpl = new (memory) KtDbImpDatabase(this, noDocument);
    } catch (...) {
        KtHeapOperators::freeRawMem(memory);
        throw;
    }
    // The default contents of a new drawing come with the tables and dictionaries; until then a
    // database is always built empty.
    (void)buildDefaultDrawing;
    m_pImpl->fireDatabaseConstructed();
}

KtDbDatabase::~KtDbDatabase()
{
    if (!m_pImpl)
        return;
    m_pImpl->~KtDbImpDatabase();
    KtHeapOperators::freeRawMem(m_pImpl);
    m_pImpl = nullptr;
}

Tavo::ErrorStatus KtDbDatabase::getMenu(wchar_t *&text) const
{
    return m_pImpl->headerVar().getMenu(text);
}

Tavo::ErrorStatus KtDbDatabase::getProjectName(wchar_t *&text) const
{
    return m_pImpl->headerVar().getProjectName(text);
}

Tavo::ErrorStatus KtDbDatabase::setProjectName(const wchar_t *text)
{
    return m_pImpl->headerVar().setProjectName(text);
}

Tavo::ErrorStatus KtDbDatabase::getHyperlinkBase(wchar_t *&text) const
{
    return m_pImpl->headerVar().getHyperlinkBase(text);
}

Tavo::ErrorStatus KtDbDatabase::setHyperlinkBase(const wchar_t *text)
{
    return m_pImpl->headerVar().setHyperlinkBase(text);
}

Tavo::ErrorStatus KtDbDatabase::getStyleSheet(wchar_t *&text) const
{
    return m_pImpl->headerVar().getStyleSheet(text);
}

Tavo::ErrorStatus KtDbDatabase::setStyleSheet(const wchar_t *text)
{
    return m_pImpl->headerVar().setStyleSheet(text);
}

Tavo::ErrorStatus KtDbDatabase::getFingerprintGuid(wchar_t *&text) const
{
    return m_pImpl->headerVar().getFingerprintGuid(text);
}

Tavo::ErrorStatus KtDbDatabase::setFingerprintGuid(const wchar_t *text)
{
    return m_pImpl->headerVar().setFingerprintGuid(text);
}

Tavo::ErrorStatus KtDbDatabase::getVersionGuid(wchar_t *&text) const
{
    return m_pImpl->headerVar().getVersionGuid(text);
}

Tavo::ErrorStatus KtDbDatabase::setVersionGuid(const wchar_t *text)
{
    return m_pImpl->headerVar().setVersionGuid(text);
}

Tavo::ErrorStatus KtDbDatabase::getCePlotStyleNameId(KtDbObjectId &id) const
{
    id = m_pImpl->headerVar().cePlotStyleNameId();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDatabase::setCePlotStyleName(KtDb::PlotStyleNameType, KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

// The dimension style records are not kept yet, so there is no style data to copy.
Tavo::ErrorStatus KtDbDatabase::getDimstyleData(KtDbDimStyleTableRecord *&record) const
{
    record = nullptr;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDatabase::setDimstyleData(KtDbDimStyleTableRecord *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDatabase::setDimstyleData(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDatabase::getDimstyleChildData(const KtRxClass *,
                                                     KtDbDimStyleTableRecord *&record,
                                                     KtDbObjectId &styleId) const
{
    record = nullptr;
    styleId.setNull();
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbDatabase::getDimstyleChildId(const KtRxClass *, KtDbObjectId &) const
{
    return KtDbObjectId();
}

KtDbObjectId KtDbDatabase::getDimstyleParentId(KtDbObjectId &) const
{
    return KtDbObjectId();
}

KtGePoint3d KtDbDatabase::worldUcsBaseOrigin(KtDb::OrthographicView view) const
{
    return m_pImpl->headerVar().worldUcsBaseOrigin(view);
}

KtGePoint3d KtDbDatabase::worldPucsBaseOrigin(KtDb::OrthographicView view) const
{
    return m_pImpl->headerVar().worldPucsBaseOrigin(view);
}

Tavo::ErrorStatus KtDbDatabase::setWorldUcsBaseOrigin(const KtGePoint3d &origin,
                                                      KtDb::OrthographicView view)
{
    return m_pImpl->headerVar().setWorldUcsBaseOrigin(origin, view);
}

Tavo::ErrorStatus KtDbDatabase::setWorldPucsBaseOrigin(const KtGePoint3d &origin,
                                                       KtDb::OrthographicView view)
{
    return m_pImpl->headerVar().setWorldPucsBaseOrigin(origin, view);
}

bool KtDbDatabase::isUcsOrthographic(KtDb::OrthographicView &view) const
{
    return m_pImpl->headerVar().isUcsOrthographic(view);
}

bool KtDbDatabase::isPucsOrthographic(KtDb::OrthographicView &view) const
{
    return m_pImpl->headerVar().isPucsOrthographic(view);
}

Tavo::ErrorStatus KtDbDatabase::updateExt(bool doBestJob)
{
    return m_pImpl->headerVar().updateExt(doBestJob);
}

KtDbDate KtDbDatabase::tdcreate() const
{
    return dbFacadeUniversalToLocal(m_pImpl->headerVar().tducreate());
}

KtDbDate KtDbDatabase::tdupdate() const
{
    return dbFacadeUniversalToLocal(m_pImpl->headerVar().tduupdate());
}

Tavo::ErrorStatus KtDbDatabase::addKtDbObject(KtDbObject *object)
{
    return m_pImpl->addKtDbObject(object);
}

Tavo::ErrorStatus KtDbDatabase::addKtDbObject(KtDbObjectId &id, KtDbObject *object)
{
    return m_pImpl->addKtDbObject(id, object);
}

Tavo::ErrorStatus KtDbDatabase::addKtDbObjectAtKtDbHandle(KtDbObjectId *id, KtDbObject *object,
                                                          const KtDbHandle &handle, bool unused)
{
    return m_pImpl->addKtDbObjectAtKtDbHandle(id, object, handle, unused);
}

Tavo::ErrorStatus KtDbDatabase::getKtDbObjectId(KtDbObjectId &id, bool createIfMissing,
                                                const KtDbHandle &handle, std::uint32_t xrefId)
{
    return m_pImpl->getKtDbObjectId(id, createIfMissing, handle, xrefId);
}

std::int32_t KtDbDatabase::approxNumObjects() const
{
    return m_pImpl->approxNumObjects();
}

unsigned short KtDbDatabase::classId(const KtRxClass *cls) const
{
    return m_pImpl->classId(cls);
}

void KtDbDatabase::setEnableNotification(bool enable)
{
    m_pImpl->setEnableNotification(enable);
}

void KtDbDatabase::addReactor(KtDbDatabaseReactor *reactor) const
{
    m_pImpl->addReactor(reactor);
}

void KtDbDatabase::removeReactor(KtDbDatabaseReactor *reactor) const
{
    m_pImpl->removeReactor(reactor);
}

KtDbObjectId KtDbDatabase::blockTableId() const
{
    return m_pImpl->blockTableId();
}

KtDbObjectId KtDbDatabase::layerTableId() const
{
    return m_pImpl->layerTableId();
}

KtDbObjectId KtDbDatabase::textStyleTableId() const
{
    return m_pImpl->textStyleTableId();
}

KtDbObjectId KtDbDatabase::linetypeTableId() const
{
    return m_pImpl->linetypeTableId();
}

KtDbObjectId KtDbDatabase::viewTableId() const
{
    return m_pImpl->viewTableId();
}

KtDbObjectId KtDbDatabase::UCSTableId() const
{
    return m_pImpl->UCSTableId();
}

KtDbObjectId KtDbDatabase::viewportTableId() const
{
    return m_pImpl->viewportTableId();
}

KtDbObjectId KtDbDatabase::regAppTableId() const
{
    return m_pImpl->regAppTableId();
}

KtDbObjectId KtDbDatabase::dimStyleTableId() const
{
    return m_pImpl->dimStyleTableId();
}

KtDbObjectId KtDbDatabase::VXTableId() const
{
    return m_pImpl->VXTableId();
}

KtDbObjectId KtDbDatabase::groupDictionaryId() const
{
    return m_pImpl->groupDictionaryId();
}

KtDbObjectId KtDbDatabase::mLStyleDictionaryId() const
{
    return m_pImpl->mLStyleDictionaryId();
}

KtDbObjectId KtDbDatabase::namedObjectsDictionaryId() const
{
    return m_pImpl->namedObjectsDictionaryId();
}

KtDbObjectId KtDbDatabase::materialDictionaryId() const
{
    return m_pImpl->materialDictionaryId();
}

KtDbObjectId KtDbDatabase::colorDictionaryId() const
{
    return m_pImpl->colorDictionaryId();
}

KtDbObjectId KtDbDatabase::plotSettingsDictionaryId() const
{
    return m_pImpl->plotSettingsDictionaryId();
}

KtDbObjectId KtDbDatabase::plotStyleNameDictionaryId() const
{
    return m_pImpl->plotStyleNameDictionaryId();
}

KtDbObjectId KtDbDatabase::tableStyleDictionaryId() const
{
    return m_pImpl->tableStyleDictionaryId();
}

KtDbObjectId KtDbDatabase::mleaderStyleDictionaryId() const
{
    return m_pImpl->mleaderStyleDictionaryId();
}

KtDbObjectId KtDbDatabase::continuousLinetype() const
{
    return m_pImpl->continuousLinetype();
}

KtDbObjectId KtDbDatabase::byLayerLinetype() const
{
    return m_pImpl->byLayerLinetype();
}

KtDbObjectId KtDbDatabase::byBlockLinetype() const
{
    return m_pImpl->byBlockLinetype();
}

KtDbObjectId KtDbDatabase::dataLinkDictionaryId() const
{
    return m_pImpl->dataLinkDictionaryId();
}

int KtDbDatabase::dimadec() const
{
    return m_pImpl->headerVar().dimstyleData().dimadec();
}

bool KtDbDatabase::dimalt() const
{
    return m_pImpl->headerVar().dimstyleData().dimalt();
}

int KtDbDatabase::dimaltd() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltd();
}

double KtDbDatabase::dimaltf() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltf();
}

double KtDbDatabase::dimaltrnd() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltrnd();
}

int KtDbDatabase::dimalttd() const
{
    return m_pImpl->headerVar().dimstyleData().dimalttd();
}

int KtDbDatabase::dimalttz() const
{
    return m_pImpl->headerVar().dimstyleData().dimalttz();
}

int KtDbDatabase::dimaltu() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltu();
}

int KtDbDatabase::dimaltz() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltz();
}

const wchar_t *KtDbDatabase::dimapost() const
{
    return m_pImpl->dimText(m_pImpl->headerVar().dimstyleData().dimapost(),
                            KtDbImpDatabase::k_dimapost);
}

int KtDbDatabase::dimarcsym() const
{
    return m_pImpl->headerVar().dimstyleData().dimarcsym();
}

double KtDbDatabase::dimasz() const
{
    return m_pImpl->headerVar().dimstyleData().dimasz();
}

int KtDbDatabase::dimatfit() const
{
    return m_pImpl->headerVar().dimstyleData().dimatfit();
}

int KtDbDatabase::dimaunit() const
{
    return m_pImpl->headerVar().dimstyleData().dimaunit();
}

int KtDbDatabase::dimazin() const
{
    return m_pImpl->headerVar().dimstyleData().dimazin();
}

KtDbObjectId KtDbDatabase::dimblk() const
{
    return m_pImpl->headerVar().dimstyleData().dimblk();
}

KtDbObjectId KtDbDatabase::dimblk1() const
{
    return m_pImpl->headerVar().dimstyleData().dimblk1();
}

KtDbObjectId KtDbDatabase::dimblk2() const
{
    return m_pImpl->headerVar().dimstyleData().dimblk2();
}

double KtDbDatabase::dimcen() const
{
    return m_pImpl->headerVar().dimstyleData().dimcen();
}

KtCmColor KtDbDatabase::dimclrd() const
{
    return m_pImpl->headerVar().dimstyleData().dimclrd();
}

KtCmColor KtDbDatabase::dimclre() const
{
    return m_pImpl->headerVar().dimstyleData().dimclre();
}

KtCmColor KtDbDatabase::dimclrt() const
{
    return m_pImpl->headerVar().dimstyleData().dimclrt();
}

int KtDbDatabase::dimdec() const
{
    return m_pImpl->headerVar().dimstyleData().dimdec();
}

double KtDbDatabase::dimdle() const
{
    return m_pImpl->headerVar().dimstyleData().dimdle();
}

double KtDbDatabase::dimdli() const
{
    return m_pImpl->headerVar().dimstyleData().dimdli();
}

wchar_t KtDbDatabase::dimdsep() const
{
    return static_cast<wchar_t>(m_pImpl->headerVar().dimstyleData().dimdsep());
}

double KtDbDatabase::dimexe() const
{
    return m_pImpl->headerVar().dimstyleData().dimexe();
}

double KtDbDatabase::dimexo() const
{
    return m_pImpl->headerVar().dimstyleData().dimexo();
}

int KtDbDatabase::dimfrac() const
{
    return m_pImpl->headerVar().dimstyleData().dimfrac();
}

double KtDbDatabase::dimgap() const
{
    return m_pImpl->headerVar().dimstyleData().dimgap();
}

double KtDbDatabase::dimjogang() const
{
    return m_pImpl->headerVar().dimstyleData().dimjogang();
}

int KtDbDatabase::dimjust() const
{
    return m_pImpl->headerVar().dimstyleData().dimjust();
}

KtDbObjectId KtDbDatabase::dimldrblk() const
{
    return m_pImpl->headerVar().dimstyleData().dimldrblk();
}

double KtDbDatabase::dimlfac() const
{
    return m_pImpl->headerVar().dimstyleData().dimlfac();
}

bool KtDbDatabase::dimlim() const
{
    return m_pImpl->headerVar().dimstyleData().dimlim();
}

KtDbObjectId KtDbDatabase::dimltex1() const
{
    return m_pImpl->headerVar().dimstyleData().dimltex1();
}

KtDbObjectId KtDbDatabase::dimltex2() const
{
    return m_pImpl->headerVar().dimstyleData().dimltex2();
}

KtDbObjectId KtDbDatabase::dimltype() const
{
    return m_pImpl->headerVar().dimstyleData().dimltype();
}

int KtDbDatabase::dimlunit() const
{
    return m_pImpl->headerVar().dimstyleData().dimlunit();
}

KtDb::LineWeight KtDbDatabase::dimlwd() const
{
    return m_pImpl->headerVar().dimstyleData().dimlwd();
}

KtDb::LineWeight KtDbDatabase::dimlwe() const
{
    return m_pImpl->headerVar().dimstyleData().dimlwe();
}

const wchar_t *KtDbDatabase::dimpost() const
{
    return m_pImpl->dimText(m_pImpl->headerVar().dimstyleData().dimpost(),
                            KtDbImpDatabase::k_dimpost);
}

double KtDbDatabase::dimrnd() const
{
    return m_pImpl->headerVar().dimstyleData().dimrnd();
}

bool KtDbDatabase::dimsah() const
{
    return m_pImpl->headerVar().dimstyleData().dimsah();
}

double KtDbDatabase::dimscale() const
{
    return m_pImpl->headerVar().dimstyleData().dimscale();
}

bool KtDbDatabase::dimsd1() const
{
    return m_pImpl->headerVar().dimstyleData().dimsd1();
}

bool KtDbDatabase::dimsd2() const
{
    return m_pImpl->headerVar().dimstyleData().dimsd2();
}

bool KtDbDatabase::dimse1() const
{
    return m_pImpl->headerVar().dimstyleData().dimse1();
}

bool KtDbDatabase::dimse2() const
{
    return m_pImpl->headerVar().dimstyleData().dimse2();
}

bool KtDbDatabase::dimsoxd() const
{
    return m_pImpl->headerVar().dimstyleData().dimsoxd();
}

int KtDbDatabase::dimtad() const
{
    return m_pImpl->headerVar().dimstyleData().dimtad();
}

int KtDbDatabase::dimtdec() const
{
    return m_pImpl->headerVar().dimstyleData().dimtdec();
}

double KtDbDatabase::dimtfac() const
{
    return m_pImpl->headerVar().dimstyleData().dimtfac();
}

int KtDbDatabase::dimtfill() const
{
    return m_pImpl->headerVar().dimstyleData().dimtfill();
}

KtCmColor KtDbDatabase::dimtfillclr() const
{
    return m_pImpl->headerVar().dimstyleData().dimtfillclr();
}

bool KtDbDatabase::dimtih() const
{
    return m_pImpl->headerVar().dimstyleData().dimtih();
}

bool KtDbDatabase::dimtix() const
{
    return m_pImpl->headerVar().dimstyleData().dimtix();
}

double KtDbDatabase::dimtm() const
{
    return m_pImpl->headerVar().dimstyleData().dimtm();
}

int KtDbDatabase::dimtmove() const
{
    return m_pImpl->headerVar().dimstyleData().dimtmove();
}

bool KtDbDatabase::dimtofl() const
{
    return m_pImpl->headerVar().dimstyleData().dimtofl();
}

bool KtDbDatabase::dimtoh() const
{
    return m_pImpl->headerVar().dimstyleData().dimtoh();
}

bool KtDbDatabase::dimtol() const
{
    return m_pImpl->headerVar().dimstyleData().dimtol();
}

int KtDbDatabase::dimtolj() const
{
    return m_pImpl->headerVar().dimstyleData().dimtolj();
}

double KtDbDatabase::dimtp() const
{
    return m_pImpl->headerVar().dimstyleData().dimtp();
}

double KtDbDatabase::dimtsz() const
{
    return m_pImpl->headerVar().dimstyleData().dimtsz();
}

double KtDbDatabase::dimtvp() const
{
    return m_pImpl->headerVar().dimstyleData().dimtvp();
}

KtDbObjectId KtDbDatabase::dimtxsty() const
{
    return m_pImpl->headerVar().dimstyleData().dimtxsty();
}

double KtDbDatabase::dimtxt() const
{
    return m_pImpl->headerVar().dimstyleData().dimtxt();
}

int KtDbDatabase::dimtzin() const
{
    return m_pImpl->headerVar().dimstyleData().dimtzin();
}

bool KtDbDatabase::dimupt() const
{
    return m_pImpl->headerVar().dimstyleData().dimupt();
}

int KtDbDatabase::dimzin() const
{
    return m_pImpl->headerVar().dimstyleData().dimzin();
}

bool KtDbDatabase::dimfxlenOn() const
{
    return m_pImpl->headerVar().dimstyleData().dimfxlenOn();
}

double KtDbDatabase::dimfxlen() const
{
    return m_pImpl->headerVar().dimstyleData().dimfxlen();
}

bool KtDbDatabase::dimtxtdirection() const
{
    return m_pImpl->headerVar().dimstyleData().dimtxtdirection();
}

double KtDbDatabase::dimmzf() const
{
    return m_pImpl->headerVar().dimstyleData().dimmzf();
}

const wchar_t *KtDbDatabase::dimmzs() const
{
    return m_pImpl->dimText(m_pImpl->headerVar().dimstyleData().dimmzs(),
                            KtDbImpDatabase::k_dimmzs);
}

double KtDbDatabase::dimaltmzf() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltmzf();
}

const wchar_t *KtDbDatabase::dimaltmzs() const
{
    return m_pImpl->dimText(m_pImpl->headerVar().dimstyleData().dimaltmzs(),
                            KtDbImpDatabase::k_dimaltmzs);
}

Tavo::ErrorStatus KtDbDatabase::setDimadec(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimalt(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimaltd(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimaltf(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimaltmzf(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimaltmzs(const wchar_t *)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimaltrnd(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimalttd(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimalttz(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimaltu(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimaltz(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimapost(const wchar_t *)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimarcsym(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimasz(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimatfit(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimaunit(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimazin(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimblk(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimblk1(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimblk2(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimcen(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimclrd(const KtCmColor &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimclre(const KtCmColor &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimclrt(const KtCmColor &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimdec(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimdle(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimdli(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimdsep(wchar_t)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimexe(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimexo(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimfrac(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimgap(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimjogang(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimjust(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimldrblk(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimlfac(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimlim(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimltex1(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimltex2(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimltype(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimlunit(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimlwd(KtDb::LineWeight)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimlwe(KtDb::LineWeight)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimmzf(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimmzs(const wchar_t *)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimpost(const wchar_t *)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimrnd(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimsah(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimscale(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimsd1(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimsd2(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimse1(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimse2(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimsoxd(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtad(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtdec(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtfac(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtfill(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtfillclr(const KtCmColor &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtih(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtix(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtm(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtmove(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtofl(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtoh(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtol(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtolj(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtp(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtsz(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtvp(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtxsty(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtxt(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtxtdirection(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimtzin(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimupt(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimzin(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimblk(const wchar_t *)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimblk1(const wchar_t *)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimblk2(const wchar_t *)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimldrblk(const wchar_t *)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimfxlenOn(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

Tavo::ErrorStatus KtDbDatabase::setDimfxlen(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::plinegen() const
{
    return m_pImpl->headerVar().plinegen();
}

Tavo::ErrorStatus KtDbDatabase::setPlinegen(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::orthomode() const
{
    return m_pImpl->headerVar().orthomode();
}

Tavo::ErrorStatus KtDbDatabase::setOrthomode(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::regenmode() const
{
    return m_pImpl->headerVar().regenmode();
}

Tavo::ErrorStatus KtDbDatabase::setRegenmode(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::fillmode() const
{
    return m_pImpl->headerVar().fillmode();
}

Tavo::ErrorStatus KtDbDatabase::setFillmode(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::qtextmode() const
{
    return m_pImpl->headerVar().qtextmode();
}

Tavo::ErrorStatus KtDbDatabase::setQtextmode(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::psltscale() const
{
    return m_pImpl->headerVar().psltscale();
}

Tavo::ErrorStatus KtDbDatabase::setPsltscale(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::limcheck() const
{
    return m_pImpl->headerVar().limcheck();
}

Tavo::ErrorStatus KtDbDatabase::setLimcheck(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::usrtimer() const
{
    return m_pImpl->headerVar().usrtimer();
}

Tavo::ErrorStatus KtDbDatabase::setUsrtimer(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::skpoly() const
{
    return m_pImpl->headerVar().skpoly();
}

Tavo::ErrorStatus KtDbDatabase::setSkpoly(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::angdir() const
{
    return m_pImpl->headerVar().angdir();
}

Tavo::ErrorStatus KtDbDatabase::setAngdir(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::splframe() const
{
    return m_pImpl->headerVar().splframe();
}

Tavo::ErrorStatus KtDbDatabase::setSplframe(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::mirrtext() const
{
    return m_pImpl->headerVar().mirrtext();
}

Tavo::ErrorStatus KtDbDatabase::setMirrtext(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::worldview() const
{
    return m_pImpl->headerVar().worldview();
}

Tavo::ErrorStatus KtDbDatabase::setWorldview(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::tilemode() const
{
    return m_pImpl->headerVar().tilemode();
}

Tavo::ErrorStatus KtDbDatabase::setTilemode(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::plimcheck() const
{
    return m_pImpl->headerVar().plimcheck();
}

Tavo::ErrorStatus KtDbDatabase::setPlimcheck(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::visretain() const
{
    return m_pImpl->headerVar().visretain();
}

Tavo::ErrorStatus KtDbDatabase::setVisretain(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::lineWeightDisplay() const
{
    return m_pImpl->headerVar().lineWeightDisplay();
}

Tavo::ErrorStatus KtDbDatabase::setLineWeightDisplay(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::xrefEditEnabled() const
{
    return m_pImpl->headerVar().xrefEditEnabled();
}

Tavo::ErrorStatus KtDbDatabase::setXrefEditEnabled(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::oleStartUp() const
{
    return m_pImpl->headerVar().oleStartUp();
}

Tavo::ErrorStatus KtDbDatabase::setOleStartUp(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::dispSilh() const
{
    return m_pImpl->headerVar().dispSilh();
}

Tavo::ErrorStatus KtDbDatabase::setDispSilh(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::plineEllipse() const
{
    return m_pImpl->headerVar().plineEllipse();
}

Tavo::ErrorStatus KtDbDatabase::setPlineEllipse(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::xclipFrame() const
{
    return m_pImpl->headerVar().xclipFrame() != 0;
}

Tavo::ErrorStatus KtDbDatabase::setXclipFrame(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::attreq() const
{
    return m_pImpl->headerVar().attreq();
}

Tavo::ErrorStatus KtDbDatabase::setAttreq(bool value)
{
    return m_pImpl->headerVar().setAttreq(value);
}

bool KtDbDatabase::attdia() const
{
    return m_pImpl->headerVar().attdia();
}

Tavo::ErrorStatus KtDbDatabase::setAttdia(bool value)
{
    return m_pImpl->headerVar().setAttdia(value);
}

bool KtDbDatabase::blipmode() const
{
    return m_pImpl->headerVar().blipmode();
}

Tavo::ErrorStatus KtDbDatabase::setBlipmode(bool value)
{
    return m_pImpl->headerVar().setBlipmode(value);
}

bool KtDbDatabase::dimaso() const
{
    return m_pImpl->headerVar().dimaso();
}

Tavo::ErrorStatus KtDbDatabase::setDimaso(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

bool KtDbDatabase::dimsho() const
{
    return m_pImpl->headerVar().dimsho();
}

Tavo::ErrorStatus KtDbDatabase::setDimsho(bool)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::treedepth() const
{
    return m_pImpl->headerVar().treedepth();
}

Tavo::ErrorStatus KtDbDatabase::setTreedepth(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::lunits() const
{
    return m_pImpl->headerVar().lunits();
}

Tavo::ErrorStatus KtDbDatabase::setLunits(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::luprec() const
{
    return m_pImpl->headerVar().luprec();
}

Tavo::ErrorStatus KtDbDatabase::setLuprec(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::aunits() const
{
    return m_pImpl->headerVar().aunits();
}

Tavo::ErrorStatus KtDbDatabase::setAunits(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::auprec() const
{
    return m_pImpl->headerVar().auprec();
}

Tavo::ErrorStatus KtDbDatabase::setAuprec(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::attmode() const
{
    return m_pImpl->headerVar().attmode();
}

Tavo::ErrorStatus KtDbDatabase::setAttmode(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::pdmode() const
{
    return m_pImpl->headerVar().pdmode();
}

Tavo::ErrorStatus KtDbDatabase::setPdmode(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::useri1() const
{
    return m_pImpl->headerVar().useri1();
}

Tavo::ErrorStatus KtDbDatabase::setUseri1(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::useri2() const
{
    return m_pImpl->headerVar().useri2();
}

Tavo::ErrorStatus KtDbDatabase::setUseri2(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::useri3() const
{
    return m_pImpl->headerVar().useri3();
}

Tavo::ErrorStatus KtDbDatabase::setUseri3(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::useri4() const
{
    return m_pImpl->headerVar().useri4();
}

Tavo::ErrorStatus KtDbDatabase::setUseri4(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::useri5() const
{
    return m_pImpl->headerVar().useri5();
}

Tavo::ErrorStatus KtDbDatabase::setUseri5(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::splinesegs() const
{
    return m_pImpl->headerVar().splinesegs();
}

Tavo::ErrorStatus KtDbDatabase::setSplinesegs(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::surfu() const
{
    return m_pImpl->headerVar().surfu();
}

Tavo::ErrorStatus KtDbDatabase::setSurfu(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::surfv() const
{
    return m_pImpl->headerVar().surfv();
}

Tavo::ErrorStatus KtDbDatabase::setSurfv(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::surftype() const
{
    return m_pImpl->headerVar().surftype();
}

Tavo::ErrorStatus KtDbDatabase::setSurftype(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::surftab1() const
{
    return m_pImpl->headerVar().surftab1();
}

Tavo::ErrorStatus KtDbDatabase::setSurftab1(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::surftab2() const
{
    return m_pImpl->headerVar().surftab2();
}

Tavo::ErrorStatus KtDbDatabase::setSurftab2(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::splinetype() const
{
    return m_pImpl->headerVar().splinetype();
}

Tavo::ErrorStatus KtDbDatabase::setSplinetype(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::shadedge() const
{
    return m_pImpl->headerVar().shadedge();
}

Tavo::ErrorStatus KtDbDatabase::setShadedge(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::shadedif() const
{
    return m_pImpl->headerVar().shadedif();
}

Tavo::ErrorStatus KtDbDatabase::setShadedif(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::unitmode() const
{
    return m_pImpl->headerVar().unitmode();
}

Tavo::ErrorStatus KtDbDatabase::setUnitmode(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::maxactvp() const
{
    return m_pImpl->headerVar().maxactvp();
}

Tavo::ErrorStatus KtDbDatabase::setMaxactvp(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::isolines() const
{
    return m_pImpl->headerVar().isolines();
}

Tavo::ErrorStatus KtDbDatabase::setIsolines(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::saveproxygraphics() const
{
    return m_pImpl->headerVar().saveproxygraphics();
}

Tavo::ErrorStatus KtDbDatabase::setSaveproxygraphics(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::cmljust() const
{
    return m_pImpl->headerVar().cmljust();
}

Tavo::ErrorStatus KtDbDatabase::setCmljust(short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

short KtDbDatabase::coords() const
{
    return m_pImpl->headerVar().coords();
}

Tavo::ErrorStatus KtDbDatabase::setCoords(short value)
{
    return m_pImpl->headerVar().setCoords(value);
}

short KtDbDatabase::dragmode() const
{
    return m_pImpl->headerVar().dragmode();
}

Tavo::ErrorStatus KtDbDatabase::setDragmode(short value)
{
    return m_pImpl->headerVar().setDragmode(value);
}

int KtDbDatabase::tstackalign() const
{
    return m_pImpl->headerVar().tstackalign();
}

Tavo::ErrorStatus KtDbDatabase::setTStackAlign(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

int KtDbDatabase::tstacksize() const
{
    return m_pImpl->headerVar().tstacksize();
}

Tavo::ErrorStatus KtDbDatabase::setTStackSize(int)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned char KtDbDatabase::sortEnts() const
{
    return m_pImpl->headerVar().sortEnts();
}

Tavo::ErrorStatus KtDbDatabase::setSortEnts(unsigned char)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned char KtDbDatabase::drawOrderCtl() const
{
    return m_pImpl->headerVar().drawOrderCtl();
}

Tavo::ErrorStatus KtDbDatabase::setDrawOrderCtl(unsigned char)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned char KtDbDatabase::hideText() const
{
    return m_pImpl->headerVar().hideText();
}

Tavo::ErrorStatus KtDbDatabase::setHideText(unsigned char)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned char KtDbDatabase::haloGap() const
{
    return m_pImpl->headerVar().haloGap();
}

Tavo::ErrorStatus KtDbDatabase::setHaloGap(unsigned char)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned char KtDbDatabase::obscuredLineType() const
{
    return m_pImpl->headerVar().obscuredLineType();
}

Tavo::ErrorStatus KtDbDatabase::setObscuredLineType(unsigned char)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned char KtDbDatabase::intersectDisplay() const
{
    return m_pImpl->headerVar().intersectDisplay();
}

Tavo::ErrorStatus KtDbDatabase::setIntersectDisplay(unsigned char)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned char KtDbDatabase::dimAssoc() const
{
    return m_pImpl->headerVar().dimAssoc();
}

Tavo::ErrorStatus KtDbDatabase::setDimAssoc(unsigned char)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned char KtDbDatabase::cshadow() const
{
    return m_pImpl->headerVar().cshadow();
}

Tavo::ErrorStatus KtDbDatabase::setCshadow(unsigned char)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned short KtDbDatabase::obscuredColor() const
{
    return m_pImpl->headerVar().obscuredColor();
}

Tavo::ErrorStatus KtDbDatabase::setObscuredColor(unsigned short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

unsigned short KtDbDatabase::intersectColor() const
{
    return m_pImpl->headerVar().intersectColor();
}

Tavo::ErrorStatus KtDbDatabase::setIntersectColor(unsigned short)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::ltscale() const
{
    return m_pImpl->headerVar().ltscale();
}

Tavo::ErrorStatus KtDbDatabase::setLtscale(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::textsize() const
{
    return m_pImpl->headerVar().textsize();
}

Tavo::ErrorStatus KtDbDatabase::setTextsize(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::tracewid() const
{
    return m_pImpl->headerVar().tracewid();
}

Tavo::ErrorStatus KtDbDatabase::setTracewid(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::sketchinc() const
{
    return m_pImpl->headerVar().sketchinc();
}

Tavo::ErrorStatus KtDbDatabase::setSketchinc(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::filletrad() const
{
    return m_pImpl->headerVar().filletrad();
}

Tavo::ErrorStatus KtDbDatabase::setFilletrad(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::thickness() const
{
    return m_pImpl->headerVar().thickness();
}

Tavo::ErrorStatus KtDbDatabase::setThickness(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::angbase() const
{
    return m_pImpl->headerVar().angbase();
}

Tavo::ErrorStatus KtDbDatabase::setAngbase(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::pdsize() const
{
    return m_pImpl->headerVar().pdsize();
}

Tavo::ErrorStatus KtDbDatabase::setPdsize(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::plinewid() const
{
    return m_pImpl->headerVar().plinewid();
}

Tavo::ErrorStatus KtDbDatabase::setPlinewid(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::userr1() const
{
    return m_pImpl->headerVar().userr1();
}

Tavo::ErrorStatus KtDbDatabase::setUserr1(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::userr2() const
{
    return m_pImpl->headerVar().userr2();
}

Tavo::ErrorStatus KtDbDatabase::setUserr2(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::userr3() const
{
    return m_pImpl->headerVar().userr3();
}

Tavo::ErrorStatus KtDbDatabase::setUserr3(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::userr4() const
{
    return m_pImpl->headerVar().userr4();
}

Tavo::ErrorStatus KtDbDatabase::setUserr4(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::userr5() const
{
    return m_pImpl->headerVar().userr5();
}

Tavo::ErrorStatus KtDbDatabase::setUserr5(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::chamfera() const
{
    return m_pImpl->headerVar().chamfera();
}

Tavo::ErrorStatus KtDbDatabase::setChamfera(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::chamferb() const
{
    return m_pImpl->headerVar().chamferb();
}

Tavo::ErrorStatus KtDbDatabase::setChamferb(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::chamferc() const
{
    return m_pImpl->headerVar().chamferc();
}

Tavo::ErrorStatus KtDbDatabase::setChamferc(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::chamferd() const
{
    return m_pImpl->headerVar().chamferd();
}

Tavo::ErrorStatus KtDbDatabase::setChamferd(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::facetres() const
{
    return m_pImpl->headerVar().facetres();
}

Tavo::ErrorStatus KtDbDatabase::setFacetres(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::pelevation() const
{
    return m_pImpl->headerVar().pelevation();
}

Tavo::ErrorStatus KtDbDatabase::setPelevation(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::elevation() const
{
    return m_pImpl->headerVar().elevation();
}

Tavo::ErrorStatus KtDbDatabase::setElevation(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::cmlscale() const
{
    return m_pImpl->headerVar().cmlscale();
}

Tavo::ErrorStatus KtDbDatabase::setCmlscale(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

double KtDbDatabase::celtscale() const
{
    return m_pImpl->headerVar().celtscale();
}

Tavo::ErrorStatus KtDbDatabase::setCeltscale(double)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDb::MeasurementValue KtDbDatabase::measurement() const
{
    return m_pImpl->headerVar().measurement();
}

Tavo::ErrorStatus KtDbDatabase::setMeasurement(KtDb::MeasurementValue)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDb::LineWeight KtDbDatabase::celweight() const
{
    return m_pImpl->headerVar().celweight();
}

Tavo::ErrorStatus KtDbDatabase::setCelweight(KtDb::LineWeight)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDb::EndCaps KtDbDatabase::endCaps() const
{
    return m_pImpl->headerVar().endCaps();
}

Tavo::ErrorStatus KtDbDatabase::setEndCaps(KtDb::EndCaps)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDb::JoinStyle KtDbDatabase::joinStyle() const
{
    return m_pImpl->headerVar().joinStyle();
}

Tavo::ErrorStatus KtDbDatabase::setJoinStyle(KtDb::JoinStyle)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDb::UnitsValue KtDbDatabase::insunits() const
{
    return m_pImpl->headerVar().insunits();
}

Tavo::ErrorStatus KtDbDatabase::setInsunits(KtDb::UnitsValue)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtCmColor KtDbDatabase::cecolor() const
{
    return m_pImpl->headerVar().cecolor();
}

Tavo::ErrorStatus KtDbDatabase::setCecolor(const KtCmColor &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::clayer() const
{
    return m_pImpl->headerVar().clayer();
}

Tavo::ErrorStatus KtDbDatabase::setClayer(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::textstyle() const
{
    return m_pImpl->headerVar().textstyle();
}

Tavo::ErrorStatus KtDbDatabase::setTextstyle(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::celtype() const
{
    return m_pImpl->headerVar().celtype();
}

Tavo::ErrorStatus KtDbDatabase::setCeltype(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::tablestyle() const
{
    return m_pImpl->headerVar().tablestyle();
}

Tavo::ErrorStatus KtDbDatabase::setTablestyle(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::mleaderstyle() const
{
    return m_pImpl->headerVar().mleaderstyle();
}

Tavo::ErrorStatus KtDbDatabase::setMLeaderstyle(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::ucsBase() const
{
    return m_pImpl->headerVar().ucsBase();
}

Tavo::ErrorStatus KtDbDatabase::setUcsBase(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::pucsBase() const
{
    return m_pImpl->headerVar().pucsBase();
}

Tavo::ErrorStatus KtDbDatabase::setPucsBase(const KtDbObjectId &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::cmlstyleID() const
{
    return m_pImpl->headerVar().cmlstyleID();
}

Tavo::ErrorStatus KtDbDatabase::setCmlstyleID(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbObjectId KtDbDatabase::dimstyle() const
{
    return m_pImpl->headerVar().dimstyle();
}

Tavo::ErrorStatus KtDbDatabase::setDimstyle(KtDbObjectId)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtDbHandle KtDbDatabase::handseed() const
{
    return m_pImpl->headerVar().handseed();
}

Tavo::ErrorStatus KtDbDatabase::setHandseed(const KtDbHandle &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint3d KtDbDatabase::pinsbase() const
{
    return m_pImpl->headerVar().pinsbase();
}

Tavo::ErrorStatus KtDbDatabase::setPinsbase(const KtGePoint3d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint3d KtDbDatabase::pextmin() const
{
    return m_pImpl->headerVar().pextmin();
}

Tavo::ErrorStatus KtDbDatabase::setPextmin(const KtGePoint3d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint3d KtDbDatabase::pextmax() const
{
    return m_pImpl->headerVar().pextmax();
}

Tavo::ErrorStatus KtDbDatabase::setPextmax(const KtGePoint3d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint3d KtDbDatabase::insbase() const
{
    return m_pImpl->headerVar().insbase();
}

Tavo::ErrorStatus KtDbDatabase::setInsbase(const KtGePoint3d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint3d KtDbDatabase::extmin() const
{
    return m_pImpl->headerVar().extmin();
}

Tavo::ErrorStatus KtDbDatabase::setExtmin(const KtGePoint3d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint3d KtDbDatabase::extmax() const
{
    return m_pImpl->headerVar().extmax();
}

Tavo::ErrorStatus KtDbDatabase::setExtmax(const KtGePoint3d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint2d KtDbDatabase::plimmin() const
{
    return m_pImpl->headerVar().plimmin();
}

Tavo::ErrorStatus KtDbDatabase::setPlimmin(const KtGePoint2d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint2d KtDbDatabase::plimmax() const
{
    return m_pImpl->headerVar().plimmax();
}

Tavo::ErrorStatus KtDbDatabase::setPlimmax(const KtGePoint2d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint2d KtDbDatabase::limmin() const
{
    return m_pImpl->headerVar().limmin();
}

Tavo::ErrorStatus KtDbDatabase::setLimmin(const KtGePoint2d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint2d KtDbDatabase::limmax() const
{
    return m_pImpl->headerVar().limmax();
}

Tavo::ErrorStatus KtDbDatabase::setLimmax(const KtGePoint2d &)
{
    return KtDbImpDatabase::headerSetterMissing();
}

KtGePoint3d KtDbDatabase::ucsorg() const
{
    return m_pImpl->headerVar().ucsorg();
}

KtGePoint3d KtDbDatabase::pucsorg() const
{
    return m_pImpl->headerVar().pucsorg();
}

KtGeVector3d KtDbDatabase::ucsxdir() const
{
    return m_pImpl->headerVar().ucsxdir();
}

KtGeVector3d KtDbDatabase::ucsydir() const
{
    return m_pImpl->headerVar().ucsydir();
}

KtGeVector3d KtDbDatabase::pucsxdir() const
{
    return m_pImpl->headerVar().pucsxdir();
}

KtGeVector3d KtDbDatabase::pucsydir() const
{
    return m_pImpl->headerVar().pucsydir();
}

KtDbObjectId KtDbDatabase::ucsname() const
{
    return m_pImpl->headerVar().ucsname();
}

KtDbObjectId KtDbDatabase::pucsname() const
{
    return m_pImpl->headerVar().pucsname();
}

KtDbDate KtDbDatabase::tducreate() const
{
    return m_pImpl->headerVar().tducreate();
}

KtDbDate KtDbDatabase::tduupdate() const
{
    return m_pImpl->headerVar().tduupdate();
}

KtDbDate KtDbDatabase::tdindwg() const
{
    return m_pImpl->headerVar().tdindwg();
}

KtDbDate KtDbDatabase::tdusrtimer() const
{
    return m_pImpl->headerVar().tdusrtimer();
}
