// Extended-data item iterators (stand-in bodies).
#include "KtDbXDataIterator.h"

#include "KtDbXDataIteratorImp.h"

KTRX_DEFINE_CLASS(KtDbXDataIterator, KtRxObject, L"KtDbXDataIterator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbXDataIteratorImp::~KtDbXDataIteratorImp() = default;

int KtDbXDataIteratorImp::curRestype() const
{
    return 0;
}

KtDbHandle KtDbXDataIteratorImp::getHandle() const
{
    return KtDbHandle();
}

void KtDbXDataIteratorImp::setHandle(int, const KtDbHandle &) {}

unsigned KtDbXDataIteratorImp::restypeSize() const
{
    return 1;
}

unsigned char *KtDbXDataIteratorImp::beforeWriteItem(unsigned)
{
    return nullptr;
}

void KtDbXDataIteratorImp::setRestype(int) {}

unsigned KtDbXDataIteratorImp::dataSize() const
{
    return 0;
}

KtString KtDbXDataIteratorImp::getString() const
{
    return KtString();
}

void KtDbXDataIteratorImp::setString(int, const KtString &) {}

void KtDbXDataIteratorImp::init(KtArray<unsigned char> *buffer, unsigned start, unsigned end)
{
    m_pBuffer = buffer;
    m_position = start;
    m_end = end;
}

void KtDbXDataIteratorImp::start()
{
    m_position = 0;
}

void KtDbXDataIteratorImp::next() {}

bool KtDbXDataIteratorImp::done() const
{
    return true;
}

bool KtDbXDataIteratorImp::atEndOfApp() const
{
    return true;
}

int KtDbXDataIteratorImp::curType() const
{
    return 0;
}

bool KtDbXDataIteratorImp::seek(int, bool)
{
    return false;
}

bool KtDbXDataIteratorImp::seek(int, const wchar_t *, bool)
{
    return false;
}

bool KtDbXDataIteratorImp::getBool() const
{
    return false;
}

char KtDbXDataIteratorImp::getInt8() const
{
    return 0;
}

short KtDbXDataIteratorImp::getInt16() const
{
    return 0;
}

int KtDbXDataIteratorImp::getInt32() const
{
    return 0;
}

long long KtDbXDataIteratorImp::getInt64() const
{
    return 0;
}

double KtDbXDataIteratorImp::getDouble() const
{
    return 0;
}

double KtDbXDataIteratorImp::getAngle() const
{
    return 0;
}

void KtDbXDataIteratorImp::getPoint3d(KtGePoint3d &) const {}

unsigned KtDbXDataIteratorImp::getBinaryChunk(KtArray<unsigned char> &) const
{
    return 0;
}

void KtDbXDataIteratorImp::setBool(int, bool) {}

void KtDbXDataIteratorImp::setInt8(int, char) {}

void KtDbXDataIteratorImp::setInt16(int, short) {}

void KtDbXDataIteratorImp::setInt32(int, int) {}

void KtDbXDataIteratorImp::setInt64(int, long long) {}

void KtDbXDataIteratorImp::setDouble(int, double) {}

void KtDbXDataIteratorImp::setAngle(int, double) {}

void KtDbXDataIteratorImp::setPoint3d(int, const KtGePoint3d &) {}

void KtDbXDataIteratorImp::setBinaryChunk(int, const KtArray<unsigned char> &) {}

void KtDbXDataIteratorImp::setBinaryChunk(int, const unsigned char *, unsigned) {}

resbuf *KtDbXDataIteratorImp::readItem(KtDbDatabase *, resbuf *)
{
    return nullptr;
}

Tavo::ErrorStatus KtDbXDataIteratorImp::writeItem(const resbuf *, KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbXDataIteratorImp::dxfInItem(KtDbDxfFiler *)
{
    return false;
}

bool KtDbXDataIteratorImp::dxfOutItem(KtDbDxfFiler *)
{
    return false;
}

void KtDbXDataIteratorImp::cut(unsigned, unsigned) {}

unsigned KtDbXDataIteratorImp::limit() const
{
    return 0;
}

const unsigned char *KtDbXDataIteratorImp::valueBytes(unsigned) const
{
    return nullptr;
}

void KtDbXDataIteratorImp::markDamaged(Tavo::ErrorStatus es) const
{
    m_status = es;
}

void KtDbXDataIteratorImp::clearCaches() const
{
    m_valueSize = 0;
    m_valueType = 0;
}

unsigned KtDbXDataR21IteratorImp::dataSize() const
{
    return 0;
}

KtString KtDbXDataR21IteratorImp::getString() const
{
    return KtString();
}

void KtDbXDataR21IteratorImp::setString(int, const KtString &) {}

KtDbXDataIterator::KtDbXDataIterator(bool preR21Form)
    : m_pImp(preR21Form ? new KtDbXDataIteratorImp : new KtDbXDataR21IteratorImp)
{}

KtDbXDataIterator::~KtDbXDataIterator()
{
    delete m_pImp;
}

resbuf *KtDbXDataIterator::readItem(KtDbDatabase *db, resbuf *rb)
{
    return m_pImp->readItem(db, rb);
}

Tavo::ErrorStatus KtDbXDataIterator::writeItem(const resbuf *rb, KtDbDatabase *db)
{
    return m_pImp->writeItem(rb, db);
}

void KtDbXDataIterator::init(KtArray<unsigned char> *b, unsigned s, unsigned e)
{
    m_pImp->init(b, s, e);
}

void KtDbXDataIterator::start()
{
    m_pImp->start();
}

void KtDbXDataIterator::next()
{
    m_pImp->next();
}

bool KtDbXDataIterator::done() const
{
    return m_pImp->done();
}

bool KtDbXDataIterator::atEndOfApp() const
{
    return m_pImp->atEndOfApp();
}

unsigned KtDbXDataIterator::position() const
{
    return m_pImp->position();
}

int KtDbXDataIterator::curRestype() const
{
    return m_pImp->curRestype();
}

Tavo::ErrorStatus KtDbXDataIterator::status() const
{
    return m_pImp->status();
}

bool KtDbXDataIterator::seek(int c, bool r)
{
    return m_pImp->seek(c, r);
}

bool KtDbXDataIterator::seek(int c, const wchar_t *t, bool r)
{
    return m_pImp->seek(c, t, r);
}

KtString KtDbXDataIterator::getString() const
{
    return m_pImp->getString();
}

bool KtDbXDataIterator::getBool() const
{
    return m_pImp->getBool();
}

char KtDbXDataIterator::getInt8() const
{
    return m_pImp->getInt8();
}

short KtDbXDataIterator::getInt16() const
{
    return m_pImp->getInt16();
}

int KtDbXDataIterator::getInt32() const
{
    return m_pImp->getInt32();
}

long long KtDbXDataIterator::getInt64() const
{
    return m_pImp->getInt64();
}

double KtDbXDataIterator::getDouble() const
{
    return m_pImp->getDouble();
}

double KtDbXDataIterator::getAngle() const
{
    return m_pImp->getAngle();
}

void KtDbXDataIterator::getPoint3d(KtGePoint3d &p) const
{
    m_pImp->getPoint3d(p);
}

unsigned KtDbXDataIterator::getBinaryChunk(KtArray<unsigned char> &b) const
{
    return m_pImp->getBinaryChunk(b);
}

KtDbHandle KtDbXDataIterator::getHandle() const
{
    return m_pImp->getHandle();
}

void KtDbXDataIterator::setString(int c, const KtString &t)
{
    m_pImp->setString(c, t);
}

void KtDbXDataIterator::setBool(int c, bool v)
{
    m_pImp->setBool(c, v);
}

void KtDbXDataIterator::setInt8(int c, char v)
{
    m_pImp->setInt8(c, v);
}

void KtDbXDataIterator::setInt16(int c, short v)
{
    m_pImp->setInt16(c, v);
}

void KtDbXDataIterator::setInt32(int c, int v)
{
    m_pImp->setInt32(c, v);
}

void KtDbXDataIterator::setInt64(int c, long long v)
{
    m_pImp->setInt64(c, v);
}

void KtDbXDataIterator::setDouble(int c, double v)
{
    m_pImp->setDouble(c, v);
}

void KtDbXDataIterator::setAngle(int c, double v)
{
    m_pImp->setAngle(c, v);
}

void KtDbXDataIterator::setPoint3d(int c, const KtGePoint3d &p)
{
    m_pImp->setPoint3d(c, p);
}

void KtDbXDataIterator::setBinaryChunk(int c, const KtArray<unsigned char> &b)
{
    m_pImp->setBinaryChunk(c, b);
}

void KtDbXDataIterator::setHandle(int c, const KtDbHandle &h)
{
    m_pImp->setHandle(c, h);
}

bool KtDbXDataIterator::dxfInItem(KtDbDxfFiler *f)
{
    return m_pImp->dxfInItem(f);
}

bool KtDbXDataIterator::dxfOutItem(KtDbDxfFiler *f)
{
    return m_pImp->dxfOutItem(f);
}

void KtDbXDataIterator::cut(unsigned f, unsigned t)
{
    m_pImp->cut(f, t);
}

void KtDbXDataIterator::setTreatLayerNameAsHandle(bool t)
{
    m_pImp->setTreatLayerNameAsHandle(t);
}

bool KtDbXDataIterator::isTreatLayerNameAsHandle() const
{
    return m_pImp->isTreatLayerNameAsHandle();
}

double getValidDouble(unsigned char **cursor)
{
    *cursor += 8;
    return 0;
}

KtString getUnicodeStrFromBuffer(const unsigned char *&, int)
{
    return KtString();
}

void putUnicodeStrToBuffer(const KtString &, unsigned char *&) {}

int ktdbUnicodeUnitCount(const KtString &)
{
    return 0;
}
