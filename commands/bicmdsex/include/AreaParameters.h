// The measurements of one AREA run: the polygon being picked and the running totals.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"

#include "EntityParameters.h"

/// What one AREA run measures: the points of the polygon being picked, the last area and
/// perimeter added (as absolute values) and the signed totals of the run.
class PVBICMDSEX_API_CXX AreaParameters : public EntityParameters
{
public:
    /// No points (grow length 8), all values 0, nothing added yet.
    AreaParameters();
    ~AreaParameters() override;

    AreaParameters(const AreaParameters &other);
    AreaParameters &operator=(const AreaParameters &other);

    /// Replaces the points by a copy of points; nothing happens for the own array.
    void setArea(const KtArray<KtGePoint3d> &points);
    /// Copies the points into points; nothing happens for the own array.
    void getArea(KtArray<KtGePoint3d> &points) const;
    /// Appends one point of the polygon.
    void addPoint(const KtGePoint3d &point);
    /// The last area becomes |value|; value is added to the total area; something was measured.
    void addArea(double value);
    /// The last perimeter becomes |value|; value is added to the total perimeter.
    void addPerimeter(double value);
    void getTotalArea(double &value) const;
    void getTotalPerimeter(double &value) const;

    /// Copies the list data, the points, the measured flag and the four values of other.
    void copyFrom(const AreaParameters &other);

    int pointCount() const { return m_points.length(); }

    double area() const { return m_area; }

    double perimeter() const { return m_perimeter; }

    bool hasArea() const { return m_hasArea; }

private:
    KtArray<KtGePoint3d> m_points{0, 8};
    double m_area = 0.0;
    double m_perimeter = 0.0;
    double m_totalArea = 0.0;
    double m_totalPerimeter = 0.0;
    bool m_hasArea = false;
};
