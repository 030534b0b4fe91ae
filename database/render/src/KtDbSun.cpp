// The sun: its settings, its position cache and its filing.

#include "KtDbSun.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbSunImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>

namespace {

// Does double duty: written after group 100 by dxfOutFields and looked for by dxfInFields. If the
// two ends used different text, the reader would return before it took in a single setting.
constexpr const wchar_t *kSunSubclass = L"AcDbSun";
constexpr const wchar_t *kSunXDataApp = L"ACAD";
constexpr const wchar_t *kSunSavedByTag = L"AcDbSavedByObjectVersion";

// Factory handed to the class registration below. The new sun comes from the default constructor,
// so it already has its KtDbSunImp attached.
KtRxObject *makeKtDbSun()
{
    return new KtDbSun;
}

// Tests the type code before touching the string, because resval is a union and rstring means
// nothing for a number item. The comparison is exact, case included. Both the save and the load
// side use this test, so they agree on what counts as the tag.
bool sunIsSavedByTag(const resbuf *rb)
{
    return rb->restype == 1000 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, kSunSavedByTag) == 0;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbSun, KtDbObject, L"AcDbSun", L"AcDbObject", 27, 1, 1024, makeKtDbSun, L"SUN",
                  L"SCENEOE")

// ---- The facade ---------------------------------------------------------------------------------

KtDbSun::KtDbSun() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor got a null token, so the implementation is attached here. It has to be
    // a KtDbSunImp, since imp() casts to that type without checking.
    KtDbSystemInternals::setImpObject(this, new KtDbSunImp(this));
}

// Attaches no KtDbSunImp of its own. Whoever constructs through this overload must see that one is
// in place before any member that goes through imp() is called.
KtDbSun::KtDbSun(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbSun::~KtDbSun() = default;

// Gives a non-const implementation even from a const sun. The const getters altitude() and
// azimuth() need this, as reading them may recalculate the cached position.
KtDbSunImp *KtDbSun::imp() const
{
    return static_cast<KtDbSunImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSun *>(this)));
}

Tavo::ErrorStatus KtDbSun::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSun::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSun::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSun::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbSun::decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                            KtDbObjectId &replaceId, bool &exchangeXData)
{
    return imp()->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

KtGiDrawable::DrawableType KtDbSun::drawableType() const
{
    return kDistantLight;
}

KtGiDrawable *KtDbSun::drawable()
{
    return this;
}

KtGsNode *KtDbSun::gsNode() const
{
    return imp()->gsNode();
}

void KtDbSun::setGsNode(KtGsNode *node)
{
    imp()->setGsNode(node);
}

std::uint32_t KtDbSun::subSetAttributes(KtGiDrawableTraits *traits)
{
    imp()->assertReadEnabled();
    return imp()->subSetAttributes(traits);
}

// A read in name, but it can run the whole sun calculation when the date or the drawing's location
// has changed since the last one.
double KtDbSun::altitude() const
{
    imp()->assertReadEnabled();
    return imp()->altitude();
}

// Has no write check of its own: the implementation tests the range first and asks for write
// access afterwards, so a refused angle leaves the sun untouched.
Tavo::ErrorStatus KtDbSun::setAltitude(double altitude)
{
    return imp()->setAltitude(altitude);
}

double KtDbSun::azimuth() const
{
    imp()->assertReadEnabled();
    return imp()->azimuth();
}

Tavo::ErrorStatus KtDbSun::setAzimuth(double azimuth)
{
    return imp()->setAzimuth(azimuth);
}

const KtDbDate &KtDbSun::dateTime() const
{
    imp()->assertReadEnabled();
    return imp()->dateTime();
}

Tavo::ErrorStatus KtDbSun::setDateTime(const KtDbDate &dateTime)
{
    (void)imp()->assertWriteEnabled(true, true);
    // No position is worked out here. The next altitude() or azimuth() sees that the date differs
    // from the cached copy and recalculates, which also replaces angles that were set by hand.
    imp()->setDateTime(dateTime);
    return Tavo::eOk;
}

bool KtDbSun::isDayLightSavingsOn() const
{
    imp()->assertReadEnabled();
    return imp()->isDayLightSavingsOn();
}

Tavo::ErrorStatus KtDbSun::setDayLightSavingsOn(bool on)
{
    (void)imp()->assertWriteEnabled(true, true);
    imp()->setDayLightSavingsOn(on);
    return Tavo::eOk;
}

bool KtDbSun::isOn() const
{
    imp()->assertReadEnabled();
    return imp()->isOn();
}

Tavo::ErrorStatus KtDbSun::setOn(bool on)
{
    (void)imp()->assertWriteEnabled(true, true);
    imp()->setOn(on);
    return Tavo::eOk;
}

double KtDbSun::intensity() const
{
    imp()->assertReadEnabled();
    return imp()->intensity();
}

Tavo::ErrorStatus KtDbSun::setIntensity(double intensity)
{
    (void)imp()->assertWriteEnabled(true, true);
    imp()->setIntensity(intensity);
    return Tavo::eOk;
}

const KtCmColor &KtDbSun::sunColor() const
{
    imp()->assertReadEnabled();
    return imp()->sunColor();
}

Tavo::ErrorStatus KtDbSun::setSunColor(const KtCmColor &color)
{
    (void)imp()->assertWriteEnabled(true, true);
    imp()->setSunColor(color);
    return Tavo::eOk;
}

const KtGeVector3d &KtDbSun::sunDirection() const
{
    imp()->assertReadEnabled();
    return imp()->sunDirection();
}

Tavo::ErrorStatus KtDbSun::setSunDirection(const KtGeVector3d &direction)
{
    return imp()->setSunDirection(direction);
}

const KtGiShadowParameters &KtDbSun::shadowParameters() const
{
    imp()->assertReadEnabled();
    return imp()->shadowParameters();
}

Tavo::ErrorStatus KtDbSun::setShadowParameters(const KtGiShadowParameters &params)
{
    (void)imp()->assertWriteEnabled(true, true);
    imp()->setShadowParameters(params);
    return Tavo::eOk;
}

// Leaves the caller's object as it was; the status is the only result.
Tavo::ErrorStatus KtDbSun::skyParameters(KtGiSkyParameters &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSun::setSkyParameters(const KtGiSkyParameters &)
{
    return Tavo::eNotImplementedYet;
}

// ---- The position cache -------------------------------------------------------------------------

bool KtDbSunImp::RuntimeProps::sync(const KtDbSunImp &sun, const KtDbDatabase *db)
{
    // Without a database there is no location to calculate from. Returning false makes refresh()
    // keep the cached angles, so a sun outside a drawing still reports the values last set on it.
    if (!db)
        return false;
    const KtDbDate &date = sun.dateTime();
    const bool daylight = sun.isDayLightSavingsOn();
    const double longitude = db->longitude();
    const double latitude = db->latitude();
    const std::int32_t timeZone = static_cast<std::int32_t>(db->timeZone());
    const double north = db->northDirection();
    // The doubles are compared exactly on purpose: they are copies of the same stored values, so
    // equality means nothing was changed. A tolerance would let a small move of the location leave
    // an old position in place.
    if (m_synchronized && m_dateTime == date && m_daylightSaving == daylight
        && m_longitude == longitude && m_latitude == latitude && m_timeZone == timeZone
        && m_northDirection == north)
        return false;
    // The new inputs are recorded before anything is calculated from them. A caller that gets true
    // must therefore update the position itself, because the next call with the same inputs
    // returns false.
    m_dateTime = date;
    m_daylightSaving = daylight;
    m_longitude = longitude;
    m_latitude = latitude;
    m_timeZone = timeZone;
    m_northDirection = north;
    m_synchronized = true;
    return true;
}

// ---- The implementation -------------------------------------------------------------------------

KtDbSunImp::KtDbSunImp(KtDbObject *facade) : KtDbImpObject(facade)
{
    (void)m_color.setRGB(255, 255, 255);
    m_shadow.setShadowsOn(true);
    m_shadow.setShadowType(static_cast<KtGiShadowParameters::ShadowType>(2));
    (void)m_shadow.setShadowMapSize(256);
    (void)m_shadow.setShadowMapSoftness(1);
    // The second number is milliseconds past midnight: 54000000 / 3600000 = 15, so a new sun
    // stands at 15:00.
    m_dateTime.setJulianDate(2455826, 54000000);
}

KtDbSunImp::~KtDbSunImp() = default;

std::uint32_t KtDbSunImp::subSetAttributes(KtGiDrawableTraits *traits)
{
    // Nothing of the sun reaches the traits; the caller gets the object's own flags.
    return facade()->KtDbObject::setAttributes(traits);
}

// Brings the cached angles and direction up to date, and does nothing while the inputs are
// unchanged. That early return is also what preserves an altitude, azimuth or direction set by
// hand.
void KtDbSunImp::refresh()
{
    if (!m_runtime.sync(*this, database()))
        return;
    KtSunParamsCalc calc;
    // Works from the copies sync() has just stored, so the results always belong to the inputs
    // they are cached with.
    calc.CalcIt(m_runtime.m_dateTime, m_runtime.m_daylightSaving, m_runtime.m_longitude,
                m_runtime.m_latitude, m_runtime.m_timeZone, m_runtime.m_northDirection);
    m_runtime.m_azimuth = calc.m_azimuth;
    m_runtime.m_altitude = calc.m_altitude;
    m_runtime.m_direction = calc.direction();
}

double KtDbSunImp::altitude()
{
    refresh();
    return m_runtime.m_altitude;
}

double KtDbSunImp::azimuth()
{
    refresh();
    return m_runtime.m_azimuth;
}

Tavo::ErrorStatus KtDbSunImp::setAltitude(double altitude)
{
    // The negated test also turns away NaN.
    if (!(altitude >= -90.0 && altitude <= 90.0))
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    (void)m_runtime.sync(*this, database());
    // The sync() above is called for its side effect: it records the current inputs as known.
    // Without it, the next altitude() could find them changed, recalculate and overwrite the value
    // stored here.
    m_runtime.m_altitude = altitude;
    // Direction and angles describe one position, so the vector is rebuilt from the new altitude
    // and the azimuth already in the cache.
    m_runtime.m_direction = KtSunParamsCalc::directionFrom(m_runtime.m_azimuth, altitude,
                                                           m_runtime.m_northDirection);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSunImp::setAzimuth(double azimuth)
{
    // Azimuth runs from -180 to 180, both ends included, and is not wrapped: 270 is refused, and
    // the caller has to pass -90 for the same bearing. NaN fails the test too.
    if (!(azimuth >= -180.0 && azimuth <= 180.0))
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    (void)m_runtime.sync(*this, database());
    m_runtime.m_azimuth = azimuth;
    m_runtime.m_direction = KtSunParamsCalc::directionFrom(azimuth, m_runtime.m_altitude,
                                                           m_runtime.m_northDirection);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSunImp::setSunDirection(const KtGeVector3d &direction)
{
    (void)assertWriteEnabled(true, true);
    (void)m_runtime.sync(*this, database());
    // Kept as given, without scaling to unit length. The angles below depend only on the ratios of
    // the components, so the length does not affect them.
    m_runtime.m_direction = direction;
    // Turns the vector by the drawing's north direction, so that the azimuth is measured from
    // north and not from the Y axis. X is mirrored on the way, and the minus sign in the azimuth
    // line undoes that.
    const double north = -m_runtime.m_northDirection;
    double x = -direction.x * std::cos(north) - direction.y * std::sin(north);
    double y = -direction.x * std::sin(north) + direction.y * std::cos(north);
    const double z = direction.z;
    // Example with north at 0 and direction (1, 0, 1): x = -1 and y = 0, so turn is -90 degrees
    // and the azimuth comes out as 90.
    const double turn = std::atan2(x, y);
    m_runtime.m_azimuth = -turn * 180.0 / 3.14159265358979323846;
    // Rotates by turn so that the whole horizontal part lies along y. In the example y becomes 1,
    // and atan2(1, 1) gives an altitude of 45. The old x is needed for the new y, hence the
    // temporary rx.
    const double rx = x * std::cos(turn) - y * std::sin(turn);
    y = x * std::sin(turn) + y * std::cos(turn);
    x = rx;
    m_runtime.m_altitude = std::atan2(z, y) * 180.0 / 3.14159265358979323846;
    return Tavo::eOk;
}

void KtDbSunImp::setShadowParameters(const KtGiShadowParameters &params)
{
    m_shadow.setShadowsOn(params.shadowsOn());
    m_shadow.setShadowType(params.shadowType());
    (void)m_shadow.setShadowMapSize(params.shadowMapSize());
    (void)m_shadow.setShadowMapSoftness(params.shadowMapSoftness());
}

void KtDbSunImp::setGsNode(KtGsNode *node)
{
    // Needs no write access, unlike the settings, and the node is not filed.
    m_gsNode = node;
}

KtGsNode *KtDbSunImp::gsNode() const
{
    return m_gsNode;
}

// ---- Filing -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSunImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The base part goes first. The fields after it carry no tags, so their order and widths must
    // match dwgInFields exactly; moving one shifts everything behind it. The cached angles and
    // direction are not written, so a position set by hand does not travel with the record.
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(kCurrentVersion);
    (void)filer->writeBool(m_on);
    (void)m_color.dwgOut(filer);
    (void)filer->writeDouble(m_intensity);
    (void)filer->writeBool(m_shadow.shadowsOn());
    (void)m_dateTime.dwgOut(filer);
    (void)filer->writeBool(m_daylightSaving);
    (void)filer->writeInt32(static_cast<int>(m_shadow.shadowType()));
    (void)filer->writeInt16(static_cast<short>(m_shadow.shadowMapSize()));
    (void)filer->writeUInt8(m_shadow.shadowMapSoftness());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSunImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    int version = 0;
    if (filer->readInt32(&version) != Tavo::eOk)
        return filer->filerStatus();
    // A version of zero or below ends the read with success, and the sun keeps the settings it
    // had.
    if (version <= 0)
        return Tavo::eOk;
    // The fields are read into locals and copied to the members only after the filer's status has
    // been checked once, behind the last read. That is why the single read results can be dropped.
    bool on = false;
    KtCmColor color;
    double intensity = 1.0;
    bool shadowsOn = true;
    KtDbDate date;
    bool daylight = false;
    int shadowType = 0;
    // The record holds the map size as a signed 16-bit number. A size of 40000 is written as
    // -25536, and the cast to uint16_t further down turns it back into 40000.
    short mapSize = 0;
    unsigned char softness = 0;
    (void)filer->readBool(&on);
    (void)color.dwgIn(filer);
    (void)filer->readDouble(&intensity);
    (void)filer->readBool(&shadowsOn);
    (void)date.dwgIn(filer);
    (void)filer->readBool(&daylight);
    (void)filer->readInt32(&shadowType);
    (void)filer->readInt16(&mapSize);
    (void)filer->readUInt8(&softness);
    // A record cut short changes nothing.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // The position cache is left alone here. Its stored date and daylight flag are compared with
    // these new ones at the next refresh().
    m_on = on;
    m_color = color;
    m_intensity = intensity;
    m_dateTime = date;
    m_daylightSaving = daylight;
    m_shadow.setShadowsOn(shadowsOn);
    m_shadow.setShadowType(static_cast<KtGiShadowParameters::ShadowType>(shadowType));
    (void)m_shadow.setShadowMapSize(static_cast<std::uint16_t>(mapSize));
    (void)m_shadow.setShadowMapSoftness(softness);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSunImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // Each value after the base part has its own group code, and dxfInFields picks it out by that
    // code. A new setting needs a code not yet used here and a case there. The date is split in
    // two: the day in 91, the milliseconds in 92.
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kSunSubclass);
    (void)filer->writeInt32(90, kCurrentVersion);
    (void)filer->writeBool(290, m_on);
    (void)m_color.dxfOut(filer, 1);
    (void)filer->writeDouble(40, m_intensity);
    (void)filer->writeBool(291, m_shadow.shadowsOn());
    (void)filer->writeInt32(91, m_dateTime.julianDay());
    (void)filer->writeInt32(92, m_dateTime.msecsPastMidnight());
    (void)filer->writeBool(292, m_daylightSaving);
    (void)filer->writeUInt16(70, static_cast<unsigned short>(m_shadow.shadowType()));
    (void)filer->writeUInt16(71, m_shadow.shadowMapSize());
    (void)filer->writeUInt8(280, m_shadow.shadowMapSoftness());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSunImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // With no sun section at this point the settings stay as they are and the call still succeeds.
    if (!filer->atSubclassData(kSunSubclass))
        return Tavo::eOk;
    resbuf rb{};
    // Groups are applied as they arrive, in any order, and a setting whose group is absent keeps
    // its present value. Unlike the DWG reader, this one writes straight into the members.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 40:
            m_intensity = rb.resval.rreal;
            break;
        // The colour reads its own groups, so the item just taken is put back for it first. The
        // offset of 1 moves the usual colour code 62 to 63 and must equal the one used in
        // dxfOutFields.
        case 63:
            (void)filer->pushBackItem();
            (void)m_color.dxfIn(filer, 1);
            break;
        case 70:
            m_shadow.setShadowType(static_cast<KtGiShadowParameters::ShadowType>(
                    static_cast<unsigned short>(rb.resval.rint)));
            break;
        case 71:
            (void)m_shadow.setShadowMapSize(static_cast<std::uint16_t>(rb.resval.rint));
            break;
        // Day and time come in separate groups, so between the two the date is half old and half
        // new. No position is calculated inside this loop, so the mixed date is never used.
        case 91:
            m_dateTime.setJulianDay(rb.resval.rlong);
            break;
        case 92:
            m_dateTime.setMsecsPastMidnight(rb.resval.rlong);
            break;
        case 280:
            (void)m_shadow.setShadowMapSoftness(static_cast<std::uint8_t>(rb.resval.rint));
            break;
        case 290:
            m_on = rb.resval.rint != 0;
            break;
        case 291:
            m_shadow.setShadowsOn(rb.resval.rint != 0);
            break;
        case 292:
            m_daylightSaving = rb.resval.rint != 0;
            break;
        // Groups without a case are skipped, among them the version number in 90.
        default:
            break;
        }
    }
    return Tavo::eOk;
}

// ---- The version tag of older saves -------------------------------------------------------------

Tavo::ErrorStatus KtDbSunImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                               KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                               bool &exchangeXData)
{
    // The base class's status is what every path returns; whether the tag could be added does not
    // change it.
    const Tavo::ErrorStatus es =
            KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    const int target = static_cast<int>(version);
    // Only targets 17 to 25, both included, get the tag. For others the extended data is not even
    // fetched.
    if (target < 17 || target > 25)
        return es;
    // The list is this function's to release, whether it came from xData() or was built just
    // below, and it is freed once at the end.
    resbuf *data = xData(kSunXDataApp);
    if (!data)
        data = ktutBuildList(1001, kSunXDataApp, RB_NONE);
    if (!data)
        return es;
    resbuf *tail = data;
    bool present = false;
    // The walk goes on after a tag is found, because it also has to leave tail on the last item
    // for the append.
    for (resbuf *rb = data; rb; rb = rb->rbnext) {
        present = present || sunIsSavedByTag(rb);
        tail = rb;
    }
    // A tag that is there already (a second decompose of one save, or the drawing's own) is
    // neither doubled nor taken away afterwards.
    if (!present) {
        // The tag is a pair, the string and an integer 0. For a sun without earlier data the list
        // becomes 1001 ACAD, 1000 tag, 1070 0. composeForLoad removes both items, so the two
        // places must keep the same shape.
        tail->rbnext = ktutBuildList(1000, kSunSavedByTag, 1070, 0, RB_NONE);
        if (tail->rbnext && setXData(data, false) == Tavo::eOk) {
            // Set only once the tag is really stored on the sun. It tells composeForLoad that this
            // tag is a loan to be taken back, not part of the drawing.
            m_savedByLent = true;
            takeBackAfterSave();
        }
    }
    (void)ktutRelRb(data);
    return es;
}

Tavo::ErrorStatus KtDbSunImp::composeForLoad(KtDbObject *object, int fileType,
                                             KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbImpObject::composeForLoad(object, fileType, version);
    // After a save only the tag this sun lent the file goes; one the drawing had stays.
    const KtDbDatabase *db = database();
    // A sun outside a database counts as an ordinary load, since there is no save to take back.
    const KtDbImpDatabase *dbImp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    const bool afterSave = dbImp && dbImp->isTakingBackSave();
    // The flag is copied and cleared before any return, so one loan is settled at most once and
    // cannot affect a later load.
    const bool lent = m_savedByLent;
    m_savedByLent = false;
    // Taking back a save, the tag goes only if it was lent, whatever the version. On an ordinary
    // load it goes for versions up to 25 and stays for later ones.
    if (afterSave ? !lent : static_cast<int>(version) > 25)
        return es;
    resbuf *data = xData(kSunXDataApp);
    if (!data)
        return es;
    // Looks one item ahead, because unlinking needs the item before the tag. The head, which
    // carries the application name, is therefore never tested or removed.
    for (resbuf *prev = data; prev->rbnext; prev = prev->rbnext) {
        resbuf *tag = prev->rbnext;
        if (!sunIsSavedByTag(tag))
            continue;
        // Finds what follows the pair, allowing for a tag that is the last item. With 1001, tag,
        // 1070 and then X, after is X and the list ends up as 1001, X.
        resbuf *after = tag->rbnext ? tag->rbnext->rbnext : nullptr;
        // Cuts the pair off behind its second item. Otherwise releasing the tag's chain would also
        // free the items that remain in data.
        if (tag->rbnext)
            tag->rbnext->rbnext = nullptr;
        prev->rbnext = after;
        // tag and the item after it now form a chain of their own.
        (void)ktutRelRb(tag);
        (void)setXData(data, false);
        break;
    }
    (void)ktutRelRb(data);
    return es;
}
