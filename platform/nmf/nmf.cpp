// The data-file stand-in: writes host arrays in the format laid out in
// platform/nmf.h and reads them back, refusing anything in a file that does not
// describe a valid array before it allocates for it.
//
// Divisions: the file record and errors; encoding (nmfPutArray); decoding
// (nmfGetNextArray); open and close.
//
// Invariants of decoding: the reader never allocates more than a small constant
// times the bytes it has checked are left in the file (every element of a cell
// or struct costs at least one file byte; every data byte is one file byte), never
// nests deeper than nmfMaxDepth, and every array it made is either stored in its
// parent or destroyed when decoding fails.

#include "platform/nmf.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Turns host arrays into byte records and back through two mirrored classes. Writing builds a
// whole record in an Encoder's memory buffer and hands it to the stream in one call. Reading pulls
// bytes through a Decoder, which moves the file's offset forward and compares each request with
// the size taken at opening. Cells and structs recurse through slot and array in both classes, so
// a change to one side's byte order or limits needs the same change on the other. Encoding
// problems travel as a private exception and become a status code, while decoding problems raise a
// host error and leave the file marked corrupt.
static_assert(sizeof(nxLogical) == 1);
// Element data is copied in bulk between host memory and the record, so the host's element types
// must have exactly the widths that fileElementSize gives.
static_assert(sizeof(nxChar) == 2);
static_assert(sizeof(float) == 4 && sizeof(double) == 8);

// ---- the file record and errors ----------------------------------------------

namespace {

constexpr unsigned char kMagic[4] = {0x89, 'N', 'M', 'F'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 8;
constexpr uint8_t kEmptySlot = 255;
constexpr uint8_t kComplexFlag = 1;

enum class Mode { Read, Write };

// A failed nmfOpen returns no nmfFile to hold its cause, so the cause is kept here, shared by all
// openings and cleared at the start of each.
std::string lastOpenError;

}  // namespace

struct nmfFile {
    std::FILE* fp = nullptr;
    std::string name;
    Mode mode = Mode::Read;
    // Taken once by nmfOpen; bytes added to the file later are not seen.
    uint64_t size = 0;        // reading: bytes in the file
    // Counts bytes decoded rather than the stream's position; the two differ briefly while slot
    // peeks at a byte. It never passes size, which left() relies on.
    uint64_t offset = 0;      // reading: bytes consumed
    bool corrupt = false;     // reading: a decoding failure happened (sticky)
    // nmfGetError hands out a pointer into this string, so assigning to it or deleting the record
    // ends that pointer's life.
    std::string error;        // the last failure, "" when none
};

namespace {

// A decoding failure: records the cause and raises the host error.
[[noreturn]] void corrupt(nmfFile* file, const std::string& why) {
    // Keeps the first cause. The offset in the text is where the failing item starts when need()
    // refuses it, since read() advances only after success.
    if (!file->corrupt) {
        file->corrupt = true;
        file->error = "offset " + std::to_string(file->offset) + ": " + why;
    }
    nxErrMsgTxt("File '%s' is corrupt or truncated.", file->name.c_str());
}

// Takes an int so that Decoder can test a raw byte from the file before casting it to nxClassID.
bool isDataClass(int c) {
    return (c >= nxDOUBLE_CLASS && c <= nxLOGICAL_CLASS) || c == nxCHAR_CLASS;
}

// Bytes per element of one part, real or imaginary; 0 for classes that have no flat element data,
// such as cell and struct.
size_t fileElementSize(int c) {
    switch (c) {
        case nxDOUBLE_CLASS: return 8;
        case nxSINGLE_CLASS: return 4;
        case nxINT8_CLASS: case nxUINT8_CLASS: case nxLOGICAL_CLASS: return 1;
        case nxINT16_CLASS: case nxUINT16_CLASS: case nxCHAR_CLASS: return 2;
        case nxINT32_CLASS: case nxUINT32_CLASS: return 4;
        default: return 0;
    }
}

// Elements of width `width` at p between file order (little-endian) and memory.
void swapToFileOrder(unsigned char* p, size_t count, size_t width) {
    // Reversing bytes undoes itself, so the same function serves writing and reading. On a
    // little-endian machine it does nothing.
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < count; ++i) {
            unsigned char* e = p + i * width;
            // For width 4 this swaps bytes 0 and 3, then 1 and 2; for width 1 the loop does not
            // run.
            for (size_t j = 0; j < width / 2; ++j) std::swap(e[j], e[width - 1 - j]);
        }
    }
}

// ---- encoding ------------------------------------------------------------------

// An encoding refusal: status 1 with its cause.
struct Refusal {
    // Thrown from any depth of the recursion and caught in nmfPutArray, which passes this text on
    // through nmfGetError.
    std::string why;
};

// Collects one complete record in out. A refusal can leave out half filled, which does no harm
// because nmfPutArray then drops it without touching the file.
class Encoder {
public:
    std::vector<unsigned char> out;

    void u8(uint8_t v) { out.push_back(v); }
    void u32(uint32_t v) {
        // Shifting gives the low byte first whatever the machine's own order: 0x01020304 is
        // written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void text(const char* s, const char* what) {
        size_t n = std::strlen(s);
        // Checked before the length is narrowed to 32 bits, with the same limit that Decoder::text
        // applies.
        if (n > nmfMaxNameLength)
            throw Refusal{std::string(what) + " longer than " + std::to_string(nmfMaxNameLength) +
                          " bytes"};
        u32(static_cast<uint32_t>(n));
        out.insert(out.end(), s, s + n);
    }
    void bytes(const void* data, size_t count, size_t width) {
        // Remembers an index, not a pointer, because the insert may move the buffer.
        size_t at = out.size();
        const auto* p = static_cast<const unsigned char*>(data);
        out.insert(out.end(), p, p + count * width);
        // Swaps the copy inside out, so the caller's const array is left as it was.
        swapToFileOrder(out.data() + at, count, width);
    }

    // Null stands for an empty slot and costs one marker byte. Another array begins with its class
    // byte in the same position, which is how the reader tells the two apart.
    void slot(const nxArray* a, size_t depth) {
        if (!a) u8(kEmptySlot);
        else array(a, depth);
    }

    // Runs the checks on this array before writing its first byte, then writes in the order
    // Decoder::array reads. The depth argument is 1 for the variable itself and grows by one for
    // each cell or struct around an element.
    void array(const nxArray* a, size_t depth) {
        if (depth > nmfMaxDepth)
            throw Refusal{"cells and structs nested deeper than " + std::to_string(nmfMaxDepth) +
                          " levels"};
        nxClassID c = nxGetClassID(a);
        size_t n = nxGetNumberOfElements(a);
        bool storable = c == nxUNKNOWN_CLASS || c == nxCELL_CLASS || c == nxSTRUCT_CLASS ||
                        isDataClass(c);
        if (!storable)
            throw Refusal{std::string("arrays of class '") + nxGetClassName(a) +
                          "' cannot be stored"};
        // Class 0 has no body in the format, so elements could not be represented.
        if (c == nxUNKNOWN_CLASS && n != 0) throw Refusal{"an array of no class holds elements"};
        size_t ndim = nxGetNumberOfDimensions(a);
        if (ndim < 2 || ndim > nmfMaxDimensions)
            throw Refusal{"more than " + std::to_string(nmfMaxDimensions) + " dimensions"};
        const size_t* dims = nxGetDimensions(a);
        for (size_t i = 0; i < ndim; ++i)
            if (dims[i] > nxMaxDimension)
                throw Refusal{"a dimension larger than the host allows"};
        // With no fields the elements write no bytes, and the reader, having no byte count to
        // check n against, applies this same limit.
        if (c == nxSTRUCT_CLASS && nxGetNumberOfFields(a) == 0 && n > nxMaxDimension)
            throw Refusal{"a struct array without fields larger than the host allows"};
        bool complex = nxIsComplex(a) && (c == nxDOUBLE_CLASS || c == nxSINGLE_CLASS);
        u8(static_cast<uint8_t>(c));
        u8(complex ? kComplexFlag : 0);
        u32(static_cast<uint32_t>(ndim));
        for (size_t i = 0; i < ndim; ++i) u64(dims[i]);

        // Writes each element as exactly 0 or 1, because the reader treats any other byte as
        // corruption.
        if (c == nxLOGICAL_CLASS) {
            const nxLogical* l = nxGetLogicals(a);
            for (size_t i = 0; i < n; ++i) u8(l[i] ? 1 : 0);
        } else if (isDataClass(c)) {
            size_t width = fileElementSize(c);
            // An empty array has no data to copy, so the host's data pointer is not used for it.
            if (n) bytes(nxGetData(a), n, width);
            if (complex && n) bytes(nxGetImagData(a), n, width);
        } else if (c == nxCELL_CLASS) {
            for (size_t i = 0; i < n; ++i) slot(nxGetCell(a, i), depth + 1);
        } else if (c == nxSTRUCT_CLASS) {
            int nf = nxGetNumberOfFields(a);
            u32(static_cast<uint32_t>(nf));
            // The names come once, ahead of all elements; the slots that follow carry no names and
            // are matched to fields by position alone.
            for (int f = 0; f < nf; ++f) text(nxGetFieldNameByNumber(a, f), "a field name");
            for (size_t e = 0; e < n; ++e)
                for (int f = 0; f < nf; ++f) slot(nxGetFieldByNumber(a, e, f), depth + 1);
        }
    }
};

// ---- decoding -------------------------------------------------------------------

// Destroys an array under construction unless it was handed on.
class ArrayGuard {
public:
    explicit ArrayGuard(nxArray* a) : a_(a) {}
    // Also runs when corrupt() raises in the middle of decoding, which frees the half-built parent
    // together with the elements already stored in it.
    ~ArrayGuard() { nxDestroyArray(a_); }
    ArrayGuard(const ArrayGuard&) = delete;
    ArrayGuard& operator=(const ArrayGuard&) = delete;
    nxArray* get() const { return a_; }
    // Hands ownership to the caller. Clearing a_ is what keeps the destructor from destroying the
    // returned array.
    nxArray* release() {
        nxArray* a = a_;
        a_ = nullptr;
        return a;
    }

private:
    nxArray* a_;
};

// Reads one variable from the file's current offset. Its methods do not return failures: each goes
// through corrupt(), which leaves by raising the host error, so callers use results without
// checking them.
class Decoder {
public:
    explicit Decoder(nmfFile* file) : f_(file) {}

    // Cannot wrap below zero, because nmfOpen starts offset within size and each advance is
    // preceded by need().
    uint64_t left() const { return f_->size - f_->offset; }

    // Call it before allocating for a count taken from the file. A claim of a billion elements
    // with 20 bytes left then fails here without using memory.
    void need(uint64_t count, const char* what) {
        if (count > left())
            corrupt(f_, std::string(what) + " needs " + std::to_string(count) + " bytes, " +
                            std::to_string(left()) + " left");
    }

    void read(void* into, size_t count, const char* what) {
        need(count, what);
        // The size check has passed, so a short read means a stream error or a file that shrank
        // after opening. A zero count skips fread, since the target may then be a null pointer
        // from an empty vector.
        if (count && std::fread(into, 1, count, f_->fp) != count)
            corrupt(f_, std::string("the file ended early while reading ") + what);
        f_->offset += count;
    }

    uint8_t u8(const char* what) {
        unsigned char b;
        read(&b, 1, what);
        return b;
    }
    uint32_t u32(const char* what) {
        unsigned char b[4];
        read(b, 4, what);
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    uint64_t u64(const char* what) {
        unsigned char b[8];
        read(b, 8, what);
        uint64_t v = 0;
        // Starts at the last byte, the most significant, and shifts it up as the lower ones join.
        for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
        return v;
    }

    std::string text(const char* what) {
        uint32_t n = u32(what);
        // Limits the allocation below to nmfMaxNameLength bytes, whatever length the file claims.
        if (n > nmfMaxNameLength)
            corrupt(f_, std::string(what) + " of " + std::to_string(n) + " bytes is too long");
        std::string s(n, '\0');
        read(s.data(), n, what);
        // Names go to the host as C strings, so one holding "ab", a NUL and "c" would silently
        // arrive as "ab".
        if (s.find('\0') != std::string::npos)
            corrupt(f_, std::string(what) + " holds a NUL byte");
        return s;
    }

    // A slot of a cell or struct: null for an empty slot.
    nxArray* slot(size_t depth) {
        need(1, "an element");
        // Peeks at the byte that is either the empty-slot marker or a class id. The offset moves
        // only for the marker; otherwise the byte is pushed back and array() reads and counts it
        // again as the class id.
        int c = std::fgetc(f_->fp);
        if (c == EOF) corrupt(f_, "the file ended early while reading an element");
        if (c == kEmptySlot) {
            ++f_->offset;
            return nullptr;
        }
        if (std::ungetc(c, f_->fp) == EOF) corrupt(f_, "the file could not be read");
        return array(depth);
    }

    // Decodes an array whose class byte is next. The caller owns the result and must store or
    // destroy it. Checks run from cheap to costly: depth, class, flags, dimensions, then the
    // body's size, and only then is the array created.
    nxArray* array(size_t depth) {
        if (depth > nmfMaxDepth)
            corrupt(f_, "cells and structs nested deeper than " + std::to_string(nmfMaxDepth) +
                            " levels");
        int c = u8("a class id");
        uint8_t flags = u8("the array flags");
        bool known = c == nxUNKNOWN_CLASS || c == nxCELL_CLASS || c == nxSTRUCT_CLASS ||
                     isDataClass(c);
        if (!known) corrupt(f_, "class id " + std::to_string(c) + " is not storable");
        // Refuses flag bits this version does not define rather than ignoring them.
        if (flags & ~kComplexFlag) corrupt(f_, "unknown array flags");
        bool complex = flags & kComplexFlag;
        if (complex && c != nxDOUBLE_CLASS && c != nxSINGLE_CLASS)
            corrupt(f_, "only double and single arrays can be complex");

        uint32_t ndim = u32("the number of dimensions");
        if (ndim < 2 || ndim > nmfMaxDimensions)
            corrupt(f_, std::to_string(ndim) + " dimensions");
        need(uint64_t{8} * ndim, "the dimensions");
        size_t dims[nmfMaxDimensions];
        size_t n = 1;
        bool overflow = false;
        for (uint32_t i = 0; i < ndim; ++i) {
            uint64_t d = u64("a dimension");
            // Matters where size_t is 32 bits: the cast on the next line would cut the value and
            // make a huge dimension look small.
            if (d > SIZE_MAX) overflow = true;
            dims[i] = static_cast<size_t>(d);
            // Without this, 2^33 by 2^33 would wrap to 0 elements with a 64-bit size_t and pass as
            // an empty array.
            if (__builtin_mul_overflow(n, dims[i], &n)) overflow = true;
        }
        if (overflow) corrupt(f_, "the element count overflows");
        // An empty array costs no file bytes, so no size check below bounds its
        // dimensions: refuse those the host could not make itself.
        if (n == 0)
            for (uint32_t i = 0; i < ndim; ++i)
                if (dims[i] > nxMaxDimension)
                    corrupt(f_, "dimension " + std::to_string(i + 1) + " of an empty array is " +
                                    std::to_string(dims[i]) + ", more than the host allows");

        if (c == nxUNKNOWN_CLASS) {
            if (n != 0) corrupt(f_, "an array of no class holds elements");
            ArrayGuard a(nxCreateEmpty());
            // Keeps the stored shape, so a 0-by-3 empty array does not come back as the host's
            // default empty.
            nxSetDimensions(a.get(), dims, ndim);
            return a.release();
        }
        if (isDataClass(c)) return data(static_cast<nxClassID>(c), complex, ndim, dims, n);
        if (c == nxCELL_CLASS) {
            // A 1000-by-1000 cell array claims a million slots, so it is refused here unless a
            // million bytes remain.
            need(n, "the cell elements");   // at least one byte each
            ArrayGuard a(nxCreateCellArray(ndim, dims));
            for (size_t i = 0; i < n; ++i) {
                nxArray* e = slot(depth + 1);
                // The parent takes over the element here, so from this point the guard on the
                // parent covers it too. An empty slot is left as nxCreateCellArray made it.
                if (e) nxSetCell(a.get(), i, e);
            }
            return a.release();
        }
        // Struct is the one known class not handled above.
        return structure(ndim, dims, n, depth);
    }

    nxArray* data(nxClassID c, bool complex, size_t ndim, const size_t* dims, size_t n) {
        size_t width = fileElementSize(c);
        size_t bytes;
        // 2^61 doubles take 2^64 bytes, which wraps to 0 in 64 bits and would pass the size check.
        // Without overflow, a complex 2-by-3 double needs 6 * 16 = 96 bytes.
        if (__builtin_mul_overflow(n, width * (complex ? 2 : 1), &bytes))
            corrupt(f_, "the element data overflows");
        need(bytes, "the element data");
        if (c == nxLOGICAL_CLASS) {
            // Read into a plain byte buffer first, so each value is checked before it is stored as
            // an nxLogical.
            std::vector<unsigned char> raw(n);
            read(raw.data(), n, "the element data");
            // The logical constructor used here takes two dimensions, so a 2-by-3-by-4 array is
            // made as 2 by 12 and then reshaped, with the same 24 elements in the same order. For
            // an empty array rest is 0, which also avoids dividing by a zero first dimension.
            size_t rest = n && dims[0] ? n / dims[0] : 0;
            ArrayGuard a(nxCreateLogicalMatrix(dims[0], rest));
            nxSetDimensions(a.get(), dims, ndim);
            nxLogical* l = nxGetLogicals(a.get());
            for (size_t i = 0; i < n; ++i) {
                if (raw[i] > 1) corrupt(f_, "a logical element is neither 0 nor 1");
                l[i] = raw[i] == 1;
            }
            return a.release();
        }
        ArrayGuard a(c == nxCHAR_CLASS ? nxCreateCharArray(ndim, dims)
                                       : nxCreateNumericArray(ndim, dims, c,
                                                              complex ? nxCOMPLEX : nxREAL));
        if (n) {
            auto* re = static_cast<unsigned char*>(nxGetData(a.get()));
            read(re, n * width, "the element data");
            swapToFileOrder(re, n, width);
            // The imaginary part follows as a second complete block; it is not interleaved with
            // the real part. The need() call above already counted both.
            if (complex) {
                auto* im = static_cast<unsigned char*>(nxGetImagData(a.get()));
                read(im, n * width, "the imaginary data");
                swapToFileOrder(im, n, width);
            }
        }
        return a.release();
    }

    // Reads the field names, then the slots. All names are checked before the array is created,
    // because the host takes the full list at creation.
    nxArray* structure(size_t ndim, const size_t* dims, size_t n, size_t depth) {
        uint32_t nf = u32("the number of fields");
        // Elements without fields cost no file bytes either.
        if (nf == 0 && n > nxMaxDimension)
            corrupt(f_, "a struct array without fields of " + std::to_string(n) +
                            " elements is larger than the host allows");
        // The product is formed in 64 bits: 2^30 fields times 4 would wrap to 0 in 32 bits and ask
        // for nothing.
        need(uint64_t{4} * nf, "the field names");   // a length word each
        // The host takes field counts and field numbers as int, so the casts below depend on this
        // limit.
        if (nf > static_cast<uint32_t>(INT32_MAX)) corrupt(f_, "too many fields");
        std::vector<std::string> names;
        names.reserve(nf);
        for (uint32_t f = 0; f < nf; ++f) {
            std::string name = text("a field name");
            // Fields are identified by name as well as position, so a repeated name is treated as
            // corruption.
            for (const std::string& seen : names)
                if (seen == name) corrupt(f_, "field '" + name + "' appears twice");
            names.push_back(std::move(name));
        }
        size_t slots;
        if (__builtin_mul_overflow(n, static_cast<size_t>(nf), &slots))
            corrupt(f_, "the struct slot count overflows");
        // Three elements with four fields need at least 12 bytes, one for each slot, even if all
        // slots are empty.
        need(slots, "the struct elements");   // at least one byte each
        std::vector<const char*> pointers;
        pointers.reserve(nf);
        // Taken only once names is complete, since moving a short string can move its characters.
        // names must outlive the nxCreateStructArray call.
        for (const std::string& name : names) pointers.push_back(name.c_str());
        ArrayGuard a(nxCreateStructArray(ndim, dims, static_cast<int>(nf), pointers.data()));
        // Element outside, field inside, as in Encoder::array; exchanging the loops would put
        // values into the wrong fields.
        for (size_t e = 0; e < n; ++e)
            for (uint32_t f = 0; f < nf; ++f) {
                nxArray* v = slot(depth + 1);
                if (v) nxSetFieldByNumber(a.get(), e, static_cast<int>(f), v);
            }
        return a.release();
    }

private:
    nmfFile* f_;
};

}  // namespace

// ---- nmfPutArray and nmfGetNextArray --------------------------------------------------

int nmfPutArray(nmfFile* file, const nxArray* array) {
    if (!file) return 1;
    if (file->mode != Mode::Write) {
        file->error = "the file is not open for writing";
        return 1;
    }
    if (!array) {
        file->error = "no array";
        return 1;
    }
    Encoder enc;
    try {
        enc.text(nxGetName(array), "the variable name");
        // Depth starts at 1 here and in nmfGetNextArray, so both sides count the variable itself
        // as the first level and agree on the deepest nesting.
        enc.array(array, 1);
    } catch (const Refusal& r) {
        file->error = r.why;
        return 1;
    }
    // The stream is buffered, so a full disk may not show here; nmfClose reports what fails later.
    if (std::fwrite(enc.out.data(), 1, enc.out.size(), file->fp) != enc.out.size()) {
        file->error = std::string("write failed: ") + std::strerror(errno);
        return 2;
    }
    // A successful write removes the cause left by an earlier refusal on the same file.
    file->error.clear();
    return 0;
}

nxArray* nmfGetNextArray(nmfFile* file) {
    if (!file) return nullptr;
    if (file->mode != Mode::Read) nxErrMsgTxt("File '%s' is not open for reading.", file->name.c_str());
    // After a failure the stream stands somewhere inside a record, where no later record can be
    // found, so each further call raises the error again. The cause kept in error is not changed.
    if (file->corrupt) nxErrMsgTxt("File '%s' is corrupt or truncated.", file->name.c_str());
    // The normal end: the last record finished exactly at the file's size. A single leftover byte
    // goes on to the decoder and fails there as truncated.
    if (file->offset == file->size) return nullptr;
    Decoder dec(file);
    std::string name = dec.text("the variable name");
    nxArray* a = dec.array(1);
    nxSetName(a, name.c_str());
    return a;
}

// ---- open and close ---------------------------------------------------------------------

nmfFile* nmfOpen(const char* name, const char* mode) {
    lastOpenError.clear();
    if (!name || !mode) {
        lastOpenError = "no file name or mode";
        return nullptr;
    }
    bool reading = std::strcmp(mode, "r") == 0;
    // Decided before fopen, because "w" empties an existing file; a mode such as "rb" or "w+" is
    // refused with the file untouched.
    if (!reading && std::strcmp(mode, "w") != 0) {
        lastOpenError = std::string("mode '") + mode + "' is neither \"r\" nor \"w\"";
        return nullptr;
    }
    std::FILE* fp = std::fopen(name, reading ? "rb" : "wb");
    if (!fp) {
        lastOpenError = std::string("cannot open '") + name + "': " + std::strerror(errno);
        return nullptr;
    }
    // Closes the stream but does not free the nmfFile, whose destructor does not close fp. Paths
    // that already made one delete it first.
    auto fail = [&](const std::string& why) -> nmfFile* {
        lastOpenError = why;
        std::fclose(fp);
        return nullptr;
    };

    auto* file = new nmfFile;
    file->fp = fp;
    file->name = name;
    if (reading) {
        file->mode = Mode::Read;
        struct stat st {};
        // All later bounds come from st_size, which gives the byte count for a regular file but
        // not for a pipe or device.
        if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) {
            delete file;
            return fail(std::string("'") + name + "' is not a regular file");
        }
        file->size = static_cast<uint64_t>(st.st_size);
        unsigned char header[kHeaderSize];
        if (file->size < kHeaderSize || std::fread(header, 1, kHeaderSize, fp) != kHeaderSize ||
            std::memcmp(header, kMagic, sizeof kMagic) != 0) {
            delete file;
            return fail(std::string("'") + name + "' is not a data file");
        }
        uint32_t version = static_cast<uint32_t>(header[4]) | static_cast<uint32_t>(header[5]) << 8 |
                           static_cast<uint32_t>(header[6]) << 16 |
                           static_cast<uint32_t>(header[7]) << 24;
        if (version != kVersion) {
            delete file;
            return fail(std::string("'") + name + "' is a data file of unsupported version " +
                        std::to_string(version));
        }
        // The header was read directly, not through Decoder::read, so its 8 bytes are counted
        // here. A file holding only the header then has offset equal to size and yields no
        // variables.
        file->offset = kHeaderSize;
    } else {
        file->mode = Mode::Write;
        // The version takes the last four bytes, low byte first: version 1 is 01 00 00 00.
        unsigned char header[kHeaderSize] = {kMagic[0], kMagic[1], kMagic[2], kMagic[3],
                                             kVersion & 0xff, 0, 0, 0};
        if (std::fwrite(header, 1, kHeaderSize, fp) != kHeaderSize) {
            delete file;
            return fail(std::string("cannot write '") + name + "': " + std::strerror(errno));
        }
    }
    return file;
}

int nmfClose(nmfFile* file) {
    if (!file) return 0;
    // Read before fclose, after which the stream may no longer be used.
    bool failed = std::ferror(file->fp) != 0;
    // Closing flushes what is still buffered, so a write that nmfPutArray reported as done can
    // fail here.
    if (std::fclose(file->fp) != 0) failed = true;
    delete file;
    return failed ? 1 : 0;
}

const char* nmfGetError(const nmfFile* file) {
    return file ? file->error.c_str() : lastOpenError.c_str();
}
