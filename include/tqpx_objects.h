// Object records and classes: the class id variables (each -1 until its class is
// registered at the first construction) and the header accessors.
#pragma once

#include <cstdint>

extern int32_t HObject_class;
extern int32_t GObject_class;
extern int32_t ROOT_object;
extern int32_t FIGURE_object;
extern int32_t UIMENU_object;
extern int32_t UICONTROL_object;
extern int32_t AXES_object;
extern int32_t TEXT_object;
extern int32_t LINE_object;
extern int32_t PATCH_object;
extern int32_t SURFACE_object;
extern int32_t RECTANGLE_object;
extern int32_t LIGHT_object;
extern int32_t IMAGE_object;
extern int32_t UICONTEXTMENU_object;
extern int32_t UITOOLBAR_object;
extern int32_t UIPUSHTOOL_object;
extern int32_t UITOGGLETOOL_object;

int32_t hoGetClass(const void* object);
void hoSetClass(void* object, int32_t classNumber);
double hoGetHandle(const void* object);
void hoSetHandle(void* object, double handle);
