// The stand-in solid modeler: this system has no solid modeler, so a body read from a drawing
// is the bytes of its modeler data (SAT text or SAB), kept and written back unchanged, and the
// builders of the hidden-line views keep the points of their edges.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGePoint3d.h"
#include "TavoSpaModeler.h"

#include <cstddef>
#include <string>
#include <vector>

/// What a stand-in modeler entity is.
class PvSpaStandInEntity
{
public:
    enum Kind : int {
        kData = 0,   ///< modeler data read from a file: bytes, version, text or binary
        kEdge = 1,   ///< an edge made by a builder: its points in order
        kRegion = 2, ///< a region made by a builder: its boundary, closed
    };

    Kind kind = kData;
    std::string bytes;
    int version = 0;
    bool binary = false;
    std::vector<KtGePoint3d> points;
    KtCmEntityColor color;

    /// A data body of bytes, with its version and form taken from the bytes.
    static PvSpaStandInEntity *makeData(std::string bytes);
    static PvSpaStandInEntity *makePoints(Kind kind, std::vector<KtGePoint3d> points,
                                          const KtCmEntityColor &color);

    /// The stand-in entity behind a modeler entity pointer; null for null and for pointers the
    /// stand-in did not make (or has freed already).
    static PvSpaStandInEntity *from(const TavoSpaEntity *entity);

    TavoSpaEntity *handle() { return reinterpret_cast<TavoSpaEntity *>(this); }

    /// Frees a stand-in entity; false when the pointer is not one.
    static bool destroy(TavoSpaEntity *entity);
    /// The number of stand-in entities alive.
    static std::size_t liveCount();

private:
    PvSpaStandInEntity() = default;
};

/// Whether bytes start as binary modeler data ("ACIS BinaryFile" or "ASM BinaryFile"); the
/// data version then follows as a 4-byte little-endian integer.
bool pvSpaStandInIsBinary(const std::string &bytes, int *version);
/// The leading decimal integer of text modeler data (after leading blanks), 0 when none.
int pvSpaStandInTextVersion(const std::string &bytes);

class PvSpaStandInModeler : public TavoSpaModeler
{
public:
    PvSpaStandInModeler();
    ~PvSpaStandInModeler() override;

    void deleteEntity(TavoSpaEntity *entity) override;
    Tavo::ErrorStatus getGripPoints(const TavoSpaBody *body,
                                    std::vector<KtGePoint3d> &points) override;
    Tavo::ErrorStatus getExtents(const TavoSpaBody *body, KtGeExtents3d &extents) override;
    void deleteBulletins() override;
    bool isSolidBody(const TavoSpaBody *body) override;
    double getDistanceTolerance() override;
    bool isEmptyBody(const TavoSpaBody *body) override;
    Tavo::ErrorStatus saveEntitiesToFile(const TavoSpaEntityList &entities, const wchar_t *fileName,
                                         bool text) override;
    Tavo::ErrorStatus saveEntitiesToFiler(const TavoSpaEntityList &entities, KtDbDwgFiler *filer,
                                          int arg1, int arg2) override;
    bool isBody(const TavoSpaEntity *entity) override;
    Tavo::ErrorStatus attachColor(TavoSpaEntity *entity, const KtCmEntityColor &color,
                                  int option) override;
    Tavo::ErrorStatus restoreEntitiesFromFile(TavoSpaEntityList &list, const wchar_t *fileName,
                                              bool text) override;
    Tavo::ErrorStatus restoreEntitiesFromStream(TavoSpaEntityList &list, KtDbDwgFiler *filer,
                                                PvStreamBuf *stream, bool flag) override;
    Tavo::ErrorStatus getEdgeEndPoints(const TavoSpaEdge *edge, KtGePoint3d &start,
                                       KtGePoint3d &end) override;
    Tavo::ErrorStatus copyEntity(const TavoSpaEntity *entity, TavoSpaEntity *&copy) override;
    void setSaveVersion(int version) override;
    bool isValidSaveVersion(int version) override;
    bool initialize() override;
    void terminate() override;
    void setDeleteBulletins(bool on) override;
    bool getDeleteBulletins() override;
    Tavo::ErrorStatus getEdgeFaces(const TavoSpaEdge *edge, TavoSpaEntityList &faces) override;
    Tavo::ErrorStatus getEdgesOfFace(const TavoSpaFace *face, TavoSpaEntityList &edges) override;
    Tavo::ErrorStatus getVertexList(const TavoSpaBody *body, TavoSpaEntityList &vertices,
                                    int option) override;
    Tavo::ErrorStatus getEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges,
                                  int option) override;
    Tavo::ErrorStatus getFaceList(const TavoSpaBody *body, TavoSpaEntityList &faces,
                                  int option) override;
    Tavo::ErrorStatus getFaceEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges) override;
    Tavo::ErrorStatus getWireEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges) override;
    Tavo::ErrorStatus transformBody(TavoSpaBody *body, const KtGeMatrix3d &matrix) override;
    bool hasEdgeGeometry(const TavoSpaEdge *edge) override;
    int swapOption(int value) override;
    bool getColor(const TavoSpaEntity *entity, KtCmEntityColor &color) override;
    bool keepsSilhouette(const KtGeMatrix3d &matrix) override;
    bool isLinearEdge(const TavoSpaEdge *edge) override;
    Tavo::ErrorStatus getLineEdgeData(const TavoSpaEdge *edge, KtGePoint3d &start,
                                      KtGePoint3d &end) override;
    bool isClosedEdge(const TavoSpaEdge *edge) override;
    Tavo::ErrorStatus getEdgeParamRange(const TavoSpaEdge *edge, double &start,
                                        double &end) override;
    Tavo::ErrorStatus getEdgePointCount(const TavoSpaEdge *edge, double start, double end,
                                        double deviation, int maxPoints, int &count) override;
    Tavo::ErrorStatus getEdgePoints(const TavoSpaEdge *edge, double start, double end, int count,
                                    std::vector<KtGePoint3d> &points) override;
    bool isEdge(const TavoSpaEntity *entity) override;
    bool needsWireRegen(const KtGeMatrix3d &matrix) override;
    bool isRegion(const TavoSpaBody *body) override;
    void adoptBody(TavoSpaBody *body) override;
    int createCircleArcEdgeOrRegion(const KtGeCircArc3d &arc, const KtCmEntityColor &color,
                                    int kind, TavoSpaBody *&edge, TavoSpaBody *&region) override;
    int createEllipseEdgeOrRegion(const KtGeEllipArc3d &arc, const KtCmEntityColor &color, int kind,
                                  TavoSpaBody *&edge, TavoSpaBody *&region) override;
    int createPolylineEdgeOrRegion(int count, const KtGePoint3d *points,
                                   const KtCmEntityColor &color, int kind, TavoSpaEntityList &edges,
                                   TavoSpaEntityList &regions, bool forHide) override;

    int saveVersion() const { return m_saveVersion; }

private:
    int m_saveVersion = 0;
    int m_option = 0;
    bool m_deleteBulletins = false;
};
