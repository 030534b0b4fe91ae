// The application viewport: its matrices built from a view and a UCS, their caching and the
// projections of screen and display points onto the UCS plane.

#include "TavoViewport.h"

#include "PvGsModuleClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A view whose camera matrices the test sets; the rest is the real view's.
class ViewportTestView : public PvGsViewImpl
{
public:
    KtGeMatrix3d worldToDeviceMatrix() const override { return worldToDevice; }

    KtGeMatrix3d viewingMatrix() const override { return viewing; }

    KtGeMatrix3d projectionMatrix() const override { return projection; }

    KtGeVector3d viewDir() const override { return direction; }

    KtGePoint3d position() const override { return eye; }

    KtGePoint3d target() const override { return aim; }

    KtGeVector3d upVector() const override { return up; }

    KtGePoint3d dcsOrigin() const override { return aim; }

    bool getPersistentCS() const override { return persistent == 1; }

    PvGrMatrix3d &wcsTo2dLimitMatrix(bool) override { return limit; }

    const PvGrMatrix3d &wcsTo2dRpMatrix() const override { return rp; }

    /// Looks along -direction at aim from one unit away.
    void look(const KtGeVector3d &towardsEye, const KtGeVector3d &upward)
    {
        direction = towardsEye;
        eye = aim + towardsEye;
        up = upward;
    }

    KtGeMatrix3d worldToDevice;
    KtGeMatrix3d viewing;
    KtGeMatrix3d projection;
    KtGeVector3d direction = KtGeVector3d::kZAxis;
    KtGePoint3d eye = KtGePoint3d(0.0, 0.0, 1.0);
    KtGePoint3d aim = KtGePoint3d::kOrigin;
    KtGeVector3d up = KtGeVector3d::kYAxis;
    int persistent = 0;
    PvGrMatrix3d limit;
    PvGrMatrix3d rp;
};

// A view of another kind than the graphics system's own: the viewport reaches it through the
// view interface alone, as it would a view of any module it does not link.
class ViewportForeignView : public KtGsView, public ITavoGsView
{
public:
    const KtGsView *asViewImpl() const override { return this; }

    ITavoGsView *tavoGsView() override { return this; }

    const ITavoGsView *tavoGsView() const override { return this; }

    void setTavoViewport(ITavoViewport *viewport) override { shown = viewport; }

    KtGeMatrix3d worldToDeviceMatrix() const override { return worldToDevice; }

    ITavoViewport *shown = nullptr;
    KtGeMatrix3d worldToDevice;
};

// A drawing-interface view that is no view the application drives.
class ViewportOpaqueView : public ITavoGsView
{};

// A viewport whose UCS the test sets; its refresh takes the test's values.
class ViewportTestUcs : public TavoViewport
{
public:
    Tavo::ErrorStatus updateUCS(eUcsUsage usage, bool) const override
    {
        if (usage < kUcsOfDrawing || usage > kUcsOfViewportAlso)
            return Tavo::eInvalidInput;
        if (failing)
            return Tavo::eNullPtr;
        m_ucsOrigin = origin;
        m_ucsXAxis = xAxis;
        m_ucsYAxis = yAxis;
        m_ucsNormal = xAxis.crossProduct(yAxis).normal();
        m_ucsPlane.set(origin, m_ucsNormal);
        m_acsXAxis = xAxis;
        m_acsYAxis = yAxis;
        m_ucsOutOfDate = false;
        return Tavo::eOk;
    }

    KtGePoint3d origin = KtGePoint3d::kOrigin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    bool failing = false;
};

KtGeMatrix3d viewportTestScale(double sx, double sy, double sz, const KtGeVector3d &move)
{
    KtGeMatrix3d m;
    m(0, 0) = sx;
    m(1, 1) = sy;
    m(2, 2) = sz;
    m(0, 3) = move.x;
    m(1, 3) = move.y;
    m(2, 3) = move.z;
    return m;
}

void expectViewportPoint(const KtGePoint3d &expected, const KtGePoint3d &actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-9);
    EXPECT_NEAR(expected.y, actual.y, 1e-9);
    EXPECT_NEAR(expected.z, actual.z, 1e-9);
}

// The view, and a heap viewport bound to it; the view's end deletes the viewport.
struct ViewportTestFixture
{
    ViewportTestFixture()
    {
        view.worldToDevice = viewportTestScale(2.0, -2.0, 1.0, KtGeVector3d(100.0, 50.0, 0.0));
        viewport = new ViewportTestUcs();
    }

    ~ViewportTestFixture()
    {
        if (view.getTavoViewport() == viewport)
            view.notifyZVPTerminate();
        else
            delete viewport;
    }

    void bind() { viewport->initialize(nullptr, &view, nullptr); }

    ViewportTestView view;
    ViewportTestUcs *viewport = nullptr;
};

} // namespace

TEST(TavoViewport, WorldUcsKeepsPointsAndTheScreenIsTheViewsDeviceMatrix)
{
    ViewportTestFixture f;
    f.bind();
    EXPECT_EQ(f.viewport, f.view.getTavoViewport());
    const KtGePoint3d p(3.0, -4.0, 5.0);
    KtGePoint3d out;
    EXPECT_TRUE(f.viewport->ucs2wcs(p, out));
    expectViewportPoint(p, out);
    EXPECT_TRUE(f.viewport->wcs2ucs(p, out));
    expectViewportPoint(p, out);
    EXPECT_TRUE(f.viewport->ucs2scs(p, out));
    expectViewportPoint(f.view.worldToDevice * p, out);
    EXPECT_TRUE(f.viewport->scs2ucs(out, out));
    expectViewportPoint(p, out);
}

TEST(TavoViewport, PointsTakeTheUcsOriginAndVectorsDoNot)
{
    ViewportTestFixture f;
    f.viewport->origin = KtGePoint3d(10.0, 20.0, 30.0);
    f.viewport->xAxis = KtGeVector3d::kYAxis; // a quarter turn about z
    f.viewport->yAxis = -KtGeVector3d::kXAxis;
    f.bind();
    KtGePoint3d point;
    f.viewport->ucs2wcs(KtGePoint3d(1.0, 0.0, 0.0), point);
    expectViewportPoint(KtGePoint3d(10.0, 21.0, 30.0), point);
    KtGeVector3d vector;
    f.viewport->ucs2wcs(KtGeVector3d(1.0, 0.0, 0.0), vector);
    EXPECT_NEAR(0.0, vector.x, 1e-12);
    EXPECT_NEAR(1.0, vector.y, 1e-12);
    EXPECT_NEAR(0.0, vector.z, 1e-12);
    // The array forms, also in place and with the same array in and out.
    KtGePoint3d points[2] = {KtGePoint3d(1.0, 0.0, 0.0), KtGePoint3d(0.0, 1.0, 0.0)};
    EXPECT_TRUE(f.viewport->ucs2wcs(points, 2, points));
    expectViewportPoint(KtGePoint3d(10.0, 21.0, 30.0), points[0]);
    expectViewportPoint(KtGePoint3d(9.0, 20.0, 30.0), points[1]);
    EXPECT_TRUE(f.viewport->wcs2ucs(points, 2));
    expectViewportPoint(KtGePoint3d(1.0, 0.0, 0.0), points[0]);
    // A count of 0 or less converts nothing and still answers true.
    for (int count : {0, -3}) {
        KtGePoint3d keep[1] = {KtGePoint3d(7.0, 7.0, 7.0)};
        EXPECT_TRUE(f.viewport->ucs2wcs(keep, count, keep));
        EXPECT_TRUE(f.viewport->ucs2wcs(keep, count));
        expectViewportPoint(KtGePoint3d(7.0, 7.0, 7.0), keep[0]);
    }
    // The older value forms answer what the out forms write.
    expectViewportPoint(KtGePoint3d(10.0, 21.0, 30.0),
                        f.viewport->ucs2wcs(KtGePoint3d(1.0, 0.0, 0.0)));
}

// A point or vector converted in place lands where the form with an out argument puts it, also
// for the conversions that keep an older value form.
TEST(TavoViewport, InPlaceFormsAgreeWithTheOutForms)
{
    ViewportTestFixture f;
    f.viewport->origin = KtGePoint3d(10.0, 20.0, 30.0);
    f.viewport->xAxis = KtGeVector3d::kYAxis;
    f.viewport->yAxis = -KtGeVector3d::kXAxis;
    f.bind();
    const ITavoViewport &viewport = *f.viewport;

    using PointOut = bool (ITavoViewport::*)(const KtGePoint3d &, KtGePoint3d &) const;
    using PointInPlace = bool (ITavoViewport::*)(KtGePoint3d &) const;

    struct PointCase
    {
        const char *name;
        PointOut out;
        PointInPlace inPlace;
    };

    const PointCase points[] = {
            {"ucs2wcs", &ITavoViewport::ucs2wcs, &ITavoViewport::ucs2wcs},
            {"wcs2ucs", &ITavoViewport::wcs2ucs, &ITavoViewport::wcs2ucs},
            {"ucs2scs", &ITavoViewport::ucs2scs, &ITavoViewport::ucs2scs},
            {"scs2ucs", &ITavoViewport::scs2ucs, &ITavoViewport::scs2ucs},
            {"wcs2rpp", &ITavoViewport::wcs2rpp, &ITavoViewport::wcs2rpp},
            {"ucs2rpp", &ITavoViewport::ucs2rpp, &ITavoViewport::ucs2rpp},
            {"vcs2ucs", &ITavoViewport::vcs2ucs, &ITavoViewport::vcs2ucs},
            {"wcs2dcs", &ITavoViewport::wcs2dcs, &ITavoViewport::wcs2dcs},
            {"dcs2scs", &ITavoViewport::dcs2scs, &ITavoViewport::dcs2scs},
            {"scs2dcs", &ITavoViewport::scs2dcs, &ITavoViewport::scs2dcs},
            {"vscs2ucs", &ITavoViewport::vscs2ucs, &ITavoViewport::vscs2ucs},
    };
    const KtGePoint3d from(1.0, -2.0, 3.0);
    for (const PointCase &c : points) {
        SCOPED_TRACE(c.name);
        KtGePoint3d expected;
        EXPECT_TRUE((viewport.*c.out)(from, expected));
        KtGePoint3d converted = from;
        EXPECT_TRUE((viewport.*c.inPlace)(converted));
        expectViewportPoint(expected, converted);
    }
    KtGePoint3d moved = from;
    EXPECT_TRUE(viewport.ucs2wcs(moved));
    expectViewportPoint(KtGePoint3d(12.0, 21.0, 33.0), moved);

    using VectorOut = bool (ITavoViewport::*)(const KtGeVector3d &, KtGeVector3d &) const;
    using VectorInPlace = bool (ITavoViewport::*)(KtGeVector3d &) const;

    struct VectorCase
    {
        const char *name;
        VectorOut out;
        VectorInPlace inPlace;
    };

    const VectorCase vectors[] = {
            {"wcs2ucs", &ITavoViewport::wcs2ucs, &ITavoViewport::wcs2ucs},
            {"ucs2acs", &ITavoViewport::ucs2acs, &ITavoViewport::ucs2acs},
            {"acs2ucs", &ITavoViewport::acs2ucs, &ITavoViewport::acs2ucs},
            {"wcs2acs", &ITavoViewport::wcs2acs, &ITavoViewport::wcs2acs},
            {"acs2wcs", &ITavoViewport::acs2wcs, &ITavoViewport::acs2wcs},
            {"wcs2dcs", &ITavoViewport::wcs2dcs, &ITavoViewport::wcs2dcs},
            {"dcs2wcs", &ITavoViewport::dcs2wcs, &ITavoViewport::dcs2wcs},
    };
    const KtGeVector3d direction(1.0, 2.0, -0.5);
    for (const VectorCase &c : vectors) {
        SCOPED_TRACE(c.name);
        KtGeVector3d expected;
        EXPECT_TRUE((viewport.*c.out)(direction, expected));
        KtGeVector3d converted = direction;
        EXPECT_TRUE((viewport.*c.inPlace)(converted));
        EXPECT_NEAR(expected.x, converted.x, 1e-9);
        EXPECT_NEAR(expected.y, converted.y, 1e-9);
        EXPECT_NEAR(expected.z, converted.z, 1e-9);
    }
    KtGeVector3d turned = direction;
    EXPECT_TRUE(viewport.wcs2ucs(turned));
    EXPECT_NEAR(2.0, turned.x, 1e-12);
    EXPECT_NEAR(-1.0, turned.y, 1e-12);
}

TEST(TavoViewport, WithoutAViewTheMatricesAreTheSharedIdentityUntilInitialised)
{
    ViewportTestFixture f;
    f.viewport->origin = KtGePoint3d(5.0, 0.0, 0.0);
    EXPECT_EQ(&PvGrMatrix3d::kIdentity, &f.viewport->ucs2scsGrMtx());
    EXPECT_EQ(&PvGrMatrix3d::kIdentity, &f.viewport->ucs2wcsGrMtx());
    EXPECT_FALSE(f.viewport->isMatrixCached(TavoViewport::kUcs2Scs));
    f.bind();
    expectViewportPoint(KtGePoint3d(110.0, 50.0, 0.0),
                        f.viewport->ucs2scsGrMtx() * KtGePoint3d::kOrigin);
    EXPECT_TRUE(f.viewport->isMatrixCached(TavoViewport::kUcs2Scs));
    EXPECT_TRUE(f.viewport->isMatrixCached(TavoViewport::kUcs2Wcs));
    // The two getters of one matrix are one object.
    EXPECT_EQ(&f.viewport->ucs2scsGrMtx().m_matrix, &f.viewport->ucs2scsMtx());
}

TEST(TavoViewport, AFailingUcsGivesTheIdentityAndIsAskedAgain)
{
    ViewportTestFixture f;
    f.bind();
    f.viewport->failing = true;
    f.viewport->origin = KtGePoint3d(1.0, 2.0, 3.0);
    f.viewport->userCSModified();
    EXPECT_EQ(&PvGrMatrix3d::kIdentity, &f.viewport->ucs2wcsGrMtx());
    EXPECT_FALSE(f.viewport->isMatrixCached(TavoViewport::kUcs2Wcs));
    f.viewport->failing = false;
    expectViewportPoint(KtGePoint3d(1.0, 2.0, 3.0),
                        f.viewport->ucs2wcsGrMtx() * KtGePoint3d::kOrigin);
}

TEST(TavoViewport, NotificationsDropTheMatricesThatDependOnWhatChanged)
{
    ViewportTestFixture f;
    f.bind();
    KtGePoint3d out;
    f.viewport->ucs2scs(KtGePoint3d::kOrigin, out);
    f.viewport->dcs2wcs(KtGePoint3d::kOrigin, out);
    f.viewport->wcs2acs(KtGePoint3d::kOrigin, out);
    expectViewportPoint(KtGePoint3d::kOrigin, out);
    // A pan: the cached matrices stay until the view says its scene changed.
    f.view.aim = KtGePoint3d(50.0, 60.0, 0.0);
    f.view.eye = KtGePoint3d(50.0, 60.0, 1.0);
    f.view.worldToDevice = viewportTestScale(1.0, 1.0, 1.0, KtGeVector3d(-50.0, -60.0, 0.0));
    f.viewport->dcs2wcs(KtGePoint3d::kOrigin, out);
    expectViewportPoint(KtGePoint3d::kOrigin, out);
    f.viewport->sceneCSModified();
    EXPECT_TRUE(f.viewport->isMatrixCached(TavoViewport::kUcs2Wcs));
    EXPECT_TRUE(f.viewport->isMatrixCached(TavoViewport::kWcs2Acs));
    EXPECT_FALSE(f.viewport->isMatrixCached(TavoViewport::kUcs2Scs));
    f.viewport->dcs2wcs(KtGePoint3d::kOrigin, out);
    expectViewportPoint(KtGePoint3d(50.0, 60.0, 0.0), out);
    f.viewport->ucs2scs(KtGePoint3d(50.0, 60.0, 0.0), out);
    expectViewportPoint(KtGePoint3d::kOrigin, out);
    f.viewport->dcs2acs(KtGePoint3d::kOrigin, out);
    expectViewportPoint(KtGePoint3d(50.0, 60.0, 0.0), out);
    // A new UCS reaches the UCS matrices after userCSModified.
    f.viewport->origin = KtGePoint3d(0.0, 0.0, 10.0);
    f.viewport->ucs2wcs(KtGePoint3d::kOrigin, out);
    expectViewportPoint(KtGePoint3d::kOrigin, out);
    f.viewport->userCSModified();
    EXPECT_TRUE(f.viewport->isMatrixCached(TavoViewport::kDcs2Wcs));
    f.viewport->ucs2wcs(KtGePoint3d::kOrigin, out);
    expectViewportPoint(KtGePoint3d(0.0, 0.0, 10.0), out);
}

TEST(TavoViewport, PersistentSystemZeroIsTheUcsCacheAndOneAMatrixOfItsOwn)
{
    ViewportTestFixture f;
    f.bind();
    // Asked first after a UCS change, it is still the current UCS.
    f.viewport->origin = KtGePoint3d(4.0, 0.0, 0.0);
    f.viewport->userCSModified();
    const PvGrMatrix3d &zero = f.viewport->ucs2persistentGrMtx();
    EXPECT_EQ(&f.viewport->ucs2wcsGrMtx(), &zero);
    EXPECT_EQ(&f.viewport->ucs2wcsMtx(), &f.viewport->ucs2persistentMtx());
    EXPECT_EQ(&f.viewport->wcs2ucsGrMtx(), &f.viewport->persistent2ucsGrMtx());
    expectViewportPoint(KtGePoint3d(4.0, 0.0, 0.0), zero * KtGePoint3d::kOrigin);
    // System 1: the view's limit matrix after the UCS, kept apart from the caches.
    f.view.persistent = 1;
    f.view.limit = viewportTestScale(3.0, 3.0, 1.0, KtGeVector3d(1.0, 0.0, 0.0));
    f.viewport->persistentCSModified();
    const PvGrMatrix3d *own = &f.viewport->ucs2persistentGrMtx();
    EXPECT_NE(&f.viewport->ucs2wcsGrMtx(), own);
    expectViewportPoint(KtGePoint3d(13.0, 0.0, 0.0), *own * KtGePoint3d::kOrigin);
    KtGePoint3d back;
    f.viewport->persistent2ucs(KtGePoint3d(13.0, 0.0, 0.0), back);
    expectViewportPoint(KtGePoint3d::kOrigin, back);
    // Back to 0 frees it (the sanitizer sees a leak otherwise), and 1 again makes one.
    f.view.persistent = 0;
    f.viewport->persistentCSModified();
    EXPECT_EQ(&f.viewport->ucs2wcsGrMtx(), &f.viewport->ucs2persistentGrMtx());
    f.view.persistent = 1;
    f.viewport->persistentCSModified();
    EXPECT_NE(&f.viewport->ucs2wcsGrMtx(), &f.viewport->ucs2persistentGrMtx());
}

TEST(TavoViewport, AProjectiveViewIsInvertedWhole)
{
    ViewportTestFixture f;
    KtGeMatrix3d perspective; // w = 1 - z / 10
    perspective(3, 2) = -0.1;
    f.view.projection = perspective;
    f.bind();
    const KtGePoint3d p(2.0, 4.0, -10.0);
    KtGePoint3d rpp;
    f.viewport->wcs2rpp(p, rpp);
    expectViewportPoint(KtGePoint3d(1.0, 2.0, -5.0), rpp);
    KtGePoint3d back;
    f.viewport->rpp2wcs(rpp, back);
    expectViewportPoint(p, back);
    f.viewport->rpp2ucs(rpp, back);
    expectViewportPoint(p, back);
}

TEST(TavoViewport, ScreenAndDisplayPointsLandOnTheUcsPlane)
{
    // An oblique view down onto the plane z = 0 with the UCS moved up to z = 2.
    ViewportTestFixture f;
    f.viewport->origin = KtGePoint3d(0.0, 0.0, 2.0);
    f.view.look(KtGeVector3d(0.0, -1.0, 1.0).normal(), KtGeVector3d(0.0, 1.0, 1.0).normal());
    f.view.worldToDevice = KtGeMatrix3d::kIdentity;
    f.bind();
    EXPECT_FALSE(f.viewport->isPlanView());
    EXPECT_FALSE(f.viewport->isEdgeOnView());
    KtGePoint3d out;
    EXPECT_TRUE(f.viewport->dcs2ucsp(KtGePoint2d(0.0, 0.0), out));
    EXPECT_NEAR(0.0, out.z, 1e-9); // on the plane, in UCS
    KtGePoint3d world;
    f.viewport->ucs2wcs(out, world);
    EXPECT_NEAR(2.0, world.z, 1e-9);
    EXPECT_TRUE(f.viewport->scs2ucsp(KtGePoint3d(3.0, 0.0, 0.0), out));
    f.viewport->ucs2wcs(out, world);
    EXPECT_NEAR(2.0, world.z, 1e-9);
    EXPECT_NEAR(3.0, world.x, 1e-9);
    // Missing arrays and counts of 0 or less answer false and write nothing.
    KtGePoint3d keep[1] = {KtGePoint3d(7.0, 7.0, 7.0)};
    const KtGePoint3d screen[1] = {KtGePoint3d(1.0, 1.0, 0.0)};
    const KtGePoint2d display[1] = {KtGePoint2d(1.0, 1.0)};
    for (int count : {0, -1}) {
        EXPECT_FALSE(f.viewport->scs2ucsp(screen, count, keep));
        EXPECT_FALSE(f.viewport->dcs2ucsp(display, count, keep));
        EXPECT_FALSE(f.viewport->scs2ucsp(keep, count));
    }
    EXPECT_FALSE(f.viewport->scs2ucsp(nullptr, 1, keep));
    EXPECT_FALSE(f.viewport->dcs2ucsp(display, 1, nullptr));
    expectViewportPoint(KtGePoint3d(7.0, 7.0, 7.0), keep[0]);
}

TEST(TavoViewport, PlanAndEdgeOnViewsTakeThePlainConversion)
{
    ViewportTestFixture f;
    f.view.worldToDevice = viewportTestScale(2.0, 2.0, 1.0, KtGeVector3d(0.0, 0.0, 5.0));
    f.bind();
    EXPECT_TRUE(f.viewport->isPlanView());
    KtGePoint3d out;
    EXPECT_TRUE(f.viewport->scs2ucsp(KtGePoint3d(4.0, 6.0, 9.0), out));
    expectViewportPoint(KtGePoint3d(2.0, 3.0, 0.0), out); // z is the elevation
    EXPECT_TRUE(f.viewport->dcs2ucsp(KtGePoint2d(4.0, 6.0), out));
    expectViewportPoint(KtGePoint3d(4.0, 6.0, 0.0), out); // z is the arbitrary elevation
    // Looking along the plane: the screen point converts without a projection.
    f.view.look(KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);
    f.viewport->sceneCSModified();
    EXPECT_TRUE(f.viewport->isEdgeOnView());
    EXPECT_FALSE(f.viewport->isPlanView());
    EXPECT_TRUE(f.viewport->scs2ucsp(KtGePoint3d(4.0, 6.0, 9.0), out));
    expectViewportPoint(KtGePoint3d(2.0, 3.0, 4.0), out);
}

TEST(TavoViewport, TheViewsEndDeletesTheViewport)
{
    auto view = std::make_unique<ViewportTestView>();
    auto *viewport = new TavoViewport();
    viewport->initialize(nullptr, view.get(), nullptr);
    view->notifyZVPTerminate(); // the sanitizer reports the viewport if it stays
    EXPECT_EQ(nullptr, view->getTavoViewport());
}

TEST(TavoViewport, TransientKindsAreVisibleBitByBit)
{
    TavoViewport viewport;
    EXPECT_FALSE(viewport.isVisible(TavoViewport::kTransientSecond));
    viewport.setVisible(TavoViewport::kTransientSecond | TavoViewport::kTransientThird, true);
    viewport.setVisible(TavoViewport::kTransientThird, false);
    EXPECT_TRUE(viewport.isVisible(TavoViewport::kTransientSecond));
    EXPECT_FALSE(viewport.isVisible(TavoViewport::kTransientThird));
    viewport.invalidateTransient(7); // nothing attached: nothing to update
}

TEST(TavoViewport, AViewOfAnotherKindIsDrivenThroughTheViewInterfaceAlone)
{
    ViewportForeignView view;
    view.worldToDevice = viewportTestScale(3.0, 3.0, 1.0, KtGeVector3d(7.0, 0.0, 0.0));
    auto viewport = std::make_unique<ViewportTestUcs>();
    viewport->initialize(nullptr, &view, nullptr);
    EXPECT_EQ(view.shown, viewport.get());
    EXPECT_EQ(viewport->gsView(), static_cast<ITavoGsView *>(&view));
    KtGePoint3d out;
    EXPECT_TRUE(viewport->ucs2scs(KtGePoint3d(1.0, 2.0, 0.0), out));
    expectViewportPoint(KtGePoint3d(10.0, 6.0, 0.0), out);

    // A view that does not answer as one the application drives is taken as none: nothing is
    // stored into it, and the screen is the world.
    ViewportOpaqueView opaque;
    ViewportTestUcs bare;
    bare.initialize(nullptr, &opaque, nullptr);
    EXPECT_EQ(bare.gsView(), nullptr);
    EXPECT_TRUE(bare.ucs2scs(KtGePoint3d(1.0, 2.0, 0.0), out));
    expectViewportPoint(KtGePoint3d(1.0, 2.0, 0.0), out);
}
