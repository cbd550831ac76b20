// Helpers shared by the value-type sources (objects/vt_*.cpp) only: reading a
// numeric host array as doubles, allocating records, saturating conversions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/nx.h"
#include "platform/ut.h"

// The doubles of a numeric (or logical, or empty no-class) host array. A
// character array or another class raises "Value must be numeric" (or the
// given message). A non-double array is read through a double copy that the
// destructor destroys, so no error path leaks it.
class vtDoubles {
public:
    explicit vtDoubles(const nxArray* value, const char* notNumeric = "Value must be numeric");
    ~vtDoubles();
    vtDoubles(const vtDoubles&) = delete;
    vtDoubles& operator=(const vtDoubles&) = delete;

    const double* data() const { return data_; }
    size_t count() const { return count_; }
    double operator[](size_t i) const { return data_[i]; }

private:
    nxArray* copy_ = nullptr;
    const double* data_ = nullptr;
    size_t count_ = 0;
};

// Whether a host array holds numbers that vtDoubles reads.
bool vtIsNumericLike(const nxArray* value);

// A new zero-filled record of T from the raising allocator (T trivially copyable).
template <class T>
T* vtNew()
{
    void* p = utMallocWithCheck(sizeof(T));
    std::memset(p, 0, sizeof(T));
    return static_cast<T*>(p);
}

// A new zero-filled array of count T (null for count 0).
template <class T>
T* vtNewArray(size_t count)
{
    if (count == 0)
        return nullptr;
    if (count > SIZE_MAX / sizeof(T))
        nxErrMsg(18);
    void* p = utMallocWithCheck(count * sizeof(T));
    std::memset(p, 0, count * sizeof(T));
    return static_cast<T*>(p);
}

// Saturating conversion to a 16-bit coordinate: truncation toward zero, NaN 0,
// clamped to -32767..32767.
int16_t vtDbl2Short(double x);

// The characters of a row of a character array as bytes: UTF-8, or in a
// multibyte character set a character whose high byte is a lead byte as both
// bytes, high byte first. Returns a new string (utStrdup rules).
char* vtCharsToString(const nxChar* chars, size_t count, size_t stride);
