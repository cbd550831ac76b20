// Data files: the host's own binary format for saved variables (".nmf" files,
// also the menu bar and toolbar files in share/). A file is a header (magic word
// and version) followed by one record per variable: its name, then the array
// (class id, dimensions, data; cells and structs hold their elements
// recursively). Every storable class round-trips exactly: the plain empty [],
// double and single (real or complex, NaN payloads kept), the integer classes,
// logical, char (16-bit units), cell (empty slots kept) and struct (field order
// kept). Sparse arrays and the item classes (object, function handle, framework
// handle, Java object) are not storable.
//
// Layout (all integers little-endian):
//   file   := "\x89NMF" u32 version(1) record*
//   record := u32 nameLength, name bytes (UTF-8, no NUL), array
//   array  := u8 class, u8 flags (bit 0 complex), u32 ndim (2..32), u64 dims[ndim], body
//   body   := nothing (class 0, no elements)
//           | element data (real part, then imaginary part if complex; logical
//             as bytes 0/1; char as u16)
//           | cell: one slot per element, column-major
//           | struct: u32 nfields, nfields × (u32 length, name bytes), then for
//             each element (column-major) one slot per field in field order
//   slot   := u8 255 (empty slot) | array
//
// Reading trusts nothing in the file: every count is checked against the bytes
// left in the file before anything is allocated, nesting is limited to
// nmfMaxDepth levels, names to nmfMaxNameLength bytes, and what costs no bytes (the
// dimensions of an empty array, the elements of a struct array without fields) to
// the host's own limit nxMaxDimension; a truncated or corrupt file
// raises the host error "File '<name>' is corrupt or truncated." (the cause is in
// nmfGetError). Writing refuses what reading would refuse, so a file that
// nmfPutArray wrote always reads back.
#pragma once

#include <cstddef>

#include "platform/nx.h"

struct nmfFile;   // an open data file

constexpr size_t nmfMaxDepth = 64;          // arrays nested in cells and structs, the top one counted
constexpr size_t nmfMaxNameLength = 4096;   // bytes of a variable or field name
constexpr size_t nmfMaxDimensions = 32;

// Opens a data file: "r" to read (the header is checked), "w" to write (the file
// is created or emptied and the header written). Null when the file cannot be
// opened, is not a regular file, or (reading) does not start with the header of a
// supported version; nmfGetError(nullptr) then tells why.
nmfFile* nmfOpen(const char* name, const char* mode);

// Appends one variable under the array's name (nxGetName). Answers 0 when it was
// written; otherwise nmfGetError(file) tells why:
//   1 nothing was written: the array (or an element) is not storable (sparse or
//     an item class), nests too deep, or has a name or field name that is too
//     long; or the array is null or the file is not open for writing;
//   2 the write failed (the file may end in a partial record).
int nmfPutArray(nmfFile* file, const nxArray* array);

// The next variable: a new temporary array named as stored, or null at the end of
// the file. Raises the host error "File '<name>' is corrupt or truncated." when the
// rest of the file is not a valid record (and again on every later call), and
// "File '<name>' is not open for reading." for a file opened with "w".
nxArray* nmfGetNextArray(nmfFile* file);

// Closes the file (null allowed). Answers 0, or 1 when buffered writes failed.
int nmfClose(nmfFile* file);

// The last failure on this file (null: of the last nmfOpen), "" when none.
// Valid until the next call on the same file (or the next nmfOpen).
const char* nmfGetError(const nmfFile* file);
