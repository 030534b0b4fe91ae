// Zoom previous, typed zoom scales, the framing of a view for a preview and the off-screen
// device of a drawing.

#include "TavoZoomFunctions.h"

#include "ITavoBuildInCommandContext.h"
#include "ITavoGrRenderer.h"
#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbLayout.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtGeExtents3d.h"
#include "KtGsClassFactory.h"
#include "KtGsView.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoResourceManager.h"
#include "TavoUndoController.h"
#include "TavoUndoRecords.h"
#include "TavoUserInteraction.h"
#include "TavoViewFunctions.h"
#include "TavoViewParam.h"
#include "TavoViewport.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

// The graphics system's own view behind view, reached through its virtuals; null for a view of
// another kind.
KtGsView *zoomViewImpl(KtGsView *view)
{
    // The const is dropped because callers go on to change the view, as tavoAdjustGsViewForPreview
    // does with setView.
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

// Writes a record of type of the view number and param into the current document's undo
// stream; nothing without a controller or a filer.
void zoomRecordView(unsigned short type, int number, const TavoViewParam &param)
{
    TavoUndoController *undo = curDocUndoController();
    TavoDwgUndoFiler *filer = undo ? undo->createTavoUndoFiler(type) : nullptr;
    // Both a missing controller and a filer that could not be made end up as a null filer, so this
    // one test covers them.
    if (!filer)
        return;
    (void)filer->writeInt32(number);
    // The number goes in ahead of the parameters, so a reader has to take them in that order. If
    // the parameters fail to write, the filer is released without a commit and the half-written
    // record is dropped.
    if (param.dwgOut(filer) != Tavo::eOk) {
        undo->releaseTavoUndoFiler(filer);
        return;
    }
    // Just this one status leaves the filer to be released here. After any other result the filer
    // is not touched again, because the call has already released it.
    if (undo->commitAndReleaseTavoUndoFiler(filer) == Tavo::eUndoOperationNotAvailable)
        undo->releaseTavoUndoFiler(filer);
}

// The messages of the scale question, in the application string module.
enum : unsigned {
    kMsgPositiveNonZero = 602,
    kMsgNonZero = 603,
    kMsgPositive = 604,
    kMsgKeywordOrReal = 605,
    kMsgReal = 606,
};

// The mode a scale suffix (the text after its X) gives: 1 for none, 2 for "P" or "_P" in
// either case, mode unchanged for anything else.
short scaleSuffixMode(const std::wstring &suffix, short mode)
{
    // The suffix is what follows the X: "2X" leaves an empty one and gives 1, "2XP" leaves "P" and
    // gives 2, and "2XQ" keeps the mode passed in.
    if (suffix.empty())
        return 1;
    if (suffix == L"P" || suffix == L"p" || suffix == L"_P" || suffix == L"_p")
        return 2;
    return mode;
}

} // namespace

KtGsView *tavoKtGsViewOf(const ITavoGsView *view)
{
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

// Records the present framing of a view in the undo stream, so that a later change of the view can
// be taken back. A null view stands for the active one; with no view, or no parameters to save,
// nothing is written.
void SaveCurrentViewportParamForPrevious(KtGsView *view)
{
    if (!view) {
        TavoGraphics *graphics = GetActiveGraphics();
        view = graphics ? graphics->activeGsView() : nullptr;
    }
    KtGsView *impl = zoomViewImpl(view);
    if (!impl)
        return;
    const TavoViewParam *param = impl->saveViewportParam(false);
    if (param)
        zoomRecordView(TavoUndo::kSaveViewParamRecord, impl->viewNumb(), *param);
}

// Puts the view of the current command context back to its last saved framing. The work runs in a
// fixed order: fetch the saved parameters, write the undo record, decide on a regeneration, apply,
// then invalidate. False means that there was no view or no saved framing, and in both cases
// nothing has been changed or recorded.
bool doZoomPrevious()
{
    ITavoBuildInCommandContext *context = TavoCommandGlobal::getInstance()->getDummyCmdCtx();
    KtGsView *view = context ? zoomViewImpl(context->activeGsView()) : nullptr;
    if (!view)
        return false;
    TavoViewParam param;
    if (!view->lastSavedViewportParam(param))
        return false;
    // The record holds the framing about to be restored, not the one on screen now, and it is
    // written before the view changes.
    zoomRecordView(TavoUndo::kZoomPreviousRecord, view->viewNumb(), param);

    // Whether the framing saved leaves what the view last regenerated, asked before the view
    // takes it.
    KtGePoint3d centre = param.m_target;
    // The centre starts as the target itself, so a view without an application viewport is tested
    // with the target's own x and y.
    if (const ITavoViewport *viewport = view->getTavoViewport())
        (void)viewport->wcs2dcs(param.m_target, centre);
    const bool regen =
            view->isRegenRequiredAfterZoom(param.m_fieldHeight, KtGePoint2d(centre.x, centre.y));
    (void)view->applyLastSavedViewportParam();
    // The view has already changed by now, so missing graphics only skips the repaint and the call
    // still succeeds.
    if (TavoGraphics *graphics = context->graphics())
        graphics->invalidate(regen ? 4 : 2, false, false);
    return true;
}

// Refusals go to the input's own badInput. The lambda may capture a null input because the other
// overload returns -1 before it could call it.
int acquireScaleTimes(TavoAcquireInput *input, bool useTypedText, short &mode, double &value)
{
    return acquireScaleTimes(input, useTypedText, mode, value,
                             [input](const wchar_t *text) { input->badInput(true, text); });
}

int acquireScaleTimes(TavoAcquireInput *input, bool useTypedText, short &mode, double &value,
                      const std::function<void(const wchar_t *)> &show)
{
    if (!input)
        return -1;
    const unsigned flags = input->ctxFlags();
    // The listener is handed the old flags, so it must be told after the new ones are set.
    if (!(flags & TavoAcquireInput::kAcceptText)) {
        input->setCtxFlags(flags | TavoAcquireInput::kAcceptText);
        input->onCtxFlagChange(flags);
    }
    TavoAppResourceScope resources;
    // These three are read once, after the flag change has been announced, and hold for all
    // retries of this question.
    const bool keywords = input->hasCtxFlag(TavoAcquireInput::kKeywords);
    const bool noZero = input->hasCtxFlag(TavoAcquireInput::kNoZero);
    const bool noNegative = input->hasCtxFlag(TavoAcquireInput::kNoNegative);
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    auto refuse = [&show](unsigned id) {
        const KtString text = pvGetMorvaResourceString(id);
        if (show)
            show(text.kwszPtr());
    };

    // The typed text of the last answer, as a string cut at its terminator.
    auto typedText = [input]() {
        const wchar_t *text = input->textBuffer();
        return std::wstring(text, wcsnlen(text, TavoAcquireInput::kTextBufferSize));
    };
    auto parseReal = [](const std::wstring &text, double &out) {
        return !text.empty()
               && TavoUserInteraction::string2Real(text.c_str(), int(text.size()), out);
    };

    bool firstAttempt = true;
    for (;;) {
        globals->setInputRequested(1);
        int code = 0;
        bool suffixless = false; // a typed value read without any X
        // Text typed earlier is used for the first pass at most. The flag is cleared before the
        // empty test, so empty text goes on to a real prompt instead of looping here.
        if (useTypedText && firstAttempt) {
            firstAttempt = false;
            const std::wstring text = typedText();
            if (text.empty())
                continue;
            double typed = 0.0;
            if (parseReal(text, typed)) {
                value = typed;
                code = Tavo::RTNORMAL;
                suffixless = true;
            } else {
                // Text that is not a plain number is treated as a keyword answer, which sends it
                // through the search for an X below.
                code = Tavo::RTKWORD;
            }
        } else {
            firstAttempt = false;
            code = input->getDistance(value);
            // A distance from the prompt returns here and does not pass through the zero and sign
            // checks below.
            if (code == Tavo::RTNORMAL) {
                mode = 0;
                return code;
            }
        }

        // An error is answered at once: asking again would only meet it again.
        if (code == Tavo::RTNONE || code == Tavo::RTCANCELLED || code == Tavo::RTFAILED)
            return code;
        if (code == Tavo::RTKWORD) {
            const std::wstring text = typedText();
            if (text.empty())
                continue;
            // A capital X anywhere wins over an earlier small one: "2xX" is split at the X, which
            // leaves "2x" as the number part.
            std::size_t x = text.find(L'X');
            if (x == std::wstring::npos)
                x = text.find(L'x');
            // Text with no X is a keyword for the caller to read from the input's buffer; mode
            // stays as it was.
            if (x == std::wstring::npos)
                return code;
            mode = scaleSuffixMode(text.substr(x + 1), mode);
            double scaled = 0.0;
            // A keyword may contain an X too. "EXIT" is split into "E" and "IT"; when "E" does not
            // read as a number, mode goes back to 0 and the text is returned as a keyword.
            if (!parseReal(text.substr(0, x), scaled)) {
                mode = 0;
                return code;
            }
            // From here a suffixed number goes through the same checks as a plain one and is
            // returned as RTNORMAL, although its code was RTKWORD.
            value = scaled;
        } else if (code >= 0 && code <= Tavo::RTKWORDLAST) {
            if (keywords)
                return code;
            refuse(kMsgReal);
            continue;
        } else if (code != Tavo::RTNORMAL) {
            refuse(keywords ? kMsgKeywordOrReal : kMsgReal);
            continue;
        }

        // The checks of a value, typed or read with its suffix.
        if (std::fabs(value) < 1e-6 && noZero) {
            // Zero means closer to it than 1e-6, so with zero forbidden -0.0000001 is refused here
            // and not by the sign check. The message names both limits when negative values are
            // forbidden as well.
            refuse(noNegative ? kMsgPositiveNonZero : kMsgNonZero);
            continue;
        }
        if (value < 0.0 && noNegative) {
            refuse(kMsgPositive);
            continue;
        }
        globals->setInputRequested(0);
        // A plain number never went through scaleSuffixMode, so mode still holds whatever the
        // caller passed in.
        if (suffixless)
            mode = 0;
        return Tavo::RTNORMAL;
    }
}

// Gives the centre and size of the extents as the view sees them, in display coordinates. On false
// the three outputs keep their old values, which tavoAdjustGsViewForPreview relies on for its
// defaults.
bool tavoCalcZoomFactorsByExtents(const KtDbExtents &extents, KtGsView *view, KtGePoint2d &centre,
                                  double &height, double &width)
{
    KtGsView *impl = zoomViewImpl(view);
    const ITavoViewport *viewport = impl ? impl->getTavoViewport() : nullptr;
    if (!viewport)
        return false;
    const KtGePoint3d a = extents.minPoint();
    const KtGePoint3d b = extents.maxPoint();
    // The empty box has its minimum above its maximum: ordered, it would span the whole world.
    if (a.x > b.x || a.y > b.y || a.z > b.z)
        return false;
    const KtGeExtents3d box(
            KtGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
            KtGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)));
    // The whole box is transformed, so for a turned view the result is the upright display box
    // around it and can be larger than the drawing looks.
    KtGeExtents3d dcs;
    if (!transformExtents(box, viewport->wcs2dcsMtx(), dcs) || !dcs.isValidExtents())
        return false;
    centre.set((dcs.minPoint().x + dcs.maxPoint().x) / 2.0,
               (dcs.minPoint().y + dcs.maxPoint().y) / 2.0);
    // A display box from (0, 0) to (10, 4) gives centre (5, 2), height 4 and width 10. Flat
    // extents can give a zero height or width and still return true, so callers must not divide by
    // them unchecked.
    height = dcs.maxPoint().y - dcs.minPoint().y;
    width = dcs.maxPoint().x - dcs.minPoint().x;
    return true;
}

// Frames the extents in the view with a small margin, keeping the proportions of the view. The
// result is true even without a usable view; unusable extents give a field of height 1 about the
// origin.
bool tavoAdjustGsViewForPreview(KtGsView *view, const KtDbExtents &extents)
{
    KtGsView *impl = zoomViewImpl(view);
    if (!impl)
        return true;
    KtGePoint2d centre(0.0, 0.0);
    double h = 0.0;
    double w = 0.0;
    (void)tavoCalcZoomFactorsByExtents(extents, view, centre, h, w);
    // A zero field height is turned into an aspect of 0, which the next test replaces by 1.5 along
    // with infinite and NaN values. The divisions by aspect below depend on that.
    double aspect = impl->fieldHeight() != 0.0 ? impl->fieldWidth() / impl->fieldHeight() : 0.0;
    if (!std::isfinite(aspect) || std::fabs(aspect) <= 1e-10)
        aspect = 1.5;
    // A margin of three pixels; a view without pixels gets none.
    const int yDots = impl->getYDots();
    // With w 300, h 100, aspect 1.5 and 600 pixels, the unpadded height is max(200, 100) = 200 and
    // the pad is 3 * 200 / 600 = 1. The field height becomes max(302 / 1.5, 102), about 201.3, and
    // the width 302.
    const double pad = yDots > 0 ? 3.0 * std::max(w / aspect, h) / yDots : 0.0;
    double fieldHeight = std::max((w + 2.0 * pad) / aspect, h + 2.0 * pad);
    // Written as a negated comparison so that NaN is caught as well as zero.
    if (!(fieldHeight > 0.0))
        fieldHeight = 1.0;
    // The eye lies one unit above the target on Z, so the view looks straight down; its up vector
    // is kept.
    impl->setView(KtGePoint3d(centre.x, centre.y, 1.0), KtGePoint3d(centre.x, centre.y, 0.0),
                  impl->upVector(), aspect * fieldHeight, fieldHeight, KtGsView::kParallel);
    (void)ktgsSetViewParameters(impl->viewNumb(), view, false, false, false);
    return true;
}

// Builds an off-screen device and returns it, or null when there is no manager or device. With
// copyScreenViews it clones the views of the screen device and ignores the database; otherwise it
// makes views from the database's tiled viewports or its paper space layout.
KtGsDevice *createOffScreenDeviec(KtDbDatabase *database, bool copyScreenViews)
{
    ITavoGsManager *manager = ktgsGetGsManager(nullptr);
    if (!manager)
        return nullptr;
    KtGsDevice *screen = manager->getGUIDevice();
    KtGsDevice *device = manager->createMORVAOffScreenDevice();
    TavoGraphics *graphics = GetActiveGraphics();
    if (!device)
        return nullptr;
    ITavoGsDevice *target = ktgsTavoDeviceOf(device);
    if (copyScreenViews) {
        // Views are copied from the last to the first. Without a screen device the index starts at
        // -1, so the loop is skipped and the device comes back without views.
        for (int i = screen ? screen->numViews() - 1 : -1; i >= 0; --i) {
            KtGsView *view = zoomViewImpl(screen->viewAt(i));
            KtGsView *copy = view ? view->clone(true, true) : nullptr;
            if (copy)
                (void)target->add(copy);
        }
        return device;
    }
    if (!database)
        return device;
    // Both stay null when their record does not open, and each later use tests for that.
    KtDbBlockTableRecord *model = nullptr;
    KtDbBlockTableRecord *paper = nullptr;
    (void)ktdbOpenObjectAs(ktdbGetSymbolSvc()->blockModelSpaceId(database), model, KtDb::kForRead);
    (void)ktdbOpenObjectAs(ktdbGetSymbolSvc()->blockPaperSpaceId(database), paper, KtDb::kForRead);
    KtGsClassFactory *factory = manager->getGSClassFactory();
    KtGsModel *dbModel = manager->getDBModel();
    ITavoGrRenderer *renderer = target->getRenderer();
    HDC dc = renderer ? renderer->getHDC() : nullptr;

    // A new view of the device, with its application viewport and border; null when the factory
    // makes none.
    auto newView = [&]() -> KtGsView * {
        KtGsView *view = factory ? factory->createView(nullptr, false) : nullptr;
        KtGsView *impl = zoomViewImpl(view);
        if (!impl) {
            // The view has not been added to the device yet, so it must be deleted here.
            delete view;
            return nullptr;
        }
        (void)target->add(view);
        return impl;
    };
    auto giveViewport = [&](KtGsView *view) {
        auto *viewport = new TavoViewport;
        viewport->initialize(graphics, ktgsTavoViewOf(view), dc);
        view->setViewportBorderVisibility(true);
    };

    if (database->tilemode()) {
        KtDbViewportTable *table = nullptr;
        KtDbViewportTableIterator *iterator = nullptr;
        // The steps are chained so that the iterator is used only after all of them succeed; the
        // clean-up below copes with any of them having failed.
        if (database->getViewportTable(table, KtDb::kForRead) == Tavo::eOk && table
            && table->newIterator(iterator, true, true) == Tavo::eOk && iterator) {
            for (; !iterator->done(); iterator->step()) {
                KtDbViewportTableRecord *record = nullptr;
                if (iterator->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                    continue;
                const wchar_t *name = nullptr;
                // Several records can carry this name, one for each tile on screen, and each gets
                // a view. Records of other names are passed over.
                const bool active = record->getName(name) == Tavo::eOk && name
                                    && QString::fromWCharArray(name).compare(
                                               QStringLiteral("*ACTIVE"), Qt::CaseInsensitive)
                                               == 0;
                KtGsView *view = active ? newView() : nullptr;
                if (view) {
                    manager->initGsViewFromViewportTableRecord(view, record);
                    if (model)
                        (void)view->add(model, dbModel);
                    giveViewport(view);
                    view->setViewportBorderProperties(0xC8C8C8, 1);
                }
                (void)record->close();
            }
        }
        // The iterator goes before the table it walks is closed.
        delete iterator;
        if (table)
            (void)table->close();
        TavoGraphics::updateDevicePaperInfo(database, device, false);
        // White when the active graphics cannot tell.
        device->setBackgroundColor(graphics ? graphics->getBKGColor(false) : 0xFFFFFFu);
    } else {
        KtDbLayout *layout = nullptr;
        if (paper && ktdbOpenObjectAs(paper->getLayoutId(), layout, KtDb::kForRead) == Tavo::eOk) {
            // The ids are copied out, so the layout can be closed before its viewports are opened.
            const KtArray<KtDbObjectId> viewports = layout->getViewportArray();
            (void)layout->close();
            for (int i = 0; i < viewports.length(); ++i) {
                KtDbViewport *viewport = nullptr;
                if (ktdbOpenObjectAs(viewports[i], viewport, KtDb::kForRead) != Tavo::eOk)
                    continue;
                KtGsView *view = newView();
                if (view) {
                    manager->initGsViewFromViewport(view, viewport);
                    // Viewport 1 is the sheet of the layout.
                    (void)view->setupGsView(viewport, viewport->number() == 1 ? 1 : 0);
                    giveViewport(view);
                    if (model)
                        (void)view->add(model, dbModel);
                    view->setViewportBorderProperties(0, 1);
                }
                (void)viewport->close();
            }
        }
        TavoGraphics::updateDevicePaperInfo(database, device, true);
        device->setBackgroundColor(graphics ? graphics->getBKGColor(true) : 0x000000u);
    }
    // The block records stay open until the views are built, because each view is handed the open
    // model record.
    if (model)
        (void)model->close();
    if (paper)
        (void)paper->close();
    return device;
}

bool saveThumbnail(KtDbDatabase *, bool)
{
    return true;
}
