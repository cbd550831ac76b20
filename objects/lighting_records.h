// The record functions of the lighting and normals properties that patches and
// surfaces share (FaceLighting .. SpecularColorReflectance, VertexNormals,
// NormalMode): thin record-shaped calls of the common accessors of
// objects/commonprops.h, so that both class tables name one set.
#pragma once

struct EnumStrs;
struct GObject;
struct PropRecord;

namespace goLighting {
// FaceLighting and EdgeLighting: "none" 0, "flat" 1, "gouraud" 2, "phong" 3.
extern const EnumStrs lightingStrs;
// BackFaceLighting: "unlit" 0, "lit" 1, "reverselit" 2.
extern const EnumStrs backFaceLightingStrs;
// NormalMode: "auto" 1, "manual" 0.
extern const EnumStrs normalModeStrs;

int get_FaceLighting(GObject* o, const PropRecord* r);
void set_FaceLighting(GObject* o, int v, const PropRecord* r);
int get_EdgeLighting(GObject* o, const PropRecord* r);
void set_EdgeLighting(GObject* o, int v, const PropRecord* r);
int get_BackFaceLighting(GObject* o, const PropRecord* r);
void set_BackFaceLighting(GObject* o, int v, const PropRecord* r);
double get_AmbientStrength(GObject* o, const PropRecord* r);
void set_AmbientStrength(GObject* o, double v, const PropRecord* r);
double get_DiffuseStrength(GObject* o, const PropRecord* r);
void set_DiffuseStrength(GObject* o, double v, const PropRecord* r);
double get_SpecularStrength(GObject* o, const PropRecord* r);
void set_SpecularStrength(GObject* o, double v, const PropRecord* r);
double get_SpecularExponent(GObject* o, const PropRecord* r);
void set_SpecularExponent(GObject* o, double v, const PropRecord* r);
double get_SpecularColorReflectance(GObject* o, const PropRecord* r);
void set_SpecularColorReflectance(GObject* o, double v, const PropRecord* r);
// VertexNormals: the persistent array (computed first in automatic mode);
// setting stores a copy and makes NormalMode manual.
void* get_VertexNormals(GObject* o, const PropRecord* r);
void set_VertexNormals(GObject* o, void* v, const PropRecord* r);
int get_NormalMode(GObject* o, const PropRecord* r);
void set_NormalMode(GObject* o, int v, const PropRecord* r);
} // namespace goLighting
