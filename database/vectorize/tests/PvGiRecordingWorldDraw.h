// A world draw for tests that writes every geometry call and trait setting it receives into a
// log, one line each, and draws nothing.
#pragma once

#include "KtCmEntityColor.h"
#include "KtDbPolyline.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiVertexData.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Plays three roles in one object: the world draw handed to the code under test, the geometry it
// draws on and the traits it sets, so the calls of all three land in one log in the order they
// were made. Calls that are recorded go through note(), which adds a log line and raises a count;
// some also keep their arguments in the public vectors or last-value members for closer checks.
// Queries answer with fixed values and leave no log line. Nothing clears the records, so a test
// that wants an empty log makes a new object.
class PvGiRecordingWorldDraw : public KtGiWorldDraw,
                               public KtGiWorldGeometry,
                               public KtGiSubEntityTraits
{
public:
    // One polyline call. The points are copied, as the caller's array need not outlive the call;
    // normal holds a passed value only when hasNormal is true.
    struct Polyline
    {
        std::vector<KtGePoint3d> points;
        bool hasNormal = false;
        KtGeVector3d normal;
    };

    struct Circle
    {
        KtGePoint3d center;
        double radius = 0.0;
        KtGeVector3d normal;
    };

    // Filled by both text overloads. With styled false, height and width are the caller's numbers;
    // with styled true they are the style's textSize() and xScale().
    struct Text
    {
        KtGePoint3d position;
        KtGeVector3d normal;
        KtGeVector3d direction;
        double height = 0.0;
        double width = 0.0;
        std::wstring message;
        bool styled = false;
    };

    // The records are mutable because the interface declares its drawing calls const, and those
    // calls write here.
    mutable std::vector<std::string> log;
    // Keyed by the bare name without its detail: "color 3" and "color 5" are two log lines but
    // both count under "color".
    mutable std::map<std::string, int> counts;
    mutable std::vector<Polyline> polylines;
    mutable std::vector<Circle> circles;
    mutable std::vector<Text> texts;
    // One entry per shell call, at the same index as its flag in shellHadFaceData.
    mutable std::vector<std::vector<int>> faceLists;
    mutable std::vector<bool> shellHadFaceData;
    mutable std::uint32_t lastTrueColor = 0;
    // The log lines of these traits name only the setter, so the last id is kept here for
    // comparison. A null id alone does not tell whether the setter ran; the count does.
    mutable KtDbObjectId lastLinetype;
    mutable KtDbObjectId lastLayer;
    mutable KtDbObjectId lastPlotStyle;
    mutable KtDbObjectId lastMaterial;
    /// Model transforms pushed and not popped.
    int depth = 0;
    // Carries the constructor's database, which is how drawing code given no database of its own
    // can still find one.
    KtGiContextBase giContext;

    explicit PvGiRecordingWorldDraw(KtDbDatabase *db = nullptr) { giContext.setDatabase(db); }

    // Looks up with find() instead of operator[], so asking for a name that was not recorded
    // answers 0 and adds no entry.
    int count(const std::string &what) const
    {
        const auto it = counts.find(what);
        return it == counts.end() ? 0 : it->second;
    }

    // The draw face.
    KtGiRegenType regenType() const override { return kKtGiStandardDisplay; }

    bool regenAbort() const override { return false; }

    // The interface wants a mutable reference out of a const method, and the traits are this very
    // object, so the const is cast away. The same holds for rawGeometry() and geometry().
    KtGiSubEntityTraits &subEntityTraits() const override
    {
        return const_cast<PvGiRecordingWorldDraw &>(*this);
    }

    KtGiGeometry *rawGeometry() const override
    {
        return const_cast<PvGiRecordingWorldDraw *>(this);
    }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &giContext; }

    KtGiWorldGeometry &geometry() const override
    {
        return const_cast<PvGiRecordingWorldDraw &>(*this);
    }

    // The geometry face.
    void getModelToWorldTransform(KtGeMatrix3d &transform) const override
    {
        // Pushed transforms are counted but not composed, so this answers the same default matrix
        // at whatever depth, and recorded points stay in the coordinates the caller passed.
        transform = KtGeMatrix3d();
    }

    void getWorldToModelTransform(KtGeMatrix3d &transform) const override
    {
        transform = KtGeMatrix3d();
    }

    // The vector overload is logged with a trailing 2, which lets a test tell it from the matrix
    // overload; both raise the same depth.
    bool pushModelTransform(const KtGeVector3d &) override
    {
        ++depth;
        return note("pushModelTransform2");
    }

    bool pushModelTransform(const KtGeMatrix3d &) override
    {
        ++depth;
        return note("pushModelTransform");
    }

    bool popModelTransform() override
    {
        // A pop without a push takes depth below zero, so a surplus pop shows up just as a missing
        // one does.
        --depth;
        return note("popModelTransform");
    }

    bool circle(const KtGePoint3d &center, double radius, const KtGeVector3d &normal) const override
    {
        circles.push_back({center, radius, normal});
        return note("circle");
    }

    // Logged under a name of its own and not added to circles, so count("circle") and
    // circles.size() agree.
    bool circle(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &) const override
    {
        return note("circle3pt");
    }

    bool circularArc(const KtGePoint3d &, double, const KtGeVector3d &, const KtGeVector3d &,
                     double, KtGiArcType arcType) const override
    {
        // The arc type is joined to the name instead of being passed as detail, so arcs are
        // counted by type: count("circArc") finds nothing, the full text with the number does.
        return note("circArc " + std::to_string(arcType));
    }

    bool circularArc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                     KtGiArcType arcType) const override
    {
        return note("circArc3pt " + std::to_string(arcType));
    }

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t) const override
    {
        Polyline call;
        call.points.assign(points, points + count);
        // A null normal and a normal of zero length are different inputs; the flag keeps them
        // apart.
        call.hasNormal = normal != nullptr;
        if (normal)
            call.normal = *normal;
        polylines.push_back(call);
        return note("polyline");
    }

    bool polygon(std::uint32_t count, const KtGePoint3d *) const override
    {
        return note("polygon", " " + std::to_string(count));
    }

    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *, const KtGiEdgeData *,
              const KtGiFaceData *, const KtGiVertexData *, bool) const override
    {
        return note("mesh", " " + std::to_string(rows) + "x" + std::to_string(columns));
    }

    bool shell(std::uint32_t vertexCount, const KtGePoint3d *, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *, const KtGiFaceData *faceData,
               const KtGiVertexData *, const resbuf *, bool) const override
    {
        // faceListSize counts the integers of the list, not the faces: 3, 0, 1, 2, -3, 0, 1, 2 is
        // a list of 8.
        faceLists.emplace_back(faceList, faceList + faceListSize);
        shellHadFaceData.push_back(faceData != nullptr);
        return note("shell", " " + std::to_string(vertexCount));
    }

    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, double height, double width, double,
              const wchar_t *message) const override
    {
        texts.push_back(
                {position, normal, direction, height, width, message ? message : L"", false});
        return note("text");
    }

    // The two unnamed arguments after the message are ignored, so the message is kept up to its
    // terminator. A null message becomes an empty one, as in the other overload.
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int, bool,
              const KtGiTextStyle &style) const override
    {
        texts.push_back({position, normal, direction, style.textSize(), style.xScale(),
                         message ? message : L"", true});
        return note("styledText");
    }

    bool xline(const KtGePoint3d &, const KtGePoint3d &) const override { return note("xline"); }

    bool ray(const KtGePoint3d &, const KtGePoint3d &) const override { return note("ray"); }

    bool pline(const KtDbPolyline &polyline, std::uint32_t, std::uint32_t) const override
    {
        return note("pline", " " + std::to_string(polyline.numVerts()));
    }

    bool draw(KtGiDrawable *) const override { return note("draw"); }

    // Clip boundaries are logged only; depth follows model transforms alone.
    bool pushClipBoundary(KtGiClipBoundary *) override { return note("pushClip"); }

    void popClipBoundary() override { (void)note("popClip"); }

    void setExtents(const KtGePoint3d *) const override { (void)note("setExtents"); }

    // The traits face.
    void setColor(std::uint16_t colorIndex) override
    {
        (void)note("color", " " + std::to_string(colorIndex));
    }

    void setTrueColor(const KtCmEntityColor &color) override
    {
        // The whole 32-bit word is kept, its top byte included, so a test can see the colour
        // method as well as the value.
        lastTrueColor = color.color();
        // Room for the space, eight hex digits and the terminator, 10 characters: 0xC2302010 is
        // logged as "trueColor C2302010".
        char word[16];
        std::snprintf(word, sizeof word, " %08X", color.color());
        (void)note("trueColor", word);
    }

    void setLayer(KtDbObjectId layerId) override
    {
        lastLayer = layerId;
        (void)note("layer");
    }

    void setLineType(KtDbObjectId lineTypeId) override
    {
        lastLinetype = lineTypeId;
        (void)note("linetype");
    }

    void setSelectionMarker(std::int64_t marker) override
    {
        (void)note("marker", " " + std::to_string(marker));
    }

    void setFillType(KtGiFillType fillType) override
    {
        (void)note("fill", " " + std::to_string(fillType));
    }

    void setLineWeight(KtDb::LineWeight lineWeight) override
    {
        (void)note("lineweight", " " + std::to_string(lineWeight));
    }

    void setLineTypeScale(double) override { (void)note("ltscale"); }

    void setThickness(double) override { (void)note("thickness"); }

    void setPlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id) override
    {
        lastPlotStyle = id;
        (void)note("plotStyle", " " + std::to_string(type));
    }

    void setMaterial(KtDbObjectId materialId) override
    {
        lastMaterial = materialId;
        (void)note("material");
    }

    void setMapper(const KtGiMapper *) override { (void)note("mapper"); }

    // The trait getters do not read back what the setters received. They answer constants, so code
    // that saves a trait and restores it later will set these values.
    std::uint16_t color() const override { return 0; }

    KtCmEntityColor trueColor() const override { return KtCmEntityColor(); }

    KtDbObjectId layerId() const override { return KtDbObjectId(); }

    KtDbObjectId lineTypeId() const override { return KtDbObjectId(); }

    KtGiFillType fillType() const override { return kKtGiFillNever; }

    KtDb::LineWeight lineWeight() const override { return static_cast<KtDb::LineWeight>(0); }

    double lineTypeScale() const override { return 1.0; }

    double thickness() const override { return 0.0; }

private:
    // The only writer of log and counts, which keeps the two in step. It returns false so that a
    // geometry override can record and return in one statement.
    bool note(const std::string &what, const std::string &detail = std::string()) const
    {
        log.push_back(what + detail);
        ++counts[what];
        return false;
    }
};
