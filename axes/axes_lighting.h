// The lighting records an axes owns and hands to the lit drawing of its
// children: the light list gathered before a Z-buffer draw, the viewer, the
// material of the child being drawn and the scratch record of one lit
// triangle. They are data only; the Z-buffer drawing of the axes fills them,
// the patch and surface drawing and the lighting model read them.
//
// Space: positions and vectors are data coordinates divided component-wise by
// the axes' DataAspectRatio.
#pragma once

#include <cstdint>

#include "platform/wm/color.h"

struct LightSource {
    double x, y, z;        // position (local light) or direction (infinite light)
    ColorPtr color;        // the light's Color; owned by the list while it holds it
    int32_t local;         // the light's Style: 0 infinite, 1 local
};

struct LightList {
    LightSource* lights;   // utilities-library memory, replaced at every draw; null when count is 0
    int32_t count;
};

struct LightingViewer {
    ColorPtr ambient;      // the axes' AmbientLightColor (borrowed; follows its replacement)
    double x, y, z;        // the view vector (the viewpoint itself when local)
    int32_t local;         // Projection: 1 perspective
};

struct LightingMaterial {
    int32_t lightingMode;  // written by the drawing child: 1 flat, 2 gouraud, 3 phong, else unlit
    int32_t backFaceLighting;
    double ambientStrength;
    double diffuseStrength;
    double specularStrength;
    double specularColorReflectance;
    double specularExponent;
};

struct LitTriangle {
    double positions[3][3];   // three vertices, x y z each
    double normals[3][3];     // their normals
    double faceNormal[3];
};

// Frees the light array and the colours it holds; the list is left empty.
void free_LightList(LightList* list);

// The records of an axes are reached through get_axis_lightList,
// get_axis_lightingViewer, get_axis_lightingMaterial and get_axis_litTriangle
// (axes/axes_accessors.h). The light list is rebuilt before each Z-buffer
// draw of an axes with lights in effect; its count is the number of records
// filled.
