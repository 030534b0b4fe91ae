#include "KtGiEdgeData.h"

#include "KtGiFaceData.h"
#include "KtGiMapper.h"
#include "KtGiVertexData.h"

#include <gtest/gtest.h>

// The data objects borrow the caller's arrays: a getter must answer the very address it was
// given (the metafile writer reads through it), and null again once null is set.
TEST(KtGiEdgeData, BorrowsTheCallersArrays)
{
    KtGiEdgeData edges;
    EXPECT_EQ(edges.colors(), nullptr);
    EXPECT_EQ(edges.trueColors(), nullptr);
    EXPECT_EQ(edges.layerIds(), nullptr);
    EXPECT_EQ(edges.linetypeIds(), nullptr);
    EXPECT_EQ(edges.selectionMarkers(), nullptr);
    EXPECT_EQ(edges.visibility(), nullptr);

    const short colors[] = {1, 2, 3};
    const std::int64_t markers[] = {10, 20, 30};
    const std::uint8_t visible[] = {1, 0, 1};
    edges.setColors(colors);
    edges.setSelectionMarkers(markers);
    edges.setVisibility(visible);
    EXPECT_EQ(edges.colors(), colors);
    EXPECT_EQ(edges.selectionMarkers(), markers);
    EXPECT_EQ(edges.visibility(), visible);
    EXPECT_EQ(edges.layerIds(), nullptr);

    edges.setColors(nullptr);
    EXPECT_EQ(edges.colors(), nullptr);
}

TEST(KtGiFaceData, BorrowsTheCallersArraysAndFreesNone)
{
    KtGeVector3d normals[] = {KtGeVector3d(0, 0, 1), KtGeVector3d(1, 0, 0)};
    const KtGiMapper mappers[2];
    {
        KtGiFaceData faces;
        EXPECT_EQ(faces.normals(), nullptr);
        EXPECT_EQ(faces.materials(), nullptr);
        faces.setNormals(normals);
        faces.setMappers(mappers);
        EXPECT_EQ(faces.normals(), normals);
        EXPECT_EQ(faces.mappers(), mappers);
        EXPECT_EQ(faces.colors(), nullptr);
    }
    EXPECT_DOUBLE_EQ(normals[1].x, 1.0);
}

TEST(KtGiVertexData, StartsCounterClockwiseAndKeepsNoMappingCoordinates)
{
    KtGiVertexData vertices;
    EXPECT_EQ(vertices.orientationFlag(), kKtGiCounterClockwise);
    EXPECT_EQ(static_cast<int>(vertices.orientationFlag()), -1);
    EXPECT_EQ(vertices.normals(), nullptr);
    EXPECT_EQ(vertices.trueColors(), nullptr);

    const KtGePoint3d coords[] = {KtGePoint3d(0, 0, 0)};
    vertices.setMappingCoords(KtGiVertexData::kAllChannels, coords);
    EXPECT_EQ(vertices.mappingCoords(KtGiVertexData::kAllChannels), nullptr);
    EXPECT_EQ(vertices.mappingCoords(KtGiVertexData::kMapChannels), nullptr);

    vertices.setOrientationFlag(kKtGiClockwise);
    EXPECT_EQ(vertices.orientationFlag(), kKtGiClockwise);
}
