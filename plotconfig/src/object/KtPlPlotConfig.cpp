/*
 * Forwards the calls on a plot configuration to the KtPlPlotConfigImp behind it, which holds its
 * own copy of the plot record. The forwarding methods fetch it through imp() and, when there is
 * none of that kind, answer a fixed value or leave their output arguments alone. The constructors
 * that take a record or another configuration install the implementation object themselves. After
 * the other two, one has to be installed through KtPlSystemInternals before the calls have any
 * effect.
 */
#include "KtPlPlotConfig.h"

#include "KtPlPlotConfigImp.h"

KTRX_DEFINE_CLASS(KtPlPlotConfig, KtPlObject, L"AcPlPlotConfig", L"AcPlObject", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtPlPlotConfig::KtPlPlotConfig() : KtPlObject(static_cast<KtPlSystemInternals *>(nullptr)) {}

KtPlPlotConfig::KtPlPlotConfig(KtPlSystemInternals *internals) : KtPlObject(internals) {}

// Only the record is used; the two texts and the number have no influence on the object.
KtPlPlotConfig::KtPlPlotConfig(const PvPlotConfigData *record, const wchar_t *, const wchar_t *,
                               unsigned long)
    : KtPlObject(static_cast<KtPlSystemInternals *>(nullptr))
{
    // Installed in the body, since the base was built without an implementation object. From here
    // on the base destructor deletes it.
    KtPlSystemInternals::setKtPlImpObject(this, new KtPlPlotConfigImp(this, record));
}

// Copies through the other object's record; a null other, or one without implementation object,
// gives a configuration made from no record.
KtPlPlotConfig::KtPlPlotConfig(const KtPlPlotConfig *other)
    : KtPlObject(static_cast<KtPlSystemInternals *>(nullptr))
{
    KtPlSystemInternals::setKtPlImpObject(
            this, new KtPlPlotConfigImp(this, other ? other->plotConfig() : nullptr));
}

KtPlPlotConfig::~KtPlPlotConfig() = default;

// Gives null when there is no implementation object or it is of another kind, so each caller tests
// the result. It is const yet hands out a modifiable object, which lets const and other methods
// share it.
KtPlPlotConfigImp *KtPlPlotConfig::imp() const
{
    // Every constructor that makes an implementation object makes this kind; one put in
    // through KtPlSystemInternals may be another.
    return dynamic_cast<KtPlPlotConfigImp *>(
            KtPlSystemInternals::getKtPlImpObject(const_cast<KtPlPlotConfig *>(this)));
}

// Null gives eInvalidInput. An object of another class, or an implementation object missing on
// either side, gives eInvalidPlotInfo and leaves this configuration unchanged.
Tavo::ErrorStatus KtPlPlotConfig::copyFrom(const KtRxObject *other)
{
    if (!other)
        return Tavo::eInvalidInput;
    // Checked by the language, not by the class dictionary, so that a copy works whether or
    // not the class has been registered.
    const auto *config = dynamic_cast<const KtPlPlotConfig *>(other);
    const KtPlPlotConfigImp *source = config ? config->imp() : nullptr;
    KtPlPlotConfigImp *target = imp();
    if (!source || !target)
        return Tavo::eInvalidPlotInfo;
    return target->copyFrom(source);
}

// Without implementation object none of the six pointers is written, so callers should set them
// beforehand.
void KtPlPlotConfig::getDescriptionFields(const wchar_t *&description, const wchar_t *&text2,
                                          const wchar_t *&text3, const wchar_t *&port,
                                          const wchar_t *&text5, const wchar_t *&text6) const
{
    if (KtPlPlotConfigImp *p = imp())
        p->getDescriptionFields(description, text2, text3, port, text5, text6);
}

const wchar_t *KtPlPlotConfig::deviceName() const
{
    KtPlPlotConfigImp *p = imp();
    return p ? p->deviceName() : nullptr;
}

// The text is kept by the implementation object, so it must be copied if it is to outlive this
// configuration.
const wchar_t *KtPlPlotConfig::fullPath() const
{
    KtPlPlotConfigImp *p = imp();
    return p ? p->fullPath() : nullptr;
}

int KtPlPlotConfig::maxDeviceDPI() const
{
    KtPlPlotConfigImp *p = imp();
    return p ? p->maxDeviceDPI() : 0;
}

int KtPlPlotConfig::deviceType() const
{
    KtPlPlotConfigImp *p = imp();
    // A missing implementation object is reported as -1, unlike the resolution above, which falls
    // back to 0.
    return p ? p->deviceType() : -1;
}

// Without implementation object the array is not even emptied; names already in it stay.
void KtPlPlotConfig::getCanonicalMediaNameList(KtArray<const wchar_t *> &names) const
{
    if (KtPlPlotConfigImp *p = imp())
        p->getCanonicalMediaNameList(names);
}

void KtPlPlotConfig::getLocalMediaName(const wchar_t *canonicalName,
                                       const wchar_t *&localName) const
{
    if (KtPlPlotConfigImp *p = imp())
        p->getLocalMediaName(canonicalName, localName);
}

// Both results keep the caller's values when there is no implementation object, and nothing
// reports this.
void KtPlPlotConfig::getMediaBounds(const wchar_t *canonicalName, KtGePoint2d &paperSize,
                                    KtGeBoundBlock2d &printableArea) const
{
    if (KtPlPlotConfigImp *p = imp())
        p->getMediaBounds(canonicalName, paperSize, printableArea);
}

void KtPlPlotConfig::refreshMediaNameList()
{
    if (KtPlPlotConfigImp *p = imp())
        p->refreshMediaNameList();
}

// False can also mean that there is no implementation object; setPlotToFile tells the two apart by
// its status.
bool KtPlPlotConfig::isPlotToFile() const
{
    KtPlPlotConfigImp *p = imp();
    return p && p->isPlotToFile();
}

Tavo::ErrorStatus KtPlPlotConfig::setPlotToFile(bool on)
{
    KtPlPlotConfigImp *p = imp();
    return p ? p->setPlotToFile(on) : Tavo::eInvalidPlotInfo;
}

Tavo::ErrorStatus KtPlPlotConfig::getDefaultFileExtension(const wchar_t *&extension) const
{
    KtPlPlotConfigImp *p = imp();
    return p ? p->getDefaultFileExtension(extension) : Tavo::eInvalidPlotInfo;
}

int KtPlPlotConfig::plotToFileCapability() const
{
    KtPlPlotConfigImp *p = imp();
    return p ? p->plotToFileCapability() : kNoPlotToFile;
}

bool KtPlPlotConfig::saveToPC3(const wchar_t *path)
{
    KtPlPlotConfigImp *p = imp();
    return p && p->saveToPC3(path);
}

// The implementation object owns its record, so the caller must not delete what it gets here. It
// is null when there is no implementation object, or when that was made from no record.
PvPlotConfigData *KtPlPlotConfig::plotConfig() const
{
    KtPlPlotConfigImp *p = imp();
    return p ? p->plotConfig() : nullptr;
}

bool KtPlPlotConfig::isCustomPossible(double, double, bool, bool, int, const wchar_t *) const
{
    return true;
}

Tavo::ErrorStatus KtPlPlotConfig::matchMediaSize(double, double, double, double,
                                                 KtDbPlotSettings::PlotPaperUnits, bool, int,
                                                 const wchar_t *, KtString &, KtString &, double &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtPlPlotConfig::makeCustomMediaFromSizeDesc(KRMedia_Size *, KRMedia_Description *,
                                                              bool, bool, const wchar_t *,
                                                              const wchar_t *, KtString &,
                                                              KtString &, KtString &, KtString &,
                                                              int, double &)
{
    return Tavo::eNotImplementedYet;
}
