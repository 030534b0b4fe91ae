/*
 * Shows the running object snaps and the tracking switch as check boxes in a dialog and writes
 * them back on OK. The dialog loads AUTOSNAP into g_iAutosnap and then has the page read OSMODE;
 * the page keeps both values in members and changes only the bits its controls stand for. OK runs
 * the page's accepted first and closes the dialog afterwards, while Cancel closes it with nothing
 * written. Two helpers read and write the variables as signed 16-bit values.
 */
#include "TavoOsnapCmd_mp.h"

#include "ITavoConfigDataManager.h"
#include "KtEdFlatFunctions.h"
#include "TavoOsnapAutosnap.h"
#include "TavoResBuf.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "OrelInterfaceGetters.h"

// Hands AUTOSNAP from the dialog to the page. The dialog fills it before it calls the page's
// OnInitDialog; the page edits a copy of its own, so this value stays as read even after OK.
std::int32_t g_iAutosnap = 0;

namespace {

constexpr short kOsnapTypeShort = 5003;

// The running object snaps that a box stands for, in OSMODE.
constexpr int kSnapEndpoint = 0x1;
constexpr int kSnapMidpoint = 0x2;
constexpr int kSnapCenter = 0x4;
constexpr int kSnapNode = 0x8;
constexpr int kSnapQuadrant = 0x10;
// The bit 0x20 is missing from this list: it is kIntersection in the page class, because
// Intersection is tied to the extended intersection and is not read back as a plain box.
constexpr int kSnapInsertion = 0x40;
constexpr int kSnapPerpendicular = 0x80;
constexpr int kSnapTangent = 0x100;
constexpr int kSnapNearest = 0x200;

// The variable's 16-bit value widened with its sign; 0 when it cannot be read (both variables
// are always in the table, so that is not expected).
std::int32_t osnapReadShort(const wchar_t *name)
{
    resbuf value{};
    value.restype = kOsnapTypeShort;
    value.resval.rint = 0;
    if (ITavoConfigDataManager *config = getConfigDataManager())
        (void)config->NRS_getvar(name, &value);
    else
        (void)ktedGetVar(name, &value);
    return value.resval.rint;
}

void osnapWriteShort(const wchar_t *name, std::int32_t bits)
{
    resbuf value{};
    value.rbnext = nullptr;
    value.restype = kOsnapTypeShort;
    // Keeps the low 16 bits and takes them as signed: 0x8001 is written as -32767, and its low
    // bits are still 0x8001 when it is read and widened again.
    value.resval.rint = static_cast<short>(bits & 0xFFFF);
    (void)ktedSetVar(name, &value);
}

std::int32_t osnapWithBit(std::int32_t bits, int bit, bool set)
{
    // For example, 0x23 with bit 0x2 cleared gives 0x21; the other bits pass through.
    return set ? bits | bit : bits & ~bit;
}

} // namespace

PvObjectSnapDialog::PvObjectSnapDialog(QWidget *parent) : QWidget(parent)
{
    // The controls are made without a parent. Adding them to the layouts below gives them one, so
    // they are deleted together with the page.
    m_snapOn = new QCheckBox(tr("Object Snap &On"));
    m_trackingOn = new QCheckBox(tr("Object Snap Trac&king On"));
    m_endpoint = new QCheckBox(tr("&Endpoint"));
    m_midpoint = new QCheckBox(tr("&Midpoint"));
    m_center = new QCheckBox(tr("&Center"));
    m_node = new QCheckBox(tr("&Node"));
    m_quadrant = new QCheckBox(tr("&Quadrant"));
    m_extension = new QCheckBox(tr("E&xtension"));
    m_parallel = new QCheckBox(tr("Para&llel"));
    m_insertion = new QCheckBox(tr("In&sertion"));
    m_perpendicular = new QCheckBox(tr("Perpendic&ular"));
    m_tangent = new QCheckBox(tr("Ta&ngent"));
    m_nearest = new QCheckBox(tr("Nea&rest"));
    m_intersection = new QCheckBox(tr("&Intersection"));
    m_default = new QRadioButton(tr("De&fault"));
    m_apparent = new QRadioButton(tr("&Apparent Intersect"));
    auto *selectAllButton = new QPushButton(tr("Select All"));
    auto *clearAllButton = new QPushButton(tr("Clear All"));
    // Snaps the engine does not offer.
    m_extension->setEnabled(false);
    m_parallel->setEnabled(false);
    m_apparent->setEnabled(false);

    auto *switches = new QHBoxLayout;
    switches->addWidget(m_snapOn);
    switches->addWidget(m_trackingOn);

    auto *intersectionKind = new QGroupBox;
    auto *kindLayout = new QVBoxLayout(intersectionKind);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->addWidget(m_default);
    kindLayout->addWidget(m_apparent);

    auto *modes = new QGroupBox(tr("Object Snap Modes"));
    auto *grid = new QGridLayout(modes);
    grid->setSpacing(20);
    grid->addWidget(m_endpoint, 0, 0);
    grid->addWidget(m_insertion, 0, 1);
    grid->addWidget(selectAllButton, 0, 2);
    grid->addWidget(m_midpoint, 1, 0);
    grid->addWidget(m_perpendicular, 1, 1);
    grid->addWidget(clearAllButton, 1, 2);
    grid->addWidget(m_center, 2, 0);
    grid->addWidget(m_tangent, 2, 1);
    grid->addWidget(m_node, 3, 0);
    grid->addWidget(m_nearest, 3, 1);
    grid->addWidget(m_quadrant, 4, 0);
    grid->addWidget(m_intersection, 4, 1);
    grid->addWidget(m_extension, 5, 0);
    // Spans rows 5 and 6, so that the two kinds stand beside both Extension and Parallel.
    grid->addWidget(intersectionKind, 5, 1, 2, 1);
    grid->addWidget(m_parallel, 6, 0);

    auto *page = new QVBoxLayout(this);
    page->addLayout(switches);
    page->addWidget(modes);

    // Connected before the page is first set, so a change that OnInitDialog makes to Intersection
    // already runs the slot and switches Default with it.
    connect(m_intersection, SIGNAL(stateChanged(int)), this,
            SLOT(buttonintersectionStateChanged(int)));
    connect(selectAllButton, SIGNAL(clicked()), this, SLOT(selectAll()));
    connect(clearAllButton, SIGNAL(clicked()), this, SLOT(clearAll()));
}

PvObjectSnapDialog::~PvObjectSnapDialog() = default;

void PvObjectSnapDialog::OnInitDialog()
{
    m_autosnap = g_iAutosnap;
    if (m_autosnap & kTracking)
        m_trackingOn->setChecked(true);
    const std::int32_t osmode = osnapReadShort(L"OSMODE");
    // The bit means off, so the box shows its inverse: 0x4001 does not check Object Snap On but
    // still checks Endpoint below.
    if (!(osmode & kSnapsOff))
        m_snapOn->setChecked(true);
    m_osmode = osmode;

    const struct
    {
        QCheckBox *box;
        int bit;
    } first[] = {{m_endpoint, kSnapEndpoint},
                 {m_midpoint, kSnapMidpoint},
                 {m_center, kSnapCenter},
                 {m_node, kSnapNode},
                 {m_quadrant, kSnapQuadrant}},
      second[] = {{m_insertion, kSnapInsertion},
                  {m_perpendicular, kSnapPerpendicular},
                  {m_tangent, kSnapTangent},
                  {m_nearest, kSnapNearest}};

    for (const auto &mode : first)
        if (m_osmode & mode.bit)
            mode.box->setChecked(true);
    if (m_osmode & kIntersection) {
        m_default->setChecked(true);
        m_intersection->setChecked(true);
    }
    for (const auto &mode : second)
        if (m_osmode & mode.bit)
            mode.box->setChecked(true);
    // The extended intersection has no box of its own: Intersection shows unchecked, and Default
    // keeps the mark it may have got above.
    if (m_osmode & kExtendedIntersection)
        m_intersection->setChecked(false);
    // The signal comes only with a change of state, so an Intersection box that was unchecked all
    // along has not run the slot; Default is disabled here for that case.
    if (!(m_osmode & kIntersection)) {
        m_default->setEnabled(false);
        m_apparent->setEnabled(false);
    }
    // Taken last, after the extended intersection may have unchecked the box, since accepted
    // compares the user's choice with what was finally shown.
    m_intersectionShown = m_intersection->isChecked();
}

void PvObjectSnapDialog::accepted()
{
    m_autosnap = osnapWithBit(m_autosnap, kTracking, m_trackingOn->isChecked());
    // Only the off bit follows this box. The single modes are stored even while the snaps are off,
    // so switching them on again brings the same modes back.
    m_osmode = osnapWithBit(m_osmode, kSnapsOff, !m_snapOn->isChecked());
    m_osmode = osnapWithBit(m_osmode, kSnapEndpoint, m_endpoint->isChecked());
    m_osmode = osnapWithBit(m_osmode, kSnapMidpoint, m_midpoint->isChecked());
    m_osmode = osnapWithBit(m_osmode, kSnapCenter, m_center->isChecked());
    m_osmode = osnapWithBit(m_osmode, kSnapNode, m_node->isChecked());
    m_osmode = osnapWithBit(m_osmode, kSnapQuadrant, m_quadrant->isChecked());
    // An Intersection left unchecked as it was shown leaves 32 and 2048 as they were: the box
    // cannot show the extended intersection, and reading it back unchanged must not clear it.
    const bool intersection = m_intersection->isChecked();
    // From 0x21 the box is shown checked, and unchecking it leaves 0x1. From 0x821 it is shown
    // unchecked: left alone, the value stays 0x821; once checked, with Default already marked, it
    // becomes 0x21.
    if (!intersection && m_intersectionShown)
        m_osmode &= ~(kIntersection | kExtendedIntersection);
    else if (intersection && m_default->isChecked())
        m_osmode = (m_osmode & ~kExtendedIntersection) | kIntersection;
    m_osmode = osnapWithBit(m_osmode, kSnapInsertion, m_insertion->isChecked());
    m_osmode = osnapWithBit(m_osmode, kSnapPerpendicular, m_perpendicular->isChecked());
    m_osmode = osnapWithBit(m_osmode, kSnapTangent, m_tangent->isChecked());
    m_osmode = osnapWithBit(m_osmode, kSnapNearest, m_nearest->isChecked());
    osnapWriteShort(L"OSMODE", m_osmode);
    osnapWriteShort(L"AUTOSNAP", m_autosnap);
}

void PvObjectSnapDialog::buttonintersectionStateChanged(int state)
{
    // Apparent Intersect is not touched here and stays disabled as the constructor left it.
    m_default->setEnabled(state == Qt::Checked);
}

void PvObjectSnapDialog::selectAll()
{
    // Extension and Parallel are disabled and stay out of the list; the two switches above the
    // modes keep their state. Nothing is written until OK.
    for (QCheckBox *box : {m_endpoint, m_midpoint, m_center, m_node, m_quadrant, m_insertion,
                           m_perpendicular, m_tangent, m_nearest, m_intersection})
        box->setChecked(true);
}

void PvObjectSnapDialog::clearAll()
{
    // When Intersection goes from checked to unchecked its slot disables Default, whose mark
    // stays.
    for (QCheckBox *box : {m_endpoint, m_midpoint, m_center, m_node, m_quadrant, m_insertion,
                           m_perpendicular, m_tangent, m_nearest, m_intersection})
        box->setChecked(false);
}

PvDSettingsDialog::PvDSettingsDialog(QWidget *parent) : QDialog(parent)
{
    // The tabs, the page and the buttons get their parents as they are made, so the dialog deletes
    // them with itself.
    m_tabs = new QTabWidget(this);
    m_page = new PvObjectSnapDialog(m_tabs);
    m_tabs->addTab(m_page, tr("Object Snap"));
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    // The page writes the variables before the dialog closes: slots run in connection order.
    connect(ok, SIGNAL(clicked()), m_page, SLOT(accepted()));
    connect(ok, SIGNAL(clicked()), this, SLOT(accept()));
    connect(cancel, SIGNAL(clicked()), this, SLOT(reject()));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    // Must come before the page is set: the page takes the tracking bit from g_iAutosnap and does
    // not read AUTOSNAP itself.
    g_iAutosnap = osnapReadShort(L"AUTOSNAP");
    m_page->OnInitDialog();
}

PvDSettingsDialog::~PvDSettingsDialog() = default;

void PvDSettingsDialog::OnInitDialog()
{
    // Same order as at the end of the constructor, for setting the page again on a dialog that
    // already exists.
    g_iAutosnap = osnapReadShort(L"AUTOSNAP");
    m_page->OnInitDialog();
}
