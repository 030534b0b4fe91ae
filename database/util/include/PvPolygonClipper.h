#pragma once

// Boolean operations on planar polygon sets by a scan-beam sweep, with the results as contours
// (holes flagged) or as triangle strips, and the text form of a polygon set.

#include "PvDatabaseExport.h"

#include <cstdio>

namespace EXPORTFUN {

/// The operation of a clip: the subject minus, and, exclusive-or or or the clip polygon.
enum gpc_op { GPC_DIFF = 0, GPC_INT = 1, GPC_XOR = 2, GPC_UNION = 3 };

struct gpc_point
{
    double x;
    double y;
};

/// One contour or strip. A negative count marks a contour left out of the clip in progress; the
/// clip restores it before it returns.
struct gpc_vertex_list
{
    int vertex_count;
    gpc_point *vertices;
};

/// A polygon set: every array comes from malloc and is released with free, so that
/// gpc_free_polygon can release any polygon, whoever built it. No contours: both pointers null.
struct gpc_polygon
{
    int contour_count;
    int *contour_holes; ///< 0 external contour, 1 hole
    gpc_vertex_list *contours;
};

/// Triangle strips: vertices k, k + 1 and k + 2 of a strip form its k-th triangle.
struct gpc_tristrip
{
    int strip_count;
    gpc_vertex_list *strips;
};

/// True when the two values differ by less than the comparison tolerance.
PVDATABASE_EXPORT bool EQ(double a, double b);
/// Sets the comparison tolerance of every later clip in the process (initially 2^-52). Clips
/// running on other threads meanwhile see either value.
PVDATABASE_EXPORT void SetGTolForPlClip(double tolerance);
/// Kept for callers that bracket their clips with them; they do nothing.
PVDATABASE_EXPORT void InitPOOL();
PVDATABASE_EXPORT void FreePOOL();

/// Releases every array of the polygon and leaves it without contours.
PVDATABASE_EXPORT void gpc_free_polygon(gpc_polygon *polygon);
/// Releases every strip and leaves the set without strips.
PVDATABASE_EXPORT void gpc_free_tristrip(gpc_tristrip *tristrip);

/// Reads the text form (contour count, then per contour its vertex count, its hole flag when
/// read_hole_flags is set, and x y per vertex) into the polygon, whose former arrays are not
/// released. A null polygon is left alone. A negative count or text that ends or fails to parse
/// before every announced vertex is read yields a polygon without contours. Throws std::bad_alloc
/// when memory runs out.
PVDATABASE_EXPORT void gpc_read_polygon(std::FILE *stream, int read_hole_flags,
                                        gpc_polygon *polygon);
/// Writes the text form read by gpc_read_polygon, vertices with 15 decimals.
PVDATABASE_EXPORT void gpc_write_polygon(std::FILE *stream, int write_hole_flags,
                                         const gpc_polygon *polygon);
/// Appends a copy of the contour with the given hole flag. A polygon whose count is -1 is left
/// unchanged. Throws std::bad_alloc when memory runs out (the polygon is then unchanged).
PVDATABASE_EXPORT void gpc_add_contour(gpc_polygon *polygon, const gpc_vertex_list *contour,
                                       int hole);

/// result = subject op clip. The caller owns all three and releases the result with
/// gpc_free_polygon; the former contents of the result are neither read nor released, except
/// that the result may be the subject or the clip itself, which is then replaced. The flag has
/// no effect. When memory runs out, every working structure is released, the inputs keep their
/// counts and std::bad_alloc is thrown.
PVDATABASE_EXPORT void gpc_polygon_clip(gpc_op op, gpc_polygon *subject, gpc_polygon *clip,
                                        gpc_polygon *result, bool keepWork = false);
/// The same combination delivered as triangle strips; the inputs are never released.
PVDATABASE_EXPORT void gpc_tristrip_clip(gpc_op op, gpc_polygon *subject, gpc_polygon *clip,
                                         gpc_tristrip *result, bool keepWork = false);
/// The area of the polygon as triangle strips.
PVDATABASE_EXPORT void gpc_polygon_to_tristrip(gpc_polygon *polygon, gpc_tristrip *result,
                                               bool keepWork = false);

} // namespace EXPORTFUN
