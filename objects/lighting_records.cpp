/*
 * Adapts the shared lighting accessors to a getter and setter shape that also takes a PropRecord,
 * and defines the name tables of the enumerated properties. The functions ignore the record and
 * pass the object, and in setters the value, straight to the matching ggo_ or sgo_ accessor. No
 * state is kept and no value is checked here, so any checking is up to the callers or the
 * accessors.
 */
#include "objects/lighting_records.h"

#include "objects/commonprops.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace goLighting {

namespace {
constexpr int N = utENUM_NORMAL;
constexpr EnumStrsEntry kLighting[] = {
    {"none", 0, N, nullptr}, {"flat", 1, N, nullptr}, {"gouraud", 2, N, nullptr}, {"phong", 3, N, nullptr}};
constexpr EnumStrsEntry kBackFaceLighting[] = {
    {"unlit", 0, N, nullptr}, {"lit", 1, N, nullptr}, {"reverselit", 2, N, nullptr}};
// The value stored is the second member, not the position in the table: "auto" comes first but
// stands for 1.
constexpr EnumStrsEntry kNormalMode[] = {{"auto", 1, N, nullptr}, {"manual", 0, N, nullptr}};
} // namespace

// The leading number must equal the length of the array beside it, so adding a name means changing
// both. The header's extern declarations give these const objects external linkage.
const EnumStrs lightingStrs = {4, kLighting};
const EnumStrs backFaceLightingStrs = {3, kBackFaceLighting};
const EnumStrs normalModeStrs = {2, kNormalMode};

int get_FaceLighting(GObject* o, const PropRecord*) { return ggo_FaceLighting(o); }
void set_FaceLighting(GObject* o, int v, const PropRecord*) { sgo_FaceLighting(o, v); }
int get_EdgeLighting(GObject* o, const PropRecord*) { return ggo_EdgeLighting(o); }
void set_EdgeLighting(GObject* o, int v, const PropRecord*) { sgo_EdgeLighting(o, v); }
int get_BackFaceLighting(GObject* o, const PropRecord*) { return ggo_BackFaceLighting(o); }
void set_BackFaceLighting(GObject* o, int v, const PropRecord*) { sgo_BackFaceLighting(o, v); }
double get_AmbientStrength(GObject* o, const PropRecord*) { return ggo_AmbientStrength(o); }
void set_AmbientStrength(GObject* o, double v, const PropRecord*) { sgo_AmbientStrength(o, v); }
double get_DiffuseStrength(GObject* o, const PropRecord*) { return ggo_DiffuseStrength(o); }
void set_DiffuseStrength(GObject* o, double v, const PropRecord*) { sgo_DiffuseStrength(o, v); }
double get_SpecularStrength(GObject* o, const PropRecord*) { return ggo_SpecularStrength(o); }
void set_SpecularStrength(GObject* o, double v, const PropRecord*) { sgo_SpecularStrength(o, v); }
double get_SpecularExponent(GObject* o, const PropRecord*) { return ggo_SpecularExponent(o); }
void set_SpecularExponent(GObject* o, double v, const PropRecord*) { sgo_SpecularExponent(o, v); }
double get_SpecularColorReflectance(GObject* o, const PropRecord*) { return ggo_SpecularColorReflectance(o); }
void set_SpecularColorReflectance(GObject* o, double v, const PropRecord*) { sgo_SpecularColorReflectance(o, v); }
void* get_VertexNormals(GObject* o, const PropRecord*) { return ggo_VertexNormals(o); }
// The value arrives untyped and is cast without a check, so the caller must pass an nxArray
// pointer.
void set_VertexNormals(GObject* o, void* v, const PropRecord*) { sgo_VertexNormals(o, static_cast<const nxArray*>(v)); }
int get_NormalMode(GObject* o, const PropRecord*) { return ggo_NormalMode(o); }
void set_NormalMode(GObject* o, int v, const PropRecord*) { sgo_NormalMode(o, v); }

} // namespace goLighting
