// What the normals of patches and surfaces share: the vector steps, the
// vertex normal sums and their means, and storing the two normal matrices.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "objects/commonprops.h"
#include "platform/nx.h"

struct NormalV3 {
    double x, y, z;
};
inline NormalV3 normalSub(NormalV3 a, NormalV3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline NormalV3 normalCross(NormalV3 a, NormalV3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline bool normalFinite(NormalV3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// The sums of the normals added to each row of a rows-by-3 matrix (zeroed);
// finish() leaves their means, NaN in a row nothing was added to.
class VertexNormalSums {
public:
    VertexNormalSums(double* normals, size_t rows) : vn_(normals), rows_(rows), counts_(rows, 0) {}
    void add(size_t row, NormalV3 n)
    {
        vn_[row] += n.x;
        vn_[row + rows_] += n.y;
        vn_[row + 2 * rows_] += n.z;
        ++counts_[row];
    }
    void finish()
    {
        for (size_t r = 0; r < rows_; ++r)
            for (size_t c = 0; c < 3; ++c)
                vn_[r + c * rows_] = counts_[r] ? vn_[r + c * rows_] / counts_[r] : NAN;
    }

private:
    double* vn_;
    size_t rows_;
    std::vector<int> counts_;
};

// Makes the vertexRows-by-3 and faceRows-by-3 normal matrices (zeroed), has
// fill(vertex, face) compute them, and stores them in the object, keeping its
// NormalMode.
template <class Fill>
void storeNormals(GObject* o, size_t vertexRows, size_t faceRows, Fill&& fill)
{
    const int mode = ggo_NormalMode(o);
    nxArray* vertex = nxCreateDoubleMatrix(vertexRows, 3);
    nxArray* face = nullptr;
    try {
        face = nxCreateDoubleMatrix(faceRows, 3);
        fill(vertex, face);
        // The vertex normals first: storing them drops the face normals.
        sgo_VertexNormals(o, vertex);
        sgo_FaceNormals(o, face);
        sgo_NormalModeRaw(o, mode);
    } catch (...) {
        nxDestroyArray(vertex);
        nxDestroyArray(face);
        throw;
    }
    nxDestroyArray(vertex);
    nxDestroyArray(face);
}
