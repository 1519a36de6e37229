// The program's pictures, read from their files only when first drawn or
// asked about, answer and draw exactly as Qt's own icons of the same files:
// in every mode, at sizes below, at and above those of the files, and on
// screens of device pixel ratio 1 and 2.

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include "platform/appearance.h"

namespace {

// The reference icon takes its files through addFile in the order given, as the lazy engine does,
// so any difference found comes from that engine.
QIcon PlainIcon(const QStringList& files)
{
    QIcon icon;
    for (const QString& file : files)
        icon.addFile(file);
    return icon;
}

// The 80-pixel canvas is logical size: at ratio 2 the image has 160 by 160 pixels while `rect`
// keeps its coordinates, so even the 64-pixel rect fits at both ratios.
QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode, qreal ratio)
{
    QImage image(QSize(80, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined pixels; without the fill, two equal drawings could compare
    // unequal around the icon.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode);
    return image;
}

TEST(Pictures, DrawAsQtsOwnIconsOfTheirFiles)
{
    struct Case {
        const char* what;
        QIcon picture;
        QStringList files;
    };
    // Building the cases also registers the picture resource, which must happen before PlainIcon
    // opens the same paths.
    const Case cases[] = {
        {"new", kladomer::Picture("new"), {QStringLiteral(":/pictures/new.png")}},
        {"print", kladomer::Picture("print"), {QStringLiteral(":/pictures/print.png")}},
        {"webmap", kladomer::Picture("webmap"), {QStringLiteral(":/pictures/webmap.png")}},
        {"program icon", kladomer::ProgramIcon(),
         {QStringLiteral(":/pictures/kladomer.png"), QStringLiteral(":/pictures/kladomer-48.png")}},
    };
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    const int sizes[] = {8, 16, 20, 32, 48, 64};
    // The middle rect is off the origin and not square, so centring and offsets are compared too.
    const QRect rects[] = {{0, 0, 16, 16}, {3, 5, 40, 24}, {0, 0, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QIcon plain = PlainIcon(c.files);
        // Two empty icons would agree on everything below, so the reference must have loaded its
        // files first.
        ASSERT_FALSE(plain.isNull());
        EXPECT_FALSE(c.picture.isNull());
        EXPECT_EQ(c.picture.availableSizes(), plain.availableSizes());
        for (const QIcon::Mode mode : modes) {
            SCOPED_TRACE(int(mode));
            for (const int size : sizes) {
                SCOPED_TRACE(size);
                EXPECT_EQ(c.picture.actualSize(QSize(size, size), mode), plain.actualSize(QSize(size, size), mode));
                for (const qreal ratio : {1.0, 2.0}) {
                    const QPixmap picture = c.picture.pixmap(QSize(size, size), ratio, mode);
                    const QPixmap expected = plain.pixmap(QSize(size, size), ratio, mode);
                    // QImage equality covers size, format and pixels but not the device pixel
                    // ratio, which is therefore compared by itself.
                    EXPECT_EQ(picture.devicePixelRatio(), expected.devicePixelRatio()) << ratio;
                    EXPECT_EQ(picture.toImage(), expected.toImage()) << ratio;
                }
            }
            for (const QRect& rect : rects)
                for (const qreal ratio : {1.0, 2.0})
                    EXPECT_EQ(Painted(c.picture, rect, mode, ratio), Painted(plain, rect, mode, ratio))
                        << rect.width() << "x" << rect.height() << " at " << ratio;
        }
    }
}

// Whether an icon of a missing file counts as null is left to Qt and only compared; that it has no
// pixmap and no sizes is required outright.
TEST(Pictures, OneWithoutAFileIsAsQtsOwn)
{
    const QIcon picture = kladomer::Picture("no-such-picture");
    const QIcon plain = PlainIcon({QStringLiteral(":/pictures/no-such-picture.png")});
    EXPECT_EQ(picture.isNull(), plain.isNull());
    EXPECT_TRUE(picture.pixmap(16, 16).isNull());
    EXPECT_TRUE(picture.availableSizes().isEmpty());
}

} // namespace

// QPixmap needs a GUI application object, so one is made here before any test runs.
int main(int argc, char** argv)
{
    // The disabled and selected looks come from the application's style.
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
