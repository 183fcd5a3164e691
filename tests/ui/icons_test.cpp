/*
 * Checks that the icon drawing code gives a real, distinct picture for each listed name and an
 * empty one for unknown names. The name table feeds both a parameterized test, which draws one
 * icon at a time and counts its opaque pixels, and a pairwise comparison of the pictures. A last
 * test draws one icon and compares it with the desktop's SVG file, rendered by an external tool
 * into a temporary folder, so it needs that tool on the path and is skipped otherwise.
 */
#include "platform/icons.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "support/tempfolder.h"

namespace {

// Each name also becomes a test name suffix, so it may hold only letters, digits and underscores
// and must not occur twice.
const char* const kIconNames[] = {
    "Card",    "TitleBoard", "Calendar",   "Videocassette", "IndexFinger",
    "Clock",   "Pen",        "Man",        "Woman",         "Child",
    "Chair",   "Mask1",      "Mask2",      "ThumbUp",       "Prohibition",
    "Peacock", "Earphone",   "Film",       "Update",        "MagnifyingGlass",
    "Book",    "Conversion", "UpperLower", "Eye",           "Printer",
    "Labels",
};

// Counts pixels of alpha exactly 255, so smoothed edge pixels are left out. A null pixmap gives an
// image of no rows and so a count of 0.
int OpaquePixels(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
    return opaque;
}

class IconPictureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(IconPictureTest, IsDrawn) {
    const QPixmap pixmap = IconPixmap(GetParam(), 32);
    // Both sides count: the area test below takes 1024 pixels for granted and asks for more than
    // 64 of them.
    ASSERT_EQ(pixmap.size(), QSize(32, 32));
    // A real picture covers a fair part of its square, not a stray pixel.
    EXPECT_GT(OpaquePixels(pixmap), 32 * 32 / 16);
}

INSTANTIATE_TEST_SUITE_P(AllIcons, IconPictureTest, ::testing::ValuesIn(kIconNames),
                         [](const auto& info) { return std::string(info.param); });

// A name wired to another name's drawing would pass the test above.
TEST(IconTest, EveryNameHasItsOwnPicture) {
    const int count = int(std::size(kIconNames));
    // Starting j after i compares each pair once: 26 names make 325 comparisons.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            EXPECT_NE(IconPixmap(kIconNames[i], 32).toImage(),
                      IconPixmap(kIconNames[j], 32).toImage())
                << kIconNames[i] << " " << kIconNames[j];
}

TEST(IconTest, UnknownNameIsTransparent) {
    // "card" shows that the lookup minds upper and lower case, since "Card" is a known name.
    for (const char* name : {"NoSuchIcon", "card", ""}) {
        const QImage image = IconPixmap(name, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << name;
    }
    EXPECT_EQ(OpaquePixels(IconPixmap(nullptr, 16)), 0);
}

}  // namespace

// The scalable application icon the desktop gets is the Videocassette as the
// program draws it: rendered at a theme size, it differs from the drawing
// only along the edges that each draws smooth in its own way.
TEST(ApplicationIconTest, ScalableIconMatchesTheDrawing) {
    if (std::system("command -v rsvg-convert > /dev/null") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (scripts/deps.sh installs it)";
    const std::string svg = LUMITAPE_SOURCE_DIR "/data/desktop/org.lumitape.Lumitape.svg";
    for (int size : {64, 256}) {
        SCOPED_TRACE(size);
        TempFolder folder("/tmp", "lumitape-icon-");
        const std::string png = folder.File("icon.png");
        const std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " +
                                    std::to_string(size) + " -o " + png + " " + svg;
        ASSERT_EQ(std::system(command.c_str()), 0);
        const QImage drawn =
            IconPixmap("Videocassette", size).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage scalable =
            QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_ARGB32);
        // The loops read both images at the same coordinates, so unequal sizes have to stop the
        // test first.
        ASSERT_EQ(scalable.size(), drawn.size());
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb a = drawn.pixel(x, y), b = scalable.pixel(x, y);
                differing +=
                    std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qGreen(a) - qGreen(b)) > 40 ||
                    std::abs(qBlue(a) - qBlue(b)) > 40 || std::abs(qAlpha(a) - qAlpha(b)) > 40;
            }
        // Under one percent may differ: at most 39 pixels at size 64 and 654 at size 256.
        EXPECT_LT(differing, size * size / 100) << differing << " of " << size * size;
    }
}
