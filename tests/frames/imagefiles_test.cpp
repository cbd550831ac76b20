// PNG files through the host's imwrite and imread: pixel order (row 1 on
// top), the accepted picture forms, and the errors.
#include <QColor>
#include <QFile>
#include <QImage>

#include <filesystem>

#include "frames_fixture.h"
#include "temp_dir.h"

namespace {

using frames::FramesTest;

// Each test gets its own folder object. quoted makes a path into a string literal for interpreter
// code and escapes nothing, so the path must not contain a single quote.
class ImageFiles : public FramesTest {
protected:
    TempDir dir{"tqpx_imagefiles"};
    std::string file(const char* name) { return dir.file(name); }
    std::string quoted(const char* name) { return "'" + file(name) + "'"; }
};

// Six distinct colours, 3 rows by 2 columns.
const char* const kSix = "A = zeros(3, 2, 3, 'uint8');"
                         "A(:, :, 1) = [10 20; 30 40; 50 60]; A(:, :, 2) = [1 2; 3 4; 5 6]; A(:, :, 3) = [200 201; 202 203; 204 205];";

TEST_F(ImageFiles, SixColoursRoundTripWithRowOneOnTop)
{
    ok(kSix);
    // isequal alone would also accept a reader and writer that flip the picture in the same way,
    // so the file is read a second time below, by Qt.
    ok("imwrite(A, " + quoted("six.png") + "); B = imread(" + quoted("six.png") + "); same = isequal(A, B); c = class(B);");
    EXPECT_EQ(number("same"), 1);
    EXPECT_EQ(text("c"), "uint8");
    // What another reader sees: a 2-wide, 3-high picture with A(1,1) top-left.
    QImage image(QString::fromStdString(file("six.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.height(), 3);
    // QImage takes x before y, both from 0, and the mask drops the alpha byte. 0x0A01C8 is 10, 1,
    // 200, the three channels of A(1, 1); pixel(1, 0) is A(1, 2) and pixel(0, 2) is A(3, 1).
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0x0A01C8u);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFFu, 0x1402C9u);
    EXPECT_EQ(image.pixel(0, 2) & 0xFFFFFFu, 0x3205CCu);
    EXPECT_EQ(image.pixel(1, 2) & 0xFFFFFFu, 0x3C06CDu);
}

TEST_F(ImageFiles, DoubleAndIndexedPictures)
{
    // Double in [0, 1], rounded to bytes.
    ok("D = cat(3, [0 1; 0.5 0.2], [1 0; 0 0], [0 0; 1 0.998]); imwrite(D, " + quoted("d.png") + ");"
       "B = double(imread(" + quoted("d.png") + "));");
    // The values run down the columns, one channel after another. Red 0, 0.5, 1, 0.2 gives 0, 128,
    // 255, 51, as 127.5 rounds up; the last blue value, 0.998 * 255 = 254.49, rounds down to 254.
    EXPECT_EQ(numbers("B"), (std::vector<double>{0, 128, 255, 51, 255, 0, 0, 0, 0, 255, 0, 254}));
    // Indexed: uint8 0-based and double 1-based give the same picture.
    ok("map = [1 0 0; 0 1 0; 0 0 1]; imwrite(uint8([0 1; 2 0]), map, " + quoted("u.png") + ");"
       "imwrite([1 2; 3 1], map, " + quoted("x.png") + "); U = imread(" + quoted("u.png") + ");"
       "V = imread(" + quoted("x.png") + "); same = isequal(U, V); u = double(U(:));");
    EXPECT_EQ(number("same"), 1);
    EXPECT_EQ(numbers("u"), (std::vector<double>{255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}));   // red, blue, green, red
    // Grey and alpha files are expanded to three channels, alpha dropped.
    QImage grey(2, 1, QImage::Format_Grayscale8);
    // Two pixels of 77 must come back as six values, the same grey in each of the three channels.
    grey.fill(77);
    ASSERT_TRUE(grey.save(QString::fromStdString(file("grey.png"))));
    QImage alpha(1, 1, QImage::Format_ARGB32);
    // ARGB32 keeps its colours unmultiplied by alpha, so 10, 20, 30 must return unchanged although
    // the pixel is mostly transparent.
    alpha.setPixel(0, 0, qRgba(10, 20, 30, 40));
    ASSERT_TRUE(alpha.save(QString::fromStdString(file("alpha.png"))));
    ok("G = double(imread(" + quoted("grey.png") + ")); H = double(imread(" + quoted("alpha.png") + "));");
    EXPECT_EQ(numbers("G"), (std::vector<double>{77, 77, 77, 77, 77, 77}));
    EXPECT_EQ(numbers("H"), (std::vector<double>{10, 20, 30}));
    // A frame straight from getframe is a picture.
    ok("f = figure('Color', [0.2 0.4 0.6], 'Position', [100 100 16 12]); F = getframe(f);"
       "imwrite(F.cdata, " + quoted("frame.png") + "); P = imread(" + quoted("frame.png") + "); sz = size(P);"
       "corner = double(reshape(P(12, 16, :), 1, 3));");
    EXPECT_EQ(numbers("sz"), (std::vector<double>{12, 16, 3}));
    // P(12, 16) is the bottom right pixel, and the figure colour times 255 is 51, 102, 153.
    EXPECT_EQ(numbers("corner"), (std::vector<double>{51, 102, 153}));
}

TEST_F(ImageFiles, BadInputsAreNamedWithTheirFile)
{
    ok(kSix);
    {
        // The block closes the file, and so flushes its text to disk, before imread opens it.
        QFile junk(QString::fromStdString(file("junk.png")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
    }
    const std::string f = file("bad.png");
    // An empty message means that the call must succeed, and one that ends in a blank means that a
    // reason must follow it. Double indices start at 1, so 1 and 2 fit a two-row colormap and 3
    // does not; uint8 indices start at 0, so 2 is already too high. The NaN case catches a range
    // check that looks just for values below 0 or above 1, since NaN is neither.
    struct Case {
        std::string code;
        std::string message;   // the start of the message
    } const cases[] = {
        {"imwrite(int16(A), " + quoted("bad.png") + ")", "imwrite: the picture must be uint8 or double to write (file '" + f + "')"},
        {"imwrite(A(:, :, 1), " + quoted("bad.png") + ")", "imwrite: the picture must be an H-by-W-by-3 array to write (file '" + f + "')"},
        {"imwrite(zeros(2, 2, 4), " + quoted("bad.png") + ")", "imwrite: the picture must be an H-by-W-by-3 array to write (file '" + f + "')"},
        {"imwrite(zeros(2, 2, 3) + 1.5, " + quoted("bad.png") + ")", "imwrite: double picture values must be in [0, 1] to write (file '" + f + "')"},
        {"imwrite(NaN(1, 1, 3), " + quoted("bad.png") + ")", "imwrite: double picture values must be in [0, 1] to write (file '" + f + "')"},
        {"imwrite([1 2], [1 1 1; 0 0 0], " + quoted("bad.png") + ")", ""},
        {"imwrite([1 3], [1 1 1; 0 0 0], " + quoted("bad.png") + ")", "imwrite: indices must name colormap rows to write (file '" + f + "')"},
        {"imwrite(uint8([0 2]), [1 1 1; 0 0 0], " + quoted("bad.png") + ")", "imwrite: indices must name colormap rows to write (file '" + f + "')"},
        {"imwrite([1.5 1], [1 1 1; 0 0 0], " + quoted("bad.png") + ")", "imwrite: indices must name colormap rows to write (file '" + f + "')"},
        {"imwrite([1 1], [1 1 2], " + quoted("bad.png") + ")", "imwrite: colormap values must be in [0, 1] to write (file '" + f + "')"},
        {"imwrite([1 1], [1 1], " + quoted("bad.png") + ")", "imwrite: the colormap must be an n-by-3 double matrix of 1 to 256 rows to write (file '" + f + "')"},
        {"imwrite([1 1], zeros(257, 3), " + quoted("bad.png") + ")", "imwrite: the colormap must be an n-by-3 double matrix of 1 to 256 rows to write (file '" + f + "')"},
        {"imwrite(zeros(2, 2, 2), [1 1 1], " + quoted("bad.png") + ")", "imwrite: an indexed picture must be an H-by-W matrix to write (file '" + f + "')"},
        {"imwrite(A, " + quoted("bad.jpg") + ")", "imwrite: only PNG files (.png) can be written (file '" + file("bad.jpg") + "')"},
        {"imwrite(A, 3)", "imwrite: the file name must be text"},
        {"imwrite(A)", "Not enough input arguments."},
        {"imread(" + quoted("missing.png") + ")", "imread: cannot read '" + file("missing.png") + "': "},
        {"imread(" + quoted("junk.png") + ")", "imread: cannot read '" + file("junk.png") + "': "},
        {"imread(7)", "imread: the file name must be text"},
    };
    for (const Case& c : cases) {
        const std::string got = run(c.code + ";");
        // This compares the start of the message alone. An empty expected message would match
        // anything here, so success is checked separately below.
        EXPECT_EQ(got.substr(0, c.message.size()), c.message) << c.code;
        if (c.message.empty())
            EXPECT_EQ(got, "") << c.code;
        else if (c.message.back() == ' ')
            EXPECT_GT(got.size(), c.message.size()) << "a reason follows: " << c.code;
    }
    // The good write is followed by more refused writes to the same name, so this also shows that
    // a refusal does not remove a file that is already there.
    EXPECT_TRUE(std::filesystem::exists(f));   // the one good write above
    std::filesystem::remove(f);
    // The wrong extension is refused without leaving a file under that name.
    EXPECT_FALSE(std::filesystem::exists(file("bad.jpg")));
}

TEST_F(ImageFiles, AFolderThatDoesNotExistGivesTheWriteErrorAndNothingBehind)
{
    ok(kSix);
    // Even the first folder of this path is missing, so the write cannot succeed unless imwrite
    // creates folders.
    const std::string target = file("no/such/folder/p.png");
    const std::string message = run("imwrite(A, '" + target + "');");
    const std::string start = "imwrite: cannot write '" + target + "': ";
    EXPECT_EQ(message.substr(0, start.size()), start);
    // The text after the colon is the reason for the failure. Its wording is left open, but it
    // must not be empty.
    EXPECT_GT(message.size(), start.size());
    EXPECT_FALSE(std::filesystem::exists(file("no")));
    // An empty folder also rules out a temporary file left over from the failed write.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
