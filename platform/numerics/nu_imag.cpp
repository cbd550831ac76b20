// Numerics: the imaginary part of a host array, in gateway form.
#include <cstddef>
#include <cstdint>

#include "platform/numerics.h"

namespace {

// Element i of raw data of a numeric class, as double.
double elementAsDouble(const void* data, nxClassID id, size_t i)
{
    // The cast must match the real storage, so id has to be the class of the array that owns data.
    // Each listed class converts to double exactly; any other class, 64-bit integers among them,
    // yields 0.
    switch (id) {
    case nxDOUBLE_CLASS: return static_cast<const double*>(data)[i];
    case nxSINGLE_CLASS: return static_cast<const float*>(data)[i];
    case nxINT8_CLASS: return static_cast<const int8_t*>(data)[i];
    case nxUINT8_CLASS: return static_cast<const uint8_t*>(data)[i];
    case nxINT16_CLASS: return static_cast<const int16_t*>(data)[i];
    case nxUINT16_CLASS: return static_cast<const uint16_t*>(data)[i];
    case nxINT32_CLASS: return static_cast<const int32_t*>(data)[i];
    case nxUINT32_CLASS: return static_cast<const uint32_t*>(data)[i];
    default: return 0.0;
    }
}

} // namespace

void nuImag(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 1, 1);
    const nxArray* in = prhs[0];
    // Checked before anything is created, so a rejected input leaves plhs[0] unassigned.
    if (!nxIsNumeric(in) && !nxIsChar(in) && !nxIsLogical(in))
        nxErrMsgTxt("Input must be numeric, char or logical.");
    nxArray* out = nxCreateNumericArray(nxGetNumberOfDimensions(in), nxGetDimensions(in),
                                        nxDOUBLE_CLASS, nxREAL);
    // Null means the input has no imaginary part; the new array then keeps its initial zeros.
    const void* imag = nxGetImagData(in);
    if (imag) {
        double* pr = nxGetPr(out);
        nxClassID id = nxGetClassID(in);
        size_t count = nxGetNumberOfElements(in);
        // Linear indexing covers any number of dimensions, because input and output have the same
        // shape.
        for (size_t i = 0; i < count; ++i)
            pr[i] = elementAsDouble(imag, id, i);
    }
    plhs[0] = out;
}
