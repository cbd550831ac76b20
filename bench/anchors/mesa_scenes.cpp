// Mesa scenes anchor: an OSMesa RGBA context (24-bit depth) on an 800 x 600
// GL_UNSIGNED_BYTE buffer. The driver is the caller's: GALLIUM_DRIVER=llvmpipe
// with LP_NUM_THREADS=1, or GALLIUM_DRIVER=softpipe. A frame is
// glClear(COLOR | DEPTH), the draw, then glFinish(). Prints GL_RENDERER, then
// the figures of every scene:
// - the clear-only frame;
// - big triangle: a half-screen triangle (240 000 pixels), a colour at each
//   vertex, no lighting, depth test on, drawn 20 times per frame, each nearer;
//   fill rate = 20 x 240 000 / (frame - clear-only);
// - textured big triangle: the same scene with a 256 x 256 RGBA texture under
//   GL_REPEAT, mapped 4 times across each side (the texel density of a
//   1024 x 1024 texture mapped once), in two forms: GL_LINEAR filtering with
//   GL_MODULATE by the vertex colours, and GL_NEAREST with GL_REPLACE;
// - mesh: the test surface on an N x N grid of [-3, 3]^2 (N = 200, 500), drawn
//   with glDrawElements from static buffers (position, normal, colour from z),
//   orthographic at elevation 30 and azimuth -37.5, lit (one directional light,
//   ambient + diffuse + specular, shininess 10, two-sided, colour material,
//   normalize, smooth, GL_LESS) and unlit flat;
// - lines: the random walk of 1e5 and 1e6 vertices as one 1-pixel line strip,
//   depth-tested (GL_LEQUAL, so every fragment passes and writes), solid and
//   stippled with glLineStipple(1, 0xF0F0).
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame_timing.h"

namespace {

using anchor::kHeight;
using anchor::kWidth;

// The buffer-object entry points, looked up from the context's library.
PFNGLGENBUFFERSPROC genBuffers;
PFNGLBINDBUFFERPROC bindBuffer;
PFNGLBUFFERDATAPROC bufferData;
PFNGLDELETEBUFFERSPROC deleteBuffers;

template <typename F>
void lookUp(F& f, const char* name)
{
    f = reinterpret_cast<F>(OSMesaGetProcAddress(name));
    if (!f)
        throw std::runtime_error(std::string("no ") + name);
}

void clearOnly()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
}

// Pixel coordinates to normalized device coordinates (identity matrices).
double ndcX(double x) { return 2.0 * x / kWidth - 1.0; }
double ndcY(double y) { return 1.0 - 2.0 * y / kHeight; }

void resetState()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

double bigTriangleFrame()
{
    resetState();
    return anchor::medianFrameSeconds([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 20; ++i) {
            const double z = 0.9 - 0.09 * i;   // each layer nearer than the last
            glColor3d(1, 0, 0);
            glVertex3d(ndcX(0), ndcY(0), z);
            glColor3d(0, 1, 0);
            glVertex3d(ndcX(kWidth), ndcY(0), z);
            glColor3d(0, 0, 1);
            glVertex3d(ndcX(0), ndcY(kHeight), z);
        }
        glEnd();
        glFinish();
    });
}

// The textured big-triangle scene; bilinear: GL_LINEAR + GL_MODULATE, else
// GL_NEAREST + GL_REPLACE.
double bigTextureFrame(GLuint texture, bool bilinear)
{
    resetState();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, bilinear ? GL_MODULATE : GL_REPLACE);
    const double seconds = anchor::medianFrameSeconds([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 20; ++i) {
            const double z = 0.9 - 0.09 * i;
            glColor3d(1, 0, 0);
            glTexCoord2d(0, 0);
            glVertex3d(ndcX(0), ndcY(0), z);
            glColor3d(0, 1, 0);
            glTexCoord2d(4, 0);
            glVertex3d(ndcX(kWidth), ndcY(0), z);
            glColor3d(0, 0, 1);
            glTexCoord2d(0, 4);
            glVertex3d(ndcX(0), ndcY(kHeight), z);
        }
        glEnd();
        glFinish();
    });
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    return seconds;
}

// A 256 x 256 RGBA texture of the same pattern as our 1024 x 1024 one.
GLuint makeTexture()
{
    const int n = 256;
    std::vector<unsigned char> texels(static_cast<size_t>(4) * n * n);
    for (size_t k = 0; k < static_cast<size_t>(n) * n; ++k) {
        texels[4 * k] = static_cast<unsigned char>(255 * (k % 97) / 96);
        texels[4 * k + 1] = static_cast<unsigned char>(255 * (k % 31) / 30);
        texels[4 * k + 2] = 128;
        texels[4 * k + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// ---- mesh -------------------------------------------------------------------------------

struct MeshVertex {
    float position[3];
    float normal[3];
    unsigned char color[4];
};

double surface(double x, double y)
{
    return 3 * (1 - x) * (1 - x) * std::exp(-x * x - (y + 1) * (y + 1)) -
           10 * (x / 5 - x * x * x - std::pow(y, 5)) * std::exp(-x * x - y * y) -
           std::exp(-(x + 1) * (x + 1) - y * y) / 3;
}

unsigned char channel(double v) { return static_cast<unsigned char>(255 * std::fmin(1.0, std::fmax(0.0, v))); }

struct Mesh {
    GLuint vertices = 0, indices = 0;
    GLsizei count = 0;
};

// The grid scaled into the cube [-1, 1]^3 (x and y by 1/3, z by its range),
// normals by central differences of the scaled surface.
Mesh makeMesh(int n)
{
    std::vector<double> z(static_cast<size_t>(n) * n);
    double lo = 1e300, hi = -1e300;
    auto coord = [n](int i) { return -3.0 + 6.0 * i / (n - 1); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double v = surface(coord(i), coord(j));
            z[static_cast<size_t>(j) * n + i] = v;
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
        }
    const double zScale = 2.0 / (hi - lo);
    auto scaled = [&](int i, int j) {
        i = i < 0 ? 0 : (i >= n ? n - 1 : i);
        j = j < 0 ? 0 : (j >= n ? n - 1 : j);
        return (z[static_cast<size_t>(j) * n + i] - lo) * zScale - 1.0;
    };
    const double step = 2.0 / (n - 1);
    std::vector<MeshVertex> v(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            MeshVertex& m = v[static_cast<size_t>(j) * n + i];
            const double s = scaled(i, j);
            m.position[0] = static_cast<float>(-1.0 + step * i);
            m.position[1] = static_cast<float>(-1.0 + step * j);
            m.position[2] = static_cast<float>(s);
            const double dx = (scaled(i + 1, j) - scaled(i - 1, j)) / (2 * step);
            const double dy = (scaled(i, j + 1) - scaled(i, j - 1)) / (2 * step);
            m.normal[0] = static_cast<float>(-dx);
            m.normal[1] = static_cast<float>(-dy);
            m.normal[2] = 1.0f;
            const double t = (s + 1) / 2;   // a blue-to-red colour map
            m.color[0] = channel(1.5 - std::fabs(4 * t - 3));
            m.color[1] = channel(1.5 - std::fabs(4 * t - 2));
            m.color[2] = channel(1.5 - std::fabs(4 * t - 1));
            m.color[3] = 255;
        }
    std::vector<GLuint> idx;
    idx.reserve(6 * static_cast<size_t>(n - 1) * (n - 1));
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const GLuint a = static_cast<GLuint>(j * n + i), b = a + 1, c = a + static_cast<GLuint>(n), d = c + 1;
            idx.insert(idx.end(), {a, b, d, a, d, c});
        }
    Mesh mesh;
    mesh.count = static_cast<GLsizei>(idx.size());
    genBuffers(1, &mesh.vertices);
    bindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
    genBuffers(1, &mesh.indices);
    bindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
               GL_STATIC_DRAW);
    return mesh;
}

void meshView()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half-height of the view volume: sized so that the surface covers about
    // 28 % of the frame (the program prints what it covers).
    const double half = 1.264, aspect = static_cast<double>(kWidth) / kHeight;
    glOrtho(-half * aspect, half * aspect, -half, half, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const double elevation = 30, azimuth = -37.5;
    glRotated(elevation - 90, 1, 0, 0);
    glRotated(-azimuth, 0, 0, 1);
}

void drawMesh(const Mesh& mesh)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    glFinish();
}

void meshState(const Mesh& mesh, bool lit)
{
    resetState();
    meshView();
    bindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    bindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glNormalPointer(GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    if (lit) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();   // the light's direction in eye coordinates
        const GLfloat direction[4] = {0.3f, 0.5f, 1.0f, 0.0f};
        const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
        const GLfloat diffuse[4] = {0.6f, 0.6f, 0.6f, 1.0f};
        const GLfloat specular[4] = {0.9f, 0.9f, 0.9f, 1.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
        glPopMatrix();
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        const GLfloat shine[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, shine);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f);
        glEnable(GL_NORMALIZE);
        glShadeModel(GL_SMOOTH);
    } else {
        glShadeModel(GL_FLAT);
    }
}

void meshDone()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    bindBuffer(GL_ARRAY_BUFFER, 0);
    bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The share of the frame the last drawing covered (pixels not the white clear).
double coverage(const std::vector<unsigned char>& pixels)
{
    size_t covered = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] != 255 || pixels[i + 1] != 255 || pixels[i + 2] != 255)
            ++covered;
    return static_cast<double>(covered) / (static_cast<double>(kWidth) * kHeight);
}

// ---- lines ------------------------------------------------------------------------------

double linesFrame(GLuint buffer, GLsizei n, bool stippled)
{
    resetState();
    glDepthFunc(GL_LEQUAL);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, kWidth, kHeight, 0, -1, 1);   // pixel coordinates, y down
    glLineWidth(1.0f);
    if (stippled) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xF0F0);
    }
    glColor3d(0, 0, 0);
    bindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, nullptr);
    const double seconds = anchor::medianFrameSeconds([n] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_LINE_STRIP, 0, n);
        glFinish();
    });
    glDisableClientState(GL_VERTEX_ARRAY);
    bindBuffer(GL_ARRAY_BUFFER, 0);
    return seconds;
}

}   // namespace

int main()
{
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context) {
        std::fprintf(stderr, "mesa_scenes: no OSMesa context\n");
        return 1;
    }
    if (!OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
        std::fprintf(stderr, "mesa_scenes: cannot bind the buffer\n");
        OSMesaDestroyContext(context);
        return 1;
    }
    int status = 0;
    try {
        lookUp(genBuffers, "glGenBuffers");
        lookUp(bindBuffer, "glBindBuffer");
        lookUp(bufferData, "glBufferData");
        lookUp(deleteBuffers, "glDeleteBuffers");
        std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::fflush(stdout);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1, 1, 1, 1);
        glClearDepth(1.0);
        resetState();

        const double clear = anchor::medianFrameSeconds(clearOnly);
        anchor::printFigure("clear.frame_s", clear);
        const double big = bigTriangleFrame();
        anchor::printFigure("bigtri.frame_s", big);
        anchor::printFigure("bigtri.px_per_s", big > clear ? 20 * 240000.0 / (big - clear) : 0.0);
        {
            GLuint texture = makeTexture();
            for (bool bilinear : {true, false}) {
                const double frame = bigTextureFrame(texture, bilinear);
                const std::string key = bilinear ? "bigtex.bilinear" : "bigtex.nearest";
                anchor::printFigure((key + ".frame_s").c_str(), frame);
                anchor::printFigure((key + ".px_per_s").c_str(),
                                    frame > clear ? 20 * 240000.0 / (frame - clear) : 0.0);
            }
            glDeleteTextures(1, &texture);
        }

        for (int n : {200, 500}) {
            Mesh mesh = makeMesh(n);
            const std::string key = "mesh" + std::to_string(n);
            meshState(mesh, true);
            drawMesh(mesh);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            anchor::printFigure((key + ".coverage").c_str(), coverage(pixels));
            anchor::printFigure((key + ".lit.frame_s").c_str(), anchor::medianFrameSeconds([&] { drawMesh(mesh); }));
            meshState(mesh, false);
            anchor::printFigure((key + ".flat.frame_s").c_str(), anchor::medianFrameSeconds([&] { drawMesh(mesh); }));
            meshDone();
            deleteBuffers(1, &mesh.vertices);
            deleteBuffers(1, &mesh.indices);
        }

        for (size_t n : {size_t{100000}, size_t{1000000}}) {
            const std::vector<float> xy = anchor::randomWalk(n);
            GLuint buffer = 0;
            genBuffers(1, &buffer);
            bindBuffer(GL_ARRAY_BUFFER, buffer);
            bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(xy.size() * sizeof(float)), xy.data(), GL_STATIC_DRAW);
            const std::string key = n == 100000 ? "lines1e5" : "lines1e6";
            anchor::printFigure((key + ".solid.frame_s").c_str(), linesFrame(buffer, static_cast<GLsizei>(n), false));
            anchor::printFigure((key + ".stipple.frame_s").c_str(), linesFrame(buffer, static_cast<GLsizei>(n), true));
            deleteBuffers(1, &buffer);
        }
        if (glGetError() != GL_NO_ERROR) {
            std::fprintf(stderr, "mesa_scenes: a GL call failed\n");
            status = 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mesa_scenes: %s\n", e.what());
        status = 1;
    }
    OSMesaDestroyContext(context);
    return status;
}
