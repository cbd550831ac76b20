// A device polygon whose every array lives in the test (never freed by the
// code under test): points, vertex visibility, face values or (u, v) pairs,
// edge visibility, colours or values, and marker colour sets.
#pragma once

#include <vector>

#include "render/painters/devpoly.h"

struct PolyStore {
    std::vector<wmPoint> points;
    std::vector<uint8_t> visibility;
    std::vector<double> faceValues;
    std::vector<double> uv;
    std::vector<uint8_t> edgeVisibility;
    std::vector<ColorPtr> edgeColors;
    std::vector<double> edgeValues;
    std::vector<double> markerFaceIndices;
    std::vector<ColorPtr> markerEdgeColors;
    DevicePolyFace face{};
    DevicePolyEdges edges{};
    DevicePolyMarkers markers{};
    DevicePoly poly{};

    explicit PolyStore(std::vector<wmPoint> p) : points(std::move(p)) { link(); }
    PolyStore(const PolyStore&) = delete;
    PolyStore& operator=(const PolyStore&) = delete;
    // Points the record at the arrays (empty arrays: none).
    void link()
    {
        auto ptr = [](auto& v) { return v.empty() ? nullptr : v.data(); };
        poly.count = static_cast<int>(points.size());
        poly.points = ptr(points);
        poly.visibility = ptr(visibility);
        poly.closed = 1;
        if (face.kind == devFACE_INTERP)
            face.values = ptr(faceValues);
        if (face.kind == devFACE_TEXTURE)
            face.uv = ptr(uv);
        edges.visibility = ptr(edgeVisibility);
        if (edges.kind == devEDGES_PER_EDGE)
            edges.colors = ptr(edgeColors);
        if (edges.kind == devEDGES_INTERP)
            edges.values = ptr(edgeValues);
        if (!markers.face.color)
            markers.face.indices = ptr(markerFaceIndices);
        if (!markers.edge.color)
            markers.edge.colors = ptr(markerEdgeColors);
    }
    DevicePoly* withFace(int kind)
    {
        face.kind = kind;
        poly.face = &face;
        link();
        return &poly;
    }
    DevicePoly* withEdges(int kind)
    {
        edges.kind = kind;
        poly.edges = &edges;
        link();
        return &poly;
    }
    DevicePoly* withMarkers()
    {
        poly.markers = &markers;
        link();
        return &poly;
    }
};

// The saved copy devPolyClip wants: the record and copies of its sub-records.
struct SavedCopy {
    DevicePoly poly;
    DevicePolyFace face;
    DevicePolyEdges edges;
    DevicePolyMarkers markers;
    explicit SavedCopy(const DevicePoly& p) : poly(p), face{}, edges{}, markers{}
    {
        if (p.face) {
            face = *p.face;
            poly.face = &face;
        }
        if (p.edges) {
            edges = *p.edges;
            poly.edges = &edges;
        }
        if (p.markers) {
            markers = *p.markers;
            poly.markers = &markers;
        }
    }
};
