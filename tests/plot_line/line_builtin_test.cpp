#include "line_support.h"
