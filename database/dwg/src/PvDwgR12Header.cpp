// The file header and the header variables of R12 and older files.
#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbHandle.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDwgR12Loader.h"
#include "PvException.h"
#include "PvR12DwgFiler.h"
#include "PvR12FieldReader.h"
#include "PvStreamWithCrc.h"

namespace {

// The header fields as the flat filer gives them.
struct R12HeaderReader : PvR12FieldReader
{
    bool flag() { return u8() != 0; }

    bool onOff() { return i16() != 0; }

    // Passes over n bytes by reading them into a buffer that is thrown away, so the position moves
    // on through the same filer as the fields do. The loop takes at most 160 bytes at a time; each
    // skip in loadHeader is shorter than that and needs one pass.
    void skip(unsigned n)
    {
        unsigned char scratch[160];
        while (n > 0) {
            const unsigned step = n < sizeof scratch ? n : static_cast<unsigned>(sizeof scratch);
            (void)filer->readBytes(scratch, step);
            n -= step;
        }
    }

    // The day comes first in the file and the milliseconds second. Each is read in its own
    // statement because C++ leaves the order in which function arguments are evaluated open, and
    // two reads inside the setJulianDate call could swap.
    KtDbDate date()
    {
        const std::int32_t day = i32();
        const std::int32_t msecs = i32();
        KtDbDate d;
        d.setJulianDate(day, msecs);
        return d;
    }

    // Takes ten bytes whatever the version: a 16-bit record size, a 32-bit count and a 32-bit
    // address. For version 10 and below the upper half of the count is then dropped, so 0x00050003
    // becomes 3 records.
    void descriptor(PvDwgR12IOContext::TableInfo &table, int version)
    {
        table.recordSize = static_cast<std::uint16_t>(i16());
        table.recordCount = i32();
        table.address = static_cast<std::uint32_t>(i32());
        // Up to "AC1003" the count is a 16-bit field.
        if (version <= 10)
            table.recordCount &= 0xFFFF;
    }
};

KtCmColor r12HeaderColour(std::int16_t index)
{
    KtCmColor colour;
    (void)colour.setColorIndex(static_cast<unsigned short>(index));
    return colour;
}

} // namespace

// Reads the header as one run of fields in file order. Each r call moves the position, so an
// unwanted field must still be read or skipped, and a line moved or removed shifts what follows.
// startDbLoading must have run before, since the version decides which fields exist and seekAddr
// checks against the file size. Files below versions 11, 12 and 14 leave at one of three returns.
void PvDwgR12FileLoader::loadHeader()
{
    KtDbDatabase *db = database();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!db || !imp || !stream())
        throw PvErrorStatus(Tavo::eNoDatabase);
    KtDbHeaderVar &hv = imp->headerVar();
    const int v = dwgVersion();

    // The six bytes before this are the version text that startDbLoading has read.
    seekAddr(6, L"Header");
    PvR12DwgFiler filer;
    filer.open(stream(), this);
    R12HeaderReader r{{&filer}};

    r.skip(11);
    std::int16_t n = r.i16();
    // The number n gates some later fields. Versions 12 and 13 are raised to 160, which lets them
    // pass the n >= 81 test for MIRRTEXT further down even when the file holds a smaller number.
    if ((v == 12 || v == 13) && n < 160)
        n = 160;
    m_ctx.headerCount = n;
    r.skip(1);
    m_ctx.entitiesStart = static_cast<std::uint32_t>(r.i32());
    m_ctx.entitiesEnd = static_cast<std::uint32_t>(r.i32());
    m_ctx.blocksStart = static_cast<std::uint32_t>(r.i32());
    // The top two bits are not part of the size: 0x40000200 gives 0x200. loadBlockTR masks the
    // block offsets in the same way.
    m_ctx.blocksSize = static_cast<std::uint32_t>(r.i32()) & 0x3FFFFFFF;
    m_ctx.extrasStart = static_cast<std::uint32_t>(r.i32());
    m_ctx.extrasSize = static_cast<std::uint32_t>(r.i32()) & 0x3FFFFFFF;
    // A zero address means that the extras follow the blocks directly: blocks at 0x2000 with a
    // size of 0x300 put them at 0x2300.
    if (m_ctx.extrasStart == 0)
        m_ctx.extrasStart = m_ctx.blocksStart + m_ctx.blocksSize;
    r.descriptor(m_ctx.tables[kR12BlockTableRecord], v);
    r.descriptor(m_ctx.tables[kR12LayerTableRecord], v);
    r.descriptor(m_ctx.tables[kR12TextStyleTableRecord], v);
    r.descriptor(m_ctx.tables[kR12LinetypeTableRecord], v);
    r.descriptor(m_ctx.tables[kR12ViewTableRecord], v);
    checkSections();

    // These view values are kept aside because the viewport table is not loaded yet.
    // restoreDefaultDb makes an active viewport record from them if there is none by then.
    PvDwgR12IOContext::ActiveViewport &av = m_ctx.active;
    (void)db->setInsbase(r.pt3());
    const bool plinegen = r.onOff();
    if (v >= 14)
        (void)db->setPlinegen(plinegen);
    (void)hv._setExtmin(&static_cast<const KtGePoint3d &>(r.pt3()));
    const KtGePoint3d extmax = r.pt3();
    (void)hv._setExtmax(&extmax);
    (void)db->setLimmin(r.pt2());
    (void)db->setLimmax(r.pt2());
    av.viewCenter = r.pt2();
    (void)r.real();
    av.viewHeight = r.real();
    av.snapOn = r.i16();
    av.snapSpacing = r.pt2();
    av.snapBase = r.pt2();
    av.snapAngle = r.real();
    av.snapStyle = r.i16();
    av.snapIsoPlane = r.i16();
    av.gridOn = r.i16();
    av.gridSpacing = r.pt2();
    (void)db->setOrthomode(r.onOff());
    (void)db->setRegenmode(r.onOff());
    (void)db->setFillmode(r.onOff());
    (void)db->setQtextmode(r.onOff());
    (void)r.i16();
    (void)db->setLtscale(r.real());
    (void)db->setTextsize(r.real());
    (void)db->setTracewid(r.real());
    // This and the other indexes kept in m_ctx can be turned into ids once the tables are loaded;
    // restoreDefaultDb does that.
    m_ctx.layerIndex = r.i16();
    r.skip(10);
    (void)db->setPsltscale(r.flag());
    (void)r.u8();
    std::int16_t treedepth = r.i16();
    // Up to version 15 both values just read are overruled: PSLTSCALE becomes false and the tree
    // depth zero. A zero depth is then stored as 3020, so a 0 in a version 16 file also gives
    // 3020.
    if (v <= 15) {
        (void)db->setPsltscale(false);
        treedepth = 0;
    }
    r.skip(10);
    (void)db->setTreedepth(treedepth == 0 ? static_cast<short>(3020) : treedepth);
    (void)db->setLunits(r.i16());
    (void)db->setLuprec(r.i16());
    (void)r.i16();
    (void)r.pt2();
    (void)db->setSketchinc(r.real());
    (void)db->setFilletrad(r.real());
    (void)db->setAunits(r.i16());
    (void)db->setAuprec(r.i16());
    m_ctx.textStyleIndex = r.i16();
    (void)r.i16();
    (void)db->setAttmode(r.i16());
    r.skip(15);
    (void)db->setDimscale(r.real());
    (void)db->setDimasz(r.real());
    (void)db->setDimexo(r.real());
    (void)db->setDimdli(r.real());
    (void)db->setDimexe(r.real());
    (void)db->setDimtp(r.real());
    (void)db->setDimtm(r.real());
    (void)db->setDimtxt(r.real());
    (void)db->setDimcen(r.real());
    (void)db->setDimtsz(r.real());
    (void)db->setDimtol(r.flag());
    (void)db->setDimlim(r.flag());
    (void)db->setDimtih(r.flag());
    (void)db->setDimtoh(r.flag());
    (void)db->setDimse1(r.flag());
    (void)db->setDimse2(r.flag());
    (void)db->setDimtad(r.u8());
    (void)db->setLimcheck(r.onOff());
    r.skip(45);
    (void)db->setElevation(r.real());
    (void)db->setThickness(r.real());
    av.viewDirection = r.vec3();
    r.skip(146);
    (void)r.i16();
    (void)db->setDimzin(r.u8());
    (void)db->setDimrnd(r.real());
    (void)db->setDimdle(r.real());
    readStringR12(&filer, m_ctx.dimBlk, 31);
    r.skip(4);
    (void)r.i16();
    (void)db->setCecolor(r12HeaderColour(r.i16()));
    m_ctx.linetypeIndex = r.i16();
    const KtDbDate created = r.date();
    const KtDbDate updated = r.date();
    const KtDbDate inDrawing = r.date();
    const KtDbDate userTimer = r.date();
    (void)hv._setTdlCreate(&created);
    (void)hv._setTdlUpdate(&updated);
    (void)hv._setTddInDwg(&inDrawing);
    (void)db->setUsrtimer(r.onOff());
    (void)hv._setTddUsrTimer(&userTimer);
    av.value341 = r.i16();
    (void)db->setSkpoly(r.onOff());
    r.skip(14);
    (void)db->setAngbase(r.real());
    (void)db->setAngdir(r.onOff());
    (void)db->setPdmode(r.i16());
    (void)db->setPdsize(r.real());
    (void)db->setPlinewid(r.real());
    short useri[5] = {};
    double userr[5] = {};
    if (v <= 9 && n < 105) {
        // Fifty bytes are the five 16-bit integers and five 8-byte reals of the other branch, 10 +
        // 40. The variables are then set to the zeros the arrays start with.
        r.skip(50);
    } else {
        for (short &value : useri)
            value = r.i16();
        for (double &value : userr)
            value = r.real();
    }
    (void)db->setUseri1(useri[0]);
    (void)db->setUseri2(useri[1]);
    (void)db->setUseri3(useri[2]);
    (void)db->setUseri4(useri[3]);
    (void)db->setUseri5(useri[4]);
    (void)db->setUserr1(userr[0]);
    (void)db->setUserr2(userr[1]);
    (void)db->setUserr3(userr[2]);
    (void)db->setUserr4(userr[3]);
    (void)db->setUserr5(userr[4]);
    if (v >= 10) {
        (void)db->setDimalt(r.flag());
        (void)db->setDimaltd(r.u8());
        (void)db->setDimaso(r.flag());
        (void)db->setDimsho(r.flag());
        KtString text;
        readStringR12(&filer, text, 16);
        (void)db->setDimpost(text.kwszPtr());
        readStringR12(&filer, text, 16);
        (void)db->setDimapost(text.kwszPtr());
        (void)db->setDimaltf(r.real());
        (void)db->setDimlfac(r.real());
    } else {
        // The same width as the branch above: four single bytes, two 16-byte texts and two 8-byte
        // reals, 4 + 32 + 16 = 52.
        r.skip(52);
    }
    if (v < 11)
        return;
    (void)db->setSplinesegs(r.i16());
    (void)db->setSplframe(r.onOff());
    (void)r.i16();
    (void)r.i16();
    (void)db->setChamfera(r.real());
    (void)db->setChamferb(r.real());
    // Read before the test on n, so that the position is right whether or not the value is stored.
    const bool mirrtext = r.onOff();
    if (n >= 81)
        (void)db->setMirrtext(mirrtext);
    if (v < 12)
        return;
    r.descriptor(m_ctx.tables[kR12UcsTableRecord], v);
    // The code page is read from version 12 on but adopted from version 14 on, and then within 1
    // to 45; otherwise the database keeps the one it has. loadTables carries it over the building
    // of the default database.
    const std::int16_t codePage = r.i16();
    if (v >= 14 && codePage >= 1 && codePage <= 45)
        (void)imp->adoptFileCodePage(codePage);
    const KtGePoint3d ucsOrigin = r.pt3();
    const KtGeVector3d ucsX = r.vec3();
    const KtGeVector3d ucsY = r.vec3();
    (void)hv._setUcsorg(&ucsOrigin);
    (void)hv._setUcsxdir(&ucsX);
    (void)hv._setUcsydir(&ucsY);
    av.target = r.pt3();
    av.lensLength = r.real();
    av.twist = r.real();
    av.frontClip = r.real();
    av.backClip = r.real();
    (void)r.i16();
    (void)db->setDimtofl(r.flag());
    readStringR12(&filer, m_ctx.dimBlk1, 32);
    (void)r.u8();
    readStringR12(&filer, m_ctx.dimBlk2, 32);
    (void)r.u8();
    (void)db->setDimsah(r.flag());
    (void)db->setDimtix(r.flag());
    (void)db->setDimsoxd(r.flag());
    (void)db->setDimtvp(r.real());
    readStringR12(&filer, m_ctx.headerText4CB, 32);
    (void)r.u8();
    // The low byte alone decides, so 0x0100 counts as off. The seed must still be read to keep the
    // position, and is then replaced by 1.
    const std::int16_t handlesOn = r.i16();
    KtDbHandle seed;
    (void)filer.readPvDbHandle(seed);
    if ((handlesOn & 0xFF) == 0)
        seed = KtDbHandle(1);
    (void)db->setHandseed(seed);
    if (KtDbHandleTable *handles = imp->handleTable())
        (void)handles->setMaxHandle(seed);
    (void)db->setSurfu(r.i16());
    (void)db->setSurfv(r.i16());
    (void)db->setSurftype(r.i16());
    (void)db->setSurftab1(r.i16());
    (void)db->setSurftab2(r.i16());
    r.descriptor(m_ctx.tables[kR12ViewportTableRecord], v);
    (void)r.i16();
    (void)db->setSplinetype(r.i16());
    av.ucsIconBits = static_cast<std::uint16_t>(r.i16());
    m_ctx.ucsNameIndex = r.i16();
    // Read into a local first: the ten bytes must be consumed in any case, but the table is taken
    // over for version 14 and up with n of at least 160. Otherwise the loader's own entry is left
    // alone.
    PvDwgR12IOContext::TableInfo regApps;
    r.descriptor(regApps, v);
    if (v >= 14 && n >= 160)
        m_ctx.tables[kR12RegAppTableRecord] = regApps;
    if (v < 14)
        return;
    (void)r.i16();
    (void)r.i16();
    (void)r.i16();
    r.descriptor(m_ctx.tables[kR12DimStyleTableRecord], v);
    m_ctx.dimStyleIndex = r.i16();
    r.skip(3);
    (void)db->setDimclrd(r12HeaderColour(r.i16()));
    (void)db->setDimclre(r12HeaderColour(r.i16()));
    (void)db->setDimclrt(r12HeaderColour(r.i16()));
    (void)db->setShadedge(r.i16());
    (void)db->setShadedif(r.i16());
    (void)db->setUnitmode(r.i16());
    (void)r.i16();
    r.skip(32);
    r.skip(128);
    (void)db->setDimtfac(r.real());
    const KtGePoint3d pucsOrigin = r.pt3();
    const KtGeVector3d pucsX = r.vec3();
    const KtGeVector3d pucsY = r.vec3();
    (void)hv._setPucsorg(&pucsOrigin);
    (void)hv._setPucsxdir(&pucsX);
    (void)hv._setPucsydir(&pucsY);
    m_ctx.pucsNameIndex = r.i16();
    (void)db->setTilemode(r.onOff());
    (void)db->setPlimcheck(r.onOff());
    m_ctx.currentViewport = r.i16();
    (void)db->setPextmin(r.pt3());
    (void)db->setPextmax(r.pt3());
    (void)db->setPlimmin(r.pt2());
    (void)db->setPlimmax(r.pt2());
    (void)db->setPinsbase(r.pt3());
    r.descriptor(m_ctx.tables[kR12VXTableRecord], v);
    (void)db->setMaxactvp(r.i16());
    (void)db->setDimgap(r.real());
    (void)db->setPelevation(r.real());
    // VISRETAIN decides later whether loadLayerTR gives xref layers their linetypes and whether
    // purgeByFlag keeps xref records. With n below 205 the database's own value stands.
    const bool visretain = r.onOff();
    if (n >= 205) {
        m_ctx.visRetain = visretain;
        (void)db->setVisretain(visretain);
    }
    checkSections();
    // The header CRC is kept, not compared.
    if (auto *crc = dynamic_cast<PvStreamWithCrc16 *>(stream()))
        crc->setCrc(static_cast<std::uint16_t>(crc->crc() ^ 0x6718));
    unsigned char stored[2];
    // The two CRC bytes must still be in the file; a file that ends here is reported as needing
    // recovery before the read is tried.
    if (stream()->length() - stream()->tell() < 2)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    stream()->readBytes(stored, 2);
    if (n == 205)
        checkCrcInfo(L"Header");
}
