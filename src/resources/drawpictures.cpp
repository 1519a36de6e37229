// Draws the pictures of the tool bar, the menus and the program's icon and
// writes them as PNG files into the folder given as the argument.  The PNG
// files are kept in the source tree; run this again after changing a
// drawing (target kladomer_draw_pictures).
//
// Every picture is drawn on a 16 by 16 grid, so the same drawing serves the
// 16-pixel tool bar and the larger icon sizes.

#include <functional>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Colours shared by several drawings. QColor is a plain value that needs no application object, so
// these can be built before main runs.
const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor SheetBlue(30, 90, 200);
const QColor Marker(220, 20, 20);
const QColor Folder(230, 180, 60);
const QColor Grid(0, 128, 0);

using Drawing = std::function<void(QPainter&)>;

// The width is in grid units, because Render scales the painter: a pen of 1 is one pixel in the
// 16-pixel picture and 16 pixels in the 256-pixel one. The miter join keeps corners sharp where
// QPen would bevel them by default.
QPen Pen(const QColor& colour, double width = 1.0)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A page with its top right corner folded over. The fold takes 3 units, so r must be larger than
// that both ways. The white fill hides whatever was drawn below, and the pen and brush stay
// changed for the caller.
void Sheet(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(Ink));
    p.setBrush(Paper);
    p.drawPath(path);
    // These two lines close the fold: with r from 3.5, 1.5 and 10 wide they meet at (10.5, 4.5).
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

// The first line sits 5 units down, clear of the 3-unit fold, and the others follow every 2 units.
// Nothing limits count to the height of r: four lines reach 11 units down, which fits the 13-unit
// sheet of the caller.
void TextLines(QPainter& p, const QRectF& r, int count)
{
    p.setPen(Pen(QColor(110, 110, 110)));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(r.left() + 2, r.top() + 5 + 2 * i), QPointF(r.right() - 2, r.top() + 5 + 2 * i));
}

void Floppy(QPainter& p)
{
    p.setPen(Pen(Ink));
    p.setBrush(SheetBlue);
    // Edges lie on half units so that a pen 1 wide fills whole pixels at size 16: centred on 1.5
    // it covers 1 to 2. On whole units antialiasing would spread it over two pixels.
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void Printer(QPainter& p)
{
    p.setPen(Pen(Ink));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Paper);
    // Drawn after the body, which reaches down to 12.5, so that this paper appears to come out in
    // front of it.
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Pen(Grid));
    p.drawPoint(QPointF(12.5, 8.5));
}

void MapSheet(QPainter& p, const QRectF& r)
{
    p.setPen(Pen(Ink));
    p.setBrush(QColor(235, 245, 225));
    p.drawRect(r);
    p.setPen(Pen(Grid));
    // Only the two inner lines each way are drawn, as the rectangle gives the outer ones. For a
    // side of 13 from 1.5 they fall at about 5.83 and 10.17.
    const double w = r.width() / 3, h = r.height() / 3;
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(r.left() + i * w, r.top()), QPointF(r.left() + i * w, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + i * h), QPointF(r.right(), r.top() + i * h));
    }
}

// The radius runs to the middle of the outline, so the dot is 0.35 larger all round: 1.3 gives
// 1.65.
void Dot(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(Pen(Ink, 0.7));
    p.setBrush(Marker);
    p.drawEllipse(centre, radius, radius);
}

// Pairs each file name, without its ending, with its drawing. The list is built on the first call
// and kept, so the returned reference stays valid. Names must be unique, or a later picture would
// overwrite an earlier file.
const std::vector<std::pair<const char*, Drawing>>& Pictures()
{
    static const std::vector<std::pair<const char*, Drawing>> pictures = {
        {"new", [](QPainter& p) { Sheet(p, QRectF(3.5, 1.5, 10, 13)); }},
        {"open", [](QPainter& p) {
             p.setPen(Pen(Ink));
             p.setBrush(Folder.darker(115));
             p.drawRect(QRectF(1.5, 3.5, 12, 10));
             p.setBrush(Folder);
             // The front shares the lower left corner (1.5, 13.5) with the darker back and leans 3
             // units to the right, so it must be drawn second.
             QPolygonF front{{1.5, 13.5}, {4.5, 6.5}, {15.5, 6.5}, {12.5, 13.5}};
             p.drawPolygon(front);
         }},
        {"save", [](QPainter& p) { Floppy(p); }},
        {"saveas", [](QPainter& p) {
             Floppy(p);
             // Set after Floppy, which leaves its own pen behind. This stroke is what sets the
             // picture apart from the plain save one.
             p.setPen(Pen(Marker, 2));
             p.drawLine(QPointF(9, 14), QPointF(15, 8));
         }},
        {"print", [](QPainter& p) { Printer(p); }},
        {"printsetup", [](QPainter& p) {
             Printer(p);
             p.setPen(Pen(SheetBlue, 2));
             p.drawLine(QPointF(1, 15), QPointF(6, 10));
         }},
        {"send", [](QPainter& p) {
             p.setPen(Pen(Ink));
             p.setBrush(Paper);
             p.drawRect(QRectF(1.5, 3.5, 13, 9));
             // Both lines end at (8, 9), halfway across the rectangle from 1.5 to 14.5, and form
             // the flap.
             p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
             p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
         }},
        {"exit", [](QPainter& p) {
             p.setPen(Pen(Ink));
             p.setBrush(QColor(160, 110, 60));
             p.drawRect(QRectF(2.5, 1.5, 8, 13));
             p.setPen(Pen(Marker, 2));
             // The shaft and both halves of the head end at (15, 8), which keeps the tip closed.
             p.drawLine(QPointF(8, 8), QPointF(15, 8));
             p.drawLine(QPointF(12, 5), QPointF(15, 8));
             p.drawLine(QPointF(12, 11), QPointF(15, 8));
         }},
        {"cut", [](QPainter& p) {
             p.setPen(Pen(Ink, 1.2));
             // The blades cross at about (8, 7.7), and each ends near the ring on the opposite
             // side.
             p.drawLine(QPointF(4, 1), QPointF(10, 11));
             p.drawLine(QPointF(12, 1), QPointF(6, 11));
             p.setBrush(Qt::NoBrush);
             p.setPen(Pen(Marker, 1.2));
             p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
             p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
         }},
        {"copy", [](QPainter& p) {
             Sheet(p, QRectF(1.5, 1.5, 8, 10));
             // The second sheet lies 5 units right and 3 down, and its fill covers part of the
             // first, so the order makes it the front one.
             Sheet(p, QRectF(6.5, 4.5, 8, 10));
         }},
        {"paste", [](QPainter& p) {
             p.setPen(Pen(Ink));
             p.setBrush(QColor(190, 140, 80));
             p.drawRect(QRectF(1.5, 2.5, 10, 12));
             p.setBrush(QColor(200, 200, 200));
             p.drawRect(QRectF(4.5, 1.5, 4, 2));
             Sheet(p, QRectF(6.5, 6.5, 8, 8));
         }},
        {"selectall", [](QPainter& p) {
             Sheet(p, QRectF(2.5, 1.5, 11, 13));
             p.setPen(Qt::NoPen);
             // An alpha of 150 lets the sheet show through at about 40 percent. With no outline to
             // centre, the rectangle sits on whole units and its edges are still sharp at size 16.
             p.setBrush(QColor(80, 130, 230, 150));
             p.drawRect(QRectF(4, 4, 8, 9));
         }},
        {"delete", [](QPainter& p) {
             p.setPen(Pen(Marker, 2.2));
             p.drawLine(QPointF(3, 3), QPointF(13, 13));
             p.drawLine(QPointF(13, 3), QPointF(3, 13));
         }},
        {"clear", [](QPainter& p) {
             Sheet(p, QRectF(2.5, 1.5, 10, 13));
             TextLines(p, QRectF(2.5, 1.5, 10, 13), 4);
             p.setPen(Pen(Marker, 2));
             p.drawLine(QPointF(4, 13), QPointF(14, 3));
         }},
        {"compute", [](QPainter& p) {
             MapSheet(p, QRectF(1.5, 1.5, 13, 13));
             p.setPen(Pen(SheetBlue, 1.6));
             // MapSheet leaves its pale brush set. Without this line the frame would be filled and
             // hide the grid lines that run just inside it.
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(5.8, 5.8, 4.4, 4.4));
             Dot(p, QPointF(8, 8), 1.3);
         }},
        {"map", [](QPainter& p) {
             p.setPen(Pen(Ink));
             p.setBrush(QColor(120, 180, 240));
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             p.setPen(Pen(Grid));
             p.setBrush(QColor(120, 200, 120));
             p.drawEllipse(QPointF(6.5, 7), 3, 2.3);
             Dot(p, QPointF(10.5, 10.5), 2);
         }},
        {"pastepoint", [](QPainter& p) {
             // A clipboard whose sheet carries a point's cross hairs.
             p.setPen(Pen(Ink));
             p.setBrush(QColor(190, 140, 80));
             p.drawRect(QRectF(1.5, 2.5, 10, 12));
             p.setBrush(QColor(200, 200, 200));
             p.drawRect(QRectF(4.5, 1.5, 4, 2));
             Sheet(p, QRectF(5.5, 5.5, 9, 9));
             p.setPen(Pen(SheetBlue));
             // The sheet runs from 5.5 to 14.5 both ways, so its centre is (10, 10). The dot comes
             // last to cover the crossing.
             p.drawLine(QPointF(10, 7), QPointF(10, 13));
             p.drawLine(QPointF(7, 10), QPointF(13, 10));
             Dot(p, QPointF(10, 10), 1.3);
         }},
        {"webmap", [](QPainter& p) {
             // A sheet of the map with the point's pin, as a web map shows it.
             MapSheet(p, QRectF(1.5, 3.5, 13, 11));
             p.setPen(Pen(Ink, 0.7));
             p.setBrush(Marker);
             QPainterPath pin;
             pin.moveTo(8, 12);
             // The two curves mirror each other about x = 8: one climbs from the tip at (8, 12) to
             // the top, the other comes back down.
             pin.cubicTo(QPointF(4, 7), QPointF(5, 1.5), QPointF(8, 1.5));
             pin.cubicTo(QPointF(11, 1.5), QPointF(12, 7), QPointF(8, 12));
             p.drawPath(pin);
             p.setBrush(Paper);
             p.drawEllipse(QPointF(8, 5), 1.2, 1.2);
         }},
        {"about", [](QPainter& p) {
             p.setPen(Pen(Ink));
             p.setBrush(SheetBlue);
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             p.setPen(Pen(Paper, 1.8));
             // The pen's square ends add 0.9 at each end, so the stem starts at 6.1 and the dot
             // above it stops at 5.4, leaving a gap.
             p.drawLine(QPointF(8, 7), QPointF(8, 12));
             p.drawPoint(QPointF(8, 4.5));
         }},
        {"kladomer", [](QPainter& p) {
             MapSheet(p, QRectF(1.5, 1.5, 13, 13));
             p.setPen(Pen(SheetBlue, 1.2));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(5.8, 5.8, 4.4, 4.4));
             Dot(p, QPointF(8, 8), 1.6);
         }},
    };
    return pictures;
}

QImage Render(const Drawing& drawing, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting. Transparent
    // pixels let the background show around the drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dividing by 16.0 keeps fractions for sizes that are not a multiple of 16. After this call
    // the drawings can stay in grid units, so 48 pixels means a factor of 3.
    painter.scale(size / 16.0, size / 16.0);
    drawing(painter);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // The check comes after the application object, which removes the options meant for Qt from
    // argc and argv. Exit code 2 means no folder was given, 1 that a picture could not be saved.
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const auto& [name, drawing] : Pictures()) {
        const QString base = QString::fromLatin1(name);
        // The file ending selects the PNG format. The folder is not created here, so a missing one
        // makes the save fail and ends the run; files written before a failure stay.
        if (!Render(drawing, 16).save(folder.filePath(base + QStringLiteral(".png"))))
            return 1;
        // Must match the name in Pictures. Only this picture gets larger sizes, as kladomer-32.png
        // up to kladomer-256.png, beside the 16-pixel kladomer.png.
        if (base == QLatin1String("kladomer")) {
            for (int size : {32, 48, 64, 128, 256})
                if (!Render(drawing, size).save(folder.filePath(QStringLiteral("kladomer-%1.png").arg(size))))
                    return 1;
        }
    }
    return 0;
}
