// Image files: imread and imwrite of PNG pictures through Qt's image readers
// and writers. Pictures are host arrays in the usual image layout: H-by-W-by-3
// (true colour, uint8 0..255 or double 0..1) or H-by-W indices with an n-by-3
// colormap (uint8 0-based or double 1-based); row 1 is the top row.
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>

#include <cmath>
#include <string>

#include "host/fn_util.h"

namespace numora {

namespace {

using Table = std::unordered_map<std::string, HostFn>;

// Callers carry on after a call to this as if their check had passed, so nxErrMsgTxt must not
// return here.
[[noreturn]] void fail(const std::string& fn, const std::string& file, const std::string& why)
{
    nxErrMsgTxt("%s: %s (file '%s')", fn.c_str(), why.c_str(), file.c_str());
}

// The last dot counts only when it follows the last slash: "pics.png/out" has no extension, while
// "a.b/out.PNG" passes.
bool hasPngExtension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ext = name.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of non-ASCII names can be.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "png";
}

// Rounds to the nearest byte with halves away from zero, so 0.5 gives 127.5 and then 128. Callers
// check the 0..1 range first; a value outside it would not fit a byte.
int byteOf(double v) { return static_cast<int>(std::lround(v * 255.0)); }

// The true-colour picture as an RGB32 image.
QImage trueColorImage(const nxArray* a, const std::string& file)
{
    const Dims d = dimsOf(a);
    // Zero height or width is refused here because a QImage of that size is null and would
    // otherwise be reported by the allocation check below.
    if (d.size() != 3 || d[2] != 3 || d[0] == 0 || d[1] == 0)
        fail("imwrite", file, "the picture must be an H-by-W-by-3 array to write");
    const bool bytes = nxGetClassID(a) == nxUINT8_CLASS;
    if (!bytes && !(nxIsDouble(a) && !nxIsComplex(a)))
        fail("imwrite", file, "the picture must be uint8 or double to write");
    const size_t h = d[0], w = d[1], plane = h * w;
    // The bound also keeps the casts of w and h to int in range.
    if (h > 32767 || w > 32767)
        fail("imwrite", file, "the picture is too large to write");
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    // QImage signals a failed allocation of its pixels by being null; scanLine must not be used on
    // such an image.
    if (image.isNull())
        nxErrMsg(18);
    // Both pointers are fetched, but the loop reads only the one that matches the class of the
    // array.
    const auto* u = static_cast<const uint8_t*>(nxGetData(a));
    const double* v = nxGetPr(a);
    for (size_t r = 0; r < h; ++r) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(static_cast<int>(r)));
        for (size_t c = 0; c < w; ++c) {
            int ch[3];
            for (int k = 0; k < 3; ++k) {
                // Host arrays are stored column by column and then plane by plane, while QImage
                // wants rows. In a 2-by-3 picture plane is 6, so green of row 1, column 2
                // (0-based) is at 1 + 2*2 + 6*1 = 11.
                const size_t at = r + h * c + plane * k;
                if (bytes) {
                    ch[k] = u[at];
                } else {
                    // Written as a negated range test so that NaN, which fails both comparisons,
                    // is refused too.
                    if (!(v[at] >= 0.0 && v[at] <= 1.0))
                        fail("imwrite", file, "double picture values must be in [0, 1] to write");
                    ch[k] = byteOf(v[at]);
                }
            }
            // An RGB32 pixel is 0xFFRRGGBB in one 32-bit word, so the channels 255, 128, 0 become
            // 0xFFFF8000.
            line[c] = 0xFF000000u | static_cast<uint32_t>(ch[0]) << 16 | static_cast<uint32_t>(ch[1]) << 8 |
                      static_cast<uint32_t>(ch[2]);
        }
    }
    return image;
}

// The indexed picture as an 8-bit image with its colour table.
QImage indexedImage(const nxArray* x, const nxArray* map, const std::string& file)
{
    const Dims d = dimsOf(x);
    if (d.size() != 2 || d[0] == 0 || d[1] == 0)
        fail("imwrite", file, "an indexed picture must be an H-by-W matrix to write");
    // One byte per pixel can address at most 256 colours, hence the limit on rows.
    if (!nxIsDouble(map) || nxIsComplex(map) || nxGetNumberOfDimensions(map) != 2 || nxGetN(map) != 3 ||
        nxGetM(map) == 0 || nxGetM(map) > 256)
        fail("imwrite", file, "the colormap must be an n-by-3 double matrix of 1 to 256 rows to write");
    const size_t n = nxGetM(map);
    const double* m = nxGetPr(map);
    // Checked before byteOf sees the values; the negated form also catches NaN.
    for (size_t i = 0; i < 3 * n; ++i)
        if (!(m[i] >= 0.0 && m[i] <= 1.0))
            fail("imwrite", file, "colormap values must be in [0, 1] to write");
    const bool bytes = nxGetClassID(x) == nxUINT8_CLASS;
    if (!bytes && !(nxIsDouble(x) && !nxIsComplex(x)))
        fail("imwrite", file, "an indexed picture must be uint8 or double to write");
    const size_t h = d[0], w = d[1];
    if (h > 32767 || w > 32767)
        fail("imwrite", file, "the picture is too large to write");
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_Indexed8);
    if (image.isNull())
        nxErrMsg(18);
    QList<QRgb> colors;
    // The map is stored by columns, so red, green and blue of row k lie n elements apart.
    for (size_t k = 0; k < n; ++k)
        colors.push_back(qRgb(byteOf(m[k]), byteOf(m[k + n]), byteOf(m[k + 2 * n])));
    image.setColorTable(colors);
    const auto* u = static_cast<const uint8_t*>(nxGetData(x));
    const double* v = nxGetPr(x);
    for (size_t r = 0; r < h; ++r) {
        // QImage pads each row to a multiple of 4 bytes: a 5-pixel row takes 8. The row address is
        // therefore asked for each time instead of running one pointer through the picture.
        uchar* line = image.scanLine(static_cast<int>(r));
        for (size_t c = 0; c < w; ++c) {
            const size_t at = r + h * c;
            // uint8 indices already count from 0, double indices from 1: uint8 0 and double 1.0
            // both name the first colormap row.
            double index = bytes ? u[at] : v[at] - 1.0;
            // Refuses NaN, fractions such as 1.5 and rows past the map. What passes is below n, at
            // most 255, so the cast to uchar loses nothing.
            if (!(index >= 0.0 && index < static_cast<double>(n) && index == std::floor(index)))
                fail("imwrite", file, "indices must name colormap rows to write");
            line[c] = static_cast<uchar>(index);
        }
    }
    return image;
}

// imwrite(A, filename) or imwrite(X, map, filename).
void fnImwrite(Interpreter&, HostCall& c)
{
    checkArgs(c, 2, 3);
    // The name is last in both call forms, so the argument count alone tells a true-colour picture
    // from an indexed one.
    const nxArray* nameArg = c.args.back();
    if (!isTextRow(nameArg) || nxIsEmpty(nameArg))
        nxErrMsgTxt("imwrite: the file name must be text");
    const std::string file = textOf(nameArg, "The file name");
    if (!hasPngExtension(file))
        fail("imwrite", file, "only PNG files (.png) can be written");
    // The picture is checked and built completely before the writer exists, so bad input leaves a
    // file already on disk untouched.
    const QImage image = c.args.size() == 2 ? trueColorImage(c.args[0], file) : indexedImage(c.args[0], c.args[1], file);
    QImageWriter writer(QString::fromStdString(file), "png");
    if (!writer.write(image))
        nxErrMsgTxt("imwrite: cannot write '%s': %s", file.c_str(), writer.errorString().toStdString().c_str());
}

// imread(filename): H-by-W-by-3 uint8 (alpha dropped, grey and indexed files expanded).
void fnImread(Interpreter&, HostCall& c)
{
    checkArgs(c, 1, 1);
    if (!isTextRow(c.args[0]) || nxIsEmpty(c.args[0]))
        nxErrMsgTxt("imread: the file name must be text");
    const std::string file = textOf(c.args[0], "The file name");
    // Unlike imwrite there is no extension test; the reader picks a decoder itself.
    QImageReader reader(QString::fromStdString(file));
    QImage image = reader.read();
    if (image.isNull())
        nxErrMsgTxt("imread: cannot read '%s': %s", file.c_str(), reader.errorString().toStdString().c_str());
    // Bringing the picture to one pixel format lets the loop below read 32-bit words whatever the
    // file held.
    image = image.convertToFormat(QImage::Format_RGB32);
    const size_t h = static_cast<size_t>(image.height()), w = static_cast<size_t>(image.width()), plane = h * w;
    const size_t dims[3] = {h, w, 3};
    nxArray* a = nxCreateNumericArray(3, dims, nxUINT8_CLASS);
    auto* u = static_cast<uint8_t*>(nxGetData(a));
    for (size_t r = 0; r < h; ++r) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(static_cast<int>(r)));
        for (size_t col = 0; col < w; ++col) {
            const uint32_t p = line[col];
            // Each cast keeps the low byte of the shifted word: 0xFF102030 gives red 0x10, green
            // 0x20 and blue 0x30. The target index is the column-by-column one used by
            // trueColorImage.
            u[r + h * col] = static_cast<uint8_t>(p >> 16);
            u[r + h * col + plane] = static_cast<uint8_t>(p >> 8);
            u[r + h * col + 2 * plane] = static_cast<uint8_t>(p);
        }
    }
    c.out.push_back(a);
}

}  // namespace

// Enters the functions under the names scripts call; an entry already present under the same name
// is replaced.
void addImageFunctions(Table& t)
{
    t["imread"] = fnImread;
    t["imwrite"] = fnImwrite;
}

}  // namespace numora
